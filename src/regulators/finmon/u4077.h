// cEXD_4077U: the 4077-U exchange with financial monitoring: the bank's refusal messages sent
// in "FM4077U" archives (form type 28).
#pragma once

#include "exchange/core/exd_lists.h"
#include "exchange/core/exd_object.h"
#include "platform/queue.h"

#include <cstdint>

namespace tq {

namespace modules::finmon {
struct tqRfm349Row;
}

class cEXD_4077U : public ExdObject {
public:
    // The form window of a form of type 28; returns when it closes.
    int mFormRunWindow(int32_t formId);
    int mOpenFormWindow(int32_t formId) override { return mFormRunWindow(formId); }
    // The outgoing run over the window's list: 0 done, -1 stopped.
    int mRunMake(Queue<tqRunMsg>& trace, Queue<modules::finmon::tqRfm349Row>& list, int32_t date,
                 int32_t formId);
};

} // namespace tq
