/*
 * Compares and advances positions within a JSON value. The five operators all go through
 * compare(), whose extra outcome Unrelated makes the order partial: positions of different kinds
 * satisfy none of them. Stepping keeps the kind, so a position stays comparable with its
 * successor.
 */
#include "json/JSONIndex.h"

namespace json {

namespace {

enum class Order { Unrelated, Before, Same, After };

// An absent position counts as before every present one.
template <typename T> Order compareOptional(const std::optional<T>& left, const std::optional<T>& right) {
    if (!left && !right)
        return Order::Same;
    if (!left)
        return Order::Before;
    if (!right)
        return Order::After;
    if (*left == *right)
        return Order::Same;
    return *left < *right ? Order::Before : Order::After;
}

Order compare(const JSONIndex& left, const JSONIndex& right) {
    if (left.type() != right.type())
        return Order::Unrelated;
    switch (left.type()) {
    case Type::Array:
        return compareOptional(left.arrayIndex(), right.arrayIndex());
    case Type::Dictionary:
        return compareOptional(left.dictionaryIndex(), right.dictionaryIndex());
    // Other kinds carry no place to compare, so two positions of the same such kind are equal.
    default:
        return Order::Same;
    }
}

} // namespace

JSONIndex JSONIndex::successor() const {
    switch (type_) {
    case Type::Array:
        // An absent index counts as -1, so its successor is 0, just as 4 leads to 5.
        return arrayPosition(arrayIndex_.value_or(-1) + 1);
    case Type::Dictionary:
        return dictionaryPosition(dictionaryIndex_ ? *dictionaryIndex_ + 1 : 0);
    default:
        // This position is its own successor; a loop waiting for ++ to change it would not end.
        return unknownPosition();
    }
}

JSONIndex& JSONIndex::operator++() {
    *this = successor();
    return *this;
}

bool operator==(const JSONIndex& left, const JSONIndex& right) {
    return compare(left, right) == Order::Same;
}

bool operator<(const JSONIndex& left, const JSONIndex& right) {
    return compare(left, right) == Order::Before;
}

// Not the negation of operator>, which would turn true for unrelated kinds.
bool operator<=(const JSONIndex& left, const JSONIndex& right) {
    Order order = compare(left, right);
    return order == Order::Before || order == Order::Same;
}

bool operator>=(const JSONIndex& left, const JSONIndex& right) {
    Order order = compare(left, right);
    return order == Order::After || order == Order::Same;
}

bool operator>(const JSONIndex& left, const JSONIndex& right) {
    return compare(left, right) == Order::After;
}

} // namespace json
