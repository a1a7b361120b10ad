/*
 * Lets the operator pick one code from a list owned by the caller. Choosing a row, the context
 * menu and the "Выбор" button all end in choose(), which records the position and closes with 1;
 * "Выход" closes with 0.
 */
#include "ufebs/workplace/ui/code_pick_window.h"

#include "platform/ui/popup.h"

namespace tq {

CodePickWindow::CodePickWindow(Queue<tqListCode>& rows, std::size_t current, QWidget* parent)
    : kit::Window("Выбор", parent), rows_(rows) {
    moveOnWithEnter();
    list_ = &list(rows_);
    list_->column("SZTYPE", "Type", "", 60)
        .column("SZCODE", "Code", "", 40)
        .column("SZDESC", "Описание", "", 220)
        .column("SZFULLDESC", "Пояснения", "", 260);
    list_->onChoose([this](std::size_t) { choose(); });
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list_, &QWidget::customContextMenuRequested, this, [this](QPoint p) {
        // The requested point is relative to the viewport of the list, so it is mapped from there
        // and not from the window.
        if (kit::popup("Выбрать", this, list_->viewport()->mapToGlobal(p)) == 1)
            choose();
    });
    // 0 means no preselected row.
    if (current)
        list_->select(current);
    endRows();
    button("Выбор", [this] { choose(); });
    button("Выход", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    resize(720, 400);
}

void CodePickWindow::choose() {
    const std::size_t pos = list_->current();
    // Without a valid current row, as in an empty list, nothing is recorded and the window stays
    // open.
    if (!rows_.get(pos))
        return;
    chosen_ = pos;
    closeWith(1);
}

} // namespace tq
