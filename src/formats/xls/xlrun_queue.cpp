// Queue export: one sheet per queue, one row per record, one column per field, with a
// title, an optional header row, column widths, page settings and a fixed style set. The
// record's layout comes from its descriptor, so any queue exports without code of its own.
#include "formats/xls/xl3.h"
#include "formats/xls/xlrun.h"

#include "platform/clock.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <cmath>
#include <cstring>

namespace tq {

namespace {

// Rows are counted from 1 here, so this is also the number of the last row that can be written.
constexpr int32_t kMaxRows = 65536;
constexpr const char* kCaption = "Ошибка выгрузки в Excel";

// iWriteXLS() takes its arguments as integers, so texts and doubles travel as addresses. What is
// pointed to must live at least until the call returns.
intptr_t ptr(const void* p) {
    return reinterpret_cast<intptr_t>(p);
}

// Adds the fonts first, then the cell formats that refer to them by order: 0 is normal, 1 bold, 2
// bold in colour 10. Reordering the fonts changes the look of the cells. The format numbers are
// kept in `x` for SheetWriter, so this must run before rows are written.
void setStyles(cXLS* x) {
    const char* font = x->DEFFONT.view().empty() ? "Arial" : x->DEFFONT.c_str();
    // Font heights are in twentieths of a point: size 8 gives 160.
    const intptr_t height = 20 * (x->DEFFONTSIZE > 0 ? x->DEFFONTSIZE : 8);
    xlRun::iWriteXLS(x, XlsAddFont, ptr(font), height, 0x7FFF, 0, 1, 0, 400);
    xlRun::iWriteXLS(x, XlsAddFont, ptr(font), height, 0x7FFF, 0, 1, 0, 700);
    xlRun::iWriteXLS(x, XlsAddFont, ptr(font), height, 10, 0, 1, 0, 700);
    xlRun::iWriteXLS(x, XlsAddFont, ptr(font), height, 10, 0, 1, 0, 700);
    // The alignment word: indent, horizontal, vertical, flags (bit 0 locked, 4 shrink, 7 wrap).
    auto align = [](unsigned h, unsigned v, unsigned flags) {
        // For example align(2, 1, 0x81), centred, locked and wrapped, packs into 0x81010200.
        return static_cast<intptr_t>(h << 8 | v << 16 | flags << 24);
    };
    // Takes borders before colours, while the writer wants colours before borders; the call below
    // swaps them.
    auto xf = [&](intptr_t font, intptr_t fmt, intptr_t alignWord, intptr_t borders = 0,
                  intptr_t colours = 0) {
        return xlRun::iWriteXLS(x, XlsAddXF, font, fmt, 0, 0, colours, borders, alignWord);
    };
    const intptr_t topBottomMedium = 0x02020000, topBottomBlack = 0x08080000;
    xf(0, 0, 0);
    x->XF_TOP = xf(1, 0, align(1, 1, 0x01));
    x->XF_HEADER = xf(2, 0, align(2, 1, 0x01), topBottomMedium, topBottomBlack);
    x->XF_HEADERWRAP = xf(2, 0, align(2, 1, 0x81), topBottomMedium, topBottomBlack);
    x->XF_HEADERSHRINK = xf(2, 0, align(2, 1, 0x11), topBottomMedium, topBottomBlack);
    x->XF_BODY = xf(0, 0, align(1, 0, 0));
    x->XF_BODYWRAP = xf(0, 0, align(1, 0, 0x81));
    x->XF_BODYSHRINK = xf(0, 0, align(1, 0, 0x11));
    // These are Excel's built-in number formats: 1 whole number, 4 thousands separators with two
    // decimals, 14 date, 21 time. Horizontal 3 aligns to the right.
    x->XF_BODYLONG = xf(0, 1, align(3, 0, 0));
    x->XF_BODYREAL = xf(0, 4, align(3, 0, 0));
    x->XF_BODYDATE = xf(0, 14, align(3, 0, 0));
    x->XF_BODYTIME = xf(0, 21, align(3, 0, 0));
}

// Writes one sheet's rows. Knows the sheet's description and the text style.
class SheetWriter {
public:
    // Reads the queue's descriptor at once, so PQQUEUE must not be null; sheetSetup() tests that
    // first. References are kept to the description and descriptor, so both must outlive the
    // writer.
    SheetWriter(cXLS* x, const XlsSheetDesc& d) : x_(x), d_(d), desc_(d.PQQUEUE->desc()) {
        // Bits 2 to 4 of FLAG: 0 plain, 1 wrap, 2 shrink, and the rest become 3, which leaves
        // header texts out. FLAG 5 thus means a header row with wrapped text.
        style_ = (d.FLAG >> 2) & 7;
        style_ = style_ == 1 ? 1 : style_ == 2 ? 2 : style_ == 0 ? 0 : 3;
    }

    // False when the rows did not all fit the sheet.
    bool write(const std::string& title) {
        // The title stands in row 1, column 2, and the table starts at row 3 or lower, so they
        // cannot overlap.
        int32_t r = d_.STARTROW > 3 ? d_.STARTROW : 3;
        xlRun::iWriteXLS(x_, XlsString, 2, 1, 0, 0, x_->XF_TOP, static_cast<intptr_t>(title.size()),
                         ptr(title.data()));
        // The header stays pending until a record passes the tests below, or until the loop ends
        // without one.
        bool header = d_.FLAG & 1;
        const std::size_t n = d_.PQQUEUE->records();
        for (std::size_t pos = 1; pos <= n; ++pos) {
            const void* rec = d_.PQQUEUE->get(pos);
            if (!rec)
                continue;
            // Records whose PLFIELD field reads as something other than "0" are left out. A
            // PLFIELD of 0, or one with no such field, filters nothing.
            if (d_.PLFIELD > 0 && desc_.at(d_.PLFIELD) && desc_.get(rec, d_.PLFIELD) != "0")
                continue;
            // A pending header needs a row of its own: at r = 65536 a record still fits, but a
            // header and a record do not.
            if (r + (header ? 1 : 0) > kMaxRows) {
                error(kCaption, "Строк больше, чем вмещает лист " + title +
                                    ": выгрузка остановлена.||Подробности: " + title + "|" +
                                    std::to_string(n) + " > " + std::to_string(kMaxRows - r + 1));
                return false;
            }
            if (header) {
                row(r++, nullptr);
                header = false;
            }
            // One height serves the record rows; the header row keeps its default.
            if (d_.PLROWHEIGHT)
                xlRun::iWriteXLS(x_, XlsRow, r, 1, 0, 0, 196, *d_.PLROWHEIGHT, 99);
            row(r++, rec);
        }
        // A list with no rows still shows what its columns are.
        if (header)
            row(r++, nullptr);
        return true;
    }

private:
    // The index counts entries of the flat list, group entries included. Without a list, or past
    // its end, the answer is 0, which shows the field.
    int32_t widthAt(std::size_t flatIndex) const {
        return d_.PACOLWIDTHS && flatIndex < static_cast<std::size_t>(d_.ACOLWIDTHSSIZE)
                   ? d_.PACOLWIDTHS[flatIndex]
                   : 0;
    }
    // Product of the dimensions, so 3 by 2 gives 6. A plain field has no dimensions and gives 1; a
    // zero dimension counts as 1.
    static uint32_t elements(const FieldDesc& f) {
        uint32_t n = 1;
        for (uint32_t d : f.dims)
            n *= d ? d : 1;
        return n;
    }

    void row(int32_t r, const void* rec) {
        row_ = r;
        col_ = d_.STARTCOL > 0 ? d_.STARTCOL : 1;
        walk(0, desc_.flat.size(), static_cast<const uint8_t*>(rec));
    }

    // Fields [from, to) of the flat list; `base` is the record (nullptr for the header row)
    // moved to the current element of any enclosing group array.
    void walk(std::size_t from, std::size_t to, const uint8_t* base) {
        for (std::size_t i = from; i < to;) {
            const FlatField& ff = desc_.flat[i];
            const FieldDesc& f = *ff.f;
            if (f.kind == Kind::Group) {
                // The group's fields follow it in the flat list; `end` is the entry behind the
                // last of them, held within the range being walked.
                std::size_t end = std::min(to, i + 1 + ff.groupFields);
                // A width of -1 on the group hides its fields whatever their own widths. Otherwise
                // they are walked once per element: 2 elements of 3 plain fields give 6 columns.
                if (widthAt(i) != -1)
                    for (uint32_t e = 0; e < elements(f); ++e)
                        walk(i + 1, end, base ? base + e * f.cppElemSize : nullptr);
                // The recursion has handled the group's fields, so continuing at i + 1 would write
                // them twice.
                i = end;
                continue;
            }
            if (widthAt(i) != -1)
                for (uint32_t e = 0; e < elements(f); ++e) {
                    if (base)
                        field(ff, base + ff.cppOffset + e * f.cppElemSize);
                    else
                        headerCell(f);
                    // Moves on even if nothing was written, so header and data columns stay in
                    // line.
                    ++col_;
                }
            ++i;
        }
    }

    // Elements of an array share one title. With style 3 the cells stay unwritten, yet row and
    // columns are still used up.
    void headerCell(const FieldDesc& f) {
        const std::string& t = f.extName.empty() ? f.label : f.extName;
        int32_t xf = style_ == 0   ? x_->XF_HEADER
                     : style_ == 1 ? x_->XF_HEADERWRAP
                     : style_ == 2 ? x_->XF_HEADERSHRINK
                                   : -1;
        if (xf >= 0)
            text(t, xf);
    }

    void real(double d, int32_t xf) {
        xlRun::iWriteXLS(x_, XlsReal, col_, row_, 0, 0, 0, xf, ptr(&d));
    }
    void text(const std::string& t, int32_t xf) {
        xlRun::iWriteXLS(x_, XlsString, col_, row_, 0, 0, xf, static_cast<intptr_t>(t.size()),
                         ptr(t.data()));
    }

    // Copies bytes instead of casting the pointer, since a field in a record need not be aligned
    // for its type.
    template <class T> static T load(const uint8_t* p) {
        T v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }

    void field(const FlatField& ff, const uint8_t* p) {
        const FieldDesc& f = *ff.f;
        switch (f.kind) {
        case Kind::Byte:
            real(load<uint8_t>(p), x_->XF_BODYLONG);
            break;
        case Kind::Short:
            real(load<int16_t>(p), x_->XF_BODYLONG);
            break;
        case Kind::UShort:
            real(load<uint16_t>(p), x_->XF_BODYLONG);
            break;
        case Kind::Long:
            real(load<int32_t>(p), x_->XF_BODYLONG);
            break;
        case Kind::ULong:
            real(load<uint32_t>(p), x_->XF_BODYLONG);
            break;
        case Kind::Pointer:
            // The number is taken from the descriptor's text form of the field; without a getter
            // it is 0.
            real(f.ops.get ? std::atof(f.ops.get(p).c_str()) : 0, x_->XF_BODYLONG);
            break;
        case Kind::SReal:
            real(load<float>(p), x_->XF_BODYREAL);
            break;
        case Kind::Real: {
            double d = load<double>(p);
            // A zero gives an empty cell here, while zeros of SReal and Decimal are written as
            // numbers.
            if (d == 0)
                xlRun::iWriteXLS(x_, XlsBlank, col_, row_, 0, 0, 0, 0, 0);
            else
                real(d, x_->XF_BODYREAL);
            break;
        }
        // With two places a stored 1250 shows as 12.5.
        case Kind::Decimal: {
            // Decimals hold a whole number of their smallest unit.
            double d = static_cast<double>(load<int64_t>(p)) / std::pow(10.0, f.places);
            real(d, x_->XF_BODYREAL);
            break;
        }
        case Kind::Date: {
            int32_t day = load<int32_t>(p);
            xlRun::iWriteXLS(x_, XlsDateTime, col_, row_, 0, 0, 0, x_->XF_BODYDATE, ptr(&day));
            break;
        }
        case Kind::Time: {
            int32_t t = load<int32_t>(p);
            std::string s;
            // A clock value of 0 stands for no time and gives an empty text. Other times go out as
            // text such as "09:05:00", not as a time value.
            if (t != 0) {
                Hms h = hmsFromClock(t);
                char b[16];
                std::snprintf(b, sizeof b, "%02d:%02d:%02d", h.hour, h.minute, h.second);
                s = b;
            }
            text(s, 0);
            break;
        }
        case Kind::String:
        case Kind::CString:
        case Kind::PString:
        case Kind::Memo: {
            std::string s = f.ops.get ? f.ops.get(p) : std::string();
            // Only the length of the trimmed view is used, so it does not matter that resize()
            // changes the string it looks into.
            s.resize(trimRight(s).size());
            int32_t xf = style_ == 1   ? x_->XF_BODYWRAP
                         : style_ == 2 ? x_->XF_BODYSHRINK
                                       : x_->XF_BODY;
            // In plain style an empty field becomes one space. Excel treats the cell as filled, so
            // long text in the cell to its left does not run over it.
            if (s.empty() && style_ == 0)
                text(" ", x_->XF_BODY);
            else if (s.empty())
                xlRun::iWriteXLS(x_, XlsBlank, col_, row_, 0, 0, 0, 0, xf);
            else
                text(s, xf);
            break;
        }
        default:
            // A kind the sheet cannot show: said once per sheet, and the column stays empty.
            if (!reported_) {
                error(kCaption,
                      "Поле " + f.label +
                          " такого вида не выгружается: колонка оставлена пустой.||Подробности: "
                          "Unknow type " +
                          std::to_string(static_cast<int>(f.kind)) + "|" + f.label);
                reported_ = true;
            }
            break;
        }
    }

    cXLS* x_;
    // Held by reference, not copied.
    const XlsSheetDesc& d_;
    const RecordDesc& desc_;
    int style_ = 0;
    int32_t row_ = 0, col_ = 1;
    bool reported_ = false;
};

// Sends the page settings, then the column widths, then the rows of the current sheet. False comes
// only from SheetWriter::write(); a sheet with no queue or no fields counts as complete.
bool sheetSetup(cXLS* x, const XlsSheetDesc& d, const std::string& title) {
    if (!d.PQQUEUE)
        return true;
    if (d.NSCL != d.DSCL)
        xlRun::iWriteXLS(x, XlsZoom, d.NSCL, d.DSCL);
    const XlsPrintSet& p = d.GPRINTSET;
    xlRun::iWriteXLS(x, XlsPrintGridLines, p.PRINTGRIDLINES);
    // A margin of 0 is not sent, here and for the three below, so the writer's own default stays.
    if (p.LEFTMARGIN != 0)
        xlRun::iWriteXLS(x, XlsLeftMargin, ptr(&p.LEFTMARGIN));
    if (p.RIGHTMARGIN != 0)
        xlRun::iWriteXLS(x, XlsRightMargin, ptr(&p.RIGHTMARGIN));
    if (p.TOPMARGIN != 0)
        xlRun::iWriteXLS(x, XlsTopMargin, ptr(&p.TOPMARGIN));
    if (p.BOTTOMMARGIN != 0)
        xlRun::iWriteXLS(x, XlsBottomMargin, ptr(&p.BOTTOMMARGIN));
    if (p.LANDSCAPE)
        xlRun::iWriteXLS(x, XlsPageSetup, 1);
    if (d.PQQUEUE->desc().flat.empty())
        return true;
    if (d.PACOLWIDTHS) {
        int32_t col = d.STARTCOL > 0 ? d.STARTCOL : 1;
        for (int32_t i = 0; i < d.ACOLWIDTHSSIZE; ++i) {
            // A hidden entry takes no sheet column: widths 10, -1, 20 from column 1 give column 1
            // a width of 10 and column 2 a width of 20.
            if (d.PACOLWIDTHS[i] == -1)
                continue;
            xlRun::iWriteXLS(x, XlsColWidth, col, col, 0, 0, 0, 0, d.PACOLWIDTHS[i]);
            ++col;
        }
    }
    return SheetWriter(x, d).write(title);
}

} // namespace

// Returns 0 when done, -299 without a book or writer, -199 without a file name, -1 when opening or
// closing fails, and -2 when the file was closed but some sheet ran out of rows.
int32_t xlRun::iWriteQueues(cXLS* x, const XlsBookDesc* book, int32_t sheets,
                            const XlsSheetDesc* desc) {
    if (!book || !x)
        return -299;
    if (book->FN.empty())
        return -199;
    if (iWriteXLS(x, XlsOpen, ptr(book->FN.c_str()), 0, 0, 0, 0, 1, 0) != 0 || !x->CREF)
        return -1;
    // Font and size must stand in `x` before setStyles() reads them. Settings of the book win over
    // those already in `x`, and 8 is the last resort.
    if (!book->DEFFONT.view().empty())
        x->DEFFONT = book->DEFFONT.view();
    if (book->DEFFONTSIZE > 0)
        x->DEFFONTSIZE = book->DEFFONTSIZE;
    if (x->DEFFONTSIZE == 0)
        x->DEFFONTSIZE = 8;
    setStyles(x);
    std::vector<std::string> names;
    // The sheets are declared in a first pass and filled in a second. XlsSheet carries no sheet
    // number, so both loops must keep the same order.
    for (int32_t i = 0; i < sheets && desc; ++i) {
        names.push_back(desc[i].PSZSHEETNAME ? desc[i].PSZSHEETNAME
                                             : "Tab " + std::to_string(i + 1));
        iWriteXLS(x, XlsAddSheet, ptr(names.back().c_str()), desc[i].VISIBLE);
        iWriteXLS(x, XlsPrintGridLines, desc[i].GPRINTSET.PRINTGRIDLINES);
    }
    bool complete = true;
    for (int32_t i = 0; i < sheets && desc; ++i) {
        iWriteXLS(x, XlsSheet);
        iWriteXLS(x, XlsGridSet, desc[i].NOGRIDSET ? 0 : 1);
        std::string title =
            !desc[i].SZBODYTEXT.view().empty() ? desc[i].SZBODYTEXT.str() : names[i];
        // `&=` does not cut evaluation short: after a sheet that ran out of rows the next ones are
        // still written, and the file is still closed.
        complete &= sheetSetup(x, desc[i], title);
    }
    if (iWriteXLS(x, XlsClose) != 0)
        return -1;
    return complete ? 0 : -2;
}

} // namespace tq
