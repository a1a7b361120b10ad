#include "platform/ui/platform_windows.h"

#include "platform/ui/qt_ui.h"
#include "platform/ui_port.h"

#include <QApplication>
#include <QLocale>

namespace tq {

void setupPlatformWindows() {
    static kit::QtUi port;
    // Qt's own texts (button boxes, the calendar, standard dialogs) in Russian, and the Russian
    // locale for month and day names wherever a widget shows them.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        kit::installRussianTexts(*app);
    setUi(&port);
    // Boxes need the application: when it goes, the port goes back to the headless one.
    kit::atQuit(&port, [] {
        if (&ui() == &port)
            setUi(nullptr);
    });
}

} // namespace tq
