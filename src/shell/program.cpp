#include "shell/program.h"

#include "exchange/core/exd.h"
#include "exchange/engine/crypto/exd_crypto_impl.h"
#include "exchange/engine/exd_engine_impl.h"
#include "exchange/engine/formats/exd_arj_writer_impl.h"
#include "exchange/engine/formats/exd_odbc_ext.h"
#include "exchange/engine/formats/exd_xls_impl.h"
#include "exchange/engine/formats/exd_zip_impl.h"
#include "exchange/settings/exd_settings_register.h"
#include "regulators/modules.h"
#include "shell/exd_isvk_bridge.h"
#include "shell/isvk_bridge.h"
#include "ufebs/codes/ufebs_def.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/financial/financial.h"
#include "ufebs/incoming/incoming.h"
#include "ufebs/info/info.h"
#include "ufebs/payments/ed1xx.h"
#include "ufebs/payments/packet_epd.h"
#include "ufebs/payments/ufebc_zk.h"
#include "ufebs/service/ufebs_service.h"
#include "ufebs/workplace/svk_test_server.h"
#include "ufebs/workplace/workplace.h"
#include "ufebs/workplace/workplace_party_checks.h"

namespace tq {

void assembleExchangeEngine(cEXD& exd) {
    // The exchange object makes its cryptography objects through this hook.
    registerExdCrypto();
    registerExdArjWriter(exd);
    registerExdZip(exd);
    // The processing engine: form runs and their services.
    registerExchangeEngine(exd);
}

void assembleExchange(cEXD& exd) {
    assembleExchangeEngine(exd);
    registerExdOdbc(exd);
    registerExdXls(exd);
    // The exchange object reaches the transport-server client through its own facade.
    registerExdIsvk(exd);
    // The settings handler and journal upkeep.
    registerExdSettings(exd);
}

void assembleUfebsTypes() {
    // The ED types of the payment family join the UFEBS type registry, then the incoming
    // messages and the packet kinds.
    registerUfebsPayments();
    registerUfebsIncoming();
    // The information messages take over the types the day load named for them.
    registerUfebsInfo();
    // The service messages: their own types, then the family's policies on every type.
    registerUfebsService();
    // The financial messaging: letters, SWIFT envelopes, the service directory.
    registerUfebsFinancial();
    // Protection codes of every registered type that has a normalised text.
    registerUfebsZK();
}

void assembleUfebs() {
    // The types are built at the registry's first use (a day opened, a message read or made),
    // not before the program's first window.
    edFillRegistryOnFirstUse(&assembleUfebsTypes);
    // The register check writes a changed payment packet with the packet writer.
    registerUfebsPacketEpd();
    // The code lists, ED type names and deposit kinds every UFEBS object fills at start.
    registerUfebsCodes();
    // The UFEBS object reaches the transport-server client through its facade.
    registerIsvk();
    // The operator workplace: its main window, day instances, day indexes and histories.
    registerUfebsWorkplace();
    // "СВК сервер" of the workplace starts the client's test server.
    SvkTestServer::setRunner([](cUFEBC& u, int32_t number) { return isvkTest(u.PCISVK, number); });
    // "Ключ:" of the workplace lists the client's key-set profiles.
    registerIsvkKeyProfiles();
    // The workplace's party checks (fraud base, PNU) join every register check.
    registerUfebsWorkplaceServices();
}

void assemble(cEXD& exd) {
    assembleExchange(exd);
    // The regulator modules, the notary registry and the exchange rates, as the module list
    // names them.
    assembleModules(exd);
    assembleUfebs();
}

void assemble() {
    assemble(gEXD);
}

} // namespace tq
