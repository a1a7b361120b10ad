#include "net/ui/net_windows.h"

#include "net/mail/mail_windows.h"
#include "net/mail/smtp.h"
#include "net/ui/mail_error_window.h"
#include "net/ui/mail_window.h"
#include "net/ui/svk_key_windows_qt.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QPointer>

#include <future>
#include <map>

namespace tq {

namespace {

// The run reports on its own thread. Opening, keeping and closing the window wait for the
// GUI thread; status and trace lines go over as copies, queued in order behind them, so the
// run never waits for the screen. The windows of the runs in progress are known by their
// cSMTP and touched on the GUI thread only.
class MailWindowsQt final : public MailWindows {
public:
    void mailWindowOpened(cSMTP& smtp) override {
        uint32_t flags = smtp.P_FLAG;
        if (flags & 2)
            return; // a hidden window: nothing on screen, errors are still recorded
        kit::onGuiThread([&] {
            auto* w = new MailWindow(&smtp, flags);
            w->setAttribute(Qt::WA_DeleteOnClose);
            open_[&smtp] = w;
            w->show();
        });
    }
    void mailStatusChanged(const cSMTP& smtp) override {
        if (smtp.P_FLAG & 2)
            return;
        later(smtp,
              [line = smtp.MAILCONNECTSTATUSSTR.str()](MailWindow* w) { w->setStatus(line); });
    }
    void mailTraceAdded(const cSMTP& smtp) override {
        if ((smtp.P_FLAG & 3) || smtp.PQMAILTRACE.empty())
            return;
        later(smtp, [row = smtp.PQMAILTRACE[smtp.PQMAILTRACE.records()]](MailWindow* w) {
            w->addTrace(row);
        });
    }
    void mailWindowKeptOpen(cSMTP& smtp) override {
        if (smtp.P_FLAG & 2)
            return;
        if (kit::isGuiThread()) {
            QEventLoop loop;
            bool kept = keep(smtp, [&loop] { loop.quit(); });
            if (kept)
                loop.exec();
            return;
        }
        auto done = std::make_shared<std::promise<void>>();
        std::future<void> closed = done->get_future();
        bool kept = false;
        kit::onGuiThread([&] { kept = keep(smtp, [done] { done->set_value(); }); });
        if (kept)
            closed.wait();
    }
    void mailWindowClosed(cSMTP& smtp) override {
        if (smtp.P_FLAG & 2)
            return;
        kit::onGuiThread([&] {
            auto it = open_.find(&smtp);
            if (it == open_.end())
                return;
            QPointer<MailWindow> w = it->second;
            open_.erase(it);
            if (w) {
                w->detach();
                w->close();
            }
        });
    }
    void mailErrorWindow(const Queue<ErrorReportRow>& rows) override {
        kit::onGuiThread([&] {
            MailErrorWindow w(rows);
            w.run();
        });
    }

private:
    // Runs `fn` on the run's window on the GUI thread, after what was asked before.
    template <class F> void later(const cSMTP& smtp, F fn) {
        const cSMTP* key = &smtp;
        QMetaObject::invokeMethod(
            qApp,
            [this, key, fn = std::move(fn)] {
                auto it = open_.find(key);
                if (it != open_.end() && it->second)
                    fn(it->second);
            },
            Qt::QueuedConnection);
    }
    // GUI thread: the window stays with "Закрыть"; false when it is gone already.
    bool keep(cSMTP& smtp, std::function<void()> closed) {
        auto it = open_.find(&smtp);
        if (it == open_.end() || !it->second)
            return false;
        it->second->keepOpen(std::move(closed));
        return true;
    }

    std::map<const cSMTP*, QPointer<MailWindow>> open_;
};

} // namespace

void setupNetWindows() {
    static MailWindowsQt mail;
    cSMTP::setMailWindows(&mail);
    static SvkKeyWindowsQt keys;
    setSvkKeyWindows(&keys);
    // Windows need the application: when it goes, mail runs go back to showing none.
    static const bool once = (qAddPostRoutine([] {
                                  if (cSMTP::mailWindows() == &mail)
                                      cSMTP::setMailWindows(nullptr);
                                  if (svkKeyWindows() == &keys)
                                      setSvkKeyWindows(nullptr);
                              }),
                              true);
    (void)once;
}

} // namespace tq
