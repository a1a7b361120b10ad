#include "regulators/tax/tax_numbers.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_default_steps.h"
#include "regulators/tax/tax_send_form.h"
#include "regulators/tax/tax_send_windows.h"

namespace tq::modules::tax {

ExdModule p440Module() {
    ExdModule m =
        exdListModule("440p", {15, "ФНС 440П", "fns440", 0, 4, "fns440"},
                      "365П - Запросы налоговой", "365П - Запросы налоговой - обработка",
                      {37, "Сообщения в ФНС 365-П", "*.*", "", "", 38,
                       "Сообщения в ФНС 365-П - ОБРАБОТКА", "~Path_S~\\", "FNS365.~NSend~"});
    m.stepPanels = {
        {37, "З65П", {{1, 1, 0, "Маска файла"}}},
        {38,
         "З65П - Обработка",
         {{1, 1, 0, "Выходной путь (для проверки)"}, {2, 1, 0, "Выходной Файл"}}},
    };
    // The request list waits for the operator; its processing has nothing to do here.
    m.handoffs[37] = [](cExdFormRun&) { return ExdStepEnd::Pause; };
    m.handoffs[38] = [](cExdFormRun&) { return ExdStepEnd::Next; };
    // The form of type 15 is sent from its own window over the files of its folder.
    ExdFormTypeEntry sending;
    sending.type = 15;
    sending.openWindow = [](cEXD& exd, int32_t formId) { return mFormRunWindow(exd, formId); };
    sending.model = [](cEXD& exd, int32_t formId, int32_t date) {
        return std::make_unique<cExd440PSendForm>(exd, formId, date);
    };
    m.formTypes.push_back(std::move(sending));
    return m;
}

void assembleNumbers(cEXD& exd) {
    exd.registerModule(p440Module());
}

} // namespace tq::modules::tax
