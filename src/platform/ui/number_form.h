// Numbers and dates as an operator in Russia reads and types them: a number picture with the
// runtime's default separators ("@n15.2": "1,500,000.00") is shown with blanks between the
// thousands and a decimal comma ("1 500 000,00"), and what is typed in that form is read back;
// a day-first date picture without a separator of its own ("@d6": "28/12/2026") is shown with
// points ("28.12.2026"), and a day or hour the picture pads with a blank shows its zero
// ("01.11.2017", "07.49.31"). A picture that names its own separators keeps them; files, exports and
// prints are not touched.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace tq::kit {

// Whether `picture` is a number picture that leaves its separators to the runtime.
bool defaultNumberSeparators(std::string_view picture);
// The formatted text of such a picture in the Russian form; any other text as it is.
std::string shownNumber(std::string_view picture, std::string formatted);
// The formatted text of a day-first date picture without a separator of its own, with points;
// of a day-first date or 24-hour time picture, with the zero of its first part.
std::string shownDate(std::string_view picture, std::string formatted);
// A field's text in the Russian form of its picture (numbers and dates).
inline std::string shownForm(std::string_view picture, std::string formatted) {
    return shownDate(picture, shownNumber(picture, std::move(formatted)));
}
// What the operator typed in the Russian form as the picture reads it; any other text as it is.
std::string typedNumber(std::string_view picture, std::string typed);

} // namespace tq::kit
