/*
 * Lists the extra values of sent records in a modal window for reading only. The rows are loaded
 * once in the constructor, so exd is not kept.
 */
#include "exchange/core/ui/sent_ei_window.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "platform/ui/qt_ui.h"

namespace tq {

SentEiWindow::SentEiWindow(cEXD& exd, QWidget* parent)
    : kit::Window("Доп. значения отправок", parent) {
    moveOnWithEnter();
    // Passes 0 where the edit window passes a record's ID.
    exd.journal().mFill_qSent_EI(0, rows_);
    list_ = &Form::list(rows_)
                 .column("ID_Sent", "ID_Sent", "@n_9", 40)
                 .column("lCode", "lCode", "@n_6", 30)
                 .column("szData", "Data", "", 200);
    button("Закрыть", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
}

int sentEiWindow(cEXD& exd) {
    kit::runModal<SentEiWindow>(exd);
    return 0;
}

} // namespace tq
