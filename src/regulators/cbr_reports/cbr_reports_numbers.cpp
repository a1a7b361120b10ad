#include "regulators/cbr_reports/cbr_reports_numbers.h"

#include "exchange/core/exd_default_steps.h"

namespace tq::modules::cbr_reports {

ExdModule p308Module() {
    ExdModule m;
    m.name = "308p";
    m.formTypeRows = {{5, "Валютные нарушения (308-П) до 01.01.2013", "rosfinad", 0, 2, ""}};
    // The report is loaded, shown, signed, encrypted, written and sent by the bank's script.
    m.defaultSteps[5] = [](cEXD&, const ZN_EXDList&) -> std::vector<ExdDefaultStep> {
        return {
            {1, 1, "Загрузить файл в память", "~path~\\~RepType~\\~BankRegn~~NumFil4~.n~m2~",
             "mf~NumForm~", ""},
            {2, 21, "Показать память", "", "mf~NumForm~", "11 1"},
            {3, 10, "Инициализация", "~VerbaPath~", "~VerbaPath~", " 1 1"},
            {4, 2, "Подписать память", "~VerbaSign~", "mf~NumForm~", exdSignMedia()},
            {5, 3, "Зашифровать память", exdCryptKey(), "mf~NumForm~", "~VerbaCodeFor~"},
            {6, 4, "Записать память в файл", "tools\\~FileName~", "mf~NumForm~", "1"},
            {7, 5, kExdRunStepName, "tools\\~SendTo~.cmd ~FileName~", "", "11"},
            {8, 7, "Переместить файл", "tools\\~SendTo~.rep", "~Path_S~\\", ""},
            {9, 35, kExdCloseStepName, "", "", ""},
        };
    };
    // The numbers it owns, with the names the core gives them.
    m.ownedFormTypes = {{.type = 5,
                         .owner = "308p",
                         .windowName = nullptr,
                         .ownWindow = false,
                         .sendingByType = false}};
    // What the core's windows and the form run do for it.
    m.formTypeTraits = {{.type = 5, .loadCheck = ExdLoadCheck::Report308P}};
    return m;
}

} // namespace tq::modules::cbr_reports
