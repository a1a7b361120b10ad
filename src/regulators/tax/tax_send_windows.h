// The windows of the 440-P sending form: the sending window itself and the exchange notice
// window it opens. The module's window library binds them; unbound, the form runs headless
// (its listing and its "Дальше" at once) and the notice is not made.
#pragma once

#include "platform/bound_windows.h"

#include <cstdint>

namespace tq {
class cEXD;
}

namespace tq::modules::tax {

class cExd440PSendForm;
struct gFile;

class Tax440SendWindows : public BoundWindows<Tax440SendWindows> {
public:
    virtual ~Tax440SendWindows() = default;
    // The sending window over an opened form; returns when it closes: 0, or -1 when a listing
    // was abandoned.
    virtual int sendWindow(cExd440PSendForm& form) = 0;
    // The exchange notice window (mode 1, a new notice) over a group holding an empty notice:
    // 1 when the operator confirmed with "Да" (the group then holds the notice), 0 otherwise.
    virtual int branchWindow(cExd440PSendForm& form, gFile& notice) = 0;
};

// cEXD_440P.mFormRunWindow: the sending form of a form of type 15. 0 closed, -1 a listing was
// abandoned or the form could not be read.
int mFormRunWindow(cEXD& exd, int32_t formId);

} // namespace tq::modules::tax
