// The mail step queue: what each step of qSMTP sends.
#include "net/mail/smtp.h"

#include <cstdlib>
#include <cstring>

namespace tq {

const SmtpStep* cSMTP::current() const {
    return PQSMTP ? PQSMTP->get(static_cast<std::size_t>(INDEX)) : nullptr;
}

void cSMTP::sendClosingHeader() {
    if (SUBHEADER)
        return;
    SUBHEADER = 1;
    const char* line = "X-Mailer: PostVard(2.0.1) 12.02.2014\r\n\r\n";
    sendData(line, std::strlen(line), false); // the step's own block follows at once
}

void cSMTP::MailNextStep() {
    if (!PQSMTP || !PWINDOW)
        return;
    INDEX += 1;
    SmtpStep* s = PQSMTP->get(static_cast<std::size_t>(INDEX));
    if (!s) {
        endRun();
        return;
    }
    auto data = [&](const std::string& text) { sendData(text.data(), text.size()); };
    switch (s->ID) {
    case Connect:
        F_ISPOP3 = 0;
        WAITINGDATA = 0;
        tlsMode_ = LSMTPTLS;
        login_ = s->GCONNECT.LOGIN.str();
        password_ = s->GCONNECT.PASSWORD.str();
        MailConnectionUp(s->GCONNECT.SERVER.str(), s->GCONNECT.PORT);
        return;
    case Helo: {
        std::string name(s->STR.view().substr(0, s->STR.view().find('@')));
        heloName_ = name.empty() ? "localhost" : name; // a greeting without a name is refused
        capStartTls_ = capAuthPlain_ = capAuthLogin_ = cap8Bit_ = false;
        setStatus(5);
        phase_ = Phase::Ehlo;
        sendCommand("EHLO " + heloName_ + "\r\n");
        return;
    }
    case MailFrom:
        setStatus(7);
        sendCommand("Mail From:<" + s->STR.str() + ">" + (cap8Bit_ ? " BODY=8BITMIME" : "") +
                    "\r\n");
        return;
    case RcptTo:
        setStatus(9);
        sendCommand("Rcpt to:<" + s->STR.str() + ">\r\n");
        return;
    case Data:
        SUBHEADER = 0;
        lineStart_ = true;
        setStatus(11);
        sendCommand("Data \r\n");
        return;
    case HdrFrom:
        data("From: " + s->STR.str() + "\r\n");
        return;
    case HdrTo:
        data("To: " + s->STR.str() + "\r\n");
        return;
    case HdrSubject:
        data("Subject: " + s->STR.str() + "\r\n");
        return;
    case HdrLine:
        data(s->STR.str() + "\r\n");
        return;
    case TextLine:
        sendClosingHeader();
        data(s->STR.str() + "\r\n");
        return;
    case BodyFromBuff: {
        sendClosingHeader();
        std::free(PTR2FREE);
        PTR2FREE = nullptr;
        const char* block = s->GBODYFROMBUFF.PTR;
        std::size_t size = static_cast<std::size_t>(std::max(0, s->GBODYFROMBUFF.SIZE));
        if (s->GBODYFROMBUFF.ISFREE == 1) {
            PTR2FREE = s->GBODYFROMBUFF.PTR; // the run owns the block from here on
            s->GBODYFROMBUFF.PTR = nullptr;
        }
        if (block)
            sendData(block, size);
        else
            PWINDOW->setTimer(1);
        return;
    }
    case EndMail:
        setStatus(14);
        sendCommand("\r\n.\r\n");
        return;
    case Quit:
        std::free(PTR2FREE);
        std::free(PTR2FREE1);
        PTR2FREE = PTR2FREE1 = nullptr;
        setStatus(18);
        sendCommand("Quit \r\n");
        return;
    case PopAuthen:
        WAITINGDATA = 0;
        if (MAILCONNECTSTATUS != 0 && MAILCONNECTSTATUS != 20) {
            mAddError(INDEX, kUnexpectedPop3, "Unexpected POP3 Authen command");
            return;
        }
        F_ISPOP3 = 1;
        stlsTried_ = false;
        tlsMode_ = LPOP3TLS;
        login_ = s->GPOPAUTHEN.LOGIN.str();
        password_ = s->GPOPAUTHEN.PASSWORD.str();
        setStatus(100);
        MailConnectionUp(s->GPOPAUTHEN.SERVER.str(), s->GPOPAUTHEN.PORT);
        return;
    default:
        PWINDOW->setTimer(1); // nothing to send: on with the next step
        return;
    }
}

} // namespace tq
