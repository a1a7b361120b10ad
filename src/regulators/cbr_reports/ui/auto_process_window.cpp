/*
 * Shows the automatic processing as a live event list and starts its passes by hand, at opening or
 * from a one-second timer. A pass runs on a worker thread, and its events come back through the
 * GUI event queue. The running flag lets one pass run at a time and keeps the window from changing
 * the process meanwhile.
 */
#include "regulators/cbr_reports/ui/auto_process_window.h"

#include "platform/picture.h"
#include "platform/ui/popup.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QShortcut>
#include <QSpinBox>
#include <QTimer>

namespace tq::modules::cbr_reports {

AutoProcessWindow::AutoProcessWindow(cAutoProcess& p, QWidget* parent)
    : kit::Window("Авто", parent), p_(p) {
    kit::Form& page = tab("Список");
    list_ = &page.list(shown_)
                 .column("DDATE", "Дата", "@d05.", 40)
                 .column("TTIME", "Время", "@t4.", 44)
                 .column("SZSTR", "Событие", "", 400);
    // "Просмотр файла" is offered but stays disabled.
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu m(this);
        m.addAction(qs("Просмотр файла"))->setEnabled(false);
        m.exec(list_->mapToGlobal(at));
    });
    auto* test = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_T), list_);
    test->setContext(Qt::WidgetShortcut);
    QObject::connect(test, &QShortcut::activated, this, [this] {
        if (!running_)
            p_.testReceiptCommand();
    });
    button(
        "Прогон", [this] { runPass(); }, "Запуск вручную");
    interval_ = spin("Таймер (секунд)", 1, 86400, p_.interval);
    // A change made during a pass is not written to the process, which the worker is using;
    // runPass takes the box's value when the next pass starts.
    QObject::connect(interval_, &QSpinBox::valueChanged, this, [this](int v) {
        if (!running_)
            p_.interval = v;
    });
    last_ = text("Предыдущий прогон:");
    button("Выход", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
    // Event lines come from the worker; the list takes them on the GUI thread.
    p_.onEvent = [this](const tqAutoEvent& e) {
        // The event is captured by value, because the call runs later, when the worker's reference
        // may be gone.
        QMetaObject::invokeMethod(
            this,
            [this, e] {
                shown_.add(e);
                list_->refresh();
                list_->select(shown_.records());
            },
            Qt::QueuedConnection);
    };
    // Events from before the window opened never went through the callback, so they are copied
    // here.
    for (const tqAutoEvent& e : p_.events)
        shown_.add(e);
    list_->refresh();
    timer_ = new QTimer(this);
    QObject::connect(timer_, &QTimer::timeout, this, [this] { timerTick(); });
    timer_->start(1000);
    // Deferred to the event loop, so the constructor finishes before the first pass starts.
    QTimer::singleShot(0, this, [this] { runPass(); });
}

// The order matters: no new pass can start, the running one ends, and only then is the callback
// that captures this window removed.
AutoProcessWindow::~AutoProcessWindow() {
    timer_->stop();
    workers_.waitAll();
    p_.onEvent = nullptr;
}

void AutoProcessWindow::runPass() {
    if (running_)
        return;
    running_ = true;
    p_.interval = interval_->value();
    workers_.run<int>(
        "Авто",
        [this] {
            p_.pass();
            return 0;
        },
        [this](int) {
            // Until this completion handler runs, further calls of runPass return at once.
            running_ = false;
            last_->setText(qs("Предыдущий прогон: " + dateText(p_.lastPass, "@t4")));
        });
}

void AutoProcessWindow::timerTick() {
    if (!running_ && p_.due())
        runPass();
}

// Waiting alone leaves queued event lines undelivered; processEvents hands them to the list.
void AutoProcessWindow::waitIdle() {
    workers_.waitAll();
    QCoreApplication::processEvents();
}

} // namespace tq::modules::cbr_reports
