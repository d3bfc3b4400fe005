#pragma once

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Error.h"

#include <vector>

namespace ui {

/// A view tree (with other objects) that can be built any number of times, such as a nib: what a table
/// view builds its cells from.
class ViewTemplate {
public:
    virtual ~ViewTemplate() = default;

    /// New top-level objects in document order, made, set, connected and awoken; empty with an error
    /// when they cannot be wired to `owner`.
    virtual std::vector<foundation::RuntimeObjectPtr>
    instantiateWithOwner(const foundation::RuntimeObjectPtr& owner,
                         foundation::ErrorPtr* error = nullptr) const = 0;
};

} // namespace ui
