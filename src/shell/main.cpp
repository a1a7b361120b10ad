// TQ_EXD: the workstation's program.
#include "exchange/core/exd_module.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/instance_lock.h"
#include "platform/proc.h"
#include "platform/ui_port.h"
#include "shell/ui/frame.h"
#include "shell/startup.h"
#include "shell/ui/program_windows.h"

#include <QApplication>

#include <string>
#include <vector>

int main(int argc, char** argv) {
    // Passwords (the transport server's among them) pass through this process: no core dump.
    tq::proc::keepMemoryPrivate();
    QApplication app(argc, argv);
    try {
        tq::setupProgram();
    } catch (const tq::ExdClaimConflict& e) {
        // Two modules of this build claim one number or action: the program does not start.
        tq::message("TQ_EXD", e.what(), tq::Icon::Error);
        return 1;
    }

    // One program per start folder, unless the operator starts a second one knowingly; the
    // lock goes with the process.
    static tq::InstanceLock lock;
    if (!tq::shell::takeStartFolder(lock, tq::fs::startFolder()))
        return 0;

    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(tq::utf8ToCp1251(argv[i]));
    const std::string start = tq::utf8ToCp1251(tq::fs::startFolder());
    if (!tq::shell::settingsFileFit(tq::shell::settingsFilePath(args, start)))
        return 1;
    tq::shell::MainFrame frame(args, start);
    frame.show();
    frame.opened();
    return app.exec();
}
