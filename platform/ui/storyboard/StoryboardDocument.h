#pragma once

#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Object.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/controllers/StoryboardErrors.h"
#include "platform/ui/controllers/StoryboardSegue.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

// The parsed form of storyboard and nib documents (the loader's internals; format in resources/README.md).
namespace ui::storyboard {

/// "owner" and "controller" both name the object a graph is built for: a scene's controller, a nib's owner.
bool isOwnerReference(const std::string& id);

struct Graph;

/// One object of a document: a view (with frame, mask, subviews, prototype cells) or another object.
struct ObjectNode {
    struct PrototypeCell {
        std::string reuseIdentifier;
        std::shared_ptr<const Graph> graph;
    };

    std::string id;
    std::string className;
    std::optional<graphics::Rect> frame;
    std::optional<unsigned> autoresizingMask;
    std::vector<std::pair<std::string, foundation::Object>> attributes;
    std::vector<ObjectNode> subviews;
    std::vector<PrototypeCell> prototypeCells;

    /// `UILabel "nameLabel"`, for errors.
    std::string description() const;
};

/// `source.property = destination`.
struct Outlet {
    std::string source;
    std::string property;
    std::string destination;
};

/// `selector` sent to `target` when `source` (a control or bar button item) fires `events`.
struct Action {
    std::string source;
    std::string eventName;
    unsigned events = 0;
    std::string target;
    std::string selector;
};

/// Objects with their connections: a nib, a prototype cell.
struct Graph {
    std::vector<ObjectNode> objects;
    std::vector<Outlet> outlets;
    std::vector<Action> actions;
};

struct Segue {
    std::string identifier;
    StoryboardSegueKind kind = StoryboardSegueKind::Push;
    std::string destination;
    /// The segue's class for the custom kind.
    std::string className;
    /// A control or bar button item that performs the segue when tapped (events for a control).
    std::string trigger;
    unsigned triggerEvents = 0;
    bool animated = true;
};

/// One screen of a storyboard: the controller with its attributes, navigation item and other objects
/// (made with the controller), the view tree (made when the view loads), their connections and segues.
struct Scene {
    std::string identifier;
    std::string className;
    std::vector<std::pair<std::string, foundation::Object>> attributes;
    std::optional<std::string> navigationTitle;
    std::vector<ObjectNode> leftBarButtonItems;
    std::vector<ObjectNode> rightBarButtonItems;
    std::vector<ObjectNode> objects;
    std::optional<ObjectNode> view;
    std::vector<Outlet> outlets;
    std::vector<Action> actions;
    std::vector<Segue> segues;
    /// Set for navigation controller scenes: the scene of the root controller.
    std::string rootScene;

    const Segue* segueWithIdentifier(const std::string& identifier) const;
    /// `Main.storyboard: scene "Stations"`.
    std::string context(const std::string& documentName) const;
};

struct Document {
    /// "Main.storyboard".
    std::string name;
    std::vector<std::shared_ptr<const Scene>> scenes;
    std::string initialScene;

    std::shared_ptr<const Scene> sceneWithIdentifier(const std::string& identifier) const;
};

/// The bytes of `resources/<documentName>.json` ("Main.storyboard"); none with an error when it is missing.
/// `bundle` none: the main bundle.
std::optional<foundation::Data> readResourceDocument(const std::string& documentName,
                                                     const foundation::Bundle* bundle,
                                                     foundation::ErrorPtr* error);

/// Reads and checks a storyboard: its shape, then every class, key, outlet, action, event and segue
/// destination against the class registry. `name` is "Main.storyboard".
std::shared_ptr<const Document> readStoryboard(std::span<const std::uint8_t> data, const std::string& name,
                                               foundation::ErrorPtr* error);
/// Reads and checks a nib. `name` is "LoadingView.nib". The owner's outlets and actions are checked when
/// it is built.
std::shared_ptr<const Graph> readNib(std::span<const std::uint8_t> data, const std::string& name,
                                     foundation::ErrorPtr* error);

} // namespace ui::storyboard
