// The notification mails: each composer decides from the form's mail setting whether its event
// is mailed, builds subject and HTML body and queues the mail once per event key.
//
// Subjects and names taken from received data lose their control characters and every value in a
// body is HTML-escaped. An account without a sender takes the mail file's default one; with none,
// a composer that needs a sender queues nothing and logs which account lacks it.
#include "common/crc32.h"
#include "common/xml.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_receipt_queues.h"
#include "net/mail/send_mail.h"
#include "platform/ini.h"
#include "platform/ui_port.h"
#include "platform/clock.h"
#include "platform/text_trim.h"
#include "regulators/tax/fns365_doc.h"
#include "regulators/tax_accounts/exd_email.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace tq::modules::tax_accounts {

namespace {

// Cuts come before any other work on a text: lines() applies this limit to whatever it is given,
// and the two 311-P composers apply it already before the XML conversion.
constexpr std::size_t kMailBodyBuffer = 8095;

std::string mailEsc(std::string_view v) {
    return cXML::escape(v, cXML::kEscAll | cXML::kEscAposRef);
}

// Builds one mail body by appending to `s`, which starts with the opening tags. The table calls
// are not checked, so a composer must pair tableStart() with tableEnd() itself, and reportHead()
// leaves its table open on purpose.
struct MailBody {
    std::string s = "<HTML><FONT size=\"2\" face=\"Courier New\">";
    void heading(std::string_view t) { s += "<H3>" + mailEsc(t) + "</H3>"; }
    void tableStart() { s += "<Table>"; }
    void tableEnd() { s += "</Table>"; }
    // The cut to `width` bytes comes before the escaping. The other way round it could split an
    // entity such as &amp; in the middle and leave broken markup, so the escaped value may well be
    // longer than `width`.
    void row(std::string_view label, std::string_view value, std::size_t width = 254) {
        s += "<tr><td>" + mailEsc(label) + "</td><td><b>" + mailEsc(value.substr(0, width)) +
             "</b></td></tr>";
    }
    void fileHeading(std::string_view name) { s += "<P><H4>" + mailEsc(name) + "</H4><P>"; }
    void subHeading(std::string_view t) { s += "<P><H5>" + mailEsc(t) + "</H5><P>"; }
    // The text split at its line ends; `indent`: leading blanks shown as non-breaking spaces.
    void lines(std::string_view text, bool indent, std::size_t width = 511) {
        text = trimRight(text.substr(0, kMailBodyBuffer));
        std::size_t start = 0;
        // The test is <= so that an empty text, or one that ends in a line end, still gives a last
        // empty line. With indent, "A\r\n B" runs like this: the line end is found at 1 and
        // "A<br>" is written, start becomes 3, no further line end is found, " B" gives
        // "&nbsp;B<br>" and the loop breaks.
        while (start <= text.size()) {
            std::size_t end = text.find("\r\n", start);
            std::string_view line =
                text.substr(start, end == std::string_view::npos ? std::string_view::npos
                                                                 : end - start);
            // The rest of an overlong line is dropped, not wrapped. The leading blanks count
            // towards the width because they are still single characters here.
            line = line.substr(0, width);
            if (indent) {
                std::size_t blanks = line.find_first_not_of(' ');
                // A line that is empty or all blanks has no first other character. Without this
                // the substr() below would get npos as its start and throw.
                if (blanks == std::string_view::npos)
                    blanks = line.size();
                for (std::size_t i = 0; i < blanks; ++i)
                    s += "&nbsp;";
                line = line.substr(blanks);
            }
            s += mailEsc(line) + "<br>";
            if (end == std::string_view::npos)
                break;
            // Steps over both characters of the line end. A lone \n or \r does not split and stays
            // inside its line.
            start = end + 2;
        }
    }
    // Returns a closed copy and leaves `s` open, so it is called once, after the last part has
    // been added.
    std::string end() { return s + "</FONT></HTML>"; }
    // The heading and the first rows of a report receipt: form code, bank number (the bank's
    // own when the receipt names none) and reporting date.
    void reportHead(const QKVT& k, std::string_view bankRegn);
};

// Compares with '0' and '9' directly, so the locale plays no part. Empty text is not a number
// here.
bool mailDigits(std::string_view t) {
    if (t.empty())
        return false;
    for (char c : t)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Turns 20240315 into 2024.03.15. Anything but eight digits, and the all-zero date, gives an empty
// string, so the row in the mail stays but shows no value. The calendar itself is not checked.
std::string mailD8(std::string_view t) {
    t = trim(t);
    if (t.size() != 8 || !mailDigits(t) || t == "00000000")
        return {};
    return std::string(t.substr(0, 4)) + "." + std::string(t.substr(4, 2)) + "." +
           std::string(t.substr(6, 2));
}

// The same rule for date with time: 20240315093005 becomes "2024.03.15 09:30.05", with a dot
// before the seconds.
std::string mailD14(std::string_view t) {
    t = trim(t);
    if (t.size() != 14 || !mailDigits(t) || t == "00000000000000")
        return {};
    return std::string(t.substr(0, 4)) + "." + std::string(t.substr(4, 2)) + "." +
           std::string(t.substr(6, 2)) + " " + std::string(t.substr(8, 2)) + ":" +
           std::string(t.substr(10, 2)) + "." + std::string(t.substr(12, 2));
}

// Pads an id with zeros to eleven places, 42 to 00000000042, so that the id part of a mail key has
// a fixed width and what follows it cannot run into the number. Eleven places also hold the
// longest int32_t with its minus sign.
std::string mailN11(int32_t n) {
    char b[16];
    std::snprintf(b, sizeof b, "%011d", n);
    return b;
}

// Leaves the table open: each receipt composer goes on with its own row() calls and then calls
// tableEnd().
void MailBody::reportHead(const QKVT& k, std::string_view bankRegn) {
    heading(k.SZDESCR.view());
    tableStart();
    row("ОКУД:", k.SZOKUD.view());
    row("РНКО:", k.SZRNKO.empty() ? bankRegn : k.SZRNKO.view());
    row("Отчетная дата:", mailD8(k.SZDTMO.view()));
}

} // namespace

// Drops the characters instead of replacing them, so "a\r\nb" becomes "ab" and a subject stays on
// one line. The cast matters where char is signed: without it the bytes from 128 up would be
// negative and Cyrillic letters in an eight-bit text would vanish.
std::string cEXD_eMail::cleanLine(std::string_view text) {
    std::string out;
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 32 && c != 127)
            out += c;
    return out;
}

// Keeps a key within 30 characters. A longer one becomes its first 22 characters plus eight hex
// digits, 22 + 8 = 30. The checksum runs over the whole key, so two long keys that differ only
// after character 22 still come out different in practice. Changing this form would make known
// events look new.
std::string cEXD_eMail::mailKey(std::string_view key) {
    if (key.size() <= 30)
        return std::string(key);
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08X", Crc32(key.data(), static_cast<uint32_t>(key.size())));
    return std::string(key.substr(0, 22)) + hex;
}

// The gate in front of the queueing composers: it fills the form's mail setting and its account
// and returns false when the form is not to be mailed. The composers take false as a normal
// outcome and return 0.
bool cEXD_eMail::accountFor(int32_t formId, gExt_eMail& s, ZN_EXD_eMailList& acc,
                            bool needFrom) {
    // The setting must be read first, since the account id and the recipient tested below come
    // from it. A cleared flag, no account or no recipient ends the matter without a log line.
    mGet_eMailSetting_From_ID_List(formId, s);
    if (s.FLAG == 0 || s.ID_EMAILLIST == 0 || s.SZMAILTO.empty())
        return false;
    if (!mFindAccount(s.ID_EMAILLIST, acc))
        return false;
    // An account without a sender sends with the mail file's default one; the three notices
    // that do not ask for a sender are queued, and the agent refuses them when there is none.
    if (!needFrom || !acc.SZFROM.empty() || !mDefaultSender().empty())
        return true;
    exd_.mLog(noSenderText(acc), 2);
    return false;
}

std::string cEXD_eMail::noSenderText(const ZN_EXD_eMailList& acc) {
    return "Почта: у почтового сервера ID " + std::to_string(acc.ID) + " \"" +
           std::string(trimRight(acc.SZDESC.view())) +
           "\" не указан отправитель, письмо не отправлено";
}

// The common last step of the composers: it cleans and cuts the texts, stamps the record as queued
// with the current date and time, and leaves the check for a repeated key to mAddOnce. The
// composers do not look at its result.
int32_t cEXD_eMail::queue(const gExt_eMail& s, std::string_view key, std::string_view desc,
                          std::string_view subject, std::string_view body) {
    // Cleaned first and cut second, so that dropped characters do not use up the 254 places.
    std::string subj = cleanLine(subject).substr(0, 254);
    // A mail whose subject is blank after cleaning is not queued at all.
    if (trim(subj).empty())
        return 0;
    tqEMail r;
    r.D.SZKEY = mailKey(key);
    r.D.SZDESC = cleanLine(desc).substr(0, 63);
    r.D.ID_EMAILLIST = s.ID_EMAILLIST;
    r.D.LSTATUS = kMailQueued;
    r.D.LDATECREATE = today();
    r.D.LTIMECREATE = clockNow();
    r.D.SZTO = s.SZMAILTO.view();
    r.D.SZSUBJECT = subj;
    r.SZBODY = std::string(body);
    for (char& c : r.SZBODY) // as every stored text: apostrophes become double quotes
        if (c == '\'')
            c = '"';
    // The header fields are copied out, changed and written back. This has to happen before
    // mAddOnce, so that a key with an apostrophe reaches it in the same final form each time. One
    // character replaces one, so the lengths cut above still hold.
    std::string k = r.D.SZKEY.str(), d = r.D.SZDESC.str(), to = r.D.SZTO.str();
    for (std::string* t : {&k, &d, &to, &subj})
        for (char& c : *t)
            if (c == '\'')
                c = '"';
    r.D.SZKEY = k;
    r.D.SZDESC = d;
    r.D.SZTO = to;
    r.D.SZSUBJECT = subj;
    return mAddOnce(r);
}

// The body comes ready from the caller and is queued without escaping or the HTML frame, cut to
// 4095 characters. The id makes the key: 42 gives "gf:00000000042".
int cEXD_eMail::mAdd_GF(int32_t formId, int32_t gfId, std::string_view body,
                        std::string_view subject) {
    gExt_eMail s;
    ZN_EXD_eMailList acc;
    if (!accountFor(formId, s, acc, true))
        return 0;
    queue(s, "gf:" + mailN11(gfId), "GF = " + std::to_string(gfId), subject, body.substr(0, 4095));
    return 0;
}

// Only receipts of this type that belong to a form are mailed; others return 0 before the mail
// setting is read. It does not ask for a sender.
int cEXD_eMail::mAdd_FSFM349p_Request(const QKVT& k) {
    if (k.LTYPE != 26 || k.ID_LIST == 0)
        return 0;
    gExt_eMail s;
    ZN_EXD_eMailList acc;
    if (!accountFor(k.ID_LIST, s, acc, false))
        return 0;
    std::string subject = k.SZDESCR.str() + " " + k.SZOKUD.str() + " " + mailD8(k.SZDTMO.view()) +
                          " " + k.SZSTATUS.str();
    MailBody b;
    b.reportHead(k, exd_.SZBANKREGN.view());
    b.row("Время формирования:", mailD14(k.SZDTMF.view()));
    b.row("Время регистрации:", mailD14(k.SZDTMR.view()));
    b.row("Результат регистрации:", k.SZRESULTAT1.view());
    b.tableEnd();
    // The file section appears only when the receipt carries text; otherwise the mail ends with
    // the table.
    if (!k.SZBUFF1.empty()) {
        b.fileHeading(k.SZFILE1.view());
        b.lines(k.SZBUFF1.view(), true);
    }
    // Keyed by form code and reporting date, not by a record id, so a further receipt for the same
    // form and date counts as the same event. The subject also serves as the description, which
    // queue() cuts to 63.
    queue(s, "o:" + k.SZOKUD.str() + k.SZDTMO.str(), subject, subject, b.end());
    return 0;
}

int cEXD_eMail::mAdd_FSFM550P_Uv(const QKVT& k) {
    // All four conditions must hold: type, subtype, a form, and a sent record that the receipt is
    // tied to.
    if (k.LTYPE != 29 || k.LSUBTYPE != 1 || k.ID_LIST == 0 || k.ID_SENT == 0)
        return 0;
    gExt_eMail s;
    ZN_EXD_eMailList acc;
    if (!accountFor(k.ID_LIST, s, acc, false))
        return 0;
    std::string subject =
        k.SZDESCR.str() + " " + mailD8(k.SZDTMO.view()) + " " + k.SZSTATUS.str();
    MailBody b;
    b.reportHead(k, exd_.SZBANKREGN.view());
    b.row("Время регистрации:", mailD14(k.SZDTMR.view()));
    b.row("Результат регистрации:", k.SZRESULTAT1.view());
    b.row("Время приема:", mailD14(k.SZDTMG.view()));
    b.tableEnd();
    if (!k.SZBUFF1.empty()) {
        b.fileHeading(k.SZFILE1.view());
        b.subHeading(k.SZKVT4.view());
        b.lines(k.SZBUFF1.view(), true);
    }
    if (!k.SZBUFF2.empty()) {
        b.fileHeading(k.SZAFN.view());
        b.lines(k.SZBUFF2.view(), true);
    }
    // Keyed by ID_GF although ID_SENT is tested above: receipts that share an ID_GF lead to one
    // mail. The suffix keeps the key apart from the "a:" keys made from a sent id, for example
    // "a:00000000042_Uv" beside "a:00000000042".
    queue(s, "a:" + mailN11(k.ID_GF) + "_Uv", subject, subject, b.end());
    return 0;
}

int cEXD_eMail::mAdd_CB(const QKVT& k) {
    // Besides the type and the two ids, a receipt with FTEST set to 1 is left out, so it causes no
    // mail.
    if (k.LTYPE != 1 || k.FTEST == 1 || k.ID_LIST == 0 || k.ID_SENT == 0)
        return 0;
    gExt_eMail s;
    ZN_EXD_eMailList acc;
    if (!accountFor(k.ID_LIST, s, acc, false))
        return 0;
    std::string subject = "Отчет ЦБ: " + k.SZDESCR.str() + " " + mailD8(k.SZDTMO.view()) + " " +
                          k.SZSTATUS.str();
    MailBody b;
    b.reportHead(k, exd_.SZBANKREGN.view());
    b.row("Время формирования:", mailD14(k.SZDTMF.view()));
    b.row("Время регистрации:", mailD14(k.SZDTMR.view()));
    b.row("Результат регистрации:", k.SZRESULTAT1.view());
    b.row("Время приема:", mailD14(k.SZDTMG.view()));
    b.row("Результат приема:", k.SZRESULTAT2.view());
    // Zero counts as no checksum, and the row is left out rather than shown as 0.
    if (k.LCTRLSUM != 0)
        b.row("Контрольная сумма:", std::to_string(k.LCTRLSUM));
    b.tableEnd();
    if (!k.SZBUFF1.empty()) {
        b.fileHeading(k.SZFILE1.view());
        b.lines(k.SZBUFF1.view(), true);
    }
    if (!k.SZBUFF2.empty()) {
        b.fileHeading(k.SZFILE2.view());
        b.lines(k.SZBUFF2.view(), true);
    }
    // One mail for each sent record. mAdd_First and mAdd_311P_KVT use the same "a:" and id but add
    // a code, so a change to this form must keep the three apart.
    queue(s, "a:" + mailN11(k.ID_SENT), subject, subject, b.end());
    return 0;
}

int cEXD_eMail::mAdd_FSFM550P(int32_t formId, std::string_view archive, std::string_view text) {
    gExt_eMail s;
    ZN_EXD_eMailList acc;
    // Cut before use, so that the table, the key and the subject all work from the same name.
    archive = archive.substr(0, 63);
    if (!accountFor(formId, s, acc, true))
        return 0;
    MailBody b;
    b.s += "<H3>ФСФМ 550П</H3>";
    b.tableStart();
    b.row("Архив:", archive);
    b.tableEnd();
    b.lines(text.substr(0, 2047), true);
    // The key takes the archive name up to its first dot: "ABC.001" gives "f:ABC", and so would
    // "ABC.002". A name without a dot is used whole, since substr() accepts npos as the length.
    queue(s, "f:" + std::string(archive.substr(0, archive.find('.'))), "ФСФМ 550П",
          "ФСФМ550П " + std::string(archive), b.end());
    return 0;
}

// Mails an answer to a 311-P message from one of three recipients. Code 1 and 2 select the first
// two, and any other value falls to the third.
int cEXD_eMail::mAdd_311P_KVT(int32_t formId, int32_t sentId, int32_t recipient,
                              std::string_view accountName, std::string_view account,
                              std::string_view text, std::string_view fileName,
                              std::string_view code, std::string_view descr) {
    gExt_eMail s;
    ZN_EXD_eMailList acc;
    if (!accountFor(formId, s, acc, true))
        return 0;
    const char* who = recipient == 1 ? "ФНС" : recipient == 2 ? "ПФ" : "ФСС";
    std::string subject = std::string("311П ") + who + " " + std::string(code) + " " +
                          std::string(account) + " " + std::string(accountName);
    MailBody b;
    b.s += std::string("<H3>311П ") + who + "</H3>";
    b.tableStart();
    b.row("Файл:", fileName);
    b.row("Счет:", account);
    b.row("Название:", accountName);
    b.row("Событие:", mF311_GetKindText(fileName));
    b.tableEnd();
    b.heading(fileName);
    // A copy, because mXMLBuff2Text works on the string it is handed while the caller's text is a
    // read-only view.
    std::string lines(text.substr(0, kMailBodyBuffer));
    exd_.mXMLBuff2Text(lines, kMailBodyBuffer + 1);
    b.lines(lines, true);
    // The recipient is part of the key, so the answers of different recipients to one message are
    // separate events: id 42, code "KV" and recipient 2 give "a:00000000042KV_2".
    queue(s, "a:" + mailN11(sentId) + std::string(code) + "_" + std::to_string(recipient), descr,
          subject, b.end());
    return 0;
}

int cEXD_eMail::mAdd_311P_Uv(int32_t formId, std::string_view formName, std::string_view text,
                             std::string_view fileName) {
    gExt_eMail s;
    ZN_EXD_eMailList acc;
    if (!accountFor(formId, s, acc, true))
        return 0;
    // The key below is cut from fixed places in the name, so a name of any other length is not
    // mailed.
    if (fileName.size() != 23)
        return 0;
    // Takes characters 0 to 3 and 9 to 18: "ABCDEFGHIJKLMNOPQRSTUVW" gives "ABCDJKLMNOPQRS". Names
    // that differ only in the other places count as the same notice. With "b:" and the
    // eleven-place form id the key has 27 characters, so mailKey() leaves it as it is.
    std::string part = std::string(fileName.substr(0, 4)) + std::string(fileName.substr(9, 10));
    if (trim(part).empty())
        return 0;
    std::string lines(text.substr(0, kMailBodyBuffer));
    exd_.mXMLBuff2Text(lines, kMailBodyBuffer + 1);
    MailBody b;
    b.heading(fileName);
    b.lines(lines, false);
    queue(s, "b:" + mailN11(formId) + part, formName,
          "311 Уведомление от ТУ " + std::string(fileName), b.end());
    return 0;
}

// Parses a 365-P message and builds body and subject for the queue, without queueing. The result
// is 0 in every case; a caller tells an unknown kind by the empty subject and body, which are
// cleared first for that reason.
int cEXD_eMail::mGet_eMail_Fields_365P(cEXD& exd, std::string_view text, std::string_view fileName,
                                       std::string& body, std::string& subject) {
    body.clear();
    subject.clear();
    const std::string_view kind = fileName.substr(0, 3);
    if (kind != "ZNO" && kind != "RPO" && kind != "ROO" && kind != "PNO")
        return 0;
    tax::G365PGN g;
    tax::m365P_Buff2gN(exd, text, g);
    constexpr std::size_t kWide = 1023;
    MailBody b;
    std::string kindText, client, code;
    // Takes the first name unless it is empty, then the second.
    auto orEmpty = [](const std::string& a, const std::string& b) { return a.empty() ? b : a; };
    if (kind == "ZNO") {
        const tax::G365PZNO& d = g.GZNO;
        kindText = "440П Запрос НО";
        client = orEmpty(d.NAIMNP, d.FIOIP);
        code = d.KODNO;
        b.heading("Запрос НО");
        b.tableStart();
        b.row("Клиент:", client, kWide);
        b.row("Налоговая:", d.KODNO + " " + d.NAIMNO, kWide);
        b.row("Вид запроса:", d.VIDZAPR + " " + d.SZVIDZAPR, kWide);
        b.row("Тип запроса:", d.TIPZAPR + " " + d.SZTIPZAPR, kWide);
        b.row("Период:", d.DATANACH + " - " + d.DATAKON, kWide);
        b.row("Основание:", d.OSNOVZAPR, kWide);
    } else if (kind == "RPO") {
        const tax::G365PRPO& d = g.GRPO;
        kindText = "440П Приостановление НО";
        client = orEmpty(d.NAMENP, d.FIONP);
        code = d.KODNO;
        b.heading("Решение о приостановлении");
        b.tableStart();
        b.row("Клиент:", client, kWide);
        b.row("Налоговая:", d.KODNO + " " + d.NAMENO, kWide);
        b.row("Причина:", d.KODOSN + " " + d.NAMEPRICH, kWide);
        b.row("Нарушение:", d.OBST, kWide);
        // A zero sum means the whole amount here and is shown in words. The PNO branch below
        // prints its sum as a number even when it is zero.
        b.row("Сумма:", d.RSUM == 0 ? std::string("на всю") : tax::money365(d.RSUM), kWide);
    } else if (kind == "ROO") {
        const tax::G365PROO& d = g.GROO;
        kindText = "440П Отмена НО";
        client = orEmpty(d.NAMENP, d.FIONP);
        code = d.KODNO;
        b.heading("Решение об отмене");
        b.tableStart();
        b.row("Клиент:", client, kWide);
        b.row("Номер решения о взыскании: ", d.NOMRESHPR + " от " + d.DATERESHPR, kWide);
    } else {
        const tax::G365PPNO& d = g.GPNO;
        kindText = "440П Списание";
        client = d.NAMEPL;
        b.heading("Поручение на списание");
        b.tableStart();
        b.row("Клиент:", client, kWide);
        b.row("Номер решения:", d.NOMPORUCH + " от " + d.DATEPORUCH, kWide);
        b.row("Сумма:", tax::money365(d.RSUM), kWide);
    }
    b.tableEnd();
    b.heading(fileName);
    // The message text follows the table as received, without indent. The line width is 1023, but
    // the total limit inside lines() still applies.
    b.lines(text, false, kWide);
    body = b.end();
    subject = cleanLine(kindText + " (" + code + ") " + cEXD::mShortOrgName(client)).substr(0, 254);
    return 0;
}

// Does not test the kind itself: for an unknown one the subject stays empty and mAdd_First queues
// nothing.
int cEXD_eMail::mAdd_365P_First(int32_t formId, int32_t sentId, std::string_view text,
                                std::string_view fileName, std::string_view code,
                                std::string_view descr) {
    std::string body, subject;
    mGet_eMail_Fields_365P(exd_, text, fileName, body, subject);
    return mAdd_First(formId, sentId, code, descr, subject, body);
}

int cEXD_eMail::mAdd_First(int32_t formId, int32_t sentId, std::string_view code,
                           std::string_view descr, std::string_view subject,
                           std::string_view body) {
    gExt_eMail s;
    ZN_EXD_eMailList acc;
    // The account is checked before the subject, so a missing sender is logged even when there is
    // nothing to mail.
    if (!accountFor(formId, s, acc, true) || subject.empty())
        return 0;
    // The code separates several mails about one sent record: id 42 with code "ZNO" gives
    // "a:00000000042ZNO".
    queue(s, "a:" + mailN11(sentId) + std::string(code), descr, subject, body);
    return 0;
}

// ---- The direct mail of a 365-P message ----------------------------------------------------

int cEXD_eMail::mSendMail_365P(int32_t sentId) {
    // This path sends at once through sendNow() and uses neither the queue nor an event key, so a
    // second call sends again. Results: -1 no file name, -3 empty text, -2 a kind it does not
    // handle (without a message to the user), -5 no sender, otherwise what sendNow() returns.
    std::string text, file;
    exd_.journal().mGetKVTFileFromDB(sentId, 6, 0, nullptr, text, file);
    // Cut before parsing, so that the fields shown and the text sent come from the same piece.
    if (text.size() > 15999)
        text.resize(15999);
    if (file.empty()) {
        message("Письмо не отправлено", "Письмо не составлено: не задан файл вложения.||Подробности: "
                    "FNAttach пуст");
        return -1;
    }
    if (text.empty()) {
        message("Письмо не отправлено", "Письмо не составлено: файл вложения пуст.||Подробности: "
                    "AttachBuff пуст");
        return -3;
    }
    const std::string_view kind = std::string_view(file).substr(0, 3);
    // PNO is not handled here, unlike in mGet_eMail_Fields_365P.
    if (kind != "ZNO" && kind != "RPO" && kind != "ROO")
        return -2;
    tax::G365PGN g;
    tax::m365P_Buff2gN(exd_, text, g);
    auto orEmpty = [](const std::string& a, const std::string& b) { return a.empty() ? b : a; };
    std::string kindText, code, client, block;
    if (kind == "ZNO") {
        const tax::G365PZNO& d = g.GZNO;
        kindText = "Запрос";
        code = d.KODNO;
        client = orEmpty(d.NAIMNP, d.FIOIP);
        block = "Основание: " + d.OSNOVZAPR + "\r\n" + "Вид запроса:   " + d.VIDZAPR + " " +
                d.SZVIDZAPR + "\r\n" + "Тип запроса:   " + d.TIPZAPR + " " + d.SZTIPZAPR +
                "\r\n" + "Период:   " + d.DATANACH + " " + d.DATAKON + "\r\n";
    } else if (kind == "RPO") {
        const tax::G365PRPO& d = g.GRPO;
        kindText = "Решение о приостановлении";
        code = d.KODNO;
        client = orEmpty(d.NAMENP, d.FIONP);
        block = "Причина: " + d.KODOSN + " от " + d.NAMEPRICH + "\r\n" + "   " + d.OBST + "\r\n";
        // A zero sum gets no line at all, where the queued mail says it in words.
        if (d.RSUM != 0)
            block += "Сумма: " + tax::money365(d.RSUM) + "\r\n";
    } else {
        const tax::G365PROO& d = g.GROO;
        kindText = "Решение об отмене";
        code = d.KODNO;
        client = orEmpty(d.NAMENP, d.FIONP);
        block = "Номер решения о взыскании " + d.NOMRESHPR + " от " + d.DATERESHPR;
    }
    const std::string ini = mLegacyIniPath();
    auto m = std::make_unique<gSendMail>();
    // The sender and server settings come from the 365P section of the ini file, not from the
    // form's mail account.
    mReadSmtpIni(*m, "365P", ini);
    if (m->SZFROM.empty()) {
        message("Письмо не отправлено", "В файле настроек почты " + ini +
                                            " не задан отправитель (раздел 365P).||Подробности: " +
                                            ini + "|365P");
        return -5;
    }
    m->SZSUBJECT = cleanLine(kindText + "/" + code + "/" + cEXD::mShortOrgName(client)).substr(0, 254);
    const std::string id = "ID: " + std::to_string(sentId) + "\r\n";
    // This body is plain text with \r\n line ends, so its values are not HTML-escaped as those in
    // MailBody are.
    std::string body;
    // Only the exact value "1" sends the message as an attachment; a missing entry reads as "0"
    // and puts the text into the body.
    if (ini::getString(ini, "365P", "XMLasAttach", "0") == "1") {
        body = id + "Код налоговой:" + code + "\r\n" + "Клиент:" + client + "\r\n\r\n" + block;
        const std::string name = cleanLine(file) + ".txt";
        m->SZATTACHFN = name;
        m->FATTACHFROMFILE = 0;
        // The attachment travels in a fixed buffer inside the record. The smaller of the two sizes
        // keeps the copy within it, and LATTACHSIZE must carry the same number because no end mark
        // is written.
        const std::size_t n = std::min(text.size(), sizeof m->SZATTACHBUFF);
        std::memcpy(m->SZATTACHBUFF, text.data(), n);
        m->LATTACHSIZE = int32_t(n);
    } else {
        body = id + kindText + "\r\n" + "Код налоговой:" + code + "\r\n" + "Клиент:" + client +
               "\r\n\r\n" + block + "\r\n\r\n" + "Файл:" + file + ".txt" + "\r\n" + text;
    }
    // The message text stands last in the body, so this cut takes its tail first and the id and
    // the field lines at the top survive.
    if (body.size() > 4095)
        body.resize(4095);
    m->SZBODY = body;
    m->LCONTENTTYPE = 0;
    m->FHIDEWINDOW = 0;
    return sendNow(*m);
}

} // namespace tq::modules::tax_accounts
