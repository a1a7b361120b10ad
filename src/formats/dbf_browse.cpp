/*
 * Shows a DBF file as rows of cells and writes edits back through a memory mapping. load maps the
 * file, builds the column structure and copies the records into rows_; cellText and setCell then
 * translate between a row's raw bytes and display text. Edits stay in the row copy until saveRow
 * puts them into the mapping, while deleteRow and restoreRow change the flag byte in both places
 * at once. Each row carries its record number RecN, so sorting or hiding rows never changes where
 * a record is written. A table shared by the browsers, guarded by gMapsLock, counts them per
 * mapping name.
 */
#include "formats/dbf_browse.h"

#include "common/misc.h"
#include "formats/dbf_file.h"
#include "formats/dbf_format.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/picture.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>

namespace tq {

namespace {

// The mapping names open in this program: a second browser on the same file shares the
// first one's mapping (the same pages of the file) and says so in its title.
std::mutex gMapsLock;
// Number of loaded browsers per mapping name. Callers hold gMapsLock for as long as they use the
// map or an iterator into it.
std::map<std::string, int>& openMaps() {
    static std::map<std::string, int> m;
    return m;
}

// The day of a stored date-time is a Julian day; ours counts from 28 Dec 1800.
constexpr int32_t kJulianOffset = 2378858;

// Handed to dbfBuildStructure, which gets true if the user agrees to go on reading past the
// unknown column.
bool unknownTypeAsked(void* ctx, const tqDBFStruct& c) {
    char t = dbfTypeOf(c);
    std::string text = "Unknown type " + std::string(1, t) + " " +
                       std::to_string(int(static_cast<unsigned char>(t))) + "|" +
                       std::to_string(c.NN) + "|" + c.NAME.str() + "Continue Scanning?";
    return message("Ошибка чтения таблицы DBF",
                   "Поле " + c.NAME.str() +
                       " неизвестного типа: показать его как текст и читать таблицу дальше?||"
                       "Подробности: " + text,
                   Icon::Question, BtnYes | BtnNo, BtnYes) == BtnYes;
}

} // namespace

DbfBrowseFile::~DbfBrowseFile() {
    close();
}

// Can be called repeatedly: base_ is set only while this object is counted in openMaps, so the
// count is lowered once per load. The last browser on a name erases the entry.
void DbfBrowseFile::close() {
    rows_.clear();
    structure_.free();
    if (base_) {
        std::lock_guard<std::mutex> g(gMapsLock);
        auto it = openMaps().find(mapName_);
        if (it != openMaps().end() && --it->second <= 0)
            openMaps().erase(it);
    }
    map_.unmap();
    base_ = nullptr;
    size_ = 0;
}

// Returns 0, -1 when the file cannot be opened, mapped or has no full header, and -2 when the
// structure could not be built. The previous table is closed first, so a failed load leaves no old
// rows behind.
int DbfBrowseFile::load(std::string_view fileName, const DbfBrowseOptions& options) {
    close();
    auto started = std::chrono::steady_clock::now();
    file_ = std::string(fileName);
    opt_ = options;
    // Only access 2 allows writing; the same flag chooses the open mode and the mapping's
    // protection.
    readOnly_ = options.access != 2;
    mapName_ = file_;
    // C:\DATA\BANK.DBF becomes C__DATA_BANK.DBF. The key follows the path as it was passed, so two
    // spellings of one path count as different names.
    std::replace(mapName_.begin(), mapName_.end(), '\\', '_');
    std::replace(mapName_.begin(), mapName_.end(), ':', '_');
    {
        std::lock_guard<std::mutex> g(gMapsLock);
        // Decided before this browser is counted below; afterwards its own entry would always be
        // found.
        title_ =
            openMaps().count(mapName_) ? "DBF via OpenFileMappingA" : "DBF via CreateFileMappingA";
    }
    {
        // The mapping keeps the file's pages; the handle is needed only to make it.
        fs::File file;
        if (Status st = file.open(file_, readOnly_ ? fs::Mode::Read : fs::Mode::ReadWrite); !st) {
            message("Ошибка открытия файла DBF",
                    fs::openFailureWords(file_, st) + "||Подробности: Couldn't open: " + file_ +
                        "|CreatFile() error #" + failureText(st),
                    Icon::Error, BtnOk, BtnOk);
            return -1;
        }
        if (Status st = map_.map(file, !readOnly_); !st) {
            message("Ошибка открытия файла DBF",
                    "Файл " + file_ +
                        " не открыт для просмотра.||Подробности: CreateFileMapping failed|" +
                        failureText(st),
                    Icon::Error, BtnOk, BtnOk);
            return -1;
        }
    }
    // Unmapped directly, because base_ is not set yet and the name is not counted. Once the count
    // is raised, a failure has to go through close().
    if (map_.size() < dbf::kHeaderSize) {
        map_.unmap();
        message("Ошибка открытия файла DBF",
                "Файл " + file_ +
                    " поврежден: в нем нет заголовка.||Подробности: File is damaged: header|" +
                    file_,
                Icon::Error, BtnOk, BtnOk);
        return -1;
    }
    base_ = map_.data();
    size_ = map_.size();
    {
        std::lock_guard<std::mutex> g(gMapsLock);
        ++openMaps()[mapName_];
    }

    dbf::Header h = dbf::parseHeader(base_);
    type_ = h.type;
    year_ = h.year;
    month_ = h.month;
    day_ = h.day;
    numRecords_ = h.numRecords;
    headerLength_ = h.headerLength;
    recordLength_ = h.recordLength;
    // The header length comes from the file, so it is held between the fixed header size and the
    // real file size: 10000 announced in a file of 500 bytes becomes 500, and a negative one
    // becomes kHeaderSize.
    std::size_t headEnd =
        std::min<std::size_t>(size_, h.headerLength > 0 ? std::size_t(h.headerLength) : 0);
    fields_ = dbfBuildStructure(base_, std::max(headEnd, dbf::kHeaderSize), structure_,
                                unknownTypeAsked, this);
    if (fields_ < 0) {
        close();
        return -2;
    }
    if (!options.structureOnly) {
        // Only the records that are really there, whatever the header says.
        uint64_t present = dbf::recordsPresent(h, size_);
        // If the header announces 1000 records and 800 are present, rows 1 to 800 are loaded.
        uint64_t count = std::min<uint64_t>(h.numRecords, present);
        rows_.reserve(std::size_t(count));
        for (uint64_t n = 1; n <= count; ++n) {
            const unsigned char* r = recordAt(int32_t(n));
            if (options.deleted == 1 && r[0] == '*')
                continue;
            // The copy takes the whole record, with the deletion flag as byte 0, so column offsets
            // apply to the row unchanged. RecN counts from 1 and includes skipped deleted records.
            DbfRow row{std::string(reinterpret_cast<const char*>(r), std::size_t(recordLength_)),
                       int32_t(n)};
            // Only the copy is converted; the mapping keeps CP866 and writeRow converts back. The
            // replacement relies on both code pages using one byte per character, which leaves
            // later offsets in place. A column reaching past the record is left alone.
            if (options.convert == 2)
                for (const tqDBFStruct& c : structure_)
                    if (textColumn(c) && c.OFFSET + c.LENGTH <= recordLength_) {
                        std::string t = cp866ToCp1251(
                            row.bytes.substr(std::size_t(c.OFFSET), std::size_t(c.LENGTH)));
                        row.bytes.replace(std::size_t(c.OFFSET), t.size(), t);
                    }
            rows_.push_back(std::move(row));
        }
    }
    // Milliseconds divided by 10 give hundredths of a second: 250 ms is stored as 25.
    loadTime_ = int32_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - started)
                            .count() /
                        10);
    return 0;
}

bool DbfBrowseFile::textColumn(const tqDBFStruct& c) const {
    char t = dbfTypeOf(c);
    return t == 'C' || t == 'L' || t == 'M' || !dbfKnownType(t);
}

// With a header of 161 bytes and records of 50, record 3 starts at 161 + 2 * 50 = 261. Nothing is
// checked here: the caller has to pass a number from rows_ or one tested against the records
// present.
unsigned char* DbfBrowseFile::recordAt(int32_t recN) const {
    return base_ + std::size_t(headerLength_) + std::size_t(recN - 1) * std::size_t(recordLength_);
}

// A year byte of 124 gives 2024, 95 gives 1995, 24 gives 2024 and 80 gives 2080.
std::string DbfBrowseFile::lastUpdated() const {
    char b[16];
    // Two digits of year: above 80 the last century, as the tables were made then.
    int year = year_ >= 100 ? 1900 + year_ : (year_ > 80 ? 1900 + year_ : 2000 + year_);
    std::snprintf(b, sizeof b, "%02d.%02d.%04d", day_, month_, year);
    return b;
}

// One piece per column, in structure order: width 10, alignment L and name BIC give 10LM|~bic~,
// followed by QFORMAT and @.
std::string DbfBrowseFile::queueFormat() const {
    std::string f;
    for (const tqDBFStruct& c : structure_)
        f += std::to_string(c.WIDTH) + c.ALIGN.str() + "M|~" + lower1251(c.NAME.view()) + "~" +
             c.QFORMAT.str() + "@";
    return f;
}

std::string DbfBrowseFile::cellText(const DbfRow& row, int column) const {
    const tqDBFStruct* c = structure_.get(std::size_t(column));
    if (!c || c->OFFSET < 0 || std::size_t(c->OFFSET) >= row.bytes.size())
        return {};
    std::string_view raw =
        std::string_view(row.bytes).substr(std::size_t(c->OFFSET), std::size_t(c->LENGTH));
    const unsigned char* u = reinterpret_cast<const unsigned char*>(raw.data());
    char t = dbfTypeOf(*c);
    char b[32];
    switch (t) {
    case 'D': {
        // 20240131 is shown as 2024.01.31. Anything other than eight digits is shown as it stands,
        // trimmed.
        if (raw.size() == 8 && raw.find_first_not_of("0123456789") == std::string_view::npos)
            return std::string(raw.substr(0, 4)) + "." + std::string(raw.substr(4, 2)) + "." +
                   std::string(raw.substr(6, 2));
        return std::string(trim(raw));
    }
    case 'N':
    case 'F':
        return std::string(trim(raw));
    case 'I':
        return raw.size() == 4 ? std::to_string(int32_t(loadLe32(u))) : std::string();
    case '0':
        return raw.empty() ? std::string() : std::to_string(int(u[0]));
    case 'T': {
        if (raw.size() != 4)
            return {};
        int32_t v = int32_t(loadLe32(u));
        // The name's ending separates the two kinds of T column: _d holds a day number, the others
        // a time in milliseconds.
        bool dayPart =
            c->NAME.view().size() >= 2 && c->NAME.view().substr(c->NAME.size() - 2) == "_d";
        if (v == 0)
            return {};
        if (dayPart) {
            // Counted in 64 bits: a day number from the file far below the offset is no date.
            const int64_t day = int64_t(v) - kJulianOffset;
            // A stored 2460311 gives day 81453, which is 1 January 2024.
            return dateText(day < 0 ? 0 : int32_t(day), "@d06.", true);
        }
        // The clock value counts hundredths of a second and starts at 1 for midnight: 45296000 ms
        // becomes 4529601, shown as 12:34:56.
        Hms h = hmsFromClock(v / 10 + 1);
        std::snprintf(b, sizeof b, "%02d:%02d:%02d", h.hour, h.minute, h.second);
        return b;
    }
    default:
        return std::string(raw);
    }
}

// Changes the row's bytes only; the file follows when the row is passed to saveRow. Unlike
// cellText, it requires the whole column to lie inside the row, because a clipped write would
// damage the record.
void DbfBrowseFile::setCell(DbfRow& row, int column, std::string_view text) const {
    const tqDBFStruct* c = structure_.get(std::size_t(column));
    if (!c || c->OFFSET < 0 || std::size_t(c->OFFSET + c->LENGTH) > row.bytes.size())
        return;
    char* dst = row.bytes.data() + c->OFFSET;
    std::size_t len = std::size_t(c->LENGTH);
    char t = dbfTypeOf(*c);
    auto put32 = [&](int32_t v) { storeLe32(reinterpret_cast<unsigned char*>(dst), uint32_t(v)); };
    switch (t) {
    case 'D': {
        // Collecting the digits accepts the form cellText shows: 2024.01.31 is stored as 20240131.
        // Text without exactly eight digits is stored as typed, padded or cut to the column.
        std::string digits;
        for (char ch : text)
            if (ch >= '0' && ch <= '9')
                digits += ch;
        std::string v = digits.size() == 8 ? digits : std::string(text);
        v.resize(len, ' ');
        std::copy_n(v.begin(), len, dst);
        return;
    }
    case 'N':
    case 'F': {
        // Numbers stand right-aligned in their column.
        std::string v = std::string(trim(text));
        if (v.size() > len)
            v.resize(len);
        // Blanks go in first, so a shorter number leaves no digits of the old one in front of it.
        std::fill(dst, dst + len, ' ');
        std::copy(v.begin(), v.end(), dst + (len - v.size()));
        return;
    }
    case 'I': {
        int64_t v = 0;
        parseScaled(std::string(trim(text)), 0, v);
        put32(int32_t(v));
        return;
    }
    case '0': {
        int64_t v = 0;
        parseScaled(std::string(trim(text)), 0, v);
        *dst = char(uint8_t(v));
        return;
    }
    case 'T': {
        // The shown time has no fractions: 45296789 ms appears as 12:34:56, and storing that text
        // again would turn it into 45296000.
        if (cellText(row, column) == std::string(trim(text)))
            return; // unchanged: the stored bytes stay exactly as they were
        bool dayPart =
            c->NAME.view().size() >= 2 && c->NAME.view().substr(c->NAME.size() - 2) == "_d";
        std::string v = std::string(trim(text));
        int a = 0, m = 0, y = 0;
        if (v.empty()) {
            put32(0);
        } else if (dayPart && std::sscanf(v.c_str(), "%d.%d.%d", &a, &m, &y) == 3) {
            // Reverses cellText: 01.01.2024 is day 81453 and is stored as 2460311. A result of 0
            // leaves the old bytes, as does text that fits neither pattern.
            int32_t day = dateFromYmd(y, m, a);
            if (day)
                put32(day + kJulianOffset);
        } else if (!dayPart && std::sscanf(v.c_str(), "%d:%d:%d", &a, &m, &y) >= 2) {
            // Two numbers are enough, so 12:34 is stored with 0 seconds. Taking off the 1 and
            // multiplying by 10 turns clock value 4529601 back into 45296000 ms.
            put32((clockFromHms(a, m, y) - 1) * 10);
        }
        return;
    }
    default: {
        std::string v(text);
        v.resize(len, ' ');
        std::copy_n(v.begin(), len, dst);
        return;
    }
    }
}

// Copies the row over its record in the mapping. RecN is tested against the records present and
// the size against the record length, so the copy can neither leave the file nor spill into the
// next record.
bool DbfBrowseFile::writeRow(const DbfRow& row) {
    if (readOnly_ || !base_ || row.RecN < 1 ||
        uint64_t(row.RecN) > dbf::recordsPresent(dbf::parseHeader(base_), size_) ||
        row.bytes.size() != std::size_t(recordLength_))
        return false;
    // The conversion to CP866 is done on a copy, so the caller's row stays in CP1251 for display.
    std::string out = row.bytes;
    if (opt_.convert == 2)
        for (const tqDBFStruct& c : structure_)
            if (textColumn(c) && c.OFFSET + c.LENGTH <= recordLength_) {
                std::string t =
                    cp1251ToCp866(out.substr(std::size_t(c.OFFSET), std::size_t(c.LENGTH)));
                out.replace(std::size_t(c.OFFSET), t.size(), t);
            }
    std::copy(out.begin(), out.end(), recordAt(row.RecN));
    return true;
}

// index has to be valid. After a removal the rows behind it move down by one, so the same index
// then names another record.
bool DbfBrowseFile::removeIfHidden(std::size_t index) {
    if (opt_.deleted == 1 && isDeleted(rows_[index])) {
        rows_.erase(rows_.begin() + std::ptrdiff_t(index));
        return true;
    }
    return false;
}

// Only sets the flag byte; the record's data stays in the file and restoreRow can bring it back. A
// row whose flag is not a space is refused.
bool DbfBrowseFile::deleteRow(std::size_t index) {
    if (readOnly_ || index >= rows_.size() || rows_[index].bytes.empty() ||
        rows_[index].bytes[0] != ' ')
        return false;
    rows_[index].bytes[0] = '*';
    recordAt(rows_[index].RecN)[0] = '*';
    // Last, because the lines above still need index to name this row.
    removeIfHidden(index);
    return true;
}

bool DbfBrowseFile::restoreRow(std::size_t index) {
    if (readOnly_ || index >= rows_.size() || rows_[index].bytes.empty() ||
        rows_[index].bytes[0] == ' ')
        return false;
    rows_[index].bytes[0] = ' ';
    recordAt(rows_[index].RecN)[0] = ' ';
    return true;
}

// The matching RecN ensures that the edited copy belongs to the row now at index, even if the list
// was sorted or shortened meanwhile. The file is written first, so a refused write leaves the
// shown row as it was.
bool DbfBrowseFile::saveRow(std::size_t index, DbfRow edited) {
    if (index >= rows_.size() || edited.RecN != rows_[index].RecN || !writeRow(edited))
        return false;
    rows_[index] = std::move(edited);
    removeIfHidden(index);
    return true;
}

// Reorders rows_ only and returns the new position of the row that was current, found by RecN.
// Without a valid current row keep is 0, which matches no record, and the result is 0.
std::size_t DbfBrowseFile::sortByColumn(int column, std::size_t current) {
    int32_t keep = current < rows_.size() ? rows_[current].RecN : 0;
    const tqDBFStruct* c = structure_.get(std::size_t(column));
    char t = c ? dbfTypeOf(*c) : ' ';
    bool numeric = t == 'N' || t == 'F' || t == 'I' || t == '0';
    // A stable sort keeps ties in their previous order, so sorting by name and then by city leaves
    // the names ordered within each city.
    std::stable_sort(rows_.begin(), rows_.end(), [&](const DbfRow& a, const DbfRow& b) {
        std::string x = cellText(a, column), y = cellText(b, column);
        // Compared as text, 10 would come before 9. An empty cell counts as 0.
        if (numeric) {
            double dx = std::strtod(x.c_str(), nullptr), dy = std::strtod(y.c_str(), nullptr);
            if (dx != dy)
                return dx < dy;
            return false;
        }
        // The stored numbers are compared because the shown dates begin with the day: as text,
        // 02.01.2024 would come before 31.12.2023.
        if (t == 'T' && std::size_t(c->OFFSET + 4) <= a.bytes.size() &&
            std::size_t(c->OFFSET + 4) <= b.bytes.size()) {
            const unsigned char* pa =
                reinterpret_cast<const unsigned char*>(a.bytes.data()) + c->OFFSET;
            const unsigned char* pb =
                reinterpret_cast<const unsigned char*>(b.bytes.data()) + c->OFFSET;
            return int32_t(loadLe32(pa)) < int32_t(loadLe32(pb));
        }
        return x < y;
    });
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].RecN == keep)
            return i;
    return 0;
}

// Back to file order by record number; the current row is followed in the same way as in
// sortByColumn.
std::size_t DbfBrowseFile::originalOrder(std::size_t current) {
    int32_t keep = current < rows_.size() ? rows_[current].RecN : 0;
    std::stable_sort(rows_.begin(), rows_.end(),
                     [](const DbfRow& a, const DbfRow& b) { return a.RecN < b.RecN; });
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].RecN == keep)
            return i;
    return 0;
}

} // namespace tq
