#include "net/ui/net_windows.h"

#include "net/bindings/ras.h"
#include "net/mail/mail_windows.h"
#include "net/mail/smtp.h"
#include "net/svk/ip_server.h"
#include "net/svk/svk.h"
#include "net/svk/svk_windows.h"
#include "net/ui/mail_error_window.h"
#include "net/ui/mail_window.h"
#include "net/ui/svk_connection_window.h"
#include "net/ui/svk_dial_window.h"
#include "net/ui/svk_digest_window.h"
#include "net/ui/svk_key_windows_qt.h"
#include "net/ui/svk_listen_window.h"
#include "net/ui/svk_md5_window.h"
#include "net/ui/svk_server_window.h"
#include "net/ui/svk_wininet_window.h"
#include "platform/ini.h"
#include "platform/ui/qt_ui.h"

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
        kit::runModal<MailErrorWindow>(rows);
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

// The windows of the transport-server client. Each returns when it closes; asked from
// another thread, it opens on the GUI thread and the caller waits.
class SvkWindowsQt final : public SvkWindows {
public:
    int md5TestWindow() override { return kit::runModal<SvkMd5Window>(); }
    int digestCheckWindow(cSVK& svk) override {
        std::string ini = svk.INIFILE.str(), secrets = svk.mSecretsFile();
        std::string list = ini::getString(ini, "SVK", "Test_ListFile", "d:\\temp.xml");
        return kit::runModal<SvkDigestWindow>(ini, secrets, list, [this] { md5TestWindow(); });
    }
    int winInetTestWindow(cSVK& svk) override {
        if (!svk.PCWININET)
            return 0;
        gWinInetParam start;
        std::string ini = svk.INIFILE.str();
        start.SZSERVERNAME = ini::getString(ini, "SVK_TestWinInet", "ServerName", "");
        start.SSERVERPORT =
            static_cast<uint16_t>(ini::getInt(ini, "SVK_TestWinInet", "ServerPort", 80));
        start.SZUSERNAME = ini::getString(ini, "SVK_TestWinInet", "UserName", "");
        start.SZUSERPASSWORD =
            ini::getString(svk.mSecretsFile(), "SVK_TestWinInet", "UserPassword", "");
        return kit::runModal<SvkWinInetWindow>(*svk.PCWININET, start);
    }
    int connectionWindow(gConnection& rec, int32_t mode,
                         const std::vector<std::string>& interfaces) override {
        return kit::runModal<SvkConnectionWindow>(rec, mode, interfaces);
    }

    // The server's threads only queue their reports; the windows live on the GUI thread.
    void serverConnectionOpened(cSVK& svk, uint16_t port, const gSVKTCPServer& c) override {
        // The window may outlive the client: it keeps the server's address and asks through
        // the check that the server still lives.
        const cIPServer* server = svk.PCIPSERVER.get();
        later([this, server, port, c] {
            intptr_t socket = c.SSOCKET;
            auto* w = new SvkServerWindow(
                c, [server, port, socket] { cIPServer::mCloseConnectionOf(server, port, socket); });
            w->setAttribute(Qt::WA_DeleteOnClose);
            servers_[socket] = w;
            // A child of the frame like every window, brought to the front.
            kit::showWindow(w);
        });
    }
    void serverTraffic(intptr_t socket, const qTCPData& block) override {
        later([this, socket, block] {
            auto it = servers_.find(socket);
            if (it != servers_.end() && it->second)
                it->second->addBlock(block);
        });
    }
    void serverConnectionClosed(intptr_t socket) override {
        later([this, socket] {
            auto it = servers_.find(socket);
            if (it == servers_.end())
                return;
            if (it->second)
                it->second->connectionEnded();
            servers_.erase(it);
        });
    }

    void serverPortOpened(const cIPServer* server, uint16_t port, std::string_view desc) override {
        later([this, server, port, d = std::string(desc)] {
            auto* w = new SvkListenWindow(server, port, d);
            w->setAttribute(Qt::WA_DeleteOnClose);
            ports_[{server, port}] = w;
            kit::showWindow(w);
        });
    }
    void serverPortClosed(const cIPServer* server, uint16_t port) override {
        later([this, server, port] {
            auto it = ports_.find({server, port});
            if (it == ports_.end())
                return;
            if (it->second)
                it->second->portEnded();
            ports_.erase(it);
        });
    }

private:
    static void later(std::function<void()> fn) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn),
                                  Qt::QueuedConnection);
    }
    std::map<intptr_t, QPointer<SvkServerWindow>> servers_; // GUI thread only
    std::map<std::pair<const cIPServer*, uint16_t>, QPointer<SvkListenWindow>> ports_;
};

void setupNetWindows() {
    static MailWindowsQt mail;
    kit::bindUntilQuit(mail, MailWindows::bound, MailWindows::bind);
    static SvkWindowsQt svk;
    kit::bindUntilQuit(svk, SvkWindows::bound, SvkWindows::bind);
    // A dial runs on a worker: its window opens on the GUI thread and follows its state.
    cRAS::setDialWindow([](std::shared_ptr<gDialState> state) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [state] {
                auto* w = new SvkDialWindow(state);
                w->setAttribute(Qt::WA_DeleteOnClose);
                w->show();
            },
            Qt::QueuedConnection);
    });
    static SvkKeyWindowsQt keys;
    kit::bindUntilQuit(keys, SvkKeyWindows::bound, SvkKeyWindows::bind);
    static const char dialKey = 0;
    kit::atQuit(&dialKey, [] { cRAS::setDialWindow(nullptr); });
}

} // namespace tq
