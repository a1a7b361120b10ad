// Where the ODBC client gets its driver manager. One small spot, so that the choice of the
// loader stays in one place.
#pragma once

#include <string>
#include <string_view>

namespace tq::odbclib {

void* load(std::string_view name);
void* entry(void* lib, const char* name);
void unload(void* lib);

} // namespace tq::odbclib
