// The two calls the rest of the program uses: a queue written as a one-sheet workbook, and
// one sheet of a workbook read into a queue (one record per row, one field per column),
// optionally filtered.
#include "formats/xls/xlrun.h"
#include "formats/xls/xls_filter.h"
#include "platform/picture.h"

#include "platform/clock.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

namespace tq {

namespace {

// The read context handed to the reader as its user value.
struct ReadContext {
    // The caller's queue, not owned here. readCell() empties and refills it, so its old records
    // are gone once the wanted sheet's row range is reported.
    XlsQueueView* PQMAIN = nullptr;
    std::map<int32_t, std::string> PQFORMATSTR; // list-format piece per column (1-based)
    // One-based number of the sheet last announced. Ranges and cells count only while it equals
    // NUMLIST, so sheets before and after the wanted one pass by without effect.
    int32_t CURRNUMLIST = 0;
    int32_t NUMLIST = 1;
    // Highest one-based column met in a cell, counting columns that have no field in the record;
    // the list format is built up to it.
    int32_t REALCOL = 0;
    char* PSHEETNAME = nullptr;
    std::size_t sheetNameSize = 0;
    bool F_RDFIRSTROW = false;
};

// For example 12.5 prints as "12.50" and becomes "12.5", 3 prints as "3.00" and becomes "3", and
// -0.001 rounds to minus zero, prints as "-0.00", shrinks to "-0" and ends as "0".
std::string numberText(double d) {
    // Numbers arrive rounded to two places; the text drops a zero fraction.
    double r = std::round(d * 100) / 100;
    char b[64];
    std::snprintf(b, sizeof b, "%.2f", r);
    std::string s = b;
    // Zeros are cut only behind a decimal point; without this test a text such as "100" would
    // shrink to "1".
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.')
            s.pop_back();
    }
    if (s == "-0")
        s = "0";
    return s;
}

// Callback for iReadXLS(). `op` selects the event and with it the meaning of `a` and `b`. For a
// directory entry the answer 1 means "go into it"; for sheets, ranges and cells 0 means "go on".
int32_t readCell(int32_t op, int32_t a, int32_t b, const XlsValue& v, void* user, int32_t kind) {
    auto* c = static_cast<ReadContext*>(user);
    switch (op) {
    case 6:
        return a == 1 || v.text == "Book" || v.text == "Workbook" ? 1 : 0;
    case 1:
        c->CURRNUMLIST = a;
        if (a == c->NUMLIST && c->PSHEETNAME)
            copyCut(c->PSHEETNAME, c->sheetNameSize, v.text);
        return 0;
    case 3:
        if (c->CURRNUMLIST == c->NUMLIST) {
            c->PQMAIN->free();
            // `b` is one past the last row, so b = 11 gives 11 records, or 10 when the first row
            // holds the titles. An empty sheet with b = 0 gives 0 or -1, and the loop adds
            // nothing.
            int32_t n = b - 1 + (c->F_RDFIRSTROW ? 0 : 1);
            for (int32_t i = 0; i < n; ++i)
                c->PQMAIN->addEmpty();
        }
        return 0;
    case 4: {
        if (c->CURRNUMLIST != c->NUMLIST)
            return 0;
        const int32_t row = a, col = b;
        if (row == 0 && c->F_RDFIRSTROW) {
            // Only text makes a title. A number, date or empty cell in the first row falls back to
            // a made-up name: the third column (col = 2) becomes "F3".
            std::string title = kind == XlsKindText || kind == XlsKindError ? std::string(v.text) : std::string();
            if (title.empty())
                title = "F" + std::to_string(col + 1);
            c->PQFORMATSTR[col + 1] = "[60L(2)|M~" + title + " ~@s80@]|M~" +
                                      xlRun::mColumnLetters(col + 1) + "~";
        } else {
            // Rows count from 0 and records from 1. With a title row, sheet row 1 is record 1;
            // without one, sheet row 0 is.
            std::size_t recno = static_cast<std::size_t>(c->F_RDFIRSTROW ? row : row + 1);
            // The announced range may be too small or absent, so the queue grows to reach the row
            // of the cell.
            while (c->PQMAIN->records() < recno)
                c->PQMAIN->addEmpty();
            const RecordDesc& d = c->PQMAIN->desc();
            if (static_cast<std::size_t>(col + 1) <= d.count()) {
                std::string t;
                switch (kind) {
                case XlsKindNumber: t = numberText(v.real); break;
                case XlsKindDate:
                    // floor() drops the time of day, so a date with a time keeps the date alone.
                    t = dateText(static_cast<int32_t>(std::floor(v.real)) + 36161, "@d06.", true);
                    break;
                case XlsKindBool: t = std::to_string(v.byte); break;
                case XlsKindUShort: t = std::to_string(v.ushort); break;
                default: t = std::string(v.text); break;
                }
                if (void* rec = c->PQMAIN->get(recno))
                    d.set(rec, col + 1, t);
            }
        }
        if (col + 1 > c->REALCOL)
            c->REALCOL = col + 1;
        return 0;
    }
    default:
        return 0;
    }
}

} // namespace

// Letters are digits of base 26 without a zero, hence the -1 in both steps: 28 gives remainder 1,
// "B", then 27 / 26 = 1, "A", so "AB". Zero or less gives an empty text.
std::string xlRun::mColumnLetters(int32_t column) {
    std::string s;
    while (column > 0) {
        int32_t r = (column - 1) % 26;
        s.insert(s.begin(), static_cast<char>('A' + r));
        column = (column - 1) / 26;
    }
    return s;
}

// Inverse of mColumnLetters(), in either case: "ab" is 1 * 26 + 2 = 28. The result 0 stands for no
// column: empty text, a character that is not a Latin letter, or a number above the limit.
int32_t xlRun::mColumnNumber(std::string_view letters) {
    int64_t n = 0;
    for (char ch : letters) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c >= 'a' && c <= 'z')
            c = static_cast<unsigned char>(c - 32);
        if (c < 'A' || c > 'Z')
            return 0;
        n = n * 26 + (c - 'A' + 1);
        // Tested after each letter, so a long text is refused long before `n` could overflow.
        if (n > 1000000)
            return 0;
    }
    return static_cast<int32_t>(n);
}

int32_t xlRun::iWriteFromQueue(cXLS* x, char* fileName, std::size_t fileNameSize,
                               const XlsQueueView& q, int32_t mode, const int32_t* rowHeight,
                               std::string_view columns, int32_t options, std::string_view title) {
    // The column list: one whole number per field descriptor.
    std::vector<int32_t> widths;
    std::string cols(trimRight(columns));
    if (!cols.empty()) {
        std::size_t p = 0;
        for (;;) {
            std::size_t comma = cols.find(',', p);
            std::string piece = cols.substr(p, comma == std::string::npos ? std::string::npos : comma - p);
            // A piece without digits becomes 0, which still shows the column; -1 leaves the field
            // out.
            widths.push_back(static_cast<int32_t>(std::strtol(piece.c_str(), nullptr, 10)));
            if (comma == std::string::npos)
                break;
            p = comma + 1;
        }
    }
    std::string sheetName(trimRight(title));
    if (sheetName.empty())
        sheetName = "Список # 1";

    // Captures by reference, so it must run before this function returns. The file name is read
    // from the buffer when the lambda runs, so a name put there by then is the one used.
    auto write = [&, x]() -> int32_t {
        XlsBookDesc book;
        book.FN = std::string(fileName, strnlen(fileName, fileNameSize));
        book.DEFFONT = "Courier New";
        XlsSheetDesc s;
        s.PSZSHEETNAME = sheetName.c_str();
        s.PQQUEUE = &q;
        // Bit 0 is forced on, so a header row is asked for whatever the options say. The bits
        // above the landscape bit choose the text style in SheetWriter.
        s.FLAG = options | 1;
        s.GPRINTSET.LANDSCAPE = (options & 2) ? 1 : 0;
        s.PACOLWIDTHS = widths.empty() ? nullptr : widths.data();
        s.ACOLWIDTHSSIZE = static_cast<int32_t>(widths.size());
        s.PLROWHEIGHT = rowHeight;
        s.GPRINTSET.LEFTMARGIN = s.GPRINTSET.RIGHTMARGIN = s.GPRINTSET.TOPMARGIN =
            s.GPRINTSET.BOTTOMMARGIN = 0.4;
        s.GPRINTSET.PRINTGRIDLINES = 1;
        return iWriteQueues(x, &book, 1, &s);
    };

    if (XlsWindows* w = XlsWindows::bound(); mode == 0 && w)
        return w->exportWindow(fileName, fileNameSize, write);
    // Reached with mode 0 when no window is bound. Modes 0, 2 and 3 leave the finished file
    // closed; mode 1 opens it.
    int32_t rc = write();
    // A workbook that was not written is not opened.
    if (rc == 0 && mode != 0 && !(mode & 2))
        ui().shellOpen(std::string(fileName, strnlen(fileName, fileNameSize)));
    return rc;
}

int32_t xlRun::iReadInQueue(cXLS*, std::string_view file, XlsQueueView& q, uint32_t flags,
                            std::string_view filter, char* sheetName, std::size_t sheetNameSize,
                            int32_t sheet, char* listFormat, std::size_t listFormatSize) {
    ReadContext c;
    c.PQMAIN = &q;
    c.NUMLIST = sheet;
    c.PSHEETNAME = sheetName;
    c.sheetNameSize = sheetNameSize;
    // The same flags word goes on to iReadXLS(), which takes other bits from it.
    c.F_RDFIRSTROW = flags & 1;
    iReadXLS(file, readCell, &c, flags);

    if (listFormat && listFormatSize > 2) {
        std::string f;
        for (int32_t col = 1; col <= c.REALCOL; ++col) {
            auto it = c.PQFORMATSTR.find(col);
            if (it != c.PQFORMATSTR.end())
                f += it->second;
            else if (c.F_RDFIRSTROW)
                f += "[60L(2)|M~-~C(0)@s255@]|M~" + mColumnLetters(col) + "~";
            else
                f += "60L|M~" + mColumnLetters(col) + "~@s255@";
        }
        copyCut(listFormat, listFormatSize, f);
    }

    std::string expr(trimRight(filter));
    if (!expr.empty()) {
        if (expr.size() > 1024)
            expr.resize(1024);
        const RecordDesc& d = q.desc();
        // Goes from the last record to the first, so a deletion does not shift records still to be
        // tested. The unsigned `pos` ends the loop when it drops from 1 to 0.
        for (std::size_t pos = q.records(); pos >= 1; --pos) {
            const void* rec = q.get(pos);
            // Resolves column letters in the condition to a field of the current record: "C" reads
            // field 3. A column past the last field is reported and reads as empty.
            auto field = [&](std::string_view letters) -> std::string {
                int32_t n = mColumnNumber(letters);
                if (n < 1 || static_cast<std::size_t>(n) > d.count()) {
                    error("Ошибка выгрузки в Excel", "Колонка " + std::string(letters) +
                                                     " вне записи списка: она оставлена пустой."
                                                     "||Подробности: get in Queue|Out of range " +
                                                     std::to_string(n) + " " + std::string(letters));
                    return {};
                }
                return d.get(rec, n);
            };
            XlsFilterResult r = evalXlsFilter(expr, field);
            if (r.value.empty() && r.error) {
                error("Ошибка условия отбора",
                      "Условие отбора " + expr +
                          " не вычислено: чтение остановлено.||Подробности: Error " +
                          std::to_string(r.error) + " -- |" + r.errorText + "|" + expr);
                break;
            }
            // Only the exact result "0" removes a record; other results, an empty one without an
            // error included, keep it.
            if (r.value == "0")
                q.del(pos);
        }
    }
    return 0;
}

} // namespace tq
