// cExdFormRun: one run of an outgoing form through its steps, the state of one form window.
//
// The run is re-entered: mRunSteps continues with the step after the last one executed and
// returns at a pause (the window waits for "Дальше") or at the end of the run. Data travels
// between the steps in named memory blocks. Every step writes its lines into the run trace,
// which is appended to the run-log day file when the run ends.
//
// What the run writes into outgoing folders goes there under a temporary name and is renamed
// into place; when a step fails, the run ends and the files it placed are taken back. Its
// temporary files live in a private folder of its own, and a drive letter it maps is removed
// on every way out.
#pragma once

#include "common/files_queue.h"
#include "exchange/core/exd_lists.h"
#include "exchange/core/exd_module.h"
#include "exchange/core/exd_records.h"
#include "exchange/core/journal_records.h"
#include "exchange/engine/crypto/exd_keys.h"
#include "exchange/engine/form/file_select.h"
#include "exchange/engine/form/form_run_part.h"
#include "exchange/engine/form/form_run_windows.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace tq {

class cEXD;
class ExdMpso;

// A named memory block of the run.
struct tqMemBlock {
    cstring<31> SZNAME;
    std::string data;
};

// The group behind the Transfer tab.
struct tqTransfer {
    cstring<5> SZREGION;
    cstring<64> CODE;
    cstring<31> REGN;
    cstring<255> SZNAME;
    cstring<255> SZPATH;
    cstring<255> SZPATHMASK;
};

class cExdFormRun {
public:
    // How a step ends. Return (the step found nothing to do and leaves the window to the
    // operator) is a pause: "Дальше" stays usable, so a run never stands without a way on.
    using End = ExdStepEnd;
    // Where the run stands after a call.
    enum class State { Ready, Paused, Ended };

    cExdFormRun(cEXD& exd, int32_t formId, int32_t date);
    ~cExdFormRun();
    cExdFormRun(const cExdFormRun&) = delete;
    cExdFormRun& operator=(const cExdFormRun&) = delete;

    // Reads the form and its steps (the defaults when it has none): false when there is no
    // such form.
    bool mOpen();
    // Continues the run; the state it stands in afterwards.
    State mRunSteps();
    State state() const { return state_; }
    // The run ended because a step failed.
    bool failed() const { return failed_; }
    // The run stands paused on a step that is to run again once the operator has chosen in
    // the window (a list with nothing marked): without a window it can never go on.
    bool waitsForOperator() const { return waitsForOperator_; }
    // Closes the run as the window does: releases everything and writes the trace.
    void mClose();

    void AddTrace(std::string_view text);

    // ---- The run's state, shared by the window and the steps ------------------------------
    cEXD& exd;
    ZN_EXDList form;
    Queue<ZN_EXDStep> steps;
    ZN_EXDStep step; // the current step
    int32_t INDEX = 0;
    int32_t DATE = 0;
    int32_t DTDATE = 0, DTTIME = 0;
    int32_t OK = 0;
    int32_t RET = 0;
    int32_t LCOUNTSIGN = 1, LCOUNTCRYPT = 1;
    int32_t modeFlags = 0;
    bool FASKABS = false;
    bool stepFailed = false;
    std::string SCANSTR, SCANSTRXML;
    std::string SZTEXT;
    std::string SZPRINTER;
    // report keys
    std::string OKUD, RNKO, DTMO, DTMF;
    int32_t ctrlSum = 0;
    int32_t ID_Sent = 0;
    ZN_EXDSent QZN_EXDSENT;
    std::string signKey, signName; // the key of the run's signing step
    // The public-key and secret-key folders of the run's initialisation step (kind 10).
    std::string verbaBase, verbaSecret;
    std::string lastLoaded;
    Queue<tqMemBlock> blocks;
    Queue<tqRunMsg> trace;
    // the Transfer tab
    Queue<tqRunFile> QLIST_ARJ;
    tqTransfer GTRANSFER;
    Queue<tqFiles> transferFiles;
    std::string tOKUD, tRNKO, tDTMO, tDTMF;
    bool transferReady = false;
    bool archiveListShown = false; // the Transfer step showed the archive list
    std::vector<std::string> transferKinds;
    // XML version of the report
    std::string XML_UNIQIDOES, XML_CB_FN, XML_UniqIDTK, xmlForm;
    int32_t FCREATETKFOR_XML = 0;
    Queue<tqFiles> qListXMLReport;
    // The attachments of the XML version (form type 11, XML-only period), shown in place of the
    // archive list on the control-sum tab.
    Queue<tqFiles> QFORMATTACH;
    bool attachmentsShown = false;
    // files by mask
    std::string maskText;
    Queue<tqFiles> byMask;
    std::vector<std::string> folderList;
    std::string shownTab;
    bool nextEnabled = false;
    // the tab "Выбрать файл"
    cExdFileSelect fileSelect{exd};
    bool waitsForChoice = false; // the pausing step leaves "Дальше" off
    std::string SZTEMP;          // the current output or transport path
    // A module's own state of the run (the lists of its tabs): made on first use, its buffers
    // freed with the run's. Reached from the run's steps and, while no step runs, its window.
    template <class T> T& part() {
        std::unique_ptr<cExdFormRunPart>& p = parts_[std::type_index(typeid(T))];
        if (!p)
            p = std::make_unique<T>();
        return static_cast<T&>(*p);
    }

    // The Transfer tab's collection again, for the kind and sender fields in GTRANSFER (the
    // window's "Обновить" and a confirmed change of a field): the folder, the header, the
    // files and the report keys.
    void Transfer_Refresh();

    // ---- Routines of the window --------------------------------------------------------------
    // Ctrl+Shift+X on the list of XML reports: the transport container of the report at that
    // row, written to "d:\" by the Bank of Russia reports module. Its result; 0 for no row.
    int MakeXmlReportContainer(std::size_t row);

    // ---- Helpers of the steps -------------------------------------------------------------
    // Expands a template for the run's form and date. With `strict` a token the expander does
    // not know fails the expansion (trace line, false).
    bool expand(std::string_view text, std::string& out, bool strict = true,
                std::size_t size = 255);
    tqMemBlock* block(std::string_view name);
    // The block name of parameter 2 (expanded, 30 characters).
    std::string blockName(std::string_view param);
    // Puts data into a folder the way files reach outgoing folders: a temporary name beside
    // the target, then one rename. The file is remembered and taken back when the run fails,
    // with the sent records the run added.
    bool place(std::string_view target, std::string_view data, std::string& error);
    // The private folder of the run's temporary files (made on first use).
    std::string runFolder();
    // A drive letter mapped for the run (kinds 10 and 12); removed at the end of the run.
    bool mapDrive(std::string_view letter, std::string_view folder);
    bool unmapDrive(std::string_view letter);
    // Shows a tab of the form window and pauses with "Дальше" on (a module's list step).
    End showRunTab(const char* tab);
    // The run has the letter mapped (kinds 10 and 12).
    bool mappedByRun(std::string_view letter) const;
    // A folder that a delete step may work in: inside the data root, not the root itself.
    static bool deletableFolder(std::string_view folder);

private:
    End runKind(int32_t kind);
    void FreeRunBuffers();
    void endRun();
    void takeBack();

    // step kinds
    End kInit();        // 10
    End kLoad();        // 1
    End kWrite();       // 4
    End kFree();        // 6
    End kShow();        // 21
    End kMapDrive();    // 12
    End kUnmapDrive();  // 13
    End kRun();         // 5
    End kSaveExt();     // 8
    End kSign();        // 2
    End kEncrypt();     // 3
    End kMove();        // 7
    End kZip();         // 25
    End kCopy();        // 18
    End kDelete();      // 17
    End kByMask();      // 23
    End kDecryptList(); // 24
    End kQuery();       // 16
    End kChooseFile();  // 15
    End kCtrlSum();     // 22
    End kHandleList();  // 27
    End kArchiveList(); // 28
    End kTransfer();    // 29
    End kPrint();       // 30
    End kClose();       // 35

    // load checks per form type
    bool loadCheck();
    bool CheckTransferFile(std::string_view text);
    bool CheckSelectedFile();
    bool Check308P(std::string_view text);
    bool CheckF665(std::string_view text);
    bool CheckReportKeys();
    bool CheckAlreadySent();
    bool CheckAlreadySentBySum();
    void TakeTransferKeys();
    void AddSentRecord();
    bool sentRequired() const;
    void Save_Sent_szStr();
    void RememberLoadedFile(std::string_view path);
    void LoadElectronicCopy();
    void AddTransferDocument(std::string_view line);

    // Transfer tab
    void Transfer_Collect();
    void Transfer_FindAttachments(const std::string& bankNumber);
    void writeHeader(const std::string& kind);
    void FindXmlVersion();
    void MakeXmlContainer();
    void MakeXmlContainers(ExdMpso& mpso);
    // The container of one XML report into the file the write step's template names (mode 1).
    void MakeXmlContainerFile(ExdMpso& mpso, const std::string& source,
                              const std::string& formCode);

    cExdKeys keys_;
    State state_ = State::Ready;
    bool failed_ = false;
    bool waitsForOperator_ = false;
    bool closed_ = false;
    bool diskMappedByRun_ = false;
    std::vector<std::string> placed_;
    // Sent records this run added: a failed run takes them back with its files.
    std::vector<int32_t> addedSent_;
    std::string runFolder_;
    std::vector<std::pair<std::string, std::string>> drives_; // letter, folder
    std::string lastMapped_;
    std::map<std::type_index, std::unique_ptr<cExdFormRunPart>> parts_;
};

} // namespace tq
