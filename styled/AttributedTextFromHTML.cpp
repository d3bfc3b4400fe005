/*
 * Turns a string of HTML into styled text in one forward pass, without building a document tree.
 * The main loop hands each piece to the text or the tag handler, and both return the index where
 * reading goes on. Visible characters gather in pending_ under the style on top of stack_; before
 * that style changes, flush must move them to out_ and note their range in runs_. White space is
 * remembered when met and written when a visible character follows, which collapses it. The noted
 * attributes go onto the finished string at the end.
 */
#include "styled/AttributedTextFromHTML.h"

#include "styled/ColorHelpers.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <string>
#include <utility>
#include <vector>

namespace styled {

namespace {

// The HTML defaults of the platform's importer.
constexpr const char* kDefaultFamily = "Times";
constexpr float kDefaultSize = 12;
// Deeper nesting keeps its text but stops changing the style.
constexpr std::size_t kMaxDepth = 64;
// From "&" to ";" inclusive at most, as in "&#x10FFFF;".
constexpr std::size_t kLongestReference = 10;
constexpr std::array<float, 7> kFontSizes{10, 13, 16, 18, 24, 32, 48};
// h1 to h6 in order; the digit minus '1' is the index, so h2 gives 18.
constexpr std::array<float, 6> kHeadingSizes{24, 18, 14, 12, 10, 8};

// A complete style, not a difference from the parent: a new element starts as a copy of the
// current top entry, so dropping it brings the outer style back. The bottom entry keeps an empty
// tag, which no end tag matches.
struct Style {
    std::string tag;
    ui::Font font{kDefaultFamily, kDefaultSize, ui::FontWeight::Regular};
    graphics::Color color = graphics::Color::black();
};

// Goes through unsigned char because std::tolower is undefined for negative values, which UTF-8
// bytes can be where char is signed.
std::string lowered(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Zero, surrogates and values above 0x10FFFF are replaced by U+FFFD, so "&#0;" still yields one
// character. For 0xE9 the two-byte branch gives 0xC3 (0xC0 | 3) and 0xA9 (0x80 | 0x29).
void appendUTF8(std::string& out, char32_t code) {
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        code = 0xFFFD;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

/// The character of the reference at the start of `text` ("&amp;", "&#233;", "&#xE9;") and its length;
/// none when it is no reference we know.
std::optional<std::pair<char32_t, std::size_t>> characterReference(std::string_view text) {
    // Only the first few characters can hold the end, so a long run of "&" stays linear.
    const std::size_t end = text.substr(0, kLongestReference + 1).find(';');
    if (end == std::string_view::npos)
        return std::nullopt;
    // For "&#233;" end is 5, name is "#233" and digits is "233", giving code 233 and length 6.
    const std::string_view name = text.substr(1, end - 1);
    if (name.size() > 1 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const std::string_view digits = name.substr(hex ? 2 : 1);
        std::uint32_t code = 0;
        const auto [last, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
        // All of digits must parse. "&#12a;" stops early and a value too large for 32 bits reports
        // an error; in both cases the caller keeps the "&" as plain text.
        if (digits.empty() || error != std::errc() || last != digits.data() + digits.size())
            return std::nullopt;
        return std::pair{static_cast<char32_t>(code), end + 1};
    }
    static constexpr std::array<std::pair<std::string_view, char32_t>, 8> kNamed{{{"amp", U'&'},
                                                                                  {"lt", U'<'},
                                                                                  {"gt", U'>'},
                                                                                  {"quot", U'"'},
                                                                                  {"apos", U'\''},
                                                                                  {"nbsp", U'\u00A0'},
                                                                                  {"copy", U'\u00A9'},
                                                                                  {"euro", U'\u20AC'}}};
    for (const auto& [entity, code] : kNamed) {
        if (name == entity)
            return std::pair{code, end + 1};
    }
    return std::nullopt;
}

/// The value of `name` in a tag's attribute text (quoted or not); none when absent.
std::optional<std::string> attributeValue(std::string_view attributes, std::string_view name) {
    // Reads the attributes from left to right and returns the first match, so the earlier of two
    // duplicates counts. Only the key is lowered, so name must be passed in lower case. An
    // attribute without "=" gives an empty string, not none.
    std::size_t at = 0;
    while (at < attributes.size()) {
        while (at < attributes.size() && (isSpace(attributes[at]) || attributes[at] == '/'))
            ++at;
        const std::size_t nameStart = at;
        while (at < attributes.size() && !isSpace(attributes[at]) && attributes[at] != '=')
            ++at;
        const std::string key = lowered(attributes.substr(nameStart, at - nameStart));
        while (at < attributes.size() && isSpace(attributes[at]))
            ++at;
        std::string value;
        if (at < attributes.size() && attributes[at] == '=') {
            ++at;
            while (at < attributes.size() && isSpace(attributes[at]))
                ++at;
            if (at < attributes.size() && (attributes[at] == '"' || attributes[at] == '\'')) {
                const char quote = attributes[at++];
                // Without a closing quote the value runs to the end, and at then lands one past
                // the size, which the loop condition handles.
                const std::size_t close = std::min(attributes.find(quote, at), attributes.size());
                value = attributes.substr(at, close - at);
                at = close + 1;
            } else {
                const std::size_t valueStart = at;
                while (at < attributes.size() && !isSpace(attributes[at]))
                    ++at;
                value = attributes.substr(valueStart, at - valueStart);
            }
        }
        if (key == name)
            return value;
        if (at == nameStart)
            ++at;
    }
    return std::nullopt;
}

std::optional<graphics::Color> colorNamed(const std::string& text) {
    static constexpr std::array<std::pair<std::string_view, std::uint32_t>, 9> kNames{{{"black", 0x000000},
                                                                                       {"white", 0xFFFFFF},
                                                                                       {"red", 0xFF0000},
                                                                                       {"green", 0x008000},
                                                                                       {"blue", 0x0000FF},
                                                                                       {"yellow", 0xFFFF00},
                                                                                       {"gray", 0x808080},
                                                                                       {"grey", 0x808080},
                                                                                       {"orange", 0xFFA500}}};
    const std::string name = lowered(text);
    for (const auto& [known, rgb] : kNames) {
        if (name == known)
            return colorFromRGBValue(static_cast<std::int32_t>(rgb));
    }
    // Only the six-digit form is read: "#F00" gives none, and the caller keeps the inherited
    // colour. The digits are checked first, so the parse below takes all six and the result is at
    // most 0xFFFFFF, which fits the signed cast.
    if (name.size() == 7 && name[0] == '#' &&
        std::all_of(name.begin() + 1, name.end(), [](unsigned char c) { return std::isxdigit(c); })) {
        std::uint32_t rgb = 0;
        std::from_chars(name.data() + 1, name.data() + name.size(), rgb, 16);
        return colorFromRGBValue(static_cast<std::int32_t>(rgb));
    }
    return std::nullopt;
}

class HTMLImporter {
public:
    ui::AttributedString run(std::string_view html) {
        std::size_t at = 0;
        while (at < html.size()) {
            if (html[at] == '<')
                at = tag(html, at);
            else
                at = text(html, at);
        }
        // Text after the last tag is still in pending_ and would be missing from the result
        // without this call.
        flush();
        ui::AttributedString result(std::move(out_));
        for (const auto& [range, attributes] : runs_)
            result.addAttributes(attributes, range);
        return result;
    }

private:
    const Style& current() const { return stack_.back(); }

    std::size_t text(std::string_view html, std::size_t at) {
        const std::size_t end = std::min(html.find('<', at), html.size());
        if (skippedDepth_ > 0)
            return end;
        for (std::size_t i = at; i < end; ++i) {
            const char c = html[i];
            if (isSpace(c)) {
                pendingSpace_ = true;
                continue;
            }
            beginVisible();
            if (c == '&') {
                if (auto reference = characterReference(html.substr(i, end - i))) {
                    appendUTF8(pending_, reference->first);
                    // The loop's own ++i supplies the last step, so a reference of 6 characters
                    // adds 5 here.
                    i += reference->second - 1;
                    continue;
                }
            }
            pending_ += c;
        }
        return end;
    }

    /// Puts down the collapsed white space before the next visible character.
    void beginVisible() {
        // The space takes the style in force at the next visible character: in "a <b>b</b>" the
        // bold run is " b". At the start of a line it is dropped, and at the end of the document
        // it is never written.
        if (pendingSpace_ && !atLineStart())
            pending_ += ' ';
        pendingSpace_ = false;
    }

    // pending_ holds newer text than out_, so it is looked at first. An empty result counts as a
    // line start, so an opening block adds no blank line.
    bool atLineStart() const {
        const std::string& last = pending_.empty() ? out_ : pending_;
        return last.empty() || last.back() == '\n';
    }

    void lineBreak() {
        pending_ += '\n';
        pendingSpace_ = false;
    }

    /// Ends a block: a line break unless the text already stands at the start of a line.
    void blockBreak() {
        // Neighbouring block edges share one break: "<p>a</p><p>b</p>" gives two lines, with no
        // empty line between them.
        if (!atLineStart())
            lineBreak();
        pendingSpace_ = false;
    }

    std::size_t tag(std::string_view html, std::size_t at) {
        if (html.substr(at, 4) == "<!--") {
            // The search starts after the four opening characters, so their dashes cannot count as
            // the end. An unclosed comment takes the rest of the document with it.
            const std::size_t close = html.find("-->", at + 4);
            return close == std::string_view::npos ? html.size() : close + 3;
        }
        const std::size_t close = nextTagEnd(html, at);
        const char next = at + 1 < html.size() ? html[at + 1] : ' ';
        if (close == std::string_view::npos ||
            !(std::isalpha(static_cast<unsigned char>(next)) || next == '/' || next == '!')) {
            // A "<" that opens no tag is text.
            if (skippedDepth_ == 0) {
                beginVisible();
                pending_ += '<';
            }
            // Only the "<" is used up and the rest is read as ordinary input, so "a < b" comes out
            // unchanged.
            return at + 1;
        }
        std::string_view inside = html.substr(at + 1, close - at - 1);
        const bool closing = !inside.empty() && inside[0] == '/';
        if (closing)
            inside.remove_prefix(1);
        std::size_t nameEnd = 0;
        while (nameEnd < inside.size() && !isSpace(inside[nameEnd]) && inside[nameEnd] != '/')
            ++nameEnd;
        const std::string name = lowered(inside.substr(0, nameEnd));
        if (name.empty() || !std::isalpha(static_cast<unsigned char>(name[0])))
            return close + 1;
        if (closing)
            endElement(name);
        else
            startElement(name, inside.substr(nameEnd), !inside.empty() && inside.back() == '/');
        return close + 1;
    }

    /// The first ">" at or after `at`. Remembers the last one found, so that a long run of "<" without
    /// a ">" is searched once, not once per "<".
    std::size_t nextTagEnd(std::string_view html, std::size_t at) {
        // A new search is needed when at lies before the start of the last one or beyond the ">"
        // it found. A stored npos holds for later positions too, as no ">" followed the earlier
        // one. The initial tagEndSearchedFrom_ makes the first call search.
        if (at < tagEndSearchedFrom_ || (tagEnd_ != std::string_view::npos && tagEnd_ < at)) {
            tagEnd_ = html.find('>', at);
            tagEndSearchedFrom_ = at;
        }
        return tagEnd_;
    }

    static bool isSkipped(const std::string& name) {
        return name == "head" || name == "script" || name == "style" || name == "title";
    }
    static bool isBlock(const std::string& name) {
        return name == "p" || name == "div" || name == "li" || name == "tr" ||
               (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6');
    }

    void startElement(const std::string& name, std::string_view attributes, bool selfClosing) {
        // Skipped elements are counted instead of pushed: a title inside head takes the count to
        // 2, and text is read again once both have closed.
        if (isSkipped(name)) {
            if (!selfClosing)
                ++skippedDepth_;
            return;
        }
        if (name == "br") {
            lineBreak();
            return;
        }
        if (isBlock(name))
            blockBreak();
        // The base entry counts in size(), so at most 64 open elements are held. A self-closing
        // element is not pushed, as it has no content to style.
        if (selfClosing || stack_.size() > kMaxDepth)
            return;
        // Must come before the push: flush reads current(), so the text gathered so far would
        // otherwise take the new element's style.
        flush();
        Style style = current();
        style.tag = name;
        if (name == "b" || name == "strong")
            style.font.weight = ui::FontWeight::Bold;
        if (name == "i" || name == "em")
            style.font.italic = true;
        if (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6') {
            style.font.weight = ui::FontWeight::Bold;
            style.font.pointSize = kHeadingSizes[static_cast<std::size_t>(name[1] - '1')];
        }
        if (name == "font")
            applyFontAttributes(style, attributes);
        stack_.push_back(std::move(style));
    }

    // Each attribute is applied on its own; one that is absent or cannot be read leaves the
    // inherited value in place.
    static void applyFontAttributes(Style& style, std::string_view attributes) {
        if (auto color = attributeValue(attributes, "color"))
            if (auto parsed = colorNamed(*color))
                style.color = *parsed;
        if (auto face = attributeValue(attributes, "face"); face && !face->empty())
            style.font.familyName = face->substr(0, face->find(','));
        if (auto size = attributeValue(attributes, "size")) {
            int number = 0;
            const auto [last, error] = std::from_chars(size->data(), size->data() + size->size(), number);
            // Clamped before it becomes an index: "3" gives 16, "0" gives 10 and "9" gives 48.
            if (error == std::errc() && last == size->data() + size->size())
                style.font.pointSize = kFontSizes[static_cast<std::size_t>(std::clamp(number, 1, 7) - 1)];
        }
    }

    void endElement(const std::string& name) {
        if (isSkipped(name)) {
            // The floor at 0 keeps a stray "</script>" from cancelling out a later start tag.
            skippedDepth_ = std::max(0, skippedDepth_ - 1);
            return;
        }
        if (isBlock(name))
            blockBreak();
        // Closes the innermost open element of that name and everything opened inside it; a stray end
        // tag changes nothing.
        for (std::size_t i = stack_.size(); i-- > 1;) {
            // The index stops at 1, so the base entry stays and current() has an entry to return.
            // In "<b><i>x</b>y" the "</b>" drops both entries, and y is plain.
            if (stack_[i].tag == name) {
                flush();
                stack_.resize(i);
                return;
            }
        }
    }

    /// Moves the text gathered in the current style to the result as one run.
    void flush() {
        if (pending_.empty())
            return;
        ui::TextAttributes attributes;
        attributes.font = current().font;
        attributes.foregroundColor = current().color;
        // Ranges count UTF-16 units while the strings hold UTF-8, so out_.size() cannot be the
        // location: "é" is 2 bytes but 1 unit.
        const ui::TextRange range{outLength_, ui::utf16Length(pending_)};
        // Adjoining text with equal attributes extends the last run: "a<span>b</span>c" ends as a
        // single range of length 3.
        if (!runs_.empty() && runs_.back().second == attributes &&
            runs_.back().first.location + runs_.back().first.length == range.location)
            runs_.back().first.length += range.length;
        else
            runs_.emplace_back(range, attributes);
        out_ += pending_;
        outLength_ += range.length;
        pending_.clear();
    }

    // The last ">" found by nextTagEnd and where that search began; nothing searched yet at first.
    std::size_t tagEnd_ = std::string_view::npos;
    std::size_t tagEndSearchedFrom_ = std::string_view::npos;
    std::vector<Style> stack_{Style{}};
    std::string out_;
    // out_'s length in UTF-16 units, kept as it grows.
    std::size_t outLength_ = 0;
    std::string pending_;
    bool pendingSpace_ = false;
    int skippedDepth_ = 0;
    std::vector<std::pair<ui::TextRange, ui::TextAttributes>> runs_;
};

} // namespace

std::optional<ui::AttributedString> attributedTextFromHTML(std::string_view html) {
    // The limit is inclusive: exactly 1048576 bytes are still read.
    if (html.size() > kMaxHTMLBytes)
        return std::nullopt;
    return HTMLImporter().run(html);
}

} // namespace styled
