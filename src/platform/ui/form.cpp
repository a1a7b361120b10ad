#include "platform/ui/form.h"
#include "platform/clock.h"
#include "platform/picture.h"

#include "platform/ui/dialog_units.h"
#include "platform/ui/fit_text.h"
#include "platform/ui/qt_text.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace tq::kit {

Form::Form(QWidget* host) : host_(host), v_(new QVBoxLayout(host)) {
    v_->setContentsMargins(6, 6, 6, 6);
    v_->setSpacing(4);
}

Form::~Form() = default;

QGridLayout* Form::rows() {
    if (!grid_) {
        grid_ = new QGridLayout;
        grid_->setHorizontalSpacing(4);
        grid_->setVerticalSpacing(3);
        grid_->setColumnStretch(1, 1);
        // Rows stay above the buttons.
        int at = buttons_ ? v_->indexOf(buttons_) : -1;
        if (at >= 0)
            v_->insertLayout(at, grid_);
        else
            v_->addLayout(grid_);
        // Rows keep to the top of the room they get (a page taller than its rows).
        v_->setAlignment(grid_, Qt::AlignTop);
        gridRow_ = -1;
        beside_ = nullptr;
    }
    return grid_;
}

void Form::newRow() {
    rows();
    ++gridRow_;
    beside_ = nullptr;
    besideAt_ = 0;
    besideInGrid_ = true;
}

void Form::boxRow(QWidget* w, int from, bool grow) {
    newRow();
    auto* box = new QHBoxLayout;
    box->setSpacing(4);
    box->addWidget(w, grow ? 1 : 0);
    if (!grow)
        box->addStretch(1);
    grid_->addLayout(box, gridRow_, from, 1, 3 - from);
    beside_ = box;
    besideAt_ = 1;
    besideInGrid_ = false;
}

void Form::addBeside(QWidget* w) {
    if (!beside_ && besideInGrid_) {
        beside_ = new QHBoxLayout;
        beside_->setSpacing(4);
        beside_->addStretch(1);
        grid_->addLayout(beside_, gridRow_, 2);
        besideAt_ = 0;
    }
    // A line typed into beside a prompt of its own row takes the row's width, not the prompt:
    // a path or a name shows whole rather than in a field of its least width.
    if (!besideInGrid_ && qobject_cast<QLineEdit*>(w) && beside_->count() > 0 &&
        qobject_cast<QLabel*>(beside_->itemAt(0)->widget())) {
        beside_->setStretch(0, 0);
        beside_->insertWidget(besideAt_++, w, 1);
        return;
    }
    beside_->insertWidget(besideAt_++, w);
}

void Form::add(QWidget* w, bool besideLast) {
    if (besideLast && grid_ && gridRow_ >= 0) {
        addBeside(w);
        return;
    }
    // A button leads its row without taking the width; a text or a group takes it.
    boxRow(w, 0, !qobject_cast<QPushButton*>(w));
}

namespace {

// A text picture of a long value (a path, a file name, a description: @s128 and longer): its
// entry takes the window's width, the width asked for being its least, so that a long value
// shows whole when the window is wider and its lookup button stays beside it.
bool longTextPicture(std::string_view picture) {
    if (!picture.starts_with("@s") && !picture.starts_with("@S"))
        return false;
    int n = 0;
    for (char c : picture.substr(2)) {
        if (c < '0' || c > '9')
            break;
        n = n * 10 + (c - '0');
    }
    return n >= 128;
}

// The longest text a date or a time picture shows (empty for other pictures).
QString longestDateOrTime(std::string_view picture) {
    switch (pictureKind(picture)) {
    case 'd':
        return qs(formatPicture(picture, std::to_string(dateFromYmd(2028, 12, 28))));
    case 't':
        return qs(formatPicture(picture, std::to_string(clockFromHms(23, 58, 58))));
    default:
        return {};
    }
}

} // namespace

Entry* Form::entry(std::string_view prompt, FieldRef f, std::string_view picture, int width) {
    newRow();
    if (!prompt.empty())
        grid_->addWidget(new QLabel(qs(prompt), host_), gridRow_, 0);
    auto* e = new Entry(f, std::string(picture), host_);
    e->setPrompt(std::string(prompt));
    const bool fixed = width > 0 && !longTextPicture(picture);
    if (fixed)
        e->setFixedWidth(dialogUnitsX(e, width));
    else if (width > 0)
        e->setMinimumWidth(dialogUnitsX(e, width));
    // A date or a time shows whole, whatever width its window gives it.
    if (const QString longest = longestDateOrTime(picture); width > 0 && !longest.isEmpty())
        fitEntryTo(e, longest);
    grid_->addWidget(e, gridRow_, 1, fixed ? Qt::AlignLeft : Qt::Alignment());
    entries_.push_back(e);
    return e;
}

QPushButton* Form::lookup(std::function<void()> fn, std::string_view tip, std::string_view text) {
    auto* b = new QPushButton(qs(text), host_);
    b->setAutoDefault(false);
    // The short lookup buttons ("...", "V", "?") share one width; a named one is as wide as its
    // name needs.
    if (text.size() <= 3)
        b->setFixedWidth(std::max(b->fontMetrics().horizontalAdvance(u"...."_qs),
                                  b->fontMetrics().horizontalAdvance(b->text())) +
                         12);
    if (!tip.empty())
        b->setToolTip(qs(tip));
    QObject::connect(b, &QPushButton::clicked, b, [fn] {
        if (fn)
            fn();
    });
    add(b, true);
    return b;
}

CheckBox* Form::check(std::string_view text, FieldRef f) {
    auto* c = new CheckBox(text, f, host_);
    boxRow(c, 1, false);
    checks_.push_back(c);
    return c;
}

QLabel* Form::text(std::string_view s) {
    auto* l = new QLabel(qs(s), host_);
    add(l);
    return l;
}

QSpinBox* Form::spin(std::string_view prompt, int lo, int hi, int value, std::string_view tip) {
    auto* s = new QSpinBox(host_);
    s->setRange(lo, hi);
    s->setValue(value);
    if (!tip.empty())
        s->setStatusTip(qs(tip));
    boxRow(s, 1, false);
    if (!prompt.empty())
        grid_->addWidget(new QLabel(qs(prompt), host_), gridRow_, 0);
    return s;
}

QComboBox* Form::drop(std::string_view prompt, const std::vector<std::string>& items, int current) {
    newRow();
    if (!prompt.empty())
        grid_->addWidget(new QLabel(qs(prompt), host_), gridRow_, 0);
    auto* c = new QComboBox(host_);
    for (const std::string& i : items)
        c->addItem(qs(i));
    c->setCurrentIndex(current);
    grid_->addWidget(c, gridRow_, 1);
    return c;
}

ListView* Form::newList() {
    endRows();
    auto* v = new ListView(host_);
    int at = buttons_ ? v_->indexOf(buttons_) : -1;
    v_->insertWidget(at, v, 1);
    return v;
}

TreeView* Form::newTree() {
    endRows();
    auto* v = new TreeView(host_);
    int at = buttons_ ? v_->indexOf(buttons_) : -1;
    v_->insertWidget(at, v, 1);
    return v;
}

namespace {

// Keys and the wheel move between the tabs the operator sees: a hidden tab (a page the window
// does not offer now) is never reached by Left/Right, Ctrl+Tab or the wheel.
class ShownTabsOnly : public QObject {
public:
    explicit ShownTabsOnly(QTabWidget* t) : QObject(t), tabs_(t) {}

    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Wheel && o == tabs_->tabBar()) {
            int dy = static_cast<QWheelEvent*>(e)->angleDelta().y();
            if (dy != 0)
                step(dy > 0 ? -1 : 1, false);
            return true;
        }
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (o == tabs_->tabBar() && k->modifiers() == Qt::NoModifier) {
            switch (k->key()) {
            case Qt::Key_Left:
            case Qt::Key_Up:
                step(-1, false);
                return true;
            case Qt::Key_Right:
            case Qt::Key_Down:
                step(1, false);
                return true;
            default:
                return false;
            }
        }
        if (o == tabs_ && (k->modifiers() & Qt::ControlModifier)) {
            switch (k->key()) {
            case Qt::Key_Tab:
            case Qt::Key_PageDown:
                step(1, true);
                return true;
            case Qt::Key_Backtab:
            case Qt::Key_PageUp:
                step(-1, true);
                return true;
            default:
                return false;
            }
        }
        return false;
    }

private:
    void step(int by, bool wrap) {
        const int n = tabs_->count();
        int i = tabs_->currentIndex();
        for (int k = 0; k < n; ++k) {
            i += by;
            if (wrap)
                i = (i + n) % n;
            else if (i < 0 || i >= n)
                return;
            if (tabs_->isTabVisible(i) && tabs_->isTabEnabled(i)) {
                tabs_->setCurrentIndex(i);
                return;
            }
        }
    }

    QTabWidget* tabs_;
};

} // namespace

QTabWidget* Form::tabs() {
    endRows();
    tabs_ = new QTabWidget(host_);
    auto* keys = new ShownTabsOnly(tabs_);
    tabs_->installEventFilter(keys);
    tabs_->tabBar()->installEventFilter(keys);
    int at = buttons_ ? v_->indexOf(buttons_) : -1;
    v_->insertWidget(at, tabs_, 1);
    return tabs_;
}

Form& Form::tab(std::string_view title) {
    if (!tabs_)
        tabs();
    auto* page = new QWidget(tabs_);
    tabs_->addTab(page, qs(title));
    pages_.push_back(std::make_unique<Form>(page));
    return *pages_.back();
}

QHBoxLayout* Form::buttonRow() {
    if (!buttons_) {
        buttons_ = new QHBoxLayout;
        buttons_->addStretch(1);
        v_->addLayout(buttons_);
    }
    return buttons_;
}

QPushButton* Form::button(std::string_view text, std::function<void()> fn, std::string_view tip,
                          QKeySequence key) {
    QHBoxLayout* row = buttonRow();
    auto* b = new QPushButton(qs(text), host_);
    b->setAutoDefault(false);
    if (!tip.empty()) {
        b->setToolTip(qs(tip));
        b->setStatusTip(qs(tip));
    }
    if (!key.isEmpty())
        b->setShortcut(key);
    QObject::connect(b, &QPushButton::clicked, b, [fn] {
        if (fn)
            fn();
    });
    row->addWidget(b);
    return b;
}

void Form::loadAll() {
    for (Entry* e : entries_)
        e->load();
    for (CheckBox* c : checks_)
        c->load();
    for (auto& p : pages_)
        p->loadAll();
}

bool Form::storeAll() {
    for (Entry* e : entries_)
        if (!e->store()) {
            e->refuse();
            return false;
        }
    for (CheckBox* c : checks_)
        c->store();
    for (auto& p : pages_)
        if (!p->storeAll())
            return false;
    return true;
}

} // namespace tq::kit
