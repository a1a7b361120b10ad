/*
 * Turns a transfer text into rows once, at construction, and shows them as a list. The text itself
 * is kept for the XML view, while "qL2XML" works from the rows.
 */
#include "notary/ui/transfer_window.h"

namespace tq {

TransferWindow::TransferWindow(cNotarius& n, std::string text, QWidget* parent)
    : kit::Window("Отправка списком", parent), n_(n), text_(std::move(text)) {
    n_.mUBS_TRANSFER2List(text_, rows_);
    list(rows_)
        .column("LTYPE", "Тип", "", 20)
        .column("SZTYPE", "Тип описание", "", 100)
        .column("LCOUNT", "к-во", "", 24)
        .column("SZID", "VIN (ID)", "", 90)
        .column("SZDESC", "Описание", "", 200);
    button("Выход", [this] { closeWith(0); });
    button("XML", [this] { n_.PCXML->mViewXMLBuff(text_); });
    button("qL2XML", [this] {
        const std::string again = rewrite();
        // Runs inside this button's handler, so this window stays open beneath the new one.
        TransferWindow(n_, again, this).run();
    });
    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
}

std::string TransferWindow::rewrite() {
    // The writer gets a copy, so whatever it does to its queue leaves the rows on display alone.
    Queue<tqUBSTransfer> copy = rows_;
    return cNotarius::mList2UBS_TRANSFER(copy, n_.mUBSNamespace(), 4096);
}

} // namespace tq
