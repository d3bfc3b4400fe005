/*
 * Checks that repainting only the changed part of a window gives the same picture as repainting
 * all of it, and that little more than that part is repainted. A typical test builds a Scene,
 * paints it so the canvas holds a first frame, changes it and paints the same canvas again, which
 * returns the damage. Two tables, one of changes and one of covering views, feed the largest
 * tests; these also paint the changed scene on a new canvas and compare the two surfaces. Media
 * time is set by hand, so animations move only when a test advances the clock.
 */
#include "platform/render/WindowCanvas.h"

#include "platform/graphics/Animation.h"
#include "platform/graphics/MediaClock.h"
#include "platform/render/ImageSurface.h"
#include "platform/ui/controls/Control.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/VisualEffectView.h"
#include "tests/platform/render/ImageComparison.h"

#include <functional>
#include <gtest/gtest.h>
#include <numbers>
#include <string>
#include <vector>

namespace {

using graphics::Color;
using graphics::MediaClock;
using graphics::Rect;
using render::DamageRegion;
using render::PixelRect;
using render::WindowCanvas;

constexpr float kWidth = 200;
constexpr float kHeight = 160;
constexpr float kStartTime = 100;

/// A few overlapping views: a box, a shadowed square with a dot inside, a container with a child, a label.
struct Scene {
    // Frames are relative to the superview: the child at {10, 10} in the container at {50, 30}
    // lies at {60, 40} in the window. The container overlaps the box from {50, 30} to {70, 50}
    // and, being translucent, lets it show through.
    ui::ViewPtr root = ui::View::create({0, 0, kWidth, kHeight});
    ui::ViewPtr box = ui::View::create({10, 10, 60, 40});
    ui::ViewPtr shadowed = ui::View::create({130, 20, 40, 40});
    ui::ViewPtr dot = ui::View::create({5, 5, 10, 10});
    ui::ViewPtr container = ui::View::create({50, 30, 60, 50});
    ui::ViewPtr child = ui::View::create({10, 10, 20, 20});
    std::shared_ptr<ui::Label> label = ui::Label::create({10, 120, 120, 24});

    Scene() {
        root->setBackgroundColor(Color::white());
        box->setBackgroundColor(Color::withRGBA(1, 0, 0));
        shadowed->setBackgroundColor(Color::withRGBA(0, 0, 1));
        // The shadow falls outside the view's frame, 3 points right and 5 down plus its blur, so
        // damage taken from the frame alone would leave old shadow behind.
        shadowed->layer()->setShadowOpacity(0.8f);
        shadowed->layer()->setShadowRadius(4);
        shadowed->layer()->setShadowOffset({3, 5});
        dot->setBackgroundColor(Color::withRGBA(1, 1, 0));
        container->setBackgroundColor(Color::withRGBA(0, 0.6f, 0, 0.8f));
        child->setBackgroundColor(Color::withRGBA(0.5f, 0, 0.5f));
        label->setText("Now playing");
        for (const ui::ViewPtr& view : {box, shadowed, container, ui::ViewPtr(label)}) {
            root->addSubview(view);
        }
        shadowed->addSubview(dot);
        container->addSubview(child);
    }
};

struct Change {
    std::string name;
    /// Before the first frame.
    std::function<void(Scene&)> prepare;
    std::function<void(Scene&)> change;
    /// Whether the second frame may leave some of the window alone.
    bool local = true;
};

graphics::Transform3D flipAboutY(float angle) {
    graphics::Transform3D perspective;
    perspective.m34 = -1.0f / 300;
    return perspective.rotatedBy(angle, 0, 1, 0);
}

// Adds a one-second animation of the layer's position, which is the centre of the view and not its
// origin: the box at {10, 10, 60, 40} starts from {40, 30}. The layer's own position is not set to
// the end point, so the view belongs at its old place again afterwards.
void moveAcross(graphics::Layer& layer, graphics::Point from, graphics::Point to) {
    auto move = graphics::BasicAnimation::animationWithKeyPath("position");
    move->setFromValue(from);
    move->setToValue(to);
    move->setDuration(1);
    layer.addAnimation(move, "move");
}

// The blur is added last, in front of the scene's own views, so a change can find it again as the
// root's last subview.
std::shared_ptr<ui::VisualEffectView> blurOver(Scene& scene, const Rect& frame) {
    auto blur = ui::VisualEffectView::create(ui::BlurEffect::effectWithStyle(ui::BlurEffectStyle::Light));
    blur->setFrame(frame);
    scene.root->addSubview(blur);
    return blur;
}

/// An opaque control over the box, holding a label; drawn faded while disabled.
std::shared_ptr<ui::Control> opaqueControlOver(Scene& scene) {
    auto control = std::make_shared<ui::Control>(scene.box->frame().insetBy(-4, -4));
    control->setBackgroundColor(Color::withRGBA(0.2f, 0.2f, 0.2f));
    auto title = ui::Label::create({4, 4, 50, 20});
    title->setText("Play");
    control->addSubview(title);
    return control;
}

// The table is built once and used for both scales, so its functions capture nothing and work only
// on the scene they are given or on the media clock. Each row gets a new scene.
const std::vector<Change>& changes() {
    static const std::vector<Change> table = {
        {"a view moved",
         {},
         [](Scene& s) {
             s.box->setFrame({30, 20, 60, 40});
         }},
        {"a colour changed", {}, [](Scene& s) { s.box->setBackgroundColor(Color::withRGBA(0, 1, 1)); }},
        {"a view hidden", {}, [](Scene& s) { s.container->setHidden(true); }},
        {"a view shown", [](Scene& s) { s.container->setHidden(true); },
         [](Scene& s) { s.container->setHidden(false); }},
        {"a view faded", {}, [](Scene& s) { s.container->setAlpha(0.3f); }},
        {"a subview added",
         {},
         [](Scene& s) {
             auto added = ui::View::create({140, 90, 30, 30});
             added->setBackgroundColor(Color::black());
             s.root->addSubview(added);
         }},
        {"a subview removed", {}, [](Scene& s) { s.child->removeFromSuperview(); }},
        {"a subview brought to the front", {}, [](Scene& s) { s.root->bringSubviewToFront(s.box); }},
        {"a container with its subview moved",
         {},
         [](Scene& s) {
             s.container->setFrame({70, 50, 60, 50});
         }},
        {"a clipping container's subview moved half out",
         [](Scene& s) { s.container->setClipsToBounds(true); },
         [](Scene& s) {
             s.child->setFrame({45, 35, 20, 20});
         }},
        {"a shadowed view moved",
         {},
         [](Scene& s) {
             s.shadowed->setFrame({120, 40, 40, 40});
         }},
        {"a subview moved out of a shadowed view (the shadow's shape)",
         {},
         [](Scene& s) {
             // The dot now ends at 48 by 46 in a 40 by 40 view, 8 points past the right edge and 6
             // past the bottom. It adds to the outline that casts the shadow, so the shadow
             // changes with it.
             s.dot->setFrame({32, 30, 16, 16});
         }},
        {"a subview sticking out of a shadowed view removed",
         [](Scene& s) {
             s.dot->setFrame({32, 30, 16, 16});
         },
         [](Scene& s) { s.dot->removeFromSuperview(); }},
        {"a subview sticking out of a shadowed view hidden",
         [](Scene& s) {
             s.dot->setFrame({32, 30, 16, 16});
         },
         [](Scene& s) { s.dot->setHidden(true); }},
        {"a label's text changed", {}, [](Scene& s) { s.label->setText("Radio Paradise — Eclectic"); }},
        {"an overflowing label's text changed",
         [](Scene& s) {
             // Zero lines means no limit, so the text wraps as far as it needs while the frame is
             // only 12 points high. Damage limited to the frame could miss the lines below it.
             s.label->setNumberOfLines(0);
             s.label->setLineBreakMode(ui::LineBreakMode::ByWordWrapping);
             s.label->setFrame({10, 120, 60, 12});
         },
         [](Scene& s) { s.label->setText("Many words that wrap over three lines"); }},
        {"a transform changed",
         {},
         [](Scene& s) { s.box->setTransform(graphics::AffineTransform::makeRotation(0.5f)); }},
        {"an animation frame in progress",
         [](Scene& s) {
             moveAcross(*s.box->layer(), {40, 30}, {100, 90});
         },
         [](Scene&) { MediaClock::advance(0.1); }},
        {"an animation that ended",
         [](Scene& s) {
             // The first frame is painted half way through the animation. Advancing by 2 puts the
             // clock 2.5 seconds past the start, so the second frame must show the box back at its
             // own position, with no setter called in between.
             moveAcross(*s.box->layer(), {40, 30}, {100, 90});
             MediaClock::advance(0.5);
         },
         [](Scene&) { MediaClock::advance(2); }},
        {"a 3-D flip begun",
         {},
         [](Scene& s) { s.container->layer()->setTransform(flipAboutY(std::numbers::pi_v<float> / 3)); },
         false},
        {"a 3-D flip ended",
         [](Scene& s) { s.container->layer()->setTransform(flipAboutY(std::numbers::pi_v<float> / 3)); },
         [](Scene& s) { s.container->layer()->setTransform({}); }, false},
        {"content under a blur view moved",
         [](Scene& s) {
             blurOver(s, {0, 0, 100, 70});
         },
         [](Scene& s) {
             s.box->setFrame({30, 20, 60, 40});
         }},
        {"content beside a blur view changed",
         [](Scene& s) {
             blurOver(s, {0, 0, 100, 70});
         },
         [](Scene& s) { s.label->setText("Elsewhere"); }},
        {"a control disabled", [](Scene& s) { s.root->addSubview(opaqueControlOver(s)); },
         [](Scene& s) {
             std::static_pointer_cast<ui::Control>(s.root->subviews().back())->setEnabled(false);
         }},
        {"content under a disabled opaque control changed",
         [](Scene& s) {
             // By its frame the control covers the whole box, but disabled it is drawn faded and
             // the box shows through. Taking it for an opaque cover would give empty damage and a
             // stale picture.
             auto control = opaqueControlOver(s);
             control->setEnabled(false);
             s.root->addSubview(control);
         },
         [](Scene& s) { s.box->setBackgroundColor(Color::withRGBA(0, 1, 1)); }},
        {"a blur view moved",
         [](Scene& s) {
             blurOver(s, {0, 0, 100, 70});
         },
         [](Scene& s) {
             s.root->subviews().back()->setFrame({20, 30, 100, 70});
         }},
    };
    return table;
}

// PixelRect holds edges, not a size. With the origin at zero, x1 and y1 are also the width and
// height, which canvasFor relies on: 200 by 160 at scale 1, 400 by 320 at scale 2.
PixelRect windowPixels(float scale) {
    return {0, 0, static_cast<int>(kWidth * scale), static_cast<int>(kHeight * scale)};
}

WindowCanvas canvasFor(float scale) {
    const PixelRect window = windowPixels(scale);
    return WindowCanvas(window.x1, window.y1, scale);
}

class WindowCanvasTest : public ::testing::Test {
protected:
    void SetUp() override { MediaClock::setManual(kStartTime); }
    void TearDown() override { MediaClock::restoreSystem(); }

    // Returns what this one call repainted. The canvas remembers the scene between calls, so the
    // order matters: the first paint covers the window, a later one only what changed since the
    // paint before it.
    static DamageRegion paint(WindowCanvas& canvas, Scene& scene) {
        return canvas.paint(*scene.root->layer(), MediaClock::now());
    }
};

TEST_F(WindowCanvasTest, RepaintingWhatChangedShowsWhatRepaintingEverythingShows) {
    for (const float scale : {1.0f, 2.0f}) {
        for (const Change& c : changes()) {
            SCOPED_TRACE(c.name + " at " + std::to_string(static_cast<int>(scale)) + "x");
            MediaClock::setManual(kStartTime);
            Scene scene;
            if (c.prepare) {
                c.prepare(scene);
            }
            WindowCanvas partial = canvasFor(scale);
            EXPECT_EQ(paint(partial, scene).area(), windowPixels(scale).area()) << "the first frame is whole";
            c.change(scene);
            // This canvas already holds the first frame, so pixels outside the damage stay as they
            // were. Damage that is too small leaves them stale, and the comparison below shows it.
            const DamageRegion damage = paint(partial, scene);

            WindowCanvas whole = canvasFor(scale);
            paint(whole, scene);
            const render_test::ImageDifference difference =
                render_test::compareImages(*render::imageFromSurface(partial.surface(), scale),
                                           *render::imageFromSurface(whole.surface(), scale), 1);
            EXPECT_EQ(difference.differingPixels, 0) << render_test::describe(difference);
            EXPECT_GT(damage.area(), 0);
            if (c.local) {
                // Half the window is 16000 pixels at scale 1 and 64000 at scale 2. Without this
                // limit a canvas that repainted everything would pass.
                EXPECT_LT(damage.area(), windowPixels(scale).area() / 2);
            }
        }
    }
}

TEST_F(WindowCanvasTest, AMoveDamagesWhereTheViewWasAndIsNow) {
    for (const float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        Scene scene;
        WindowCanvas canvas = canvasFor(scale);
        paint(canvas, scene);
        scene.box->setFrame({30, 20, 60, 40});
        const DamageRegion damage = paint(canvas, scene);
        // Old {10, 10, 60, 40} and new {30, 20, 60, 40}: {10, 10} to {90, 60}, give or take an edge pixel.
        const PixelRect both = PixelRect::roundingOut({10, 10, 80, 50}, scale);
        const PixelRect slack = PixelRect::roundingOut({8, 8, 84, 54}, scale);
        // The old and new places overlap, so they are kept as one rectangle, and the region has to
        // contain even those corners of it that neither place touches.
        EXPECT_TRUE(damage.contains(both));
        EXPECT_TRUE(slack.contains(damage.bounds()));
    }
}

TEST_F(WindowCanvasTest, NothingChangedPaintsNothing) {
    Scene scene;
    WindowCanvas canvas = canvasFor(1);
    paint(canvas, scene);
    const std::uint64_t painted = canvas.pixelsPainted();
    scene.box->setBackgroundColor(Color::withRGBA(1, 0, 0)); // the colour it has
    scene.label->setNeedsDisplay();
    scene.label->setNeedsDisplay();
    paint(canvas, scene);
    EXPECT_TRUE(paint(canvas, scene).isEmpty()) << "needsDisplay is answered once";
    // The count runs on from frame to frame, hence the difference. The label is 120 by 24 = 2880
    // pixels, under the limit of 6000; the whole window would add 32000.
    EXPECT_LT(canvas.pixelsPainted() - painted, 200u * 30u) << "only the label's strip";
}

TEST_F(WindowCanvasTest, FarApartChangesAreRepaintedApart) {
    Scene scene;
    WindowCanvas canvas = canvasFor(1);
    paint(canvas, scene);
    scene.box->setBackgroundColor(Color::black());
    scene.label->setText("Elsewhere");
    const DamageRegion damage = paint(canvas, scene);
    // The box ends at y 50 and the label begins at y 120, so they stay separate. By their frames
    // they make 2400 + 2880 = 5280 pixels, while one rectangle around both would be 120 by 134 =
    // 16080.
    EXPECT_EQ(damage.rects().size(), 2u);
    EXPECT_LT(damage.area(), damage.bounds().area());
}

TEST_F(WindowCanvasTest, InvalidatingRepaintsTheWholeWindow) {
    Scene scene;
    WindowCanvas canvas = canvasFor(2);
    paint(canvas, scene);
    canvas.invalidate();
    EXPECT_EQ(paint(canvas, scene).area(), windowPixels(2).area());
}

struct Cover {
    std::string name;
    /// Puts a view over the box (or near it) into the scene.
    std::function<void(Scene&)> add;
    // True demands empty damage after the box changes colour, false demands some. Counting a cover
    // that lets the box through as a hiding one would leave old pixels on the screen.
    bool hidesTheBox;
};

ui::ViewPtr opaqueView(const Rect& frame, Color color = Color::withRGBA(0.2f, 0.2f, 0.2f)) {
    ui::ViewPtr view = ui::View::create(frame);
    view->setBackgroundColor(color);
    return view;
}

// The box lies at {10, 10, 60, 40}.
const std::vector<Cover>& covers() {
    static const std::vector<Cover> table{
        {"an opaque view over it",
         [](Scene& s) {
             s.root->addSubview(opaqueView({0, 0, 100, 80}));
         },
         true},
        {"an opaque view below it in the list but in front by z position",
         [](Scene& s) {
             ui::ViewPtr cover = opaqueView({0, 0, 100, 80});
             // Index 0 puts the cover first in the list, behind its siblings, but the higher z
             // position has it painted after them. Painting order decides what is hidden, not list
             // order.
             cover->layer()->setZPosition(1);
             s.root->insertSubviewAtIndex(cover, 0);
         },
         true},
        {"an opaque view under it",
         [](Scene& s) {
             s.root->insertSubviewAtIndex(opaqueView({0, 0, 100, 80}), 0);
         },
         false},
        {"a translucent colour",
         [](Scene& s) {
             s.root->addSubview(opaqueView({0, 0, 100, 80}, Color::withRGBA(0, 0, 0, 0.5f)));
         },
         false},
        {"a translucent view",
         [](Scene& s) {
             ui::ViewPtr cover = opaqueView({0, 0, 100, 80});
             cover->setAlpha(0.5f);
             s.root->addSubview(cover);
         },
         false},
        {"an opaque view inside a translucent one",
         [](Scene& s) {
             ui::ViewPtr group = ui::View::create({0, 0, 100, 80});
             group->setAlpha(0.5f);
             group->addSubview(opaqueView({0, 0, 100, 80}));
             s.root->addSubview(group);
         },
         false},
        {"an opaque view too small",
         [](Scene& s) {
             s.root->addSubview(opaqueView({12, 12, 56, 36}));
         },
         false},
        {"rounded corners that leave its corners showing",
         [](Scene& s) {
             // The frame alone would contain the box. But the box's corner at {10, 10} is about
             // 11.3 points from {18, 18}, the centre of the cover's corner curve, which is more
             // than the radius of 10, so it shows.
             ui::ViewPtr cover = opaqueView({8, 8, 64, 44});
             cover->layer()->setCornerRadius(10);
             s.root->addSubview(cover);
         },
         false},
        {"an opaque view turned a little",
         [](Scene& s) {
             // Turned 0.1 radians about its centre, the cover still reaches past the box's
             // corners, yet the row expects damage: a rotated view does not count as a cover.
             ui::ViewPtr cover = opaqueView({0, 0, 100, 80});
             cover->setTransform(graphics::AffineTransform::makeRotation(0.1f));
             s.root->addSubview(cover);
         },
         false},
        {"an opaque view cut short by its clipping superview",
         [](Scene& s) {
             ui::ViewPtr clip = ui::View::create({0, 0, 100, 30});
             clip->setClipsToBounds(true);
             clip->addSubview(opaqueView({0, 0, 100, 80}));
             s.root->addSubview(clip);
         },
         false},
        {"an opaque view in a turned clipping superview",
         [](Scene& s) {
             ui::ViewPtr clip = ui::View::create({-100, -100, 300, 300});
             clip->setClipsToBounds(true);
             clip->setTransform(graphics::AffineTransform::makeRotation(0.05f));
             ui::ViewPtr cover = opaqueView({0, 0, 300, 300});
             clip->addSubview(cover);
             s.root->addSubview(clip);
         },
         false},
    };
    return table;
}

TEST_F(WindowCanvasTest, AChangeHiddenByAnOpaqueViewPaintedAfterItDamagesNothing) {
    for (const float scale : {1.0f, 2.0f}) {
        for (const Cover& c : covers()) {
            SCOPED_TRACE(c.name + " at " + std::to_string(static_cast<int>(scale)) + "x");
            Scene scene;
            c.add(scene);
            WindowCanvas partial = canvasFor(scale);
            paint(partial, scene);
            scene.box->setBackgroundColor(Color::black());
            const DamageRegion damage = paint(partial, scene);
            EXPECT_EQ(damage.isEmpty(), c.hidesTheBox);

            WindowCanvas whole = canvasFor(scale);
            paint(whole, scene);
            // A rounded edge cut by the damage's clip is antialiased a shade differently.
            constexpr int kTolerance = 4;
            const render_test::ImageDifference difference =
                render_test::compareImages(*render::imageFromSurface(partial.surface(), scale),
                                           *render::imageFromSurface(whole.surface(), scale), kTolerance);
            EXPECT_EQ(difference.differingPixels, 0) << render_test::describe(difference);
        }
    }
}

TEST_F(WindowCanvasTest, WhatChangedUnderAViewShowsOnceTheViewGoes) {
    Scene scene;
    ui::ViewPtr cover = opaqueView({0, 0, kWidth, kHeight});
    scene.root->addSubview(cover);
    WindowCanvas partial = canvasFor(1);
    paint(partial, scene);
    scene.box->setBackgroundColor(Color::black());
    scene.label->setText("Changed while covered");
    // This paint takes note of both changes and repaints nothing, so the canvas keeps the old
    // pixels. The removal below must then bring up the new state, though box and label do not
    // change again.
    EXPECT_TRUE(paint(partial, scene).isEmpty());
    cover->removeFromSuperview();
    paint(partial, scene);

    WindowCanvas whole = canvasFor(1);
    paint(whole, scene);
    const render_test::ImageDifference difference = render_test::compareImages(
        *render::imageFromSurface(partial.surface(), 1), *render::imageFromSurface(whole.surface(), 1), 1);
    EXPECT_EQ(difference.differingPixels, 0) << render_test::describe(difference);
}

TEST_F(WindowCanvasTest, AnAnimationOutsideTheWindowDamagesNothing) {
    Scene scene;
    WindowCanvas canvas = canvasFor(1);
    // The window ends at x 200. The box's left edge starts at 220 and the animation takes its
    // centre from 250 to 350, so it moves between the paints but stays out of sight.
    scene.box->setFrame({kWidth + 20, 10, 60, 40});
    moveAcross(*scene.box->layer(), {kWidth + 50, 30}, {kWidth + 150, 30});
    paint(canvas, scene);
    MediaClock::advance(0.5);
    EXPECT_TRUE(paint(canvas, scene).isEmpty());
}

TEST(DamageRegionTest, KeepsFewDisjointRectanglesWithinTheWindow) {
    DamageRegion region({0, 0, 100, 100});
    region.add({-10, -10, 10, 10});
    EXPECT_EQ(region.rects(), (std::vector<PixelRect>{{0, 0, 10, 10}})) << "cut to the window";
    region.add({10, 0, 20, 10});
    EXPECT_EQ(region.rects(), (std::vector<PixelRect>{{0, 0, 20, 10}})) << "touching ones merge";
    region.add({200, 200, 300, 300});
    // This one has no width. It touches the rectangle kept so far and would stretch it down to y
    // 50 if it were merged.
    region.add({5, 5, 5, 50});
    EXPECT_EQ(region.rects().size(), 1u) << "outside and empty add nothing";
    for (int i = 0; i < 6; ++i) {
        // Six 5 by 5 squares with gaps of 10 join the rectangle already there, which makes seven
        // separate pieces. The region holds at most kMaxRects, so some of them have to be merged.
        region.add({i * 15, 50, i * 15 + 5, 55});
    }
    EXPECT_EQ(region.rects().size(), DamageRegion::kMaxRects);
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < region.rects().size(); ++i) {
        // The plain sum equals the region's area only if no pixel is counted twice, which the
        // inner loop checks for each pair.
        sum += region.rects()[i].area();
        for (std::size_t j = i + 1; j < region.rects().size(); ++j) {
            EXPECT_FALSE(region.rects()[i].intersects(region.rects()[j]));
        }
    }
    EXPECT_EQ(region.area(), sum);
    EXPECT_TRUE(region.contains({0, 0, 20, 10}));
    EXPECT_EQ(PixelRect::roundingOut({0.5f, 0.5f, 1, 1}, 2), (PixelRect{1, 1, 3, 3}));
    EXPECT_TRUE(PixelRect::roundingOut(Rect::null(), 1).isEmpty());
}

} // namespace
