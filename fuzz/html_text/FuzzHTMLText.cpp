/*
 * Converts arbitrary bytes, read as HTML, to attributed text and traps if a run ends beyond it.
 */
#include "styled/AttributedTextFromHTML.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text =
        styled::attributedTextFromHTML(std::string_view(reinterpret_cast<const char*>(data), size));
    // Every run must lie inside the text.
    if (text) {
        for (const auto& run : text->runs()) {
            // Ending exactly at the text's end is allowed: location 3 plus length 2 passes for
            // length 5.
            if (run.range.location + run.range.length > text->length())
                __builtin_trap();
        }
    }
    return 0;
}
