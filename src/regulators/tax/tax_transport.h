// The bank's outgoing tax-service messages in their ARJ archives: which archive each file of
// the send list travels in, the archives' names, and the sending run that signs and encrypts
// the files, packs, signs and hands over each archive and journals what went out.
#pragma once

#include "exchange/core/exd_lists.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"

#include <cstdint>
#include <string>

namespace tq {
class cEXD;
}

namespace tq::modules::tax {

// A row of the send list: an archive (level 1) or a file in it (level 2).
struct tq440PSend {
    cstring<255> SZSTR;
    int32_t LICON = 0;
    int32_t LLEVEL = 0; // a folded archive row shows -1
    int32_t LSTYLE01 = 0, LSTYLE02 = 0, LSTYLE03 = 0, LSTYLE04 = 0, LSTYLE05 = 0, LSTYLE06 = 0;
    int32_t LFILEDATE = 0, LFILETIME = 0, LFILESIZE = 0;
    cstring<255> SZDESC;
    cstring<255> SZFULLFN;
    cstring<31> SZOKUD;
    cstring<13> SZDTMO;
    cstring<31> SZDTMF;
    cstring<13> SZRNKO;
    int32_t LCTRLSUM = 0;
    cstring<255> SZARHPATH;
    cstring<16000> SZBUFF;
    int32_t LTYPE = 0;       // 4 an electronic document: signed and encrypted
    int32_t LTRFILETYPE = 0; // 1 a 365-P archive, 2 a 440-P archive
    int32_t LNNN = 0;
    cstring<255> SZFN_VRB;
    cstring<255> SZFN_FULL_VRB;
    // The file's content, replaced in place when signed or encrypted; a file row is marked for
    // sending when it is loaded.
    std::string content;
    bool loaded = false;
};
TQ_RECORD(tq440PSend, TQ_FIELD(SZSTR), TQ_FIELD(LICON), TQ_FIELD(LLEVEL), TQ_FIELD(LSTYLE01),
          TQ_FIELD(LSTYLE02), TQ_FIELD(LSTYLE03), TQ_FIELD(LSTYLE04), TQ_FIELD(LSTYLE05),
          TQ_FIELD(LSTYLE06), TQ_FIELD(LFILEDATE), TQ_FIELD(LFILETIME), TQ_FIELD(LFILESIZE),
          TQ_FIELD(SZDESC), TQ_FIELD(SZFULLFN), TQ_FIELD(SZOKUD), TQ_FIELD(SZDTMO),
          TQ_FIELD(SZDTMF), TQ_FIELD(SZRNKO), TQ_FIELD(LCTRLSUM), TQ_FIELD(SZARHPATH),
          TQ_FIELD(LTYPE), TQ_FIELD(LTRFILETYPE), TQ_FIELD(LNNN))

// An archive opened during the current listing.
struct tq440PArhCount {
    int32_t LTRFILETYPE = 0;
    int32_t FCLOSE = 0; // 1 full
    int32_t LCOUNT = 0;
    int32_t LNNN = 0;
};

class cExd440PTransport {
public:
    explicit cExd440PTransport(cEXD& exd) : exd_(exd) {}

    // ---- Listing state (the sending window resets it at every listing) ---------------------
    void resetListing();
    int32_t kind = 2; // of the file being added
    int32_t fns365 = 0, fns440 = 0;
    bool afd = false; // "ЗАЯВКА.XML" is in the folder: 440-P archives are AFD_
    int32_t date = 0; // the sending date
    int32_t maxPerArchive = 50;
    std::string archiveFolder, outFolder, rexOut365, rexOut440;
    std::string archiveName;
    int32_t nnn = 0; // running number of the archive the current file goes into
    Queue<tq440PSend> sendList;
    Queue<tq440PArhCount> counters;
    Queue<tqRunMsg> runLog;

    // Assigns the current file to the open archive of its kind (opening one when needed) and
    // adds the archive row; `nnn` is the archive's number. -1 when the counter ran over: the
    // listing is abandoned.
    int mArchiveForFile();
    int mNewArchiveName();
    int mAddArchiveRow();
    // Adds a row where the list's key (kind, archive number, level) puts it.
    void addRow(const tq440PSend& row);

    // The sending run: 0, -1, or the signing error of a file. Does nothing with one row or
    // none.
    int mMakeTransport(int32_t sendingDate, int32_t formId);

private:
    void log(std::string_view text);
    int mRunMake(int32_t formId);
    cEXD& exd_;
};

} // namespace tq::modules::tax
