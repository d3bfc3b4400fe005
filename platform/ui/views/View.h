#pragma once

#include "platform/foundation/RuntimeObject.h"
#include "platform/graphics/AffineTransform.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Layer.h"
#include "platform/ui/views/ViewConstraint.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class View;
using ViewPtr = std::shared_ptr<View>;

/// How a view fits its contents (an image) into its bounds.
enum class ContentMode : std::int64_t {
    ScaleToFill = 0,
    ScaleAspectFit = 1,
    ScaleAspectFill = 2,
    Redraw = 3,
    Center = 4,
    Top = 5,
    Bottom = 6,
    Left = 7,
    Right = 8,
    TopLeft = 9,
    TopRight = 10,
    BottomLeft = 11,
    BottomRight = 12,
};

/// Which parts of a view's frame stretch when its superview's bounds change size.
struct AutoresizingMask {
    enum : unsigned {
        None = 0,
        FlexibleLeftMargin = 1 << 0,
        FlexibleWidth = 1 << 1,
        FlexibleRightMargin = 1 << 2,
        FlexibleTopMargin = 1 << 3,
        FlexibleHeight = 1 << 4,
        FlexibleBottomMargin = 1 << 5,
    };
};

/// A rectangle of the screen with its own layer: a node of the view tree. A superview owns its subviews
/// and each subview points back weakly. Geometry, transform, alpha, hidden and background colour live in
/// the layer's model; changed inside an animations closure (see ViewAnimation.h) they animate. Main
/// thread only; made with create() or make_shared, never on the stack, and owned by a shared pointer
/// before it joins a tree.
class View : public foundation::RuntimeObject, public graphics::LayerDelegate {
public:
    static ViewPtr create(const graphics::Rect& frame = {});
    explicit View(const graphics::Rect& frame = {});
    ~View() override;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    const graphics::LayerPtr& layer() const;

    // Geometry. The frame is in the superview's coordinates (the bounding box under a transform); the
    // centre is the layer's position, the bounds its bounds.
    graphics::Rect frame() const;
    void setFrame(const graphics::Rect& frame);
    graphics::Rect bounds() const;
    void setBounds(const graphics::Rect& bounds);
    graphics::Point center() const;
    void setCenter(graphics::Point center);
    /// The 2-D part of the layer's transform, about the centre.
    graphics::AffineTransform transform() const;
    void setTransform(const graphics::AffineTransform& transform);

    // Appearance.
    float alpha() const;
    void setAlpha(float alpha);
    bool isHidden() const;
    void setHidden(bool hidden);
    /// None shows nothing behind the contents (the layer's background is clear).
    const std::optional<graphics::Color>& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<graphics::Color> color);
    bool clipsToBounds() const;
    void setClipsToBounds(bool clips);
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode);
    /// Asks for the contents to be drawn again.
    void setNeedsDisplay();

    std::int64_t tag() const { return tag_; }
    void setTag(std::int64_t tag) { tag_ = tag; }
    /// The first view with `tag` depth-first, the receiver first; nullptr when there is none.
    ViewPtr viewWithTag(std::int64_t tag);

    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }

    // Tree.
    ViewPtr superview() const { return superview_.lock(); }
    const std::vector<ViewPtr>& subviews() const { return subviews_; }
    /// Moves `view` (out of any other superview) to the top of the receiver's subviews.
    void addSubview(const ViewPtr& view);
    /// At `index`, clamped to the number of subviews.
    void insertSubviewAtIndex(const ViewPtr& view, std::size_t index);
    /// Next to `sibling`; at the top (above) or the bottom (below) when `sibling` is not a subview.
    void insertSubviewAboveSubview(const ViewPtr& view, const ViewPtr& sibling);
    void insertSubviewBelowSubview(const ViewPtr& view, const ViewPtr& sibling);
    void bringSubviewToFront(const ViewPtr& view);
    void sendSubviewToBack(const ViewPtr& view);
    void removeFromSuperview();
    /// True when `view` is the receiver or one of its descendants.
    bool isDescendantOfView(const View& view) const;
    /// The top of the receiver's tree (the receiver when it has no superview).
    ViewPtr rootView();

    // Layout.
    unsigned autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool autoresizes) { autoresizesSubviews_ = autoresizes; }
    /// Marks the view; the main run loop lays out marked trees once per turn (see DisplayLink).
    void setNeedsLayout();
    bool needsLayout() const { return needsLayout_; }
    /// Lays out the marked views of the receiver's subtree now, each before its subviews.
    void layoutIfNeeded();
    /// Places the subviews; the base does nothing. Called by the layout pass.
    virtual void layoutSubviews();
    /// The loader's last step for a view read from a storyboard or nib, after its attributes and outlets.
    virtual void awakeFromNib();
    /// The size that best fits `size`; the base keeps its current size.
    virtual graphics::Size sizeThatFits(graphics::Size size) const;
    /// A dimension of intrinsicContentSize that leaves the frame as it is.
    static constexpr float kNoIntrinsicMetric = -1;
    /// The size the content needs, asked for on every layout pass of the superview, which then gives the
    /// view that width and height (keeping its origin); the base has none in either dimension.
    virtual graphics::Size intrinsicContentSize();
    /// Marks the superview for layout, so that its next pass asks for the intrinsic size again.
    void invalidateIntrinsicContentSize();
    /// A rule that places the receiver in its superview's layout pass, after the intrinsic size. Held
    /// weakly: the document that made it owns it.
    void addConstraint(const std::shared_ptr<ViewConstraint>& constraint);
    /// Resizes the bounds to sizeThatFits (the frame's origin stays).
    void sizeToFit();

    // Coordinates and hit testing (model values).
    /// From the receiver's bounds coordinates to `view`'s (nullptr: the root of the receiver's tree).
    graphics::Point convertPointToView(graphics::Point point, const ViewPtr& view) const;
    graphics::Point convertPointFromView(graphics::Point point, const ViewPtr& view) const;
    graphics::Rect convertRectToView(const graphics::Rect& rect, const ViewPtr& view) const;
    graphics::Rect convertRectFromView(const graphics::Rect& rect, const ViewPtr& view) const;
    /// Inside the bounds.
    virtual bool pointInside(graphics::Point point) const;
    /// The deepest view that takes a touch at `point` (receiver's coordinates), topmost first; nullptr
    /// when hidden, nearly transparent (alpha < 0.01), not interactive, or the point is outside.
    virtual ViewPtr hitTest(graphics::Point point);

    /// The class name and the frame, for logs.
    virtual std::string description() const;

    // View animations (see ViewAnimation.h).
    using Animations = std::function<void()>;
    using AnimationCompletion = std::function<void(bool finished)>;
    /// A spring: a damped oscillator with `dampingRatio` (1: no overshoot) and `initialVelocity` (in
    /// distances per second), settling at the end of `duration`.
    static void animateWithDuration(double duration, double delay, float dampingRatio, float initialVelocity,
                                    unsigned options, const Animations& animations,
                                    AnimationCompletion completion = {});
    /// The curve of the options' curve field.
    static void animateWithDuration(double duration, double delay, unsigned options,
                                    const Animations& animations, AnimationCompletion completion = {});
    static void animateWithDuration(double duration, const Animations& animations,
                                    AnimationCompletion completion = {});
    static void performWithoutAnimation(const Animations& actions);

    /// Animations of this view's properties that keep touches away until they end (view animations
    /// without the AllowUserInteraction option).
    void beginInteractionBlockingAnimation() { ++interactionBlockingAnimations_; }
    void endInteractionBlockingAnimation();

protected:
    /// Called after the bounds changed size: resizes the subviews by their masks and marks for layout.
    virtual void boundsSizeDidChange(graphics::Size oldSize);

private:
    friend void runPendingLayout();

    ViewPtr self();
    void attachSubview(const ViewPtr& view, std::size_t index);
    void detachSubview(const View& view);
    void resizeSubviews(graphics::Size oldSize);
    /// The layout pass's own step before layoutSubviews: intrinsic sizes, then constraints.
    void placeSubviews();
    void applyIntrinsicContentSize();
    void applyConstraints();
    void willChangeAnimatable(const char* keyPath);

    graphics::LayerPtr layer_;
    std::vector<ViewPtr> subviews_;
    std::weak_ptr<View> superview_;
    std::vector<std::weak_ptr<ViewConstraint>> constraints_;
    std::optional<graphics::Color> backgroundColor_;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
    std::int64_t tag_ = 0;
    unsigned autoresizingMask_ = AutoresizingMask::None;
    int interactionBlockingAnimations_ = 0;
    bool userInteractionEnabled_ = true;
    bool autoresizesSubviews_ = true;
    // A fresh view has never been laid out.
    bool needsLayout_ = true;
    bool queuedForLayout_ = false;
};

/// The layer gravity that shows a view's content mode.
graphics::ContentsGravity contentsGravityForContentMode(ContentMode mode);

} // namespace ui
