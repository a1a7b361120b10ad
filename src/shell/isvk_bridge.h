// registerIsvk: the UFEBS object starts the transport-server client's facade on its own
// settings file through this registration (the program calls it once at start-up).
#pragma once

#include "net/svk/svk_key_records.h"
#include "platform/queue.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tq {

class IsvkFacade;

void registerIsvk();

// The client's key-set profiles of a circuit (command 7, read afresh) and the warnings of the
// profiles whose keys end soon or have ended (command 28); 0, or -1 when `facade` is not the
// client's.
// The client's test entry (cISVK.mTest) with a number; 0, or -1 when `facade` is not the
// client's.
int isvkTest(IsvkFacade* facade, int32_t number);

int isvkKeyProfiles(IsvkFacade* facade, int32_t test, Queue<QSPKI_MYCERT>& out,
                    std::vector<std::string>& warnings);

// Hands the workplace's "Ключ:" list the client's key-set profiles (isvkKeyProfiles of the
// object's client, each certificate as a profile row).
void registerIsvkKeyProfiles();

} // namespace tq
