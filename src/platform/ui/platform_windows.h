// The platform's side of the program's windows: the message port bound to Qt (boxes, the
// shared status window, pickers, clipboard, beep, shell open) and Qt's own Russian texts.
//
// setupPlatformWindows() is this library's one entry point for the program, which calls it
// once at start-up, after creating the application and before any other setup. The port
// stays bound while the application lives. Tests bind their own port (tq::test::ScriptedUi)
// instead.
#pragma once

namespace tq {

void setupPlatformWindows();

} // namespace tq
