/*
 * Describes one exchange module with plain data and callbacks and hands it to the exchange object.
 * bgModule() builds the form type, its two step kinds and the factories for handler, window and
 * model; assembleNumbers() takes that description, adds the menu entry, setting keys and settings
 * tab, and registers the result. The window and menu callbacks run later and look the handler up
 * at each call.
 */
#include "regulators/guarantees/guarantees_numbers.h"
#include "regulators/guarantees/bg_form_model.h"
#include "regulators/guarantees/bg_settings.h"
#include "regulators/guarantees/cexd_bg.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_default_steps.h"

namespace tq::modules::guarantees {

ExdModule bgModule() {
    ExdModule m = exdListModule("bg", {27, "БГ в ФТС (545П)", "fts545", 0, 5, ""},
                                "ФТС БГ(545П) - список", "ФТС БГ(545П) - обработка",
                                {61, "ФТС БГ - список", "*.xml|*.sign", "", "", 62,
                                 "ФТС БГ - ОБРАБОТКА", "~Path_S~\\", ""});
    m.makeHandler = [] { return std::make_unique<cEXD_BG>(); };
    // Ctrl+R opens the form's window, in which its runs are worked.
    m.ownedFormTypes = {{.type = 27,
                         .owner = "bg",
                         .windowName = "Банковские гарантии",
                         .ownWindow = true,
                         .sendingByType = false}};
    m.ownedStepKinds = {{61, "bg"}, {62, "bg"}};
    ExdFormTypeEntry form;
    // The number 27 stands in the list row, in ownedFormTypes and here. The three must stay equal,
    // or the window and the model would hang on another form type than the one described.
    form.type = 27;
    form.openWindow = [](cEXD& exd, int32_t formId) {
        cEXD_BG* bg = exd.modules().handler<cEXD_BG>();
        return bg ? bg->mFormRunWindow(formId) : EXD_NOT_AVAILABLE;
    };
    form.model = [](cEXD& exd, int32_t formId, int32_t date) -> std::unique_ptr<ExdFormModel> {
        return std::make_unique<cBgFormModel>(exd, formId, date);
    };
    m.formTypes.push_back(std::move(form));
    return m;
}

void assembleNumbers(cEXD& exd) {
    ExdModule m = bgModule();
    // The guarantee register, for today, of the form of type 27.
    m.ownedMenuEntries = {{"EXD", "Создание БГ", "bg", ExdMenuSlot::AfterKeyGen, 20}};
    // The callback keeps a reference to exd, so the exchange object must outlive the menu entry.
    // Without a handler the choice ends after mInit().
    m.menuEntries.push_back({"EXD", "Создание БГ", [&exd] {
                                 exd.mInit();
                                 if (cEXD_BG* bg = exd.modules().handler<cEXD_BG>())
                                     bg->mRegister();
                             }});
    // The archive folder and the copies for import of the customs' receipts.
    m.settingKeys = bgSettingKeys();
    m.settingsTabs.push_back(
        {.slot = ExdSettingsSlot::Fts,
         .rank = 30,
         .title = "545-П (Банковские гарантии)",
         .build = [](ExdSettingsPage& p) {
             p.keyEntry("Путь до архива (корень)", "szFTSBGSavePath");
             p.folderButton("szFTSBGSavePath", "Выберите директорию архива по 545П");
             p.keyEntry("Копии для импорта", "szFTSBGCopyTo");
             p.folderButton("szFTSBGCopyTo",
                            "Выберите директорию куда класть квитанции для импорта");
         }});
    // The description is moved away here, so whatever belongs to the module has to be set in m
    // before this call.
    exd.registerModule(std::move(m));
}

} // namespace tq::modules::guarantees
