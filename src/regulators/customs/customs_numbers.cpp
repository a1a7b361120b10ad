#include "regulators/customs/customs_numbers.h"
#include "regulators/customs/control_statements/divbk_handler.h"
#include "regulators/customs/deal_passports/ps_handler.h"
#include "regulators/customs/fts390/fts390_handler.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_default_steps.h"

namespace tq::modules::customs {

ExdModule psModule() {
    ExdModule m = exdListModule(
        "ps", {13, "ПС", "4512u", 0, 5, ""}, "Сообщения в ФТС о Паспортах сделок",
        "Сообщения в  ФТС о ПС - обработка",
        {33, "Сообщения в ФТС о Паспортах", "PS????????_????_????_?_?_~BankRegn~_~NumFil4~.xml",
         "~Path_S~\\", "DC????????_????_????_?_?_~BankRegn~_~NumFil4~_????_????????_??????.*", 34,
         "Сообщения в ФТС о Паспортах - ОБРАБОТКА", "", ""});
    m.formTypeRows.push_back({19, "ФТС - ПС(5,6)", "4512u", 1, 5, ""});
    m.stepPanels = {
        {33,
         "Сообщения в ФТС",
         {{1, 1, 0, "Маска файла PS"}, {2, 1, 0, "Выходной путь"}, {3, 1, 0, "Маска файлов DC"}}},
        {34, "Сообщения в ФТС - Обработка", {}},
    };
    // Its list runs in the engine's deal-passport tab; the handler answers the RNKO correction.
    m.formTypes.push_back({.type = 13});
    m.makeHandler = [] { return std::make_unique<cEXD_PS>(); };
    // The numbers it owns, with the names the core gives them.
    m.ownedFormTypes = {{.type = 13,
                         .owner = "ps",
                         .windowName = nullptr,
                         .ownWindow = false,
                         .sendingByType = false},
                        {.type = 19,
                         .owner = "ps",
                         .windowName = nullptr,
                         .ownWindow = false,
                         .sendingByType = false}};
    // What the core's windows and the form run do for it.
    m.formTypeTraits = {{.type = 13,
                         .receiptResend = true,
                         .archiveTbsvkRecord = true,
                         .inspectAccount = ExdInspectAccount::IfGiven,
                         .inspectReport = true,
                         .sentSpecial = ExdSentSpecial::FixRnko,
                         .receiptPrintChoice = ExdReceiptPrintChoice::FtsFns}};
    m.ownedStepKinds = {{33, "ps"}, {34, "ps"}};
    return m;
}

ExdModule ckkiModule() {
    ExdModule m = exdListModule("ckki", {14, "ЦККИ", "CKKI", 0, 99, ""},
                                "ЦККИ - список на отправку", "ЦККИ - обработка",
                                {39, "Запрос в ЦККИ", "K??_~BankRegn~*_*.xml", "", "", 40,
                                 "Запрос в ЦККИ - ОБРАБОТКА", "~Path_S~\\", "CKKI.~NSend~"});
    // The numbers it owns, with the names the core gives them.
    m.ownedFormTypes = {{.type = 14,
                         .owner = "ckki",
                         .windowName = nullptr,
                         .ownWindow = false,
                         .sendingByType = false}};
    // What the core's windows and the form run do for it.
    m.formTypeTraits = {{.type = 14, .receiptTest407 = true}};
    m.ownedStepKinds = {{39, "ckki"}, {40, "ckki"}};
    return m;
}

ExdModule gtdModule() {
    ExdModule m =
        exdListModule("fts_gtd", {17, "ФТС прием ГТД", "FTS", 0, 5, ""}, "Отбойки ФТС ГТД",
                      "Отбойки ФТС ГТД - обработка",
                      {43, "Отбойки ФТС ГТД", "*.xml", "", "", 44,
                       "Сообщения в ФТС о ГТД- ОБРАБОТКА", "~Path_S~\\", "FTS.g~NSend2~"});
    // The numbers it owns, with the names the core gives them.
    m.ownedFormTypes = {{.type = 17,
                         .owner = "fts_gtd",
                         .windowName = nullptr,
                         .ownWindow = false,
                         .sendingByType = false}};
    // What the core's windows and the form run do for it.
    m.formTypeTraits = {{.type = 17,
                         .sentSummary = true,
                         .sentSpecial = ExdSentSpecial::ArchiveFiles,
                         .editMail = true}};
    m.ownedStepKinds = {{43, "fts_gtd"}, {44, "fts_gtd"}};
    return m;
}

ExdModule u4498Module() {
    ExdModule m =
        exdListModule("4498u", {16, "Валютные нарушения 4498У", "rosfinad", 0, 2, ""},
                      "4498У - список", "4498У - обработка",
                      {41, "4498У список", "OS??????_~BankRegn~_~NumFil4~_~y4~~m2~~d2~_???.xml",
                       "ARH?????????_~BankRegn~_~NumFil4~_~y4~~m2~~d2~_???.arj", "", 42,
                       "4498У - обработка", "~Path_S~\\", "~SendTo~.rep"});
    m.stepPanels = {
        {41, "4498У - Поиск", {{1, 1, 0, "Маска OS файла"}, {2, 1, 0, "Маска архивов"}}},
        {42,
         "4498У - Обработка",
         {{1, 1, 0, "Выходной путь (для проверки)"}, {2, 1, 0, "Выходной Файл"}}},
    };
    // The numbers it owns, with the names the core gives them.
    m.ownedFormTypes = {{.type = 16,
                         .owner = "4498u",
                         .windowName = nullptr,
                         .ownWindow = true,
                         .sendingByType = false}};
    // What the core's windows and the form run do for it.
    m.formTypeTraits = {{.type = 16,
                         .loadCheck = ExdLoadCheck::Report308P,
                         .editExtGroups = true,
                         .editArchiveMask = "Work\\ARH\\4498u\\~y4~\\~m2~\\~d2~\\",
                         .editImportMask = "\\iz_cb\\4498u\\~y4~\\~m2~\\~d2~\\"}};
    m.ownedStepKinds = {{41, "4498u"}, {42, "4498u"}};
    return m;
}

namespace {

int fts390SentExt(cEXD& exd, int32_t /*formId*/) {
    auto* h = dynamic_cast<cEXD_FTS390p*>(exd.modules().formTypeHandler(24));
    return h ? h->mSentExt() : 0;
}

} // namespace

ExdModule fts390Module() {
    // The kinds of the default set are 67 and 68: with rows of their own the step editor shows
    // and keeps them instead of turning them into kind 0.
    ExdModule m =
        exdListModule("fts390p", {24, "ФТС 390 (счета)", "fts390", 0, 5, ""},
                      "Сообщения в ФТС 390-П", "Сообщения в ФТС 390-П - ОБРАБОТКА",
                      {67, "Сообщения в ФТС 390-П", "*.*", "", "", 68,
                       "Сообщения в ФТС 390-П - ОБРАБОТКА", "~Path_S~\\", "fts390.~NSend~"});
    m.stepKindRows.push_back({55, "ФТС 390 - список"});
    m.stepKindRows.push_back({56, "ФТС 390- обработка"});
    // The form window's model joins the form type when the module's forms are assembled. The
    // entry by form type (the main window's Ctrl+F4) is the handler's extension sending.
    m.formTypes.push_back({.type = 24, .typeWindow = fts390SentExt});
    m.makeHandler = [] { return std::make_unique<cEXD_FTS390p>(); };
    // The numbers it owns, with the names the core gives them.
    m.ownedFormTypes = {{.type = 24,
                         .owner = "fts390p",
                         .windowName = "ФТС 390-П",
                         .ownWindow = true,
                         .sendingByType = false}};
    // What the core's windows and the form run do for it.
    m.formTypeTraits = {
        {.type = 24, .ctrlF4Window = "ФТС 390-П", .editMail = true, .editFlag05 = true}};
    m.ownedStepKinds = {{55, "fts390p"}, {56, "fts390p"}, {67, "fts390p"}, {68, "fts390p"}};
    return m;
}

ExdModule divbkModule() {
    ExdModule m = exdListModule(
        "divbk", {31, "UKVBK", "vbk181", 0, 2, ""}, "UKVBK - список", "UKVBK - ОБРАБОТКА",
        {69, "UKVBK - список", "UKVBK????????_????_????_?_?_~BankRegn~_~NumFil4~_??????.xml", "",
         "", 70, "UKVBK - ОБРАБОТКА", "~Path_S~\\", ""});
    // The receipts of the requests and of the statements are filed by the module's handler.
    m.formTypes.push_back({.type = 31});
    m.makeHandler = [] { return std::make_unique<cEXD_DIVBK>(); };
    // The numbers it owns, with the names the core gives them.
    m.ownedFormTypes = {{.type = 31,
                         .owner = "divbk",
                         .windowName = nullptr,
                         .ownWindow = true,
                         .sendingByType = false}};
    // What the core's windows and the form run do for it.
    m.formTypeTraits = {{.type = 31,
                         .editArchiveMask = "Work\\ARH\\UKVBK\\~y4~\\~m2~\\~d2~\\",
                         .editImportMask = "\\Import\\"}};
    m.ownedStepKinds = {{69, "divbk"}, {70, "divbk"}};
    return m;
}

void assembleNumbers(cEXD& exd) {
    for (ExdModule (*make)() : {u4498Module, fts390Module, divbkModule})
        exd.registerModule(make());
}

} // namespace tq::modules::customs
