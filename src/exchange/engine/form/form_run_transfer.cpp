// The Transfer tab: the report header file, the run's file list by report kind, and the list
// steps that sign, encrypt and archive it.
#include "common/xml.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_kliko.h"
#include "exchange/core/exd_module.h"
#include "exchange/core/exd_windows.h"
#include "exchange/engine/form/form_run.h"

#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tq {

namespace {

constexpr std::size_t kMaxHeader = 64 * 1024; // a header file larger than this is not read

std::string stamp(int32_t date, int32_t time) {
    Hms t = hmsFromClock(time);
    char b[16];
    std::snprintf(b, sizeof b, "%02d%02d%02d", t.hour, t.minute, t.second);
    return dateText(date, "@d12", true) + b;
}

std::string attr(std::string_view v) {
    return cXML::escape(v, cXML::kEscAttr);
}

// The five named entities only: a header file's numeric references stay as they are.
std::string unescape(std::string_view v) {
    return cXML::decodeEntities(v, cXML::Refs::kRefNone);
}

// The values of every attribute of that name in the header text, in document order.
std::vector<std::string> attributes(std::string_view text, std::string_view name) {
    std::vector<std::string> out;
    const std::string key = std::string(name) + "=\"";
    std::size_t at = 0;
    while ((at = text.find(key, at)) != std::string_view::npos) {
        if (at > 0 && text[at - 1] != ' ' && text[at - 1] != '\t' && text[at - 1] != '\n') {
            at += key.size();
            continue;
        }
        std::size_t from = at + key.size(), to = text.find('"', from);
        if (to == std::string_view::npos)
            break;
        out.push_back(unescape(text.substr(from, to - from)));
        at = to + 1;
    }
    return out;
}

struct KindInfo {
    const char* kind;
    const char* traceName; // nullptr: "Transfer." + kind
    int shape;             // 0 short, 1 long with Отчет, 2 long, 3 long with one file
    const char* code;      // Код of the short form
};

const KindInfo kKinds[] = {
    {"Анкета", "Transfer.Анкета", 0, "Анкета"},
    {"ПС и ВБК", "Transfer.ВБК", 1, "ПС и ВБК"},
    {"VBKClose", "Transfer.VBKClose", 2, "VBKClose"},
    {"ППП_ДУ_ЭЦП", "Transfer.ППП_ДУ_ЭЦП", 0, "ППП_ДУ_ЭЦП"},
    {"ЭД КО для УФМ", "Transfer.Эл.ДокУФМ", 0, "Электронные документы КО для УФМ"},
    {"ОФМКО", nullptr, 0, "Документы по запросу ОФМКО"},
    {"ОЭС КО", "Transfer.ОЭС.КО", 0, "ОЭС КО"},
    {"ОПК КО", "Transfer.ОПК.КО", 0, "ОПК КО"},
    {"545-П уведомления", "Transfer.545P.Uv", 0, "545-П уведомления"},
    {"ЭД КО для ОВК", "Transfer.EDKO_for_OVK", 0, "Электронные документы КО для ОВК"},
    {"Сбор сведений\\390-П", "Transfer.390P_Test", 3, "Сбор сведений\\390-П"},
    {"Письмо 144-Т", "Transfer.144T", 0, "Письмо 144-Т"},
};

const KindInfo* kindInfo(std::string_view kind) {
    for (const KindInfo& k : kKinds)
        if (kind == k.kind)
            return &k;
    return nullptr;
}

} // namespace

void cExdFormRun::writeHeader(const std::string& kind) {
    const KindInfo* k = kindInfo(kind);
    if (!k)
        return;
    const std::string folder = GTRANSFER.SZPATH.str();
    const std::string path = folder + "Заголовок.xml";
    const std::string crlf = "\r\n";
    std::string text =
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?>" + crlf + "<Заголовок>" + crlf;
    if (k->shape == 0) {
        text += "  <Сведения Код=\"" + attr(k->code) + "\"/>" + crlf;
        text += "  <Отправитель РегНомер=\"" + std::to_string(std::atoi(GTRANSFER.REGN.c_str())) +
                "\" Наименование=\"" + attr(GTRANSFER.SZNAME.view()) + "\"/>" + crlf;
        text += "</Заголовок>" + crlf;
        (void)fs::createFolders(folder);
        (void)fs::removeFile(path);
    } else {
        std::string report;
        if (k->shape == 1) {
            // The report file (KFB) of the currency-control statements and the list of their
            // volumes are made by the Bank of Russia reports module.
            if (!exd.modules().handler<ExdKliko>()) {
                AddTrace("Transfer: заголовок \"ПС и ВБК\" недоступен (модуль отчетов ЦБ не "
                         "подключен)");
                return;
            }
            transferFiles.free();
            std::string dtmf;
            if (!exd.mPS_VBK_KFB(folder, DATE, dtmf, transferFiles, report))
                return; // no KFB file: no header and no keys
            tOKUD = "PSVBK";
            tDTMF = dtmf;
        }
        // The listing and the run's keys come first: a repeat run finds the header of the
        // first one in the folder and keeps it, and still needs its DTMF and OKUD.
        if (k->shape != 1)
            transferFiles.free();
        if (k->shape == 2) {
            const std::string code = exd.mBankIdentity(cEXD::BankIdentity::NumFil8);
            std::vector<fs::Entry> found;
            (void)fs::list(folder, found);
            for (const char* prefix : {"KR", "KR_", "VBK", "ZVBK", "ZKR", "ZKR_"}) {
                const std::string mask = prefix + code + "_??????_??.a??";
                for (const fs::Entry& e : found)
                    if (fs::matchMask(e.name, mask)) {
                        tqFiles f;
                        f.NAME = e.name;
                        transferFiles.add(f);
                    }
            }
            transferFiles.sortBy([](const tqFiles& a, const tqFiles& b) {
                return upper1251(a.NAME.view()) < upper1251(b.NAME.view());
            });
            DateTime now = localNow();
            tDTMF = stamp(now.date, now.time);
        }
        if (k->shape != 1)
            tOKUD = "VBKClose";
        if (fs::exists(path))
            return; // a long-form header is kept as it is
        const std::string regn = exd.mBankIdentity(cEXD::BankIdentity::SlashNumFil);
        const std::string date = dateText(DATE, "@d10-", true);
        text += "  <Сведения Код=\"" + attr(kind) + "\">" + crlf;
        text += "    <Отправитель РегНомер=\"" + attr(regn) + "\" Наименование=\"" +
                attr(GTRANSFER.SZNAME.view()) + "\"/>" + crlf;
        text += "    <Данные ОтчетнаяДата=\"" + date + "\">" + crlf;
        if (k->shape == 1)
            text += "      <Отчет Имя=\"" + attr(report) + "\" />" + crlf;
        if (k->shape == 3) {
            std::string name = transferFiles.empty()
                                   ? std::string()
                                   : std::string(trimRight(transferFiles[1].NAME.view()));
            text += "      <Файл Имя=\"" + attr(name) + "\" />" + crlf;
        } else {
            for (const tqFiles& f : transferFiles)
                text += "      <Файл Имя=\"" + attr(trimRight(f.NAME.view())) + "\" />" + crlf;
        }
        text += "    </Данные>" + crlf + "  </Сведения>" + crlf + "</Заголовок>" + crlf;
    }
    std::string error;
    if (!place(path, text, error))
        message("Ошибка записи файла",
                "Файл " + path + " не записан.||Подробности: " + path + "|" + error, Icon::Error);
}

void cExdFormRun::Transfer_Refresh() {
    tOKUD.clear();
    tRNKO.clear();
    tDTMO.clear();
    // ~TransferCode~ stands for the run's kind in this expansion only. It is put into the
    // template here rather than through the exchange object's shared field, which another
    // window's expansion could read at the same moment.
    std::string mask = GTRANSFER.SZPATHMASK.str();
    const std::string token = "~TRANSFERCODE~";
    for (std::size_t at = upper1251(mask).find(token); at != std::string::npos;
         at = upper1251(mask).find(token, at + GTRANSFER.CODE.size()))
        mask.replace(at, token.size(), GTRANSFER.CODE.str());
    std::string path;
    if (!expand(mask, path))
        path.clear();
    path = fs::withBackslash(path, fs::kBackslash);
    GTRANSFER.SZPATH = path;
    Transfer_Collect();
    transferReady = true;
    if (tOKUD.empty())
        tOKUD = "t." + GTRANSFER.CODE.str();
    tRNKO = GTRANSFER.REGN.str().substr(0, 14);
    tDTMO = dateText(DATE, "@d12", true);
}

void cExdFormRun::Transfer_Collect() {
    const std::string bank = std::to_string(std::atoi(exd.SZBANKREGN.c_str()));
    QLIST_ARJ.free();
    tqRunFile t;
    t.STR = "Отчет";
    t.LEVEL = 1;
    t.LTYPE = 1;
    t.SZNAME = exd.mGetIniValue("fLowRegisterTRNFile", "1") == "1" ? "transfer" : "TRANSFER";
    t.SZFN = "transfer.arj";
    t.SZDESC = "Транспортный файл";
    t.STYLE1 = 1;
    QLIST_ARJ.add(t);
    const std::string kind = GTRANSFER.CODE.str();
    AddTrace("Transfer.КОД = \"" + kind + "\"");
    if (GTRANSFER.SZPATH.empty())
        return;
    if (const KindInfo* k = kindInfo(kind)) {
        AddTrace(k->traceName ? k->traceName : "Transfer." + kind);
        writeHeader(kind);
    }
    const std::string folder = GTRANSFER.SZPATH.str();
    tqRunFile h;
    h.STR = "Заголовок";
    h.LEVEL = 2;
    h.LTYPE = 3;
    h.SZNAME = "Заголовок.xml";
    h.SZFN = folder + "Заголовок.xml";
    h.STYLE1 = 1;
    std::string header;
    fs::Info info;
    if (fs::stat(h.SZFN.view(), info) && info.size <= kMaxHeader &&
        fs::readAll(h.SZFN.view(), header)) {
        for (const std::string& code : attributes(header, "Код"))
            h.SZDESC = code;
        for (const std::string& regn : attributes(header, "РегНомер"))
            if (regn != bank && std::to_string(std::atoi(regn.c_str())) != bank)
                message("Заголовок.xml",
                        "Несовпадение рег.номера банка " + bank + "|в файле: " + regn);
        h.data = header;
        h.LSIZE = h.LPSIZE = int32_t(header.size());
        h.LDATE = info.date;
        h.LTIME = info.time;
    } else {
        h.STYLE1 = 3;
        h.SZDESC = "Файл не найден! (3)";
    }
    QLIST_ARJ.add(h);
    tqRunFile node;
    node.STR = "Вложения";
    node.LEVEL = 2;
    node.LTYPE = 0;
    QLIST_ARJ.add(node);
    Transfer_FindAttachments(bank);
    (void)header;
}

void cExdFormRun::Transfer_FindAttachments(const std::string& bankNumber) {
    const std::string kind = GTRANSFER.CODE.str();
    const std::string folder = GTRANSFER.SZPATH.str();
    auto add = [&](int id, const std::string& name, const fs::Info& info, std::string desc) {
        tqRunFile a;
        a.ID = id;
        a.STR = std::to_string(id);
        a.LEVEL = 3;
        a.LTYPE = 4;
        a.SZNAME = name;
        a.SZFN = folder + name;
        a.SZDESC = desc;
        a.LSIZE = int32_t(info.size);
        a.LDATE = info.date;
        a.LTIME = info.time;
        a.STYLE1 = 1;
        if (Status st = fs::readAll(a.SZFN.view(), a.data); !st)
            message("Ошибка чтения файла",
                    fs::openFailureWords(a.SZFN.view(), st) +
                        "||Подробности: tcIO.mFile2MemSize|Error CreateFile " + a.SZFN.str(),
                    Icon::Error);
        a.LPSIZE = int32_t(a.data.size());
        QLIST_ARJ.add(a);
    };
    std::string mask;
    bool skipHeader = true;
    if (kind == "Анкета") {
        mask = "*-" + std::to_string(std::atoi(GTRANSFER.REGN.c_str())) + ".xls";
        skipHeader = false;
    } else if (kind == "ППП_ДУ_ЭЦП") {
        mask = "*_*_*_*.*";
        skipHeader = false;
    } else if (kind == "ЭД КО для УФМ" || kind == "ОФМКО" || kind == "ОПК КО" ||
               kind == "545-П уведомления" || kind == "ЭД КО для ОВК" || kind == "Письмо 144-Т") {
        mask = "*.*";
    } else if (kind == "ОЭС КО") {
        mask = "*.arj";
    }
    (void)bankNumber;
    if (!mask.empty()) {
        AddTrace("поиск файлов по маске = \"" + folder + "\\" + mask + "\"");
        std::vector<fs::Entry> found;
        (void)fs::list(folder, found, mask);
        int i = 0;
        for (const fs::Entry& e : found) {
            if (e.info.attrib & fs::AttrDirectory)
                continue;
            ++i;
            if (skipHeader && upper1251(e.name) == upper1251("Заголовок.xml"))
                continue;
            add(i, e.name, e.info, "");
            tDTMF = stamp(e.info.date, e.info.time);
        }
        return;
    }
    // The files the header names.
    const tqRunFile* h = nullptr;
    for (const tqRunFile& r : QLIST_ARJ)
        if (r.LTYPE == 3)
            h = &r;
    if (!h || h->data.empty())
        return;
    const bool vbk = kind == "ПС и ВБК" || kind == "VBKClose";
    int n = 0;
    for (const std::string& raw : attributes(h->data, "Имя")) {
        std::string name(trim(raw));
        fs::Info info;
        // A name from the header stays inside the folder.
        if (!fs::isPlainName(name) || !fs::stat(folder + name, info)) {
            message("", "Файл не найден " + folder + name);
            continue;
        }
        std::string desc = "Эл.вед.банков.контроля ";
        if (vbk) {
            if (name.rfind("KR_", 0) == 0)
                desc = "кредитные";
            else if (name.rfind("VBK", 0) == 0)
                desc = "внешнеторговые";
            else if (name.rfind("KR", 0) == 0)
                desc = "кредитные";
            else
                desc = "Отчет";
        }
        add(++n, name, info, desc);
        if (!vbk)
            tDTMF = stamp(info.date, info.time);
    }
}

cExdFormRun::End cExdFormRun::kTransfer() {
    nextEnabled = true;
    shownTab = "Transfer";
    archiveListShown = true;
    std::string kinds;
    std::string p2(trimRight(step.szParam2.view()));
    expand(p2.empty() ? std::string("~FormName~") : p2, kinds, false);
    transferKinds.clear();
    std::size_t at = 0;
    while (at <= kinds.size()) {
        std::size_t bar = kinds.find('|', at);
        transferKinds.push_back(kinds.substr(at, bar == std::string::npos ? bar : bar - at));
        if (bar == std::string::npos)
            break;
        at = bar + 1;
    }
    GTRANSFER.CODE = transferKinds.empty() ? std::string() : transferKinds.front();
    GTRANSFER.SZREGION = exd.SZBANKBIC.size() >= 4 ? exd.SZBANKBIC.str().substr(2, 2) : "";
    char regn[64];
    exd.mBankRegnSlashNumFil(regn, sizeof regn);
    GTRANSFER.REGN = regn;
    std::string name = exd.SZBANKNAME.str();
    for (char& c : name)
        if (c == '"')
            c = ' ';
    GTRANSFER.SZNAME = name;
    std::string p3(trimRight(step.szParam3.view()));
    GTRANSFER.SZPATHMASK = p3.empty() ? "~path~\\~TransferCode~\\~y4~~m2~~d2~\\" : p3;
    Transfer_Refresh();
    if (FormRunWindows* w = FormRunWindows::bound()) {
        w->showTab(*this, shownTab);
        w->setNext(*this, true);
    }
    return End::Pause;
}

cExdFormRun::End cExdFormRun::kHandleList() {
    AddTrace("Обработка списка");
    const std::size_t logStart = exd.logRecords();
    std::size_t errors = 0;
    for (const tqRunFile& r : QLIST_ARJ)
        errors += r.STYLE1 == 2 || r.STYLE1 == 3;
    if (errors && message("Внимание!",
                          "Найдено " + std::to_string(errors) +
                              " ошибок с файлами!||Эти файлы (синие и красные) не будут включены в "
                              "архив!||Продолжать?",
                          Icon::Question, BtnYes | BtnNo, BtnNo) != BtnYes) {
        AddTrace("- отказ оператора от обработки списка (найдены ошибки) ");
        return End::Fail;
    }
    int rc;
    {
        auto lock = cExdKeys::keyUse();
        rc = exd.mHandleList_ARJ_v2(step.szParam1.view(), DATE, form.ID, QLIST_ARJ,
                                    step.szParam2.view());
    }
    for (const tqLog& l : exd.logLines(logStart))
        AddTrace(l.SZSTR.view());
    if (rc == 0) {
        AddTrace("+ Успешное завершение обработки списка self.mHandleList_ARJ_v2()");
        return End::Next;
    }
    std::string text =
        "- Ошибка обработки списка self.mHandleList_ARJ_v2() = " + std::to_string(rc);
    AddTrace(text);
    message("Прогон формы остановлен",
            "Файлы шага не обработаны: архив не собран или не разобран. Проверьте файлы "
            "шага и архиватор, заданный в настройках.||Подробности: " +
                text,
            Icon::Error);
    return End::Fail;
}

cExdFormRun::End cExdFormRun::kArchiveList() {
    // Only the list the Transfer step showed is archived; without it the run waits.
    if (!archiveListShown)
        return End::Return;
    AddTrace("Архивирование списка");
    const std::string name = blockName(step.szParam1.view());
    if (name.empty())
        return End::Return;
    if (block(name)) {
        message("Прогон формы остановлен",
                "Блок памяти с таким именем \"" + name + "\" уже используется!", Icon::Error);
        return End::Fail;
    }
    const std::size_t logStart = exd.logRecords();
    std::string archive;
    int rc = exd.mArchiveListInMem(QLIST_ARJ, name, archive);
    for (const tqLog& l : exd.logLines(logStart))
        AddTrace(l.SZSTR.view());
    if (rc != 0) {
        // The run does not go on to send without its archive.
        AddTrace("- Ошибка архивирование списка " + std::to_string(rc));
        return End::Fail;
    }
    AddTrace("+ Успешное архивирование списка");
    tqMemBlock b;
    b.SZNAME = name;
    b.data = std::move(archive);
    blocks.add(b);
    if (transferReady) {
        TakeTransferKeys();
        if (OK == 0) // missing keys or a report already sent
            return End::Fail;
    }
    return End::Next;
}

} // namespace tq
