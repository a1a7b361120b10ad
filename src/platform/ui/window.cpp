#include "platform/ui/window.h"

#include "platform/ui/fit_columns.h"

#include "platform/ui/qt_text.h"
#include "platform/ui/qt_ui.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QVBoxLayout>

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
    showWindow(this);
}

} // namespace tq::kit
