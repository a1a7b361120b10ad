// The account messages' tabs of the settings window, under "Верба ФНС": 311-P (the messages on
// opening and closing clients' accounts) and 211 (the bank's requests on residents' accounts
// abroad).
#include "exchange/core/exd.h"
#include "exchange/core/exd_module.h"
#include "regulators/tax_accounts/tax_accounts_setting_keys.h"

namespace tq {

std::vector<ExdSettingKey> taxAccountsSettingKeys() {
    // The defaults end in a backslash and .save is AddBackslash because a folder and a file name
    // may be joined with nothing between them, as mAdd_qMoveFile does: "work\FNS2ABS" and
    // "SB1.txt" would give "work\FNS2ABSSB1.txt".
    return {
        {.key = tax_accounts_keys::szCopyFNSTo,
         .kind = ExdKeyKind::Text,
         .width = 255,
         .defKind = ExdDefault::Literal,
         .def = "work\\FNS2ABS\\",
         .description = "Путь дополнительного копирования SB*.txt для импорта в АБС",
         .save = ExdSave::AddBackslash,
         .hook = ExdLoadHook::None,
         .after = "fFNSCodeAndForSender"},
        {.key = tax_accounts_keys::szCopyFNS211To,
         .kind = ExdKeyKind::Text,
         .width = 255,
         .defKind = ExdDefault::Literal,
         .def = "work\\FNS211ABS\\",
         .description = "Путь дополнительного копирования ZA[S,E]*.txt для импорта в АБС",
         .save = ExdSave::AddBackslash,
         .hook = ExdLoadHook::None},
        {.key = tax_accounts_keys::szFNS211SavePath,
         .kind = ExdKeyKind::Text,
         .width = 255,
         .defKind = ExdDefault::Literal,
         .def = "work\\KVT\\FNS_Acc211\\",
         .description = "Путь до архивной директории,  ФНС",
         .save = ExdSave::AddBackslash,
         .hook = ExdLoadHook::None,
         .after = "szFNSSavePath"},
    };
}

} // namespace tq

namespace tq::modules::tax_accounts {

// Gathers the keys and both tabs in one ExdModule and registers it once, at the end, when it is
// complete.
void assembleSettings(cEXD& exd) {
    ExdModule m;
    m.name = "tax_accounts_settings";
    m.settingKeys = taxAccountsSettingKeys();
    // The build function captures nothing, neither exd nor m, so it can run long after this
    // function has returned.
    m.settingsTabs.push_back({.slot = ExdSettingsSlot::Fns,
                              .rank = 10,
                              .title = "311-П",
                              .build = [](ExdSettingsPage& p) {
                                  p.text("Сообщения в ФНС об открытии/закрытии счетов клиента");
                                  // Entry and button are tied to the key by its text alone. A
                                  // misspelt name here still compiles, so it must stay equal to
                                  // the constant in tax_accounts_keys.
                                  p.keyEntry("Копии SB*.txt для АБС", "szCopyFNSTo");
                                  p.folderButton(
                                      "szCopyFNSTo",
                                      "Выберите директорию куда класть SB*.txt для импорта в АБС");
                                  // This key is not a row of taxAccountsSettingKeys(), which only
                                  // names it as the one szFNS211SavePath comes after.
                                  p.keyEntry("Путь до архива (корень)", "szFNSSavePath");
                                  p.folderButton("szFNSSavePath", "Выберите директорию");
                                  p.extButton(4);
                              }});
    m.settingsTabs.push_back(
        {.slot = ExdSettingsSlot::Fns, .rank = 40, .title = "211", .build = [](ExdSettingsPage& p) {
             p.text("Запросы банка о счетах резидентов в банках за рубежом");
             p.keyEntry("Копии ZA[S,E]*.txt", "szCopyFNS211To");
             p.folderButton("szCopyFNS211To",
                            "Выберите директорию куда класть ZA[S,E]*.txt для импорта в АБС");
             p.keyEntry("Путь до архива (корень)", "szFNS211SavePath");
             p.folderButton("szFNS211SavePath", "Выберите директорию");
             p.extButton(3);
         }});
    // m is moved from here, so anything added to it must come before this line.
    exd.registerModule(std::move(m));
}

} // namespace tq::modules::tax_accounts
