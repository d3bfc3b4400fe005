/*
 * Loads storyboards and nibs from JSON text and checks the objects they build, the order in which
 * these are made, wired and awoken, and the exact wording of the loader's errors. Most storyboard
 * tests share one document, while the error tests write small broken ones. The classes named in
 * the JSON are registered before every test, and the recording ones report to a shared event list
 * that is cleared at the points where a sequence begins. Building has two stages that the tests
 * keep apart: the controller first, then its view on demand.
 */
#include "platform/ui/storyboard/Storyboard.h"

#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/storyboard/Nib.h"
#include "tests/platform/ui/controllers/ControllerTestClasses.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using controller_test::events;
using controller_test::PrototypeTable;
using controller_test::RecordingController;
using controller_test::RecordingLabel;
using ::testing::ElementsAre;
using ::testing::StartsWith;

// The span points into the string without copying it, so the string must outlive every use of the
// span.
std::span<const std::uint8_t> bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The good document most tests load. "Nav" wraps "List", and "List" holds one of each thing to
// build: a bar button item, a plain object, views, a prototype cell, outlets, actions and the
// three kinds of segue. Tests find the table by its place as the third subview, so the order of
// the subviews matters.
const std::string kStoryboard = R"({
  "initialScene": "Nav",
  "scenes": [
    {"id": "Nav", "class": "UINavigationController", "rootScene": "List"},
    {"id": "List", "class": "RecordingController", "attributes": {"mood": "list", "title": "Stations"},
     "navigationItem": {"rightBarButtonItems": [{"id": "done", "class": "UIBarButtonItem", "attributes": {"title": "Done"}}]},
     "objects": [{"id": "fade", "class": "InstantTransition", "attributes": {"duration": 0.1}}],
     "view": {"id": "root", "class": "UIView", "frame": [0, 0, 375, 603],
              "autoresizingMask": ["flexibleWidth", "flexibleHeight"],
              "subviews": [
                {"id": "name", "class": "RecordingLabel", "frame": [10, 10, 200, 20],
                 "attributes": {"caption": "c", "text": "Hello"}},
                {"id": "go", "class": "UIButton", "frame": [10, 40, 100, 44]},
                {"id": "table", "class": "PrototypeTable", "frame": [0, 100, 375, 500],
                 "prototypeCells": [{"reuseIdentifier": "Cell",
                   "objects": [{"id": "cell", "class": "UIView", "subviews": [{"id": "cellLabel", "class": "RecordingLabel"}]}],
                   "actions": []}]}]},
     "outlets": [{"source": "controller", "property": "nameLabel", "destination": "name"},
                 {"source": "controller", "property": "doneItem", "destination": "done"},
                 {"source": "controller", "property": "helper", "destination": "fade"}],
     "actions": [{"source": "go", "event": "touchUpInside", "target": "controller", "selector": "tapped:"},
                 {"source": "done", "target": "controller", "selector": "tapped:"}],
     "segues": [{"id": "Detail", "kind": "push", "destination": "Detail", "trigger": "go"},
                {"id": "Sheet", "kind": "modal", "destination": "Detail", "animated": false},
                {"id": "Fancy", "kind": "custom", "class": "RecordingSegue", "destination": "Detail", "animated": false}]},
    {"id": "Detail", "class": "RecordingController", "attributes": {"mood": "detail"}}
  ]
})";

class StoryboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Class names in a document are looked up while it is loaded, so the test classes must be
        // registered before any call of load().
        controller_test::registerTestClasses();
        events().clear();
    }

    // The name passed here is the one that opens the expected error messages. Tests that need no
    // error details leave `error` null.
    static std::shared_ptr<ui::Storyboard> load(const std::string& text,
                                                foundation::ErrorPtr* error = nullptr) {
        return ui::Storyboard::storyboardWithData(bytes(text), "Main.storyboard", error);
    }
};

// Making the controller sets its attributes and awakes it but leaves the view alone. Loading the
// view then makes the label, sets its keys, connects the outlet and awakes it, all before
// viewDidLoad, so viewDidLoad can rely on its outlets.
TEST_F(StoryboardTest, ControllerThenViewLoadInThePlatformsOrder) {
    auto storyboard = load(kStoryboard);
    ASSERT_TRUE(storyboard);
    foundation::ErrorPtr error;
    auto controller = std::dynamic_pointer_cast<RecordingController>(
        storyboard->instantiateViewControllerWithIdentifier("List", &error));
    // The error is read only if the check fails, as the message is not evaluated otherwise.
    ASSERT_TRUE(controller) << error->localizedDescription();
    EXPECT_THAT(events(), ElementsAre("init controller", "set mood", "awake controller"));
    EXPECT_FALSE(controller->isViewLoaded());
    EXPECT_TRUE(controller->nameLabel.expired()) << "view outlets wait for the view";
    EXPECT_EQ(controller->storyboard(), storyboard);

    // Cleared so that the next list holds only what loading the view adds.
    events().clear();
    // A null result means that the view loaded without an error. The view() call after it must not
    // load again: viewDidLoad is expected once.
    ASSERT_EQ(controller->loadViewIfNeeded(), nullptr);
    controller->view();
    EXPECT_THAT(events(), ElementsAre("init label", "set caption", "prototype Cell", "outlet nameLabel",
                                      "awake label", "viewDidLoad"));
    // The outlet is a weak pointer, so it has to be locked; the view hierarchy is what owns the
    // label.
    auto label = controller->nameLabel.lock();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "Hello");
    EXPECT_EQ(label->frame(), graphics::Rect(10, 10, 200, 20));
    EXPECT_EQ(label->superview(), controller->view());
    // The list of names in the document becomes one value with both flags set.
    EXPECT_EQ(controller->view()->autoresizingMask(),
              ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
}

// Covers what belongs to the controller rather than to its view: title, bar button item and plain
// object are all there although the test never loads the view.
TEST_F(StoryboardTest, ControllerLevelObjectsAreMadeWiredAndKept) {
    auto controller = std::dynamic_pointer_cast<RecordingController>(
        load(kStoryboard)->instantiateViewControllerWithIdentifier("List"));
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->title(), "Stations");
    // The document sets the title on the controller alone, yet its navigation item must show it
    // too.
    EXPECT_EQ(controller->navigationItem()->title(), "Stations");
    auto done = controller->navigationItem()->rightBarButtonItem();
    ASSERT_TRUE(done);
    EXPECT_EQ(done->title(), "Done");
    EXPECT_EQ(controller->doneItem.lock(), done);
    // `helper` is a weak pointer and the test holds no other reference to the transition, so
    // locking it succeeds only if the scene itself owns the object.
    auto helper = std::dynamic_pointer_cast<controller_test::InstantTransition>(controller->helper.lock());
    ASSERT_TRUE(helper) << "the scene keeps its objects alive";
    EXPECT_EQ(helper->awakenings, 1) << "plain document objects are awoken by name too";

    // The item's action in the document names no event, and sendAction() alone must reach
    // "tapped:" with the item as the sender.
    done->sendAction();
    ASSERT_EQ(controller->taps.size(), 1u);
    EXPECT_EQ(controller->taps[0], done);
}

TEST_F(StoryboardTest, InitialSceneIsTheNavigationControllerAroundItsRoot) {
    auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(
        load(kStoryboard)->instantiateInitialViewController());
    ASSERT_TRUE(navigation);
    ASSERT_EQ(navigation->viewControllers().size(), 1u);
    auto root = std::dynamic_pointer_cast<RecordingController>(navigation->topViewController());
    ASSERT_TRUE(root);
    // The mood comes from the attributes of "List", which shows that the root was built from the
    // scene named by "rootScene" and not as an empty controller.
    EXPECT_EQ(root->mood, "list");
    EXPECT_EQ(root->navigationController(), navigation);
}

TEST_F(StoryboardTest, PrototypeCellsBuildNewCellsWiredToTheController) {
    auto controller = load(kStoryboard)->instantiateViewControllerWithIdentifier("List");
    // Asking for the view loads it, and index 2 is the table, after the label and the button. at()
    // throws if the subviews are missing, where plain indexing would read past the end.
    auto table = std::dynamic_pointer_cast<PrototypeTable>(controller->view()->subviews().at(2));
    ASSERT_TRUE(table);
    // Checked before the lookups below, since operator[] on a map adds an empty entry for a
    // missing key.
    ASSERT_TRUE(table->prototypes.contains("Cell"));
    foundation::ErrorPtr error;
    // The prototype is instantiated twice without an owner, and each call must give a cell of its
    // own, so that rows do not share views.
    auto first = table->prototypes["Cell"]->instantiateWithOwner(nullptr, &error);
    auto second = table->prototypes["Cell"]->instantiateWithOwner(nullptr, &error);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NE(first[0], second[0]);
    auto cell = std::dynamic_pointer_cast<ui::View>(first[0]);
    ASSERT_TRUE(cell);
    ASSERT_EQ(cell->subviews().size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<RecordingLabel>(cell->subviews()[0]));
}

// Each document has one defect, and load() must already fail on it, before a controller is asked
// for. Code and full message are both compared, so any change in the loader's wording has to be
// made here too.
TEST_F(StoryboardTest, EveryLoaderErrorNamesTheDocumentTheSceneAndTheName) {
    struct Case {
        const char* name;
        std::string document;
        std::int64_t code;
        std::string description;
    };
    // Wraps the given members into scene "A" and closes the scene, the list and the document. For
    // example, the body "attributes": {"colour": 1} becomes a RecordingController scene with that
    // one unknown key.
    auto scene = [](const std::string& body) {
        return R"({"initialScene": "A", "scenes": [{"id": "A", "class": "RecordingController", )" + body +
               "}]}";
    };
    // Stops inside the label's object, after a comma. A case that uses it must add at least one
    // more member and then close the label, the list of subviews and the root view with }]} before
    // anything else in the scene.
    const std::string label =
        R"("view": {"id": "root", "class": "UIView", "subviews": [{"id": "nameLabel", "class": "UILabel", )";
    const Case cases[] = {
        {"unknown view class", scene(R"("view": {"id": "x", "class": "UIFoo"})"), ui::kStoryboardUnknownClass,
         R"(Main.storyboard: scene "A": unknown class "UIFoo" for "x")"},
        {"unknown controller class",
         R"({"initialScene": "A", "scenes": [{"id": "A", "class": "NoSuchController"}]})",
         ui::kStoryboardUnknownClass,
         R"(Main.storyboard: scene "A": unknown class "NoSuchController" for the controller)"},
        {"unknown key", scene(label + R"("attributes": {"fooColor": "#ff0000"}}]})"),
         ui::kStoryboardUnknownKey,
         R"(Main.storyboard: scene "A": unknown key "fooColor" on UILabel "nameLabel")"},
        {"unknown controller key", scene(R"("attributes": {"colour": 1})"), ui::kStoryboardUnknownKey,
         R"(Main.storyboard: scene "A": unknown key "colour" on RecordingController "controller")"},
        {"unknown outlet",
         scene(
             label +
             R"("attributes": {}}]}, "outlets": [{"source": "controller", "property": "fooLabel", "destination": "nameLabel"}])"),
         ui::kStoryboardUnknownOutlet,
         R"(Main.storyboard: scene "A": unknown outlet "fooLabel" on RecordingController "controller")"},
        {"outlet to nothing",
         scene(R"("outlets": [{"source": "controller", "property": "nameLabel", "destination": "ghost"}])"),
         ui::kStoryboardUnknownObject,
         R"(Main.storyboard: scene "A": outlet "nameLabel" names unknown object "ghost")"},
        {"unknown action",
         scene(
             R"("view": {"id": "go", "class": "UIButton"}, "actions": [{"source": "go", "target": "controller", "selector": "nope:"}])"),
         ui::kStoryboardUnknownAction,
         R"(Main.storyboard: scene "A": unknown action "nope:" on RecordingController "controller")"},
        {"action from a label",
         scene(
             label +
             R"("attributes": {}}]}, "actions": [{"source": "nameLabel", "target": "controller", "selector": "tapped:"}])"),
         ui::kStoryboardUnknownAction,
         R"(Main.storyboard: scene "A": action "tapped:" comes from UILabel "nameLabel", which sends no actions)"},
        {"unknown event",
         scene(
             R"("view": {"id": "go", "class": "UIButton"}, "actions": [{"source": "go", "event": "touchSideways", "target": "controller", "selector": "tapped:"}])"),
         ui::kStoryboardUnknownAction,
         R"(Main.storyboard: scene "A": unknown control event "touchSideways" for action "tapped:")"},
        {"segue destination", scene(R"("segues": [{"id": "Go", "destination": "Nowhere"}])"),
         ui::kStoryboardUnknownScene,
         R"(Main.storyboard: scene "A": segue "Go" leads to unknown scene "Nowhere")"},
        {"segue kind", scene(R"("segues": [{"id": "Go", "kind": "sideways", "destination": "A"}])"),
         ui::kStoryboardMalformed,
         R"(Main.storyboard: scene "A": segue "Go" has unknown kind "sideways" (push, modal or custom))"},
        {"initial scene", R"({"initialScene": "B", "scenes": [{"id": "A", "class": "RecordingController"}]})",
         ui::kStoryboardUnknownScene, R"(Main.storyboard: unknown initial scene "B")"},
        {"misspelt field", scene(R"("view": {"id": "root", "class": "UIView", "subview": []})"),
         ui::kStoryboardMalformed, R"(Main.storyboard: scene "A": unknown field "subview" in UIView "root")"},
        {"two objects one id",
         scene(R"("view": {"id": "a", "class": "UIView", "subviews": [{"id": "a", "class": "UIView"}]})"),
         ui::kStoryboardMalformed, R"(Main.storyboard: scene "A": two objects are named "a")"},
        {"not a view", scene(R"("view": {"id": "x", "class": "RecordingController"})"),
         ui::kStoryboardUnknownClass,
         R"(Main.storyboard: scene "A": class "RecordingController" for "x" is not a UIView)"},
        {"scenes not a list", R"({"initialScene": "A", "scenes": {}})", ui::kStoryboardMalformed,
         R"(Main.storyboard: "scenes" of the document must be a list)"},
    };
    for (const Case& c : cases) {
        // Adds the case's name to any failure below, as the checks are the same for all cases.
        SCOPED_TRACE(c.name);
        // A new error for every case, so one left over from the case before cannot pass for this
        // one.
        foundation::ErrorPtr error;
        EXPECT_FALSE(load(c.document, &error));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->domain(), ui::kStoryboardErrorDomain);
        EXPECT_EQ(error->code(), c.code);
        EXPECT_EQ(error->localizedDescription(), c.description);
    }
}

// Only the start of the message is compared, which leaves open the position and whatever the
// parser says after it.
TEST_F(StoryboardTest, MalformedJSONNamesTheDocument) {
    foundation::ErrorPtr error;
    EXPECT_FALSE(load(R"({"scenes": [)", &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), ui::kStoryboardMalformed);
    EXPECT_THAT(error->localizedDescription(),
                StartsWith("Main.storyboard: not valid JSON: JSON text is not valid at byte"));
}

// The key exists but its value has the wrong type. Unlike an unknown key, this passes load() and
// making the controller, and comes up only when the view is built.
TEST_F(StoryboardTest, AWrongValueIsReportedWhenTheViewLoads) {
    auto storyboard = load(R"({"initialScene": "A", "scenes": [{"id": "A", "class": "RecordingController",
        "view": {"id": "root", "class": "UIView", "subviews": [{"id": "nameLabel", "class": "UILabel",
                 "attributes": {"numberOfLines": "many"}}]}}]})");
    ASSERT_TRUE(storyboard);
    auto controller = storyboard->instantiateInitialViewController();
    ASSERT_TRUE(controller);
    // The error is returned and not thrown.
    foundation::ErrorPtr error = controller->loadViewIfNeeded();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), ui::kStoryboardWrongValue);
    EXPECT_EQ(error->localizedDescription(),
              R"(Main.storyboard: scene "A": wrong value for key "numberOfLines" on UILabel "nameLabel")");
    // The view counts as loaded even after the error, so isViewLoaded() cannot tell success from
    // failure; only the returned error can.
    EXPECT_TRUE(controller->isViewLoaded());
}

// The document itself is good here, so the error comes from the lookup, and its message names the
// document and the identifier that was asked for.
TEST_F(StoryboardTest, UnknownSceneIdentifierIsAnError) {
    foundation::ErrorPtr error;
    EXPECT_FALSE(load(kStoryboard)->instantiateViewControllerWithIdentifier("Missing", &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->localizedDescription(), R"(Main.storyboard: there is no scene "Missing")");
}

// Adds a bundle over a temporary folder, because nibs are looked up by name among a bundle's
// resources and not passed in as text. The classes and the event list come from the base fixture.
class NibTest : public StoryboardTest {
protected:
    void SetUp() override {
        // The override replaces the base version, so it must be called by hand; without it the
        // test classes would not be registered here.
        StoryboardTest::SetUp();
        // The test's own name is part of the path, so the tests of this fixture do not share a
        // folder.
        folder = std::filesystem::temp_directory_path() /
                 ("zemo-nib-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        // The stream is a temporary that ends with this statement, which flushes and closes the
        // file before the bundle is made. In a nib the outside object is called "owner", where a
        // storyboard scene says "controller".
        std::ofstream(folder / "Cell.nib.json") << R"({
            "objects": [{"id": "cell", "class": "UIView", "frame": [0, 0, 375, 88],
                         "subviews": [{"id": "label", "class": "RecordingLabel"},
                                      {"id": "go", "class": "UIButton"}]}],
            "outlets": [{"source": "owner", "property": "nameLabel", "destination": "label"}],
            "actions": [{"source": "go", "target": "owner", "selector": "tapped:"}]})";
        bundle = std::make_unique<foundation::Bundle>(folder.string());
    }
    // Runs after a failed assertion too, so the folder does not stay behind.
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
    // A pointer, because the bundle can only be made once SetUp knows the folder.
    std::unique_ptr<foundation::Bundle> bundle;
};

TEST_F(NibTest, InstantiatesTopLevelObjectsWiredToTheOwner) {
    foundation::ErrorPtr error;
    auto nib = ui::Nib::nibWithName("Cell", bundle.get(), &error);
    ASSERT_TRUE(nib) << error->localizedDescription();
    auto owner = std::make_shared<RecordingController>();
    // Cleared after the owner is made, so that the list holds only what instantiating the nib
    // records.
    events().clear();
    auto objects = nib->instantiateWithOwner(owner, &error);
    // The label and the button are inside the cell, so the cell is the only object at the top
    // level.
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_THAT(events(), ElementsAre("init label", "outlet nameLabel", "awake label"));
    auto cell = std::dynamic_pointer_cast<ui::View>(objects[0]);
    ASSERT_TRUE(cell);
    EXPECT_EQ(owner->nameLabel.lock(), cell->subviews()[0]);
    auto button = std::dynamic_pointer_cast<ui::Button>(cell->subviews()[1]);
    // The action in the nib names no event, and a touch up inside must trigger it: this is the
    // event a button's action gets by default.
    button->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    ASSERT_EQ(owner->taps.size(), 1u);
    EXPECT_EQ(owner->taps[0], button);
}

// The nib loads without complaint, since its owner is not known until it is instantiated. A plain
// ViewController has no "nameLabel", and the result is then an empty list with an error, not a
// cell that is only partly wired.
TEST_F(NibTest, AnOwnerWithoutTheOutletIsAnError) {
    auto nib = ui::Nib::nibWithName("Cell", bundle.get());
    ASSERT_TRUE(nib);
    foundation::ErrorPtr error;
    EXPECT_TRUE(nib->instantiateWithOwner(std::make_shared<ui::ViewController>(), &error).empty());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->localizedDescription(),
              R"(Cell.nib: unknown outlet "nameLabel" on UIViewController "owner")");
}

// The message gives both the nib's name and the file that was looked for, which carries the added
// .json.
TEST_F(NibTest, AMissingNibNamesItsFile) {
    foundation::ErrorPtr error;
    EXPECT_FALSE(ui::Nib::nibWithName("Missing", bundle.get(), &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), ui::kStoryboardNotFound);
    EXPECT_EQ(error->localizedDescription(), "Missing.nib: there is no Missing.nib.json among the resources");
}

} // namespace
