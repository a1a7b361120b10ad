/*
 * Builds rows from parallel lists of names, dates and times, shows them in a modal window and
 * returns the name picked. Choosing a row, the popup menu and the button lead to the same
 * choose(), which sets chosen_ before closing with 1. The wrapper trusts chosen_ only on that
 * result and otherwise returns an empty string.
 */
#include "exchange/core/ui/select_folder_window.h"

namespace tq {

SelectFolderWindow::SelectFolderWindow(std::string_view base, std::string_view mask,
                                       const Queue<tqFolderRow>& rows, QWidget* parent)
    : kit::Window("Выберите папку для отправки", parent), rows_(rows) {
    moveOnWithEnter();
    text(std::string(base));
    text(std::string(mask));
    list_ = &Form::list(rows_)
                 .column("NAME", "Папка", "", 160)
                 .column("DATE", "Дата", "@d6.", 44)
                 .column("TIME", "Время", "@t4", 36);
    list_->onChoose([this](std::size_t) { choose(); });
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list_, &QWidget::customContextMenuRequested, this, [this](QPoint p) {
        if (kit::popup("Выбрать", this, list_->viewport()->mapToGlobal(p)) == 1)
            choose();
    });
    button("Выбрать", [this] { choose(); });
    button("Выход", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    if (!rows_.empty())
        list_->select(1);
}

void SelectFolderWindow::choose() {
    // With no current row the lookup gives null and the window stays open.
    const tqFolderRow* r = rows_.get(list_->current());
    if (!r)
        return;
    chosen_ = r->NAME.str();
    closeWith(1);
}

std::string selectFolderWindow(std::string_view base, std::string_view mask,
                               const std::vector<std::string>& names,
                               const std::vector<int32_t>& dates,
                               const std::vector<int32_t>& times) {
    Queue<tqFolderRow> rows;
    for (std::size_t i = 0; i < names.size(); ++i) {
        tqFolderRow r;
        r.NAME = names[i];
        // The names decide how many rows there are, and a shorter date or time list is padded with
        // 0: three names with two dates give the third row DATE 0 instead of a read past the end.
        r.DATE = i < dates.size() ? dates[i] : 0;
        r.TIME = i < times.size() ? times[i] : 0;
        rows.add(r);
    }
    SelectFolderWindow w(base, mask, rows);
    return w.run() == 1 ? w.chosen() : std::string();
}

} // namespace tq
