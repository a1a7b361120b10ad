/*
 * Builds a window from an EdFrameModel: a file row, groups of read-only fields, lists and buttons,
 * an optional signature row, a status line and the command buttons. The constructor lays
 * everything out once, passing each group to addGroup, which puts it either straight into the
 * window or on a tab page. Later activity runs through callbacks taken from the model. Table
 * handlers keep pointers into the model passed to the constructor, so that model must outlive the
 * window. The window closes with 1 on acceptance, 0 on exit, or the non-negative result of a
 * closing button.
 */
#include "ufebs/core/ui/ed_frame_window.h"

#include "platform/ui/popup.h"
#include "platform/ui/qt_text.h"
#include "platform/ui_port.h"

#include <QCheckBox>
#include <QColor>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>

#include "platform/ui/fit_text.h"
#include <QPlainTextEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace tq {

namespace {

QLineEdit* shown(const std::string& value, QWidget* parent) {
    auto* e = new QLineEdit(qs(value), parent);
    e->setReadOnly(true);
    // Puts the view at the start of the text; otherwise a value longer than the entry would show
    // its tail.
    e->setCursorPosition(0);
    kit::fitEntryTo(e, e->text()); // a sum, a date, an account shows whole
    return e;
}

QPushButton* pushButton(const EdFrameButton& b, QWidget* parent) {
    auto* p = new QPushButton(qs(b.text), parent);
    if (!b.hint.empty())
        p->setToolTip(qs(b.hint));
    // The callback is copied because b is only a reference and the click comes long after this
    // function has returned. An empty callback makes the click do nothing.
    auto run = b.run;
    QObject::connect(p, &QPushButton::clicked, p, [run] {
        if (run)
            run();
    });
    return p;
}

// A list with levels as a tree: every row under the nearest row above it of a lower level,
// the nodes of a negative level shown collapsed, the others open.
QTreeWidget* addTree(const EdFrameList& list, QWidget* box) {
    // Levels 1, 2, -2, 3 give a top row with two children, the second of them collapsed and
    // holding the fourth row.
    auto* t = new QTreeWidget(box);
    t->setColumnCount(static_cast<int>(list.heads.size()));
    QStringList heads;
    for (const std::string& h : list.heads)
        heads << qs(h);
    t->setHeaderLabels(heads);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    std::vector<std::pair<int, QTreeWidgetItem*>> path; // open ancestors, with their levels
    std::vector<std::pair<QTreeWidgetItem*, bool>> made;
    for (std::size_t i = 0; i < list.rows.size(); ++i) {
        // A row beyond the end of levels counts as level 1. The sign only says open or collapsed,
        // so nesting goes by the absolute value.
        const int raw = i < list.levels.size() ? list.levels[i] : 1;
        const int level = raw < 0 ? -raw : raw;
        // Equal levels are popped too, which makes such rows siblings rather than parent and
        // child. What remains on top is the nearest earlier row of a lower level, or nothing for a
        // top row.
        while (!path.empty() && path.back().first >= level)
            path.pop_back();
        QStringList cells;
        for (const std::string& c : list.rows[i])
            cells << qs(c);
        auto* item = path.empty() ? new QTreeWidgetItem(t, cells)
                                  : new QTreeWidgetItem(path.back().second, cells);
        path.emplace_back(level, item);
        made.emplace_back(item, raw >= 0);
    }
    // Done once all rows are in place, when every node already has its children to show or hide.
    for (auto& [item, open] : made)
        item->setExpanded(open);
    t->setMinimumHeight(90);
    return t;
}

void addGroup(const EdFrameGroup& g, QVBoxLayout* into, QWidget* parent) {
    // An untitled group gets a plain widget without a frame, and its margins are zeroed below so
    // that its fields do not look indented.
    QWidget* box = g.title.empty() ? new QWidget(parent) : new QGroupBox(qs(g.title), parent);
    auto* v = new QVBoxLayout(box);
    if (g.title.empty())
        v->setContentsMargins(0, 0, 0, 0);
    auto* form = new QFormLayout();
    for (const EdFrameRow& r : g.rows) {
        // The kinds of row are tried in a fixed order: text, then box, then multiLine, then a
        // single entry. A row with several flags set is drawn as the first that matches.
        if (r.text) {
            auto* t = new QPlainTextEdit(qs(r.value), box);
            t->setReadOnly(true);
            t->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
            t->setMinimumHeight(120);
            if (r.label.empty())
                form->addRow(t);
            else
                form->addRow(new QLabel(qs(r.label), box), t);
            continue;
        }
        if (r.box) {
            auto* cb = new QCheckBox(qs(r.label), box);
            // Only the exact text "1" shows a tick; any other value, empty included, shows none.
            cb->setChecked(r.value == "1");
            // Shows what the message asks; the operator changes nothing here.
            cb->setAttribute(Qt::WA_TransparentForMouseEvents);
            // Complements the mouse setting above: without focus the space bar cannot toggle the
            // box either. It stays enabled and so is not greyed out.
            cb->setFocusPolicy(Qt::NoFocus);
            form->addRow(cb);
            continue;
        }
        auto* label = new QLabel(qs(r.label), box);
        if (r.multiLine) {
            auto* text = new QPlainTextEdit(qs(r.value), box);
            text->setReadOnly(true);
            // Leaves room for about four lines of text; longer values scroll.
            text->setMinimumHeight(text->fontMetrics().height() * 4);
            if (!r.hint.empty())
                text->setToolTip(qs(r.hint));
            form->addRow(label, text);
            continue;
        }
        QLineEdit* e = shown(r.value, box);
        if (!r.hint.empty()) {
            label->setToolTip(qs(r.hint));
            e->setToolTip(qs(r.hint));
        }
        if (r.off) {
            label->setEnabled(false);
            e->setEnabled(false);
            QPalette p = e->palette();
            // Only the Disabled colours are changed, so the grey background shows just while the
            // entry is switched off.
            p.setColor(QPalette::Disabled, QPalette::Base, QColor(239, 239, 239));
            e->setPalette(p);
        }
        if (!r.caption.empty()) {
            auto* line = new QWidget(box);
            auto* h = new QHBoxLayout(line);
            h->setContentsMargins(0, 0, 0, 0);
            // The entry was created under box; it moves into the line so that it and its caption
            // form one field of the form. They share the width 1 to 2.
            e->setParent(line);
            h->addWidget(e, 1);
            h->addWidget(new QLabel(qs(r.caption), line), 2);
            form->addRow(label, line);
            continue;
        }
        form->addRow(label, e);
    }
    v->addLayout(form);
    // Any levels at all turn the list into a tree. The tree gets none of the table's sort switch,
    // open or popup handling below. Without heads no list is drawn, even if there are rows.
    if (!g.list.heads.empty() && !g.list.levels.empty()) {
        v->addWidget(addTree(g.list, box));
    } else if (!g.list.heads.empty()) {
        auto* t = new QTableWidget(0, static_cast<int>(g.list.heads.size()), box);
        QStringList heads;
        for (const std::string& h : g.list.heads)
            heads << qs(h);
        t->setHorizontalHeaderLabels(heads);
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        t->setSelectionBehavior(QAbstractItemView::SelectRows);
        t->verticalHeader()->setVisible(false);
        t->horizontalHeader()->setStretchLastSection(true);
        // The handlers connected below keep this pointer after addGroup returns. The group must
        // therefore neither move nor be destroyed while the window exists.
        const EdFrameList* list = &g.list;
        // Fills the table from either row order. The number of columns stays that of the heads: a
        // shorter row is padded with empty cells, and surplus cells are not shown.
        auto fillRows = [t](const std::vector<std::vector<std::string>>& rows) {
            t->setRowCount(static_cast<int>(rows.size()));
            for (int r = 0; r < t->rowCount(); ++r)
                for (int c = 0; c < t->columnCount(); ++c) {
                    const auto& row = rows[static_cast<std::size_t>(r)];
                    t->setItem(r, c,
                               new QTableWidgetItem(static_cast<std::size_t>(c) < row.size()
                                                        ? qs(row[static_cast<std::size_t>(c)])
                                                        : QString()));
                }
        };
        fillRows(list->rows);
        // Tells which row order is on display. It is shared because the switch changes it while
        // the open and popup handlers, each with its own copy of the pointer, read it after this
        // function has ended.
        auto on = std::make_shared<bool>(true);
        if (!list->sortSwitch.empty()) {
            auto* cb = new QCheckBox(qs(list->sortSwitch), box);
            cb->setChecked(true);
            QObject::connect(cb, &QCheckBox::toggled, cb, [list, on, fillRows](bool checked) {
                *on = checked;
                // The flag is set before this refill, so a row number is matched with the callback
                // of the order on screen: open for rows, openOff for rowsOff.
                fillRows(checked ? list->rows : list->rowsOff);
            });
            v->addWidget(cb);
        }
        auto open = [list, on, t] {
            // The current row is -1 when nothing is selected, and then nothing opens.
            const int r = t->currentRow();
            const auto& fn = *on ? list->open : list->openOff;
            if (r >= 0 && fn)
                fn(static_cast<std::size_t>(r));
        };
        QObject::connect(t, &QTableWidget::cellDoubleClicked, t, [open](int, int) { open(); });
        // The widget context limits the shortcut to the table having focus, so Return pressed in
        // other fields is not taken by it.
        auto* enter =
            new QShortcut(QKeySequence(Qt::Key_Return), t, nullptr, nullptr, Qt::WidgetShortcut);
        QObject::connect(enter, &QShortcut::activated, t, open);
        if (list->popup) {
            t->setContextMenuPolicy(Qt::CustomContextMenu);
            QObject::connect(t, &QWidget::customContextMenuRequested, t, [list, on, t](QPoint p) {
                const int r = t->rowAt(p.y());
                // No menu below the last row, nor in the switched-off order: popup and onPopup
                // have no counterpart for rowsOff, and the row number would name a different row
                // there.
                if (r < 0 || !*on)
                    return;
                const std::string text = list->popup(static_cast<std::size_t>(r));
                // The callback can refuse a menu for a particular row by returning an empty text.
                if (text.empty())
                    return;
                // The point is in viewport coordinates, so it is the viewport that maps it to the
                // screen. Only a positive item is passed on to onPopup.
                const int item = kit::popup(text, t, t->viewport()->mapToGlobal(p));
                if (item > 0 && list->onPopup)
                    list->onPopup(static_cast<std::size_t>(r), item);
            });
        }
        if (list->fixedPitch)
            t->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        t->setMinimumHeight(90);
        v->addWidget(t);
    }
    // The box needs both a caption and a shared flag to write to.
    if (!g.check.empty() && g.checked) {
        auto* cb = new QCheckBox(qs(g.check), box);
        cb->setChecked(*g.checked);
        if (!g.checkHint.empty())
            cb->setToolTip(qs(g.checkHint));
        // The handler shares ownership of the flag with the model, so whoever else holds it reads
        // the operator's last choice, even after the window is gone.
        std::shared_ptr<bool> state = g.checked;
        QObject::connect(cb, &QCheckBox::toggled, cb, [state](bool on) { *state = on; });
        v->addWidget(cb);
    }
    if (!g.buttons.empty()) {
        auto* row = new QHBoxLayout();
        row->addStretch(1);
        for (const EdFrameButton& b : g.buttons)
            row->addWidget(pushButton(b, box));
        v->addLayout(row);
    }
    into->addWidget(box);
}

} // namespace

EdFrameWindow::EdFrameWindow(const EdFrameModel& m, QWidget* parent)
    : kit::Window(m.title, parent), m_(m) {
    moveOnWithEnter();
    // "Файл:" with the source file's identifier and name.
    auto* fileRow = new QHBoxLayout();
    file_ = new QPushButton(qs("Файл:"), host());
    file_->setToolTip(qs("Просмотр исходного файла средствами ОС"));
    const std::string fn = m.fileName;
    QObject::connect(file_, &QPushButton::clicked, file_, [fn] {
        if (!fn.empty())
            ui().shellOpen(fn);
    });
    file_->setVisible(m.fileButton);
    fileRow->addWidget(file_);
    QLineEdit* id = shown(std::to_string(m.fileId), host());
    id->setMaximumWidth(70);
    kit::fitEntryTo(id, QString(10, QLatin1Char('9'))); // a file number of up to 10 digits
    fileRow->addWidget(id);
    fileRow->addWidget(shown(m.fileName, host()), 1);
    v_->addLayout(fileRow);

    // A single tab gets no sheet: its groups go straight into the window and its title is not
    // shown. With an unnamed first tab and one named tab, a sheet with one page still appears.
    const bool tabbed = m.tabs.size() > 1;
    // A first tab the type left unnamed is the window's own head: its fields stand above the
    // sheet of the named tabs.
    const bool headAbove = tabbed && m.tabs.front().title.empty();
    if (headAbove)
        for (const EdFrameGroup& g : m.tabs.front().groups)
            addGroup(g, v_, host());
    if (tabbed) {
        tabs_ = new QTabWidget(host());
        v_->addWidget(tabs_, 1);
    }
    // Starts at 1 when the first tab has already been laid out above the sheet, so that its groups
    // are not added twice.
    for (std::size_t i = headAbove ? 1 : 0; i < m.tabs.size(); ++i) {
        const EdFrameTab& t = m.tabs[i];
        QWidget* page = tabbed ? new QWidget(tabs_) : host();
        QVBoxLayout* into = v_;
        if (tabbed) {
            into = new QVBoxLayout(page);
            tabs_->addTab(page, qs(t.title));
        }
        for (const EdFrameGroup& g : t.groups)
            addGroup(g, into, page);
        // Takes up the spare height of the page, keeping its groups at the top.
        if (tabbed)
            into->addStretch(1);
    }

    if (m.hasSig) {
        auto* sigRow = new QHBoxLayout();
        auto* sig = new QPushButton(qs("SigValue"), host());
        auto view = m.viewSig;
        QObject::connect(sig, &QPushButton::clicked, sig, [view] {
            if (view)
                view();
        });
        sigRow->addWidget(sig);
        sigRow->addWidget(shown(m.sigText, host()), 1);
        v_->addLayout(sigRow);
    }
    // Created even for an empty status and then merely hidden, so status_ always points to a label
    // once the constructor is done.
    status_ = new QLabel(qs(m.status), host());
    if (m.statusBad)
        status_->setStyleSheet(QStringLiteral("QLabel { color: #ff0000; font-weight: bold; }"));
    status_->setVisible(!m.status.empty());
    v_->addWidget(status_);
    // With tabs the sheet already takes the spare height through its stretch of 1; without them
    // this does it.
    if (!tabbed)
        v_->addStretch(1);

    // A reason in off outranks everything else: the button is shown disabled, with no handler and
    // with that reason in place of its hint. Next comes closing, and run is used only when neither
    // is set.
    for (const EdFrameButton& b : m.buttons)
        if (!b.off.empty())
            button(b.text, {}, b.off)->setEnabled(false);
        else if (b.closing)
            button(
                b.text,
                [this, closing = b.closing] {
                    // A negative result keeps the window open, for instance -1 when the action was
                    // given up. Zero or more closes the window with that value, and 0 then looks
                    // the same as an exit.
                    const int r = closing();
                    if (r >= 0)
                        closeWith(r);
                },
                b.hint);
        else
            button(b.text, b.run, b.hint);
    if (!m.acceptText.empty())
        accept_ = button(
            m.acceptText, [this] { accept(); }, m.acceptHint);
    // Exit gives 0, whereas accept() gives 1, which lets the caller tell them apart.
    button("Выход", [this] { closeWith(0); });
    resize(640, tabbed ? 620 : 560);
}

QPushButton* EdFrameWindow::findButton(std::string_view text) const {
    const QString t = qs(text);
    // The search is recursive, so buttons inside groups and on tab pages are found too. The text
    // must match exactly, and of several equal ones the first found is returned.
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b->text() == t)
            return b;
    return nullptr;
}

void EdFrameWindow::accept() {
    // The method may be called without the button, so a model that offers no acceptance is turned
    // away here as well.
    if (m_.acceptText.empty())
        return;
    // An unset mayAccept means no condition. One that returns false leaves the window open, with
    // nothing closed or changed here.
    if (m_.mayAccept && !m_.mayAccept())
        return;
    closeWith(1);
}

} // namespace tq
