// The styled controls painted headless and compared with the PNGs in references/.
// ZEMO_UPDATE_SNAPSHOTS=1 writes the references instead.

#include "platform/render/TextPainter.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/controls/TabBarAppearance.h"
#include "platform/ui/views/ImageNamed.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/VisualEffectView.h"
#include "styled/AttributedTextFromHTML.h"
#include "styled/AutoTextView.h"
#include "styled/LoadingView.h"
#include "styled/StyledButton.h"
#include "styled/StyledControlClasses.h"
#include "styled/StyledImageView.h"
#include "styled/StyledLabel.h"
#include "styled/StyledTabBarController.h"
#include "styled/StyledTextField.h"
#include "styled/StyledTextView.h"
#include "styled/StyledTransitionClasses.h"
#include "styled/StyledView.h"
#include "styled/TransitionZoom.h"
#include "styled/UIHelpers.h"
#include "tests/animation/AnimationTestSupport.h"
#include "tests/support/ViewSnapshot.h"

#include <gtest/gtest.h>

namespace styled {
namespace {

using animation::testing::advanceClock;
using graphics::Color;
using graphics::Rect;

// Every colour here ends up in reference pixels, so a change to one of them means rewriting the
// PNGs painted with it.
const Color kInk = Color::withRGBA(0.12f, 0.14f, 0.2f, 1);
const Color kAccent = Color::withRGBA(0.95f, 0.35f, 0.2f, 1);
const Color kSky = Color::withRGBA(0.55f, 0.75f, 0.95f, 1);
const Color kPaper = Color::withRGBA(0.97f, 0.96f, 0.93f, 1);

// The base fixture supplies the clock that advanceClock moves. The overlay and zoom tests step it
// to a chosen moment and then paint, so the frame in the picture does not depend on how fast the
// machine runs.
class StyledSnapshot : public animation::testing::ManualClockTest {
protected:
    const test_support::ViewSnapshot snapshots{ZEMO_SNAPSHOT_REFERENCES_DIR, ZEMO_SNAPSHOT_OUTPUT_DIR};

    // The base set-up runs first, and the faces are pinned before a test can measure or paint
    // text. A fatal failure here keeps the test body from running, so missing faces are reported
    // once with their error instead of as a pixel mismatch. The registrations run again for each
    // test in the process and therefore have to tolerate repetition.
    void SetUp() override {
        ManualClockTest::SetUp();
        std::string error;
        ASSERT_TRUE(render::TextPainter::usePinnedFaces(&error)) << error;
        registerStyledControlClasses();
        registerStyledTransitionClasses();
    }

    // The origin is fixed at zero, so the frames of subviews read directly as positions in the
    // picture.
    static ui::ViewPtr canvas(float width, float height, const Color& color = kPaper) {
        auto view = ui::View::create({0, 0, width, height});
        view->setBackgroundColor(color);
        return view;
    }

    // Built from the plain ui::Label, so text that is mere scenery in a picture does not depend on
    // the styled label. Callers may still override the ink colour afterwards, as the blur test
    // does for its dark panel.
    static std::shared_ptr<ui::Label> label(const Rect& frame, const std::string& text, float size = 15) {
        auto view = ui::Label::create(frame);
        view->setFont(ui::Font::systemFontOfSize(size));
        view->setTextColor(kInk);
        view->setText(text);
        return view;
    }
};

TEST_F(StyledSnapshot, LayerStyledViewsWithCornersBordersAndShadows) {
    auto root = canvas(340, 150);
    // The card ends at 20 + 90 = 110 on a canvas 150 high, which leaves 40 points for a shadow of
    // radius 6 moved down by 5.
    auto card = StyledView::create({20, 20, 90, 90});
    card->setBackgroundColor(Color::white());
    card->setCornerRadius(14);
    card->setBorderColor(kAccent);
    card->setBorderWidth(2);
    card->setShadowColor(Color::black());
    card->setShadowOpacity(0.5f);
    card->setShadowRadius(6);
    card->setShadowOffsetY(5);
    root->addSubview(card);

    auto button = StyledButton::create({130, 45, 90, 40});
    button->setBackgroundColor(kSky);
    button->setTitle("Play", ui::ControlState::Normal);
    button->setTitleColor(kInk, ui::ControlState::Normal);
    // Half of the 40 point height, so the short ends become half circles.
    button->setCornerRadius(20);
    button->setBorderColor(kInk);
    button->setBorderWidth(1);
    button->setShadowColor(kInk);
    button->setShadowOpacity(0.8f);
    button->setShadowRadius(3);
    button->setShadowOffsetY(3);
    root->addSubview(button);

    // The corner radius alone does not clip the image; the clipped one sets that on its own.
    auto image = StyledImageView::createWithImage(ui::imageNamed("albumArt"));
    // The view is made from an image without a frame, so its place is set afterwards.
    image->setFrame({240, 15, 60, 60});
    image->setCornerRadius(10);
    image->setBorderColor(kSky);
    image->setBorderWidth(3);
    root->addSubview(image);
    auto clipped = StyledImageView::createWithImage(ui::imageNamed("albumArt"));
    clipped->setFrame({240, 85, 60, 60});
    // Half of the 60 point side: with clipping on, the picture is cut to a circle.
    clipped->setCornerRadius(30);
    clipped->setClipsToBounds(true);
    root->addSubview(clipped);
    root->layoutIfNeeded();

    snapshots.expectMatchesReference("styled-views", *root);
    // The scale is passed separately from the name, so the suffix and the argument have to be kept
    // in step.
    snapshots.expectMatchesReference("styled-views@2x", *root, 2);
}

TEST_F(StyledSnapshot, LineHeightSpreadsTheLinesOfLabelsAndTextViews) {
    auto root = canvas(340, 200);
    // Adds the label to the root and also returns it, so the caller can change it after the text
    // is in place. The newline in the text fixes the break, and zero lines means no limit. At x 10
    // and 175 with a width of 155, the pair leaves gaps of 10 points in the 340 point canvas.
    const auto twoLines = [&](float x) {
        auto view = StyledLabel::create({x, 10, 155, 80});
        view->setNumberOfLines(0);
        view->setFont(ui::Font::systemFontOfSize(14));
        view->setTextColor(kInk);
        view->setText("Line spacing between\nthe first and the second line");
        root->addSubview(view);
        return view;
    };
    // The default 1.5 is only stored: this one keeps its plain text.
    twoLines(10);
    auto spaced = twoLines(175);
    // The value is spacing added between the lines, not the full height of a line. It restyles the
    // text held at this moment, so it has to follow setText.
    spaced->setLineHeight(10);

    auto textView = StyledTextView::create({10, 100, 320, 90}, nullptr);
    textView->setBackgroundColor(Color::white());
    textView->setFont(ui::Font::systemFontOfSize(13));
    textView->setText("A text view with a border, round corners and eight points between its lines, "
                      "wrapping at its width.");
    textView->setBorderColor(kSky);
    textView->setBorderWidth(2);
    textView->setCornerRadius(8);
    // Comes after both the font and the text: without a font the text view merely stores the
    // number, and the picture would show unspaced lines.
    textView->setLineHeight(8);
    root->addSubview(textView);

    snapshots.expectMatchesReference("styled-line-height", *root);
}

TEST_F(StyledSnapshot, TextFieldsWithPlaceholderColourPaddingAndBorder) {
    auto root = canvas(300, 110);
    auto empty = StyledTextField::create({10, 10, 280, 40});
    empty->setBackgroundColor(Color::white());
    empty->setFont(ui::Font::systemFontOfSize(15));
    empty->setPlaceholder("Search stations");
    // The colour restyles a placeholder that is already there; set before the placeholder, it
    // would only be stored.
    empty->setPlaceholderColor(kAccent);
    // One value pads both ends, through a single view shared by the left and right sides.
    empty->setSidePadding(12);
    empty->setBorderColor(kInk);
    empty->setBorderWidth(1);
    empty->setCornerRadius(6);
    root->addSubview(empty);

    auto filled = StyledTextField::create({10, 60, 280, 40});
    filled->setBackgroundColor(Color::white());
    filled->setFont(ui::Font::systemFontOfSize(15));
    filled->setTextColor(kInk);
    filled->setText("Jazz radio");
    // Pads the left side alone and leaves the right without a view. At 40 points it is twice the
    // corner radius, so it reaches well past the rounded end.
    filled->setLeftPadding(40);
    filled->setBorderColor(kSky);
    filled->setBorderWidth(2);
    filled->setCornerRadius(20);
    root->addSubview(filled);
    root->layoutIfNeeded();

    snapshots.expectMatchesReference("styled-text-fields", *root);
}

TEST_F(StyledSnapshot, AutoTextViewTakesTheHeightOfItsText) {
    auto root = canvas(240, 160);
    // The height of 20 is provisional and is replaced below; the width of 220 is the one the text
    // wraps at.
    auto view = AutoTextView::create({10, 10, 220, 20}, nullptr);
    view->setBackgroundColor(kSky);
    view->setFont(ui::Font::systemFontOfSize(14));
    view->setText("A text view that grows with its text: three short sentences. Then one more. And a last.");
    // Asked for after the font and the text, since both decide the height. The width comes back as
    // the frame's own 220.
    const graphics::Size size = view->intrinsicContentSize();
    view->setFrame({10, 10, size.width, size.height});
    root->addSubview(view);

    snapshots.expectMatchesReference("auto-text-view", *root);
}

TEST_F(StyledSnapshot, LoadingOverlayFadedInOverItsHostWhileTheIndicatorTurns) {
    auto host = canvas(200, 200);
    // Added before the overlay, so that there is something underneath for it to cover.
    host->addSubview(label({20, 20, 160, 30}, "Stations behind"));
    showLoading(*host);
    // A quarter turn of the spinner's 0.9 s after the fade-in's 0.7 s.
    advanceClock(0.7 + 0.225);

    snapshots.expectMatchesReference("loading-overlay", *host);
}

TEST_F(StyledSnapshot, TabBarWithTintedSelectedAndUnselectedItems) {
    // The appearance objects are shared beyond this test, so tints or fonts left in them are
    // cleared before the controller is built.
    ui::TabBarAppearance::appearance().reset();
    ui::TabBarItemAppearance::appearance().reset();
    auto tabs = std::make_shared<StyledTabBarController>();
    std::vector<ui::ViewControllerPtr> screens;
    for (const char* title : {"Stations", "Playing", "Settings"}) {
        auto screen = std::make_shared<ui::ViewController>();
        screen->setTitle(title);
        screens.push_back(screen);
    }
    // The bar's items belong to these controllers, so this has to precede the loop that indexes
    // items().
    tabs->setViewControllers(screens);
    // One name for each of the three screens above; a fourth would index past the bar's items.
    const auto images = {"NowPlayingBars", "NowPlayingBars-2", "slider-ball"};
    std::size_t index = 0;
    for (const char* name : images) {
        const auto image = ui::imageNamed(name);
        ASSERT_TRUE(image) << name;
        tabs->tabBar()->items()[index]->setImage(image);
        // The same image serves both states, so selected and unselected items differ in the
        // picture by their tint and not by their shape.
        tabs->setSelectedImageAt(index, image);
        ++index;
    }
    tabs->setNormalTint(Color::withRGBA(0.6f, 0.6f, 0.6f, 1));
    tabs->setSelectedTint(kAccent);
    tabs->setFontName("System-Bold");
    // The middle item is selected, which puts an unselected one on either side of it.
    tabs->setSelectedIndex(1);
    auto view = tabs->view();
    // Nothing else sizes this view, so it gets a frame by hand and is laid out before either
    // picture is taken.
    view->setFrame({0, 0, 320, 160});
    view->layoutIfNeeded();

    snapshots.expectMatchesReference("tab-bar", *view);
    snapshots.expectMatchesReference("tab-bar@2x", *view, 2);
    ui::TabBarAppearance::appearance().reset();
    ui::TabBarItemAppearance::appearance().reset();
}

TEST_F(StyledSnapshot, BlurBackgroundOverColouredStripes) {
    auto root = canvas(240, 140);
    const Color stripes[] = {kAccent, kSky, kInk, Color::withRGBA(0.3f, 0.7f, 0.3f, 1)};
    // Stripes start at 0, 60, 120 and 180 and are 30 wide, so bands of paper of the same width
    // show between them and the blur has hard edges to soften.
    for (int i = 0; i < 4; ++i) {
        auto stripe = ui::View::create({i * 60.0f, 0, 30, 140});
        stripe->setBackgroundColor(stripes[i]);
        root->addSubview(stripe);
    }
    root->addSubview(label({10, 5, 220, 25}, "Sharp beside the panels"));
    // Spans y 50 to 75, inside the panels' 40 to 130, and is added before them so that it lies
    // underneath. The label above it ends at 30 and stays clear of them.
    root->addSubview(label({10, 50, 220, 25}, "Blurred under the panels"));
    for (const auto& [style, x] :
         {std::pair{ui::BlurEffectStyle::Light, 10.0f}, std::pair{ui::BlurEffectStyle::Dark, 125.0f}}) {
        auto panel = ui::View::create({x, 40, 105, 90});
        panel->setBackgroundColor(Color::white());
        // The helper takes the style as a plain integer, hence the cast from the enum.
        addBlurBackground(*panel, static_cast<std::int64_t>(style));
        auto title = label({8, 50, 90, 30}, style == ui::BlurEffectStyle::Light ? "Light" : "Dark", 17);
        title->setTextColor(style == ui::BlurEffectStyle::Light ? kInk : Color::white());
        // Added after the blur background, so the title is painted over it and stays sharp.
        panel->addSubview(title);
        root->addSubview(panel);
    }

    snapshots.expectMatchesReference("blur-background", *root);
    snapshots.expectMatchesReference("blur-background@2x", *root, 2);
}

TEST_F(StyledSnapshot, HTMLTextInALabelWithBoldColourAndItalic) {
    auto root = canvas(300, 90, Color::white());
    auto view = ui::Label::create({10, 10, 280, 70});
    // Lifts the line limit so that the br tag can produce a second line.
    view->setNumberOfLines(0);
    const auto text = attributedTextFromHTML(
        "<font face=\"DejaVu Sans\" size=4>Plain, <b>bold</b>, <font color=\"#E04020\">coloured</font>,<br>"
        "<i>italic</i>, <em><strong>bold italic</strong></em> and <i>back</i> upright.</font>");
    // The parser may return nothing, so this stops the test before the dereference below.
    ASSERT_TRUE(text);
    view->setAttributedText(*text);
    root->addSubview(view);

    snapshots.expectMatchesReference("html-label", *root);
}

/// A container with both screens; the picture is taken before the transition completes.
class PresentationContext : public ui::ViewControllerContextTransitioning {
public:
    // Neither screen is put into the container here or in the test, so whatever the picture shows
    // inside it was placed there by the transition.
    ui::ViewPtr container = ui::View::create({0, 0, 200, 260});
    ui::ViewPtr from = ui::View::create({0, 0, 200, 260});
    ui::ViewPtr to = ui::View::create({0, 0, 200, 260});

    ui::ViewPtr containerView() const override { return container; }
    // No controllers are offered, so the transition has to work from the views alone.
    ui::ViewControllerPtr viewControllerForKey(ui::TransitionContextKey) const override { return nullptr; }
    ui::ViewPtr viewForKey(ui::TransitionContextKey key) const override {
        // Any key other than From yields the presented screen.
        return key == ui::TransitionContextKey::From ? from : to;
    }
    bool isAnimated() const override { return true; }
    void completeTransition(bool) override {}
};

TEST_F(StyledSnapshot, TransitionZoomHalfwayThroughThePresentation) {
    auto context = std::make_shared<PresentationContext>();
    context->container->setBackgroundColor(Color::black());
    context->from->setBackgroundColor(kSky);
    context->from->addSubview(label({20, 20, 160, 30}, "Presenting"));
    context->to->setBackgroundColor(kAccent);
    // Centred on the 200 by 260 screen: 20 + 80 = 100 across and 115 + 15 = 130 down.
    context->to->addSubview(label({20, 115, 160, 30}, "Presented"));
    auto zoom = std::make_shared<TransitionZoom>();
    zoom->animateTransition(context);
    // Derived from the transition's own duration, so the picture stays at the halfway point if
    // that duration changes.
    advanceClock(zoom->duration() / 2);

    // The container is painted rather than one of the screens, so both can appear in their state
    // at that moment.
    snapshots.expectMatchesReference("transition-zoom-halfway", *context->container);
}

} // namespace
} // namespace styled
