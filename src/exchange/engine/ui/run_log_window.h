// The run-log window "Просмотр Лога": one day of the run log for one form or all forms; a new
// date, "Все формы" or "Загрузить" loads the day again, and the last line is selected.
#pragma once

#include "exchange/engine/intake/run_log.h"
#include "platform/ui/kit.h"

namespace tq {

class cEXD;

struct tqRunLogLocals {
    int32_t DATE = 0;
    cstring<31> WD;
    int32_t FALL = 0;
    cstring<255> SZFN;
};
TQ_RECORD(tqRunLogLocals, TQ_FIELD(DATE).asKind(Kind::Date), TQ_FIELD(WD), TQ_FIELD(FALL),
          TQ_FIELD(SZFN))

class RunLogWindow : public kit::Window {
    Q_OBJECT
public:
    RunLogWindow(cEXD& exd, int32_t formId, QWidget* parent = nullptr);
    void load();
    const Queue<tqRunLogLine>& lines() const { return lines_; }
    tqRunLogLocals& locals() { return loc_; }

private:
    cEXD& exd_;
    int32_t formId_;
    tqRunLogLocals loc_;
    Queue<tqRunLogLine> lines_;
    kit::ListView* list_ = nullptr;
    kit::Entry* fileName_ = nullptr;
};

// Opens the window and returns 0 when it closes.
int mViewRunLog(cEXD& exd, int32_t formId);

} // namespace tq
