/*
 * Runs a register exchange from a single-shot timer and shows its log as it grows. Each timeout
 * performs one tick and then arms the timer again with the interval the exchange asks for at that
 * moment; an interval of 0 or less ends the chain.
 */
#include "ufebs/incoming/ui/rnp_send_window.h"

#include "platform/picture.h"
#include "platform/ui/qt_text.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/incoming/rnp_exchange.h"
#include "ufebs/incoming/ui/rnp_table.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tq {

RnpSendWindow::RnpSendWindow(RnpExchange& x, QWidget* parent)
    : kit::Window(x.V2 ? "V2 Отправка Реестра направленный платежей"
                       : "Отправка Реестра направленный платежей",
                  parent),
      x_(x) {
    moveOnWithEnter();
    log_ = new RnpTable({"Дата", "Время", "Описание"}, host());
    v_->addWidget(log_, 1);
    text_ = new QLabel(host());
    text_->setWordWrap(true);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    v_->addWidget(text_);
    button("Выход", [this] {
        timer_.stop();
        closeWith(0);
    });
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { onTimer(); });
    // When the current row is lost, row is -1; cell() then gives an empty text and the label is
    // cleared.
    connect(log_, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { text_->setText(qs(log_->cell(row, 2))); });
    x_.changed = [this] { refresh(); };
    resize(760, 520);
}

// The callback captures this, and the exchange outlives the window, so it must be taken back here.
RnpSendWindow::~RnpSendWindow() {
    x_.changed = nullptr;
}

void RnpSendWindow::refresh() {
    std::vector<std::vector<std::string>> rows;
    std::vector<int> styles;
    for (const tqRnpLog& l : x_.QLOG) {
        rows.push_back({dateText(l.DATE, "@d05."), edTimeText(l.TIME), l.STR.str()});
        styles.push_back(l.LSTYLE1);
    }
    log_->fill(rows, styles);
    log_->scrollToBottom();
}

void RnpSendWindow::arm() {
    // The exchange counts hundredths of a second.
    if (x_.timer() > 0)
        timer_.start(x_.timer() * 10);
}

void RnpSendWindow::onTimer() {
    timer_.stop(); // ticks never overlap
    x_.tick();
    arm();
}

} // namespace tq
