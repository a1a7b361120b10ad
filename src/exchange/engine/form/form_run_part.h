// cExdFormRunPart: the base of a module's own state of a form run (cExdFormRun::part).
#pragma once

namespace tq {

class cExdFormRunPart {
public:
    virtual ~cExdFormRunPart() = default;
    // The run's buffers are freed (the run ends): the part lets go of its lists.
    virtual void mFree() {}
};

} // namespace tq
