#pragma once

#include "platform/foundation/RuntimeObject.h"
#include "platform/ui/views/View.h"

#include <cstdint>
#include <memory>

namespace styled {

/// Which edge or dimension of its item a constraint fixes, measured against the item's superview.
enum class LayoutAttribute : std::int64_t {
    Top = 0,
    Bottom = 1,
    Leading = 2,
    Trailing = 3,
    Width = 4,
    Height = 5
};

/// A constant distance or size of one view relative to its superview's bounds: the small part of
/// constraint layout that the storyboards need. A new constant marks the superview for layout; its next
/// layout pass (or layoutIfNeeded, inside an animations closure to animate) places the item.
class LayoutConstraint : public foundation::RuntimeObject, public ui::ViewConstraint {
public:
    float constant() const { return constant_; }
    void setConstant(float constant);

    ui::ViewPtr firstItem() const { return firstItem_.lock(); }
    void setFirstItem(const ui::ViewPtr& item);
    LayoutAttribute firstAttribute() const { return firstAttribute_; }
    void setFirstAttribute(LayoutAttribute attribute);

    /// The loader's last step, after attributes and outlets.
    virtual void awakeFromNib() {}

    /// Places the item by the constant; nothing without an item in a superview.
    void applyConstraint() override;

private:
    void setNeedsLayout() const;

    float constant_ = 0;
    std::weak_ptr<ui::View> firstItem_;
    LayoutAttribute firstAttribute_ = LayoutAttribute::Bottom;
};

} // namespace styled
