// The 440-P tab of the settings window, under "Верба ФНС": the tax service's suspensions,
// their cancellations and statement requests.
#include "exchange/core/exd.h"
#include "exchange/core/exd_module.h"
#include "regulators/tax/tax_setting_keys.h"

namespace tq {

// Three entries name a key outside this list in `after` (fSkipNonActive, szFNSSavePath and
// fPrintWMF), so a new name for one of those has to be carried over here too. The designated
// initializers must keep the order in which ExdSettingKey declares its fields; a field left out
// keeps its default, as `width` does on the Number entries.
std::vector<ExdSettingKey> taxSettingKeys() {
    // Moving an entry changes the read order. szGenPB1_Path and f365p_Prefix3_to_PB2 carry
    // ExdSave::No and have no control on the tab below, whereas the three folders the tab offers
    // carry ExdSave::AddBackslash.
    return {
        {.key = tax_keys::fPrintOrigin,
         .kind = ExdKeyKind::Number,
         .defKind = ExdDefault::Literal,
         .def = "0",
         .description = "+Печать исходного сообщения с подпиью",
         .save = ExdSave::Yes,
         .hook = ExdLoadHook::None,
         .after = "fSkipNonActive"},
        {.key = tax_keys::szFNS_365p_SavePath,
         .kind = ExdKeyKind::Text,
         .width = 255,
         .defKind = ExdDefault::Literal,
         .def = "work\\KVT\\FNS_365p\\",
         .description = "Путь до архивной директории,  ФНС 365P",
         .save = ExdSave::AddBackslash,
         .hook = ExdLoadHook::None,
         .after = "szFNSSavePath",
         .rank = 20},
        {.key = tax_keys::szCopyFNS365PTo,
         .kind = ExdKeyKind::Text,
         .width = 255,
         .defKind = ExdDefault::Literal,
         .def = "work\\FNS365P2ABS\\",
         .description = "Путь дополнительного копирования 365P для импорта в АБС",
         .save = ExdSave::AddBackslash,
         .hook = ExdLoadHook::None},
        {.key = tax_keys::fCopyIZVtoABS,
         .kind = ExdKeyKind::Number,
         .defKind = ExdDefault::Literal,
         .def = "0",
         .description = "Копировать IZV для импорта в АБС",
         .save = ExdSave::Yes,
         .hook = ExdLoadHook::None},
        {.key = tax_keys::fCopyKWTtoABS,
         .kind = ExdKeyKind::Number,
         .defKind = ExdDefault::Literal,
         .def = "0",
         .description = "Копировать KWT для импорта в АБС",
         .save = ExdSave::Yes,
         .hook = ExdLoadHook::None},
        {.key = tax_keys::fGenPB1,
         .kind = ExdKeyKind::Number,
         .defKind = ExdDefault::Literal,
         .def = "0",
         .description = "Создавать PB1",
         .save = ExdSave::Yes,
         .hook = ExdLoadHook::None},
        {.key = tax_keys::szGenPB1_Path,
         .kind = ExdKeyKind::Text,
         .width = 255,
         .defKind = ExdDefault::Literal,
         .def = "",
         .description = "",
         .save = ExdSave::No,
         .hook = ExdLoadHook::None},
        {.key = tax_keys::f365P_PrintOnlyOriginMessage,
         .kind = ExdKeyKind::Number,
         .defKind = ExdDefault::Literal,
         .def = "0",
         .description = "Печать только первичных сообщений",
         .save = ExdSave::Yes,
         .hook = ExdLoadHook::None},
        {.key = tax_keys::f365p_Prefix3_to_PB2,
         .kind = ExdKeyKind::Number,
         .defKind = ExdDefault::Literal,
         .def = "0",
         .description = "365П для PB2 использовать префикс 3",
         .save = ExdSave::No,
         .hook = ExdLoadHook::None},
        {.key = tax_keys::szPrintWMFPath,
         .kind = ExdKeyKind::Text,
         .width = 255,
         .defKind = ExdDefault::Literal,
         .def = "d:\\",
         .description = "Печать 365П входящие в файл: Путь",
         .save = ExdSave::AddBackslash,
         .hook = ExdLoadHook::None,
         .after = "fPrintWMF"},
    };
}

} // namespace tq

namespace tq::modules::tax {

// Hands the exchange one module holding both the keys and the tab, so the controls and the rows
// they edit are registered together. The page is drawn by the lambda, which captures nothing and
// gets the page as its argument.
void assembleSettings(cEXD& exd) {
    ExdModule m;
    m.name = "tax_settings";
    m.settingKeys = taxSettingKeys();
    m.settingsTabs.push_back(
        {.slot = ExdSettingsSlot::Fns,
         .rank = 20,
         .title = "440-П",
         .build = [](ExdSettingsPage& p) {
             p.text("Прием от ФНС приостановлений по счетам клиента, отмены, запросов выписок");
             // The controls name their keys by plain text, not by the tax_keys constants, so the
             // compiler does not notice a name that no longer matches. A key name changed in the
             // constants has to be changed here by hand, in the entry and in its folder button.
             p.keyEntry("Копии  для АБС", "szCopyFNS365PTo");
             p.folderButton("szCopyFNS365PTo", "Выберите директорию куда класть для импорта в АБС");
             p.keyEntry("Путь до архива (корень)", "szFNS_365p_SavePath");
             p.folderButton("szFNS_365p_SavePath", "Выберите директорию");
             p.check("Создавать PB1", "fGenPB1");
             p.check("Печать только первичных сообщений", "f365P_PrintOnlyOriginMessage");
             p.check("+Печать оригинала", "fPrintOrigin");
             p.check("Класть IZV для импорта в АБС", "fCopyIZVtoABS");
             p.check("Класть KWT для импорта в АБС", "fCopyKWTtoABS");
             // This key is not declared by taxSettingKeys(); there it appears only as the key that
             // szPrintWMFPath follows.
             p.check("+печать в файл", "fPrintWMF");
             // The path has no label of its own and is explained only by the check just above, so
             // the two have to stay together.
             p.keyEntry("", "szPrintWMFPath");
             p.folderButton("szPrintWMFPath", "Выберите директорию");
         }});
    // The module is moved away here, so whatever is added to it has to come before this line.
    exd.registerModule(std::move(m));
}

} // namespace tq::modules::tax
