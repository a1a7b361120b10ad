/*
 * Plugs the table fillers and the test-message entry into UFEBS start-up. Each filler callback
 * builds a short-lived cUFEBC_Def, binds it to the object it is handed through mInit() and runs
 * one loader.
 */
#include "ufebs/codes/ufebs_def.h"

#include "ufebs/core/ed_registry.h"

#include "ufebs/codes/testmsg/create_request.h"
#include "ufebs/core/ufebs.h"

namespace tq {

int cUFEBC_Def::mInit(cUFEBC* owner) {
    if (FINIT)
        return 0;
    // An owner that is already set is kept, so a repeated call changes nothing.
    if (!PCUFEBC)
        PCUFEBC = owner;
    return 0;
}

void registerUfebsCodes() {
    UfebsCodeTables t;
    t.fillListCode = [](cUFEBC& u) {
        cUFEBC_Def d;
        d.mInit(&u);
        d.mLoadCodeLists();
    };
    t.fillEDType = [](cUFEBC& u) {
        cUFEBC_Def d;
        d.mInit(&u);
        d.mLoadEDTypes();
    };
    t.fillDepositOpKinds = [](cUFEBC& u) {
        cUFEBC_Def d;
        d.mInit(&u);
        d.mLoadDepositOpKinds();
    };
    t.selectTestED = &mCreateRequest;
    registerUfebsCodeTables(t);
    // The test-message window's own entry, offered only in the test circuit.
    edWhenRegistryFilled([] {
        edRegistry().describe({
            {"TestSVK", "Тест", 2},
        });
    });
}

} // namespace tq
