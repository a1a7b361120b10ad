#include "ufebs/incoming/transport_out.h"

#include "common/misc.h"
#include "common/tqxml.h"
#include "common/xml.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/ini.h"
#include "platform/number_text.h"
#include "platform/proc.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_outgoing_check.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/astra_connections.h"
#include "ufebs/incoming/day_services.h"
#include "ufebs/incoming/send_ed.h"
#include "ufebs/incoming/send_windows.h"
#include "ufebs/incoming/svk_link.h"
#include "ufebs/incoming/transport_in_file.h"

#include <cstdio>
#include <cstdlib>

namespace tq {

namespace {


} // namespace

TransportOut::TransportOut(cUFEBC& u) : u_(u) {
    u_.mInit();
}

std::string TransportOut::transportFileName(std::string_view author, std::string_view type,
                                            int32_t edNo, int32_t edDate) {
    char day[8];
    std::snprintf(day, sizeof day, "%02d", ymdFromDate(edDate).day % 100);
    return (std::string(author) + "_" + std::string(type) + "_" + day + zeroPadded(edNo, 9) + ".ed")
        .substr(0, 64);
}

std::string TransportOut::xmlCopyName(std::string_view author, std::string_view type,
                                      int32_t edNo) {
    return std::string(author) + "_" + std::string(type) + "_" + zeroPadded(edNo, 9) + ".xml";
}

std::string TransportOut::envelopeFileName(std::string_view author, std::string_view type,
                                           int32_t edNo, bool skipEncrypt) {
    return std::string(author) + "_" + std::string(type) + "_" + zeroPadded(edNo, 9) +
           (skipEncrypt ? ".sig" : ".ed");
}

std::string TransportOut::mailboxPath(std::string_view fileName) const {
    // The transport server's mailbox is the program's own.
    if (u_.SZTRS_APP.view() == "2")
        return std::string(SvkLink::kOutbox) + std::string(fileName);
    const std::string dir = fs::withSeparator(std::string(u_.SZASTRASVKPATH.view()));
    const char sep = dir.empty() ? '\\' : dir.back();
    return dir + "MailBox" + sep + std::string(u_.SZASTRASVKCODE.view()) + sep + "s" + sep +
           std::string(fileName);
}

// ---- Creation -----------------------------------------------------------------------------

int TransportOut::mCreateNewMessage(std::string& text, std::string_view ka, int wait,
                                    int runTransport, int32_t& edNo, int32_t edDate,
                                    std::string_view edAuthor, std::string_view typeName) {
    written.clear();
    const bool skipPreview = u_.FENCENV_SKIPPREVIEW != 0;
    u_.FENCENV_SKIPPREVIEW = 0;
    const std::string author(trimRight(edAuthor));
    const std::string type(trimRight(typeName));
    // Both go into file names: only plain names are taken.
    if (!AstraConnections::isSafeName(author) || !AstraConnections::isSafeName(type)) {
        u_.mTrace("Имя файла сообщения отклонено: " + author + "_" + type, 1);
        message("Внимание!", "Недопустимое имя файла сообщения: " + author + "_" + type,
                Icon::Warning);
        return 0;
    }
    const std::string_view cbr = u_.SZCBR_APP.view();
    const std::string_view trs = u_.SZTRS_APP.view();
    const std::string transportName = transportFileName(author, type, edNo, edDate);

    NewMessagePreview p;
    p.TITLE = "Просмотр " + type;
    p.TEXT = text.substr(0, text.find('\0'));
    p.SZFN = fs::withSeparator(std::string(u_.SZCURRPATH.view())) + xmlCopyName(author, type, edNo);
    if (trs == "3")
        u_.mSelectAstraSVK();
    if (trs == "3" || trs == "2")
        p.SZFN2SEND = mailboxPath(transportName);
    // Every name this call may write, before anything is written.
    std::vector<std::string> targets{
        p.SZFN, fs::folderOf(p.SZFN) + envelopeFileName(author, type, edNo, false),
        fs::folderOf(p.SZFN) + envelopeFileName(author, type, edNo, true)};
    if ((trs == "3" && !u_.SZASTRASVKPATH.empty()) || trs == "2") {
        targets.push_back(p.SZFN2SEND);
        targets.push_back(mailboxPath(envelopeFileName(author, type, edNo, false)));
        targets.push_back(mailboxPath(envelopeFileName(author, type, edNo, true)));
    }
    if (cbr == "4") {
        std::string gate;
        if (mGetUARMFolder("GateCli", gate) == 0 && !gate.empty())
            targets.push_back(gate + fs::nameOf(p.SZFN));
    }
    for (const std::string& t : targets)
        if (fs::exists(t)) {
            message("Внимание!",
                    "Файл уже существует:|" + t + "|Создание нового сообщения прервано!",
                    Icon::Warning);
            return 0;
        }

    // A message that carries a protection code or an authentication code is shown, never
    // edited: its code covers the text as it stands.
    EdInfo info;
    const bool parsed = SendED::readInfo(u_, p.TEXT, info);
    p.FREADONLY = !ka.empty() || (parsed && info.FSIGVALUE);

    if (skipPreview) {
        p.FRUNTRANSPORT = trs != "0" ? 1 : 0;
        p.FRUNCRYPT = cbr != "0" ? 1 : 0;
        p.FSKIPENCRYPT = 0;
    } else {
        p.FTRANSPORTLOCKED = trs == "0";
        p.FRUNTRANSPORT = trs != "0" ? 1 : 0;
        p.FRUNCRYPT = cbr != "0" ? 1 : 0;
        p.FCRYPTENABLED = cbr != "0";
        if (!ka.empty()) {
            p.FRUNCRYPT = 1;
            p.FSKIPENCRYPT = 0;
            p.FCRYPTENABLED = false;
        }
        SendWindows* w = SendWindows::bound();
        const std::string before = p.TEXT;
        if (!w || w->previewNewMessage(u_, p) != 1)
            return 0;
        if (p.FREADONLY)
            p.TEXT = before;
        if (!ka.empty()) { // whatever the window did: a KA always goes encrypted
            p.FRUNCRYPT = 1;
            p.FSKIPENCRYPT = 0;
        }
        if (p.TEXT != before) {
            EdInfo edited;
            if (!SendED::readInfo(u_, p.TEXT, edited) || edited.TYPE != info.TYPE ||
                edited.EDNO != info.EDNO || edited.EDDATE != info.EDDATE ||
                edited.EDAUTHOR != info.EDAUTHOR) {
                message("Внимание!",
                        "Измененный текст сообщения не разобран или в нем изменены тип, "
                        "EDNo, EDDate или EDAuthor.|Создание нового сообщения прервано!",
                        Icon::Warning);
                return 0;
            }
        }
        if (!p.FRUNCRYPT)
            p.FRUNTRANSPORT = 0;
        if (p.FRUNTRANSPORT) {
            if (trs != "3" && trs != "2")
                return 0;
            if (trs == "3" && !checkClientSettings())
                return 0;
            mSVK_ResetContexts();
        }
    }
    const int r = save(p, ka, wait, runTransport, edNo, edDate, author, type, transportName);
    if (r == 1) {
        text = p.TEXT;
        --edNo;
    }
    return r;
}

bool TransportOut::checkClientSettings() {
    u_.mSelectAstraSVK();
    if (u_.SZASTRASVKPATH.empty()) {
        message("Внимание!", "Незадан путь до AstraSVK", Icon::Warning);
        return false;
    }
    if (u_.SZASTRASVKCODE.empty()) {
        message("Внимание!", "Незадано транспортное имя", Icon::Warning);
        return false;
    }
    if (!AstraConnections::isSafeName(u_.SZASTRASVKCODE.view())) {
        u_.mTrace("Транспортное имя отклонено: " + u_.SZASTRASVKCODE.str(), 1);
        message("Внимание!", "Недопустимое транспортное имя: " + u_.SZASTRASVKCODE.str(),
                Icon::Warning);
        return false;
    }
    return true;
}

bool TransportOut::keyProfileChosen() {
    if (u_.ID_CERT != 0)
        return true;
    message("Не выбран профиль ключей",
            "Сообщение не сохранено: не выбран профиль ключей, которыми оно подписывается и "
            "шифруется.|Создайте профиль в окне \"Настройка\" (вкладка \"Настройка\" рабочего "
            "места, кнопка \"Настройка\", вкладка \"Сигнатура\"), сохраните настройки и "
            "выберите профиль в поле \"Ключ:\" рабочего места.",
            Icon::Warning);
    return false;
}

void TransportOut::rollback() {
    for (const std::string& f : written)
        (void)fs::removeFile(f);
    written.clear();
}

int TransportOut::save(NewMessagePreview& p, std::string_view ka, int wait, int runTransport,
                       int32_t edNo, int32_t edDate, std::string_view author, std::string_view type,
                       std::string_view transportName) {
    if (p.FRUNCRYPT && u_.SZCBR_APP.view() == "2" && !keyProfileChosen())
        return 0;
    // The day copy says the message went: it is put in place after the copy that goes out (the
    // gate's or the mailbox's), each whole and synced, so that a kill or a power cut never
    // leaves a day copy of a message that did not reach its way out, nor a part of a file.
    const std::string_view cbr = u_.SZCBR_APP.view();
    int r = 1;
    if (p.FRUNCRYPT) {
        r = 0;
        if (cbr == "2")
            r = envelope(p, ka, wait, runTransport, edNo, edDate, author, type, transportName);
        else if (cbr == "4")
            r = gateway(p);
        else
            message("Внимание!",
                    "Шифрование \"" + std::string(cbr) +
                        "\" не поддерживается: выберите шифрование в настройках УФЭБС (вкладка "
                        "\"Общие\", поле \"Шифрование:\").||Подробности: Не поддерживается "
                        "CBR_App = " +
                        std::string(cbr),
                    Icon::Warning);
        if (r != 1 && r != 2) {
            rollback();
            return 0;
        }
    }
    (void)fs::createFolders(fs::folderOf(p.SZFN));
    if (!placeNew(p.SZFN, p.TEXT)) {
        rollback();
        message("Внимание!", "Файл не выгружен|" + p.SZFN, Icon::Error);
        return 0;
    }
    // Listed first, as the copy the others were made from.
    written.insert(written.begin(), p.SZFN);
    return r == 1 ? 1 : 0;
}

bool TransportOut::placeNew(const std::string& path, std::string_view data) {
    if (fs::exists(path))
        return false;
    return fs::writeAtomic(path, data).ok() && fs::exists(path);
}

// 1 done; 2 the message reached the mailbox but the client did not start (nothing is taken
// back: the client sends it on its next run); 0 failed before the mailbox.
int TransportOut::envelope(NewMessagePreview& p, std::string_view ka, int wait, int runTransport,
                           int32_t edNo, int32_t edDate, std::string_view author,
                           std::string_view type, std::string_view transportName) {
    IsvkFacade* f = u_.PCISVK;
    mSVK_ResetContexts();
    IsvkDocInfo doc;
    doc.DOCTYPE = type;
    doc.EDNO = edNo;
    doc.EDDATE = edDate;
    doc.EDAUTHOR = author;
    doc.SZKA = ka;
    doc.FSKIPENCRYPT = ka.empty() ? p.FSKIPENCRYPT : 0;
    std::string env, trace;
    if (!f ||
        f->createEnvelope(transportName, u_.ID_CERT, u_.FSVK_TEST, doc, p.TEXT, env, trace) != 0 ||
        env.empty()) {
        message("Внимание!", "Выходной адрес пустой (RunSignatura)", Icon::Error);
        return 0;
    }
    const std::string name = envelopeFileName(author, type, edNo, doc.FSKIPENCRYPT != 0);
    const std::string path = fs::folderOf(p.SZFN) + name;
    auto keepEnvelope = [&] {
        (void)fs::createFolders(fs::folderOf(p.SZFN));
        if (!placeNew(path, env)) {
            message("Внимание!", "Файл не сохранен! " + path, Icon::Error);
            return false;
        }
        written.push_back(path);
        return true;
    };
    if (!p.FRUNTRANSPORT)
        return keepEnvelope() ? 1 : 0;
    const bool server = u_.SZTRS_APP.view() == "2";
    if (u_.SZTRS_APP.view() != "3" && !server) {
        message("Внимание!", "Для данного транспорта - не прописано. Обратитесь к разработчику.",
                Icon::Warning);
        return 0;
    }
    if (!server && !checkClientSettings())
        return 0;
    if (server && !fs::createFolders(SvkLink::kOutbox)) {
        message("Внимание!", "Папка не создана: " + std::string(SvkLink::kOutbox), Icon::Error);
        return 0;
    }
    p.SZFN2SEND = mailboxPath(name);
    if (fs::exists(p.SZFN2SEND)) {
        message("Внимание!", "Файл уже есть: " + p.SZFN2SEND, Icon::Warning);
        return 0;
    }
    const Status st = fs::writeAtomic(p.SZFN2SEND, env);
    if (!st) {
        message("Конверт не записан",
                "Файл для отправки не записан: " + failureText(st) + "||Подробности: RunSignatura|copy " +
                    path + "|" + p.SZFN2SEND,
                Icon::Error);
        return 0;
    }
    written.push_back(p.SZFN2SEND);
    if (!keepEnvelope())
        return 0;
    if (runTransport) {
        bool started = false;
        mTransportNotSupported(wait, &started);
        if (!started)
            return 2;
    }
    return 1;
}

int TransportOut::gateway(const NewMessagePreview& p) {
    std::string folder;
    mGetUARMFolder("GateCli", folder);
    if (folder.empty()) {
        u_.mTrace("Не найдена входящая папка UARM-а (GateCli): файл не выложен " + p.SZFN, 1);
        return 0;
    }
    const std::string target = folder + fs::nameOf(p.SZFN);
    Status st = fs::exists(target) ? Status(80) : fs::writeAtomic(target, p.TEXT);
    if (!st) {
        message("Внимание!",
                "Ошибка копирование файла во входящую папку UARM-а|из файла " + p.SZFN + "|в " +
                    folder + "|" + failureText(st),
                Icon::Error);
        return 0;
    }
    written.push_back(target);
    message("Внимание!", "Файл выложен во входящую папку UARM-а|" + folder, Icon::Information);
    return 1;
}

// ---- The transport client -------------------------------------------------------------------

int TransportOut::mTransportNotSupported(int wait, bool* started) {
    if (started)
        *started = false;
    if (u_.SZTRS_APP.view() == "2") {
        // The transport server: the mailbox goes to it over the workplace's connection.
        if (SvkLink(u_).mSVK_SendOutbox() < 0)
            message("Внимание!",
                    "Нет связи с транспортным сервером: файлы остаются в папке " +
                        std::string(SvkLink::kOutbox) +
                        " и уйдут по кнопке \"Связь\" вкладки \"Обмен\".",
                    Icon::Information);
        else if (started)
            *started = true;
        return -1;
    }
    if (u_.SZTRS_APP.view() != "3") {
        message("Внимание!",
                "Данный вид транспорта (" + u_.SZTRS_APP.str() +
                    ") не поддерживается. Обратитесь к разработчику.",
                Icon::Warning);
        return -1;
    }
    if (!checkClientSettings())
        return -1;
    const std::string dir = fs::withSeparator(std::string(u_.SZASTRASVKPATH.view()));
    const std::string program =
        u_.SZTRS3PROGRAM.empty() ? dir + "AstraC.exe" : std::string(u_.SZTRS3PROGRAM.view());
    const std::vector<std::string> argv{program, std::string(u_.SZASTRASVKCODE.view())};
    int code = 0;
    if (wait) {
        proc::Options o;
        o.workDir = dir;
        const proc::Result res = proc::run(argv, o);
        code = res.started ? res.exitCode : -4;
    } else {
        code = proc::startDetached(argv, dir) ? 0 : -4;
    }
    if (code != 0) {
        std::string t;
        TransportInFile::mExitCodeText(2, code, t);
        message("Внимание!",
                "Ошибка запуска Astra|" + t + "|" + program + " " + u_.SZASTRASVKCODE.str() + "|" +
                    dir,
                Icon::Error);
    } else if (started) {
        *started = true;
    }
    return -1;
}

int TransportOut::mRunTransportClient() {
    const std::string_view trs = u_.SZTRS_APP.view();
    // The transport server: the mailbox's files go to it over the workplace's connection.
    if (trs == "2")
        return SvkLink(u_).mSVK_SendOutbox() < 0 ? -1 : 0;
    if (trs != "3")
        return 0;
    if (!checkClientSettings())
        return -1;
    // The client is waited for: the day is built again from what it left in the inbox.
    mTransportNotSupported(1);
    return 0;
}

int TransportOut::mSVK_GetNoAckRequest() {
    return u_.PCISVK ? u_.PCISVK->getNoAckRequest() : -1;
}

int TransportOut::mSVK_SetNoAckRequest(int32_t value) {
    return u_.PCISVK ? u_.PCISVK->setNoAckRequest(value) : -1;
}

int TransportOut::mSVK_ResetContexts() {
    if (u_.PCISVK)
        u_.PCISVK->resetContexts();
    return 0;
}

int TransportOut::mNewMessageFile(std::string& text, int32_t& edNo, int32_t edDate,
                                  std::string_view edAuthor, std::string_view typeName) {
    // A message the Bank of Russia would refuse is neither numbered nor sent.
    if (const std::string fault = edOutgoingFault(text, trimRight(typeName)); !fault.empty()) {
        message("Сообщение не отправлено", fault, Icon::Error);
        return 0;
    }
    return mCreateNewMessage(text, {}, 0, 0, edNo, edDate, edAuthor, typeName);
}

// ---- History and settings -------------------------------------------------------------------

int TransportOut::mHistoryAdd_Envelope(const gEDRef& ref, std::vector<tqHistoryRow>& history) {
    const Queue<gEnvelope>* q = u_.PQENVELOPE.get();
    if (!q)
        return 0;
    std::string legacy;
    bool found = false;
    std::size_t pos = 0;
    for (const gEnvelope& e : *q) {
        ++pos;
        const gMessageInfo& mi = e.GHEADER.GMESSAGEINFO;
        const gEDRef& r = e.GHEADER.GDOCINFO.GEDREFID;
        if (mi.MESSAGETYPE.view() != "1" || r.EDNO != ref.EDNO || r.EDDATE != ref.EDDATE ||
            r.EDAUTHOR.view() != ref.EDAUTHOR.view())
            continue;
        tqHistoryRow h;
        h.SZTEXT = "Создан конверт";
        h.SZED_TYPE = "Envelope";
        h.GREF = ref;
        h.DATE = e.GHEADER.LDATE;
        h.TIME = e.GHEADER.LTIME;
        h.ID_FILE = e.ID_FILE;
        h.PTR = pos;
        history.push_back(h);
        legacy = mi.LEGACYTRANSPORTFILENAME.view();
        found = true;
    }
    if (!found)
        return 0;
    pos = 0;
    for (const gEnvelope& e : *q) {
        ++pos;
        const gMessageInfo& mi = e.GHEADER.GMESSAGEINFO;
        const gAcknowledgementInfo& ai = e.GHEADER.GACKNOWLEDGEMENTINFO;
        if (mi.LEGACYTRANSPORTFILENAME.view() != legacy || mi.MESSAGETYPE.view() != "3" ||
            ai.ACKNOWLEDGEMENTTYPE.view() != "2")
            continue;
        tqHistoryRow h;
        const std::string code(ai.RESULTCODE.view());
        h.SZTEXT =
            code + " " +
            (code == "0000" ? "положит.транспортная квитанция" : "отрицат.транспортная квитанция");
        h.SZED_TYPE = "Envelope";
        h.DATE = e.GHEADER.LDATE;
        h.TIME = e.GHEADER.LTIME;
        h.ID_FILE = e.ID_FILE;
        h.PTR = pos;
        history.push_back(h);
    }
    return 0;
}

int TransportOut::mReadUARMConfig() {
    if (u_.mInit() != 0)
        return -99;
    gClientInfo& g = u_.GCLIENTINFO;
    const std::string bic(u_.SZBIC.view());
    const std::string file(u_.INIFILE.view());
    auto get = [&](const char* key, const std::string& def) {
        return ini::getString(file, "CBR", key, def);
    };
    g.CLIENTTYPE = get("ClientType", "0");
    g.BESP = get("BESP", "0");
    g.BIKKO = get("BIKKO", bic);
    g.CORRACCOUNT = get("CorrAccount", g.CORRACCOUNT.str());
    g.CLIENTNAME = get("ClientName", g.CLIENTNAME.str());
    g.UIS = get("Uis", (bic.size() > 2 ? bic.substr(2, 7) : std::string()) + "000");
    g.BIKUBR = get("BIKUbr", bic.substr(0, 6) + "000");
    return 0;
}

int TransportOut::mGetUARMFolder(std::string_view name, std::string& out) {
    out.clear();
    const std::string cfg(u_.SZUARMCONFIG.view());
    if (cfg.empty())
        return 255;
    if (!fs::exists(cfg))
        return 254;
    std::string text;
    if (!fs::readAll(cfg, text))
        return 254;
    tqXML q;
    cXML x;
    x.mInit();
    if (x.mBuff2XML(q, "Config", text, cfg) < 0)
        return 253;
    // Config / Directories / <name>, found by the path of element names.
    int configLevel = 0, dirLevel = 0;
    for (std::size_t i = 1; q.has(i); ++i) {
        if (q.kind(i) != XmlKind::Element)
            continue;
        const int l = std::abs(q.level(i));
        if (dirLevel && l <= dirLevel)
            dirLevel = 0;
        if (configLevel && l <= configLevel)
            configLevel = 0;
        const std::string_view n = q.name(i);
        if (!configLevel && n == "Config") {
            configLevel = l;
        } else if (configLevel && !dirLevel && l == configLevel + 1 && n == "Directories") {
            dirLevel = l;
        } else if (dirLevel && l == dirLevel + 1 && n == name) {
            std::string v(trim(q[i].value(), " \t\r\n"));
            if (v.empty())
                return 253;
            out = fs::withSeparator(v);
            return 0;
        }
    }
    return 253;
}

} // namespace tq
