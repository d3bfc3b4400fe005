#pragma once

#include "platform/ui/views/ViewTemplate.h"

#include <memory>
#include <string>

namespace ui {

/// A view that takes a storyboard scene's prototype cells (a table view). The loader hands it each
/// prototype as a nib, after the view's attributes are set and before outlets are connected; building
/// the nib (instantiateWithOwner(nullptr)) gives a new cell as the first top-level object, wired to the
/// scene's controller where the prototype names "owner" or "controller".
class PrototypeCellRegistry {
public:
    virtual ~PrototypeCellRegistry() = default;
    virtual void registerPrototypeCell(const std::string& reuseIdentifier,
                                       std::shared_ptr<ViewTemplate> prototype) = 0;
};

} // namespace ui
