#pragma once

#include "platform/foundation/RuntimeObject.h"

#include <memory>
#include <string>

namespace ui {

class ViewController;

/// How a segue shows its destination.
enum class StoryboardSegueKind {
    /// Pushed on the source's navigation controller (presented modally when there is none).
    Push,
    /// Presented modally by the source.
    Modal,
    /// A registered subclass of "UIStoryboardSegue" decides in perform().
    Custom,
};

/// One performance of a storyboard segue: made by performSegueWithIdentifier, handed to the source's
/// prepareForSegue, then performed. Holds both controllers strongly for that time.
class StoryboardSegue : public foundation::RuntimeObject {
public:
    StoryboardSegue() = default;
    StoryboardSegue(std::string identifier, std::shared_ptr<ViewController> source,
                    std::shared_ptr<ViewController> destination,
                    StoryboardSegueKind kind = StoryboardSegueKind::Modal, bool animated = true);

    const std::string& identifier() const { return identifier_; }
    const std::shared_ptr<ViewController>& sourceViewController() const { return source_; }
    const std::shared_ptr<ViewController>& destinationViewController() const { return destination_; }
    StoryboardSegueKind kind() const { return kind_; }
    bool isAnimated() const { return animated_; }

    /// Shows the destination by the kind: push or modal presentation (a custom segue's default too).
    virtual void perform();

    /// The loader fills a segue made through the class registry (custom kinds) with this.
    void setUp(std::string identifier, std::shared_ptr<ViewController> source,
               std::shared_ptr<ViewController> destination, StoryboardSegueKind kind, bool animated);

private:
    std::string identifier_;
    std::shared_ptr<ViewController> source_;
    std::shared_ptr<ViewController> destination_;
    StoryboardSegueKind kind_ = StoryboardSegueKind::Modal;
    bool animated_ = true;
};

} // namespace ui
