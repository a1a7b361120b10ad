/*
 * Shows the entries collected by the form checker, opens the file of the current one as text and
 * starts the copying of all files. The list reads the checker's own queue, so it has to be
 * refreshed after each reload. Choosing a row and the popup menu both go through the same numbered
 * command.
 */
#include "regulators/cbr_reports/ui/check_rep_code_window.h"

#include "common/tcio.h"

namespace tq::modules::cbr_reports {

CheckRepCodeWindow::CheckRepCodeWindow(cCheckRepCode& c, QWidget* parent)
    : kit::Window("CheckRepCode", parent), c_(c) {
    moveOnWithEnter();
    list_ = &list(c_.Q)
                 .column("ID", "ID", "", 24)
                 .column("SZNUMFORM", "NumForm", "", 40)
                 .column("SZCODE", "Code", "", 40)
                 .column("SZFC", "FC", "", 40)
                 .column("SZOKUD", "OKUD", "", 40)
                 .column("SZKS", "KS", "", 40)
                 .column("SZNAME", "szName", "", 120)
                 .column("LDATE", "lDate", "@d06.", 44)
                 .column("SZFN", "szFN", "", 120)
                 .column("SZMASK", "szMask", "", 120)
                 .column("SZFILE", "szFile", "", 120)
                 .column("SZFIELD_01", "F01", "", 40)
                 .column("SZFIELD_02", "F02", "", 40)
                 .column("SZFIELD_03", "F03", "", 40)
                 .column("SZFIELD_04", "F04", "", 40)
                 .column("SZFIELD_05", "F05", "", 40);
    list_->onChoose([this](std::size_t) { menuItem(1); });
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The separator is not counted, so the copy item arrives as 2; 0 means that the menu was
        // closed without a choice.
        if (int n = kit::popup("Просмотр файла|-|Скопировать все файлы для тест", this,
                               list_->mapToGlobal(at)))
            menuItem(n);
    });
    button("Загрузить", [this] { load(); });
    button("Выход", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
}

void CheckRepCodeWindow::load() {
    c_.mRefresh();
    list_->refresh();
    // An empty result leaves nothing to select.
    if (c_.Q.records())
        list_->select(1);
}

void CheckRepCodeWindow::menuItem(int n) {
    if (n == 1) {
        // With no current row the entry may be null, and an entry without a file path has nothing
        // to show; both are passed over silently.
        const tqRepCode* e = c_.Q.get(list_->current());
        if (e && !e->SZFILE.empty()) {
            tcIO io;
            io.mViewTxtFile(e->SZFILE.view(), 0);
        }
    } else if (n == 2) {
        c_.mCopyAll();
    }
}

} // namespace tq::modules::cbr_reports
