// ExdMainLocals: the state and routines of the exchange main window that hold no widget: the
// forms list with its filters, the form tree, the search, the timer tick with its time window
// for automatic recognition, the close question, the receipts grouped by printer, the saving
// of the log list, the print buffer and the clean-up when the window closes. The window shows
// these lists and calls these routines; tests drive them without a display.
#pragma once

#include "exchange/core/exd_desk_records.h"
#include "exchange/core/exd_receipt_lists.h"
#include "exchange/core/journal_records.h"
#include "platform/queue.h"
#include "platform/report.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

class cEXD;

class ExdMainLocals {
public:
    explicit ExdMainLocals(cEXD& exd);

    cEXD& exd;

    // ---- Lists --------------------------------------------------------------------------
    Queue<ZN_EXDList> qZN_EXDList; // the forms shown
    Queue<ZN_EXDList> qAutoForms;  // the forms marked for automatic sending
    Queue<tqFormTreeRow> qTree;
    Queue<tqFormSort> qSort;
    Queue<tqFoundForm> qFound;
    Queue<tqPrinterRow> qPrinters;
    Queue<tqPrintBuff> qPrintBuff;
    ExdReceiptLists kvt;
    // Steps and sent records held in memory for "Экспорт в TSP" (empty unless a caller
    // loaded them).
    Queue<ZN_EXDStep> qdbEXDSteps;
    Queue<ZN_EXDSent> qdbEXDSent;

    // ---- Switches -----------------------------------------------------------------------
    int32_t LISTTREE = 2;        // 1 list, 2 tree
    int32_t AR = 0, AR2 = 0;     // automatic recognition, at most one on
    int32_t ONLYACTIVE = 1;      // "Только активные"
    int32_t ISCLEAR = 1;         // a new form starts blank
    int32_t AUTOACTIVE = 0;      // "Авто активно"
    int32_t LTIMER = 2000;       // timer period in hundredths
    bool showAuto = false;       // the tab "Авто"
    bool showPrinterTab = false; // the inner tab "Распознано2"

    // ---- Opening and closing ------------------------------------------------------------
    // What the window does to the exchange object as it is made: the object initialised, and
    // archive receipts read by the program's own ARJ reader (the outside reader is retired).
    // Whatever runs the window's receipt work without the window prepares the object so too.
    static void prepareExchange(cEXD& exd);
    // The display mode from "lListTree" (outside 1..2 counts as 2) / written back.
    int32_t readDisplayMode();
    void writeDisplayMode();
    // The bank's registration number is set (not empty, not "0000").
    bool bankConfigured() const;
    // Opens the journal files and reloads the additional-field cache: 0, or -1.
    int openJournal();
    // Lists the outgoing folder again: the number of files waiting.
    int waitingFiles();
    // The close question for N waiting files; the shutdown notice.
    static std::string closeQuestion(std::size_t waiting);
    static std::string shutdownNotice(std::size_t waiting);
    // After the window closed: the display mode, the lists, the program's own work files, the
    // journal files.
    int cleanup();

    // ---- Forms --------------------------------------------------------------------------
    // Loads the forms (offering the defaults to an empty forms file), filters and sorts
    // them, collects the automatic ones and rebuilds the tree.
    int loadForms();
    int buildTree();
    // The forms whose name, number or code holds the text (any case) into qFound; their
    // number.
    std::size_t search(std::string_view text);
    // Position in qZN_EXDList of the form with that ID, 0 when none.
    std::size_t formPos(int32_t id) const;
    // Position in qTree of the form row with that ID, 0 when none.
    std::size_t treePos(int32_t id) const;

    // ---- Timer --------------------------------------------------------------------------
    static std::string timerLogLine(int32_t period, int32_t ar, int32_t ar2);
    // The closed range from..until holds the time (both 0: no limit).
    static bool inAutoParseRange(int32_t from, int32_t until, int32_t now);
    static std::string outOfRangeLine(int32_t now, int32_t from, int32_t until);
    // The work of one tick on `lists` (it may run on a worker): the automatic-send scan, the
    // receipt search, the outgoing folder and, when AR or AR2 is on and the time lies in the
    // window, recognition. Returns 1 when recognition ran. `autoForms`: the automatic forms
    // as they were when the tick began (null: qAutoForms).
    int tickWork(ExdReceiptLists& lists, int32_t now, int32_t ar, int32_t ar2, int32_t autoActive,
                 const Queue<ZN_EXDList>* autoForms = nullptr) const;
    // Refreshes the receipts: releases qAr, lists the outgoing folder, searches the receipts.
    // Without `release` the search reads the incoming files again only when the folders
    // changed (names, sizes, times), as the timer's search does.
    int refreshReceipts(ExdReceiptLists& lists, bool release = true) const;

    // ---- Receipts -----------------------------------------------------------------------
    // The receipts grouped by printer (qPrinters) from kvt.qKVT.
    int groupByPrinter();
    // The same tree of any receipt list: printer rows (level 1), form-type rows (2) and the
    // receipts (3, PTR their position in qKVT); `printer` is the one printing goes to.
    static int groupByPrinter(cEXD& exd, const Queue<QKVT>& qKVT, std::string_view printer,
                              Queue<tqPrinterRow>& out);
    // The log list as one block of lines ended by CR LF; empty when the log is empty.
    std::string logBlock() const;
    // Writes the log block into "qLog.txt" of the start folder: 0, 1 nothing to write, -1.
    int saveLogToFile() const;
    // Appends an archive entry's text to the print buffer.
    void addToPrintBuffer(std::string_view text);
    // The Pension Fund account receipts of the receipt list (those not accepted a second
    // time) as rows of the workbook "ListKVT.xls".
    static void pfExportRows(const Queue<QKVT>& kvt, Queue<tqPfExportRow>& out);
    // "Список в Excel": the Pension Fund receipts of kvt.qKVT into the workbook (sheet
    // "Список всь"); mode 0 through the writer's window. The writer's result, EXD_NOT_AVAILABLE
    // when the program has no workbook writer.
    int pfExportToExcel(std::string& fileName, int32_t mode) const;
    // "Установить дату XML": every form of the list whose code the reporting program sends as
    // XML only from a date and whose lDate1 is 0 gets that date in the journal; then the forms
    // are reloaded. The number of forms given a date, EXD_NOT_AVAILABLE without the settings
    // module's code table.
    int setXmlDates();
    // "Экспорт в TSP": the forms list, qdbEXDSteps and qdbEXDSent added to the journal files
    // with their identifiers; a table stops at its first failure (shown), what was added
    // stays. Then the forms are reloaded and the result shown. The number of failed tables.
    int exportToJournal();
    // The REX400 rescan: releases qAr and lists the receive folder of every send-to name of
    // the form types (each name once) into it; one row per folder scanned.
    int rex400Rescan(Queue<tqScannedFolder>& scanned);
    // Removes every stacked definition of a device, at most 16: the number removed.
    static int removeDeviceMappings(std::string_view device);
    // The print buffer as the report "KVT-KFM": one text per page, in Courier New.
    report::Report printBufferReport() const;
};

} // namespace tq
