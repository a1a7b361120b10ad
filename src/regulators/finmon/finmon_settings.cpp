// The financial monitoring's tabs of the settings window, under "Верба ФСФМ": the 321-P copies
// and archives, the RFM requests and 407-P answers, and 443-P.
#include "exchange/core/exd.h"
#include "exchange/core/exd_module.h"
#include "regulators/finmon/finmon_setting_keys.h"

namespace tq {

// The rows form two runs. The first starts after szMaskSaveDirFSFM_Refuse and the second, at
// fFM443_FoldIsArjName, after szSavePathFSFM_407p_to. Rows without an .after take their place from
// the order of this list, so a row moved from one run to the other is read at a different point.
std::vector<ExdSettingKey> finmonSettingKeys() {
    // Folder keys are saved with AddBackslash and their defaults already end in one, so that a
    // file or subfolder name can be appended directly. The two Number keys are switches that start
    // at "0", which is off. Designated initializers have to keep the member order of
    // ExdSettingKey, so .after stays behind .hook.
    return {
        {.key = finmon_keys::szCopyRFM_349p_to,
         .kind = ExdKeyKind::Text,
         .width = 255,
         .defKind = ExdDefault::Literal,
         .def = "work\\RFM_349p\\",
         .description = "Путь для запросов из РФМ 349П",
         .save = ExdSave::AddBackslash,
         .hook = ExdLoadHook::None,
         .after = "szMaskSaveDirFSFM_Refuse"},
        {.key = finmon_keys::szSavePathRFM_349p_to,
         .kind = ExdKeyKind::Text,
         .width = 255,
         .defKind = ExdDefault::Literal,
         .def = "work\\RFM_349p\\Arh\\",
         .description = "Путь архива запросов из ФСФМ",
         .save = ExdSave::AddBackslash,
         .hook = ExdLoadHook::None},
        {.key = finmon_keys::f349p_GenKRFM,
         .kind = ExdKeyKind::Number,
         .defKind = ExdDefault::Literal,
         .def = "0",
         .description = "Создавать квитанцтю об успешном преме",
         .save = ExdSave::Yes,
         .hook = ExdLoadHook::None},
        {.key = finmon_keys::szCopyFSFM_407p_to,
         .kind = ExdKeyKind::Text,
         .width = 255,
         .defKind = ExdDefault::Literal,
         .def = "work\\FSFM_407p\\",
         .description = "Путь для отбоек для импорта",
         .save = ExdSave::AddBackslash,
         .hook = ExdLoadHook::None},
        {.key = finmon_keys::fFM443_FoldIsArjName,
         .kind = ExdKeyKind::Number,
         .defKind = ExdDefault::Literal,
         .def = "0",
         .description = "При отправке, имя папки - имя архива (Комита)",
         .save = ExdSave::Yes,
         .hook = ExdLoadHook::None,
         .after = "szSavePathFSFM_407p_to"},
        {.key = finmon_keys::szCopyFM_443_to,
         .kind = ExdKeyKind::Text,
         .width = 255,
         .defKind = ExdDefault::Literal,
         .def = "work\\FM443\\",
         .description = "Путь для выгрузки ФМ443 для АБС и Комиты",
         .save = ExdSave::AddBackslash,
         .hook = ExdLoadHook::None},
        {.key = finmon_keys::szSavePathFM_443_to,
         .kind = ExdKeyKind::Text,
         .width = 255,
         .defKind = ExdDefault::Literal,
         .def = "work\\FM443\\Arh\\",
         .description = "Путь архива ФМ443",
         .save = ExdSave::AddBackslash,
         .hook = ExdLoadHook::None},
    };
}

} // namespace tq

namespace tq::modules::finmon {

// This module brings settings alone, with no handler, form type or step. The tabs are filled later
// through their .build functions, which capture nothing and get the page as an argument.
void assembleSettings(cEXD& exd) {
    ExdModule m;
    m.name = "finmon_settings";
    // The seven keys declared here are edited on the 407-P and 443-P tabs. The 321-P tab and the
    // 407-P archive field edit keys that this list does not declare, such as szCopyKVTTo and
    // szSavePathFSFM_407p_to.
    m.settingKeys = finmonSettingKeys();
    // The three tabs go to the same slot; ranks 10, 20 and 30 leave room for another between them.
    m.settingsTabs.push_back(
        {.slot = ExdSettingsSlot::Fsfm,
         .rank = 10,
         .title = "321-П",
         .build = [](ExdSettingsPage& p) {
             p.keyEntry("Копии KVT для Комиты", "szCopyKVTTo");
             // A folder button has to name the same key as the entry above it, or the chosen
             // folder would land in another setting.
             p.folderButton("szCopyKVTTo", "Выберите директорию куда класть KVT для Комиты");
             p.keyEntry("Путь до архива KVT", "szMaskSaveDirFSFM");
             // The two archive keys are chosen as templates, while szCopyKVTTo takes the default
             // folder choice.
             p.folderButton("szMaskSaveDirFSFM", "Выберите директорию куда перемещать KVT ФСФМ",
                            ExdFolderChoice::Template);
             p.keyEntry("Архив ФСФМ - отказ", "szMaskSaveDirFSFM_Refuse");
             p.folderButton("szMaskSaveDirFSFM_Refuse", "Выберите директорию архива ФСФМ - отказ",
                            ExdFolderChoice::Template);
             p.extButton(5);
         }});
    m.settingsTabs.push_back(
        {.slot = ExdSettingsSlot::Fsfm,
         .rank = 20,
         .title = "407-П Запрос РФМ",
         .build = [](ExdSettingsPage& p) {
             p.text("Запросы РФМ 349П в эл. виде");
             // The tabs spell the keys as literals, not through finmon_keys, so a renamed key has
             // to be changed here too.
             p.keyEntry("Запросы для импорта в ПО(АБС, Комита)", "szCopyRFM_349p_to");
             p.folderButton("szCopyRFM_349p_to",
                            "Выберите директорию куда класть запросы РФМ (349П)");
             p.keyEntry("Путь до архива RFM", "szSavePathRFM_349p_to");
             p.folderButton("szSavePathRFM_349p_to",
                            "Выберите архивную директорию запросов РФМ 349П");
             p.check("Создавать положительную квитанцию о принятии", "f349p_GenKRFM");
             p.text("Ответы КО 407П");
             p.keyEntry("Отбойки для импорта в ПО(АБС, Комита)", "szCopyFSFM_407p_to");
             p.folderButton("szCopyFSFM_407p_to",
                            "Выберите директорию куда класть отбойки по 407П");
             p.keyEntry("Путь до архива 407П:", "szSavePathFSFM_407p_to");
             p.folderButton("szSavePathFSFM_407p_to", "Выберите архивную директорию запросов ФСФМ");
         }});
    m.settingsTabs.push_back(
        {.slot = ExdSettingsSlot::Fsfm,
         .rank = 30,
         .title = "443-П",
         .build = [](ExdSettingsPage& p) {
             p.text("Указание 443-П");
             p.keyEntry("Путь для импорта в ПО(АБС, Комита)", "szCopyFM_443_to");
             p.folderButton("szCopyFM_443_to", "Выберите директорию куда класть отбойки FM443");
             p.keyEntry("Путь до архива", "szSavePathFM_443_to");
             p.folderButton("szSavePathFM_443_to", "Выберите архивную директорию FM443");
             p.check("При отправке, папка - это имя архива (стиль Комиты)", "fFM443_FoldIsArjName");
         }});
    // The module is moved into the exchange object last, once its keys and tabs are filled in; m
    // must not be used after this.
    exd.registerModule(std::move(m));
}

} // namespace tq::modules::finmon
