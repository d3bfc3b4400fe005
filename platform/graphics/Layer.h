#pragma once

#include "platform/graphics/Animation.h"
#include "platform/graphics/LayerProperties.h"
#include "platform/graphics/MediaClock.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace graphics {

class Layer;
using LayerPtr = std::shared_ptr<Layer>;

/// The object a layer belongs to (a view), held weakly so the painter can find it.
class LayerDelegate {
public:
    virtual ~LayerDelegate() = default;
};

/// A node of the layer tree. Setters change the model values at once; animations change only what
/// presentation() reports, as a pure function of the media clock's time. Ended animations are removed
/// and their completions run by AnimationDriver::tick. Main thread only; make layers with create()
/// (or make_shared of a subclass) so the driver can track them.
class Layer : public std::enable_shared_from_this<Layer> {
public:
    static LayerPtr create();
    Layer() = default;
    virtual ~Layer();
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    // Tree: sublayers are owned, the superlayer is held weakly. Later sublayers are drawn on top.
    LayerPtr superlayer() const { return superlayer_.lock(); }
    const std::vector<LayerPtr>& sublayers() const { return sublayers_; }
    /// Moves `layer` (out of any other superlayer) to the top of the receiver's sublayers.
    void addSublayer(const LayerPtr& layer);
    /// Inserts at `index`, clamped to the number of sublayers.
    void insertSublayer(const LayerPtr& layer, std::size_t index);
    /// Next to `sibling`; at the top (above) or bottom (below) when `sibling` is not a sublayer.
    void insertSublayerAbove(const LayerPtr& layer, const LayerPtr& sibling);
    void insertSublayerBelow(const LayerPtr& layer, const LayerPtr& sibling);
    void removeFromSuperlayer();

    // Model values.
    const LayerProperties& model() const { return model_; }
    Rect bounds() const { return model_.bounds; }
    void setBounds(const Rect& bounds);
    Point position() const { return model_.position; }
    void setPosition(Point position);
    Point anchorPoint() const { return model_.anchorPoint; }
    void setAnchorPoint(Point anchorPoint);
    float zPosition() const { return model_.zPosition; }
    void setZPosition(float zPosition);
    /// See LayerProperties::frame. Setting it sets the bounds size and the position (exact while the
    /// transform is the identity).
    Rect frame() const { return model_.frame(); }
    void setFrame(const Rect& frame);
    const Transform3D& transform() const { return model_.transform; }
    void setTransform(const Transform3D& transform);
    AffineTransform affineTransform() const { return model_.transform.affineTransform(); }
    void setAffineTransform(const AffineTransform& transform);
    float opacity() const { return model_.opacity; }
    void setOpacity(float opacity);
    bool isHidden() const { return model_.hidden; }
    void setHidden(bool hidden);
    Color backgroundColor() const { return model_.backgroundColor; }
    void setBackgroundColor(Color color);
    Color borderColor() const { return model_.borderColor; }
    void setBorderColor(Color color);
    float borderWidth() const { return model_.borderWidth; }
    void setBorderWidth(float width);
    float cornerRadius() const { return model_.cornerRadius; }
    void setCornerRadius(float radius);
    bool masksToBounds() const { return model_.masksToBounds; }
    void setMasksToBounds(bool masks);
    Color shadowColor() const { return model_.shadowColor; }
    void setShadowColor(Color color);
    float shadowOpacity() const { return model_.shadowOpacity; }
    void setShadowOpacity(float opacity);
    Size shadowOffset() const { return model_.shadowOffset; }
    void setShadowOffset(Size offset);
    float shadowRadius() const { return model_.shadowRadius; }
    void setShadowRadius(float radius);
    const ImagePtr& contents() const { return model_.contents; }
    void setContents(ImagePtr image);
    float contentsScale() const { return model_.contentsScale; }
    void setContentsScale(float scale);
    ContentsGravity contentsGravity() const { return model_.contentsGravity; }
    void setContentsGravity(ContentsGravity gravity);

    std::shared_ptr<LayerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<LayerDelegate>& delegate) { delegate_ = delegate; }

    /// Asks for the contents to be drawn again (e.g. a label's text changed); counts as a change.
    void setNeedsDisplay();
    bool needsDisplay() const { return needsDisplay_; }
    /// The painter calls this once it has drawn the layer.
    void clearNeedsDisplay() { needsDisplay_ = false; }

    /// Counts every change of this layer's model, tree or animations.
    std::uint64_t changeCount() const { return changeCount_; }
    /// Counts changes of every layer of the process.
    static std::uint64_t globalChangeCount();

    /// Converts between this layer's bounds coordinates and another layer's, by model values, through
    /// their common tree (a null `layer` means the root of the receiver's tree).
    Point convertPointToLayer(Point point, const LayerPtr& layer) const;
    Point convertPointFromLayer(Point point, const LayerPtr& layer) const;

    // Presentation.
    /// The values shown now: the model with the running animations applied at MediaClock::now().
    LayerProperties presentation() const { return presentationAt(MediaClock::now()); }
    LayerProperties presentationAt(double time) const;

    // Animations.
    /// Adds a copy of `animation` under `key`, replacing (and stopping, unfinished) one under the same key.
    /// A begin time of 0 becomes the current media time.
    void addAnimation(const AnimationPtr& animation, const std::string& key);
    /// The layer's copy under `key`, or nullptr.
    std::shared_ptr<const Animation> animationForKey(const std::string& key) const;
    void removeAnimationForKey(const std::string& key);
    void removeAllAnimations();
    /// Keys in the order the animations were added.
    std::vector<std::string> animationKeys() const;
    /// True while some animation has not yet ended (or has ended but not yet been collected).
    bool hasRunningAnimations() const;

    /// Stops the animations that have ended by `time`: removes those removed on completion and hands
    /// back their completions with finished true. Called by AnimationDriver::tick.
    void collectEndedAnimations(double time, std::vector<Animation::Completion>& completions);

private:
    struct Attached {
        std::string key;
        std::shared_ptr<Animation> animation;
        double beginTime;
        bool stopped = false;
    };

    template <typename T> void change(T& field, const T& value);
    void noteChange();
    void detachFromSuperlayer();
    void stopAnimation(Attached& attached, bool finished);
    AffineTransform transformToRoot() const;

    LayerProperties model_;
    std::weak_ptr<Layer> superlayer_;
    std::vector<LayerPtr> sublayers_;
    std::weak_ptr<LayerDelegate> delegate_;
    std::vector<Attached> animations_;
    std::uint64_t changeCount_ = 0;
    bool needsDisplay_ = false;
};

} // namespace graphics
