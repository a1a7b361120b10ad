#include "platform/ui/open_help.h"

#include "platform/fs.h"
#include "platform/ui_port.h"

#include <string>

namespace tq::kit {

bool openHelp(std::string_view address) {
    const std::string where(address);
    const bool web = where.find("://") != std::string::npos;
    if (!web && !fs::exists(where)) {
        message("Помощь",
                "Файл справки не найден: " + where +
                    "|Справка к этому окну - в файле README.md в папке программы.",
                Icon::Information);
        return false;
    }
    if (ui().shellOpen(where))
        return true;
    // No browser or file viewer on this desktop: the address is shown to be opened elsewhere.
    message("Помощь",
            "Справку не удалось открыть: на компьютере нет программы для ее просмотра.|"
            "Справка находится по адресу " + where +
                "|Откройте этот адрес в браузере или посмотрите README.md в папке программы.",
            Icon::Information);
    return false;
}

} // namespace tq::kit
