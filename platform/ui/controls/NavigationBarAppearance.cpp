/*
 * Hands out one shared appearance, created on the first call and never destroyed.
 */
#include "platform/ui/controls/NavigationBarAppearance.h"

namespace ui {

NavigationBarAppearance& NavigationBarAppearance::appearance() {
    static NavigationBarAppearance* shared = new NavigationBarAppearance();
    return *shared;
}

} // namespace ui
