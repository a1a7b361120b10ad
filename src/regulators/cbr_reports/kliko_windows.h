// The windows of the reporting program's reports as the headless module reaches them: bound by
// the module's window library at start-up; unbound, nothing opens.
#pragma once

#include "platform/bound_windows.h"

namespace tq {
class cEXD;
class cExdFormRun;
} // namespace tq

namespace tq::modules::cbr_reports {

class KlikoWindows : public BoundWindows<KlikoWindows> {
public:
    virtual ~KlikoWindows() = default;
    // The run of a form processing window (the window an action came from); null for another.
    virtual cExdFormRun* formRunOf(void* window) = 0;
    // The automatic processing window "Авто", modal on the parent (null: the program's frame).
    virtual int openAuto(cEXD& exd, void* parent) = 0;
};

} // namespace tq::modules::cbr_reports
