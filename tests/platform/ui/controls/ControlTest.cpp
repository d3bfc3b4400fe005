/*
 * Exercises buttons, plain controls and text fields without a window or an input router: the tests
 * call setters, touch methods and sendActionsForControlEvents directly, then look at the resulting
 * state, subviews and recorded calls. Actions reach the tests in two ways, as closures that write
 * to local variables and as a selector that the class registry resolves on a receiver object. The
 * registry is shared by the process, so the receiver class is registered behind a once flag before
 * the test that needs it.
 */
#include "platform/ui/controls/Control.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/graphics/Image.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextField.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace ui {
namespace {

using graphics::Color;
using graphics::ImagePtr;

ImagePtr pixel(std::uint32_t argb) {
    return graphics::Image::withPixels(1, 1, {argb});
}

/// A target the registry can send actions to by selector.
class Receiver : public foundation::RuntimeObject {
public:
    // One entry for each delivered action, so the size counts the calls and the entry shows which
    // object was passed as sender.
    std::vector<foundation::RuntimeObjectPtr> senders;
};

// The once flag makes further calls do nothing, so any test may call this first without
// registering the class twice. The selector string has to match the one given to addTarget, colon
// included.
void registerReceiver() {
    static std::once_flag once;
    std::call_once(once, [] {
        foundation::ClassBuilder<Receiver>("ControlTestReceiver", "")
            .method("tapped:", [](Receiver& receiver, const foundation::RuntimeObjectPtr& sender) {
                receiver.senders.push_back(sender);
            });
    });
}

TEST(ButtonTest, StatesWithoutTheirOwnValueShowTheNormalOne) {
    auto button = Button::create({0, 0, 100, 40});
    const ImagePtr normalImage = pixel(0xFF0000FF);
    const ImagePtr selectedImage = pixel(0xFFFF0000);
    button->setTitle("Play", ControlState::Normal);
    button->setTitle("Pause", ControlState::Selected);
    button->setTitleColor(Color::black(), ControlState::Normal);
    button->setImage(normalImage, ControlState::Normal);
    button->setImage(selectedImage, ControlState::Selected);

    EXPECT_EQ(button->titleForState(ControlState::Highlighted), "Play");
    EXPECT_EQ(button->titleForState(ControlState::Selected), "Pause");
    // Selected and Highlighted together are a state of their own with no title set. The lookup
    // goes straight to Normal and gives "Play"; it does not try the Selected part, which would
    // give "Pause".
    EXPECT_EQ(button->titleForState(ControlState::Selected | ControlState::Highlighted), "Play");
    EXPECT_EQ(button->titleColorForState(ControlState::Disabled), Color::black());
    EXPECT_EQ(button->imageForState(ControlState::Disabled), normalImage);
    EXPECT_EQ(button->backgroundImageForState(ControlState::Normal), nullptr);

    EXPECT_EQ(button->titleLabel()->text(), "Play");
    EXPECT_EQ(button->imageView()->image(), normalImage);
    // Changing the state has to refresh the label and the image view at once, not just the answers
    // of the getters.
    button->setSelected(true);
    EXPECT_EQ(button->state(), ControlState::Selected);
    EXPECT_EQ(button->currentTitle(), "Pause");
    EXPECT_EQ(button->titleLabel()->text(), "Pause");
    EXPECT_EQ(button->imageView()->image(), selectedImage);

    // An empty optional takes the Selected title away. The button is still selected, so its label
    // returns to the Normal title without another state change.
    button->setTitle(std::nullopt, ControlState::Selected);
    EXPECT_EQ(button->titleLabel()->text(), "Play");
}

TEST(ButtonTest, DefaultTitleColoursByType) {
    EXPECT_EQ(Button::create()->titleColorForState(ControlState::Normal), Color::white());
    const auto system = Button::buttonWithType(ButtonType::System);
    EXPECT_EQ(system->buttonType(), ButtonType::System);
    EXPECT_EQ(system->titleColorForState(ControlState::Normal), Color::withRGBA(0, 122.0f / 255, 1));
}

TEST(ButtonTest, BackgroundImageGoesIntoTheLayer) {
    auto button = Button::create();
    const ImagePtr background = pixel(0xFF00FF00);
    button->setBackgroundImage(background, ControlState::Normal);
    EXPECT_EQ(button->layer()->contents(), background);
    // Highlighted has no background of its own, so the layer must keep the Normal one and not be
    // emptied.
    button->setHighlighted(true);
    EXPECT_EQ(button->layer()->contents(), background);
}

TEST(ControlTest, SendsSelectorsThroughTheRegistryWhileTheTargetLives) {
    registerReceiver();
    auto control = std::make_shared<Control>();
    auto receiver = std::make_shared<Receiver>();
    // The same target, selector and events are added twice but count as one registration: the
    // single TouchUpInside below leaves one sender, not two.
    control->addTarget(receiver, "tapped:", ControlEvents::TouchUpInside | ControlEvents::ValueChanged);
    control->addTarget(receiver, "tapped:", ControlEvents::TouchUpInside | ControlEvents::ValueChanged);

    control->sendActionsForControlEvents(ControlEvents::TouchDown);
    EXPECT_TRUE(receiver->senders.empty());
    control->sendActionsForControlEvents(ControlEvents::TouchUpInside);
    ASSERT_EQ(receiver->senders.size(), 1u);
    EXPECT_EQ(receiver->senders[0], control);
    EXPECT_EQ(control->actionsForTarget(receiver, ControlEvents::ValueChanged),
              std::vector<std::string>{"tapped:"});

    // Removal works on single events of the mask the target was added with. ValueChanged goes,
    // while TouchUpInside from the same addTarget call stays, as allControlEvents shows.
    control->removeTarget(receiver, ControlEvents::ValueChanged);
    control->sendActionsForControlEvents(ControlEvents::ValueChanged);
    EXPECT_EQ(receiver->senders.size(), 1u);
    EXPECT_EQ(control->allControlEvents(), unsigned(ControlEvents::TouchUpInside));

    // The weak pointer proves that the control does not keep its target alive. Without that check
    // the send below could be reaching a living receiver and would test nothing.
    std::weak_ptr<Receiver> gone = receiver;
    receiver.reset();
    ASSERT_TRUE(gone.expired());
    control->sendActionsForControlEvents(ControlEvents::TouchUpInside); // nothing to call, no crash
}

TEST(ControlTest, ClosureActionsStopWithTheirTarget) {
    auto control = std::make_shared<Control>();
    auto owner = std::make_shared<int>(0);
    int calls = 0;
    int lifelong = 0;
    // The owner is only a token for the closure's lifetime. The first send raises both counters to
    // 1; after owner.reset() the second raises only lifelong, which was added without a target, to
    // 2.
    control->addTarget(
        owner, [&](const ControlPtr&) { ++calls; }, ControlEvents::ValueChanged);
    control->addAction([&](const ControlPtr&) { ++lifelong; }, ControlEvents::ValueChanged);
    control->sendActionsForControlEvents(ControlEvents::ValueChanged);
    owner.reset();
    control->sendActionsForControlEvents(ControlEvents::ValueChanged);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(lifelong, 2);
}

TEST(ControlTest, TouchTrackingHighlightsAndSendsTheTouchEvents) {
    auto control = std::make_shared<Control>(graphics::Rect{0, 0, 50, 50});
    std::vector<unsigned> highlighted;
    std::vector<std::string> events;
    // The inner closure copies the name pointer because the parameter is gone once note returns;
    // the two vectors are locals of the test and are reached by reference.
    auto note = [&](const char* name) {
        return [&, name](const ControlPtr& sender) {
            events.push_back(name);
            // Read inside the action, so the list shows the highlight as it stood when the event
            // was sent, not after the touch was handled.
            highlighted.push_back(sender->isHighlighted());
        };
    };
    control->addAction(note("down"), ControlEvents::TouchDown);
    control->addAction(note("exit"), ControlEvents::TouchDragExit);
    control->addAction(note("up inside"), ControlEvents::TouchUpInside);
    control->addAction(note("up outside"), ControlEvents::TouchUpOutside);

    control->touchDown({10, 10});
    control->touchUp({10, 10});
    control->touchDown({10, 10});
    // x 80 is 30 points beyond the right edge of the 50-point control, so the move sends the exit
    // event and the release there counts as outside.
    control->touchMoved({80, 10});
    control->touchUp({80, 10});
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up inside", "down", "exit", "up outside"}));
    // The highlight changes before the event goes out: it is already 1 at each down, and already 0
    // at up inside, exit and up outside.
    EXPECT_EQ(highlighted, (std::vector<unsigned>{1, 0, 1, 0, 0}));

    control->setEnabled(false);
    EXPECT_EQ(control->state(), unsigned(ControlState::Disabled));
    control->touchDown({10, 10});
    // Still the five events from above: the disabled control does not even report the touch down.
    EXPECT_EQ(events.size(), 5u);
}

TEST(TextFieldTest, SideViewsFollowTheirModes) {
    auto field = TextField::create({0, 0, 200, 30});
    auto left = View::create({0, 0, 10, 10});
    auto right = View::create({0, 0, 20, 0});
    field->setLeftView(left);
    field->setRightView(right);
    field->layoutIfNeeded();
    EXPECT_EQ(left->superview(), nullptr); // Never by default

    struct Case {
        TextFieldViewMode mode;
        bool editing;
        bool shown;
    };
    // The cases share one field, so each one also tests the step from the case before. The left
    // view must come off again when WhileEditing without editing follows Always with editing.
    const Case cases[] = {
        {TextFieldViewMode::Never, false, false},        {TextFieldViewMode::Always, false, true},
        {TextFieldViewMode::Always, true, true},         {TextFieldViewMode::WhileEditing, false, false},
        {TextFieldViewMode::WhileEditing, true, true},   {TextFieldViewMode::UnlessEditing, false, true},
        {TextFieldViewMode::UnlessEditing, true, false},
    };
    for (const Case& c : cases) {
        // Puts mode and editing into one number for the failure message: a mode with value 2 while
        // editing reads 21.
        SCOPED_TRACE(static_cast<int>(c.mode) * 10 + c.editing);
        field->setLeftViewMode(c.mode);
        field->setEditing(c.editing);
        field->layoutIfNeeded();
        EXPECT_EQ(left->superview() == field, c.shown);
    }
    field->setEditing(false);
    field->setLeftViewMode(TextFieldViewMode::Always);
    field->setRightViewMode(TextFieldViewMode::Always);
    field->layoutIfNeeded();
    // The views keep their size and are centred vertically: y is (30 - 10) / 2 = 10 on the left
    // and (30 - 0) / 2 = 15 on the right, where x is 200 - 20 = 180. The text gets the 200 - 10 -
    // 20 = 170 points between them.
    EXPECT_EQ(left->frame(), (graphics::Rect{0, 10, 10, 10}));
    EXPECT_EQ(right->frame(), (graphics::Rect{180, 15, 20, 0}));
    EXPECT_EQ(field->textRectForBounds(field->bounds()), (graphics::Rect{10, 0, 170, 30}));
}

TEST(TextFieldTest, PlaceholderAndAttributedPlaceholderStayInStep) {
    auto field = TextField::create();
    field->setPlaceholder("Search");
    EXPECT_FALSE(field->attributedPlaceholder().has_value());
    TextAttributes grey;
    grey.foregroundColor = Color::gray();
    // The attributed form also replaces the plain one: placeholder() changes from "Search" to
    // "Find".
    field->setAttributedPlaceholder(AttributedString("Find", grey));
    EXPECT_EQ(field->placeholder(), "Find");
    EXPECT_EQ(field->attributedPlaceholder()->attributesAtIndex(0).foregroundColor, Color::gray());

    int changes = 0;
    field->addAction([&](const ControlPtr&) { ++changes; }, ControlEvents::EditingChanged);
    // Text set from code sends no EditingChanged; text replaced by the user does. Two edits
    // therefore give one change.
    field->setText("code");
    field->replaceTextByUser("typed");
    EXPECT_EQ(field->text(), "typed");
    EXPECT_EQ(changes, 1);
}

} // namespace
} // namespace ui
