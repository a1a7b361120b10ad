/*
 * Shows the principal directory and returns the position of the chosen row as the result of the
 * modal run. The columns come from the record's descriptor, so a field added there appears here
 * without a change. A double click, the popup and the button all close the window with a position
 * checked against the queue, and pick() turns any other closing into 0.
 */
#include "regulators/guarantees/ui/principals_window.h"

#include "platform/ui/popup.h"
#include "platform/ui_port.h"

namespace tq::modules::guarantees {

PrincipalsWindow::PrincipalsWindow(cEXD_BG& bg, QWidget* parent)
    : kit::Window("Список Принципалов", parent), bg_(bg) {
    list_ = &list(bg_.PQPRINCIPALS);
    // Every field under its own heading ("Тип", "НаимПринципал" ... "УлицаДомОфис").
    const RecordDesc& d = descriptor<tqPrincipal>();
    // Descriptor fields count from 1; the second and third get 120 units of width, the others 60.
    for (int i = 1; i <= static_cast<int>(d.count()); ++i)
        list_->column(d.at(i)->f->label, d.at(i)->f->extName, "", i == 2 || i == 3 ? 120 : 60);
    list_->onChoose([this](std::size_t pos) {
        if (bg_.PQPRINCIPALS.get(pos))
            closeWith(static_cast<int>(pos));
    });
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (kit::popup("Выбрать", this, list_->mapToGlobal(at)) == 1)
            choose();
    });
    text(bg_.principalsFile());
    // The queue is loaded anew first, then the list is redrawn from it.
    button("Обновить", [this] {
        bg_.mLoadPrincipals();
        list_->refresh();
    });
    button("Выход", [this] { closeWith(0); });
    button("Выбрать", [this] { choose(); });
    button(
        "Excel", [this] { ui().shellOpen(bg_.principalsFile()); }, "Открыть EXCEL файл");
    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
    if (bg_.PQPRINCIPALS.records())
        list_->select(1);
}

// Unlike the list's own choice, this one tells the operator when no row is current.
void PrincipalsWindow::choose() {
    const std::size_t pos = list_->current();
    if (bg_.PQPRINCIPALS.get(pos))
        closeWith(static_cast<int>(pos));
    else
        message("", "Выберите принципала в списке.");
}

std::size_t PrincipalsWindow::pick(cEXD_BG& bg, QWidget* parent) {
    const int pos = PrincipalsWindow(bg, parent).run();
    return pos > 0 ? static_cast<std::size_t>(pos) : 0;
}

} // namespace tq::modules::guarantees
