/*
 * Turns a record's compile-time layout into a packed byte descriptor and scans such descriptors
 * back into a queue of field rows with computed offsets. encodeDescriptor writes the bytes and
 * mScan_Ptr reads them through Reader, so the two must agree on the order and form of what an
 * entry holds. The apostrophe replacement skips the descriptor and walks the record's flat field
 * list directly. The text-splitting methods hand their work to a tcIO that mInit creates on first
 * use and mKill deletes.
 */
#include "common/grp.h"

#include "common/tcio.h"
#include "platform/bytes.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <string>

namespace tq {

// ---- The binary descriptor ------------------------------------------------------------------

void appendPacked(std::vector<uint8_t>& out, int32_t value) {
    // The first byte holds the sign in bit 7, the number of further bytes (0 to 3) in bits 5 and
    // 6, and the top five bits of the magnitude; the rest follow, high byte first. 300 is 0x12C,
    // so one further byte is needed and the result is 0x21 0x2C; -300 gives 0xA1 0x2C. The form
    // carries magnitudes below 2^29. Negating as unsigned keeps the lowest int32_t from
    // overflowing.
    uint32_t m = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    int further = 0;
    while (further < 3 && (m >> (8 * further)) >= 32)
        ++further;
    uint8_t first = static_cast<uint8_t>(((m >> (8 * further)) & 0x1F) | (further << 5));
    if (value < 0)
        first |= 0x80;
    out.push_back(first);
    for (int k = further - 1; k >= 0; --k)
        out.push_back(static_cast<uint8_t>(m >> (8 * k)));
}

namespace {

void appendLE32(std::vector<uint8_t>& out, uint32_t v) {
    for (int k = 0; k < 4; ++k)
        out.push_back(static_cast<uint8_t>(v >> (8 * k)));
}

void appendText(std::vector<uint8_t>& out, const std::string& s) {
    out.insert(out.end(), s.begin(), s.end());
    out.push_back(0);
}

} // namespace

std::vector<uint8_t> encodeDescriptor(const RecordDesc& desc) {
    std::vector<uint8_t> out;
    // The header is shaped like a group entry: kind, attributes, size, field count and a zero, 1 +
    // 1 + 4 + 4 + 4 = 14 bytes. mScanGroup relies on this when it takes the count from offset 6
    // and the entries from offset 14.
    out.push_back(static_cast<uint8_t>(Kind::Group));
    out.push_back(0);
    appendLE32(out, desc.size);
    appendLE32(out, static_cast<uint32_t>(desc.flat.size()));
    appendLE32(out, 0);
    for (const FlatField& ff : desc.flat) {
        const FieldDesc& f = *ff.f;
        uint8_t attr = 0;
        if (!f.pic.empty())
            attr |= kDescPicture;
        if (!f.label.empty())
            attr |= kDescLabel;
        if (!f.extName.empty())
            attr |= kDescExtName;
        if (f.adjust != 0)
            attr |= kDescAdjust;
        if (!f.dims.empty())
            attr |= kDescDims;
        out.push_back(static_cast<uint8_t>(f.kind));
        out.push_back(attr);
        switch (f.kind) {
        case Kind::Decimal:
        case Kind::PDecimal:
            out.push_back(static_cast<uint8_t>(f.size));
            out.push_back(f.places);
            break;
        case Kind::String:
        case Kind::CString:
        case Kind::PString:
        case Kind::Pointer:
            appendPacked(out, static_cast<int32_t>(f.size));
            break;
        case Kind::Group:
            appendLE32(out, f.size);
            appendLE32(out, ff.groupFields);
            appendLE32(out, 0);
            break;
        default:
            break;
        }
        // These parts go out in the order mScan_Ptr reads them, which is not the order of their
        // bits. Nothing in the bytes tells them apart, so a swap on one side only would make the
        // scan misread the rest.
        if (attr & kDescPicture)
            appendText(out, f.pic);
        if (attr & kDescLabel)
            appendText(out, f.label);
        if (attr & kDescExtName)
            appendText(out, f.extName);
        if (attr & kDescAdjust)
            appendPacked(out, f.adjust);
        if (attr & kDescDims) {
            appendPacked(out, static_cast<int32_t>(f.dims.size()));
            for (uint32_t d : f.dims)
                appendPacked(out, static_cast<int32_t>(d));
        }
    }
    return out;
}

// ---- cGRP -----------------------------------------------------------------------------------

cGRP::cGRP() = default;
cGRP::~cGRP() { mKill(); }

int cGRP::mInit() {
    // A tcIO already in PCIO is kept. INITED is set either way, so from here on this object owns
    // the tcIO and mKill deletes it.
    if (!INITED && !PCIO) {
        PCIO = new tcIO();
        PCIO->mInit();
    }
    INITED = true;
    return 0;
}

int cGRP::mKill() {
    if (INITED && PCIO) {
        PCIO->mKill();
        delete PCIO;
        PCIO = nullptr;
    }
    INITED = false;
    return 0;
}

namespace {

// Reads a descriptor without ever stepping past its end.
struct Reader {
    const uint8_t* p;
    const uint8_t* end;
    bool ok = true;

    uint8_t byte() {
        if (p >= end) {
            ok = false;
            return 0;
        }
        return *p++;
    }
    uint32_t le32() {
        // A short read also jumps to the end, so later reads fail too; ok stays false until the
        // scan checks it.
        if (end - p < 4) {
            ok = false;
            p = end;
            return 0;
        }
        uint32_t v = loadLe32(p);
        p += 4;
        return v;
    }
    // Reverses appendPacked: 0x21 0x2C gives 1 * 256 + 44 = 300. At most 29 bits come together, so
    // the result fits int32_t.
    int32_t packed() {
        uint8_t first = byte();
        int further = (first >> 5) & 3;
        int64_t v = first & 0x1F;
        for (int k = 0; k < further; ++k)
            v = v * 256 + byte();
        return static_cast<int32_t>(first & 0x80 ? -v : v);
    }
    std::string text() {
        std::string s;
        while (ok) {
            uint8_t c = byte();
            if (!ok || c == 0)
                break;
            s += static_cast<char>(c);
        }
        return s;
    }
};

const char* fixedWords(int kind, int& size) {
    switch (kind) {
    case 1: size = 1; return "byte";
    case 2: size = 2; return "short";
    case 3: size = 2; return "ushort";
    case 4: size = 4; return "date";
    case 5: size = 4; return "time";
    case 6: size = 4; return "long";
    case 7: size = 4; return "ulong";
    case 8: size = 4; return "sreal";
    case 9: size = 8; return "real";
    case 13: size = 4; return "bfloat4";
    case 14: size = 8; return "bfloat8";
    default: return nullptr;
    }
}

// These kinds bring a message but do not stop the scan: the entry goes on with size 0 and an empty
// type text.
const char* unsupportedWord(int kind) {
    switch (kind) {
    case 21: return "memo";
    case 23: return "dimension";
    case 24: return "field";
    case 25: return "queue";
    case 28: return "picture";
    default: return nullptr;
    }
}

} // namespace

int cGRP::mScan_Ptr(const uint8_t* entries, const uint8_t* end, int count, Queue<tqGRPField>& q) {
    // Offsets count from the start of the record, also inside groups. A malformed entry or an
    // unknown type ends the loop before its row is added; the rows before it stay in q and the
    // result is still 0, so only a row count below count shows that the scan was cut short.
    q.free();
    if (!entries || end <= entries)
        return 0;
    Reader r{entries, end};
    struct Level {
        int32_t remaining;
        int32_t offset;
        int32_t totsize;
    };
    std::vector<Level> levels;
    int32_t running = 0;
    for (int id = 1; id <= count; ++id) {
        tqGRPField e;
        e.ID = id;
        e.TYPE = r.byte();
        e.FLAGS = r.byte();
        if (!r.ok)
            break;

        // Count this field against every open inner group; a group whose fields are all
        // described is closed and the running offset moves past it.
        if (!levels.empty() && levels.back().remaining != 0)
            e.GRLEVEL = static_cast<int32_t>(levels.size());
        // Every open group is charged, not just the innermost, so GRFIELDS has to count the fields
        // at all depths below the group. The group's own entry is not counted in it, because its
        // level is pushed later.
        for (auto it = levels.rbegin(); it != levels.rend(); ++it)
            --it->remaining;

        bool isGroup = false;
        int size = 0;
        if (const char* w = fixedWords(e.TYPE, size)) {
            e.TYPESTR = w;
            e.SIZE = size;
        } else if (e.TYPE == 10 || e.TYPE == 11) {
            e.SIZE = r.byte();
            e.PLACES = r.byte();
            std::string words = std::string(e.TYPE == 11 ? "p" : "") + "decimal(" +
                                std::to_string(2 * e.SIZE - e.PLACES) + "," +
                                std::to_string(e.PLACES) + ")";
            e.TYPESTR = words;
        } else if (e.TYPE == 18 || e.TYPE == 19 || e.TYPE == 20) {
            e.SIZE = r.packed();
            const char* w = e.TYPE == 18 ? "string(" : e.TYPE == 19 ? "cstring(" : "pstring(";
            e.TYPESTR = std::string(w) + std::to_string(e.SIZE) + ")";
        } else if (e.TYPE == 31) {
            e.SIZE = r.packed();
            e.TYPESTR = "pointer";
        } else if (e.TYPE == 22) {
            e.SIZE = static_cast<int32_t>(r.le32());
            e.GRFIELDS = static_cast<int32_t>(r.le32());
            r.le32();
            e.TYPESTR = "group";
            isGroup = true;
        } else if (const char* w = unsupportedWord(e.TYPE)) {
            message("",
                    "Поле вида " + std::string(w) +
                        " не поддерживается: оно описано без размера.||Подробности: " + w +
                        " not defines",
                    Icon::Warning);
        } else {
            message("Ошибка описания группы",
                    "Тип поля " + std::to_string(e.TYPE) +
                        " не поддерживается: разбор описания остановлен.||Подробности: Unkown "
                        "type " +
                        std::to_string(e.TYPE),
                    Icon::Warning);
            // With the type unknown, the length of its entry is unknown too, so the next entry
            // cannot be found.
            break;
        }

        int32_t adjust = 0;
        if (e.FLAGS & kDescPicture)
            e.PICTURE = r.text();
        if (e.FLAGS & kDescLabel)
            e.FIELD = r.text();
        if (e.FLAGS & kDescExtName)
            e.NAME = r.text();
        if (e.FLAGS & kDescAdjust)
            adjust = r.packed();
        int64_t tot = e.SIZE;
        if (e.FLAGS & kDescDims) {
            e.DIMS = r.packed();
            // Keeps a damaged count from driving the loop below. Dimensions after the sixth have
            // no DIM field but still multiply the total size.
            if (e.DIMS < 0 || e.DIMS > 64)
                r.ok = false;
            int32_t* slots[] = {&e.DIM1, &e.DIM2, &e.DIM3, &e.DIM4, &e.DIM5, &e.DIM6};
            for (int k = 0; r.ok && k < e.DIMS; ++k) {
                int32_t d = r.packed();
                if (k < 6)
                    *slots[k] = d;
                tot *= d;
            }
        }
        if (!r.ok)
            break;
        e.TOTSIZE = static_cast<int32_t>(tot);
        e.OFFSET = running + adjust;

        if (isGroup) {
            // The first member starts where the group itself starts, so running moves past the
            // group only when it closes.
            running = e.OFFSET;
            levels.push_back({e.GRFIELDS, e.OFFSET, e.TOTSIZE});
        } else {
            running = e.OFFSET + e.TOTSIZE;
        }
        // Groups whose last field this was end here, innermost first.
        while (!levels.empty() && levels.back().remaining <= 0) {
            // The jump uses the group's total size, so it covers repeated elements that the
            // members describe only once. A group at offset 4 with size 8 and dimension 3 has
            // members up to 12, but the next field starts at 4 + 24 = 28. A group without fields
            // closes at once.
            running = levels.back().offset + levels.back().totsize;
            levels.pop_back();
        }
        q.add(e);
    }
    return 0;
}

int cGRP::mScanGroup(const RecordDesc* desc, Queue<tqGRPField>& q) {
    if (!desc)
        return -1;
    mInit();
    std::vector<uint8_t> bytes = encodeDescriptor(*desc);
    uint32_t count = 0;
    for (int k = 0; k < 4; ++k)
        count |= static_cast<uint32_t>(bytes[6 + k]) << (8 * k);
    mScan_Ptr(bytes.data() + 14, bytes.data() + bytes.size(), static_cast<int>(count), q);
    // This is the count from the header, not the number of rows in q; mScan2Array reports the
    // rows.
    return static_cast<int>(count);
}

int cGRP::mFieldCount(const RecordDesc* desc) {
    if (!desc)
        return -1;
    return static_cast<int>(desc->flat.size());
}

int cGRP::mScan2Array(const RecordDesc* desc, std::vector<tqGRPField>& out, int& count) {
    Queue<tqGRPField> q;
    out.clear();
    count = 0;
    if (mScanGroup(desc, q) < 0)
        return 0;
    out.assign(q.begin(), q.end());
    count = static_cast<int>(out.size());
    return 0;
}

int cGRP::mApos2QuoteFields(const RecordDesc* desc, void* record) {
    if (!desc || !record)
        return 0;
    for (const FlatField& ff : desc->flat) {
        if (ff.f->kind != Kind::String && ff.f->kind != Kind::CString)
            continue;
        char* p = static_cast<char*>(record) + ff.cppOffset;
        std::size_t total = static_cast<std::size_t>(ff.f->size) * ff.f->elements();
        for (std::size_t k = 0; k < total; ++k) {
            // A cstring element ends at its NUL; the next element starts a new text.
            if (ff.f->kind == Kind::CString && p[k] == 0) {
                // Lands on the last byte of this element, and the loop's increment then steps to
                // the next one. With size 10 and a NUL at 13, k becomes 19 and then 20. What
                // follows the NUL is left untouched.
                k = (k / ff.f->size + 1) * ff.f->size - 1;
                continue;
            }
            if (p[k] == '\'')
                p[k] = '"';
        }
    }
    return 0;
}

// ---- Texts into arrays and queues ------------------------------------------------------------

namespace {
// One line of a text file.
struct tqTextLine {
    cstring<2048> LINE;
};
TQ_RECORD(tqTextLine, TQ_FIELD(LINE))

constexpr int kMaxFields = 16;
} // namespace

int cGRP::mStr2Array(std::string_view text, int n, std::string_view delim, int first, char* array,
                     std::size_t elemSize) {
    mInit();
    return PCIO ? PCIO->mStr2Array(text, n, delim, first, array, elemSize) : -1;
}

int cGRP::mFile2QueFieldsRows(std::string_view file, const RecordDesc& desc,
                              std::string_view fieldDelim, std::string_view lineDelim,
                              std::vector<std::vector<std::string>>& rows) {
    mInit();
    rows.clear();
    if (!PCIO)
        return -1;
    Queue<tqTextLine> lines;
    // Option 2 makes lines end with LF alone. A file that cannot be read leaves lines empty, so no
    // rows come out of it.
    PCIO->mFile2Queue(file, lines, lineDelim.size() == 1 ? 2 : 0);
    int count = mFieldCount(&desc);
    if (count > kMaxFields) {
        message("Ошибка чтения полей файла",
                "Превышен лимит полей: " + std::to_string(count) +
                    "||Подробности: cGRP.mFile2QueFields",
                Icon::Warning);
        return -1;
    }
    for (const tqTextLine& l : lines) {
        cstring<255> pieces[kMaxFields];
        // The split allows for 16 pieces however few fields the record has: with three fields and
        // a line of four pieces, the fourth is dropped rather than joined to the third.
        int got = PCIO->mStr2Array(l.LINE.view(), kMaxFields, fieldDelim, 1, pieces);
        std::vector<std::string> row;
        for (int i = 0; i < std::min(got, count); ++i)
            row.push_back(pieces[i].str());
        rows.push_back(std::move(row));
    }
    return 0;
}

} // namespace tq
