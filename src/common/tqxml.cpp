#include "common/tqxml.h"

#include "platform/huge_pages.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <sys/mman.h>

namespace tq {

namespace {
constexpr std::size_t kHeapPad = 31; // NULs after a heap copy, so it is always a C string
}

namespace {

// The chunks freed queues leave for later parses, one list per chunk size (entries, text),
// shared by every thread. The lists stand apart from the chunks: a chunk waiting in the pool is
// not written, so the huge pages of a slab's chunks not taken yet are not faulted in (the pool
// would otherwise hold a whole slab resident for a queue that uses a chunk of it). Each list has
// room for as many chunks as the pool may hold from its first use on, so that giving a chunk
// back never allocates. The last chunk given back is the first taken: it is the one most likely
// still in the cache.
class ChunkPool {
public:
    static ChunkPool& instance() {
        // Never destroyed: queues that outlive the statics (a global object) still free into it.
        static ChunkPool* pool = new ChunkPool;
        return *pool;
    }

    char* take(std::size_t size) {
        std::lock_guard lock(mutex_);
        std::vector<char*>* free = list(size);
        if (!free || free->empty())
            return nullptr;
        char* p = free->back();
        free->pop_back();
        bytes_ -= size;
        return p;
    }

    // False when the chunk is not kept (the pool is full): the caller returns it to the system.
    bool give(char* p, std::size_t size) noexcept {
        std::lock_guard lock(mutex_);
        std::vector<char*>* free = list(size);
        if (!free || bytes_ + size > tqXML::kPoolLimit || free->size() == free->capacity())
            return false;
        free->push_back(p);
        bytes_ += size;
        return true;
    }

    std::size_t bytes() {
        std::lock_guard lock(mutex_);
        return bytes_;
    }

private:
    // The list of chunks of this size (a slot is taken by the first size that comes, its room
    // made then); nullptr when there is no slot or no room for it.
    std::vector<char*>* list(std::size_t size) noexcept {
        for (std::size_t k = 0; k < kSizes; ++k) {
            if (sizes_[k] == 0) {
                try {
                    lists_[k].reserve(tqXML::kPoolLimit / size + 1);
                } catch (...) {
                    return nullptr;
                }
                sizes_[k] = size;
            }
            if (sizes_[k] == size)
                return &lists_[k];
        }
        return nullptr;
    }

    static constexpr std::size_t kSizes = 2; // entry chunks and text chunks
    std::mutex mutex_;
    std::size_t sizes_[kSizes] = {};
    std::vector<char*> lists_[kSizes];
    std::size_t bytes_ = 0;
};

} // namespace

namespace {

// The process's shared name records (tqXML::internName), found by their callers' keys. Never
// destroyed, as the chunk pool: queues of any thread read the records to the end.
class SharedNames {
public:
    static SharedNames& instance() {
        static SharedNames* names = new SharedNames;
        return *names;
    }

    uint32_t intern(std::string_view key, std::string_view prefix, std::string_view name,
                    const char*& keyCopy, const char** chunks, std::size_t chunkCount,
                    unsigned shift) {
        std::lock_guard lock(mutex_);
        if (auto it = records_.find(key); it != records_.end()) {
            keyCopy = it->first.data();
            return it->second;
        }
        const std::size_t need = 2 + prefix.size() + name.size();
        const std::size_t chunkSize = std::size_t(1) << shift;
        // The keys and the table count against the limit too: a stream of distinct names stops
        // at it, and its names go to their own queues.
        if (key.size() > 255 || need > chunkSize ||
            bytes_ + need + key.size() + kPerName > tqXML::kSharedLimit)
            return 0;
        if (used_ + need > chunkSize || chunk_ == 0) {
            if (chunk_ == chunkCount)
                return 0;
            char* p = new (std::nothrow) char[chunkSize];
            if (!p)
                return 0;
            chunks[chunk_++] = p;
            last_ = p;
            used_ = 0;
            bytes_ += chunkSize;
        }
        const std::size_t off = ((chunk_ - 1) << shift) + used_;
        char* t = last_ + used_;
        t[0] = static_cast<char>(prefix.size());
        t[1] = static_cast<char>(name.size());
        // A name without a prefix has an empty view, whose data may be null: no copy from it.
        if (!prefix.empty())
            std::memcpy(t + 2, prefix.data(), prefix.size());
        if (!name.empty())
            std::memcpy(t + 2 + prefix.size(), name.data(), name.size());
        used_ += need;
        bytes_ += key.size() + kPerName;
        const uint32_t record = static_cast<uint32_t>(off) | tqXML::kSharedName;
        if (name.find(':') != std::string_view::npos)
            colonNames_.store(true);
        auto [it, added] = records_.emplace(std::string(key), record);
        (void)added;
        keyCopy = it->first.data();
        return record;
    }

    // Whether a record of the store has ":" in its name.
    bool colonNames() const { return colonNames_.load(); }

private:
    static constexpr std::size_t kPerName = 64; // what the table spends on a name besides its key
    std::atomic<bool> colonNames_{false};
    std::mutex mutex_;
    // Nodes stay where they are made: a key's copy lives as long as the table.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view k) const {
            return std::hash<std::string_view>{}(k);
        }
    };
    std::unordered_map<std::string, uint32_t, KeyHash, std::equal_to<>> records_;
    char* last_ = nullptr;  // the chunk being filled
    std::size_t chunk_ = 0; // chunks taken
    std::size_t used_ = 0;  // bytes used in the last one
    std::size_t bytes_ = 0;
};

} // namespace

uint32_t tqXML::internName(std::string_view key, std::string_view prefix, std::string_view name,
                           const char*& keyCopy) {
    return SharedNames::instance().intern(key, prefix.substr(0, tqXMLEntry::kPrefix),
                                          name.substr(0, tqXMLEntry::kStr), keyCopy, sharedChunks_,
                                          kSharedChunks, kSharedShift);
}

tqXML::Chunk tqXML::newChunk(std::size_t size, bool first) {
    if (char* p = ChunkPool::instance().take(size))
        return Chunk(p, ChunkFree{size});
    // A fresh chunk comes from the system. The first one of a queue is left to fault in as it
    // is written: most documents are single messages of a few kilobytes that touch a page or
    // two of it.
    if (first) {
        void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            throw std::bad_alloc();
        return Chunk(static_cast<char*>(p), ChunkFree{size});
    }
    // A queue past its first chunk is a big document: its chunks come from a slab of huge
    // pages (a fault of 4 KB costs about what one of 2 MB does), and the slab's other chunks
    // wait in the pool for this queue's next ones.
    constexpr std::size_t kSlab = 4 * kHugePage;
    const std::size_t n = std::max<std::size_t>(kSlab / size, 1);
    const std::size_t used = n * size;
    const std::size_t mapped = used + kHugePage;
    void* m = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED)
        throw std::bad_alloc();
    char* base = static_cast<char*>(m);
    char* slab = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(base) + kHugePage - 1) &
                                         ~(kHugePage - 1));
    // Only the aligned slab stays mapped.
    if (slab > base)
        ::munmap(base, static_cast<std::size_t>(slab - base));
    if (slab + used < base + mapped)
        ::munmap(slab + used, static_cast<std::size_t>(base + mapped - (slab + used)));
    adviseHugePages(slab, used);
    for (std::size_t k = n; k-- > 1;)
        if (!ChunkPool::instance().give(slab + k * size, size))
            ::munmap(slab + k * size, size);
    return Chunk(slab, ChunkFree{size});
}

void tqXML::newArenaChunk() {
    // Texts are found by a 31-bit offset (the top bit marks a shared name record): a queue
    // whose texts outgrow it (a folder parse of gigabytes) is out of room, like one the system
    // has no memory for.
    if (arena_.size() >= (std::size_t(1) << (31 - kArenaShift)))
        throw std::bad_alloc();
    if (!spareArena_.empty()) {
        arena_.push_back(std::move(spareArena_.back()));
        spareArena_.pop_back();
    } else {
        arena_.push_back(newChunk(std::size_t(1) << kArenaShift, arena_.empty()));
    }
    arenaUsed_ = 0;
    // A queue past its first megabyte of text is a big document (a day's packet): from here on
    // it stores the names and values it meets again once.
    if (arena_.size() == 2 && !recent_)
        recent_ = std::make_unique<Recent>();
}

void tqXML::ChunkFree::operator()(char* p) const {
    if (p && !ChunkPool::instance().give(p, size))
        ::munmap(p, size);
}

std::size_t tqXML::pooledBytes() {
    return ChunkPool::instance().bytes();
}

tqXML::tqXML() = default;
tqXML::~tqXML() = default;
tqXML::tqXML(tqXML&& o) noexcept {
    *this = std::move(o);
}

tqXML& tqXML::operator=(tqXML&& o) noexcept {
    if (this == &o)
        return *this;
    // What the queue held goes (its chunks to the pool); the other's chunks, counts and places
    // come with them, and the other is left as a new queue.
    entries_ = std::exchange(o.entries_, {});
    tail_ = std::exchange(o.tail_, {});
    arena_ = std::exchange(o.arena_, {});
    spareEntries_ = std::exchange(o.spareEntries_, {});
    spareArena_ = std::exchange(o.spareArena_, {});
    longs_ = std::exchange(o.longs_, {});
    count_ = std::exchange(o.count_, 0);
    base_ = std::exchange(o.base_, 0);
    sink_ = std::exchange(o.sink_, nullptr);
    arenaUsed_ = std::exchange(o.arenaUsed_, 0);
    // Records taken from either queue before are not trusted in either.
    generation_ = std::max(generation_, o.generation_) + 1;
    ++o.generation_;
    heapBytes_ = std::exchange(o.heapBytes_, 0);
    colonNames_ = std::exchange(o.colonNames_, false);
    recent_ = std::exchange(o.recent_, nullptr);
    source_ = std::exchange(o.source_, {});
    return *this;
}

int32_t tqXMLEntry::LFLAG() const {
    const auto* l = q_->longIf(pos_);
    return l ? l->lflag : 0;
}
const char* tqXMLEntry::PTR() const {
    const auto* l = q_->longIf(pos_);
    return l ? l->heap.get() : nullptr;
}
uint32_t tqXMLEntry::LEN() const {
    const auto* l = q_->longIf(pos_);
    return l ? l->len : 0;
}
uint32_t tqXMLEntry::POS1() const {
    const auto* l = q_->longIf(pos_);
    return l ? l->pos1 : 0;
}
uint32_t tqXMLEntry::POS2() const {
    const auto* l = q_->longIf(pos_);
    return l ? l->pos2 : 0;
}
namespace {

inline uint64_t shortHash(std::string_view a) {
    return tqxml_detail::keyHash(tqxml_detail::shortKey(a), a.size());
}

uint32_t recentHash(std::string_view a, std::string_view b = {}) {
    uint64_t h = shortHash(a);
    if (!b.empty())
        h = (h * 0x100000001B3ull) ^ shortHash(b);
    h ^= h >> 32;
    return static_cast<uint32_t>(h ^ (h >> 15));
}

} // namespace

uint32_t tqXML::storeName(std::string_view prefix, std::string_view name) {
    // A small document (no recent slots yet) does not hash its names.
    auto slot = [&] { return recentHash(prefix, name) & (Recent::kNames - 1); };
    uint32_t h = 0;
    if (recent_) {
        h = slot();
        if (const uint32_t at = recent_->names[h]) {
            const char* t = text(at - 1);
            if (static_cast<uint8_t>(t[0]) == prefix.size() &&
                static_cast<uint8_t>(t[1]) == name.size() &&
                tqxml_detail::sameBytes(t + 2, prefix.data(), prefix.size()) &&
                tqxml_detail::sameBytes(t + 2 + prefix.size(), name.data(), name.size()))
                return at - 1;
        }
    }
    const uint32_t off = reserve(2 + prefix.size() + name.size());
    if (name.find(':') != std::string_view::npos)
        colonNames_ = true;
    char* t = text(off);
    t[0] = static_cast<char>(prefix.size());
    t[1] = static_cast<char>(name.size());
    copyShort(t + 2, prefix.data(), prefix.size());
    copyShort(t + 2 + prefix.size(), name.data(), name.size());
    // Looked at after reserve(): a new chunk may have started the recent slots.
    if (recent_)
        recent_->names[h ? h : slot()] = off + 1;
    return off;
}

uint32_t tqXML::storeRecent(std::string_view data, bool& found) {
    using namespace tqxml_detail;
    const std::size_t n = data.size();
    const ShortKey k = shortKey(data);
    uint64_t h = keyHash(k, n);
    h ^= h >> 32;
    Recent::Value& slot =
        recent_->values[static_cast<uint32_t>(h ^ (h >> 15)) & (Recent::kValues - 1)];
    // A longer value is known by its ends first: the arena is read only when they agree.
    if (slot.at && slot.len == n && slot.x == k.x && slot.y == k.y &&
        (n <= Recent::kValueKeyed || sameBytes(text(slot.at - 1), data.data(), n))) {
        found = true;
        return slot.at - 1;
    }
    const uint32_t off = reserve(n);
    copyShort(text(off), data.data(), n);
    slot = Recent::Value{k.x, k.y, off + 1, static_cast<uint32_t>(n)};
    return off;
}

void tqXML::newEntryChunk() {
    if (!spareEntries_.empty()) {
        entries_.push_back(std::move(spareEntries_.back()));
        spareEntries_.pop_back();
    } else {
        entries_.push_back(newChunk(sizeof(Entry) << kEntryShift, entries_.empty()));
    }
    tail_.next = entryChunk(entries_.size() - 1);
    tail_.end = tail_.next + (std::size_t(1) << kEntryShift);
}

std::size_t tqXML::add(XmlKind kind, int32_t level, std::string_view prefix, std::string_view name,
                       std::string_view data) {
    prefix = prefix.substr(0, tqXMLEntry::kPrefix);
    name = name.substr(0, tqXMLEntry::kStr);
    data = data.substr(0, tqXMLEntry::kData);
    // A streaming queue hands on what it holds once a chunk of entries is full and the next
    // entry finishes them all (an attribute may still be followed by its element's text).
    settle(kind);
    return append(kind, level, storeName(prefix, name), data);
}

void tqXML::setData(std::size_t pos, std::string_view data) {
    if (!has(pos))
        return;
    data = data.substr(0, tqXMLEntry::kData);
    // Text in the arena may be shared: the new value is stored beside the others.
    setDataStored(pos, storeData(data), data.size());
}

void tqXML::setLevel(std::size_t pos, int32_t level) {
    if (has(pos))
        at(pos).level = clampLevel(level);
}

tqXML::Long& tqXML::longOf(std::size_t pos) {
    Entry& e = at(pos);
    if (!(e.bits & kLong)) {
        longs_.emplace_back();
        longs_.back().data = e.data;
        e.data = static_cast<uint32_t>(longs_.size() - 1);
        e.bits |= kLong;
    }
    return longs_[e.data];
}

void tqXML::setLflag(std::size_t pos, int32_t lflag) {
    if (has(pos) && (lflag || (at(pos).bits & kLong)))
        longOf(pos).lflag = lflag;
}

void tqXML::setLong(std::size_t pos, uint32_t pos1, uint32_t pos2, uint32_t len) {
    if (!has(pos))
        return;
    Long& l = longOf(pos);
    l.pos1 = pos1;
    l.pos2 = pos2;
    l.len = len;
}

bool tqXML::setHeap(std::size_t pos, std::string_view bytes) {
    if (!has(pos))
        return false;
    Long& l = longOf(pos);
    char* p = new (std::nothrow) char[bytes.size() + kHeapPad];
    if (!p)
        return false;
    std::memcpy(p, bytes.data(), bytes.size());
    std::memset(p + bytes.size(), 0, kHeapPad);
    if (l.heap)
        heapBytes_ -= l.len + kHeapPad;
    l.heap.reset(p);
    l.len = static_cast<uint32_t>(bytes.size());
    l.textLen = l.len;
    heapBytes_ += bytes.size() + kHeapPad;
    return true;
}

void tqXML::setHeapTextLen(std::size_t pos, uint32_t textLen) {
    if (has(pos) && (at(pos).bits & kLong))
        longOf(pos).textLen = textLen;
}

char* tqXML::heapData(std::size_t pos) {
    if (!has(pos) || !(at(pos).bits & kLong))
        return nullptr;
    return longOf(pos).heap.get();
}

void tqXML::dropNameStart(std::size_t pos, std::size_t n) {
    if (!has(pos))
        return;
    // The name record may be shared: the shorter name gets a record of its own.
    const std::string_view nm = name(pos);
    const uint32_t off = storeName(prefix(pos), nm.substr(std::min(n, nm.size())));
    at(pos).name = off;
}

void tqXML::dropNameStarts(std::size_t from, std::size_t to, std::string_view start) {
    if (start.empty())
        return;
    // A name that begins with a start holding ":" holds one itself: where no record of such a
    // name was made, in the queue or in the shared store, no entry bears one (the names of the
    // exchange formats hold none past their prefix).
    if (start.find(':') != std::string_view::npos && !colonNames_ &&
        !SharedNames::instance().colonNames())
        return;
    from = std::max(from, base_ + 1);
    to = std::min(to, count_);
    if (from > to)
        return;
    // A document's entries bear a few names over and over: a record seen not to begin with
    // `start` is remembered in its slot (no record is all ones: shared ones are below 2^31 plus
    // the top bit, the queue's own below 2^31).
    constexpr std::size_t kSlots = 64;
    uint32_t seen[kSlots];
    std::fill_n(seen, kSlots, ~0u);
    // Chunk by chunk: [i, last) counts from the first entry held.
    const std::size_t base = base_;
    constexpr std::size_t kChunk = std::size_t(1) << kEntryShift;
    for (std::size_t i = from - 1 - base, last = to - base; i < last;) {
        const Entry* chunk = entryChunk(i >> kEntryShift);
        for (const std::size_t end = std::min(last, (i | (kChunk - 1)) + 1); i < end; ++i) {
            const uint32_t record = chunk[i & (kChunk - 1)].name;
            uint32_t& slot = seen[(record ^ (record >> 6) ^ (record >> 17)) & (kSlots - 1)];
            if (slot == record)
                continue;
            const char* t = nameText(record);
            const std::string_view nm(t + 2 + static_cast<uint8_t>(t[0]),
                                      static_cast<uint8_t>(t[1]));
            if (nm.substr(0, start.size()) == start)
                dropNameStart(base + i + 1, start.size());
            else
                slot = record;
        }
    }
}

void tqXML::freeHeap() {
    for (Long& l : longs_) {
        if (l.heap) {
            l.heap.reset();
            l.len = 0;
            l.textLen = 0;
        }
    }
    heapBytes_ = 0;
}

void tqXML::clear() {
    freeHeap();
    // A day's tag queue is emptied to be filled again at once: room given back (to the system,
    // past the pool's limit) would be faulted in anew. The last chunk filled is taken first.
    for (std::vector<Chunk>* from : {&entries_, &arena_}) {
        std::vector<Chunk>& spare = from == &entries_ ? spareEntries_ : spareArena_;
        if (spare.empty()) {
            spare.swap(*from);
            continue;
        }
        // Spare room of a fill before that one too: kept as far as the list can grow.
        try {
            spare.reserve(spare.size() + from->size());
            for (Chunk& c : *from)
                spare.push_back(std::move(c));
        } catch (const std::bad_alloc&) {
        }
        from->clear();
    }
    longs_.clear();
    longs_.shrink_to_fit();
    recent_.reset();
    source_ = {};
    tail_ = Tail{};
    count_ = 0;
    base_ = 0;
    arenaUsed_ = 0;
    colonNames_ = false;
    ++generation_;
}

void tqXML::drain() {
    if (!sink_ || count_ == base_)
        return;
    sink_(*this, base_ + 1, count_);
    // The entries, their texts and long values go; the chunks wait in the pool for the next
    // run. The recent texts pointed into the dropped arena.
    freeHeap();
    entries_.clear();
    tail_ = Tail{};
    arena_.clear();
    longs_.clear();
    arenaUsed_ = 0;
    if (recent_)
        *recent_ = Recent{};
    base_ = count_;
    ++generation_;
}

std::size_t tqXML::memoryBytes() const {
    return (entries_.size() + spareEntries_.size()) * (sizeof(Entry) << kEntryShift) +
           (arena_.size() + spareArena_.size()) * (1u << kArenaShift) +
           longs_.capacity() * sizeof(Long) + heapBytes_ +
           (entries_.capacity() + arena_.capacity()) * sizeof(void*) +
           (recent_ ? sizeof(Recent) : 0);
}

// ---- Walking helpers ------------------------------------------------------------------------

std::size_t tqXML::child(std::size_t pos, std::string_view nm) const {
    if (!has(pos))
        return 0;
    const int d = level(pos);
    for (std::size_t p = pos + 1; p <= count_; ++p) {
        const int l = level(p);
        if (l <= d)
            break;
        if (l == d + 1 && name(p) == nm)
            return p;
    }
    return 0;
}

std::size_t tqXML::nextAtLevel(std::size_t after, int lvl, std::size_t last) const {
    last = std::min(last, count_);
    for (std::size_t p = std::max(after, base_) + 1; p <= last; ++p)
        if (level(p) == lvl)
            return p;
    return 0;
}

std::size_t tqXML::find(std::string_view nm, std::size_t from) const {
    for (std::size_t p = std::max<std::size_t>(from, base_ + 1); p <= count_; ++p)
        if (name(p) == nm)
            return p;
    return 0;
}

} // namespace tq
