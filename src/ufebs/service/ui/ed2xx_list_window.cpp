/*
 * Shows the day's ED2xx messages as one tab per entry of the model that ed2xxTabs() builds once,
 * in the constructor. lists_ runs parallel to model_, so listOf() finds a table by the position of
 * its type. A double click or Enter goes through openCurrent(), which hands the row's number to
 * ed2xxOpen().
 */
#include "ufebs/service/ui/ed2xx_list_window.h"

#include "platform/ui/qt_text.h"

#include <QHeaderView>
#include <QLabel>
#include <QShortcut>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tq {

Ed2xxListWindow::Ed2xxListWindow(cUFEBC& u, QWidget* parent)
    : kit::Window("База УФЭБС ED2**", parent), u_(u), model_(ed2xxTabs(u)) {
    moveOnWithEnter();
    tabs_ = new QTabWidget(host());
    for (const Ed2xxTab& tab : model_) {
        auto* page = new QWidget(tabs_);
        auto* v = new QVBoxLayout(page);
        v->addWidget(
            new QLabel(qs("Кол-во " + std::to_string(tab.count) + "   " + tab.title), page));
        auto* t = new QTableWidget(static_cast<int>(tab.rows.size()),
                                   static_cast<int>(tab.heads.size()), page);
        QStringList heads;
        for (const std::string& h : tab.heads)
            heads << qs(h);
        t->setHorizontalHeaderLabels(heads);
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        t->setSelectionBehavior(QAbstractItemView::SelectRows);
        t->verticalHeader()->setVisible(false);
        for (int r = 0; r < t->rowCount(); ++r)
            for (int c = 0; c < t->columnCount(); ++c) {
                // A row may hold fewer values than there are headings; the missing cells are
                // filled with empty text instead of being read past the end.
                const auto& row = tab.rows[static_cast<std::size_t>(r)];
                t->setItem(r, c,
                           new QTableWidgetItem(static_cast<std::size_t>(c) < row.size()
                                                    ? qs(row[static_cast<std::size_t>(c)])
                                                    : QString()));
            }
        t->resizeColumnsToContents();
        // The handlers capture their own copy of the type, as they run long after this loop has
        // ended.
        const std::string type = tab.type;
        QObject::connect(t, &QTableWidget::cellDoubleClicked, this,
                         [this, type](int, int) { openCurrent(type); });
        // WidgetShortcut limits the key to the table that has the focus, so Enter opens a row of
        // that tab's list.
        auto* enter =
            new QShortcut(QKeySequence(Qt::Key_Return), t, nullptr, nullptr, Qt::WidgetShortcut);
        QObject::connect(enter, &QShortcut::activated, this, [this, type] { openCurrent(type); });
        v->addWidget(t, 1);
        lists_.push_back(t);
        // The tab caption drops the first two characters: "ED211" becomes "211".
        tabs_->addTab(page, qs(tab.type.substr(2, 3)));
    }
    v_->addWidget(tabs_, 1);
    button("Выход", [this] { closeWith(0); });
    resize(900, 560);
}

QTableWidget* Ed2xxListWindow::listOf(const std::string& type) const {
    for (std::size_t i = 0; i < model_.size(); ++i)
        if (model_[i].type == type)
            return lists_[i];
    return nullptr;
}

int Ed2xxListWindow::openCurrent(const std::string& type) {
    QTableWidget* t = listOf(type);
    if (!t || t->currentRow() < 0)
        return 0;
    // Table rows count from 0 and ed2xxOpen() takes numbers from 1, so the first row is passed as
    // 1. A missing list or no current row has already returned 0.
    return ed2xxOpen(u_, type, static_cast<std::size_t>(t->currentRow()) + 1);
}

} // namespace tq
