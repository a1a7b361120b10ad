// dbf-dump F, dbf-from-csv CSV F: DBF tables to and from CSV (CP1251 bytes as they stand).
//
// The queue behind both is a record of 64 text fields; the CSV header of dbf-from-csv holds
// the column names as the DBF writer reads them ("KOD", "SUM/F=N12.2", "NOTE/F=M10").
#include "tool.h"

#include "formats/dbf.h"
#include "formats/dbf_file.h"
#include "formats/dbf_structure.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Tied to the eight TQ_F8 groups in csvDesc, which spell out 8 x 8 = 64 fields: a change of this
// number alone leaves the descriptor and the record out of step.
constexpr int kColumns = 64;

struct CsvRec {
    tq::cstring<256> F[kColumns];
};

// The descriptor of CsvRec with the external names of one run.
tq::RecordDesc csvDesc(const std::vector<std::string>& names) {
    // Describes one element of F by its byte offset, i times the size of a cell. The index counts
    // from 0 and the label from 1, so f(2) describes F[2] under the name "F3".
    auto f = [&](int i) {
        tq::FieldDesc d = tq::makeField<tq::cstring<256>>(
            offsetof(CsvRec, F) + sizeof(tq::cstring<256>) * std::size_t(i),
            ("F" + std::to_string(i + 1)).c_str());
        // The list may be shorter than the record, or empty as in dump; the fields past its end
        // get no external name.
        if (std::size_t(i) < names.size())
            d.extName = names[std::size_t(i)];
        return d;
    };
#define TQ_F8(b) f(b), f(b + 1), f(b + 2), f(b + 3), f(b + 4), f(b + 5), f(b + 6), f(b + 7)
    return tq::RecordDesc::build(
        "CsvRec", sizeof(CsvRec),
        {TQ_F8(0), TQ_F8(8), TQ_F8(16), TQ_F8(24), TQ_F8(32), TQ_F8(40), TQ_F8(48), TQ_F8(56)});
#undef TQ_F8
}

// Quotes a cell only when a comma, a quote or a line break would split it on reading; inner quotes
// are doubled, so a"b becomes "a""b", which parseCsv turns back.
std::string csvCell(std::string_view v) {
    if (v.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(v);
    std::string o = "\"";
    for (char c : v) {
        if (c == '"')
            o += '"';
        o += c;
    }
    return o + "\"";
}

// One pass over the bytes with two states, inside and outside quotes. Commas and line breaks
// within quotes belong to the cell, and a CR outside them is dropped, so CRLF and LF files read
// alike. An empty line gives a row of one empty cell.
std::vector<std::vector<std::string>> parseCsv(const std::string& s) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string cell;
    bool quoted = false, any = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (quoted) {
            // Must be tested before the closing quote, or the first half of a doubled quote would
            // end the cell.
            if (c == '"' && i + 1 < s.size() && s[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == '"') {
            quoted = true;
            any = true;
        } else if (c == ',') {
            row.push_back(std::move(cell));
            // A moved-from string has no defined content, so it is cleared before the next cell is
            // built.
            cell.clear();
            any = true;
        } else if (c == '\r') {
        } else if (c == '\n') {
            row.push_back(std::move(cell));
            rows.push_back(std::move(row));
            row.clear();
            cell.clear();
            any = false;
        } else {
            cell += c;
            any = true;
        }
    }
    // Takes in a last line without a line break. After a final break the flag is false and no
    // extra row appears; a text ending in "a," still gives two cells, the second empty.
    if (any || !cell.empty()) {
        row.push_back(std::move(cell));
        rows.push_back(std::move(row));
    }
    return rows;
}

int dump(const tqtool::Args& a) {
    int flags = 0;
    std::string file;
    for (const std::string& s : a) {
        if (s == "--oem")
            flags |= tq::cDBF::kOem2Ansi;
        else
            file = s;
    }
    if (file.empty())
        return tqtool::usageError("dbf-dump");
    tq::Queue<tq::tqDBFStruct> st;
    int n = tq::dbfReadStructure(file, st);
    if (n < 0) {
        std::fprintf(stderr, "dbf-dump: cannot read %s (%d)\n", tqtool::shown(file).c_str(), n);
        return 1;
    }
    // The reader gives the block numbers of memo columns as their text when the memo file is
    // not there; a dump of them would pass for the memos, so the table is refused.
    bool hasMemo = false;
    for (const auto& c : st)
        hasMemo = hasMemo || c.TYPE == "M";
    if (hasMemo) {
        // A dot counts as the extension's only after the last slash: "dir.x/table" keeps its whole
        // name as the base.
        std::size_t slash = file.find_last_of("\\/"), dot = file.rfind('.');
        std::string base = dot != std::string::npos && (slash == std::string::npos || dot > slash)
                               ? file.substr(0, dot)
                               : file;
        bool found = false;
        for (const char* ext : {".fpt", ".FPT", ".dbt", ".DBT"})
            found = found || tq::dbfio::exists(base + ext);
        if (!found) {
            std::fprintf(stderr, "dbf-dump: %s has memo columns but no memo file (.fpt or .dbt)\n",
                         tqtool::shown(file).c_str());
            return 1;
        }
    }
    std::string out;
    int cols = 0;
    for (const auto& c : st) {
        if (c.TYPE == "*")
            continue;
        out += (cols++ ? "," : "") + csvCell(c.NAME.view());
    }
    out += "\n";
    // The header goes out before the load, so a failed load can leave output behind; the exit code
    // tells the two apart.
    tqtool::writeOut(out);
    cols = std::min(cols, kColumns);
    static tq::RecordDesc desc = csvDesc({});
    CsvRec rec{};
    // The callbacks share rec: the first blanks it, so that no value is carried over from an
    // earlier row, and the second prints it.
    tq::DbfQueueSink sink{&desc, &rec, [&] { rec = CsvRec{}; },
                          [&] {
                              std::string line;
                              for (int i = 0; i < cols; ++i) {
                                  std::string_view v = rec.F[i].view();
                                  // Only trailing blanks go; a cell of blanks alone prints as
                                  // empty.
                                  while (!v.empty() && v.back() == ' ')
                                      v.remove_suffix(1);
                                  line += (i ? "," : "") + csvCell(v);
                              }
                              line += "\n";
                              tqtool::writeOut(line);
                          }};
    tq::cDBF dbf;
    int rc = dbf.mDBF2Queue(file, sink, flags, 0, {});
    if (rc != 0) {
        std::fprintf(stderr, "dbf-dump: load failed with %d\n", rc);
        return 1;
    }
    return 0;
}

int fromCsv(const tqtool::Args& a) {
    if (a.size() != 2)
        return tqtool::usageError("dbf-from-csv");
    std::string text;
    if (!tqtool::readFileBytes(a[0], text)) {
        std::fprintf(stderr, "dbf-from-csv: cannot read %s\n", tqtool::shown(a[0]).c_str());
        return 1;
    }
    auto rows = parseCsv(text);
    if (rows.empty() || rows[0].size() > std::size_t(kColumns)) {
        std::fprintf(stderr, "dbf-from-csv: a header of 1 to %d names is needed\n", kColumns);
        return 1;
    }
    std::vector<std::string> names = rows[0];
    // A text column without a declared type is as wide as its longest value.
    for (std::size_t c = 0; c < names.size(); ++c) {
        if (names[c].find("/F=") != std::string::npos)
            continue;
        // Starts at 1 so that a column with no values still gets a valid width. Values "ab" and
        // "abcde" give "/F=C5"; the width stops at 254.
        std::size_t w = 1;
        for (std::size_t r = 1; r < rows.size(); ++r)
            if (c < rows[r].size())
                w = std::max(w, rows[r][c].size());
        names[c] += "/F=C" + std::to_string(std::min<std::size_t>(w, 254));
    }
    tq::RecordDesc desc = csvDesc(names);
    // The header is not a record, hence one less; the check above guarantees at least one row.
    std::vector<CsvRec> recs(rows.size() - 1);
    // Short rows leave their remaining fields empty, and cells beyond the header are dropped.
    for (std::size_t r = 1; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size() && c < names.size(); ++c)
            recs[r - 1].F[c] = rows[r][c];
    // The source asks for records from 1, so record 1 is recs[0]. It holds pointers into desc and
    // recs, which must outlive the write.
    tq::DbfQueueSource src{
        &desc, recs.size(), [&](std::size_t i) -> const void* { return &recs[i - 1]; }, {}};
    tq::cDBF dbf;
    int rc = dbf.mQueue2DBF(a[1], src, 0);
    if (rc != 0) {
        std::fprintf(stderr, "dbf-from-csv: write failed with %d\n", rc);
        return 1;
    }
    return 0;
}

tqtool::Register dbfCmd1{"dbf-dump", "dbf-dump [--oem] F   (CSV to stdout, live records)", dump};
tqtool::Register dbfCmd2{"dbf-from-csv",
                         "dbf-from-csv CSV F   (header: DBF names, \"SUM/F=N12.2\" for a type)",
                         fromCsv};

} // namespace
