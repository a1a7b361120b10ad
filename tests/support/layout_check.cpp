#include "support/layout_check.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>

#include "platform/ui/fit_columns.h"
#include "platform/ui/window.h"
#include "support/test_env.h"

#include <algorithm>
#include <functional>
#include <set>

namespace tq::test {

namespace {

bool isInput(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) ||
           (qobject_cast<const QAbstractSlider*>(w) && !qobject_cast<const QScrollBar*>(w));
}

bool isText(const QWidget* w) {
    auto* l = qobject_cast<const QLabel*>(w);
    return l && !l->text().trimmed().isEmpty();
}

// A window of its own inside the one looked at (a frame's MDI child, a dialog parented to it).
bool isOwnWindow(const QWidget* w) {
    return w->isWindow() || qobject_cast<const QMdiSubWindow*>(w);
}

// Parts of a composite control (the entry of a drop list, the buttons of a tab bar, an item
// view's header and editors) and controls of a window inside this one are not looked at.
bool isPart(const QWidget* w, const QWidget* window) {
    if (w->objectName() == QLatin1String("qt_toolbar_ext_button"))
        return true;
    for (const QWidget* a = w->parentWidget(); a && a != window; a = a->parentWidget())
        if (isOwnWindow(a) || isInput(a) || qobject_cast<const QTabBar*>(a) ||
            qobject_cast<const QMenuBar*>(a) || qobject_cast<const QCalendarWidget*>(a))
            return true;
    return false;
}

QRect rectIn(const QWidget* w, const QWidget* window) {
    return w == window ? QRect(QPoint(0, 0), w->size())
                       : QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

// What the window shows of `w`; `scrolled` when it sits in a scroll area (cut on purpose).
QRect shownRect(const QWidget* w, const QWidget* window, bool& scrolled) {
    QRect r = rectIn(w, window);
    scrolled = false;
    for (const QWidget* a = w->parentWidget(); a; a = a->parentWidget()) {
        if (auto* s = qobject_cast<const QAbstractScrollArea*>(a->parentWidget()))
            if (s->viewport() == a)
                scrolled = true;
        r &= rectIn(a, window);
        if (a == window)
            break;
    }
    return r;
}

QString plain(QString s) {
    s.replace(QLatin1String("&&"), QLatin1String("\x01"));
    s.remove(QLatin1Char('&'));
    s.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return s;
}

std::string describe(const QWidget* w, const QWidget* window) {
    QString what = QString::fromLatin1(w->metaObject()->className());
    QString text;
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        text = plain(b->text());
    else if (auto* l = qobject_cast<const QLabel*>(w))
        text = l->text();
    else if (auto* e = qobject_cast<const QLineEdit*>(w))
        text = e->text();
    if (text.isEmpty())
        text = w->objectName();
    QString pages;
    for (const QWidget* a = w; a && a != window; a = a->parentWidget()) {
        const QWidget* stack = a->parentWidget();
        if (auto* t = qobject_cast<const QTabWidget*>(stack ? stack->parentWidget() : nullptr))
            if (int i = t->indexOf(const_cast<QWidget*>(a)); i >= 0)
                pages.prepend(QLatin1Char('[') + plain(t->tabText(i)) + QLatin1String("] "));
    }
    QString r = pages + what;
    if (!text.isEmpty())
        r += QLatin1String(" \"") + text.left(60) + QLatin1Char('"');
    return r.toStdString();
}

// The width a button's or check box's text needs.
int textNeeds(const QAbstractButton* b) {
    if (auto* c = qobject_cast<const QCheckBox*>(b))
        return c->sizeHint().width() - 2;
    if (auto* r = qobject_cast<const QRadioButton*>(b))
        return r->sizeHint().width() - 2;
    if (qobject_cast<const QPushButton*>(b) || qobject_cast<const QToolButton*>(b)) {
        if (b->text().isEmpty())
            return 0;
        int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
        return b->fontMetrics().horizontalAdvance(plain(b->text())) + icon + 6;
    }
    return 0;
}

// The widest a list's column needs to be for its rows (longer texts are cut on purpose).
constexpr int kColumnContentLimit = 360;

// A list's column is cut when it is narrower than its heading, or narrower than its rows up to
// the limit; hidden columns and the last one, which stretches, are left alone.
void columnFaults(QAbstractItemView* v, const std::string& what,
                  const std::function<void(const std::string&)>& fault) {
    QHeaderView* h = kit::columnHeaderOf(v);
    if (!h || !v->model())
        return;
    for (int c = 0; c < h->count(); ++c) {
        if (kit::columnLeftAlone(h, c))
            continue;
        const int size = h->sectionSize(c);
        const QString title = v->model()->headerData(c, Qt::Horizontal).toString();
        const std::string name = " column \"" + title.toStdString() + "\"";
        if (!h->isHidden() && !title.isEmpty()) {
            // What the header itself needs for the title and its margins.
            const int need = h->sectionSizeHint(c);
            if (size < need)
                fault(what + name + " is narrower than its heading (" + std::to_string(size) +
                      " < " + std::to_string(need) + ")");
        }
        if (v->model()->rowCount() > 0) {
            const int need = std::min(v->sizeHintForColumn(c), kColumnContentLimit);
            if (size < need)
                fault(what + name + " cuts its rows (" + std::to_string(size) + " < " +
                      std::to_string(need) + ")");
        }
    }
}

// A read-only entry shows a value the operator cannot scroll by typing: a value up to this many
// characters (a date, a time, a sum, an account, a fingerprint, an identifier) shows whole.
constexpr int kWholeValueLength = 40;

// The pixels a line entry has for its text: its contents less the frame, its text margins and
// the margin the entry keeps on either side of the text.
int textRoom(const QLineEdit* e) {
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.rect = e->contentsRect();
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
    r = r.marginsRemoved(e->textMargins());
    return r.width() - 2 * 2;
}

// The part of a read-only value an entry cuts, in pixels (0 when it shows whole).
int valueCut(const QLineEdit* e) {
    if (!e->isReadOnly() || e->echoMode() != QLineEdit::Normal ||
        e->text().size() > kWholeValueLength)
        return 0;
    return textCut(e);
}

// Lays out `root` and everything in it again, from the top down, shown or not.
void settle(QWidget* root) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    auto lay = [](QWidget* w) {
        if (QLayout* l = w->layout()) {
            l->invalidate();
            l->activate();
        }
    };
    lay(root);
    for (QWidget* w : root->findChildren<QWidget*>())
        if (!w->isWindow())
            lay(w);
}

// With TQ_LAYOUT_SHOTS set to a folder, every state looked at is saved there for review.
void shoot(QWidget* window, const QString& title) {
    static int n = 0;
    const QByteArray folder = qgetenv("TQ_LAYOUT_SHOTS");
    if (folder.isEmpty())
        return;
    QString name = title;
    for (QChar& c : name)
        if (!c.isLetterOrNumber())
            c = QLatin1Char('_');
    window->grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') +
                        QString::number(++n).rightJustified(4, QLatin1Char('0')) +
                        QLatin1Char('_') + name.left(40) + QLatin1String(".png"));
}

void checkNow(QWidget* window, const QString& title, std::set<std::string>& seen,
              std::vector<std::string>& out) {
    shoot(window, title);
    struct Item {
        QWidget* w;
        QRect shown;
        bool input;
    };
    std::vector<Item> items;
    auto fault = [&](const std::string& text) {
        std::string f = "window \"" + title.toStdString() + "\": " + text;
        if (seen.insert(f).second)
            out.push_back(f);
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        bool input = isInput(w);
        if ((!input && !isText(w)) || !w->isVisibleTo(window) || isPart(w, window))
            continue;
        bool scrolled = false;
        QRect shown = shownRect(w, window, scrolled);
        items.push_back({w, shown, input});
        if (!input)
            continue;
        QRect full = rectIn(w, window);
        if (full.isEmpty())
            fault(describe(w, window) + " is squeezed to nothing");
        else if (!scrolled && shown != full)
            fault(describe(w, window) + " is cut off (" + std::to_string(shown.width()) + "x" +
                  std::to_string(shown.height()) + " of " + std::to_string(full.width()) + "x" +
                  std::to_string(full.height()) + " shown)");
        if (auto* e = qobject_cast<QLineEdit*>(w); e && !full.isEmpty())
            if (const int cut = valueCut(e))
                fault(describe(w, window) + " cuts its read-only value (" +
                      std::to_string(textRoom(e)) + " px for " +
                      std::to_string(textRoom(e) + cut) + ")");
        if (auto* v = qobject_cast<QAbstractItemView*>(w))
            columnFaults(v, describe(w, window), fault);
        if (auto* b = qobject_cast<QPushButton*>(w);
            b && b->text().remove(QLatin1Char('&')).trimmed().isEmpty() && b->icon().isNull())
            fault(describe(w, window) + " shows neither a text nor a picture");
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->width() < textNeeds(b))
            fault(describe(w, window) + " is narrower than its text (" +
                  std::to_string(b->width()) + " < " + std::to_string(textNeeds(b)) + ")");
    }
    // A page of fields that needs more width than the window gives it scrolls sideways: its
    // right-hand fields and buttons are out of sight until the operator scrolls (a picture or a
    // printed page shown at its own size is left alone: its area does not size its contents).
    for (QScrollArea* s : window->findChildren<QScrollArea*>()) {
        QWidget* page = s->widget();
        if (!page || !s->widgetResizable() || !s->isVisibleTo(window) || isPart(s, window))
            continue;
        if (const int shown = s->viewport()->width(); page->width() > shown)
            fault(describe(s, window) + " scrolls sideways (its page needs " +
                  std::to_string(page->width()) + " px, " + std::to_string(shown) + " shown)");
    }
    for (std::size_t i = 0; i < items.size(); ++i)
        for (std::size_t j = i + 1; j < items.size(); ++j) {
            const Item& a = items[i];
            const Item& b = items[j];
            if (!a.input && !b.input)
                continue;
            if (a.w->isAncestorOf(b.w) || b.w->isAncestorOf(a.w))
                continue;
            if (a.shown.intersects(b.shown))
                fault(describe(a.w, window) + " lies on " + describe(b.w, window));
        }
}

// The tab widgets of `scope` that are not inside another tab widget of it.
std::vector<QTabWidget*> outerTabs(QWidget* scope, QWidget* window) {
    std::vector<QTabWidget*> r;
    for (QTabWidget* t : scope->findChildren<QTabWidget*>()) {
        if (isPart(t, window))
            continue;
        bool nested = false;
        for (QWidget* a = t->parentWidget(); a && a != scope; a = a->parentWidget())
            nested = nested || qobject_cast<QTabWidget*>(a);
        if (!nested)
            r.push_back(t);
    }
    return r;
}

void walkTabs(QWidget* window, QWidget* scope, const QString& title, std::set<std::string>& seen,
              std::vector<std::string>& out) {
    for (QTabWidget* t : outerTabs(scope, window)) {
        auto* stack = t->findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly);
        if (!stack || !t->isVisibleTo(window))
            continue;
        const int current = stack->currentIndex();
        for (int i = 0; i < stack->count(); ++i) {
            if (!t->isTabVisible(i))
                continue;
            if (i != current) {
                QSignalBlocker quiet(stack);
                stack->setCurrentIndex(i);
                settle(window);
                checkNow(window, title, seen, out);
            }
            walkTabs(window, stack->widget(i), title, seen, out);
        }
        if (stack->currentIndex() != current) {
            QSignalBlocker quiet(stack);
            stack->setCurrentIndex(current);
            settle(window);
        }
    }
}

bool looked(QWidget* w) {
    if (w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip ||
        w->windowType() == Qt::SplashScreen || w->windowType() == Qt::Desktop)
        return false;
    // Qt's own dialogs are Qt's business.
    return !qobject_cast<QFileDialog*>(w) && !qobject_cast<QColorDialog*>(w) &&
           !qobject_cast<QFontDialog*>(w) &&
           !QByteArray(w->metaObject()->className()).startsWith("QPrint") &&
           !QByteArray(w->metaObject()->className()).startsWith("QPageSetup");
}

class LayoutCheck : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Show || busy_ || !o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        if (!isOwnWindow(w) || w->property("tqLayoutLooked").toBool() || !looked(w))
            return false;
        w->setProperty("tqLayoutLooked", true);
        if (!::testing::UnitTest::GetInstance()->current_test_info())
            return false;
        busy_ = true;
        for (const std::string& f : layoutFaults(w))
            ADD_FAILURE() << "layout: " << f;
        busy_ = false;
        return false;
    }

private:
    bool busy_ = false;
};

} // namespace

int textCut(const QLineEdit* e) {
    if (e->text().isEmpty())
        return 0;
    return std::max(0, e->fontMetrics().horizontalAdvance(e->text()) - textRoom(e));
}

std::vector<std::string> layoutFaults(QWidget* window) {
    std::vector<std::string> out;
    std::set<std::string> seen;
    QString title = window->windowTitle();
    if (auto* s = qobject_cast<QMdiSubWindow*>(window); s && s->widget() && title.isEmpty())
        title = s->widget()->windowTitle();
    if (title.isEmpty())
        title = QString::fromLatin1(window->metaObject()->className());
    settle(window);
    // A window opens within the screen it is on, its frame included.
    const QSize room = kit::windowRoom(window);
    if (const QSize size = window->frameGeometry().size();
        size.width() > room.width() || size.height() > room.height()) {
        std::string f = "window \"" + title.toStdString() + "\": opens at " +
                        std::to_string(size.width()) + "x" + std::to_string(size.height()) +
                        ", larger than its " + std::to_string(room.width()) + "x" +
                        std::to_string(room.height()) + " screen";
        seen.insert(f);
        out.push_back(f);
    }
    checkNow(window, title, seen, out);
    walkTabs(window, window, title, seen, out);
    return out;
}

void lookAtLayoutMyself(QWidget* window) {
    window->setProperty("tqLayoutLooked", true);
}

void installLayoutCheck() {
    qApp->installEventFilter(new LayoutCheck(qApp));
}

std::string grabTo(QWidget& w, const std::string& name) {
    const std::string path = binaryDir() + "/" + name;
    EXPECT_TRUE(w.grab().save(QString::fromStdString(path)));
    return path;
}

} // namespace tq::test
