/*
 * Reads an OLE compound file into a list of directory entries and writes such a list out as a new
 * file. parse() checks the header, loads the allocation tables and the directory, and readTree()
 * links storages to their sorted children; entry 0 is the root. Unloaded stream bytes stay in
 * bytes_ or miniStream_ until streamData() follows their sector chain, and loadStream() keeps them
 * in the entry. serialize() lays everything out afresh in 512-byte sectors, taking in-memory data
 * where an entry has it.
 */
#include "formats/xls/compound_file.h"

#include "formats/xls/ole_api.h"
#include "platform/bytes.h"

#include <algorithm>
#include <cstring>

namespace tq::ole {

namespace {

// These reserved values lie above any usable sector number, so chain() refuses them as out of
// range, except the end mark, which stops it.
constexpr uint32_t kEndOfChain = 0xFFFFFFFEu;
constexpr uint32_t kFreeSect = 0xFFFFFFFFu;
constexpr uint32_t kFatSect = 0xFFFFFFFDu;
constexpr uint32_t kDifSect = 0xFFFFFFFCu;
constexpr uint32_t kMiniSector = 64;
// Bounds the recursion of readTree() on deeply nested storages.
constexpr int kMaxStorageDepth = 32;
const uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

char16_t upperChar(char16_t c) {
    if (c >= u'a' && c <= u'z')
        return static_cast<char16_t>(c - 32);
    // Latin-1 letters lie 32 apart as in ASCII; U+00F7 is the division sign and has no capital.
    if (c >= 0x00E0 && c <= 0x00FE && c != 0x00F7)
        return static_cast<char16_t>(c - 32);
    if (c >= 0x0430 && c <= 0x044F)
        return static_cast<char16_t>(c - 32);
    // This Cyrillic row lies 80 above its capitals: U+0451 becomes U+0401.
    if (c >= 0x0450 && c <= 0x045F)
        return static_cast<char16_t>(c - 80);
    return c;
}

} // namespace

// Length decides before letters, so "Z" sorts before "AA"; case is ignored. The children lists and
// the written directory trees both use this order, so it must stay the same everywhere.
int compareNames(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char16_t x = upperChar(a[i]), y = upperChar(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

bool equalNames(std::u16string_view a, std::u16string_view b) { return compareNames(a, b) == 0; }

// A new object is an empty but complete file: entry 0 is the root storage (type 5), which
// addChild() and serialize() build on.
CompoundFile::CompoundFile() {
    CfbEntry root;
    root.name = u"Root Entry";
    root.type = 5;
    root.inMemory = true;
    entries.push_back(std::move(root));
}

// Follows the links in the table from start: with table {1, 2, end} and start 0 it gives 0, 1, 2.
// Stopping at the limit is also success, even if the chain goes on.
int32_t CompoundFile::chain(uint32_t start, const std::vector<uint32_t>& table, uint64_t limit,
                            std::vector<uint32_t>& out) const {
    // `limit` is the most sectors the chain may give; the chain may end earlier (the caller
    // checks that it got what it needs). A sector met twice is a loop.
    out.clear();
    std::vector<uint8_t> seen(table.size(), 0);
    uint32_t id = start;
    while (id != kEndOfChain && out.size() < limit) {
        // The range test comes first, as it guards the access to seen.
        if (id >= table.size() || seen[id])
            return kDocfileCorrupt;
        seen[id] = 1;
        out.push_back(id);
        id = table[id];
    }
    return kOk;
}

int32_t CompoundFile::parse(std::vector<uint8_t> bytes) {
    *this = CompoundFile();
    // The constructor's root goes too, because the directory read below brings its own.
    entries.clear();
    // A file with the signature but less than a header is corrupt; one without the signature is
    // reported as the old format.
    if (bytes.size() < 512 || std::memcmp(bytes.data(), kSignature, 8) != 0)
        return bytes.size() >= 8 && std::memcmp(bytes.data(), kSignature, 8) == 0 ? kDocfileCorrupt
                                                                                  : kOldFormat;
    if (bytes.size() > kMaxCompoundFileSize)
        return kInsufficientMemory;
    bytes_ = std::move(bytes);
    const uint8_t* h = bytes_.data();
    uint16_t major = loadLe16(h + 26);
    uint16_t shift = loadLe16(h + 30);
    // Only two layouts pass: version 3 with 512-byte sectors and version 4 with 4096-byte ones.
    // The 6 stands for mini sectors of 2^6 = 64 bytes, which kMiniSector takes for granted.
    if (loadLe16(h + 28) != 0xFFFE || loadLe16(h + 32) != 6 ||
        !((major == 3 && shift == 9) || (major == 4 && shift == 12)))
        return kInvalidHeader;
    sectorSize_ = 1u << shift;
    if (bytes_.size() < sectorSize_)
        return kDocfileCorrupt;
    // The header fills one sector and is not counted; a partial last sector is. A file of 1300
    // bytes with 512-byte sectors has 2.
    sectorCount_ = (bytes_.size() - sectorSize_ + sectorSize_ - 1) / sectorSize_;
    miniCutoff_ = loadLe32(h + 56);
    if (miniCutoff_ != 4096)
        return kInvalidHeader;
    const uint32_t perSector = sectorSize_ / 4;

    // Sector 0 follows the header, hence the + 1: word 3 of sector 2 lies at 3 * 512 + 12 = 1548.
    // Words past the end of the file read as free.
    auto sectorWord = [&](uint32_t sector, uint32_t i) -> uint32_t {
        uint64_t off = (static_cast<uint64_t>(sector) + 1) * sectorSize_ + 4ull * i;
        return off + 4 <= bytes_.size() ? loadLe32(bytes_.data() + off) : kFreeSect;
    };

    // The allocation table: its sectors are listed in the header and the DIFAT chain.
    uint32_t fatCount = loadLe32(h + 44);
    // Checked before the count is used to reserve memory, so a false header cannot ask for more
    // table than the file has sectors.
    if (fatCount > sectorCount_)
        return kDocfileCorrupt;
    std::vector<uint32_t> fatSectors;
    // The header has room for the first 109 table sectors; the rest come from the DIFAT chain.
    for (uint32_t i = 0; i < 109 && fatSectors.size() < fatCount; ++i)
        fatSectors.push_back(loadLe32(h + 76 + 4 * i));
    uint32_t difat = loadLe32(h + 68);
    uint32_t difatCount = loadLe32(h + 72);
    std::vector<uint8_t> difatSeen(sectorCount_, 0);
    // The last word of each DIFAT sector links to the next one, so a 512-byte sector lists 127
    // table sectors. The seen marks stop a chain that runs in a circle.
    for (uint32_t n = 0; fatSectors.size() < fatCount; ++n) {
        if (n >= difatCount || difat >= sectorCount_ || difatSeen[difat])
            return kDocfileCorrupt;
        difatSeen[difat] = 1;
        for (uint32_t i = 0; i + 1 < perSector && fatSectors.size() < fatCount; ++i)
            fatSectors.push_back(sectorWord(difat, i));
        difat = sectorWord(difat, perSector - 1);
    }
    fat_.reserve(static_cast<std::size_t>(fatCount) * perSector);
    for (uint32_t s : fatSectors) {
        if (s >= sectorCount_)
            return kDocfileCorrupt;
        for (uint32_t i = 0; i < perSector; ++i)
            fat_.push_back(sectorWord(s, i));
    }
    // Sector numbers beyond the file are not sectors: cut the table there so that any
    // chain that names one is refused.
    if (fat_.size() > sectorCount_)
        fat_.resize(sectorCount_);

    // Joins sectors into one buffer of exactly the given size. Parts the file does not reach stay
    // zero here, whereas streamData() treats them as corrupt.
    auto gather = [&](const std::vector<uint32_t>& sectors, uint64_t size,
                      std::vector<uint8_t>& out) {
        out.assign(size, 0);
        uint64_t done = 0;
        for (uint32_t s : sectors) {
            if (done >= size)
                break;
            uint64_t off = (static_cast<uint64_t>(s) + 1) * sectorSize_;
            uint64_t n = std::min<uint64_t>(sectorSize_, size - done);
            if (off < bytes_.size())
                std::memcpy(out.data() + done, bytes_.data() + off,
                            std::min<uint64_t>(n, bytes_.size() - off));
            done += n;
        }
    };

    // Directory.
    std::vector<uint32_t> dirSectors;
    // No directory size is read from the header; the length of the chain decides it.
    if (int32_t rc = chain(loadLe32(h + 48), fat_, sectorCount_, dirSectors); rc != kOk)
        return rc;
    if (dirSectors.empty())
        return kDocfileCorrupt;
    std::vector<uint8_t> dir;
    gather(dirSectors, static_cast<uint64_t>(dirSectors.size()) * sectorSize_, dir);
    const uint32_t dirCount = static_cast<uint32_t>(dir.size() / 128);
    entries.resize(dirCount);
    for (uint32_t i = 0; i < dirCount; ++i) {
        const uint8_t* e = dir.data() + 128ull * i;
        CfbEntry& ent = entries[i];
        ent.type = e[66];
        uint16_t nameBytes = loadLe16(e + 64);
        // A bad name length is forgiven in an unused entry (type 0), which gets an empty name; in
        // a used one the file is refused.
        if (nameBytes > 64 || nameBytes % 2)
            nameBytes = ent.type ? 0xFFFF : 0;
        if (nameBytes == 0xFFFF)
            return kDocfileCorrupt;
        // The stored length includes the closing zero, which is left out: 10 bytes give 4
        // characters.
        for (unsigned k = 0; k + 2 < nameBytes; k += 2)
            ent.name.push_back(static_cast<char16_t>(loadLe16(e + k)));
        std::memcpy(ent.clsid, e + 80, 16);
        ent.start = loadLe32(e + 116);
        // With 512-byte sectors only the low half of the size field is read.
        ent.size = sectorSize_ == 512 ? loadLe32(e + 120) : loadLe64(e + 120);
    }
    if (entries[0].type != 5)
        return kDocfileCorrupt;

    // Mini stream (in the root entry's chain) and its allocation table.
    CfbEntry& root = entries[0];
    // The size is held to the file's own before a buffer of that size is made.
    if (root.size > bytes_.size())
        return kDocfileCorrupt;
    if (root.size > 0) {
        std::vector<uint32_t> ms;
        uint64_t need = (root.size + sectorSize_ - 1) / sectorSize_;
        if (int32_t rc = chain(root.start, fat_, need, ms); rc != kOk)
            return rc;
        // chain() may end early without an error, so the number of sectors is checked here.
        if (ms.size() < need)
            return kDocfileCorrupt;
        gather(ms, root.size, miniStream_);
    }
    uint32_t miniFatCount = loadLe32(h + 64);
    if (miniFatCount > sectorCount_)
        return kDocfileCorrupt;
    if (miniFatCount > 0) {
        std::vector<uint32_t> mf;
        if (int32_t rc = chain(loadLe32(h + 60), fat_, miniFatCount, mf); rc != kOk)
            return rc;
        std::vector<uint8_t> raw;
        gather(mf, static_cast<uint64_t>(mf.size()) * sectorSize_, raw);
        uint64_t miniSectors = miniStream_.size() / kMiniSector;
        // The table is cut to the whole mini sectors present, so a chain naming one beyond the
        // mini stream is refused, as with the main table above.
        for (std::size_t i = 0; i + 4 <= raw.size() && miniFat_.size() < miniSectors; i += 4)
            miniFat_.push_back(loadLe32(raw.data() + i));
    }

    // The tree of storages and streams: every entry is reached once at most.
    std::vector<uint8_t> seen(dirCount, 0);
    // The root counts as visited, so a link that leads back to it is refused.
    seen[0] = 1;
    root.start = root.start; // the root's chain is the mini stream
    if (int32_t rc = readTree(loadLe32(dir.data() + 76), 0, dir, seen, 0); rc != kOk)
        return rc;
    return kOk;
}

// Collects the members of one storage, starting at the top of its sibling tree. Siblings go on an
// explicit stack and only nested storages recurse, so depth counts storages and a long or lopsided
// sibling tree uses no call stack.
int32_t CompoundFile::readTree(uint32_t node, uint32_t parent, const std::vector<uint8_t>& dir,
                               std::vector<uint8_t>& seen, int depth) {
    if (depth > kMaxStorageDepth)
        return kDocfileCorrupt;
    std::vector<uint32_t> stack;
    if (node != kNoEntry)
        stack.push_back(node);
    std::vector<uint32_t> members;
    while (!stack.empty()) {
        uint32_t i = stack.back();
        stack.pop_back();
        // The marks are shared by all levels, so an entry linked from two places, or from itself,
        // ends the reading.
        if (i >= entries.size() || seen[i])
            return kDocfileCorrupt;
        seen[i] = 1;
        CfbEntry& e = entries[i];
        // Only storages (1) and streams (2) may stand below the root.
        if (e.type != 1 && e.type != 2)
            return kDocfileCorrupt;
        e.parent = parent;
        members.push_back(i);
        const uint8_t* raw = dir.data() + 128ull * i;
        for (uint32_t sib : {loadLe32(raw + 68), loadLe32(raw + 72)})
            if (sib != kNoEntry)
                stack.push_back(sib);
        if (e.type == 1)
            if (int32_t rc = readTree(loadLe32(raw + 76), i, dir, seen, depth + 1); rc != kOk)
                return rc;
    }
    // The file's own tree order is not relied on; addChild() needs the children sorted by
    // compareNames() for its binary search.
    std::sort(members.begin(), members.end(), [&](uint32_t a, uint32_t b) {
        return compareNames(entries[a].name, entries[b].name) < 0;
    });
    entries[parent].children = std::move(members);
    return kOk;
}

int32_t CompoundFile::streamData(uint32_t index, std::vector<uint8_t>& out) const {
    out.clear();
    if (index >= entries.size() || entries[index].type != 2)
        return kInvalidArg;
    const CfbEntry& e = entries[index];
    // An entry in memory answers with its data; its start and size fields are not consulted.
    if (e.inMemory) {
        out = e.data;
        return kOk;
    }
    if (e.size == 0)
        return kOk;
    // This must precede the resize below, which takes its length from the size field.
    if (e.size > bytes_.size())
        return kDocfileCorrupt;
    // Streams from the cut-off up lie in the file's own sectors (sector s at (s + 1) *
    // sectorSize_, after the header); smaller ones in the mini sectors of the mini stream.
    const bool mini = e.size < miniCutoff_;
    const uint64_t unit = mini ? kMiniSector : sectorSize_;
    const uint64_t first = mini ? 0 : sectorSize_;
    const std::vector<uint8_t>& from = mini ? miniStream_ : bytes_;
    // A stream of 100 bytes needs (100 + 63) / 64 = 2 mini sectors: 64 bytes come from the first
    // and 36 from the second.
    const uint64_t need = (e.size + unit - 1) / unit;
    std::vector<uint32_t> sectors;
    if (int32_t rc = chain(e.start, mini ? miniFat_ : fat_, need, sectors); rc != kOk)
        return rc;
    if (sectors.size() < need)
        return kDocfileCorrupt;
    out.resize(e.size);
    uint64_t done = 0;
    for (uint32_t s : sectors) {
        uint64_t off = first + static_cast<uint64_t>(s) * unit;
        uint64_t n = std::min<uint64_t>(unit, e.size - done);
        if (off + n > from.size())
            return kDocfileCorrupt; // the file ends inside the stream
        std::memcpy(out.data() + done, from.data() + off, n);
        done += n;
    }
    return kOk;
}

int32_t CompoundFile::loadStream(uint32_t index) {
    if (index >= entries.size() || entries[index].type != 2)
        return kInvalidArg;
    if (entries[index].inMemory)
        return kOk;
    // Read into a local first, so a failure leaves the entry as it was.
    std::vector<uint8_t> data;
    if (int32_t rc = streamData(index, data); rc != kOk)
        return rc;
    entries[index].data = std::move(data);
    entries[index].inMemory = true;
    return kOk;
}

uint32_t CompoundFile::findChild(uint32_t storage, std::u16string_view name) const {
    if (storage >= entries.size())
        return kNoEntry;
    // The scan ignores case and gives the first match, or kNoEntry.
    for (uint32_t c : entries[storage].children)
        if (equalNames(entries[c].name, name))
            return c;
    return kNoEntry;
}

// Adds an empty entry and returns its index, which stays valid because entries are appended. The
// storage index must exist, and a name already present is not refused; findChild() can tell
// beforehand.
uint32_t CompoundFile::addChild(uint32_t storage, std::u16string_view name, uint8_t type) {
    CfbEntry e;
    e.name = std::u16string(name);
    e.type = type;
    e.parent = storage;
    e.inMemory = true;
    uint32_t index = static_cast<uint32_t>(entries.size());
    // The entry is added before the reference to the children is taken, since growing the vector
    // may move them; the search below also reads the new name by its index.
    entries.push_back(std::move(e));
    auto& ch = entries[storage].children;
    auto at = std::lower_bound(ch.begin(), ch.end(), index, [&](uint32_t a, uint32_t b) {
        return compareNames(entries[a].name, entries[b].name) < 0;
    });
    ch.insert(at, index);
    return index;
}

// Works in three steps: it decides the order and place of everything, fills the allocation tables
// from those places, then copies headers, data and directory into one zeroed buffer. Sectors run
// in the order large streams, mini stream, mini table, directory, allocation table, DIFAT.
std::vector<uint8_t> CompoundFile::serialize() const {
    constexpr uint32_t ss = 512;
    // Entries in the order they are written: the root, then depth first.
    std::vector<uint32_t> order{0};
    // The list grows while it is walked and so serves as its own queue: a root with A and B, where
    // A holds C, gives root, A, B, C.
    for (std::size_t k = 0; k < order.size(); ++k)
        for (uint32_t c : entries[order[k]].children)
            order.push_back(c);
    // Maps an entry's index in memory to its place in the new directory; entries not reached from
    // the root keep kNoEntry and are not written.
    std::vector<uint32_t> newIndex(entries.size(), kNoEntry);
    for (uint32_t k = 0; k < order.size(); ++k)
        newIndex[order[k]] = k;

    // Streams changed in memory are used where they are; others are read from the file.
    std::vector<std::vector<uint8_t>> loaded(order.size());
    // The pointers into loaded stay valid because it has its full size from the start. Storages
    // point to an empty vector, so the size tests below pass over them.
    std::vector<const std::vector<uint8_t>*> data(order.size());
    static const std::vector<uint8_t> kNone;
    for (uint32_t k = 0; k < order.size(); ++k) {
        const CfbEntry& e = entries[order[k]];
        if (e.type != 2)
            data[k] = &kNone;
        else if (e.inMemory)
            data[k] = &e.data;
        else {
            streamData(order[k], loaded[k]);
            data[k] = &loaded[k];
        }
    }

    // Small streams go into the mini stream, the others into sectors of their own.
    std::vector<uint32_t> start(order.size(), kEndOfChain);
    std::vector<uint8_t> mini;
    std::vector<uint32_t> miniFat;
    std::vector<uint32_t> fat;
    uint64_t sectors = 0;
    for (uint32_t k = 0; k < order.size(); ++k) {
        if (entries[order[k]].type != 2)
            continue;
        const auto& d = *data[k];
        if (d.empty())
            continue;
        // The same limit goes into the header's cut-off field below; the two must agree or readers
        // look for the stream in the wrong table.
        if (d.size() < 4096) {
            uint32_t n = static_cast<uint32_t>((d.size() + kMiniSector - 1) / kMiniSector);
            start[k] = static_cast<uint32_t>(miniFat.size());
            // The mini sectors are consecutive: 150 bytes starting at 5 take three, linked 5 to 6
            // to 7 to end.
            for (uint32_t j = 0; j < n; ++j)
                miniFat.push_back(j + 1 < n ? start[k] + j + 1 : kEndOfChain);
            mini.insert(mini.end(), d.begin(), d.end());
            // Padding to a whole mini sector makes the next stream begin on a 64-byte boundary.
            mini.resize(static_cast<std::size_t>(miniFat.size()) * kMiniSector, 0);
        } else {
            uint32_t n = static_cast<uint32_t>((d.size() + ss - 1) / ss);
            start[k] = static_cast<uint32_t>(sectors);
            sectors += n;
        }
    }
    uint32_t miniStart = static_cast<uint32_t>(sectors);
    uint32_t miniSectors = static_cast<uint32_t>((mini.size() + ss - 1) / ss);
    sectors += miniSectors;
    uint32_t miniFatStart = static_cast<uint32_t>(sectors);
    uint32_t miniFatSectors = static_cast<uint32_t>((miniFat.size() * 4 + ss - 1) / ss);
    sectors += miniFatSectors;
    uint32_t dirStart = static_cast<uint32_t>(sectors);
    uint32_t dirSectors = static_cast<uint32_t>((order.size() * 128 + ss - 1) / ss);
    sectors += dirSectors;
    uint32_t fatSectors = 0, difatSectors = 0;
    // The table must also cover its own sectors, so the counts are repeated until they settle: 128
    // other sectors first ask for 1 table sector, the total of 129 then asks for 2, and 130 still
    // fits in 2.
    for (;;) {
        uint64_t total = sectors + fatSectors + difatSectors;
        uint32_t f = static_cast<uint32_t>((total + 127) / 128);
        // Table sectors beyond the header's 109 take one DIFAT sector per 127: 110 to 236 need
        // one, 237 needs two.
        uint32_t d = f > 109 ? (f - 109 + 126) / 127 : 0;
        if (f == fatSectors && d == difatSectors)
            break;
        fatSectors = f;
        difatSectors = d;
    }
    uint32_t fatStart = static_cast<uint32_t>(sectors);
    uint32_t difatStart = fatStart + fatSectors;
    uint64_t total = sectors + fatSectors + difatSectors;

    // The table is filled up to whole sectors, and the slots past the last sector stay free.
    fat.assign(static_cast<std::size_t>(fatSectors) * 128, kFreeSect);
    // Links n consecutive sectors and ends the chain; with n of 0 nothing is written.
    auto run = [&](uint32_t first, uint32_t n) {
        for (uint32_t j = 0; j < n; ++j)
            fat[first + j] = j + 1 < n ? first + j + 1 : kEndOfChain;
    };
    for (uint32_t k = 0; k < order.size(); ++k)
        if (data[k]->size() >= 4096)
            run(start[k], static_cast<uint32_t>((data[k]->size() + ss - 1) / ss));
    run(miniStart, miniSectors);
    run(miniFatStart, miniFatSectors);
    run(dirStart, dirSectors);
    for (uint32_t j = 0; j < fatSectors; ++j)
        fat[fatStart + j] = kFatSect;
    for (uint32_t j = 0; j < difatSectors; ++j)
        fat[difatStart + j] = kDifSect;

    // The extra sector is the header. The zero fill also pads the unused tail of every stream's
    // last sector.
    std::vector<uint8_t> out((total + 1) * ss, 0);
    uint8_t* h = out.data();
    std::memcpy(h, kSignature, 8);
    storeLe16(h + 24, 0x003E);
    // Version 3 goes with the sector shift of 9 below, one of the two pairs parse() accepts.
    storeLe16(h + 26, 3);
    storeLe16(h + 28, 0xFFFE);
    storeLe16(h + 30, 9);
    storeLe16(h + 32, 6);
    storeLe32(h + 44, fatSectors);
    storeLe32(h + 48, dirStart);
    storeLe32(h + 56, 4096);
    storeLe32(h + 60, miniFatSectors ? miniFatStart : kEndOfChain);
    storeLe32(h + 64, miniFatSectors);
    storeLe32(h + 68, difatSectors ? difatStart : kEndOfChain);
    storeLe32(h + 72, difatSectors);
    for (uint32_t i = 0; i < 109; ++i)
        storeLe32(h + 76 + 4 * i, i < fatSectors ? fatStart + i : kFreeSect);
    auto sectorPtr = [&](uint64_t s) { return out.data() + (s + 1) * ss; };

    // Each large stream lies in consecutive sectors, so one copy moves it whole.
    for (uint32_t k = 0; k < order.size(); ++k)
        if (data[k]->size() >= 4096)
            std::memcpy(sectorPtr(start[k]), data[k]->data(), data[k]->size());
    if (!mini.empty())
        std::memcpy(sectorPtr(miniStart), mini.data(), mini.size());
    for (std::size_t j = 0; j < miniFat.size(); ++j)
        storeLe32(sectorPtr(miniFatStart) + 4 * j, miniFat[j]);
    // The remainder of the last mini-table sector is free.
    for (std::size_t j = miniFat.size(); j < static_cast<std::size_t>(miniFatSectors) * 128; ++j)
        storeLe32(sectorPtr(miniFatStart) + 4 * j, kFreeSect);
    for (std::size_t j = 0; j < fat.size(); ++j)
        storeLe32(sectorPtr(fatStart) + 4 * j, fat[j]);
    for (uint32_t d = 0; d < difatSectors; ++d) {
        uint8_t* p = sectorPtr(difatStart + d);
        for (uint32_t j = 0; j < 127; ++j) {
            // Counting goes on after the header's slots: the first DIFAT sector lists table
            // sectors 109 to 235, the second starts at 236.
            uint32_t i = 109 + d * 127 + j;
            storeLe32(p + 4 * j, i < fatSectors ? fatStart + i : kFreeSect);
        }
        storeLe32(p + 508, d + 1 < difatSectors ? difatStart + d + 1 : kEndOfChain);
    }

    // Directory: each storage's children as a balanced binary tree in name order (all
    // nodes black).
    uint8_t* dir = sectorPtr(dirStart);
    // A directory sector holds four 128-byte entries. All links are set to none first, which
    // covers leaves, streams and the unused entries at the end; it must run before build() sets
    // the real links.
    for (uint32_t k = 0; k < dirSectors * 4; ++k) {
        uint8_t* e = dir + 128 * k;
        storeLe32(e + 68, kNoEntry);
        storeLe32(e + 72, kNoEntry);
        storeLe32(e + 76, kNoEntry);
    }
    // Makes the middle child the top and the two halves its left and right trees: with four
    // children, 1 is on top, 0 on its left, 2 on its right and 3 to the right of 2. The lambda is
    // handed to itself because it cannot call itself by name.
    auto build = [&](auto& self, const std::vector<uint32_t>& ch, int lo, int hi) -> uint32_t {
        if (lo > hi)
            return kNoEntry;
        int mid = (lo + hi) / 2;
        uint32_t k = newIndex[ch[mid]];
        uint8_t* e = dir + 128 * k;
        storeLe32(e + 68, self(self, ch, lo, mid - 1));
        storeLe32(e + 72, self(self, ch, mid + 1, hi));
        return k;
    };
    for (uint32_t k = 0; k < order.size(); ++k) {
        const CfbEntry& src = entries[order[k]];
        uint8_t* e = dir + 128 * k;
        // A name field has 64 bytes, so 31 characters and the closing zero fit; longer names are
        // cut. The length counts the zero: "Root Entry" gives (10 + 1) * 2 = 22.
        std::size_t n = std::min<std::size_t>(src.name.size(), 31);
        for (std::size_t c = 0; c < n; ++c)
            storeLe16(e + 2 * c, src.name[c]);
        storeLe16(e + 64, static_cast<uint16_t>((n + 1) * 2));
        e[66] = src.type;
        e[67] = 1;
        std::memcpy(e + 80, src.clsid, 16);
        if (src.type != 2 && !src.children.empty())
            storeLe32(e + 76,
                      build(build, src.children, 0, static_cast<int>(src.children.size()) - 1));
        // The root's start and size describe the mini stream, which is where parse() looks for it.
        if (src.type == 5) {
            storeLe32(e + 116, mini.empty() ? kEndOfChain : miniStart);
            storeLe32(e + 120, static_cast<uint32_t>(mini.size()));
        } else if (src.type == 2) {
            // An empty stream keeps the end mark as its start, along with size 0.
            storeLe32(e + 116, start[k]);
            storeLe32(e + 120, static_cast<uint32_t>(data[k]->size()));
        }
    }
    return out;
}

} // namespace tq::ole
