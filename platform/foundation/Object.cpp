#include "platform/foundation/Object.h"

namespace foundation {

namespace {
const std::vector<Object> kNoObjects;
const std::vector<Dictionary::Entry> kNoEntries;
} // namespace

Array::Array(std::initializer_list<Object> items) : Array(std::vector<Object>(items)) {}

Array::Array(std::vector<Object> items) : items_(std::make_shared<std::vector<Object>>(std::move(items))) {}

std::vector<Object>::const_iterator Array::begin() const { return items_ ? items_->cbegin() : kNoObjects.cbegin(); }

std::vector<Object>::const_iterator Array::end() const { return items_ ? items_->cend() : kNoObjects.cend(); }

std::vector<Object>& Array::mutableItems() {
    if (!items_)
        items_ = std::make_shared<std::vector<Object>>();
    else if (items_.use_count() > 1)
        items_ = std::make_shared<std::vector<Object>>(*items_);
    return *items_;
}

void Array::push_back(Object object) { mutableItems().push_back(std::move(object)); }

void Array::reserve(std::size_t count) { mutableItems().reserve(count); }

bool Array::operator==(const Array& other) const {
    if (items_ == other.items_)
        return true;
    if (size() != other.size())
        return false;
    for (std::size_t i = 0; i < size(); ++i) {
        if (!((*this)[i] == other[i]))
            return false;
    }
    return true;
}

Dictionary::Dictionary(std::initializer_list<Entry> entries) {
    for (const auto& [key, value] : entries)
        set(key, value);
}

const Object* Dictionary::find(std::string_view key) const {
    if (!storage_)
        return nullptr;
    auto found = storage_->index.find(std::string(key));
    return found == storage_->index.end() ? nullptr : &storage_->entries[found->second].second;
}

std::vector<Dictionary::Entry>::const_iterator Dictionary::begin() const {
    return storage_ ? storage_->entries.cbegin() : kNoEntries.cbegin();
}

std::vector<Dictionary::Entry>::const_iterator Dictionary::end() const {
    return storage_ ? storage_->entries.cend() : kNoEntries.cend();
}

Dictionary::Storage& Dictionary::mutableStorage() {
    if (!storage_)
        storage_ = std::make_shared<Storage>();
    else if (storage_.use_count() > 1)
        storage_ = std::make_shared<Storage>(*storage_);
    return *storage_;
}

void Dictionary::set(std::string key, Object value) {
    Storage& storage = mutableStorage();
    auto [position, inserted] = storage.index.try_emplace(key, storage.entries.size());
    if (inserted)
        storage.entries.emplace_back(std::move(key), std::move(value));
    else
        storage.entries[position->second].second = std::move(value);
}

void Dictionary::remove(std::string_view key) {
    if (!contains(key))
        return;
    Storage& storage = mutableStorage();
    auto found = storage.index.find(std::string(key));
    std::size_t removed = found->second;
    storage.index.erase(found);
    storage.entries.erase(storage.entries.begin() + static_cast<std::ptrdiff_t>(removed));
    for (auto& [name, position] : storage.index) {
        if (position > removed)
            --position;
    }
}

void Dictionary::reserve(std::size_t count) {
    Storage& storage = mutableStorage();
    storage.entries.reserve(count);
    storage.index.reserve(count);
}

bool Dictionary::operator==(const Dictionary& other) const {
    if (storage_ == other.storage_)
        return true;
    if (size() != other.size())
        return false;
    for (const auto& [key, value] : *this) {
        const Object* theirs = other.find(key);
        if (!theirs || !(value == *theirs))
            return false;
    }
    return true;
}

const std::string* Object::string() const {
    auto text = std::get_if<std::shared_ptr<const std::string>>(&value_);
    return text ? text->get() : nullptr;
}

const Data* Object::data() const {
    auto bytes = std::get_if<std::shared_ptr<const Data>>(&value_);
    return bytes ? bytes->get() : nullptr;
}

const OtherObject* Object::other() const {
    auto object = std::get_if<std::shared_ptr<const OtherObject>>(&value_);
    return object ? object->get() : nullptr;
}

bool Object::operator==(const Object& other) const {
    if (kind() != other.kind())
        return false;
    switch (kind()) {
    case Kind::Null: return true;
    case Kind::Number: return *number() == *other.number();
    case Kind::String: return *string() == *other.string();
    case Kind::Array: return *array() == *other.array();
    case Kind::Dictionary: return *dictionary() == *other.dictionary();
    case Kind::Data: return *data() == *other.data();
    case Kind::Date: return *date() == *other.date();
    case Kind::Other: return this->other() == other.other();
    }
    return false;
}

} // namespace foundation
