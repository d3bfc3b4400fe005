#pragma once

#include "platform/foundation/Object.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace foundation {

/// Writes the object graph as JSON text, refusing what JSON cannot hold (NaN, infinities, data, dates,
/// texts that are not UTF-8, nesting deeper than kJSONMaxNestingDepth).
class JSONTextWriter {
public:
    /// `options` takes JSONWritingOptions' PrettyPrinted and SortedKeys.
    explicit JSONTextWriter(unsigned options);

    /// Appends `object`'s text; false with errorReason() set when it has no JSON form.
    bool write(const Object& object) { return writeValue(object, 0); }
    /// What was written; the writer keeps no claim on it.
    Data& output();
    /// Why write() failed, as a lowercase phrase.
    const std::string& errorReason() const { return errorReason_; }

private:
    bool fail(std::string reason);

    // The output is sized a little ahead of what is written, so each piece is one copy into room already
    // there; its capacity grows by doubling, and the pages beyond are not touched before they are needed.
    char* room(std::size_t bytes) {
        if (used_ + bytes > out_.size())
            grow(bytes);
        return reinterpret_cast<char*>(out_.data()) + used_;
    }
    void grow(std::size_t bytes);
    void append(std::string_view text) {
        std::memcpy(room(text.size()), text.data(), text.size());
        used_ += text.size();
    }
    void append(char c) {
        *room(1) = c;
        ++used_;
    }
    void newLine(std::size_t depth);

    // After a thirty-second and after a quarter of the `count` items of a long list or map, written from
    // `start` on, the output is reserved for the whole at that pace and a sixteenth more, instead of doubling
    // on (each doubling copies all written so far, onto fresh pages); never for more than eight times what
    // is written, so a list whose first items are far longer than the rest asks for little.
    void forecast(std::size_t start, std::size_t done, std::size_t count) {
        if (count >= kForecastCount && (done == count / 32 || done == count / 4))
            reserveAtPace(start, done, count);
    }
    void reserveAtPace(std::size_t start, std::size_t done, std::size_t count);
    static constexpr std::size_t kForecastCount = 1024;

    bool writeValue(const Object& object, std::size_t depth);
    bool writeNumber(const Number& number);
    /// `text` quoted, with `before` ahead of it and `after` behind it unless they are 0.
    bool writeText(std::string_view text, char before = 0, char after = 0);
    bool writeAnyText(std::string_view text, char before, char after);
    char* writeEscape(char* out, unsigned char c, std::size_t left);
    bool checkDepth(std::size_t depth);
    bool writeArray(const Array& array, std::size_t depth);
    bool writeDictionary(const Dictionary& dictionary, std::size_t depth);
    bool writeEntry(Dictionary::EntryRef entry, bool first, std::size_t depth);

    bool pretty_;
    bool sorted_;
    Data out_;
    std::size_t used_ = 0;
    std::string errorReason_;
};

} // namespace foundation
