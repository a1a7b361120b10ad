// The XML writer of the UFEBS half: windows-1251 text, CR LF line ends, blank indentation.
// Buffers are the caller's strings and grow: no value or message is ever cut.
#include "common/xml.h"
#include "platform/text_trim.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_frame.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/ufebs.h"

#include <charconv>

namespace tq {

namespace {

// Default namespace of a message's root element. mED_Begin falls back on it and
// mED_PacketEPDHeader sets it outright.
constexpr std::string_view kEdNs = "urn:cbr-ru:ed:v2.0";
constexpr std::string_view kDsigNs = "urn:cbr-ru:dsig:v1.1";

// A level of zero or below adds nothing. Without the test a negative level cast to size_t would
// ask append for a huge count.
void blanks(std::string& buf, int n) {
    if (n > 0)
        buf.append(static_cast<std::size_t>(n), ' ');
}

// A value that trims to nothing counts as not given, so the unforced writers below leave it out
// just like a zero-length one.
bool empty(std::string_view v) {
    return trim(v).empty();
}

// Every listed character is escaped as it stands: a value holding "&lt;" comes back as
// "&lt;", never as "<". A tab or line break of an attribute and a carriage return of a text go as
// character references: written raw, a reader's XML parser would make them blanks and line
// feeds, and the value read (and the protection code over it) would be another. Appends to `out`.
void escapeInto(std::string& out, std::string_view v, bool attr) {
    cXML::escapeInto(out, v,
                     attr ? cXML::kEscAttr | cXML::kEscCr | cXML::kEscLfTab
                          : cXML::kEscText | cXML::kEscCr);
}

std::string escape(std::string_view v, bool attr) {
    std::string out;
    out.reserve(v.size() + 16);
    escapeInto(out, v, attr);
    return out;
}

// The value goes in unescaped, so pass only generated text that holds no quotes or markup, as the
// date and time writers do. Text from a record goes through attrEscaped.
void attr(std::string& buf, std::string_view name, std::string_view value) {
    buf += ' ';
    buf += name;
    buf += "=\"";
    buf += value;
    buf += '"';
}

// A whole number's digits straight into the buffer.
void attrWhole(std::string& buf, std::string_view name, int64_t value) {
    // The longest int64_t takes 20 characters with its sign, so to_chars cannot run out of room
    // here. It writes no terminator, which is why the length is taken from r.ptr.
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, value);
    buf += ' ';
    buf += name;
    buf += "=\"";
    buf.append(digits, r.ptr);
    buf += '"';
}

// An attribute whose value is escaped straight into the buffer.
void attrEscaped(std::string& buf, std::string_view name, std::string_view value) {
    buf += ' ';
    buf += name;
    buf += "=\"";
    escapeInto(buf, value, true);
    buf += '"';
}

} // namespace

std::string cUFEBC::escapeAttr(std::string_view v) {
    return escape(v, true);
}
std::string cUFEBC::escapeText(std::string_view v) {
    return escape(v, false);
}

// Starts a new message. The start tag stays open so that the mED_Attr_ writers can add to it,
// until mED_TagClose or mED_ChildEndEmpty ends it.
int cUFEBC::mED_Begin(std::string& buf, int level, char* xmlns, std::size_t xmlnsCap,
                      std::string_view name) {
    // The length is bounded by the capacity, so a buffer filled to its last byte without a
    // terminator is not read past its end. A null pointer gives an empty namespace and takes the
    // default.
    std::string_view ns = xmlns ? std::string_view(xmlns, strnlen(xmlns, xmlnsCap)) : "";
    if (empty(ns)) {
        mXML_Log(1, "pcUFEBC.mED_Begin не задан XMLNS у " + std::string(name));
        if (xmlns && xmlnsCap)
            copyCut(xmlns, xmlnsCap, kEdNs);
        // ns must be pointed at the constant: it still holds the length measured before copyCut,
        // and with a null xmlns there is no buffer to view at all.
        ns = kEdNs;
    }
    // Whatever the buffer held is dropped, so nothing can be written ahead of the root element;
    // see mED_XMLDecl. Nested elements start with mED_ChildBegin, which appends.
    buf.clear();
    blanks(buf, level);
    buf += '<';
    buf += name;
    attrEscaped(buf, "xmlns", ns);
    return 0;
}

int cUFEBC::mED_Attr_Str(std::string& buf, int force, std::string_view value,
                         std::string_view name) {
    // With force set an empty value is still written, as name="". Without it the attribute is left
    // out and the buffer stays untouched.
    if (!force && empty(value))
        return 0;
    attrEscaped(buf, name, value);
    return 0;
}

int cUFEBC::mED_Attr_Long(std::string& buf, int force, int64_t value, std::string_view name) {
    // Zero stands for "not given". A caller for whom 0 is a real value has to pass force.
    if (!force && value == 0)
        return 0;
    attrWhole(buf, name, value);
    return 0;
}

int cUFEBC::mED_Attr_Sum(std::string& buf, int force, const edsum& value, std::string_view name) {
    if (!force && value.v == 0)
        return 0;
    // The sum goes out as an integer without a decimal point: 123.45 is held as 12345 and written
    // as "12345".
    attrWhole(buf, name, value.v); // whole kopecks
    return 0;
}

int cUFEBC::mED_Attr_Date(std::string& buf, int force, int32_t date, std::string_view name) {
    if (!force && date == 0)
        return 0;
    attr(buf, name, edDateText(date));
    return 0;
}

int cUFEBC::mED_Attr_Time(std::string& buf, int force, int32_t time, std::string_view name) {
    // A time of 0 is left out too, so it reaches the message only when forced.
    if (!force && time == 0)
        return 0;
    attr(buf, name, edTimeText(time));
    return 0;
}

int cUFEBC::mED_TagClose(std::string& buf) {
    buf += ">\r\n";
    return 0;
}

// The indentation is the level as given, while mED_Str and the block writers below add 2 to
// theirs. The tag stays open for attributes, as in mED_Begin.
int cUFEBC::mED_ChildBegin(std::string& buf, int level, std::string_view name) {
    blanks(buf, level);
    buf += '<';
    buf += name;
    return 0;
}

// Ends an element that has attributes but no content. The start tag must still be open, so
// mED_TagClose must not have been called: <A x="1" becomes <A x="1"></A> on one line.
int cUFEBC::mED_ChildEndEmpty(std::string& buf, std::string_view name) {
    buf += "></";
    buf += name;
    buf += ">\r\n";
    return 0;
}

// Pass the level given to mED_ChildBegin, so that the closing tag lines up with the opening one.
int cUFEBC::mED_ChildEnd(std::string& buf, int level, std::string_view name) {
    blanks(buf, level);
    buf += "</";
    buf += name;
    buf += ">\r\n";
    return 0;
}

int cUFEBC::mED_Str(std::string& buf, int level, int force, std::string_view text,
                    std::string_view name) {
    if (!force && empty(text))
        return 0;
    // The level is that of the enclosing element: a text inside an element at level 2 is indented
    // by 4 blanks.
    blanks(buf, level + 2);
    buf += '<';
    buf += name;
    buf += '>';
    escapeInto(buf, text, false);
    buf += "</";
    buf += name;
    buf += ">\r\n";
    return 0;
}

// Writes no indentation, which suits a root element begun at level 0.
int cUFEBC::mED_End(std::string& buf, std::string_view name) {
    buf += "</";
    buf += name;
    buf += ">\r\n";
    return 0;
}

int cUFEBC::mED_XMLDecl(std::string& buf) {
    // Inserted at the front because mED_Begin clears the buffer: call this after mED_Begin, and
    // once per message, since a second call would add a second declaration.
    buf.insert(0, "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n");
    return 0;
}

// Without signature data nothing is written and the record is left alone. Otherwise an empty
// namespace in the record is filled in, which is why sig is not const.
int cUFEBC::mED_SigValue(std::string& buf, gSigValue& sig, int level) {
    if (empty(sig.SZDATA.view()))
        return 0;
    if (empty(sig.XMLNS.view()))
        sig.XMLNS = kDsigNs;
    blanks(buf, level + 2);
    buf += "<dsig:SigValue xmlns:dsig=\"";
    buf += escapeAttr(sig.XMLNS.view());
    buf += "\">";
    buf += sig.SZDATA.view(); // Base64: nothing to escape
    buf += "</dsig:SigValue>\r\n";
    return 0;
}

// ---- Shared element writers: each block's omission rule lives in its table -----------------

int cUFEBC::mED_SettleNotLater(const gSettleNotLater& g, int level, std::string& buf) {
    // As in the writers that follow, the level is the parent's and the block stands 2 blanks
    // deeper.
    edWriteBlock(*this, tSettleNotLater(), &g, buf, level + 2);
    return 0;
}
int cUFEBC::mED_SettleNotEarlier(const gSettleNotEarlier& g, int level, std::string& buf) {
    edWriteBlock(*this, tSettleNotEarlier(), &g, buf, level + 2);
    return 0;
}
int cUFEBC::mED_SettlementCondition(const gSettlementCondition& g, int level, std::string& buf) {
    edWriteBlock(*this, tSettlementCondition(), &g, buf, level + 2);
    return 0;
}
int cUFEBC::mED_LiquidityReservation(const gLiquidityReservation& g, int level, std::string& buf) {
    edWriteBlock(*this, tLiquidityReservation(), &g, buf, level + 2);
    return 0;
}
int cUFEBC::mED_IndirectParticipantInfo(const gIndirectParticipantInfo& g, int level,
                                        std::string& buf) {
    edWriteBlock(*this, tIndirectParticipantInfo(), &g, buf, level + 2);
    return 0;
}
int cUFEBC::mED_PayerPayee(const gParty& g, int level, std::string& buf, std::string_view name) {
    // A string_view need not end in a zero byte, so the name is copied to get a C string. The copy
    // lives until the call returns, so the pointer must not be kept beyond it.
    edWriteBlock(*this, tPayer(), &g, buf, level + 2, std::string(name).c_str());
    return 0;
}
int cUFEBC::mED_Bank(const gBank& g, int level, std::string& buf) {
    edWriteBlock(*this, tBank(), &g, buf, level + 2);
    return 0;
}
int cUFEBC::mED_DepartmentalInfo(const gDepartmentalInfo& g, int level, std::string& buf) {
    edWriteBlock(*this, tDepartmentalInfo(), &g, buf, level + 2);
    return 0;
}
// Common body of the four reference writers below, which differ only in the element name they
// pass.
int cUFEBC::mED_RefBlock(const gEDRef& g, int level, std::string& buf, std::string_view name) {
    edWriteBlock(*this, tEDRef("EDRefID"), &g, buf, level + 2, std::string(name).c_str());
    return 0;
}
int cUFEBC::mED_EDRefID(const gEDRef& g, int level, std::string& buf) {
    return mED_RefBlock(g, level, buf, "EDRefID");
}
int cUFEBC::mED_InitialPacketED(const gEDRef& g, int level, std::string& buf) {
    return mED_RefBlock(g, level, buf, "InitialPacketED");
}
int cUFEBC::mED_OriginalEPD(const gEDRef& g, int level, std::string& buf) {
    return mED_RefBlock(g, level, buf, "OriginalEPD");
}
int cUFEBC::mED_InitialED(const gEDRef& g, int level, std::string& buf) {
    return mED_RefBlock(g, level, buf, "InitialED");
}
int cUFEBC::mED_Session(const gSession& g, int level, std::string& buf) {
    edWriteBlock(*this, tSession(), &g, buf, level + 2);
    return 0;
}
int cUFEBC::mED_ProcessingDetails(const gProcessingDetails& g, int level, std::string& buf) {
    edWriteBlock(*this, tProcessingDetails(), &g, buf, level + 2);
    return 0;
}
int cUFEBC::mED_AccDoc(const gAccDoc& g, int level, std::string& buf) {
    edWriteBlock(*this, tAccDoc(), &g, buf, level + 2);
    return 0;
}
int cUFEBC::mED_RelatedDoc(const gRelatedDoc& g, int level, std::string& buf) {
    edWriteBlock(*this, tRelatedDoc(), &g, buf, level + 2);
    return 0;
}
int cUFEBC::mED_PartyOrd(const gPartyOrd& g, int level, std::string& buf, std::string_view name) {
    edWriteBlock(*this, tPartyOrd("PayerOrd"), &g, buf, level + 2, std::string(name).c_str());
    return 0;
}
int cUFEBC::mED_FreeFields(const gFreeFields& g, int level, std::string& buf) {
    edWriteBlock(*this, tFreeFields(), &g, buf, level + 2);
    return 0;
}
int cUFEBC::mED_PartialPayt(const gPartialPayt& g, int level, std::string& buf) {
    edWriteBlock(*this, tPartialPayt(), &g, buf, level + 2);
    return 0;
}

int cUFEBC::mED_PacketEPDHeader(gPacket& g, std::string& buf) {
    // Set unconditionally, so a namespace already in the record is replaced and mED_Begin does not
    // log a missing one.
    g.XMLNS = kEdNs;
    mED_Begin(buf, 0, g.XMLNS.data(), g.XMLNS.capacity, "PacketEPD");
    // Attributes must go between mED_Begin and mED_TagClose. The PacketEPD element itself is left
    // open, and the caller writes its content and closing tag.
    edWriteAttrs(*this, tPacketEPDHeader(), &g, buf);
    mED_TagClose(buf);
    return 0;
}

int32_t cUFEBC::mCreateZK(std::string_view text, std::string& code) {
    // Without a certificate or the ISVK object the answer is 0 and code is not touched.
    if (ID_CERT == 0 || !PCISVK)
        return 0;
    return PCISVK->createZK(text, code, FSVK_TEST, ID_CERT);
}

int32_t cUFEBC::mGetProfileVZ() {
    if (ID_CERT == 0 || !PCISVK)
        return 0;
    return PCISVK->profileVZ(ID_CERT);
}

int32_t cUFEBC::mCreateED244File(const void* answer, std::string_view /*text*/) {
    // The answer is a record of the second format's ED244, written by that type's writer.
    const EdType* t = edRegistry().find("ED244_V2");
    if (!answer || !t || !t->write)
        return 0;
    // The record is changed despite the const parameter: the release step at the end frees its
    // lists, so the caller must not rely on them afterwards.
    void* rec = const_cast<void*>(answer);
    std::string buf;
    // Only saves regrowth; a longer message still fits.
    buf.reserve(8094);
    int32_t result = 0;
    EdHandOverFn handOver = edHandOver();
    // The hand-over runs only if the writer reports success, text was produced and a hand-over
    // function is bound. Failing any of these, result stays 0 and the day's list is unchanged.
    if (t->write(*this, rec, buf, 0) != 0 && !buf.empty() && handOver) {
        // The day's list is searched and filled with this number, not with edNoIo, which is the
        // variable given to the hand-over.
        const int32_t no = edNo(*t, rec);
        int32_t edNoIo = no;
        const std::string author(edAuthor(*t, rec));
        result = handOver(*this, buf, edNoIo, edDate(*t, rec), author, "ED244");
        // Only a result of exactly 1 enters the answer in the day's list, and the search first
        // keeps an entry with the same key from being doubled.
        if (result == 1 && PQED && !PQED->find(author, edDate(*t, rec), no, 0)) {
            tqEDDay r;
            r.EDAUTHOR = author;
            r.EDDATE = edDate(*t, rec);
            r.EDNO = no;
            PQED->insert(r);
        }
    }
    // The answer's nested lists go in every case.
    if (t->release)
        t->release(rec);
    return result;
}

} // namespace tq
