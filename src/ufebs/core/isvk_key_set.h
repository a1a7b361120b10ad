// tqKeySetProfile: one key-set profile of the transport-server client as the workplace's list
// "Сигнатура" shows it - its identity, key-set kind, protection variant, the warning the
// client's expiry check left on it, and the processing and control key sets.
#pragma once

#include "platform/fixed_text.h"
#include "platform/record.h"

#include <cstdint>

namespace tq {

struct tqKeySetProfile {
    int32_t ID = 0;
    cstring<128> SZNAME;
    cstring<11> SZKEYSETTYPE;
    int32_t LVZ = 0;
    cstring<255> SZERROR; // "" none
    int32_t LSTYLEERR = 0;
    // The processing key set ("Processing") and the control one ("Control").
    cstring<255> SZPSE_P, SZGDBM_P, SZLDAP_P;
    int32_t FLAGINIT_P = 0, FLAG_P = 0;
    cstring<255> SZPSE_C, SZGDBM_C, SZLDAP_C;
    int32_t FLAGINIT_C = 0, FLAG_C = 0;
};
TQ_RECORD(tqKeySetProfile, TQ_FIELD(ID), TQ_FIELD(SZNAME), TQ_FIELD(SZKEYSETTYPE), TQ_FIELD(LVZ),
          TQ_FIELD(SZERROR), TQ_FIELD(LSTYLEERR), TQ_FIELD(SZPSE_P), TQ_FIELD(SZGDBM_P),
          TQ_FIELD(SZLDAP_P), TQ_FIELD(FLAGINIT_P), TQ_FIELD(FLAG_P), TQ_FIELD(SZPSE_C),
          TQ_FIELD(SZGDBM_C), TQ_FIELD(SZLDAP_C), TQ_FIELD(FLAGINIT_C), TQ_FIELD(FLAG_C))

} // namespace tq
