// The address check of an incoming packet: its namespace, receiver and sender against the
// bank's own codes, and its date against the loaded day.
#pragma once

#include <string_view>

namespace tq {

class cUFEBC;
struct gEDRef;
struct tqDayFile;

// 0 accepted, -1 refused (one level 9 line naming the packet kind and the file's name, or the
// date check's line).
int mXML_CheckNewData(cUFEBC& u, const tqDayFile* file, std::string_view kind, const gEDRef& ref,
                      std::string_view xmlns, std::string_view receiver);

} // namespace tq
