#pragma once

#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Error.h"
#include "platform/ui/controllers/StoryboardErrors.h"
#include "platform/ui/views/ViewTemplate.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace ui {

namespace storyboard {
struct Graph;
}

/// A view tree (with other objects) that can be built any number of times: `resources/<name>.nib.json`,
/// or a table view's prototype cell of a storyboard scene. References to "owner" are connected to the
/// owner given when it is built.
class Nib : public ViewTemplate {
public:
    /// `bundle` none: the main bundle.
    static std::shared_ptr<Nib> nibWithName(const std::string& name,
                                            const foundation::Bundle* bundle = nullptr,
                                            foundation::ErrorPtr* error = nullptr);
    /// The document's bytes; `name` is used in errors.
    static std::shared_ptr<Nib> nibWithData(std::span<const std::uint8_t> data, const std::string& name,
                                            foundation::ErrorPtr* error = nullptr);

    /// `context` names the document (and scene) in errors; `defaultOwner` stands for "owner" when
    /// instantiateWithOwner gets none.
    Nib(std::shared_ptr<const storyboard::Graph> graph, std::string context,
        std::weak_ptr<foundation::RuntimeObject> defaultOwner = {});

    std::vector<foundation::RuntimeObjectPtr>
    instantiateWithOwner(const foundation::RuntimeObjectPtr& owner,
                         foundation::ErrorPtr* error = nullptr) const override;

private:
    std::shared_ptr<const storyboard::Graph> graph_;
    std::string context_;
    std::weak_ptr<foundation::RuntimeObject> defaultOwner_;
};

} // namespace ui
