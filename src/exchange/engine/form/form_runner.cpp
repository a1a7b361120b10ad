#include "exchange/engine/form/form_runner.h"

#include "exchange/engine/form/form_run.h"
#include "platform/worker_pool.h"

namespace tq {

int FormRunner::mRunFormAuto(cEXD& exd, int32_t formId, int32_t date, Queue<tqRunMsg>* trace) {
    int rc = 2;
    {
        WorkerPool pool(1);
        pool.submit([&] {
            cExdFormRun run(exd, formId, date);
            if (!run.mOpen())
                return;
            cExdFormRun::State st = run.mRunSteps();
            // A pause goes on as "Дальше" would, but for a step that waits for the operator's
            // choice: with no operator it would say the same again for ever.
            while (st == cExdFormRun::State::Paused && !run.waitsForOperator())
                st = run.mRunSteps();
            rc = st == cExdFormRun::State::Ended && !run.failed() ? 0 : 1;
            run.mClose();
            if (trace)
                *trace = run.trace;
        });
        pool.waitAll();
    }
    return rc;
}

} // namespace tq
