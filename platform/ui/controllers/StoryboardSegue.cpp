/*
 * Carries out a storyboard transition between two controllers: the constructor or setUp() stores
 * the ends, kind and animation flag, and perform() then pushes or presents the destination.
 */
#include "platform/ui/controllers/StoryboardSegue.h"

#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/ViewController.h"

namespace ui {

StoryboardSegue::StoryboardSegue(std::string identifier, std::shared_ptr<ViewController> source,
                                 std::shared_ptr<ViewController> destination, StoryboardSegueKind kind,
                                 bool animated) {
    setUp(std::move(identifier), std::move(source), std::move(destination), kind, animated);
}

void StoryboardSegue::setUp(std::string identifier, std::shared_ptr<ViewController> source,
                            std::shared_ptr<ViewController> destination, StoryboardSegueKind kind,
                            bool animated) {
    identifier_ = std::move(identifier);
    source_ = std::move(source);
    destination_ = std::move(destination);
    kind_ = kind;
    animated_ = animated;
}

void StoryboardSegue::perform() {
    // A segue made by the default constructor has no controllers until setUp() runs; performing it
    // does nothing.
    if (!source_ || !destination_)
        return;
    if (kind_ == StoryboardSegueKind::Push) {
        // The source may itself be a navigation controller, which then takes the push; otherwise
        // the one around it is asked.
        auto navigation = std::dynamic_pointer_cast<NavigationController>(source_);
        if (!navigation)
            navigation = source_->navigationController();
        if (navigation) {
            navigation->pushViewController(destination_, animated_);
            return;
        }
    }
    // Reached by modal and custom kinds, and by a push with no navigation controller.
    source_->presentViewController(destination_, animated_);
}

} // namespace ui
