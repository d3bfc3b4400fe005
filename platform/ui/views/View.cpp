/*
 * Keeps a tree of views, each backed by a layer that stores its geometry and look, and runs
 * layout, hit testing and animation over that tree. Animatable setters report their key path
 * before they touch the layer, while the old value is still there. Marked views gather in one
 * shared list, which runPendingLayout empties by laying out from each affected root downwards.
 * attachSubview and detachSubview change the subview list, the sublayers and the superview link
 * together, so the other tree methods go through them.
 */
#include "platform/ui/views/View.h"

#include "platform/ui/views/DisplayLink.h"
#include "platform/ui/views/ViewAnimation.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace ui {

namespace {

// Views marked by setNeedsLayout, waiting for the next layout pass. Main thread only.
std::vector<std::weak_ptr<View>>& pendingLayout() {
    // Never freed, so views destroyed late in shutdown can still reach it. The weak pointers let a
    // queued view die before its layout.
    static auto* views = new std::vector<std::weak_ptr<View>>();
    return *views;
}

// Moves one axis of a subview's frame by the share of `delta` that falls on its flexible parts, in
// proportion to their current lengths (evenly when they are all zero).
void resizeAxis(float& origin, float& length, float oldParentLength, float delta, bool flexibleMin,
                bool flexibleLength, bool flexibleMax) {
    const int count = int(flexibleMin) + int(flexibleLength) + int(flexibleMax);
    if (count == 0 || delta == 0) {
        return;
    }
    const float minMargin = origin;
    const float maxMargin = oldParentLength - origin - length;
    // In a parent growing from 100 to 140, take a child at 20 with length 20 and a margin of 60
    // after it. If the length and that margin are flexible, the total is 80, so the length gains
    // 40 * 20 / 80 = 10 and the margin takes the other 30.
    const float total =
        (flexibleMin ? minMargin : 0) + (flexibleLength ? length : 0) + (flexibleMax ? maxMargin : 0);
    auto share = [&](bool flexible, float part) {
        if (!flexible) {
            return 0.0f;
        }
        return total != 0 ? delta * part / total : delta / static_cast<float>(count);
    };
    const float minShare = share(flexibleMin, minMargin);
    const float lengthShare = share(flexibleLength, length);
    // The share of the far margin is never applied; it is what remains once origin and length are
    // set.
    origin += minShare;
    // A shrinking parent can take more than the child has, so the length stops at zero.
    length = std::max(0.0f, length + lengthShare);
}

} // namespace

ViewPtr View::create(const graphics::Rect& frame) {
    return std::make_shared<View>(frame);
}

View::View(const graphics::Rect& frame) : layer_(graphics::Layer::create()) {
    layer_->setFrame(frame);
    // The first view puts the display tick on the main run loop.
    DisplayLink::shared();
}

View::~View() = default;

// Throws std::bad_weak_ptr when no shared pointer owns the view, so it must not be called from a
// constructor.
ViewPtr View::self() {
    return std::static_pointer_cast<View>(shared_from_this());
}

const graphics::LayerPtr& View::layer() const {
    // The delegate can only be set once the view is owned by a shared pointer.
    if (!layer_->delegate()) {
        // Without an owner the layer is returned with no delegate, and a later call tries again.
        if (auto owner = weak_from_this().lock()) {
            layer_->setDelegate(std::const_pointer_cast<View>(std::static_pointer_cast<const View>(owner)));
        }
    }
    return layer_;
}

// Geometry

void View::willChangeAnimatable(const char* keyPath) {
    // Has to run before the layer changes, so that a recording animation can still find the value
    // to start from.
    if (ViewAnimation::isRecording()) {
        ViewAnimation::willChange(*this, keyPath);
    }
}

graphics::Rect View::frame() const {
    return layer_->frame();
}

void View::setFrame(const graphics::Rect& frame) {
    // Read first, because setting the layer's frame also changes its bounds.
    const graphics::Size oldSize = layer_->bounds().size;
    // A frame is made up of position and bounds, so both are reported.
    willChangeAnimatable("position");
    willChangeAnimatable("bounds");
    layer_->setFrame(frame);
    // A mere move keeps the size and so causes neither resizing of subviews nor layout. Bounds are
    // compared because a frame also depends on the transform.
    if (!(layer_->bounds().size == oldSize)) {
        boundsSizeDidChange(oldSize);
    }
}

graphics::Rect View::bounds() const {
    return layer_->bounds();
}

void View::setBounds(const graphics::Rect& bounds) {
    const graphics::Size oldSize = layer_->bounds().size;
    willChangeAnimatable("bounds");
    layer_->setBounds(bounds);
    // Changing only the origin, as scrolling does, moves what is seen without resizing or marking
    // anything.
    if (!(layer_->bounds().size == oldSize)) {
        boundsSizeDidChange(oldSize);
    }
}

graphics::Point View::center() const {
    return layer_->position();
}

void View::setCenter(graphics::Point center) {
    willChangeAnimatable("position");
    layer_->setPosition(center);
}

graphics::AffineTransform View::transform() const {
    return layer_->affineTransform();
}

void View::setTransform(const graphics::AffineTransform& transform) {
    // The bounds stay as they are under a transform, so no layout is requested.
    willChangeAnimatable("transform");
    layer_->setAffineTransform(transform);
}

// Appearance

float View::alpha() const {
    return layer_->opacity();
}

void View::setAlpha(float alpha) {
    willChangeAnimatable("opacity");
    layer_->setOpacity(alpha);
}

bool View::isHidden() const {
    return layer_->isHidden();
}
void View::setHidden(bool hidden) {
    // Not reported to the animation code, so hiding takes effect at once even inside an animation
    // block.
    layer_->setHidden(hidden);
}

void View::setBackgroundColor(std::optional<graphics::Color> color) {
    willChangeAnimatable("backgroundColor");
    // The optional is stored as given, while the layer, which needs a colour, gets clear for none.
    backgroundColor_ = color;
    layer_->setBackgroundColor(color.value_or(graphics::Color::clear()));
}

bool View::clipsToBounds() const {
    return layer_->masksToBounds();
}
void View::setClipsToBounds(bool clips) {
    layer_->setMasksToBounds(clips);
}

void View::setContentMode(ContentMode mode) {
    contentMode_ = mode;
    layer_->setContentsGravity(contentsGravityForContentMode(mode));
}

void View::setNeedsDisplay() {
    layer_->setNeedsDisplay();
}

ViewPtr View::viewWithTag(std::int64_t tag) {
    if (tag_ == tag) {
        return self();
    }
    // Searches depth first after checking the view itself, so among duplicate tags the one in the
    // rearmost branch wins over those in front.
    for (const ViewPtr& subview : subviews_) {
        if (ViewPtr found = subview->viewWithTag(tag)) {
            return found;
        }
    }
    return nullptr;
}

// Tree

void View::attachSubview(const ViewPtr& view, std::size_t index) {
    if (!view || view.get() == this || isDescendantOfView(*view)) {
        return; // would make a cycle
    }
    // The argument may refer to an entry in the old superview's list, which detaching erases, so a
    // copy holds the view during the move.
    const ViewPtr keep = view;
    if (ViewPtr old = keep->superview()) {
        old->detachSubview(*keep);
    }
    // Clamped after detaching; an index past the end puts the view in front.
    index = std::min(index, subviews_.size());
    if (index < subviews_.size()) {
        // The new layer goes just below that of the view now at this index, so the layers stack in
        // the order of the subview list.
        layer()->insertSublayerBelow(keep->layer(), subviews_[index]->layer_);
    } else {
        layer()->addSublayer(keep->layer());
    }
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), keep);
    keep->superview_ = self();
    setNeedsLayout();
    // Also queues a view that was only marked while it had no owner.
    keep->setNeedsLayout();
}

void View::detachSubview(const View& view) {
    const auto found = std::find_if(subviews_.begin(), subviews_.end(),
                                    [&](const ViewPtr& subview) { return subview.get() == &view; });
    if (found == subviews_.end()) {
        return;
    }
    // The list may hold the last reference, so this copy keeps the view alive until its links are
    // cleared.
    const ViewPtr keep = *found;
    subviews_.erase(found);
    keep->layer_->removeFromSuperlayer();
    keep->superview_.reset();
    setNeedsLayout();
}

void View::addSubview(const ViewPtr& view) {
    // Detaching first leaves the view out of the count used below, so adding A again to A, B, C
    // gives B, C, A.
    if (view && view->superview().get() == this) {
        detachSubview(*view);
    }
    attachSubview(view, subviews_.size());
}

void View::insertSubviewAtIndex(const ViewPtr& view, std::size_t index) {
    // The index counts positions without the view itself: putting A at 1 in A, B, C gives B, A, C.
    if (view && view->superview().get() == this) {
        detachSubview(*view);
    }
    attachSubview(view, index);
}

void View::insertSubviewAboveSubview(const ViewPtr& view, const ViewPtr& sibling) {
    if (!view || view == sibling) {
        return;
    }
    // The argument may refer into this view's own list, which detachSubview changes.
    const ViewPtr keep = view;
    if (keep->superview().get() == this) {
        detachSubview(*keep);
    }
    // Looked up after detaching, which may have shifted the sibling. Placing A above B in A, B, C
    // finds B at 0 and inserts at 1, giving B, A, C. With an unknown sibling the view goes to the
    // front.
    const auto found = std::find(subviews_.begin(), subviews_.end(), sibling);
    attachSubview(keep, found == subviews_.end() ? subviews_.size()
                                                 : static_cast<std::size_t>(found - subviews_.begin()) + 1);
}

void View::insertSubviewBelowSubview(const ViewPtr& view, const ViewPtr& sibling) {
    if (!view || view == sibling) {
        return;
    }
    const ViewPtr keep = view;
    if (keep->superview().get() == this) {
        detachSubview(*keep);
    }
    const auto found = std::find(subviews_.begin(), subviews_.end(), sibling);
    // Inserting at the sibling's own index pushes the sibling one step forward. With an unknown
    // sibling the view goes to the back.
    attachSubview(keep, found == subviews_.end() ? 0 : static_cast<std::size_t>(found - subviews_.begin()));
}

void View::bringSubviewToFront(const ViewPtr& view) {
    // Views that aren't direct subviews are ignored, so this never adds one.
    if (view && view->superview().get() == this) {
        addSubview(view);
    }
}

void View::sendSubviewToBack(const ViewPtr& view) {
    if (view && view->superview().get() == this) {
        insertSubviewAtIndex(view, 0);
    }
}

void View::removeFromSuperview() {
    if (ViewPtr parent = superview()) {
        const ViewPtr keep = self(); // the superview may hold the last reference
        parent->detachSubview(*this);
    }
}

bool View::isDescendantOfView(const View& view) const {
    // Starts at the view itself, so a view counts as its own descendant.
    for (const View* current = this; current;) {
        if (current == &view) {
            return true;
        }
        const ViewPtr parent = current->superview();
        current = parent.get();
    }
    return false;
}

ViewPtr View::rootView() {
    // A view without a superview is its own root.
    ViewPtr current = self();
    while (ViewPtr parent = current->superview()) {
        current = parent;
    }
    return current;
}

// Layout

void View::setNeedsLayout() {
    needsLayout_ = true;
    // While a subclass's constructor runs there is no owner yet; the mark alone is enough then, as the
    // view is queued when it joins a tree.
    std::weak_ptr<foundation::RuntimeObject> owner = weak_from_this();
    // The flag keeps a view from being queued twice; runPendingLayout clears it when it takes the
    // view off the list.
    if (!queuedForLayout_ && !owner.expired()) {
        queuedForLayout_ = true;
        pendingLayout().push_back(std::static_pointer_cast<View>(owner.lock()));
    }
}

void View::layoutIfNeeded() {
    const ViewPtr keep = self();
    if (needsLayout_) {
        // Cleared before the work, so a mark made during layout survives for the next pass.
        needsLayout_ = false;
        // Comes before layoutSubviews, so a subclass sees the subviews at their intrinsic and
        // constrained sizes and has the last word on their frames.
        placeSubviews();
        layoutSubviews();
    }
    // Copied, since a child's layout may add or remove subviews. The walk goes on even when this
    // view wasn't marked, because a deeper one may be.
    const std::vector<ViewPtr> children = subviews_;
    for (const ViewPtr& child : children) {
        child->layoutIfNeeded();
    }
}

void View::placeSubviews() {
    const std::vector<ViewPtr> children = subviews_;
    for (const ViewPtr& child : children) {
        // The intrinsic size goes first, so that constraints are applied on top of it.
        child->applyIntrinsicContentSize();
        child->applyConstraints();
    }
}

void View::applyIntrinsicContentSize() {
    const graphics::Size intrinsic = intrinsicContentSize();
    if (intrinsic.width == kNoIntrinsicMetric && intrinsic.height == kNoIntrinsicMetric)
        return;
    const graphics::Rect current = frame();
    graphics::Size size = current.size;
    // Each axis stands alone: an intrinsic height of 20 with no width turns a 100 by 44 frame into
    // 100 by 20 at the same origin.
    if (intrinsic.width != kNoIntrinsicMetric)
        size.width = intrinsic.width;
    if (intrinsic.height != kNoIntrinsicMetric)
        size.height = intrinsic.height;
    if (size != current.size)
        setFrame({current.origin, size});
}

void View::applyConstraints() {
    std::erase_if(constraints_, [](const std::weak_ptr<ViewConstraint>& weak) { return weak.expired(); });
    // Works on a copy, so applying a constraint may change the list without upsetting this loop.
    const std::vector<std::weak_ptr<ViewConstraint>> constraints = constraints_;
    for (const std::weak_ptr<ViewConstraint>& weak : constraints)
        if (std::shared_ptr<ViewConstraint> constraint = weak.lock())
            constraint->applyConstraint();
}

graphics::Size View::intrinsicContentSize() {
    return {kNoIntrinsicMetric, kNoIntrinsicMetric};
}

void View::invalidateIntrinsicContentSize() {
    // The superview is marked because its placeSubviews is what applies this view's intrinsic
    // size.
    if (ViewPtr parent = superview())
        parent->setNeedsLayout();
}

void View::addConstraint(const std::shared_ptr<ViewConstraint>& constraint) {
    if (!constraint)
        return;
    const auto same = [&](const std::weak_ptr<ViewConstraint>& weak) { return weak.lock() == constraint; };
    // Only a weak pointer is stored, so the constraint lasts as long as someone else holds it. A
    // repeated one isn't stored again, though the superview is still marked.
    if (std::find_if(constraints_.begin(), constraints_.end(), same) == constraints_.end())
        constraints_.push_back(constraint);
    if (ViewPtr parent = superview())
        parent->setNeedsLayout();
}

void View::layoutSubviews() {}
void View::awakeFromNib() {}

graphics::Size View::sizeThatFits(graphics::Size) const {
    // The base view ignores the proposed size, so sizeToFit changes nothing unless a subclass
    // overrides this.
    return bounds().size;
}

void View::sizeToFit() {
    const graphics::Size size = sizeThatFits(bounds().size);
    const graphics::Rect current = frame();
    // Keeps the frame's origin, so the view grows or shrinks to the right and downwards.
    setFrame({current.origin, size});
}

void View::boundsSizeDidChange(graphics::Size oldSize) {
    if (autoresizesSubviews_) {
        // The layer already has the new size, so the old one must be passed along to work out the
        // difference.
        resizeSubviews(oldSize);
    }
    setNeedsLayout();
}

void View::resizeSubviews(graphics::Size oldSize) {
    const graphics::Size newSize = bounds().size;
    // Copied, because resizing a child can run code that changes the subview list.
    const std::vector<ViewPtr> children = subviews_;
    for (const ViewPtr& child : children) {
        const unsigned mask = child->autoresizingMask_;
        if (mask == AutoresizingMask::None) {
            continue;
        }
        // The untransformed frame: the transform scales about the centre and is not resized.
        const graphics::Size size = child->bounds().size;
        const graphics::Point center = child->center();
        // Origin and margins are worked out from the centre: a child 20 wide centred at 60 starts
        // at 50.
        float x = center.x - size.width / 2;
        float y = center.y - size.height / 2;
        float width = size.width;
        float height = size.height;
        resizeAxis(x, width, oldSize.width, newSize.width - oldSize.width,
                   mask & AutoresizingMask::FlexibleLeftMargin, mask & AutoresizingMask::FlexibleWidth,
                   mask & AutoresizingMask::FlexibleRightMargin);
        resizeAxis(y, height, oldSize.height, newSize.height - oldSize.height,
                   mask & AutoresizingMask::FlexibleTopMargin, mask & AutoresizingMask::FlexibleHeight,
                   mask & AutoresizingMask::FlexibleBottomMargin);
        const graphics::Rect oldBounds = child->bounds();
        // Keeps the bounds origin, and with it a child's scroll position. A changed size passes on
        // to the child's own subviews through boundsSizeDidChange.
        child->setBounds({oldBounds.origin, {width, height}});
        child->setCenter({x + width / 2, y + height / 2});
    }
}

void runPendingLayout() {
    // Layout may mark further views; a few passes settle it without looping forever on a view that
    // marks itself on every pass.
    constexpr int kMaxPasses = 8;
    auto& pending = pendingLayout();
    for (int pass = 0; pass < kMaxPasses && !pending.empty(); ++pass) {
        std::vector<std::weak_ptr<View>> batch;
        // Emptied before any layout runs, so views marked during this pass land in a fresh list
        // for the next one.
        batch.swap(pending);
        std::vector<ViewPtr> roots;
        for (const std::weak_ptr<View>& weak : batch) {
            if (ViewPtr view = weak.lock()) {
                // Lowered before layout, or a view that marks itself again could not be queued.
                view->queuedForLayout_ = false;
                ViewPtr root = view->rootView();
                // Several marked views under one root lead to a single walk of that tree.
                if (std::find(roots.begin(), roots.end(), root) == roots.end()) {
                    roots.push_back(std::move(root));
                }
            }
        }
        for (const ViewPtr& root : roots) {
            // Whatever is still marked after the last pass stays queued for the next call.
            root->layoutIfNeeded();
        }
    }
}

bool hasPendingLayout() {
    // Also true when the only queued views have since been destroyed, until the next pass drops
    // them.
    return !pendingLayout().empty();
}

// Coordinates

graphics::Point View::convertPointToView(graphics::Point point, const ViewPtr& view) const {
    return layer_->convertPointToLayer(point, view ? view->layer_ : nullptr);
}

graphics::Point View::convertPointFromView(graphics::Point point, const ViewPtr& view) const {
    return layer_->convertPointFromLayer(point, view ? view->layer_ : nullptr);
}

namespace {
template <typename Convert> graphics::Rect convertCorners(const graphics::Rect& rect, Convert convert) {
    // Gives a negative width or height its positive form, so that the four corners are the true
    // ones.
    const graphics::Rect r = rect.standardized();
    const std::array<graphics::Point, 4> corners{
        graphics::Point{r.minX(), r.minY()}, graphics::Point{r.maxX(), r.minY()},
        graphics::Point{r.minX(), r.maxY()}, graphics::Point{r.maxX(), r.maxY()}};
    // Both extremes start at a converted corner; starting at zero would stretch the box to the
    // origin. The result is the upright box around the corners, so a 10 by 20 rectangle turned a
    // quarter comes out as 20 by 10.
    graphics::Point low = convert(corners[0]);
    graphics::Point high = low;
    for (const graphics::Point& corner : corners) {
        const graphics::Point p = convert(corner);
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}
} // namespace

graphics::Rect View::convertRectToView(const graphics::Rect& rect, const ViewPtr& view) const {
    return convertCorners(rect, [&](graphics::Point p) { return convertPointToView(p, view); });
}

graphics::Rect View::convertRectFromView(const graphics::Rect& rect, const ViewPtr& view) const {
    return convertCorners(rect, [&](graphics::Point p) { return convertPointFromView(p, view); });
}

bool View::pointInside(graphics::Point point) const {
    return bounds().contains(point);
}

ViewPtr View::hitTest(graphics::Point point) {
    constexpr float kMinimumHitAlpha = 0.01f;
    // Failing here rules out the whole subtree, so a subview reaching beyond these bounds can't be
    // hit there.
    if (isHidden() || alpha() < kMinimumHitAlpha || !userInteractionEnabled_ ||
        interactionBlockingAnimations_ > 0 || !pointInside(point)) {
        return nullptr;
    }
    const ViewPtr me = self();
    const std::vector<ViewPtr> children = subviews_;
    // Goes backwards because the last subview is in front and should win where several overlap.
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if (ViewPtr hit = (*child)->hitTest((*child)->convertPointFromView(point, me))) {
            return hit;
        }
    }
    // No subview took the point, so it belongs to this view.
    return me;
}

std::string View::description() const {
    std::string name = className();
    if (name.empty()) {
        name = "UIView";
    }
    const graphics::Rect f = frame();
    char text[160];
    // The length limit cuts off a very long class name instead of overrunning the buffer.
    std::snprintf(text, sizeof text, "<%s: frame = (%g %g; %g %g)>", name.c_str(), double(f.origin.x),
                  double(f.origin.y), double(f.size.width), double(f.size.height));
    return text;
}

void View::endInteractionBlockingAnimation() {
    // hitTest refuses the view while the count is above zero. Stopping at zero keeps a surplus
    // call from cancelling out a later block.
    if (interactionBlockingAnimations_ > 0) {
        --interactionBlockingAnimations_;
    }
}

// Animations

void View::animateWithDuration(double duration, double delay, float dampingRatio, float initialVelocity,
                               unsigned options, const Animations& animations,
                               AnimationCompletion completion) {
    ViewAnimation::Parameters parameters;
    parameters.duration = duration;
    parameters.delay = delay;
    parameters.options = options;
    // Only this overload sets the spring fields; the others leave them at their defaults.
    parameters.spring = true;
    parameters.dampingRatio = dampingRatio;
    parameters.initialVelocity = initialVelocity;
    ViewAnimation::run(parameters, animations, std::move(completion));
}

void View::animateWithDuration(double duration, double delay, unsigned options, const Animations& animations,
                               AnimationCompletion completion) {
    ViewAnimation::Parameters parameters;
    parameters.duration = duration;
    parameters.delay = delay;
    parameters.options = options;
    ViewAnimation::run(parameters, animations, std::move(completion));
}

void View::animateWithDuration(double duration, const Animations& animations,
                               AnimationCompletion completion) {
    // Adds no delay and an ease-in-out curve, which is also how a table cell's selection fades.
    animateWithDuration(duration, 0, ViewAnimationOptions::CurveEaseInOut, animations, std::move(completion));
}

void View::performWithoutAnimation(const Animations& actions) {
    ViewAnimation::performWithoutAnimation(actions);
}

graphics::ContentsGravity contentsGravityForContentMode(ContentMode mode) {
    using graphics::ContentsGravity;
    switch (mode) {
    case ContentMode::ScaleToFill:
    // Redraw has no gravity of its own here and stretches the contents like ScaleToFill.
    case ContentMode::Redraw:
        return ContentsGravity::Resize;
    case ContentMode::ScaleAspectFit:
        return ContentsGravity::ResizeAspect;
    case ContentMode::ScaleAspectFill:
        return ContentsGravity::ResizeAspectFill;
    case ContentMode::Center:
        return ContentsGravity::Center;
    case ContentMode::Top:
        return ContentsGravity::Top;
    case ContentMode::Bottom:
        return ContentsGravity::Bottom;
    case ContentMode::Left:
        return ContentsGravity::Left;
    case ContentMode::Right:
        return ContentsGravity::Right;
    case ContentMode::TopLeft:
        return ContentsGravity::TopLeft;
    case ContentMode::TopRight:
        return ContentsGravity::TopRight;
    case ContentMode::BottomLeft:
        return ContentsGravity::BottomLeft;
    case ContentMode::BottomRight:
        return ContentsGravity::BottomRight;
    }
    // Reached only by a value outside the enumeration, such as one cast from an integer, which
    // then stretches.
    return ContentsGravity::Resize;
}

} // namespace ui
