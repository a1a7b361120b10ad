// cEXD_349P: the 349-P exchange with financial monitoring. Requests (archive type 26, "RRFM")
// arrive as signed members holding an archive of encrypted ZIP files with the request XML and
// its qualified signature; notices (type 27, "UVARHKRFM") report the acceptance of the bank's
// own outgoing archives. The handler reads both into the received-items list and turns them
// into receipt rows bound to form type 26.
//
// A received archive is hostile: a member for another bank quarantines the whole archive, a
// member whose signature does not verify or whose data does not decrypt is listed as an error
// and yields nothing to file, and a ZIP entry whose name is not a plain file name refuses the
// whole ZIP. ZIP work happens in a private temporary folder that is removed afterwards.
#pragma once

#include "exchange/core/exd_handler_349p.h"
#include "exchange/core/exd_intake_handler.h"
#include "exchange/core/exd_lists.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tq {

class ExdIntakeService;
struct qArjList;
namespace modules::finmon {
struct tqRfm349Row;
}
struct ZN_EXDList;

// An item of a received 349-P archive (its PQFNS list). FLAG and LEVEL: 1 a signed member,
// 2 a member of its nested archive, 3 a request XML, 4 a qualified signature file.
struct tqRfm349Item {
    cstring<255> STR;
    int32_t LEVEL = 0;
    int32_t LSTYLE01 = 0, LSTYLE02 = 0, LSTYLE03 = 0, LSTYLE04 = 0; // 1 good, 3 error
    cstring<255> STR1;
    cstring<31> SZDATE;
    cstring<255> SZSTR2;
    cstring<64> SZFN;
    cstring<64> SZORIGINMESS;
    ltext<256000> SZBUFF;     // readable text
    cstring<64> SZFNTR;       // the signed member that held it
    int32_t FLAG = 0;
    ltext<1024> SZRESULT;
    cstring<64> SZOKUD;
    cstring<12> SZRNKO;
    int32_t FIK_ARJ = 0;
    ltext<256000> SZBUFFFILE; // text as received
    int32_t LTYPEREC = 0;
    std::string BIN;          // the signature file's bytes
    int32_t LFILESIZE = 0, LFILEDATE = 0, LFILETIME = 0;
};
TQ_RECORD(tqRfm349Item, TQ_FIELD(STR), TQ_FIELD(LEVEL), TQ_FIELD(LSTYLE01), TQ_FIELD(LSTYLE02),
          TQ_FIELD(LSTYLE03), TQ_FIELD(LSTYLE04), TQ_FIELD(STR1), TQ_FIELD(SZDATE),
          TQ_FIELD(SZSTR2), TQ_FIELD(SZFN), TQ_FIELD(SZORIGINMESS), TQ_LTEXT(SZBUFF),
          TQ_FIELD(SZFNTR), TQ_FIELD(FLAG), TQ_LTEXT(SZRESULT), TQ_FIELD(SZOKUD),
          TQ_FIELD(SZRNKO), TQ_FIELD(FIK_ARJ), TQ_LTEXT(SZBUFFFILE), TQ_FIELD(LTYPEREC),
          TQ_FIELD(LFILESIZE), TQ_FIELD(LFILEDATE), TQ_FIELD(LFILETIME))

// What a group file of the bank's outgoing 349-P archive keeps in its reserve text, as ten
// numbers joined by "|": LDATEREPORT, LDATEARJ, LTIMEARJ, LSIZEARJ, LCOUNT, LDATEIN, LTIMEIN,
// LDATE3, LTIME3, LRESULT (1 accepted, -1 not). A text that is not such a list reads as zeros.
using G349P_GF = std::array<int32_t, 10>;
G349P_GF g349pRead(std::string_view reserve);
std::string g349pText(const G349P_GF& g);

class cEXD_349P : public ExdHandler349P {
public:
    int mScanKVT_ARJ_onType_FSFM349(QAR& entry, Queue<QAR>& qAr) override;
    int mScanKVT_ARJ_onType_FSFM349p_Uv(QAR& entry, Queue<QAR>& qAr) override;
    int mMove_qAr_qKVT_FSFM349(Queue<QAR>& qAr, Queue<QKVT>& qKVT) override;
    // The parse of the receipt rows (print: mark what was processed for printing); -2 when the
    // form of the rows is not found.
    // Here without the run's move list: the received archives are moved at its end, never over
    // a file there.
    int mRunOver_qKVT(Queue<QKVT>& qKVT, int32_t print, int32_t unused) override;
    // The same parse inside a receipt run: the received archives join the run's move list.
    int mParse_qKVT(Queue<QKVT>& qKVT, Queue<tqKvtTransfer>& moves, int32_t print);
    // base\yyyy\mm\dd\ and the file name without its extension and a final backslash (the day
    // folder for an empty name); -1 for a name that is not a plain file name or no date.
    int mGetArhPath(std::string_view base, int32_t date, std::string_view fileName,
                    std::string& out) override;
    // The bank's positive receipt on a request file: 1 written now, 0 there already or not
    // written.
    int writeKvit(std::string_view es, int32_t time, int32_t date, int32_t size,
                  const std::string& path);
    // The same receipt on a received file's entry: its name, time, date and size; the file
    // goes to SZSAVEPATH when set, else "K" + its name in the folder of its form's file-name
    // mask for today. 0 also when the entry names no form or plain file.
    int mWriteKVIT(const QAR& message) override;

    // The form window of a form of type 26; returns when it closes.
    int mFormRunWindow(int32_t formId) override;
    // The outgoing run over the window's list: 0 done, -1 stopped.
    int mRunMake(Queue<tqRunMsg>& trace, Queue<modules::finmon::tqRfm349Row>& list, int32_t date,
                 int32_t formId);

    // The same readers over a listing the receipt search made.
    int scanRequests(ExdIntakeService& in, QAR& e, const Queue<qArjList>& list);
    int scanNotices(ExdIntakeService& in, QAR& e, const Queue<qArjList>& list);
    // Date (yyyymmdd), OKUD and RNKO of a request file name.
    void mGetFileNameParts(std::string_view name, std::string& rnko, std::string& date,
                           std::string& okud) const;

private:
    int scanWith(QAR& e, bool notices);
    void nested(ExdIntakeService& in, QAR& e, const std::string& member, const std::string& block,
                Queue<tqRfm349Item>& items, long& count);
    void zip(QAR& e, const std::string& member, const std::string& nestedName,
             const std::string& data, Queue<tqRfm349Item>& items);
    void fillNotice(Queue<QAR>& qAr, std::size_t pos, Queue<QKVT>& qKVT);
    void parseRequest(QKVT& k, const ZN_EXDList& form, int32_t print, bool receipt,
                      const std::string& copyTo, const std::string& savePath,
                      Queue<tqKvtTransfer>& moves);
    void parseNotice(QKVT& k, int32_t print, const std::string& copyTo, const std::string& savePath,
                     Queue<tqKvtTransfer>& moves);
    std::string copies(const QKVT& k, int32_t date, std::string_view arhName, bool notice,
                       const std::string& copyTo, const std::string& savePath);
    void keepReceived(const QKVT& k, const std::string& arh, const std::string& kvt4, int32_t date,
                      bool notice, Queue<tqKvtTransfer>& moves);
};

} // namespace tq
