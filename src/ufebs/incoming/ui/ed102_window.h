// Ed102Window: "Аккредитов" - a letter of credit as the day holds it, with the diagnostic text
// and the settlement run its caller gives. Viewing only.
#pragma once

#include "platform/ui/window.h"
#include "ufebs/incoming/ed102.h"

#include <string_view>

class QTableWidget;

namespace tq {

class cUFEBC;

class Ed102Window : public kit::Window {
    Q_OBJECT
public:
    Ed102Window(cUFEBC& u, const gED102& r, std::string_view diag, std::string_view run,
                QWidget* parent = nullptr);
    QTableWidget* table() const { return table_; }

private:
    QTableWidget* table_;
};

} // namespace tq
