// TQ_EXD: the workstation's program.
#include "common/ui/common_windows.h"
#include "crypto/exd_crypto.h"
#include "crypto/ui/crypto_windows.h"
#include "exchange/core/exd.h"
#include "exchange/core/ui/exchange_core_windows.h"
#include "exchange/engine/exd_engine_impl.h"
#include "exchange/engine/ui/exchange_engine_windows.h"
#include "exchange/settings/exd_settings_register.h"
#include "exchange/settings/ui/exchange_settings_windows.h"
#include "formats/exd_arj_writer.h"
#include "formats/exd_odbc_ext.h"
#include "formats/exd_xls.h"
#include "formats/exd_zip.h"
#include "formats/ui/formats_windows.h"
#include "net/ui/net_windows.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/ui/platform_windows.h"
#include "shell/isvk_bridge.h"
#include "shell/ui/frame.h"
#include "ufebs/codes/ufebs_def.h"
#include "ufebs/core/ui/ufebs_core_windows.h"
#include "ufebs/incoming/incoming.h"
#include "ufebs/incoming/register_check.h"
#include "ufebs/incoming/ui/ufebs_incoming_windows.h"
#include "ufebs/payments/ed1xx.h"
#include "ufebs/payments/packet_epd.h"

#include <QApplication>

#include <string>
#include <vector>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Every library's windows, bound to the headless objects that open them; each setup once.
    tq::setupPlatformWindows();
    tq::setupCommonWindows();
    tq::setupFormatsWindows();
    tq::setupCryptoWindows();
    tq::setupNetWindows();
    tq::setupExchangeCoreWindows();
    tq::setupExchangeEngineWindows();
    tq::setupExchangeSettingsWindows();
    tq::setupUfebsCoreWindows();
    tq::setupUfebsIncomingWindows();
    // The exchange object makes its cryptography objects through this hook.
    tq::registerExdCrypto();
    // ... and its extension ODBC connection through this one.
    tq::registerExdOdbc(tq::gEXD);
    tq::registerExdZip(tq::gEXD);
    tq::registerExdArjWriter(tq::gEXD);
    // ... and its workbook exports through this one.
    tq::registerExdXls(tq::gEXD);
    // The processing engine: form runs and their services.
    tq::registerExchangeEngine(tq::gEXD);
    // The settings handler and journal upkeep.
    tq::registerExdSettings(tq::gEXD);
    // The ED types of the payment family join the UFEBS type registry.
    tq::registerUfebsPayments();
    // The UFEBS object reaches the transport-server client through its facade.
    tq::registerIsvk();
    // The code lists, ED type names and deposit kinds every UFEBS object fills at start.
    tq::registerUfebsCodes();
    tq::registerUfebsIncoming();
    // The register check writes a changed payment packet with the packet writer.
    tq::registerPacketEpdWriter([](tq::cUFEBC& u, std::string_view path, tq::gPacket& head,
                                   const std::vector<tq::EdAny>& items) {
        tq::cEDPacket p;
        p.mInit(&u);
        return p.mPacketEPD_2_XML(path, head, items);
    });

    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(tq::utf8ToCp1251(argv[i]));
    tq::shell::MainFrame frame(args, tq::utf8ToCp1251(tq::fs::startFolder()));
    frame.show();
    frame.opened();
    return app.exec();
}
