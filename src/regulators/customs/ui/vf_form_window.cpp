/*
 * Shows the currency violations form as a folding tree, with a flat list on a second tab, on top
 * of the shared customs form window. The form owns the rows and decides what folds; the window
 * only redraws and places the focus when the base class asks for it.
 */
#include "regulators/customs/ui/vf_form_window.h"

#include <QPushButton>

namespace tq::modules::customs {

VfFormWindow::VfFormWindow(cExdVfForm& form, QWidget* parent)
    : CustomsFormWindow(form, "@d05.", parent), form_(form) {
    setObjectName(u"VfFormWindow"_qs);
    // Called before the other tabs are made, so the trace is the first tab here, unlike in the
    // UKVBK window.
    traceTab();
    kit::Form& page = tab("4498-У Валютные нарушения");
    // LLEVEL gives each row its depth in the tree. The LSTYLE fields name the style number of a
    // single cell, so cells of one row can differ in colour.
    reports_ = &page.tree(form_.rows(), "LLEVEL")
                    .column("SZSTR", "Клиент", "@s254", 160, "LSTYLE01")
                    .column("SZINN", "ИНН", "@s12", 50, "LSTYLE02")
                    .column("LDATE", "Дата", "@d06.b", 40, "LSTYLE03")
                    .column("RSUM", "сумма", "@n-15.2b", 50, "LSTYLE04")
                    .column("SZVAL", "вал", "@s11", 20, "LSTYLE05")
                    .column("SZPUNKT", "Пункт", "@s254", 120, "LSTYLE06")
                    .column("SZLAWBROKEN", "Закон", "@s254", 120, "LSTYLE07")
                    .column("SZOKUD", "ОКУД", "@s63", 50)
                    .column("SZRNKO", "РНКО", "@s11", 36)
                    .column("SZDTMO", "DTMO", "@s11", 36)
                    .column("SZDTMF", "DTMF", "@s15", 50)
                    .column("LCTRLSUM", "lCtrlSum", "@n-12b", 36)
                    .column("SZSENDPATH", "Выходной путь", "@s254", 120);
    reports_->setObjectName(u"Reports"_qs);
    // Enter and a double click fold the row as the form says (the "VBK" rows stay).
    reports_->setExpandsOnDoubleClick(false);
    // The form keeps the fold state. toggle() answers false for a row that does not fold, and then
    // nothing is redrawn.
    reports_->onChoose([this](std::size_t pos) {
        if (form_.toggle(pos))
            reports_->refresh();
    });
    // The numbers are those the form writes into the LSTYLE fields, so they must change together
    // with the form. Styles 3 and 4 look the same but remain separate numbers.
    reports_->defineStyle(1, {QColor(Qt::blue), {}, {}, {}, true});
    reports_->defineStyle(2, {QColor(Qt::darkGreen), {}, {}, {}, true});
    reports_->defineStyle(3, {QColor(Qt::black)});
    reports_->defineStyle(4, {QColor(Qt::black)});
    reports_->defineStyle(5, {QColor(128, 128, 128)});
    reports_->defineStyle(6, {QColor(Qt::red), {}, {}, {}, true});
    // Nothing of this exchange fills the list of archives: it keeps to a few lines under the tree.
    kit::ListView& arhFiles = page.list(form_.arhFiles())
                                  .column("SZSTR", "Архивы", "@s254", 160)
                                  .column("LFILEDATE", "Дата", "@d06.b", 40)
                                  .column("LFILETIME", "Время", "@t4b", 30)
                                  .column("LFILESIZE", "Размер", "@n_10b", 36)
                                  .column("SZFULLFN", "Полный путь", "@s254", 120);
    arhFiles.setObjectName(u"ArhFiles"_qs);
    arhFiles.setMaximumHeight(90);
    // The button is shown disabled with its reason as the hint, and its handler is empty.
    page.button(
            "Печать", [] {}, "Печать распоряжения по валютным нарушениям не предусмотрена")
        ->setEnabled(false);
    kit::Form& list = tab("Список");
    // These rows come from rows2(), a queue separate from the tree's, so folding the tree does not
    // shorten this list.
    list.list(form_.rows2())
        .column("SZSTR", "имя", "@s254", 120)
        .column("LACTION", "Действие", "@n3", 20)
        .column("SZARHNAME", "имя архива", "@s254", 120)
        .column("SZTRNAME", "транспортоное имя", "@s254", 80)
        .column("SZOKUD", "ОКУД", "@s63", 50)
        .column("SZRNKO", "РНКО", "@s11", 36)
        .column("SZDTMO", "DTMO", "@s11", 36)
        .column("SZDTMF", "DTMF", "@s15", 50)
        .column("LCTRLSUM", "lCtrlSum", "@n-12b", 36)
        .column("SZFULLFN", "Полный путь", "@s254", 120)
        .column("SZSENDPATH", "Выходной путь", "@s254", 120)
        .setObjectName(u"List2"_qs);
    // Stays last, after all tabs and widgets have been added.
    finish();
}

void VfFormWindow::showListing() {
    reports_->refresh();
}

// With no rows the focus returns to the date, so that another day can be typed at once.
void VfFormWindow::focusAfterListing() {
    if (form_.rows().records())
        reports_->setFocus();
    else
        dateEntry().setFocus();
}

} // namespace tq::modules::customs
