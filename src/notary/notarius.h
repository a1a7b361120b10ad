// cNotarius: the notary pledge registry exchange. One global object holds the module's settings
// (section "Notarius" of ZN_Notarius.ini) and its utility objects; every operation of the module
// is one of its methods: the notification record's XML writer and reader and its file name
// (notarius_xml_write.cpp, notarius_xml_read.cpp), signing, checking, moving and renaming the
// files of the folders (notarius_files.cpp), and the file lists the main window shows
// (notarius_lists.cpp).
#pragma once

#include "common/tcio.h"
#include "common/xml.h"
#include "crypto/cryptoapi/crypt32.h"
#include "notary/notary_abs_records.h"
#include "notary/notary_list_row.h"
#include "notary/notary_records.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"
#include "platform/report.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

// A personal document type: its two-digit code and its name (kept to 83 characters).
struct tqDocType {
    cstring<3> CODE;
    cstring<84> NAME;
};

// A row of the text import: the mark ("*": to be written), the file name, the notification.
struct tqImportTXT {
    cstring<2> M;
    cstring<255> SZDESC;
    gNotary GNOTARY;
};
TQ_RECORD(tqImportTXT, TQ_FIELD(M), TQ_FIELD(SZDESC))

// The notary fee settings (keys PD_… of the settings file).
struct gPDSettings {
    cstring<255> SZABOSS[6]; // heads who sign the order: post|name
    cstring<255> SZAUSER[6]; // executors: post|name
    cstring<255> SZBANKNAME, SZRECEIVER;
    cstring<31> SZINN, SZKPP, SZACC, SZBIC;
    cstring<255> SZBICBANKNAME;
    cstring<31> SZCORRACC, SZUIP, SZSUM, SZACCFROM, SZACC70606;
};

// What the operator chose for a fee order: the head and the executor (post|name), the date,
// the payment's identifier and whether the paid fee is booked as an expense.
struct tqOrderChoice {
    std::string head, executor;
    int32_t date = 0;
    std::string uip;
    bool expense = false;
};

// The fee entry "Выгруз в АБС" hands to the core banking system.
struct tqFeeEntry {
    std::string contract;  // the contract number of the notification
    std::string docNumber; // "Not_" and the contract's number in the core system
    std::string text;      // the payment purpose, or the expense text
    int32_t date = 0;
    int64_t sum = 0; // roubles
    bool expense = false;
};

class cNotarius {
public:
    cNotarius() = default;
    ~cNotarius();
    cNotarius(const cNotarius&) = delete;
    cNotarius& operator=(const cNotarius&) = delete;

    // ---- Object and settings ----------------------------------------------------------------
    int mInit();
    int mKill();
    // The key of section "Notarius" of INIFILE, cut to `capacity` - 1 characters.
    std::string mGetINI(std::string_view key, std::string_view def = {},
                        std::size_t capacity = 256) const;
    // Writes the key; the file is kept readable by its owner only (it holds the
    // representative's personal data).
    int mPutINI(std::string_view key, std::string_view value) const;
    int mFillDocTypes();
    // The folders and files of the settings (a closing backslash on the folders).
    std::string mPathIn() const;
    std::string mPathOut() const;
    std::string mPathFrom() const;
    std::string mPathArh() const;
    // The e-mail settings file "\data\TQ_eMail_Notarius.ini" under the current folder.
    std::string mMailIniFile() const;
    // The secrets file beside the settings file.
    std::string mSecretsFile() const;
    // Makes a file readable and writable by its owner only.
    static void mOwnerOnly(const std::string& file);

    // ---- The record (notarius_record.cpp) ---------------------------------------------------
    static int mXML_DefHeader(gNotary& rec);
    // A new pledge notification of a form (1 FormUZ1, 2 FormUP1, 3 FormUI1): the declaration
    // defaults, namespace and version from the settings, a new identifier.
    gNotary mNewNotary(int32_t form) const;
    static int mResetNotary(gNotary& rec);
    // A new notification identifier: 8-4-4-4-12 lower-case hexadecimal digits.
    static std::string mNewNotificationId();
    // The common fields of the bank's notifications from the template in the settings file:
    // namespace, version, a new identifier, form N, the bank as pledgee, the applicant and its
    // representative.
    int mLoadCommonFields(gPledgeNotificationToNotary& n, int32_t form) const;
    // Keeps the notification's common fields (the addressee notary, the bank as pledgee, the
    // applicant and its representative) as the template for new notifications.
    int mSaveCommonFields(const gPledgeNotificationToNotary& n) const;
    // Reads the text import file (SZFNIMPORT) into the list: the number of rows, -1 when the
    // file is not there, -2 when it holds no line.
    int mImportTXT(Queue<tqImportTXT>& list);
    static int mPropertySummary(tqPersonalProperty& row);
    static int mPledgorSummary(tqParty& row);
    static int mPledgeeSummary(tqParty& row) { return mPledgorSummary(row); }
    // The example notification: the pledgor ООО "Ромашка", contract 12/3, a vehicle.
    static int mFillSampleNotary(gNotary& rec);

    // ---- File names (notarius_names.cpp) ----------------------------------------------------
    static std::string mMakeFileName(const gNotary& doc);
    static std::string mCleanFileName(std::string_view name, std::size_t capacity = 256);
    static std::string mShortOrgName(std::string_view name);

    // ---- Writer (notarius_xml_write.cpp) ----------------------------------------------------
    // Writes the notification to SZPATHSAVE + its file name + ".xml"; 1 when the file is there
    // afterwards. A notification the writer cannot build whole is refused with a message and
    // nothing is written (0).
    int mNotary2XML(const gNotary& rec, std::string* path = nullptr);
    // The whole document (UTF-8); false with the reasons when a part cannot be built.
    static bool mXML_PledgeNotificationToNotary(const gNotary& rec, std::string_view version,
                                                std::string& out, std::vector<std::string>& errors);

    // ---- Reader (notarius_xml_read.cpp) -----------------------------------------------------
    // A document is read whole or not at all: a text that is not well-formed XML, is cut short,
    // holds a zero byte or gives a value its format allows once twice leaves the record empty
    // (LTYPE 0) and the result -1.
    int mFile2gNotary(std::string_view file, gNotary& rec);
    int mBuff2gNotary(std::string_view text, gNotary& rec);

    // ---- Files (notarius_files.cpp) ---------------------------------------------------------
    // Signs the file with the certificate: the file moves into `outFolder` and its signature
    // is written beside it. 1 done, 0 failed (after the message).
    int mSignFile(cCrypt32::Cert cert, std::string_view file, std::string_view outFolder);
    // Finds the certificate by serial number in store "MY" of the current user; nullptr
    // after the message.
    cCrypt32::Cert mFindCert(std::string_view serial, std::string_view name = {});
    // "2. Подписать": after the operator's yes, signs every file of the list with the
    // certificate of that serial number into `outFolder`; the number of files signed.
    int mSignAll(std::string_view serial, std::string_view certName,
                 const Queue<tqNotaryRow>& files, std::string_view outFolder);
    // Checks the companion as the detached signature of the document and fills the row.
    int mCheckSign(std::string_view document, std::string_view signature, tqNotaryRow& row);
    // 1 moved, -1 no such row, -2 a companion row, -3 no archive folder set.
    int mMove2Arh(Queue<tqNotaryRow>& list, std::size_t row);
    // 1 renamed, 0 the name is the computed one already, -1 no such row, -2 a companion row.
    int mRename(Queue<tqNotaryRow>& list, std::size_t row);
    // Offers every received "RegistrationCertificate.xml" of the answers list (and its
    // companions) its computed name.
    int mRenameCertificates(Queue<tqNotaryRow>& list);

    // ---- Mail (notarius_mail.cpp) ------------------------------------------------------------
    // Mails the notification with its signature: the mail client's result (0 sent, -1 failed),
    // -1 when the operator declined, -5 when no sender is set.
    int mSendEMail(std::string_view subject, bool noQuestion, std::string_view sigPath,
                   std::string_view sigName, std::string_view filePath, std::string_view fileName,
                   std::string_view body);

    // ---- Answer archives (notarius_zip.cpp) ---------------------------------------------------
    // The zips of the answers folder (level 1, by date and time) with their members (level
    // 2); an XML member that is a registration certificate gets its reference, contract and
    // the name its archive's members are given. The folder's "ZIP_Arh\" is made.
    int mZipTree(std::string_view folder, Queue<tqNotaryRow>& tree);
    // Takes every archive's members out into the folder under the archive's answer name (each
    // keeping its ending after the first dot) and moves the archives into "ZIP_Arh\"; the
    // number of files written. An archive is taken out whole or not at all: one that is
    // damaged (its listing, a member's data, a document in it), holds two members of one name,
    // a member over 16 MB, or whose answer name is no plain file name or names a file written
    // before in the same run, is said in a message, writes nothing and stays where it is;
    // `refused` (when given) counts such archives.
    int mZipExtract(std::string_view folder, const Queue<tqNotaryRow>& tree,
                    int* refused = nullptr);

    // ---- Import from the core banking system (notarius_abs.cpp) ------------------------------
    // True when the VIN has 17 characters (digits and Latin capitals but I, O and Q) or 11
    // (digits and Latin capitals); every fault is explained in a message.
    static bool mCheckVIN(std::string_view vin);
    // The property rows of a contract's array cells (in row order); 0, or -1 when a cell
    // comes before a row that should precede it.
    static int mABS_Arr_2_ListProperty(const Queue<tqABSArrCell>& cells, Queue<tqABSProperty>& rows);
    // The property rows of a contract as the core system holds them.
    int mLoadABSArrays(Queue<tqABSProperty>& rows, int32_t idContract);
    // The open and the closed pledge contracts of the core system (the lists are emptied
    // first); the number of rows.
    int mLoadOpenContracts(Queue<tqABSContract>& list);
    int mLoadClosedContracts(Queue<tqABSContractClosed>& list);
    // The FormUZ1 notification of an open contract and the FormUP1 one of a closed contract,
    // with the file name; a row the notification cannot be sent for is unmarked with its reason.
    void mBuildOpenNotary(tqABSContract& row);
    void mBuildClosedNotary(tqABSContractClosed& row);
    // Leaves out of the list every contract whose notification is already in the folder to
    // sign, the output or the archive (a log line each), unmarks bad VINs; the number of rows
    // left marked.
    int mCheckABSList(Queue<tqABSContract>& list, Queue<tqABSLog>& log);
    // The open pledge contracts as tab "АБС" shows them: the pledged property's description
    // (vehicle or other, by the kind of pledge) and identifier filled in; the number of rows.
    int mLoadABSPledges(Queue<tqABSPledge>& list);
    // Stores the registration data of a received certificate of the contract in the core
    // system: 0 stored (or not a certificate), -1 failed (after the message).
    int mSaveRegistrationToABS(std::string_view contract, const gNotary& certificate);

    // ---- Transfer document (notarius_transfer.cpp) -------------------------------------------
    // The namespace of the core system's transfer format (setting UBSXMLNS).
    std::string mUBSNamespace() const;
    // The rows (sorted by kind on the way) as a transfer document, cut to `capacity` bytes.
    static std::string mList2UBS_TRANSFER(Queue<tqUBSTransfer>& list, std::string_view ns,
                                          std::size_t capacity);
    // Reads a transfer document into the list: 0, or the parse's negative result.
    int mUBS_TRANSFER2List(std::string_view text, Queue<tqUBSTransfer>& list);
    // The sample document of two vehicles and three other items.
    static std::string mSampleUBS_TRANSFER(std::string_view ns);

    // ---- Printout (notarius_print.cpp) -------------------------------------------------------
    // The printout "Залог Нотариат" of a file list: every document with the signature checks
    // of its companions (row 0), or the document of that row with its companions; the number
    // of pages. A row without its document read is read from its file.
    int mNotaryReport(report::Report& r, const Queue<tqNotaryRow>& list, std::size_t row);

    // Mode 0 reads every fee setting, mode 1 writes PD_UIP.
    int mPDSettings(gPDSettings& s, int mode);
    // The order "Распоряжение в бухгалтерию" for the fee of a pledge notification: 0, or -1
    // (after the message) when the document is no pledge notification of a known form.
    int mOrderReport(report::Report& r, const gNotary& doc, const gPDSettings& s,
                     const tqOrderChoice& c);

    // "Выгруз в АБС" after "Да": the contract looked up in the core system and the fee
    // document made there; 0, or -1 (after the message) when the file is no pledge
    // notification of a known form or the core system did not answer.
    int mExport2ABS(const gNotary& doc, int32_t date, bool expense, tqFeeEntry& entry);

    // ---- Lists (notarius_lists.cpp) ---------------------------------------------------------
    // The documents of a folder ("*.xml") with their companions below each: the computed name,
    // the form, the parties, the signature check. A file unchanged since the last fill (same
    // path, time and size) is taken from the cache.
    enum class ListKind { Out, From, Arh };
    int mFillList(std::string_view folder, ListKind kind, Queue<tqNotaryRow>& list);

    // ---- Fields ------------------------------------------------------------------------------
    int32_t INITED = 0;
    std::unique_ptr<cXML> PCXML;
    cstring<255> INIFILE;
    std::unique_ptr<tcIO> PCIO;
    std::unique_ptr<cCrypt32> PCCRYPT32;
    cstring<255> SZFNIMPORT;
    cstring<31> SZVERSION;
    cstring<255> SZXMLNS;
    cstring<255> SZPATHSAVE;
    int32_t FODBC_INI = 0;
    Queue<tqDocType> QDOCTYPES;

private:
    // Rows of the core system's procedure NotariusSP for a request kind ("open", "closed",
    // "arrays"): each row one text of tab-separated values in the order of its record.
    std::vector<std::vector<std::string>> mCallABS(std::string_view kind, int32_t key);
    // One call of the procedure with these values: 0 (with the answer's values), -1.
    int mCallABSOnce(const std::vector<std::string>& params, std::vector<std::string>* answer);

    // A document's rows as the last fill made them, with the stamps (time and size) of the
    // document and its companions they were made from.
    struct Cached {
        std::string stamps;
        std::vector<tqNotaryRow> rows;
    };
    std::mutex cacheLock_;
    std::map<std::string, Cached> cache_;
};

// The one notary object of the program.
extern cNotarius gNotarius;

} // namespace tq
