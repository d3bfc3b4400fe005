#pragma once

#include "platform/foundation/Number.h"

#include <string_view>

namespace foundation {

/// Orders UTF-8 texts by the root collation at identical strength: only canonically equivalent texts
/// (a precomposed "é" and "e" with a combining acute) compare the same; case and accents still count. A text
/// that is not valid UTF-8 is the same only as its very bytes.
ComparisonResult compareCanonically(std::string_view a, std::string_view b);

/// Orders UTF-8 texts by their bytes, which is the order of their code points.
ComparisonResult compareLiteral(std::string_view a, std::string_view b);

} // namespace foundation
