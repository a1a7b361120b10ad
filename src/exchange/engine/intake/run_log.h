// RunLog: one day of the run log as the window "Просмотр Лога" shows it: every line of the day
// file, the header line of each run turned into its "Дата отчета: " line, and the lines of
// other forms dropped unless every form is asked for. The window itself is bound by the
// engine's window library.
#pragma once

#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"

#include <cstdint>
#include <string>

namespace tq {

class cEXD;

struct tqRunLogLine {
    cstring<255> STR;
    int32_t LSTYLE = 0; // 1 the header line of a run
    int32_t TODEL = 0;  // 1 a line of another form
};
TQ_RECORD(tqRunLogLine, TQ_FIELD(STR), TQ_FIELD(LSTYLE), TQ_FIELD(TODEL))

class RunLog {
public:
    // The day file: szLogPath + "\" + yyyymmdd + ".txt".
    static std::string fileName(const cEXD& exd, int32_t date);
    // Loads the day into the list (emptied first); every form when allForms is set or formId
    // is 0. Returns the file name shown.
    static std::string load(cEXD& exd, int32_t date, int32_t formId, int32_t allForms,
                            Queue<tqRunLogLine>& out);
    // The window, when the program bound one (on the GUI thread; returns when it closes).
    static inline int (*window)(cEXD& exd, int32_t formId) = nullptr;
};

} // namespace tq
