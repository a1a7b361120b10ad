// cDBF: the object, the record count and the load of a table into a queue.
#include "formats/dbf.h"

#include "common/grp.h"
#include "common/tcio.h"
#include "formats/dbf_file.h"
#include "formats/dbf_format.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <vector>

namespace tq {

namespace dbf {

bool acceptedVersion(uint8_t type) {
    return type == 0x03 || type == 0x30 || type == 0x83 || type == 0x8B || type == 0xF5;
}

// Reads only the first eight characters and gives 0 if one of them is no digit. "20240315" is
// split into 2024, 3 and 15; month and day ranges are not checked here but left to dateFromYmd.
int32_t dateFromText(std::string_view s) {
    if (s.size() < 8)
        return 0;
    int v[8];
    for (int i = 0; i < 8; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return 0;
        v[i] = s[i] - '0';
    }
    int y = v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3];
    return dateFromYmd(y, v[4] * 10 + v[5], v[6] * 10 + v[7]);
}

} // namespace dbf

namespace {

using namespace dbf;

// The memo file beside a table: FoxPro ".fpt" or dBASE ".dbt".
class MemoFile {
public:
    // False when the table has none (its memo fields then give their block numbers).
    bool open(std::string_view table) {
        std::size_t slash = table.find_last_of("\\/");
        std::size_t dot = table.rfind('.');
        std::string base(table);
        // A dot counts only after the last slash, otherwise it belongs to a folder:
        // "c:\my.dir\table" keeps its whole name and becomes "c:\my.dir\table.fpt".
        if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash))
            base = std::string(table.substr(0, dot));
        for (const char* ext : {".fpt", ".FPT", ".dbt", ".DBT"}) {
            std::string name = base + ext;
            // A file that exists but does not open is passed over and the next extension is tried.
            if (dbfio::exists(name) && in_.open(name)) {
                fpt_ = ext[1] == 'f' || ext[1] == 'F';
                return readHeader();
            }
        }
        return false;
    }
    // To be asked after open() and before read(): open() returns true for a memo file with a bad
    // header as well.
    bool damaged() const { return damaged_; }

    // The text of a memo; false when its block lies outside the file or runs past its end.
    bool read(uint32_t block, std::string& out) {
        out.clear();
        // Block 0 means the record has no memo, which is an empty text and no error.
        if (block == 0)
            return true;
        uint64_t size = in_.size();
        // Widened to 64 bits before multiplying, since a large block number times the block size
        // can exceed 32 bits. Block 10 of 512 bytes starts at 5120; a start inside the header or
        // past the end is refused.
        uint64_t pos = uint64_t(block) * blockSize_;
        if (pos < headerEnd_ || pos >= size)
            return false;
        if (!in_.seek(pos))
            return false;
        if (fpt_) {
            unsigned char h[8];
            if (pos + 8 > size || !in_.read(h, 8))
                return false;
            uint64_t len = loadBe32(h + 4);
            // The check above guarantees pos + 8 <= size, so this subtraction cannot wrap. The
            // full claimed length must fit the file even though only kMaxMemo bytes of it are
            // kept.
            if (len > size - pos - 8)
                return false;
            out.resize(std::min<uint64_t>(len, kMaxMemo));
            return in_.read(out.data(), out.size());
        }
        // dBASE IV blocks carry their length; dBASE III text runs to its 0x1A.
        unsigned char h[8];
        // A text in the last bytes of the file may be shorter than a block header; with 3 bytes
        // left only 3 are read, and the length form below is ruled out.
        std::size_t head = std::min<uint64_t>(8, size - pos);
        if (!in_.read(h, head))
            return false;
        if (head == 8 && h[0] == 0xFF && h[1] == 0xFF && h[2] == 0x08 && h[3] == 0x00) {
            uint64_t len = loadLe32(h + 4);
            // The stored length includes these 8 header bytes, so 20 means 12 bytes of text. A
            // value under 8 is refused first, because len - 8 would wrap to a huge number.
            if (len < 8 || len - 8 > size - pos - 8)
                return false;
            out.resize(std::min<uint64_t>(len - 8, kMaxMemo));
            return in_.read(out.data(), out.size());
        }
        // Without the marker the bytes just read are already text, so they are kept and searched
        // for the end mark before more is read.
        out.assign(reinterpret_cast<const char*>(h), head);
        std::size_t end = out.find('\x1A');
        if (end != std::string::npos) {
            out.resize(end);
            return true;
        }
        char buf[512];
        while (out.size() < kMaxMemo) {
            // While the loop runs, out holds every byte taken since pos, so its size also tells
            // how much of the file is left. A text without 0x1A therefore ends at the end of the
            // file or at kMaxMemo.
            std::size_t n = std::min<uint64_t>(sizeof buf, size - pos - out.size());
            if (n == 0 || !in_.read(buf, n))
                break;
            std::string_view piece(buf, n);
            std::size_t e = piece.find('\x1A');
            out.append(piece.substr(0, e));
            if (e != std::string_view::npos)
                break;
        }
        // Whole pieces can overshoot the limit: 8 + 128 * 512 is 65544, which is cut back to
        // 65535.
        if (out.size() > kMaxMemo)
            out.resize(kMaxMemo);
        return true;
    }

private:
    // Returns true even for a bad header and sets damaged_ instead. A false would look like a
    // table without a memo file, and the load would deliver block numbers as text.
    bool readHeader() {
        unsigned char h[32];
        if (in_.size() < 512 || !in_.read(h, sizeof h)) {
            damaged_ = true;
            return true;
        }
        if (fpt_) {
            blockSize_ = loadBe16(h + 6);
        } else {
            uint16_t bs = loadLe16(h + 20);
            blockSize_ = bs >= 64 ? bs : 512;
        }
        if (blockSize_ == 0)
            damaged_ = true;
        // A .dbt with blocks under 512 bytes may start its texts right after the first block, so
        // with 64-byte blocks block 1 at offset 64 is valid. A .fpt keeps the full 512, so there
        // the first valid block of 64 bytes is block 8.
        headerEnd_ = 512 > blockSize_ ? blockSize_ : 512;
        if (fpt_)
            headerEnd_ = 512;
        return true;
    }

    dbfio::In in_;
    bool fpt_ = false;
    bool damaged_ = false;
    uint32_t blockSize_ = 512;
    uint64_t headerEnd_ = 512;
};

// A field of the file as the load binds it.
struct DbfField {
    std::string name;
    int pos = 0; // first byte in the record; the deletion byte is 0
    int len = 0;
    char type = 0;
};

// One name from the caller's field list. Its index in the list decides which queue field it fills;
// number stays 0 until a descriptor with that name supplies pos, len and type.
struct Requested {
    std::string name;
    int number = 0; // list number once bound
    int pos = 0, len = 0;
    char type = 0;
};

void damagedBox(std::string_view fileName, std::string_view what) {
    message("Ошибка чтения файла DBF",
            "Файл " + std::string(fileName) +
                " поврежден и не прочитан.||Подробности: File is damaged: " + std::string(what) +
                "|" + std::string(fileName),
            Icon::Error, BtnOk, BtnOk);
}

bool isTextKind(Kind k) {
    return k == Kind::String || k == Kind::CString || k == Kind::PString;
}

// CP866 -> CP1251 byte by byte, built once from the code-page tables.
const std::array<char, 256>& oemTable() {
    static const std::array<char, 256> t = [] {
        std::array<char, 256> r{};
        std::string all(256, '\0');
        for (int i = 0; i < 256; ++i)
            all[std::size_t(i)] = char(i);
        // The copy below takes exactly 256 bytes, so the conversion has to give one byte for each
        // byte put in, the zero byte included.
        std::string conv = cp866ToCp1251(all);
        std::copy_n(conv.begin(), 256, r.begin());
        return r;
    }();
    return t;
}

// Reads the block number from a memo field: four bytes are binary, other lengths are decimal text
// with blanks ignored, so "        12" gives 12. Other characters, or a value beyond 32 bits, give
// 0, which MemoFile::read treats as an empty memo. Testing the limit after each digit keeps v
// itself from overflowing.
uint32_t memoBlock(std::string_view raw) {
    if (raw.size() == 4) // FoxPro keeps the block number binary
        return loadLe32(reinterpret_cast<const unsigned char*>(raw.data()));
    uint64_t v = 0;
    for (char c : raw) {
        if (c >= '0' && c <= '9')
            v = v * 10 + uint64_t(c - '0');
        else if (c != ' ')
            return 0;
        if (v > 0xFFFFFFFFu)
            return 0;
    }
    return uint32_t(v);
}

// One load of one table. It keeps only views of the file name and list and a reference to the
// sink, so these must outlive run().
class Loader {
public:
    Loader(std::string_view fileName, DbfQueueSink& q, int flags, int firstField,
           std::string_view list)
        : file_(fileName), q_(q), flags_(flags), first_(firstField), list_(list) {}

    // The file is read front to back, so the steps depend on their order: header, descriptors,
    // terminator, then records. Structure faults are found before the first row is added, but a
    // read or memo failure at a later record returns -3 with the earlier rows already in the
    // queue.
    int run() {
        const bool oem = flags_ & cDBF::kOem2Ansi;
        const bool upper = flags_ & cDBF::kUpperNames;
        const bool checkType = flags_ & cDBF::kCheckType;

        dbfio::In in;
        if (!in.open(file_))
            return -2;
        unsigned char hb[kHeaderSize];
        if (!in.read(hb, sizeof hb))
            return -3;
        Header h = parseHeader(hb);
        if (checkType && !acceptedVersion(h.type))
            return -99;

        // firstField counts from 1, and 0 or less means 1. With 3, start is 2 and the first column
        // goes to queue field 3.
        int start = first_ > 0 ? first_ - 1 : 0;
        const RecordDesc& desc = *q_.desc;
        int fieldCount = int(desc.count());
        if (fieldCount == 0)
            return -9;

        // The requested-name table.
        std::vector<Requested> req;
        bool listMode = !trim(list_).empty();
        // Splits at commas and trims, so "NAME, CODE" gives two names. An empty piece stays in the
        // list and has to match a field like the others. Names are compared exactly, hence the
        // upper-casing here and on the descriptors under kUpperNames.
        if (listMode) {
            std::size_t from = 0;
            for (;;) {
                std::size_t comma = list_.find(',', from);
                std::string piece(trim(std::string_view(list_).substr(from, comma - from)));
                if (piece.size() > 30)
                    piece.resize(30);
                if (upper)
                    piece = upper1251(piece);
                req.push_back({std::move(piece)});
                if (comma == std::string_view::npos)
                    break;
                from = comma + 1;
            }
        }

        // Lengths from the header sized nothing yet: check them against the file first.
        if (h.headerLength < 33 || uint64_t(h.headerLength) > in.size()) {
            damagedBox(file_, "header length");
            return -3;
        }
        // A positive length also guarantees that rec[0], the deletion byte, exists when the
        // records are read.
        if (h.recordLength <= 0) {
            damagedBox(file_, "record length");
            return -3;
        }
        // Only whole records count: a header of 97 bytes, records of 20 and a file of 500 leave
        // 403 bytes, which is 20 records. Announcing 21 is refused, while the 3 spare bytes do no
        // harm.
        uint64_t present = recordsPresent(h, in.size());
        if (h.numRecords > present) {
            damagedBox(file_, "the header announces " + std::to_string(h.numRecords) +
                                  " records, the file holds " + std::to_string(present));
            return -3;
        }

        int slots = slotCount(h);
        std::vector<DbfField> fields;
        fields.reserve(std::size_t(slots));
        // Byte 0 of a record is the deletion mark, so the first field starts at 1 and each next
        // one where the last ended.
        int position = 1;
        bool hasMemo = false;
        bool terminated = false;
        for (int s = 0; s < slots; ++s) {
            unsigned char d[kDescriptorSize];
            if (!in.read(d, sizeof d))
                return -3;
            // The terminator ends the descriptors even where the header leaves room for
            // more (a backlink area is no field).
            if (d[0] == 0x0D) {
                terminated = true;
                break;
            }
            int len = d[16];
            // A field of length 0 takes no record bytes and no queue position, and a requested
            // name cannot bind to it.
            if (len == 0)
                continue;
            DbfField f;
            f.name = fieldName(d);
            if (upper)
                f.name = upper1251(f.name);
            f.pos = position;
            f.len = len;
            f.type = char(d[11]);
            // A field that runs past the record would read outside it.
            if (position + len > h.recordLength) {
                damagedBox(file_, "field " + f.name + " lies outside the record");
                return -3;
            }
            if (f.type == 'M')
                hasMemo = true;
            // There is no break, so a name listed twice is bound twice. If the table repeats a
            // field name, the first descriptor wins, because number is no longer 0 at the second.
            for (Requested& r : req)
                if (r.number == 0 && r.name == f.name) {
                    r.number = int(&r - req.data()) + 1;
                    r.pos = f.pos;
                    r.len = f.len;
                    r.type = f.type;
                }
            position += len;
            fields.push_back(std::move(f));
        }
        // A single unbound name stops the load here, before any row is added.
        for (const Requested& r : req)
            if (r.number == 0) {
                message("Ошибка чтения файла DBF",
                        "В файле " + std::string(file_) + " нет поля " + r.name +
                            ": файл не прочитан.||Подробности: Field " + r.name +
                            "| is not found in the file|" + std::string(file_),
                        Icon::Question, BtnOk, BtnOk);
                return -5;
            }
        if (!terminated) {
            // The byte after the last descriptor must end them. A header without it is
            // malformed: its length says nothing sure about where the descriptors end.
            unsigned char term = 0;
            // The descriptors have just been read, so the next byte is the one to test. With a
            // header length of 97 there are 2 slots and the byte at offset 96 must be 0x0D; with
            // 96 there are also 2 slots but no byte left, and the table is refused.
            if (32 + 32 * slots >= h.headerLength || !in.read(&term, 1) || term != 0x0D) {
                damagedBox(file_, "the header has no 0x0D terminator");
                return -3;
            }
        }
        // Records begin exactly at the header length.
        if (!in.seek(uint64_t(h.headerLength)))
            return -3;

        MemoFile memo;
        bool memoOpen = hasMemo && memo.open(file_);
        if (memoOpen && memo.damaged()) {
            damagedBox(file_, "memo file header");
            return -3;
        }

        std::vector<char> rec(std::size_t(h.recordLength));
        std::string value, memoText;
        // Puts one field into the queue entry. Columns beyond the entry's last field and targets
        // that are groups are passed over as success; false means only that a memo could not be
        // read.
        auto deliver = [&](int target, const char* raw, int len, char type) -> bool {
            if (target > fieldCount)
                return true;
            const FlatField* ff = desc.at(target);
            if (!ff || ff->f->kind == Kind::Group)
                return true;
            std::string_view text(raw, std::size_t(std::min<int>(len, int(kMaxValue))));
            Kind kind = ff->f->kind;
            // Only a Date or Long field gets the day number, with 0 for a blank or malformed date.
            // Other kinds fall through and receive the yyyymmdd text as it stands.
            if (type == 'D' && (kind == Kind::Date || kind == Kind::Long)) {
                value = std::to_string(dateFromText(text));
                desc.set(q_.entry, target, value);
                return true;
            }
            if (type == 'M' && memoOpen) {
                if (!memo.read(memoBlock(std::string_view(raw, std::size_t(len))), memoText))
                    return false;
                text = memoText;
            }
            // Only text fields are converted. The result is built in value while text still points
            // into the record or memoText, so source and target never overlap.
            if (oem && isTextKind(kind)) {
                value.resize(text.size());
                for (std::size_t i = 0; i < text.size(); ++i)
                    value[i] = oemTable()[static_cast<unsigned char>(text[i])];
                text = value;
            }
            desc.set(q_.entry, target, text);
            return true;
        };

        for (uint32_t n = 1; n <= h.numRecords; ++n) {
            if (!in.read(rec.data(), rec.size()))
                return -3;
            // Deleted records are skipped before the entry is touched, yet n still counts them, so
            // the number in a damage box is the position in the file.
            if (rec[0] == '*')
                continue;
            // Clearing comes before the fields are set and add() after them; queue fields that no
            // column fills would otherwise have nothing to reset them between records.
            q_.clear();
            if (listMode) {
                // The target follows the order of the list, not of the file: "CODE,NAME" puts CODE
                // in the first queue field even if NAME comes first in the table.
                for (std::size_t k = 0; k < req.size(); ++k) {
                    const Requested& r = req[k];
                    if (!deliver(int(k) + 1 + start, rec.data() + r.pos, r.len, r.type)) {
                        damagedBox(file_, "memo of record " + std::to_string(n));
                        return -3;
                    }
                }
            } else {
                for (std::size_t k = 0; k < fields.size(); ++k) {
                    const DbfField& f = fields[k];
                    if (!deliver(int(k) + 1 + start, rec.data() + f.pos, f.len, f.type)) {
                        damagedBox(file_, "memo of record " + std::to_string(n));
                        return -3;
                    }
                }
            }
            q_.add();
        }
        return 0;
    }

private:
    std::string_view file_;
    DbfQueueSink& q_;
    int flags_, first_;
    std::string_view list_;
};

} // namespace

cDBF::cDBF() = default;
cDBF::~cDBF() {
    mKill();
}

// Creates only the helpers that are missing, so it can be called repeatedly.
int cDBF::mInit() {
    if (!CIO) {
        CIO = new tcIO;
        CIO->mInit();
    }
    if (!CGRP) {
        CGRP = new cGRP;
        CGRP->mInit();
    }
    return 0;
}

// Sets the pointers to null after deleting, so a second call, such as the destructor's after a
// load, does nothing and mInit can create the helpers anew.
int cDBF::mKill() {
    if (CGRP) {
        CGRP->mKill();
        delete CGRP;
        CGRP = nullptr;
    }
    if (CIO) {
        CIO->mKill();
        delete CIO;
        CIO = nullptr;
    }
    return 0;
}

// Reads the header alone and shows no box. count stays 0 on failure, and deleted records are
// included, so it can exceed the rows mDBF2Queue adds.
int cDBF::mGetRecCount(std::string_view fileName, int32_t& count) {
    count = 0;
    if (!dbfio::exists(fileName))
        return -1;
    dbfio::In in;
    if (!in.open(fileName))
        return -2;
    unsigned char hb[dbf::kHeaderSize];
    if (!in.read(hb, sizeof hb))
        return -3;
    dbf::Header h = dbf::parseHeader(hb);
    // A count the file cannot hold is no count at all.
    if (h.numRecords > dbf::recordsPresent(h, in.size()))
        return -3;
    count = int32_t(h.numRecords);
    return 0;
}

// Exceptions, also those thrown by the sink's callbacks, become return codes here, so mKill below
// is reached on every path. The helpers are therefore gone afterwards even if the caller had
// created them with mInit.
int cDBF::mDBF2Queue(std::string_view fileName, DbfQueueSink& queue, int flags, int firstField,
                     std::string_view fieldList) {
    int rc;
    try {
        mInit();
        if (!queue.desc || !queue.entry || !queue.clear || !queue.add)
            rc = -9;
        else
            rc = Loader(fileName, queue, flags, firstField, fieldList).run();
    } catch (const std::bad_alloc&) {
        rc = -4;
    } catch (...) {
        rc = -3;
    }
    mKill();
    return rc;
}

} // namespace tq
