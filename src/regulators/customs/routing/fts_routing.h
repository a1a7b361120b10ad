// The head office's routing of customs files between the Bank of Russia office (the TU) and the
// bank's branches: the intake folders listed with each file's kind, bank and branch taken from
// its name, the outgoing folders listed the same way, the branch list with each branch's
// encryption key folder, and the processing of every listed intake file by its carrier
// (FtsCarrier) with the source moved into a dated archive folder. The window "ФТС - филиалы"
// shows this object; `tqtool fts-routing` runs it without a display.
#pragma once

#include "exchange/core/exd_lists.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tq {
class cEXD;
}

namespace tq::modules::customs {

class FtsCarrier;

// A line of the two file lists: a folder line (level 1) and the file lines under it (level 2).
struct tqFtsRouteFile {
    cstring<255> SZSTR;
    int32_t LICON = 0;
    int32_t LLEVEL = 0;
    int32_t LSTYLE01 = 0, LSTYLE02 = 0, LSTYLE03 = 0, LSTYLE04 = 0, LSTYLE05 = 0, LSTYLE06 = 0;
    cstring<255> SZDESC;
    int32_t LSIZE = 0;
    int32_t LDATE = 0;
    int32_t LTIME = 0;
    cstring<255> SZFULLFN;
    int32_t LTYPE = 0;
    cstring<13> SZREGN;
    cstring<13> SZBRANCH;
    cstring<255> SZPATHKEYKO2FS;
};
TQ_RECORD(tqFtsRouteFile, TQ_FIELD(SZSTR), TQ_FIELD(LICON), TQ_FIELD(LLEVEL), TQ_FIELD(LSTYLE01),
          TQ_FIELD(LSTYLE02), TQ_FIELD(LSTYLE03), TQ_FIELD(LSTYLE04), TQ_FIELD(LSTYLE05),
          TQ_FIELD(LSTYLE06), TQ_FIELD(SZDESC), TQ_FIELD(LSIZE), TQ_FIELD(LDATE), TQ_FIELD(LTIME),
          TQ_FIELD(SZFULLFN), TQ_FIELD(LTYPE), TQ_FIELD(SZREGN), TQ_FIELD(SZBRANCH),
          TQ_FIELD(SZPATHKEYKO2FS))

// How a file line of the lists is viewed: its archive's members, a customs declaration message
// in the declaration view, or plain text. Waiting files of kind 2 are text and all others
// archives; of the outgoing ones kind 1 is an archive, a "DT…" name with ".xml" (as written,
// any kind but 2) a declaration, and everything else text.
enum class FtsRouteView { Members, Declaration, Text };
FtsRouteView ftsRouteView(bool waiting, const tqFtsRouteFile& f);

// A line of the routing log; the four styles are equal.
struct tqFtsRouteLog {
    int32_t LDATE = 0;
    int32_t LSTYLE01 = 0;
    int32_t LTIME = 0;
    int32_t LSTYLE02 = 0;
    cstring<64> SZFN;
    int32_t LSTYLE03 = 0;
    cstring<255> SZDESC;
    int32_t LSTYLE04 = 0;
};
TQ_RECORD(tqFtsRouteLog, TQ_FIELD(LDATE), TQ_FIELD(LSTYLE01), TQ_FIELD(LTIME), TQ_FIELD(LSTYLE02),
          TQ_FIELD(SZFN), TQ_FIELD(LSTYLE03), TQ_FIELD(SZDESC), TQ_FIELD(LSTYLE04))

// A line of the branch list: the bank's branch with its encryption key folder.
struct tqFtsRouteBranch {
    int32_t ID = 0;
    cstring<13> SZREGN;
    cstring<13> SZBRANCH;
    cstring<13> SZBIC;
    cstring<13> SZNALOG;
    cstring<255> SZDESC;
    cstring<255> SZPATHKEYKO2FS;
};
TQ_RECORD(tqFtsRouteBranch, TQ_FIELD(ID), TQ_FIELD(SZREGN), TQ_FIELD(SZBRANCH), TQ_FIELD(SZBIC),
          TQ_FIELD(SZNALOG), TQ_FIELD(SZDESC), TQ_FIELD(SZPATHKEYKO2FS))

// The routing's settings (section "EXD").
struct FtsRoutingSettings {
    std::string signPath, signKey, signPathTrn, signKeyTrn, rootPath, yy, pathTuTo, pathTuFrom,
        pathBrTo, pathBrFrom, pathFs2Ko;
};

class cExdFtsRouting {
public:
    // Styles of the lists and the log.
    enum : int32_t { eGreen = 1, eBlue = 2, eRed = 3, eGrey = 4 };

    cExdFtsRouting(cEXD& exd, FtsCarrier& carrier);

    // Initialises the exchange object and reads the settings; false (the operator told
    // "Только для головного банка") in a branch's workstation.
    bool open();
    // The branch list, its lookup and key folders, both key aliases and both file lists.
    void load();
    // "Сохранить": the lookup and key folders again, both lists again, the settings written;
    // false when the settings file could not be written (the operator is told).
    bool save();

    // The branch list and the lookup with each branch's key folder; duplicate branches are
    // shown to the operator and the first one stays.
    void fillBranches();
    void buildLookup();
    // Refresh of "На обработку" and "На отправку".
    void refreshTodo();
    void refreshDone();
    // "Обработать": every file line of "На обработку" carried in list order; both lists again.
    void process();
    // The same in two halves, the carrying on a worker: the file lines as listed, carried with
    // their log lines into a queue of their own (nothing of this object changes), then those
    // lines taken into the log and both lists refreshed.
    std::vector<tqFtsRouteFile> filesToCarry() const;
    Queue<tqFtsRouteLog> carryAll(const std::vector<tqFtsRouteFile>& lines) const;
    void carried(const Queue<tqFtsRouteLog>& lines);
    // Ctrl+T: the sample bank shown in this window only.
    void sampleIdentity();
    bool isSample() const { return sample_; }
    // The key number shown for both keys while the sample bank is.
    static constexpr const char* kSampleKey = "999900000001";

    // The aliases of the message and the transport signing key ("" when none is found).
    void lookUpAliases();

    FtsRoutingSettings settings;
    Queue<tqFtsRouteFile> todo;       // "На обработку"
    Queue<tqFtsRouteFile> done;       // "На отправку"
    Queue<tqFtsRouteLog> log;         // "Лог"
    Queue<tqFtsRouteBranch> branches; // "Филиалы"
    std::string signAlias, signAliasTrn;
    // The figures of the tab captions: files from the branches / from the TU in "На обработку",
    // to the TU / to the branches in "На отправку"; branches besides the head office.
    int todoBranch = 0, todoTu = 0, doneTu = 0, doneBranch = 0;
    std::string bankRegn() const { return shownRegn_; }
    std::string bankName() const { return shownName_; }
    cEXD& exd() { return exd_; }

    // A log line with today's date and the time now.
    void addLog(std::string_view file, std::string_view text, int32_t style) {
        addLog(log, file, text, style);
    }
    static void addLog(Queue<tqFtsRouteLog>& to, std::string_view file, std::string_view text,
                       int32_t style);

    // The kind of a file by its name, with its registration and branch number; 0 for a name
    // not recognised (-1 in the outgoing folders, where 0 is a kind).
    struct Kind {
        int32_t type = -1;
        std::string regn, branch;
    };
    static Kind intakeKindFromBranch(std::string_view name);
    static Kind intakeKindFromTu(std::string_view name, std::string_view bankRegn);
    static Kind outgoingKind(std::string_view name);

private:
    struct Found {
        std::string desc, keyFolder;
    };
    void readSettings();
    void scan(Queue<tqFtsRouteFile>& list, const std::string& folder, bool fromTu, bool outgoing,
              int& count);
    void folderLine(Queue<tqFtsRouteFile>& list, std::string_view text, int32_t style,
                    std::string_view desc, const std::string& folder);
    void carry(const tqFtsRouteFile& line, Queue<tqFtsRouteLog>& out) const;
    static void archive(const tqFtsRouteFile& line, const std::string& archiveFolder,
                        Queue<tqFtsRouteLog>& out);
    std::string alias(const std::string& folder, const std::string& key);

    cEXD& exd_;
    FtsCarrier& carrier_;
    std::map<std::pair<std::string, std::string>, Found> lookup_;
    std::string realRegn_, shownRegn_, shownName_;
    bool sample_ = false;
};

} // namespace tq::modules::customs
