// The windows of the data-file and archive library.
//
// How a window gets here: the headless object that opens it declares an interface for its
// family (ArjWindows, DbfWindows, OdbcWindows, XlsWindows) and a static binding pair
// (ArjWindows::bind, ...). This library implements each interface over its windows and
// binds them all in setupFormatsWindows(), the one entry point the program calls, once, at
// start-up. Unbound, the objects do their work and show no window. Tests bind their own
// implementation, or call this function to get the real windows.
//
// A new window of this folder: its class in a header of its own, named after it; the
// interface method that opens it in the core; the implementation and the binding in
// formats_windows.cpp. Work that runs for long goes to the worker facility
// (platform/ui/workers.h), never to a thread of its own.
#pragma once

namespace tq {

void setupFormatsWindows();

} // namespace tq
