// The sending orders of 115-FZ files ("распоряжение" the responsible officer signs): the file's
// rows under a header, with the signature lines of the settings; one layout per file type
// (321-P operations, 3041-U refusals, 3063-U checks).
#pragma once

#include "platform/queue.h"
#include "platform/report.h"
#include "regulators/finmon/fz115_files.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tq {
class cEXD;
}

namespace tq::modules::finmon {

// The six signature lines ("RaspFSFM_FIO1_1" .. "RaspFSFM_FIO4") with their defaults.
std::array<std::string, 6> mGetRaspFSFM_Signers(cEXD& exd);

// The pages of an order: the report date (its words), the stamp printed after "Распечатано:".
report::Report fsfmOrder321(cEXD& exd, const Queue<tq321Row>& rows, int32_t date,
                            std::string_view printed);
report::Report fsfmOrderRefuse(cEXD& exd, const Queue<tqFz115Refuse>& rows, int32_t date,
                               std::string_view printed);
report::Report fsfmOrderCheck(cEXD& exd, const Queue<tqFz115Check>& rows, int32_t date,
                              std::string_view printed);

// The pages of the order of a file by its type (the sixth character of its name): 0, -1 the
// file is missing or cannot be read, -2 a type without an order (the operator told).
int fsfmOrderOfFile(cEXD& exd, std::string_view path, int32_t date, report::Report& out);

// The order of a file after the print options, shown in the preview; the time printed is the
// time of printing. 0, or -1 when the file is missing.
int mPrint_FSFM_ByDbfType(cEXD& exd, std::string_view path, int32_t date);
// The order of a sent record of form type 4: its file in the FSFM archive folder. 0.
int mPrintFsfmSent(cEXD& exd, int32_t idSent);

} // namespace tq::modules::finmon
