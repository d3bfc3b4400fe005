/*
 * Sends touches, wheel steps, keys, text and window focus changes through an input router and
 * checks what reaches the views and the application. The router works on a root view the size of
 * the window: hit testing finds the view under a point, a control or scroll view then follows the
 * touch, and a focused text field takes text and keys. Without such a field, media keys become
 * remote-control events for the first responder. Touches carry a time that the test supplies, so
 * their speed does not depend on how fast the test runs. Fixtures derived from the basic one add a
 * table or a text field.
 */
#include "platform/ui/input/InputRouter.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/NavigationBar.h"
#include "platform/ui/controls/NavigationItem.h"
#include "platform/ui/controls/RefreshControl.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/controls/Switch.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/input/KeyboardNotifications.h"
#include "platform/ui/storyboard/UIValueConversions.h"
#include "platform/ui/views/TableView.h"
#include "platform/ui/views/TextView.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace ui {
namespace {

using graphics::AffineTransform;
using graphics::Point;
using graphics::Rect;

// The height matters to the keyboard tests too, where the raised keyboard ends at y 667 and the
// lowered one starts there.
const Rect kWindow{0, 0, 375, 667};

/// Counts the control events a control sends, by name.
struct EventLog {
    std::vector<std::string> events;

    // The actions keep the address of this log, so it must stay where it is after watch, and no
    // event may reach the control once the log is gone.
    void watch(Control& control) {
        const std::pair<unsigned, const char*> names[] = {
            {ControlEvents::TouchDown, "down"},
            {ControlEvents::TouchUpInside, "up inside"},
            {ControlEvents::TouchUpOutside, "up outside"},
            {ControlEvents::TouchCancel, "cancel"},
            {ControlEvents::ValueChanged, "value"},
            {ControlEvents::EditingDidBegin, "editing began"},
            {ControlEvents::EditingChanged, "editing changed"},
            {ControlEvents::EditingDidEndOnExit, "return"},
            {ControlEvents::EditingDidEnd, "editing ended"},
        };
        // Each event gets its own action with its own copy of the name, because the loop's
        // bindings and the table they refer to end with this function.
        for (const auto& [event, name] : names)
            control.addAction([this, name = std::string(name)](const ControlPtr&) { events.push_back(name); },
                              event);
    }
};

class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    std::vector<std::int64_t> selected;

    // Thirty rows of 44 points make 1320 points of content, more than twice the 603-point table,
    // so there is room to scroll.
    std::int64_t numberOfRowsInSection(TableView&, std::int64_t) override { return 30; }
    TableViewCellPtr cellForRowAtIndexPath(TableView& table, const IndexPath& indexPath) override {
        // Relies on the factory that the table fixture registers under the same identifier.
        return table.dequeueReusableCellWithIdentifier("Row", indexPath);
    }
    void didSelectRowAtIndexPath(TableView&, const IndexPath& indexPath) override {
        selected.push_back(indexPath.row);
    }
};

/// Takes the remote-control events the keys turn into.
class RemoteListener : public Responder {
public:
    std::vector<RemoteControlEventSubtype> received;
    // Lets becomeFirstResponder in the keyboard fixture succeed, so that remote-control events
    // arrive here.
    bool canBecomeFirstResponder() const override { return true; }
    void remoteControlReceivedWithEvent(const RemoteControlEvent& event) override {
        received.push_back(event.subtype);
    }
};

class InputRouterTest : public ::testing::Test {
protected:
    std::shared_ptr<Application> application = std::make_shared<Application>();
    ViewPtr root = View::create(kWindow);
    // Built from root and application, so both have to be declared before it.
    InputRouter router{root, application};
    // The time in seconds given with each touch. It only moves forward, so a second gesture in a
    // test starts no earlier than the first one ended.
    double now = 100;

    /// A press at `from`, moves in steps of 1/60 s through `path`, and a release at the last point.
    void gesture(Point from, const std::vector<Point>& path = {}) {
        // With an empty path the release falls on the starting point 1/60 s later, which is what
        // tap relies on.
        router.touchBegan(from, now);
        Point last = from;
        for (Point point : path) {
            now += 1.0 / 60;
            router.touchMoved(point, now);
            last = point;
        }
        now += 1.0 / 60;
        router.touchEnded(last, now);
    }
    void tap(Point point) { gesture(point); }
};

TEST_F(InputRouterTest, HitTestingFollowsTransformsVisibilityAndInteraction) {
    auto scaled = View::create({10, 10, 100, 100});
    // Unscaled, the view ends at 110 in x and y; doubled in size, it reaches the point (150, 150)
    // in the first case.
    scaled->setTransform(AffineTransform::makeScale(2, 2));
    auto hidden = View::create({200, 0, 100, 100});
    hidden->setHidden(true);
    auto faint = View::create({200, 200, 100, 100});
    // Not quite invisible, yet already too faint to take a touch.
    faint->setAlpha(0.005f);
    auto inert = View::create({200, 400, 100, 100});
    inert->setUserInteractionEnabled(false);
    auto inertChild = View::create({0, 0, 50, 50});
    inert->addSubview(inertChild);
    auto box = View::create({0, 300, 100, 100});
    // In window coordinates this view covers (50, 350) to (150, 450), while its superview ends at
    // (100, 400). The point (70, 370) is in both. (120, 420) is in the subview alone and goes to
    // root, because a view that does not contain the point is not searched further.
    auto overhang = View::create({50, 50, 100, 100});
    box->addSubview(overhang);
    for (const ViewPtr& view : {scaled, hidden, faint, inert, box})
        root->addSubview(view);

    const struct {
        const char* what;
        Point point;
        ViewPtr expected;
    } cases[] = {
        {"inside the scaled view, outside its untransformed frame", {150, 150}, scaled},
        {"a hidden view lets the touch through", {250, 50}, root},
        {"a nearly transparent view lets it through", {250, 250}, root},
        {"a view without interaction hides its subviews too", {210, 410}, root},
        {"a subview inside its superview", {70, 370}, overhang},
        {"a subview's part outside its superview", {120, 420}, root},
        {"outside the window", {400, 10}, nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(root->hitTest(c.point), c.expected) << c.what;
}

TEST_F(InputRouterTest, ButtonsHighlightWhilePressedAndActOnReleaseInside) {
    auto button = Button::create({100, 100, 80, 40});
    root->addSubview(button);
    auto label = button->titleLabel();
    EventLog log;
    log.watch(*button);

    // Sends the steps singly, and not through gesture, so the highlight can be checked between
    // them.
    router.touchBegan({110, 110}, now);
    EXPECT_TRUE(button->isHighlighted());
    // Leaving the button turns the highlight off but does not give up the touch: the release still
    // goes to the button, as "up outside".
    router.touchMoved({300, 300}, now + 0.1);
    EXPECT_FALSE(button->isHighlighted());
    router.touchEnded({300, 300}, now + 0.2);
    EXPECT_EQ(log.events, (std::vector<std::string>{"down", "up outside"}));

    log.events.clear();
    // A touch on the title label belongs to its button.
    tap(button->convertPointToView(label->center(), root));
    EXPECT_EQ(log.events, (std::vector<std::string>{"down", "up inside"}));
    EXPECT_FALSE(button->isHighlighted());

    log.events.clear();
    button->setEnabled(false);
    tap({120, 120});
    EXPECT_TRUE(log.events.empty());
}

TEST_F(InputRouterTest, BarButtonsSendTheirItemsActions) {
    auto bar = NavigationBar::create({0, 20, 375, NavigationBar::kHeight});
    root->addSubview(bar);
    auto item = std::make_shared<NavigationItem>();
    auto done = BarButtonItem::create("Done");
    int taps = 0;
    done->setHandler([&taps](const BarButtonItemPtr&) { ++taps; });
    item->setRightBarButtonItem(done);
    bar->setItems({item});
    // Layout has to place the item's view before its centre can be used as the point to tap.
    bar->layoutIfNeeded();
    const ViewPtr shown = bar->viewForBarButtonItem(*done);
    ASSERT_TRUE(shown);
    tap(bar->convertPointToView(shown->center(), root));
    EXPECT_EQ(taps, 1);
}

TEST_F(InputRouterTest, SwitchesToggleAndSlidersDrag) {
    auto toggle = Switch::create({20, 20, 51, 31});
    auto slider = Slider::create({20, 100, 200, 31});
    root->addSubview(toggle);
    root->addSubview(slider);
    EventLog toggleLog;
    toggleLog.watch(*toggle);
    EventLog sliderLog;
    sliderLog.watch(*slider);

    tap({40, 35});
    EXPECT_TRUE(toggle->isOn());
    // The switch toggles on release, and "value" goes out before "up inside", so a listener to the
    // latter already sees the new state.
    EXPECT_EQ(toggleLog.events, (std::vector<std::string>{"down", "value", "up inside"}));
    // A press that leaves the switch before the release must not toggle it, so it stays on from
    // the tap before.
    gesture({40, 35}, {{300, 300}});
    EXPECT_TRUE(toggle->isOn()) << "released outside";

    // The slider begins at x 20, so the grab is at its local x 10, on the thumb at value 0. The
    // thumb can travel 200 - 28 = 172 points; the move to 400 is far beyond that and ends at the
    // maximum.
    gesture({30, 115}, {{60, 115}, {400, 115}});
    EXPECT_FLOAT_EQ(slider->value(), 1);
    EXPECT_FALSE(slider->isTracking());
    EXPECT_FALSE(sliderLog.events.empty());
    // The release sends nothing after the last change of value.
    EXPECT_EQ(sliderLog.events.back(), "value");
}

class TableRoutingTest : public InputRouterTest {
protected:
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
    std::shared_ptr<TableView> table = TableView::create({0, 64, 375, 603});

    void SetUp() override {
        // The factory must be known before reloadData, since the data source dequeues its cells by
        // this identifier.
        table->registerCellFactory("Row", [] { return TableViewCell::create(); });
        table->setDataSource(rows);
        table->setDelegate(rows);
        root->addSubview(table);
        table->reloadData();
        // Lays out the rows before the first touch, so hit testing finds cells at their places.
        table->layoutIfNeeded();
    }
};

TEST_F(TableRoutingTest, TapsSelectRowsAndDragsScrollInstead) {
    // The table starts at y 64 and its rows are 44 points high, so 64 + 88 + 20 = 172 is 20 points
    // into row 2.
    tap({100, 64 + 44 * 2 + 20});
    EXPECT_EQ(rows->selected, (std::vector<std::int64_t>{2}));

    // Slowly, so nothing keeps moving after the release.
    router.touchBegan({100, 400}, now);
    // Ten moves of 10 points take the content 400 - 300 = 100 points up. The whole way counts,
    // including the part covered before the touch was known to be a drag. The release comes half a
    // second after the last move, when no speed is left.
    for (float y = 390; y >= 300; y -= 10)
        router.touchMoved({100, y}, now += 0.05);
    router.touchEnded({100, 300}, now += 0.5);
    EXPECT_EQ(rows->selected.size(), 1u) << "a drag selects nothing";
    EXPECT_FLOAT_EQ(table->contentOffset().y, 100);
    EXPECT_FALSE(table->isDecelerating());

    // A wheel step adds to the offset, 100 + 44 = 144. Unlike a finger, it cannot pull the content
    // past its edge, so -1000 ends at 0.
    router.wheelScrolled({100, 300}, {0, 44});
    EXPECT_FLOAT_EQ(table->contentOffset().y, 144);
    router.wheelScrolled({100, 300}, {0, -1000});
    EXPECT_FLOAT_EQ(table->contentOffset().y, 0) << "the wheel stops at the top";
}

TEST_F(TableRoutingTest, AFlickKeepsTheContentMoving) {
    // Each move covers 50 points in 1/60 s, which is 3000 points a second, and the release follows
    // just as quickly, so the content still has speed.
    gesture({100, 500}, {{100, 450}, {100, 400}, {100, 350}});
    EXPECT_TRUE(table->isDecelerating());
}

TEST_F(TableRoutingTest, ADragStartedOnAButtonInACellScrollsAndCancelsTheButton) {
    auto button = Button::create({250, 5, 100, 34});
    // Row 0 lies between y 64 and 108 in the window, so the button covers y 69 to 103 and x 250 to
    // 350, and the touch at (300, 84) lands on it.
    table->cellForRowAtIndexPath(IndexPath::indexPathForRow(0, 0))->addSubview(button);
    EventLog log;
    log.watch(*button);
    router.touchBegan({300, 84}, now);
    // 44 points of travel make this a drag. The table takes the touch over, so the button gets
    // "cancel" and not "up outside", and its action cannot fire on release.
    router.touchMoved({300, 40}, now + 0.1);
    router.touchEnded({300, 40}, now + 0.8);
    EXPECT_EQ(log.events, (std::vector<std::string>{"down", "cancel"}));
    EXPECT_FLOAT_EQ(table->contentOffset().y, 44);
}

TEST_F(TableRoutingTest, PullingDownPastTheTopStartsTheRefreshControl) {
    auto refresh = RefreshControl::create();
    table->addSubview(refresh);
    EventLog log;
    log.watch(*refresh);
    router.touchBegan({100, 100}, now);
    // The finger travels 300 points, and the content follows by less once it is past the top, but
    // still far enough to start the refresh. The only event is "value": the control is never
    // touched itself, it reacts to the table's pull.
    for (float y = 120; y <= 400; y += 20)
        router.touchMoved({100, y}, now += 0.05);
    router.touchEnded({100, 400}, now += 0.5);
    EXPECT_TRUE(refresh->isRefreshing());
    EXPECT_EQ(log.events, (std::vector<std::string>{"value"}));
    EXPECT_TRUE(rows->selected.empty());
}

class KeyboardRoutingTest : public InputRouterTest {
protected:
    struct Posted {
        std::string name;
        Rect endFrame;
        double duration;
        std::int64_t curve;
    };
    std::vector<Posted> posted;
    std::vector<foundation::NotificationCenter::Token> observers;
    std::shared_ptr<TextField> field = TextField::create({20, 200, 300, 30});
    std::shared_ptr<RemoteListener> listener = std::make_shared<RemoteListener>();
    // Takes down each on or off that the keyboard focus passes to the text input switch, so
    // repeated calls would show up.
    std::vector<bool> textInput;

    void SetUp() override {
        root->addSubview(field);
        for (const char* name : {kKeyboardWillShowNotification, kKeyboardWillHideNotification})
            observers.push_back(foundation::NotificationCenter::defaultCenter().addObserver(
                name, nullptr, nullptr,
                [this](const foundation::Notification& notification) { record(notification); }));
        router.keyboardFocus().setTextInputSwitch([this](bool on) { textInput.push_back(on); });
        // Two things are needed for a key to reach the listener: the application must have asked
        // for remote-control events, and the listener must be the first responder.
        application->beginReceivingRemoteControlEvents();
        listener->becomeFirstResponder();
    }
    // Undoes becomeFirstResponder from SetUp while the listener still exists.
    void TearDown() override { listener->resignFirstResponder(); }

    void record(const foundation::Notification& notification) {
        const foundation::Dictionary& info = notification.userInfo;
        const foundation::Object* frame = info.find(kKeyboardFrameEndUserInfoKey);
        const foundation::Object* duration = info.find(kKeyboardAnimationDurationUserInfoKey);
        const foundation::Object* curve = info.find(kKeyboardAnimationCurveUserInfoKey);
        // A failed ASSERT leaves only this function, not the test. The test then fails here and
        // also finds one entry too few in posted.
        ASSERT_TRUE(frame && duration && curve && duration->number() && curve->number());
        // A frame that cannot be converted becomes an empty rectangle, which then fails the test's
        // comparison with the expected frame.
        posted.push_back({notification.name, rectFromObject(*frame).value_or(Rect{}),
                          duration->number()->doubleValue(), curve->number()->longLongValue()});
    }
};

TEST_F(KeyboardRoutingTest, TappingAFieldRaisesTheKeyboardAndReturnLowersIt) {
    EventLog log;
    log.watch(*field);
    tap({100, 210});
    EXPECT_TRUE(field->isEditing());
    EXPECT_EQ(router.keyboardFocus().field(), field);
    // Keyboard focus and first responder are kept apart: the field is being edited while the
    // listener goes on receiving remote-control events.
    EXPECT_TRUE(listener->isFirstResponder()) << "remote-control events keep their responder";
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].name, kKeyboardWillShowNotification);
    EXPECT_EQ(posted[0].endFrame,
              (Rect{0, 667 - KeyboardFocus::kKeyboardHeight, 375, KeyboardFocus::kKeyboardHeight}));
    EXPECT_DOUBLE_EQ(posted[0].duration, KeyboardFocus::kAnimationDuration);
    EXPECT_EQ(posted[0].curve, 0);

    tap({100, 210});
    EXPECT_EQ(posted.size(), 1u) << "a second tap on the focused field posts nothing";

    router.textEntered("Grüße ");
    router.textEntered("🇩🇪");
    // The key press alone types nothing. The Backspace after it removes the flag and not a space,
    // so the character itself would have to arrive through textEntered.
    router.keyPressed(InputKey::Space);
    EXPECT_TRUE(listener->received.empty()) << "the space bar types while a field has the focus";
    // The flag consists of two code points, eight bytes in UTF-8. Deleting by byte or by code
    // point would leave half of it behind.
    router.keyPressed(InputKey::Backspace);
    EXPECT_EQ(field->text(), "Grüße ") << "the whole flag goes";
    router.keyPressed(InputKey::Return);
    EXPECT_FALSE(field->isEditing());
    EXPECT_FALSE(router.keyboardFocus().field());
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[1].name, kKeyboardWillHideNotification);
    // The end frame of the hide notification starts at the window's lower edge, so the keyboard is
    // just out of sight.
    EXPECT_FLOAT_EQ(posted[1].endFrame.origin.y, 667);
    EXPECT_EQ(textInput, (std::vector<bool>{true, false}));
    // Editing begins between "down" and "up inside" of the first tap, and the second tap adds only
    // a touch. The three changes are the two texts and the Backspace; Space adds none. "return"
    // comes before "editing ended".
    EXPECT_EQ(log.events, (std::vector<std::string>{"down", "editing began", "up inside", "down", "up inside",
                                                    "editing changed", "editing changed", "editing changed",
                                                    "return", "editing ended"}));
}

TEST_F(KeyboardRoutingTest, MovingTheFocusKeepsTheKeyboardUp) {
    auto second = TextField::create({20, 300, 300, 30});
    root->addSubview(second);
    tap({100, 210});
    tap({100, 310});
    EXPECT_FALSE(field->isEditing());
    EXPECT_TRUE(second->isEditing());
    // The focus passes straight from one field to the other. A hide followed by a show would make
    // three notifications here and move the layout down and up again.
    EXPECT_EQ(posted.size(), 1u);
    router.keyPressed(InputKey::Backspace);
    EXPECT_EQ(second->text(), "") << "backspace in an empty field";
}

TEST_F(KeyboardRoutingTest, AFieldThatGoesWhileFocusedLowersTheKeyboard) {
    tap({100, 210});
    field->removeFromSuperview();
    // With the view tree's reference already gone, this drops the one the fixture holds. The next
    // input then has no field to go to, and by that time the hide notification must have been
    // posted.
    field.reset();
    router.textEntered("x");
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[1].name, kKeyboardWillHideNotification);
}

TEST_F(KeyboardRoutingTest, MediaKeysAndTheSpaceBarBecomeRemoteControlEvents) {
    const struct {
        InputKey key;
        RemoteControlEventSubtype subtype;
    } cases[] = {
        // Nothing plays: the toggle becomes play.
        {InputKey::Space, RemoteControlEventSubtype::Play},
        {InputKey::MediaPlayPause, RemoteControlEventSubtype::Play},
        {InputKey::MediaStop, RemoteControlEventSubtype::Stop},
        {InputKey::MediaNext, RemoteControlEventSubtype::NextTrack},
        {InputKey::MediaPrevious, RemoteControlEventSubtype::PreviousTrack},
    };
    // The list is cleared before each key, so an exact match also shows that one press makes one
    // event and not several.
    for (const auto& c : cases) {
        listener->received.clear();
        router.keyPressed(c.key);
        EXPECT_EQ(listener->received, (std::vector<RemoteControlEventSubtype>{c.subtype}));
    }

    // The toggle keys ask this query at each press: with something playing, the same two keys now
    // give Pause.
    application->setIsPlayingQuery([] { return true; });
    for (InputKey toggle : {InputKey::Space, InputKey::MediaPlayPause}) {
        listener->received.clear();
        router.keyPressed(toggle);
        EXPECT_EQ(listener->received,
                  (std::vector<RemoteControlEventSubtype>{RemoteControlEventSubtype::Pause}));
    }

    listener->received.clear();
    // The listener is still the first responder, so it is only the application's switch that holds
    // the event back.
    application->endReceivingRemoteControlEvents();
    router.keyPressed(InputKey::MediaPlayPause);
    EXPECT_TRUE(listener->received.empty()) << "not before the application asks for them";
    router.keyPressed(InputKey::Backspace);
    router.keyPressed(InputKey::Return);
    EXPECT_TRUE(posted.empty()) << "editing keys without a focused field do nothing";
}

TEST_F(InputRouterTest, ALongTextViewScrollsByWheelAndDrag) {
    auto text = TextView::create({0, 100, 375, 200});
    std::string paragraphs;
    for (int i = 0; i < 60; ++i)
        paragraphs += "A station's long description, line after line. ";
    text->setText(paragraphs);
    text->setFont(Font::systemFontOfSize(17));
    root->addSubview(text);
    root->layoutIfNeeded();
    // The height depends on the font's line breaks, so it is read here and used for the lower
    // limit below instead of a fixed number.
    const float height = text->contentSize().height;
    ASSERT_GT(height, 400) << "the content is the whole text";
    EXPECT_FLOAT_EQ(text->contentSize().width, 375);

    router.wheelScrolled({100, 200}, {0, 120});
    EXPECT_FLOAT_EQ(text->contentOffset().y, 120);
    // Scrolls by finger from where the wheel stopped: 120 + (250 - 150) = 220. The late release
    // leaves no speed that would carry the content on.
    router.touchBegan({100, 250}, now);
    for (float y = 240; y >= 150; y -= 10)
        router.touchMoved({100, y}, now += 0.05);
    router.touchEnded({100, 150}, now += 0.5);
    EXPECT_FLOAT_EQ(text->contentOffset().y, 220);
    router.wheelScrolled({100, 200}, {0, 100000});
    // The offset ends where the last line meets the lower edge, at the content height less the
    // view's 200 points.
    EXPECT_FLOAT_EQ(text->contentOffset().y, height - 200) << "down to the text's end";

    // A shorter text has to shrink the content at the next layout, or the view could still be
    // scrolled into empty space.
    text->setText("Short.");
    root->layoutIfNeeded();
    EXPECT_LT(text->contentSize().height, 200);
}

TEST_F(InputRouterTest, TheClickThatFocusesTheWindowLands) {
    // Window managers tell of the new focus before, during or after the click that gave it.
    enum Step { Focus, Press, Release };
    // In the second and third order the press arrives while the application is not active and must
    // be taken all the same. In the second, gaining the focus in the middle must not cancel the
    // touch, as losing it does.
    const struct {
        const char* name;
        std::vector<Step> steps;
    } orders[] = {
        {"focus first", {Focus, Press, Release}},
        {"focus while pressed", {Press, Focus, Release}},
        {"focus after the click", {Press, Release, Focus}},
    };
    auto button = Button::create({0, 0, 100, 100});
    root->addSubview(button);
    int taps = 0;
    button->addAction([&taps](const ControlPtr&) { ++taps; }, ControlEvents::TouchUpInside);
    for (const auto& order : orders) {
        // The orders share one router, application and button, so each round first takes the focus
        // away and sets the count back.
        router.windowFocusChanged(false);
        taps = 0;
        for (Step step : order.steps) {
            if (step == Focus)
                router.windowFocusChanged(true);
            else if (step == Press)
                router.touchBegan({50, 50}, now += 0.01);
            else
                router.touchEnded({50, 50}, now += 0.01);
        }
        // Exactly one tap: the click must not get lost, nor be delivered again when the focus
        // arrives.
        EXPECT_EQ(taps, 1) << order.name;
        EXPECT_EQ(application->applicationState(), ApplicationState::Active) << order.name;
    }
}

TEST_F(InputRouterTest, WindowFocusMakesTheApplicationActiveOrInactive) {
    // The observers write to this by reference. It is declared before their tokens and so is
    // destroyed after them.
    std::vector<std::string> posted;
    auto& center = foundation::NotificationCenter::defaultCenter();
    std::vector<foundation::NotificationCenter::Token> observers;
    for (const char* name :
         {kApplicationDidBecomeActiveNotification, kApplicationWillResignActiveNotification})
        observers.push_back(center.addObserver(name, application, nullptr,
                                               [&posted](const foundation::Notification& notification) {
                                                   posted.push_back(notification.name);
                                               }));
    auto button = Button::create({0, 0, 100, 100});
    root->addSubview(button);

    router.windowFocusChanged(true);
    EXPECT_EQ(application->applicationState(), ApplicationState::Active);
    // Leaves a press open on the button, so that the loss of focus has a touch to cancel.
    router.touchBegan({10, 10}, now);
    router.windowFocusChanged(false);
    EXPECT_EQ(application->applicationState(), ApplicationState::Inactive);
    EXPECT_FALSE(button->isHighlighted()) << "losing the focus cancels the touch";
    EXPECT_FALSE(router.isTouching());
    // One notification for each change, in order; the first shows that the application was not
    // active before the window got the focus.
    EXPECT_EQ(posted, (std::vector<std::string>{kApplicationDidBecomeActiveNotification,
                                                kApplicationWillResignActiveNotification}));
}

} // namespace
} // namespace ui
