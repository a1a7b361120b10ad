// cF311NoBase: the window "311П без базы" without its widgets. The account messages lie ready
// in three folders, one per transport-file type (1, 2 and 5); a run packs each folder's files
// into signed archives of encrypted messages (at most 2,000 files each), wraps every archive
// into its transport file in the output folder and moves the messages into the archive's
// folder under the dated archive root. Nothing is parsed and nothing goes to the journal.
#pragma once

#include "exchange/core/exd_lists.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"
#include "platform/status.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq {
class cEXD;
}

namespace tq::modules::tax_accounts {

// Writes a file under a name nothing holds yet: a temporary file beside it, renamed onto the name
// only when complete, never over a file already there (the transport files of a sending).
Status writeNewFile(const std::string& path, std::string_view data);

// One row of the file tree: a header row per transport-file type, then its files.
struct tqF311NoBaseFile {
    cstring<127> SZFN;
    int32_t LLEVEL = 0; // -1 a type's header, 2 a file
    int32_t DATE = 0;
    int32_t TIME = 0;
    int32_t SIZE = 0; // a header: the number of its files
    cstring<254> SZFULLFN;
    int32_t LTRTYPE = 0;
};
TQ_RECORD(tqF311NoBaseFile, TQ_FIELD(SZFN), TQ_FIELD(LLEVEL),
          TQ_FIELD(DATE).asKind(Kind::Date).picture("@d6."),
          TQ_FIELD(TIME).asKind(Kind::Time).picture("@t4"), TQ_FIELD(SIZE), TQ_FIELD(SZFULLFN),
          TQ_FIELD(LTRTYPE))

class cF311NoBase {
public:
    // The settings of the folders, in the order of the window's "Установки" tab.
    enum PathIndex { Path1, Path2, Path5, PathOut, PathArh, PathCount };
    struct PathKey {
        const char* key;
        const char* def;
        const char* description;
    };
    static const std::array<PathKey, PathCount> kPathKeys;
    static constexpr const char* kDefaultMask =
        "S????~BankBic3-9~_~GNI~~y4~~m2~~d2~_~BankRegn~*.xml";
    // An archive holds at most this many messages.
    static constexpr std::size_t kMaxFiles = 2000;
    // A message file larger than this is not read (the account messages are small texts).
    static constexpr uint64_t kMaxFileSize = 64u << 20;

    explicit cF311NoBase(cEXD& exd);

    // Initialises the exchange object, reads the folders and the key lists; false when the
    // exchange object cannot be initialised (the window does not open).
    bool open();
    // Lists the three folders for the date and mask.
    void refresh();
    // "Запуск": asks, then processes. 0 done without errors, 1 declined, -1 errors (the
    // trace says where it stopped).
    int run();
    // The processing itself: 0 without errors, -1 otherwise.
    int process();
    // "Сохранить": the five folders into the settings file; 0, or -1 when it cannot be written.
    int save();
    // "Test": dummy messages for trying the run, up to 10,000 in each of the three folders,
    // named by the mask; returns how many were written.
    int samples();

    // The text shown beside a key: its alias and type, " ()" when the lists lack it.
    std::string signAlias(std::string_view keyId) const;
    std::string cryptAlias(std::string_view keyId) const;
    std::string weekday() const;

    int32_t date = 0;
    std::string mask = kDefaultMask;
    std::array<std::string, PathCount> paths;

    const Queue<tqF311NoBaseFile>& tree() const { return tree_; }
    Queue<tqRunMsg>& trace() { return trace_; }
    cEXD& exd() { return exd_; }

private:
    struct Member {
        std::string name, path;
        int32_t date = 0, time = 0;
    };
    // The next free archive name of the type for the date; false when 99 are taken.
    bool nameArchive(int32_t type);
    // Builds, signs, writes and wraps the current archive and moves its messages: true done.
    bool makeArj();
    void clearArchive();
    bool fail(std::string_view text);
    void log(std::string_view text);

    cEXD& exd_;
    Queue<tqF311NoBaseFile> tree_;
    Queue<tqRunMsg> trace_;
    Queue<tqExdKey> signKeys_, cryptKeys_;
    std::vector<Member> files_;
    std::string arjName_, arjPath_, arjFolder_, transportName_;
    bool error_ = false;
};

} // namespace tq::modules::tax_accounts
