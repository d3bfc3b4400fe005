#pragma once

#include "platform/foundation/Object.h"

#include <string>
#include <string_view>

namespace styled {

/// The date in `format` (date-format pattern), in the current locale and time zone.
std::string formatDate(const foundation::Date& date, std::string_view format);

/// The date that `text` shows in `format`; the 1970 reference instant when it shows none.
foundation::Date readDate(std::string_view text, std::string_view format);

/// The distance between `date` and now in its largest calendar unit: "3s", "5m", "2h", "1d", "2w", "1y",
/// months as four weeks each, and "now" below 3 seconds. Past and future read the same.
std::string shortTimeAgo(const foundation::Date& date);
/// As above, measured from `now` instead of the current instant.
std::string shortTimeAgo(const foundation::Date& date, const foundation::Date& now);

} // namespace styled
