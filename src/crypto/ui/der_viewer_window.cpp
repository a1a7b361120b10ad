/*
 * Draws a flat queue of DER entries as a tree and offers the same entries as plain text. The
 * constructor builds the tree items once; showText() goes back to the queue and renders it anew
 * through derText(). The window keeps a reference to the queue, so the queue must outlive it,
 * which QtDerViewer ensures by running the window inside showTree().
 */
#include "crypto/ui/der_viewer_window.h"

#include "common/ui/monospace.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/qt_ui.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <vector>

namespace tq {

DerViewerWindow::DerViewerWindow(std::string_view title, const Queue<QDER>& rows,
                                 std::size_t textCapacity, QWidget* parent)
    : QDialog(parent), rows_(rows), capacity_(textCapacity) {
    setWindowTitle(qs(title.empty() ? std::string_view("DER") : title));
    resize(900, 600);
    auto* v = new QVBoxLayout(this);
    tree_ = new QTreeWidget(this);
    tree_->setColumnCount(4);
    tree_->setHeaderLabels({qs("Название"), qs("Поз."), qs("Разм."), qs("Описание")});
    tree_->header()->setSectionResizeMode(QHeaderView::Interactive);
    // Entries come in tree order with their levels: each hangs under the last entry of the
    // level above it.
    std::vector<QTreeWidgetItem*> parents;
    static const QColor green(0, 128, 0), blue(0, 0, 128);
    for (const QDER& e : rows) {
        // Levels start at 1. Raising smaller ones to 1 keeps level - 1 from turning negative and
        // becoming a huge size.
        int level = std::max(1, e.LLEVEL);
        // parents holds the path to the previous entry. After levels 1, 2, 3 a new entry of level
        // 2 cuts the path to one item and so hangs under the level 1 entry. Levels are expected to
        // rise by one at a time.
        parents.resize(static_cast<std::size_t>(level - 1));
        auto* item =
            parents.empty() ? new QTreeWidgetItem(tree_) : new QTreeWidgetItem(parents.back());
        // The cut to 255 applies to the cell alone; the entry in the queue keeps its whole text.
        item->setText(0, qs(e.STR.view().substr(0, 255)));
        item->setText(1, QString::number(e.LPOS));
        item->setText(2, QString::number(e.LSIZE));
        item->setText(3, qs(e.SZDATA.view().substr(0, 255)));
        item->setTextAlignment(1, Qt::AlignRight);
        item->setTextAlignment(2, Qt::AlignRight);
        // Style 3 marks a cell as bold and coloured: LSTYLE01 governs the name, LSTYLE04 the
        // description.
        if (e.LSTYLE01 == 3) {
            QFont f = item->font(0);
            f.setBold(true);
            item->setFont(0, f);
            item->setForeground(0, green);
        }
        if (e.LSTYLE04 == 3) {
            QFont f = item->font(3);
            f.setBold(true);
            item->setFont(3, f);
            item->setForeground(3, blue);
        }
        parents.push_back(item);
    }
    // Expanded before measuring, so that the column width takes the nested names into account.
    tree_->expandAll();
    tree_->resizeColumnToContents(0);
    v->addWidget(tree_, 1);
    auto* row = new QHBoxLayout;
    auto* save = new QPushButton(qs("Сохранить"), this);
    auto* exit = new QPushButton(qs("Выход"), this);
    row->addStretch(1);
    row->addWidget(save);
    row->addWidget(exit);
    v->addLayout(row);
    connect(save, &QPushButton::clicked, this, [this] { showText(); });
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
}

void DerViewerWindow::showText() {
    // Kept in a member so that text() still returns it after the dialog has closed.
    text_ = derText(rows_, capacity_);
    QDialog d(this);
    d.setWindowTitle(windowTitle());
    d.resize(800, 500);
    auto* v = new QVBoxLayout(&d);
    auto* t = new QPlainTextEdit(&d);
    t->setReadOnly(true);
    t->setLineWrapMode(QPlainTextEdit::NoWrap);
    t->setFont(monospaceFont());
    t->setPlainText(qs(text_));
    v->addWidget(t);
    d.exec();
}

void QtDerViewer::showTree(std::string_view title, Queue<QDER>& tree, std::size_t textCapacity,
                           bool) {
    // A reader on a worker waits while the window runs on the GUI thread.
    kit::onGuiThread([&] {
        DerViewerWindow w(title, tree, textCapacity);
        w.exec();
    });
}

} // namespace tq
