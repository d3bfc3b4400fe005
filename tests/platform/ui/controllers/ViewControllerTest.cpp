/*
 * Exercises view controllers from window display and lazy view loading through presentation,
 * dismissal and custom transitions to storyboard segues, and ends with a launch that fails. The
 * recording controllers' shared log proves the order of callbacks, while a manual media clock
 * freezes animations until a test advances it. Completions arrive through the main run loop, so
 * tests start an action, check the state at once, advance time where needed and then pump until a
 * flag is set. SegueTest builds on the same fixture but swaps the window's root for a navigation
 * controller loaded from JSON.
 */
#include "platform/dispatch/RunLoop.h"
#include "platform/graphics/MediaClock.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/ApplicationDelegate.h"
#include "platform/ui/application/Responder.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/Window.h"
#include "platform/ui/launch/ApplicationMain.h"
#include "platform/ui/launch/StoryboardLaunch.h"
#include "platform/ui/storyboard/Storyboard.h"
#include "platform/ui/views/IndexPath.h"
#include "tests/platform/ui/controllers/ControllerTestClasses.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using controller_test::events;
using controller_test::InstantTransition;
using controller_test::RecordingController;
using graphics::MediaClock;
using ::testing::ElementsAre;

// Upper limit for a wait, so that a completion that never comes fails the test instead of hanging
// it.
constexpr double kWatchdogSeconds = 5;

std::shared_ptr<RecordingController> makeController(const std::string& mood) {
    auto controller = std::make_shared<RecordingController>();
    controller->mood = mood;
    return controller;
}

/// A window showing a recording root controller, on a manual media clock.
class ViewControllerTest : public ::testing::Test {
protected:
    // The clock is made manual before anything is shown, and the log is cleared last to drop the
    // root's own loading and appearance.
    void SetUp() override {
        controller_test::registerTestClasses();
        MediaClock::setManual(1000);
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        events().clear();
    }
    void TearDown() override {
        dispatch::RunLoop::main().runFor(0.02);
        MediaClock::restoreSystem();
    }

    // Returns false when the time runs out. Callers assert it, because the checks that follow rely
    // on the completion having run.
    static bool pumpUntil(const std::function<bool()>& predicate) {
        return dispatch::RunLoop::main().runUntil(predicate, kWatchdogSeconds);
    }
    /// Lets view animations of `seconds` end (with a margin for rounding) and their completions run.
    static void finishAnimations(double seconds) {
        // Advancing comes first: pumping does not move the manual clock, so the animations would
        // not be over when the loop runs.
        MediaClock::advance(seconds + 0.01);
        dispatch::RunLoop::main().runFor(0.05);
    }

    std::shared_ptr<ui::Window> window = ui::Window::create();
    std::shared_ptr<RecordingController> root = makeController("root");
};

TEST_F(ViewControllerTest, WindowShowsItsRootFullSize) {
    EXPECT_TRUE(window->isKeyWindow());
    EXPECT_EQ(ui::Window::keyWindow(), window);
    EXPECT_EQ(window->bounds(), graphics::Rect(0, 0, 375, 667));
    EXPECT_EQ(root->view()->superview(), window);
    EXPECT_EQ(root->view()->frame(), window->bounds());
    EXPECT_TRUE(root->isVisible());
}

TEST_F(ViewControllerTest, ViewLoadsOnceOnFirstUse) {
    auto controller = makeController("lazy");
    EXPECT_FALSE(controller->isViewLoaded());
    // Asking for view() is what loads it; isViewLoaded() above only looks. The second call has to
    // return the same view without another viewDidLoad.
    auto view = controller->view();
    EXPECT_EQ(controller->view(), view);
    EXPECT_EQ(view->bounds(), graphics::Rect(0, 0, 375, 667));
    EXPECT_EQ(std::count(events().begin(), events().end(), "viewDidLoad"), 1);
}

// Covers the whole cycle in both directions. The controller going away hears "will" first. On
// presentation the sheet's "did" comes before the root's, while on dismissal the sheet, now the
// one leaving, is first again.
TEST_F(ViewControllerTest, AnimatedPresentationSlidesUpThenCompletesOnTheMainQueue) {
    auto sheet = makeController("sheet");
    events().clear();
    bool completed = false;
    root->presentViewController(sheet, true, [&] { completed = true; });
    EXPECT_EQ(root->presentedViewController(), sheet);
    EXPECT_EQ(sheet->presentingViewController(), root);
    // The sheet's view is loaded by the presentation itself, after the root has been told it will
    // disappear.
    EXPECT_THAT(events(), ElementsAre("root willDisappear", "viewDidLoad", "sheet willAppear"));
    EXPECT_FALSE(completed);
    EXPECT_EQ(sheet->view()->frame(), window->bounds()) << "the model is at its place at once";

    finishAnimations(ui::ViewController::kPresentationDuration);
    ASSERT_TRUE(pumpUntil([&] { return completed; }));
    EXPECT_THAT(events(), ElementsAre("root willDisappear", "viewDidLoad", "sheet willAppear",
                                      "sheet didAppear", "root didDisappear"));
    EXPECT_TRUE(sheet->view()->isDescendantOfView(*window));
    EXPECT_FALSE(root->view()->superview()) << "a full-screen presentation takes the presenter's view away";

    events().clear();
    completed = false;
    // The sheet dismisses itself here; UnanimatedPresentationStillCompletesLater asks the
    // presenter instead. Both end with the presenter's link cleared.
    sheet->dismissViewControllerAnimated(true, [&] { completed = true; });
    finishAnimations(ui::ViewController::kPresentationDuration);
    ASSERT_TRUE(pumpUntil([&] { return completed; }));
    EXPECT_THAT(events(), ElementsAre("sheet willDisappear", "root willAppear", "sheet didDisappear",
                                      "root didAppear"));
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_FALSE(sheet->presentingViewController());
    EXPECT_EQ(root->view()->superview(), window);
    EXPECT_FALSE(sheet->view()->superview());
    // The one subview left is the root's view, so the view that held the transition was removed
    // too.
    EXPECT_EQ(window->subviews().size(), 1u) << "the container has gone";
}

TEST_F(ViewControllerTest, UnanimatedPresentationStillCompletesLater) {
    auto sheet = makeController("sheet");
    bool completed = false;
    root->presentViewController(sheet, false, [&] { completed = true; });
    // Even without animation the completion waits for the run loop, so a caller cannot count on it
    // having run when the call returns. The sheet is already visible by then.
    EXPECT_FALSE(completed);
    EXPECT_TRUE(sheet->isVisible());
    ASSERT_TRUE(pumpUntil([&] { return completed; }));

    completed = false;
    root->dismissViewControllerAnimated(false, [&] { completed = true; });
    // The link is cleared before the call returns, although the completion comes later.
    EXPECT_FALSE(root->presentedViewController());
    ASSERT_TRUE(pumpUntil([&] { return completed; }));
}

// InstantTransition is both the delegate that is asked for an animator and the animator itself.
// The clock is not advanced in this test: the animator's completion arrives by pumping the run
// loop alone.
TEST_F(ViewControllerTest, TransitioningDelegateAnimatesBothDirections) {
    auto transition = std::make_shared<InstantTransition>();
    auto popup = makeController("popup");
    popup->setModalPresentationStyle(ui::ModalPresentationStyle::Custom);
    popup->setTransitioningDelegate(transition);
    events().clear();

    bool presented = false;
    root->presentViewController(popup, true, [&] { presented = true; });
    // The context is there as soon as the call returns, so the animator was started without
    // waiting for the run loop.
    ASSERT_TRUE(transition->lastContext);
    auto context = transition->lastContext;
    EXPECT_EQ(context->viewControllerForKey(ui::TransitionContextKey::From), root);
    EXPECT_EQ(context->viewControllerForKey(ui::TransitionContextKey::To), popup);
    EXPECT_EQ(context->containerView()->superview(), window);
    EXPECT_TRUE(context->isAnimated());
    EXPECT_FALSE(popup->isVisible() && presented);
    ASSERT_TRUE(pumpUntil([&] { return presented; }));
    // There are no entries for the root, because its view is not taken away and it gets no
    // appearance callbacks.
    EXPECT_THAT(events(), ElementsAre("viewDidLoad", "popup willAppear", "popup didAppear"))
        << "a custom presentation leaves the presenter on screen";
    EXPECT_TRUE(root->view()->isDescendantOfView(*window));

    bool dismissed = false;
    popup->dismissViewControllerAnimated(true, [&] { dismissed = true; });
    ASSERT_TRUE(pumpUntil([&] { return dismissed; }));
    // Each direction asks the delegate first and runs the animator second.
    EXPECT_THAT(transition->calls,
                ElementsAre("presented", "animate presenting", "dismissed", "animate dismissing"));
    EXPECT_EQ(root->view()->superview(), window) << "the presenter's view is back where it was";
    EXPECT_FALSE(popup->view()->superview());
    EXPECT_FALSE(root->presentedViewController());
}

TEST_F(ViewControllerTest, DismissalAskedForDuringThePresentationFollowsIt) {
    auto sheet = makeController("sheet");
    bool dismissed = false;
    root->presentViewController(sheet, true);
    // The presentation is still sliding, so the dismissal is held back: the sheet stays presented
    // until the clock passes the end, and only then does the dismissal run and complete.
    sheet->dismissViewControllerAnimated(false, [&] { dismissed = true; });
    EXPECT_EQ(root->presentedViewController(), sheet);
    finishAnimations(ui::ViewController::kPresentationDuration);
    ASSERT_TRUE(pumpUntil([&] { return dismissed; }));
    EXPECT_FALSE(root->presentedViewController());
}

TEST_F(ViewControllerTest, APresenterPresentsOneControllerAtATime) {
    auto first = makeController("first");
    auto second = makeController("second");
    root->presentViewController(first, false);
    // The second request has no effect. The first controller stays and the second gets no
    // presenter, so a caller must dismiss before presenting another.
    root->presentViewController(second, false);
    EXPECT_EQ(root->presentedViewController(), first);
    EXPECT_FALSE(second->presentingViewController());
}

TEST_F(ViewControllerTest, FirstResponderIsHeldWeaklyAndGetsRemoteEvents) {
    struct Listener : ui::Responder {
        // Opting in is required: the controller above, which does not override this, is refused.
        bool canBecomeFirstResponder() const override { return true; }
        void remoteControlReceivedWithEvent(const ui::RemoteControlEvent& event) override {
            received = event.subtype;
        }
        ui::RemoteControlEventSubtype received = ui::RemoteControlEventSubtype::None;
    };
    EXPECT_FALSE(root->becomeFirstResponder()) << "a controller does not take the focus by default";
    auto listener = std::make_shared<Listener>();
    EXPECT_TRUE(listener->becomeFirstResponder());
    ASSERT_EQ(ui::firstResponder(), listener);
    ui::firstResponder()->remoteControlReceivedWithEvent({ui::RemoteControlEventSubtype::TogglePlayPause});
    EXPECT_EQ(listener->received, ui::RemoteControlEventSubtype::TogglePlayPause);
    // This was the last strong reference. Being first responder does not keep an object alive, so
    // the query gives null afterwards.
    listener.reset();
    EXPECT_FALSE(ui::firstResponder());
}

// All three segues lead to Detail, so the tests can compare kinds with the destination unchanged.
// Only the push has a trigger, the button "go"; the others are performed by identifier. List and
// Detail share a class and are told apart by their mood. None is animated, so the tests need not
// advance the clock.
const std::string kSegueStoryboard = R"({
  "initialScene": "Nav",
  "scenes": [
    {"id": "Nav", "class": "UINavigationController", "rootScene": "List"},
    {"id": "List", "class": "RecordingController", "attributes": {"mood": "list"},
     "view": {"id": "root", "class": "UIView", "subviews": [{"id": "go", "class": "UIButton"}]},
     "segues": [{"id": "Detail", "kind": "push", "destination": "Detail", "trigger": "go", "animated": false},
                {"id": "Sheet", "kind": "modal", "destination": "Detail", "animated": false},
                {"id": "Fancy", "kind": "custom", "class": "RecordingSegue", "destination": "Detail", "animated": false}]},
    {"id": "Detail", "class": "RecordingController", "attributes": {"mood": "detail"}}
  ]
})";

class SegueTest : public ViewControllerTest {
protected:
    void SetUp() override {
        // The base setup comes first, as it registers the classes that the storyboard names and
        // creates the window's surroundings.
        ViewControllerTest::SetUp();
        foundation::ErrorPtr error;
        // The second argument is the name that error messages begin with, as in "Main.storyboard:
        // scene ...".
        storyboard = ui::Storyboard::storyboardWithData(
            {reinterpret_cast<const std::uint8_t*>(kSegueStoryboard.data()), kSegueStoryboard.size()},
            "Main.storyboard", &error);
        // The message is evaluated only when the assertion fails, so error is not dereferenced
        // after a successful load.
        ASSERT_TRUE(storyboard) << error->localizedDescription();
        navigation = std::dynamic_pointer_cast<ui::NavigationController>(
            storyboard->instantiateInitialViewController());
        // A fatal failure in SetUp keeps the test body from running, so tests can use navigation
        // without checking it.
        ASSERT_TRUE(navigation);
        list = std::dynamic_pointer_cast<RecordingController>(navigation->topViewController());
        // Replaces the root controller set by the base fixture. Loading and showing the new one
        // fills the log, so it is cleared afterwards.
        window->setRootViewController(navigation);
        events().clear();
    }

    std::shared_ptr<ui::Storyboard> storyboard;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<RecordingController> list;
};

// The log gives the whole path: the destination is constructed, receives its mood and is awakened
// before prepareForSegue sees it. The source can therefore rely on the document's attributes and
// hand over its own data ahead of viewDidLoad.
TEST_F(SegueTest, PrepareSeesIdentifierDestinationAndSenderBeforeThePush) {
    // A null error means success. The sender is an index path, a plain value, to show that it need
    // not be an object.
    ASSERT_EQ(list->performSegueWithIdentifier("Detail", ui::Sender(ui::IndexPath::indexPathForRow(2, 0))),
              nullptr);
    EXPECT_EQ(list->preparedIdentifier, "Detail");
    auto destination = std::dynamic_pointer_cast<RecordingController>(list->preparedDestination);
    ASSERT_TRUE(destination);
    EXPECT_EQ(destination->mood, "detail");
    // The pointer form of any_cast yields null on a type mismatch instead of throwing, so the next
    // line can assert it.
    const auto* indexPath = std::any_cast<ui::IndexPath>(&list->preparedSender);
    ASSERT_TRUE(indexPath);
    EXPECT_EQ(indexPath->row, 2);
    EXPECT_EQ(navigation->topViewController(), destination);
    EXPECT_EQ(destination->navigationController(), navigation);
    // Prepared before its view loads and before it appears.
    EXPECT_THAT(events(), ElementsAre("init controller", "set mood", "awake controller", "prepare Detail",
                                      "viewDidLoad", "list willDisappear", "detail willAppear",
                                      "list didDisappear", "detail didAppear"));
}

TEST_F(SegueTest, TriggerControlPerformsTheSegueWithItselfAsSender) {
    auto button = std::dynamic_pointer_cast<ui::Button>(list->view()->subviews().at(0));
    ASSERT_TRUE(button);
    button->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    EXPECT_EQ(list->preparedIdentifier, "Detail");
    // A triggered segue names the control as its sender, so the source can tell which control was
    // used.
    EXPECT_EQ(ui::senderObject(list->preparedSender), button);
    // List and the pushed Detail.
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

TEST_F(SegueTest, ModalAndCustomSeguesPresent) {
    ASSERT_EQ(list->performSegueWithIdentifier("Sheet"), nullptr);
    // List asks, but the navigation controller that contains it does the presenting. List reports
    // the same controller through its parent, and its dismissal also goes up to the navigation
    // controller.
    EXPECT_EQ(navigation->presentedViewController(), list->preparedDestination);
    EXPECT_EQ(list->presentedViewController(), list->preparedDestination) << "found through the parent";
    // The presenter must be free again, or the custom segue below could not present.
    list->dismissViewControllerAnimated(false);
    EXPECT_FALSE(navigation->presentedViewController());

    events().clear();
    ASSERT_EQ(list->performSegueWithIdentifier("Fancy"), nullptr);
    // Counted rather than compared as a full list, since creating and showing the destination logs
    // entries as well.
    EXPECT_EQ(std::count(events().begin(), events().end(), "custom perform Fancy"), 1);
    // The custom segue presents as well as logging its perform.
    EXPECT_EQ(navigation->presentedViewController(), list->preparedDestination);
}

TEST_F(SegueTest, UnknownSegueIsAnErrorAndDoesNothing) {
    // The lookup fails before anything else happens: no prepare call, and the stack still holds
    // only List.
    foundation::ErrorPtr error = list->performSegueWithIdentifier("Nope");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), ui::kStoryboardUnknownSegue);
    EXPECT_EQ(error->localizedDescription(), R"(Main.storyboard: scene "List": there is no segue "Nope")");
    EXPECT_TRUE(list->preparedIdentifier.empty());
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

} // namespace

namespace {

// Adds nothing to the base; it exists so that the launch has a delegate class to find by name.
struct QuietLaunchDelegate : ui::ApplicationDelegate {};

// Runs in the child process of the death test. The hook is installed before ApplicationMain, which
// is expected to end the process itself.
void launchWithMissingStoryboard() {
    ui::installStoryboardLaunchHook("NoSuchBoard");
    // A writable array, because argv takes char* and a string literal would not convert. The list
    // ends with null, as argv does by convention.
    char name[] = "zemo";
    char* argv[] = {name, nullptr};
    ui::ApplicationMain(1, argv, "", "QuietLaunchDelegate");
    // Reached only if ApplicationMain returns. Status 0 then differs from the expected 1, so a
    // launch that merely comes back fails the test.
    std::exit(0);
}

TEST(StoryboardLaunchTest, AStoryboardThatCannotBeLoadedEndsTheLaunchWithItsError) {
    // In this style the child starts the test program anew and runs this test from its beginning,
    // so the registrations below take place there too.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    controller_test::registerTestClasses();
    foundation::ClassBuilder<QuietLaunchDelegate>("QuietLaunchDelegate", "UIResponder");
    // Both conditions must hold: exit status 1, and the text found in the child's standard error.
    // The text is a regular expression, so its dots match any character.
    EXPECT_EXIT(launchWithMissingStoryboard(), ::testing::ExitedWithCode(1),
                "NoSuchBoard.storyboard: there is no NoSuchBoard.storyboard.json among the resources");
}

} // namespace
