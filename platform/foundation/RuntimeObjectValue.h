#pragma once

#include "platform/foundation/Object.h"
#include "platform/foundation/RuntimeObject.h"
#include "platform/foundation/ValueConversion.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace foundation {

/// A runtime object (a station, a view...) carried as a node of the object graph, so that a list of them
/// can be read and set by key.
class RuntimeObjectValue : public OtherObject {
public:
    explicit RuntimeObjectValue(std::shared_ptr<RuntimeObject> object) : object_(std::move(object)) {}

    const std::shared_ptr<RuntimeObject>& object() const { return object_; }
    std::string className() const override { return object_ ? object_->className() : std::string(); }

private:
    std::shared_ptr<RuntimeObject> object_;
};

/// A list of runtime objects of class T, as a list of RuntimeObjectValue nodes; the list is a copy, its
/// elements the same objects.
template <typename T> struct ValueConversion<std::vector<std::shared_ptr<T>>> {
    static std::optional<std::vector<std::shared_ptr<T>>> fromObject(const Object& object) {
        const Array* array = object.array();
        if (!array)
            return std::nullopt;
        std::vector<std::shared_ptr<T>> items;
        items.reserve(array->size());
        for (std::size_t index = 0; index < array->size(); ++index) {
            const auto* value = dynamic_cast<const RuntimeObjectValue*>((*array)[index].other());
            std::shared_ptr<T> item = value ? std::dynamic_pointer_cast<T>(value->object()) : nullptr;
            if (!item)
                return std::nullopt;
            items.push_back(std::move(item));
        }
        return items;
    }
    static Object toObject(const std::vector<std::shared_ptr<T>>& items) {
        std::vector<Object> objects;
        objects.reserve(items.size());
        for (const std::shared_ptr<T>& item : items)
            objects.emplace_back(
                std::shared_ptr<const OtherObject>(std::make_shared<RuntimeObjectValue>(item)));
        return Object(Array(std::move(objects)));
    }
};

} // namespace foundation
