// The table browser as cDBF sees it. The window library binds its implementation at start-up
// (DbfWindows::bind); without one there is nothing to browse in.
#pragma once

#include <string>

#include "platform/bound_windows.h"

namespace tq {

class cDBF;

class DbfWindows : public BoundWindows<DbfWindows> {
public:
    virtual ~DbfWindows() = default;
    // Shows the table named in `fileName` (empty: the operator chooses one), returns when the
    // window closes and leaves in `fileName` the name it loaded. 0.
    virtual int browseWindow(cDBF& dbf, std::string& fileName, int flags) = 0;
};

} // namespace tq
