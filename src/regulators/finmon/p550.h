// cEXD_550P: the 550-P exchange with the Bank of Russia. Its messages (archive type 32,
// "CB_550P_...") arrive as signed archives of encrypted, signed messages; the territorial
// office's notices (type 33, "UVARH550P_...") report on the bank's own "ARH550P_" archives.
// The handler reads both into the received-items list, makes receipt rows bound to form type
// 29, files them (copies, the bank's receipt "Uv_" on each message, the sent records a notice
// accepts) and queues the notice mails.
//
// A received archive is hostile: a member whose signature does not verify or whose message
// does not decrypt is listed as an error and yields nothing to file; a message whose own
// signature fails is answered with a negative receipt and copied nowhere; a notice for another
// bank is set aside whole; names from archives are joined to folders only as plain file names.
#pragma once

#include "exchange/core/exd_intake_handler.h"
#include "exchange/core/exd_object.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

class ExdIntakeService;
struct qArjList;

// An item of a received 550-P archive (its PQFNS list). Messages: LEVEL 1 the nested archive,
// 2 a message, 3 one of its record numbers; notices: 1 the notice, 2 a sent record it names.
struct tq550Item {
    cstring<255> STR;
    int32_t LEVEL = 0;
    int32_t LSTYLE01 = 0; // 1 good, 3 error
    cstring<64> SZFN;
    int32_t LTYPEREC = 0;
    int32_t LFILESIZE = 0, LFILEDATE = 0, LFILETIME = 0;
    cstring<31> SZDATE, SZDTMO, SZDTMG;
    cstring<64> SZOKUD;
    cstring<12> SZRNKO;
    ltext<1024> SZRESULT;
    cstring<64> SZFNTR;
    cstring<255> STR1;
    int32_t ID_SENT = 0, CODE = 0, FOK = 0;
    ltext<256000> SZBUFF, SZBUFFFILE;
    std::string DATA; // the decrypted message without its signatures
};
TQ_RECORD(tq550Item, TQ_FIELD(STR), TQ_FIELD(LEVEL), TQ_FIELD(LSTYLE01), TQ_FIELD(SZFN),
          TQ_FIELD(LTYPEREC), TQ_FIELD(LFILESIZE), TQ_FIELD(LFILEDATE), TQ_FIELD(LFILETIME),
          TQ_FIELD(SZDATE), TQ_FIELD(SZDTMO), TQ_FIELD(SZDTMG), TQ_FIELD(SZOKUD), TQ_FIELD(SZRNKO),
          TQ_LTEXT(SZRESULT), TQ_FIELD(SZFNTR), TQ_FIELD(STR1), TQ_FIELD(ID_SENT), TQ_FIELD(CODE),
          TQ_FIELD(FOK), TQ_LTEXT(SZBUFF), TQ_LTEXT(SZBUFFFILE))

class cEXD_550P : public ExdObject, public ExdIntakeHandler {
public:
    // Flag 9 of a 550-P form: no record numbers are read and no receipt is written.
    static constexpr int32_t kFlagNoReceipt = 256;

    int mScanKVT_ARJ_onType_CB_550P(ExdIntakeService& in, QAR& e, const Queue<qArjList>& list);
    int mScanKVT_ARJ_onType_CB_550P_Uv(ExdIntakeService& in, QAR& e, const Queue<qArjList>& list);
    // The receipt rows of the entry at pos. 0.
    int mFill_qKVT(Queue<QAR>& qAr, std::size_t pos, Queue<QKVT>& qKVT);
    // Files the rows of form type 29; moves: the run's move-file list. 0.
    int mParse_qKVT(Queue<QKVT>& qKVT, Queue<tqKvtTransfer>& moves, int32_t print, Queue<QAR>& qAr);
    // The bank's official and telephone of its receipts ("data\TQ_EXD_FSFM550.ini", "Uv").
    int mGetUvOperator(std::string& oper, std::string& tel);
    // The mask's folder, expanded for the date, and the file name without its extension as a
    // sub-folder (with a final backslash); the mask's folder alone for an empty name. -1 for a
    // name that is not a plain file name.
    int mGetArhPath(std::string_view mask, int32_t date, std::string_view fileName,
                    std::string& out);
    // The bank's receipt "Uv_..." on a message: its path, or empty when none was written.
    std::string mGenUv(const QKVT& k, const Queue<tq550Item>& items, std::size_t at);

    // The form window of a form of type 29; returns when it closes.
    int mFormRunWindow(int32_t formId);
    int mOpenFormWindow(int32_t formId) override { return mFormRunWindow(formId); }

    int mIntakeMoveItem(int32_t formType, Queue<QAR>& qAr, std::size_t pos,
                        Queue<QKVT>& qKVT) override;
    int mIntakeParse(int32_t formType, Queue<QKVT>& qKVT, Queue<tqKvtTransfer>& transfers,
                     int32_t print, Queue<QAR>& qAr) override;

private:
    void message550(ExdIntakeService& in, QAR& e, const qArjList& m, const std::string& block,
                    Queue<tq550Item>& items, bool readRecords);
};

} // namespace tq
