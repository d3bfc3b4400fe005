#pragma once

#include "platform/foundation/Object.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace foundation {

/// Containers may nest this deep in JSON text we read or write; deeper documents are refused.
inline constexpr std::size_t kJSONMaxNestingDepth = 1024;

/// A strict, byte-at-a-time JSON reader that builds the object graph and pinpoints the first fault. It is the
/// slow path behind JSONSerialization: it runs when the fast parser refuses a text, to accept the integers
/// too wide for it and to say where and why the others fail.
class JSONTextReader {
public:
    explicit JSONTextReader(std::string_view text) : text_(text) {}

    /// The whole text as one value, or none with errorOffset() and errorReason() set.
    std::optional<Object> read();

    /// Byte offset (from 0) of the fault.
    std::size_t errorOffset() const { return errorOffset_; }
    /// What is wrong there, as a lowercase phrase.
    const std::string& errorReason() const { return errorReason_; }

private:
    std::optional<Object> readValue(std::size_t depth);
    std::optional<Object> readArray(std::size_t depth);
    std::optional<Object> readDictionary(std::size_t depth);
    std::optional<std::string> readText();
    std::optional<Object> readNumber();
    std::optional<Object> readLiteral();
    bool readEscape(std::string& out);
    bool readUnicodeEscape(std::string& out);
    bool readHex4(unsigned& value);
    bool copyUTF8Sequence(std::string& out);

    void skipWhiteSpace();
    bool atEnd() const { return position_ >= text_.size(); }
    unsigned char peek() const { return static_cast<unsigned char>(text_[position_]); }
    bool fail(std::size_t offset, std::string reason);
    bool failUnexpected(std::string_view expected);

    std::string_view text_;
    std::size_t position_ = 0;
    std::size_t errorOffset_ = 0;
    std::string errorReason_;
};

} // namespace foundation
