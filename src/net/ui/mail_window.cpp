#include "net/ui/mail_window.h"

#include "net/mail/smtp.h"

#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace tq {

namespace {

// A Windows colour value (0x00BBGGRR) as Qt's.
QColor winColor(int32_t c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// The trace's colours by kind: received, command sent, data sent, diagnostics.
constexpr int32_t kTraceColors[] = {0x008000, 0xFF0000, 0x800000, 0x808080};

} // namespace

MailWindow::MailWindow(cSMTP* smtp, uint32_t flags, QWidget* parent)
    : kit::Window(" Почтовый агент", parent), smtp_(smtp) {
    moveOnWithEnter();
    status_ = text("");
    status_->setFrameShape(QFrame::StyledPanel);
    status_->setFrameShadow(QFrame::Sunken);
    status_->setMinimumWidth(kit::dialogUnitsX(this, 240));

    trace_ = &list(rows_).column("STR", "", "", 300);
    trace_->horizontalHeader()->hide();
    trace_->horizontalHeader()->setStretchLastSection(true);
    QFont courier(u"Courier New"_qs);
    courier.setStyleHint(QFont::TypeWriter);
    trace_->setFont(courier);
    for (int i = 0; i < 4; ++i) {
        QColor c = winColor(kTraceColors[i]);
        trace_->defineStyle(i + 1, {c, Qt::white, c, Qt::white});
    }
    trace_->rowStyle<MailTrace>([](const MailTrace& r) {
        for (int i = 0; i < 4; ++i)
            if (r.NFG == kTraceColors[i])
                return i + 1;
        return 0;
    });

    button_ = Form::button(
        "Прервать", [this] { press(); }, "Прервать задание");
    button_->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));

    kit::setListStyle(this, 10);
    if (flags & 1) {
        // No trace: the window ends above the list.
        trace_->setEnabled(false);
        trace_->hide();
        resize(kit::dialogUnitsX(this, 260), sizeHint().height());
    } else
        resize(kit::dialogUnitsX(this, 320), kit::dialogUnitsY(this, 200));
}

void MailWindow::setStatus(std::string_view line) {
    status_->setText(qs(line));
}

QString MailWindow::status() const {
    return status_->text();
}

void MailWindow::addTrace(const MailTrace& row) {
    rows_.add(row);
    trace_->refresh();
    trace_->select(rows_.records());
}

void MailWindow::keepOpen(std::function<void()> closed) {
    closed_ = std::move(closed);
    button_->setText(qs("Закрыть"));
}

void MailWindow::detach() {
    smtp_ = nullptr;
}

void MailWindow::press() {
    if (closed_) {
        auto f = std::move(closed_);
        closed_ = nullptr;
        f();
        return;
    }
    if (smtp_)
        smtp_->mAbort(); // the run records it and closes the window when it ends
}

void MailWindow::reject() {
    // Esc and the window's close box act as the button: the window goes with its run.
    if (closed_ || smtp_)
        press();
    else
        kit::Window::reject();
}

} // namespace tq
