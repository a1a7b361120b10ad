// cExd2828Files: the files of the currency-violation tabs of the form window: the tab
// "308-П Валютные нарушения" and its twin "2828-У Валютные нарушения" (ARJ archives, filled by
// the currency-violation list step), and the window's 308-P mode, which chooses the list the
// sending step (kind 42) packs.
#pragma once

#include "common/files_queue.h"
#include "exchange/engine/form/form_run_part.h"
#include "platform/queue.h"

#include <cstdint>

namespace tq {

class cExd2828Files : public cExdFormRunPart {
public:
    // The values of the 308-P mode: the 308-P tab's files, or the 2828-U tab's.
    static constexpr int32_t k308Mode308P = 0;
    static constexpr int32_t k308Mode2828U = 1;
    void mFree() override {
        files.free();
        files308.free();
        L308MODE = k308Mode308P;
    }
    // The list the 308-P mode chooses.
    const Queue<tqFiles>& chosen() const { return L308MODE == k308Mode2828U ? files : files308; }
    // The 2828-U tab's files.
    Queue<tqFiles> files;
    // The 308-P tab's files.
    Queue<tqFiles> files308;
    // 0 when the window opens; the 2828-U list step sets k308Mode2828U.
    int32_t L308MODE = k308Mode308P;
};

} // namespace tq
