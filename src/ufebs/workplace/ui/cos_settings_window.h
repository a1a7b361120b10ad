// "Настройка СПФС": the message centre's address set of the SPFS exchange, kept by the
// transport-server client.
#pragma once

#include "platform/ui/kit.h"
#include "ufebs/workplace/address_sets.h"

namespace tq {

class cUFEBC;

class CosSettingsWindow : public kit::Window {
    Q_OBJECT
public:
    explicit CosSettingsWindow(cUFEBC& u, QWidget* parent = nullptr);
    // "Сохранить": the seven values to the client, the window closed.
    void save();

private:
    cUFEBC& u_;
    tqCosAddress a_;
};

} // namespace tq
