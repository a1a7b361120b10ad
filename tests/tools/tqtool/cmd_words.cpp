// words KOPECKS: an amount in words; date-words DAYNUMBER LAYOUT: a date in words.
// Both write CP1251 bytes to standard output.
#include "tool.h"

#include "common/tcio.h"

#include <charconv>

namespace {

// Parses the arguments as whole decimal numbers, has tcIO turn them into words and writes the
// result with a newline. parseNumber succeeds only when from_chars consumes the entire string, so
// "12x", "+5", an empty argument or a number too big for its type ends in the usage error.
template <class T> bool parseNumber(const std::string& s, T& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size();
}

int words(const tqtool::Args& a) {
    int64_t kopecks = 0;
    if (a.size() != 1 || !parseNumber(a[0], kopecks))
        return tqtool::usageError("words");
    tq::tcIO io;
    char out[512];
    io.mSum2Words(kopecks, out, sizeof out);
    tqtool::writeOut(std::string(out) + "\n");
    return 0;
}

int dateWords(const tqtool::Args& a) {
    int32_t date = 0;
    int layout = 0;
    if (a.size() != 2 || !parseNumber(a[0], date) || !parseNumber(a[1], layout))
        return tqtool::usageError("date-words");
    tq::tcIO io;
    tqtool::writeOut(io.mDate2Words(date, layout) + "\n");
    return 0;
}

// Constructing these static objects enters the commands in the table main searches; a repeated
// name aborts.
tqtool::Register wordsCmd1{"words", "words KOPECKS   (the amount in words, CP1251)", words};
tqtool::Register wordsCmd2{"date-words",
                           "date-words DAYNUMBER LAYOUT   (the date in words, CP1251)", dateWords};

} // namespace
