// dyn: libraries loaded by the names the bindings give them ("zlibwapi.dll", "wbotho.dll",
// "tq_ext.dll"), and their entry points resolved by name.
//
// One name table decides what stands behind a name:
//   - a Dependency maps to its Linux library ("zlibwapi.dll" -> "libz.so.1");
//   - a platform library maps to an in-process stand-in that registered its entry points
//     ("user32.dll", "rpcrt4.dll", "wbotho.dll", ...);
//   - anything else is an extension library of the bank: "<name>.so" in the program's own
//     folder (or a configured one), never the current folder.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tq::dyn {

struct Library; // opaque
using Handle = Library*;

// Loads a library by its binding's name; nullptr when it cannot be had (lastError() says why).
Handle loadLibrary(std::string_view name);
// An entry point, or nullptr when the library has none by that name.
void* getProcAddress(Handle lib, std::string_view entry);
void freeLibrary(Handle lib);
// Why the last load on this thread failed, for the binding's message.
std::string lastError();

// A stand-in library: its entry points by name. Registered once, before first use.
void registerStandIn(std::string_view name, std::vector<std::pair<std::string, void*>> entries);
// One entry of a stand-in's table: the name a caller asks the loader for and the function that
// answers it.
template <class F> std::pair<std::string, void*> standInEntry(const char* name, F* f) {
    return {name, reinterpret_cast<void*>(f)};
}
// Maps a library name to a Linux library file (the Dependencies).
void mapToSystem(std::string_view name, std::string_view soname);

// The folder the bank's extension libraries are loaded from (POSIX); the program's own
// folder unless set. A library file there that its group or others may write is refused.
void setExtensionFolder(std::string_view posixFolder);
std::string extensionFolder();

} // namespace tq::dyn
