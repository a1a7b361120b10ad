// xls-dump F: every sheet of a workbook as CSV ("# sheet N NAME" before each);
// xls-from-csv CSV F: a one-sheet workbook from a CSV file (numbers as numbers).
#include "tool.h"

#include "formats/xls/cxls.h"
#include "formats/xls/xlrun.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

namespace {

// Converts workbooks to CSV text and back. For a dump, iReadXLS calls dumpCell with a shared Dump,
// which gathers one sheet's cells in a map sorted by row and column; flush turns them into text
// when the next sheet starts and once more after the read. In the other direction parseXlsCsv
// splits the text into rows, and xlsFromCsv sends them cell by cell to iWriteXLS between an open
// and a close.
struct Dump {
    int sheet = 0;
    std::string name;
    std::map<std::pair<int, int>, std::string> cells;
    std::string out;

    // Rows in order, each as wide as its own last cell: nothing is sized by the largest
    // address in the file. Rows without cells are empty lines.
    void flush() {
        // Zero means no sheet has started, so the flush before the first sheet writes nothing.
        if (!sheet)
            return;
        out += "# sheet " + std::to_string(sheet) + " " + name + "\n";
        // Addresses count from 0 here: a lone cell at row 2, column 3 gives two empty lines, then
        // three commas and its value.
        int row = -1, col = 0;
        for (auto& [k, v] : cells) {
            if (k.first != row) {
                if (row >= 0)
                    out += "\n";
                for (int r = row + 1; r < k.first; ++r)
                    out += "\n";
                row = k.first;
                col = 0;
            }
            // col stays at the cell just written, so cells in columns 0 and 2 come out as "a,,b".
            for (; col < k.second; ++col)
                out += ',';
            if (v.find_first_of(",\"\n") != std::string::npos) {
                out += '"';
                // A quote inside a quoted value is doubled: a"b becomes "a""b".
                for (char ch : v)
                    out += ch == '"' ? std::string("\"\"") : std::string(1, ch);
                out += '"';
            } else {
                out += v;
            }
        }
        if (row >= 0)
            out += "\n";
        // The sheet number stays set, so another flush without a new sheet would repeat the
        // heading.
        cells.clear();
    }
};

std::string numberText(double d) {
    char b[64];
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 prints as 0.3.
    std::snprintf(b, sizeof b, "%.15g", d);
    return b;
}

int32_t dumpCell(int32_t op, int32_t a, int32_t b, const tq::XlsValue& v, void* user,
                 int32_t kind) {
    auto* d = static_cast<Dump*>(user);
    if (op == 6)
        return (a == 1 || v.text == "Workbook" || v.text == "Book") ? 1 : 0;
    if (op == 1) {
        // Must come before the new number and name are stored, since flush prints the old sheet's
        // heading from them.
        d->flush();
        d->sheet = a;
        d->name = std::string(v.text);
    } else if (op == 4) {
        std::string t;
        switch (kind) {
        case tq::XlsKindNumber:
        // A date comes out as its stored number, not as a calendar date.
        case tq::XlsKindDate:
            t = numberText(v.real);
            break;
        case tq::XlsKindBool:
            t = v.byte ? "TRUE" : "FALSE";
            break;
        case tq::XlsKindUShort:
            t = std::to_string(v.ushort);
            break;
        default:
            t = std::string(v.text);
            break;
        }
        // Row first, then column, the order flush relies on; a cell reported twice keeps its last
        // value.
        d->cells[{a, b}] = t;
    }
    return 0;
}

int xlsDump(const tqtool::Args& a) {
    if (a.size() != 1)
        return tqtool::usageError("xls-dump");
    Dump d;
    int32_t rc = tq::xlRun::iReadXLS(a[0], dumpCell, &d, 0);
    // No further sheet start follows the last sheet, so its cells are written out here.
    d.flush();
    // Whatever was read is written even when the read failed; the exit code then tells.
    tqtool::writeOut(d.out);
    if (rc != 0)
        std::fprintf(stderr, "xls-dump: %s is not a readable workbook (%d)\n",
                     tqtool::shown(a[0]).c_str(), rc);
    return rc == 0 ? 0 : 1;
}

std::vector<std::vector<std::string>> parseXlsCsv(const std::string& s) {
    std::vector<std::vector<std::string>> rows(1);
    std::string cur;
    bool quoted = false, any = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (quoted) {
            if (c == '"' && i + 1 < s.size() && s[i + 1] == '"') {
                cur += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cur += c;
            }
        } else if (c == '"') {
            quoted = any = true;
        } else if (c == ',') {
            rows.back().push_back(cur);
            cur.clear();
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n')
                ++i;
            // An empty line becomes a row holding one empty cell.
            rows.back().push_back(cur);
            cur.clear();
            rows.emplace_back();
        } else {
            cur += c;
            any = true;
        }
    }
    // Input may end without a line break: "a," still yields two fields, the second empty.
    if (!cur.empty() || !rows.back().empty())
        rows.back().push_back(cur);
    // Drops the row opened after the final line break; empty input returns no rows.
    if (rows.back().empty())
        rows.pop_back();
    return rows;
}

int xlsFromCsv(const tqtool::Args& a) {
    if (a.size() != 2)
        return tqtool::usageError("xls-from-csv");
    std::string csv;
    if (!tqtool::readFileBytes(a[0], csv)) {
        std::fprintf(stderr, "xls-from-csv: cannot read %s\n", tqtool::shown(a[0]).c_str());
        return 1;
    }
    tq::cXLS x;
    using tq::xlRun;
    if (xlRun::iWriteXLS(&x, tq::XlsOpen, reinterpret_cast<intptr_t>(a[1].c_str()), 0, 0, 0, 0, 1,
                         0) != 0) {
        std::fprintf(stderr, "xls-from-csv: cannot create %s\n", tqtool::shown(a[1]).c_str());
        return 1;
    }
    xlRun::iWriteXLS(&x, tq::XlsAddSheet, reinterpret_cast<intptr_t>("Sheet1"));
    xlRun::iWriteXLS(&x, tq::XlsSheet);
    auto rows = parseXlsCsv(csv);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const std::string& v = rows[r][c];
            char* end = nullptr;
            double d = std::strtod(v.c_str(), &end);
            // Only a cell that strtod consumes to its end is a number: "1e3" is stored as 1000,
            // "12x" stays text.
            if (!v.empty() && end && *end == 0)
                xlRun::iWriteXLS(&x, tq::XlsReal, static_cast<intptr_t>(c + 1),
                                 static_cast<intptr_t>(r + 1), 0, 0, 0, 0,
                                 reinterpret_cast<intptr_t>(&d));
            else
                xlRun::iWriteXLS(
                    &x, tq::XlsString, static_cast<intptr_t>(c + 1), static_cast<intptr_t>(r + 1),
                    0, 0, 0, static_cast<intptr_t>(v.size()), reinterpret_cast<intptr_t>(v.data()));
        }
    // The exit status depends on this close succeeding.
    if (xlRun::iWriteXLS(&x, tq::XlsClose) == 0)
        return 0;
    std::fprintf(stderr, "xls-from-csv: the workbook %s was not written\n",
                 tqtool::shown(a[1]).c_str());
    return 1;
}

tqtool::Register xlsCmd1{"xls-dump", "xls-dump F   (every sheet as CSV, CP1251)", xlsDump};
tqtool::Register xlsCmd2{"xls-from-csv",
                         "xls-from-csv CSV F   (CSV in CP1251 -> one-sheet workbook)", xlsFromCsv};

} // namespace
