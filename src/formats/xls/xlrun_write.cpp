// The BIFF8 workbook writer: one numbered command entry that opens a compound file with a
// "Workbook" stream, adds fonts, formats, XF records and the sheet list in the order BIFF8
// requires (a step counter writes what the caller skipped), fills the sheets and closes.
#include "formats/xls/xl3.h"
#include "formats/xls/xlrun.h"

#include "common/misc.h"
#include "platform/bytes.h"
#include "platform/codepage.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace tq {

namespace {

constexpr const char* kWriteCaption = "Ошибка записи книги Excel";
// BIFF8 limits: a record body, and the cells of one sheet.
constexpr std::size_t kWriteMaxBody = 8224;
constexpr intptr_t kWriteMaxRows = 65536;
constexpr intptr_t kWriteMaxCols = 256;
// Characters of one cell text (a LABEL body must stay within one record).
constexpr std::size_t kMaxCellChars = 4096;

// Assembles one record body little-endian by chained calls. It borrows the caller's buffer and the
// constructor empties it, so starting a Body on XBUFF discards whatever record was there. Finish
// one record and put it before starting the next.
struct Body {
    std::vector<uint8_t>& b;
    explicit Body(std::vector<uint8_t>& buf) : b(buf) { b.clear(); }
    Body& u8(unsigned v) { b.push_back(static_cast<uint8_t>(v)); return *this; }
    Body& u16(unsigned v) {
        appendLe16(b, static_cast<uint16_t>(v));
        return *this;
    }
    Body& u32(uint32_t v) {
        appendLe32(b, v);
        return *this;
    }
    Body& f64(double d) {
        appendLe64(b, std::bit_cast<uint64_t>(d));
        return *this;
    }
    Body& wide(std::u16string_view s) {
        for (char16_t c : s)
            u16(c);
        return *this;
    }
    Body& raw(const void* p, std::size_t n) {
        auto* c = static_cast<const uint8_t*>(p);
        b.insert(b.end(), c, c + n);
        return *this;
    }
};

std::string num(intptr_t v) { return std::to_string(v); }

// Writes the record in XBUFF. A failed write is remembered: close then reports the workbook
// as not written.
void put(xl3& w, uint16_t id) {
    uint8_t head[4];
    storeLe16(head, id);
    storeLe16(head + 2, static_cast<uint16_t>(w.XBUFF.size()));
    uint32_t n = 0;
    int32_t rc = w.PISTREAM.Write(head, 4, &n);
    if (rc == 0 && n == 4 && !w.XBUFF.empty())
        rc = w.PISTREAM.Write(w.XBUFF.data(), static_cast<uint32_t>(w.XBUFF.size()), &n);
    if ((rc != 0 || (!w.XBUFF.empty() && n != w.XBUFF.size())) && w.WRERROR == 0)
        w.WRERROR = rc ? rc : ole::kWriteFault;
}

void putEmpty(xl3& w, uint16_t id) {
    w.XBUFF.clear();
    put(w, id);
}

std::u16string wideText(const char* p, std::size_t n, std::size_t maxChars) {
    std::u16string s = cp1251ToUtf16(std::string_view(p, n));
    if (s.size() > maxChars)
        s.resize(maxChars);
    return s;
}

void writeBof(xl3& w, uint16_t type) {
    Body(w.XBUFF).u16(0x0600).u16(type).u16(0x0F46).u16(0x07CC).u32(0x41).u32(6);
    put(w, 0x0809);
}

// Appends a font record and counts it in WRFONTS. attr packs three values: the low byte goes into
// the option word, the next byte into a word after the weight, the third into a single byte. For
// example 0x010002 gives 2, 0 and 1. The name is cut to 32 characters, and its length takes one
// byte.
void writeFont(xl3& w, std::string_view name, intptr_t height, intptr_t colour, intptr_t family,
               intptr_t charset, intptr_t attr, intptr_t weight) {
    std::u16string n = cp1251ToUtf16(name);
    if (n.size() > 32)
        n.resize(32);
    Body(w.XBUFF)
        .u16(static_cast<unsigned>(height))
        .u16(static_cast<unsigned>(attr & 0xFF))
        .u16(static_cast<unsigned>(colour))
        .u16(static_cast<unsigned>(weight))
        .u16(static_cast<unsigned>((attr >> 8) & 0xFF))
        .u8(static_cast<unsigned>((attr >> 16) & 0xFF))
        .u8(static_cast<unsigned>(family))
        .u8(static_cast<unsigned>(charset))
        .u8(0)
        .u8(static_cast<unsigned>(n.size()))
        .u8(1)
        .wide(n);
    put(w, 0x0031);
    ++w.WRFONTS;
}

// Packs seven integers into one XF record. a3 to a7 are split into bytes, lowest first, and each
// byte is masked to its bit field, so an oversized value loses its high bits instead of spilling
// into the neighbouring field.
void writeXF(xl3& w, intptr_t a1, intptr_t a2, intptr_t a3, intptr_t a4, intptr_t a5, intptr_t a6,
             intptr_t a7) {
    auto byte = [](intptr_t v, int i) { return static_cast<uint32_t>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF); };
    const uint32_t f = byte(a7, 3);
    const int index = w.WRXFS;
    // The position in the file decides the kind of XF. Records 0 to 14 are style XFs, whose parent
    // field is all ones; 15 is the default cell XF with bit 0 forced on; later ones are cell XFs.
    // Masking with 0x0B clears bit 2, the style flag, for cells.
    uint32_t prot = index <= 14 ? (f | 0xFFF5) : index == 15 ? ((f & 0x0B) | 1) : (f & 0x0B);
    // The top byte of a7 feeds three fields: bit 7 lands here, bits 4 and 5 in the indent word,
    // the low bits in the protection word. With 0x81 on record 16, prot becomes 1 and this byte
    // gains 8.
    uint32_t align = (byte(a7, 1) & 7) | ((f >> 7) & 1) << 3 | (byte(a7, 2) & 7) << 4;
    uint32_t indent = (byte(a7, 0) & 0x0F) | ((f >> 4) & 1) << 4 | ((f >> 5) & 1) << 5 | 0xFC00;
    uint32_t lines1 = (byte(a6, 0) & 0x0F) | (byte(a6, 1) & 0x0F) << 4;
    uint32_t lines2 = (byte(a6, 2) & 0x0F) | (byte(a6, 3) & 0x0F) << 4;
    // Two 7-bit colours and two 1-bit flags fill these 16 bits exactly. The 32-bit word below
    // holds three more colours, a 4-bit line style at bit 21 and a 6-bit pattern at bit 26,
    // leaving bit 25 zero.
    uint32_t colours1 = (byte(a5, 0) & 0x7F) | (byte(a5, 1) & 0x7F) << 7 | (byte(a3, 1) & 3) << 14;
    uint32_t colours2 = (byte(a5, 2) & 0x7F) | (byte(a5, 3) & 0x7F) << 7 | (byte(a3, 3) & 0x7F) << 14 |
                        (byte(a3, 2) & 0x0F) << 21 | (byte(a4, 2) & 0x3F) << 26;
    uint32_t pattern = (byte(a4, 0) & 0x7F) | (byte(a4, 1) & 0x7F) << 7;
    Body(w.XBUFF)
        .u16(static_cast<unsigned>(a1))
        .u16(static_cast<unsigned>(a2))
        .u16(prot & 0xFFFF)
        .u8(align)
        .u8(byte(a3, 0))
        .u16(indent)
        .u8(lines1)
        .u8(lines2)
        .u16(colours1)
        .u32(colours2)
        .u16(pattern);
    put(w, 0x00E0);
    ++w.WRXFS;
}

// The format text is not shortened here, so a caller must pass a code that fits in one record.
void writeFormat(xl3& w, unsigned index, std::string_view code) {
    std::u16string c = cp1251ToUtf16(code);
    Body(w.XBUFF).u16(index).u16(static_cast<unsigned>(c.size())).u8(1).wide(c);
    put(w, 0x041E);
    ++w.WRFORMATS;
}

// ---- The step counter: each step writes what the caller left out before it ----

void stepFonts(xl3& w) {
    while (w.WRFONTS < 4)
        writeFont(w, "Arial", 200, 0x7FFF, 0, 1, 0, 400);
}

void stepFormats(xl3& w) {
    if (w.WRSTATUS >= 2)
        return;
    stepFonts(w);
    // These are the built-in currency and accounting indexes whose text depends on the locale, so
    // the file spells out the rouble forms.
    static const std::pair<unsigned, const char*> formats[] = {
        {5, "#,##0\"р.\";\\-#,##0\"р.\""},
        {6, "#,##0\"р.\";[Red]\\-#,##0\"р.\""},
        {7, "#,##0.00\"р.\";\\-#,##0.00\"р.\""},
        {8, "#,##0.00\"р.\";[Red]\\-#,##0.00\"р.\""},
        {42, "_-* #,##0\"р.\"_-;\\-* #,##0\"р.\"_-;_-* \"-\"\"р.\"_-;_-@_-"},
        {41, "_-* #,##0_р_._-;\\-* #,##0_р_._-;_-* \"-\"_р_._-;_-@_-"},
        {44, "_-* #,##0.00\"р.\"_-;\\-* #,##0.00\"р.\"_-;_-* \"-\"??\"р.\"_-;_-@_-"},
        {43, "_-* #,##0.00_р_._-;\\-* #,##0.00_р_._-;_-* \"-\"??_р_._-;_-@_-"},
    };
    for (const auto& [i, code] : formats)
        writeFormat(w, i, code);
    // From here on AddFont is refused, because font records must come before the formats just
    // written.
    w.WRSTATUS = 2;
}

void stepXF(xl3& w) {
    if (w.WRSTATUS >= 3)
        return;
    stepFormats(w);
    // Fills records 0 to 15, the fifteen style XFs and the default cell XF. The first XF a caller
    // adds is therefore number 16, and that is what AddXF returns. The status stays at 3 while
    // further XFs follow.
    while (w.WRXFS < 16)
        writeXF(w, 0, 0, 0, 0, 0, 0, 0);
    w.WRSTATUS = 3;
}

void stepStyles(xl3& w) {
    if (w.WRSTATUS >= 5)
        return;
    stepXF(w);
    static const std::pair<unsigned, unsigned> styles[] = {{0x8010, 4}, {0x8011, 7}, {0x8000, 0},
                                                           {0x8012, 5}, {0x8013, 3}, {0x8014, 6}};
    // WRSTYLES is both the count written and the index into the table, so the loop bound must
    // match the table length. In each pair, the high bit of the first value marks a built-in style
    // and its low bits name the XF; the second value is the built-in style's number.
    while (w.WRSTYLES < 6) {
        Body(w.XBUFF).u16(styles[w.WRSTYLES].first).u8(styles[w.WRSTYLES].second).u8(255);
        put(w, 0x0293);
        ++w.WRSTYLES;
    }
    w.WRSTATUS = 5;
}

// Adds one entry to the sheet list. The substream's position isn't known yet, so the first four
// bytes are written as zero and closeBook fills them in. Returns 0, not the sheet's number; sheets
// are later begun in the order they were added.
int32_t addSheet(xl3& w, std::string_view name, intptr_t options) {
    if (w.WRSHEETS >= xl3::kMaxSheets) {
        message("Ошибка записи книги Excel",
                "Слишком много листов: лист не добавлен.||Подробности: Too many Sheets",
                Icon::Error);
        return -1;
    }
    // BIFF8 sheet names hold at most 31 characters.
    std::u16string n = cp1251ToUtf16(name);
    if (n.size() > 31)
        n.resize(31);
    ++w.WRSHEETS;
    // Remembers where the zero placeholder will sit: past the four-byte record header. If the
    // record starts at 1000, the field to patch is at 1004. This must be taken before put moves
    // WRITEPOS.
    w.WRBOUNDSHEETBOFPOS[w.WRSHEETS][0] = w.PISTREAM.WRITEPOS + 4;
    Body(w.XBUFF).u32(0).u16(static_cast<unsigned>(options)).u8(static_cast<unsigned>(n.size())).u8(1).wide(n);
    put(w, 0x0085);
    return 0;
}

// Finishes the workbook-wide part: writes every skipped step, makes sure there is at least one
// sheet, and lists the sheet ids 1 to WRSHEETS. After this the status is 1000 and AddSheet is
// refused.
void stepContents(xl3& w) {
    if (w.WRSTATUS >= 1000)
        return;
    stepStyles(w);
    if (w.WRSHEETS == 0)
        addSheet(w, "List1", 0);
    // Must come after addSheet, which builds its own record in the same XBUFF; a Body begun
    // earlier would be overwritten.
    Body b(w.XBUFF);
    for (int i = 1; i <= w.WRSHEETS; ++i)
        b.u16(static_cast<unsigned>(i));
    put(w, 0x013D);
    w.WRSTATUS = 1000;
}

// Ends the part of the stream being written and starts the next sheet in list order. The first
// call also completes the globals. Zero arguments for the column width, row height and colour
// select defaults.
int32_t beginSheet(xl3& w, intptr_t a1, intptr_t a2, intptr_t a4, intptr_t a5, intptr_t a6,
                   intptr_t a7) {
    stepContents(w);
    // WRSHEETID counts the sheets begun so far, so the next one must exist in the list. With two
    // sheets listed and two begun, 2 < 3 and the call is refused before anything is written.
    if (w.WRSHEETS < w.WRSHEETID + 1) {
        message("Ошибка записи книги Excel",
                "Такого листа нет в книге.||Подробности: Out of Sheet range |" +
                    num(w.WRSHEETID + 1) + "|" + num(w.WRSHEETS),
                Icon::Error);
        return -1;
    }
    // This end record closes the globals when the first sheet starts and the previous sheet
    // afterwards. The last sheet has no successor, so closeBook writes its end record.
    putEmpty(w, 0x000A);
    ++w.WRSHEETID;
    // The sheet's start is taken before its BOF is written, because the sheet list must point at
    // that BOF. closeBook copies this value into the placeholder at element 0.
    w.WRBOUNDSHEETBOFPOS[w.WRSHEETID][1] = w.PISTREAM.WRITEPOS;
    writeBof(w, 0x0010);
    // Start of the index record's body. Its third 32-bit field, eight bytes in, stays zero until
    // closeBook knows the last used row.
    w.WRINDEXPOS[w.WRSHEETID][0] = w.PISTREAM.WRITEPOS + 4;
    Body(w.XBUFF).u32(0).u32(0).u32(0).u32(0);
    put(w, 0x020B);
    Body(w.XBUFF).u16(a1 ? static_cast<unsigned>(a1) : 8);
    put(w, 0x0055);
    Body(w.XBUFF).u16(0).u16(a2 ? static_cast<unsigned>(a2) : 264);
    put(w, 0x0225);
    // Masks the caller's options and switches on a fixed set. With a5 = 0 the word is 0x0096, and
    // for the sheet chosen at opening it becomes 0x0696, which marks it selected and active.
    unsigned opt = (static_cast<unsigned>(a5) & 0x01BF) | 0x0096;
    if (w.WRSHEETID == w.WRSELECTEDSHEET)
        opt |= 0x0600;
    Body(w.XBUFF)
        .u16(opt)
        .u16(static_cast<unsigned>(a7))
        .u16(static_cast<unsigned>(a6))
        .u32(a4 ? static_cast<uint32_t>(a4) : 64)
        .u16(0)
        .u16(0)
        .u32(0);
    put(w, 0x023E);
    return 0;
}

// Keeps the highest column and row used on the current sheet, both 1-based. The highest 1-based
// row equals the last zero-based row plus one, which is the form the index record wants. A cell
// command that skips this call leaves the index too short.
void noteCell(xl3& w, intptr_t col, intptr_t row) {
    auto& p = w.WRINDEXPOS[w.WRSHEETID];
    if (col > p[1])
        p[1] = col;
    if (row > p[2])
        p[2] = row;
}

// Treats a zero in checked as a missing argument and reports it, returning true. The shown list
// affects just the message text, so it may hold values that are allowed to be zero.
bool badParams(const char* caption, std::initializer_list<intptr_t> checked,
               std::initializer_list<intptr_t> shown) {
    bool bad = false;
    for (intptr_t v : checked)
        if (v == 0)
            bad = true;
    if (!bad)
        return false;
    std::string t = "Ячейка задана не полностью: она не записана.||Подробности: " +
                    std::string(caption) + "|Bad param |";
    bool first = true;
    for (intptr_t v : shown) {
        t += (first ? "" : "|") + num(v);
        first = false;
    }
    message("Ошибка записи книги Excel", t, Icon::Error);
    return true;
}

// Cells outside a BIFF8 sheet would wrap around and overwrite other cells.
bool outOfSheet(const char* caption, intptr_t col, intptr_t row) {
    // Coordinates are 1-based and both limits are included. Row 65536 is stored as 65535, the
    // largest 16-bit value; row 65537 would be stored as 0 and land on row 1.
    if (col >= 1 && col <= kWriteMaxCols && row >= 1 && row <= kWriteMaxRows)
        return false;
    message("Ошибка записи книги Excel",
            "Ячейка вне листа: она не записана.||Подробности: " + std::string(caption) +
                "|Bad param |" + num(col) + "|" + num(row),
            Icon::Error);
    return true;
}

// Cell records belong inside a sheet's substream, so the globals must be finished and at least one
// sheet begun. Otherwise it reports the problem and returns false, and the caller must write
// nothing.
bool needSheet(xl3& w, const char* status) {
    if (w.WRSTATUS == 1000 && w.WRSHEETID > 0)
        return true;
    message("Книга Excel не записана",
            "Значение не записано: лист книги Excel не открыт.||Подробности: " + std::string(status),
            Icon::Error);
    return false;
}

void writeBlank(xl3& w, intptr_t col, intptr_t row, intptr_t xf) {
    Body(w.XBUFF).u16(static_cast<unsigned>(row - 1)).u16(static_cast<unsigned>(col - 1)).u16(static_cast<unsigned>(xf));
    put(w, 0x0201);
    noteCell(w, col, row);
}

// Tears down without finishing or committing anything: stream first, then the storage that holds
// it, then the OLE object. CREF is cleared so that a later call finds no book and does nothing.
void release(cXLS* x) {
    xl3* w = x->CREF;
    if (!w)
        return;
    w->PISTREAM.Kill();
    w->PISTORAGE.Kill();
    if (w->POLE)
        w->POLE->Kill();
    delete w;
    x->CREF = nullptr;
}

int32_t openBook(cXLS* x, intptr_t a1, intptr_t a2, intptr_t a6, intptr_t a7) {
    // Opening over an open book discards that book through release, without its end record,
    // patches or commit, and still fails. The caller has to open again.
    if (x->CREF) {
        release(x);
        return -1;
    }
    if (!a1)
        return -99;
    auto* w = new xl3;
    // Attached before any step that can fail, so release can find and free the half-built writer
    // on each error path below.
    x->CREF = w;
    w->FN = reinterpret_cast<const char*>(a1);
    w->POLE = std::make_unique<tOLE>();
    if (int rc = w->POLE->Init(); rc != 0) {
        message("Ошибка записи книги Excel",
                "Составной файл не подготовлен: книга не записана.||Подробности: "
                "xl3.pOLE.Init() = " +
                    num(rc),
                Icon::Error);
        release(x);
        return -1;
    }
    w->POLE->SetFileName(w->FN.view());
    ole::OleStorage* root = nullptr;
    if (int32_t rc = w->POLE->CreateDocfile(&root); rc != 0) {
        error(kWriteCaption,
              "Файл " + w->FN.str() +
                  " не создан: книга не записана.||Подробности: Error Create Storage File:|" +
                  w->FN.str() + "|" + cMisc().mGetErrorText(rc));
        release(x);
        return -1;
    }
    if (w->PISTORAGE.Init(root) != 0) {
        error(kWriteCaption,
              "Составной файл не подготовлен: книга не записана.||Подробности: Error Storageinit");
        release(x);
        return -1;
    }
    ole::OleStream* stream = nullptr;
    if (w->PISTORAGE.CreateStream("Workbook", &stream) != 0) {
        error(kWriteCaption,
              "Поток книги не создан: книга не записана.||Подробности: Error CreateStream");
        release(x);
        return -1;
    }
    if (w->PISTREAM.Init(stream) != 0) {
        error(kWriteCaption,
              "Поток книги не подготовлен: книга не записана.||Подробности: Error Stream Init");
        release(x);
        return -1;
    }
    const unsigned cp = a2 ? static_cast<unsigned>(a2) : 1200;
    writeBof(*w, 0x0005);
    Body(w->XBUFF).u16(cp);
    put(*w, 0x00E1);
    Body(w->XBUFF).u16(0);
    put(*w, 0x00C1);
    putEmpty(*w, 0x00E2);
    {
        Body b(w->XBUFF);
        // The text is 15 characters long, matching the count written first. Count, flag and text
        // take 18 bytes, and spaces fill the rest of the fixed 112-byte body.
        b.u16(15).u8(0).raw("BrevoMantis XLS", 15);
        while (w->XBUFF.size() < 112)
            b.u8(0x20);
        put(*w, 0x005C);
    }
    Body(w->XBUFF).u16(cp);
    put(*w, 0x0042);
    Body(w->XBUFF).u16(static_cast<unsigned>(a6));
    put(*w, 0x0160);
    Body(w->XBUFF).u16(7).u16(7);
    put(*w, 0x008C);
    Body(w->XBUFF).u16(14);
    put(*w, 0x009C);
    Body(w->XBUFF).u16(0);
    put(*w, 0x0022);
    Body(w->XBUFF).u16(1);
    put(*w, 0x000E);
    Body(w->XBUFF).u16(0);
    put(*w, 0x01B7);
    Body(w->XBUFF).u16(0);
    put(*w, 0x00DA);
    Body(w->XBUFF).u16(288).u16(48).u16(13248).u16(8040).u16(0x0038).u16(static_cast<unsigned>(a7)).u16(0).u16(1).u16(600);
    put(*w, 0x003D);
    // a7 counts sheets from zero, as the window record above stores it, while WRSHEETID counts
    // from one; hence the added 1. An a7 of 0 selects the first sheet.
    w->WRSELECTEDSHEET = static_cast<int32_t>(a7) + 1;
    return 0;
}

// Completes the stream, patches the positions that were unknown while writing, commits and frees
// the writer. With no open book it returns 0. CREF is null afterwards whether or not the write
// succeeded.
int32_t closeBook(cXLS* x) {
    xl3* w = x->CREF;
    if (!w)
        return 0;
    // Every listed sheet gets its substream, so no sheet-list entry points into the globals.
    while (w->WRSTATUS == 1000 && w->WRSHEETID < w->WRSHEETS)
        beginSheet(*w, 0, 0, 0, 0, 0, 0);
    // Covers a caller who closes before beginning any sheet. Once the globals are complete, each
    // beginSheet call raises WRSHEETID by one, so the loop ends when all listed sheets have an
    // empty substream.
    if (w->WRSTATUS < 1000) {
        stepContents(*w);
        while (w->WRSHEETID < w->WRSHEETS)
            beginSheet(*w, 0, 0, 0, 0, 0, 0);
    }
    putEmpty(*w, 0x000A);
    for (int n = 1; n <= w->WRSHEETS; ++n) {
        uint8_t v[4];
        // Overwrites four little-endian bytes at an earlier position. This moves the stream
        // position back, so nothing may be appended after the first patch. A failure goes into
        // WRERROR under the same first-error rule as put.
        auto fix = [&](int64_t at, int64_t value) {
            for (int i = 0; i < 4; ++i)
                v[i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
            int32_t rc = w->PISTREAM.Seek(at, 0, nullptr);
            uint32_t written = 0;
            if (rc == 0)
                rc = w->PISTREAM.PISTREAM->Write(v, 4, &written);
            if ((rc != 0 || written != 4) && w->WRERROR == 0)
                w->WRERROR = rc ? rc : ole::kWriteFault;
        };
        fix(w->WRBOUNDSHEETBOFPOS[n][0], w->WRBOUNDSHEETBOFPOS[n][1]);
        // Offset 8 skips two 32-bit fields of the index body to reach the one for the last row. A
        // sheet without cells keeps the value WRINDEXPOS started with.
        fix(w->WRINDEXPOS[n][0] + 8, w->WRINDEXPOS[n][2]);
    }
    // The stream is committed before the storage that contains it. If both succeed, an error
    // remembered from any earlier record still makes the close fail.
    int32_t rc = w->PISTREAM.Commit();
    if (rc == 0)
        rc = w->PISTORAGE.Commit();
    if (rc == 0)
        rc = w->WRERROR;
    // Copied out now, because release deletes the object that owns the name and the error message
    // needs it.
    std::string fn = w->FN.str();
    release(x);
    if (rc != 0) {
        error(kWriteCaption, "Книга " + fn + " не записана.||Подробности: Error Write File:|" + fn +
                                  "|" + cMisc().mGetErrorText(rc));
        return -1;
    }
    return 0;
}

} // namespace

// Routes one numbered command. The meaning of a1 to a7 depends on the command, and some carry
// pointers cast to integers, which must stay valid for the call. Returns -2 without an object or
// an open book, -99 for an open without a file name, -1 for a refused or failed command, and
// otherwise 0 or the new font or XF index.
int32_t xlRun::iWriteXLS(cXLS* x, int32_t command, intptr_t a1, intptr_t a2, intptr_t a3,
                         intptr_t a4, intptr_t a5, intptr_t a6, intptr_t a7) {
    if (!x)
        return -2;
    if (command == XlsOpen || command == XlsOpen2)
        return openBook(x, a1, a2, a6, a7);
    if (command == XlsClose)
        return closeBook(x);
    // An unlisted command returns 0 before the open-book test, so a new case in the switch must be
    // added here too or it will silently do nothing.
    static const int32_t known[] = {5, 6, 7, 8, 9, 40, 41, 44, 45, 48, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59};
    if (std::find(std::begin(known), std::end(known), command) == std::end(known))
        return 0;
    if (!x->CREF) {
        message("Ошибка записи книги Excel", "Книга для записи не открыта.||Подробности: Bad ref",
                Icon::Error);
        return -2;
    }
    xl3& w = *x->CREF;
    switch (command) {
    case XlsAddFont: {
        if (badParams("AddFont", {a1, a2}, {a1, a2}))
            return -1;
        if (w.WRSTATUS > 1)
            return -1;
        w.WRSTATUS = 1;
        // Read before writeFont raises the count. The fourth font has pos 3 and returns 3; the
        // next has pos 4 and returns 5.
        int32_t pos = w.WRFONTS;
        writeFont(w, reinterpret_cast<const char*>(a1), a2, a3, a4, a5, a6, a7);
        // BIFF8 has no font 4: the fifth font record is font 5 to every reader.
        return pos < 4 ? pos : pos + 1;
    }
    case XlsAddXF:
        if (w.WRSTATUS >= 4) {
            message("Ошибка записи книги Excel",
                    "Стиль ячеек добавляется после начала листов: он не добавлен.||Подробности: "
                    "Bad Step|" +
                        num(w.WRSTATUS) + " 3",
                    Icon::Error);
            return -1;
        }
        // Writes the missing fonts and formats and the sixteen standard XFs first. After the first
        // AddXF, AddFont is therefore refused.
        stepXF(w);
        writeXF(w, a1, a2, a3, a4, a5, a6, a7);
        return w.WRXFS - 1;
    case XlsAddSheet:
        if (badParams("AddSheet", {a1}, {a1}))
            return -1;
        if (w.WRSTATUS >= 6)
            return -1;
        stepStyles(w);
        return addSheet(w, reinterpret_cast<const char*>(a1), a2);
    case XlsSheet:
        return beginSheet(w, a1, a2, a4, a5, a6, a7);
    case XlsReal: {
        // For cells a1 is the column and a2 the row, while the record stores row first and both
        // from zero. The missing-argument test runs first, so a zero coordinate gives one message
        // instead of two.
        if (badParams("Real", {a1, a2, a7}, {a1, a2, a7}) || outOfSheet("Real", a1, a2))
            return -1;
        if (!needSheet(w, "Bad status Real07"))
            return -1;
        double d;
        // a7 points to an 8-byte double; copying the bytes makes no demand on its alignment.
        std::memcpy(&d, reinterpret_cast<const void*>(a7), 8);
        Body(w.XBUFF).u16(static_cast<unsigned>(a2 - 1)).u16(static_cast<unsigned>(a1 - 1)).u16(static_cast<unsigned>(a6)).f64(d);
        put(w, 0x0203);
        noteCell(w, a1, a2);
        return 0;
    }
    case XlsString:
    case XlsRichString: {
        const char* cap = command == XlsString ? "String" : "RichString";
        // A plain string needs just its coordinates, since an empty or absent text becomes a
        // formatted blank below. Rich text must also have a text pointer and a length, so it
        // doesn't reach that branch.
        bool bad = command == XlsString ? badParams(cap, {a1, a2}, {a1, a2, a7, a6})
                                        : badParams(cap, {a1, a2, a7, a6}, {a1, a2, a7, a6});
        if (bad || outOfSheet(cap, a1, a2))
            return -1;
        if (!a6 || !a7) {
            if (!needSheet(w, "Bad status Blank"))
                return -1;
            writeBlank(w, a1, a2, a5);
            return 0;
        }
        if (!needSheet(w, command == XlsString ? "Bad status Label 07" : "Bad status Label07"))
            return -1;
        const char* text = reinterpret_cast<const char*>(a7);
        std::size_t len = a6 > 0 ? static_cast<std::size_t>(a6) : 0;
        std::string plain;
        std::vector<std::pair<unsigned, unsigned>> runs;
        if (command == XlsRichString) {
            for (std::size_t i = 0; i < len; ++i) {
                // Byte 27 followed by a font byte starts a run at the current text length. The
                // font byte counts from 1, and 0 also means font 0. For example a, b, 27, 3, c, d
                // gives the text abcd and a run at 2 with font 2. A 27 in last place is kept as
                // text.
                if (text[i] == 27 && i + 1 < len) {
                    unsigned font = static_cast<unsigned char>(text[++i]);
                    runs.push_back({static_cast<unsigned>(plain.size()), font ? font - 1 : 0});
                } else {
                    plain.push_back(text[i]);
                }
            }
        } else {
            plain.assign(text, len);
        }
        std::u16string s = wideText(plain.data(), plain.size(), kMaxCellChars);
        Body b(w.XBUFF);
        b.u16(static_cast<unsigned>(a2 - 1)).u16(static_cast<unsigned>(a1 - 1)).u16(static_cast<unsigned>(a5)).u16(static_cast<unsigned>(s.size()));
        if (runs.empty()) {
            b.u8(1).wide(s);
        } else {
            // The fixed part with the run count takes 11 bytes, a character 2 and a run 4. At 4096
            // characters that leaves (8224 - 11 - 8192) / 4 = 5 runs. The subtraction is unsigned,
            // so raising kMaxCellChars much further would make it wrap.
            std::size_t maxRuns = (kWriteMaxBody - 11 - 2 * s.size()) / 4;
            if (runs.size() > maxRuns)
                runs.resize(maxRuns);
            b.u8(9).u16(static_cast<unsigned>(runs.size())).wide(s);
            // Run positions were counted before the text was cut to kMaxCellChars, so any beyond
            // the end are pulled back to it.
            for (auto [at, font] : runs)
                b.u16(std::min<unsigned>(at, static_cast<unsigned>(s.size()))).u16(font);
        }
        put(w, 0x0204);
        noteCell(w, a1, a2);
        return 0;
    }
    case XlsDateTime: {
        if (badParams("DateTime", {a1, a2, a7}, {a1, a2, a7}) || outOfSheet("DateTime", a1, a2))
            return -1;
        int32_t day;
        std::memcpy(&day, reinterpret_cast<const void*>(a7), 4);
        // Day numbers below 36161 would give a negative serial, so the cell keeps its format and
        // is left blank.
        if (day < 36161) {
            if (!needSheet(w, "Bad status Blank"))
                return -1;
            writeBlank(w, a1, a2, a6);
            return 0;
        }
        if (!needSheet(w, "Bad status RK"))
            return -1;
        // An RK value holds an integer in its upper 30 bits, and bit 1 marks it as an integer. Day
        // 36163 gives 2 * 4 + 2 = 10, which reads back as 2.
        uint32_t rk = static_cast<uint32_t>(day - 36161) * 4 + 2;
        Body(w.XBUFF).u16(static_cast<unsigned>(a2 - 1)).u16(static_cast<unsigned>(a1 - 1)).u16(static_cast<unsigned>(a6)).u32(rk);
        put(w, 0x027E);
        noteCell(w, a1, a2);
        return 0;
    }
    case XlsBlank:
        if (badParams("Blank", {a1, a2}, {a1, a2}) || outOfSheet("Blank", a1, a2))
            return -1;
        if (!needSheet(w, "Bad status Blank"))
            return -1;
        // The XF index arrives in a different argument per command: a7 here, a6 for Real and
        // DateTime, a5 for strings and formulas.
        writeBlank(w, a1, a2, a7);
        return 0;
    case XlsFormula: {
        if (badParams("Formula", {a1, a2, a7}, {a1, a2, a7}) || outOfSheet("Formula", a1, a2))
            return -1;
        if (!needSheet(w, "Bad status Formula"))
            return -1;
        std::vector<uint8_t> tokens;
        if (mFormulaRecord(reinterpret_cast<const XlsFormulaItem*>(a7), static_cast<int32_t>(a6), tokens) != 0)
            return -1;
        // The fields before the tokens take 22 bytes, so up to 8202 bytes of tokens fit in one
        // record.
        if (tokens.size() + 22 > kWriteMaxBody) {
            message("Ошибка формулы книги Excel",
                    "Формула слишком длинная: она не записана.||Подробности: Formula too long",
                    Icon::Error);
            return -1;
        }
        // a4 is stored as the cached result, and the option value 2 asks the reader to recalculate
        // the formula on load.
        Body(w.XBUFF)
            .u16(static_cast<unsigned>(a2 - 1))
            .u16(static_cast<unsigned>(a1 - 1))
            .u16(static_cast<unsigned>(a5))
            .f64(static_cast<double>(static_cast<int32_t>(a4)))
            .u16(2)
            .u32(0)
            .u16(static_cast<unsigned>(tokens.size()))
            .raw(tokens.data(), tokens.size());
        put(w, 0x0406);
        noteCell(w, a1, a2);
        return 0;
    }
    case XlsRow:
        // Here a1 is the row and a2 a column, the reverse of the cell commands, so they are
        // swapped for the range test.
        if (badParams("Row", {a1, a2}, {a1, a2}) || outOfSheet("Row", a2, a1))
            return -1;
        if (!needSheet(w, "Bad status Row"))
            return -1;
        // a5 is split between the last two words: its low byte joins the options, its top four
        // bits sit above the 12-bit XF index from a4. With a5 = 0x1040 and a4 = 17 the words are
        // 0x0140 and 0x1011.
        Body(w.XBUFF)
            .u16(static_cast<unsigned>(a1 - 1))
            .u16(static_cast<unsigned>(a2 - 1))
            .u16(static_cast<unsigned>(a7 - 1))
            .u16(static_cast<unsigned>(a6))
            .u16(0)
            .u16(0)
            .u16((static_cast<unsigned>(a5) & 0xFF) | 0x0100)
            .u16((static_cast<unsigned>(a5) & 0xF000) | (static_cast<unsigned>(a4) & 0x0FFF));
        put(w, 0x0208);
        return 0;
    case XlsColWidth:
        // A column range has no row, so 1 is passed to satisfy the row half of the test.
        if (badParams("ColWidth", {a1, a2}, {a1, a2}) || outOfSheet("ColWidth", a2, 1))
            return -1;
        if (!needSheet(w, "Bad status Col Width"))
            return -1;
        Body(w.XBUFF)
            .u16(static_cast<unsigned>(a1 - 1))
            .u16(static_cast<unsigned>(a2 - 1))
            .u16(static_cast<unsigned>(a7))
            .u16(static_cast<unsigned>(a6))
            .u16(static_cast<unsigned>(a5))
            .u8(0);
        put(w, 0x007D);
        return 0;
    case XlsLeftMargin:
    case XlsRightMargin:
    case XlsTopMargin:
    case XlsBottomMargin: {
        // Both tables are indexed by the distance from XlsLeftMargin. Slot 2 is a gap in the
        // command numbers and must stay so that the names and record ids line up.
        static const char* names[] = {"LeftMargin", "RightMargin", "", "TopMargin", "BottomMargin"};
        if (badParams(names[command - XlsLeftMargin], {a1}, {a1}))
            return -1;
        double d;
        std::memcpy(&d, reinterpret_cast<const void*>(a1), 8);
        Body(w.XBUFF).f64(d);
        static const uint16_t ids[] = {0x0026, 0x0027, 0, 0x0028, 0x0029};
        put(w, ids[command - XlsLeftMargin]);
        return 0;
    }
    case XlsZoom:
        Body(w.XBUFF).u16(static_cast<unsigned>(a1)).u16(static_cast<unsigned>(a2));
        put(w, 0x00A0);
        return 0;
    case XlsPrintGridLines:
        Body(w.XBUFF).u16(static_cast<unsigned>(a1));
        put(w, 0x002B);
        return 0;
    case XlsGridSet:
        Body(w.XBUFF).u16(static_cast<unsigned>(a1));
        put(w, 0x0082);
        return 0;
    case XlsPageSetup: {
        double header = 0.5, footer = 0.5;
        if (a4) {
            header = footer = static_cast<double>(a4);
        }
        if (a3)
            footer = static_cast<double>(a3);
        else
            header = 0.5;
        // Zero arguments select defaults here. A zero a1 sets the portrait bit, and a5 supplies
        // both the horizontal and the vertical resolution.
        Body(w.XBUFF)
            .u16(a7 ? static_cast<unsigned>(a7) : 9)
            .u16(a6 ? static_cast<unsigned>(a6) : 100)
            .u16(1)
            .u16(0)
            .u16(0)
            .u16(a1 ? 0 : 2)
            .u16(a5 ? static_cast<unsigned>(a5) : 600)
            .u16(a5 ? static_cast<unsigned>(a5) : 600)
            .f64(header)
            .f64(footer)
            .u16(a2 ? static_cast<unsigned>(a2) : 1);
        put(w, 0x00A1);
        return 0;
    }
    default:
        return 0;
    }
}

// Destroying the object with a book still open finishes and commits that book, exactly as XlsClose
// would. The result is dropped, so a caller who needs it must close explicitly first.
cXLS::~cXLS() {
    if (CREF)
        xlRun::iWriteXLS(this, XlsClose);
}

} // namespace tq
