#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/RuntimeObject.h"
#include "platform/foundation/ValueConversion.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace foundation {

inline constexpr const char* kRuntimeErrorDomain = "ZemoRuntimeErrorDomain";

/// Error codes of kRuntimeErrorDomain.
enum RuntimeErrorCode : std::int64_t {
    kUnknownClass = 1,
    kUnknownKey = 2,
    kWrongValueType = 3,
    kUnknownSelector = 4,
};

using RuntimeObjectPtr = std::shared_ptr<RuntimeObject>;

/// One property reachable by key: a value property (numbers, texts, colours...) or an object reference
/// (outlets, delegates). Either half may be missing.
struct PropertyInfo {
    std::function<ErrorPtr(RuntimeObject&, const Object&)> setValue;
    std::function<std::optional<Object>(const RuntimeObject&)> getValue;
    std::function<ErrorPtr(RuntimeObject&, const RuntimeObjectPtr&)> setObject;
    std::function<RuntimeObjectPtr(const RuntimeObject&)> getObject;
};

/// An action or method called by name with a sender (target-action, selectors named in documents).
using Method = std::function<void(RuntimeObject& self, const RuntimeObjectPtr& sender)>;
/// A method called by name with one value (a text, a number...); an error when the value has the wrong type.
using ValueMethod = std::function<ErrorPtr(RuntimeObject& self, const Object& argument)>;
/// An operation of the class itself, given one value and giving one back; none for a value of the wrong type.
using ClassMethod = std::function<std::optional<Object>(const Object& argument)>;

/// What the registry knows of one class.
struct ClassInfo {
    std::string name;
    const ClassInfo* superclass = nullptr;
    std::function<RuntimeObjectPtr()> factory;
    std::unordered_map<std::string, PropertyInfo> properties;
    /// Selectors the class answers to; a method may be empty when it is only answered to, not called.
    std::unordered_map<std::string, Method> methods;
    std::unordered_map<std::string, ValueMethod> valueMethods;
    /// Operations of the class itself; one may be empty when it takes closures, which cannot travel as
    /// values.
    std::unordered_map<std::string, ClassMethod> classMethods;

    const PropertyInfo* findProperty(const std::string& key) const;
    const Method* findMethod(const std::string& selector) const;
    const ValueMethod* findValueMethod(const std::string& selector) const;
    const ClassMethod* findClassMethod(const std::string& selector) const;
    bool isKindOf(const std::string& className) const;
};

/// The process-wide class registry: classes by name with a factory, their properties by key and their
/// selectors. Modules register their classes from an explicit `register...Classes()` call so that no
/// registration depends on static initialisation order or on the linker keeping an object file.
class ClassRegistry {
public:
    static ClassRegistry& shared();

    /// Adds (or replaces) a class. `superclassName` must be registered already ("" for a root class).
    ClassInfo& registerClass(const std::string& name, const std::string& superclassName, std::type_index type,
                             std::function<RuntimeObjectPtr()> factory);

    const ClassInfo* classNamed(const std::string& name) const;
    const ClassInfo* classOf(const RuntimeObject& object) const;

    /// A new object of the named class; none with an error when the class is unknown or abstract.
    RuntimeObjectPtr create(const std::string& name, ErrorPtr* error = nullptr) const;

    ErrorPtr setValueForKey(RuntimeObject& object, const std::string& key, const Object& value) const;
    std::optional<Object> valueForKey(const RuntimeObject& object, const std::string& key) const;
    ErrorPtr setObjectForKey(RuntimeObject& object, const std::string& key,
                             const RuntimeObjectPtr& value) const;
    RuntimeObjectPtr objectForKey(const RuntimeObject& object, const std::string& key) const;

    bool respondsToSelector(const RuntimeObject& object, const std::string& selector) const;
    /// Calls a registered method; an error when the class has none under that selector.
    ErrorPtr perform(RuntimeObject& object, const std::string& selector,
                     const RuntimeObjectPtr& sender) const;
    /// Calls a registered method that takes one value.
    ErrorPtr performWithValue(RuntimeObject& object, const std::string& selector,
                              const Object& argument) const;

    bool classRespondsToSelector(const std::string& className, const std::string& selector) const;
    /// Calls an operation of the named class; an error when there is none or the value has the wrong type.
    std::optional<Object> performClassMethod(const std::string& className, const std::string& selector,
                                             const Object& argument, ErrorPtr* error = nullptr) const;

private:
    ClassRegistry() = default;

    mutable std::mutex mutex_;
    std::unordered_map<std::string, std::unique_ptr<ClassInfo>> classes_;
    std::unordered_map<std::type_index, const ClassInfo*> byType_;
};

/// Typed registration: `ClassBuilder<MotionView>("MotionView", "UIView").property<float>("force", ...)`.
template <typename C> class ClassBuilder {
public:
    /// Registers C with a default factory when C is default-constructible.
    ClassBuilder(const std::string& name, const std::string& superclassName)
        : info_(ClassRegistry::shared().registerClass(name, superclassName, typeid(C), defaultFactory())) {}
    ClassBuilder(const std::string& name, const std::string& superclassName,
                 std::function<RuntimeObjectPtr()> factory)
        : info_(ClassRegistry::shared().registerClass(name, superclassName, typeid(C), std::move(factory))) {}

    /// A value property; also answers to the selector "set<Key>:".
    template <typename T, typename Set, typename Get>
    ClassBuilder& property(const std::string& key, Set set, Get get) {
        PropertyInfo property;
        std::string className = info_.name;
        property.setValue = [set, key, className](RuntimeObject& object, const Object& value) -> ErrorPtr {
            std::optional<T> converted = ValueConversion<T>::fromObject(value);
            if (!converted)
                return wrongValueType(className, key);
            set(static_cast<C&>(object), *converted);
            return nullptr;
        };
        property.getValue = [get](const RuntimeObject& object) -> std::optional<Object> {
            return ValueConversion<T>::toObject(get(static_cast<const C&>(object)));
        };
        addProperty(key, std::move(property));
        return *this;
    }

    /// An object reference (outlet, delegate) of type T, held as the setter decides (outlets weakly).
    template <typename T, typename Set> ClassBuilder& outlet(const std::string& key, Set set) {
        PropertyInfo property;
        std::string className = info_.name;
        property.setObject = [set, key, className](RuntimeObject& object,
                                                   const RuntimeObjectPtr& value) -> ErrorPtr {
            auto typed = std::dynamic_pointer_cast<T>(value);
            if (value && !typed)
                return wrongValueType(className, key);
            set(static_cast<C&>(object), typed);
            return nullptr;
        };
        addProperty(key, std::move(property));
        return *this;
    }

    /// An action or method called by selector with a sender.
    template <typename Call> ClassBuilder& method(const std::string& selector, Call call) {
        info_.methods[selector] = [call](RuntimeObject& object, const RuntimeObjectPtr& sender) {
            call(static_cast<C&>(object), sender);
        };
        return *this;
    }

    /// A method called by selector with one value of type T.
    template <typename T, typename Call>
    ClassBuilder& methodWithValue(const std::string& selector, Call call) {
        std::string className = info_.name;
        info_.valueMethods[selector] = [call, selector, className](RuntimeObject& object,
                                                                   const Object& argument) -> ErrorPtr {
            std::optional<T> converted = ValueConversion<T>::fromObject(argument);
            if (!converted)
                return wrongValueType(className, selector);
            call(static_cast<C&>(object), *converted);
            return nullptr;
        };
        info_.methods.try_emplace(selector);
        return *this;
    }

    /// A selector the class answers to without being called through the registry.
    ClassBuilder& selector(const std::string& selector) {
        info_.methods.try_emplace(selector);
        return *this;
    }

    /// An operation of the class itself taking a T and giving an R.
    template <typename T, typename R, typename Call>
    ClassBuilder& classMethod(const std::string& selector, Call call) {
        info_.classMethods[selector] = [call](const Object& argument) -> std::optional<Object> {
            std::optional<T> converted = ValueConversion<T>::fromObject(argument);
            if (!converted)
                return std::nullopt;
            return ValueConversion<R>::toObject(call(*converted));
        };
        return *this;
    }

    /// An operation of the class itself that takes closures: answered to, called natively only.
    ClassBuilder& classSelector(const std::string& selector) {
        info_.classMethods.try_emplace(selector);
        return *this;
    }

private:
    static std::function<RuntimeObjectPtr()> defaultFactory() {
        if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>)
            return [] { return std::make_shared<C>(); };
        else
            return {};
    }
    static ErrorPtr wrongValueType(const std::string& className, const std::string& key) {
        return Error::make(kRuntimeErrorDomain, kWrongValueType,
                           "wrong value type for key \"" + key + "\" of class " + className);
    }
    static std::string setterName(const std::string& key) {
        std::string name = "set" + key + ":";
        if (!key.empty() && key[0] >= 'a' && key[0] <= 'z')
            name[3] = static_cast<char>(key[0] - 'a' + 'A');
        return name;
    }
    void addProperty(const std::string& key, PropertyInfo property) {
        info_.properties[key] = std::move(property);
        info_.methods.try_emplace(key);
        info_.methods.try_emplace(setterName(key));
    }

    ClassInfo& info_;
};

} // namespace foundation
