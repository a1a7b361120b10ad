#include "formats/odbc_library.h"

#include "platform/dyn.h"

namespace tq::odbclib {

// The platform's name table decides what stands behind "odbc32.dll" (unixODBC).
void* load(std::string_view name) {
    return dyn::loadLibrary(name);
}

void* entry(void* lib, const char* name) {
    return lib ? dyn::getProcAddress(static_cast<dyn::Handle>(lib), name) : nullptr;
}

void unload(void* lib) {
    if (lib)
        dyn::freeLibrary(static_cast<dyn::Handle>(lib));
}

} // namespace tq::odbclib
