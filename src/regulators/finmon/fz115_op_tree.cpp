/*
 * Stores days, files and records in the order they are added and rebuilds a full row when one is
 * read. A loader adds a day or file before what lies under it, because a record's file is found
 * later from the record count noted when that file was added. Each row is one 32-bit node pointing
 * into the days, files or records; a record in turn points to its texts and its kind. Reads go
 * through get, which checks the position, makes the row in a ring slot and adds the current mark.
 */
#include "regulators/finmon/fz115_op_tree.h"

#include "platform/huge_pages.h"
#include "platform/picture.h"
#include "platform/text_trim.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

namespace tq::modules::finmon {

namespace {

// The room of DESCR_1 and PRIM_1 in a row.
constexpr std::size_t kRoom = 255;

// The text without the blanks that pad it to its field's width.
std::string_view unpadded(std::string_view s) {
    std::size_t n = s.size();
    while (n && s[n - 1] == ' ')
        --n;
    return s.substr(0, n);
}

} // namespace

// The alignment has to match the one given to operator new in region.
void cFz115OpTree::Release::operator()(void* p) const {
    ::operator delete(p, std::align_val_t(kHugePage));
}

cFz115OpTree::Region cFz115OpTree::region(std::size_t size) {
    Region r(::operator new(size, std::align_val_t(kHugePage)));
    adviseHugePages(r.get(), size);
    return r;
}

cFz115OpTree::cFz115OpTree() = default;
cFz115OpTree::~cFz115OpTree() = default;

void cFz115OpTree::clear() {
    nodes_ = {};
    marks_ = {};
    days_.clear();
    files_.clear();
    records_ = 0;
    kinds_.clear();
    // The blocks of records and texts are kept for the next load: filled again, not made.
    block_ = 0;
    blockUsed_ = 0;
    full_ = false;
    // Rows count from 1, so 0 matches no position and every slot is made anew for the next load.
    ringPos_.fill(0);
}

void cFz115OpTree::addDay(std::string_view text) {
    if (full_ || (full_ = days_.size() > kIndexMask))
        return;
    // The level takes the top two bits and the index the lower 30: day 5 becomes 0x40000005,
    // record 5 becomes 0xC0000005.
    nodes_.push_back(1u << kLevelShift | uint32_t(days_.size()));
    marks_.push_back(0);
    days_.emplace_back(text);
}

void cFz115OpTree::addFile(std::string_view name, std::string_view path) {
    if (full_ || (full_ = files_.size() > kIndexMask))
        return;
    nodes_.push_back(2u << kLevelShift | uint32_t(files_.size()));
    marks_.push_back(0);
    files_.push_back({std::string(name), std::string(path), records_});
}

uint32_t cFz115OpTree::keep(const tqFz115OpRow& v, uint8_t (&len)[2]) {
    // A table's texts come padded with blanks to their field's width; the padding is not kept.
    const std::string_view parts[2] = {unpadded(v.DESCR_1.view()), unpadded(v.PRIM_1.view())};
    std::size_t need = 0;
    for (int i = 0; i < 2; ++i) {
        // A length is kept in one byte, so a longer text is cut to 255 bytes.
        len[i] = uint8_t(std::min(parts[i].size(), kRoom));
        need += len[i];
    }
    if (need == 0)
        return 0;
    // A record's two texts never straddle blocks: with 216 bytes left and 300 needed, the tail is
    // left unused and the next block begins. Reading them back relies on this.
    if (block_ == 0 || kTextBlock - blockUsed_ < need) {
        if (block_ == kTextBlocks) {
            full_ = true;
            return 0;
        }
        // After clear() a block from the earlier load may already be there and is used again.
        if (block_ == blocks_.size())
            blocks_.push_back(region(kTextBlock));
        ++block_;
        blockUsed_ = 0;
    }
    const uint32_t at = uint32_t((block_ - 1) * kTextBlock + blockUsed_);
    char* p = static_cast<char*>(blocks_[block_ - 1].get()) + blockUsed_;
    for (int i = 0; i < 2; ++i) {
        std::memcpy(p, parts[i].data(), len[i]);
        p += len[i];
    }
    blockUsed_ += need;
    return at;
}

// The kind must come from addKind since the last clear(); it is not checked here, and make indexes
// with it directly.
void cFz115OpTree::addRecord(const tqFz115OpRow& v, uint32_t kind) {
    if (full_ || (full_ = records_ > kIndexMask))
        return;
    // A chunk is needed at every 262144th record, and allocated only if no earlier load left one
    // in that place.
    if (records_ % kChunk == 0 && records_ / kChunk == chunks_.size())
        chunks_.push_back(region(kChunk * sizeof(Record)));
    Record& r =
        *new (static_cast<Record*>(chunks_[records_ / kChunk].get()) + records_ % kChunk) Record;
    r.numb = v.NUMB_P;
    r.dateP = v.DATE_P;
    r.data = v.DATA;
    r.dateS = v.DATE_S;
    r.kind = kind;
    r.text = keep(v, r.len);
    // When the texts found no room, the record is not counted and gets no node, so its slot stays
    // outside the rows.
    if (full_)
        return;
    nodes_.push_back(3u << kLevelShift | uint32_t(records_));
    marks_.push_back(0);
    ++records_;
}

uint32_t cFz115OpTree::addKind(tqFz115OpKind k) {
    kinds_.push_back(std::move(k));
    return uint32_t(kinds_.size() - 1);
}

std::size_t cFz115OpTree::bytes() const {
    // Every block before the last counts as full, including any tail left unused.
    const std::size_t texts = block_ ? (block_ - 1) * kTextBlock + blockUsed_ : 0;
    return records_ * sizeof(Record) + texts + nodes_.size() * sizeof(uint32_t) + marks_.size();
}

int32_t cFz115OpTree::level(std::size_t pos) const {
    return pos >= 1 && pos <= nodes_.size() ? int32_t(nodes_[pos - 1] >> kLevelShift) : 0;
}

const tqFz115OpKind* cFz115OpTree::kindOf(std::size_t pos) const {
    if (level(pos) != 3)
        return nullptr;
    return &kinds_[record(nodes_[pos - 1] & kIndexMask).kind];
}

void cFz115OpTree::mark(std::size_t pos) {
    if (pos >= 1 && pos <= marks_.size())
        marks_[pos - 1] = 1;
}

void cFz115OpTree::clearMarks() {
    std::fill(marks_.begin(), marks_.end(), uint8_t(0));
}

// DESCR_1, DATA and DATE_S must be set on the row beforehand, which is why make calls this last.
void cFz115OpTree::apply(const tqFz115OpKind& k, tqFz115OpRow& r) {
    r.CHECK_1_1 = k.CHECK_1_1;
    r.CHECK_1_3 = k.CHECK_1_3;
    r.SZPRINTSTR11 = k.SZPRINTSTR11;
    if (k.CHECK_1_3)
        r.SZPRINTSTR13 = k.SIGN + std::string(trimRight(r.DESCR_1.view()));
    else
        r.SZPRINTSTR13.clear();
    r.SZFIO1 = k.SZFIO1;
    r.SZFIO2 = k.SZFIO2;
    const int32_t day = k.datedBySend ? r.DATE_S : r.DATA;
    r.SZDATE = day ? dateText(day, "@d06.") : std::string();
}

void cFz115OpTree::make(std::size_t pos, tqFz115OpRow& r) const {
    // The slot may still hold another row, so fields that this level does not set are reset first.
    r = tqFz115OpRow{};
    const uint32_t node = nodes_[pos - 1], index = node & kIndexMask;
    r.LLEVEL = r.LSTYLE01 = int32_t(node >> kLevelShift);
    if (r.LLEVEL == 1) {
        r.SZSTR = days_[index];
    } else if (r.LLEVEL == 2) {
        r.SZSTR = files_[index].name;
        r.SZFN = files_[index].path;
    } else {
        const Record& e = record(index);
        // The number in its file: from the first record of the last file starting at or before.
        const auto file =
            std::upper_bound(files_.begin(), files_.end(), std::size_t(index),
                             [](std::size_t i, const Named& f) { return i < f.firstRecord; });
        r.SZSTR =
            std::to_string(index - (file == files_.begin() ? 0 : (file - 1)->firstRecord) + 1);
        r.NUMB_P = e.numb;
        r.DATE_P = e.dateP;
        r.DATA = e.data;
        r.DATE_S = e.dateS;
        // The lengths tell whether there is text, since offset 0 is also a real place. Offset
        // 16777226 means block 1, byte 10.
        const char* p = e.len[0] + e.len[1] == 0
                            ? ""
                            : static_cast<const char*>(blocks_[e.text / kTextBlock].get()) +
                                  e.text % kTextBlock;
        auto next = [&](int i) {
            const std::string_view s(p, e.len[i]);
            p += e.len[i];
            return s;
        };
        const tqFz115OpKind& k = kinds_[e.kind];
        r.VO = k.VO;
        r.DOP_V = k.DOP_V;
        r.PRIZ6001 = k.PRIZ6001;
        // The order matters: each call of next moves past the text it returns, and DESCR_1 was
        // stored first.
        r.DESCR_1 = next(0);
        r.PRIM_1 = next(1);
        apply(k, r);
    }
}

const tqFz115OpRow* cFz115OpTree::get(std::size_t pos) const {
    if (pos < 1 || pos > nodes_.size())
        return nullptr;
    if (!ring_)
        ring_ = std::make_unique<std::array<tqFz115OpRow, kRing>>();
    // Rows 6 and 70 share slot 6, so reading one overwrites the other behind the same pointer.
    // Though const, this writes to the ring, so threads must not read one tree at the same time.
    const std::size_t slot = pos % kRing;
    tqFz115OpRow& r = (*ring_)[slot];
    if (ringPos_[slot] != pos) {
        make(pos, r);
        ringPos_[slot] = pos;
    }
    // Set on every read, because mark and clearMarks do not touch rows already made.
    r.F2PRINT = marks_[pos - 1];
    return &r;
}

const tqFz115OpRow& cFz115OpTree::operator[](std::size_t pos) const {
    const tqFz115OpRow* r = get(pos);
    if (!r)
        throw std::out_of_range("no such row");
    return *r;
}

} // namespace tq::modules::finmon
