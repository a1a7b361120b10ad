// The peer of the program's start: a bare Qt window, shown and run. Built with TQ_BARE_FRAME it
// is the floor of a frame like the program's: a main window of the same size with the program's
// menu titles and a status bar, which is what first makes Qt load the fonts (any window that
// shows text pays it before its first exposure). Built with TQ_WITH_PROGRAM as well, the image
// holds the program's own code (never called): its relocations and static initialisers.
#include <QApplication>
#include <QWidget>
#ifdef TQ_BARE_FRAME
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#endif
#ifdef TQ_WITH_PROGRAM
#include "shell/ui/frame.h"
#include "shell/ui/program_windows.h"

// Referenced, so that the linker takes in what the program's main() takes in.
void (*volatile gProgramSetup)() = &tq::setupProgram;
void (tq::shell::MainFrame::*volatile gProgramFrame)() = &tq::shell::MainFrame::opened;
#endif

int main(int argc, char** argv) {
    QApplication app(argc, argv);
#ifdef TQ_BARE_FRAME
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("TQ_EXD"));
    w.statusBar();
    for (const char* title :
         {"&Файл", "EXD", "УФЭБС", "Расширения", "НБКИ", "iBank", "&Правка", "&Окна"})
        w.menuBar()->addMenu(QString::fromUtf8(title));
    w.resize(1024, 720);
#else
    QWidget w;
    w.resize(800, 600);
#endif
    w.show();
    return app.exec();
}
