// The windows the customs 390-P handler opens, bound by the module's window setup; none bound:
// the error lines are only logged.
#pragma once

#include "platform/bound_windows.h"
#include "platform/fixed_text.h"
#include "platform/record.h"

#include <string>
#include <vector>

namespace tq::modules::customs {

// What one read of a message could not read, a line each. Each read keeps its own list.
using Fts390Errors = std::vector<std::string>;

// A line of the error window's list.
struct tqFts390Error {
    cstring<255> SZSTR;
};
TQ_RECORD(tqFts390Error, TQ_FIELD(SZSTR))

class cExdFts390Notice;

class Fts390Windows : public BoundWindows<Fts390Windows> {
public:
    virtual ~Fts390Windows() = default;
    // The window "Ошибки" with the lines of a read's errors, until the operator closes it.
    virtual void errorWindow(const Fts390Errors& errors) = 0;
    // The notice window "Создание BUV" over an opened notice: 1 when the operator confirmed.
    virtual int noticeWindow(cExdFts390Notice& notice) = 0;
};

} // namespace tq::modules::customs
