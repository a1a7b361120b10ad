// cDBF.mBrowseDBF: the way from code without windows into the browser window.
#include "formats/dbf.h"

#include "platform/fixed_text.h"

#include <cstring>

namespace tq {

int cDBF::mBrowseDBF(char* fileName, std::size_t capacity, int flags) {
    std::string name =
        fileName && capacity ? std::string(fileName, strnlen(fileName, capacity)) : std::string();
    if (DbfWindows* w = DbfWindows::bound()) {
        w->browseWindow(*this, name, flags);
        copyCut(fileName, capacity, name);
    }
    // Closing the browser releases the object's helpers, as every window of it does.
    mKill();
    return 0;
}

} // namespace tq
