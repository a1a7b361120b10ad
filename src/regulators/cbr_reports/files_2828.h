// cExd2828Files: the tab "2828-У Валютные нарушения" of the form window: its files are ARJ
// archives, filled by the currency-violation list step.
#pragma once

#include "common/files_queue.h"
#include "exchange/engine/form/form_run_part.h"
#include "platform/queue.h"

namespace tq {

class cExd2828Files : public cExdFormRunPart {
public:
    void mFree() override { files.free(); }
    Queue<tqFiles> files;
};

} // namespace tq
