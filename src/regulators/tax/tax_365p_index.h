// The 365-P file browser's local index: the first part of every file's text, kept from one
// opening of the browser to the next so that recognition does not read each file again. A
// keyed-record file "data\" + the bank's BIC + "_lx", encrypted with an owner password made of
// a protected setting of the installation and the BIC.
#pragma once

#include "platform/fixed_text.h"
#include "platform/record.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tq {
class cEXD;
class StatusWindow;
namespace isam {
class IsamFile;
}
} // namespace tq

namespace tq::modules::tax {

// A record of the index (prefix LX).
struct tq365pLX {
    cstring<64> SZFN;
    int32_t LDATE = 0, LTIME = 0, LSIZE = 0;
    cstring<2048> SZBUFF;
};
TQ_RECORD(tq365pLX, TQ_FIELD(SZFN), TQ_FIELD(LDATE), TQ_FIELD(LTIME), TQ_FIELD(LSIZE),
          TQ_FIELD(SZBUFF))

class cExd365PIndex {
public:
    explicit cExd365PIndex(cEXD& exd);
    ~cExd365PIndex();
    cExd365PIndex(cExd365PIndex&&) noexcept;

    // The file of a BIC (a program path); empty for a BIC that is not nine digits.
    static std::string path(std::string_view bic);
    // Opens the index of the BIC, creating its folders and the file when it is not there: 0,
    // or -1 with the failure said ("Error create", "Error open", "Error # " + code).
    int open(std::string_view bic);
    void close();
    bool isOpen() const;
    const std::string& openPath() const { return path_; }

    // Reads every record into the cache: the number of records, or -1 when it is not open.
    int load();
    // The cached text of a file name, or nullptr.
    const std::string* cached(std::string_view name) const;
    std::size_t cachedCount() const { return cache_.size(); }
    // Adds a file's text to the cache and a record to the file: 0, or the store's error code.
    int add(const tq365pLX& rec);

    // Appending many records: one transaction from beginAppend() to endAppend(), which
    // commits it (0, or the store's error code; a failed append or end leaves nothing of the
    // run in the file). The cache learns them at the next load().
    int beginAppend();
    int append(const tq365pLX& rec);
    int endAppend();

    // A file to be read by "Распознать".
    struct Pending {
        std::string name, path;
        int32_t date = 0, time = 0, size = 0;
    };
    // Reads each file's first part and appends its record, ten files at a time, in one
    // transaction; the status window shows the name and the count. Stops before the next ten
    // once `stop` is set. The number of files appended (the texts go into the file only; load()
    // brings them into the cache), or -1 when the file is not open or a write failed.
    int appendAll(const std::vector<Pending>& files, StatusWindow* status,
                  const std::atomic<bool>& stop);

    // The first part of a file's text, converted from the DOS code page ("" when unreadable).
    static std::string readHead(std::string_view path);
    // The part recognition reads.
    static constexpr std::size_t kHead = 2047;

private:
    static std::string cacheKey(std::string_view name);
    std::string ownerPassword(std::string_view bic) const;
    cEXD& exd_;
    std::unique_ptr<isam::IsamFile> file_;
    std::string path_;
    std::map<std::string, std::string> cache_; // file name (upper case) -> text
};

} // namespace tq::modules::tax
