/*
 * Runs a test HTTP request through a cWinInet and follows its trace. runClicked copies the form
 * into a parameter record and starts the worker thread. Each trace report is queued to the GUI
 * thread, where refreshTrace copies the trace into shown_, the queue behind the list and showLine.
 */
#include "net/ui/svk_wininet_window.h"

#include <QCoreApplication>
#include <QFont>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

namespace tq {

SvkWinInetWindow::SvkWinInetWindow(cWinInet& inet, const gWinInetParam& start, QWidget* parent)
    : kit::Window("Проверка WinInet", parent), inet_(inet) {
    v_.AGENT = "ZN agent";
    v_.PORT = 80;
    v_.REQUEST = "/KbrInterface/System/Version.aspx";
    v_.SERVER = start.SZSERVERNAME;
    // A port of 0 counts as not set and leaves the default 80.
    if (start.SSERVERPORT)
        v_.PORT = start.SSERVERPORT;
    v_.USER = start.SZUSERNAME;
    v_.PASS = start.SZUSERPASSWORD;
    entry("Agent", kit::field(v_, "Agent"));
    entry("ServerName", kit::field(v_, "SERVER"));
    entry("ServerPort", kit::field(v_, "PORT"));
    entry("UserName", kit::field(v_, "USER"));
    entry("UserPassword", kit::field(v_, "PASS"))->setEchoMode(QLineEdit::Password);
    entry("Request", kit::field(v_, "Request"));
    button("Run", [this] { runClicked(); });
    list_ = &list(shown_)
                 .column("LDATE", "Дата", "@d6.", 44)
                 .column("LTIME", "Время", "@t4", 40)
                 .column("LERROR", "Ошибка", "", 30)
                 .column("SZDESC", "Описание", "", 300)
                 .onSelect([this](std::size_t pos) { showLine(pos); });
    QFont courier(u"Courier New"_qs);
    courier.setStyleHint(QFont::TypeWriter);
    list_->setFont(courier);
    line_ = new QPlainTextEdit(this);
    line_->setReadOnly(true);
    add(line_);
    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
    loadAll();
    // The worker reports each line; the list follows on the GUI thread.
    QPointer<SvkWinInetWindow> self(this);
    inet_.onTrace = [self] {
        // The application object is the call's target because it outlives the window. A call still
        // queued when the window is gone finds `self` null and does nothing.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self] {
                if (self)
                    self->refreshTrace();
            },
            Qt::QueuedConnection);
    };
}

SvkWinInetWindow::~SvkWinInetWindow() {
    // The worker may still be calling onTrace, so it has to finish before the handler is removed.
    inet_.mWait();
    inet_.onTrace = nullptr;
}

void SvkWinInetWindow::runClicked() {
    if (!storeAll())
        return;
    gWinInetParam p;
    p.SZAGENT = v_.AGENT;
    p.SZSERVERNAME = v_.SERVER;
    p.SSERVERPORT = static_cast<uint16_t>(v_.PORT);
    p.SZUSERNAME = v_.USER;
    p.SZUSERPASSWORD = v_.PASS;
    p.SZREQUEST = v_.REQUEST;
    p.SZMETHOD = "GET";
    inet_.mRunThread(p);
}

void SvkWinInetWindow::refreshTrace() {
    // Takes the whole trace each time, so several queued refreshes simply end at the latest state.
    shown_ = inet_.trace();
    list_->refresh();
}

void SvkWinInetWindow::showLine(std::size_t pos) {
    const gWinInetTrace* t = shown_.get(pos);
    // A position without a row clears the text, so no stale line stays on view.
    line_->setPlainText(t ? qs(t->SZDESC.view()) : QString());
}

QString SvkWinInetWindow::lineText() const {
    return line_->toPlainText();
}

} // namespace tq
