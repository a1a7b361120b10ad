/*
 * Lists sent registers and payments in two modes that share the table made by build(). Built from
 * an RnpSentList, the window shows the register about to be sent and offers "Дальше", which closes
 * with 1 if the list's next() agrees. Built from a cUFEBC alone, it leaves list_ null and only
 * views the loaded day. rows_ has to be filled before build() and left unchanged afterwards,
 * because openRow uses the table row as an index into it.
 */
#include "ufebs/incoming/ui/rnp_sent_window.h"

#include "common/tcio.h"
#include "platform/decimal.h"
#include "platform/picture.h"
#include "platform/ui/qt_text.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/rnp_sent_list.h"
#include "ufebs/incoming/rnp_status.h"
#include "ufebs/incoming/rnp_windows.h"
#include "ufebs/incoming/ui/rnp_table.h"

#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tq {

namespace {
// The day as dd.mm.yyyy and its weekday name.
std::string dayLine(int32_t d) {
    return "Дата: " + dateText(d) + " " + tcIO().mDate2Words(d, 0);
}
// Two decimal places are implied: 12345 means 123 roubles 45 kopecks.
std::string money(int64_t kopecks) {
    return formatScaled(kopecks, 2);
}
} // namespace

RnpSentWindow::RnpSentWindow(RnpSentList& list, QWidget* parent)
    : kit::Window(list.V2 ? "v2 Список отправок" : "Список отправок", parent), u_(list.u),
      list_(&list) {
    moveOnWithEnter();
    text(dayLine(list.REG.EDDATE));
    text("№ Реестра: " + std::to_string(list.REG.EDNO));
    text("Документов в реестре на отравку: " + std::to_string(list.REG.EDQUANTITY) + "  " +
         list.REG.SUM.text());
    text("Всего в текущем дне: " + std::to_string(list.DAYCOUNT) + "  " + money(list.DAYSUM));
    endRows();
    // The window keeps its own copy of the rows, while list_ still points at the caller's object,
    // which must live until the window closes.
    rows_ = list.LQRNP;
    build(rows_);
    button("Дальше", [this] { next(); });
    button("Выход", [this] { closeWith(0); });
    list.warnAtOpen();
}

RnpSentWindow::RnpSentWindow(cUFEBC& u, QWidget* parent)
    : kit::Window("Список отправок", parent), u_(u) {
    moveOnWithEnter();
    RnpStatus::mRNP_Status(u, rows_);
    // These totals go into the text line; build() counts the same rows again for the column
    // titles.
    int64_t count = 0, sum = 0;
    RnpStatus::totals(rows_, count, sum);
    text(dayLine(u.LDATE));
    text("Всего в текущем дне: " + std::to_string(count) + "  " + money(sum));
    endRows();
    build(rows_);
    button("Выход", [this] { closeWith(0); });
}

void RnpSentWindow::build(const std::vector<gPacket>& rows) {
    int64_t count = 0, sum = 0;
    RnpStatus::totals(rows, count, sum);
    auto* tabs = new QTabWidget(host());
    // The columns under "Кол-во" and "Сумма" are headed by the list's totals; the author,
    // receiver, signature, session and namespace columns hold their values hidden.
    table_ = new RnpTable(
        {"EDType", "Номер", "Дата", "EDAuthor", "CrTime", "EDReceiver",
         "Кол-во\n" + std::to_string(count), "Сумма\n" + money(sum), "SigValue",
         "InitialPacketED\nEDNo", "InitialPacketED\nEDDate", "InitialPacketED\nEDAuthor",
         "SessionID", "SystemCode\nCode", "SystemCode\nОписание", "XMLNS",
         "Ответ МЦИ\nCtrlCode", "Ответ МЦИ\nCtrlTime", "Ответ МЦИ\nAnnotation"},
        tabs);
    // These numbers are positions in the title list above, and each row below supplies its texts
    // in that order. Inserting a column means shifting them: 3 is EDAuthor, 15 is XMLNS.
    for (const int hidden : {3, 5, 8, 12, 15})
        table_->setColumnHidden(hidden, true);
    std::vector<std::vector<std::string>> cells;
    for (const gPacket& p : rows)
        cells.push_back({p.ED_TYPE.str(), std::to_string(p.EDNO), dateText(p.EDDATE),
                         p.EDAUTHOR.str(), edTimeText(p.EDCREATIONTIME), p.EDRECEIVER.str(),
                         std::to_string(p.EDQUANTITY), p.SUM.text(), p.SIGVALUE.str(),
                         p.GINITIALPACKETED.EDNO ? std::to_string(p.GINITIALPACKETED.EDNO) : "",
                         dateText(p.GINITIALPACKETED.EDDATE), p.GINITIALPACKETED.EDAUTHOR.str(),
                         p.SESSIONID.str(), p.SYSTEMCODE.str(), p.SZSYSTEMCODE.str(), p.XMLNS.str(),
                         p.CTRLCODE.str(), edTimeText(p.CTRLTIME), p.ANNOTATION.str()});
    table_->fill(cells);
    tabs->addTab(table_, qs("РНП (отправленные)"));
    v_->addWidget(tabs, 1);
    // Enter and a double click alike open the row.
    connect(table_, &QAbstractItemView::activated, this, [this](const QModelIndex& i) {
        if (i.isValid())
            openRow(i.row());
    });
    resize(900, 480);
}

// A zero from the list's next() refuses the step, and the operator can try again or leave with
// "Выход".
void RnpSentWindow::next() {
    if (list_ && !list_->next())
        return; // the window stays open
    closeWith(1);
}

void RnpSentWindow::openRow(int row) {
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return;
    const gPacket& p = rows_[static_cast<std::size_t>(row)];
    // Before sending, every row opens as a register whatever its type. In the day view only
    // "PacketEPD" does; other types open as a single payment, found by author, date and number.
    if (p.ED_TYPE.view() == "PacketEPD" || list_) {
        mViewRNP(u_, p.EDNO, p.EDDATE, p.EDAUTHOR.view());
    } else {
        u_.mViewEPD_ByRef(p.EDAUTHOR.view(), p.EDDATE, p.EDNO);
    }
}

} // namespace tq
