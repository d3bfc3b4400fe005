#pragma once

namespace ui {

/// A rule that places a view inside its superview (a layout constraint). The superview's layout pass
/// applies the rules of its subviews, so a change made inside an animations closure followed by
/// layoutIfNeeded moves the view with the animation.
class ViewConstraint {
public:
    virtual ~ViewConstraint() = default;
    /// Sets the constrained view's frame from the rule and the superview's bounds.
    virtual void applyConstraint() = 0;
};

} // namespace ui
