// "Загруз XML в АБС через запуск CMD": the bank's loader script started for one received file
// with the year, month, day and race the operator confirms; "Запуск" closes the window and
// starts the script without waiting for it.
#pragma once

#include "platform/ui/kit.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tq {

class cUFEBC;
struct tqXml2Abs;

class Xml2AbsWindow : public kit::Window {
    Q_OBJECT
public:
    Xml2AbsWindow(cUFEBC& u, std::string_view file, std::string_view race, int32_t date,
                  QWidget* parent = nullptr);
    ~Xml2AbsWindow() override;
    // "Запуск": the start's result (0 started) and the window closed; -2 when the file is
    // missing or an entry does not take its text (the window stays).
    int start();
    // The script's arguments as the window holds them.
    std::vector<std::string> argv() const;

private:
    cUFEBC& u_;
    std::unique_ptr<tqXml2Abs> rec_;
};

} // namespace tq
