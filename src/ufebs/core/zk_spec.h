// ZkSpec: what the normalised text of a protected ED type holds, and the builder that turns a
// record into that text through the type's field table.
//
// A spec lists, in the order they are written, the root's attributes and then its children,
// each as (XML name, member label, form, always, UTF-8). The label is the member's name in the
// record's field table ("EDNO", "GPAYER", "GSESSION/SESSIONID"), so one spec serves every
// record whose table names those members. Binding a spec to a table (ZkText) resolves every
// label once; building a text then only walks offsets.
//
// The text is one line of XML: elements carry the prefix "n1", the root declares the
// namespace, attributes are written as name="value". Values are the record's plain texts:
// attribute values lose their trailing blanks and have & < " escaped, element texts have
// & < > escaped; values marked UTF-8 are converted from CP1251. A value is the record's as it
// stands: a tab or line break in it is a character of the text, which the writers send as a
// character reference so that a reader gets it back. Nothing is ever cut.
#pragma once

#include "ufebs/core/ed_table.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tq {

class cUFEBC;
struct gSigValue;

// How a value is written.
enum class ZkForm : uint8_t {
    Text,   // the text
    Number, // decimal digits (a text member: the whole number it holds)
    Amount, // whole kopecks
    Date,   // yyyy-mm-dd
    Time,   // hh:mm:ss
};

enum ZkFlags : uint8_t {
    ZK_ALWAYS = 1, // written even when empty or zero
    ZK_UTF8 = 2,   // converted to UTF-8
};

struct ZkItem {
    enum class Kind : uint8_t {
        Attr,   // an attribute of the element being written
        Elem,   // a text element
        Block,  // a nested element from a group of the record
        List,   // one element per entry of a list of the record
        Choice, // the first of its items whose value is set, else its last
    };
    Kind kind = Kind::Attr;
    const char* xml = "";
    std::string label; // member of the containing record (empty for a Choice)
    ZkForm form = ZkForm::Text;
    uint8_t flags = 0;
    std::vector<ZkItem> items; // Block, List, Choice: what it holds

    // Block and List entries: written only when one of these members of its own record is set
    // (`all`: each of them); none listed: always.
    std::vector<std::string> whenSet;
    bool whenAll = false;
    // ... and only when this text member of its own record holds this value (none: empty).
    std::string whenLabel, whenValue;
    // Block: only when this text member of the containing record holds this value.
    std::string parentLabel, parentValue;
    // Block: also written when this whole member of its own record has one of these bits: the
    // presence bits that mark a list as given even while it holds no entry. A table without the
    // member has no such condition.
    std::string bitsLabel;
    uint32_t bits = 0;
};

// The normalised text of one type: its root name and the root's items. A type's family gives
// it in the type's registration (EdType::zkSpec, or the family's EdDescription of the type).
struct ZkSpec {
    std::string type; // "ED101"
    std::vector<ZkItem> items;
};

// The spec of a registered type ("ED101"); nullptr when the type has no protection code.
const ZkSpec* zkSpec(std::string_view type);
// Every registered type that has a spec, in the registry's order.
std::vector<std::string> zkSpecTypes();

// A spec bound to a record table.
class ZkText {
public:
    // Binds the spec to the table; bound() is false (and error() names the member) when the
    // table lacks a member the spec names or the member is not of a kind the spec can write.
    ZkText(const ZkSpec& spec, const EdTable& table);
    ~ZkText();
    ZkText(const ZkText&) = delete;
    ZkText& operator=(const ZkText&) = delete;

    bool bound() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    const std::string& type() const { return type_; }

    // Appends the normalised text of `rec` to `out`. An empty namespace of the record is set
    // to "urn:cbr-ru:ed:v2.0" first, with a level 1 line in the owner's log (when one is given).
    // False when the spec is not bound.
    bool build(void* rec, std::string& out, cUFEBC* log = nullptr) const;
    // The same text written at the start of `room`, whose size is left as it is when it holds
    // the text (the room a next text takes again, no byte of it cleared); empty when the spec
    // is not bound.
    std::string_view buildIn(void* rec, std::string& room, cUFEBC* log = nullptr) const;
    // Asks for the bytes of `rec` the text reads (nothing waits for them).
    void prefetch(const void* rec) const;
    // The record's protection code, where the bound table holds it (nullptr when it has none).
    gSigValue* sigValue(void* rec) const;

    struct Op;

private:
    // Writes the text into `out` from `at` on; where it ends.
    std::size_t write(void* rec, std::string& out, std::size_t at, cUFEBC* log) const;

    std::string type_;
    std::string error_;
    std::size_t nsOffset_ = 0, nsCap_ = 0;
    long sigOffset_ = -1;
    // Where the bytes of a record the text reads are asked for, from the record's start, in
    // order: an address in each cache line they touch, asked for at once before a text is
    // built, so that their lines come in together.
    std::vector<uint32_t> fetches_;
    // The fixed pieces of the text (tags, attribute names), in the order they are written.
    std::string pieces_;
    std::unique_ptr<Op> root_;
};

} // namespace tq
