/*
 * Lets the operator pick one sent record out of those the journal finds for a form code, bank
 * number and date. The three search values are copied into the window so that refresh() can repeat
 * the same query at any time. A choice leaves as a record ID, not as a pointer into the list.
 */
#include "exchange/core/ui/select_sent_window.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_engine.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/ui/sent_columns.h"

#include <QPushButton>

namespace tq {

SelectSentWindow::SelectSentWindow(cEXD& exd, std::string_view OKUD, std::string_view RNKO,
                                   std::string_view DTMO, QWidget* parent)
    : kit::Window("Выберите отправку", parent), exd_(exd), okud_(OKUD), rnko_(RNKO), dtmo_(DTMO) {
    moveOnWithEnter();
    list_ = &Form::list(sent_);
    addSentColumns(*list_, false);
    list_->onChoose([this](std::size_t) { choose(); });
    choose_ = button("Выбрать", [this] { choose(); });
    button("Печать", [this] { print(); });
    button("Обновить", [this] {
        refresh();
        list_->setFocus();
    });
    button("Выход", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    resize(kit::dialogUnitsX(this, 520), kit::dialogUnitsY(this, 200));
    // Comes last because refresh() uses both list_ and choose_, which must exist by then.
    refresh();
}

void SelectSentWindow::refresh() {
    exd_.journal().mFill_qSent_ForSelect(okud_, rnko_, dtmo_, sent_);
    list_->refresh();
    if (!sent_.empty())
        list_->select(1);
    // Follows the list on each refill, so the button comes back when a later refresh finds
    // records.
    choose_->setEnabled(!sent_.empty());
}

void SelectSentWindow::choose() {
    const ZN_EXDSent* r = sent_.get(list_->current());
    if (!r)
        return;
    chosen_ = r->ID;
    closeWith(1);
}

void SelectSentWindow::print() {
    const ZN_EXDSent* r = sent_.get(list_->current());
    if (!r) {
        message("Печать", "Запись не выбрана", Icon::Warning);
        return;
    }
    // A negative answer here means that the printing module is not connected; the window stays
    // open either way.
    if (exd_.PCENGINE->mPrintKVTByID(r->ID, 0, 0, 1) == EXD_NOT_AVAILABLE)
        message("Печать", "Печать квитанций|Модуль не подключен", Icon::Warning);
}

int32_t selectSentWindow(cEXD& exd, std::string_view OKUD, std::string_view RNKO,
                         std::string_view DTMO) {
    SelectSentWindow w(exd, OKUD, RNKO, DTMO);
    // chosen_ counts only after a close with 1; other ways out give 0, so callers can test for 0.
    return w.run() == 1 ? w.chosen() : 0;
}

} // namespace tq
