// ExdIoService: the journal export the exchange core asks of the settings module's data-file
// tools (`cEXD_IO`, registered for the IO slot). Without it the export is not available.
#pragma once

#include "exchange/core/exd_object.h"

#include <cstdint>

namespace tq {

class ExdIoService : public ExdObject {
public:
    // Exports one journal file (jfList ... jfSentEI) to text.
    virtual int mExportFile2Txt(int /*journalFile*/) { return EXD_NOT_AVAILABLE; }
};

} // namespace tq
