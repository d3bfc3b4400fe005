/*
 * Tests creating objects by class name and reaching their properties, outlets and methods by
 * string. Two small classes are registered with ClassBuilder in the shared registry, and the tests
 * then work through that registry. Its setters and perform() return an error pointer, so
 * EXPECT_FALSE on such a call means that it succeeded. The registrations stay for the whole
 * process, while each test creates its own objects.
 */
#include "platform/foundation/ClassRegistry.h"

#include <gtest/gtest.h>

using namespace foundation;

namespace {

// The starting values differ from those the tests set, so a setter that did nothing would be
// noticed. The outlet is a weak pointer, so connecting an object does not keep it alive.
class Gadget : public RuntimeObject {
public:
    bool enabled = false;
    float force = 1;
    std::string name = "unset";
    std::weak_ptr<Gadget> peer;
    int pressed = 0;
};

// Adds nothing of its own. Whatever it answers to has to be found through its registered parent.
class Widget : public Gadget {};

void registerTestClasses() {
    static std::once_flag once;
    // SetUp() runs before each test but the registry outlives them all, so the registration is
    // limited to one run per process.
    std::call_once(once, [] {
        ClassBuilder<Gadget>("Gadget", "")
            .property<bool>(
                "enabled", [](Gadget& g, bool v) { g.enabled = v; },
                [](const Gadget& g) { return g.enabled; })
            .property<float>(
                "force", [](Gadget& g, float v) { g.force = v; }, [](const Gadget& g) { return g.force; })
            .property<std::string>(
                "name", [](Gadget& g, std::string v) { g.name = std::move(v); },
                [](const Gadget& g) { return g.name; })
            .outlet<Gadget>("peer", [](Gadget& g, std::shared_ptr<Gadget> p) { g.peer = p; })
            .method("press:", [](Gadget& g, const RuntimeObjectPtr&) { ++g.pressed; })
            .selector("onlyAnswered");
        // Names its parent by string, and that parent is registered just above.
        ClassBuilder<Widget>("Widget", "Gadget");
    });
}

class ClassRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { registerTestClasses(); }
    ClassRegistry& registry = ClassRegistry::shared();
};

} // namespace

TEST_F(ClassRegistryTest, CreatesByNameAndKnowsTheDynamicClass) {
    auto widget = registry.create("Widget");
    ASSERT_TRUE(widget);
    EXPECT_EQ(widget->className(), "Widget");
    EXPECT_TRUE(registry.classNamed("Widget")->isKindOf("Gadget"));

    ErrorPtr error;
    EXPECT_FALSE(registry.create("Nope", &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->localizedDescription(), "unknown class Nope");
}

TEST_F(ClassRegistryTest, SetsInheritedPropertiesByKeyWithTheRuntimeConversions) {
    auto widget = std::static_pointer_cast<Widget>(registry.create("Widget"));
    // The integer 2 is converted to true. Below, null turns a text property into an empty string
    // and a double is stored as a float; 2.5 is exact in both forms, so the comparison is exact.
    EXPECT_FALSE(registry.setValueForKey(*widget, "enabled", Number::withInt(2)));
    EXPECT_TRUE(widget->enabled);
    EXPECT_FALSE(registry.setValueForKey(*widget, "name", Object::null()));
    EXPECT_EQ(widget->name, "");
    EXPECT_FALSE(registry.setValueForKey(*widget, "force", Number::withDouble(2.5)));
    EXPECT_EQ(registry.valueForKey(*widget, "force"), Object(Number::withFloat(2.5f)));
}

TEST_F(ClassRegistryTest, RejectsUnknownKeysAndWrongValueTypesNamingClassAndKey) {
    auto gadget = registry.create("Gadget");
    ErrorPtr unknown = registry.setValueForKey(*gadget, "colour", Number::withInt(1));
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->code(), kUnknownKey);
    EXPECT_EQ(unknown->localizedDescription(), "class Gadget has no key \"colour\"");

    // A text is not converted to a number. The key exists, so the code must be the one for a wrong
    // type, not for an unknown key.
    ErrorPtr wrong = registry.setValueForKey(*gadget, "force", Object("strong"));
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->code(), kWrongValueType);
    EXPECT_EQ(wrong->localizedDescription(), "wrong value type for key \"force\" of class Gadget");
}

TEST_F(ClassRegistryTest, ConnectsOutletsAndPerformsActions) {
    auto gadget = std::static_pointer_cast<Gadget>(registry.create("Gadget"));
    // A Widget is accepted by an outlet declared for Gadget because it is a subclass. The local
    // variable keeps it alive for the weak pointer.
    auto other = std::static_pointer_cast<Gadget>(registry.create("Widget"));
    EXPECT_FALSE(registry.setObjectForKey(*gadget, "peer", other));
    EXPECT_EQ(gadget->peer.lock(), other);

    EXPECT_FALSE(registry.perform(*gadget, "press:", other));
    EXPECT_EQ(gadget->pressed, 1);
    // Declared with selector() and therefore without any code to run, so performing it gives an
    // error just like a missing name.
    EXPECT_TRUE(registry.perform(*gadget, "onlyAnswered", nullptr));
    EXPECT_TRUE(registry.perform(*gadget, "missing:", nullptr));
}

TEST_F(ClassRegistryTest, AnswersToDeclaredSelectorsAndPropertyAccessors) {
    auto widget = registry.create("Widget");
    EXPECT_TRUE(widget->respondsToSelector("press:"));
    EXPECT_TRUE(widget->respondsToSelector("onlyAnswered"));
    // Nothing declares this name directly. The property "force" supplies both the getter "force"
    // and the setter "setForce:", and the subclass inherits them.
    EXPECT_TRUE(widget->respondsToSelector("setForce:"));
    EXPECT_TRUE(widget->respondsToSelector("force"));
    EXPECT_FALSE(widget->respondsToSelector("fetchCompletionHandler:"));
}
