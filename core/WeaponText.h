// Line, token and number rules shared by the weapon data texts (parameters, placements, progress,
// animations): lines end at every line feed and every carriage return, tokens at every single
// space, empty pieces kept. Numbers take "." as the decimal point whatever the locale.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace WeaponText {

// Cut at every '\n' and every '\r'; "a\r\nb" gives "a", "", "b".
std::vector<std::string> SplitLines(std::string_view text);
// Cut at every single ' '; "a  b " gives "a", "", "b", "".
std::vector<std::string> SplitTokens(std::string_view line);

// The permissive number form: surrounding white space, a leading sign, digits with "," as a
// thousands separator ("1,5" is 15), "." as the decimal point and an exponent. None otherwise.
std::optional<double> ParseNumber(std::string_view s);
// The same, as a whole 32-bit integer ("1.0" and "1e3" pass, "1.5" and out-of-range values do not).
std::optional<int> ParseInt(std::string_view s);
// The same as a finite 32-bit float.
std::optional<float> ParseFloat(std::string_view s);
// A plain decimal integer: optional sign and digits, nothing else.
std::optional<int> ParseDecimal(std::string_view s);

// The shortest text that reads back to the same float ("0.1", "500", "-1.25").
std::string FormatFloat(float f);

}  // namespace WeaponText
