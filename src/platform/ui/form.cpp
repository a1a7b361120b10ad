#include "platform/ui/form.h"

#include "platform/ui/dialog_units.h"
#include "platform/ui/qt_text.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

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
        gridRow_ = -1;
    }
    return grid_;
}

void Form::add(QWidget* w, bool besideLast) {
    if (besideLast && grid_ && gridRow_ >= 0) {
        grid_->addWidget(w, gridRow_, gridCol_++);
        return;
    }
    QGridLayout* g = rows();
    g->addWidget(w, ++gridRow_, 0, 1, -1);
    gridCol_ = 1;
}

Entry* Form::entry(std::string_view prompt, FieldRef f, std::string_view picture, int width) {
    QGridLayout* g = rows();
    ++gridRow_;
    if (!prompt.empty())
        g->addWidget(new QLabel(qs(prompt), host_), gridRow_, 0);
    auto* e = new Entry(f, std::string(picture), host_);
    if (width > 0)
        e->setFixedWidth(dialogUnitsX(e, width));
    g->addWidget(e, gridRow_, 1);
    gridCol_ = 2;
    entries_.push_back(e);
    return e;
}

QPushButton* Form::lookup(std::function<void()> fn, std::string_view tip, std::string_view text) {
    auto* b = new QPushButton(qs(text), host_);
    b->setAutoDefault(false);
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(u"...."_qs) + 12);
    if (!tip.empty())
        b->setToolTip(qs(tip));
    QObject::connect(b, &QPushButton::clicked, b, [fn] {
        if (fn)
            fn();
    });
    if (grid_ && gridRow_ >= 0)
        grid_->addWidget(b, gridRow_, gridCol_++);
    else
        add(b);
    return b;
}

CheckBox* Form::check(std::string_view text, FieldRef f) {
    auto* c = new CheckBox(text, f, host_);
    QGridLayout* g = rows();
    g->addWidget(c, ++gridRow_, 1, 1, -1);
    gridCol_ = 2;
    checks_.push_back(c);
    return c;
}

QLabel* Form::text(std::string_view s) {
    auto* l = new QLabel(qs(s), host_);
    add(l);
    return l;
}

QSpinBox* Form::spin(std::string_view prompt, int lo, int hi, int value, std::string_view tip) {
    QGridLayout* g = rows();
    ++gridRow_;
    if (!prompt.empty())
        g->addWidget(new QLabel(qs(prompt), host_), gridRow_, 0);
    auto* s = new QSpinBox(host_);
    s->setRange(lo, hi);
    s->setValue(value);
    if (!tip.empty())
        s->setStatusTip(qs(tip));
    g->addWidget(s, gridRow_, 1, Qt::AlignLeft);
    gridCol_ = 2;
    return s;
}

QComboBox* Form::drop(std::string_view prompt, const std::vector<std::string>& items, int current) {
    QGridLayout* g = rows();
    ++gridRow_;
    if (!prompt.empty())
        g->addWidget(new QLabel(qs(prompt), host_), gridRow_, 0);
    auto* c = new QComboBox(host_);
    for (const std::string& i : items)
        c->addItem(qs(i));
    c->setCurrentIndex(current);
    g->addWidget(c, gridRow_, 1);
    gridCol_ = 2;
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

QTabWidget* Form::tabs() {
    endRows();
    tabs_ = new QTabWidget(host_);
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

void Form::storeAll() {
    for (Entry* e : entries_)
        e->store();
    for (CheckBox* c : checks_)
        c->store();
    for (auto& p : pages_)
        p->storeAll();
}

} // namespace tq::kit
