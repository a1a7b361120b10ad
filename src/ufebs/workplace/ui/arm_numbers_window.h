// "Установка номеров АРМ": the eight workstation numbers of the transport-server client, read
// on opening; "Сохранить" writes them back and the window stays open.
#pragma once

#include "platform/ui/kit.h"

#include <array>
#include <memory>
#include <string>

namespace tq {

class cUFEBC;
struct tqArmNumbers;

class ArmNumbersWindow : public kit::Window {
    Q_OBJECT
public:
    explicit ArmNumbersWindow(cUFEBC& u, QWidget* parent = nullptr);
    ~ArmNumbersWindow() override;
    // "Сохранить": the client's result.
    int save();
    std::array<std::string, 8> numbers() const;

private:
    cUFEBC& u_;
    std::unique_ptr<tqArmNumbers> rec_;
};

} // namespace tq
