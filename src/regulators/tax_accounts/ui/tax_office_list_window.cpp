/*
 * Lets the user pick a tax office from the caller's list. The window holds that queue by
 * reference, so the queue must outlive it; only a position is recorded, and the caller looks the
 * office up by chosen() after run() returns 1.
 */
#include "regulators/tax_accounts/ui/tax_office_list_window.h"

#include <QShortcut>

namespace tq::modules::tax_accounts {

TaxOfficeListWindow::TaxOfficeListWindow(const Queue<tqNO>& offices, QWidget* parent)
    : kit::Window("Список налоговых", parent), offices_(offices) {
    moveOnWithEnter();
    setObjectName(u"TaxOfficeListWindow"_qs);
    list_ = &Form::list(offices_)
                 .column("KOD", "KOD", "@s4", 24)
                 .column("VID", "VID", "@s2", 14)
                 .column("NAIMK", "NAIMK", "@s120", 120)
                 .column("NAIM", "NAIM", "@s250", 160)
                 .column("INN", "INN", "@s10", 44)
                 .column("KPP", "KPP", "@s9", 40)
                 .column("ADRES", "ADRES", "@s128", 120)
                 .column("TEL", "TEL", "@s64", 60)
                 .column("EMAIL", "EMAIL", "@s64", 60);
    list_->setObjectName(u"Offices"_qs);
    list_->onChoose([this](std::size_t pos) {
        if (!offices_.get(pos))
            return;
        // Set before closing, so that chosen() is ready when run() returns.
        chosen_ = pos;
        closeWith(1);
    });
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(f5, &QShortcut::activated, this, [this] { copyAddress(); });
    kit::setListStyle(this, 10);
    resize(900, 480);
}

// Goes by the current row, not by chosen_, which stays 0 until a choice is made; with no such row
// the clipboard is left alone.
void TaxOfficeListWindow::copyAddress() {
    if (const tqNO* n = offices_.get(list_->current()))
        ui().setClipboard(n->ADRES.view());
}

} // namespace tq::modules::tax_accounts
