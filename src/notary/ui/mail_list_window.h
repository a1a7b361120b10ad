// The window "Отправка списком" of the signed notifications: one mail per notification with
// its signature, sent in list order on the window's worker; a sent line is marked
// "Отправлено" and a second press sends only the lines not marked.
#pragma once

#include "notary/notarius.h"
#include "platform/ui/kit.h"
#include "platform/ui/workers.h"

class QPushButton;

namespace tq {

class MailListWindow : public kit::Window {
public:
    MailListWindow(cNotarius& n, const Queue<tqNotaryMail>& mails, QWidget* parent = nullptr);
    ~MailListWindow() override;

    // "Отправить все по почте": after the question, every line not marked yet.
    void sendAll();
    void waitWork();
    Queue<tqNotaryMail>& mails() { return mails_; }
    QPushButton* sendButton() const { return send_; }

private:
    cNotarius& n_;
    Queue<tqNotaryMail> mails_;
    kit::ListView* view_ = nullptr;
    QPushButton* send_ = nullptr;
    std::string recipients_;
    kit::Workers workers_{1};
};

} // namespace tq
