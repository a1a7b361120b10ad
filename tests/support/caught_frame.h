// The model a message type's view builds for a record, caught as its window would receive it;
// the window binding is restored after.
#pragma once

#include "ufebs/core/ed_frame.h"
#include "ufebs/core/ed_registry.h"

namespace tq::test {

inline EdFrameModel caughtFrame(cUFEBC& u, const EdType& t, void* rec, int mode = 0) {
    struct Catch : EdFrameWindows {
        EdFrameModel m;
        int viewFrame(const EdFrameModel& mm) override {
            m = mm;
            return 0;
        }
    } c;
    EdFrameWindows* before = EdFrameWindows::bind(&c);
    t.view(u, rec, mode);
    EdFrameWindows::bind(before);
    return c.m;
}

} // namespace tq::test
