// The rows of the operations browse, held small: a month of operation tables is millions of
// records. A record row keeps its numbers, its two texts in a block store and the index of
// its kind, which is what its three codes make of it, worked out once for each distinct set
// of codes. A row is made whole only when it is read, into a small ring of made rows.
#pragma once

#include "regulators/finmon/fz115_op_row.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tq::modules::finmon {

// What a record's codes make of it: its marks, texts and the department's names.
struct tqFz115OpKind {
    std::string VO, DOP_V, PRIZ6001; // the codes as the table gives them, unpadded
    int32_t CHECK_1_1 = 0, CHECK_1_3 = 0;
    std::string SZPRINTSTR11;
    // The sign's code and description and a line break: the record's DESCR_1 follows it.
    std::string SIGN;
    std::string SZFIO1, SZFIO2;
    bool datedBySend = false; // SZDATE from DATE_S (VO 8001 and 6001), else from DATA
    bool unclassified = false;
};

class cFz115OpTree {
public:
    cFz115OpTree();
    ~cFz115OpTree();
    cFz115OpTree(const cFz115OpTree&) = delete;
    cFz115OpTree& operator=(const cFz115OpTree&) = delete;

    void clear();
    void addDay(std::string_view text);
    void addFile(std::string_view name, std::string_view path);
    // A record row of the last file, numbered from 1 in it, of a kind addKind gave (the
    // kind holds its codes): NUMB_P, the dates, DESCR_1 and PRIM_1 of a row as read.
    void addRecord(const tqFz115OpRow& v, uint32_t kind);
    uint32_t addKind(tqFz115OpKind k);
    std::size_t kinds() const { return kinds_.size(); }
    const tqFz115OpKind& kind(uint32_t i) const { return kinds_.at(i); }

    // True when a row was refused: the rows' room (about a billion rows, 4 GB of texts) is
    // used up. Nothing more is added until clear().
    bool full() const { return full_; }
    // The bytes the rows hold: their records, texts, levels and marks.
    std::size_t bytes() const;

    // Rows, from 1.
    std::size_t records() const { return nodes_.size(); }
    // 1 day, 2 file, 3 record; 0 outside the rows.
    int32_t level(std::size_t pos) const;
    // The kind of a record row; nullptr for any other row.
    const tqFz115OpKind* kindOf(std::size_t pos) const;
    // The whole row; it stays valid while fewer than 64 other rows are read.
    const tqFz115OpRow* get(std::size_t pos) const;
    const tqFz115OpRow& operator[](std::size_t pos) const;

    bool marked(std::size_t pos) const {
        return pos >= 1 && pos <= marks_.size() && marks_[pos - 1];
    }
    void mark(std::size_t pos);
    void clearMarks();

    // The marks and texts of a kind put on a row with its DESCR_1, DATA and DATE_S.
    static void apply(const tqFz115OpKind& k, tqFz115OpRow& r);

private:
    struct Record {
        double numb = 0;
        int32_t dateP = 0, data = 0, dateS = 0;
        uint32_t kind = 0;
        uint32_t text = 0; // where DESCR_1 and PRIM_1 lie, one after the other, in the blocks
        uint8_t len[2] = {};
    };
    struct Named {
        std::string name, path;
        std::size_t firstRecord = 0; // the index of its first record
    };
    uint32_t keep(const tqFz115OpRow& v, uint8_t (&len)[2]);
    const Record& record(std::size_t i) const {
        return static_cast<const Record*>(chunks_[i / kChunk].get())[i % kChunk];
    }
    void make(std::size_t pos, tqFz115OpRow& r) const;

    static constexpr uint32_t kLevelShift = 30, kIndexMask = (1u << kLevelShift) - 1;
    static constexpr std::size_t kRing = 64;
    // Each row: its level above kLevelShift, its index into days_, files_ or records_ below.
    std::vector<uint32_t> nodes_;
    std::vector<uint8_t> marks_;
    std::vector<std::string> days_;
    std::vector<Named> files_;
    // The records in chunks that never move, and their texts in blocks; both are kept over
    // clear() and filled again by the next load.
    // They are large regions on huge pages: millions of rows faulted in 4 KB pages cost more
    // than reading their tables.
    struct Release {
        void operator()(void* p) const;
    };
    using Region = std::unique_ptr<void, Release>;
    static Region region(std::size_t size);
    static constexpr std::size_t kChunk = std::size_t(1) << 18, kTextBlock = std::size_t(16) << 20,
                                 kTextBlocks = 256; // text offsets are 32 bits
    std::vector<Region> chunks_;
    std::size_t records_ = 0;
    std::vector<Region> blocks_;
    std::size_t block_ = 0, blockUsed_ = 0; // blocks in use; bytes used of the last
    std::vector<tqFz115OpKind> kinds_;
    bool full_ = false;
    mutable std::unique_ptr<std::array<tqFz115OpRow, kRing>> ring_;
    mutable std::array<std::size_t, kRing> ringPos_{};
};

} // namespace tq::modules::finmon
