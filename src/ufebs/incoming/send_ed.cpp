/*
 * Sends one outgoing message read from an XML file, and tells which message a file holds.
 * mSendEDFile loads the file, mXML_SendED takes the owner lock, and dispatch looks for the root. A
 * signature envelope goes through sendEnvelope, which verifies it and returns to dispatch with the
 * content; a known type goes to sendType for the checks, the window and the transport. A result of
 * 0 means nothing was handed over, and only a nonzero one lets the file be moved. The scanner
 * walks the same tree layout but only collects the type, number, date and author.
 */
#include "ufebs/incoming/send_ed.h"

#include "common/misc.h"
#include "common/tqxml.h"
#include "common/xml.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_frame.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/day_base.h"
#include "ufebs/incoming/day_services.h"
#include "ufebs/incoming/dsig.h"
#include "ufebs/incoming/transport_out.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace tq {

namespace {

// Types whose protection code is made or checked when the key set asks for it (VZ 3).
bool needsZK(std::string_view type) {
    // Exempt types are listed, not the protected ones, so a type newly added to sendableTypes
    // needs a protection code unless it is also named here.
    return !(type == "ED501" || type == "ED503" || type == "ED540" || type == "ED542" ||
             type == "ED573" || type == "ED599");
}

} // namespace

SendED::SendED(cUFEBC& u) : u_(u) {
    u_.mInit();
}

const std::vector<std::string>& SendED::sendableTypes() {
    // Being listed here is not enough to be sent: sendType also needs the type in the registry
    // with a reader and, except for ED501, a writer.
    static const std::vector<std::string> types{
        "ED202", "ED203", "ED204", "ED210", "ED214", "ED218", "ED240", "ED242", "ED243",
        "ED244", "ED274", "ED275", "ED276", "ED462", "ED464", "ED499", "ED501", "ED503",
        "ED540", "ED542", "ED573", "ED599", "ED801", "ED804", "ED806", "ED999"};
    return types;
}

// ---- Sending ------------------------------------------------------------------------------

int SendED::mSendEDFile(std::string_view path, int show) {
    // The three report fields describe one file, so what an earlier send left is dropped before
    // anything can fail.
    written.clear();
    SZORIGIN.clear();
    KEY = gEDRef{};
    tqXML q;
    // A damaged file, or one not of its schema's shape, is not sent: the trace says why.
    if (DayBase(u_).mXML_LoadFile(q, path) < 0) {
        u_.mTrace("Файл не отправлен: он поврежден или не соответствует схеме: " +
                      std::string(path),
                  1);
        return 0;
    }
    const int r = mXML_SendED(q, {}, show);
    q = tqXML();
    if (r == 0)
        return 0;
    // The folder is stored back with its separator, then the target is built on it: a.xml becomes
    // a.xml.origin in the day folder. An older file of that name is removed first.
    const std::string dir = fs::withSeparator(u_.SZCURRPATH.view());
    u_.SZCURRPATH = dir;
    const std::string target = dir + fs::nameOf(path) + ".origin";
    (void)fs::createFolders(dir);
    (void)fs::removeFile(target);
    // Copy first, delete after: the source goes only once its copy exists. If the delete fails the
    // copy is taken away again, so the message does not stay in both folders, and SZORIGIN is set
    // only when both steps worked.
    const Status st = fs::copyFile(path, target);
    if (st && fs::removeFile(path)) {
        SZORIGIN = target;
    } else {
        if (st)
            (void)fs::removeFile(target);
        const std::string why = st ? std::string("файл не удален")
                                   : cMisc().mGetErrorText(static_cast<int32_t>(st.code()));
        u_.mTrace("Ошибка копирования " + std::string(path) + " в " + target + " " + why, 1);
        message("Файл не отправлен", "Ошибка копирования |" + std::string(path) + "|в " + target + "||" + why,
                Icon::Error);
    }
    return r;
}

int SendED::mXML_SendED(tqXML& q, std::string_view ka, int show) {
    // The lock is held through the whole dispatch, windows included, so the duplicate check and
    // the later entry in the day list belong to one step. It is recursive, so the same thread may
    // take it again further down.
    std::lock_guard<std::recursive_mutex> g(u_.ownerLock());
    return dispatch(q, ka, show, 0);
}

int SendED::dispatch(tqXML& q, std::string_view ka, int show, int depth) {
    // A damaged file is never sent, however much of it could be read.
    for (std::size_t pos = 1; q.has(pos); ++pos)
        if (q.kind(pos) == XmlKind::Error || q.kind(pos) == XmlKind::NotXml) {
            u_.mTrace("Файл поврежден и не отправляется", 1);
            return 0;
        }
    // Only elements at depth 3 are tried as the root; the sign of the level does not matter. The
    // first recognised name decides the result, unknown names are passed over, and a file with
    // none gives 0.
    for (std::size_t pos = 1; q.has(pos); ++pos) {
        if (std::abs(q.level(pos)) != 3 || q.kind(pos) != XmlKind::Element)
            continue;
        const std::string name(q.name(pos).substr(0, 30));
        if (name == "SigEnvelope") {
            if (depth > 0) {
                u_.mTrace("Вложенный конверт SigEnvelope не отправляется", 1);
                return 0;
            }
            // The incoming ka is not passed on: sendEnvelope takes the code from the envelope
            // itself.
            return sendEnvelope(q, pos, show, depth);
        }
        for (const std::string& t : sendableTypes())
            if (t == name)
                return sendType(q, pos, name, ka, show);
    }
    return 0;
}

int SendED::sendEnvelope(tqXML& q, std::size_t& pos, int show, int depth) {
    gSigEnvelope env;
    cDSIG::mXML_gSigEnvelope(u_, env, 0, q, pos);
    std::string content;
    u_.mBase64Decode(env.OBJECT, content);
    // The code is copied and the object decoded before the envelope is freed; both are still
    // needed for the check below and for the send.
    const std::string ka(env.GSIGCONTAINER.GMACVALUE.SZDATA64.view());
    cDSIG::mFreeSigEnvelope(env);
    // An empty content or code fails without calling the check, and any answer but 1 counts as
    // failure. The content is parsed only after this point.
    if (content.empty() || ka.empty() || cDSIG::mCheck_KA(u_, content, ka) != 1) {
        u_.mTrace("Поверка КА не прошла", 1);
        message("Файл не отправлен", "Поверка КА не прошла", Icon::Error);
        return 0;
    }
    tqXML inner;
    if (u_.PCXML->mBuff2XML(inner, "FromKA", content, "FromKA") < 0) {
        u_.mTrace("Конверт SigEnvelope: содержимое не разобрано", 1);
        return 0;
    }
    // The verified code travels with the content to the transport. The raised depth makes dispatch
    // refuse a further envelope, so this recursion goes one level deep at most.
    return dispatch(inner, ka, show, depth + 1);
}

int SendED::sendType(tqXML& q, std::size_t& pos, const std::string& type, std::string_view ka,
                     int show) {
    // Clarifications go out in the second format's layout, whatever format the day was read in.
    const std::string regName = type == "ED243" || type == "ED244" ? type + "_V2" : type;
    // regName serves the registry alone; type keeps the plain name for the traces, the code rules
    // and the transport. ED243 is thus looked up as ED243_V2 but sent as ED243. ED501 may lack a
    // writer because it returns before the write.
    const EdType* t = edRegistry().find(regName);
    if (!t || !t->read || (!t->write && type != "ED501")) {
        u_.mTrace("Отправка " + type + " не поддерживается: тип не зарегистрирован", 1);
        return 0;
    }
    EdAny a = edRegistry().make(regName);
    if (!a)
        return 0;
    // Declared after the record's holder, so it is destroyed first: the type's release runs on
    // every return below while the record still exists.
    struct Release {
        const EdType* t;
        void* rec;
        ~Release() {
            if (t->release)
                t->release(rec);
        }
    } release{t, a.rec.get()};
    t->read(u_, a.rec.get(), q, pos, 0);
    const int32_t date = edDate(*t, a.rec.get());
    // A message of another date is left alone without a trace: the list searched next and the
    // folder used after the send belong to the loaded day.
    if (date != u_.LDATE)
        return 0;
    const int32_t no = edNo(*t, a.rec.get());
    const std::string author(edAuthor(*t, a.rec.get()));
    // The key is author, date and number together, so the same number from another author or on
    // another date does not block the send.
    if (u_.PQED && u_.PQED->find(author, date, no, 0)) {
        const std::string text = "Сообщение " + type + " " + author + " " + edDateText(date) +
                                 " N " + std::to_string(no) +
                                 " уже есть в списке документов дня: не отправляется";
        u_.mTrace(text, 1);
        if (show)
            message("Внимание!", text, Icon::Warning);
        return 0;
    }
    int result = 1;
    // With an empty code field the code is made; with a filled one it is checked. A type that has
    // no such field also takes the check branch, and a missing create or check function counts as
    // 0, which stops the send.
    if (u_.mGetProfileVZ() == 3 && needsZK(type)) {
        const gSigValue* sig = edSigValue(*t, a.rec.get());
        if (sig && sig->SZDATA.empty()) {
            result = t->createZK ? t->createZK(u_, a.rec.get()) : 0;
            // A code that fills its field to the last byte was cut: it would never verify.
            if (result > 0 && sig->SZDATA.size() + 1 >= sig->SZDATA.capacity) {
                u_.mTrace("Защитный код " + type + " не помещается в сообщение", 1);
                result = 0;
            }
            if (result <= 0)
                u_.mTrace("Защитный код " + type + " не создан: сообщение не отправляется", 1);
        } else {
            result = t->checkZK ? t->checkZK(u_, a.rec.get()) : 0;
            if (result != 1)
                u_.mTrace("Защитный код " + type + " не подтвержден: сообщение не отправляется", 1);
        }
        // A code that could not be made or checked stops the send, whatever the window says.
        if (result <= 0)
            return 0;
    }
    // The window opens in mode 2 and only its answer 1 continues; closing it otherwise gives 0 and
    // ends the send without a trace. Without the window the result of the code step stands.
    if (show)
        result = edRegistry().view(u_, a, 2) == 1 ? 1 : 0;
    if (result == 0)
        return 0;
    if (type == "ED501") {
        message("Отправка ED501",
                "Сообщение ED501 из папки отправки не отправляется.||Подробности: "
                "pcED5xx.mED501_2_XML - заглушка",
                Icon::Warning);
        return 0;
    }
    std::string text;
    if (t->write(u_, a.rec.get(), text, 0) <= 0 || text.empty()) {
        u_.mTrace("Сообщение " + type + " не записано", 1);
        return 0;
    }
    int32_t sentNo = no;
    TransportOut out(u_);
    // A silent send must not stop at the transport's preview, so the flag is raised for this one
    // call and lowered right after it, before the result is looked at.
    if (!show)
        u_.FENCENV_SKIPPREVIEW = 1;
    const int r = out.mCreateNewMessage(text, ka, 0, 0, sentNo, date, author, type);
    u_.FENCENV_SKIPPREVIEW = 0;
    // Taken over before the result is tested, so the caller can report the files written even when
    // the creation did not answer 1.
    written = out.written;
    if (r != 1)
        return 0;
    // The key of the message that went out (the creation lowers its own copy of the number).
    DayServices::mAddED2List(u_, author, date, no);
    KEY.EDAUTHOR = author;
    KEY.EDDATE = date;
    KEY.EDNO = no;
    return r;
}

int SendED::mFormatUTCDateTime(cUFEBC& u, int32_t date, int32_t time, std::size_t cap,
                               std::string& out) {
    // Times count hundredths after midnight plus one; the shift is taken to the whole second.
    const int32_t shift = u.LTIMESHIFT >= 0 ? (u.LTIMESHIFT + 50) / 100 : (u.LTIMESHIFT - 50) / 100;
    // Example: time 360001 is 01:00:00, or 3600 seconds. A shift of 1080000 is 10800 seconds,
    // leaving -7200, which the loop below turns into 79200, 22:00:00 of the day before. A time of
    // 0 or less counts as midnight.
    int32_t secs = (time > 0 ? (time - 1) / 100 : 0) - shift;
    // A time carried over midnight carries the date with it.
    while (secs < 0) {
        secs += 86400;
        --date;
    }
    while (secs >= 86400) {
        secs -= 86400;
        ++date;
    }
    const std::string stamp = dateText(date, "@d10-", true) + "T" +
                              dateText(clockFromHms(0, 0, secs), "@t04", true) + "Z";
    // The full stamp has 20 characters; a smaller cap cuts it from the right, so 10 leaves the
    // date alone.
    out = stamp.substr(0, cap);
    return 0;
}

// ---- Scanner ------------------------------------------------------------------------------

int SendED::scan(tqXML& q, EdInfo& info, int depth) {
    for (std::size_t pos = 1; q.has(pos); ++pos)
        if (q.kind(pos) == XmlKind::Error || q.kind(pos) == XmlKind::NotXml)
            return 0; // a damaged file tells nothing
    // The walk does not stop at the root, because its attributes and SigValue lie one level
    // deeper, at 4. If several elements stand at level 3, the last one gives TYPE.
    for (std::size_t pos = 1; q.has(pos); ++pos) {
        const int level = std::abs(q.level(pos));
        const std::string_view n = q.name(pos);
        if (level == 3 && q.kind(pos) == XmlKind::Element) {
            if (n == "SigEnvelope") {
                if (depth > 0)
                    return 0; // one envelope level at most
                gSigEnvelope env;
                std::size_t p = pos;
                cDSIG::mXML_gSigEnvelope(u_, env, 0, q, p);
                std::string content;
                u_.mBase64Decode(env.OBJECT, content);
                cDSIG::mFreeSigEnvelope(env);
                tqXML inner;
                // The envelope is only looked into, not verified; that is sendEnvelope's part.
                // Content that is empty or does not parse leaves info as it was.
                if (!content.empty() && u_.PCXML->mBuff2XML(inner, "", content, "") >= 0)
                    scan(inner, info, depth + 1);
                return 0;
            }
            info.TYPE = std::string(n);
        } else if (level == 3 && q.kind(pos) != XmlKind::Attribute) {
            continue;
        } else if (level == 4 && q.kind(pos) == XmlKind::Attribute) {
            if (n == "EDNo")
                info.EDNO = edParseWhole(q.data(pos));
            else if (n == "EDDate")
                info.EDDATE = u_.mDeformatDT(q.data(pos), 1);
            else if (n == "EDAuthor")
                info.EDAUTHOR = std::string(q.data(pos));
        } else if (level == 4 && n == "SigValue") {
            info.FSIGVALUE = true;
        }
    }
    return 0;
}

int SendED::mXML_GetEDInfo(tqXML& q, int32_t& edNo, std::string& typeText, std::string& typeName,
                           int32_t& edDate) {
    EdInfo info;
    scan(q, info, 0);
    edNo = info.EDNO;
    edDate = info.EDDATE;
    typeName = info.TYPE;
    typeText.clear();
    // An empty type name means no message was recognised; the description then stays empty and the
    // registry of texts is not asked.
    if (!info.TYPE.empty())
        u_.mGetEDTypeText(info.TYPE, typeText);
    return 0;
}

int SendED::mGetFileEDInfo(std::string_view path, int32_t& edNo, std::string& typeText,
                           std::string& typeName, int32_t& edDate) {
    edNo = 0;
    edDate = 0;
    typeText.clear();
    typeName.clear();
    tqXML q;
    DayBase(u_).mXML_LoadFile(q, path);
    return mXML_GetEDInfo(q, edNo, typeText, typeName, edDate);
}

bool SendED::readInfo(cUFEBC& u, std::string_view text, EdInfo& info) {
    info = EdInfo{};
    // Called here as well as in the constructor, because PCXML is used before a SendED exists.
    u.mInit();
    tqXML q;
    if (u.PCXML->mBuff2XML(q, "Text", text, "Text") < 0)
        return false;
    SendED s(u);
    s.scan(q, info, 1); // a text handed on is a message, never an envelope
    return !info.TYPE.empty();
}

} // namespace tq
