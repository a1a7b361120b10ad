// The payment writers that carry the protection code.
#include "platform/text_trim.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/payments/ed1xx.h"
#include "ufebs/payments/ufebc_zk.h"

namespace tq {

namespace {

// Whether the message may be written: the code is there, or not asked for, or was made now.
template <class T> bool withCode(cUFEBC& u, T& r, const char* type, int (cUFEBC_ZK::*create)(T&)) {
    if (!trim(r.GSIGVALUE.SZDATA.view()).empty() || u.mGetProfileVZ() != 3)
        return true;
    const int rc = (cUFEBC_ZK(&u).*create)(r);
    if (rc == 1)
        return true;
    u.mTrace(std::string("Защитный код ") + type + " EDNo " + std::to_string(r.EDNO) +
                 " не создан (" + std::to_string(rc) + "): сообщение не записано",
             1);
    return false;
}

} // namespace

#define ED1_ZK(N)                                                                                  \
    int cED1__::mED##N##_2_XML_ZK(std::string& buf, int level, gED##N& r) {                        \
        if (!withCode(owner(), r, "ED" #N, &cUFEBC_ZK::mCreate_ZK_ED##N)) {                        \
            buf.clear();                                                                           \
            return -1;                                                                             \
        }                                                                                          \
        return mED##N##_2_XML(buf, level, r);                                                      \
    }

ED1_ZK(101)
ED1_ZK(103)
ED1_ZK(104)
ED1_ZK(105)
ED1_ZK(107)
ED1_ZK(108)
ED1_ZK(109)

#undef ED1_ZK

} // namespace tq
