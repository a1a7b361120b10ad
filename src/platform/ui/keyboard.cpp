/*
 * Moves the focus on Enter and Esc and sets list looks and tips, all by one numbering: a control's
 * number is its place, from 1, in the list controlsOf builds. enter2Tab puts an event filter on
 * the widgets the window has at that moment; for each Enter or Esc it handles, the filter builds
 * the list afresh. Enter picks its target by number, while Esc sends Backtab presses and so
 * follows Qt's tab order. setListStyle and msg2Tip walk the same list once, when called.
 */
#include "platform/ui/keyboard.h"

#include "platform/ui/dialog_units.h"
#include "platform/ui/record_model.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>
#include <QTreeView>

namespace tq::kit {

namespace {

// Kinds whose inner widgets are parts, not controls of their own.
bool isCompound(const QWidget* w) {
    // A spin box holds a line edit and a table holds header views; controlsOf leaves out whatever
    // sits inside these kinds. Adding a kind here shifts the numbers callers pass to msg2Tip.
    return qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QLabel*>(w);
}

// Compares the exact class instead of casting: QLabel and the item views derive from QFrame too
// and would pass as panels.
bool isPanel(const QWidget* w) {
    return w->metaObject() == &QFrame::staticMetaObject;
}

bool isControlKind(const QWidget* w) {
    return isCompound(w) || qobject_cast<const QGroupBox*>(w) || isPanel(w);
}

bool isButtonText(const QWidget* w, const char* text) {
    auto* b = qobject_cast<const QAbstractButton*>(w);
    return b && b->text() == QLatin1String(text);
}

// The button's text alone decides, so one made by Form::lookup with a text other than the default
// "..." does not count.
bool isLookup(const QWidget* w) {
    return isButtonText(w, "...");
}

bool canFocus(const QWidget* w) {
    // Visibility is asked relative to the window, so a control on a hidden tab page fails while a
    // window not yet shown still gives a true answer.
    return !isDisplayOnly(w) && w->isEnabled() && w->isVisibleTo(w->window()) &&
           (w->focusPolicy() & Qt::TabFocus);
}

// The control a focused widget belongs to.
int controlNumber(const std::vector<QWidget*>& controls, QWidget* w) {
    // Climbs through the parents, so focus in a cell editor of a table gives the number of the
    // table.
    for (; w; w = w->parentWidget()) {
        for (std::size_t i = 0; i < controls.size(); ++i)
            if (controls[i] == w)
                return static_cast<int>(i) + 1;
    }
    return 0;
}

// The Shift modifier makes Enter2Tab let this press through. sendEvent returns after the press is
// handled, so escape can read the new focus at once.
void backTab(QWidget* from) {
    if (!from)
        return;
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
    QApplication::sendEvent(from, &e);
}

class Enter2Tab : public QObject {
public:
    explicit Enter2Tab(QWidget* window) : QObject(window), window_(window) {}

    bool eventFilter(QObject* obj, QEvent* ev) override {
        if (ev->type() != QEvent::KeyPress)
            return false;
        auto* k = static_cast<QKeyEvent*>(ev);
        // The keypad modifier is not in this mask, so Enter on the numeric keypad works like
        // Return.
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))
            return false;
        // The window's own focus child: the window need not be the active one.
        QWidget* focus = window_->focusWidget();
        if (obj != focus)
            return false;
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
            return enter(focus);
        if (k->key() == Qt::Key_Escape)
            return escape(focus);
        return false;
    }

private:
    bool enter(QWidget* focus) {
        std::vector<QWidget*> c = controlsOf(window_);
        int n = controlNumber(c, focus);
        if (!n)
            return false;
        QWidget* self = c[static_cast<std::size_t>(n - 1)];
        // False leaves the key to the control itself; ListView::keyPressEvent gets its Enter this
        // way.
        if (qobject_cast<QAbstractButton*>(self) || qobject_cast<QAbstractItemView*>(self) ||
            qobject_cast<QTextEdit*>(self) || qobject_cast<QPlainTextEdit*>(self))
            return false;
        // Confirm the field as leaving it would.
        if (auto* s = qobject_cast<QAbstractSpinBox*>(self))
            s->interpretText();
        // The field's own answer to Enter (a search that runs on it) comes first; when it moved
        // the focus or closed the window, that is where Enter ends.
        if (auto* le = qobject_cast<QLineEdit*>(self)) {
            // A handler of returnPressed may delete the window, and this filter, its child, goes
            // with it. The local pointers are therefore tested before any member is used again.
            QPointer<QWidget> alive(self), window(window_);
            emit le->returnPressed();
            if (!alive || !window || window->focusWidget() != self)
                return true;
            // The handler may have added or removed controls, so the old list and number no longer
            // hold.
            c = controlsOf(window_);
            n = controlNumber(c, self);
            if (!n)
                return true;
        }
        auto at = [&](int k) -> QWidget* {
            return k >= 1 && k <= static_cast<int>(c.size()) ? c[static_cast<std::size_t>(k - 1)]
                                                             : nullptr;
        };
        int target = n + 1;
        QWidget* next = at(n + 1);
        // With the entry at 2, "..." at 3 and "V" at 4, the target is 5; without the "V" it is 4.
        // A control that Tab cannot reach, or one marked tqSkip, is passed over like a lookup
        // button.
        bool passOver = next && ((!isDisplayOnly(next) && !(next->focusPolicy() & Qt::TabFocus)) ||
                                 next->property("tqSkip").toBool() || isLookup(next));
        if (passOver) {
            QWidget* after = at(n + 2);
            target = after && (isLookup(after) || isButtonText(after, "V")) ? n + 3 : n + 2;
        }
        select(c, target, self);
        return true;
    }

    // Focus the control, or the first one after it that can take the focus (a prompt hands
    // it on to its entry); past the last control, start again at the first.
    void select(const std::vector<QWidget*>& c, int target, QWidget* self) {
        int count = static_cast<int>(c.size());
        for (int step = 0; step < count; ++step) {
            // Wraps past the end: with 5 controls and target 6, the first k is 5 % 5 = 0, the
            // first control. Each control is tried once at most.
            int k = (target - 1 + step) % count;
            QWidget* w = c[static_cast<std::size_t>(k)];
            if (canFocus(w)) {
                // When the search comes round to the same entry, the focus never leaves it, so
                // editingFinished is emitted by hand for whatever waits on it.
                if (w != self)
                    w->setFocus(Qt::TabFocusReason);
                else if (auto* le = qobject_cast<QLineEdit*>(self))
                    emit le->editingFinished();
                if (auto* le = qobject_cast<QLineEdit*>(w))
                    le->selectAll();
                return;
            }
        }
    }

    bool escape(QWidget* focus) {
        std::vector<QWidget*> c = controlsOf(window_);
        int n = controlNumber(c, focus);
        if (!n)
            return false;
        backTab(focus);
        // The first Backtab may land on a lookup button. With entry 1, "..." 2, prompt 3 and entry
        // 4, Esc in 4 goes to 2; the loop skips the prompt, meets "..." and sends a second
        // Backtab, which reaches 1.
        for (int k = n - 1; k >= 1; --k) {
            QWidget* w = c[static_cast<std::size_t>(k - 1)];
            if (isDisplayOnly(w))
                continue;
            if (isLookup(w)) {
                backTab(window_->focusWidget());
                continue;
            }
            break;
        }
        // Esc is used up even when the focus could not move, so it does not go on to close a
        // dialog.
        return true;
    }

    QWidget* window_;
};

} // namespace

// The control must not be null: isPanel reads its class without a test.
bool isDisplayOnly(const QWidget* w) {
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QGroupBox*>(w) || isPanel(w);
}

std::vector<QWidget*> controlsOf(QWidget* window) {
    std::vector<QWidget*> out;
    if (!window)
        return out;
    const QList<QWidget*> all = window->findChildren<QWidget*>();
    for (QWidget* w : all) {
        if (!isControlKind(w))
            continue;
        bool part = false;
        // Group boxes and panels are not compound, so the controls inside them are still listed.
        for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
            if (isCompound(p)) {
                part = true;
                break;
            }
        if (!part)
            out.push_back(w);
    }
    return out;
}

int currentField(QWidget* window) {
    return window ? controlNumber(controlsOf(window), window->focusWidget()) : 0;
}

void enter2Tab(QWidget* window) {
    // The property keeps a second filter off the window; a repeated call does nothing, even for
    // widgets created since the first.
    if (!window || window->property("tqEnter2Tab").toBool())
        return;
    window->setProperty("tqEnter2Tab", true);
    auto* f = new Enter2Tab(window);
    const QList<QWidget*> all = window->findChildren<QWidget*>();
    for (QWidget* w : all)
        w->installEventFilter(f);
}

void setListStyle(QWidget* window, int style) {
    // For example, -12 gives height 12 with white headings, -1 gives 8 with grey ones.
    bool white = style < -1;
    int height = style == -1 ? 8 : white ? -style : style;
    QColor headBg = white ? QColor(255, 255, 255) : QColor(240, 240, 240);
    for (QWidget* w : controlsOf(window)) {
        auto* view = qobject_cast<QAbstractItemView*>(w);
        auto* combo = qobject_cast<QComboBox*>(w);
        if (!view && !combo)
            continue;
        w->setProperty("tqRowHeight", height);
        w->setProperty("tqWhiteHeadings", white);
        if (combo) {
            int px = dialogUnitsY(combo, height);
            // The drop-down list is part of the combo and has no number of its own, so it is
            // styled from here.
            combo->view()->setStyleSheet(
                QStringLiteral("QAbstractItemView::item { min-height: %1px; }").arg(px));
            continue;
        }
        int px = dialogUnitsY(view, height);
        if (auto* t = qobject_cast<QTableView*>(view)) {
            // Taking the smaller of the two keeps the minimum from exceeding the row height set
            // next.
            t->verticalHeader()->setMinimumSectionSize(std::min(px, 4));
            t->verticalHeader()->setDefaultSectionSize(px);
            t->setShowGrid(true);
            t->setGridStyle(Qt::SolidLine);
        }
        QString sheet = QStringLiteral("QAbstractItemView { gridline-color: rgb(128,128,128); }");
        if (qobject_cast<QTreeView*>(view))
            sheet += QStringLiteral(" QTreeView::item { height: %1px; }").arg(px);
        // Replaces any style sheet the view had before. A tree has no vertical header, so its row
        // height travels in the sheet.
        view->setStyleSheet(sheet);
        if (auto* m = qobject_cast<RecordModel*>(view->model())) {
            if (white)
                m->setHeadingColours(headBg, QColor(), 255);
            else
                m->setHeadingColours(headBg, QColor(0, 0, 0), 255);
        }
    }
}

void msg2Tip(QWidget* window, int first, int last) {
    std::vector<QWidget*> c = controlsOf(window);
    for (int k = std::max(first, 1); k <= last && k <= static_cast<int>(c.size()); ++k) {
        QWidget* w = c[static_cast<std::size_t>(k - 1)];
        QString hint = w->statusTip();
        if (hint.isEmpty())
            continue;
        // Works on a copy, so the status hint keeps its blanks. Four blanks in a row give two line
        // breaks.
        hint.replace(QStringLiteral("  "), QStringLiteral("\r\n"));
        w->setToolTip(hint);
    }
}

} // namespace tq::kit
