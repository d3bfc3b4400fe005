/*
 * Declares the graphics types by name, so headers can use pointers and references to them without
 * their definitions; ImagePtr must keep naming the same type as in Image.h.
 */
#pragma once

#include <memory>

namespace graphics {

struct Point;
struct Size;
struct Rect;
struct EdgeInsets;
struct Color;
class AffineTransform;
class Transform3D;
class TimingFunction;
class MediaClock;
class Image;
using ImagePtr = std::shared_ptr<const Image>;
class AnimationValue;
class Animation;
class PropertyAnimation;
class BasicAnimation;
class KeyframeAnimation;
using AnimationPtr = std::shared_ptr<Animation>;
class AnimationDriver;
struct LayerProperties;
class Layer;
using LayerPtr = std::shared_ptr<Layer>;
class LayerDelegate;

} // namespace graphics
