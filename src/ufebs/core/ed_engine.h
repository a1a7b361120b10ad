// The three users of a field table: the reader of the tag queue, the XML writer and the
// generic view.
#pragma once

#include "ufebs/core/ed_table.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

class cUFEBC;
class tqXML;
struct EdAny;

// The result of a read whose element held a value that is not of its row's kind (a number
// that is none or out of range, a negative or fractional amount, a date that does not exist):
// the element was read whole, and every such value has an error line naming the element and
// the field. A message read so is damaged and is never taken in.
inline constexpr int kEdBadValue = -3;

// Reads the element at `pos` into `rec` by the tag-reader protocol: the record cleared (its
// file identifier set), -1 when there is no entry at `pos`, -2 (and a kind 2 error line) when
// the entry is not the table's element; otherwise every attribute and child is taken by name
// (unknown ones give kind 1 error lines), and `pos` is left on the element's last entry.
// Entries below a child that no row takes are reported, never stored. 0 when every value read,
// kEdBadValue when one of the element or of its blocks did not.
int edRead(cUFEBC& u, const EdTable& t, void* rec, tqXML& q, std::size_t& pos, int32_t fileId = 0);

// While it lives, the next edRead of `rec` on this thread takes the record as cleared already
// (fresh from its type's make) and does not clear it again: most of a payment's record is room
// the read never writes. Reads of other records clear as ever. A null `rec` marks nothing.
class EdReadCleared {
public:
    explicit EdReadCleared(void* rec);
    ~EdReadCleared();
    EdReadCleared(const EdReadCleared&) = delete;
    EdReadCleared& operator=(const EdReadCleared&) = delete;
};

// Moves `pos` to the next entry inside the element at `level` (an attribute, a child or an entry
// below one); false when the element has no more: `pos` then stands on its last entry, or past
// the queue's end when the queue ends inside it.
bool edNextEntry(const tqXML& q, std::size_t& pos, int level);

// Stores the value of the entry at `pos` into the row's member of `rec` as edRead does (texts
// decoded, numbers, dates, times and amounts converted); false when the text is not a value of
// the row (the member is then left as edRead leaves it). `how.identifierRule`: the rule of the
// row's name the caller found (edIdentifierRule, 0 for no identifier), so none is looked up; -1
// looks it up by the name. A text row gives in `how.textLen` the bytes of the value it stored.
// `how.cleared`: the caller knows the member is all zero bytes, so a text's room past its value
// is not cleared again.
struct EdValueRead {
    int identifierRule = -1;
    bool cleared = false;
    std::size_t textLen = 0;
};
bool edReadValue(cUFEBC& u, const EdField& f, void* rec, const tqXML& q, std::size_t pos,
                 EdValueRead& how);

// Whether a value's text reads as a value of the kind: blanks around it aside, an empty text
// (a value left out) or a whole number within 32 bits (Whole, TextNum; 0-255 for Byte), whole
// kopecks of up to 18 digits without a sign (Amount), a date of the calendar (Date), a time of
// the day (Time, TimeShift). Other kinds always read.
bool edValueReads(EdKind kind, std::string_view text);

// Reads only the attributes of the element at `pos` into `rec` (a packet's header, whose
// children are messages of their own); nothing is cleared and `pos` does not move.
void edReadAttrs(cUFEBC& u, const EdTable& t, void* rec, const tqXML& q, std::size_t pos);

// Writes the element of a block at `level` (start tag, attributes, children, end tag).
void edWriteElement(cUFEBC& u, const EdTable& t, const void* rec, std::string& buf, int level,
                    const char* name = nullptr);
// The same, unless the table's omit rule says the block is left out.
void edWriteBlock(cUFEBC& u, const EdTable& t, const void* rec, std::string& buf, int level,
                  const char* name = nullptr);
// Writes a whole message in our namespace (whatever the record was read with): its start tag,
// attributes, children, end tag; at level 0 the XML declaration in front. The buffer is
// replaced. The end tag stands at the start of its line at every level (mED_End), except for
// the payment messages, whose end tag is indented like their start tag (`endAtLevel`).
void edWriteMessage(cUFEBC& u, const EdTable& t, const void* rec, std::string& buf, int level,
                    const char* name = nullptr, bool endAtLevel = false);
// Attributes only, then the child elements (for writers that build the start tag themselves).
void edWriteAttrs(cUFEBC& u, const EdTable& t, const void* rec, std::string& buf);
void edWriteChildren(cUFEBC& u, const EdTable& t, const void* rec, std::string& buf, int level);

// A value of a record by the member names of its table ("GPAYER/GBANK/BIC"): texts as they
// stand, numbers, dates and times as their whole numbers, amounts in kopecks; "" when the
// table has no such member.
std::string edValueText(const EdTable& t, const void* rec, std::string_view path);
// The member of a record a label path names ("GINITIALED/EDNO") and, in `base`, the (nested)
// record that holds it; null when the table has no such member.
const EdField* edFieldAt(const EdTable& t, const void* rec, std::string_view path,
                         const void** base);
// Sets a member by the same path: texts, whole numbers, dates and times from their digits,
// amounts in kopecks. False when the table has no such member of those kinds, and false when the
// value does not read as the reader would take it from a message (a text that does not fit or
// is not of its identifier type, a negative or too long number or amount): the member then keeps
// what it held.
bool edSetValue(const EdTable& t, void* rec, std::string_view path, std::string_view text);
// The first value of a record that no message may carry, as its path of element names
// ("InitialED/EDNo"); "" when every value may go. A creation checks it before writing.
std::string edBadValue(const EdTable& t, const void* rec);
// The same on a message of a registered type; false when it holds none.
bool edSetValue(const EdAny& a, std::string_view path, std::string_view text);
// Sets the reference block `block` (EDNO, EDDATE, EDAUTHOR) of a message.
void edSetRef(const EdAny& a, std::string_view block, int32_t no, int32_t date,
              std::string_view author);

// The normalised view: one "path=value" line per non-empty value, in table order.
void edView(const EdTable& t, const void* rec, std::string& out, const std::string& prefix = {});

// Value texts as the view and the writer give them.
std::string edDateText(int32_t date);     // yyyy-mm-dd, "" for 0
std::string edTimeText(int32_t time);     // hh:mm:ss, "" for 0
int32_t edParseDate(std::string_view s);  // yyyy-mm-dd, 0 when it does not read
int32_t edParseTime(std::string_view s);  // hh:mm:ss, 0 when it does not read
int32_t edParseWhole(std::string_view s); // leading number, 0 when none

} // namespace tq
