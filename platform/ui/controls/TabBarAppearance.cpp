/*
 * Creates each appearance object on first use and never deletes it, so its reference stays valid
 * until exit.
 */
#include "platform/ui/controls/TabBarAppearance.h"

namespace ui {

TabBarAppearance& TabBarAppearance::appearance() {
    static TabBarAppearance* shared = new TabBarAppearance();
    return *shared;
}

TabBarItemAppearance& TabBarItemAppearance::appearance() {
    static TabBarItemAppearance* shared = new TabBarItemAppearance();
    return *shared;
}

} // namespace ui
