#include "platform/ui/form.h"

#include "platform/picture.h"
#include "platform/qt_text.h"
#include "platform/ui/qt_ui.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tq::kit {

// ---- Fields ----------------------------------------------------------------------------------

std::string FieldRef::picture() const {
    const FlatField* f = desc ? desc->at(index) : nullptr;
    return f ? f->f->pic : std::string();
}

int FieldRef::textCapacity() const {
    const FlatField* f = desc ? desc->at(index) : nullptr;
    if (!f)
        return 0;
    switch (f->f->kind) {
    case Kind::CString:
    case Kind::PString:
        return static_cast<int>(f->f->size) - 1;
    case Kind::String:
        return static_cast<int>(f->f->size);
    default:
        return 0;
    }
}

Entry::Entry(FieldRef f, std::string picture, QWidget* parent)
    : QLineEdit(parent), ref_(f), picture_(picture.empty() ? f.picture() : std::move(picture)) {
    if (int cap = ref_.textCapacity(); cap > 0 && pictureKind(picture_) != 'n')
        setMaxLength(cap);
    if (pictureIsNumeric(picture_))
        setAlignment(Qt::AlignRight);
    connect(this, &QLineEdit::editingFinished, this, &Entry::store);
    load();
}

void Entry::load() {
    std::string v = ref_.get();
    if (!picture_.empty()) {
        v = formatPicture(picture_, v);
        // Entries show numbers without their padding.
        std::size_t b = v.find_first_not_of(' ');
        v = b == std::string::npos ? std::string() : v.substr(b);
    }
    setText(qs(v));
    setModified(false);
}

void Entry::store() {
    std::string t = fromQs(text());
    ref_.set(picture_.empty() ? t : deformatPicture(picture_, t));
}

CheckBox::CheckBox(std::string_view text, FieldRef f, QWidget* parent)
    : QCheckBox(qs(text), parent), ref_(f) {
    connect(this, &QCheckBox::toggled, this, [this] { store(); });
    load();
}

void CheckBox::load() {
    QSignalBlocker b(this);
    setChecked(std::atoi(ref_.get().c_str()) != 0);
}

void CheckBox::store() {
    ref_.set(isChecked() ? "1" : "0");
}

// ---- Form ------------------------------------------------------------------------------------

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

// ---- Window ----------------------------------------------------------------------------------

Window::Window(std::string_view title, QWidget* parent)
    : QDialog(parent, Qt::Window), Form(new QWidget(this)), outer_(new QVBoxLayout(this)) {
    setWindowTitle(qs(title));
    outer_->setContentsMargins(0, 0, 0, 0);
    outer_->setSpacing(0);
    outer_->addWidget(host_, 1);
    setSizeGripEnabled(true);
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
    showWindow(this);
}

} // namespace tq::kit
