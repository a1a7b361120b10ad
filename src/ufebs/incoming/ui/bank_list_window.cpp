/*
 * Shows the bank directory held by the UFEBS object as a table of text. Opening and reload() both
 * call mLoadBankRF, with 0 and 1 respectively, and then refresh() rewrites the table and the file
 * name from the object.
 */
#include "ufebs/incoming/ui/bank_list_window.h"

#include "platform/ui/qt_text.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/ui/rnp_table.h"

#include <QLabel>
#include <QVBoxLayout>

#include <mutex>

namespace tq {

BankListWindow::BankListWindow(cUFEBC& u, QWidget* parent)
    : kit::Window("Список Банков РФ", parent), u_(u) {
    moveOnWithEnter();
    file_ = text(u.SZBANKRF.str());
    endRows();
    // The headings follow the order in which refresh() pushes the cells; a new column has to be
    // added in both places.
    table_ = new RnpTable(
        {"БИК", "Название", "szCC", "szNameN", "szTNP", "szNNP", "Телефон", "Рег", "РКЦ"}, host());
    v_->addWidget(table_, 1);
    button("Обновить", [this] { reload(); });
    button("Выход", [this] { closeWith(0); });
    u_.mLoadBankRF(0);
    refresh();
    resize(900, 520);
}

void BankListWindow::reload() {
    u_.mLoadBankRF(1);
    refresh();
}

void BankListWindow::refresh() {
    // Held to the end of the method, so the rows and the file name are read under one lock.
    std::lock_guard<std::recursive_mutex> g(u_.ownerLock());
    std::vector<std::vector<std::string>> rows;
    if (u_.PQBANKRF)
        for (const tqBankRF& b : *u_.PQBANKRF)
            rows.push_back({b.SZBIC.str(), b.SZNAME.str(), b.SZCC.str(), b.SZNAMEN.str(),
                            b.SZTNP.str(), b.SZNNP.str(), b.SZTELEF.str(), b.SZREGN.str(),
                            b.SZRKC.str()});
    table_->fill(rows);
    file_->setText(qs(u_.SZBANKRF.str()));
}

} // namespace tq
