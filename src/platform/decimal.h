// Fixed-point decimal numbers: money and rates never pass through binary floating point.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

// Parses a decimal text ("-1234.5", " 12,30 ") into an integer scaled by 10^places,
// cutting further digits. Blanks around the number are ignored, "," counts as the decimal
// point. Returns false (and leaves `out` at 0) when the text is not a number.
bool parseScaled(std::string_view text, int places, int64_t& out);

// Formats a scaled integer with exactly `places` digits after the point ("-12.30").
std::string formatScaled(int64_t value, int places);

// The runtime's decimal(Digits, Places) field: stored as a whole number of its smallest unit.
template <int Digits, int Places>
struct decimal {
    static_assert(Digits > 0 && Digits <= 18 && Places >= 0 && Places <= Digits);
    static constexpr int digits = Digits;
    static constexpr int places = Places;
    // Bytes the runtime gives a packed decimal of these digits.
    static constexpr int byteSize = Digits / 2 + 1;
    int64_t v = 0;

    std::string text() const { return formatScaled(v, Places); }
    // The text, or the empty text for 0 (a field left empty).
    std::string textOrBlank() const { return v ? text() : std::string(); }
    bool setText(std::string_view s) { return parseScaled(s, Places, v); }
    friend auto operator<=>(const decimal&, const decimal&) = default;
};

} // namespace tq
