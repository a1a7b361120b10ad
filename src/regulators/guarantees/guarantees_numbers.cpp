#include "regulators/guarantees/guarantees_numbers.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_default_steps.h"

namespace tq::modules::guarantees {

ExdModule bgModule() {
    ExdModule m;
    m.name = "bg";
    m.formTypeRows = {{27, "БГ в ФТС (545П)", "fts545", 0, 5, ""}};
    m.stepKindRows = {{61, "ФТС БГ(545П) - список"}, {62, "ФТС БГ(545П) - обработка"}};
    m.defaultSteps[27] = [](cEXD&, const ZN_EXDList&) {
        return exdListSteps({61, "ФТС БГ - список", "*.xml|*.sign", "", "", 62,
                             "ФТС БГ - ОБРАБОТКА", "~Path_S~\\", ""});
    };
    return m;
}

void assembleNumbers(cEXD& exd) {
    exd.registerModule(bgModule());
}

} // namespace tq::modules::guarantees
