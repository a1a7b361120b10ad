/*
 * Shows the sent records of one form code in a modal list, read once while the window is built.
 * Choosing a row passes its ID to cEXD, which opens the view; the list itself is not reloaded
 * afterwards.
 */
#include "exchange/core/ui/sent_browse_window.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/ui/sent_columns.h"
#include "platform/ui/qt_ui.h"

namespace tq {

SentBrowseWindow::SentBrowseWindow(cEXD& exd, int32_t idList, std::string_view OKUD,
                                   QWidget* parent)
    : kit::Window("Отправленные", parent), exd_(exd) {
    moveOnWithEnter();
    exd_.journal().mFill_qSent_OfOKUD(idList, OKUD, sent_);
    list_ = &Form::list(sent_);
    addSentColumns(*list_, true);
    list_->onChoose([this](std::size_t pos) {
        // Positions count from 1, and one without a record gives null, so such a choice is
        // ignored.
        if (const ZN_EXDSent* s = sent_.get(pos))
            exd_.mViewSent(s->ID);
    });
    button("Выход", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    resize(kit::dialogUnitsX(this, 520), kit::dialogUnitsY(this, 220));
    if (!sent_.empty())
        list_->select(1);
}

int sentBrowseWindow(cEXD& exd, int32_t idList, std::string_view OKUD) {
    kit::runModal<SentBrowseWindow>(exd, idList, OKUD);
    return 0;
}

} // namespace tq
