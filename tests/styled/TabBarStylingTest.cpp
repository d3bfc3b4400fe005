/*
 * Checks how tints, fonts and selected images set on a styled tab bar controller reach the bar,
 * and how images are recoloured. The tint and font setters write into shared appearance objects at
 * once; a bar takes those values over when it is created, when applyAppearance() runs or when the
 * controller's view loads. Tests therefore look at the appearance first, call view(), and then
 * look at the bar. Because the appearance objects are shared by the whole process, the fixture
 * resets them around each test.
 */
#include "platform/foundation/ClassRegistry.h"
#include "platform/ui/controllers/TabBarController.h"
#include "platform/ui/controls/TabBarAppearance.h"
#include "platform/ui/storyboard/UIValueConversions.h"
#include "styled/ImageWithColor.h"
#include "styled/StyledControlClasses.h"
#include "styled/StyledTabBarController.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using graphics::Color;
using ui::ControlState;

// Opaque primaries make pixel checks exact: kRed reads back as 0xFFFF0000, with alpha in the top
// byte, then red, green and blue.
const Color kRed = Color::withRGBA(1, 0, 0, 1);
const Color kBlue = Color::withRGBA(0, 0, 1, 1);
const Color kGreen = Color::withRGBA(0, 1, 0, 1);

/// A 2 × 2 image: opaque white, half-transparent grey, transparent, opaque black.
graphics::ImagePtr maskImage(float scale = 1) {
    // Pixels run row by row: white at (0,0), grey at (1,0), transparent at (0,1), black at (1,1).
    // The scale changes the size in points, not the number of pixels.
    return graphics::Image::withPixels(2, 2,
                                       {graphics::Image::premultiply(255, 255, 255, 255),
                                        graphics::Image::premultiply(128, 128, 128, 128), 0,
                                        graphics::Image::premultiply(0, 0, 0, 255)},
                                       scale);
}

// Registers the classes once for the suite, which the storyboard test needs to create a controller
// by name. Resetting before a test removes what earlier code left in the appearance, and resetting
// after it keeps these tints out of later tests.
class TabBarStylingTest : public testing::Test {
protected:
    static void SetUpTestSuite() { styled::registerStyledControlClasses(); }
    void SetUp() override { resetAppearances(); }
    void TearDown() override { resetAppearances(); }
    static void resetAppearances() {
        ui::TabBarAppearance::appearance().reset();
        ui::TabBarItemAppearance::appearance().reset();
    }

    /// A styled controller with `count` tabs, each with an image.
    static std::shared_ptr<styled::StyledTabBarController> makeTabs(std::size_t count) {
        // Leaves the view unloaded, so the bar still has its default tint until the test calls
        // view(). The images go in after setViewControllers() because that call is what gives the
        // bar its items.
        auto tabs = std::make_shared<styled::StyledTabBarController>();
        std::vector<ui::ViewControllerPtr> screens;
        for (std::size_t i = 0; i < count; ++i) {
            auto screen = std::make_shared<ui::ViewController>();
            screen->setTitle("Tab " + std::to_string(i + 1));
            screens.push_back(screen);
        }
        tabs->setViewControllers(screens);
        for (const auto& item : tabs->tabBar()->items())
            item->setImage(maskImage());
        return tabs;
    }
};

// One order of setter calls and what it must leave behind. An empty optional means the attribute
// is unset for that state, whether the state has a set without it or no set at all.
struct TintCase {
    const char* name;
    std::function<void(styled::StyledTabBarController&)> configure;
    Color barTint;
    std::optional<Color> normalTitle;
    std::optional<ui::Font> normalFont;
    std::optional<Color> selectedTitle;
};

// Both tint setters write the single bar tint, so the later call wins, while title attributes are
// kept per state. Red as normal, then blue as selected, gives a blue bar with red normal and blue
// selected titles; the reverse order changes the bar tint alone.
TEST_F(TabBarStylingTest, EachPropertyReplacesTheWholeTitleAttributesOfItsState) {
    // The dereference needs this font to exist at this size; the cases compare against the same
    // font.
    const ui::Font avenir = *ui::Font::fontWithName("Avenir-Bold", 11);
    const std::vector<TintCase> cases{
        {"normal then selected",
         [](auto& t) {
             t.setNormalTint(kRed);
             t.setSelectedTint(kBlue);
         },
         kBlue, kRed, std::nullopt, kBlue},
        {"selected then normal",
         [](auto& t) {
             t.setSelectedTint(kBlue);
             t.setNormalTint(kRed);
         },
         kRed, kRed, std::nullopt, kBlue},
        {"font after tint keeps the tint",
         [](auto& t) {
             t.setNormalTint(kGreen);
             // Setting the font writes a new normal set from the current normal tint and the font,
             // hence green with Avenir here. Before any tint is set, that colour is the initial
             // clear one, and the bar tint stays at its default.
             t.setFontName("Avenir-Bold");
         },
         kGreen, kGreen, avenir, std::nullopt},
        {"tint after font loses the font",
         [](auto& t) {
             t.setFontName("Avenir-Bold");
             // The tint setter writes a set holding just the colour, so the font from the line
             // before is gone.
             t.setNormalTint(kGreen);
         },
         kGreen, kGreen, std::nullopt, std::nullopt},
        {"font before any tint carries clear", [](auto& t) { t.setFontName("Avenir-Bold"); },
         ui::TabBar::kDefaultTintColor, Color::clear(), avenir, std::nullopt},
        {"a name that makes no font keeps only the colour",
         [](auto& t) {
             t.setNormalTint(kRed);
             t.setFontName("");
         },
         kRed, kRed, std::nullopt, std::nullopt},
    };
    for (const TintCase& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp() runs once for the whole table, so each case has to clear what the previous one
        // wrote.
        resetAppearances();
        auto tabs = makeTabs(2);
        c.configure(*tabs);
        auto& items = ui::TabBarItemAppearance::appearance();
        // An appearance without a tint yields no value; the bar's default stands in for it, as it
        // does on a real bar.
        EXPECT_EQ(ui::TabBarAppearance::appearance().tintColor().value_or(ui::TabBar::kDefaultTintColor),
                  c.barTint);
        const auto normal = items.titleTextAttributesForState(ControlState::Normal);
        EXPECT_EQ(normal ? normal->foregroundColor : std::nullopt, c.normalTitle);
        EXPECT_EQ(normal ? normal->font : std::nullopt, c.normalFont);
        const auto selected = items.titleTextAttributesForState(ControlState::Selected);
        EXPECT_EQ(selected ? selected->foregroundColor : std::nullopt, c.selectedTitle);

        // What the bar shows once the controller's view loads.
        tabs->view();
        const auto& bar = *tabs->tabBar();
        EXPECT_EQ(bar.tintColor(), c.barTint);
        if (c.normalTitle) {
            // The first tab is the selected one, so index 1 shows the normal attributes and index
            // 0 the selected ones. Cases that expect no value skip the label check.
            EXPECT_EQ(bar.titleLabelAtIndex(1)->textColor(), *c.normalTitle);
        }
        if (c.normalFont) {
            EXPECT_EQ(bar.titleLabelAtIndex(1)->font(), *c.normalFont);
        }
        if (c.selectedTitle) {
            EXPECT_EQ(bar.titleLabelAtIndex(0)->textColor(), *c.selectedTitle);
        }
    }
}

// A bar reads the appearance when it is created, so `before` keeps the default although the
// appearance turns red, and `after` starts red.
TEST_F(TabBarStylingTest, TheAppearanceReachesBarsShownLaterNotOnesShownBefore) {
    auto before = ui::TabBar::create({0, 0, 320, 49});
    ui::TabBarAppearance::appearance().setTintColor(kRed);
    auto after = ui::TabBar::create({0, 0, 320, 49});
    EXPECT_EQ(before->tintColor(), ui::TabBar::kDefaultTintColor);
    EXPECT_EQ(after->tintColor(), kRed);

    // A tint set on the bar itself wins over the appearance when the bar is shown.
    after->setTintColor(kGreen);
    ui::TabBarAppearance::appearance().setTintColor(kBlue);
    // Applies the appearance a second time, now blue. The bar's own green must survive, which
    // shows that a value set directly is told apart from one taken from the appearance.
    after->applyAppearance();
    EXPECT_EQ(after->tintColor(), kGreen);

    // A controller made before the tint was set shows it: its bar takes the appearance when shown.
    resetAppearances();
    auto tabs = makeTabs(1);
    tabs->setSelectedTint(kBlue);
    // The setter alone does not touch the existing bar. The blue arrives with view() on the next
    // line.
    EXPECT_EQ(tabs->tabBar()->tintColor(), ui::TabBar::kDefaultTintColor);
    tabs->view();
    EXPECT_EQ(tabs->tabBar()->tintColor(), kBlue);
}

TEST_F(TabBarStylingTest, AnItemsOwnTitleAttributesWinAndSelectedFallsBackToNormal) {
    auto bar = ui::TabBar::create({0, 0, 320, 49});
    ui::TabBarItemAppearance::appearance().setTitleTextAttributes({ui::Font::systemFontOfSize(9), kRed, {}},
                                                                  ControlState::Normal);
    // The bar was created before the appearance got its attributes, so it has to take them over
    // explicitly.
    bar->applyAppearance();
    auto plain = ui::TabBarItem::create("A");
    auto own = ui::TabBarItem::create("B");
    own->setTitleTextAttributes({std::nullopt, kGreen, std::nullopt}, ControlState::Normal);
    bar->setItems({plain, own});
    EXPECT_EQ(bar->titleTextAttributes(*plain, ControlState::Normal).foregroundColor, kRed);
    EXPECT_EQ(bar->titleTextAttributes(*own, ControlState::Normal).foregroundColor, kGreen);
    // Sets are not merged: the item's own set names a colour but no font, and the 9-point font of
    // the appearance does not fill the gap.
    EXPECT_EQ(bar->titleTextAttributes(*own, ControlState::Normal).font, std::nullopt);
    // Selected sets nothing: the normal set shows.
    EXPECT_EQ(bar->titleTextAttributes(*plain, ControlState::Selected).font, ui::Font::systemFontOfSize(9));
}

TEST_F(TabBarStylingTest, SelectedImagesGoToExistingItemsOnlyAndNoneChangesNothing) {
    auto tabs = makeTabs(2);
    const auto image = maskImage();
    // Two tabs have indices 0 and 1, so index 2 has no item. The controller still keeps the image
    // and returns it, and the items stay as they were.
    tabs->setSelectedImageAt(2, image);
    EXPECT_EQ(tabs->selectedImageAt(2), image);
    for (const auto& item : tabs->tabBar()->items())
        EXPECT_FALSE(item->selectedImage());

    // An existing item gets the image right away, without waiting for the view to load. Template
    // rendering lets the bar's tint colour the selected image.
    tabs->setSelectedImageAt(1, image);
    const auto& second = tabs->tabBar()->items()[1];
    EXPECT_EQ(second->selectedImage(), image);
    EXPECT_EQ(second->selectedImageRenderingMode(), ui::ImageRenderingMode::AlwaysTemplate);

    // Null clears what the controller remembers, but the item keeps the image it was given before.
    tabs->setSelectedImageAt(1, nullptr);
    EXPECT_FALSE(tabs->selectedImageAt(1));
    EXPECT_EQ(second->selectedImage(), image);
}

TEST_F(TabBarStylingTest, ViewDidLoadRecoloursTheImagesInTheNormalTintAsOriginals) {
    // Without a normal tint the initial clear colour is used, which turns even opaque mask pixels
    // fully transparent: 0x00000000.
    for (const auto& [tint, expected] : std::vector<std::pair<std::optional<Color>, std::uint32_t>>{
             {kRed, 0xFFFF0000}, {std::nullopt, 0x00000000}}) {
        auto tabs = makeTabs(2);
        if (tint)
            tabs->setNormalTint(*tint);
        tabs->view();
        for (const auto& item : tabs->tabBar()->items()) {
            ASSERT_TRUE(item->image());
            // The colour is already painted into the pixels, so the image must be drawn as it is;
            // template rendering would put the bar's tint over it.
            EXPECT_EQ(item->imageRenderingMode(), ui::ImageRenderingMode::AlwaysOriginal);
            // The mask is opaque at (0,0), so this pixel is exactly the tint.
            EXPECT_EQ(item->image()->pixelAt(0, 0), expected);
        }
    }
}

// Creates the controller by class name and sets its properties by key, as a storyboard would. A
// null result from setValueForKey() means the value was accepted.
TEST_F(TabBarStylingTest, TheStoryboardSetsEveryPropertyByName) {
    auto& registry = foundation::ClassRegistry::shared();
    auto object = registry.create("StyledTabBarController");
    auto tabs = std::dynamic_pointer_cast<styled::StyledTabBarController>(object);
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->normalTint(), Color::clear());
    EXPECT_EQ(tabs->fontName(), "");
    EXPECT_EQ(registry.setValueForKey(*tabs, "normalTint", ui::objectFromColor(kRed)), nullptr);
    EXPECT_EQ(registry.setValueForKey(*tabs, "fontName", foundation::Object("Avenir")), nullptr);
    EXPECT_EQ(registry.setValueForKey(*tabs, "fifthSelectedImage", ui::objectFromImage(maskImage())),
              nullptr);
    EXPECT_EQ(tabs->normalTint(), kRed);
    EXPECT_EQ(tabs->fontName(), "Avenir");
    // Indices start at zero, so the fifth image is at 4. It is kept although this controller has
    // no tabs.
    EXPECT_TRUE(tabs->selectedImageAt(4));
    EXPECT_TRUE(registry.respondsToSelector(*tabs, "unwindToViewController:"));
    EXPECT_EQ(registry.perform(*tabs, "unwindToViewController:", nullptr), nullptr);
}

// A pixel position and its expected value as 0xAARRGGBB, with the colour channels premultiplied by
// alpha.
struct TintPixel {
    int x, y;
    std::uint32_t expected;
};

TEST(ImageWithColorTest, PaintsTheColourWhereTheImageIsOpaqueAtItsSizeAndScale) {
    for (float scale : {1.0f, 2.0f}) {
        const auto tinted = styled::imageWithColor(*maskImage(scale), kRed);
        ASSERT_TRUE(tinted);
        EXPECT_EQ(tinted->pixelWidth(), 2);
        EXPECT_EQ(tinted->pixelHeight(), 2);
        EXPECT_EQ(tinted->scale(), scale);
        // Only the mask's alpha counts: white and black are both opaque and both become full red.
        // At alpha 0x80 the premultiplied red is 0x80 as well, giving 0x80800000.
        for (const TintPixel& p : {TintPixel{0, 0, 0xFFFF0000}, TintPixel{1, 0, 0x80800000},
                                   TintPixel{0, 1, 0x00000000}, TintPixel{1, 1, 0xFFFF0000}}) {
            EXPECT_EQ(tinted->pixelAt(p.x, p.y), p.expected) << p.x << "," << p.y << " at scale " << scale;
        }
    }
    // A half-transparent colour keeps its own alpha under the mask.
    EXPECT_EQ(styled::imageWithColor(*maskImage(), kBlue.withAlphaComponent(0.5f))->pixelAt(0, 0),
              0x80000080u);
}

} // namespace
