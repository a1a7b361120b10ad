// The login window of the ODBC client as cODBC sees it. The window library binds its
// implementation at start-up (OdbcWindows::bind); without one a login is a cancelled one.
#pragma once

#include "platform/bound_windows.h"

namespace tq {

class cODBC;

class OdbcWindows : public BoundWindows<OdbcWindows> {
public:
    virtual ~OdbcWindows() = default;
    // Asks for a data source and a login and connects; returns when the window closes: 0
    // after a successful connection or a cancel, 1 after a failed attempt.
    virtual int loginWindow(cODBC& odbc) = 0;
};

} // namespace tq
