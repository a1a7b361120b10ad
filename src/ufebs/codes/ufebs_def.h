// cUFEBC_Def: the code tables of the UFEBS half. It fills, for its owning UFEBS object, the
// code lists with their texts (PQLISTCODE), the ED type names (PQEDTYPE) and the deposit
// operation kinds (PQDEPOSITOPKIND_F, PQDEPOSITOPKIND_A). Each UFEBS object has its own tables,
// filled once while it initialises and only read afterwards.
#pragma once

#include <cstdint>

namespace tq {

class cUFEBC;

class cUFEBC_Def {
public:
    // Takes the owner when none is set yet; 0.
    int mInit(cUFEBC* owner);
    // Adds every code list's rows to the owner's PQLISTCODE, then sorts it by list and code; 0.
    int mLoadCodeLists();
    // Adds one row per ED type to the owner's PQEDTYPE, then sorts it by type; 0.
    int mLoadEDTypes();
    // Empties and refills the owner's two deposit operation kind lists; 0.
    int mLoadDepositOpKinds();

    cUFEBC* PCUFEBC = nullptr;
    int32_t FINIT = 0;
};

// Installs the fillers into the UFEBS object's initialisation (once, at start-up).
void registerUfebsCodes();

} // namespace tq
