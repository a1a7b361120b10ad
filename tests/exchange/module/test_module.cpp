#include "exchange/module/test_module.h"

#include "exchange/core/exd.h"
#include "exchange/core/journal_records.h"
#include "exchange/engine/form/form_run.h"
#include "formats/arj/arj_list.h"
#include "platform/text_trim.h"

namespace tq::test {

namespace {

// The numbers it declares: the catalogue rows of its form type and step kind, its step kind's
// panel, and its form type's default step set (its own step, then the core's "Закрыть задание").
void declareNumbers(ExdModule& m) {
    m.formTypeRows.push_back({.id = kTestFormType,
                              .desc = kTestFormTypeName,
                              .sendTo = "testmod",
                              .group = 99});
    m.stepKindRows.push_back({.id = kTestStepKind, .name = kTestStepKindName});
    m.stepPanels.push_back({kTestStepKind,
                            kTestStepKindName,
                            {{1, 1, 4, "Код"}, {1, 5, 0, "Имя"}, {2, 1, 1, "Печать", SlotKind::Flag}}});
    m.defaultSteps[kTestFormType] = [](cEXD&, const ZN_EXDList& form) {
        return std::vector<ExdDefaultStep>{
            {.sort = 1, .step = kTestStepKind, .name = kTestStepKindName, .p1 = form.szCode.str()},
            {.sort = 2, .step = 35, .name = "Закрыть задание"},
        };
    };
}

} // namespace

ExdModule testModule(std::shared_ptr<TestModuleLog> log) {
    auto record = [log](std::string event) { log->events.push_back(std::move(event)); };
    ExdModule m;
    m.name = "test";
    m.formTypes.push_back(ExdFormTypeEntry{
        .type = kTestFormType,
        .openWindow =
            [record](cEXD&, int32_t formId) {
                record("window " + std::to_string(formId));
                return 0;
            },
        .summary =
            [record](cEXD&, int32_t formId) {
                record("summary " + std::to_string(formId));
                return 0;
            },
    });
    m.handoffs[kTestStepKind] = [record](cExdFormRun& run) {
        record("step " + std::to_string(run.form.ID));
        run.AddTrace("Шаг тестового модуля");
        return ExdStepEnd::Next;
    };
    m.archiveScanners[kTestArchiveType] = [record](cEXD&, Queue<QAR>&, QAR& e,
                                                   const Queue<qArjList>& list) {
        std::string members;
        for (std::size_t i = 2; i <= list.records(); ++i)
            members += " " + std::string(trimRight(list[i].SZFN.view()));
        record("archive " + std::string(trimRight(e.NAME.view())) + ":" + members);
        e.SZRESULTAT = kTestResult;
        return 0;
    };
    m.menuEntries.push_back({kTestMenu, kTestMenuEntry, [record] { record("menu"); }});
    m.menuEntries.push_back({"Расширения", "MOEX", [record] { record("MOEX"); }});
    declareNumbers(m);
    return m;
}

} // namespace tq::test
