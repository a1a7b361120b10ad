// The 365-P file browser: every 365-P file the exchange received and sent, found in the folders
// the settings name, arranged as a tree (each tax-office document with the bank's replies and
// receipts under it), each file recognised by the 365-P readers when it is selected, and two
// regroupings of the documents: by the bank's responsible officer and by client.
#pragma once

#include "common/files_queue.h"
#include "platform/bound_windows.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"
#include "regulators/tax/fns365_doc.h"
#include "regulators/tax/fns_names.h"
#include "regulators/tax/tax_365p_index.h"
#include "regulators/tax/tax_365p_receipts.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tq {
class cEXD;
class StatusWindow;
} // namespace tq

namespace tq::modules::tax {

// A file found (the folder listing's fields and the parts of its name the tree is built on).
struct tq365pFile {
    string<256> NAME;
    string<13> SHORTNAME;
    int32_t DATE = 0, TIME = 0, SIZE = 0;
    cstring<255> SZFULLNAME;
    cstring<31> SZOKUD;
    cstring<3> SZT;
    cstring<11> SZDATE;
    int32_t LSTATUS = 0; // -1 left out, 0 not placed yet, 1 a top node
};
TQ_RECORD(tq365pFile, TQ_FIELD(NAME), TQ_FIELD(SHORTNAME), TQ_FIELD(DATE), TQ_FIELD(TIME),
          TQ_FIELD(SIZE), TQ_FIELD(SZFULLNAME), TQ_FIELD(SZOKUD), TQ_FIELD(SZT), TQ_FIELD(SZDATE),
          TQ_FIELD(LSTATUS))

// What a node's file was recognised as.
struct tq365pRead {
    G365PGN doc;
    G365P_KWT kwt;
};

// A node of the tree (levels 1 document, 2 or 3 reply or receipt).
struct tq365pNode {
    cstring<255> SZSTR;
    int32_t LEVEL = 0;
    cstring<31> SZTYPE;
    cstring<31> SZOI;
    cstring<255> SZDESC;
    int32_t DDATE = 0, TTIME = 0, LSIZE = 0;
    cstring<255> SZFULLFN;
    int32_t LSTYLE01 = 0, LSTYLE02 = 0, LSTYLE03 = 0, LSTYLE04 = 0, LSTYLE05 = 0, LSTYLE06 = 0,
            LSTYLE07 = 0, LSTYLE08 = 0;
    int32_t PTR = 0;
    cstring<31> SZOKUD;
    cstring<4> SZT;
    cstring<11> SZDATE;
    int32_t FLOADED = 0;
    int32_t LTYPE = 0; // 1 document, 2 receipt or notice list, 0 not recognised by name
    cstring<15> SZINN;
    // Not shown: the parsed name, the text read and what it was read as.
    G365P_FT name;
    std::string SZBUFF;
    std::shared_ptr<tq365pRead> read;
};
TQ_RECORD(tq365pNode, TQ_FIELD(SZSTR), TQ_FIELD(LEVEL), TQ_FIELD(SZTYPE), TQ_FIELD(SZOI),
          TQ_FIELD(SZDESC), TQ_FIELD(DDATE), TQ_FIELD(TTIME), TQ_FIELD(LSIZE), TQ_FIELD(SZFULLFN),
          TQ_FIELD(LSTYLE01), TQ_FIELD(LSTYLE02), TQ_FIELD(LSTYLE03), TQ_FIELD(LSTYLE04),
          TQ_FIELD(LSTYLE05), TQ_FIELD(LSTYLE06), TQ_FIELD(LSTYLE07), TQ_FIELD(LSTYLE08),
          TQ_FIELD(PTR), TQ_FIELD(SZOKUD), TQ_FIELD(SZT), TQ_FIELD(SZDATE), TQ_FIELD(FLOADED),
          TQ_FIELD(LTYPE), TQ_FIELD(SZINN))

struct tq365pOfficer {
    cstring<31> SZOI;
    int32_t LCOUNT = 0;
};
TQ_RECORD(tq365pOfficer, TQ_FIELD(SZOI), TQ_FIELD(LCOUNT))

struct tq365pClient {
    cstring<255> SZCLIENT;
    cstring<31> SZINN;
    int32_t LCOUNT = 0;
    cstring<255> SZFULL;
};
TQ_RECORD(tq365pClient, TQ_FIELD(SZCLIENT), TQ_FIELD(SZINN), TQ_FIELD(LCOUNT), TQ_FIELD(SZFULL))

// The browser's settings (section [EXD] of the exchange's settings file).
struct tq365pFilesSettings {
    cstring<10> SZBANKBIC;
    cstring<255> SZPATH;
    cstring<255> SZMASK;
    int32_t FUSETPS = 0;
};
TQ_RECORD(tq365pFilesSettings, TQ_FIELD(SZBANKBIC), TQ_FIELD(SZPATH), TQ_FIELD(SZMASK),
          TQ_FIELD(FUSETPS))

class cExd365PFiles {
public:
    explicit cExd365PFiles(cEXD& exd);
    cEXD& exchange() const { return exd_; }

    tq365pFilesSettings settings;
    void readSettings();
    // "Сохранить": writes the four keys and reads them back; -1 when the file could not be
    // written.
    int saveSettings();

    // "Загрузить": lists the files and builds the tree and the two regroupings; with the index
    // in use, the nodes it holds are recognised from it. The status window, when given, shows
    // the steps.
    void load(StatusWindow* status = nullptr);
    // Recognises a node (1-based) once; false when its text is empty or the node is unknown.
    bool recognise(std::size_t pos);
    // The documents of the officer or the client at `pos` (1-based) into `lower`.
    void byOfficer(std::size_t pos, Queue<tq365pNode>& lower) const;
    void byClient(std::size_t pos, Queue<tq365pNode>& lower) const;
    // Ctrl+D: hides the bank's identity and the clients' names, in the window only.
    void maskNames();

    // The local index, used with sz365p_UseTPS "1": opened with the window (and by the check
    // box), closed with it. 0, or -1 with the failure said.
    int openIndex();
    void closeIndex();
    bool indexInUse() const { return settings.FUSETPS && index_.isOpen(); }
    const cExd365PIndex& index() const { return index_; }
    cExd365PIndex& index() { return index_; }
    // Reads the index into its cache, counts the nodes it does not hold (missing()) and
    // recognises the others.
    void loadIndex();
    std::size_t missing() const { return missing_; }
    // "Распознать": the files of the nodes the index does not hold yet.
    std::vector<cExd365PIndex::Pending> pendingFiles() const;
    // After "Распознать" appended them: the index read again (the nodes it now holds
    // recognised) and the regroupings made anew.
    void afterAppend();
    // While "Распознать" appends on a worker, the file belongs to it: a node recognised on
    // selection meanwhile is read from its file and not added to the index.
    bool appending = false;

    const Queue<tq365pFile>& files() const { return files_; }
    const Queue<tq365pNode>& tree() const { return tree_; }
    Queue<tq365pNode>& tree() { return tree_; }
    const Queue<tq365pOfficer>& officers() const { return officers_; }
    const Queue<tq365pClient>& clients() const { return clients_; }
    double seconds = 0; // how long the last build took

    // The short name of a description: the quoted part, trimmed.
    static std::string shortName(std::string_view desc);
    // The "Тип" text and kind of a file name (kind left as is for a name not listed).
    static std::string typeText(std::string_view name, int32_t& kind);

private:
    void regroup();
    void placeNode(const tq365pFile& f, int32_t pos, int32_t level, tq365pNode& n) const;
    cEXD& exd_;
    cExd365PIndex index_;
    std::size_t missing_ = 0;
    Queue<tq365pFile> files_;
    Queue<tq365pNode> tree_;
    Queue<tq365pOfficer> officers_;
    Queue<tq365pClient> clients_;
};

// The window of the browser (set by the module's window setup).
class Tax365PFilesWindows : public BoundWindows<Tax365PFilesWindows> {
public:
    virtual ~Tax365PFilesWindows() = default;
    virtual int filesWindow(cExd365PFiles& files) = 0;
};
// Opens the browser: 0, or -1 when no window is set up.
int m365P_FilesWindow(cEXD& exd);

} // namespace tq::modules::tax
