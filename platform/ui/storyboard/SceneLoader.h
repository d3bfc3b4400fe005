#pragma once

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Error.h"
#include "platform/ui/storyboard/StoryboardDocument.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// The loader's builder: makes the objects of a graph in the platform's order (coder initialiser, attributes
// by key, outlets, actions, then awakeFromNib on every object).
namespace ui {

class Storyboard;
class ViewController;

namespace storyboard {

/// Builds objects into one id space; references to "owner"/"controller" mean `owner`. Only connections
/// with an end made by this builder are made (or the owner's, when it is new as well), so objects known
/// from an earlier build are not wired twice.
class GraphBuilder {
public:
    GraphBuilder(std::string context, foundation::RuntimeObjectPtr owner, bool ownerIsNew);

    /// Objects made earlier that connections may name.
    void addKnownObjects(const std::unordered_map<std::string, foundation::RuntimeObjectPtr>& objects);

    /// Makes `node` (a view with its subviews and prototype cells, or another object) and sets its
    /// attributes.
    foundation::RuntimeObjectPtr make(const ObjectNode& node, foundation::ErrorPtr* error);
    /// Connects the outlets and actions whose ends are all known, and the segue triggers among them.
    foundation::ErrorPtr connect(const std::vector<Outlet>& outlets, const std::vector<Action>& actions);
    foundation::ErrorPtr connectSegueTriggers(const std::vector<Segue>& segues,
                                              const std::shared_ptr<ViewController>& controller);
    /// awakeFromNib on every object made, in the order they were made.
    void awakeAll();

    const std::unordered_map<std::string, foundation::RuntimeObjectPtr>& objects() const { return objects_; }
    const std::vector<foundation::RuntimeObjectPtr>& made() const { return made_; }

private:
    foundation::RuntimeObjectPtr lookUp(const std::string& id) const;
    bool knows(const std::string& id) const;
    bool isNew(const std::string& id) const;

    std::string context_;
    foundation::RuntimeObjectPtr owner_;
    bool ownerIsNew_;
    std::unordered_map<std::string, foundation::RuntimeObjectPtr> known_;
    std::unordered_map<std::string, foundation::RuntimeObjectPtr> objects_;
    std::vector<foundation::RuntimeObjectPtr> made_;
};

/// Makes scene controllers; their scenes build their views later.
class SceneLoader {
public:
    /// A new controller of `scene` (a navigation controller with its root), made with its navigation
    /// item's bar button items and scene objects, connected and awoken; no view yet.
    static std::shared_ptr<ViewController> instantiate(const std::shared_ptr<Storyboard>& storyboard,
                                                       const Document& document,
                                                       const std::shared_ptr<const Scene>& scene,
                                                       foundation::ErrorPtr* error);
};

} // namespace storyboard
} // namespace ui
