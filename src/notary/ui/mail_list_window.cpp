#include "notary/ui/mail_list_window.h"

#include "platform/ini.h"

#include <QPushButton>

namespace tq {

namespace {
constexpr std::string_view kSent = "Отправлено";
}

MailListWindow::MailListWindow(cNotarius& n, const Queue<tqNotaryMail>& mails, QWidget* parent)
    : kit::Window("Отправка списком", parent), n_(n), mails_(mails) {
    recipients_ = ini::getString(n_.mMailIniFile(), "Notarius", "Recipients", "");
    view_ = &list(mails_)
                 .column("SZSUBJECT", "Описание", "", 120)
                 .column("SZRESULT", "Результат", "", 50)
                 .column("SZBODY", "Тело", "", 100)
                 .column("SZFN", "Файл Уведомления", "", 100)
                 .column("SZFNFULL", "Путь", "", 120)
                 .column("SZFNSIGN", "подпись", "", 100)
                 .column("SZFNFULLSIGN", "Путь", "", 120);
    text("Получатели: " + recipients_);
    text("\\data\\TQ_eMail_Notarius.ini");
    send_ = button("Отправить все по почте", [this] { sendAll(); }, "Послать все по почте (eMail) ");
    send_->setEnabled(!recipients_.empty());
    button("Выход", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
}

MailListWindow::~MailListWindow() {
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
    for (std::size_t i = 1; i <= mails_.records(); ++i)
        if (mails_[i].SZRESULT.view() != kSent)
            lines.push_back(i);
    if (lines.empty())
        return;
    view_->select(lines.front());
    const Queue<tqNotaryMail> copy = mails_;
    workers_.run<std::size_t>(
        "Отправка по почте",
        [this, lines, copy] {
            std::size_t sent = 0;
            for (std::size_t i : lines) {
                const tqNotaryMail& m = copy[i];
                if (n_.mSendEMail(m.SZSUBJECT.view(), true, m.SZFNFULLSIGN.view(), m.SZFNSIGN.view(),
                                  m.SZFNFULL.view(), m.SZFN.view(), m.SZBODY.view()) != 0)
                    break;
                ++sent;
            }
            return sent;
        },
        [this, lines](std::size_t sent) {
            for (std::size_t k = 0; k < sent && k < lines.size(); ++k)
                if (mails_.get(lines[k]))
                    mails_[lines[k]].SZRESULT = kSent;
            view_->refresh();
            if (sent < lines.size() && mails_.get(lines[sent]))
                view_->select(lines[sent]);
        });
}

void MailListWindow::waitWork() {
    workers_.waitAll();
}

} // namespace tq
