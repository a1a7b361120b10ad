/*
 * Runs the start-up registrations in a fixed order: the windows of the libraries, the assembly of
 * the exchange and UFEBS objects, then the windows of the regulator modules. main calls
 * setupProgram before it builds the frame, because the frame reads the registered module entries
 * once, while building its menus.
 */
#include "shell/ui/program_windows.h"

#include "common/ui/common_windows.h"
#include "crypto/ui/crypto_windows.h"
#include "exchange/core/ui/exchange_core_windows.h"
#include "exchange/engine/ui/exchange_engine_windows.h"
#include "exchange/settings/ui/exchange_settings_windows.h"
#include "formats/ui/formats_windows.h"
#include "net/ui/net_windows.h"
#include "platform/ui/platform_windows.h"
#include "regulators/ui/module_windows.h"
#include "shell/program.h"
#include "ufebs/core/ui/ufebs_core_windows.h"
#include "ufebs/incoming/ui/ufebs_incoming_windows.h"
#include "ufebs/payments/ui/ufebs_payments_windows.h"
#include "ufebs/workplace/ui/ufebs_workplace_windows.h"
#include "ufebs/info/ui/ufebs_info_windows.h"
#include "ufebs/service/ui/ufebs_service_windows.h"
#include "ufebs/financial/ui/ufebs_financial_windows.h"
#include "ufebs/codes/ui/ufebs_codes_windows.h"

namespace tq {

void setupWindows() {
    setupPlatformWindows();
    setupCommonWindows();
    setupFormatsWindows();
    setupCryptoWindows();
    setupNetWindows();
    setupExchangeCoreWindows();
    setupExchangeEngineWindows();
    setupExchangeSettingsWindows();
    setupUfebsCoreWindows();
    setupUfebsIncomingWindows();
    setupUfebsPaymentsWindows();
    setupUfebsWorkplaceWindows();
    setupUfebsInfoWindows();
    setupUfebsServiceWindows();
    setupUfebsFinancialWindows();
    setupUfebsCodesWindows();
}

// An ExdClaimConflict thrown in here is not caught on the way: it reaches main, which shows it and
// ends with code 1.
void setupProgram() {
    setupWindows();
    assemble();
    // Kept out of setupWindows, so a caller of that function alone does not get this step.
    setupModuleWindows();
}

} // namespace tq
