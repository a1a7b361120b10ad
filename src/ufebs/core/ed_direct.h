// EdDirectRead: a message the day keeps packed (a packet's payments) read straight into its
// packed form. The element is read by its table's rows, as edRead reads it, into a record of its
// type this thread keeps for such reads; the byte ranges the read wrote are listed, so the
// message is packed from them (EdRecord::packedFrom) and the record cleared again by them:
// no record of several kilobytes is made, cleared or scanned whole for each message. A message
// read along a kept shape (below) is packed along the shape's members instead
// (EdRecord::packedAlong): each written whole, or a text as its length and bytes, nothing
// scanned.
//
// Only a plain message is read so: every entry a value or a block its table names once, each
// value of its row's kind, no entry below a child no row takes, nothing traced. Anything else (a
// list, an embedded message or a protection code met, a value that does not read, a name met
// twice or unknown, a wrong element, a traced read) leaves the tag queue, the position and the
// record as they were and says no: the caller reads the message the usual way, which reports
// what it met. A table with rows met more than once, or whose read ends with a hook of the whole
// record, is never read so.
//
// The messages of a packet mostly have one shape: the same entries in the same order at the
// same depths. The entries of the last plain messages of a few shapes are kept with the rows they
// were found to be; a message whose entries bear the same names at the same depths, and the same
// kinds, as one of them is read along them, each row's value as before, without its row being
// looked for again. A message of none of them is read the general way, and its shape kept in
// place of one of them, each in turn.
#pragma once

#include "common/tqxml.h"
#include "ufebs/core/ed_registry.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace tq {

class cUFEBC;

class EdDirectRead {
public:
    // The direct reader of the type on this thread; nullptr when the type is not packable or its
    // table cannot be read so, or while direct reads are off.
    static EdDirectRead* of(const EdType& t);
    // Direct reads are on unless turned off (a comparison of both ways of reading).
    static void setEnabled(bool on);
    static bool enabled();

    // Reads the element at `pos`: true with `pos` on its last entry and the values in record();
    // false when the message is not a plain one (nothing changed).
    bool read(cUFEBC& u, tqXML& q, std::size_t& pos, int32_t fileId);
    // The record the last read filled, until pack().
    const void* record() const { return rec_.get(); }
    // The message read, packed; the record is cleared for the next read.
    EdRecord pack();

    explicit EdDirectRead(const EdType& t);

private:
    // The way a row's value is read, chosen when the row's plan is made: the checks its kind,
    // member and name need, at one look; any other value (or a text to convert, a number or date
    // written otherwise) is read by edReadValue.
    enum class Road : uint8_t {
        Usual,
        Text,   // a text of a member of its own that stands once (cleared)
        Whole,  // a whole number of digits alone
        Amount, // kopecks of digits alone
        Date,   // a date as messages write it
    };
    // What the read knows of a row of a table it takes.
    struct Row {
        const EdField* field = nullptr;
        uint32_t offset = 0;
        uint32_t bytes = 0; // the bytes the row's member takes
        // The shared name (tqXML::nameId) last found to be the row's name: an entry bearing it is
        // the row's without its name being compared. 0 none yet.
        uint32_t nameId = 0;
        bool read = false;         // matched against the entries (not derived by a hook)
        bool usual = false;        // met, the message goes the usual way (metOnlyUsually)
        bool once = false;         // a value that may stand once (not a namespace declaration)
        bool block = false;        // a block of a table of its own
        bool text = false;         // a text: the bytes written are its value's
        int8_t identifierRule = 0; // the rule of the row's name (edIdentifierRule)
        Road road = Road::Usual;
        // A text row: an attribute longer than `room` (its member less the closing zero) is
        // refused, unless the row is never written.
        bool cutRefused = false;
        uint32_t room = 0;
        // The most characters the schemas allow the value (0: no limit).
        uint32_t most = 0;
        // A date row: the text of ten bytes last read and its value (0 none).
        uint64_t dateHead = 0;
        uint16_t dateTail = 0;
        int32_t dateValue = 0;
        void (*after)(cUFEBC& u, void* rec) = nullptr; // the row's hook (EdField::after)
    };
    // What the read keeps of a table it takes: the row that followed each row last time (the
    // rows of a type's messages come in one order, mostly), what it knows of each row, the rows
    // a hook derives, and the plans of the blocks it met.
    struct Plan {
        const EdTable* table = nullptr;
        std::string_view name;
        uint32_t rootId = 0;           // the shared name last found to be the table's element's
        std::vector<uint16_t> follows; // by row, and at the end for the first entry
        std::vector<Row> rows;
        std::vector<uint16_t> derived; // the rows a hook fills (EDF_NOREAD)
        std::vector<Plan*> nested;
        // The rows of the shared names met (an entry name of several prefixes has a record of
        // each), each found once by its name: slots of the record and the row plus one.
        struct Known {
            uint32_t id = 0;
            uint32_t row = 0;
        };
        std::vector<Known> known;
        unsigned knownShift = 0; // the slot is the record's hash shifted down so far
        std::size_t knownCount = 0;
        // The row plus one of a shared name found before; 0 when not known.
        uint32_t knownRow(uint32_t id) const {
            for (std::size_t s = slotOf(id);; s = (s + 1) & (known.size() - 1)) {
                if (known[s].id == id)
                    return known[s].row;
                if (known[s].id == 0)
                    return 0;
            }
        }
        void learn(uint32_t id, std::size_t row);
        std::size_t slotOf(uint32_t id) const { return (id * 0x9E3779B1u) >> knownShift; }
    };
    Plan* planOf(const EdTable& t);
    // What the general walk of a message found, in order: an entry of a value, an entry of a
    // block (whose table's read begins), and the end of a block's entries (no entry).
    struct Step {
        // Skip: an entry the read counts and passes over (a prefixed namespace declaration).
        enum Op : uint8_t { Value, Open, Close, Skip };
        Op op = Value;
        XmlKind kind{};
        Row* row = nullptr;   // the value's row; a block's row in its parent's table
        Plan* plan = nullptr; // a block's plan
        uint32_t base = 0;    // where the row's table (a block's own table) stands in the record
        uint32_t parent = 0;  // Close: where the table of the block's row stands
        // Value, once the shape is kept: the range of Shape::ranges a text's value may end
        // and where its member stands in the record.
        uint32_t range = 0;
        uint32_t at = 0;
        bool grows = false; // a text whose end moves its range's
        // A text's place among the texts of the shape's layout (kNoText: not a text).
        uint16_t text = kNoText;
        // Value and Open, once the shape is kept: the entry's place after the message's element.
        uint32_t entry = 0;
    };
    // What each entry of such a message bears: its shared name record, its depth below the
    // message's element and its kind.
    struct Check {
        uint32_t nameId = 0;
        int32_t depth = 0;
        XmlKind kind{};
    };
    struct Shape {
        uint32_t rootId = 0; // the message's element's shared name record; 0 no shape
        std::vector<Check> checks;
        std::vector<Step> steps;
        // The steps a read along the shape takes: its values, and the blocks' opening and ends
        // that do something (a file identifier cleared, an element marked, a hook), each with
        // its entry's place.
        std::vector<Step> along;
        std::size_t lastCloses = 0; // the blocks that end with the message's last entry
        // The level of the message's element the shape was recorded at, and the heads its
        // entries bore there (tqXML::headKey), compared at one look each.
        int level = 0;
        std::vector<tqXML::HeadKey> keys;
        // The bytes a message of the shape may write, as its members stand in the record: the
        // ranges each starts at a member's start and ends at the last fixed member's end, or at
        // a text's end, which a read moves to its value's (Step::range). `full`: every member
        // whole, as a refused read may have written them.
        std::vector<std::pair<uint32_t, uint32_t>> ranges, full;
        // The texts the hooks of the shape's tables derive: listed up to their value's end, or
        // whole when short, unless empty.
        struct Derived {
            uint32_t at = 0, bytes = 0, range = 0;
            bool whole = false;
            uint16_t text = kNoText;
        };
        std::vector<Derived> derived;
        // The members of a message of the shape as a record packed along them holds them
        // (EdRecord::Layout); nullptr when the message is packed from its ranges.
        const EdRecord::Layout* layout = nullptr;
        void clear() {
            rootId = 0;
            layout = nullptr;
            checks.clear();
            steps.clear();
            along.clear();
            keys.clear();
            ranges.clear();
            full.clear();
            derived.clear();
        }
    };
    static constexpr uint16_t kNoText = UINT16_MAX;
    // A text of up to so many bytes is listed whole in a shape's ranges, as a value of a fixed
    // size is: the packing scans its few bytes more at less cost than finding its end.
    static constexpr uint32_t kShortText = 32;
    // Fills the shape's ranges from its steps (after the general walk recorded them), and its
    // layout.
    void keep(Shape& s) const;
    // The shape's layout: every member its steps and hooks write, a text by its value's length.
    void layOut(Shape& s) const;
    // Each row a hook derives in the shape's tables whose hooks ran, with where it stands in
    // the record: a block's as the block ends, the message's own last.
    void eachDerived(const Shape& s, const std::function<void(const Row&, uint32_t)>& f) const;
    // Blocks within blocks a shape may hold.
    static constexpr int kShapeDepth = 8;
    // What reading along a shape came to: not of its shape (nothing done), read, or refused (a
    // value the general walk refuses too, at the same entry; the read is undone by the caller).
    enum class Along : uint8_t { Other, Read, Refused };
    [[gnu::flatten]] Along readAlong(cUFEBC& u, const Shape& s, tqXML& q, std::size_t& pos,
                                     int32_t fileId);
    // The value of row `r` of the table at `base` from the entry at `at`, and the row's hook:
    // false when it is refused. `v` is the entry's value (tqXMLEntry::value), `heap` whether it
    // is not its DATA; `n` the bytes it wrote from the row's member on (all of them when it is
    // refused), for the caller to list.
    [[gnu::always_inline]] bool takeValue(cUFEBC& u, Row& r, char* base, const tqXML& q,
                                          std::size_t at, std::string_view v, bool heap,
                                          XmlKind kind, bool& hooked, std::size_t& n);
    // The end of a table's read: its file identifier and the rows its hooks derived listed.
    [[gnu::always_inline]] void tableDone(const Plan& plan, char* base, bool hooked);
    // What the row's road made of the value `v` (of the entry kind `kind`): stored (`n` bytes
    // written at `p`), refused, or left to edReadValue.
    enum class Took : uint8_t { Value, Refused, Usual };
    [[gnu::always_inline]] static Took readByRoad(Row& r, char* p, std::string_view v, bool heap,
                                                  XmlKind kind, std::size_t& n);
    // The value of the entry at `at` and whether it is not its DATA (a long value's heap copy).
    static std::string_view valueOf(const tqXML& q, std::size_t at, bool& heap);
    bool readTable(cUFEBC& u, Plan& plan, char* base, tqXML& q, std::size_t& pos, int32_t fileId);
    // The element's rows; `hooked`: a row's hook ran (its table's derived rows were written).
    [[gnu::flatten]] bool readRows(cUFEBC& u, Plan& plan, char* base, tqXML& q, std::size_t& pos,
                                   bool& hooked);
    // Lists the bytes [p, p + n) of the record as written. Values mostly come in the record's
    // order, a few bytes apart: a range that starts at most 32 bytes after the last one ends
    // widens it (the bytes between are zero, as all the record is outside what was written).
    [[gnu::always_inline]] void wrote(const char* p, std::size_t n) {
        if (n == 0)
            return;
        const auto at = static_cast<uint32_t>(p - static_cast<const char*>(rec_.get()));
        const auto to = static_cast<uint32_t>(at + n);
        if (!ranges_.empty()) {
            auto& [from, end] = ranges_.back();
            if (at >= from && at <= end + 32) {
                end = to > end ? to : end;
                return;
            }
        }
        addRange(at, to);
    }
    // A range of its own (out of the way of the read).
    [[gnu::noinline]] void addRange(uint32_t at, uint32_t to) { ranges_.emplace_back(at, to); }
    void undo(tqXML& q);

    const EdType* type_;
    // The tables the read takes write plain bytes only: a packed message owns nothing.
    bool plainBytes_ = true;
    std::vector<std::unique_ptr<Plan>> plans_;
    Plan* root_ = nullptr;
    std::shared_ptr<void> rec_;
    std::vector<std::pair<uint32_t, uint32_t>> ranges_;
    // The layout of the message read last along a shape that has one (packed along it), and
    // the lengths of its texts.
    const EdRecord::Layout* laid_ = nullptr;
    std::vector<uint32_t> lengths_;
    // The shapes of the last plain messages of other shapes than each other (a packet may mix a
    // few), the one met last, and the one the general walk records as it goes (`recording_`
    // false once it met a name of no shared record or blocks too deep).
    static constexpr std::size_t kShapes = 4;
    Shape shapes_[kShapes];
    std::size_t lastShape_ = 0;
    Shape building_;
    bool recording_ = false;
    int recordLevel_ = 0; // the level of the message's element
    int recordDepth_ = 0; // blocks open
    // Entries whose level the read negated (marked consumed) and their levels before.
    std::vector<std::pair<std::size_t, int>> marked_;
};

} // namespace tq
