#include "regulators/customs/ui/ukvbk_form_window.h"

#include <QCursor>
#include <QPushButton>

namespace tq::modules::customs {

UkvbkFormWindow::UkvbkFormWindow(cExdUkvbkForm& form, QWidget* parent)
    : CustomsFormWindow(form, "@d05.", parent), form_(form) {
    setObjectName(u"UkvbkFormWindow"_qs);
    kit::Form& page = tab("UKVBK");
    files_ = &page.tree(form_.files(), "LLEVEL")
                  .column("SZSTR", "Файл", "@s254", 160, "LSTYLE01")
                  .column("LFILEDATE", "Дата", "@d06.b", 40, "LSTYLE02")
                  .column("LFILETIME", "Время", "@t4b", 30, "LSTYLE03")
                  .column("LFILESIZE", "Размер", "@n_10b", 36, "LSTYLE04")
                  .column("SZDESC", "Описание", "@s254", 60, "LSTYLE05")
                  .column("SZFULLFN", "Полный путь", "@s254", 120, "LSTYLE06")
                  .column("SZOKUD", "OKUD", "@s30", 50)
                  .column("SZDTMO", "DTMO", "@s12", 36)
                  .column("SZDTMF", "DTMF", "@s30", 50)
                  .column("SZRNKO", "RNKO", "@s12", 36)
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
        const int item = kit::popup(form_.popupMenu(), this, QCursor::pos());
        const std::size_t pos = files_->current();
        if (item > 0 && pos)
            form_.popupItem(item, int(pos) - 1);
    });
    page.button(
            "Печать", [] {}, "Печать распоряжения по запросам UKVBK не предусмотрена")
        ->setEnabled(false);
    traceTab();
    finish();
}

void UkvbkFormWindow::showListing() {
    files_->refresh();
}

void UkvbkFormWindow::focusAfterListing() {
    files_->setFocus();
}

} // namespace tq::modules::customs
