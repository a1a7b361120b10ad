#include "regulators/customs/customs_numbers.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_default_steps.h"

namespace tq::modules::customs {

namespace {

// The default set of a list-and-process form type.
ExdDefaultSteps listSet(ExdListSet s) {
    return [s](cEXD&, const ZN_EXDList&) { return exdListSteps(s); };
}

} // namespace

ExdModule psModule() {
    ExdModule m;
    m.name = "ps";
    m.formTypeRows = {{13, "ПС", "4512u", 0, 5, ""}, {19, "ФТС - ПС(5,6)", "4512u", 1, 5, ""}};
    m.stepKindRows = {{33, "Сообщения в ФТС о Паспортах сделок"},
                      {34, "Сообщения в  ФТС о ПС - обработка"}};
    m.stepPanels = {
        {33,
         "Сообщения в ФТС",
         {{1, 1, 0, "Маска файла PS"}, {2, 1, 0, "Выходной путь"}, {3, 1, 0, "Маска файлов DC"}}},
        {34, "Сообщения в ФТС - Обработка", {}},
    };
    m.defaultSteps[13] = listSet(
        {33, "Сообщения в ФТС о Паспортах", "PS????????_????_????_?_?_~BankRegn~_~NumFil4~.xml",
         "~Path_S~\\", "DC????????_????_????_?_?_~BankRegn~_~NumFil4~_????_????????_??????.*", 34,
         "Сообщения в ФТС о Паспортах - ОБРАБОТКА", "", ""});
    return m;
}

ExdModule ckkiModule() {
    ExdModule m;
    m.name = "ckki";
    m.formTypeRows = {{14, "ЦККИ", "CKKI", 0, 99, ""}};
    m.stepKindRows = {{39, "ЦККИ - список на отправку"}, {40, "ЦККИ - обработка"}};
    m.defaultSteps[14] = listSet({39, "Запрос в ЦККИ", "K??_~BankRegn~*_*.xml", "", "", 40,
                                  "Запрос в ЦККИ - ОБРАБОТКА", "~Path_S~\\", "CKKI.~NSend~"});
    return m;
}

ExdModule gtdModule() {
    ExdModule m;
    m.name = "fts_gtd";
    m.formTypeRows = {{17, "ФТС прием ГТД", "FTS", 0, 5, ""}};
    m.stepKindRows = {{43, "Отбойки ФТС ГТД"}, {44, "Отбойки ФТС ГТД - обработка"}};
    m.defaultSteps[17] =
        listSet({43, "Отбойки ФТС ГТД", "*.xml", "", "", 44, "Сообщения в ФТС о ГТД- ОБРАБОТКА",
                 "~Path_S~\\", "FTS.g~NSend2~"});
    return m;
}

ExdModule u4498Module() {
    ExdModule m;
    m.name = "4498u";
    m.formTypeRows = {{16, "Валютные нарушения 4498У", "rosfinad", 0, 2, ""}};
    m.stepKindRows = {{41, "4498У - список"}, {42, "4498У - обработка"}};
    m.stepPanels = {
        {41, "4498У - Поиск", {{1, 1, 0, "Маска OS файла"}, {2, 1, 0, "Маска архивов"}}},
        {42,
         "4498У - Обработка",
         {{1, 1, 0, "Выходной путь (для проверки)"}, {2, 1, 0, "Выходной Файл"}}},
    };
    m.defaultSteps[16] =
        listSet({41, "4498У список", "OS??????_~BankRegn~_~NumFil4~_~y4~~m2~~d2~_???.xml",
                 "ARH?????????_~BankRegn~_~NumFil4~_~y4~~m2~~d2~_???.arj", "", 42,
                 "4498У - обработка", "~Path_S~\\", "~SendTo~.rep"});
    return m;
}

ExdModule fts390Module() {
    ExdModule m;
    m.name = "fts390p";
    m.formTypeRows = {{24, "ФТС 390 (счета)", "fts390", 0, 5, ""}};
    // Kinds 67 and 68 are those of the default set: with rows of their own the step editor
    // shows and keeps them instead of turning them into kind 0.
    m.stepKindRows = {{55, "ФТС 390 - список"},
                      {56, "ФТС 390- обработка"},
                      {67, "Сообщения в ФТС 390-П"},
                      {68, "Сообщения в ФТС 390-П - ОБРАБОТКА"}};
    m.defaultSteps[24] =
        listSet({67, "Сообщения в ФТС 390-П", "*.*", "", "", 68,
                 "Сообщения в ФТС 390-П - ОБРАБОТКА", "~Path_S~\\", "fts390.~NSend~"});
    return m;
}

ExdModule divbkModule() {
    ExdModule m;
    m.name = "divbk";
    m.formTypeRows = {{31, "UKVBK", "vbk181", 0, 2, ""}};
    // Kinds of the default set, with rows of their own for the step editor to keep them.
    m.stepKindRows = {{69, "UKVBK - список"}, {70, "UKVBK - ОБРАБОТКА"}};
    m.defaultSteps[31] = listSet({69, "UKVBK - список",
                                  "UKVBK????????_????_????_?_?_~BankRegn~_~NumFil4~_??????.xml", "",
                                  "", 70, "UKVBK - ОБРАБОТКА", "~Path_S~\\", ""});
    return m;
}

void assembleNumbers(cEXD& exd) {
    for (ExdModule (*make)() : {u4498Module, fts390Module, divbkModule})
        exd.registerModule(make());
}

} // namespace tq::modules::customs
