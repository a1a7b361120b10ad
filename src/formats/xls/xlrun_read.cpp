// The workbook reader: walks a compound file's streams (or a plain BIFF file) record by
// record and reports sheets, row ranges, cells and number formats to a callback. Every
// read is checked against the buffer; a record that does not fit ends its stream.
#include "formats/xls/tistat.h"
#include "formats/xls/xl3.h"
#include "formats/xls/xlrun.h"

#include "common/misc.h"
#include "platform/bytes.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/ui_port.h"

#include <cmath>
#include <cstring>

namespace tq {

namespace {

constexpr uint32_t kMaxBody = 8224;           // BIFF8 record body limit
constexpr int32_t kReadMaxRows = 65536;
// Columns count from 0 in cell records, so 255 is the last one accepted.
constexpr int32_t kMaxCols = 256;
// A file is loaded whole into memory, so its size is capped, at 1 GiB.
constexpr uint64_t kMaxPlainFile = 1ull << 30;
// Bounds the recursion of dirStorage() when storages are nested deeply or in a loop.
constexpr int kReadMaxStorageDepth = 32;

// Reads one buffer at a time. Buffer, position and workbook tables live in `x_`; the members below
// describe the current record. Callers first give a buffer with setBuffer(), then call scan(),
// which finds the first BOF and runs the record loop.
class Reader {
public:
    Reader(xl3& x, XlsCallback cb) : x_(x), cb_(cb) {}

    // Opens the log on the first line written. If that fails, debugging is switched off, so the
    // error shows once and the read goes on.
    void trace(const std::string& line) {
        if (!x_.F_DEBUG)
            return;
        if (!x_.DEBUGHF) {
            if (x_.DEBUGFILE.view().empty())
                x_.DEBUGFILE = "zn_xlsdg.log";
            auto f = std::make_unique<fs::File>();
            if (Status st = f->open(x_.DEBUGFILE.view(), fs::Mode::Create); !st) {
                error("Ошибка чтения книги Excel",
                      "Файл отладки " + x_.DEBUGFILE.str() +
                          " не создан: отладка выключена.||Подробности: Error CreateFile " +
                          x_.DEBUGFILE.str() + "|" +
                                   cMisc().mGetErrorText(static_cast<int32_t>(st.code())));
                x_.F_DEBUG = 0;
                return;
            }
            x_.DEBUGHF = std::move(f);
        }
        (void)x_.DEBUGHF->writeAll(line.data(), line.size()); // the trace never stops a read
    }

    // The buffer is borrowed: it must stay alive until the next setBuffer().
    void setBuffer(const uint8_t* base, uint64_t size) {
        x_.FBASE = base;
        x_.FILESIZE = size;
        x_.FP = 0;
    }

    // Run between streams, so that formats, sheet names and strings of one stream cannot be
    // applied to another.
    void clearTables() {
        clearWorkbook();
        x_.BOFPTR = -1;
        nested_ = 0;
    }

    // A stream or mapped file: the first BOF, then the loop of its version.
    int32_t scan() {
        if (!searchBof())
            return -1;
        // The result is -1 for damage and -2 when the callback asked to stop; the latter counts as
        // a good read.
        int32_t rc = runVersion();
        trace("RunVersion return " + std::to_string(rc) + "\r\n");
        // A damaged record fails the stream; a callback that stops the walk does not.
        return rc == -1 ? -1 : 0;
    }

    // Without a callback the answer is 0. For cells that means "go on", but dirStorage() needs a
    // 1, so it then enters no storage or stream.
    int32_t report(int32_t op, int32_t a, int32_t b, const XlsValue& v, int32_t kind) {
        return cb_ ? cb_(op, a, b, v, x_.P_PARAM, kind) : 0;
    }

private:
    // Reads the four-byte header, a 16-bit id and a 16-bit body length, and leaves FP at the body.
    // The body itself is not checked here; readBody(), skipBody() and sst() do that.
    bool readNumRec() {
        if (x_.FP + 4 > x_.FILESIZE)
            return false;
        recStart_ = x_.FP;
        id_ = loadLe16(x_.FBASE + x_.FP);
        len_ = loadLe16(x_.FBASE + x_.FP + 2);
        x_.FP += 4;
        return true;
    }
    // The body of the current record, in place; false when it lies beyond the buffer or
    // beyond the record limit.
    bool readBody() {
        if (len_ > kMaxBody || x_.FP + len_ > x_.FILESIZE)
            return false;
        body_ = x_.FBASE + x_.FP;
        x_.FP += len_;
        return true;
    }
    // Checks only the buffer's end, not the body limit, since these bytes are never looked at.
    bool skipBody() {
        if (x_.FP + len_ > x_.FILESIZE)
            return false;
        x_.FP += len_;
        return true;
    }
    void traceRec(const char* name) {
        if (x_.F_DEBUG) {
            char b[16];
            std::snprintf(b, sizeof b, "%7llu", static_cast<unsigned long long>(recStart_));
            trace(std::string(b) + name + "\r\n");
        }
    }

    // The tables a workbook's globals fill in for the sheets that follow them.
    void clearWorkbook() {
        // Records refer to formats and strings by position in these lists, so leftovers would
        // shift the entries of the next workbook.
        x_.XFQUEUE.clear();
        x_.SHEETQUEUE.clear();
        x_.SSTABLE.clear();
        x_.CURSHEET = x_.ALLSHEETS = x_.IDXF = 0;
    }

    // Finds the next BOF and reads version and substream type from it. It serves the start of the
    // stream and also each EOF of a sheet, where false may simply mean that there are no more
    // sheets.
    bool searchBof() {
        for (;;) {
            if (!readNumRec()) {
                trace("ReadNumRec -1\r\n");
                return false;
            }
            trace("SearchBOF ok\r\n");
            // BIFF2, 3 and 4 have a BOF id each, so the id alone gives the version; later versions
            // share 0x0809 and tell it in the body.
            if (id_ == 0x0009 || id_ == 0x0209 || id_ == 0x0409) {
                x_.BOFPTR = static_cast<int64_t>(recStart_);
                // Four bytes are needed because the substream type is read from offset 2 below.
                if (!readBody() || len_ < 4)
                    return false;
                x_.VERSION = id_ == 0x0009 ? 2 : id_ == 0x0209 ? 3 : 4;
                break;
            }
            if (id_ == 0x0809) {
                // Keeps the position of the first BOF of the stream; later ones do not replace it.
                if (x_.BOFPTR < 0)
                    x_.BOFPTR = static_cast<int64_t>(recStart_);
                if (!readBody() || len_ < 4)
                    return false;
                uint16_t v = loadLe16(body_);
                if (v == 0x0600)
                    x_.VERSION = 8;
                else if (v == 0x0500)
                    x_.VERSION = 7;
                else {
                    error("Ошибка чтения файла Excel",
                          "Версия файла Excel " + x_.FN.str() +
                              " не поддерживается: файл не прочитан.||Подробности: Unknown "
                              "Vers = " +
                              std::to_string(v));
                    return false;
                }
                break;
            }
            // Not a BOF: its length cannot be trusted, so the search goes on at the next multiple
            // of 256. From a header at 300 that is (1 + 1) * 256 = 512. The position always grows,
            // so the search ends at the end of the buffer at the latest.
            x_.FP = (recStart_ / 256 + 1) * 256;
        }
        traceRec(" xBOF");
        trace(" Version " + std::to_string(x_.VERSION) + "\r\n");
        x_.SUBSTREAMTYPE = loadLe16(body_ + 2);
        trace(" SubStream type " + std::to_string(x_.SUBSTREAMTYPE) + "\r\n");
        switch (x_.SUBSTREAMTYPE) {
        case 0x0005:
            // The globals substream opens a workbook, so the tables start empty before its own
            // records fill them.
            clearWorkbook();
            break;
        case 0x0006:
        case 0x0010:
        case 0x0020:
        case 0x0040:
        case 0x0100:
            // Sheets are numbered by the order of their substreams, and SHEETQUEUE holds the names
            // in the order of the BOUNDSHEET records. The pairing rests on both orders being the
            // same.
            ++x_.CURSHEET;
            if (x_.CURSHEET <= static_cast<int32_t>(x_.SHEETQUEUE.size())) {
                XlsValue v;
                v.text = x_.SHEETQUEUE[x_.CURSHEET - 1].name;
                // A callback that refuses the sheet ends the search as if there were no further
                // BOF. On a later sheet loop() then ends with 0.
                if (report(1, x_.CURSHEET, x_.ALLSHEETS, v, XlsKindText) != 0)
                    return false;
            } else {
                message("Чтение книги Excel",
                        "Имя листа не найдено.||Подробности:  Error Getting Sheet # " +
                            std::to_string(x_.CURSHEET) + " of " + std::to_string(x_.ALLSHEETS),
                        Icon::Warning);
            }
            break;
        default:
            message("Чтение книги Excel",
                    "Лист этого вида не читается: он пропущен.||Подробности: Sheet Type not "
                    "supported " +
                        std::to_string(x_.SUBSTREAMTYPE),
                    Icon::Warning);
            break;
        }
        return true;
    }

    int32_t runVersion() {
        if (x_.VERSION == 8 || x_.VERSION == 7 || x_.VERSION == 2)
            return loop();
        // Versions 3 and 4 have no record loop here: nothing of them is reported, and scan()
        // returns 0.
        return 0;
    }

    // ---- values ----
    int32_t kindOfXF(uint32_t xf) const {
        // A format number outside the table is not treated as damage; the cell is simply a number.
        if (xf >= x_.XFQUEUE.size())
            return XlsKindNumber;
        uint16_t f = x_.XFQUEUE[xf];
        // Indexes 14 to 22 and 45 to 47 are Excel's built-in date and time formats. The texts of
        // custom formats are not examined, so cells using them count as numbers. With formats 0
        // and 14 in the table, xf 1 is a date and xf 0 is not.
        return (f >= 14 && f <= 22) || (f >= 45 && f <= 47) ? XlsKindDate : XlsKindNumber;
    }
    // Reports the value at the current row and column. True means go on, false that the callback
    // wants to stop; the same holds for text().
    bool number(uint32_t xf, double d) {
        x_.ROW = row_;
        x_.COL = col_;
        XlsValue v;
        v.real = d;
        return report(4, row_, col_, v, kindOfXF(xf)) == 0;
    }
    bool text(std::string_view t, int32_t kind = XlsKindText) {
        x_.ROW = row_;
        x_.COL = col_;
        XlsValue v;
        v.text = t;
        return report(4, row_, col_, v, kind) == 0;
    }
    // The row and column of a cell record; false when the column lies beyond the format's
    // 256 (the row's 16 bits cannot pass its 65,536): such a record is damage, and a reader
    // of the cells must never be handed an address it would size anything by.
    bool cell(uint32_t at = 0) {
        // Reads four bytes without checking the length: callers must have made sure that the
        // record holds at least at + 4.
        row_ = loadLe16(body_ + at);
        col_ = loadLe16(body_ + at + 2);
        return col_ < kMaxCols;
    }

    // A BIFF8 string inside one record at body_+off: count of `lenBytes` bytes, option
    // byte, optional run count and extension size, characters. False when it does not fit.
    bool unicodeAt(uint32_t off, int lenBytes, std::string& out) {
        // The +1 is the option byte, so count and options can be read before the lengths are
        // tested again. Example: a record of 9 bytes with a two-byte count of 3 and option 1
        // leaves 6 bytes for 3 wide characters, which just fits.
        if (off + lenBytes + 1u > len_)
            return false;
        uint32_t cch = lenBytes == 1 ? body_[off] : loadLe16(body_ + off);
        off += lenBytes;
        uint8_t opt = body_[off++];
        // The run count and the extension size are stepped over. The data they announce lies
        // behind the characters and is not needed.
        if (opt & 0x08)
            off += 2;
        if (opt & 0x04)
            off += 4;
        uint32_t width = opt & 1 ? 2 : 1;
        // `off > len_` must come first: the lengths are unsigned, so len_ - off would otherwise
        // wrap to a huge number and let the record pass.
        if (off > len_ || cch * width > len_ - off)
            return false;
        std::u16string w(cch, u'\0');
        // Narrow characters are UTF-16 units stored without their zero high byte, so widening the
        // byte restores them.
        for (uint32_t i = 0; i < cch; ++i)
            w[i] = width == 2 ? loadLe16(body_ + off + 2 * i) : body_[off + i];
        out = utf16ToCp1251(w);
        return true;
    }
    // An 8-bit string (BIFF2-7: the workbook's code page, CP1251 here).
    bool byteStringAt(uint32_t off, int lenBytes, std::string& out) {
        if (off + lenBytes > len_)
            return false;
        uint32_t cch = lenBytes == 1 ? body_[off] : loadLe16(body_ + off);
        off += lenBytes;
        // The test above has made sure that off is not beyond len_, so the subtraction cannot
        // wrap.
        if (cch > len_ - off)
            return false;
        out.assign(reinterpret_cast<const char*>(body_ + off), cch);
        return true;
    }

    // The 8-byte value of a NUMBER or FORMULA cell, with its format in `xf`: BIFF2 keeps a
    // 3-byte attribute block where later versions keep the format index. Null when the record
    // is too short.
    const uint8_t* cellValue(bool b2, uint32_t& xf) {
        // The eight-byte value starts at offset 7 in BIFF2 and 6 later, hence 15 and 14 bytes. The
        // length is tested before cell(), which reads the body.
        if (len_ < (b2 ? 15u : 14u) || !cell())
            return nullptr;
        // BIFF2 holds the format index in the low six bits of a byte, so it goes up to 63.
        xf = b2 ? body_[5] & 0x3F : loadLe16(body_ + 4);
        return body_ + (b2 ? 7 : 6);
    }

    // A cell that holds its string at body_+off (LABEL, RSTRING): 0, -1 when it does not fit
    // the record, -2 when the callback stops the walk.
    int32_t stringCell(uint32_t off, int lenBytes, bool unicode) {
        // `off` is 6 or 7 at the callers, so this test also covers the four bytes that cell()
        // reads.
        if (len_ < off + lenBytes || !cell())
            return -1;
        std::string s;
        if (unicode ? !unicodeAt(off, lenBytes, s) : !byteStringAt(off, lenBytes, s))
            return -1;
        return text(s) ? 0 : -2;
    }

    // The eight bytes are normally a double. 0xFFFF in the top two marks another type of result,
    // told by the first byte. 1 is a boolean and 2 an error, both with their value in the third
    // byte.
    bool formulaResult(uint32_t xf, const uint8_t* r) {
        if (loadLe16(r + 6) != 0xFFFF)
            return number(xf, loadLeDouble(r));
        switch (r[0]) {
        case 2: return text(xlRun::mErrorText(r[2]));
        case 1: {
            XlsValue v;
            v.byte = r[2];
            return report(4, row_, col_, v, XlsKindBool) == 0;
        }
        // row_ and col_ keep the formula's address, which the STRING record needs, as it carries
        // none of its own.
        default: return true; // a STRING record follows, or the result is empty
        }
    }

    bool sst();

    // The record loop of the stream's version. False ends the stream.
    int32_t loop() {
        // loop() returns 0 at the end of the stream, -1 for a damaged record and -2 when the
        // callback stops the walk. Each pass reads a header, then steps over the body or takes it
        // apart.
        std::string s;
        while (readNumRec()) {
            // The version of the substream being read (each BOF may change it).
            const bool b8 = x_.VERSION == 8, b7 = x_.VERSION == 7, b2 = x_.VERSION == 2;
            const uint16_t id = id_;
            // Records we take apart must fit the buffer; others are only stepped over.
            static const uint16_t handled8[] = {0x0006, 0x0406, 0x0007, 0x0207, 0x000A, 0x001C, 0x0085,
                                                0x00BD, 0x00D6, 0x00E0, 0x00FC, 0x00FD, 0x0200, 0x0203,
                                                0x0204, 0x0205, 0x020B, 0x027E, 0x041E, 0x0809};
            static const uint16_t handled2[] = {0x0002, 0x0003, 0x0004, 0x0006, 0x0406, 0x0007,
                                                0x000A, 0x020B, 0x0009};
            bool handled = false;
            if (b2) {
                for (uint16_t h : handled2)
                    handled |= h == id;
            } else {
                for (uint16_t h : handled8)
                    handled |= h == id;
                if (b7 && (id == 0x0200 || id == 0x00FC || id == 0x00FD))
                    handled = false; // BIFF5/7 has no shared strings or DIMENSIONS here
            }
            // Unknown records are normal and are passed over by their length. One that runs past
            // the buffer still means damage, since no next header can be found.
            if (!handled) {
                if (!skipBody())
                    return -1;
                if (x_.F_DEBUG)
                    trace(" " + std::to_string(id) + "\r\n");
                continue;
            }
            // The string table gets its own path: sst() follows it into later CONTINUE records, so
            // FP must still be at the start of the body.
            if (id == 0x00FC) {
                if (len_ > kMaxBody || x_.FP + len_ > x_.FILESIZE)
                    return -1;
                traceRec(" xSST");
                if (!sst())
                    return -1;
                continue;
            }
            // From here on the body lies whole in the buffer at `body_`; the cases below only have
            // to check that it is long enough for the offsets they read.
            if (!readBody())
                return -1;
            auto need = [&](uint32_t n) { return len_ >= n; };
            switch (id) {
            case 0x0809:
            case 0x0009:
                // A substream inside this one (a chart embedded in a sheet) ends with its own
                // EOF, which must not end the sheet.
                ++nested_;
                break;
            case 0x000A:
                traceRec(" xEOF");
                // searchBof() consumes the BOF of a sheet, so the loop meets only the BOFs of
                // inner substreams. For a sheet holding one chart, nested_ goes to 1 and back to
                // 0, and the sheet's own EOF then gets past this test.
                if (nested_ > 0) {
                    --nested_;
                    break;
                }
                // No further BOF is the normal end of a workbook, so the result is 0, not -1.
                if (!searchBof())
                    return 0;
                if (x_.VERSION == 3 || x_.VERSION == 4)
                    return 0;
                break;
            case 0x0006:
            case 0x0406: {
                traceRec(" xFormula");
                uint32_t xf = 0;
                const uint8_t* r = cellValue(b2, xf);
                if (!r)
                    return -1;
                if (!formulaResult(xf, r))
                    return -2;
                break;
            }
            // The cached text of the formula before it. It has no address, so text() reports it at
            // the row and column left by that formula.
            case 0x0007:
            case 0x0207:
                traceRec(" xString");
                if (b8 ? !unicodeAt(0, 2, s) : !byteStringAt(0, b2 ? 1 : 2, s))
                    return -1;
                if (!text(s))
                    return -2;
                break;
            case 0x001C: {
                traceRec(b8 ? " xNOTE" : " xNote");
                if (!need(6))
                    return -1;
                if (!cell())
                    return -1;
                if (!byteStringAt(4, 2, s))
                    break; // a BIFF8 note has another layout: nothing to report
                XlsValue v;
                v.text = s;
                if (report(6, row_, col_, v, XlsKindText) != 0)
                    return -2;
                break;
            }
            case 0x0085: {
                traceRec(b8 ? " xBOUNDSHEET" : " xBoundSheet");
                if (!need(8))
                    return -1;
                // The name stands behind the four-byte stream offset and two bytes of flags, with
                // a one-byte count.
                bool ok = b8 ? unicodeAt(6, 1, s) : byteStringAt(6, 1, s);
                if (!ok)
                    return -1;
                // Every sheet keeps its place, so the names follow the substreams in file
                // order; the count of listed sheets is of the visible ones.
                x_.SHEETQUEUE.push_back({s, loadLe32(body_)});
                if ((loadLe16(body_ + 4) & 0x0F) == 0)
                    ++x_.ALLSHEETS;
                break;
            }
            case 0x00BD: {
                traceRec(b8 ? " xMULRK" : " xMulRK");
                if (!need(6))
                    return -1;
                if (!cell())
                    return -1;
                // The body is row and first column (4 bytes), then six bytes per cell, then the
                // last column (2 bytes). A body of 24 bytes thus holds (24 - 6) / 6 = 3 cells.
                uint32_t pairs = (len_ - 6) / 6;
                for (uint32_t i = 0; i < pairs; ++i) {
                    const uint8_t* p = body_ + 4 + 6 * i;
                    // cell() has checked only the first column; the count of pairs could still
                    // carry later ones past the limit.
                    if (col_ >= kMaxCols)
                        return -1;
                    if (!number(loadLe16(p), xlRun::mRKValue(loadLe32(p + 2))))
                        return -2;
                    ++col_;
                }
                break;
            }
            case 0x00D6:
                traceRec(b8 ? " xRSTRING" : " xRString");
                // The formatting runs behind the text are not read.
                if (int32_t rc = stringCell(6, 2, b8))
                    return rc;
                break;
            case 0x00E0:
                traceRec(" xXF");
                if (!need(4))
                    return -1;
                ++x_.IDXF;
                // Appended in file order, because cells name a format by its position in this
                // list. Skipping a record would give later cells the wrong format.
                x_.XFQUEUE.push_back(loadLe16(body_ + 2));
                break;
            case 0x00FD: {
                traceRec(" xLabelSST");
                if (!need(10))
                    return -1;
                if (!cell())
                    return -1;
                // The cell holds an index, not text, so the SST record of the globals must have
                // been read before. An index outside the table is damage.
                uint32_t i = loadLe32(body_ + 6);
                if (i >= x_.SSTABLE.size())
                    return -1;
                if (!text(x_.SSTABLE[i]))
                    return -2;
                break;
            }
            case 0x0200: {
                traceRec(" xDIMENSIONS");
                if (!need(12))
                    return -1;
                XlsValue v;
                // Two reports from one record: op 2 with the columns, then op 3 with the rows,
                // each as first and one past the last.
                if (report(2, loadLe16(body_ + 8), loadLe16(body_ + 10), v, XlsKindText) != 0)
                    return -2;
                if (report(3, clampRow(loadLe32(body_)), clampRow(loadLe32(body_ + 4)), v,
                           XlsKindText) != 0)
                    return -2;
                break;
            }
            case 0x0002:
                if (!need(9))
                    return -1;
                if (!cell())
                    return -1;
                {
                    XlsValue v;
                    v.ushort = loadLe16(body_ + 7);
                    // The value is set in both forms, because a callback that is told "date" looks
                    // at `real`, not at `ushort`.
                    v.real = v.ushort;
                    int32_t kind = body_[4] & 1 ? XlsKindDate : XlsKindUShort;
                    if (report(4, row_, col_, v, kind) != 0)
                        return -2;
                }
                break;
            case 0x0003:
            case 0x0203: {
                traceRec(b8 ? " xNUMBER" : " xNumber");
                uint32_t xf = 0;
                const uint8_t* r = cellValue(b2, xf);
                if (!r)
                    return -1;
                if (!number(xf, loadLeDouble(r)))
                    return -2;
                break;
            }
            case 0x0004:
                // In BIFF2 three attribute bytes follow the address and the count has one byte;
                // the later LABEL has a two-byte format index and a two-byte count.
                if (int32_t rc = stringCell(7, 1, false))
                    return rc;
                break;
            case 0x0204:
                traceRec(b8 ? " xLABEL" : " xLabel");
                if (int32_t rc = stringCell(6, 2, b8))
                    return rc;
                break;
            case 0x0205:
                traceRec(b8 ? " xBOOLERR" : " xBoolerr");
                if (!need(8))
                    return -1;
                if (!cell())
                    return -1;
                // Byte 7 tells which of the two it is: nonzero makes byte 6 an error code, zero
                // makes it a boolean.
                if (body_[7]) {
                    if (!text(xlRun::mErrorText(body_[6]), XlsKindError))
                        return -2;
                } else {
                    XlsValue v;
                    v.byte = body_[6];
                    if (report(4, row_, col_, v, XlsKindBool) != 0)
                        return -2;
                }
                break;
            case 0x020B: {
                traceRec(b8 ? " xINDEX" : " xIndex");
                XlsValue v;
                if (b8) {
                    if (!need(12))
                        return -1;
                    // INDEX reports op 3 as DIMENSIONS does, so one sheet may announce its rows
                    // twice. A callback has to accept the repeat; readCell() starts its queue
                    // afresh.
                    if (report(3, clampRow(loadLe32(body_ + 4)), clampRow(loadLe32(body_ + 8)), v,
                               XlsKindText) != 0)
                        return -2;
                } else {
                    if (!need(8))
                        return -1;
                    // Older versions keep the rows in 16 bits, which cannot exceed the row limit,
                    // so no clamp is needed.
                    if (report(3, loadLe16(body_ + 4), loadLe16(body_ + 6), v, XlsKindText) != 0)
                        return -2;
                }
                break;
            }
            case 0x027E:
                traceRec(" xRK");
                if (!need(10))
                    return -1;
                if (!cell())
                    return -1;
                if (!number(loadLe16(body_ + 4), xlRun::mRKValue(loadLe32(body_ + 6))))
                    return -2;
                break;
            case 0x041E: {
                traceRec(b8 ? " xFORMAT" : " xFormat");
                if (!need(3))
                    return -1;
                // The text follows the two-byte format index; its count has two bytes in BIFF8 and
                // one before that.
                bool ok = b8 ? unicodeAt(2, 2, s) : byteStringAt(2, 1, s);
                if (!ok)
                    return -1;
                XlsValue v;
                v.text = s;
                // Passes a running number and the format's own index. The text is not stored, and
                // kindOfXF() does without it.
                if (report(5, ++x_.IDFORMAT, loadLe16(body_), v, XlsKindFormat) != 0)
                    return -2;
                break;
            }
            default:
                break;
            }
        }
        return 0;
    }

    // Limits a damaged 32-bit row number before the callback sizes something by it: 4294967295
    // becomes 65536 rather than -1.
    static int32_t clampRow(uint32_t r) {
        return r > static_cast<uint32_t>(kReadMaxRows) ? kReadMaxRows : static_cast<int32_t>(r);
    }

    xl3& x_;
    XlsCallback cb_;
    // Offset of the current record's header, used by the trace and for the jump to the next
    // 256-byte block.
    uint64_t recStart_ = 0;
    uint16_t id_ = 0, len_ = 0;
    // Points into the buffer and is replaced by the next readBody().
    const uint8_t* body_ = nullptr;
    // Address of the last cell record, counted from 0. It outlives its record for the sake of a
    // following STRING.
    int32_t row_ = 0, col_ = 0;
    // Number of inner substreams still open.
    int nested_ = 0;
};

// The shared-string table: strings may run on into CONTINUE records. Where characters
// continue, the CONTINUE body starts with an option byte that gives their new width.
bool Reader::sst() {
    // Absolute end of the current piece of the table. It is taken before FP moves and set anew for
    // each CONTINUE record.
    uint64_t segEnd = x_.FP + len_;
    if (len_ < 8)
        return false;
    // The second count is the number of different strings, which is what the table stores; the
    // first is not used.
    uint32_t unique = loadLe32(x_.FBASE + x_.FP + 4);
    x_.FP += 8;
    // Each string takes three bytes at least: no more can be in the stream.
    uint64_t room = (x_.FILESIZE - x_.FP) / 3 + 1;
    // The count comes from the file, so it is limited before memory is reserved: with 300 bytes
    // left at most 101 strings are prepared. If the count was too high, the loop below runs out of
    // data and returns false.
    if (unique > room)
        unique = static_cast<uint32_t>(room);
    x_.SSTABLE.clear();
    x_.SSTABLE.reserve(unique);

    // Moves to the next CONTINUE record and leaves FP at its first byte. A record of another kind,
    // or one that passes the end of the buffer, makes the table damaged. It overwrites id_ and
    // len_, so those no longer describe the SST.
    auto nextSegment = [&]() -> bool {
        x_.FP = segEnd;
        if (!readNumRec())
            return false;
        if (id_ != 0x003C) {
            message("Ошибка чтения книги Excel",
                    "Книга Excel повреждена: не найдено продолжение записи.||Подробности: Must be "
                    "xContinue " +
                        std::to_string(id_),
                    Icon::Error);
            return false;
        }
        if (x_.FP + len_ > x_.FILESIZE)
            return false;
        segEnd = x_.FP + len_;
        return true;
    };
    // Bytes that are not characters run straight on into the next record.
    auto rawByte = [&](uint8_t& b) -> bool {
        // A loop and not a single test, because a CONTINUE record may have an empty body.
        while (x_.FP >= segEnd)
            if (!nextSegment())
                return false;
        b = x_.FBASE[x_.FP++];
        return true;
    };
    auto rawSkip = [&](uint64_t n) -> bool {
        while (n > 0) {
            while (x_.FP >= segEnd)
                if (!nextSegment()) {
                    message("Ошибка чтения книги Excel",
                            "Книга Excel обрезана внутри записи.||Подробности: Break Skip",
                            Icon::Error);
                    return false;
                }
            // Takes what this piece still holds and leaves the rest to the next: skipping 10 with
            // 4 bytes left takes 4, then 6 from the following record.
            uint64_t k = std::min<uint64_t>(n, segEnd - x_.FP);
            x_.FP += k;
            n -= k;
        }
        return true;
    };
    for (uint32_t k = 0; k < unique; ++k) {
        // Read byte by byte, so that a string header split between two records is still put
        // together.
        uint8_t b[2], opt;
        if (!rawByte(b[0]) || !rawByte(b[1]) || !rawByte(opt))
            return false;
        uint32_t cch = loadLe16(b);
        uint32_t runs = 0, ext = 0;
        // Run count and extension size stand before the characters, the data they measure behind
        // them. Both are kept until the characters have been read.
        if (opt & 0x08) {
            uint8_t r[2];
            if (!rawByte(r[0]) || !rawByte(r[1]))
                return false;
            runs = loadLe16(r);
        }
        if (opt & 0x04) {
            uint8_t e[4];
            for (auto& c : e)
                if (!rawByte(c))
                    return false;
            ext = loadLe32(e);
        }
        std::u16string w;
        w.reserve(cch);
        bool wide = opt & 1;
        while (w.size() < cch) {
            if (x_.FP >= segEnd) {
                // The option byte must be there, so an empty CONTINUE is accepted between other
                // bytes but not in the middle of the characters.
                if (!nextSegment() || x_.FP >= segEnd)
                    return false;
                // One string may change width on the way: 3 of 5 characters as single bytes here,
                // then option 1 and the last 2 as two bytes each. Taking this byte for a character
                // would shift the rest of the table.
                wide = x_.FBASE[x_.FP++] & 1;
                continue;
            }
            if (wide) {
                // A wide character is not put together across two records; a lone byte at the end
                // of a piece is damage.
                if (x_.FP + 2 > segEnd)
                    return false;
                w.push_back(loadLe16(x_.FBASE + x_.FP));
                x_.FP += 2;
            } else {
                w.push_back(x_.FBASE[x_.FP++]);
            }
        }
        x_.SSTABLE.push_back(utf16ToCp1251(w));
        // A formatting run takes four bytes. The product and sum are 64-bit, so counts from the
        // file cannot overflow them.
        if (!rawSkip(4ull * runs + ext))
            return false;
    }
    // Skips what the last piece holds behind the final string, so that the loop finds the next
    // record header at FP.
    x_.FP = std::max<uint64_t>(x_.FP, segEnd);
    return true;
}

int32_t dirStorage(Reader& r, tIStorage& st, xl3& x, int depth);

// Reads one stream of the workbook; -1 when it cannot be opened or read whole (its size in
// the directory lies) or its records are damaged.
int32_t scanStream(Reader& r, tIStorage& st, xl3& x, const std::string& name, uint32_t size) {
    r.trace("Scan Stream " + name + "\r\n");
    ole::OleStream* s = nullptr;
    if (st.OpenStream(name, &s) != 0)
        return -1;
    tIStream is;
    is.Init(s);
    // Cleared before reading, in case something is left from an earlier stream, and again after
    // it.
    r.clearTables();
    std::vector<uint8_t> buf;
    // The size is taken from the directory, so it may be absurd. A failed allocation becomes an
    // ordinary -1, after the stream has been released.
    try {
        buf.assign(size, 0);
    } catch (...) {
        is.Kill();
        return -1;
    }
    is.Rewind();
    uint32_t got = 0;
    // A short read counts as failure. An empty stream skips the read, and scan() then returns -1
    // because it finds no BOF.
    if (size && (is.Read(buf.data(), size, &got) != 0 || got != size)) {
        is.Kill();
        return -1;
    }
    r.setBuffer(buf.data(), buf.size());
    const int32_t rc = r.scan();
    r.clearTables();
    // `buf` dies with this function while the Reader lives on, so its pointer is taken away first.
    r.setBuffer(nullptr, 0);
    is.Kill();
    r.trace("pIStream.kill\r\ndispose(pIStream)\r\nEnd of Scan Stream " + name + "\r\n");
    return rc;
}

// Walks a storage; -1 when it cannot be walked or a stream read from it fails.
int32_t dirStorage(Reader& r, tIStorage& st, xl3& x, int depth) {
    r.trace("Dir_Storage() entry\r\n");
    // The root has depth 0, so 32 levels below it are still walked and the next one fails.
    if (depth > kReadMaxStorageDepth)
        return -1;
    ole::OleEnum* e = nullptr;
    if (st.EnumElements(&e) != 0)
        return -1;
    tIStat stat;
    stat.Init(e);
    stat.Reset();
    char name[255];
    int32_t type = 0;
    uint32_t size = 0;
    int32_t result = 0;
    for (;;) {
        int32_t rc = stat.Next(name, sizeof name, type, size);
        // 1 is the end of the list. Other nonzero answers skip the entry.
        if (rc == 1)
            break;
        if (rc != 0)
            continue;
        r.trace(std::string(" Stat:\"") + name + "\"\r\n");
        XlsValue v;
        v.text = name;
        // The callback decides by kind and name whether an entry is read; only the answer 1 goes
        // into it. readCell() gives it for storages and for streams called Book or Workbook.
        if (r.report(6, type, static_cast<int32_t>(size), v, XlsKindText) != 1)
            continue;
        if (type == 1) {
            ole::OleStorage* sub = nullptr;
            if (st.OpenStorage(name, &sub) != 0) {
                // Failures leave by break, not return, so that stat.Kill() below is still reached.
                result = -1;
                break;
            }
            tIStorage child;
            child.Init(sub);
            // One bad stream or storage ends the walk at each level above it and reaches
            // iReadXLS() as -1.
            if (dirStorage(r, child, x, depth + 1) != 0) {
                result = -1;
                break;
            }
        } else if (type == 2) {
            if (scanStream(r, st, x, name, size) != 0) {
                result = -1;
                break;
            }
        }
    }
    r.trace("pIStat.Kill() before\r\n");
    stat.Kill();
    r.trace("pIStat.Kill() ok\r\ndispose(pIStat)\r\npIStorage.Kill\r\ndispose(pIStorage)\r\n");
    return result;
}

} // namespace

// An RK number packs a value into 30 bits and two flags: bit 1 for an integer, bit 0 for "divide
// by 100". 4939 is 1234 * 4 + 3, so both are set and the result is 12.34.
double xlRun::mRKValue(uint32_t rk) {
    double d;
    if (rk & 2) {
        // The cast to a signed type comes before the shift, so negative integers keep their sign.
        d = static_cast<double>(static_cast<int32_t>(rk) >> 2);
    } else {
        // The 30 bits are the top of a double whose other bits are zero; 0x3FF00000 gives 1.0.
        uint64_t bits = static_cast<uint64_t>(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&d, &bits, 8);
    }
    return rk & 1 ? d / 100 : d;
}

// Codes as BIFF stores them in cells and formula results. An unknown code still gives a text, so
// the cell does not look empty.
std::string xlRun::mErrorText(uint8_t code) {
    switch (code) {
    case 0x00: return "#NULL!";
    case 0x07: return "#DIV/0!";
    case 0x0F: return "#VALUE!";
    case 0x17: return "#REF!";
    case 0x1D: return "#NAME?";
    case 0x24: return "#NUM!";
    case 0x2A: return "#N/A";
    default: return "#?????";
    }
}

// Returns 0 when read, -1 when a plain BIFF file fails or plain-only reading cannot open the file,
// -2 when it cannot be opened or is too short, -3 when OLE does not start and -4 when the compound
// file is damaged. Bit 1 of the flags turns the trace on. Cells reported before a failure have
// already reached the callback.
int32_t xlRun::iReadXLS(std::string_view file, XlsCallback cb, void* user, uint32_t flags) {
    auto x = std::make_unique<xl3>();
    x->P_PARAM = user;
    x->FN = file;
    x->F_DEBUG = (flags & 2) ? 1 : 0;
    Reader r(*x, cb);
    r.trace("Debug is on \r\n");

    std::vector<uint8_t> bytes;
    // With this flag the content is taken for BIFF records whatever it starts with, and the
    // compound path is not tried.
    const bool plainOnly = flags & 0x40000000u;
    {
        // The block ends the life of `f` before the same file is opened again by name through OLE.
        fs::File f;
        uint64_t size = 0;
        Status st = f.open(file, fs::Mode::Read);
        if (st)
            st = f.size(size);
        // Tested before the buffer is sized, for compound files as well as plain ones.
        if (st && size > kMaxPlainFile)
            st = Status(8); // more than a workbook can be
        if (!st) {
            uint32_t err = st.code();
            if (plainOnly) {
                error("Ошибка открытия книги Excel",
                      "Файл " + std::string(file) + " не открыт: " +
                          cMisc().mGetErrorText(static_cast<int32_t>(err)) +
                          "||Подробности: CreateFile() error #" +
                          cMisc().mGetErrorText(static_cast<int32_t>(err)) + "|Couldn't open: " +
                          std::string(file));
                return -1;
            }
            error("Ошибка открытия книги Excel",
                  "Файл " + std::string(file) + " не открыт: " +
                      cMisc().mGetErrorText(static_cast<int32_t>(err)) +
                      "||Подробности: CreatFile() error #" + std::to_string(err) +
                      "|Couldn't open: " + std::string(file));
            return -2;
        }
        bytes.resize(static_cast<std::size_t>(size));
        std::size_t got = 0;
        if (!f.read(bytes.data(), bytes.size(), got))
            got = 0; // read as empty: no workbook in it
        bytes.resize(got);
    }
    static const uint8_t sig[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    // The signature test below compares eight bytes, so shorter content must leave here.
    // Plain-only reading skips that comparison and needs no such minimum.
    if (!plainOnly && bytes.size() < 8)
        return -2;
    if (plainOnly || std::memcmp(bytes.data(), sig, 8) != 0) {
        r.clearTables();
        r.setBuffer(bytes.data(), bytes.size());
        int32_t rc = r.scan();
        return rc == 0 ? 0 : -1;
    }
    // A compound file is read stream by stream through OLE, so the copy in memory is given back
    // first.
    bytes.clear();
    bytes.shrink_to_fit();

    auto ole = std::make_unique<tOLE>();
    if (ole->Init() != 0)
        return -3;
    ole->SetFileName(file);
    // A compound file that cannot be opened or walked, or a workbook stream in it that is
    // cut or damaged, fails the read: nothing read so far may pass for the workbook.
    ole::OleStorage* root = nullptr;
    int32_t result = 0;
    if (ole->OpenStorage(&root) != 0) {
        message("Ошибка чтения книги Excel",
                "Файл " + std::string(file) +
                    " - не книга Excel или поврежден.||Подробности: Error Open Storage|" +
                    std::string(file),
                Icon::Error);
        result = -4;
    } else {
        // `st` lives only in this branch, so it is gone before ole->Kill() runs.
        tIStorage st;
        st.Init(root);
        if (dirStorage(r, st, *x, 0) != 0) {
            message("Ошибка чтения книги Excel",
                    "Книга Excel " + std::string(file) +
                        " повреждена.||Подробности: Error Read Storage|" + std::string(file),
                    Icon::Error);
            result = -4;
        }
    }
    // Reached after success and after failure alike; from here on there is no early return that
    // would pass it by.
    ole->Kill();
    return result;
}

} // namespace tq
