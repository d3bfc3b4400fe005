#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/Object.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// What the readers of a storyboard or nib document's parts share.
namespace ui::storyboard {

/// `"name"`, as the document's names appear in errors.
std::string quoted(const std::string& text);

/// A kStoryboardMalformed error: "context: problem".
foundation::ErrorPtr malformed(const std::string& context, const std::string& problem);

/// Reads the fields of one JSON map, rejecting fields it does not know (a misspelt field would
/// otherwise be dropped without a word). `what` names the map in errors ("a segue").
class Fields {
public:
    Fields(const foundation::Object& object, std::string context, std::string what);

    foundation::ErrorPtr check(std::initializer_list<const char*> known) const;
    const foundation::Object* find(const char* key) const;
    foundation::ErrorPtr text(const char* key, std::string& out, bool required) const;
    /// An empty list when the field is missing.
    foundation::ErrorPtr list(const char* key, const foundation::Array*& out) const;
    /// The "attributes" map, by key.
    foundation::ErrorPtr attributes(std::vector<std::pair<std::string, foundation::Object>>& out) const;

private:
    const foundation::Dictionary* map_;
    std::string context_;
    std::string what_;
};

/// Reads every element of the list `key` of `fields` (none when it is missing) with
/// `read(element, node)`, appending the nodes to `out`; stops at the first error.
template <typename Node, typename Read>
foundation::ErrorPtr readEach(const Fields& fields, const char* key, std::vector<Node>& out, Read read) {
    const foundation::Array* list = nullptr;
    if (foundation::ErrorPtr error = fields.list(key, list))
        return error;
    for (const foundation::Object& element : *list) {
        Node node;
        if (foundation::ErrorPtr error = read(element, node))
            return error;
        out.push_back(std::move(node));
    }
    return nullptr;
}

} // namespace ui::storyboard
