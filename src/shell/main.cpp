// TQ_EXD: the workstation's program.
#include "common/ui/common_windows.h"
#include "common/ui/text_viewer_window.h"
#include "crypto/exd_crypto.h"
#include "crypto/ui/crypto_windows.h"
#include "formats/ui/format_windows.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/ui/kit.h"
#include "shell/ui/frame.h"

#include <QApplication>

#include <string>
#include <vector>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    tq::kit::installRussianTexts(app);
    tq::kit::QtUi port;
    tq::setUi(&port);
    tq::QtTextViewer viewer;
    tq::setTextViewer(&viewer);
    tq::registerCommonWindows();
    tq::bindFormatWindows();
    tq::registerExdCrypto();
    tq::setupCryptoWindows();

    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(tq::utf8ToCp1251(argv[i]));
    tq::shell::MainFrame frame(args, tq::utf8ToCp1251(tq::fs::startFolder()));
    frame.show();
    frame.opened();
    int rc = app.exec();
    tq::setTextViewer(nullptr);
    tq::setUi(nullptr);
    return rc;
}
