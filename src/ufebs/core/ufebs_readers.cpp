// The shared element readers: each is its block's table run by the tag-reader protocol.
#include "common/tqxml.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_rows.h"
#include "ufebs/core/ufebs.h"

#include <cstdlib>

namespace tq {

// The reader adds nothing of its own: the record, the tree and the caller's position go straight
// to edRead, and its code comes back unchanged. A rule for this block therefore belongs in
// tAccDoc(), while a change in edRead reaches the other table readers here as well.
int cUFEBC::mXML_gAccDoc(gAccDoc& g, tqXML& q, std::size_t& pos) {
    return edRead(*this, tAccDoc(), &g, q, pos);
}
int cUFEBC::mXML_gInitialAccDoc(gAccDoc& g, tqXML& q, std::size_t& pos) {
    return edRead(*this, tInitialAccDoc(), &g, q, pos);
}
// Payer and payee, in full and in brief form, fill the same gParty record; just the table differs.
// The record does not tell which form was read, so the caller has to pick the method by the
// element it stands on.
int cUFEBC::mXML_gPayer(gParty& g, tqXML& q, std::size_t& pos) {
    return edRead(*this, tPayer(), &g, q, pos);
}
int cUFEBC::mXML_gPayee(gParty& g, tqXML& q, std::size_t& pos) {
    return edRead(*this, tPayee(), &g, q, pos);
}
int cUFEBC::mXML_gPayerBrf(gParty& g, tqXML& q, std::size_t& pos) {
    return edRead(*this, tPayerBrf(), &g, q, pos);
}
int cUFEBC::mXML_gPayeeBrf(gParty& g, tqXML& q, std::size_t& pos) {
    return edRead(*this, tPayeeBrf(), &g, q, pos);
}
int cUFEBC::mXML_gBank(gBank& g, tqXML& q, std::size_t& pos) {
    return edRead(*this, tBank(), &g, q, pos);
}
int cUFEBC::mXML_gDepartmentalInfo(gDepartmentalInfo& g, tqXML& q, std::size_t& pos) {
    return edRead(*this, tDepartmentalInfo(), &g, q, pos);
}
int cUFEBC::mXML_gSession(gSession& g, tqXML& q, std::size_t& pos) {
    return edRead(*this, tSession(), &g, q, pos);
}
int cUFEBC::mXML_gProcessingDetails(gProcessingDetails& g, tqXML& q, std::size_t& pos) {
    return edRead(*this, tProcessingDetails(), &g, q, pos);
}
// One gEDRef record serves several elements that differ in name. The name goes into the table
// through tEDRef, so a further reference element needs just a wrapper with its own name, like
// those below.
int cUFEBC::mXML_gEDRefAttrs(gEDRef& g, tqXML& q, std::size_t& pos, const char* name) {
    return edRead(*this, tEDRef(name), &g, q, pos);
}
int cUFEBC::mXML_gOriginalEPD(gEDRef& g, tqXML& q, std::size_t& pos) {
    return mXML_gEDRefAttrs(g, q, pos, "OriginalEPD");
}
int cUFEBC::mXML_gEDRefID(gEDRef& g, tqXML& q, std::size_t& pos) {
    return mXML_gEDRefAttrs(g, q, pos, "EDRefID");
}
int cUFEBC::mXML_gInitialED(gEDRef& g, tqXML& q, std::size_t& pos) {
    return mXML_gEDRefAttrs(g, q, pos, "InitialED");
}
int cUFEBC::mXML_gRefED273(gEDRef& g, tqXML& q, std::size_t& pos) {
    return mXML_gEDRefAttrs(g, q, pos, "RefED273");
}
int cUFEBC::mXML_gRefPacketEID(gEDRef& g, tqXML& q, std::size_t& pos) {
    return mXML_gEDRefAttrs(g, q, pos, "RefPacketEID");
}
int cUFEBC::mXML_gAccDocAddInfo(gAccDocAddInfo& g, tqXML& q, std::size_t& pos) {
    return edRead(*this, tAccDocAddInfo(), &g, q, pos);
}

// Read by hand and not through edRead, because an oversized code must be refused and the rest of
// the element still consumed. Returns 0, -1 when nothing is left at pos, -2 for another element,
// or kEdBadValue for a code that does not fit.
int cUFEBC::mXML_gSigValue(gSigValue& g, tqXML& q, std::size_t& pos) {
    mXML_Trace("SigValue", 5);
    // Cleared before the first return, so a failed read leaves an empty record and not the
    // previous signature.
    g = gSigValue{};
    if (!q.has(pos))
        return -1;
    if (q.name(pos) != "SigValue") {
        mXML_AddError("SigValue", 2, q.name(pos));
        return -2;
    }
    // A code is kept whole or not at all: a cut one would never verify.
    const std::string_view code = q[pos].value();
    // The capacity counts the terminating zero, so a code of exactly that length is already too
    // long; the log message below gives capacity - 1 as the limit for the same reason.
    const bool tooLong = code.size() >= g.SZDATA.capacity;
    if (!tooLong)
        g.SZDATA = code;
    const int L = q.level(pos);
    // Everything deeper than the element belongs to it. On leaving the loop pos stands on its last
    // descendant, not on the next element, and that holds for an oversized code too, so the caller
    // can go on from there.
    while (q.has(pos + 1) && q.level(pos + 1) > L) {
        ++pos;
        // Just an xmlns directly under the element is kept. Any other descendant is recorded as an
        // error but does not change the return code.
        if (q.name(pos) == "xmlns" && q.level(pos) == L + 1)
            g.XMLNS = q.data(pos);
        else
            mXML_AddError("SigValue", 1, q.name(pos));
    }
    // Reported after the descendants are consumed; returning earlier would leave pos in front of
    // them and the caller would meet them as unknown elements.
    if (tooLong) {
        mXML_Log(1, "Обработка SigValue. Неверное значение \"SigValue\": длина " +
                        std::to_string(code.size()) + " больше " +
                        std::to_string(g.SZDATA.capacity - 1));
        return kEdBadValue;
    }
    return 0;
}

// Gives the code as plain text for callers without a gSigValue. The text is emptied first, so
// after any nonzero code the caller finds an empty string.
int cUFEBC::mXML_gSigValueStr(char* text, std::size_t cap, tqXML& q, std::size_t& pos) {
    copyCut(text, cap, "");
    // Remembered because mXML_gSigValue moves pos to the last descendant, while the code is the
    // value of the element itself.
    const std::size_t start = pos;
    gSigValue g;
    const int rc = mXML_gSigValue(g, q, pos);
    if (rc == 0)
        copyCut(text, cap, q[start].value());
    return rc;
}

// ---- Conditional settlement and partial payment ----------------------------------------------

int cUFEBC::mXML_gSettlementCondition(gSettlementCondition& g, tqXML& q, std::size_t& pos) {
    return edRead(*this, tSettlementCondition(), &g, q, pos);
}
int cUFEBC::mXML_gLiquidityReservation(gLiquidityReservation& g, tqXML& q, std::size_t& pos) {
    return edRead(*this, tLiquidityReservation(), &g, q, pos);
}
int cUFEBC::mXML_gCoverFundsSchemeParameters(gCoverFunds& g, tqXML& q, std::size_t& pos) {
    return edRead(*this, tCoverFunds(), &g, q, pos);
}
int cUFEBC::mXML_gCoverSum(gCoverSum& g, tqXML& q, std::size_t& pos) {
    return edRead(*this, tCoverSum(), &g, q, pos);
}
int cUFEBC::mXML_gRCPSchemeParameters(gRCPScheme& g, tqXML& q, std::size_t& pos) {
    return edRead(*this, tRCPScheme(), &g, q, pos);
}
int cUFEBC::mXML_gSettleNotLater(gSettleNotLater& g, tqXML& q, std::size_t& pos) {
    return edRead(*this, tSettleNotLater(), &g, q, pos);
}
int cUFEBC::mXML_gSettleNotEarlier(gSettleNotEarlier& g, tqXML& q, std::size_t& pos) {
    return edRead(*this, tSettleNotEarlier(), &g, q, pos);
}
int cUFEBC::mXML_gPartialPaymentInfo(gPartialPaymentInfo& g, tqXML& q, std::size_t& pos) {
    return edRead(*this, tPartialPaymentInfo(), &g, q, pos);
}
int cUFEBC::mXML_gCancellationDetails(gCancellationDetails& g, tqXML& q, std::size_t& pos) {
    return edRead(*this, tCancellationDetails(), &g, q, pos);
}
int cUFEBC::mXML_gUnsatisfiedConditions(gUnsatisfiedConditions& g, tqXML& q, std::size_t& pos) {
    return edRead(*this, tUnsatisfiedConditions(), &g, q, pos);
}
int cUFEBC::mXML_gIndirectParticipantInfo(gIndirectParticipantInfo& g, tqXML& q, std::size_t& pos) {
    return edRead(*this, tIndirectParticipantInfo(), &g, q, pos);
}
int cUFEBC::mXML_gTimeFromTo(gTimeFromTo& g, tqXML& q, std::size_t& pos) {
    return edRead(*this, tTimeFromTo(), &g, q, pos);
}

// Accepts the UTC form and turns it into a date and a time moved by LTIMESHIFT. It returns 0 for
// unreadable text as well, so a caller that must notice this has to preset date and time and
// compare them afterwards.
int cUFEBC::mDeformatDateTimeZ(std::string_view text, int32_t& date, int32_t& time) {
    // yyyy-mm-ddThh:mm:ssZ, and the same with a fraction of a second before the "Z".
    bool ok = text.size() == 20;
    // The shortest text with a fraction has 22 characters: 19 up to the seconds, the point, one
    // digit and the "Z". The size test comes first, so text[19] exists when it is looked at.
    if (!ok && text.size() > 21 && text[19] == '.' && text.back() == 'Z') {
        ok = true;
        // Checks the characters between the point and the "Z". In "2024-03-05T10:20:30.125Z" these
        // are indexes 20 to 22; the fraction is checked but then dropped, and the time is taken
        // from "10:20:30".
        for (std::size_t i = 20; i + 1 < text.size(); ++i)
            ok = ok && text[i] >= '0' && text[i] <= '9';
    }
    // Text of another shape leaves date and time as the caller set them.
    if (!ok)
        return 0;
    date = mDeformatDT(text.substr(0, 10), 1);
    time = mDeformatDT(text.substr(11, 8), 4);
    mShiftTime(time);
    return 0;
}

int cUFEBC::mGetPaytKindText(std::string& out, std::string_view code) {
    return mGetCodeText("PaytKind", code, out);
}

// ---- EDInfo, TransInfo, PartInfo, EDRequisiteList ---------------------------------------------

int cUFEBC::mXML_gEDInfo(tqEDInfo& r, int32_t fileId, std::size_t& pos, tqXML& q) {
    // The file number is handed on to edRead for the records that carry it. In this group pos
    // comes before the tree, unlike in most readers above; the types differ, so a swapped call
    // does not compile.
    return edRead(*this, tEDInfo(), &r, q, pos, fileId);
}
int cUFEBC::mXML_gTransInfo(tqTransInfo& r, std::size_t& pos, tqXML& q) {
    return edRead(*this, tTransInfo(), &r, q, pos);
}
int cUFEBC::mXML_gPartInfo(gPartInfo& g, std::size_t& pos, tqXML& q) {
    return edRead(*this, tPartInfo(), &g, q, pos);
}
int cUFEBC::mXML_gEDRequisiteList(tqEDRequisiteList& r, tqXML& q, std::size_t& pos,
                                  int32_t fileId) {
    return edRead(*this, tEDRequisiteList(), &r, q, pos, fileId);
}

// ---- ED243, ED244 and statement sub-blocks ------------------------------------------------------

int cUFEBC::mXML_gED243RequestInfo(gEDDefineRequestInfo& g, tqXML& q, std::size_t& pos) {
    return edRead(*this, tED243RequestInfo(), &g, q, pos);
}
int cUFEBC::mXML_gFieldQueryMask(gFieldQueryMask& g, tqXML& q, std::size_t& pos) {
    return edRead(*this, tFieldQueryMask(), &g, q, pos);
}
int cUFEBC::mXML_gED244AnswerInfo(gEDDefineAnswerInfo& g, tqXML& q, std::size_t& pos) {
    return edRead(*this, tED244AnswerInfo(), &g, q, pos);
}
int cUFEBC::mXML_gEDCopyBrf(tqEDCopyBrf& r, int32_t fileId, tqXML& q, std::size_t& pos) {
    return edRead(*this, tEDCopyBrf(), &r, q, pos, fileId);
}
int cUFEBC::mXML_gPartialPayt(gPartialPayt& g, tqXML& q, std::size_t& pos) {
    return edRead(*this, tPartialPayt(), &g, q, pos);
}

int cUFEBC::mXML_gEDCopy(tqEDCopy& r, int32_t fileId, tqXML& q, std::size_t& pos) {
    return edRead(*this, tEDCopy(), &r, q, pos, fileId);
}

// Fills the flat columns of a copy record from the typed message held in its SZBUFFER. Values are
// fetched by path through the message's table, so no message type is named here, but a field
// renamed in a table must be renamed in these paths too.
int cUFEBC::mEDCopy_SetCommon(tqEDCopy& r) {
    const std::string_view type = r.ED_TYPE.view();
    // These four types share the full layout, purpose included. The others in the next line need
    // exceptions: 110 and 102 have no purpose taken, 102 no priority, and 107 and 111 name their
    // parties differently.
    const bool common = type == "101" || type == "103" || type == "104" || type == "105";
    const bool known = common || type == "110" || type == "102" || type == "107" || type == "111";
    // For another type, an empty buffer or a type without a table the record stays untouched and 0
    // is returned.
    if (!known || !r.SZBUFFER || !r.SZBUFFER.type->table)
        return 0;
    const EdTable& t = *r.SZBUFFER.type->table;
    // Points into the record owned by r.SZBUFFER, so the buffer must not be replaced while the
    // fields below are being filled.
    const void* m = r.SZBUFFER.rec.get();
    auto text = [&](std::string_view path) { return edValueText(t, m, path); };
    auto whole = [&](std::string_view path) { return edParseWhole(text(path)); };
    const EdType& ty = *r.SZBUFFER.type;
    static const gFilePos kNoPos;
    // The position lies at a byte offset given by the type; a negative offset means the type keeps
    // none, and a default position is used instead.
    const gFilePos& fp =
        ty.offFileId >= 0
            ? *reinterpret_cast<const gFilePos*>(static_cast<const char*>(m) + ty.offFileId)
            : kNoPos;
    r.EDNO = whole("EDNO");
    r.EDDATE = whole("EDDATE");
    r.EDAUTHOR = text("EDAUTHOR");
    // Parsed as 64 bits straight into the sum's integer; empty text gives 0.
    r.SUM.v = std::strtoll(text("SUM").c_str(), nullptr, 10);
    // Type 111 keeps its document number in GINITIALACCDOC and its parties in the memo order
    // blocks, so it is finished here, before the GACCDOC paths are tried.
    if (type == "111") {
        r.ACCDOCNO = text("GINITIALACCDOC/ACCDOCNO");
        r.ACCDOCDATE = whole("GINITIALACCDOC/ACCDOCDATE");
        r.PAYERPERSONALACC = text("GMEMOORDERPAYER/ACC");
        r.PAYERNAME = text("GMEMOORDERPAYER/ACCNAME");
        r.PAYEEPERSONALACC = text("GMEMOORDERPAYEE/ACC");
        r.PAYEENAME = text("GMEMOORDERPAYEE/ACCNAME");
        r.PAYERBANKBIC = text("GMEMOORDERPAYER/BIC");
        r.PAYERBANKNAME = text("GMEMOORDERPAYER/SZBANK");
        r.PAYEEBANKBIC = text("GMEMOORDERPAYEE/BIC");
        r.PAYEEBANKNAME = text("GMEMOORDERPAYEE/SZBANK");
        r.GFILEPOS.ID = fp.ID;
        return 0;
    }
    r.ACCDOCNO = text("GACCDOC/ACCDOCNO");
    r.ACCDOCDATE = whole("GACCDOC/ACCDOCDATE");
    // Type 107 has agents in place of payer and payee: the instructing one fills the payer's bank,
    // the instructed one the payee's. Names and personal accounts are not set.
    if (type == "107") {
        r.PAYERBANKBIC = text("GINSTRUCTINGAGENT/BIC");
        r.PAYERBANKCORRESPACC = text("GINSTRUCTINGAGENT/CORRESPACC");
        r.PAYEEBANKBIC = text("GINSTRUCTEDAGENT/BIC");
        r.PAYEEBANKCORRESPACC = text("GINSTRUCTEDAGENT/CORRESPACC");
        r.PRIORITY = static_cast<uint8_t>(edParseWhole(text("PRIORITY")));
        r.PURPOSE = text("SNDR2RECVRINFO");
        // The whole file position of the message.
        r.GFILEPOS = fp;
        return 0;
    }
    r.PAYERPERSONALACC = text("GPAYER/PERSONALACC");
    r.PAYERNAME = text("GPAYER/NAME");
    r.PAYEEPERSONALACC = text("GPAYEE/PERSONALACC");
    r.PAYEENAME = text("GPAYEE/NAME");
    r.PAYERBANKBIC = text("GPAYER/GBANK/BIC");
    r.PAYERBANKCORRESPACC = text("GPAYER/GBANK/CORRESPACC");
    r.PAYERBANKNAME = text("GPAYER/GBANK/SZNAME");
    r.PAYEEBANKBIC = text("GPAYEE/GBANK/BIC");
    r.PAYEEBANKCORRESPACC = text("GPAYEE/GBANK/CORRESPACC");
    r.PAYEEBANKNAME = text("GPAYEE/GBANK/SZNAME");
    if (type != "102")
        r.PRIORITY = static_cast<uint8_t>(whole("PRIORITY"));
    if (common)
        r.PURPOSE = text("PURPOSE");
    // Just the ID is taken over; the other members of GFILEPOS keep what they held, unlike for
    // type 107.
    r.GFILEPOS.ID = fp.ID;
    return 0;
}

} // namespace tq
