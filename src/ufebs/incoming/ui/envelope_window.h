// EnvelopeWindow: "Просмотр Envelope" - a transport envelope's header.
#pragma once

#include "platform/ui/window.h"
#include "ufebs/core/ufebs_day.h"

class QTableWidget;

namespace tq {

class cUFEBC;

class EnvelopeWindow : public kit::Window {
    Q_OBJECT
public:
    EnvelopeWindow(cUFEBC& u, gEnvelope& env, int mode, QWidget* parent = nullptr);
    QTableWidget* table() const { return table_; }

private:
    QTableWidget* table_;
};

} // namespace tq
