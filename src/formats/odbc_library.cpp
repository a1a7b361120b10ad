#include "formats/odbc_library.h"

#include "platform/codepage.h"

#include <dlfcn.h>

namespace tq::odbclib {

void* load(std::string_view name) {
    // The Windows driver manager's name stands for unixODBC's.
    std::string file = equalNoCase1251(name, "odbc32.dll") ? "libodbc.so.2" : std::string(name);
    return dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* entry(void* lib, const char* name) { return lib ? dlsym(lib, name) : nullptr; }

void unload(void* lib) {
    if (lib)
        dlclose(lib);
}

} // namespace tq::odbclib
