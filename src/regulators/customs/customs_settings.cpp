// The customs' tabs of the settings window: the deal passports under "Верба ФНС" (the tax
// service's answers on passports) and under "Верба ФТС" (364-P), the declarations (406-FZ) and
// the accounts (390-P).
#include "exchange/core/exd.h"
#include "exchange/core/exd_module.h"

namespace tq::modules::customs {

namespace {

// The currency-control program: only ТБСВК adds KESDT records, and only it can be tried.
void currencyControlRule(ExdSettingsPage& p) {
    const bool tbsvk = p.number("lTypePOVK") == 1;
    if (!tbsvk)
        p.setValue("fFTS_406FZ_AddTBSVK", "0");
    p.enable("fFTS_406FZ_AddTBSVK", tbsvk);
    p.enable("TestTBSVK", tbsvk);
}

} // namespace

void assembleSettings(cEXD& exd) {
    ExdModule m;
    m.name = "customs_settings";
    m.settingsTabs.push_back(
        {.slot = ExdSettingsSlot::Fns,
         .rank = 30,
         .title = "402-П (Паспорта)",
         .build = [](ExdSettingsPage& p) {
             p.text("Сообщения по паспортам сделок");
             p.keyEntry("Путь до архива (корень)", "szFNSPSSavePath");
             p.folderButton("szFNSPSSavePath", "Выберите директорию");
             p.text("Копировать ответы (отбойки) от:");
             p.keyEntry("ФНС на ПС (1,2,3,4,9)", "szCopyFTSFNSEITo");
             p.folderButton("szCopyFTSFNSEITo",
                            "Выберите директорию куда класть квитанции для импорта");
             p.keyEntry("ФНС на ПС (5,6)", "szCopyFTSFNSKRTo");
             p.folderButton("szCopyFTSFNSKRTo",
                            "Выберите директорию куда класть квитанции от ФНС для импорта");
             p.keyEntry("ТУ на архив KR", "szCopyFTSFNSUVTo");
             p.folderButton("szCopyFTSFNSUVTo", "Выберите директорию для импорта");
             p.extButton(2);
             p.focusButton("ФТС ПС здесь", "Перейти на закладку настройка ФТС ПС", "FtsPsHere",
                           "FnsPsHere");
         }});
    m.settingsTabs.push_back(
        {.slot = ExdSettingsSlot::Fts,
         .rank = 10,
         .title = "364-П (Паспорта)",
         .build = [](ExdSettingsPage& p) {
             p.keyEntry("Путь до архива (корень)", "szFTSSavePath");
             p.folderButton("szFTSSavePath", "Выберите директорию", ExdFolderChoice::Rescan);
             p.keyEntry("Копии для импорта (ФТС)", "szCopyFTSTo");
             p.folderButton("szCopyFTSTo",
                            "Выберите директорию куда класть квитанции для импорта");
             p.extButton(1);
             p.focusButton("ФНС ПС здесь", "Перейти на закладку настройка ФНС ПС", "FnsPsHere",
                           "FtsPsHere");
         }});
    m.settingsTabs.push_back(
        {.slot = ExdSettingsSlot::Fts,
         .rank = 20,
         .title = "406-ФЗ (ГТД)",
         .build = [](ExdSettingsPage& p) {
             p.drop("Тип ПО ВК", "lTypePOVK", {"Нет", "ТБСВК", "АСВКБ"});
             p.check("Добавлять KESDT ", "fFTS_406FZ_AddTBSVK",
                     "Только для базы валютного контроля на MSSQL: при создании архива KESDT "
                     "запись об архиве добавляется в таблицу FTS_ESDT_KESDT и обновляются "
                     "связи в таблице FTS_ESDT_DT");
             p.actionButton("Тест ТБСВК", "Проверить соединение с базой ТБСВК MSSQL",
                            "TestTBSVK", "Тест ТБСВК");
             p.check("Создавать FT", "fGenFTS_406FZ_FDT");
             p.check("Печать списка ГТД", "fPrintFTS_406FZ_List");
             p.keyEntry("Копии  для ПО ВК (корень)", "szCopyFTS_406FZ_toVK");
             p.folderButton("szCopyFTS_406FZ_toVK", "Выберите директорию для хагрузки в ПО ВК");
             p.keyEntry("Путь до архива (корень)", "szFTS_406FZ_SavePath");
             p.folderButton("szFTS_406FZ_SavePath", "Выберите директорию архива");
             p.extButton(6);
             p.rule(currencyControlRule);
         }});
    m.settingsTabs.push_back(
        {.slot = ExdSettingsSlot::Fts,
         .rank = 40,
         .title = "390-П (Счета)",
         .build = [](ExdSettingsPage& p) {
             p.text("Прием от ФТС приостановлений по счетам клиента, отмены");
             p.keyEntry("Копии  для АБС", "szCopyFTS390PTo");
             p.folderButton("szCopyFTS390PTo", "Выберите директорию куда класть для импорта в АБС");
             p.keyEntry("Путь до архива (корень)", "szFTS_390p_SavePath");
             p.folderButton("szFTS_390p_SavePath", "Выберите директорию");
             p.check("Создавать PB1", "fGenFTS390PB1");
             p.check("Печать только первичных сообщений", "f390P_PrintOnlyOriginMessage");
             p.check("Класть IZV для импорта в АБС", "fCopyFTS390IZVtoABS");
             p.check("Класть KVT для импорта в АБС", "fCopyFTS390KVTtoABS");
         }});
    exd.registerModule(std::move(m));
}

} // namespace tq::modules::customs
