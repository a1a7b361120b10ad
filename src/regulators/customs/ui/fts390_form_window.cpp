#include "regulators/customs/ui/fts390_form_window.h"

#include <QCursor>

namespace tq::modules::customs {

Fts390FormWindow::Fts390FormWindow(cExdFts390Form& form, QWidget* parent)
    : CustomsFormWindow(form, "@d06.", parent), form_(form) {
    setObjectName(u"Fts390FormWindow"_qs);
    kit::Form& page = tab("FTS390p");
    files_ = &page.tree(form_.files(), "LLEVEL")
                  .column("SZSTR", "Файл", "@s254", 160, "LSTYLE01")
                  .column("LFILEDATE", "Дата", "@d06.b", 40, "LSTYLE02")
                  .column("LFILETIME", "Время", "@t4b", 30, "LSTYLE03")
                  .column("LFILESIZE", "Размер", "@n_10b", 36, "LSTYLE04")
                  .column("SZDESC", "Описание", "@s254", 80, "LSTYLE05")
                  .column("SZFULLFN", "Полный путь", "@s254", 120, "LSTYLE06")
                  .column("SZOKUD", "OKUD", "@s30", 40)
                  .column("SZDTMO", "DTMO", "@s12", 36)
                  .column("SZDTMF", "DTMF", "@s30", 50)
                  .column("SZRNKO", "RNKO", "@s12", 30)
                  .column("LCTRLSUM", "CtrlSum", "@n-12b", 36)
                  .column("SZARHPATH", "Путь архива", "@s254", 120);
    files_->setObjectName(u"Files"_qs);
    files_->defineStyle(1, {QColor(Qt::blue), {}, {}, {}, true});
    files_->defineStyle(2, {QColor(Qt::darkGreen)});
    files_->defineStyle(3, {QColor(Qt::black)});
    files_->defineStyle(4, {QColor(Qt::gray)});
    files_->defineStyle(5, {QColor(Qt::red)});
    files_->onChoose([this](std::size_t pos) { form_.choose(int(pos) - 1); });
    files_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(files_, &QWidget::customContextMenuRequested, this, [this](const QPoint&) {
        popupItem(kit::popup(form_.popupMenu(), this, QCursor::pos()));
    });
    traceTab();
    finish();
}

void Fts390FormWindow::popupItem(int item) {
    if (item <= 0)
        return;
    const std::size_t pos = files_->current();
    const ExdStepEnd end = form_.popupItem(item, pos ? int(pos) - 1 : -1);
    if (end == ExdStepEnd::Finish) {
        closeWith(0);
        return;
    }
    if (end == ExdStepEnd::Fail) {
        closeWith(-1);
        return;
    }
    if (end == ExdStepEnd::Next)
        showListing();
    warning().setText(qs(form_.warning()));
}

void Fts390FormWindow::showListing() {
    files_->refresh();
}

void Fts390FormWindow::focusAfterListing() {
    files_->setFocus();
}

} // namespace tq::modules::customs
