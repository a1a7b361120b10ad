// The form record of a financial-monitoring form window and the masks of its listing and
// processing steps, read as every such window reads them.
#pragma once

#include "exchange/core/exd_lists.h"
#include "exchange/core/journal_records.h"
#include "platform/queue.h"

#include <cstdint>
#include <string>

namespace tq {
class cEXD;
}

namespace tq::modules::finmon {

struct FsfmFormSteps {
    ZN_EXDList form;
    std::string name, pathMask, listMask, outMask;
};

// The form and the first parameters of its active steps of kinds `list` and `out`, each logged
// ("Маска пути: ", `listText`, "Маска выходного пути: "); other steps but kinds 5 and 35 are
// logged as not handled. False when the form is not there.
bool fsfmReadFormSteps(cEXD& exd, int32_t formId, int32_t list, const char* listText, int32_t out,
                       Queue<tqRunMsg>& trace, FsfmFormSteps& s);

} // namespace tq::modules::finmon
