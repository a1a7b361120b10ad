// The address check of packets.
#include "ufebs/incoming/address_check.h"

#include "platform/text_trim.h"
#include "ufebs/core/ufebs.h"

#include <string>

namespace tq {

// The checks run from the namespace to the date, and the first failure ends them. The receiver is
// trimmed before comparing, the sender is taken as it stands, and f may be null, which only drops
// the file name from the line.
int mXML_CheckNewData(cUFEBC& u, const tqDayFile* f, std::string_view kind, const gEDRef& ref,
                      std::string_view xmlns, std::string_view receiver) {
    const std::string S(ref.EDAUTHOR.view());
    const std::string R(trim(receiver));
    const std::string C(u.SZCODE.view());
    const std::string M(u.SZCODE_MAIN.view());
    const std::string M2(u.SZCODE_SECOND.view());
    // Only when the bank's code equals a set main code is the second code accepted as well.
    const bool main = !M.empty() && C == M;
    auto refuse = [&](const std::string& msg) {
        u.mTrace(std::string(kind) + msg + (f ? f->SZFN.str() : std::string()), 9);
        return -1;
    };
    if (xmlns.empty())
        return refuse(". Пространство имен незадано. Не обрабатывается. ");
    // No bank code (no BIC): nothing can show the packet is the bank's.
    if (C.empty())
        return refuse(". Код банка незадан (БИК банка незадан). Пакет не обрабатывается. ");
    if (R.empty() && S.empty())
        return refuse(". Ни получатель, ни отправитель не заданы. Пакет не обрабатывается. ");
    if (R.empty()) {
        // With no receiver, the sender alone must match: the fixed code, the bank's own, or the
        // second code for the main bank.
        if (!(S == "4583001999" || S == C || (main && !M2.empty() && S == M2)))
            return refuse(std::string(main ? ". mXML_CheckNewData_1 Отправитель неверен: "
                                           : ". mXML_CheckNewData_2 Отправитель неверен: ") +
                          "\"" + S + "\". Пакет не обрабатывается. ");
    } else if (S.empty()) {
        // The fixed sender code has no part here; the receiver must be one of the bank's codes.
        if (!(R == C || (main && !M2.empty() && R == M2)))
            return refuse(". Получатель неверен: \"" + R + "\". Пакет не обрабатывается. ");
    } else if (!(R == C || S == C || (main && !M2.empty() && (R == M2 || S == M2)))) {
        // With both given, one match on either side is enough.
        return refuse(". Ни получатель, ни отправитель не соответствуют заданому (" + C +
                      (main ? "). Пакет не обрабатывается. " : ")... Пакет не обрабатывается. "));
    }
    // mCheckEDDate has its own report, so refuse() is not called.
    if (!u.mCheckEDDate("Обработка " + std::string(kind), ref.EDDATE))
        return -1;
    return 0;
}

} // namespace tq
