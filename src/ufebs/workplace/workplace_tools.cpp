#include "ufebs/workplace/workplace_tools.h"

#include "platform/codepage.h"
#include "platform/number_text.h"
#include "ufebs/incoming/transport_files.h"

#include "common/tcio.h"
#include "formats/dbf.h"
#include "formats/xls/xlrun.h"
#include "formats/xls/xls_queue.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/ini.h"
#include "platform/picture.h"
#include "platform/proc.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/core/ufebs_hooks.h"
#include "ufebs/incoming/transport_out.h"
#include "ufebs/workplace/edno_registry.h"
#include "ufebs/workplace/workplace_lists.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <random>

#include <sys/stat.h>

namespace tq {

namespace {

// The contact list is one for the whole program: reads and writes of its file take turns.
std::mutex gContactsLock;

} // namespace

// ---- Received documents -----------------------------------------------------------------------

WorkplaceTools::DocOpen WorkplaceTools::docOpenKind(std::string_view file) {
    const std::string name = fs::nameOf(file);
    const std::size_t dot = name.rfind('.');
    const std::string ext =
        dot == std::string::npos ? std::string() : asciiLower(name.substr(dot + 1));
    const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    if (ext == "arj" && stem.size() >= 4 && asciiLower(stem.substr(stem.size() - 4)) == "_vcn")
        return DocOpen::Nothing;
    // Only kinds whose programs show a document and run nothing go to the shell.
    if (ext.empty() || ext == "txt")
        return DocOpen::Text;
    return TransportFiles::shellOpensSafely(name) ? DocOpen::Shell : DocOpen::Text;
}

int WorkplaceTools::mOpenDocFile(cUFEBC& u, std::string_view file, int quiet) {
    (void)u;
    if (quiet)
        return 0;
    switch (docOpenKind(file)) {
    case DocOpen::Nothing:
        break;
    case DocOpen::Text: {
        tcIO io;
        io.mViewTxtFile(file, 0);
        break;
    }
    case DocOpen::Shell:
        ui().shellOpen(std::string(file));
        break;
    }
    return 0;
}

// ---- ED501 contacts -------------------------------------------------------------------------

std::string WorkplaceTools::contactsFile() {
    return "dbfED501.dbf";
}

int WorkplaceTools::mED501Load(Queue<tqED501Contact>& list) {
    std::lock_guard lock(gContactsLock);
    list.free();
    if (!fs::exists(contactsFile()))
        return 0;
    cDBF dbf;
    dbf.mInit();
    const int r = dbf.mDBF2Queue(contactsFile(), list, cDBF::kUpperNames, 0,
                                 "BIC,Name,Phones,Persons,Note,Email,Status");
    // The file pads its texts with blanks.
    for (tqED501Contact& c : list) {
        c.BIC = std::string(trimRight(c.BIC.view()));
        c.STATUS = std::string(trimRight(c.STATUS.view()));
    }
    for (tqED501Contact& c : list)
        for (auto* f : {&c.NAME, &c.PHONES, &c.PERSONS, &c.NOTE, &c.EMAIL})
            *f = std::string(trimRight(f->view()));
    list.sortBy([](const tqED501Contact& a, const tqED501Contact& b) {
        return a.BIC.view() < b.BIC.view();
    });
    return r < 0 ? -1 : 0;
}

int WorkplaceTools::mED501Save(const Queue<tqED501Contact>& list) {
    std::lock_guard lock(gContactsLock);
    // Written beside the file first, then put in its place: a failed write keeps the old list.
    const std::string file = contactsFile(), temp = file + ".new";
    cDBF dbf;
    dbf.mInit();
    if (dbf.mQueue2DBF(temp, list) < 0 || !fs::exists(temp)) {
        (void)fs::removeFile(temp);
        return -1;
    }
    return fs::rename(temp, file, true).ok() ? 0 : -1;
}

bool WorkplaceTools::contactFromDirectory(cUFEBC& u, tqED501Contact& c) {
    std::lock_guard lock(u.ownerLock());
    u.mLoadBankRF(0);
    if (!u.PQBANKRF)
        return false;
    for (const tqBankRF& b : *u.PQBANKRF)
        if (b.SZBIC.view() == trim(c.BIC.view())) {
            std::string name;
            u.mGetBankNameByBIC(b.SZBIC.view(), name);
            c.NAME = name;
            c.PHONES = trimRight(b.SZTELEF.view());
            return true;
        }
    return false;
}

Queue<tqED501Contact>& WorkplaceTools::contacts() {
    static Queue<tqED501Contact> list;
    return list;
}

std::size_t WorkplaceTools::contactOf(const Queue<tqED501Contact>& list, std::string_view bic) {
    const std::string_view key = trim(bic);
    return key.empty() ? 0
                       : list.findIf([&](const tqED501Contact& c) { return c.BIC.view() == key; });
}

int WorkplaceTools::mED501Apply(Queue<tqED501Contact>& list, int action, std::size_t pos,
                                const tqED501Contact& c) {
    Queue<tqED501Contact> next = list;
    tqED501Contact e = c;
    e.BIC = std::string(trim(c.BIC.view()));
    if (action == 1) {
        next.add(e);
    } else if (action == 2 && next.get(pos)) {
        *next.get(pos) = e;
    } else if (action == 3 && next.get(pos)) {
        next.del(pos);
    } else {
        return -1;
    }
    next.sortBy([](const tqED501Contact& a, const tqED501Contact& b) {
        return a.BIC.view() < b.BIC.view();
    });
    if (mED501Save(next) != 0) {
        message("Список ED501-банков", "Файл не записан: " + contactsFile(), Icon::Error);
        return -1;
    }
    list = std::move(next);
    return action == 3 ? 0 : static_cast<int>(contactOf(list, e.BIC.view()));
}

// ---- Workstation numbers ----------------------------------------------------------------------

void WorkplaceTools::noClient(std::string_view caption, std::string_view what) {
    message(std::string(caption),
            std::string(what) +
                " хранит клиент транспортного сервера, а он не запущен: выберите \"Сигнатура "
                "API\" в поле \"Шифрование:\" (окно \"Настройка\", вкладка \"Общие\") и "
                "сохраните настройки.||Подробности: pcISVK is null",
            Icon::Warning);
}

int WorkplaceTools::mSVK_GetARMNumbers(cUFEBC& u, std::array<std::string, 8>& out) {
    if (!u.PCISVK) {
        noClient("Номера АРМ", "Номера АРМ");
        return -1;
    }
    return u.PCISVK->getARMNumbers(out);
}

int WorkplaceTools::mSVK_SetARMNumbers(cUFEBC& u, const std::array<std::string, 8>& numbers) {
    return u.PCISVK ? u.PCISVK->setARMNumbers(numbers) : -1;
}

// ---- BESP participants ------------------------------------------------------------------------

std::size_t WorkplaceTools::mFindBESP(cUFEBC& u, std::string_view bic) {
    std::lock_guard lock(u.ownerLock());
    const std::string key(trim(bic).substr(0, 11));
    return workplaceLists(u).PQLISTBESP.findIf(
        [&](const tqListBESP& r) { return trim(r.SZBIC.view()) == key; });
}

int WorkplaceTools::mSaveListBESP(cUFEBC& u, std::string& file, int32_t mode) {
    std::lock_guard lock(u.ownerLock());
    if (file.empty())
        file = "data\\ListBESP.xls";
    (void)fs::createFolders(fs::folderOf(file));
    char name[256] = {};
    std::snprintf(name, sizeof name, "%s", file.c_str());
    XlsQueue<tqListBESP> view(workplaceLists(u).PQLISTBESP);
    cXLS x;
    const int32_t rc = xlRun::iWriteFromQueue(&x, name, sizeof name, view, mode, nullptr,
                                              "2800,11000,1000,1500,1000,5000,3000,3000,-1,-1,-1",
                                              0, "Список БЭСП");
    file = name;
    return rc;
}

// ---- Loader script ------------------------------------------------------------------------------

std::string WorkplaceTools::xml2absScript(cUFEBC& u) {
    const std::string settings = u.INIFILE.empty() ? fs::settingsFile() : u.INIFILE.str();
    const std::string def = fs::withSeparator(fs::folderOf(settings)) + "XML2ABS.cmd";
    std::string s = ini::getString(settings, "UFEBC", "XML2ABSCmd", "");
    s = std::string(trim(s));
    return s.empty() ? def : s;
}

std::string WorkplaceTools::proposeRace(cUFEBC& u, int32_t race) {
    if (race > 0)
        return lastTwoDigits(race);
    const int maxRace = u.MAXRACE > 0 ? u.MAXRACE : 7;
    const std::string used(u.SZRACE.view());
    for (int n = 1; n <= maxRace; ++n)
        if (used.find(std::to_string(n)) == std::string::npos)
            return lastTwoDigits(n);
    return lastTwoDigits(maxRace);
}

std::vector<std::string> WorkplaceTools::xml2absArgv(cUFEBC& u, std::string_view file,
                                                     std::string_view race, int32_t date) {
    const Ymd d = ymdFromDate(date > 0 ? date : u.LDATE);
    return {xml2absScript(u),     fs::toPosix(file),      std::string(race),
            lastTwoDigits(d.day), lastTwoDigits(d.month), lastTwoDigits(d.year % 100)};
}

std::string WorkplaceTools::xml2absDefaultText() {
    // The default loader only says what it was given: the file it would load (found or not)
    // and the race, day, month and year; it waits for a key as a console loader does.
    static const char* const lines[] = {
        "#!/bin/sh",
        "if [ -z \"$1\" ] || [ -z \"$2\" ] || [ -z \"$3\" ] || [ -z \"$4\" ] || [ -z \"$5\" ]; then",
        "    echo \"Bad param file='$1', race = '$2', day = '$3', month = '$4', year = '$5'\"",
        "    read -r pause",
        "    exit 1",
        "fi",
        "",
        "if [ -e \"$1\" ]; then",
        "    echo \"OK file='$1', race = '$2', day = '$3', month = '$4', year = '$5'\"",
        "    read -r pause",
        "    exit 0",
        "fi",
        "",
        "echo \"file not found $1\"",
        "read -r pause",
        "exit 2",
    };
    std::string s;
    for (const char* l : lines)
        s += std::string(l) + "\n";
    return s;
}

std::string WorkplaceTools::xml2absBatchText() {
    static const char* const lines[] = {
        "@echo off",
        "if '%1' == '' goto Error",
        "if '%2' == '' goto Error",
        "if '%3' == '' goto Error",
        "if '%4' == '' goto Error",
        "if '%5' == '' goto Error",
        "",
        "goto GoOn ",
        "",
        ":Error",
        "echo Bad param file='%1', race = '%2', day = '%3', month = '%4', year = '%5'",
        "pause",
        "goto end",
        "",
        ":GoOn ",
        "",
        "if exist %1 goto Ok",
        "goto FileNotFound",
        "",
        ":Ok",
        "echo OK file='%1', race = '%2', day = '%3', month = '%4', year = '%5'",
        "pause",
        "goto End",
        "",
        ":FileNotFound",
        "Echo file not found %1",
        "pause",
        "goto End",
        "",
        ":End",
    };
    std::string s;
    for (const char* l : lines)
        s += std::string(l) + "\r\n";
    return s;
}

int WorkplaceTools::mWriteXml2AbsCmd(const std::string& path) {
    // A bank's own loader is never touched; the batch default of an earlier version, which
    // this system cannot run, gives way to the script.
    bool write = !fs::exists(path);
    if (!write) {
        fs::Info info;
        std::string old;
        write = fs::stat(path, info).ok() && info.size == xml2absBatchText().size() &&
                fs::readAll(path, old).ok() && old == xml2absBatchText();
    }
    if (write && fs::writeAtomic(path, xml2absDefaultText()).ok())
        ::chmod(fs::toPosix(path).c_str(), 0755);
    if (fs::exists(path))
        return 0;
    message("Загруз XML в АБС через запуск CMD", "Файл не найден " + path, Icon::Warning);
    return -1;
}

int WorkplaceTools::startXml2Abs(cUFEBC& u, const std::vector<std::string>& argv) {
    (void)u;
    if (argv.size() < 2)
        return -3;
    if (argv[1].empty() || !fs::exists(argv[1])) {
        message("Загруз XML в АБС через запуск CMD", "Файл не найден " + argv[1], Icon::Warning);
        return -2;
    }
    proc::Options o;
    o.wait = false;
    const proc::Result r = proc::run(argv, o);
    if (!r.started) {
        message("Загруз XML в АБС через запуск CMD",
                "Ошибка запуска " + argv[0] + "|" + std::to_string(r.error), Icon::Warning);
        return r.error ? static_cast<int>(r.error) : -3;
    }
    return 0;
}

int WorkplaceTools::mMakeXML2ABSCmd(cUFEBC& u, std::string_view file, int32_t race, int32_t date) {
    const std::string r = proposeRace(u, race);
    // A script that cannot be written is reported; the window still opens with its name.
    mWriteXml2AbsCmd(xml2absScript(u));
    if (WorkplaceToolWindows* w = WorkplaceToolWindows::bound())
        return w->xml2abs(u, file, r, date);
    return startXml2Abs(u, xml2absArgv(u, file, r, date));
}

// ---- UARM and hooks -----------------------------------------------------------------------------

int WorkplaceTools::mGetUARMDir(cUFEBC& u, std::string_view name, std::string& out) {
    TransportOut t(u);
    switch (t.mGetUARMFolder(name, out)) {
    case 0:
        out = fs::withBackslash(out);
        return 0;
    case 255:
        return -1;
    case 254:
        return -2;
    default:
        return -3;
    }
}

namespace {

int abs243(cUFEBC& u, int op, const void* record, std::size_t size) {
    const std::shared_ptr<UfebsHooks> hooks = ufebsHooks();
    if (!hooks) {
        message("Внимание!", "Не задан класс для запуска", Icon::Warning);
        return -1;
    }
    if (!hooks->provides(UfebsHooks::Proc::Abs)) {
        message("Внимание!", "Не задана функция для запуска", Icon::Warning);
        return -2;
    }
    // The parameter block: a reserved word, the bank's code, the message record.
    std::vector<char> block(4 + 31 + size, 0);
    std::snprintf(block.data() + 4, 31, "%s", u.SZCODE.c_str());
    if (size)
        std::copy_n(static_cast<const char*>(record), size, block.data() + 35);
    return hooks->abs(op, block.data());
}

} // namespace

int WorkplaceTools::mABS_ED243(cUFEBC& u, const void* record, std::size_t size) {
    return abs243(u, 2, record, size);
}

int WorkplaceTools::mABS_ED243_v2(cUFEBC& u, const void* record, std::size_t size) {
    return abs243(u, 5, record, size);
}

int WorkplaceTools::mMBK_ED243_Import(cUFEBC& u, const std::vector<void*>& args) {
    (void)u;
    const std::shared_ptr<UfebsHooks> hooks = ufebsHooks();
    if (!hooks || !hooks->provides(UfebsHooks::Proc::MbkED243)) {
        message("Внимание!", "Указатель на функцию импорта не задан.|Обратитесь к разработчику.",
                Icon::Warning);
        return -1;
    }
    return hooks->mbkED243(args);
}

// ---- Small services ---------------------------------------------------------------------------

int WorkplaceTools::mBIC2UIS(std::string_view bic, std::string& out) {
    out = std::string(bic.size() > 2 ? bic.substr(2, 7) : std::string_view()) + "000";
    return 0;
}

int WorkplaceTools::mIsTextBuff(std::string& buf) {
    std::size_t lone = 0;
    for (std::size_t i = 0; i < buf.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(buf[i]);
        if (c == '\n' && (i == 0 || buf[i - 1] != '\r'))
            ++lone;
        else if (c < 32 && c != '\t' && c != '\r' && c != '\n')
            return 0; // binary: left as it is
    }
    if (!lone)
        return 0;
    std::string out;
    out.reserve(buf.size() + lone);
    for (std::size_t i = 0; i < buf.size(); ++i) {
        if (buf[i] == '\n' && (i == 0 || buf[i - 1] != '\r'))
            out += '\r';
        out += buf[i];
    }
    buf.swap(out);
    return 0;
}

std::string WorkplaceTools::testED101Text(cUFEBC& u, int32_t no, int n,
                                          const tqTestCounterparty& row, int64_t kopecks) {
    char ten[16];
    std::snprintf(ten, sizeof ten, "%010d", n);
    std::string payerAcc, payeeAcc;
    u.mCalcAccKey("4070281000" + std::string(ten), u.SZBIC.view(), payerAcc);
    if (!trim(row.ACC.view()).empty())
        payeeAcc = trim(row.ACC.view());
    else
        u.mCalcAccKey("4070281000" + std::string(ten), row.BIC.view(), payeeAcc);
    std::string payerCorr, payeeCorr;
    u.mGetCorrAccByBIC(u.SZBIC.view(), payerCorr);
    u.mGetCorrAccByBIC(row.BIC.view(), payeeCorr);
    const DateTime now = localNow();
    char count[16];
    std::snprintf(count, sizeof count, "%06d", n);
    const std::string id =
        "TQ_EXD_" + dateText(now.date, "@d11", true) + dateText(now.time, "@t05", true) + count;
    // The payment is filled as a record of its type and written by the type's own writer.
    EdAny a = edRegistry().make("ED101");
    if (!a || !a.type->table)
        return {};
    const std::string day = std::to_string(u.LDATE);
    const std::pair<const char*, std::string> values[] = {
        {"EDNO", std::to_string(no)},
        {"EDDATE", day},
        {"RECEIPTDATE", day},
        {"CHARGEOFFDATE", day},
        {"EDAUTHOR", u.SZCODE.str()},
        {"PAYTKIND", "4"},
        {"SUM", std::to_string(kopecks)},
        {"TRANSKIND", "01"},
        {"PRIORITY", "5"},
        {"SYSTEMCODE", "05"},
        {"PAYMENTID", id},
        {"PAYMENTPRECEDENCE", "69"},
        {"GACCDOC/ACCDOCNO", std::to_string(n)},
        {"GACCDOC/ACCDOCDATE", day},
        {"GPAYER/PERSONALACC", payerAcc},
        {"GPAYER/NAME", "ООО \"Отправитель " + std::to_string(n) + "\" "},
        {"GPAYER/GBANK/BIC", u.SZBIC.str()},
        {"GPAYER/GBANK/CORRESPACC", payerCorr},
        {"GPAYEE/PERSONALACC", payeeAcc},
        {"GPAYEE/NAME", "ООО \"Получатель " + std::to_string(n) + "\" "},
        {"GPAYEE/GBANK/BIC", std::string(trim(row.BIC.view()))},
        {"GPAYEE/GBANK/CORRESPACC", payeeCorr},
        {"PURPOSE", "Тест июль 2018. Срочный. Резервное решение. НДС не облагается. TQ_EXD."},
        {"XMLNS", "urn:cbr-ru:ed:v2.0"},
    };
    for (const auto& [path, value] : values)
        edSetValue(a, path, value);
    std::string x;
    if (edRegistry().write(u, a, x, 0) != 0)
        return {};
    return x;
}

int WorkplaceTools::mSendTestED101(cUFEBC& u, const std::vector<tqTestCounterparty>& rows) {
    // Real urgent payments with random sums go out on the test circuit only.
    if (u.FSVK_TEST != 1) {
        message("Внимание!", "Тестовые срочные платежи отправляются только на тестовом контуре",
                Icon::Warning);
        return -1;
    }
    std::mt19937 rnd(std::random_device{}());
    std::uniform_int_distribution<int64_t> roubles(1, 1000);
    int sent = 0, n = 0;
    int32_t no = EdNoRegistry::mGetFreeEDNo_TU(u);
    for (const tqTestCounterparty& row : rows) {
        ++n;
        if (trim(row.MARK.view()) != "*")
            continue;
        if (!no)
            break;
        std::string text = testED101Text(u, no, n, row, roubles(rnd) * 100);
        if (text.empty()) {
            EdNoRegistry::mReleaseEDNo(u, no);
            message("Тестовый платеж не создан",
                    "Платежное поручение ED101 не записано: программа не знает типа ED101.",
                    Icon::Error);
            break;
        }
        // The text goes on the clipboard and is shown before its file is made.
        ui().setClipboard(text);
        message("", text);
        u.FENCENV_SKIPPREVIEW = 1;
        TransportOut out(u);
        int32_t sentNo = no;
        if (out.mNewMessageFile(text, sentNo, u.LDATE, u.SZCODE.view(), "ED101") == 1) {
            EdNoRegistry::mAddED2List(u, u.SZCODE.view(), u.LDATE, no);
            ++sent;
        } else {
            EdNoRegistry::mReleaseEDNo(u, no);
        }
        no = EdNoRegistry::mGetFreeEDNoFrom_TU(u, no - 1);
    }
    if (no)
        EdNoRegistry::mReleaseEDNo(u, no);
    return sent;
}

} // namespace tq
