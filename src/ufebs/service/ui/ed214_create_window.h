// "Создание ED214": the acceptance notice answering an acceptance request.
#pragma once

#include "platform/ui/window.h"
#include "ufebs/service/service_create.h"

#include <map>
#include <string>

class QComboBox;
class QLineEdit;

namespace tq {

class Ed214CreateWindow : public kit::Window {
    Q_OBJECT
public:
    Ed214CreateWindow(cUFEBC& u, ED214Form& f, QWidget* parent = nullptr);
    // The entry of a member ("EDRECEIVER", "SUMPT", "GINITIALED/EDNO" ...), nullptr none.
    QLineEdit* entryOf(const std::string& member) const;
    QComboBox* codes() const { return codes_; }
    // "Создать": 1 when the message left.
    int create();

private:
    void store();
    cUFEBC& u_;
    ED214Form& f_;
    std::map<std::string, QLineEdit*> entries_;
    QComboBox* codes_ = nullptr;
};

} // namespace tq
