// Compound files (the structured-storage container of Excel 97-2003 workbooks): a small file
// system of storages and streams inside one file, in 512- or 4,096-byte sectors chained
// through an allocation table, with small streams kept in 64-byte mini sectors.
//
// CompoundFile holds one such file in memory. parse() reads a file that came from outside:
// every sector number, chain, directory index and size is checked against what the file
// really holds (loops, out-of-range sectors, sizes beyond their chains, cyclic directory
// trees) and a bad file is refused with a status code, never read past its end. serialize()
// writes the version-3 layout (512-byte sectors).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq::ole {

inline constexpr uint32_t kNoEntry = 0xFFFFFFFFu;
// Files larger than this are refused before they are read.
inline constexpr uint64_t kMaxCompoundFileSize = 1ull << 30;

struct CfbEntry {
    std::u16string name;
    uint8_t type = 0;                 // 1 storage, 2 stream, 5 root storage
    uint32_t parent = kNoEntry;
    std::vector<uint32_t> children;   // storages: entries directly inside, in name order
    // As read from a file: where the stream's data lies.
    uint32_t start = 0;
    uint64_t size = 0;
    // Data of a stream created or changed in memory.
    std::vector<uint8_t> data;
    bool inMemory = false;
    uint8_t clsid[16] = {};
};

// Order of names inside a storage: shorter first, then by upper-cased characters.
int compareNames(std::u16string_view a, std::u16string_view b);
bool equalNames(std::u16string_view a, std::u16string_view b);

class CompoundFile {
public:
    // A new file with an empty root storage.
    CompoundFile();

    // Reads a compound file from its bytes; 0 or a status code (kOldFormat when the bytes
    // are not a compound file, kDocfileCorrupt when its structures are inconsistent).
    int32_t parse(std::vector<uint8_t> bytes);
    // The data of a stream entry; 0 or a status code.
    int32_t streamData(uint32_t entry, std::vector<uint8_t>& out) const;
    // Loads a stream's data into the entry for changing it in memory.
    int32_t loadStream(uint32_t entry);
    // The whole file; streams must have been loaded or created in memory.
    std::vector<uint8_t> serialize() const;

    // The child of a storage with that name (without regard to case), or kNoEntry.
    uint32_t findChild(uint32_t storage, std::u16string_view name) const;
    // Adds an element to a storage (the storage keeps its children in name order).
    uint32_t addChild(uint32_t storage, std::u16string_view name, uint8_t type);

    std::vector<CfbEntry> entries;

private:
    int32_t chain(uint32_t start, const std::vector<uint32_t>& table, uint64_t limit,
                  std::vector<uint32_t>& out) const;
    int32_t readTree(uint32_t rootChild, uint32_t parent, const std::vector<uint8_t>& dir,
                     std::vector<uint8_t>& seen, int depth);

    std::vector<uint8_t> bytes_;
    uint32_t sectorSize_ = 512;
    uint64_t sectorCount_ = 0;
    uint32_t miniCutoff_ = 4096;
    std::vector<uint32_t> fat_;
    std::vector<uint32_t> miniFat_;
    std::vector<uint8_t> miniStream_;
};

} // namespace tq::ole
