/*
 * Checks how key presses sent through an InputRouter act on a shown window: scrolling and
 * selecting in a list, opening rows, going back, answering an alert, moving focus between controls
 * and scrolling a text view. The fixture builds the window and its list before each test; the
 * tests then press keys on the router and read the effect from the views or from recorded
 * callbacks. Closing a screen is waited for on the main run loop, while the other effects are
 * checked straight after the key. Within a test the steps build on each other, so their order
 * matters.
 */
#include "platform/ui/input/KeyboardNavigation.h"

#include "platform/dispatch/RunLoop.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/controllers/AlertView.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/Window.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Switch.h"
#include "platform/ui/input/InputRouter.h"
#include "platform/ui/views/TableView.h"
#include "platform/ui/views/TextView.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace ui {
namespace {

constexpr double kWatchdogSeconds = 5;

// Runs the main run loop until the predicate holds, with kWatchdogSeconds as the limit, so a
// change that never comes fails the test instead of hanging it. The result has to be checked by
// the caller.
bool pumpUntil(const std::function<bool()>& predicate) {
    return dispatch::RunLoop::main().runUntil(predicate, kWatchdogSeconds);
}

// Serves as both data source and delegate of the table. Rows that are opened are appended to
// `opened` in order, which lets a test tell opening a row from merely selecting it.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    std::vector<std::int64_t> opened;

    std::int64_t numberOfRowsInSection(TableView&, std::int64_t) override { return 30; }
    TableViewCellPtr cellForRowAtIndexPath(TableView& table, const IndexPath& indexPath) override {
        // The identifier must match the one SetUp registers the cell factory under.
        return table.dequeueReusableCellWithIdentifier("Row", indexPath);
    }
    void didSelectRowAtIndexPath(TableView&, const IndexPath& indexPath) override {
        opened.push_back(indexPath.row);
    }
};

/// A window whose first screen is a list of 30 rows of 44 points, 300 points high, in a navigation
/// controller, as the player's station list.
class KeyboardNavigationTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared: `navigation` is created from `list`,
    // and `router` from `window` and `application`, so these must stay above their users.
    std::shared_ptr<Application> application = std::make_shared<Application>();
    std::shared_ptr<Window> window = Window::create();
    std::shared_ptr<ViewController> list = std::make_shared<ViewController>();
    std::shared_ptr<NavigationController> navigation = NavigationController::create(list);
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
    std::shared_ptr<TableView> table = TableView::create({0, 64, 375, 300});
    InputRouter router{window, application};

    void SetUp() override {
        // The factory, data source and delegate are in place before reloadData asks for rows, and
        // layout is forced at the end so that a test's first key meets a list that is already laid
        // out.
        table->registerCellFactory("Row", [] { return TableViewCell::create(); });
        table->setDataSource(rows);
        table->setDelegate(rows);
        list->view()->addSubview(table);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        table->reloadData();
        window->layoutIfNeeded();
    }

    // Gives -1 when no row is selected, so that tests can compare plain numbers.
    std::int64_t selectedRow() const {
        return table->indexPathForSelectedRow() ? table->indexPathForSelectedRow()->row : -1;
    }
};

TEST_F(KeyboardNavigationTest, KeysScrollTheListAndTheArrowsMoveItsSelection) {
    // Each step starts from the selection and offset the one before left, and is checked only
    // after its last press. The content is 30 * 44 = 1320 points high, so the largest offset is
    // 1320 - 300 = 1020. Paging leaves the selection at row 5 although it is out of view; the next
    // Down selects row 6, which starts at 6 * 44 = 264, above the visible part, and the list
    // scrolls up to exactly there. From row 6, seven presses of Up are one more than needed to
    // reach row 0.
    const struct {
        InputKey key;
        int times;
        std::int64_t selected;
        float offset;
    } steps[] = {
        {InputKey::Down, 1, 0, 0},       // the first row in view
        {InputKey::Down, 6, 6, 8},       // row 6 ends at 308: scrolled just enough to show it
        {InputKey::Up, 1, 5, 8},         // still in view: no scroll
        {InputKey::PageDown, 1, 5, 308}, // a page is the list's height
        {InputKey::End, 1, 5, 30 * 44 - 300},
        {InputKey::PageDown, 1, 5, 30 * 44 - 300},
        {InputKey::Down, 1, 6, 6 * 44}, // back to the selection, at the top
        {InputKey::Home, 1, 6, 0},
        {InputKey::PageUp, 1, 6, 0},
        {InputKey::Up, 7, 0, 0}, // stops at the first row
    };
    for (const auto& step : steps) {
        for (int i = 0; i < step.times; ++i)
            router.keyPressed(step.key);
        EXPECT_EQ(selectedRow(), step.selected) << static_cast<int>(step.key);
        EXPECT_FLOAT_EQ(table->contentOffset().y, step.offset) << static_cast<int>(step.key);
    }
    EXPECT_TRUE(rows->opened.empty()) << "moving the selection opens nothing";
    // The steps ended on row 0, so one Down selects row 1, and that is the row Return must open.
    router.keyPressed(InputKey::Down);
    router.keyPressed(InputKey::Return);
    EXPECT_EQ(rows->opened, (std::vector<std::int64_t>{1}));
}

TEST_F(KeyboardNavigationTest, ReturnWithoutASelectionOpensNothing) {
    router.keyPressed(InputKey::Return);
    EXPECT_TRUE(rows->opened.empty());
    EXPECT_EQ(selectedRow(), -1);
}

TEST_F(KeyboardNavigationTest, EscapeGoesBackFromAPushedAndAPresentedScreen) {
    auto detail = std::make_shared<ViewController>();
    navigation->pushViewController(detail, false);
    auto presented = std::make_shared<ViewController>();
    // Presented from the detail screen on top of the stack, yet looked up on the navigation
    // controller in the next line.
    navigation->topViewController()->presentViewController(presented, false);
    ASSERT_TRUE(pumpUntil([&] { return navigation->presentedViewController() == presented; }));

    // Two things can be closed here, the presented screen and the pushed one. The first Escape may
    // take only the presented screen, so the stack must still hold two controllers afterwards.
    router.keyPressed(InputKey::Escape);
    EXPECT_TRUE(pumpUntil([&] { return !navigation->presentedViewController(); }));
    EXPECT_EQ(navigation->viewControllers().size(), 2u) << "one step back at a time";
    router.keyPressed(InputKey::Escape);
    EXPECT_TRUE(pumpUntil([&] { return navigation->viewControllers().size() == 1; }));
    router.keyPressed(InputKey::Escape);
    EXPECT_EQ(navigation->viewControllers().size(), 1u) << "the first screen stays";
}

// Keeps the index of every button reported as clicked, so a button reported twice shows up as well
// as a missing one.
struct AlertLog : AlertViewDelegate {
    std::vector<std::int64_t> clicked;
    void alertViewClickedButtonAtIndex(AlertView&, std::int64_t index) override { clicked.push_back(index); }
};

TEST_F(KeyboardNavigationTest, AnAlertTakesReturnAndEscapeFirst) {
    // Button indexes start with the cancel button if there is one, so "OK" is 0 in the first two
    // cases. Without a cancel button the others start at 0, as "Close" and "Yes" do. An empty
    // `clicked` means that the key must leave the alert open.
    const struct {
        const char* name;
        std::optional<std::string> cancel;
        std::vector<std::string> others;
        InputKey key;
        std::vector<std::int64_t> clicked;
    } cases[] = {
        {"return takes the cancel button", "OK", {"Retry"}, InputKey::Return, {0}},
        {"escape takes the cancel button", "OK", {"Retry"}, InputKey::Escape, {0}},
        {"return takes the only button", std::nullopt, {"Close"}, InputKey::Return, {0}},
        {"escape takes the only button", std::nullopt, {"Close"}, InputKey::Escape, {0}},
        {"return takes the first of two", std::nullopt, {"Yes", "No"}, InputKey::Return, {0}},
        {"escape does not guess between two", std::nullopt, {"Yes", "No"}, InputKey::Escape, {}},
    };
    for (const auto& c : cases) {
        auto log = std::make_shared<AlertLog>();
        auto alert = AlertView::create("Title", "Message", log, c.cancel, c.others);
        alert->show();
        // Were this Down to reach the list beneath, it would select row 0, and a Return that also
        // got through would then open that row and show up in `opened`.
        router.keyPressed(InputKey::Down);
        router.keyPressed(c.key);
        EXPECT_EQ(log->clicked, c.clicked) << c.name;
        EXPECT_EQ(alert->isVisible(), c.clicked.empty()) << c.name;
        EXPECT_TRUE(rows->opened.empty()) << c.name << ": the list beneath stays";
        EXPECT_EQ(navigation->viewControllers().size(), 1u) << c.name;
        // The last case leaves its alert open, so it is closed here before the loop ends. The log
        // has been compared by now, so a click reported by this call cannot disturb the result.
        alert->dismissWithClickedButtonIndex(0, false);
        table->deselectRowAtIndexPath({0, 0}, false);
    }
}

TEST_F(KeyboardNavigationTest, TabMovesAFocusRingThroughTheShownControlsInReadingOrder) {
    auto view = list->view();
    // The controls are added as right, left, below, so the order of the subviews differs from the
    // expected left, right, below. The disabled and hidden buttons lie between the upper row and
    // the switch, where a walk that failed to skip them would stop.
    auto right = Button::create({200, 400, 100, 40});
    auto left = Button::create({20, 400, 100, 40});
    auto below = Switch::create({20, 500, 51, 31});
    auto disabled = Button::create({20, 450, 100, 40});
    disabled->setEnabled(false);
    auto hidden = Button::create({20, 460, 100, 40});
    hidden->setHidden(true);
    for (const auto& control : std::vector<ViewPtr>{right, left, below, disabled, hidden})
        view->addSubview(control);
    std::vector<std::string> taps;
    right->addAction([&taps](const ControlPtr&) { taps.push_back("right"); }, ControlEvents::TouchUpInside);

    const auto focused = [this]() -> ViewPtr { return router.keyboardNavigation().focusedControl(); };
    // The fourth Tab wraps from the last control to the first, and the BackTab after it wraps the
    // other way. The steps end on `right`, which the ring and Return checks below rely on.
    const std::vector<std::pair<InputKey, ViewPtr>> steps = {
        {InputKey::Tab, left}, {InputKey::Tab, right},     {InputKey::Tab, below},
        {InputKey::Tab, left}, {InputKey::BackTab, below}, {InputKey::BackTab, right},
    };
    for (const auto& [key, expected] : steps) {
        router.keyPressed(key);
        EXPECT_EQ(focused(), expected);
    }
    const ViewPtr ring = window->subviews().back();
    // The button's frame {200, 400, 100, 40} grows by 2 points on each side to {198, 398, 104,
    // 44}. The added 64 turns the y in the list's view into one in the window, where the ring
    // lives.
    EXPECT_EQ(ring->frame(), (graphics::Rect{198, 64 + 398, 104, 44})) << "around the focused control";
    EXPECT_FALSE(ring->isUserInteractionEnabled()) << "the ring takes no clicks";

    router.keyPressed(InputKey::Return);
    EXPECT_EQ(taps, (std::vector<std::string>{"right"}));
    EXPECT_FALSE(focused()) << "the control acted; the ring goes";

    // With the focus gone, Tab starts again at the first control, so three presses go left, right,
    // below.
    router.keyPressed(InputKey::Tab);
    router.keyPressed(InputKey::Tab);
    router.keyPressed(InputKey::Tab);
    EXPECT_EQ(focused(), below);
    router.keyPressed(InputKey::Return);
    EXPECT_TRUE(below->isOn()) << "Return toggles a switch";

    router.keyPressed(InputKey::Tab);
    // The point is left of all the controls, which start at x 20 or further right, so the touch
    // ends the focus without pressing one.
    router.touchBegan({5, 600}, 1);
    router.touchEnded({5, 600}, 1.1);
    EXPECT_FALSE(focused()) << "a click ends the keyboard's focus";
    EXPECT_NE(window->subviews().back(), ring);
}

TEST_F(KeyboardNavigationTest, ArrowsScrollATextViewOnTheScreenThatShows) {
    // The table goes first, leaving the text view as the screen's content to scroll.
    table->removeFromSuperview();
    auto text = TextView::create({0, 64, 375, 200});
    text->setContentSize({375, 1000});
    list->view()->addSubview(text);
    // Offsets carry over from step to step. A page is the view's height of 200, and the end is
    // 1000 - 200 = 800.
    const struct {
        InputKey key;
        float offset;
    } steps[] = {
        {InputKey::Down, KeyboardNavigation::kLineStep},
        {InputKey::PageDown, KeyboardNavigation::kLineStep + 200},
        {InputKey::End, 800},
        {InputKey::Up, 800 - KeyboardNavigation::kLineStep},
        {InputKey::Home, 0},
    };
    for (const auto& step : steps) {
        router.keyPressed(step.key);
        EXPECT_FLOAT_EQ(text->contentOffset().y, step.offset) << static_cast<int>(step.key);
    }
}

} // namespace
} // namespace ui
