// cEXD_BG: the bank-guarantee handler - the guarantee record's file form, its defaults, the
// reference lists, the guarantor defaults and principal directory, the module's settings.
#pragma once

#include "common/files_queue.h"
#include "crypto/cryptoapi/cert_records.h"
#include "exchange/core/exd_intake_handler.h"
#include "exchange/core/exd_lists.h"
#include "exchange/core/exd_object.h"
#include "exchange/core/exd_receipt_queues.h"
#include "formats/arj/arj_list.h"
#include "platform/queue.h"
#include "platform/report.h"
#include "regulators/guarantees/bg_file_row.h"
#include "regulators/guarantees/bg_form.h"
#include "regulators/guarantees/bg_in_row.h"
#include "regulators/guarantees/bg_lists.h"
#include "regulators/guarantees/garant.h"
#include "regulators/guarantees/principal_row.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tq::modules::guarantees {

class cEXD_BG : public ExdObject, public ExdIntakeHandler {
public:
    // Guarantee files are small; a larger file is refused before it is parsed.
    static constexpr std::size_t kMaxFile = 16u << 20;

    // Creates the reference lists that are missing (the built-in ones filled). 0.
    int mInit() override;

    // ---- The guarantee file ---------------------------------------------------------------
    // Fills a cleared record with the defaults of a new guarantee. Returns 0.
    int mNew_gGarant(gGarant& g);
    // Writes the record's file (a temporary file renamed over the path, missing folders made).
    // 1 when the file exists afterwards, else 0.
    int mSave_gGarant(gGarant& g, std::string_view path);
    // Reads a file into a cleared record. 0 when the file was read whole; -1 when it could not
    // be read or parsed, holds no guarantee or a value its field cannot hold as it stands
    // (REFUSED says which): the record is then not to be saved. Names the readers do not know
    // are passed over and listed in UNKNOWN.
    int mLoad_gGarant(gGarant& g, std::string_view path);
    // Releases both lists. Returns 0.
    int mFree_gGarant(gGarant& g);
    // 1 when the goods section applies to the type and obligation kind.
    static int mIsTovar(std::string_view tipGarant, std::string_view vidObyazt);
    // 1 when the excise-stamp section applies to the obligation kind.
    static int mIsMarki(std::string_view vidObyazt);
    // The document text of a record, as mSave_gGarant writes it.
    static std::string documentText(gGarant& g);
    // Why the record is not to be saved, empty when it may be: a negative sum, a validity date
    // before the issue date, or a value that mLoad_gGarant would refuse on reading the file
    // back. `prompt` gets the editor's prompt of the field at fault (empty when none is).
    std::string mSaveRefusal(const gGarant& g, std::string* prompt = nullptr);

    // ---- The editor -----------------------------------------------------------------------------
    // Each starts from a cleared record and frees its lists at the end; 1 when the operator saved
    // or confirmed, else 0 (viewing is always 0).
    int mView_gGarant(std::string_view path);
    // On confirmation the file is deleted.
    int mDelete_gGarant(std::string_view path);
    // On saving the record replaces the file at the same path.
    int mChange_gGarant(std::string_view path);
    // A copy under a new number and identifier, saved beside the source under its working name.
    int mCopy_gGarant(std::string_view path);
    // A new guarantee, saved to `path` or, when it is empty, into `folder` under its working name
    // (then returned in `path`).
    int mCreate_gGarant(std::string_view folder, std::string& path);
    // The editor window on the record (modes of GarantEditRules): 1 when "Да" was pressed. The
    // record changes in place in every mode; unbound, nothing is shown and the answer is 0.
    int mEdit_gGarant(gGarant& g, int mode);
    // The goods and excise-stamp windows on `buffer`; on confirmation the buffer is added (1),
    // put back at `at` (2) or the record at `at` deleted (3). 1 when confirmed.
    int mEditTovar(std::vector<gSvedeniaTovar>& list, gSvedeniaTovar& buffer, std::size_t at,
                   int mode);
    int mEditMarki(std::vector<gSvedeniaMarki>& list, gSvedeniaMarki& buffer, std::size_t at,
                   int mode);
    // A fresh number ("БГ_" + the guarantor's INN + the date and time) and document identifier.
    void mNewNumber_gGarant(gGarant& g);
    // The working name of a guarantee: "ESBG_" + the bank's registration number (four digits) +
    // "_" + the date of issue + "_" + the number, characters a name cannot hold made "_", ".xml".
    std::string mWorkName(const gGarant& g) const;
    // The working name of the guarantee a file holds ("" when it cannot be read).
    std::string mWorkName_File(std::string_view path);

    // ---- The register and sending -------------------------------------------------------------
    // The menu entry: the settings and journal, the form of type 27, the register for today.
    int mRegister();
    // The register window of the form for the report date; returns when it closes. 0.
    int mCreateBG(int32_t formId, int32_t reportDate);
    // The register's folders: working, templates, and the form's sending folder (its szFN).
    static std::string workFolder() { return "work\\BG\\"; }
    static std::string templateFolder() { return "work\\BG\\Template\\"; }
    // The guarantee files ("*.xml") of a folder, newest first. The number of files.
    int mFillList(Queue<tqFiles>& q, std::string_view folder);
    // base + year + month + day + the file name without its extension, each followed by "\"
    // (the name and its backslash only when there is a name).
    static std::string mArhFolder(std::string_view base, int32_t date,
                                  std::string_view fileName = {});
    // 1 when no file of the name is in either folder or their subfolders.
    int mNameAbsent(std::string_view name, std::string_view folder1, std::string_view folder2);
    // The sending name for the report date: "ESBG_" + the bank's number + "_" + the date + "_" +
    // the first free of 001..999 + ".xml"; "" when all are taken.
    std::string mSendName(int32_t reportDate, std::string_view sendFolder);
    // "Переместить на отправку": the dialog, the rename, the qualified signature, the settings.
    // 1 when the file was moved.
    int mToSend(std::string_view file, std::string_view sendFolder, int32_t reportDate);
    // The detached qualified signature of a file beside it (".sign"), made with the certificate
    // of that serial and checked. 1 when made and verified.
    int mSignFileBG(std::string_view file, std::string_view serial, std::string_view pin);
    // "Снять с отправки": asks, moves the file back under its working name and removes its
    // signature. 1 when moved.
    int mFromSend(std::string_view file);

    // ---- Outgoing archives ----------------------------------------------------------------
    static constexpr int kMaxArchiveFiles = 2000;
    // The sending folder's files grouped into archives, with their descriptions and contents.
    // The number of rows.
    int mScan(BgScanState& s, Queue<tqRunMsg>& trace, Queue<tqBgFileRow>& rows);
    // "Дальше": every archive of the list signed, packed, encrypted, wrapped into its transport
    // file, journaled and its files moved. 0 when done or nothing was to be sent, -1 when the
    // run stopped (said in the run log and boxes). The list is empty afterwards.
    int mRunMake(Queue<tqRunMsg>& trace, Queue<tqBgFileRow>& rows, int32_t date,
                 std::string_view pin, const tqCertList* cert, int32_t formId);

    // ---- The form window "Дата отчета" (form type 27) -----------------------------------------
    // The window of the form; returns when it closes. 0.
    int mFormRunWindow(int32_t formId);
    // Its state read: the form, its masks from the steps, the report date, the certificates.
    int mFormOpen(int32_t formId, BgForm& f);
    // "Дальше" with the highlighted certificate (null: none): the settings written, the run.
    int mFormNext(BgForm& f, const tqCertList* cert);
    // Closing: the run log to the day's log file.
    void mFormClose(BgForm& f);

    // ---- The printout -------------------------------------------------------------------------
    // The report of the records, one after another.
    report::Report mReport_gGarant(const std::vector<gGarant>& list);
    // Shows the records' report in the preview, which prints on the printer with the copies
    // given. An empty list only says so. 0.
    int mPrint_gGarant(const std::vector<gGarant>& list, std::string_view printer, int32_t copies,
                       int32_t preview = 1);
    // "Печать БГ": the print options, then the file's guarantee printed. 0.
    int mPrintFile_gGarant(std::string_view path);

    // ---- Reference list pickers -------------------------------------------------------------
    // Mode 0 opens the list's window and, when a row is picked, sets the code and the name: 1.
    // Mode -1 opens nothing: the name becomes the code's name in the list ("" when it is not
    // there), 0. The obligation picker sets the code only.
    int mPick_CodeBG(char* code, std::size_t codeCap, int mode);
    int mPick_Doc(char* code, std::size_t codeCap, int mode, char* name, std::size_t nameCap);
    int mPick_KTAM(char* code, std::size_t codeCap, int mode, char* name, std::size_t nameCap);
    int mPick_Lang(char* code, std::size_t codeCap, int mode, char* name, std::size_t nameCap);
    int mPick_Country(char* code, std::size_t codeCap, int mode, char* name, std::size_t nameCap);

    // ---- Guarantor defaults and principal directory ----------------------------------------
    // The guarantor group and the signer group saved to (0) or loaded from (1) the defaults
    // file. 0.
    int mIniGarantSved(gGarantSved& g, int load);
    int mIniPodpisant(gSvedeniaPodpisant& s, int load);
    // Saves the principal into the directory (0), or has the operator pick one (1). 1 when
    // saved or picked.
    int mPrincipals(gSvedeniaPrincipal& p, int pick);
    // The directory read from its workbook (an empty one when there is none), sorted.
    int mLoadPrincipals();
    std::string defaultsFile() const { return LISTS.SPR + "tq_exd_gr.ini"; }
    std::string principalsFile() const { return LISTS.SPR + "tq_exd_sp.xls"; }
    Queue<tqPrincipal> PQPRINCIPALS;

    // ---- Received archives ------------------------------------------------------------
    // The customs archive (archive type 28): each member for this bank, its transport
    // signature valid, decrypted into the entry's inner archive and file list. 0.
    int mScanKVT_ARJ_onType_FTS545(Queue<QAR>& qAr, QAR& e, const Queue<qArjList>& list);
    // The territorial office's notice archive (archive type 29): the notice and one file-list
    // row per sent record of the archive it answers. 0.
    int mScanKVT_ARJ_onType_FTS545_Uv(Queue<QAR>& qAr, QAR& e, const Queue<qArjList>& list);
    // The files of a decrypted customs member, classified and parsed, the answers' qualified
    // signatures checked, sorted by kind; -1 when it is no archive.
    int mReadFtsInner(std::string_view arj, Queue<tqBgInRow>& rows);

    // ---- Receipts and statuses ----------------------------------------------------------
    // The file lists of the received guarantee archives (form type 27) made into receipt rows,
    // one per sent message, and the answers' rows. 0.
    int mMove_qAr_qKVT(Queue<QAR>& qAr, Queue<QKVT>& qKVT);
    // The rows of form type 27 filed: the sent records' receipts and statuses, the receipt
    // texts, the files in the save folders; the archives to move queued. 0.
    int mParse(Queue<QKVT>& qKVT, Queue<tqKvtTransfer>& moves, int32_t print, Queue<QAR>& qAr);
    // An answer's row filed: its group file and sent record made, its texts and files stored.
    int SaveKVT_EDBG(QKVT& k, Queue<tqKvtTransfer>& moves, int32_t print, Queue<QAR>& qAr);
    // The row's status columns from its two results.
    static void mSetStatus(QKVT& k);
    int mIntakeMove(int32_t formType, Queue<QAR>& qAr, Queue<QKVT>& qKVT) override {
        return formType == 27 ? mMove_qAr_qKVT(qAr, qKVT) : EXD_NOT_AVAILABLE;
    }
    int mIntakeParse(int32_t formType, Queue<QKVT>& qKVT, Queue<tqKvtTransfer>& moves,
                     int32_t print, Queue<QAR>& qAr) override {
        return formType == 27 ? mParse(qKVT, moves, print, qAr) : EXD_NOT_AVAILABLE;
    }

    // ---- Settings ---------------------------------------------------------------------------
    // The qualified-signature switch and the certificate's serial number.
    int mGetSettings(int32_t& sign, std::string& certSN);
    int mPutSettings(int32_t sign, std::string_view certSN);

    // The reference lists; SPR names their folder.
    cBgLists LISTS;
    // The names the last read passed over, each as the message the reader gives.
    std::vector<std::string> UNKNOWN;
    // Why the last file read was refused for a value (the field named); empty otherwise.
    std::string REFUSED;

private:
    // The steps of taking the customs files into rows (mMove_qAr_qKVT).
    void addKvt2(Queue<QKVT>& qKVT, const QAR& a, std::size_t pos, const tqBgInRow& r,
                 const std::string& file);
    void addAnswer(Queue<QKVT>& qKVT, const QAR& a, std::size_t pos, const tqBgInRow& r,
                   const std::string& file);
    void addSign(Queue<QKVT>& qKVT, const tqBgInRow& r);
    void addKvtArchive(Queue<QKVT>& qKVT, const QAR& a, const tqBgInRow& r);
    // The steps of filing a row (mParse).
    void fileReceipts(QKVT& k, Queue<tqKvtTransfer>& moves, int32_t print, Queue<QAR>& qAr);
    void fileArchives(QKVT& k, Queue<tqKvtTransfer>& moves, int32_t print, Queue<QAR>& qAr);
    // A text written into a folder under a received name, an existing file kept; false when
    // the name is refused or the file was not written.
    bool writeKept(std::string_view folder, std::string_view file, std::string_view text);
};

} // namespace tq::modules::guarantees
