#pragma once

#include "platform/foundation/Error.h"

#include <memory>
#include <string>

namespace ui {

class Storyboard;
class StoryboardSegue;
class ViewController;

/// The storyboard scene a controller was made from, as the controller uses it: the scene builds the
/// controller's view tree and the segues that leave it. The storyboard loader gives one to every
/// controller it makes.
class ViewControllerScene {
public:
    virtual ~ViewControllerScene() = default;

    virtual std::shared_ptr<Storyboard> storyboard() const = 0;
    /// False when the scene has no view tree: the controller then makes an empty view.
    virtual bool hasView() const = 0;
    /// Builds the scene's view tree for `controller` and connects what involves it; the view is set even
    /// when an error stops the wiring.
    virtual foundation::ErrorPtr loadView(const std::shared_ptr<ViewController>& controller) const = 0;
    /// The segue `identifier` from `source` to a new destination, set up but not performed; none with an
    /// error when the scene has no such segue or the destination cannot be made.
    virtual std::shared_ptr<StoryboardSegue>
    segueWithIdentifier(const std::string& identifier, const std::shared_ptr<ViewController>& source,
                        foundation::ErrorPtr* error) const = 0;
};

} // namespace ui
