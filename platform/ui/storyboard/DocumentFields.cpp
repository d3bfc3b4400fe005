/*
 * Gives the document readers one way to read a JSON map and to word their errors. A reader makes a
 * Fields, calls check() to refuse a value that is no map or has unknown fields, and then fetches
 * each field with a getter that tests its type.
 */
#include "platform/ui/storyboard/DocumentFields.h"

#include "platform/ui/controllers/StoryboardErrors.h"

namespace ui::storyboard {

using foundation::ErrorPtr;
using foundation::Object;

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

ErrorPtr malformed(const std::string& context, const std::string& problem) {
    return storyboardError(kStoryboardMalformed, context + ": " + problem);
}

// The map is held by pointer and not copied, so `object` has to outlive the Fields. The pointer is
// null when the object is no map.
Fields::Fields(const Object& object, std::string context, std::string what)
    : map_(object.dictionary()), context_(std::move(context)), what_(std::move(what)) {}

ErrorPtr Fields::check(std::initializer_list<const char*> known) const {
    if (!map_)
        return malformed(context_, what_ + " must be a map");
    for (const auto& [key, value] : *map_) {
        bool isKnown = false;
        for (const char* name : known)
            isKnown = isKnown || key == name;
        if (!isKnown)
            return malformed(context_, "unknown field " + quoted(key) + " in " + what_);
    }
    return nullptr;
}

// A null map acts like an empty one, so the getters need no test of their own.
const Object* Fields::find(const char* key) const {
    return map_ ? map_->find(key) : nullptr;
}

// `out` keeps its value when an optional field is missing, which lets a caller set a default
// first. An optional text may be empty; a required one may not.
ErrorPtr Fields::text(const char* key, std::string& out, bool required) const {
    const Object* value = find(key);
    if (!value)
        return required ? malformed(context_, what_ + " needs " + quoted(key)) : nullptr;
    if (!value->string())
        return malformed(context_, quoted(key) + " of " + what_ + " must be a text");
    out = *value->string();
    if (required && out.empty())
        return malformed(context_, quoted(key) + " of " + what_ + " must not be empty");
    return nullptr;
}

ErrorPtr Fields::list(const char* key, const foundation::Array*& out) const {
    // `out` points to this shared list before anything can fail, so callers can loop over a
    // missing field without a null test.
    static const foundation::Array empty;
    out = &empty;
    const Object* value = find(key);
    if (!value)
        return nullptr;
    if (!value->array())
        return malformed(context_, quoted(key) + " of " + what_ + " must be a list");
    out = value->array();
    return nullptr;
}

ErrorPtr Fields::attributes(std::vector<std::pair<std::string, Object>>& out) const {
    const Object* value = find("attributes");
    if (!value)
        return nullptr;
    if (!value->dictionary())
        return malformed(context_, "\"attributes\" of " + what_ + " must be a map");
    // Entries are appended; what `out` already holds stays.
    for (const auto& [key, attribute] : *value->dictionary())
        out.emplace_back(key, attribute);
    return nullptr;
}

} // namespace ui::storyboard
