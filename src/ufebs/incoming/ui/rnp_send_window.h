// RnpSendWindow: "Отправка Реестра направленный платежей": the exchange's log, the full text of
// the chosen line and "Выход"; its timer drives the exchange.
#pragma once

#include "platform/ui/window.h"

#include <QTimer>

class QLabel;

namespace tq {

class RnpExchange;
class RnpTable;

class RnpSendWindow : public kit::Window {
    Q_OBJECT
public:
    RnpSendWindow(RnpExchange& x, QWidget* parent = nullptr);
    ~RnpSendWindow() override;
    // Arms the timer with the exchange's interval (none when it has none).
    void arm();
    // What the timer does: one step of the exchange, then the timer again.
    void onTimer();
    QTimer& timer() { return timer_; }
    RnpTable* log() const { return log_; }
    QLabel* fullText() const { return text_; }

private:
    void refresh();
    RnpExchange& x_;
    QTimer timer_;
    RnpTable* log_;
    QLabel* text_;
};

} // namespace tq
