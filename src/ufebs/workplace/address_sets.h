// AddressSets: the address sets the transport-server client keeps for the workplace - the SED
// exchange's ("Настройка СЭД") and the message centre's of the SPFS exchange ("Настройка
// СПФС"), read and written through the client; without a client nothing is read or written.
#pragma once

#include "platform/fixed_text.h"
#include "platform/record.h"

#include <string>

namespace tq {

class cUFEBC;

struct tqSedAddress {
    cstring<15> UIS;    // "УИС получателя:"
    cstring<3> NA;      // the receiver's workstation, production stand
    cstring<3> NA_TEST; // the same, test stand
    cstring<64> OID;    // "OID ключа:"
};
TQ_RECORD(tqSedAddress, TQ_FIELD(UIS), TQ_FIELD(NA), TQ_FIELD(NA_TEST), TQ_FIELD(OID))

struct tqCosAddress {
    cstring<11> SZCOS_UIS;
    cstring<12> SZCOS_SWIFT;
    cstring<3> SZCOS_NAFROM;
    cstring<3> SZCOS_NATO;
    cstring<3> SZCOS_NAFROM_TEST;
    cstring<3> SZCOS_NATO_TEST;
    cstring<61> SZCOS_OID;
};
TQ_RECORD(tqCosAddress, TQ_FIELD(SZCOS_UIS), TQ_FIELD(SZCOS_SWIFT), TQ_FIELD(SZCOS_NAFROM),
          TQ_FIELD(SZCOS_NATO), TQ_FIELD(SZCOS_NAFROM_TEST), TQ_FIELD(SZCOS_NATO_TEST),
          TQ_FIELD(SZCOS_OID))

class AddressSets {
public:
    // cUFEBC.mSEDSetLoad: the client's result; -1 after "pcISVK is null" without a client.
    static int mSEDSetLoad(cUFEBC& u, tqSedAddress& a);
    // cUFEBC.mSEDSetSave: the client's result; -1 (nothing written) without a client.
    static int mSEDSetSave(cUFEBC& u, const tqSedAddress& a);
    // cUFEBC.mGetCOS: the client's result; -1 after "pcISVK is null" without a client.
    static int mGetCOS(cUFEBC& u, tqCosAddress& a);
    // cUFEBC.mSetCOS: the client's result; -1 without a client (no message).
    static int mSetCOS(cUFEBC& u, const tqCosAddress& a);
    // cUFEBC.mGetCOS_SWIFTBIC: the SWIFT BIC of the set (at most 12 characters) into `out`;
    // the result of the reading.
    static int mGetCOS_SWIFTBIC(cUFEBC& u, std::string& out);
};

} // namespace tq
