// ExdJournal: the exchange journal. Eight data files (forms, steps, sent records, receipts,
// group files, additional fields, groups, extra values of sent records), one handle each for
// the whole process, opened on first use; the one journal lock; every operation on the
// records. The exchange object owns the one journal (cEXD::journal()) and the journal reads
// the workstation settings (folder, bank identity, settings file) through it.
//
// Every journal operation runs whole under the journal lock; message boxes an operation
// raises are shown after the lock is released, so no box is ever up while the journal is held.
#pragma once

#include "exchange/core/journal_records.h"
#include "platform/queue.h"
#include "platform/ui_port.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tq {

namespace isam {
class IsamFile;
}
class cEXD;
class ExdJournalDump;
struct ExdSentView;
struct tqKvtExtra;
struct tqKvtText;

class ExdJournal {
public:
    explicit ExdJournal(cEXD& exd);
    ~ExdJournal();
    ExdJournal(const ExdJournal&) = delete;
    ExdJournal& operator=(const ExdJournal&) = delete;

    // The journal lock, held for the whole of a journal operation (journal_lock.h).
    class JournalLock;

    // The files' access mode (66 once the data path is set); FOPENED_*: 1 while the file is open.
    int32_t PFILEACCESS = 0;
    int32_t FOPENED_LIST = 0, FOPENED_STEPS = 0, FOPENED_SENT = 0, FOPENED_SENT_EI = 0,
            FOPENED_KVT = 0, FOPENED_GF = 0, FOPENED_AF = 0, FOPENED_GR = 0;

    // ---- Opening, creating and rebuilding the journal --------------------------------------
    int mSetDataPath();
    // The journal folder: SZPATH + SZBANKREGN + SZNUMFIL + "\".
    std::string mJournalFolder();
    // The common opener: 0 open (or already open), 47 another layout, -1 folder, -2 create,
    // -4 other failures.
    int mOpenFile(int file);
    int mCreateFile(int file);
    int mOpenFile_List();
    int mOpenFile_Steps();
    int mOpenFile_Sent();
    int mOpenFile_KVT();
    int mOpenFile_GF();
    int mOpenFile_AF();
    int mOpenFile_GR();
    int mOpenFile_Sent_EI();
    int mOpenFiles();
    int mCloseFiles();
    int mRemake_dbEXDList(std::string_view fileName);
    int mRemake_dbEXDSteps(std::string_view fileName);
    int mRemake_dbEXDSent(std::string_view fileName);
    int mRemake_dbEXDKVT(std::string_view fileName);
    int mRemake_dbEXDAF(std::string_view fileName);
    int mBuild_Sent_EI();
    // Creates a journal file in its older layout (replacing the file), with the journal's
    // owner password, and returns it open: fixtures and the test-support tool use it.
    std::unique_ptr<isam::IsamFile> mCreateOlderFile(int file);
    // The data file's full name (folder + base name + ".sqlite").
    std::string mJournalPath(int file);
    // The open handle of a journal file (null while it is closed); for the journal's own
    // operations and tools, under the journal lock.
    isam::IsamFile* file(int file) { return files_[file].get(); }

    // ---- Forms and steps -------------------------------------------------------------------
    int mFill_qList(Queue<ZN_EXDList>& q);
    int mFill_qList_ByID(int32_t id, Queue<ZN_EXDList>& q);
    int mGet_EXDList_rec(ZN_EXDList& rec, int32_t id);
    int mGetFormByType(int32_t lType, int32_t& id, int32_t& lFlag, int32_t option, char* text,
                       std::size_t size);
    int mGetFormByType_Short(int32_t lType, int32_t& id, int32_t option, char* text,
                             std::size_t size);
    int mGetFormFN_ByType(int32_t lType, int32_t& id, char* szFN, std::size_t size);
    int mGetFormByNumForm(std::string_view szNumForm, int32_t& id, int32_t option, char* text,
                          std::size_t size);
    int mGetSteps(Queue<ZN_EXDStep>& q, int32_t idList);
    int mFill_qSteps(Queue<ZN_EXDStep>& q, int32_t idList, int32_t defaultMode);
    int mFill_qActiveSteps(Queue<ZN_EXDStep>& q, int32_t idList);
    int mGetLoadStepMask(int32_t idList, char* out, std::size_t size);
    int mFill_qSteps_ByKind(Queue<ZN_EXDStep>& q, int32_t idList, int32_t lStep);

    // ---- Sent records ----------------------------------------------------------------------
    int32_t mAdd_EXDSent(int32_t idList, int32_t lCtrlSum, std::string_view szKVT3_FN,
                         std::string_view szStr, int32_t idGF, std::string_view szSignBy,
                         std::string_view DTMF, std::string_view DTMO, std::string_view RNKO,
                         std::string_view OKUD);
    int32_t mAdd_EXDSent_Short(int32_t idList, int32_t lCtrlSum, int32_t idGF,
                               std::string_view szSignBy, std::string_view DTMF,
                               std::string_view DTMO, std::string_view RNKO, std::string_view OKUD);
    int32_t mAdd_EXDSent_Rec(const ZN_EXDSent& rec);
    int32_t mFind_EXDSent(std::string_view OKUD, int32_t lCtrlSum, std::string_view DTMF,
                          std::string_view DTMO, std::string_view RNKO);
    int32_t mFindPrevSent(std::string_view OKUD, std::string* szTIED1, std::string* DTMR,
                          int32_t options, std::string& DTMO, std::string_view RNKO);
    int32_t mFindPrevSent_Short(std::string_view OKUD, int32_t options, std::string_view DTMO,
                                std::string_view RNKO);
    int32_t mFindPrevSent_DTMO(std::string_view OKUD, int32_t* idList, int32_t options,
                               std::string_view DTMO, std::string_view RNKO);
    int32_t mFindPrevSent_DTMO_Short(std::string_view OKUD, int32_t options, std::string_view DTMO,
                                     std::string_view RNKO);
    int32_t mFindPrevSent_List(std::string_view OKUD, int32_t status, int32_t idList,
                               std::string_view RNKO);
    int32_t mFindPrevSent_DTMO_List(std::string_view OKUD, int32_t status, int32_t idList,
                                    std::string_view DTMO, std::string_view RNKO);
    int32_t mFindPrevSent_InDateRange(std::string_view OKUD, int32_t ctrlSum, int32_t upperDate,
                                      int32_t lowerDate, std::string_view RNKO);
    int32_t mFindFirstOpenSent(std::string_view OKUD, std::string* szTIED1, std::string* DTMR,
                               int32_t options, std::string& DTMO, std::string_view RNKO);
    int32_t mFindSent_ListDTMR(int32_t idList, std::string_view DTMR, int32_t status);
    int mGet_EXDSent_ByID(ZN_EXDSent& rec, int32_t id);
    int mGet_EXDSent_Str(int32_t id, std::string& out);
    int32_t mGet_ID_GF_by_ID_Sent(int32_t id);
    int32_t mGetFormOfSent(int32_t id, int32_t& idList, std::string& formName);
    int mFill_qSent_ByID(int32_t id, Queue<ZN_EXDSent>& q);
    int mFill_qSent_By_ID_GF(int32_t idGF, Queue<ZN_EXDSent>& q);
    int mFill_qSent_By_szGF(std::string_view name, Queue<ZN_EXDSent>& q);
    int mUpdate_EXDSent(int32_t id, std::string_view DTMR, int32_t lStatus, std::string_view szStr,
                        std::string_view szTIED2, std::string_view szTIED1,
                        std::string_view szKVT2_FN, std::string_view szKVT1_FN,
                        std::string_view DTMG);
    int mUpdate_EXDSent_KVT1(int32_t id, std::string_view DTMR, std::string_view szTIED1,
                             std::string_view szKVT1_FN);
    int mUpdate_EXDSent_DTMR_DTMG(int32_t id, std::string_view DTMR, std::string_view szStr,
                                  std::string_view szKVT1_FN, std::string_view DTMG);
    int mUpdate_EXDSent_DTMR(int32_t id, std::string_view DTMR, std::string_view szKVT1_FN);
    int mUpdate_EXDSent_KVT3(int32_t id, std::string_view szKVT3_FN, std::string_view szStr);
    int mUpdate_EXDSent_ID_GF(int32_t id, int32_t idGF);
    int mUpdate_EXDSentRNKO(int32_t id, std::string& RNKO);

    // ---- Receipts ----------------------------------------------------------------------------
    // The receipt record's ID; 0 when there was nothing to store (receipts not kept, no sent
    // record, no text or name), -1 when it could not be written.
    int32_t mSaveKVTFileInDB(int32_t idSent, int32_t lTypeKVT, const tqKvtExtra& extra,
                             std::string_view text, std::string_view fileName);
    int32_t mSaveKVTFileInDB_Short(int32_t idSent, int32_t lTypeKVT, std::string_view text,
                                   std::string_view fileName);
    int32_t mSaveKVTBinInDB(int32_t idSent, int32_t lTypeKVT, std::string_view data,
                            std::string_view fileName);
    int32_t mGetKVTFileFromDB(int32_t idSent, int32_t lTypeKVT, int32_t diagnostic,
                              tqKvtExtra* extra, std::string& text, std::string& fileName);
    int32_t mGetKVTFileFromDB_Short(int32_t idSent, int32_t lTypeKVT, std::string& text,
                                    std::string& fileName);
    int32_t mGetKVT_FN(int32_t idSent, int32_t lTypeKVT, std::string& fileName);
    int mGetKVTText_ByID(int32_t id, std::string& text, std::string& reserve);
    int mFill_qKVT_BySent(int32_t idSent, Queue<tqKvtText>& q);

    // Receipts whose ID_Sent lies in lo..hi, texts cut to `textSize` characters.
    int mFill_qKVT_BySentRange(int32_t lo, int32_t hi, std::size_t textSize, Queue<tqKvtText>& q);
    // The same receipts one by one, in key order, each with its text whole (line breaks
    // restored), without holding them all.
    int mForEachKVT_BySentRange(int32_t lo, int32_t hi,
                                const std::function<void(const ZN_EXDKvt&, std::string&&)>& each);
    // The same walk with each text as it is stored (escaped, see mUnescapeKVTTextTo), valid
    // only during the call: for a reader that copies the texts it keeps. With `fields` only
    // those fields of each receipt are read (with ID_Sent; the others are empty).
    int mForEachKVT_BySentRangeStored(
        int32_t lo, int32_t hi, const std::function<void(const ZN_EXDKvt&, std::string_view)>& each,
        std::span<const std::string_view> fields = {});

    // ---- Group files and additional fields ---------------------------------------------------
    int32_t mAdd_EXDGF(std::string_view fileName, int32_t date, std::string_view reserve,
                       int32_t lType);
    int32_t mAdd_EXDGF_Short(std::string_view fileName, int32_t date, int32_t lType);
    int32_t mGet_ID_GF_szGF(std::string_view fileName);
    int32_t mGet_ID_GF_szGF_Type_Short(std::string_view fileName, int32_t lType);
    int mGet_GF_Name(int32_t id, std::string& fileName);
    // The group file's name; for a customs group file (type 8) also its reserve text of ten
    // values, which the customs module reads into its group (empty for other types). 0.
    int mGet_GF_FN(int32_t id, std::string& fileName, std::string& reserve);
    int mGet_GF_FN_Short(int32_t id, std::string& fileName);
    int mFill_qGF_ByID(int32_t id, Queue<ZN_EXDGF>& q);
    int mPutAF(int32_t lObjectType, int32_t idObject, std::string_view value,
               std::string_view code);
    int mGetAF(int32_t lObjectType, int32_t idObject, std::string& value, std::string_view code);
    int mUpdate_EXDSent_Str(int32_t id, std::string_view DTMR, int32_t lStatus,
                            std::string_view szStr, std::string_view szTIED2,
                            std::string_view szTIED1, std::string_view szKVT2_FN,
                            std::string_view szKVT1_FN, std::string_view DTMG);
    // Group files with extra values (the reserve text the customs handler makes of them).
    int32_t mAdd_EXDGF_Group(std::string_view fileName, int32_t date, std::string_view reserve,
                             int32_t lType);
    int32_t mGet_ID_GF_szGF_Type(std::string_view fileName, int32_t lType, std::string& reserve);
    int mUpdate_GF_Dummy(int32_t id, std::string_view reserve);
    // The receipt of the group the sent record belongs to.
    int mGetKVT_ByGF(int32_t idSent, int32_t lTypeKVT, std::string& gfName, std::string& DTMF,
                     std::string& DTMR, std::string& text, std::string& fileName);

    // ---- Journal operations ----------------------------------------------------------------
    int mAddStepsFromQueue(const Queue<ZN_EXDStep>& steps);
    int mDeleteStepsOfForm(int32_t idList);
    // Replaces every stored step of the form by the given ones (new identifiers) in one
    // transaction: on any failure the form keeps the steps it had. 0 done, -1 not.
    int mReplaceStepsOfForm(int32_t idList, const Queue<ZN_EXDStep>& steps);
    // Runs `work` under the journal lock (journal tools that reach the files through
    // file()); its result is returned.
    int mWithJournal(const std::function<int()>& work);
    // Deletes a form with its steps and additional fields, under one transaction.
    int mDeleteForm(int32_t idList);
    int mLoad_qAF(Queue<ZN_EXD_AF>& q, int32_t reload);
    int mLoad_qAF_Own(int32_t reload);
    int mFind_AF_ByCodeData(int32_t lObjectType, std::string_view code, std::string_view data,
                            Queue<ZN_EXD_AF>& out);
    int mFind_AF_ByObject(int32_t lObjectType, int32_t idObject, Queue<ZN_EXD_AF>& out);
    int mFill_qSent_EI(int32_t idSent, Queue<ZN_EXDSent_EI>& q);
    int mSent_EI_Set(int32_t idSent, int32_t lCode, std::string_view data);
    int32_t mSent_EI_Get_ID_Sent(int32_t lCode, std::string_view data);
    int mUpdate_EXDList(int32_t idList, int32_t date);
    int mFill_qSent_ByList_inDateRange(int32_t idList, int32_t firstDate, int32_t lastDate,
                                       Queue<ZN_EXDSent>& q);
    // The same records one by one, read into one record in turn and handed over in place (in
    // the order of the sent file's key on ID_List), without holding them all. With `fields`
    // only those fields of each record are read (with ID_List and DTMO; the others are empty).
    int mForEachSent_ByList_inDateRange(int32_t idList, int32_t firstDate, int32_t lastDate,
                                        const std::function<void(const ZN_EXDSent&)>& each,
                                        std::span<const std::string_view> fields = {});
    int mFill_qSent_onOKUD_RNKO_inDateRange(std::string_view OKUD, int32_t flags,
                                            Queue<ZN_EXDSent>& q, int32_t lastDate,
                                            int32_t firstDate, std::string_view RNKO);
    // Adds a journal record with the next identifier ("last + 1", never one a deleted
    // record had), read and used in one write transaction of the file, so that adds of other
    // processes to the same file wait and take the next ones; the new identifier, 0 on
    // failure (error code in the file).
    int32_t addWithNewId(int file, void* rec);
    // Takes the next identifier of a file for a record that is written later (mAdd_EXDListAt):
    // no other add ever gets it. 0 on failure (the error text in `error` when given).
    int32_t reserveId(int file, std::string* error = nullptr);

    // ---- Sent lists --------------------------------------------------------------------------
    // The sent record of the ID, without a message when there is none.
    int mFill_qSent_ByIDs(int32_t id, Queue<ZN_EXDSent>& q);
    // The sent records of a form, in the order of the sent file's key on ID_List.
    int mFill_qSent_OfForm(int32_t idList, Queue<ZN_EXDSent>& q);
    // The sent records with that OKUD, RNKO and DTMO whose lStatus is 0, newest first.
    int mFill_qSent_ForSelect(std::string_view OKUD, std::string_view RNKO, std::string_view DTMO,
                              Queue<ZN_EXDSent>& q);
    // The sent records of a form code (of one form, or all forms when idList is 0), newest
    // identifier first.
    int mFill_qSent_OfOKUD(int32_t idList, std::string_view OKUD, Queue<ZN_EXDSent>& q);
    // Loads the sent-report view of a sent record (records, receipt texts, fields).
    int mViewSent_Load(ExdSentView& v);
    // Writes a group file's name: 0, -1 no such record, -2 the write failed (both shown).
    int mUpdate_GF_Name(int32_t idGF, std::string_view name);
    // Saves an edited sent record: its OKUD, RNKO, DTMO, DTMF, szSentBy, szStr and lStatus.
    int mSent_SaveEdit(const ZN_EXDSent& edited);

    // ---- Receipt operations ------------------------------------------------------------------
    int mSetKVTType(int32_t id, int32_t lTypeKVT);
    int mDeleteKVT(int32_t id);
    // Deletes a sent record after all its receipts; 1 done.
    int mDeleteSentWithKVT(int32_t id);

    // ---- Default forms ---------------------------------------------------------------------
    // Offers the default forms when the forms list is empty and rewrites the forms file from
    // the list; 0 done, otherwise the failure (nothing of the journal touched).
    int mFillDefaultForms(Queue<ZN_EXDList>& forms);

    // ---- Journal import ------------------------------------------------------------------------
    // Replaces the forms, steps, sent, group-file, receipt and additional-field files with
    // the dump's rows (built first, then swapped in; the old files stay as ".bak") and writes
    // the settings rows whose keys are known. 0 done; the journal unchanged otherwise.
    int mImportDB_Save(const ExdJournalDump& dump, std::vector<std::string>* skippedKeys);
    // The records each of those six files holds now (-1 for a file that cannot be opened).
    std::vector<int64_t> mImportDB_Counts();
    // Adds them with new identifiers: 1 all added, 0 stopped at a failure.
    int mImportSent_Add(const Queue<ZN_EXDSent>& records);

    // ---- Group files, sent records and forms of the windows ---------------------------------
    // Group files of a type and year (0: any), in file-name order; old records of type 1
    // named after the bank's BIC are put right as type 3 on the way.
    int mDB_Fill_GF_By_type_Year(Queue<ZN_EXDGF>& q, int32_t lType, int32_t lYear);
    int mFill_qSent_By_Form(Queue<ZN_EXDSent>& q, int32_t idList);
    // Deletes a group-file record: 1 done, 0 not found, -1 failed (reported).
    int mDeleteGF(int32_t id);
    // The reports registered on a date, newest report date first.
    int mFill_qSent_OnDate(Queue<ZN_EXDSent>& q, int32_t date);
    // Adds a form record with the next identifier: the identifier, 0 on failure (error text
    // in `error`). Writes a form record back by its ID: 0, -1 not found, -2 not written.
    int32_t mAdd_EXDList(ZN_EXDList& rec, std::string& error);
    // A new form with its steps, neither without the other: the steps are written first, under
    // an identifier kept for the form (reserveId), and the form record last; a failure leaves
    // neither. The form's identifier (also in rec.ID), 0 on failure (error text in `error`).
    int32_t mAdd_EXDListWithSteps(ZN_EXDList& rec, Queue<ZN_EXDStep>& steps, std::string& error);
    // Adds a form record under an identifier taken with reserveId(jfList): 0, or -1 with the
    // error text in `error`.
    int mAdd_EXDListAt(ZN_EXDList& rec, int32_t id, std::string& error);
    // Removes the additional fields of a form (object type 1); 0.
    int mDeleteAFOfForm(int32_t idList);
    int mPut_EXDList(const ZN_EXDList& rec, std::string& error);

private:
    friend class JournalLock;
    // Shown after the lock; a rebuild that went through is told with the information icon.
    void say(std::string_view caption, std::string_view text, Icon icon = Icon::Error);
    std::string ownerPassword(int file, std::string_view name);
    bool bankNumberUsable();
    int remake(int file, std::string_view fileName, const char* captions[5]);
    int openWithRebuild(int file, const char* before, bool doneMessage);
    // The handle of a journal file, opened through its opener first; null when it cannot open.
    isam::IsamFile* need(int file);

    cEXD& exd_;
    std::recursive_mutex journalMutex_;
    struct Pending {
        std::string caption, text;
        Icon icon;
    };
    std::vector<Pending> pending_;
    std::array<std::unique_ptr<isam::IsamFile>, jfCount> files_;
    std::string ownerFixed_; // fixed part of the journal's owner password (under the lock)
    std::string ownerProblem_; // why there is none (said once; cleared by mCloseFiles)
    bool settingProblem_ = false; // a setting the journal cannot work with was named
};

} // namespace tq
