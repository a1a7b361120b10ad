/*
 * Turns a description of a document into a window of read-only widgets: a scrolling page per tab,
 * and on it the groups, one under another, with their labelled values, buttons and an optional
 * table. Everything is built once in the constructor. After that, the callbacks carried by the
 * description do the work: a group's buttons, the print action, and a loader that can replace the
 * rows of a table.
 */
#include "regulators/tax/ui/tax_view_window.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tq::modules::tax {

// One counter, r, runs down the grid through values, buttons, the load button and the table. With
// 3 value rows, 2 buttons and a loader, they take rows 0-2, 3-4, 5 and 6.
void TaxViewWindow::addGroup(QWidget* page, QVBoxLayout* lay, const P440ViewGroup& g) {
    QWidget* box = page;
    if (!g.title.empty()) {
        auto* frame = new QGroupBox(qs(g.title), page);
        lay->addWidget(frame);
        box = frame;
    } else {
        // The page already has its own layout, so an untitled group needs a widget of its own to
        // carry the grid.
        box = new QWidget(page);
        lay->addWidget(box);
    }
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(4, 2, 4, 2);
    int r = 0;
    for (const P440ViewRow& row : g.rows) {
        grid->addWidget(new QLabel(qs(row.label), box), r, 0);
        // All values of a row share one cell, so rows with different numbers of values still keep
        // two grid columns.
        auto* values = new QHBoxLayout;
        for (const std::string& v : row.values) {
            QWidget* w;
            if (row.multiLine) {
                auto* t = new QPlainTextEdit(qs(v), box);
                t->setReadOnly(true);
                // Fixed-pitch text may take the height it is given; other multi-line text is held
                // to 30 dialog units.
                if (row.fixedPitch)
                    t->setFont(QFont(u"Courier New"_qs));
                else
                    t->setMaximumHeight(kit::dialogUnitsY(t, 30));
                w = t;
            } else {
                auto* e = new QLineEdit(qs(v), box);
                e->setReadOnly(true);
                // Without this a long value would show its end, since the cursor starts after the
                // last character.
                e->setCursorPosition(0);
                w = e;
            }
            // The widget is not added yet, so count() is the index of this value: with tipFrom 1
            // the first value gets no tip and the later ones do.
            if (!row.tip.empty() && std::size_t(values->count()) >= row.tipFrom)
                w->setToolTip(qs(row.tip));
            values->addWidget(w);
        }
        grid->addLayout(values, r, 1);
        ++r;
    }
    for (const P440ViewButton& b : g.buttons) {
        auto* pb = new QPushButton(qs(b.caption), box);
        // The callback is copied into the lambda, and an empty one is skipped because calling an
        // empty std::function throws.
        connect(pb, &QPushButton::clicked, this, [press = b.press] {
            if (press)
                press();
        });
        grid->addWidget(pb, r++, 0);
    }
    if (g.hasList) {
        auto* t = new QTableWidget(int(g.list.rows.size()), int(g.list.heads.size()), box);
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        for (std::size_t c = 0; c < g.list.heads.size(); ++c) {
            // A column under a group heading ("ВидПоруч|Код") shows the group above it.
            QString head = qs(g.list.heads[c]);
            head.replace(QLatin1Char('|'), QLatin1Char('\n'));
            t->setHorizontalHeaderItem(int(c), new QTableWidgetItem(head));
            // Widths are in characters, at least 6, plus 8 pixels; a width of 3 is treated as 6.
            // Columns beyond the end of widths keep Qt's default.
            if (c < g.list.widths.size())
                t->setColumnWidth(
                    int(c), fontMetrics().averageCharWidth() * std::max(g.list.widths[c], 6) + 8);
        }
        fillTable(t, g.list);
        t->verticalHeader()->hide();
        if (g.load) {
            auto* pb = new QPushButton(qs(g.loadCaption), box);
            // A reload replaces the rows but not the headings, so the loader has to return columns
            // in the same order.
            connect(pb, &QPushButton::clicked, this, [this, t, load = g.load] {
                P440ViewList l;
                load(l);
                fillTable(t, l);
            });
            grid->addWidget(pb, r++, 0);
        }
        grid->addWidget(t, r, 0, 1, 2);
    }
}

// Serves both the first fill and reloads. The table owns the items, and setItem deletes the one it
// replaces.
void TaxViewWindow::fillTable(QTableWidget* t, const P440ViewList& l) {
    t->setRowCount(int(l.rows.size()));
    for (std::size_t i = 0; i < l.rows.size(); ++i)
        for (std::size_t c = 0; c < l.rows[i].size(); ++c) {
            auto* item = new QTableWidgetItem(qs(l.rows[i][c]));
            // right and styles may be shorter than the data; cells beyond them are drawn plainly.
            // Style 1 makes a whole row bold and blue.
            if (c < l.right.size() && l.right[c])
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (i < l.styles.size() && l.styles[i] == 1) {
                QFont f = item->font();
                f.setBold(true);
                item->setFont(f);
                item->setForeground(Qt::blue);
            }
            t->setItem(int(i), int(c), item);
        }
}

TaxViewWindow::TaxViewWindow(const P440View& view, std::function<void()> print, QWidget* parent)
    : kit::Window(view.caption, parent) {
    setObjectName(u"TaxViewWindow"_qs);
    auto* tabs = new QTabWidget(this);
    add(tabs);
    for (const P440ViewTab& t : view.tabs) {
        auto* scroll = new QScrollArea(tabs);
        scroll->setWidgetResizable(true);
        auto* page = new QWidget(scroll);
        auto* lay = new QVBoxLayout(page);
        for (const P440ViewGroup& g : t.groups)
            addGroup(page, lay, g);
        // Takes up the spare height, so short pages keep their groups at the top.
        lay->addStretch(1);
        scroll->setWidget(page);
        tabs->addTab(scroll, qs(t.title));
    }
    // An index past the last tab is ignored and the first tab stays open.
    if (view.current < view.tabs.size())
        tabs->setCurrentIndex(int(view.current));
    QPushButton* p = button(
        "Печать",
        [print] {
            if (print)
                print();
        },
        "Печать документа");
    // Without a print callback the button stays but is disabled, with printOff as the reason in
    // its tip; printShown decides separately whether it is seen at all.
    p->setEnabled(bool(print));
    if (!print && !view.printOff.empty())
        p->setToolTip(qs(view.printOff));
    p->setVisible(view.printShown);
    QPushButton* close = button("Закрыть", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
    resize(kit::dialogUnitsX(this, 460), kit::dialogUnitsY(this, 340));
    // Comes last so that the window opens with the focus on closing, not on the first field.
    close->setFocus();
}

} // namespace tq::modules::tax
