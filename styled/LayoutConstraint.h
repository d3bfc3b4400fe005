#pragma once

#include "platform/foundation/RuntimeObject.h"
#include "platform/ui/View.h"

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
/// constraint layout that the storyboards need. A new constant is applied to the item at once.
class LayoutConstraint : public foundation::RuntimeObject {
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
    void apply() const;

private:
    float constant_ = 0;
    std::weak_ptr<ui::View> firstItem_;
    LayoutAttribute firstAttribute_ = LayoutAttribute::Bottom;
};

} // namespace styled
