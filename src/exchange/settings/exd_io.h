// cEXD_IO: upkeep of the exchange journal. It keeps one list per journal file (forms, steps,
// sent reports, group files, receipts), exports each list to a tab-separated text file and
// loads such a file back, repairs records of the sent-reports file, and exports any journal
// file to text with a header of field names.
//
// The text files ("Exp\Exp_ZN_EXDList.txt" ...; imports read "imp\") hold one line per record,
// fields joined by one tab, lines ended by CR LF, numbers as decimal text. A text value that
// holds a tab, CR or LF has it written as "\x09", "\x0D" or "\x0A", and a backslash that would
// read as such a sequence (or as "\x5C") is written as "\x5C"; every other text stands as it is,
// so folder paths keep their backslashes and older files read the same. The forms file also
// carries lDate1 after lPeriod and the sent reports their szDummy as a twentieth field, so that
// a file exported and loaded back gives the records it was made from. Receipt texts go whole
// into files "Text\KVT_" + eleven-digit ID + ".txt" beside the list.
//
// A load checks the whole text first: a line whose number is no number, whose text does not fit
// its field, whose ID repeats an earlier one or that has more fields than a record (two lines
// run together) stops the load before anything changes, with the line's number; so does a
// file whose last line has no line end (a cut file). The file's records are then replaced in one
// transaction: the old records stay until the new ones are all in. Lines with too few fields are
// skipped, counted and reported.
#pragma once

#include "exchange/core/exd_io_service.h"

#include "exchange/core/exd_object.h"
#include "exchange/core/journal_records.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

// A receipt of the receipts list with its whole text (the memo).
struct tqIoKvt {
    int32_t ID = 0;
    int32_t ID_Sent = 0;
    int32_t lTypeKVT = 0;
    cstring<128> szKVT;
    cstring<512> szDummy;
    std::string szText; // not in the descriptor: shown in the record view, kept whole
};
TQ_RECORD(tqIoKvt, TQ_FIELD(ID), TQ_FIELD(ID_Sent), TQ_FIELD(lTypeKVT), TQ_FIELD(szKVT),
          TQ_FIELD(szDummy))

class cEXD_IO : public ExdIoService {
public:
    // The five lists, in the order of the window's tabs.
    enum ListKind : int { ioList, ioStep, ioSent, ioGF, ioKVT, ioCount };

    int mInit() override;

    // ---- Window ------------------------------------------------------------------------------
    int mMaintenanceWindow();

    // ---- Folders -----------------------------------------------------------------------------
    // The folder the "Exp\", "imp\", "reports\" and "TPS2TXT\" folders lie in ("" = the current
    // folder).
    std::string SZFOLDER;
    std::string mExportPath(int list) const;
    std::string mImportPath(int list) const;
    // Creates "imp\" and "Exp\"; 0, or -1 when one could not be made.
    int mPrepareFolders();
    static const char* mListTitle(int list);      // "EXDList" ...
    static const char* mExportFileName(int list); // "Exp_ZN_EXDList.txt" ...

    // ---- Lists -------------------------------------------------------------------------------
    Queue<ZN_EXDList> qList;
    Queue<ZN_EXDStep> qStep;
    Queue<ZN_EXDSent> qSent;
    Queue<ZN_EXDGF> qGF;
    Queue<tqIoKvt> qKVT;
    // Fills one list from its file ("Загрузить" reopens the journal first: mLoadAll).
    int mFillList(int list);
    int mLoadAll();

    // ---- Export and import -------------------------------------------------------------------
    // 0 written; -1 the file could not be made (the operator is told).
    int mExportList(int list);
    // Forms, steps, sent reports, group files, receipts.
    int mExportAll();
    // Loads the list's file from its text file; with `ask` the operator confirms first. 0
    // loaded (LLOADED records, LSKIPPED lines skipped), 1 declined, negative: nothing changed.
    int mImportList(int list, bool ask = true);
    int32_t LLOADED = 0;
    int32_t LSKIPPED = 0;

    // ---- Other exports -----------------------------------------------------------------------
    // Any journal file to "<its path>.txt": a header of field names, one line per record.
    int mExportFile2Txt(int journalFile) override;
    // The forms file as quoted text into "TPS2TXT\".
    int mTps2Txt();
    // The five lists as sheets of one workbook "reports\ZN_EXDAll.xls"; 0, or the writer's
    // failure (the operator is told).
    int mExcelList();

    // ---- Repairs of the sent-reports file ----------------------------------------------------
    // The next free identifier (shown), after the journal is reopened.
    int32_t mTect();
    // Deletes the sent record (asks first); 1 deleted, 0 not.
    int mDeleteSent(int32_t id);
    int mRebuildSent();
    // Cuts five-character RNKO values of form 61 to four; the number of records changed, or
    // -1 when a write failed.
    int32_t mCorrectRNKO();
    // Gives the sent record `id` a new ID and ID_List; 0 done, -1 not.
    int mCorrectSentId(int32_t id, int32_t newId, int32_t newIdList);

    // ---- Text values -------------------------------------------------------------------------
    static std::string mEscape(std::string_view text);
    static std::string mUnescape(std::string_view text);
    // Limits of what a load reads.
    static constexpr std::size_t kMaxTextFile = 64u << 20;
    static constexpr std::size_t kMaxLine = 64u << 10;
    static constexpr std::size_t kMaxMemo = 4u << 20;
    static constexpr std::size_t kMaxFields = 32;

private:
    std::string folder(std::string_view sub) const;
};

} // namespace tq
