// DayBase: the business day of a UFEBS object rebuilt from its files. The day's files are
// parsed into one tag queue (a marker ahead of each file) and transferred file by file into
// the day's lists, each message through the reader and loader of its type; the soft refresh
// takes in only what changed in the folders; the small operations on the day's file list live
// here too. What a message is to the day (loaded alone, carried by a packet) is what its type
// registered (ed_registry.h); the transfer hands each loader its file, the file's row and the
// day list as an EdLoadContext.
//
// A DayBase works on the object it is given and holds its owner lock for each operation. The
// day load runs on a worker: progress goes to the status window given to it (or nowhere),
// and windows are opened only when the load is interactive (otherwise what they would show
// is logged).
#pragma once

#include "common/files_queue.h"
#include "platform/queue.h"
#include "ufebs/core/ufebs_day.h"
#include "ufebs/incoming/packet_reader.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

class cUFEBC;
class tqXML;
class StatusWindow;
class WorkerPool;

class DayBase {
public:
    // A file of the day larger than this is not read: the largest transport object the
    // program takes in (TransportFiles::kMaxObjectBytes), so every packet that can arrive fits.
    static constexpr uint64_t kMaxFileBytes = 64u << 20;
    // What the day's listing read of each file it listed (fs::kReadMessageFiles: the messages
    // alone in their files and other small ones, each looked up once), in the list's order;
    // empty for a file it left unread, such as a packet, which is read when it is parsed.
    using ListedBytes = std::vector<std::optional<std::string>>;

    explicit DayBase(cUFEBC& u, StatusWindow* status = nullptr, bool interactive = false);

    // ---- Parsing and transfer ------------------------------------------------------------
    // Appends the file's marker and entries; 0, -1 when the file cannot be read, -2 when it is
    // damaged or larger than kMaxFileBytes (a line of level 1 says which).
    int mXML_ParseFile(std::string_view path, tqXML& q, int32_t id, int level);
    // The queue emptied, root "Задание", the file with identifier 1. 0, or what
    // mXML_ParseFile says of the file (a damaged one is refused: what the queue holds of it is
    // not to be taken).
    int mXML_LoadFile(tqXML& q, std::string_view path);
    // Every file of the list under one root "Задание". 0.
    int mXML_LoadFiles(tqXML& q, const Queue<tqFiles>& files);
    // Rebuilds PQFILES and the day's tag queue from the listed files, taking those of their
    // bytes the listing read from `bytes` (which it empties). 0.
    int mXML_ParseDayFiles(tqXML& q, const Queue<tqFiles>& files, std::string_view root,
                           ListedBytes* bytes = nullptr);
    // Transfers every file of the queue into the day. PQED is emptied first unless `keepIndex`
    // (the soft refresh keeps what the other files registered). 0.
    int mXML_Run(tqXML& q, bool keepIndex = false);
    // Transfers the entries of one file; `pos` on its marker, left before the next. Every
    // message goes in with `at` (the file, its row, the day list it registers in). 0.
    int mXML_File2UFEBS(tqXML& q, std::size_t& pos, const EdLoadContext& at, int envelopeDepth = 0);
    // Empties the day's lists and logs; with flag 0 also the tag queue and PQFILES. 0.
    int mClearDay(int flag);
    // The day load: clear, the bank's code, the bank directory, the day's files listed and
    // sorted by date and time, parsed, transferred; the soft refresh instead when the day was
    // loaded before, the soft load is on and the last load left no errors. Returns 0 after a
    // load, or the soft refresh's result. A full load stops before its next file once the
    // operator cancelled it in the status window (StatusWindow::cancelled): the day is left
    // empty, none of its files loaded, and kLoadCancelled is returned.
    int mLoadDay(int32_t date);
    static constexpr int kLoadCancelled = -3;
    // Loads the loaded day again (a full load). 0.
    int mReloadDay();
    // Runs the day load on a worker of `pool` with the shared status window (an interactive
    // load); `done` gets the load's result on that worker.
    static void startLoad(WorkerPool& pool, cUFEBC& u, int32_t date,
                          std::function<void(int)> done = {});

    // ---- Files of the day and the soft refresh ---------------------------------------------
    int32_t mXML_AddFN2List(std::string_view path, int isPacket, int style);
    int mFreeFiles();
    int mSoftRefresh();
    // The day's files: plain files of the day folders themselves that match the file masks.
    // A matching entry that is a folder, a symbolic link, no ordinary file, hidden, larger than
    // kMaxFileBytes or of a path too long to keep is left out with a line of level 1 naming it
    // and the reason (once per day: a soft refresh does not repeat a line the log holds).
    // With `bytes`, the small files are read as they are listed, into it.
    int mListDayFiles(Queue<tqFiles>& list, int32_t date, ListedBytes* bytes = nullptr);
    // The same rules without the object: the files of the expanded folder masks ("|" between
    // them) that the expanded file masks find, `list` emptied first; `skip` (may be empty) gets
    // every matching entry left out and why, `lastFolder` the last folder named, `bytes` (when
    // given) what the listing read of each. The count.
    using SkipFn = std::function<void(const std::string& path, const std::string& why)>;
    static int mFindDayFiles(std::string_view folders, std::string_view masks, Queue<tqFiles>& list,
                             const SkipFn& skip, std::string* lastFolder = nullptr,
                             ListedBytes* bytes = nullptr);
    int mSoftRemoveFile(tqXML& q, std::string_view path, int32_t keepId);
    int mSoftLoadFile(tqXML& q, std::string_view path, int32_t id);
    int mAppendFileTags(const tqXML& from, tqXML& to);
    static int mFN2EDType(std::string_view name, std::string& out);
    // Takes every message of a file out of the day: every day list, PQED, the counts. 0.
    int mRemoveFileEDs(int32_t fileId);
    int mED211_Turnover();
    static int mGetQuotedText(std::string_view text, std::string& out, std::size_t cap);

    // ---- Packets (address check) and utilities --------------------------------------------
    // The address check (address_check.h) without a file to name: 0 accepted, -1 refused (one
    // level 9 line).
    int mXML_CheckNewData(std::string_view kind, const gEDRef& ref, std::string_view xmlns,
                          std::string_view receiver);
    static int mGetFileNameOfPath(std::string_view path, std::string& out);
    // The file path (GFILEPOS.SZFN) of every payment of a list from PQFILES.
    int mFillFilePaths(std::vector<tqED1__>& list);

    bool interactive() const { return interactive_; }
    StatusWindow* status() const { return status_; }

private:
    // The folders of the files one parse reads (day_base.cpp): each looked up once.
    class Folders;
    // `listed`: the size the day's listing gave the file (0 when none did); `read`: its bytes,
    // when the listing read them.
    int parseFile(std::string_view path, tqXML& q, int32_t id, int level, Folders* folders,
                  uint64_t listed = 0, const std::string* read = nullptr);
    // Reads the file into the kept buffer, `text` its bytes there: 0, or parseFile's -1 or -2,
    // with its line or box.
    int readDayFile(std::string_view path, Folders* folders, uint64_t listed,
                    std::string_view& text);
    void progressText(int line, std::string_view text);
    void transferSingle(tqXML& q, std::size_t& pos, std::string_view name, const EdLoadContext& at);
    void transferSigEnvelope(tqXML& q, std::size_t& pos, const EdLoadContext& at,
                             int envelopeDepth);
    int loadDayLocked(int32_t date);
    // A full load was cancelled by the operator: looked at once per file (a flag once set
    // stays set for the load).
    bool stopAsked();
    // What an interactive load shows the operator once it holds no lock any more: the boxes of
    // the cash types nobody handles, and the tag window of an unknown message.
    void showDeferred();
    cUFEBC& u_;
    StatusWindow* status_;
    bool interactive_;
    std::vector<std::string> deferredBoxes_;
    // The work list of the packet being transferred, kept from one packet to the next, and the
    // walks of the transfer's packets made before it (the next one to look at), with the
    // payments they and the messages alone in their files bring (into PQED1__, PQED11_).
    struct PacketWork {
        std::vector<tqED2> others;
        std::vector<PacketReader::Shape> shapes;
        std::size_t dayPayments = 0, informationPayments = 0;
        // The queue the day's parse walked them in file by file, and its entries and generation
        // then: the transfer of that queue as it was left takes them.
        const tqXML* walked = nullptr;
        std::size_t walkedRecords = 0;
        uint64_t walkedGeneration = 0;
        const tqXML* shapesOf = nullptr; // the queue they were made of, while it is transferred
        std::size_t nextShape = 0;
    } work_;
    bool deferredTags_ = false;
    bool fullLoad_ = false;  // the load of mLoadDay runs (not a soft refresh): it may stop
    bool stopped_ = false;   // the operator cancelled it
    // The text of the file being parsed, its room kept from one file to the next (only its head
    // holds the file): a day of thousands of files does not clear fresh room for each. Room
    // made larger is not cleared first, nor does it take the last file's text along.
    std::unique_ptr<char[]> fileText_;
    std::size_t fileRoom_ = 0;
};

} // namespace tq
