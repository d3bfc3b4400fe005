#pragma once

#include "platform/graphics/AffineTransform.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Transform3D.h"

namespace graphics {

/// How a layer's contents image is fitted into its bounds.
enum class ContentsGravity {
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
    Resize,
    ResizeAspect,
    ResizeAspectFill
};

/// Everything a layer shows, as plain values: its model state, or a presentation snapshot of it.
struct LayerProperties {
    Rect bounds;
    Point position;
    /// Unit coordinates of the bounds point that sits at `position` and about which the layer transforms.
    Point anchorPoint{0.5f, 0.5f};
    float zPosition = 0;
    Transform3D transform;
    float opacity = 1;
    bool hidden = false;
    Color backgroundColor = Color::clear();
    Color borderColor = Color::black();
    float borderWidth = 0;
    float cornerRadius = 0;
    bool masksToBounds = false;
    Color shadowColor = Color::black();
    float shadowOpacity = 0;
    Size shadowOffset{0, -3};
    float shadowRadius = 3;
    ImagePtr contents;
    float contentsScale = 1;
    ContentsGravity contentsGravity = ContentsGravity::Resize;

    /// The bounds placed by position and anchor point, under the transform's 2-D part, in the
    /// superlayer's coordinates (the bounding box when rotated).
    Rect frame() const;
    /// The transform from this layer's bounds coordinates to its superlayer's coordinates (2-D part).
    AffineTransform transformToSuperlayer() const;

    friend bool operator==(const LayerProperties&, const LayerProperties&) = default;
};

} // namespace graphics
