#include "styled/LayoutConstraint.h"

namespace styled {

void LayoutConstraint::setConstant(float constant) {
    constant_ = constant;
    setNeedsLayout();
}

void LayoutConstraint::setFirstItem(const ui::ViewPtr& item) {
    firstItem_ = item;
    if (!item)
        return;
    if (std::shared_ptr<foundation::RuntimeObject> self = weak_from_this().lock())
        item->addConstraint(std::static_pointer_cast<LayoutConstraint>(self));
    setNeedsLayout();
}

void LayoutConstraint::setFirstAttribute(LayoutAttribute attribute) {
    firstAttribute_ = attribute;
    setNeedsLayout();
}

void LayoutConstraint::setNeedsLayout() const {
    if (ui::ViewPtr item = firstItem())
        if (ui::ViewPtr superview = item->superview())
            superview->setNeedsLayout();
}

void LayoutConstraint::applyConstraint() {
    ui::ViewPtr item = firstItem();
    ui::ViewPtr superview = item ? item->superview() : nullptr;
    if (!superview)
        return;
    const graphics::Rect container = superview->bounds();
    graphics::Rect frame = item->frame();
    switch (firstAttribute_) {
    case LayoutAttribute::Top:
        frame.origin.y = container.origin.y + constant_;
        break;
    case LayoutAttribute::Bottom:
        frame.origin.y = container.origin.y + container.size.height - constant_ - frame.size.height;
        break;
    case LayoutAttribute::Leading:
        frame.origin.x = container.origin.x + constant_;
        break;
    case LayoutAttribute::Trailing:
        frame.origin.x = container.origin.x + container.size.width - constant_ - frame.size.width;
        break;
    case LayoutAttribute::Width:
        frame.size.width = constant_;
        break;
    case LayoutAttribute::Height:
        frame.size.height = constant_;
        break;
    }
    item->setFrame(frame);
}

} // namespace styled
