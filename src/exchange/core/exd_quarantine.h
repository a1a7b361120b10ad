// The register of files put into quarantine: every intake that keeps a refused file aside
// (its signature not accepted, or it could not be decrypted) notes it here, and the exchange
// main window lists the register, so that the operator sees each file with its reason and
// path across restarts. A file in the register is never filed or answered as accepted.
#pragma once

#include "platform/compact_text.h"
#include "platform/heap_text_field.h"
#include "platform/record.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

class cEXD;
template <class T> class Queue;

// One file of the register, as the main window lists it.
struct tqQuarantined {
    int32_t DATE = 0; // when it was put there (the last time, when it came again)
    int32_t TIME = 0;
    ctext<64> SZREASON;
    ctext<255> SZPATH;
};
TQ_RECORD(tqQuarantined, TQ_FIELD(DATE).picture("@d6"), TQ_FIELD(TIME).picture("@t4"),
          TQ_HEAPTEXT(SZREASON), TQ_HEAPTEXT(SZPATH))

class ExdQuarantine {
public:
    // The register in the journal folder.
    static constexpr const char* kFileName = "TQ_EXD.quarantine";
    // The reasons.
    static constexpr const char* kBadSignature = "Подпись не верна";
    static constexpr const char* kNotDecrypted = "Не расшифрован";

    explicit ExdQuarantine(cEXD& exd) : exd_(exd) {}

    // Notes the file at `path` (a program path) put into quarantine for `reason`; a path
    // noted before is noted again with the time of now. The register is replaced in one
    // rename under the journal folder's lock. False when it could not be written (logged).
    bool note(std::string_view path, std::string_view reason);
    // The files noted, oldest first (a register not written yet is empty). False when it
    // is there but cannot be read (logged; `out` is left empty).
    bool read(Queue<tqQuarantined>& out) const;

    std::string registerPath() const;

    // Puts a refused file as received into `folder` under its `name` and notes it: the path,
    // or "" when the name is no plain file name, there is nothing to keep or the write failed
    // (logged with `logHead` in front).
    std::string keep(std::string_view folder, std::string_view name, std::string_view data,
                     std::string_view reason, std::string_view logHead);
    // The quarantine folder of a received archive under the save folder of received archives
    // (szAstraArc): "Quarantine\" and the archive's name without its extension; "" when none
    // can be made.
    std::string receivedFolder(std::string_view archiveName, int32_t formId) const;

private:
    cEXD& exd_;
};

} // namespace tq
