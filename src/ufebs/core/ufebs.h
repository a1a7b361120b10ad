// cUFEBC: the UFEBS object. It holds one business day of Bank of Russia messages, the UFEBS
// settings and logs, and is the toolbox every ED type uses: the XML writer and the shared
// element writers, the tag-reader protocol with the shared element readers, the path masks,
// the account key, the bank directory and the code lookups.
//
// One master object lives for the whole run (gUFEBC); the workplace adds one object per
// loaded day (PQUFEBC). Each object is used by one thread at a time: an operation that walks
// or changes its lists (a load, a dispatch, a send, a window action) holds ownerLock() for its
// whole run.
#pragma once

#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "ufebs/core/code_index.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/isvk_connection.h"
#include "ufebs/core/ufebs_blocks.h"
#include "ufebs/core/ufebs_codes.h"
#include "ufebs/core/ufebs_day.h"
#include "ufebs/core/ufebs_info_rows.h"
#include "ufebs/core/ufebs_log.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

class tqXML;
class cXML;
class IsvkFacade;
class UfebsHooks;
class cUFEBC;
class cED_Tree;
class cED5xx;
struct WorkplaceLists;
struct DateTime;

// The bank directory (PQBANKRF).
struct tqBankRF {
    cstring<31> SZBIC;
    cstring<255> SZNAME;
    cstring<31> SZCC;
    cstring<31> SZNAMEN;
    cstring<3> SZTNP;
    cstring<64> SZNNP;
    cstring<64> SZTELEF;
    cstring<11> SZREGN;
    cstring<12> SZRKC;
};
TQ_RECORD(tqBankRF, TQ_FIELD(SZBIC).name("БИК"), TQ_FIELD(SZNAME).name("Название"), TQ_FIELD(SZCC),
          TQ_FIELD(SZNAMEN), TQ_FIELD(SZTNP), TQ_FIELD(SZNNP), TQ_FIELD(SZTELEF), TQ_FIELD(SZREGN),
          TQ_FIELD(SZRKC))

// A row of the day instances (PQUFEBC). The row owns its day's object, so the day instances
// go with the master object at the end of the run.
struct tqUfebcDay {
    std::shared_ptr<cUFEBC> PCUFEBC;
    int32_t LDATE = 0;
    int32_t ISTEST = 0;
    int32_t LSTATUS = 0;
};

// A row of a pick list of codes.
struct tqPickCode {
    cstring<12> SZCODE;
    cstring<255> SZTEXT;
};

// The bank as a client of the Bank of Russia (section "CBR" of the settings file).
struct gClientInfo {
    cstring<2> BESP;
    cstring<12> BIKKO;
    cstring<12> BIKUBR;
    cstring<255> CLIENTNAME;
    cstring<3> CLIENTTYPE;
    cstring<21> CORRACCOUNT;
    cstring<12> UIS;
};

class cUFEBC {
public:
    cUFEBC();
    ~cUFEBC();
    cUFEBC(const cUFEBC&) = delete;
    cUFEBC& operator=(const cUFEBC&) = delete;

    // ---- Object ------------------------------------------------------------------------------
    // Runs once per object (later calls return 0 at once, from any thread). Returns 0.
    int mInit();
    // The transport-server facade for the encryption kind "2": made from the registered maker
    // with the settings file when none is set, and told the bank's BIC (`flag` is the
    // contour the caller works in; the client reads its own settings). Returns 0.
    int mCreateISVK(int32_t flag = 0);
    // Lets the facade go (the one this object made is freed, its connection closed with it) and
    // leaves PCISVK empty. Returns 0.
    int mKillISVK();
    // Command 17: the transport-server client's trace lines go to `sink`, which the keeper of
    // this object's trace and error lists gives: the client may trace on a thread of its own,
    // so the sink hands each line over to the lists' thread, where mAddSvkTrace takes it in.
    // A facade made later gets the same sink. An empty sink lets go only when `keeper` is the
    // one that set the current sink. 0, or -1 when there is no facade that traces.
    using SvkTraceSink = std::function<void(const tqUfebsLog& line)>;
    int mSetSvkTrace(SvkTraceSink sink, const void* keeper);
    // One line of the client: into the trace list, and into the error list when its level is
    // not 0 (date, time, level and text as the client wrote them).
    void mAddSvkTrace(const tqUfebsLog& line);
    // Held by every operation that walks or changes the object's lists.
    std::recursive_mutex& ownerLock() { return owner_; }
    // The trace and error lists. Each line added, each read and each clearing holds a lock of
    // the lists' own for that moment only (never the object's lock, never while waiting for
    // anything), so threads add lines while another reads.
    enum class LogList { Trace, Errors, XmlTrace, XmlErrors };
    // A copy of a list as it stands, from the line after the first `from` on.
    std::vector<tqUfebsLog> logLines(LogList which, std::size_t from = 0);
    std::size_t logRecords(LogList which);
    // Empties the four lists.
    void clearLogs();
    // mInit, then the workplace's main window with the frame's UFEBS-only flag;
    // UFEBS_NOT_AVAILABLE while no workplace is installed (ufebs_workplace.h).
    int mOpenWorkplace(int onlyUfebs);
    int mFillListCodes();
    int mFillEDTypes();
    int mFillDepositOpKinds();
    // The day list of a registered type (nullptr when the type is not registered).
    EdDayList* PQ(std::string_view typeName);
    EdDayList* PQ(int number);
    template <class T> std::vector<T>* PQof(std::string_view typeName) {
        auto* l = dynamic_cast<EdDayListOf<T>*>(PQ(typeName));
        return l ? &l->items : nullptr;
    }
    // Clears every registered type's day list, in the registry's order.
    void clearDayLists();

    // ---- Settings ----------------------------------------------------------------------------
    int mReadWriteINI(int flag);
    int mReadINI();
    int mWriteINI();
    int mReadKonvaRegistry(int variant);
    int mSelectAstraSVK();
    int mGetAstraSVK(std::string& folder, std::string& code);

    // ---- XML writer; every operation appends to a buffer that grows ---------------------------
    int mED_Begin(std::string& buf, int level, char* xmlns, std::size_t xmlnsCap,
                  std::string_view name);
    int mED_Attr_Str(std::string& buf, int force, std::string_view value, std::string_view name);
    int mED_Attr_Long(std::string& buf, int force, int64_t value, std::string_view name);
    int mED_Attr_Sum(std::string& buf, int force, const edsum& value, std::string_view name);
    int mED_Attr_Date(std::string& buf, int force, int32_t date, std::string_view name);
    int mED_Attr_Time(std::string& buf, int force, int32_t time, std::string_view name);
    int mED_TagClose(std::string& buf);
    int mED_ChildBegin(std::string& buf, int level, std::string_view name);
    int mED_ChildEndEmpty(std::string& buf, std::string_view name);
    int mED_ChildEnd(std::string& buf, int level, std::string_view name);
    int mED_Str(std::string& buf, int level, int force, std::string_view text,
                std::string_view name);
    int mED_End(std::string& buf, std::string_view name);
    int mED_XMLDecl(std::string& buf);
    int mED_SigValue(std::string& buf, gSigValue& sig, int level);
    // Escaping of every character the writer must escape (no entity is kept as it stands).
    static std::string escapeAttr(std::string_view v);
    static std::string escapeText(std::string_view v);

    // ---- Shared element writers; the block starts at level + 2 --------------------------------
    int mED_SettleNotLater(const gSettleNotLater& g, int level, std::string& buf);
    int mED_SettleNotEarlier(const gSettleNotEarlier& g, int level, std::string& buf);
    int mED_SettlementCondition(const gSettlementCondition& g, int level, std::string& buf);
    int mED_LiquidityReservation(const gLiquidityReservation& g, int level, std::string& buf);
    int mED_IndirectParticipantInfo(const gIndirectParticipantInfo& g, int level, std::string& buf);
    int mED_PayerPayee(const gParty& g, int level, std::string& buf, std::string_view name);
    int mED_Bank(const gBank& g, int level, std::string& buf);
    int mED_DepartmentalInfo(const gDepartmentalInfo& g, int level, std::string& buf);
    int mED_RefBlock(const gEDRef& g, int level, std::string& buf, std::string_view name);
    int mED_EDRefID(const gEDRef& g, int level, std::string& buf);
    int mED_InitialPacketED(const gEDRef& g, int level, std::string& buf);
    int mED_OriginalEPD(const gEDRef& g, int level, std::string& buf);
    int mED_InitialED(const gEDRef& g, int level, std::string& buf);
    int mED_Session(const gSession& g, int level, std::string& buf);
    int mED_ProcessingDetails(const gProcessingDetails& g, int level, std::string& buf);
    int mED_AccDoc(const gAccDoc& g, int level, std::string& buf);
    int mED_RelatedDoc(const gRelatedDoc& g, int level, std::string& buf);
    int mED_PartyOrd(const gPartyOrd& g, int level, std::string& buf, std::string_view name);
    int mED_FreeFields(const gFreeFields& g, int level, std::string& buf);
    int mED_PartialPayt(const gPartialPayt& g, int level, std::string& buf);
    // Starts a payment packet at level 0 (the buffer is replaced); the namespace becomes ours.
    int mED_PacketEPDHeader(gPacket& g, std::string& buf);
    int32_t mCreateZK(std::string_view text, std::string& code);
    int32_t mGetProfileVZ();
    int32_t mCreateED244File(const void* answer, std::string_view text);

    // ---- Tag-reader protocol and logs -------------------------------------------------------
    int mXML_Trace(std::string_view name, int threshold);
    int mXML_Log(int level, std::string_view text);
    int mXML_LogStr(std::string_view text, int level);
    int mLog(int level, std::string_view text);
    int mTrace(std::string_view text, int level);
    int mXML_ClearLog();
    int mXML_AddError(std::string_view element, int kind, std::string_view tag);
    int mXML_DeformatDateTime(std::string_view text, int32_t& date, int32_t& time);
    int32_t mDeformatDT(std::string_view text, int kind);
    // From the current entry `from` (included) forward; 0 at the end of the queue.
    std::size_t mXML_FindTag(std::string_view name, const tqXML& q, std::size_t from);
    int mGetFileNameFromText(std::string_view text, char* name, std::size_t cap);

    // Shared element readers: (group, queue, position) -> 0, -1, -2.
    int mXML_gAccDoc(gAccDoc& g, tqXML& q, std::size_t& pos);
    int mXML_gInitialAccDoc(gAccDoc& g, tqXML& q, std::size_t& pos);
    int mXML_gPayer(gParty& g, tqXML& q, std::size_t& pos);
    int mXML_gPayee(gParty& g, tqXML& q, std::size_t& pos);
    int mXML_gPayerBrf(gParty& g, tqXML& q, std::size_t& pos);
    int mXML_gPayeeBrf(gParty& g, tqXML& q, std::size_t& pos);
    int mXML_gBank(gBank& g, tqXML& q, std::size_t& pos);
    int mXML_gDepartmentalInfo(gDepartmentalInfo& g, tqXML& q, std::size_t& pos);
    int mXML_gSession(gSession& g, tqXML& q, std::size_t& pos);
    int mXML_gProcessingDetails(gProcessingDetails& g, tqXML& q, std::size_t& pos);
    int mXML_gEDRefAttrs(gEDRef& g, tqXML& q, std::size_t& pos, const char* name);
    int mXML_gOriginalEPD(gEDRef& g, tqXML& q, std::size_t& pos);
    int mXML_gEDRefID(gEDRef& g, tqXML& q, std::size_t& pos);
    int mXML_gInitialED(gEDRef& g, tqXML& q, std::size_t& pos);
    // The references "RefED273" and "RefPacketEID" of an answer to an ED273 or a packet.
    int mXML_gRefED273(gEDRef& g, tqXML& q, std::size_t& pos);
    int mXML_gRefPacketEID(gEDRef& g, tqXML& q, std::size_t& pos);
    int mXML_gSigValue(gSigValue& g, tqXML& q, std::size_t& pos);
    int mXML_gSigValueStr(char* text, std::size_t cap, tqXML& q, std::size_t& pos);
    int mXML_gAccDocAddInfo(gAccDocAddInfo& g, tqXML& q, std::size_t& pos);

    // ---- Shared element readers ----------------------------------------------------------------
    int mXML_gSettlementCondition(gSettlementCondition& g, tqXML& q, std::size_t& pos);
    int mXML_gLiquidityReservation(gLiquidityReservation& g, tqXML& q, std::size_t& pos);
    int mXML_gCoverFundsSchemeParameters(gCoverFunds& g, tqXML& q, std::size_t& pos);
    int mXML_gCoverSum(gCoverSum& g, tqXML& q, std::size_t& pos);
    int mXML_gRCPSchemeParameters(gRCPScheme& g, tqXML& q, std::size_t& pos);
    int mXML_gSettleNotLater(gSettleNotLater& g, tqXML& q, std::size_t& pos);
    int mXML_gSettleNotEarlier(gSettleNotEarlier& g, tqXML& q, std::size_t& pos);
    int mXML_gPartialPaymentInfo(gPartialPaymentInfo& g, tqXML& q, std::size_t& pos);
    int mXML_gCancellationDetails(gCancellationDetails& g, tqXML& q, std::size_t& pos);
    int mXML_gUnsatisfiedConditions(gUnsatisfiedConditions& g, tqXML& q, std::size_t& pos);
    int mXML_gIndirectParticipantInfo(gIndirectParticipantInfo& g, tqXML& q, std::size_t& pos);
    int mXML_gTimeFromTo(gTimeFromTo& g, tqXML& q, std::size_t& pos);
    int mDeformatDateTimeZ(std::string_view text, int32_t& date, int32_t& time);
    int mGetPaytKindText(std::string& out, std::string_view code);

    // ---- EDInfo, TransInfo, PartInfo, EDRequisiteList ---------------------------------------
    int mXML_gEDInfo(tqEDInfo& r, int32_t fileId, std::size_t& pos, tqXML& q);
    int mXML_gTransInfo(tqTransInfo& r, std::size_t& pos, tqXML& q);
    int mXML_gPartInfo(gPartInfo& g, std::size_t& pos, tqXML& q);
    int mXML_gEDRequisiteList(tqEDRequisiteList& r, tqXML& q, std::size_t& pos, int32_t fileId);

    // ---- Sub-block readers of ED243, ED244 and EDCopy ----------------------------------------
    int mXML_gED243RequestInfo(gEDDefineRequestInfo& g, tqXML& q, std::size_t& pos);
    int mXML_gFieldQueryMask(gFieldQueryMask& g, tqXML& q, std::size_t& pos);
    int mXML_gED244AnswerInfo(gEDDefineAnswerInfo& g, tqXML& q, std::size_t& pos);
    int mXML_gEDCopyBrf(tqEDCopyBrf& r, int32_t fileId, tqXML& q, std::size_t& pos);
    int mXML_gPartialPayt(gPartialPayt& g, tqXML& q, std::size_t& pos);
    int mXML_gEDCopy(tqEDCopy& r, int32_t fileId, tqXML& q, std::size_t& pos);
    int mEDCopy_SetCommon(tqEDCopy& r);

    // ---- Masks, entities, account key, bank directory ----------------------------------------
    int mMaskPath(std::string_view mask, std::string_view race, int32_t date, std::string& out);
    int mMaskPathAnyRace(std::string_view mask, int32_t date, std::string& out);
    int mXML_DecodeEntities(std::string& text);
    static std::string decodeEntities(std::string_view text);
    int32_t mCalcAccKey(std::string_view account, std::string_view bic, std::string& out);
    int32_t mLoadBankRF(int reload);

    // ---- Lookups -------------------------------------------------------------------------------
    int mGetCodeText(std::string_view list, std::string_view code, std::string& out);
    // The same text as a view, valid until the thread asks for a code's text again.
    std::string_view mCodeText(std::string_view list, std::string_view code);
    int mGetCodeTextByNo(std::string_view list, int number, std::string& out);
    int mGetCodeAttrText(std::string_view code, std::string& out);
    int mGetStatusCodeText(std::string_view code, std::string& out);
    int mGetGroupInquiryCodeText(std::string_view code, std::string& out);
    int mGetEDInquiryCodeText(std::string_view code, std::string& out);
    int mGetSystemCodeText(std::string_view code, std::string& out);
    int mGetErrorCodeText(std::string_view code, std::string& out);
    int mGetReportIDText(std::string_view code, std::string& out);
    int mGetStatusStateCodeText(std::string_view code, std::string& out);
    int mGetAbstractKindText(int kind, std::string& out);
    int mGetEDTypeText(std::string_view type, std::string& out);
    int mGetEDTypeTextByNo(int number, std::string& out);
    int mFillCodeList(Queue<tqPickCode>& pick, std::string_view list);
    // ---- View by reference -------------------------------------------------------------------
    // The message (author, date, number) of the day in its type's window (mode 0): 0, or -1
    // after "Запись не найдена в списке документов дня" when the day holds it nowhere.
    int mViewED_ByRef(std::string_view author, int32_t date, int32_t no);
    // Payments ED101-ED111 from the payment list, else from the copies; 0.
    int mViewEPD_ByRef(std::string_view author, int32_t date, int32_t no);
    // ED113 and ED114 from their list; nothing when absent; 0.
    int mViewED11x_ByRef(std::string_view author, int32_t date, int32_t no);
    // Payments held as copies inside statements: 0 shown, -1 not found (then, with fallback 0,
    // the day list is searched).
    int mViewEDCopy_ByRef(std::string_view author, int32_t date, int32_t no, int fallback);
    int mViewStub();
    // The message (author, date, number) of another day, shown by that day's object: -1 without
    // a day registry; otherwise the day is loaded (after asking) and viewed there; 0.
    int mViewED_ByRefOtherDay(std::string_view author, int32_t date, int32_t no);

    // ---- Workplace helpers (used by the readers and writers) ---------------------------------
    int mGetBankNameByBIC(std::string_view bic, std::string& out);
    // The bank directory's correspondent account of a BIC (trailing blanks removed): 1 found,
    // -1 not (`out` is then left as it was).
    int mGetCorrAccByBIC(std::string_view bic, std::string& out);
    // Name (as mGetBankNameByBIC), correspondent account, registration number and
    // settlement-centre BIC of a BIC: 1 found; -1 not, with an empty name and the others left
    // as they were.
    int mGetBankInfoByBIC(std::string_view bic, std::string& name, std::string& corrAcc,
                          std::string& regn, std::string& rkc);
    // The bank's SWIFT BIC as the transport client has it (command 33) into `out`: 0; without a
    // client "pcISVK is null" is shown and `out` stays as it was (-1).
    int mGetOurSWIFTBIC(std::string& out);
    static int mStripCRLF(std::string& text);
    static std::string mSum2Str(const edsum& sum);
    int32_t mBase64Decode(std::string_view text, std::string& out);
    int mCalcTimeShift();
    // Local minus UTC of two readings of the same moment, as a time of day (+1 hundredth).
    static int32_t timeShiftOf(const DateTime& loc, const DateTime& utc);
    int mShiftTime(int32_t& time);
    int mISOTime2Local(std::string_view iso, int32_t& date, int32_t& time);
    // The core system's documents of a payment register through the installed hooks; 0 after
    // a message when none are installed.
    int mABS_GetReestrDocs(int32_t date, std::string_view number, void* docs);

    // ---- The day base (10.102, 9.113, 10.124) ----------------------------------------------
    // Registers an ED in the day list of `at` under its file: 0 new (registered), -1 already
    // there. A payment is looked for among the day's payments only (another message with its
    // key, its own packet's header included, is no repeat of it); a repeat of one of the seven
    // payment types with the same content (`msg`, the message as read; without it the content
    // counts as the same) is registered again as a copy without a log line, a repeat whose
    // content differs is a level 8 line naming both files; any other repeat a level 8 line.
    // Without a day list in `at` every ED counts as new.
    int mXML_CheckUniqueED(const EdLoadContext& at, std::string_view author, int32_t date,
                           std::string_view type, std::string_view typeText, int32_t no,
                           const EdAny* msg = nullptr);
    // 1 when the date is the loaded day (not later than it); otherwise 0 after a level 2 line.
    int mCheckEDDate(std::string_view caller, int32_t date);
    int mCheckEDDateNotLater(std::string_view caller, int32_t date);
    // The ID of the first file whose path is `path`; 0 none.
    int32_t mGetFileID(std::string_view path);
    // The row of the day's file with this ID (nullptr when absent).
    tqDayFile* dayFile(int32_t id);
    // The styles (and error flag) of a file's row; nothing without a row.
    int mSetFileRowState(tqDayFile* file, int style, int error);
    int mSetFileRowStyle(tqDayFile* file, int style);
    // Counts a message of a type in PQLISTED (names cut to six characters), and in the counts
    // of its file when there is one; `times` messages of it at once (a packet's run of one type).
    int mCountEDType(std::string_view type, tqDayFile* file = nullptr, int32_t times = 1);
    // One more message of a type passed over as unhandled (ISSKIPPED of its PQLISTED row).
    int mSkipEDType(std::string_view type, tqDayFile* file = nullptr);

    // ---- Fields ----------------------------------------------------------------------------
    uint8_t INITED = 0;
    cstring<255> INIFILE;
    int32_t LDATE = 0;
    int32_t LTIMESHIFT = 0;
    int32_t LTRACELEVEL = 0;
    int32_t FSVK_TEST = 0;
    int32_t FSKIPWBOTH = 0; // handed to the transport-server facade when the workplace starts it
    int32_t FED243_V2 = 0;
    // A view-only workplace (key "fViewMode"): no ED243 or ED244 is made from a document.
    int32_t FVIEWMODE = 0;
    int32_t ID_CERT = 0;
    int32_t MAXRACE = 0;
    cstring<64> SZRACE; // the day's settlement cycles already used ("1,2")
    // Free message numbers of the day: to the territorial office, to the processing centre.
    int32_t LMINEDNO_TU = 0, LMAXEDNO_TU = 0, LMINEDNO_COS = 0, LMAXEDNO_COS = 0;
    // The workplace's lists of this day object (fraud base, PNU, participants, numbers handed
    // out); made by the workplace on first use.
    std::shared_ptr<WorkplaceLists> PWORKPLACE;
    cstring<255> SZCURRFILE; // the file being read (set by the transfer): named in error lines
    cstring<255> SZCURRPATH;
    cstring<31> PICACC;
    cstring<12> SZUISSED;
    cstring<12> SZUISCOS;
    IsvkFacade* PCISVK = nullptr; // started on initialisation when a maker is registered
    std::unique_ptr<cXML> PCXML;

    // Settings.
    int32_t FCOPY2ABS = 0, FCOPY2ABS_TEST = 0, FDOS = 0, FSPFS = 0;
    cstring<255> SZPATHCOPY2ABS, SZPATHCOPY2DBO, SZPATHCOPY2ABS_TEST, SZMASKFILERNP, SZMASKFILEBESP,
        SZMASKFILEED, SZMASKFILERNP_TEST, SZMASKFILEBESP_TEST, SZMASKFILEED_TEST, SZPATHMASK,
        SZPATHMASK_SVK_TEST, SZFILEMASK, SZBANKRF, SZPNUPATH, SZRUNLOADINABSXML,
        SZRUNLOADINABSXML_TEST, SZUARMCONFIG, SZASTRAKBRPATH, SZASTRASVKPATH, SZASTRASVKPATH_TEST,
        SZASTRASVKPATH_PROM, SZASTRAKBR_CMD_R, SZANTIDROPPATH;
    // The decoder of route "3" and the transport client (keys "CBR3Program", "TRS3Program");
    // empty: AstraKBR.exe in SZASTRAKBRPATH, AstraC.exe in SZASTRASVKPATH.
    cstring<255> SZCBR3PROGRAM, SZTRS3PROGRAM;
    // Outgoing messages: the next one is created without its preview window (set by a caller
    // for one call; the creation clears it), and the client group of section "CBR".
    int32_t FENCENV_SKIPPREVIEW = 0;
    gClientInfo GCLIENTINFO;
    cstring<64> SZASTRASVKCODE, SZASTRASVKCODE_TEST, SZASTRASVKCODE_PROM, SZASTRASVKCODE_SPFS_TEST,
        SZASTRASVKCODE_SPFS_PROM, SZSED_DEP_NUM, SZSED_CR_NUM;
    int32_t LSED_DEP_DATE = 0, LSED_CR_DATE = 0;
    cstring<31> SZTABSED; // the SED tab's title as the workplace window opened
    cstring<3> SZCBR_APP, SZTRS_APP;
    cstring<31> SZBIC, SZCORRACC, SZSWIFTBIC, SZNOSTROACC;
    std::map<std::string, std::string> PQKONVA_REG; // the client's registry values by name

    // The day (10.102, 9.113, 9.121, 10.124).
    cstring<31> SZCODE;        // the bank's own participant code (UIS), from its BIC
    cstring<11> SZCODE_MAIN;   // the bank's main and second participant codes: settings,
    cstring<11> SZCODE_SECOND; // empty by default
    int32_t FLOADSOFT = 0;
    int32_t LLASTFILEID = 0;   // the last file ID given: IDs of the day are never reused
    edsum SUM[5];              // the day's totals from the ED211 statements
    cstring<31> SZCORRACC_OLD; // the bank's former account number (a setting, empty)
    int32_t FSKIP_SPR = 0;
    int32_t FHANDLEINFILES_SILENT = 0;
    cstring<255> SZHANDLEINFILES_ERROR;
    std::unique_ptr<EdDayIndex> PQED;
    std::unique_ptr<Queue<tqDayFile>> PQFILES;
    std::unique_ptr<Queue<tqListED>> PQLISTED;
    std::unique_ptr<Queue<gPacket>> PQPEPD;
    std::unique_ptr<Queue<tqED1__>> PQED1__, PQED11_;
    std::unique_ptr<Queue<tqED2>> PQED2;
    std::unique_ptr<Queue<tqEDInfo>> PQEDINFO;
    std::unique_ptr<Queue<tqTransInfo>> PQTRANSINFO;
    std::unique_ptr<Queue<gEnvelope>> PQENVELOPE;
    std::unique_ptr<tqXML> PQXML; // the day's parsed tags, kept for the soft refresh

    // Lists. Any thread working on the object adds to the four trace and error lists (mLog,
    // mXML_Log, mAddSvkTrace): where another thread may be at work, read and clear them through
    // logLines(), logRecords() and clearLogs().
    std::unique_ptr<Queue<tqUfebsLog>> PQTRACE, PQERROR, PQXMLTRACE, PQXMLERROR;
    std::unique_ptr<Queue<tqBankRF>> PQBANKRF;
    std::unique_ptr<Queue<tqListCode>> PQLISTCODE;
    CodeIndex codeIndex_; // PQLISTCODE by list and code, for mGetCodeText
    std::unique_ptr<Queue<tqEDType>> PQEDTYPE;
    std::unique_ptr<Queue<tqDepositOpKind>> PQDEPOSITOPKIND_F, PQDEPOSITOPKIND_A;
    std::unique_ptr<Queue<tqUfebcDay>> PQUFEBC;
    std::unique_ptr<Queue<tqEDCopy>> PQEDCOPY; // payments held as copies inside statements
    std::unique_ptr<Queue<tqEDCopyBrf>> PQEDCOPYBRF;
    // The workplace's day tree of this object and the lists shown beside it (made by the
    // workplace on first use; empty without one).
    std::shared_ptr<cED_Tree> PCED_TREE;
    // The workplace's cash tab and its "7xx8xx" tab, rebuilt from the day by their fillers.
    std::vector<tqCashRow> PQCASH;
    std::vector<tq8Row> PQ8;
    // The "СПФС" tab: the day's financial messages (rows of the same layout).
    std::vector<tq8Row> PQCOS;
    std::unique_ptr<Queue<tqStopBESP>> PQSTOPBESP; // the stop list, in file identifier order
    // The financial-messaging object of this object, made on initialisation by the maker the
    // financial library registers (null without one).
    std::shared_ptr<cED5xx> PCED5XX;

    // The transport server's connection, as the workplace follows it.
    int32_t ID_CONNECTION = 0;
    int32_t LCONNECTSTATUS = 0; // 0 not connected
    cstring<81> SZCONNECTSTATUS;
    SvkLinkObserver* PWINDOW = nullptr; // the workplace's view of the connection
    gCB_SVK GCB_SVK;
    std::unique_ptr<Queue<tqSvkConnection>> PQCONNECTIONS;

private:
    int viewByRef(std::string_view author, int32_t date, int32_t no, bool chained);
    int viewPaymentByRef(std::string_view author, int32_t date, int32_t no);
    void appendLog(Queue<tqUfebsLog>& trace, Queue<tqUfebsLog>* errors, int level,
                   std::string_view text);
    std::once_flag initOnce_;
    // Set once mInit's work is done: a call after that asks no once-flag.
    std::atomic<bool> initDone_{false};
    std::shared_ptr<IsvkFacade> ownIsvk_; // the facade this object made (PCISVK)
    SvkTraceSink svkTrace_;               // command 17's sink, handed to every new facade
    const void* svkTraceKeeper_ = nullptr;
    Queue<tqUfebsLog>* logList(LogList which) const;
    std::recursive_mutex owner_;
    std::mutex log_; // guards the trace and error lists
    std::map<std::string, std::unique_ptr<EdDayList>, std::less<>> dayLists_;
};

// The master object.
extern cUFEBC gUFEBC;

// How a UFEBS object gets its financial-messaging object: the financial library registers the
// maker once at start-up. Returns the previous maker.
using Ed5xxMaker = std::shared_ptr<cED5xx> (*)(cUFEBC& u);
Ed5xxMaker setEd5xxMaker(Ed5xxMaker maker);
Ed5xxMaker ed5xxMaker();

} // namespace tq
