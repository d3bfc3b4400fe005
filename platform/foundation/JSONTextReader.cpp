/*
 * Reads JSON text into the object graph by recursive descent, in one pass with a single position.
 * The public read takes one value and refuses anything but white space after it; readValue picks a
 * reader by the first byte, and lists and maps call it back for what they hold. On success a
 * reader leaves position_ just past what it took. Failures pass through fail, which records where
 * and why, and travel up as false or an empty optional.
 */
#include "platform/foundation/JSONTextReader.h"

#include "platform/foundation/StringConversions.h"

#include <charconv>
#include <cstdio>
#include <limits>
#include <system_error>
#include <vector>

namespace foundation {

namespace {

bool isDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

std::string describeByte(unsigned char c) {
    char buffer[16];
    // The range starts at 0x21, so a space shows as "byte 0x20" rather than as a blank between
    // quotes.
    if (c >= 0x21 && c < 0x7F)
        std::snprintf(buffer, sizeof buffer, "'%c'", c);
    else
        std::snprintf(buffer, sizeof buffer, "byte 0x%02X", c);
    return buffer;
}

// The decimal magnitude of a number's first significant digit; tells an underflow from an overflow
// when the conversion reports the value out of range.
long long leadingMagnitude(std::string_view integerDigits, std::string_view fractionDigits,
                           long long exponent) {
    // Leading zeros are passed over, and the digits from the first significant one on are counted:
    // "12" with exponent 400 gives 2 + 400 = 402.
    for (std::size_t i = 0; i < integerDigits.size(); ++i) {
        if (integerDigits[i] != '0')
            return static_cast<long long>(integerDigits.size() - i) + exponent;
    }
    // Here each zero after the point lowers the result: "0.001e-400" has two before the 1, giving
    // -2 - 400 = -402.
    for (std::size_t i = 0; i < fractionDigits.size(); ++i) {
        if (fractionDigits[i] != '0')
            return -static_cast<long long>(i) + exponent;
    }
    // With no significant digit the value is zero, so the result must never look like an overflow.
    return std::numeric_limits<long long>::min();
}

} // namespace

bool JSONTextReader::fail(std::size_t offset, std::string reason) {
    // The first failure wins, as it comes from the innermost reader and has the most exact offset.
    // An empty reason stands for "no failure yet", so every reason passed in must have text. The
    // constant false lets callers fail and return in one statement.
    if (errorReason_.empty()) {
        errorOffset_ = offset;
        errorReason_ = std::move(reason);
    }
    return false;
}

bool JSONTextReader::failUnexpected(std::string_view expected) {
    if (atEnd())
        return fail(position_, "unexpected end of text, expected " + std::string(expected));
    return fail(position_, "unexpected " + describeByte(peek()) + ", expected " + std::string(expected));
}

void JSONTextReader::skipWhiteSpace() {
    while (!atEnd()) {
        unsigned char c = peek();
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            return;
        ++position_;
    }
}

std::optional<Object> JSONTextReader::read() {
    if (text_.empty()) {
        fail(0, "the text is empty");
        return std::nullopt;
    }
    std::optional<Object> value = readValue(0);
    if (!value)
        return std::nullopt;
    // White space may follow the value, but nothing else: "[1] x" is refused at byte 4.
    skipWhiteSpace();
    if (!atEnd()) {
        fail(position_, "unexpected " + describeByte(peek()) + " after the end of the document");
        return std::nullopt;
    }
    return value;
}

std::optional<Object> JSONTextReader::readValue(std::size_t depth) {
    skipWhiteSpace();
    if (atEnd()) {
        failUnexpected("a value");
        return std::nullopt;
    }
    unsigned char c = peek();
    switch (c) {
    case '[':
        // A container counts as one level deeper than the value holding it, so a top-level list is
        // at depth 1 and exactly kJSONMaxNestingDepth levels are accepted.
        return readArray(depth + 1);
    case '{':
        return readDictionary(depth + 1);
    case '"': {
        std::optional<std::string> text = readText();
        if (!text)
            return std::nullopt;
        return Object(std::move(*text));
    }
    case 't':
    case 'f':
    case 'n':
        return readLiteral();
    default:
        if (c == '-' || isDigit(c))
            return readNumber();
        failUnexpected("a value");
        return std::nullopt;
    }
}

std::optional<Object> JSONTextReader::readArray(std::size_t depth) {
    // Each level of nesting takes stack frames here and in readValue, so this limit bounds the
    // recursion. It is tested before the bracket is consumed, which makes the reported offset that
    // of the bracket.
    if (depth > kJSONMaxNestingDepth) {
        fail(position_,
             "lists and maps nest deeper than " + std::to_string(kJSONMaxNestingDepth) + " levels");
        return std::nullopt;
    }
    ++position_;
    std::vector<Object> items;
    skipWhiteSpace();
    // The empty list is handled only here, before the loop. After a comma the loop insists on a
    // value, so "[1,]" fails at the ']' instead of ending the list.
    if (!atEnd() && peek() == ']') {
        ++position_;
        return Object(Array(std::move(items)));
    }
    while (true) {
        std::optional<Object> item = readValue(depth);
        if (!item)
            return std::nullopt;
        items.push_back(std::move(*item));
        skipWhiteSpace();
        if (!atEnd() && peek() == ',') {
            ++position_;
            continue;
        }
        if (!atEnd() && peek() == ']') {
            ++position_;
            return Object(Array(std::move(items)));
        }
        failUnexpected("',' or ']' in a list");
        return std::nullopt;
    }
}

std::optional<Object> JSONTextReader::readDictionary(std::size_t depth) {
    if (depth > kJSONMaxNestingDepth) {
        fail(position_,
             "lists and maps nest deeper than " + std::to_string(kJSONMaxNestingDepth) + " levels");
        return std::nullopt;
    }
    ++position_;
    Dictionary dictionary;
    skipWhiteSpace();
    if (!atEnd() && peek() == '}') {
        ++position_;
        return Object(std::move(dictionary));
    }
    while (true) {
        skipWhiteSpace();
        // This is reached after '{' and after each comma, so a comma before the closing brace is
        // refused too.
        if (atEnd() || peek() != '"') {
            failUnexpected("a key in double quotes");
            return std::nullopt;
        }
        std::optional<std::string> key = readText();
        if (!key)
            return std::nullopt;
        skipWhiteSpace();
        if (atEnd() || peek() != ':') {
            failUnexpected("':' after a key");
            return std::nullopt;
        }
        ++position_;
        std::optional<Object> value = readValue(depth);
        if (!value)
            return std::nullopt;
        dictionary.set(std::move(*key), std::move(*value));
        skipWhiteSpace();
        if (!atEnd() && peek() == ',') {
            ++position_;
            continue;
        }
        if (!atEnd() && peek() == '}') {
            ++position_;
            return Object(std::move(dictionary));
        }
        failUnexpected("',' or '}' in a map");
        return std::nullopt;
    }
}

std::optional<std::string> JSONTextReader::readText() {
    // Keeps the offset of the opening quote, for the failure at the end of this method.
    std::size_t start = position_++;
    std::string out;
    while (!atEnd()) {
        std::size_t run = position_;
        // Plain ASCII is gathered into a run and appended in one go. The run stops at a quote, a
        // backslash, a control character or a byte from 0x80 up; the last three are handled below,
        // where each branch either moves on or fails, so the loop cannot stall.
        while (!atEnd() && peek() >= 0x20 && peek() < 0x80 && peek() != '"' && peek() != '\\')
            ++position_;
        out.append(text_.substr(run, position_ - run));
        if (atEnd())
            break;
        unsigned char c = peek();
        if (c == '"') {
            ++position_;
            return out;
        }
        bool ok = true;
        if (c == '\\')
            ok = readEscape(out);
        else if (c < 0x20)
            ok = fail(position_, "unescaped control character " + describeByte(c) + " in a text");
        else
            ok = copyUTF8Sequence(out);
        if (!ok)
            return std::nullopt;
    }
    // Reached when the input runs out before the closing quote. The opening quote is reported,
    // since the end of the text would say little about which one was left open.
    fail(start, "the text starting here is not closed with '\"'");
    return std::nullopt;
}

bool JSONTextReader::readEscape(std::string& out) {
    std::size_t start = position_++;
    if (atEnd())
        return fail(start, "unfinished escape sequence");
    char c = static_cast<char>(peek());
    ++position_;
    switch (c) {
    case '"':
        out.push_back('"');
        return true;
    case '\\':
        out.push_back('\\');
        return true;
    case '/':
        out.push_back('/');
        return true;
    case 'b':
        out.push_back('\b');
        return true;
    case 'f':
        out.push_back('\f');
        return true;
    case 'n':
        out.push_back('\n');
        return true;
    case 'r':
        out.push_back('\r');
        return true;
    case 't':
        out.push_back('\t');
        return true;
    case 'u':
        // Goes back to the backslash, because readUnicodeEscape skips both bytes of the prefix
        // itself and reports its failures at the place where it starts.
        position_ = start;
        return readUnicodeEscape(out);
    default:
        return fail(start, "invalid escape sequence '\\" + std::string(1, c) + "'");
    }
}

// Takes exactly four digits of either case, shifting the value by one digit each time: "00E9" goes
// 0, 0, 14, 233. On failure the position is left at the offending byte, so callers report their
// own saved offset.
bool JSONTextReader::readHex4(unsigned& value) {
    value = 0;
    for (int i = 0; i < 4; ++i, ++position_) {
        if (atEnd())
            return false;
        unsigned char c = peek();
        unsigned digit = 0;
        if (isDigit(c))
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        value = value * 16 + digit;
    }
    return true;
}

bool JSONTextReader::readUnicodeEscape(std::string& out) {
    std::size_t start = position_;
    position_ += 2; // "\u"
    unsigned unit = 0;
    if (!readHex4(unit))
        return fail(start, "a \\u escape needs four hexadecimal digits");
    if (unit >= 0xDC00 && unit <= 0xDFFF)
        return fail(start, "a \\u escape holds a low surrogate without a high one");
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        // A high surrogate means something only with a low one right behind it. At the end of the
        // text substr gives a shorter view, so the comparison simply fails.
        if (text_.substr(position_, 2) != "\\u")
            return fail(start, "a \\u escape holds a high surrogate without a low one");
        position_ += 2;
        unsigned low = 0;
        if (!readHex4(low) || low < 0xDC00 || low > 0xDFFF)
            return fail(start, "a \\u escape holds a high surrogate without a low one");
        // Each half carries ten bits, offset by 0x10000. For D83D and DE00 that is 0x10000 + (0x3D
        // << 10) + 0x200 = 0x1F600.
        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
    }
    StringConversions::appendUTF8(out, unit);
    return true;
}

bool JSONTextReader::copyUTF8Sequence(std::string& out) {
    unsigned char lead = peek();
    std::size_t length = 0;
    // Four lead bytes narrow this range. After E0 and F0 a lower second byte would be an overlong
    // form; after ED a higher one would encode a surrogate, and after F4 a code point above
    // U+10FFFF. So ED A0 80 is refused although its bytes have the general shape of a sequence.
    unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return fail(position_, "invalid UTF-8 (" + describeByte(lead) + ")");
    }
    // Must come before the loop, which indexes up to length - 1 bytes past the lead without
    // checking again.
    if (position_ + length > text_.size())
        return fail(position_, "invalid UTF-8 (sequence cut short)");
    for (std::size_t i = 1; i < length; ++i) {
        auto c = static_cast<unsigned char>(text_[position_ + i]);
        unsigned char min = i == 1 ? low : 0x80;
        unsigned char max = i == 1 ? high : 0xBF;
        if (c < min || c > max)
            return fail(position_,
                        "invalid UTF-8 (" + describeByte(lead) + " followed by " + describeByte(c) + ")");
    }
    // The bytes are copied unchanged, and the position moves only now that the whole sequence has
    // passed, so the failures above point at its lead byte.
    out.append(text_.substr(position_, length));
    position_ += length;
    return true;
}

std::optional<Object> JSONTextReader::readLiteral() {
    static constexpr std::string_view kWords[] = {"true", "false", "null"};
    for (std::string_view word : kWords) {
        // Only the word itself is compared, not what follows it. In "nullx" the null is accepted
        // here and the x is refused by the caller, which expects a separator, a closing bracket or
        // the end.
        if (text_.substr(position_, word.size()) == word) {
            position_ += word.size();
            if (word == "null")
                return Object();
            return Object(Number::withBool(word == "true"));
        }
    }
    fail(position_, "invalid word, expected true, false or null");
    return std::nullopt;
}

std::optional<Object> JSONTextReader::readNumber() {
    std::size_t start = position_;
    bool negative = peek() == '-';
    if (negative)
        ++position_;
    auto digitsFrom = [this](std::size_t from) { return text_.substr(from, position_ - from); };
    auto skipDigits = [this] {
        while (!atEnd() && isDigit(peek()))
            ++position_;
    };
    auto invalid = [this, start](const char* what) {
        fail(start, std::string("invalid number: ") + what);
        return std::nullopt;
    };

    std::size_t integerStart = position_;
    if (atEnd() || !isDigit(peek()))
        return invalid("no digit after '-'");
    // A zero must be the whole integer part: 0, 0.5 and 0e1 pass, 01 does not.
    if (peek() == '0') {
        ++position_;
        if (!atEnd() && isDigit(peek()))
            return invalid("leading zero");
    } else {
        skipDigits();
    }
    std::string_view integerDigits = digitsFrom(integerStart);

    std::string_view fractionDigits;
    // A point or an exponent makes the number a double, even when its value is whole, as in 1.0 or
    // 1e2.
    bool isInteger = true;
    if (!atEnd() && peek() == '.') {
        isInteger = false;
        std::size_t fractionStart = ++position_;
        skipDigits();
        fractionDigits = digitsFrom(fractionStart);
        if (fractionDigits.empty())
            return invalid("no digit after '.'");
    }
    long long exponent = 0;
    if (!atEnd() && (peek() == 'e' || peek() == 'E')) {
        isInteger = false;
        ++position_;
        bool negativeExponent = false;
        if (!atEnd() && (peek() == '+' || peek() == '-'))
            negativeExponent = text_[position_++] == '-';
        std::size_t exponentStart = position_;
        skipDigits();
        std::string_view exponentDigits = digitsFrom(exponentStart);
        if (exponentDigits.empty())
            return invalid("no digit in the exponent");
        // Stops growing once past 100000000, so it peaks at 1000000009 and an exponent of any
        // length cannot overflow. Later digits are still consumed, and a value that large has long
        // decided between overflow and underflow for ordinary digit counts.
        for (char digit : exponentDigits)
            exponent = exponent > 100000000 ? exponent : exponent * 10 + (digit - '0');
        if (negativeExponent)
            exponent = -exponent;
    }

    const char* first = text_.data() + start;
    const char* last = text_.data() + position_;
    // Tries the narrowest fit first: 9223372036854775807 stays signed, 9223372036854775808 becomes
    // unsigned, and 18446744073709551616 fits neither and goes on to be read as a double, which
    // may round it.
    if (isInteger) {
        std::int64_t signedValue = 0;
        if (std::from_chars(first, last, signedValue).ec == std::errc())
            return Object(Number::withLongLong(signedValue));
        std::uint64_t unsignedValue = 0;
        if (!negative && std::from_chars(first, last, unsignedValue).ec == std::errc())
            return Object(Number::withUnsignedLongLong(unsignedValue));
    }
    double value = 0;
    std::from_chars_result converted = std::from_chars(first, last, value);
    // The conversion reports too large and too small alike and leaves value untouched, so the
    // magnitude decides: 1e400 gives 401 and is refused, while -1e-400 gives -399 and becomes
    // -0.0, keeping its sign.
    if (converted.ec == std::errc::result_out_of_range) {
        if (leadingMagnitude(integerDigits, fractionDigits, exponent) > 0)
            return invalid("out of the range of a double");
        value = negative ? -0.0 : 0.0;
    } else if (converted.ec != std::errc()) {
        return invalid("unreadable");
    }
    return Object(Number::withDouble(value));
}

} // namespace foundation
