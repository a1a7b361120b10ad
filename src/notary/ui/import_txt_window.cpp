/*
 * Shows the notifications that mImportTXT() reads and marks those that have a file name. save()
 * writes the marked ones into the folder taken at construction, empties the list and closes the
 * window with 1.
 */
#include "notary/ui/import_txt_window.h"
#include "notary/ui/notification_window.h"

#include "platform/ui/popup.h"

#include <QCursor>

namespace tq {

ImportTxtWindow::ImportTxtWindow(cNotarius& n, QWidget* parent)
    : kit::Window("Импорт из TXT файла в XML", parent), n_(n),
      folder_(n.mPathIn()) {
    button("Обновить", [this] { refill(); });
    text(folder_);
    view_ = &list(list_).column("M", "m", "", 10).column("SZDESC", "Файл", "", 240);
    view_->onChoose([this](std::size_t pos) { openRow(pos); });
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(view_, &QWidget::customContextMenuRequested, this, [this](const QPoint&) {
        if (kit::popup("Открыть", this, QCursor::pos()) == 1)
            openRow(view_->current());
    });
    button("Сохранить", [this] { save(); }, "Сохранить в файл");
    button("Выход", [this] { close(); });
    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
    // Comes after the list is made, because refill() refreshes view_.
    refill();
}

void ImportTxtWindow::refill() {
    n_.mImportTXT(list_);
    // A row with an empty SZDESC gets no mark here, so save() writes it only if it was marked
    // elsewhere.
    for (tqImportTXT& r : list_)
        if (!r.SZDESC.empty())
            r.M = "*";
    view_->refresh();
}

void ImportTxtWindow::openRow(std::size_t pos) {
    if (!list_.get(pos)) {
        message("Импорт из TXT файла в XML", "запись не выбрана");
        return;
    }
    NotificationWindow::viewNotary(n_, list_[pos].GNOTARY, this);
}

void ImportTxtWindow::save() {
    // mNotary2XML() is given only the document, so the folder must be set before the loop.
    n_.SZPATHSAVE = folder_;
    for (const tqImportTXT& r : list_)
        if (r.M == "*")
            n_.mNotary2XML(r.GNOTARY);
    list_.free();
    closeWith(1);
}

} // namespace tq
