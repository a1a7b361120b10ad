// PaymentWindows: the view windows of the payment family (ED101, ED103, ED104, ED105, ED107, the
// ED108 with its register, ED109, ED110, ED111, ED113 and ED114). The payments' UI library binds
// them once at start-up; tests bind their own. Unbound, a view answers UFEBS_NOT_AVAILABLE (modes
// 0-2; mode 3 never opens a window).
#pragma once

#include "platform/bound_windows.h"
#include "ufebs/payments/payment_records.h"

#include <cstdint>
#include <string_view>

namespace tq {

class cUFEBC;

class PaymentWindows : public BoundWindows<PaymentWindows> {
public:
    virtual ~PaymentWindows() = default;
    // The payment views of ED101, ED103, ED104, ED105 and ED107: 1 accepted (mode 1), 0 not;
    // UFEBS_NOT_AVAILABLE where a binding has no window for the type.
    virtual int viewED101(cUFEBC& u, gED101& r, int mode, std::string_view error,
                          std::string_view session);
    virtual int viewED103(cUFEBC& u, gED103& r, int mode, std::string_view error,
                          std::string_view session);
    virtual int viewED104(cUFEBC& u, gED104& r, int mode, std::string_view error,
                          std::string_view session);
    virtual int viewED105(cUFEBC& u, gED105& r, int mode, std::string_view error,
                          std::string_view session);
    virtual int viewED107(cUFEBC& u, gED107& r, int mode, std::string_view error,
                          std::string_view session);
    // "Платежное поручение на общую сумму с реестром": 1 accepted (mode 1), 0 not.
    virtual int viewED108(cUFEBC& u, gED108& r, int mode, std::string_view error,
                          std::string_view session) = 0;
    // The register of an ED108 in a window of its own, and one of its transfers.
    virtual void viewED108Reestr(cUFEBC& u, gED108& r) = 0;
    virtual void viewED108Entry(cUFEBC& u, const tqCTT& e) = 0;
    // "Банковский ордер": 1 accepted (mode 1), 0 not.
    virtual int viewED109(cUFEBC& u, gED109& r, int mode, std::string_view status,
                          std::string_view session) = 0;
    // The display forms: "ЭПД сокращенного формата", "Мемориальный ордер в электронном виде",
    // and the payment request and collection order presented for payment.
    virtual void viewED110(cUFEBC& u, gED110& r, std::string_view session) = 0;
    virtual void viewED111(cUFEBC& u, gED111& r, std::string_view session) = 0;
    virtual void viewED113(cUFEBC& u, gED103& r, int32_t fileId) = 0;
    virtual void viewED114(cUFEBC& u, gED104& r, int32_t fileId) = 0;
};

} // namespace tq
