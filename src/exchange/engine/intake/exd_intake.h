// ExdIntake: receipt intake after the search, on the exchange main window's lists: the mover
// that rebuilds the receipt list qKVT from the received items qAr, the run over receipts that
// saves, files, prints and announces them, the savers of each form type and the receipt
// report. One object serves one call of the main window (its lists, the transfer list and the
// other lists of one run); the exchange object's settings and journal are shared.
#pragma once

#include "exchange/core/exd_intake_handler.h"
#include "exchange/core/exd_intake_text.h"
#include "exchange/core/exd_module.h"
#include "exchange/core/exd_receipt_lists.h"
#include "exchange/core/exd_receipt_queues.h"
#include "exchange/core/journal_records.h"
#include "exchange/engine/intake/intake_records.h"
#include "exchange/engine/intake/receipt_moves.h"
#include "platform/queue.h"
#include "platform/report.h"
#include "platform/text_trim.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

class cEXD;
class ExdIntake;
class IntakeKinds;

// What a module adds to the main save (SaveKVT_Main): the prefix of the monthly zip, and its own
// copies of file n (1, 2) before the file is moved into the archive folder.
struct IntakeMainSave {
    std::string zipPrefix = "KVT_";
    std::function<void(ExdIntake& run, QKVT& e, int n)> beforeMove;
};

class ExdIntake {
public:
    ExdIntake(cEXD& exd, ExdReceiptLists& lists);

    cEXD& exd;
    ExdReceiptLists& lists;

    // ---- Lists of one run (Part of the main window while the run lasts) --------------------
    Queue<tqKvtTransfer> qTransfer;
    Queue<tqGFPrint> qGFPrint;
    Queue<tqZippedKvt> qZipped;
    Queue<tqReportCB> qReportCB;
    Queue<ZN_EXDList> qForms; // every form of the journal, as the window lists them
    ZN_EXDList L;             // the form of the entry being saved
    int32_t FLAGS[33] = {};   // its flags 1..32
    int32_t extGroup = 0;     // the extra-copy group a deal-passport or FSFM save uses
    // The window's print settings (LOC:FPRINT, LOC:PRINTER, LOC:PRINTCOPY, LOC:PREVIEW).
    int32_t fPrint = 0;
    std::string printer;
    int32_t printCopies = 1;
    int32_t preview = 0;

    // ---- The mover -------------------------------------------------------------------------
    int mMove_qAr_qKVT_Main();
    // The active form of a type: its ID and name; false when there is none.
    bool activeForm(int32_t type, int32_t& id, std::string& name);
    // The check sum of a receipt text (the sent record's control sum).
    static uint32_t crcOf(std::string_view s);
    // Every column of the entry in one display style.
    static void setAllStyles(QKVT& e, int32_t v);
    // The status of a tax-service entry from its territorial office's receipt (FOK1) and the
    // tax service's answer (FOK2), with the styles of its columns; a pair outside the table is
    // shown (`method` named in the box's details) and changes nothing (false).
    static bool setReceiptPairStatus(QKVT& e, std::string_view method);
    // A new receipt entry of one row of a received item's list (the regulators' lists of a
    // received archive): the item's head and what every such row carries.
    template <class Row>
    static void fillFromRow(QKVT& e, const QAR& a, const Row& r, int32_t formId,
                            std::string_view formName) {
        e.ID_SENT = 0;
        e.ID_LIST = formId;
        e.SZDESCR = formName;
        setAllStyles(e, 1);
        e.FEXISTKVT1 = 1;
        e.SZDTMR = journalDate(a.DATE) + intake::hms6(a.TIME);
        e.SZDTMF = journalDate(r.LDATE) + intake::hms6(r.LTIME);
        e.SZOKUD = r.SZOKUD.view();
        e.SZDTMO = r.SZDATE.view();
        e.FOK1 = 1;
        e.SZFILE1 = r.SZFN.view();
        e.SZFN1 = a.SZFNFULL.view();
        e.SZKVT4 = trimRight(a.NAME.view());
        e.SZBUFF1 = r.SZBUFF.view();
        e.LCTRLSUM = crcOf(e.SZBUFF1.view());
        e.SZRESULTAT1 = r.SZRESULT.view();
        e.SZRNKO = r.SZRNKO.view();
    }
    // The position of the entry with that key, 0 when none.
    std::size_t findKvt(int32_t idSent, int32_t type, int32_t subType) const;
    // Adds the entry at its place by the key: its position.
    std::size_t addKvt(const QKVT& e);

    // ---- The run over receipts -------------------------------------------------------------
    int mRunOverKVT_ThenMail();
    int RunOverKVT_Main();
    int mRunOverKVT_All();
    int mRunOverKVT_ByPrinter();
    int mSaveKVT_Run();
    int mClearKVTMarks();
    // Runs every form of type 99 (" - разбор", the forms that parse what came in) through its
    // form window, as the main window's F4 does; without windows (a headless run) each active
    // one runs to its end on its own. 0.
    int mRunParseForms();
    // The incoming folders searched again by the engine's own search, the one kept across the
    // runs of the exchange object's engine (none when it runs no engine of this build).
    void searchAgain();
    int runTransfers();
    // How the log writes a script's command line: each argument in double quotes after one
    // blank; each as a blank, the quoted value and a blank; or bare after one blank.
    enum class ScriptLine { Quoted, Padded, Plain };
    // The bank's script of that name in the scripts folder with its arguments, not waited
    // for; false when it is missing or not trusted (logged).
    bool runScript(std::string_view name, const std::vector<std::string>& args,
                   std::string_view logPrefix, bool logMissing,
                   ScriptLine shown = ScriptLine::Quoted);
    std::string scriptFolder();

    // ---- Saving ------------------------------------------------------------------------------
    // The save of one receipt: the form and its flags, the save folder (the intake kind's or
    // the archive folder mask) and the kind's saver (else the core's).
    int SaveKVT(QKVT& e);
    int SaveKVT_Main(QKVT& e, const IntakeMainSave& extras = {});
    int SaveKVT_FOR(QKVT& e);
    int SaveKVT_FOR_ARJInternal(QKVT& e);
    // The count of a kind whose receipts both came: accepted when both were, else refused.
    static void countBoth(const QKVT& e, int32_t& accepted, int32_t& refused);
    // Marks the receipt for the print when the run prints, and saves it.
    int printAndSave(QKVT& e);
    // The intake kind a module declares for the form type; null when none does.
    const ExdIntakeKind* intakeKind(int32_t formType);
    static int mAddKVTExt(std::string& path);
    // The dated save folder of a transport file: base\yyyy\mm\dd\<transport file>\.
    static std::string datedFolder(std::string_view base, int32_t date, std::string_view fntr);
    // The save folder of an intake kind that files a receipt there by its report date: `dir`
    // gets the folder, the result is the date.
    static int32_t inDatedFolder(std::string_view base, const QKVT& e, std::string& dir);
    // "Файл уже существует" when the target is there, else empty (the tail of the copy errors).
    static std::string existsNote(std::string_view target);

    // Save primitives. Every write is atomic; each answers whether the target is there after.
    bool writeText(std::string_view target, std::string_view data);
    bool writeWhenAbsent(std::string_view target, std::string_view data);
    bool copyReplacing(std::string_view source, std::string_view target, std::string& error);
    // The overwrite question: true when the target is absent (or was deleted on "Yes").
    bool askOverwrite(std::string_view target, std::string_view prefix = "Файл уже существует:|");
    // Queues a transfer unless the pair is on the list: true when it was added.
    bool queueTransfer(std::string_view name, int32_t kind, std::string_view source,
                       std::string_view target);
    // Adds the files to the monthly zip (name, member name, file); the zip is opened or
    // created, never truncated when it exists. Returns the number added.
    int zipFiles(std::string_view zipName,
                 const std::vector<std::pair<std::string, std::string>>& files);
    // The archive of a month: SZSAVEDIR + prefix + characters 3..6 of the report date + ".zip".
    std::string monthlyZip(std::string_view prefix, std::string_view dtmo) const;
    // False when the sent record could not be written (the entry is then not saved).
    bool updateSent(const QKVT& e, int32_t status);
    // An entry whose journal writes failed: counted, logged and shown with the status
    // "Ошибки!"; its files stay where they are.
    void entryFailed(QKVT& e);
    // Entries of this run not saved because a journal write failed; the run then fails.
    int32_t failedEntries = 0;
    // Copy `copy` of extra-copy group `group` (1..6): true with its path when it is switched on
    // and has a path.
    bool extCopy(int group, int copy, std::string& path) const;

    // ---- Printing ----------------------------------------------------------------------------
    // The report "KVT" of the entries marked FTOPRINT; fromQueue 1 when the texts come from the
    // receipt entries.
    report::Report mReportKVT_Pages(const Queue<QKVT>& q, int32_t fromQueue);
    // `preview` 0: printed at once, without the preview (the operator's print option).
    int mReportKVT(const Queue<QKVT>& q, std::string_view printerName, int32_t fromQueue,
                   int32_t copies, int32_t preview = 1);
    int mPrintKVTByID(int32_t idSent, int32_t subType, int32_t fromFiles, int32_t mode);
    int buildKvtOfSent(const ZN_EXDSent& sent, const ZN_EXDList& form, int32_t subType,
                       int32_t fromFiles, QKVT& e);
    // For a module's part of that entry (ExdIntakeKind::sentEntry): the journal's receipt of the
    // kind of a sent record into the entry's text and file slot (1, 2, 3); the name of the
    // record's group file (empty without one); the record's values the entry repeats.
    void kvtOfSent(int32_t idSent, int32_t kind, int slot, QKVT& e);
    std::string sentGroupFile(const ZN_EXDSent& s) const;
    static void copySentRecord(const ZN_EXDSent& s, QKVT& e);

    // The regulator handler that files the form type (null when none offers it).
    ExdIntakeHandler* handlerFor(int32_t formType) const;
    int callMove(int32_t formType, const char* name);
    // Whether the received items hold one of the form type.
    bool anyItem(int32_t formType) const;
    int callParse(int32_t formType, const char* name);

private:
    std::shared_ptr<const IntakeKinds> kinds_;
    ExdReceiptMoves moves_;
};

// The receipt outcome's display style: -1 error (3), 0 none, 1 accepted.
int32_t kvtStyleOf(int32_t fok);

} // namespace tq
