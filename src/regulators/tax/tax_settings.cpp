// The 440-P tab of the settings window, under "Верба ФНС": the tax service's suspensions,
// their cancellations and statement requests.
#include "exchange/core/exd.h"
#include "exchange/core/exd_module.h"

namespace tq::modules::tax {

void assembleSettings(cEXD& exd) {
    ExdModule m;
    m.name = "tax_settings";
    m.settingsTabs.push_back(
        {.slot = ExdSettingsSlot::Fns,
         .rank = 20,
         .title = "440-П",
         .build = [](ExdSettingsPage& p) {
             p.text("Прием от ФНС приостановлений по счетам клиента, отмены, запросов выписок");
             p.keyEntry("Копии  для АБС", "szCopyFNS365PTo");
             p.folderButton("szCopyFNS365PTo", "Выберите директорию куда класть для импорта в АБС");
             p.keyEntry("Путь до архива (корень)", "szFNS_365p_SavePath");
             p.folderButton("szFNS_365p_SavePath", "Выберите директорию");
             p.check("Создавать PB1", "fGenPB1");
             p.check("Печать только первичных сообщений", "f365P_PrintOnlyOriginMessage");
             p.check("+Печать оригинала", "fPrintOrigin");
             p.check("Класть IZV для импорта в АБС", "fCopyIZVtoABS");
             p.check("Класть KWT для импорта в АБС", "fCopyKWTtoABS");
             p.check("+печать в файл", "fPrintWMF");
             p.keyEntry("", "szPrintWMFPath");
             p.folderButton("szPrintWMFPath", "Выберите директорию");
         }});
    exd.registerModule(std::move(m));
}

} // namespace tq::modules::tax
