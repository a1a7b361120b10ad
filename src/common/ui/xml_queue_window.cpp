#include "common/ui/xml_queue_window.h"

#include "common/ui/xml_rows.h"

#include <QEvent>
#include <QKeyEvent>
#include <QTreeView>

#include <cstdlib>

namespace tq {

XmlQueueWindow::XmlQueueWindow(cXML& xml, tqXML& q, QWidget* parent)
    : kit::Window("XML", parent), xml_(xml), q_(q) {
    using namespace kit;

    Form& all = tab("Все документы");
    tree_ = xmlTagTree(all.host(), q_);
    all.add(tree_);

    auto traceColumns = [](ListView& l) {
        l.column("DATE", "Date", "@d06.", 44)
            .column("TIME", "Time", "@t4", 36)
            .column("ERR", "Error", "", 30)
            .column("DESC", "Desc", "", 300);
    };
    trace_ = &tab("Лог").list(xml.PQXMLTRACE ? *xml.PQXMLTRACE : noTrace_);
    traceColumns(*trace_);
    errors_ = &tab("Ошибки").list(xml.PQXMLERROR ? *xml.PQXMLERROR : noErrors_);
    traceColumns(*errors_);
    tags_ = &tab("Метки").list(xml.PQTAGS ? *xml.PQTAGS : noTags_);
    tags_->column("TAG", "Tags", "", 200);

    button("Выход", [this] { closeWith(0); });
    // Saving the first column to a workbook is not offered: the button stays as the operators
    // know it, greyed, so that a press is not taken for a save; its tip says why.
    button(
        "Excel", [] {},
        "Сохранить первую колонку в Excel: в окне просмотра XML сохранение в Excel не "
        "предусмотрено")
        ->setEnabled(false);
    button("Source", [this] { generateSource(); });

    setListStyle(this, 10);
    enter2Tab(this);
    // After enter2Tab, so that F5 and Esc on the tree reach this window first: Esc there closes
    // the window instead of stepping back.
    tree_->installEventFilter(this);
    // Shown as stored: the parser writes every depth positive, a caller may have collapsed
    // branches before.
    tree_->refresh();
    connect(tree_, &QTreeView::collapsed, this,
            [this](const QModelIndex& i) { markExpanded(i, false); });
    connect(tree_, &QTreeView::expanded, this,
            [this](const QModelIndex& i) { markExpanded(i, true); });
    if (q_.records())
        tree_->select(1);
    resize(780, 540);
}

void XmlQueueWindow::markExpanded(const QModelIndex& index, bool expanded) {
    const std::size_t pos = tree_->model()->positionOf(index);
    if (!q_.has(pos))
        return;
    const int32_t depth = std::abs(q_[pos].LEVEL());
    q_.setLevel(pos, expanded ? depth : -depth);
}

void XmlQueueWindow::actOnCurrent() {
    const std::size_t pos = tree_->current();
    if (!q_.has(pos))
        return;
    const tqXMLEntry e = q_[pos];
    if (e.STR() == "ChargeData") {
        // The whole value: the heap copy when the parse kept one, else the value as stored.
        xml_.mViewChargeData(e.value());
    } else if (!e.SZPREFIX().empty()) {
        message("XML",
                "Префикс пространства имен элемента: \"" + std::string(e.SZPREFIX()) +
                    "\".||Подробности: Prefix:=\"" + std::string(e.SZPREFIX()) + "\"", Icon::Information, BtnOk,
                BtnOk);
    }
}

void XmlQueueWindow::generateSource() {
    xml_.mGenSource(q_);
}

bool XmlQueueWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tree_ && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))
            return false;
        if (k->key() == Qt::Key_F5) {
            actOnCurrent();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return kit::Window::eventFilter(watched, event);
}

} // namespace tq
