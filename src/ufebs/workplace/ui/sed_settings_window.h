// "Настройка СЭД": the SED address set the transport-server client keeps and the bank's
// general deposit and credit agreements.
#pragma once

#include "platform/ui/kit.h"
#include "ufebs/workplace/address_sets.h"

namespace tq {

class cUFEBC;

class SedSettingsWindow : public kit::Window {
    Q_OBJECT
public:
    explicit SedSettingsWindow(cUFEBC& u, QWidget* parent = nullptr);
    // "Сохранить": the address set to the client, the window closed.
    void save();

private:
    cUFEBC& u_;
    tqSedAddress a_;
};

} // namespace tq
