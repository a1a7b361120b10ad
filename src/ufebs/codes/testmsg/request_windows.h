// The window "Создание запроса" as the code tables reach it: the window library binds it at
// start-up (tests bind their own). Unbound, the window is not shown.
#pragma once

#include "platform/bound_windows.h"

namespace tq {

class RequestForm;

class RequestWindows : public BoundWindows<RequestWindows> {
public:
    virtual ~RequestWindows() = default;
    // Shows the opened form; returns when the window closes: the form's result.
    virtual int createRequest(RequestForm& f) = 0;
};

} // namespace tq
