// cEXD_4077U: the 4077-U exchange with financial monitoring: the bank's refusal messages sent
// in "FM4077U" archives (form type 28), the receipts that come back on each message (archive
// type 30, "RFMFM4077U") and the notices of the Bank of Russia office on each archive (type
// 31, "UVFM4077U").
//
// A received archive is hostile: one for another bank is set aside whole, a member whose
// signature does not verify is listed as an error and yields nothing to file, and a receipt is
// bound to the sent record that the name of the bank's file it answers gives (OKUD, RNKO, DTMO
// as the outgoing list wrote them); one that names no sent record of ours is not filed.
#pragma once

#include "exchange/core/exd_intake_handler.h"
#include "exchange/core/exd_lists.h"
#include "exchange/core/exd_object.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

class ExdIntakeService;
struct qArjList;

namespace modules::finmon {
struct tqRfm349Row;
}

// An item of a received 4077-U archive (its PQFNS list). LEVEL: receipts 1 a signed member,
// 2 its nested archive, 3 a receipt file; notices 1 the notice, 2 a sent record it names.
struct tq4077Item {
    cstring<255> STR;
    int32_t LEVEL = 0;
    int32_t LSTYLE01 = 0, LSTYLE02 = 0, LSTYLE03 = 0, LSTYLE04 = 0; // 1 good, 3 error
    cstring<255> STR1;
    cstring<31> SZDATE;
    cstring<255> SZSTR2;
    cstring<64> SZFN;
    ltext<128000> SZBUFF;       // readable text
    ltext<128000> SZORIGINBUFF; // text as received
    int32_t LORIGINBUFFLEN = 0;
    int32_t FLAG = 0, FIK_ARJ = 0, FOK = 0;
    cstring<15> SZDTMG;
    int32_t ID_SENT = 0, ID_LIST = 0, CODE = 0;
    cstring<13> SZDTMO;
    cstring<31> SZOKUD;
    ltext<1024> SZRESULT;
    cstring<13> SZRNKO;
    int32_t LFILESIZE = 0, LFILEDATE = 0, LFILETIME = 0;
};
TQ_RECORD(tq4077Item, TQ_FIELD(STR), TQ_FIELD(LEVEL), TQ_FIELD(LSTYLE01), TQ_FIELD(LSTYLE02),
          TQ_FIELD(LSTYLE03), TQ_FIELD(LSTYLE04), TQ_FIELD(STR1), TQ_FIELD(SZDATE),
          TQ_FIELD(SZSTR2), TQ_FIELD(SZFN), TQ_LTEXT(SZBUFF), TQ_LTEXT(SZORIGINBUFF),
          TQ_FIELD(LORIGINBUFFLEN), TQ_FIELD(FLAG), TQ_FIELD(FIK_ARJ), TQ_FIELD(FOK),
          TQ_FIELD(SZDTMG), TQ_FIELD(ID_SENT), TQ_FIELD(ID_LIST), TQ_FIELD(CODE), TQ_FIELD(SZDTMO),
          TQ_FIELD(SZOKUD), TQ_LTEXT(SZRESULT), TQ_FIELD(SZRNKO), TQ_FIELD(LFILESIZE),
          TQ_FIELD(LFILEDATE), TQ_FIELD(LFILETIME))

// A 4077-U receipt as read.
struct G4077U_KVIT {
    static constexpr int kRecords = 16;
    struct EsRec {
        cstring<64> IDINFOKO;
        cstring<4> REZ_ES;
    };
    cstring<10> BIK;
    cstring<64> ES;
    cstring<15> SIZE_ES, DATE_ES, TIME_ES;
    int32_t NREC_ES = 0; // NREC of RECNO_ES
    std::array<EsRec, kRecords> GES_REC{};
    int32_t NRECREAD = 0; // IDINFOKO entries met, those past the sixteenth included
    cstring<15> DATE_KVIT, TIME_KVIT;
    cstring<255> OPER, TEL_OPER;
    int32_t LSIZE_ES = 0, LDATE_ES = 0, LDATE_KVIT = 0, LTIME_KVIT = 0;
    int32_t FOK = 0;
};

class cEXD_4077U : public ExdObject, public ExdIntakeHandler {
public:
    // The form window of a form of type 28; returns when it closes.
    int mFormRunWindow(int32_t formId);
    int mOpenFormWindow(int32_t formId) override { return mFormRunWindow(formId); }
    // The outgoing run over the window's list: 0 done, -1 stopped.
    int mRunMake(Queue<tqRunMsg>& trace, Queue<modules::finmon::tqRfm349Row>& list, int32_t date,
                 int32_t formId);

    // Receipts (archive type 30) and notices (31) read into the entry's items. 0.
    int mScanKVT_ARJ_onType_4077U(ExdIntakeService& in, QAR& e, const Queue<qArjList>& list);
    int mScanKVT_ARJ_onType_4077U_Uv(ExdIntakeService& in, QAR& e, const Queue<qArjList>& list);
    // One receipt XML into the group. 0; -1 when the text is no XML.
    // Every value held to its field and format (the BIK, dates, times, sizes), a field given
    // once: 0; -1 for a text that is no XML; kReceiptBadValue for a value refused (the group
    // cleared, the refusal in `why` when given).
    int mReadKVIT(G4077U_KVIT& g, std::string_view text, std::string* why = nullptr);
    // The entries of form type 28 into receipt rows, one per sent record. 0.
    int mMove_qAr_qKVT(Queue<QAR>& qAr, Queue<QKVT>& qKVT);
    int mIntakeMove(int32_t formType, Queue<QAR>& qAr, Queue<QKVT>& qKVT) override;

private:
    void receiptFile(QAR& e, const std::string& name, const std::string& text,
                     Queue<tq4077Item>& items);
};

} // namespace tq
