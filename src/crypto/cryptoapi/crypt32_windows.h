// Crypt32Windows: how the CryptoAPI binding reaches its windows (the crypto workplace, the
// certificate view, the hash self-test). The crypto windows library binds one at start-up
// (Crypt32Windows::bind); unbound, the workplace reads its profile and folders and shows
// nothing.
#pragma once

#include "platform/bound_windows.h"

namespace tq {

class CryptoWorkplace;
class HashSelfTest;
class cCrypt32;
namespace capi {
struct CertContext;
}

class Crypt32Windows : public BoundWindows<Crypt32Windows> {
public:
    virtual ~Crypt32Windows() = default;
    // Shows the workplace until the operator closes it.
    virtual void workplace(CryptoWorkplace& w) = 0;
    // The certificate view window ("Просмотр Сертификата") until it closes.
    virtual void viewCert(cCrypt32& c, const capi::CertContext* ctx) = 0;
    // The hash self-test window ("cCrypt32.mTest") until it closes.
    virtual void testHash(HashSelfTest& t) = 0;
};

} // namespace tq
