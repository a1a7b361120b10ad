/*
 * Mails a private copy of the caller's list, one job per line on a single worker. sendAll() picks
 * the unmarked lines, each job sends one of them, and its completion step marks the line and moves
 * the selection to it. The caller reads the outcome from mails() after waitWork(), as its own
 * queue is not changed.
 */
#include "notary/ui/mail_list_window.h"

#include "platform/ini.h"

#include <QPushButton>

#include <atomic>
#include <memory>

namespace tq {

namespace {
constexpr std::string_view kSent = "Отправлено";
}

MailListWindow::MailListWindow(cNotarius& n, const Queue<tqNotaryMail>& mails, QWidget* parent)
    : kit::Window("Отправка списком", parent), n_(n), mails_(mails) {
    // Read once: a change of recipients in the settings file takes effect when the window is
    // opened again.
    recipients_ = ini::getString(n_.mMailIniFile(), "Notarius", "Recipients", "");
    view_ = &list(mails_)
                 .column("SZSUBJECT", "Описание", "", 120)
                 .column("SZRESULT", "Результат", "", 50)
                 .column("SZBODY", "Тело", "", 100)
                 .column("SZFN", "Файл|Уведомления", "", 100)
                 .column("SZFNFULL", "Файл|Путь", "", 120)
                 .column("SZFNSIGN", "Файл|подпись", "", 100)
                 .column("SZFNFULLSIGN", "Файл|Путь", "", 120);
    text("Получатели: " + recipients_);
    text("\\data\\TQ_eMail_Notarius.ini");
    send_ = button("Отправить все по почте", [this] { sendAll(); }, "Послать все по почте (eMail) ");
    send_->setEnabled(!recipients_.empty());
    button("Выход", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
}

MailListWindow::~MailListWindow() {
    // The jobs use this object and its members, so it must not go away while one is queued or
    // running.
    workers_.waitAll();
}

void MailListWindow::sendAll() {
    if (recipients_.empty() || workers_.busy())
        return;
    if (!askYesNo("Внимание!", "Отправить все сообщения (" + std::to_string(mails_.records()) +
                                   ") по почте (email)?||Получатели:" + recipients_,
                  BtnNo))
        return;
    std::vector<std::size_t> lines;
    // Queue rows are numbered from 1, so the last one is records() itself.
    for (std::size_t i = 1; i <= mails_.records(); ++i)
        if (mails_[i].SZRESULT.view() != kSent)
            lines.push_back(i);
    if (lines.empty())
        return;
    // One job a line, in list order on the one worker: each sent line is marked as soon as it
    // is sent, and the first failure leaves the lines after it alone.
    auto failed = std::make_shared<std::atomic<bool>>(false);
    for (std::size_t i : lines) {
        // The job gets its own copy of the line and does not read mails_, which the completion
        // step changes.
        const tqNotaryMail m = mails_[i];
        workers_.run<int>(
            "Отправка по почте",
            [this, m, failed] {
                if (*failed)
                    return 1;
                const int rc = n_.mSendEMail(m.SZSUBJECT.view(), true, m.SZFNFULLSIGN.view(),
                                             m.SZFNSIGN.view(), m.SZFNFULL.view(), m.SZFN.view(),
                                             m.SZBODY.view());
                if (rc != 0)
                    *failed = true;
                return rc;
            },
            [this, i](int rc) {
                if (rc != 0 || !mails_.get(i))
                    return;
                mails_[i].SZRESULT = kSent;
                view_->refresh();
                view_->select(i);
            });
    }
}

void MailListWindow::waitWork() {
    workers_.waitAll();
}

} // namespace tq
