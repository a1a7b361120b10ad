// The listing of an account-message form: the message files of the form's folder read,
// classified and grouped into transport files of at most 2,000 messages, each group named
// after the first name that no archive of the day holds yet. A file already in the day's
// archive is listed unmarked with its warning. The form window shows the listing and its
// "Дальше" hands it to the sending run.
#pragma once

#include "exchange/core/exd_lists.h"
#include "platform/queue.h"
#include "regulators/tax_accounts/f311_names.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tq {
class cEXD;
}

namespace tq::modules::tax_accounts {

struct tq311Bal;

// A row of the listing: a group (a transport file) or one of its message files.
struct tq311Row {
    bool group = false;
    std::string SZSTR; // group name, or file name
    std::string M;     // "*" when the file is to be sent
    int style = 1;     // 1 group, 2 file, 3 file already processed
    std::string VER;
    G311P_FN_V2 name;      // the parsed file name
    GF311_ACC acc;         // the body's fields
    std::string SZACC;     // marked count (" из " all) / account number
    std::string SZACCNAME; // group name + ".arj" / account holder
    std::string SZFN;      // transport file / file name
    std::string SZFNFULL;  // output folder / full path
    int32_t LFILEDATE = 0, LFILETIME = 0, LFILESIZE = 0, LCTRLSUM = 0;
    std::string DTMF; // yyyymmddhhmmss
    int32_t FXML = 0, LTRFILETYPE = 0, LNNN = 0;
    int32_t LCOUNT = 0, LCOUNTALL = 0;
    std::string SZBUFF; // the file's text (its first 5,999 characters)
    std::string SZERROR;
    // The one line a plain list shows of the row.
    std::string line() const;
};

// A transport-file group of the listing.
struct tqTrCounter {
    int32_t FXML = 0, LTRFILETYPE = 0, FCLOSE = 0, LCOUNT = 0, LNNN = 0;
};

class cF311Listing {
public:
    // Messages of one transport file at most.
    static constexpr int32_t kGroupSize = 2000;
    // A message file larger than this is refused (they are a few kilobytes).
    static constexpr std::size_t kMaxFile = 8u << 20;

    cF311Listing(cEXD& exd, Queue<tq311Bal>& tf2, Queue<tqRunMsg>& trace);
    // The name sets look into the listing's own names.
    cF311Listing(const cF311Listing&) = delete;
    cF311Listing& operator=(const cF311Listing&) = delete;

    // The archive root of a report date: empty when the archive setting is; otherwise the
    // setting + yyyy\mm\dd\ with the tokens expanded.
    static std::string mF311_ArchiveRoot(cEXD& exd, int32_t date);

    // Lists the files of the form: 0, or -1 when a file could not be read (said; the list is
    // then empty).
    int refresh(int32_t formId, int32_t date, std::string_view pathMask, std::string_view fileMask,
                std::string_view outMask);
    // Empties the list (cEXD.mF311_FreeList).
    void mF311_FreeList();

    std::vector<tq311Row> rows; // groups in key order, each followed by its files
    std::vector<tqTrCounter> counters;
    std::string archiveRoot;

private:
    // A new group of the format and type; false when every name is taken.
    bool newGroup(int32_t fxml, int32_t type, int32_t date, tqTrCounter& out, std::string& name);
    // Fills archived_ from one walk of the archive tree. It runs on the listing's own worker
    // beside the work on the files: it reads keys_, byKey_ and archiveRoot, and writes archived_
    // alone.
    void markArchived(std::string_view inputFolder);

    cEXD& exd_;
    Queue<tq311Bal>& tf2_;
    Queue<tqRunMsg>& trace_;
    std::string keyText_;                           // the listed files' names upper-cased,
                                                    // one after another
    std::vector<std::string_view> keys_;            // each of them, in keyText_
    std::vector<uint32_t> byKey_;                   // the files' places, in the order of keys_
    std::vector<char> archived_;                    // for each file: found under the archive root
};

} // namespace tq::modules::tax_accounts
