/*
 * Shows the caller's queue as a tree in a modal window and gives back the position of the row
 * picked. The choice event, the context menu and the button all go through take(), which closes
 * the window only for a row with LFLAG 1. The closing value passes through run() to pick(), where
 * 0 means that nothing was picked.
 */
#include "regulators/guarantees/ui/bg_code_pick_window.h"

#include "platform/ui/popup.h"

#include <QPushButton>

namespace tq::modules::guarantees {

CodePickWindow::CodePickWindow(Queue<tqListCodeBG>& tree, std::string_view want, QWidget* parent)
    : kit::Window("Код", parent), q_(tree) {
    moveOnWithEnter();
    tree_ = &this->Form::tree(q_, "LLEVEL");
    // Headings in blue bold, codes in green.
    kit::CellStyle heading;
    heading.fg = QColor(0x00, 0x00, 0xFF);
    heading.bold = true;
    kit::CellStyle code;
    code.fg = QColor(0x00, 0x80, 0x00);
    tree_->defineStyle(1, heading);
    tree_->defineStyle(2, code);
    tree_->column("SZSTR", "Код", "", 400, "LSTYLE01");
    tree_->onChoose([this](std::size_t pos) { take(pos); });
    tree_->onSelect([this](std::size_t pos) { selected(pos); });
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(tree_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (kit::popup("Выбрать", this, tree_->mapToGlobal(at)) == 1)
            take(tree_->current());
    });
    choose_ = button("Выбор", [this] { take(tree_->current()); });
    button("Выход", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    std::size_t at = 0;
    // Positions start at 1, so 0 in at means "not found yet" and the first match ends the loop.
    for (std::size_t p = 1; !want.empty() && p <= q_.records() && !at; ++p)
        if (q_[p].LFLAG == 1 && q_[p].SZCODE == want)
            at = p;
    if (at)
        tree_->select(at);
    // Called directly so that the button fits the starting row even if no selection event has
    // come.
    selected(tree_->current());
}

void CodePickWindow::selected(std::size_t pos) {
    const tqListCodeBG* e = q_.get(pos);
    choose_->setEnabled(e && e->LFLAG == 1);
}

void CodePickWindow::take(std::size_t pos) {
    const tqListCodeBG* e = q_.get(pos);
    if (e && e->LFLAG == 1)
        closeWith(static_cast<int>(pos));
}

std::size_t CodePickWindow::pick() {
    // A negative result must not reach the cast, which would turn it into a huge position.
    const int pos = run();
    return pos > 0 ? static_cast<std::size_t>(pos) : 0;
}

} // namespace tq::modules::guarantees
