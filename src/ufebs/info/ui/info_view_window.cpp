/*
 * Shows a message model as a window: a field table, an optional answer box, trees of rows,
 * optional tabs, a status line and buttons. The constructor lays all this out once from the model,
 * and the helpers above it turn field pairs and row tables into widgets. The model is held by
 * reference and its callbacks run on user actions, so it must outlive the window. Its mode selects
 * the accepting button: 1 offers to process the file, 2 to send, and both go through accept(),
 * which reports consent by closing with 1.
 */
#include "ufebs/info/ui/info_view_window.h"

#include "platform/ui/popup.h"
#include "platform/ui/qt_text.h"
#include "platform/ui_port.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tq {

namespace {

// Makes a read-only table of two columns. Tips are matched to rows by the prompt text, not by
// position, so their order is free and a tip without a matching row is ignored.
QTableWidget* pairs(QWidget* host, const std::vector<std::pair<std::string, std::string>>& rows,
                    const std::vector<std::pair<std::string, std::string>>& tips = {}) {
    auto* t = new QTableWidget(static_cast<int>(rows.size()), 2, host);
    t->setHorizontalHeaderLabels({qs("Поле"), qs("Значение")});
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->setVisible(false);
    t->horizontalHeader()->setStretchLastSection(true);
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        auto* prompt = new QTableWidgetItem(qs(rows[static_cast<std::size_t>(i)].first));
        prompt->setToolTip(prompt->text());
        auto* value = new QTableWidgetItem(qs(rows[static_cast<std::size_t>(i)].second));
        // A matching tip replaces the prompt's own text as its tooltip and covers the value too.
        // If a label occurs twice in tips, the last one wins.
        for (const auto& [label, tip] : tips)
            if (label == rows[static_cast<std::size_t>(i)].first) {
                prompt->setToolTip(qs(tip));
                value->setToolTip(qs(tip));
            }
        t->setItem(i, 0, prompt);
        t->setItem(i, 1, value);
    }
    t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 6);
    t->resizeColumnToContents(0);
    // A long prompt (the profile's marks) must not push the values out of sight: it is cut,
    // its tip holds it whole.
    if (t->columnWidth(0) > 420)
        t->setColumnWidth(0, 420);
    return t;
}

// Styles the columns from first up to, but not including, columns: 0 and 3 cover a row of three
// cells, 2 and 3 only its last cell. An unlisted style, 0 among them, leaves the item's colour and
// font alone.
void styleItem(QTreeWidgetItem* it, int style, int first, int columns) {
    QColor c;
    bool bold = false;
    switch (style) {
    case 1:
        c = Qt::black, bold = true;
        break;
    case 2:
        c = QColor(0, 0, 255);
        break;
    case 3:
        c = QColor(0, 128, 0);
        break;
    case 4:
        c = QColor(255, 0, 0);
        break;
    case 5:
        c = QColor(0, 0, 255), bold = true;
        break;
    case 6:
        c = QColor(0, 128, 0), bold = true;
        break;
    default:
        return;
    }
    for (int k = first; k < columns; ++k) {
        it->setForeground(k, QBrush(c));
        QFont f = it->font(k);
        f.setBold(bold);
        it->setFont(k, f);
    }
}

// Icon 1 an open folder, 2 a dot.
QIcon rowIcon(QWidget* w, int icon) {
    if (icon == 1)
        return w->style()->standardIcon(QStyle::SP_DirOpenIcon);
    QPixmap dot(16, 16);
    // A new pixmap has undefined content, so it is cleared before the dot is drawn.
    dot.fill(Qt::transparent);
    QPainter p(&dot);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(w->palette().color(QPalette::Text));
    p.drawEllipse(QPointF(8, 8), 3, 3);
    return QIcon(dot);
}

// Makes a tree from flat rows. The nesting comes from levels, which is either empty, giving a
// plain list, or holds an entry for each row; its absolute value is the depth counted from 1, and
// a negative sign means the row starts collapsed.
QTreeWidget* table(QWidget* host, InfoTable& t) {
    auto* w = new QTreeWidget(host);
    QStringList heads;
    for (const std::string& h : t.headers)
        heads << qs(h);
    w->setHeaderLabels(heads);
    w->setRootIsDecorated(!t.levels.empty());
    std::vector<QTreeWidgetItem*> parents;
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
        QStringList cells;
        for (const std::string& c : t.rows[i])
            cells << qs(c);
        const int lv = t.levels.empty() ? 1 : t.levels[i];
        const int depth = lv < 0 ? -lv : lv;
        auto* it = new QTreeWidgetItem(cells);
        // The row index travels with the item, because its position in the tree no longer tells
        // the row once rows are nested.
        it->setData(0, Qt::UserRole, static_cast<qulonglong>(i));
        // parents holds the path to the previous row; cutting it to depth - 1 entries leaves the
        // new row's parent last. With levels 1, 2, 2, 1 the second and third rows become children
        // of the first, and the fourth empties the path and becomes a top-level item.
        while (static_cast<int>(parents.size()) >= depth)
            parents.pop_back();
        if (parents.empty())
            w->addTopLevelItem(it);
        else
            parents.back()->addChild(it);
        parents.push_back(it);
        // Cell styles, if the row has them, replace the row style entirely: cells past the end of
        // a shorter list stay plain and do not fall back to it.
        if (i < t.cellStyles.size() && !t.cellStyles[i].empty()) {
            for (std::size_t k = 0; k < t.cellStyles[i].size() && k < t.rows[i].size(); ++k)
                styleItem(it, t.cellStyles[i][k], static_cast<int>(k), static_cast<int>(k) + 1);
        } else if (i < t.styles.size()) {
            styleItem(it, t.styles[i], 0, static_cast<int>(cells.size()));
        }
        it->setExpanded(lv > 0);
        if (i < t.icons.size() && t.icons[i] > 0)
            it->setIcon(0, rowIcon(w, t.icons[i]));
    }
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
        // Collapsed rows stay collapsed, the rest open.
    }
    // Everything is opened first and the rows with a negative level are then closed, which needs
    // the finished tree, since an item's children are added after it.
    w->expandAll();
    for (QTreeWidgetItemIterator it(w); *it; ++it) {
        const std::size_t i = (*it)->data(0, Qt::UserRole).toULongLong();
        if (!t.levels.empty() && t.levels[i] < 0)
            (*it)->setExpanded(false);
    }
    for (int k = 0; k < heads.size(); ++k)
        w->resizeColumnToContents(k);
    // The handlers keep a reference to the table description, so its vector must not be resized or
    // reallocated while the window lives. Whether a choice handler or a menu exists is decided
    // here, once; setting onChoose or popup later has no effect.
    if (t.onChoose)
        QObject::connect(w, &QTreeWidget::itemActivated, w, [&t](QTreeWidgetItem* it, int) {
            t.onChoose(static_cast<std::size_t>(it->data(0, Qt::UserRole).toULongLong()));
        });
    if (!t.popup.empty()) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(w, &QWidget::customContextMenuRequested, w, [w, &t](const QPoint& p) {
            QTreeWidgetItem* it = w->itemAt(p);
            if (!it)
                return;
            const std::size_t row = it->data(0, Qt::UserRole).toULongLong();
            // Without popupOn the menu opens on every row; with it, only on rows it accepts.
            if (t.popupOn && !t.popupOn(row))
                return;
            // The position arrives in viewport coordinates, hence the mapping through the
            // viewport. Only a positive result counts as a picked item.
            const int item = kit::popup(t.popup, w, w->viewport()->mapToGlobal(p));
            if (item > 0 && t.onPopup)
                t.onPopup(row, item);
        });
    }
    return w;
}

} // namespace

InfoViewWindow::InfoViewWindow(InfoViewModel& m, QWidget* parent)
    : kit::Window(m.title, parent), m_(m) {
    moveOnWithEnter();
    if (m.fileRow)
        text("Файл: " + std::to_string(m.fileId) + " " + m.fileName);
    fields_ = pairs(host(), m.fields, m.tips);
    endRows();
    v_->addWidget(fields_, 3);
    if (!m.answer.empty()) {
        auto* box = new QGroupBox(qs(m.answerCaption), host());
        auto* lay = new QVBoxLayout(box);
        answer_ = pairs(box, m.answer);
        lay->addWidget(answer_);
        // Actions marked inAnswer get their buttons only here, so they do not appear at all when
        // the answer is empty; the rest are added below the status line.
        for (const auto& a : m.actions)
            if (a.inAnswer) {
                auto* b = new QPushButton(qs(a.text), box);
                b->setToolTip(qs(a.tip));
                auto fn = a.fn;
                connect(b, &QPushButton::clicked, this, [fn] { fn(); });
                lay->addWidget(b);
            }
        v_->addWidget(box);
        // The send mode shows no answer.
        if (m.mode == 2) {
            box->setVisible(false);
            box->setEnabled(false);
        }
    }
    // The loop variable must be a reference: table() stores the address of what it is given in its
    // handlers, and a copy would be gone after the iteration.
    for (InfoTable& t : m.tables) {
        if (!t.caption.empty())
            text(t.caption);
        endRows();
        QTreeWidget* w = table(host(), t);
        lists_.push_back(w);
        v_->addWidget(w, 2);
        w->setMinimumHeight(90);
    }
    if (!m.pages.empty()) {
        auto* tabs = new QTabWidget(host());
        for (InfoViewPage& p : m.pages) {
            auto* page = new QWidget(tabs);
            auto* lay = new QVBoxLayout(page);
            if (!p.fields.empty())
                lay->addWidget(pairs(page, p.fields), 3);
            for (InfoTable& t : p.tables) {
                if (!t.caption.empty())
                    lay->addWidget(new QLabel(qs(t.caption), page));
                QTreeWidget* w = table(page, t);
                lists_.push_back(w);
                w->setMinimumHeight(90);
                lay->addWidget(w, 2);
            }
            tabs->addTab(page, qs(p.title));
        }
        tabs_ = tabs;
        v_->addWidget(tabs, 4);
    }
    if (!m.sigValue.empty()) {
        auto* sig = new QLabel(qs(m.sigValue), host());
        sig->setWordWrap(true);
        sig->setFont(QFont(QStringLiteral("Liberation Mono")));
        v_->addWidget(sig);
    }
    status_ = new QLabel(qs(m.status), host());
    if (m.statusBad) {
        status_->setStyleSheet(QStringLiteral("color: rgb(255,0,0); font-weight: 700;"));
    }
    v_->addWidget(status_);
    for (const auto& a : m.actions)
        if (!a.inAnswer)
            button(a.text, a.fn, a.tip);
    // The file name is read from the model on each click, while the button's presence is fixed
    // now.
    if (m.mode == 0 && m.fileRow)
        button(
            "Файл:", [this] { ui().shellOpen(m_.fileName); },
            "Просмотр исходного файла средствами ОС");
    if (m.sigButton)
        button("SigValue", [this] {
            if (m_.onSigValue)
                m_.onSigValue();
        });
    // In mode 2 without canSend there is no accepting button, and the window can only be left
    // through the exit, which closes with 0.
    if (m.mode == 1)
        accept_ = button(
            "Принять", [this] { accept(); }, "Обработать файл:\r\nсохранить его в " + m.fileName);
    else if (m.mode == 2 && m.canSend)
        accept_ = button(
            "В МЦИ", [this] { accept(); }, "v2 Отправить ED");
    button("Выход", [this] { closeWith(0); });
    resize(820, 760);
}

void InfoViewWindow::accept() {
    // The question is asked only when sending, with No as the default; any reply but Yes leaves
    // the window open. Nothing is sent or saved here.
    if (m_.mode == 2 && m_.askBeforeAccept &&
        message("Внимание!", "ЗК не верен! Продолжать?", Icon::Question, BtnYes | BtnNo, BtnNo) !=
            BtnYes)
        return;
    closeWith(1);
}

} // namespace tq
