// tqXML: the tag queue the XML reader fills and every message reader walks.
//
// One entry per element, attribute, processing instruction, comment and CDATA section, in
// document order, each with its depth; the root and file entries come first. The queue is
// flat on purpose: readers walk it by position and depth (an element's attributes and
// children stand one level below it, attributes first), never as a tree.
//
// A day's packets run to tens of megabytes, so the queue is compact: names, prefixes and
// values live in one chunked byte arena and an entry is 12 bytes. The parser's names of up to
// 64 bytes stand once in the process, in a store every queue shares (internName). Text in the arena
// is never changed once written, so a big queue stores a name (with its prefix) and a value it met
// a moment ago once and lets the entries share it. The record fields readers know (STR, LEVEL,
// LSTYLE1, SZPREFIX, DATA, LSTYLE2, LFLAG, PTR, LEN, POS1, POS2, LTYPE) are presented by
// `tqXMLEntry`; their widths are limits values are cut to (STR 127 bytes, SZPREFIX 30, DATA 254),
// not bytes each entry carries. Values longer than DATA keep their place in the source (POS1, POS2)
// and, where the reader asked for it, a heap copy (PTR, LEN) that belongs to the entry until the
// queue is freed.
//
// A queue may read values from the parsed text itself instead of keeping copies (a day's packet
// whose caller holds the text for as long as it reads the queue): see keepSource().
//
// Positions are 1-based, as every reader counts them. Readers compare the absolute value of
// LEVEL: a tree view may mark collapsed nodes by negating it. A level is kept within
// -32767..32767 (the parser nests 256 deep at most).
#pragma once

#include "platform/short_copy.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace tq {

// Helpers of the queue's inline filling road.
namespace tqxml_detail {

// The bytes of a text of up to 16 bytes as two words: the first and last eight (or four, or
// each byte of a text shorter than four). With the length they tell the text exactly.
struct ShortKey {
    uint64_t x, y;
};
inline ShortKey shortKey(std::string_view a) {
    const std::size_t n = a.size();
    const char* p = a.data();
    uint64_t x, y;
    if (n >= 8) {
        std::memcpy(&x, p, 8);
        std::memcpy(&y, p + n - 8, 8);
    } else if (n >= 4) {
        uint32_t u, v;
        std::memcpy(&u, p, 4);
        std::memcpy(&v, p + n - 4, 4);
        x = u;
        y = v;
    } else {
        x = 0;
        for (std::size_t k = 0; k < n; ++k)
            x = (x << 8) | static_cast<uint8_t>(p[k]);
        y = 0;
    }
    return {x, y};
}

// A hash of a short text for the recent-text slots: its length and its key, which tell apart
// the names and values of a document well enough for a cache that only ever costs a miss.
inline uint64_t keyHash(ShortKey k, std::size_t n) {
    uint64_t h = (k.x ^ (k.y * 0x9E3779B97F4A7C15ull) ^ n) * 0xC2B2AE3D27D4EB4Full;
    return h ^ (h >> 29);
}
// Whether n bytes are equal: the texts compared are short, a call to memcmp costs more. From
// eight bytes on, the last word is compared overlapping what came before it, never byte by byte.
inline bool sameBytes(const char* a, const char* b, std::size_t n) {
    if (n < 8) {
        for (; n; --n)
            if (*a++ != *b++)
                return false;
        return true;
    }
    uint64_t x, y;
    std::memcpy(&x, a + n - 8, 8);
    std::memcpy(&y, b + n - 8, 8);
    if (x != y)
        return false;
    for (; n > 16; a += 16, b += 16, n -= 16) {
        uint64_t p[2], q[2];
        std::memcpy(p, a, 16);
        std::memcpy(q, b, 16);
        if (((p[0] ^ q[0]) | (p[1] ^ q[1])) != 0)
            return false;
    }
    // At most 16 bytes are left, and their last eight were compared first.
    if (n > 8) {
        std::memcpy(&x, a, 8);
        std::memcpy(&y, b, 8);
        return x == y;
    }
    return true;
}
// Two short texts compared the same way.
inline bool sameText(std::string_view x, std::string_view y) {
    return x.size() == y.size() && sameBytes(x.data(), y.data(), x.size());
}

} // namespace tqxml_detail

enum class XmlKind : uint8_t {
    Root,
    File,
    Element,
    Attribute,
    Instruction,
    Comment,
    CData,
    NotXml, // a file refused by the first-byte check
    Error,  // the parse stopped here (nesting too deep, unterminated CDATA)
};

class tqXML;

// A read-only view of one entry; valid while the queue is not freed or refilled.
class tqXMLEntry {
public:
    static constexpr std::size_t kStr = 127;   // STR keeps 127 characters
    static constexpr std::size_t kPrefix = 30; // SZPREFIX keeps 30
    static constexpr std::size_t kData = 254;  // DATA keeps 254

    // ---- The record's fields ----------------------------------------------------------------
    std::string_view STR() const;
    int32_t LEVEL() const; // as stored (positive unless a view negated it)
    int32_t LSTYLE1() const { return kind() == XmlKind::Element ? 1 : 0; }
    std::string_view SZPREFIX() const;
    std::string_view DATA() const;
    int32_t LSTYLE2() const { return LSTYLE1(); }
    int32_t LFLAG() const;
    const char* PTR() const; // heap copy (LEN bytes and at least 31 NULs) or nullptr
    uint32_t LEN() const;
    uint32_t POS1() const;
    uint32_t POS2() const;
    int32_t LTYPE() const { return kind() == XmlKind::Element ? 1 : 0; }

    // ---- Reading helpers --------------------------------------------------------------------
    XmlKind kind() const;
    int level() const {
        int l = LEVEL();
        return l < 0 ? -l : l;
    }
    bool isElement() const { return kind() == XmlKind::Element; }
    bool isAttribute() const { return kind() == XmlKind::Attribute; }
    // The whole value: the heap copy when there is one (converted, NUL-terminated), else DATA.
    std::string_view value() const;
    // The 1-based position of this entry.
    std::size_t pos() const { return pos_; }

private:
    friend class tqXML;
    tqXMLEntry(const tqXML* q, std::size_t pos) : q_(q), pos_(pos) {}
    const tqXML* q_;
    std::size_t pos_;
};

class tqXML {
public:
    tqXML();
    ~tqXML();
    tqXML(const tqXML&) = delete;
    tqXML& operator=(const tqXML&) = delete;
    // A queue moved from is empty, as a new one.
    tqXML(tqXML&&) noexcept;
    tqXML& operator=(tqXML&&) noexcept;

    std::size_t records() const { return count_; }
    bool empty() const { return count_ == 0; }
    // Entry at a 1-based position; check the position with has() or records() first.
    tqXMLEntry operator[](std::size_t pos) const { return tqXMLEntry(this, pos); }
    bool has(std::size_t pos) const { return pos > base_ && pos <= count_; }

    // ---- Streaming (a dump of a big file) ----------------------------------------------------
    // A streaming queue hands its finished entries to the sink as it fills, a run at a time,
    // and then drops them, so that it holds a bounded part of the document whatever its size.
    // Positions go on counting: firstKept() is the first one still held (has() is false below
    // it). An entry is finished once an entry other than an attribute follows it; the sink may
    // change the names of the entries it is given. clear() keeps the sink; an empty one ends
    // streaming.
    using Sink = std::function<void(tqXML&, std::size_t from, std::size_t to)>;
    void streamTo(Sink sink) { sink_ = std::move(sink); }
    const Sink& sink() const { return sink_; }
    std::size_t firstKept() const { return base_ + 1; }
    // Hands every entry still held to the sink and drops them (the end of a streamed parse).
    void drain();

    // Short forms of the fields for readers in a loop.
    int level(std::size_t pos) const;
    std::string_view name(std::size_t pos) const;
    std::string_view prefix(std::size_t pos) const;
    std::string_view data(std::size_t pos) const;
    XmlKind kind(std::size_t pos) const;
    // The record of the entry's prefix and name: entries of one record bear one prefix and name.
    // A record of the shared store (sharedNameId) stands for the same name in every queue for as
    // long as the process runs, so a reader may know a name by it; any other only in this queue
    // until it is cleared.
    uint32_t nameId(std::size_t pos) const { return at(pos).name; }
    static bool sharedNameId(uint32_t id) { return (id & kSharedName) != 0; }
    // What a reader walking an element asks of each entry, found at one look: its depth
    // (level()), its name record (nameId()) and its kind.
    struct Head {
        int level;
        uint32_t name;
        XmlKind kind;
    };
    Head head(std::size_t pos) const {
        const Entry& e = at(pos);
        const int l = e.level;
        return {l < 0 ? -l : l, e.name, static_cast<XmlKind>(e.bits & kKindMask)};
    }
    // Asks f(k, head(from + k)) of the n entries from `from` on, in order, until it says false:
    // true when it said true of every one. All of them must be held (has()); they are walked a
    // run of one chunk at a time.
    template <class F> bool everyHead(std::size_t from, std::size_t n, F&& f) const {
        constexpr std::size_t chunk = std::size_t(1) << kEntryShift;
        for (std::size_t k = 0; k < n;) {
            const std::size_t i = from + k - 1 - base_, within = i & (chunk - 1);
            const Entry* e = entryChunk(i >> kEntryShift) + within;
            const std::size_t run = std::min(n - k, chunk - within);
            for (std::size_t j = 0; j < run; ++j, ++k) {
                const int l = e[j].level;
                if (!f(k, Head{l < 0 ? -l : l, e[j].name,
                               static_cast<XmlKind>(e[j].bits & kKindMask)}))
                    return false;
            }
        }
        return true;
    }
    // A head as Run::heads compares it: a name record, a level as stored (not negated) and a
    // kind, in one word beside the record.
    struct HeadKey {
        uint32_t name;
        uint32_t rest;
    };
    static HeadKey headKey(uint32_t name, int level, XmlKind kind) {
        return {name, static_cast<uint32_t>(static_cast<uint16_t>(level)) |
                          static_cast<uint32_t>(static_cast<uint8_t>(kind) & kKindMask) << 24};
    }
    class Run;
    // The n entries from `from` on, where they stand in one chunk of the queue (an element's
    // entries mostly do); an empty run when they do not or are not all held.
    Run run(std::size_t from, std::size_t n) const;
    // The last position of the subtree of the entry at pos (pos itself when it has nothing
    // below it); 0 when pos is not in the queue.
    std::size_t subtreeEnd(std::size_t pos) const;
    // The first entry one level below pos, within its subtree, named `name` (any kind);
    // 0 when there is none.
    std::size_t child(std::size_t pos, std::string_view name) const;
    // The next entry after `after` (up to `last`) whose depth is `level`; 0 when none.
    std::size_t nextAtLevel(std::size_t after, int level, std::size_t last) const;
    // The first position at or after `from` whose name is `name`; 0 when none.
    std::size_t find(std::string_view name, std::size_t from = 1) const;

    // ---- Filling (the parser, and loaders that add their own root and file entries) ------
    // Appends an entry; texts are cut to their widths. Returns its position. Throws
    // std::bad_alloc when the queue cannot grow (the parse entry points catch it).
    std::size_t add(XmlKind kind, int32_t level, std::string_view prefix, std::string_view name,
                    std::string_view data);
    // The parser's road, one entry at a time without a name split or a text cut: the record
    // of a name (prefix and name cut to their widths) is made once and handed to append() for
    // every entry that bears the name. A record stays valid while generation() is unchanged
    // (a streaming queue drops its texts each time it hands entries on); a shared one
    // (internName) always. Call settle(kind)
    // before taking a record for an entry of that kind: it hands finished entries on first.
    uint32_t nameRecord(std::string_view prefix, std::string_view name) {
        return storeName(prefix.substr(0, tqXMLEntry::kPrefix), name.substr(0, tqXMLEntry::kStr));
    }
    void settle(XmlKind kind) {
        if (sink_ && kind != XmlKind::Attribute &&
            count_ - base_ >= (std::size_t(1) << kEntryShift))
            drain();
    }
    uint64_t generation() const { return generation_; }
    // A record of the process's shared name store (below): valid in every queue, whatever its
    // generation, for as long as the process runs.
    static constexpr uint32_t kSharedName = 0x80000000u;
    // The shared record of a name: made once in the process and found again by `key` (the
    // bytes the caller knows the name by, at most 255); `keyCopy` is the store's copy of the
    // key, kept as long as the record. 0 when the store is full (kSharedLimit): the caller
    // stores the name in its queue instead. Any thread may call it.
    static uint32_t internName(std::string_view key, std::string_view prefix, std::string_view name,
                               const char*& keyCopy);
    static constexpr std::size_t kSharedLimit = std::size_t(1) << 20; // bytes of names
    // `data` at most 254 bytes.
    std::size_t append(XmlKind kind, int32_t level, uint32_t nameRecord, std::string_view data);
    // The same in two steps, for a parser that knows which values repeat: the offset of a
    // value's bytes (at most 254), looked for first among the values met a moment ago when
    // `lookUp` (`found`: it was there), and an entry whose value is `dataLen` bytes stored at
    // that offset (valid while generation() is unchanged).
    uint32_t storeValue(std::string_view data, bool lookUp, bool& found);
    std::size_t appendStored(XmlKind kind, int32_t level, uint32_t nameRecord, uint32_t dataOffset,
                             std::size_t dataLen);
    // DATA of an entry replaced (cut to 254).
    void setData(std::size_t pos, std::string_view data);
    // The same with a value storeValue() stored (at most 254 bytes, while generation() is
    // unchanged).
    void setDataStored(std::size_t pos, uint32_t dataOffset, std::size_t dataLen);
    void setLevel(std::size_t pos, int32_t level);
    void setLflag(std::size_t pos, int32_t lflag);
    // POS1, POS2 and LEN of a long value.
    void setLong(std::size_t pos, uint32_t pos1, uint32_t pos2, uint32_t len);
    // Takes a heap copy: `bytes` followed by 31 NULs; `textLen` is the length of the text it
    // holds (smaller than LEN after a conversion). False when it could not be allocated.
    bool setHeap(std::size_t pos, std::string_view bytes);
    void setHeapTextLen(std::size_t pos, uint32_t textLen);
    char* heapData(std::size_t pos);
    // Drops the first n characters of STR (the file parse strips "ed:").
    void dropNameStart(std::size_t pos, std::size_t n);
    // The same for every entry of [from, to] whose STR begins with `start`: a name met again is
    // not read again.
    void dropNameStarts(std::size_t from, std::size_t to, std::string_view start);

    // ---- Values read from the parsed text ---------------------------------------------------
    // The caller promises that `text` stays, unchanged, until the queue is cleared (or
    // destroyed): values that need no change may then be read from it instead of being copied
    // into the queue (appendSource, setDataSource). clear() forgets it. A text of 4 GB or more
    // is not taken. memoryBytes() does not count it: it is the caller's.
    void keepSource(std::string_view text) {
        if (text.size() < (std::size_t(1) << 32))
            source_ = text;
    }
    // Whether the bytes [p, p + n) lie in the kept text.
    bool inSource(const char* p, std::size_t n) const {
        return !source_.empty() && p >= source_.data() && n <= source_.size() &&
               static_cast<std::size_t>(p - source_.data()) <= source_.size() - n;
    }
    // An entry whose value is `data` (at most 254 bytes, inSource), read from the kept text.
    std::size_t appendSource(XmlKind kind, int32_t level, uint32_t nameRecord,
                             std::string_view data) {
        return appendEntry(static_cast<uint8_t>(static_cast<uint8_t>(kind) | kSource), level,
                           nameRecord, sourceOffset(data.data()), data.size());
    }
    // DATA of an entry replaced by bytes of the kept text (inSource), cut to 254.
    void setDataSource(std::size_t pos, std::string_view data);

    // Releases every heap copy (PTR and LEN become 0) and then every entry.
    void freeHeap();
    // Empties the queue. Its room for entries and texts stays with it for its next fill, as a
    // list's room stays when it is emptied, and goes when the queue does.
    void clear();

    // Bytes this queue holds now (entries, arena, long values and heap copies).
    std::size_t memoryBytes() const;

    // The most the pool of freed chunks keeps for later parses, and what it keeps now.
    static constexpr std::size_t kPoolLimit = std::size_t(128) << 20;
    static std::size_t pooledBytes();

private:
    friend class tqXMLEntry;
    // An entry: where its name record and its value stand in the arena, its depth and kind.
    // A name record is the prefix length, the name length, the prefix and the name. An entry
    // with a long value (kLong set) keeps in `data` the index of its Long, which holds the
    // value's offset.
    struct Entry {
        uint32_t name;
        uint32_t data;
        int16_t level;
        uint8_t dataLen;
        uint8_t bits; // the kind in the low bits, kLong
    };
    static_assert(sizeof(Entry) == 12);
    static constexpr uint8_t kLong = 0x80;
    // The value's offset counts in the kept text (source_), not in the arena.
    static constexpr uint8_t kSource = 0x40;
    static constexpr uint8_t kKindMask = 0x0f;
    struct Long {
        int32_t lflag = 0;
        uint32_t pos1 = 0, pos2 = 0, len = 0, textLen = 0;
        uint32_t data = 0; // the arena offset of the entry's value
        std::unique_ptr<char[]> heap;
    };
    // What a big queue remembers of the names and values it stored last, to store them
    // once: one slot per hash, the arena offset plus one (0 empty), and for values the length.
    struct Recent {
        static constexpr std::size_t kNames = 512;
        static constexpr std::size_t kValues = 2048;
        // Any value may be met again (a name, a payment's purpose): a longer one is known by
        // its ends and length first and read again only when they agree.
        static constexpr std::size_t kValueMax = 254;
        // Values of up to 16 bytes are known by their bytes themselves (first and last eight,
        // or fewer), so that finding one again never reads the arena. A slot keeps its key,
        // its offset and its length side by side: a look-up reads one line of the cache.
        static constexpr std::size_t kValueKeyed = 16;
        struct Value {
            uint64_t x = 0, y = 0;
            uint32_t at = 0; // the arena offset plus one, 0 empty
            uint32_t len = 0;
        };
        uint32_t names[kNames] = {};
        Value values[kValues] = {};
    };

    static constexpr unsigned kEntryShift = 15; // 32768 entries (384 KB) a chunk
    static constexpr unsigned kArenaShift = 20; // 1 MB of text a chunk
    // The shared name store: records written once and never moved or freed, in chunks whose
    // addresses are set before any record in them is handed out.
    static constexpr unsigned kSharedShift = 16; // 64 KB a chunk
    static constexpr std::size_t kSharedChunks = kSharedLimit >> kSharedShift;
    inline static const char* sharedChunks_[kSharedChunks] = {};
    // The text of a name record, in the queue's arena or in the shared store.
    const char* nameText(uint32_t record) const {
        if (record & kSharedName) {
            const uint32_t off = record & ~kSharedName;
            return sharedChunks_[off >> kSharedShift] + (off & ((1u << kSharedShift) - 1));
        }
        return text(record);
    }

    Entry& at(std::size_t pos) {
        std::size_t i = pos - 1 - base_;
        return entryChunk(i >> kEntryShift)[i & ((1u << kEntryShift) - 1)];
    }
    const Entry& at(std::size_t pos) const {
        std::size_t i = pos - 1 - base_;
        return entryChunk(i >> kEntryShift)[i & ((1u << kEntryShift) - 1)];
    }
    const char* text(uint32_t off) const {
        return arena_[off >> kArenaShift].get() + (off & ((1u << kArenaShift) - 1));
    }
    char* text(uint32_t off) {
        return arena_[off >> kArenaShift].get() + (off & ((1u << kArenaShift) - 1));
    }
    uint32_t dataOffset(const Entry& e) const {
        return e.bits & kLong ? longs_[e.data].data : e.data;
    }
    uint32_t sourceOffset(const char* p) const { return static_cast<uint32_t>(p - source_.data()); }
    // Room for n bytes in the arena (a new chunk when the last one is short of it): the offset.
    uint32_t reserve(std::size_t n) {
        if (arena_.empty() || arenaUsed_ + n > (1u << kArenaShift)) [[unlikely]]
            newArenaChunk();
        const uint32_t off = static_cast<uint32_t>((arena_.size() - 1) << kArenaShift) + arenaUsed_;
        arenaUsed_ += static_cast<uint32_t>(n);
        return off;
    }
    // The offset of a name record for prefix and name, stored now or met a moment ago.
    uint32_t storeName(std::string_view prefix, std::string_view name);
    // The offset of a value's bytes, stored now or met a moment ago.
    uint32_t storeData(std::string_view data);
    uint32_t storeRecent(std::string_view data, bool& found);
    void newEntryChunk();
    // Appends an entry of these bits (the kind and kSource).
    std::size_t appendEntry(uint8_t bits, int32_t level, uint32_t nameRecord, uint32_t dataOff,
                            std::size_t dataLen);
    Long& longOf(std::size_t pos);
    const Long* longIf(std::size_t pos) const {
        const Entry& e = at(pos);
        return e.bits & kLong ? &longs_[e.data] : nullptr;
    }

    // Chunks of entries and of text. A day's packet fills tens of megabytes of them, and
    // fresh memory costs a page fault on its first write: a freed queue leaves its chunks to
    // the next parse in a pool the process shares (tqxml.cpp), up to kPoolLimit bytes.
    // Chunks are written before they are read, so a reused one is never cleared.
    struct ChunkFree {
        std::size_t size;
        void operator()(char* p) const; // back to the pool, or to the system when it is full
    };
    using Chunk = std::unique_ptr<char[], ChunkFree>;
    static Chunk newChunk(std::size_t size, bool first);
    void newArenaChunk();
    Entry* entryChunk(std::size_t k) const { return reinterpret_cast<Entry*>(entries_[k].get()); }
    // A depth as an entry holds it. A parser's depths are a few dozen: the clamp is the rare way.
    static int16_t clampLevel(int32_t level) {
        if (static_cast<uint32_t>(level + 32767) > 65534u) [[unlikely]]
            level = level < 0 ? -32767 : 32767;
        return static_cast<int16_t>(level);
    }

    std::vector<Chunk> entries_;
    // Where the next entry goes in the last chunk of entries_, and that chunk's end (both null
    // while there is none): append() finds its place without working out its chunk.
    struct Tail {
        Entry* next = nullptr;
        Entry* end = nullptr;
    };
    Tail tail_;
    std::vector<Chunk> arena_;
    // The chunks of the fill before the last clear(), taken again before any other.
    std::vector<Chunk> spareEntries_, spareArena_;
    std::vector<Long> longs_;
    std::size_t count_ = 0;
    std::size_t base_ = 0; // entries handed to the sink and dropped
    Sink sink_;
    uint32_t arenaUsed_ = 0;  // bytes used in the last arena chunk
    uint64_t generation_ = 0; // counts the times the texts were dropped
    std::size_t heapBytes_ = 0;
    bool colonNames_ = false; // a name record of the queue's own has ":" in its name
    std::unique_ptr<Recent> recent_; // from the queue's second arena chunk on
    std::string_view source_;        // the kept text (keepSource)
};

// Entries of one chunk read by their index in the run (0 the first), with no look for their
// chunk: valid while the queue is neither cleared nor added to.
class tqXML::Run {
public:
    Run() = default;
    explicit operator bool() const { return e_ != nullptr; }
    // Whether the run's first n entries bear the heads keys[0..n) (headKey): their name
    // records, their levels as stored and their kinds.
    bool heads(const HeadKey* keys, std::size_t n) const {
        static_assert(sizeof(HeadKey) == 8 && offsetof(HeadKey, rest) == 4);
        static_assert(offsetof(Entry, level) == 8 && sizeof(Entry) == 12);
        constexpr uint32_t kRest = 0x0000ffffu | static_cast<uint32_t>(kKindMask) << 24;
        if (n == 0)
            return true;
        // An entry's level, length and kind stand right before the next entry's name, as a
        // key's rest stands before the next key's name: one word of each compares both.
        const auto* e = reinterpret_cast<const char*>(e_);
        const auto* k = reinterpret_cast<const char*>(keys);
        const auto word = [](const char* p) {
            uint64_t w;
            std::memcpy(&w, p, sizeof w);
            return w;
        };
        uint64_t diff = e_[0].name ^ keys[0].name;
        for (std::size_t i = 0; i + 1 < n;) {
            // Eight at a time, one test each.
            for (const std::size_t to = std::min(n - 1, i + 8); i < to; ++i)
                diff |= (word(e + 12 * i + 8) & (uint64_t(~0u) << 32 | kRest)) ^ word(k + 8 * i + 4);
            if (diff)
                return false;
        }
        uint32_t rest;
        std::memcpy(&rest, e + 12 * (n - 1) + 8, sizeof rest);
        return ((rest & kRest) ^ keys[n - 1].rest) == 0 && diff == 0;
    }
    // The value of entry k, as tqXMLEntry::value() reads it; `heap`: it is the heap copy of a
    // long value (not DATA).
    std::string_view value(std::size_t k, bool& heap) const {
        const Entry& e = e_[k];
        heap = false;
        if (e.bits & kLong) {
            const Long& l = q_->longs_[e.data];
            if (l.heap) {
                heap = true;
                return {l.heap.get(), l.textLen};
            }
        }
        if (e.dataLen == 0)
            return {};
        const uint32_t off = q_->dataOffset(e);
        return {e.bits & kSource ? q_->source_.data() + off : q_->text(off), e.dataLen};
    }

private:
    friend class tqXML;
    Run(const tqXML* q, const Entry* e) : q_(q), e_(e) {}
    const tqXML* q_ = nullptr;
    const Entry* e_ = nullptr;
};

inline tqXML::Run tqXML::run(std::size_t from, std::size_t n) const {
    constexpr std::size_t chunk = std::size_t(1) << kEntryShift;
    if (n == 0 || !has(from) || !has(from + n - 1))
        return {};
    const std::size_t i = from - 1 - base_;
    if ((i & (chunk - 1)) + n > chunk)
        return {};
    return {this, entryChunk(i >> kEntryShift) + (i & (chunk - 1))};
}

// ---- tqXMLEntry, inline ---------------------------------------------------------------------
inline XmlKind tqXMLEntry::kind() const {
    return q_->kind(pos_);
}
inline int32_t tqXMLEntry::LEVEL() const {
    return q_->at(pos_).level;
}
inline std::string_view tqXMLEntry::STR() const {
    return q_->name(pos_);
}
inline std::string_view tqXMLEntry::SZPREFIX() const {
    return q_->prefix(pos_);
}
inline std::string_view tqXMLEntry::DATA() const {
    return q_->data(pos_);
}

inline uint32_t tqXML::storeValue(std::string_view data, bool lookUp, bool& found) {
    const std::size_t n = data.size();
    found = false;
    if (n == 0)
        return 0;
    if (lookUp && recent_ && n <= Recent::kValueMax)
        return storeRecent(data, found);
    const uint32_t off = reserve(n);
    copyShort(text(off), data.data(), n);
    return off;
}

inline uint32_t tqXML::storeData(std::string_view data) {
    bool found;
    return storeValue(data, true, found);
}

inline std::size_t tqXML::append(XmlKind kind, int32_t level, uint32_t nameRecord,
                                 std::string_view data) {
    return appendStored(kind, level, nameRecord, storeData(data), data.size());
}

inline std::size_t tqXML::appendStored(XmlKind kind, int32_t level, uint32_t nameRecord,
                                       uint32_t dataOff, std::size_t dataLen) {
    return appendEntry(static_cast<uint8_t>(kind), level, nameRecord, dataOff, dataLen);
}

inline std::size_t tqXML::appendEntry(uint8_t bits, int32_t level, uint32_t nameRecord,
                                      uint32_t dataOff, std::size_t dataLen) {
    if (tail_.next == tail_.end) [[unlikely]]
        newEntryChunk();
    // One store of the whole entry, not five of its fields.
    *tail_.next++ = Entry{nameRecord, dataOff, clampLevel(level), static_cast<uint8_t>(dataLen),
                          bits};
    return ++count_;
}

inline void tqXML::setDataStored(std::size_t pos, uint32_t dataOffset, std::size_t dataLen) {
    if (!has(pos))
        return;
    Entry& e = at(pos);
    (e.bits & kLong ? longs_[e.data].data : e.data) = dataOffset;
    e.dataLen = static_cast<uint8_t>(dataLen < tqXMLEntry::kData ? dataLen : tqXMLEntry::kData);
    e.bits &= static_cast<uint8_t>(~kSource);
}

inline void tqXML::setDataSource(std::size_t pos, std::string_view data) {
    if (!has(pos))
        return;
    data = std::string_view(data.data(), std::min(data.size(), tqXMLEntry::kData));
    if (!inSource(data.data(), data.size())) {
        setData(pos, data);
        return;
    }
    Entry& e = at(pos);
    (e.bits & kLong ? longs_[e.data].data : e.data) = sourceOffset(data.data());
    e.dataLen = static_cast<uint8_t>(data.size());
    e.bits |= kSource;
}

inline std::string_view tqXMLEntry::value() const {
    // The entry is found once for both questions.
    const tqXML::Entry& e = q_->at(pos_);
    if (e.bits & tqXML::kLong) {
        const tqXML::Long& l = q_->longs_[e.data];
        if (l.heap)
            return {l.heap.get(), l.textLen};
    }
    if (e.dataLen == 0)
        return {};
    const uint32_t off = q_->dataOffset(e);
    return {e.bits & tqXML::kSource ? q_->source_.data() + off : q_->text(off), e.dataLen};
}

inline std::size_t tqXML::subtreeEnd(std::size_t pos) const {
    if (!has(pos))
        return 0;
    const int d = level(pos);
    // A chunk's entries at a time.
    for (std::size_t p = pos + 1; p <= count_;) {
        const std::size_t i = p - 1 - base_;
        const std::size_t within = i & ((std::size_t(1) << kEntryShift) - 1);
        const Entry* e = entryChunk(i >> kEntryShift) + within;
        const std::size_t n = std::min(count_ - p + 1, (std::size_t(1) << kEntryShift) - within);
        for (std::size_t k = 0; k < n; ++k) {
            const int l = e[k].level;
            if ((l < 0 ? -l : l) <= d)
                return p + k - 1;
        }
        p += n;
    }
    return count_;
}

inline int tqXML::level(std::size_t pos) const {
    int l = at(pos).level;
    return l < 0 ? -l : l;
}
inline XmlKind tqXML::kind(std::size_t pos) const {
    return static_cast<XmlKind>(at(pos).bits & kKindMask);
}
inline std::string_view tqXML::prefix(std::size_t pos) const {
    const char* t = nameText(at(pos).name);
    return {t + 2, static_cast<uint8_t>(t[0])};
}
inline std::string_view tqXML::name(std::size_t pos) const {
    const char* t = nameText(at(pos).name);
    return {t + 2 + static_cast<uint8_t>(t[0]), static_cast<uint8_t>(t[1])};
}
inline std::string_view tqXML::data(std::size_t pos) const {
    const Entry& e = at(pos);
    if (e.dataLen == 0)
        return {};
    const uint32_t off = dataOffset(e);
    return {e.bits & kSource ? source_.data() + off : text(off), e.dataLen};
}

} // namespace tq
