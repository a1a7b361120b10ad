#include "platform/ui/window.h"

#include "platform/ui/fit_columns.h"
#include "platform/ui/keyboard.h"

#include "platform/ui/qt_text.h"
#include "platform/ui/qt_ui.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGuiApplication>
#include <QMdiArea>
#include <QScreen>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace tq::kit {

Window::Window(std::string_view title, QWidget* parent)
    : QDialog(parent, Qt::Window), Form(new QWidget(this)), outer_(new QVBoxLayout(this)) {
    setWindowTitle(qs(title));
    outer_->setContentsMargins(0, 0, 0, 0);
    outer_->setSpacing(0);
    outer_->addWidget(host_, 1);
    setSizeGripEnabled(true);
    fitListsOnOpen(this);
}

QMenuBar* Window::menuBar() {
    if (!menuBar_) {
        menuBar_ = new QMenuBar(this);
        outer_->setMenuBar(menuBar_);
    }
    return menuBar_;
}

QMenu* Window::menu(std::string_view title, std::string_view hint) {
    QMenu* m = menuBar()->addMenu(qs(title));
    if (!hint.empty())
        m->menuAction()->setStatusTip(qs(hint));
    return m;
}

QAction* Window::item(QMenu* m, std::string_view text, std::function<void()> fn,
                      std::string_view hint, QKeySequence key) {
    QAction* a = m->addAction(qs(text));
    if (!hint.empty())
        a->setStatusTip(qs(hint));
    if (!key.isEmpty())
        a->setShortcut(key);
    QObject::connect(a, &QAction::triggered, this, [fn] {
        if (fn)
            fn();
    });
    return a;
}

QStatusBar* Window::statusBar(int fields) {
    if (!status_) {
        status_ = new QStatusBar(this);
        status_->setSizeGripEnabled(false);
        outer_->addWidget(status_);
        for (int i = 0; i < fields; ++i) {
            auto* l = new QLabel(status_);
            l->setMinimumWidth(120);
            status_->addWidget(l, i == 0 ? 1 : 0);
            statusFields_.push_back(l);
        }
    }
    return status_;
}

void Window::setStatusField(int n, std::string_view text) {
    if (n >= 1 && n <= static_cast<int>(statusFields_.size()))
        statusFields_[static_cast<std::size_t>(n - 1)]->setText(qs(text));
}

QString Window::statusField(int n) const {
    if (n >= 1 && n <= static_cast<int>(statusFields_.size()))
        return statusFields_[static_cast<std::size_t>(n - 1)]->text();
    return {};
}

int Window::run() {
    return exec();
}

void Window::open() {
    // Shown in the frame when there is one: it fits the frame's window area.
    inFrame_ = mdiArea() != nullptr;
    fitTheScreen();
    showWindow(this);
}

void Window::setVisible(bool visible) {
    if (visible && enterMoves_ && !keysSet_) {
        keysSet_ = true;
        enter2Tab(this);
        // A window that styled its lists itself keeps its style.
        bool styled = false;
        for (const QAbstractItemView* v : findChildren<QAbstractItemView*>())
            styled = styled || v->property("tqRowHeight").isValid();
        if (!styled)
            setListStyle(this, listStyle_);
    }
    if (visible && isWindow())
        fitTheScreen();
    QDialog::setVisible(visible);
    if (visible && isWindow() && !placed_) {
        placed_ = true;
        // The window manager gives the frame its size only once the window is mapped, so a
        // window placed before that, as tall as the screen allows, can have its title bar
        // above the screen: the whole frame is then moved back onto it.
        QTimer::singleShot(100, this, [this] {
            QScreen* screen = this->screen();
            if (!screen || !isVisible())
                return;
            const QRect avail = screen->availableGeometry();
            QRect f = frameGeometry();
            f.moveLeft(std::max(avail.left(), std::min(f.left(), avail.right() + 1 - f.width())));
            f.moveTop(std::max(avail.top(), std::min(f.top(), avail.bottom() + 1 - f.height())));
            if (f.topLeft() != frameGeometry().topLeft())
                move(f.topLeft());
        });
    }
}

namespace {

// What a list needs beyond its own size hint to show its columns whole: the last one, which
// stretches over the rest, as wide as its heading and its rows (up to the fitting limit).
int listWantsWidth(QAbstractItemView* v) {
    QHeaderView* h = columnHeaderOf(v);
    if (!h)
        return 0;
    int width = 0;
    for (int c = 0; c < h->count(); ++c) {
        if (h->isSectionHidden(c))
            continue;
        // A last section that stretches keeps the width its list gives it where the header
        // is already longer than the view: then that width is what it lacks.
        if (c == h->count() - 1 && h->stretchLastSection())
            width += std::max({h->sectionSizeHint(c),
                               std::min(v->sizeHintForColumn(c), kFitColumnLimit),
                               h->length() > v->viewport()->width() ? h->sectionSize(c) : 0});
        else
            width += h->sectionSize(c);
    }
    width += 2 * v->frameWidth() + v->verticalScrollBar()->sizeHint().width();
    if (auto* t = qobject_cast<QTableView*>(v); t && t->verticalHeader()->isVisible())
        width += t->verticalHeader()->width();
    return std::max(0, width - v->width());
}

// Controls that alone would make the window wider than its room give way: a drop list
// shows its longest line only in its open list, a long line of text wraps.
void narrowWideControls(QWidget* host, int width) {
    for (QComboBox* c : host->findChildren<QComboBox*>())
        if (c->minimumSizeHint().width() > width / 2) {
            c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            c->setMinimumContentsLength(std::max(c->minimumContentsLength(), 24));
            // Layouts take a least width set on the control over the one it reckons.
            if (c->minimumWidth() == 0)
                c->setMinimumWidth(c->fontMetrics().averageCharWidth() * 24 + 40);
        }
    for (QLabel* l : host->findChildren<QLabel*>())
        if (!l->wordWrap() && l->pixmap().isNull() && l->minimumSizeHint().width() > width * 2 / 3)
            l->setWordWrap(true);
}

} // namespace

QSize windowRoom(const QWidget* w, bool inFrame) {
    if (inFrame)
        if (QMdiArea* area = mdiArea(); area && area->isVisible() && !area->viewport()->size().isEmpty())
            return area->viewport()->size();
    QScreen* screen = w ? w->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {1366, 768};
    return screen->availableGeometry().size();
}

void Window::fitTheScreen() {
    if (fitted_)
        return;
    fitted_ = true;
    // Polishing fits the lists' columns to their rows first.
    ensurePolished();
    if (layout())
        layout()->activate();
    const QSize room = windowRoom(this, inFrame_);
    const QSize cap(room.width() - kWindowFrameWidth, room.height() - kWindowFrameHeight);
    narrowWideControls(this, cap.width());
    if (layout())
        layout()->activate();
    const bool sized = testAttribute(Qt::WA_Resized);
    if (!sized)
        adjustSize();
    QSize want = size();
    if (!sized) {
        // Wider by what the lists shown on the opening page lack for their columns.
        if (layout())
            layout()->activate();
        int more = 0;
        for (QAbstractItemView* v : host_->findChildren<QAbstractItemView*>())
            if (v->isVisibleTo(this) && v->window() == this)
                more = std::max(more, listWantsWidth(v));
        want.rwidth() += more;
    }
    const QSize least = minimumSizeHint();
    if (least.width() > cap.width() || least.height() > cap.height()) {
        // Contents that cannot be squeezed into the screen scroll inside the window.
        auto* scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        outer_->replaceWidget(host_, scroll);
        scroll->setWidget(host_);
        // The window's own buttons stay in sight below what scrolls.
        if (buttons_) {
            v_->removeItem(buttons_);
            buttons_->setParent(nullptr);
            auto* bar = new QWidget(this);
            auto* barLayout = new QVBoxLayout(bar);
            const QMargins m = v_->contentsMargins();
            barLayout->setContentsMargins(m.left(), v_->spacing(), m.right(), m.bottom());
            barLayout->addLayout(buttons_);
            outer_->insertWidget(outer_->indexOf(scroll) + 1, bar);
        }
        const int bar = scroll->verticalScrollBar()->sizeHint().width();
        want = want.expandedTo(least) + QSize(bar, bar);
        // The window's least size is the scrolled one's from now on.
        outer_->invalidate();
        outer_->activate();
    }
    if (sized && want.boundedTo(cap) == size())
        return;
    resize(want.boundedTo(cap));
}

} // namespace tq::kit
