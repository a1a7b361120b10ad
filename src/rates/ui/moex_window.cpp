/*
 * Shows an exchange-rate object on tabs and starts its runs from a button or a minute timer. A run
 * goes to the object's worker with running_ raised, and its end is posted back to the
 * application's thread, where runEnded lowers the flag and refresh copies the object's queues into
 * the window's own. Button and tick handlers return early while running_ is set, so that they
 * leave the object alone during a run.
 */
#include "rates/ui/moex_window.h"

#include "platform/field_checks.h"
#include "platform/ui/qt_text.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>

namespace tq {

namespace {

// One minute, the unit in which TIMERMIN is entered and COUNTDOWN is shown.
constexpr int kTickMs = 60000;

// Serves both trade lists and the rates log, since all three hold gMOEXTrade; each field name
// doubles as its heading.
void tradeColumns(kit::ListView& l) {
    for (const char* f : {"TRADENO", "TRADETIME", "BOARDID", "SECID", "PRICE", "QUANTITY", "VALUE",
                          "PERIOD", "TRADETIME_GRP", "SYSTIME", "BUYSELL", "DECIMALS"})
        l.column(f, f, "", 50);
}

} // namespace

MoexWindow::MoexWindow(const std::string& iniFile, QWidget* parent)
    : kit::Window("Курсы валют MOEX", parent), m_(std::make_unique<cMOEX>()) {
    setObjectName(qs("cMOEX.mMOEX"));
    m_->SZINIFILE = iniFile;
    m_->mInit();
    m_->mOpen();

    tabs_ = tabs();
    kit::Form& log = tab("Лог");
    log.button("Пуск", [this] { startClicked(); });
    log.button("Стоп", [this] { stopClicked(); });
    eventList_ = &log.list(events_)
                      .column("LDATE", "Дата", "@d6.", 52)
                      .column("LTIME", "Время", "@t4.", 44)
                      .column("SZSTR", "Код операции", "", 300);
    // The order of creation fixes the tab numbers: log 0, currencies 1 and 2, rates log 3. The
    // caption calls in refresh rely on it.
    for (int i = 0; i < 2; ++i) {
        kit::Form& t = tab(m_->CUR[i].code);
        lastNo_[i] = t.text("");
        tradeList_[i] = &t.list(trades_[i]);
        tradeColumns(*tradeList_[i]);
    }
    kit::Form& rates = tab("Курсы расчитанные (лог)");
    rates.button("Excel", [this] { excelClicked(); });
    logList_ = &rates.list(log_);
    tradeColumns(*logList_);
    kit::Form& s = tab("Настройки");
    s.entry("Таймер (мин)", kit::field(m_->SET, "TIMERMIN"), "@n3");
    s.entry("Корень пути", kit::field(m_->SET, "PATHROOT"));
    s.entry("URL USD", kit::field(m_->SET, "URLUSD"));
    periods_[0][0] = s.entry("Время запросов", kit::field(m_->SET, "USDFROM"));
    periods_[0][1] = s.entry("-", kit::field(m_->SET, "USDTO"));
    s.entry("URL EUR", kit::field(m_->SET, "URLEUR"));
    periods_[1][0] = s.entry("Время запросов", kit::field(m_->SET, "EURFROM"));
    periods_[1][1] = s.entry("-", kit::field(m_->SET, "EURTO"));
    // Both currencies use the same labels, so the object names are what tells the four period
    // fields apart.
    periods_[0][0]->setObjectName(qs("USDFROM"));
    periods_[0][1]->setObjectName(qs("USDTO"));
    periods_[1][0]->setObjectName(qs("EURFROM"));
    periods_[1][1]->setObjectName(qs("EURTO"));
    s.entry("Login", kit::field(m_->SET, "LOGIN"));
    s.entry("Pass", kit::field(m_->SET, "PASS"))->setEchoMode(QLineEdit::Password);
    s.entry("Файл с курсами", kit::field(m_->SET, "FILEOUT"));
    s.button("Сохранить", [this] { saveClicked(); });
    // Taken before the first refresh, while captions carry no counts; otherwise each refresh would
    // append another count to the last.
    for (int i = 0; i < tabs_->count(); ++i)
        captions_ << tabs_->tabText(i);
    left_ = text("");
    button("Выход", [this] { close(); });
    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
    timer_.setInterval(kTickMs);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
    refresh();
}

// The timer stops first so that no tick starts a new run, and the worker is waited for before the
// object it uses is killed.
MoexWindow::~MoexWindow() {
    timer_.stop();
    m_->mWait();
    m_->mKill();
}

void MoexWindow::startClicked() {
    if (running_)
        return;
    if (m_->mStart())
        runNow();
    else
        refresh();
}

void MoexWindow::stopClicked() {
    if (running_)
        return;
    m_->mStop();
    timer_.stop();
    refresh();
}

void MoexWindow::saveClicked() {
    if (running_) {
        message(fromQs(windowTitle()), "Идет загрузка курсов: настройки можно сохранить после нее.",
                Icon::Warning);
        return;
    }
    // A period is hh:mm-hh:mm with its start first: downloads run only inside it.
    for (int c = 0; c < 2; ++c) {
        const std::string from = fromQs(periods_[c][0]->text()), to = fromQs(periods_[c][1]->text());
        // Two empty fields mean no period; a half-filled pair still goes to the check, as "10:00-"
        // for example.
        if (from.empty() && to.empty())
            continue;
        std::string wrong = checks::period(c == 0 ? "Время запросов USD" : "Время запросов EUR",
                                           from + "-" + to);
        if (!wrong.empty()) {
            periods_[c][0]->refuseWith(wrong);
            return;
        }
    }
    // Reached only when both periods pass, so a refused one leaves the stored settings as they
    // were.
    if (!storeAll())
        return;
    if (!m_->mSaveSettings())
        return;
    loadAll();
    refresh();
}

void MoexWindow::excelClicked() {
    if (running_) {
        message(fromQs(windowTitle()), "Идет загрузка курсов: выгрузка возможна после нее.",
                Icon::Warning);
        return;
    }
    m_->mExportLog(0);
}

void MoexWindow::tick() {
    if (running_)
        return;
    if (m_->mTick())
        runNow();
    else
        refresh();
}

void MoexWindow::runNow() {
    running_ = true;
    timer_.stop();
    left_->setText(qs("Загрузка..."));
    // The window may be gone when the posted call arrives. The pointer is tested there, on the
    // thread that destroys windows, not on the worker.
    QPointer<MoexWindow> self(this);
    m_->mRunAsync([self] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self] {
                if (self)
                    self->runEnded();
            },
            Qt::QueuedConnection);
    });
}

// Both the posted call and waitRun come here; the flag makes the second arrival do nothing.
void MoexWindow::runEnded() {
    if (!running_)
        return;
    running_ = false;
    if (m_->TIMERON)
        timer_.start();
    else
        timer_.stop();
    refresh();
}

void MoexWindow::waitRun() {
    m_->mWait();
    // Delivers the posted end of the run; the direct call after it covers the case where it has
    // not arrived.
    QCoreApplication::processEvents();
    runEnded();
}

// Call only with no run on, because it reads the queues the worker fills.
void MoexWindow::refresh() {
    events_ = m_->QEVENTS;
    log_ = m_->QRATESLOG;
    for (int i = 0; i < 2; ++i) {
        trades_[i] = m_->CUR[i].trades;
        lastNo_[i]->setText(qs(std::to_string(m_->CUR[i].lastTradeNo)));
        tradeList_[i]->refresh();
    }
    eventList_->refresh();
    // The record count used as the row number selects the newest event.
    if (!events_.empty())
        eventList_->select(events_.records());
    logList_->refresh();
    auto caption = [&](int tab, std::size_t n) {
        tabs_->setTabText(tab, n ? captions_[tab] + qs(" (" + std::to_string(n) + ")")
                                 : captions_[tab]);
    };
    caption(1, trades_[0].records());
    caption(2, trades_[1].records());
    caption(3, log_.records());
    left_->setText(m_->TIMERON ? qs("До запуска (мин): " + std::to_string(m_->COUNTDOWN))
                               : qs("Таймер не запущен"));
}

} // namespace tq
