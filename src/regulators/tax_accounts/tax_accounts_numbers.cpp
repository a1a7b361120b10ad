/*
 * Builds two module descriptions, under the keys 311p and fns211, purely as data: nothing is
 * registered here and no exchange object is touched. In both functions exdListModule makes the
 * base from a form-type row, two titles and a default step row, and the assignments after it add
 * the panels, the owned numbers and the traits. The same step and form-type numbers recur in
 * several of these tables, so a changed number has to be changed in all of them.
 */
#include "regulators/tax_accounts/tax_accounts_numbers.h"

#include "exchange/core/exd_default_steps.h"

namespace tq::modules::tax_accounts {

ExdModule p311Module() {
    ExdModule m =
        exdListModule("311p", {6, "Счета (311-П)", "mifns", 0, 4, ""}, "Сообщения в ГНИ о счетах",
                      "Сообщения в ГНИ о счетах - обработка",
                      {31, "Сообщение в ГНИ о Счетах",
                       "s????~BankBic3-9~_~GNI~~y4~~m2~~d2~_~BankRegn~~NumFil4~??????????_???.xml",
                       "", "", 32, "Сообщение в ГНИ о счетах - обработка", "~Path_S~\\", ""});
    // Type 22 gets this row and an ownership entry below but no entry in formTypeTraits, so the
    // sent-list, inspection and editing traits are set for type 6 alone.
    m.formTypeRows.push_back({22, "311 в2", "mifns2", 1, 4, ""});
    m.stepPanels = {
        {31, "Сообщения в ГНИ о счетах - Предпросмотр", {{1, 1, 0, "Маска файла"}}},
        {32, "Сообщения в ГНИ о счетах - Обработка", {{1, 1, 0, "Выходной путь (для проверки)"}}},
    };
    // The numbers it owns, with the names the core gives them.
    m.ownedFormTypes = {{.type = 6,
                         .owner = "311p",
                         .windowName = "311-П",
                         .ownWindow = true,
                         .sendingByType = false},
                        {.type = 22,
                         .owner = "311p",
                         .windowName = nullptr,
                         .ownWindow = false,
                         .sendingByType = false}};
    // What the core's windows and the form run do for it.
    m.formTypeTraits = {{.type = 6,
                         .sentListMenuKind = 2,
                         .inspectAccount = ExdInspectAccount::Grouped,
                         .inspectReport = true,
                         .sentRecords = ExdSentRecords::Accounts,
                         .sentSummary = true,
                         .receiptPrintChoice = ExdReceiptPrintChoice::FnsFssPf,
                         .editMail = true,
                         .editAccounts = true}};
    // The owner key must match the key given to exdListModule above.
    m.ownedStepKinds = {{31, "311p"}, {32, "311p"}};
    return m;
}

ExdModule fns211Module() {
    ExdModule m = exdListModule(
        "fns211", {20, "ФНС 211 (запросы по счетам)", "FNS211", 0, 4, ""}, "ФНС211 - список",
        "ФНС211 - обработка",
        {47, "Маска пути", "~path~\\ZAV1~BankBic3-9~_9965~y4~~m2~~d2~_??????.txt", "", "", 48,
         "Список Запросов Z211 - Обработка", "~Path_S~\\", "FNS211.~NSend2~"});
    // Step 48 takes two fields, an output path and a transport file, where step 32 of 311p takes
    // one.
    m.stepPanels = {
        {47, "ФНС счета запрос Список", {{1, 1, 0, "Маска файлов"}}},
        {48,
         "ФНС счета запрос  Обработка",
         {{1, 1, 0, "Выходной путь"}, {2, 1, 0, "Транспортный файл"}}},
    };
    // The numbers it owns, with the names the core gives them.
    m.ownedFormTypes = {{.type = 20,
                         .owner = "fns211",
                         .windowName = nullptr,
                         .ownWindow = false,
                         .sendingByType = false}};
    // What the core's windows and the form run do for it.
    m.formTypeTraits = {
        {.type = 20, .inspectAccount = ExdInspectAccount::IfGiven, .inspectReport = true}};
    m.ownedStepKinds = {{47, "fns211"}, {48, "fns211"}};
    return m;
}

} // namespace tq::modules::tax_accounts
