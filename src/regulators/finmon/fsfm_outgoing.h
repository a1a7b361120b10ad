// The outgoing run of the financial-monitoring exchanges: each archive's files signed (and
// encrypted where the exchange asks), packed into an ARJ archive in memory that is signed in
// turn, wrapped into a one-member transport archive, written, journaled and the sources moved
// into the archive folder.
//
// Each archive is committed on its own and in this order: the transport file (written beside
// its place and renamed, never over a file there), then the journal, then the move of its
// sources. A failure stops the run with -1 and leaves that archive unjournaled and its sources
// in place; the archives committed before it stay committed.
#pragma once

#include "exchange/core/exd_lists.h"
#include "platform/queue.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tq {

class cEXD;

namespace modules::finmon {

// A file of an outgoing archive, its bytes as they were read.
struct tqFsfmOutFile {
    std::string name, path, data, buff;
    int32_t date = 0, time = 0, ctrlSum = 0;
    std::string okud, rnko, dtmo, dtmf;
};

// An outgoing archive: its name N, transport file name and path, archive folder F (ends with a
// backslash) and its files.
struct tqFsfmOutArchive {
    std::string name, transportName, transportPath, folder;
    std::vector<tqFsfmOutFile> files;
};

// What tells one exchange's run from another's.
struct FsfmOutgoingKind {
    std::string prefix;        // of every log line
    bool encrypt = false;      // files encrypted for financial monitoring after signing
    int32_t gfType = 0;        // the group-file type of its archives
    std::string stopText;      // the log line when a transport file is still waiting
    bool signFiles = true;     // each file signed before packing
    bool archiver = false;     // packed by the archiver from the files on disk, not in memory
    bool bareForType2 = false; // transport kind "2": the signed archive itself goes out
};

// A copy kept in the archive folder (folders created; an older copy is replaced).
bool fsfmKeep(std::string_view path, std::string_view data);
// A file for the transport: written beside its place and renamed, never over a file there.
bool fsfmSaveNew(std::string_view path, std::string_view data);

// 0 done (or nothing to do), -1 stopped (logged, the operator told).
int fsfmRunMake(cEXD& exd, Queue<tqRunMsg>& trace, const FsfmOutgoingKind& kind,
                std::vector<tqFsfmOutArchive>& archives, int32_t date, int32_t formId);

} // namespace modules::finmon
} // namespace tq
