// The window kit: everything a window of the program is built with. Include this one header.
//
// A window reads like its table of controls:
//
//   using namespace tq::kit;
//   Window w("Просмотр файла");                       // a QDialog with a body built top-down
//   Entry* name = w.entry("Имя файла", field(rec, "SZFILE"));   // prompt + entry on a row
//   w.lookup([&] { ... }, "Выбрать файл");            // "..." beside that entry
//   w.check("DOS", field(rec, "FDOS"));               // 1/0 field
//   ListView& l = w.list(qLog)                        // a Queue<T> through its descriptor
//       .column("DATE", "Дата", "@d6.", 44)          // label, heading, picture, width (DLU)
//       .column("SZSTR", "Сообщение", "", 300, "LSTYLE3"); // cell style from a field
//   l.defineStyle(2, {QColor(Qt::red)});
//   l.onChoose([&](std::size_t pos) { ... });         // double click / Enter, 1-based position
//   w.button("Сохранить", [&] { w.storeAll(); w.closeWith(1); }, "Сохранить и выйти",
//            QKeySequence(Qt::Key_F2));
//   setListStyle(&w, 10);                            // after building, as every window does
//   enter2Tab(&w);                                   // Enter moves on, Esc moves back
//   int answer = w.run();                            // modal: returns when closed
//   // or: (new Window(...))->open();                // modeless child of the frame
//
// Tabs: `Form& p = w.tab("Общие"); p.entry(...)`. Trees: `w.tree(q, "LEVEL")` (the level's
// absolute value is the depth, negative collapsed). Menus: `w.menu("&Файл")`,
// `w.item(menu, "&Печать", fn, "Печать отчета")`; status bar fields: `w.statusBar(2)`,
// `w.setStatusField(1, ...)`. Popups: `popup("Открыть|-|+Подробно", this, pos)` gives the
// item number. Values: entries store on leaving the field; `loadAll()` shows the record again
// after code changed it, `storeAll()` takes every field back.
//
// Texts are CP1251 as everywhere in the program (tq::qs converts for Qt). Pictures are those
// of platform/picture.h, shared with reports and exports.
//
// Threads: widgets live on the GUI thread. Long work (loads, scans, archive runs, extension
// libraries) goes to the frame's workers (Workers, workers.h; headless code uses WorkerPool of
// platform/worker_pool.h): never a thread of its own, never a frozen frame. Code on a worker
// talks to the operator through the message port (tq::message, tq::ui().openStatus, pickers),
// which QtUi marshals to the GUI thread; onGuiThread() runs anything else there and waits.
// Never ask the operator while holding a lock the GUI thread may need.
//
// The house rules for windows, in short:
//  - A headless object never includes a widget header. For each family of windows it opens it
//    declares a small interface, `<Family>Windows`, that carries its binding
//    (`ArjWindows::bind` / `ArjWindows::bound`, from BoundWindows in
//    platform/bound_windows.h). Unbound, the object works and shows nothing.
//  - Each ui/ library has exactly one setup function, `setup<Folder>Windows()`
//    (setupPlatformWindows, setupCommonWindows, setupFormatsWindows), which implements those
//    interfaces over its windows and binds them. src/shell/main.cpp calls each once, in one
//    place, at start-up. A new window joins its library's setup; it adds no setup of its own.
//  - Tests bind their own: a test double of the interface (tq::test::BoundWindows puts back
//    what was bound before), the library's setup function for the real windows, and
//    tq::test::ScriptedUi for the message port.
//  - One class per header, named after it (entry.h holds Entry); small value types may sit
//    beside their owner. Tests of src/<folder>/ui live in tests/<folder>/ui.
#pragma once

#include "platform/ui/check_box.h"
#include "platform/ui/dialog_units.h"
#include "platform/ui/entry.h"
#include "platform/ui/field_ref.h"
#include "platform/ui/form.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/list_view.h"
#include "platform/ui/popup.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/qt_ui.h"
#include "platform/ui/record_model.h"
#include "platform/ui/tree_view.h"
#include "platform/ui/window.h"
#include "platform/ui/workers.h"
#include "platform/ui_port.h"
