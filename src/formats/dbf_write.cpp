// cDBF: a queue written as a DBF table, with an FPT memo file for "M" columns.
#include "formats/dbf.h"

#include "formats/dbf_file.h"
#include "formats/dbf_format.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/decimal.h"
#include "platform/picture.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <vector>

namespace tq {

namespace {

using namespace dbf;

// Must divide 512 and fit 16 bits: the memo header takes 512 bytes, stores this size in two bytes,
// and the first memo starts at block 512 / kMemoBlock.
constexpr uint32_t kMemoBlock = 64;
// The largest record and header our reader (and every dBASE reader) takes: signed 16-bit.
constexpr int kMaxLength = 32767;
// A column's width is one byte in its descriptor; dBASE stops text at 254.
constexpr int kMaxWidth = 254;

// One output column, built by addColumn from a queue field. The offset is filled in by run() only
// after sorting, since it depends on the final order.
struct Column {
    std::string name; // up to 11 bytes
    char type = 'C';
    int offset = 0;
    int size = 0;
    int places = 0;
    int index = 0; // descriptor index of the queue field
    Kind kind = Kind::Long;
    int order = 0;
};

// Reads decimal digits from `at`; without any the result is 0 and `end` equals `at`. Reading stops
// once the value reaches 100000, so it cannot overflow: "1234567" gives 123456 with `end` on the
// 7.
int numberAfter(const std::string& s, std::size_t at, std::size_t* end = nullptr) {
    long v = 0;
    std::size_t i = at;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && v < 100000)
        v = v * 10 + (s[i++] - '0');
    if (end)
        *end = i;
    return int(v);
}

// Right-aligns a number in the column. A number the column cannot hold is refused: cut, it
// would read back as another number, and asterisks would lose it without a word.
bool putNumber(char* dst, int width, const std::string& text) {
    if (int(text.size()) > width)
        return false;
    std::fill(dst, dst + width, ' ');
    std::copy(text.begin(), text.end(), dst + width - int(text.size()));
    return true;
}

// Left-aligns and pads with blanks. Unlike putNumber it cuts a longer text without reporting it.
void putText(char* dst, int width, std::string_view text) {
    std::fill(dst, dst + width, ' ');
    std::copy_n(text.data(), std::min<std::size_t>(text.size(), std::size_t(width)), dst);
}

// A scaled whole number moved to `to` decimal places, rounded half away from zero.
std::string rescaled(int64_t v, int from, int to) {
    // 128 bits leave room for the multiplications; the range is checked only at the end.
    __int128 x = v;
    if (to >= from) {
        for (int i = from; i < to; ++i)
            x *= 10;
    } else {
        __int128 div = 1;
        for (int i = to; i < from; ++i)
            div *= 10;
        // Division truncates towards zero, so the remainder decides the rounding. 12345 from 3
        // places to 2 gives q = 1234, r = 5, and 5 * 2 >= 10 makes it 1235; -12345 becomes -1235.
        __int128 q = x / div, r = x % div;
        if (r < 0)
            r = -r;
        if (r * 2 >= div)
            q += x < 0 ? -1 : 1;
        x = q;
    }
    // The overlong string makes putNumber refuse, so an overflow ends as a value that does not
    // fit.
    if (x > INT64_MAX || x < INT64_MIN)
        return std::string(kMaxWidth + 1, '*'); // wider than any column
    return formatScaled(int64_t(x), to);
}

// Writes one table and serves for a single run(), as columns and memo position build up in its
// members. It keeps a view of the file name and a reference to the queue source, so both must
// outlive it.
class Writer {
public:
    // A header date of 0 stands for today.
    Writer(std::string_view file, const DbfQueueSource& q, int flags, int32_t date)
        : file_(file), q_(q), flags_(flags), date_(date ? date : today()) {}

    // Lays out the columns, checks the limits, writes header, descriptors and records, then
    // commits. Returns 0, -1 when a file cannot be created, -2 when the layout is too large, -3 on
    // a write error and -4 when a value does not fit. The size check comes before any file is
    // created.
    int run() {
        const RecordDesc& desc = *q_.desc;
        for (std::size_t i = 1; i <= desc.count(); ++i)
            addColumn(desc, int(i));
        // Stability settles equal order numbers by field order. With three fields where the third
        // says /O=1, the orders are 1, 2, 1 and the result is first, third, second.
        std::stable_sort(cols_.begin(), cols_.end(),
                         [](const Column& a, const Column& b) { return a.order < b.order; });
        // Starts at 1 for the deletion mark in front of the columns.
        int recLen = 1;
        for (Column& c : cols_) {
            c.offset = recLen;
            recLen += c.size;
            if (c.type == 'M')
                hasMemo_ = true;
        }
        // 32 bytes of header, 32 per column and 1 terminator. 1022 columns give 32737 and pass;
        // 1023 give 32769 and are refused.
        long headerLen = 32L * long(cols_.size()) + 33;
        if (recLen > kMaxLength || headerLen > kMaxLength) {
            message("Ошибка записи файла DBF",
                    "Запись таблицы не помещается в файл DBF: файл " + std::string(file_) +
                        " не записан.||Подробности: Record of " + std::to_string(recLen) +
                        " bytes and " + std::to_string(cols_.size()) +
                        " columns does not fit a DBF table|" + std::string(file_),
                    Icon::Error, BtnOk, BtnOk);
            return -2;
        }

        // The count goes into the header ahead of the records, so it needs a pass of its own.
        // `mark` must answer the same in both passes, or the header disagrees with the data.
        uint32_t records = 0;
        for (std::size_t i = 1; i <= q_.count; ++i)
            if (wanted(i))
                ++records;

        if (!table_.create(file_))
            return createFailed(file_, table_.error());
        if (hasMemo_) {
            memoName_ = memoNameOf(file_);
            if (!memo_.create(memoName_)) {
                table_.abort();
                return createFailed(memoName_, memo_.error());
            }
            // The block size is stored high byte first at offset 6. The header fills 512 bytes,
            // which is 8 blocks of 64, so the first memo gets number 8.
            unsigned char mh[512] = {};
            mh[6] = uint8_t(kMemoBlock >> 8);
            mh[7] = uint8_t(kMemoBlock);
            memo_.write(mh, sizeof mh);
            nextBlock_ = 512 / kMemoBlock;
        }

        unsigned char h[32] = {};
        // The first byte tells readers whether a memo file belongs to the table.
        h[0] = hasMemo_ ? 0xF5 : 0x03;
        Ymd ymd = ymdFromDate(date_);
        // Only two digits of the year fit: 2024 is stored as 24.
        h[1] = uint8_t(ymd.year % 100);
        h[2] = uint8_t(ymd.month);
        h[3] = uint8_t(ymd.day);
        storeLe32(h + 4, records);
        storeLe16(h + 8, uint16_t(headerLen));
        storeLe16(h + 10, uint16_t(recLen));
        h[29] = 0xC9; // language driver: Russian Windows
        table_.write(h, sizeof h);
        for (const Column& c : cols_) {
            // Zeroed first, so a short name is padded with zero bytes.
            unsigned char d[32] = {};
            std::copy_n(c.name.data(), std::min<std::size_t>(c.name.size(), 11), d);
            d[11] = uint8_t(c.type);
            storeLe16(d + 12, uint16_t(c.offset));
            d[16] = uint8_t(c.size);
            d[17] = uint8_t(c.places);
            table_.write(d, sizeof d);
        }
        const unsigned char cr = 0x0D, eof = 0x1A;
        table_.write(&cr, 1);

        // One buffer serves all records. Byte 0 is never given to a column and stays blank, which
        // marks the record as not deleted.
        std::vector<char> rec(std::size_t(recLen), ' ');
        // A write failure only ends the loop here; it is reported after the loop, where the failed
        // file is named.
        for (std::size_t i = 1; i <= q_.count && !table_.failed() && !memo_.failed(); ++i) {
            if (!wanted(i))
                continue;
            const void* e = q_.at(i);
            // Blanks must be restored each time, because format() leaves the column untouched for
            // an empty date or memo.
            std::fill(rec.begin(), rec.end(), ' ');
            for (const Column& c : cols_)
                if (!format(desc, e, c, rec.data() + c.offset))
                    return doesNotFit(desc, e, c, i);
            table_.write(rec.data(), rec.size());
        }
        table_.write(&eof, 1);
        if (hasMemo_) {
            // The next free block is known only after the last memo, so the first four bytes of
            // the memo header are filled in now, high byte first.
            unsigned char nb[4];
            storeBe32(nb, nextBlock_);
            memo_.writeAt(0, nb, 4);
        }
        if (table_.failed() || memo_.failed())
            return writeFailed(table_.failed() ? file_ : std::string_view(memoName_),
                               table_.failed() ? table_.error() : memo_.error());
        // The memo file is committed first: if that fails, the table that refers to it is not
        // committed either.
        if (hasMemo_ && !memo_.commit())
            return writeFailed(memoName_, memo_.error());
        if (!table_.commit())
            return writeFailed(file_, table_.error());
        return 0;
    }

private:
    // Skips null entries; without a `mark` function the others are all written.
    bool wanted(std::size_t i) const {
        const void* e = q_.at(i);
        return e && (!q_.mark || q_.mark(e));
    }

    // Takes the column from the field's name text, with optional /F= (type, size, places) and /O=
    // (order). "SUM/F=N12.2/O=3" gives name SUM, type N, size 12, 2 places, order 3. A field with
    // an empty name or no usable size is left out of the table.
    void addColumn(const RecordDesc& desc, int index) {
        const FlatField* ff = desc.at(index);
        const FieldDesc& f = *ff->f;
        std::string text(trimRight((flags_ & cDBF::kLabelNames) ? f.label : f.extName));
        if (text.empty())
            return;
        Column c;
        c.index = index;
        c.kind = f.kind;
        // The default order is the position among the columns kept so far; skipped fields do not
        // count.
        c.order = int(cols_.size()) + 1;
        std::size_t o = text.find("/O=");
        if (o != std::string::npos)
            c.order = numberAfter(text, o + 3);
        std::size_t fo = text.find("/F=");
        // With neither option present both finds return npos, and the whole text becomes the name.
        std::size_t firstOpt = std::min(o, fo);
        c.name = text.substr(0, firstOpt);
        if (fo != std::string::npos) {
            if (fo + 3 >= text.size())
                return;
            c.type = text[fo + 3];
            std::size_t end = 0;
            // A format without digits, such as "/F=D", gives size 0 and the column is dropped
            // below.
            c.size = numberAfter(text, fo + 4, &end);
            if (end < text.size() && text[end] == '.')
                c.places = numberAfter(text, end + 1);
        } else {
            switch (f.kind) {
            case Kind::Date:
                c.type = 'D';
                c.size = 8;
                break;
            case Kind::Long:
            case Kind::ULong:
                c.type = 'N';
                // Wide enough for -2147483648, which has 11 characters.
                c.size = 11;
                break;
            case Kind::Real:
                c.type = 'N';
                c.size = 16;
                c.places = 2;
                break;
            case Kind::Decimal:
                // Money is kept in decimals here, where the old records used reals.
                c.type = 'N';
                c.places = f.places;
                // Room for a sign, and for the point when there are decimals: 15 digits with 2
                // places take 17.
                c.size = f.digits + 1 + (f.places ? 1 : 0);
                break;
            case Kind::String:
                c.type = 'C';
                c.size = int(f.size);
                break;
            case Kind::CString:
                c.type = 'C';
                // The last byte of the field is the terminating zero.
                c.size = int(f.size) - 1;
                break;
            default:
                // Kinds without a default, PString among them, are written only when /F= describes
                // them.
                return;
            }
        }
        if (c.size <= 0)
            return;
        c.size = std::min(c.size, kMaxWidth);
        c.places = std::min(c.places, 15);
        cols_.push_back(std::move(c));
    }

    // False when the value does not fit its column.
    bool format(const RecordDesc& desc, const void* e, const Column& c, char* dst) {
        // The branch follows the kind of the queue field, not the column type, so /F= changes type
        // and width but not how the value is read.
        std::string v = desc.get(e, c.index);
        char buf[64];
        switch (c.kind) {
        case Kind::Date: {
            int64_t day = 0;
            parseScaled(v, 0, day);
            if (day == 36163) { // 1 Jan 1900: the core system's "no date"
                putText(dst, c.size, "0");
            } else if (day > 0) {
                // Zero and negative days write nothing, so the column stays blank.
                putText(dst, c.size, dateText(int32_t(day), "@d12", true));
            }
            break;
        }
        case Kind::Long:
        case Kind::ULong: {
            int64_t n = 0;
            parseScaled(v, 0, n);
            return putNumber(dst, c.size, std::to_string(n));
        }
        case Kind::Real: {
            double d = std::strtod(v.c_str(), nullptr);
            if (!std::isfinite(d))
                d = 0;
            std::snprintf(buf, sizeof buf, "%.*f", c.places, d);
            // -0.001 with 2 places prints as "-0.00"; text made of nothing but minus, zeros and
            // point is printed again from 0.0.
            if (std::string_view(buf).find_first_not_of("-0.") == std::string_view::npos &&
                buf[0] == '-')
                std::snprintf(buf, sizeof buf, "%.*f", c.places, 0.0); // no "-0.00"
            return putNumber(dst, c.size, buf);
        }
        case Kind::Decimal: {
            int64_t n = 0;
            const FieldDesc& f = *desc.at(c.index)->f;
            parseScaled(v, f.places, n);
            // Stays in whole numbers throughout, so no binary rounding touches the value.
            return putNumber(dst, c.size, rescaled(n, f.places, c.places));
        }
        case Kind::String:
        case Kind::CString:
        case Kind::PString: {
            if (flags_ & cDBF::kAnsi2Oem)
                v = cp1251ToCp866(v);
            v = std::string(trimRight(v));
            // An empty text takes no memo block and leaves the column blank; otherwise the column
            // holds the block number.
            if (c.type == 'M')
                return v.empty() || putNumber(dst, c.size, std::to_string(appendMemo(v)));
            // A text cut to a numeric column would read back as another number.
            if ((c.type == 'N' || c.type == 'F') && int(v.size()) > c.size)
                return false;
            putText(dst, c.size, v);
            break;
        }
        default:
            break; // declared with /F= but of a kind that gives no value: blank
        }
        return true;
    }

    // Gives up both files, including the records already written. `entry` is the position in the
    // queue, which differs from the record number when entries were skipped.
    int doesNotFit(const RecordDesc& desc, const void* e, const Column& c, std::size_t entry) {
        table_.abort();
        memo_.abort();
        message("Ошибка записи файла DBF",
                "Значение \"" + desc.get(e, c.index) + "\" записи " + std::to_string(entry) +
                    " не помещается в поле " + c.name + " (" + std::string(1, c.type) +
                    std::to_string(c.size) + "." + std::to_string(c.places) + ")|" +
                    std::string(file_),
                Icon::Error, BtnOk, BtnOk);
        return -4;
    }

    // Appends a memo and returns the block where it starts. An entry is a 4-byte 1, a 4-byte
    // length, both high byte first, then the text.
    uint32_t appendMemo(const std::string& text) {
        uint32_t block = nextBlock_;
        uint32_t len = uint32_t(text.size());
        // Always leaves at least one zero byte after the text: 55 bytes need (55 + 8) / 64 + 1 = 1
        // block, 56 need 2.
        uint32_t blocks = (len + 8) / kMemoBlock + 1;
        std::vector<unsigned char> entry(std::size_t(blocks) * kMemoBlock, 0);
        storeBe32(entry.data(), 1);
        storeBe32(entry.data() + 4, len);
        std::copy(text.begin(), text.end(), entry.begin() + 8);
        memo_.write(entry.data(), entry.size());
        // Must advance by exactly the blocks written, since later block numbers are taken from
        // this counter and not from the file position.
        nextBlock_ += blocks;
        return block;
    }

    static std::string memoNameOf(std::string_view table) {
        std::size_t slash = table.find_last_of("\\/");
        std::size_t dot = table.rfind('.');
        // A dot before the last slash belongs to a directory: "a.b/t" becomes "a.b/t.fpt", while
        // "a/t.dbf" becomes "a/t.fpt".
        if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
            return std::string(table) + ".fpt";
        return std::string(table.substr(0, dot)) + ".fpt";
    }

    static int createFailed(std::string_view name, uint32_t err) {
        message("Ошибка записи файла DBF",
                "Ошибка создания|\"" + std::string(name) + "\"|" + dbfio::errorText(err),
                Icon::Error, BtnOk, BtnOk);
        return -1;
    }
    // The error code arrives by value, read before abort() runs on either file.
    int writeFailed(std::string_view name, uint32_t err) {
        std::string n(name);
        table_.abort();
        memo_.abort();
        message("Ошибка записи файла DBF",
                "Файл " + n + " не записан.||Подробности: Error WriteFile |" + n + "|" +
                    dbfio::errorText(err),
                Icon::Error, BtnOk, BtnOk);
        return -3;
    }

    std::string_view file_;
    const DbfQueueSource& q_;
    int flags_;
    int32_t date_;
    std::vector<Column> cols_;
    bool hasMemo_ = false;
    std::string memoName_;
    // Counted in units of kMemoBlock from the start of the memo file.
    uint32_t nextBlock_ = 0;
    dbfio::Out table_, memo_;
};

} // namespace

int cDBF::mQueue2DBFEx(std::string_view fileName, const DbfQueueSource& queue, int flags,
                       int32_t headerDate) {
    int rc;
    try {
        // Inside the try, so mKill() below runs even if this throws.
        mInit();
        // A source without `desc` or `at` gives -1 with no message. The Writer is a temporary and
        // is gone before mKill().
        rc = queue.desc && queue.at ? Writer(fileName, queue, flags, headerDate).run() : -1;
    } catch (...) {
        // No exception raised in the try block reaches the caller; it is reported as a write
        // error.
        rc = -3;
    }
    mKill();
    return rc;
}

} // namespace tq
