// main() of the window tests: one QApplication for the whole binary (offscreen in CTest), and
// the layout check over every window the tests open. A crash prints the stack of the thread
// that crashed, so a failure seen once on a loaded machine can be read from the log.
#include "support/layout_check.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <csignal>
#include <execinfo.h>
#include <unistd.h>

namespace {

void printStackAndDie(int sig) {
    static const char head[] = "\n*** fatal signal; the stack of the thread it hit:\n";
    (void)!write(STDERR_FILENO, head, sizeof head - 1);
    void* frames[64];
    const int n = backtrace(frames, 64);
    backtrace_symbols_fd(frames, n, STDERR_FILENO);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void printStackOnCrash() {
    // Its own stack, so that an overflow is reported too.
    static char altStack[64 * 1024];
    stack_t ss{};
    ss.ss_sp = altStack;
    ss.ss_size = sizeof altStack;
    sigaltstack(&ss, nullptr);
    struct sigaction sa{};
    sa.sa_handler = printStackAndDie;
    sa.sa_flags = SA_ONSTACK | SA_RESETHAND;
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        sigaction(sig, &sa, nullptr);
}

} // namespace

int main(int argc, char** argv) {
    printStackOnCrash();
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen screen is the 1280x1024 one an operator's workstation has at the least,
    // so that every window test sees the window as it opens there. The platform reads the
    // screen from a file as the application starts; the file goes with that.
    QByteArray screenFile;
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen") {
        screenFile = QDir::tempPath().toUtf8() + "/tq_offscreen_" + QByteArray::number(getpid()) +
                     ".json";
        QFile f(QString::fromUtf8(screenFile));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            f.write(R"({"windowFrameMargins": true, "screens": [{"name": "Offscreen", "x": 0, )"
                    R"("y": 0, "width": 1280, "height": 1024, "logicalDpi": 96, )"
                    R"("logicalBaseDpi": 96, "dpr": 1}]})");
            f.close();
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screenFile);
        }
    }
    QApplication app(argc, argv);
    if (!screenFile.isEmpty()) {
        QFile::remove(QString::fromUtf8(screenFile));
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    tq::test::installLayoutCheck();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
