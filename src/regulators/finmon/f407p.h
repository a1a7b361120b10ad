// The 407-P receipts of financial monitoring on the bank's messages: archives of NI, PI, PIFM and
// ERRINC receipts (archive type 19) and containers of such archives (type 46), read into the
// entry's items and bound to the bank's sent records by the names of the files they answer.
//
// A received archive is hostile: a RecId outside the record table is reported and its values
// dropped, every text is cut to its field, and a receipt line that names no sent record of ours
// stays unbound.
#pragma once

#include "exchange/core/exd_finmon.h"
#include "exchange/core/exd_intake_handler.h"
#include "exchange/core/exd_lists.h"
#include "exchange/core/exd_object.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"
#include "platform/report.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

class ExdIntakeService;
struct qArjList;

// An item of a received 407-P archive (its PQFNS list). LEVEL: 1 archive or member, 2 receipt
// file or message, 3 bound line or error-list header, 4 error line or attachment.
struct tq407Item {
    cstring<255> STR;
    int32_t LEVEL = 0;
    cstring<255> STR1;
    cstring<31> SZDATE;
    cstring<255> SZSTR2;
    ltext<1024> SZRESULT;
    cstring<64> SZOKUD;
    cstring<12> SZRNKO;
    int32_t ID_SENT = 0, CODE = 0, FOK = 0;
    cstring<64> SZFNTR;
    ltext<256000> SZBUFFFILE;
    int32_t LTYPEREC = 0;
    int32_t LSTYLE01 = 0, LSTYLE02 = 0, LSTYLE03 = 0, LSTYLE04 = 0; // 2 positive, 3 negative
};
TQ_RECORD(tq407Item, TQ_FIELD(STR), TQ_FIELD(LEVEL), TQ_FIELD(STR1), TQ_FIELD(SZDATE),
          TQ_FIELD(SZSTR2), TQ_LTEXT(SZRESULT), TQ_FIELD(SZOKUD), TQ_FIELD(SZRNKO),
          TQ_FIELD(ID_SENT), TQ_FIELD(CODE), TQ_FIELD(FOK), TQ_FIELD(SZFNTR), TQ_LTEXT(SZBUFFFILE),
          TQ_FIELD(LTYPEREC), TQ_FIELD(LSTYLE01), TQ_FIELD(LSTYLE02), TQ_FIELD(LSTYLE03),
          TQ_FIELD(LSTYLE04))

// The records a receipt table holds (RecId 1 to 64).
constexpr int k407Records = 64;

struct tq407ErrRec {
    cstring<13> RECID, KOD_ERR;
    cstring<255> NAM_ERR;
};

// An NI receipt (a message or an archive not accepted); ERRINC names the attachment in ES.
struct G407P_NI {
    cstring<13> BIK;
    cstring<128> ES;
    cstring<18> SIZE_ES;
    cstring<13> DATE_ES, TIME_ES;
    int32_t LDATE_ES = 0, LTIME_ES = 0;
    cstring<9> NREC;
    std::array<tq407ErrRec, k407Records> GERR_REC{};
    cstring<13> DATE_KVIT, TIME_KVIT;
    int32_t LDATE_KVIT = 0, LTIME_KVIT = 0;
    cstring<255> OPER;
    cstring<64> TEL_OPER;
    int32_t NOUTSIDE = 0; // record values dropped: RecId outside 1..64 or before any RecId
};

struct tq407FvRec {
    cstring<9> RECID;
    cstring<128> NAME_FV;
    cstring<9> SIZE_FV;
    cstring<13> DATE_FV, TIME_FV;
    cstring<5> REZ_FV;
    cstring<31> SZREZ_FV;
    int32_t FOK = 0;
};

// A PI or PIFM receipt (the message, or the transport archive, and its attachments).
struct G407P_PI {
    cstring<13> BIK;
    cstring<128> ES;
    cstring<18> SIZE_ES;
    cstring<13> DATE_ES, TIME_ES;
    int32_t LDATE_ES = 0, LTIME_ES = 0;
    cstring<4> REZ_ES;
    cstring<31> SZREZ_ES;
    cstring<13> DATE_REZ;
    int32_t FOK = 0;
    cstring<9> NREC;
    std::array<tq407FvRec, k407Records> GERR_FV_REC{};
    cstring<13> DATE_KVIT, TIME_KVIT;
    int32_t LDATE_KVIT = 0, LTIME_KVIT = 0;
    cstring<255> OPER;
    cstring<64> TEL_OPER;
    int32_t NOUTSIDE = 0;
};

// An entry of the message window's list handed to the transport run: level 1 a message folder
// (STR its name, DESC the output folder of its transport files), levels 2 and 3 the message
// file (with its request) and its attachments.
struct QF407P {
    int32_t LEVEL = 0;
    std::string STR, DESC, FULLFN;
    int32_t LFILEDATE = 0, LFILETIME = 0, LFILESIZE = 0, LCTRLSUM = 0;
    std::string OKUD, RNKO, DTMO, DTMF;
    G407P_DI DI;
};

class cEXD_407P : public ExdObject, public ExdIntakeHandler {
public:
    // The receipt run's move (form type 21, item by item) and completion.
    int mIntakeMoveItem(int32_t formType, Queue<QAR>& qAr, std::size_t pos,
                        Queue<QKVT>& qKVT) override;
    int mIntakeParse(int32_t formType, Queue<QKVT>& qKVT, Queue<tqKvtTransfer>& transfers,
                     int32_t print, Queue<QAR>& qAr) override;
    // The bound lines of a notice (SZTIED "1") or a receipt ("2") merged into the receipt
    // entries of their sent records, each with its status. 0.
    int mMove_qAr_qKVT_FSFM_407P(Queue<QAR>& qAr, std::size_t pos, Queue<QKVT>& qKVT);
    // The entries of form type 21 completed: 0, or -2 when their form is not in the forms list.
    int mParseKVT_FSFM_407P(Queue<QKVT>& qKVT, Queue<tqKvtTransfer>& moves, int32_t print);
    // The report folder of a transport archive name ("DIFM_..."): 0, or -1 (the operator told,
    // the folder empty) when the name is not one.
    int m407P_GetSavePath_on_AFN(std::string_view name, std::string& folder);
    // The marked blocks of a text written as files of the folder, none over an existing one:
    // 0, or -1 when one was not written.
    int mWriteMarkedFiles(std::string_view folder, std::string_view text);
    // Notices of the Bank of Russia office on the bank's transport archives (archive type 18),
    // bound to the message and attachment records of the archive's group file. 0.
    int mScanKVT_ARJ_onType_FSFM_407P_Uv(ExdIntakeService& in, QAR& e, const Queue<qArjList>& list);
    // The message file into its group, cleared first: 0; -1 when it cannot be read.
    // The message file: every value held to its field and format (dates, times, the BIK, the
    // INN with its check digits, sizes), a field given once (an attachment's once per
    // attachment); attachments past 64 are told in a box and left out. 0; -1 for a file not read or
    // not XML; kReceiptBadValue for a value refused (the group cleared but its name, the
    // refusal in `why` when given).
    int m407p_ParseDI(std::string_view path, G407P_DI& g, std::string* why = nullptr);
    // The order text kept in the receipt journal into the message group, cleared first. 0.
    int mF407P_ParseOrderText(std::string_view text, G407P_DI& g);
    // The text of an attachment kind; an unknown code leaves `text` as it was.
    static void mF407P_GetKindText(std::string_view code, std::string& text);
    // Receipt archives (type 19) and containers of them (type 46) read into the entry's items:
    // 0; -1 when a container's member cannot be unpacked.
    int mScanKVT_ARJ_onType_FSFM_407P(ExdIntakeService& in, QAR& e, const Queue<qArjList>& list);
    int mScanKVT_ARJ_onType_FSFM_407P_ForSend(ExdIntakeService& in, QAR& e, const Queue<qArjList>& list);
    // The receipt readers: the group cleared, then filled from the XML. 0; -1 no XML.
    // The receipts of the service: every value held to its field and format (dates, times, the
    // BIK, counts), a field given once (a record's once per record). 0; -1 for a text that is
    // no XML; kReceiptBadValue for a value refused (the group cleared, the refusal in `why`).
    int mF407P_ParseNI(std::string_view text, G407P_NI& g, std::string* why = nullptr);
    int mF407P_ParseErrInc(std::string_view text, G407P_NI& g, std::string* why = nullptr);
    int mF407P_ParsePI(std::string_view text, G407P_PI& g, std::string* why = nullptr);
    // A message or attachment file name into the key of its sent record; false when the name is
    // of neither kind (nothing is written then).
    bool mF407P_GetOKUD(std::string_view name, std::string& rnko, std::string& dtmo,
                        std::string& okud);
    // A transport archive or notice name into OKUD, RNKO, DTMO; false when it is neither.
    bool mF407P_ParseDIFMName(std::string_view name, std::string& okud, std::string& rnko,
                              std::string& dtmo);
    // A member of the archive held in `archive` unpacked: 0, or the reader's code.
    static int unpackFrom(ExdIntakeService& in, std::string& archive, const qArjList& m,
                          std::string& out);
    // OKUD upper-cased, the list sorted by it.
    static void mUpperSortSentQueue(Queue<ZN_EXDSent>& q);
    // The message window of a form (form type 21); returns when it closes. 0.
    int mF407P_FormRunWindow(int32_t formId);
    // The direction a message folder's code (characters 28-30) names.
    static std::string mF407P_Direction(std::string_view folder);
    // The pages of the sending order of a message, printed at `date` and `time`.
    static report::Report mF407P_OrderReport(const G407P_DI& g, int32_t date, int32_t time);
    // The sending order of a message after the print options: shown in the preview. 0.
    int mF407P_PrintOrder(const G407P_DI& g);
    // The archive folder of a report date: the 407-P archive path + yyyy\\mm\\dd\\.
    std::string mF407P_GetArhPath(int32_t date);
    // The messages of the list signed, packed into volumes, encrypted, signed again and written
    // as "FSFM407P" transport files; each message journaled and its sources moved once its
    // files are out. 0 done (or a transport file still waiting), -1 signing, encryption, the
    // archiver or the memory archive failed, -2 a volume unread or a transport file unwritten.
    int mF407P_MakeTransport(Queue<tqRunMsg>& trace, const std::vector<QF407P>& input, int32_t date,
                             int32_t formId);

private:
    // A container's archives add to one entry: their items and texts are kept together.
    bool keep_ = false;
    std::string summary_;
};

} // namespace tq
