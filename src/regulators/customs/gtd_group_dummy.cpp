// The fixed text form of a declaration archive's figures in its group-file record.
#include "regulators/customs/gtd_group_dummy.h"

#include "platform/picture.h"

#include <algorithm>
#include <charconv>

namespace tq {

namespace gtd_dummy_cells {

enum class Cell { Date, Time, Number, Digit };

struct Column {
    int32_t GGTD_DUMMY::*field;
    Cell cell;
};

// The order is the record format itself: writer and reader both walk this table, so moving a row
// would make texts already stored read wrongly. The widths add up to 87, and ten closing bars make
// the 97 characters.
constexpr Column kColumns[] = {
    {&GGTD_DUMMY::LDATEREPORT, Cell::Date}, {&GGTD_DUMMY::LDATEARJ, Cell::Date},
    {&GGTD_DUMMY::LTIMEARJ, Cell::Time},    {&GGTD_DUMMY::LSIZEARJ, Cell::Number},
    {&GGTD_DUMMY::LCOUNT, Cell::Number},    {&GGTD_DUMMY::LDATEIN, Cell::Date},
    {&GGTD_DUMMY::LTIMEIN, Cell::Time},     {&GGTD_DUMMY::LDATE3, Cell::Date},
    {&GGTD_DUMMY::LTIME3, Cell::Time},      {&GGTD_DUMMY::LRESULT, Cell::Digit},
};

// Eleven places hold the longest 32-bit value, "-2147483648". Digit leaves the switch and takes
// the final 1.
std::size_t width(Cell c) {
    switch (c) {
    case Cell::Date:
        return 10;
    case Cell::Time:
        return 8;
    case Cell::Number:
        return 11;
    case Cell::Digit:
        break;
    }
    return 1;
}

// Meant for Date and Time only, since whatever is not Date gets the time picture; both callers
// test the kind first.
const char* picture(Cell c) { return c == Cell::Date ? "@d06." : "@t04"; }

// from_chars does not skip blanks, so the padding is removed first: "       1234" gives 1234.
// Without digits, or on overflow, v keeps its 0.
int32_t number(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    int32_t v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

} // namespace gtd_dummy_cells

std::string mGF_Group2Dummy(const GGTD_DUMMY& g) {
    namespace C = gtd_dummy_cells;
    std::string out;
    out.reserve(97);
    for (const C::Column& c : C::kColumns) {
        const int32_t v = g.*c.field;
        std::string cell;
        switch (c.cell) {
        case C::Cell::Date:
        case C::Cell::Time:
            cell = dateText(v, C::picture(c.cell), true);
            break;
        case C::Cell::Number:
            cell = std::to_string(v);
            break;
        case C::Cell::Digit:
            // There is one place only, so a value outside 0 to 9 is written as 0.
            cell = std::string(1, v >= 0 && v <= 9 ? char('0' + v) : '0');
            break;
        }
        // A cell always keeps its width, so the reader's fixed places hold.
        cell.resize(std::min(cell.size(), C::width(c.cell)));
        // Values stand at the right of their cell: 1234 becomes seven blanks, "1234" and the bar.
        out += std::string(C::width(c.cell) - cell.size(), ' ') + cell + "|";
    }
    return out;
}

GGTD_DUMMY mGF_Dummy2Group(std::string_view text) {
    namespace C = gtd_dummy_cells;
    GGTD_DUMMY g;
    std::size_t at = 0;
    for (const C::Column& c : C::kColumns) {
        const std::size_t w = C::width(c.cell);
        // The test keeps substr from throwing on a short text; the missing cell is empty and its
        // field stays 0.
        const std::string_view cell = at < text.size() ? text.substr(at, w) : std::string_view();
        // Steps over the bar without checking it; the first cells start at 0, 11, 22 and 31.
        at += w + 1;
        if (c.cell == C::Cell::Number || c.cell == C::Cell::Digit)
            g.*c.field = C::number(cell);
        else if (cell.find_first_not_of("0.: ") != std::string_view::npos)
            // A cell of zeros is no date or time: the writer's form of 0.
            g.*c.field = C::number(deformatPicture(C::picture(c.cell), cell));
    }
    return g;
}

} // namespace tq
