// The in-process stand-ins the name table knows from the start: the entry points of the
// platform libraries that have no Linux counterpart by that name.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tq::dyn::standins {

using Entries = std::vector<std::pair<std::string, void*>>;

// "user32.dll": device-change notifications. Nothing here has device notifications to
// give; both entries report failure if ever called.
Entries user32();
// "rpcrt4.dll": UuidCreate over the system UUIDs (platform/uuid.h).
Entries rpcrt4();
// "wsock32.dll": Windows Sockets 1.1 over POSIX sockets, events to SocketWindow
// (wsock_standin.cpp).
Entries wsock32();

} // namespace tq::dyn::standins
