// cNotarius: the e-mail of one notification with its detached signature.
#include "notary/notarius.h"

#include "net/mail/smtp.h"
#include "platform/ini.h"
#include "platform/ui_port.h"

#include <cstdlib>
#include <memory>

namespace tq {

namespace {

constexpr const char* kMailSection = "Notarius";

// A header value from settings or a computed name: no line breaks, no control characters.
std::string headerValue(std::string_view s) {
    std::string r;
    for (char c : s)
        r += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : c;
    return r;
}

} // namespace

int cNotarius::mSendEMail(std::string_view subject, bool noQuestion, std::string_view sigPath,
                          std::string_view sigName, std::string_view filePath,
                          std::string_view fileName, std::string_view body) {
    mInit();
    const std::string f = mMailIniFile();
    auto get = [&](const char* key, const char* def) { return ini::getString(f, kMailSection, key, def); };
    auto num = [&](const char* key, int def) {
        return static_cast<int32_t>(std::strtol(get(key, std::to_string(def).c_str()).c_str(),
                                                nullptr, 10));
    };
    const std::string from = get("From", "");
    if (from.empty()) {
        message("Отправка по почте",
                "Не задан отправитель (From) в настройках почты: письмо не отправлено.|Файл: " + f +
                    "|Раздел: Notarius",
                Icon::Warning);
        return -5;
    }
    auto m = std::make_unique<gSendMail>();
    m->SZFROM = headerValue(from);
    m->FSMTPFEEDBACK = num("SMTPFeedBack", 1);
    m->FSTOPONEXIT = num("StopOnExit", 0);
    m->FHIDETRACE = num("HideTrace", 1);
    m->FAUTH = num("Auth", 1);
    m->SZPOP3SERVER = get("POP3Server", "");
    m->SZPOP3PORT = num("POP3Port", 110);
    m->SZUSER = get("Login", "");
    // The password lives in the secrets file; a plain value an earlier version left in the
    // mail settings moves there on this first read.
    const std::string secrets = mSecretsFile();
    if (std::string plain = get("Pass", ""); !plain.empty()) {
        if (ini::putString(secrets, kMailSection, "eMailPass", plain).ok()) {
            mOwnerOnly(secrets);
            (void)ini::putString(f, kMailSection, "Pass", "");
        }
    }
    m->SZPASS = ini::getString(secrets, kMailSection, "eMailPass", "");
    m->SZSMTPSERVER = get("SMTPServer", "");
    m->SZSMTPPORT = num("SMTPPort", 25);
    const std::string recipients = headerValue(get("Recipients", ""));
    m->SZRECIPIENTS = recipients;
    m->SZSUBJECT = headerValue(subject);
    m->SZBODY = std::string(body) + "\r\nСписок получателей: " + recipients + "\r\n";
    m->FATTACHFROMFILE = 1;
    m->SZATTACHFN_FULL = filePath;
    m->SZATTACHFN = headerValue(fileName);
    m->SZFILETYPE = "text/xml";
    m->LCOUNTEXTFILES = 1;
    gMailAttachment& sig = m->GEXTFILES[0];
    sig.FATTACHFROMFILE = 1;
    sig.SZATTACHFN_FULL = sigPath;
    sig.SZATTACHFN = headerValue(sigName);
    sig.SZFILETYPE = "application/pkcs7-signature";
    if (!noQuestion &&
        !askYesNo("Внимание!", "Отправить EMail?|Уведомление: " + std::string(fileName) +
                                   "|подпись:" + std::string(sigName) +
                                   "||Получатели:" + recipients, BtnNo))
        return -1;
    cSMTP smtp;
    smtp.mInit();
    // Logins go over TLS with the server's certificate checked; a server the program's
    // settings name as the bank's own (cSMTP::mPlainLoginServer, the one setting of every
    // mail the program sends) may be used without TLS.
    smtp.LSMTPTLS = cSMTP::mPlainLoginServer(m->SZSMTPSERVER.view()) ? cSMTP::kTlsWhenOffered
                                                                    : cSMTP::kTlsRequired;
    smtp.LPOP3TLS = cSMTP::mPlainLoginServer(m->SZPOP3SERVER.view()) ? cSMTP::kTlsWhenOffered
                                                                    : cSMTP::kTlsRequired;
    int rc = smtp.mComposeMail(*m);
    smtp.mKill();
    return rc;
}

} // namespace tq
