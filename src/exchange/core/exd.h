// cEXD: the exchange object. One instance exists for the whole program (gEXD, owned by the
// shell); every exchange window and regulator handler reaches the workstation settings, the
// utility objects and the journal through it.
//
// Start-up gives the object only what the frame and the command line decide (the settings
// file and the automatic-recognition start); everything else is created by mInit on first use.
//
// The journal: eight data files, one handle each for the whole process, opened on first use.
// Every journal operation runs whole under the one journal lock; message boxes an operation
// raises are shown after the lock is released, so no box is ever up while the journal is held.
#pragma once

#include "exchange/core/exd_io_service.h"
#include "exchange/core/exd_lists.h"
#include "exchange/core/exd_object.h"
#include "exchange/core/exd_records.h"
#include "exchange/core/exd_settings_fields.h"
#include "exchange/core/exd_settings_handler.h"
#include "exchange/core/journal_records_fwd.h"
#include "platform/fixed_text.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace tq {

namespace fs {
class File;
}
namespace report {
struct Report;
}
template <class T> class Queue;
class ExdArjWriter;
class ExdCrypto;
class ExdEngine;
class ExdIsvk;
class ExdList;
class ExdOdbc;
class ExdWindows;
class ExdZip;
class ExdIntakeService;
struct G407P_DI;
struct QAR;
struct QKVT;
struct tqDerNode;
class tcIO;
class cGRP;
class cQUE;
class cXML;
class cCrypt32;
class cDER;
class cEXD_Signatura;
class tcWBotho;
class StatusWindow;
class ExdJournal;
class ExdJournalDump;
class ExdModules;
class ExdServices;
struct ExdModule;
class ExdSentWindows;
struct ExdSentView;
struct tqFnsRasp;
struct tqFormFile;
struct tqFiles;
struct tqMailRequest;
struct tqMailRequestKind;
struct tqSecondReceiptEntry;
struct tqSelectFromList;

class cEXD : public ExdSettings {
public:
    cEXD();
    ~cEXD();
    cEXD(const cEXD&) = delete;
    cEXD& operator=(const cEXD&) = delete;

    // Runs once (later calls return 0 at once); safe from any thread. Returns 0.
    int mInit();

    // ---- Start-up fields ------------------------------------------------------------------
    uint8_t INITED = 0;
    int32_t DBATYPE = 0;
    cstring<256> INIFILE;   // the workstation settings file
    int32_t FAUTOPARSE = 0; // automatic recognition on at the main window's start
    int32_t FAUTOPARSE2 = 0;
    int32_t TAUTOPARSETIMEFROM = 0; // its time window (clock values; 0 = no limit)
    int32_t TAUTOPARSETIMEUNTIL = 0;
    cstring<256> PICACC; // display picture of 20-digit account numbers

    // ---- Run state ------------------------------------------------------------------------
    int32_t FXLS = 0;
    int32_t FLOG = 0; // LTIMER and SZLOGPATH are settings (ExdSettings)
    int32_t FWBOTHOERROR = 0;
    std::atomic<uint8_t> EMAILTHREAD{0}; // 1 while the mail agent runs (set from its thread too)

    // ---- Utility objects (created by mInit) ------------------------------------------------
    tcIO* PCIO = nullptr;
    cGRP* PCGRP = nullptr;
    cXML* PCXML = nullptr;
    cQUE* PCQUE = nullptr;
    // Cryptography objects: made by the engine's adapter over the cryptography library, which
    // registers `pfCryptoInit` at start-up; mInit calls it. The Verba-OW binding is made when
    // first needed (exdWBotho in exchange/engine/crypto/exd_crypto_impl.h). The adapter's
    // `pfCryptoKill` releases them when the object goes (see ~cEXD for the order).
    cCrypt32* PCCRYPT32 = nullptr;
    cDER* PCDER = nullptr;
    tcWBotho* PCWBOTHO = nullptr;
    static inline void (*pfCryptoInit)(cEXD&) = nullptr;
    static inline void (*pfCryptoKill)(cEXD&) = nullptr;
    // Signing and encryption services and the processing engine's services: a plain object
    // (every service "not available") when nothing is registered.
    ExdCrypto* PCCRYPTO = nullptr;
    ExdEngine* PCENGINE = nullptr;
    // The Signatura key-set profiles of the exchange half, made by mInitSignatura through the
    // makers the cryptography library registers (null until then, and when none are).
    cEXD_Signatura* PCEXD_SIGNATURA = nullptr;
    static inline void (*pfSignaturaInit)(cEXD&) = nullptr;
    static inline void (*pfSignaturaKill)(cEXD&) = nullptr;
    // 0; the profiles object is made and initialised when missing (mKillSignatura releases it).
    int mInitSignatura();
    int mKillSignatura();

    // ---- The settings handler (created by mInit; a plain object until registered) ---------
    ExdSettingsHandler* PCEXD_DEF = nullptr;

    // ---- Registration (the program, before the first mInit) --------------------------------
    void registerSettingsHandler(std::function<std::unique_ptr<ExdSettingsHandler>()> make);
    void registerCrypto(std::function<std::unique_ptr<ExdCrypto>()> make);
    void registerEngine(std::function<std::unique_ptr<ExdEngine>()> make);

    // ---- Modules and services (see exd_module.h) -------------------------------------------
    // A regulator module: its form types, step kinds, recognisers, handler and menu entries.
    void registerModule(ExdModule module);
    // What the registered modules provide; every dispatcher of the core asks it.
    ExdModules& modules();
    const ExdModules& modules() const;
    // A service of a lower-level subsystem, reached by its interface I (an ExdObject): made by
    // mInit (at once when registered later), null while nothing is registered for I.
    template <class I> void registerService(std::function<std::unique_ptr<I>()> make) {
        registerServiceObject(typeid(I), [m = std::move(make)]() -> std::unique_ptr<ExdObject> {
            return m ? m() : nullptr;
        });
    }
    template <class I> I* service() { return static_cast<I*>(serviceObject(typeid(I))); }
    void registerServiceObject(const std::type_info& iface,
                               std::function<std::unique_ptr<ExdObject>()> make);
    ExdObject* serviceObject(const std::type_info& iface);

    // ---- Shared lists ----------------------------------------------------------------------
    Queue<tqExdKey>* PQSIGNEXT = nullptr;
    Queue<tqExdKey>* PQCRYPTEXT = nullptr;
    Queue<tqDefStep>* PQDEFSTEPS = nullptr;
    Queue<tqStepKind>* PQSTEPS = nullptr;
    Queue<tqCode>* PQTYPE_GROUP = nullptr;
    Queue<tqFormType>* PQTYPE = nullptr;
    Queue<tqCode>* PQTYPEGF = nullptr;
    Queue<tqPeriod>* PQTYPEPERIOD = nullptr;
    Queue<tqAuto>* PQAUTO = nullptr;
    Queue<tqBranch>* PQBRANCH = nullptr;
    Queue<ZN_EXD_AF>* PQZN_EXD_AF = nullptr;

    // ---- Settings (section "EXD", loaded by the settings module) ----------------------------
    // The keyed fields are those of ExdSettings; these are read or set outside the key list.
    cstring<255> SZSAVEDIR, SZSAVEDIR_CURRFSFM; // work and archive folders
    // Verba-OW keys of the Bank of Russia exchange
    int32_t FUSEVDFORSIGN = 0, FVDCURR = 0;
    cstring<31> SZVDCURR_DISK;
    cstring<255> SZVDCURR_PATH;
    cstring<31> SZVD;
    // numbering
    cstring<31> SZNSEND;
    cstring<13> SZNSEND2;
    cstring<31> SZNUMFORMFORMAT, SZCODEFORMAT;
    cstring<255> SZLICPATH; // key generation
    // options
    int32_t FNEWES = 0, FUSEGZIP = 0, FUSEINTERNALARJ = 0, FPRINTWMFNOW = 0, FSKZI = 0;
    cstring<64> SZTRANSFER;
    // the six extension-export groups (FTSExt, FNSPSExt, FNS211Ext, FNSAccExt, FZ_115Ext,
    // FTSGTDExt)
    std::array<tqFtsExt, 6> GFTSEXT{};

    // ---- Current file (set by a step or a receipt handler; read by the template expander) ---
    cstring<31> SZSAVEDEXT;
    cstring<255> SZSELECTEDFILE;
    int32_t LSELECTEDFILE = 0;
    cstring<2> SZSELECTEDFILE6;
    cstring<255> SZFNSAVE, SZSAVEPATH, SZFULLNAME;
    int32_t SFDATE = 0, SFTIME = 0, SFSIZE = 0;

    // ---- Journal ---------------------------------------------------------------------------
    // Its eight data files, the journal lock and every operation on the records (ExdJournal,
    // exd_journal.h); made with the object, the files opened on first use.
    ExdJournal& journal() { return *journal_; }
    cstring<255> SZPATH; // data folder of the journal files

    // ---- Log -------------------------------------------------------------------------------
    std::atomic<int32_t> HLOG{0}; // 1 while the day's log file is open

    // ---- Settings access -------------------------------------------------------------------
    // Initialises the object, then has the settings handler read the catalogue.
    int mLoadSettings();
    int mSettingsWindow();
    // The settings file shown as text, edited and saved over the file; returns when the window
    // closes: 0.
    int mViewIniFile();
    int mFillStepKinds(int32_t flag);
    int mFill_qDefSteps(int32_t flag);
    int mGetIniValue(std::string_view key, std::string_view def, std::string_view description,
                     char* out, std::size_t size);
    std::string mGetIniValue(std::string_view key, std::string_view def,
                             std::string_view description = {});
    // 0 written (or already so), -1 the settings file could not be written.
    int mPutIniValue(std::string_view key, std::string_view value);

    // ---- Template tokens -------------------------------------------------------------------
    // Expands the tokens of the text in place (cut to size - 1). formRef: a form ID, 0 for no
    // form, -type for a form type without a form. flags: 1 automatic mode, 2 the XML send-to
    // folder. date: the report date (0: today). Returns 0.
    int mExpandTokens(char* text, std::size_t size, int32_t formRef, int32_t flags, int32_t date);
    std::string mExpandTokens(std::string_view text, int32_t formRef, int32_t flags, int32_t date,
                              std::size_t size = 255);
    // The same; `unknown` gets the first token (in capitals) that no rule knows, which the
    // text has lost. Paths and command lines are refused on it.
    std::string mExpandTokensStrict(std::string_view text, int32_t formRef, int32_t flags,
                                    int32_t date, std::string& unknown, std::size_t size = 255);

    // ---- Transport kinds and tools -----------------------------------------------------------
    struct TransportTab {
        bool known = false; // false: an unknown kind leaves the tab as it is
        std::string tabText;
        std::string commandLine; // the Astra command line, empty for the other kinds
        bool astraButton = false;
    };
    TransportTab mTransportTab() const;
    // The archiver program (setting "szArjProgram", default the system's arj).
    std::string mArjProgram();
    // Loads the settings and checks the outside tools; 0 when the archiver is there.
    int mCheckTools();
    // 1 and the facts of the one entry the path (wildcards allowed) matches; otherwise 0.
    int mGetFileInfo(std::string_view path, int32_t& date, int32_t& time, int32_t& size,
                     uint32_t& attrib);
    // The rights hook: 0 allows. This workstation keeps no rights.
    int mCheckAccess(std::string_view operation, std::string_view object);

    // ---- Account key, sent text, names, bank identity, run messages, periods ---------------
    // 0 when the account's control key is right, 1 when not; out gets the corrected account.
    int mCheckAccountKey(std::string_view account, std::string_view bic, char* out,
                         std::size_t size);
    int mSplitSentStr(std::string_view text, std::string* part1, std::string* part2,
                      std::string* part3, std::string* part4);
    static std::string mShortOrgName(std::string_view name);
    int mShortOrgName(std::string_view name, char* out, std::size_t size);
    enum class BankIdentity {
        NumFil,
        NumFil8,
        SlashNumFil,
        SlashNumFil4,
        SlashNumFilN,
        UnderNumFil
    };
    std::string mBankIdentity(BankIdentity shape) const;
    int mBankRegnNumFil(char* out, std::size_t size);
    int mBankRegnNumFil8(char* out, std::size_t size);
    int mBankRegnSlashNumFil(char* out, std::size_t size);
    int mBankRegnSlashNumFil4(char* out, std::size_t size);
    int mBankRegnSlashNumFilN(char* out, std::size_t size);
    int mBankRegnUnderNumFil(char* out, std::size_t size);
    int mOpenFormWindowByType(int32_t formId, int32_t formType);
    int mQLogC(Queue<tqRunMsg>& list, std::string_view text);
    int mQLog(Queue<tqRunMsg>& list, std::string_view text);
    static int32_t mGetPeriodDate(int32_t date, int32_t kind);
    int mGetFileDateTime(std::string_view path, int32_t& date, int32_t& time);

    // ---- Archive folders, date paths and file names -----------------------------------------
    int mRunFile2Arh(const Queue<tqFileOrder>& orders, Queue<tqRunMsg>& runLog);
    // folder + yyyy\mm\dd\ (expanded for the date); 0 and an empty path for an empty folder.
    int mGetDatePath(std::string& folder, int32_t date, std::string& path);
    int mGetDatePathRaw(std::string& folder, int32_t date, std::string& path);
    int mKVT_TestArcPath(std::string& out, int32_t formId, std::string_view dateText);
    // Gives a received receipt a unique ".kvt" name in its folder: 0, or -1.
    int mRenameToKVT(std::string_view fullName);
    int mGetFSFMArhMask(int32_t formId, std::string& out);
    static int mGetFSFMFileKind(std::string_view path);
    static int mCutQuoted(std::string& text);

    // ---- The run's file list ---------------------------------------------------------------
    // Signs, then encrypts, every file of the list that has contents and is not of kind 1 or 3
    // (parameters as the step's szParam1 and szParam2 lay them out). 0 done; -2 no signing
    // key, -3 signing failed, -4 no encryption key, -5 encryption failed.
    int mHandleList_ARJ_v2(std::string_view signParams, int32_t reportDate, int32_t formId,
                           Queue<tqRunFile>& list, std::string_view cryptParams);
    int mFree_qRunBuffers(Queue<tqRunFile>& list);
    // A stored ARJ archive in memory of every file of the list that has contents: 0, or -2
    // when no archive came out.
    int mArchiveListInMem(const Queue<tqRunFile>& list, std::string_view archiveName,
                          std::string& archive);
    ExdArjWriter* PCARJ = nullptr;
    void registerArjWriter(std::function<std::unique_ptr<ExdArjWriter>()> make);
    // PCARJ, made through the registered maker when missing (null without one).
    ExdArjWriter* mArjWriter();

    // ---- Automatic-send scan and zip copies -------------------------------------------------
    // Lists, for every form marked for automatic sending, the files its "FNMaskAuto" matches
    // (nothing is run or sent). Returns 0.
    int mAutoSendScan(const Queue<ZN_EXDList>& forms, std::vector<std::string>* found = nullptr);
    // Adds a file to a zip archive (created when missing): 1 when it is in the archive, 0 not.
    int mAddFileToZip(std::string_view zipName, std::string_view storedName, std::string_view file);
    ExdZip* PCZIP = nullptr;
    void registerZip(std::function<std::unique_ptr<ExdZip>()> make);

    // ---- The receipt intake's services to the modules -------------------------------------
    // A new intake service of the registered maker (null without one), for one reading.
    std::unique_ptr<ExdIntakeService> newIntake();
    void registerIntake(std::function<std::unique_ptr<ExdIntakeService>(cEXD&)> make);

    // ---- A window's forms list -----------------------------------------------------------
    // 1 and the entry of that ID, else 0 and a cleared record.
    static int mGetForm_FromQueue(const Queue<ZN_EXDList>& forms, ZN_EXDList& rec, int32_t id);
    // The first form of the type in the list, active or not; ID 0 and an empty text when none.
    static int mGetFormByType_Q(const Queue<ZN_EXDList>& forms, int32_t lType, int32_t& id,
                                int32_t& lFlag, int32_t option, char* text, std::size_t size);
    // Lets the operator choose the folder part of a path setting that goes on with tokens.
    static int mSelectFolder_Mask(std::string& setting);
    int mFree_qRunBuffers2(Queue<tqRunFile>& list);

    // ---- Status window (FUSEWSTATUS is the setting "fUseWStatus") --------------------------
    int32_t PWSTATUS = 0; // 1 while the window exists
    int32_t FWSTATUS = 0;
    int32_t ESTATUS1 = 0, ESTATUS2 = 0, EPROGRESS1 = 0, EPROGRESS2 = 0;
    int32_t LINDEX1 = 0, LINDEX2 = 0;
    enum class StatusProp { Text, Hide, RangeHigh, Progress };
    int mWStatus_Open();
    int mWStatus_Close();
    int mWStatus_SetProp(int32_t control, StatusProp prop, std::string_view text);
    int mWStatus_SetPropC(int32_t control, StatusProp prop, std::string_view text);
    int mWStatus_SetPropLong(int32_t control, StatusProp prop, int32_t value);
    int mWStatus_Step(std::string_view text);

    // ---- Receipt status and receipt operations ----------------------------------------------
    struct KvtStatus {
        std::string SZSTATUS;
        int32_t LSTATUS = 0;
        int32_t styles[8] = {}; // LSTYLE01 .. LSTYLE08
    };
    // The status text, code and column styles of a receipt entry's two receipt results.
    static KvtStatus mFill_SentStatus(int32_t FOK1, int32_t FOK2);
    // Makes the entry's new second receipt the main one of its sent record (the sent list holds
    // that record, the receipt list its stored receipts); 1 done.
    int mZN_EXDKVT_Update_lTypeKVT(const tqSecondReceipt& entry, const Queue<ZN_EXDSent>& sent,
                                   Queue<tqKvtText>& receipts);

    // ---- Archives through the archiver -------------------------------------------------------
    // Archives the files of the entries marked "*" (mark, path); 1 and the archive's bytes, or
    // 0.
    int mArjMarkedFilesToMem(std::string_view archiveName,
                             const std::vector<std::pair<std::string, std::string>>& entries,
                             std::string& archive);
    // Writes the files into the tools folder and has the archiver pack them into volumes of
    // volumeKb kilobytes; the volumes found ("tools\name.A??") go to `volumes`. 0 done, -1 the
    // list file could not be written, -2 the archiver could not be started, -3 a bad archive
    // name, -4 the archiver reported a failure.
    int mMakeArjFromList_v3(std::string_view archiveName, int32_t volumeKb, Queue<tqRunMsg>& runLog,
                            const std::vector<tqGroupMember>& files,
                            std::vector<std::string>& volumes);

    // ---- Extension ODBC connection ---------------------------------------------------------
    ExdOdbc* PCODBC_EXT = nullptr;
    int32_t FODBC_EXT = 0;
    cstring<128> SZODBC_SP;
    void registerOdbc(std::function<std::unique_ptr<ExdOdbc>()> make);
    int mODBC_Ext_Load();
    int mODBC_Ext_Load_Settings();
    int mODBC_Ext_Test();
    // The secrets file beside the settings file (passwords and keys; mode 0600).
    std::string mSecretsFile() const;

    // ---- Default forms ---------------------------------------------------------------------
    int mDefSteps(Queue<ZN_EXDStep>& steps, int32_t idList, int32_t options);
    // The default step set of a form not yet in the journal (with the general steps for type 1).
    int mDefStepsOf(const ZN_EXDList& form, Queue<ZN_EXDStep>& steps);

    // ---- Gzip ------------------------------------------------------------------------------
    // Largest unpacked size taken from a gzip file or block.
    static constexpr std::size_t kGzipMaxSize = 512u << 20;
    // Replaces a gzip block by its unpacked data: 1 done, -4 not gzip data, 0 other failures
    // (the block then unchanged).
    int mUnGZipBuff(std::string& block, std::size_t cap = kGzipMaxSize);
    // Unpacks a gzip file in place, keeping the packed file as path + ".gz": 0, or the
    // failure code; one run-message entry per call.
    int mUnGZipFile(std::string_view path, Queue<tqRunMsg>& messages);

    // ---- Exchange log and run log ----------------------------------------------------------
    int mLog(std::string_view text, int32_t level = 1);
    int mWriteLog(std::string_view text, int32_t level = 1);
    // Room in the log list for `lines` more lines at once: a run that knows it will log
    // thousands of lines does not have the list moved to fresh memory while it grows.
    void mReserveLog(std::size_t lines);
    // The exchange log's lines are written from every thread (the mail agent logs from its
    // own), so they are read only through these, under the log's lock: a copy of the lines
    // after the first `from`, their count, and the clearing of the list.
    std::vector<tqLog> logLines(std::size_t from = 0) const;
    std::size_t logRecords() const;
    void clearLog();
    int mQLog2File(const Queue<tqRunMsg>& messages, int32_t formId, int32_t runDate,
                   std::string_view formName);

    // ---- Receipt texts (the readers: exd_receipt_readers.h) ---------------------------------
    // The numbered-line text of a 407-P request stored as receipt type 14 of the sent record;
    // the store's result (the receipt's identifier, 0 or negative on failure).
    int32_t mSaveKVT_407P_DI(int32_t idSent, const G407P_DI& request, std::string_view fileName);

    // ---- Archive entries into receipts -----------------------------------------------------
    // The receipt list of the main window while a sent list is shown (not owned).
    Queue<QKVT>* PQKVT = nullptr;
    // Moves the currency-control department's archive entries (form type 25) into the receipt
    // list through its handler: 0, or EXD_NOT_AVAILABLE when entries were left for want of
    // the handler (each logged, left in the archive list).
    int mMove_qAr_qKVT_FromList(Queue<QAR>& qAr, Queue<QKVT>& qKVT);
    // Has the department's handler process its receipts; the values pass on unchanged.
    int mRunOver_qKVT_FromList(Queue<QKVT>& qKVT, int32_t value1, int32_t value2, int32_t value3);
    // Frees every entry's heap blocks, then empties the list.
    int mFree_qKVT(Queue<QKVT>& qKVT);
    int mFree_qArBuff_Fwd(ExdList& list);
    // Forwarding to the regulator handlers: the handler's result, or EXD_NOT_AVAILABLE (logged)
    // when no handler of that kind is registered; the entry is then not filed.
    // Archive kinds 39, 40 and 41 (deal-passport notices of the territorial office).
    int mScanKVT_ARJ_onType_PS_UVXML(QAR& entry, Queue<QAR>& qAr);
    int mScanKVT_ARJ_onType_FSFM349(QAR& entry, Queue<QAR>& qAr);     // kind 26
    int mScanKVT_ARJ_onType_FSFM349p_Uv(QAR& entry, Queue<QAR>& qAr); // kind 27
    int mScanKVT_ARJ_onType_DIVBK_KVIT(QAR& entry, Queue<QAR>& qAr);  // kind 25
    int mScanKVT_ARJ_onType_DIVBK_Uv(QAR& entry, Queue<QAR>& qAr);    // kind 24
    int mMove_qAr_qKVT_FSFM349(Queue<QAR>& qAr, Queue<QKVT>& qKVT);
    int mDIVBK_GetUKUD_From_FN(std::string_view fileName, std::string& RNKO, std::string& DTMO,
                               std::string& OKUD);
    int mDIVBK_GetOKUD_RNKO_From_FN(std::string_view fileName, std::string& OKUD,
                                    std::string& RNKO);
    int mRFM349_GetArhPath(std::string_view base, int32_t date, std::string_view fileName,
                           std::string& out);
    int mRFM349_FormRunWindow(int32_t formId);
    int mRFM349_RunOver_qKVT(Queue<QKVT>& qKVT, int32_t value1, int32_t value2);
    int mRFM349_SplitFileName(std::string_view fileName, std::string& part1, std::string& part2,
                              std::string& part3);
    int mRFM349_WriteKVIT(const QAR& message);
    // ---- Receipt text rendering: one indented "name: value" line per entry ----------------
    // Kind 21 adds the meaning of the 407-P result codes. The output is cut at `size` bytes.
    // A damaged text is rendered as far as it reads, its "#error" line included, and the
    // call returns the reader's negative result.
    int mXMLBuff2TextEx(std::string_view xml, std::string& out, std::size_t size, int kind);
    int mXMLBuff2Text(std::string& text, std::size_t size);
    int mXMLArhKvt2Text(std::string& text, std::size_t size, std::string_view fileName);
    static int mKVT_EncodeText(std::string& text, int mode);
    static int mKVT_DecodeText(std::string& text, int mode);

    // Every line ended by CR LF; -1 for an empty text.
    static int mText_LF2CRLF(std::string& text);
    // Binds the unpacked members of a group archive to sent records. Each member's signatures
    // are checked before they are removed; a member that fails is logged and not filed. The
    // receipt reader is the customs handler's. Returns the number of members filed, or a
    // negative failure.
    int mRegister_GroupArchive(int32_t idGF, const std::vector<tqGroupMember>& members,
                               int32_t idList, const EsdtReader& readReceipt);

    // ---- Journal windows -------------------------------------------------------------------
    // The browse window of all extra values.
    int mSent_EI_Window();

    // ---- Windows over sent records and receipts --------------------------------------------
    // Bound by the exchange core's ui library (ExdSentWindows::bind); unbound they open nothing
    // and answer as a window closed without a choice.
    int mSentByForm(int32_t idList);
    int mSent(int32_t idList, std::string_view OKUD);
    int mViewSent(int32_t idSent);
    int mView_GF(int32_t idGF);
    int32_t mSelectSent(std::string_view OKUD, std::string_view RNKO, std::string_view DTMO);
    int mManualAccept(tqSecondReceiptEntry& entry);
    int mPrintSetupWindow(std::string_view title, std::string& printer, int32_t& copies,
                          int32_t& preview);
    // The receipt print's options, with "Печать KVT из файлов" besides.
    int mPrintKVTSetupWindow(std::string_view title, std::string& printer, int32_t& copies,
                             int32_t& preview, int32_t& fromFiles);
    int mSelectKeyWindow(std::string& key, std::size_t size, int32_t mode, int32_t kind,
                         std::string_view folder, std::string_view partnerKey = {},
                         std::string_view partnerSetting = {});
    int mSelectKey(std::string& key, std::size_t size, int32_t kind, std::string_view folder);
    // The key lists PQSIGNEXT and PQCRYPTEXT from the key folders (flag: empty them first).
    int mLoadKeyLists(int32_t emptyFirst);
    int mKeysWindow();
    // The keys of one folder as the key selection lists them (scan mode as the caller's).
    int mSelectKey_Fill(int32_t mode, int32_t kind, std::string_view folder, Queue<tqExdKey>& sign,
                        Queue<tqExdKey>& crypt);
    int mMailRegRequestWindow(int32_t kind, std::string_view folder, std::string_view phone,
                              std::string_view person);
    int mMailRegRequest(int32_t kind);
    // The tax-service request window over a folder of requests and a date. It opens only for
    // the request kinds it is given, and no kind is provided: it returns 0 at once.
    int mRequest365Window(std::string_view folder, int32_t date);
    int mMaskCheckWindow() { return 0; }
    int mSettingsHook() { return 0; }

    // ---- Sent lists --------------------------------------------------------------------------
    // Sorts a sent list by a sort choice 0..6 of the sent-list window.
    static void mSortSentList(Queue<ZN_EXDSent>& q, int32_t choice);
    // The receipts the sent-report view shows, as pages for the preview.
    report::Report mSentViewReport(const ExdSentView& v);
    // The manual acceptance's "Обработать": the new second receipt becomes the main one and the
    // received file is moved into the archive folder SZSAVEDIR. The acceptance's result.
    int mManualAccept_Process(const tqSecondReceiptEntry& entry, const Queue<ZN_EXDSent>& sent,
                              Queue<tqKvtText>& receipts);

    // ---- Journal import ------------------------------------------------------------------------
    std::vector<std::string> mKnownSettingKeys();
    // Sent records of a text of name-value pairs (one record a line).
    int mImportSent_Parse(std::string_view text, Queue<ZN_EXDSent>& out);

    // ---- Mail-address registration request ----------------------------------------------------
    static const tqMailRequestKind* mMailRegRequest_Kind(int32_t kind);
    int mMailRegRequest_Init(int32_t kind, std::string_view folder, std::string_view phone,
                             std::string_view person, tqMailRequest& data,
                             std::string& archiveFolder, std::string& archiveName);
    static std::string mMailRegRequest_Xml(const tqMailRequest& data, int32_t kind);
    // 1 written and signed, 0 no signing key, -1 signing or packing failed.
    int mMailRegRequest_Write(const tqMailRequest& data, int32_t kind,
                              std::string_view archiveFolder, std::string_view archiveName);

    // ---- Sending orders --------------------------------------------------------------------
    int mPrintRaspByID(int32_t idSent);
    // The tax-service sending order of every entry (or of entry `current` only when
    // currentOnly is not 0), after the print options; shown in the preview.
    int mPrint_FNS_Rasp(const Queue<tqFnsRasp>& list, int32_t currentOnly, std::size_t current = 1);
    // The pages of that order (no window).
    static report::Report mFNS_RaspReport(const Queue<tqFnsRasp>& list, int32_t currentOnly,
                                          std::size_t current);
    int mPrint_FSFM_Rasp_Entry() { return EXD_NOT_AVAILABLE; }

    // ---- Reporting-form file list ------------------------------------------------------------
    static constexpr const char* kFormReportFolder = "d:\\cbr\\reports\\";
    static constexpr const char* kFormTextViewer = "d:\\vfile\\vfile.exe";
    // The output files of the forms dated from..to.
    int mFormFiles_Query(int32_t from, int32_t to, const Queue<ZN_EXDList>& forms,
                         Queue<tqFormFile>& out);
    // One file into the report folder + "F" + code + "\" + yyyymmdd + "\" + name: 1, 0 nothing
    // to copy, -1 a failure (shown).
    int mFormFiles_CopyOne(const tqFormFile& entry, std::string_view source, std::string_view name);
    int mFormFiles_CopyText(const tqFormFile& entry);
    int mFormFiles_CopyReport(const tqFormFile& entry);
    // Everything of the form from row `from` down while the code stays; the next row.
    std::size_t mFormFiles_CopyForm(const Queue<tqFormFile>& q, std::size_t from);

    // ---- Bank-control files ------------------------------------------------------------------
    // The bank's VBK files of a folder (six name masks), sorted by name; stamp: now as
    // yyyymmddhhmmss. Returns 1.
    int mFindVBKFiles(std::string_view folder, int32_t subFolders, Queue<tqFiles>& files,
                      std::string& stamp);
    // The currency-control report's KFB file and its volumes in a folder, by the Bank of Russia
    // reports module (ExdKliko): its answer; false (logged) when no module provides it.
    bool mPS_VBK_KFB(std::string_view folder, int32_t date, std::string& dtmf,
                     Queue<tqFiles>& files, std::string& reportName);
    // The send window "Дата отчета" of a bank-control form. Returns 0.
    int mVBK_SendWindow(int32_t formId);
    // Signs, encrypts, wraps and writes one file of that window and journals it; every step
    // is traced. 0 written and journaled (and for a form of another code), -1 declined or
    // failed (the failure shown).
    int mVBK_SendFile(Queue<tqRunMsg>& trace, const tqSelectFromList& entry, int32_t date,
                      int32_t formId);

    // ---- RNKO correction of deal-passport reports -----------------------------------------
    // The deal-passport handler's RNKO of a passport: 0, or a failure.
    int mPS_GetRNKOByPS(std::string_view passport, std::string& rnko);
    // "Запрос": the sent records whose RNKO differs from their passport's (the passport being
    // the file name of the record's receipt of type 3); `status` gets "Запись i из n". The
    // number found.
    int mRnkoFix_Query(const Queue<ZN_EXDSent>& sent, Queue<tqRnkoFix>& out,
                       const std::function<void(const std::string&)>& status);
    // "Изменить": each record gets its new RNKO; the number whose RNKO reads back as the new one.
    int mRnkoFix_Apply(const Queue<tqRnkoFix>& fixes,
                       const std::function<void(const std::string&)>& status);

    // ---- Receipt-entry inspector -------------------------------------------------------------
    // "Отчет об отправке ОЭС" over one entry of the main window's receipt list. Returns 0.
    int mViewKVT(QKVT& entry);
    // A 20-digit account grouped 5, 3, 1, 6 and 5 with full stops; blank when empty.
    static std::string mViewKVT_Account(std::string_view account);
    // Ctrl+S: asks, then stores the first receipt's text (up to 120,000 characters) as receipt
    // type 1 under its file name. 1 stored, 0 not asked or declined, -1 the store failed.
    int mViewKVT_SaveKVT1(const QKVT& entry);
    // The signature file of the entry read into a DER tree: 0, or a failure (shown).
    int mViewKVT_LoadSign(const QKVT& entry, Queue<tqDerNode>& tree);

    // ---- Small services --------------------------------------------------------------------
    // "TPS2TXT": one button per journal file (and the two files of the e-mail queue) that
    // exports it to text. Returns 0.
    int mTps2TxtWindow();
    // The export behind a button of that window (its caption, "EXDList" ... "EXD_eMailData"):
    // the exporter's result, EXD_NOT_AVAILABLE when no exporter is registered (shown).
    int mTps2Txt_Export(std::string_view name);
    static const std::vector<std::string>& mTps2Txt_Names();
    // The transport-server facade, when one was handed over; mKill_ISVK ends and frees it.
    ExdIsvk* PCISVK = nullptr;
    int mKill_ISVK();
    // The facade, started on INIFILE through the program's registration when the object holds
    // none yet; null when nothing is registered.
    ExdIsvk* mGetISVK();
    void registerIsvk(std::function<std::unique_ptr<ExdIsvk>(std::string_view iniFile)> make);
    // The CryptoAPI workplace with the exchange object's XML viewer and zip service. Returns 0.
    int mRunCryptoWorkplace();
    // 1 and the chosen sub-folder of base + mask, 0 when none was chosen or found.
    int mSelectFolderByMask(std::string_view baseFolder, std::string_view mask,
                            std::string& result);
    // Normalises the blanks of every TNAME element of the file in place.
    int mFixTNameBlanks(std::string_view path);
    // ---- Windows of the exchange core ------------------------------------------------------
    // The bound windows (ExdWindows::bound(); nullptr: none, each opener then says the window
    // is not available).
    // "Раздел "..." в этой версии программы пока недоступен.": the answer of a window or
    // service that is not part of this program. mNotAvailable shows it and returns
    // EXD_NOT_AVAILABLE.
    static std::string mNotAvailableText(std::string_view what);
    static int mNotAvailable(std::string_view what);
    int mExchangeMainWindow();
    int mGroupFilesWindow();
    // Edits one further-copies entry for a message kind 1..6: 1 when confirmed.
    int mEditExtPaths(tqFtsExt* entry, int32_t kind);
    // Menu entries: the form window of the first 440-P form (kind 1) and the sent list of the
    // first form of the type of kind 1 (440-P), 2 (311-P) or 3 (financial monitoring); `open`
    // shows the sent list of the form.
    int mFormWindowByMenu(int32_t kind);
    int32_t mSentListFormType(int32_t kind);
    int mSentListByFormType(int32_t kind, const std::function<int(ZN_EXDList&)>& open = {});
    // Releases the main window's archive list: every entry's heap blocks and the lists it
    // holds, then the list itself.
    int mFree_qAr_Main(Queue<QAR>& qAr);
    // A file this program left in its tools folder for later; removed by mCleanToolsFolder
    // when the main window closes (nothing else there is ever removed). Returns the number
    // removed.
    void noteToolsFile(std::string_view path);
    int mCleanToolsFolder();

private:
    std::unique_ptr<ExdModules> modules_;
    std::unique_ptr<ExdServices> services_;
    std::function<std::unique_ptr<ExdSettingsHandler>()> makeSettings_;
    std::function<std::unique_ptr<ExdCrypto>()> makeCrypto_;
    std::function<std::unique_ptr<ExdEngine>()> makeEngine_;
    std::function<std::unique_ptr<ExdOdbc>()> makeOdbc_;
    std::function<std::unique_ptr<ExdZip>()> makeZip_;
    std::function<std::unique_ptr<ExdIntakeService>(cEXD&)> makeIntake_;
    std::function<std::unique_ptr<ExdArjWriter>()> makeArj_;
    std::function<std::unique_ptr<ExdIsvk>(std::string_view)> makeIsvk_;
    std::once_flag once_;
    std::mutex expandMutex_;
    std::mutex statusMutex_;
    struct Bar {
        bool hidden = false;
        int32_t high = 0;
        int32_t value = 0;
    };
    Bar bars_[2];
    std::unique_ptr<StatusWindow> status_;
    std::unique_ptr<ExdJournal> journal_;
    mutable std::mutex logMutex_;
    std::vector<tqLog> log_; // the exchange log's lines (under logMutex_)
    std::unique_ptr<fs::File> logFile_;
    std::string logRefused_; // the log file last said to be unwritable (under logMutex_)
    std::mutex toolsFilesMutex_;
    std::vector<std::string> toolsFiles_;
};

// The one exchange object of the program.
extern cEXD gEXD;

} // namespace tq
