// Display pictures: how a field's value is shown in lists, entries, reports and text exports.
//
// The value goes in and comes out as the text the record descriptor gives and takes
// (numbers "-1234.5", dates as day numbers, times as clock values); the picture decides the
// shown form:
//   @n12.2   number, 12 wide, 2 places, groups of three: "    1,234.50"
//            @n-12.2 sign, @n012 zero fill (no groups), @n_12 blank fill, @n12_.2 blank
//            groups, @n12`2 decimal comma with point groups, trailing B: blank when zero
//   @d6      date, dd/mm/yyyy; a separator after the number replaces "/" ("@d6." gives
//            dd.mm.yyyy, "_" a blank, "`" a comma, "-" a dash, "\" a backslash for the
//            dated folders yyyy\mm\dd); a leading 0 ("@d06.")
//            pads the first part with a zero instead of a blank; a zero date is blank
//   @t1      time, hh:mm (@t4 hh:mm:ss, @t2 hhmm, @t5 hhmmss, @t3/@t6 with am/pm)
//   @s20     text, at most 20 characters
//   @p###-##p  pattern: "#" a digit, "<" a digit or a blank where leading, others as they are
// An empty or unknown picture shows the value as it is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

// The value as the picture shows it.
std::string formatPicture(std::string_view picture, std::string_view value);
// An operator's text read back through the picture into the descriptor's text form ("1 234,5"
// under @n12.2 gives "1234.5", "31.12.2024" under @d6. gives the day number). Text that does
// not read gives "0" for numbers, dates and times.
std::string deformatPicture(std::string_view picture, std::string_view text);
// The same, but only when the text fits the picture: a number picture refuses letters, a number
// wider than the picture shows ("12345" under @n04) and text that reads as no number; a date
// picture refuses letters and a day that is no date ("31.02.2026", "99.99.9999"). Blank text
// reads as zero. Other pictures take any text. False leaves `value` as it was.
bool readPicture(std::string_view picture, std::string_view text, std::string& value);
// A day number as a date picture shows it: dd.mm.yyyy unless told ("@d12" yyyymmdd, "@d10-"
// yyyy-mm-dd, "@d05." dd.mm.yy). A day number that is no date shows blank, or with `zeros` as
// the picture's digits all zero ("00.00.0000"). Under a time picture the value is a clock
// value instead ("@t04" hh:mm:ss, "@t05" hhmmss), so a stamp is a date text and a time text
// ("31.12.2024 23:59:59", "2024-12-31T23:59:59Z"); no time shows "00:00:00" with `zeros`.
std::string dateText(int32_t date, std::string_view picture = "@d06.", bool zeros = false);
// The kind of a picture: 'n', 'd', 't', 's', 'p', 'e' or 0 for none.
char pictureKind(std::string_view picture);
// True when the picture's values are numbers shown right-aligned (@n, @e).
inline bool pictureIsNumeric(std::string_view picture) {
    char k = pictureKind(picture);
    return k == 'n' || k == 'e';
}

} // namespace tq
