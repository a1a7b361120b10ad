// The mail laid out as steps: a multipart/mixed message with one text part and up to
// five attachments in Base64.
#include "net/mail/smtp.h"

#include "net/mail/mail_windows.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <cstring>

namespace tq {

namespace {

// Turns one mail record into an ordered queue of SMTP steps, runs that queue and reports the
// outcome. mBuildSteps() checks the addresses and adds the steps in protocol order, from the
// optional POP3 login through envelope, headers and parts to QUIT. Body steps hold bare pointers,
// so ownership is split: a block marked ISFREE 1 belongs to its step, one marked 0 to the blocks
// list. mComposeMail() holds both containers, waits in RunSMTP() until the exchange is over, then
// frees what is left and passes the errors to the bound windows.
const char* const CRLF = "\r\n";

// Addresses and header texts go into commands and headers as they are: a line break or an
// angle bracket there would end the command or the header early and start another.
bool safeHeaderText(std::string_view s, bool address) {
    for (char c : s) {
        if (c == '\r' || c == '\n' || c == '\0')
            return false;
        if (address && (c == '<' || c == '>'))
            return false;
    }
    return true;
}

void refused(std::string_view what) {
    message("Письмо не отправлено", "Недопустимый символ (CR, LF, < или >) в поле письма: " + std::string(what),
            Icon::Error, BtnOk, BtnOk);
}

struct Part {
    char* block = nullptr;
    std::size_t size = 0;
};

} // namespace

// Cuts the text into encoded words joined by a folded line break. PCIO must exist already, which
// mBuildSteps() sees to. The loop runs once even for an empty text and then gives one word without
// content.
std::string cSMTP::mEncodeWord(std::string_view text) const {
    std::string bytes = LENCODE == 1 ? cp1251ToUtf8(text) : std::string(text);
    const char* prefix = LENCODE == 1 ? "=?UTF-8?B?" : "=?windows-1251?B?";
    // 45 bytes make 60 Base64 characters: with the 12 or 19 of the frame a word stays
    // within 75 characters ("=?windows-1251?B?" takes 17 + 2: 39 bytes, 52 characters).
    const std::size_t chunk = LENCODE == 1 ? 45 : 39;
    std::string out;
    std::size_t pos = 0;
    do {
        std::size_t n = std::min(chunk, bytes.size() - pos);
        // Fifty Cyrillic letters are 100 bytes in UTF-8. Byte 45 is the second half of a letter,
        // so n drops to 44, and the words take 44, 44 and 12 bytes.
        if (LENCODE == 1)
            while (n > 0 && pos + n < bytes.size() &&
                   (static_cast<unsigned char>(bytes[pos + n]) & 0xC0) == 0x80)
                --n; // a word never splits a character
        if (!out.empty())
            out += "\r\n ";
        out += prefix + PCIO->mEncodeBase64(std::string_view(bytes).substr(pos, n)) + "?=";
        pos += n;
    } while (pos < bytes.size());
    return out;
}

// Returns 0 with the steps in q, or -1 with q and blocks empty, after a message to the user. On 0
// the caller must free the blocks.
int cSMTP::mBuildSteps(const gSendMail& m, Queue<SmtpStep>& q, std::vector<char*>& blocks) {
    if (!PCIO)
        PCIO = std::make_unique<tcIO>();
    q.free();
    // The reference points into the queue, so a step's fields are filled in before the next add().
    auto add = [&](int32_t id, std::string_view str = {}) -> SmtpStep& {
        SmtpStep s;
        s.ID = id;
        s.STR = str;
        return q[q.add(s)];
    };

    // Recipients: pieces between commas, trailing blanks cut; a last empty piece is no
    // recipient.
    std::vector<std::string> rcpt;
    std::string all(trimRight(m.SZRECIPIENTS.view()));
    std::size_t start = 0;
    // For "A,B," the loop takes A, then B, then the empty piece at the end of the text, which is
    // dropped.
    for (;;) {
        std::size_t comma = all.find(',', start);
        std::string piece(trimRight(std::string_view(all).substr(
            start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos) {
            if (!piece.empty())
                rcpt.push_back(piece);
            break;
        }
        rcpt.push_back(piece);
        start = comma + 1;
    }
    // These checks come before the first step is added, so a refusal has nothing to release. The
    // recipient list is checked whole, which covers each piece cut from it.
    if (!safeHeaderText(m.SZFROM.view(), true)) {
        refused(m.SZFROM.view());
        return -1;
    }
    if (!safeHeaderText(m.SZRECIPIENTS.view(), true)) {
        refused(m.SZRECIPIENTS.view());
        return -1;
    }
    if (!safeHeaderText(m.SZUSER.view(), true)) {
        refused(m.SZUSER.view());
        return -1;
    }

    std::time_t secs;
    int hund;
    clock().now(secs, hund);
    const DateTime local = localFromEpoch(secs);
    // The header names this boundary, each part starts with it after "--", and the last line has
    // "--" on both sides. All must match byte for byte, or a reader can't split the parts.
    std::string boundary = "----=_NextPart_000_zn_korsal" + dateText(local.date, "@d12", true) +
                           dateText(local.time, "@t05", true);

    // The POP3 login must stand before Connect: it is a connection of its own, closed before the
    // SMTP one starts. mPop3Next() gives PAUSE to the timer between the two.
    if (m.FAUTH == 1) {
        SmtpStep& s = add(PopAuthen);
        s.GPOPAUTHEN.SERVER = m.SZPOP3SERVER.view().substr(0, 64);
        s.GPOPAUTHEN.PORT = m.SZPOP3PORT;
        s.GPOPAUTHEN.LOGIN = m.SZUSER.view();
        s.GPOPAUTHEN.PASSWORD = m.SZPASS.view();
        s.GPOPAUTHEN.PAUSE = 100;
    }
    SmtpStep& c = add(Connect);
    c.GCONNECT.SERVER = m.SZSMTPSERVER.view().substr(0, 64);
    c.GCONNECT.PORT = m.SZSMTPPORT;
    if (!m.SZPASS.empty()) { // a login with its password: AUTH when the server offers it
        c.GCONNECT.LOGIN = m.SZUSER.view();
        c.GCONNECT.PASSWORD = m.SZPASS.view();
    }
    add(Helo, m.SZUSER.view());
    add(MailFrom, m.SZFROM.view());
    for (const std::string& r : rcpt)
        add(RcptTo, r);
    add(Data);
    add(HdrFrom, m.SZFROM.view());
    add(HdrTo, m.SZRECIPIENTS.view());
    // The subject isn't checked for line breaks, because it goes out as Base64 and so can't end
    // the header.
    add(HdrSubject, mEncodeWord(m.SZSUBJECT.view()));
    if (m.FSMTPFEEDBACK)
        add(HdrLine, "Disposition-Notification-To: " + m.SZFROM.str());
    add(HdrLine, "MIME-Version: 1.0");
    add(HdrLine, "Content-Type: multipart/mixed;");
    add(HdrLine, "    boundary=\"" + boundary + "\"");
    add(TextLine, std::string(CRLF) + "This is a multi-part message in MIME format." + CRLF + CRLF);

    // The text part: kept by the composer. An 8-bit line holds at most 998 bytes, or servers
    // refuse the mail: an HTML text's long lines are broken after a tag's ">", where a line
    // break changes nothing of what the page shows.
    std::string bodyText = m.SZBODY.str();
    if (m.LCONTENTTYPE == 1) {
        std::string broken;
        // A break adds 2 bytes after at least 513, less than the 1/64 reserved here.
        broken.reserve(bodyText.size() + bodyText.size() / 64);
        std::size_t line = 0;
        for (char c : bodyText) {
            broken += c;
            line = c == '\n' ? 0 : line + 1;
            // A tag ending at byte 500 of a line stays there. If the next one ends at byte 600,
            // the break goes after it and the count starts anew.
            if (c == '>' && line > 512) {
                broken += CRLF;
                line = 0;
            }
        }
        bodyText = std::move(broken);
    }
    std::string text = "--" + boundary + CRLF +
                       "Content-Type: " + (m.LCONTENTTYPE == 1 ? "text/html" : "text/plain") + ";" +
                       CRLF + "    charset=\"windows-1251\";" + CRLF + "    reply-type=original" +
                       CRLF + "Content-Transfer-Encoding: 8bit" + CRLF + CRLF + bodyText +
                       CRLF;
    if (char* b = PCIO->mHeapAlloc(text.size() + 1)) {
        std::memcpy(b, text.data(), text.size());
        blocks.push_back(b);
        SmtpStep& s = add(BodyFromBuff);
        s.GBODYFROMBUFF.PTR = b;
        s.GBODYFROMBUFF.SIZE = static_cast<int32_t>(text.size());
        // The step only borrows this block; blocks keeps it until the run is over.
        s.GBODYFROMBUFF.ISFREE = 0;
    }

    // Adds one attachment as a single step: part headers, then Base64 text. False means the mail
    // must not go out; the message has been shown and the caller runs releaseAll().
    auto attach = [&](const gMailAttachment& a) -> bool {
        std::string content;
        if (a.FATTACHFROMFILE) {
            if (!fs::exists(a.SZATTACHFN_FULL.view())) {
                message("Письмо не отправлено", "Файл не существует: " + a.SZATTACHFN_FULL.str(), Icon::Error, BtnOk,
                        BtnOk);
                return false;
            }
            std::size_t size = 0;
            char* data = PCIO->ReadFile(a.SZATTACHFN_FULL.view(), size);
            if (!data) {
                message("Письмо не отправлено", "Файл не загружен " + a.SZATTACHFN_FULL.str(), Icon::Error, BtnOk,
                        BtnOk);
                return false;
            }
            content.assign(data, size);
            PCIO->mHeapFree(data);
        } else {
            // The size is held between 0 and the buffer's length: -5 gives an empty attachment, a
            // size too large the full buffer.
            std::size_t n = static_cast<std::size_t>(
                std::clamp<int32_t>(a.LATTACHSIZE, 0, sizeof a.SZATTACHBUFF));
            content.assign(a.SZATTACHBUFF, n);
        }
        // The type goes into the header as it is, so a quote is refused too. The file name is
        // encoded by mEncodeWord() instead.
        if (!safeHeaderText(a.SZFILETYPE.view(), true) ||
            a.SZFILETYPE.view().find('"') != std::string::npos) {
            refused(a.SZFILETYPE.view());
            return false;
        }
        std::string name = mEncodeWord(a.SZATTACHFN.view());
        std::string part = std::string(CRLF) + "--" + boundary + CRLF + "Content-Type: " +
                           (a.SZFILETYPE.empty() ? std::string("text/plain") : a.SZFILETYPE.str()) +
                           ";" + CRLF + "    name=\"" + name + "\";" + CRLF +
                           "    reply-type=original" + CRLF + "Content-Transfer-Encoding: base64" +
                           CRLF + "Content-Disposition: attachment;" + CRLF + "    filename=\"" +
                           name + "\"" + CRLF + CRLF;
        // Lines of 76 characters, the last one too ending with CR LF.
        part += PCIO->mEncodeBase64(content, 76);
        char* b = PCIO->mHeapAlloc(part.size() + 1);
        if (!b)
            return true; // a part that cannot be had is left out
        std::memcpy(b, part.data(), part.size());
        SmtpStep& s = add(BodyFromBuff);
        s.GBODYFROMBUFF.PTR = b;
        s.GBODYFROMBUFF.SIZE = static_cast<int32_t>(part.size());
        // This block isn't put in blocks. If the step still carries the mark after the run,
        // mComposeMail() frees it.
        s.GBODYFROMBUFF.ISFREE = 1;
        return true;
    };
    // A block is either on a marked step or in blocks, so none is freed twice. The queue goes last
    // because the pointers are read from it.
    auto releaseAll = [&] {
        for (auto& s : q)
            if (s.ID == BodyFromBuff && s.GBODYFROMBUFF.ISFREE == 1)
                PCIO->mHeapFree(s.GBODYFROMBUFF.PTR);
        for (char*& b : blocks)
            PCIO->mHeapFree(b);
        blocks.clear();
        q.free();
    };
    if (!m.SZATTACHFN.empty()) {
        gMailAttachment main;
        main.FATTACHFROMFILE = m.FATTACHFROMFILE;
        main.SZATTACHFN_FULL = m.SZATTACHFN_FULL.view();
        main.SZATTACHFN = m.SZATTACHFN.view();
        std::memcpy(main.SZATTACHBUFF, m.SZATTACHBUFF, sizeof main.SZATTACHBUFF);
        main.LATTACHSIZE = m.LATTACHSIZE;
        main.SZFILETYPE = m.SZFILETYPE.view();
        if (!attach(main)) {
            releaseAll();
            return -1;
        }
    }
    // A count of 7 becomes 4 and a negative one 0, which keeps i within 0 to 3.
    int extra = std::clamp<int32_t>(m.LCOUNTEXTFILES, 0, 4);
    for (int i = 0; i < extra; ++i)
        if (!attach(m.GEXTFILES[i])) {
            releaseAll();
            return -1;
        }
    add(TextLine, std::string(CRLF) + "--" + boundary + "--" + CRLF);
    add(EndMail);
    add(Quit);
    return 0;
}

int cSMTP::mComposeMail(const gSendMail& m) {
    Queue<SmtpStep> q;
    Queue<SmtpError> errors;
    std::vector<char*> blocks;
    if (mBuildSteps(m, q, blocks) != 0)
        return -1;
    // Bit 0 silences mTrace(). The top bit becomes RETURNFLAG, on which onClose() calls
    // mailWindowKeptOpen().
    uint32_t flags =
        (m.FHIDETRACE ? 1u : 0u) | (m.FHIDEWINDOW ? 2u : 0u) | (m.FSTOPONEXIT ? 0x80000000u : 0u);
    RunSMTP(&q, &errors, flags);
    // The teardown in mKill() has dropped PCIO, so the blocks are freed through a local tcIO.
    tcIO io;
    for (auto& s : q)
        if (s.ID == BodyFromBuff && s.GBODYFROMBUFF.ISFREE == 1)
            io.mHeapFree(s.GBODYFROMBUFF.PTR); // parts the run never reached
    for (char*& b : blocks)
        io.mHeapFree(b);
    if (errors.empty())
        return 0;
    Queue<ErrorReportRow> rows;
    for (const SmtpError& e : errors) {
        ErrorReportRow r;
        r.LINE = e.PTR;
        // A step number outside the queue leaves LINESTR empty. Passwords travel in GCONNECT and
        // GPOPAUTHEN, not in STR, so they don't reach this list.
        if (const SmtpStep* s = q.get(static_cast<std::size_t>(e.PTR)))
            r.LINESTR = s->STR.view().substr(0, 80);
        r.CODE = e.CODE;
        r.CODESTR = e.STR.view();
        rows.add(r);
    }
    if (MailWindows* w = MailWindows::bound())
        w->mailErrorWindow(rows);
    return -1;
}

} // namespace tq
