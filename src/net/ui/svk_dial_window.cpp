#include "net/ui/svk_dial_window.h"

#include "platform/ui_port.h"

#include <QLabel>
#include <QTimer>

namespace tq {

SvkDialWindow::SvkDialWindow(std::shared_ptr<gDialState> state, QWidget* parent)
    : kit::Window("Дозвон", parent), state_(std::move(state)) {
    moveOnWithEnter();
    prompt_ = text("");
    dialStr_ = text("");
    {
        std::lock_guard lock(state_->m);
        numbers_ = state_->numbers;
        setWindowTitle(qs(state_->caption));
    }
    list_ = &list(numbers_)
                 .column("PHONENUMBER", "Номер", "", 80)
                 .column("LASTTIME", "Время", "@t4", 40)
                 .column("LASTERROR", "Ошибка", "", 160);
    if (numbers_.records() < 2) {
        list_->setEnabled(false);
        list_->hide();
    }
    // A number chosen (double click or Enter) is dialled next, after a full pause.
    list_->onChoose([this](std::size_t pos) { choose(pos); });
    button("Прервать", [this] { interrupt(); });
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this] { refresh(); });
    timer->start(200);
    // Closing the window while the dial goes on ends the dial.
    connect(this, &QDialog::finished, this, [this] { state_->cancel = true; });
    refresh();
}

void SvkDialWindow::refresh() {
    {
        std::lock_guard lock(state_->m);
        prompt_->setText(qs(state_->prompt));
        dialStr_->setText(qs(state_->dialStr));
        numbers_ = state_->numbers;
    }
    list_->refresh();
    if (state_->ended && isVisible())
        close();
}

void SvkDialWindow::reject() {
    // Closing the window while the dial goes on asks first; "Прервать" and the dial's own end
    // close it without a question.
    if (!state_->ended && !state_->cancel && !askYesNo("Внимание!", "Прервать дозвон?", BtnNo))
        return;
    kit::Window::reject();
}

void SvkDialWindow::choose(std::size_t pos) {
    if (pos >= 1 && pos <= numbers_.records())
        state_->chosen = pos;
}

void SvkDialWindow::interrupt() {
    state_->cancel = true;
    close();
}

QString SvkDialWindow::promptText() const {
    return prompt_->text();
}

} // namespace tq
