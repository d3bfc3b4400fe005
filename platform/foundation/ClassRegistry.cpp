/*
 * Creates objects, reads and sets properties and calls methods by name, from one process-wide
 * table of classes. An object's dynamic type, or a class name, leads to a ClassInfo; the find
 * methods climb the superclass chain from there, and the function found is then called. The mutex
 * guards the two maps and is released before a factory, accessor or method runs, so these may call
 * back into the registry. ClassInfo contents are read without it, so a class must be fully
 * registered before other threads use it.
 */
#include "platform/foundation/ClassRegistry.h"

namespace foundation {

namespace {

ErrorPtr runtimeError(RuntimeErrorCode code, std::string description) {
    return Error::make(kRuntimeErrorDomain, code, std::move(description));
}

// className() takes the registry's mutex, which is not recursive, so this must run with the lock
// released. An object of an unregistered type gives an empty class name in the text.
ErrorPtr unknownKey(const RuntimeObject& object, const std::string& key) {
    return runtimeError(kUnknownKey, "class " + object.className() + " has no key \"" + key + "\"");
}

} // namespace

// The nearest class wins, even when its entry has only one half: a subclass entry with just
// setObject hides an inherited setValue under the same key.
const PropertyInfo* ClassInfo::findProperty(const std::string& key) const {
    for (const ClassInfo* info = this; info; info = info->superclass) {
        if (auto found = info->properties.find(key); found != info->properties.end())
            return &found->second;
    }
    return nullptr;
}

// Null means no entry at all; a non-null result may point to an empty function, which callers have
// to test before calling.
const Method* ClassInfo::findMethod(const std::string& selector) const {
    for (const ClassInfo* info = this; info; info = info->superclass) {
        if (auto found = info->methods.find(selector); found != info->methods.end())
            return &found->second;
    }
    return nullptr;
}

const ValueMethod* ClassInfo::findValueMethod(const std::string& selector) const {
    for (const ClassInfo* info = this; info; info = info->superclass) {
        if (auto found = info->valueMethods.find(selector); found != info->valueMethods.end())
            return &found->second;
    }
    return nullptr;
}

const ClassMethod* ClassInfo::findClassMethod(const std::string& selector) const {
    for (const ClassInfo* info = this; info; info = info->superclass) {
        if (auto found = info->classMethods.find(selector); found != info->classMethods.end())
            return &found->second;
    }
    return nullptr;
}

bool ClassInfo::isKindOf(const std::string& className) const {
    for (const ClassInfo* info = this; info; info = info->superclass) {
        if (info->name == className)
            return true;
    }
    return false;
}

// Never deleted, so lookups still work while static objects are destroyed at exit.
ClassRegistry& ClassRegistry::shared() {
    static ClassRegistry* registry = new ClassRegistry();
    return *registry;
}

ClassInfo& ClassRegistry::registerClass(const std::string& name, const std::string& superclassName,
                                        std::type_index type, std::function<RuntimeObjectPtr()> factory) {
    std::lock_guard lock(mutex_);
    // Registering a name again reuses its ClassInfo, so pointers held by subclasses and byType_
    // stay valid. Name, superclass and factory are overwritten; properties and methods already
    // there remain.
    auto& slot = classes_[name];
    if (!slot)
        slot = std::make_unique<ClassInfo>();
    slot->name = name;
    // The superclass is resolved once, here: if its name is registered later, no link is made
    // afterwards and this class stays a root.
    auto superclass = classes_.find(superclassName);
    slot->superclass = superclass == classes_.end() ? nullptr : superclass->second.get();
    slot->factory = std::move(factory);
    byType_[type] = slot.get();
    return *slot;
}

const ClassInfo* ClassRegistry::classNamed(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto found = classes_.find(name);
    return found == classes_.end() ? nullptr : found->second.get();
}

const ClassInfo* ClassRegistry::classOf(const RuntimeObject& object) const {
    std::lock_guard lock(mutex_);
    // typeid gives the exact dynamic type, so an object of an unregistered C++ subclass finds
    // nothing, even if its base is registered.
    auto found = byType_.find(typeid(object));
    return found == byType_.end() ? nullptr : found->second;
}

RuntimeObjectPtr ClassRegistry::create(const std::string& name, ErrorPtr* error) const {
    const ClassInfo* info = classNamed(name);
    // An empty factory marks a class that can be looked up but not created; it gets the same error
    // as an unknown name. On success `error` is left untouched.
    if (!info || !info->factory) {
        if (error)
            *error = runtimeError(kUnknownClass, "unknown class " + name);
        return nullptr;
    }
    return info->factory();
}

ErrorPtr ClassRegistry::setValueForKey(RuntimeObject& object, const std::string& key,
                                       const Object& value) const {
    const ClassInfo* info = classOf(object);
    const PropertyInfo* property = info ? info->findProperty(key) : nullptr;
    if (!property || !property->setValue)
        return unknownKey(object, key);
    return property->setValue(object, value);
}

std::optional<Object> ClassRegistry::valueForKey(const RuntimeObject& object, const std::string& key) const {
    const ClassInfo* info = classOf(object);
    const PropertyInfo* property = info ? info->findProperty(key) : nullptr;
    if (!property || !property->getValue)
        return std::nullopt;
    return property->getValue(object);
}

ErrorPtr ClassRegistry::setObjectForKey(RuntimeObject& object, const std::string& key,
                                        const RuntimeObjectPtr& value) const {
    const ClassInfo* info = classOf(object);
    const PropertyInfo* property = info ? info->findProperty(key) : nullptr;
    if (!property || !property->setObject)
        return unknownKey(object, key);
    return property->setObject(object, value);
}

// Null can mean an unregistered type, an unknown key, a property without getObject, or a reference
// that is empty now.
RuntimeObjectPtr ClassRegistry::objectForKey(const RuntimeObject& object, const std::string& key) const {
    const ClassInfo* info = classOf(object);
    const PropertyInfo* property = info ? info->findProperty(key) : nullptr;
    if (!property || !property->getObject)
        return nullptr;
    return property->getObject(object);
}

// An entry is enough, even an empty one: ClassBuilder's property "force" adds "force" and
// "setForce:" without a function, so both are answered to here, while perform() returns
// kUnknownSelector for them.
bool ClassRegistry::respondsToSelector(const RuntimeObject& object, const std::string& selector) const {
    const ClassInfo* info = classOf(object);
    return info && info->findMethod(selector);
}

ErrorPtr ClassRegistry::perform(RuntimeObject& object, const std::string& selector,
                                const RuntimeObjectPtr& sender) const {
    const ClassInfo* info = classOf(object);
    const Method* method = info ? info->findMethod(selector) : nullptr;
    if (!method || !*method)
        return runtimeError(kUnknownSelector,
                            "class " + object.className() + " has no action \"" + selector + "\"");
    (*method)(object, sender);
    return nullptr;
}

ErrorPtr ClassRegistry::performWithValue(RuntimeObject& object, const std::string& selector,
                                         const Object& argument) const {
    const ClassInfo* info = classOf(object);
    const ValueMethod* method = info ? info->findValueMethod(selector) : nullptr;
    if (!method)
        return runtimeError(kUnknownSelector,
                            "class " + object.className() + " has no method \"" + selector + "\"");
    return (*method)(object, argument);
}

bool ClassRegistry::classRespondsToSelector(const std::string& className, const std::string& selector) const {
    const ClassInfo* info = classNamed(className);
    return info && info->findClassMethod(selector);
}

std::optional<Object> ClassRegistry::performClassMethod(const std::string& className,
                                                        const std::string& selector, const Object& argument,
                                                        ErrorPtr* error) const {
    const ClassInfo* info = classNamed(className);
    const ClassMethod* method = info ? info->findClassMethod(selector) : nullptr;
    auto fail = [&](RuntimeErrorCode code, std::string description) -> std::optional<Object> {
        if (error)
            *error = runtimeError(code, std::move(description));
        return std::nullopt;
    };
    // An unknown class ends up here too, as kUnknownSelector rather than kUnknownClass. So does an
    // empty entry from classSelector(), although classRespondsToSelector() is true for it.
    if (!method || !*method)
        return fail(kUnknownSelector, "class " + className + " has no class method \"" + selector + "\"");
    std::optional<Object> result = (*method)(argument);
    // ClassBuilder's class methods return none when the argument does not convert, so an empty
    // result is reported as a wrong type.
    if (!result)
        return fail(kWrongValueType, "wrong value type for \"" + selector + "\" of class " + className);
    return result;
}

std::string RuntimeObject::className() const {
    const ClassInfo* info = ClassRegistry::shared().classOf(*this);
    return info ? info->name : std::string();
}

bool RuntimeObject::respondsToSelector(const std::string& selector) const {
    return ClassRegistry::shared().respondsToSelector(*this, selector);
}

} // namespace foundation
