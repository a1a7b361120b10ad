// The customs' tabs of the settings window: the deal passports under "Верба ФНС" (the tax
// service's answers on passports) and under "Верба ФТС" (364-P), the declarations (406-FZ) and
// the accounts (390-P).
#include "exchange/core/exd.h"
#include "exchange/core/exd_module.h"
#include "regulators/customs/customs_setting_keys.h"

namespace tq {

// The table is built anew on each call and returned by value; assembleSettings() hands it to the
// module it registers. Rows take their names from customs_keys, while the tabs and the rule
// further down repeat the same names as string literals. A renamed key must therefore be changed
// in both places, and the compiler will not notice a literal that was left behind.
std::vector<ExdSettingKey> customsSettingKeys() {
    // Row order is part of the result. The anchors szFNSSavePath, fFTSCodeAndForSender and
    // szFTS_390p_SavePath are not rows of this list, so a row moved out of its group lands
    // elsewhere in the section. Folder keys are saved with AddBackslash because users of the value
    // append to it directly: status() in ps_binding.cpp adds the year straight after
    // szFTSSavePath. The ~y4~, ~m2~ and ~d2~ marks stay unexpanded in the setting and are filled
    // in by mExpandTokens when a receipt is bound. Defaults are text even for Number keys, hence
    // "0" and "1".
    return {
        {.key = customs_keys::szFNSPSSavePath,
         .kind = ExdKeyKind::Text,
         .width = 255,
         .defKind = ExdDefault::Literal,
         .def = "work\\KVT\\FNS_PS\\",
         .description = "Путь до архивной директории,  ФНС ПС",
         .save = ExdSave::AddBackslash,
         .hook = ExdLoadHook::None,
         .after = "szFNSSavePath",
         .rank = 10},
        {.key = customs_keys::szCopyFTSTo,
         .kind = ExdKeyKind::Text,
         .width = 255,
         .defKind = ExdDefault::Literal,
         .def = "work\\FTS2VK\\",
         .description = "Путь дополнительного копирования квитанций ФТС для импорта ",
         .save = ExdSave::AddBackslash,
         .hook = ExdLoadHook::None,
         .after = "fFTSCodeAndForSender"},
        {.key = customs_keys::szCopyFTSFNSEITo,
         .kind = ExdKeyKind::Text,
         .width = 255,
         .defKind = ExdDefault::Literal,
         .def = "work\\FNS2VK\\IZ_FNS\\PS_EI\\KVIT\\~y4~\\~m2~\\~d2~\\",
         .description = "402-П отбойки из ФНС (ПС 1,2,3,4,9)",
         .save = ExdSave::AddBackslash,
         .hook = ExdLoadHook::None},
        {.key = customs_keys::szCopyFTSFNSKRTo,
         .kind = ExdKeyKind::Text,
         .width = 255,
         .defKind = ExdDefault::Literal,
         .def = "work\\FNS2VK\\IZ_FNS\\PS_KR\\KVIT\\~y4~\\~m2~\\~d2~\\",
         .description = "402-П отбойки из ФНС (ПС 5,6)",
         .save = ExdSave::AddBackslash,
         .hook = ExdLoadHook::None},
        {.key = customs_keys::szCopyFTSFNSUVTo,
         .kind = ExdKeyKind::Text,
         .width = 255,
         .defKind = ExdDefault::Literal,
         .def = "work\\FNS2VK\\IZ_FNS\\PS_KR\\UVEDOML\\~y4~\\~m2~\\~d2~\\",
         .description = "402-П отбойки на ARJ из ТУ",
         .save = ExdSave::AddBackslash,
         .hook = ExdLoadHook::None},
        {.key = customs_keys::szFTSSavePath,
         .kind = ExdKeyKind::Text,
         .width = 255,
         .defKind = ExdDefault::Literal,
         .def = "work\\KVT\\FTS\\",
         .description = "Путь до архивной директории,  ФТС",
         .save = ExdSave::AddBackslash,
         .hook = ExdLoadHook::None},
        {.key = customs_keys::szCopyFTS390PTo,
         .kind = ExdKeyKind::Text,
         .width = 255,
         .defKind = ExdDefault::Literal,
         .def = "work\\FTS390P2ABS\\",
         .description = "Путь дополнительного копирования 390P для импорта в АБС",
         .save = ExdSave::AddBackslash,
         .hook = ExdLoadHook::None,
         .after = "szFTS_390p_SavePath"},
        {.key = customs_keys::fCopyFTS390IZVtoABS,
         .kind = ExdKeyKind::Number,
         .defKind = ExdDefault::Literal,
         .def = "0",
         .description = "Копировать IZV для импорта в АБС",
         .save = ExdSave::Yes,
         .hook = ExdLoadHook::None},
        {.key = customs_keys::fCopyFTS390KVTtoABS,
         .kind = ExdKeyKind::Number,
         .defKind = ExdDefault::Literal,
         .def = "0",
         .description = "Копировать KWT для импорта в АБС",
         .save = ExdSave::Yes,
         .hook = ExdLoadHook::None},
        {.key = customs_keys::fGenFTS390PB1,
         .kind = ExdKeyKind::Number,
         .defKind = ExdDefault::Literal,
         .def = "0",
         .description = "Создавать PB1",
         .save = ExdSave::Yes,
         .hook = ExdLoadHook::None},
        {.key = customs_keys::szGenFTS390PB1_Path,
         .kind = ExdKeyKind::Text,
         .width = 255,
         .defKind = ExdDefault::Literal,
         .def = "",
         .description = "",
         .save = ExdSave::No,
         .hook = ExdLoadHook::None},
        {.key = customs_keys::f390P_PrintOnlyOriginMessage,
         .kind = ExdKeyKind::Number,
         .defKind = ExdDefault::Literal,
         .def = "0",
         .description = "Печать только первичных сообщений",
         .save = ExdSave::Yes,
         .hook = ExdLoadHook::None},
        {.key = customs_keys::szFTS_406FZ_SavePath,
         .kind = ExdKeyKind::Text,
         .width = 255,
         .defKind = ExdDefault::Literal,
         .def = "work\\KVT\\FTS_GTD\\",
         .description = "Путь до архивной директории,  ФТС 406-ФЗ",
         .save = ExdSave::AddBackslash,
         .hook = ExdLoadHook::None},
        {.key = customs_keys::szCopyFTS_406FZ_toVK,
         .kind = ExdKeyKind::Text,
         .width = 255,
         .defKind = ExdDefault::Literal,
         .def = "work\\FTS_GTD_toVK\\",
         .description = "Путь для импорта в ПО ВК",
         .save = ExdSave::AddBackslash,
         .hook = ExdLoadHook::None},
        {.key = customs_keys::lTypePOVK,
         .kind = ExdKeyKind::Number,
         .defKind = ExdDefault::Literal,
         .def = "1",
         .description = "Тип ПО Валютного Контроля",
         .save = ExdSave::Yes,
         .hook = ExdLoadHook::None},
        {.key = customs_keys::fPrintFTS_406FZ_List,
         .kind = ExdKeyKind::Number,
         .defKind = ExdDefault::Literal,
         .def = "0",
         .description = "Печать списка принятых ГТД",
         .save = ExdSave::Yes,
         .hook = ExdLoadHook::None},
        {.key = customs_keys::fGenFTS_406FZ_FDT,
         .kind = ExdKeyKind::Number,
         .defKind = ExdDefault::Literal,
         .def = "0",
         .description = "Создавать квитанцию FDT о приеме ГТД",
         .save = ExdSave::Yes,
         .hook = ExdLoadHook::None},
        {.key = customs_keys::fFTS_406FZ_AddTBSVK,
         .kind = ExdKeyKind::Number,
         .defKind = ExdDefault::Literal,
         .def = "0",
         .description = "Создавать записи в базе ТБСВК о аоховном файле",
         .save = ExdSave::Yes,
         .hook = ExdLoadHook::None},
    };
}

} // namespace tq

namespace tq::modules::customs {

namespace {

// The currency-control program: only ТБСВК adds KESDT records, and only it can be tried.
void currencyControlRule(ExdSettingsPage& p) {
    // The drop-down of the 406-ФЗ tab lists Нет, ТБСВК, АСВКБ, so counted from 0 the value 1 is
    // ТБСВК, which is also the default of lTypePOVK. With 0 or 2 this is false. Reordering that
    // list would change the meaning of this test and of values already saved.
    const bool tbsvk = p.number("lTypePOVK") == 1;
    if (!tbsvk)
        p.setValue("fFTS_406FZ_AddTBSVK", "0");
    // The flag is set to "0" before its box is disabled, so a greyed box cannot keep a 1 the user
    // has no way to remove. Switching the program from 1 to 2 and back to 1 leaves the flag at 0,
    // and the user has to tick it again.
    p.enable("fFTS_406FZ_AddTBSVK", tbsvk);
    // TestTBSVK is the name of the test button on the tab and not a setting key, so it is only
    // enabled or disabled and has no value to reset.
    p.enable("TestTBSVK", tbsvk);
}

} // namespace

// Keys and tabs are collected in one ExdModule and registered together at the end. The build
// functions capture nothing, so they can run long after this function has returned; whatever they
// need reaches them through the page and the key names.
void assembleSettings(cEXD& exd) {
    ExdModule m;
    m.name = "customs_settings";
    m.settingKeys = customsSettingKeys();
    m.settingsTabs.push_back(
        {.slot = ExdSettingsSlot::Fns,
         .rank = 30,
         .title = "402-П (Паспорта)",
         .build = [](ExdSettingsPage& p) {
             p.text("Сообщения по паспортам сделок");
             // An entry field and the folder button under it must name the same key, since the key
             // is what ties the chosen folder to the field. The same pairing is used on the other
             // tabs.
             p.keyEntry("Путь до архива (корень)", "szFNSPSSavePath");
             p.folderButton("szFNSPSSavePath", "Выберите директорию");
             p.text("Копировать ответы (отбойки) от:");
             // This folder and the next two are chosen in ps_binding.cpp by the kind of the second
             // receipt: kind 2 uses szCopyFTSFNSEITo, kinds 0 and 1 use szCopyFTSFNSKRTo, and kind
             // 1 can also use szCopyFTSFNSUVTo.
             p.keyEntry("ФНС на ПС (1,2,3,4,9)", "szCopyFTSFNSEITo");
             p.folderButton("szCopyFTSFNSEITo",
                            "Выберите директорию куда класть квитанции для импорта");
             p.keyEntry("ФНС на ПС (5,6)", "szCopyFTSFNSKRTo");
             p.folderButton("szCopyFTSFNSKRTo",
                            "Выберите директорию куда класть квитанции от ФНС для импорта");
             p.keyEntry("ТУ на архив KR", "szCopyFTSFNSUVTo");
             p.folderButton("szCopyFTSFNSUVTo", "Выберите директорию для импорта");
             p.extButton(2);
             // The passport settings are split between the Fns and Fts slots, and this button and
             // its twin on the 364-П tab lead from one to the other. They carry the same two names
             // in opposite order, so a change to either name has to be made in both calls.
             p.focusButton("ФТС ПС здесь", "Перейти на закладку настройка ФТС ПС", "FtsPsHere",
                           "FnsPsHere");
         }});
    m.settingsTabs.push_back(
        {.slot = ExdSettingsSlot::Fts,
         .rank = 10,
         .title = "364-П (Паспорта)",
         .build = [](ExdSettingsPage& p) {
             // This root is used for a passport entry that has no archive path yet: status() in
             // ps_binding.cpp adds year, month, day and the transport file's name below it.
             p.keyEntry("Путь до архива (корень)", "szFTSSavePath");
             // Of the folder buttons on these four tabs, this is the one that passes
             // ExdFolderChoice::Rescan.
             p.folderButton("szFTSSavePath", "Выберите директорию", ExdFolderChoice::Rescan);
             p.keyEntry("Копии для импорта (ФТС)", "szCopyFTSTo");
             p.folderButton("szCopyFTSTo", "Выберите директорию куда класть квитанции для импорта");
             p.extButton(1);
             p.focusButton("ФНС ПС здесь", "Перейти на закладку настройка ФНС ПС", "FnsPsHere",
                           "FtsPsHere");
         }});
    m.settingsTabs.push_back(
        {.slot = ExdSettingsSlot::Fts,
         .rank = 20,
         .title = "406-ФЗ (ГТД)",
         .build = [](ExdSettingsPage& p) {
             // The position in this list is the number stored in lTypePOVK, and
             // currencyControlRule() compares it with 1. A new program belongs at the end, so that
             // the stored numbers keep their meaning.
             p.drop("Тип ПО ВК", "lTypePOVK", {"Нет", "ТБСВК", "АСВКБ"});
             // The box can be ticked only while ТБСВК is selected; currencyControlRule() clears
             // and disables it for the other two choices.
             p.check("Добавлять KESDT ", "fFTS_406FZ_AddTBSVK",
                     "Только для базы валютного контроля на MSSQL: при создании архива KESDT "
                     "запись об архиве добавляется в таблицу FTS_ESDT_KESDT и обновляются "
                     "связи в таблице FTS_ESDT_DT");
             p.actionButton("Тест ТБСВК", "Проверить соединение с базой ТБСВК MSSQL", "TestTBSVK",
                            "Тест ТБСВК");
             p.check("Создавать FT", "fGenFTS_406FZ_FDT");
             p.check("Печать списка ГТД", "fPrintFTS_406FZ_List");
             p.keyEntry("Копии  для ПО ВК (корень)", "szCopyFTS_406FZ_toVK");
             p.folderButton("szCopyFTS_406FZ_toVK", "Выберите директорию для хагрузки в ПО ВК");
             p.keyEntry("Путь до архива (корень)", "szFTS_406FZ_SavePath");
             p.folderButton("szFTS_406FZ_SavePath", "Выберите директорию архива");
             p.extButton(6);
             // The rule finds the drop-down, the box and the test button by the names given above,
             // so those names must stay the same in both places.
             p.rule(currencyControlRule);
         }});
    // The module's tabs in the Fts slot have ranks 10, 20 and 40; the 30 belongs to its tab in the
    // Fns slot.
    m.settingsTabs.push_back(
        {.slot = ExdSettingsSlot::Fts,
         .rank = 40,
         .title = "390-П (Счета)",
         .build = [](ExdSettingsPage& p) {
             p.text("Прием от ФТС приостановлений по счетам клиента, отмены");
             p.keyEntry("Копии  для АБС", "szCopyFTS390PTo");
             p.folderButton("szCopyFTS390PTo", "Выберите директорию куда класть для импорта в АБС");
             // This key is edited here but is not a row of customsSettingKeys(), where it serves
             // only as the anchor that szCopyFTS390PTo follows.
             p.keyEntry("Путь до архива (корень)", "szFTS_390p_SavePath");
             p.folderButton("szFTS_390p_SavePath", "Выберите директорию");
             // The four boxes are Number keys with the default "0", so each of these actions stays
             // off until it is ticked.
             p.check("Создавать PB1", "fGenFTS390PB1");
             p.check("Печать только первичных сообщений", "f390P_PrintOnlyOriginMessage");
             p.check("Класть IZV для импорта в АБС", "fCopyFTS390IZVtoABS");
             p.check("Класть KVT для импорта в АБС", "fCopyFTS390KVTtoABS");
         }});
    // The module is moved away here, so tabs and keys have to be added before this call.
    exd.registerModule(std::move(m));
}

} // namespace tq::modules::customs
