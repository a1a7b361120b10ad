/*
 * Carries one payment register from a file on disk to the transport and follows it until its
 * answers are filed. open() reads, parses and confirms the register, startStep() encrypts it and
 * hands it over, and tick() then runs the transport client and scans the mailbox until STATUS says
 * the exchange is over. Every step shares STATUS, the register's bytes in buffer_ with their
 * checksum HASHFILE1, the list of mailbox files QINFILES, and timer_ and result_ for the caller.
 * open() must come first, since it settles the day, the folders and the file names the later steps
 * use. The free functions at the top pass calls on to the bound windows, or answer without them.
 */
#include "ufebs/incoming/rnp_exchange.h"
#include "platform/number_text.h"
#include "platform/picture.h"
#include "ufebs/incoming/rnp_windows.h"

#include "common/crc32.h"
#include "common/misc.h"
#include "common/tqxml.h"
#include "common/xml.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/ini.h"
#include "platform/proc.h"
#include "platform/ui_port.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/answers.h"
#include "ufebs/incoming/day_base.h"
#include "ufebs/incoming/day_services.h"
#include "ufebs/incoming/packet_reader.h"
#include "ufebs/incoming/packet_views.h"
#include "ufebs/incoming/rnp_sent_list.h"
#include "ufebs/incoming/rnp_status.h"
#include "ufebs/incoming/transport_in_file.h"
#include "ufebs/incoming/transport_out.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace tq {

namespace {

// The list of sent registers a day folder keeps: one line per register handed to the transport.
constexpr const char* kSentList = "rnp_sent.lst";
// Sizes of what the exchange reads from outside.
constexpr std::size_t kMaxRegister = 256u << 20;
// 4u << 20 is 4194304 bytes. duplicateRefused() does not read a longer sent list and handOver()
// begins such a list anew.
constexpr std::size_t kMaxSentList = 4u << 20;
// Caps QINFILES over the whole exchange, not over one scan; once it is full scanInbox() takes no
// further names.
constexpr std::size_t kMaxInboxFiles = 10000;

// The register's text parsed as the day's readers parse a file: one whole document, well-formed
// or refused (false, the queue holding what was read before the fault).
bool parseBuffer(cUFEBC& u, tqXML& q, std::string_view path, std::string buf) {
    // The queue is emptied and given a root at level 1 and a file record at level 2, so the
    // document's own element comes at level 3; analyse() relies on that same depth to tell a lone
    // answer from a nested one.
    u.PCXML->mFreeQueue(q);
    q.add(XmlKind::Root, 1, {}, "Задание", {});
    // Only the local copy is recoded: buf comes by value, so the caller's buffer_ keeps the file's
    // own bytes for the checksum, the comparison with the disk and the sending.
    if (u.FDOS)
        buf = cp866ToCp1251(buf);
    const std::size_t marker = q.add(XmlKind::File, 2, {}, fs::nameOf(path), path);
    q.setLflag(marker, 1);
    std::size_t i = 0;
    const int r = u.PCXML->mXML_FindNextTag(q, buf, 2, i, true);
    // Tags are looked up without the namespace prefix, so "ed:PacketEPD" has to become "PacketEPD"
    // before any reader sees the queue. The walk starts after the file marker and runs even when
    // the parse failed.
    for (std::size_t p = marker + 1; q.has(p); ++p)
        if (q.name(p).substr(0, 3) == "ed:")
            q.dropNameStart(p, 3);
    return r >= 0;
}

// An INI folder key of section "UFEBC", stored as it stands, with a trailing backslash.
std::string folderKey(cUFEBC& u, std::string_view key, std::string_view def) {
    return fs::withBackslash(ini::getString(u.INIFILE.view(), "UFEBC", key, def));
}

} // namespace

void mSendRNP(cUFEBC& u, int32_t date) {
    if (RnpWindows* w = RnpWindows::bound())
        w->sendRNP(u, date);
}
// With no windows bound the answer is UFEBS_NOT_AVAILABLE, so a caller can tell "nobody to ask"
// from a result of the sending itself. The void calls around it simply do nothing in that case.
int mSendRNPFile(cUFEBC& u, std::string_view file, int alreadySent) {
    RnpWindows* w = RnpWindows::bound();
    return w ? w->sendRNPFile(u, file, alreadySent) : UFEBS_NOT_AVAILABLE;
}
int mSelectRNP2(cUFEBC& u, int32_t date) {
    RnpWindows* w = RnpWindows::bound();
    if (!w)
        return UFEBS_NOT_AVAILABLE;
    w->selectRNP(u, date);
    return 0;
}
int mSendRNPFile2(cUFEBC& u, std::string_view file, int alreadySent) {
    RnpWindows* w = RnpWindows::bound();
    return w ? w->sendRNPFile2(u, file, alreadySent) : UFEBS_NOT_AVAILABLE;
}
void mViewRNPList(cUFEBC& u) {
    if (RnpWindows* w = RnpWindows::bound())
        w->viewRNPList(u);
}
void mViewRNP(cUFEBC& u, int32_t no, int32_t date, std::string_view author) {
    if (RnpWindows* w = RnpWindows::bound())
        w->viewRNP(u, no, date, author);
}
// Without windows the answer is 0 and printer, copies and preview keep the values the caller put
// in.
int mPrintSetup(std::string_view title, std::string& printer, int& copies, int& preview) {
    RnpWindows* w = RnpWindows::bound();
    return w ? w->printSetup(title, printer, copies, preview) : 0;
}
void mViewBankRF(cUFEBC& u) {
    if (RnpWindows* w = RnpWindows::bound())
        w->viewBankRF(u);
}

// Only stores its arguments; the file is first read in open(), where alreadySent decides whether
// the exchange begins at status 0 or 1.
RnpExchange::RnpExchange(cUFEBC& u, std::string_view file, bool alreadySent, bool v2)
    : SZFILE(file), V2(v2), u_(u), alreadySent_(alreadySent) {}

// Decoded copies of answers last as long as the exchange. finish() moves away those that belong to
// this register; this removes what is left, whatever way the exchange ended.
RnpExchange::~RnpExchange() {
    for (const tqRnpInFile& r : QINFILES)
        TransportInFile::removeDecoded(r.SZXMLFN.view());
}

// Statuses 2 and 3 trade meanings between the two modes. In V2 status 2 means the packet's ED205
// has come and the ESID list is awaited; otherwise 2 means the list has come and the ED205 is
// awaited. Code that sets or tests 2 or 3 must look at V2 as analyse() does; 0, 1, 4 and 5 mean
// the same in both.
const char* RnpExchange::statusText(int status, bool v2) {
    if (v2 && status == 2)
        return "Статус 2 - получили только *.ED на пакет(ED205), ожидаем еще *.ED на каждый "
               "EPD(ESID)";
    if (v2 && status == 3)
        return "Статус 3 - получили только *.ED на список EPD(ESID), ожидаем еще *.ED на "
               "пакет(ED205)";
    switch (status) {
    case 0:
        return "Статус 0 - начало работы";
    case 1:
        return "Статус 1 - РНП уже отправили, ожидаем ответа";
    case 2:
        return "Статус 2 - получили только *.ED на список EPD(ESID), ожидаем еще *.ED на "
               "пакет(ED205)";
    case 3:
        return "Статус 3 - получили только *.ED на пакет(ED205), ожидаем еще *.ED на каждый "
               "EPD(ESID)";
    case 4:
        return "Статус 4 - получили все *.ED. Заканчиваем.";
    case 5:
        return "Статус 5 - получили ED201 на весь пакет. Заканчиваем с ошибкой.";
    default:
        return "";
    }
}

// The identifier, two digits of the day and the number in nine digits: "1234567000", the 15th and
// number 42 give "123456700015000000042". Month and year are not in it, so the same number on the
// 15th of another month gives the same name.
std::string RnpExchange::baseName(std::string_view uis, int32_t date, int32_t no) {
    return std::string(uis) + lastTwoDigits(ymdFromDate(date).day) + zeroPadded(no, 9);
}

// Each row is stamped with the current local time and one style for all its parts. The changed
// callback is run after the row is in QLOG, so a listener finds it there.
void RnpExchange::log(std::string_view text, int style) {
    tqRnpLog l;
    const DateTime now = localNow();
    l.DATE = now.date;
    l.TIME = now.time;
    l.STR = text;
    l.LSTYLE1 = l.LSTYLE2 = l.LSTYLE3 = style;
    QLOG.push_back(l);
    if (changed)
        changed();
}

void RnpExchange::logStatus() {
    log(statusText(STATUS, V2));
}

// Sets the status and logs its text in one go. The ED205 branch of analyse() assigns STATUS
// directly and logs once at its end instead.
void RnpExchange::setStatus(int s) {
    STATUS = s;
    logStatus();
}

// Depends on u_.LDATE, so it must be set to the register's date before this is called. The test
// and working circuits have masks of their own. Of a result with several parts divided by "|" only
// the first is used; with no "|" find() gives npos and the whole text stays.
std::string RnpExchange::dayFolder() {
    std::string f;
    u_.mMaskPathAnyRace(u_.FSVK_TEST ? u_.SZPATHMASK_SVK_TEST.view() : u_.SZPATHMASK.view(),
                        u_.LDATE, f);
    f = f.substr(0, f.find('|'));
    return fs::withBackslash(f);
}

std::string RnpExchange::sentListPath() const {
    return SZDAYFOLDER + kSentList;
}

// Returns true when the exchange goes on, with timer_ and result_ set, and false when it ends here
// with the code given to closeWith(): 0 for a program setting not served, -99 when there is no
// usable packet or it was not confirmed, -1 for a refusal later on. The order matters: nothing is
// encrypted or copied to the transport before the confirmation, the duplicate check and the
// control of sums have passed.
bool RnpExchange::open() {
    u_.mInit();
    const std::string app(u_.SZCBR_APP.view());
    if (app != "2" && app != "3" && app != "4")
        return closeWith(0);
    const std::string ini(u_.INIFILE.view());
    if (app == "3") {
        SZKBRPATH = folderKey(u_, "AstraKBRPath", "d:\\mci\\SVK\\AstraKBR\\");
        SZKBRINPATH = folderKey(u_, "AstraKBRInPath", "d:\\mci\\SVK\\AstraKBR\\in\\");
        SZKBRRNPPATH = folderKey(u_, "AstraKBRRNPPath", "d:\\mci\\SVK\\AstraKBR\\rnp\\");
        SZKBRRPPPATH = folderKey(u_, "AstraKBRRPPPath", "d:\\mci\\SVK\\AstraKBR\\rpp\\");
        (void)ini::putString(ini, "UFEBC", "AstraKBRInPath", SZKBRINPATH);
        (void)ini::putString(ini, "UFEBC", "AstraKBRRNPPath", SZKBRRNPPATH);
        (void)ini::putString(ini, "UFEBC", "AstraKBRRPPPath", SZKBRRPPPATH);
    }
    // Everything about the mailbox hangs on this flag. Without it SZOUTFILE stays empty and
    // handOver() fails, scanInbox() finds nothing and runClient() returns at once.
    trs3_ = u_.SZTRS_APP.view() == "3";
    if (trs3_) {
        const char* key = u_.FSVK_TEST ? "AstraSVKPath_Test" : "AstraSVKPath_Prom";
        SZSVKPATH = folderKey(u_, key, "d:\\mci\\SVK\\AstraSVK\\");
        (void)ini::putString(ini, "UFEBC", key, SZSVKPATH);
        (void)ini::putString(ini, "UFEBC", "AstraSVKPath", SZSVKPATH);
    }

    // The register is read once; everything after works on these bytes.
    fs::Info info;
    // The size is tested before the read, so an oversized file is never loaded. On any failure
    // buffer_ is emptied, and the packet test below then refuses the register.
    if (fs::stat(SZFILE, info) && info.size <= kMaxRegister && fs::readAll(SZFILE, buffer_))
        HASHFILE1 = Crc32NoFinalXor(buffer_.data(), static_cast<uint32_t>(buffer_.size()));
    else
        buffer_.clear();
    // A register already sent starts at 1, which makes startStep() skip encryption and handing
    // over and only wait for answers.
    STATUS = alreadySent_ ? 1 : 0;
    logStatus();
    log("HashFile1 = " + std::to_string(HASHFILE1));
    log(SZFILE);

    std::vector<tqED2> others;
    std::vector<tqED1__> payments;
    {
        // The parse queue lives only inside this block, so it is released before the windows below
        // open and wait for the operator.
        tqXML q;
        u_.mXML_ClearLog();
        const bool parsed = parseBuffer(u_, q, SZFILE, buffer_);
        PacketReader reader(u_);
        const bool found =
            parsed && !buffer_.empty() && reader.mXML_GetPacketEDs(HEAD, others, payments, q);
        const std::string kind(HEAD.ED_TYPE.view());
        // The older mode takes PacketEPD alone; V2 lets the other kinds through to the test below,
        // which admits four of them.
        if (!found || (!V2 && kind != "PacketEPD")) {
            message("Внимание!",
                    std::string("В файле не обнаружен пакет РНП") + (V2 ? " " + SZFILE : ""),
                    Icon::Warning);
            return closeWith(-99);
        }
        if (kind != "PacketEPD" && kind != "PacketESID" && kind != "PacketEID" &&
            kind != "PacketCash") {
            message("Файл не является пакетом",
                    "В файле не обнаружен пакет (получен тип " + std::string(kind) + ", )|" +
                        SZFILE + "||Подробности: Lookup 1",
                    Icon::Warning);
            return closeWith(-99);
        }
    }
    HEAD.GFILEPOS.SZFN = SZFILE;
    RnpWindows* w = RnpWindows::bound();
    if (V2)
        log("Отладка: тип пакета \"" + std::string(HEAD.ED_TYPE.view()) +
            "\". Ожидаем: \"PacketEPD\"");
    // Only the answer 1 goes on. The view receives HEAD and can change it: a packet rewritten
    // there is announced through FCHANGED and SZFN_NEW, which is why the tests of HEAD follow the
    // call. With no windows bound the packet views do the asking.
    const int confirmed =
        w ? (V2 ? w->viewPacket(u_, HEAD, payments, others) : w->viewPacketEPD(u_, HEAD, payments))
          : PacketViews::view(u_, HEAD, payments, others, 2);
    if (confirmed != 1)
        return closeWith(-99);
    // Comes before the tests below because it replaces SZFILE, buffer_ and HEAD; the code result,
    // quantity and date must be judged on the file that will really go out.
    if (V2 && HEAD.FCHANGED && !takeRewritten())
        return closeWith(-1);
    if (V2 && HEAD.FKA && HEAD.FKA_RESULT != 1) {
        // A register whose authentication code failed is never sent.
        const std::string t = "Отрицательный результат проверки КА";
        log(t, 2);
        message("Внимание!", "Внимание!||" + t + "||Реестр не отправлен.", Icon::Error);
        return closeWith(-1);
    }
    if (HEAD.EDQUANTITY == 0 && HEAD.ED_TYPE.view() == "PacketEPD") {
        message("Внимание!", "В файле " + SZFILE + " не найдено записей для отправки!",
                Icon::Warning);
        return closeWith(-1);
    }
    log("Дата: " + dateText(HEAD.EDDATE, "@d06.", true) + ". Реестр " + std::to_string(HEAD.EDNO) +
        ". Кол-во " + std::to_string(HEAD.EDQUANTITY) + ". Сумма: " + HEAD.SUM.text());
    // A date other than today's is not refused outright, the operator decides. From here on the
    // register's own date counts, not the current one.
    if (HEAD.EDDATE != today()) {
        const std::string t = "!!! Дата в файле " + dateText(HEAD.EDDATE, "@d06.", true) +
                              " не совпадает с текущей " + dateText(today(), "@d06.", true);
        log(t);
        if (!askYesNo("Внимание!", t + "||Продолжать?"))
            return closeWith(-1);
    }
    // LDATE selects the day folder, the day digits in SZBASE and the date in the envelope, so it
    // is set before the day is loaded and before dayFolder() and baseName() are called.
    u_.LDATE = HEAD.EDDATE;
    u_.mCalcTimeShift();
    log("Загрузка данных за " + dateText(u_.LDATE, "@d06.", true));
    DayBase(u_).mReloadDay();
    SZDAYFOLDER = dayFolder();
    if (app == "3") {
        log("Считывание установок SVK");
        TransportOut(u_).mReadUARMConfig();
    }

    log("Проверка на двойную отправку реестра");
    // Needs SZDAYFOLDER, where the sent list lies, and the day just reloaded, so it cannot move
    // up.
    if (duplicateRefused())
        return closeWith(-1);

    log("Контроль сумм и кол-ва");
    {
        // The last gate before the names are built. A bound window decides by its answer 1;
        // otherwise the list gives its warnings and next() decides.
        RnpSentList list(u_, HEAD);
        list.V2 = V2;
        int go = 0;
        if (w) {
            go = w->confirmSentList(list);
        } else {
            list.warnAtOpen();
            go = list.next() ? 1 : 0;
        }
        if (go != 1)
            return closeWith(-1);
    }

    // The file names.
    // The bank's participant identifier from the client settings, else the one of its BIC.
    SZBASE = baseName(u_.GCLIENTINFO.UIS.empty() ? u_.SZCODE.view() : u_.GCLIENTINFO.UIS.view(),
                      u_.LDATE, HEAD.EDNO);
    SZPROGRAM = app == "2" ? "Сингатура API" : app == "3" ? "AstraKBR.exe" : "";
    if (trs3_) {
        // The code names a mailbox folder and goes to the client as its argument.
        const std::string code(u_.SZASTRASVKCODE.view());
        if (!TransportInFile::isSafeMailboxName(code)) {
            const std::string t = "Код абонента AstraSVK отклонен: " + code;
            log(t, 2);
            u_.mTrace(t, 1);
            message("Внимание!", t, Icon::Error);
            return closeWith(-1);
        }
        const std::string box = SZSVKPATH + "MailBox\\" + code;
        SZOUTFILE = box + "\\s\\" + SZBASE + ".ubf";
        SZINFOLDER = box + "\\r\\";
    }
    // The encryption program takes the .xml from one folder and is expected to leave a .ubf with
    // the same base name in the other; encryptKbr() waits for exactly that name.
    if (app == "3") {
        SZKBRINFILE = SZKBRINPATH + SZBASE + ".xml";
        SZENCFILE = SZKBRRNPPATH + SZBASE + ".ubf";
    }

    log("Поиск файлов из МЦИ.");
    // The mailbox is read before anything is sent. If it already holds an answer to this register,
    // analyse() moves STATUS off 0, and startStep() then waits or finishes instead of encrypting
    // and sending again.
    if (scanInbox() != 0) {
        // The window waits without a timer; the procedure ends refused when it closes.
        timer_ = 0;
        result_ = -1;
        return true;
    }
    startStep();
    return true;
}

// Switches the exchange to the file written anew by the view. The old file is kept as ".Origin",
// the new one is read and parsed from scratch, and HEAD, buffer_ and HASHFILE1 are replaced
// together so that they describe the same file. False ends open() with -1.
bool RnpExchange::takeRewritten() {
    log("ЗК проставлен!");
    const std::string fresh(HEAD.SZFN_NEW.view());
    if (fresh.empty()) {
        message("Внимание!", "Имя Файла пустое при выставленном ЗК", Icon::Error);
        return false;
    }
    // Tested before the rename, so a missing new file leaves the register under its own name.
    if (!fs::exists(fresh)) {
        message("Внимание!", "Файла не найден " + fresh + " с ЗК", Icon::Error);
        return false;
    }
    const std::string origin = SZFILE + ".Origin";
    if (Status st = fs::rename(SZFILE, origin); !st) {
        message("Внимание!", "Файл " + SZFILE + " не переименован в " + origin + ": " + failureText(st),
                Icon::Error);
        return false;
    }
    // Remembered for finish(), which moves the original into the day folder along with the
    // register.
    SZORIGIN = origin;
    log("Изначальный файл сохранен в " + origin);
    SZFILE = fresh;
    fs::Info info;
    if (!fs::stat(SZFILE, info) || info.size > kMaxRegister || !fs::readAll(SZFILE, buffer_))
        buffer_.clear();
    gPacket head;
    std::vector<tqED2> others;
    std::vector<tqED1__> payments;
    tqXML q;
    u_.mXML_ClearLog();
    if (!parseBuffer(u_, q, SZFILE, buffer_) || buffer_.empty() ||
        !PacketReader(u_).mXML_GetPacketEDs(head, others, payments, q)) {
        message("Внимание!", "В файле  не обнаружен пакет РНП " + SZFILE, Icon::Error);
        return false;
    }
    // The operator confirmed a packet of one kind; a new file of another kind is not what was
    // confirmed.
    if (head.ED_TYPE.view() != HEAD.ED_TYPE.view()) {
        message("Файл не является пакетом",
                "В файле не обнаружен пакет  (получен тип " + head.ED_TYPE.str() + ")|" + SZFILE +
                    "||Подробности: Lookup 2",
                Icon::Error);
        return false;
    }
    head.GFILEPOS.SZFN = SZFILE;
    // HEAD is overwritten as a whole in the next step, so the choice of encryption command must be
    // carried over; startStep() reads it later.
    head.FASTRAKBR = HEAD.FASTRAKBR;
    HEAD = head;
    // Without the new checksum unchangedOnDisk() would compare the new file with the old one's
    // value and refuse it.
    HASHFILE1 = Crc32NoFinalXor(buffer_.data(), static_cast<uint32_t>(buffer_.size()));
    log("Hash пересчитан " + std::to_string(HASHFILE1) + " " + SZFILE);
    return true;
}

// Returns false so that open() can end with a single return statement; the zero timer means no
// tick is due.
bool RnpExchange::closeWith(int result) {
    result_ = result;
    timer_ = 0;
    return false;
}

// Looks in two places: the registers filed in the day, then the list of those handed over but not
// filed yet. The first applies even to a register marked as already sent; the second is skipped
// for it, since its own line is expected there. True means refused, with the message already
// shown.
bool RnpExchange::duplicateRefused() {
    auto refuse = [&] {
        const std::string t = "Реестр № " + std::to_string(HEAD.EDNO) + " за " +
                              dateText(HEAD.EDDATE, "@d10-", true) +
                              " уже был отправлен! Отправитель " +
                              std::string(HEAD.EDAUTHOR.view());
        log(t, 2);
        message("Внимание!", t, Icon::Warning);
        return true;
    };
    // A register is identified by number, date and author together; the same number from another
    // author or day is a different register.
    for (const tqRNP& r : RnpStatus::mDayRegisters(u_))
        if (r.PACKET.EDNO == HEAD.EDNO && r.PACKET.EDDATE == HEAD.EDDATE &&
            r.PACKET.EDAUTHOR.view() == HEAD.EDAUTHOR.view())
            return refuse();
    // Registers handed to the transport but not yet filed in the day. Waiting again for the
    // answers to one of them sends nothing, so it goes on.
    if (alreadySent_)
        return false;
    fs::Info info;
    std::string list;
    if (!fs::stat(sentListPath(), info) || info.size > kMaxSentList ||
        !fs::readAll(sentListPath(), list))
        return false;
    // The closing ";" belongs to the key: without it number 4 would also match a line for number
    // 42. The fields must stay in the order handOver() writes them.
    const std::string key = std::string(HEAD.EDAUTHOR.view()) + ";" +
                            dateText(HEAD.EDDATE, "@d10-", true) + ";" + std::to_string(HEAD.EDNO) +
                            ";";
    // Eight hexadecimal digits with leading zeros, the same form handOver() writes, since the
    // comparison is of text: a checksum of 255 is "000000FF".
    char crc[16];
    std::snprintf(crc, sizeof crc, "%08X", HASHFILE1);
    std::size_t at = 0;
    while (at < list.size()) {
        std::size_t end = list.find('\n', at);
        if (end == std::string::npos)
            end = list.size();
        std::string line = list.substr(at, end - at);
        // Lines are written with "\r\n" and split at "\n"; a "\r" left in place would spoil the
        // comparison of the checksum, the last field.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        at = end + 1;
        const std::size_t last = line.rfind(';');
        // Either match is enough: the same author, date and number at the start of the line, or
        // the same checksum at its end, which also catches identical content listed under another
        // key.
        if (line.rfind(key, 0) == 0 || (last != std::string::npos && line.substr(last + 1) == crc))
            return refuse();
    }
    return false;
}

// Reads the file again and compares it with what was confirmed. An unreadable or oversized file
// gets HASHFILE2 = 0 and a message with both checksums.
bool RnpExchange::unchangedOnDisk() {
    std::string now;
    fs::Info info;
    if (fs::stat(SZFILE, info) && info.size <= kMaxRegister && fs::readAll(SZFILE, now))
        HASHFILE2 = Crc32NoFinalXor(now.data(), static_cast<uint32_t>(now.size()));
    else
        HASHFILE2 = 0;
    log("HashFile2 = " + std::to_string(HASHFILE2));
    // The bytes are compared as well as the checksums, because two different files can share a
    // CRC-32 value.
    if (HASHFILE2 == HASHFILE1 && now == buffer_)
        return true;
    // What the operator confirmed is not what lies on disk any more: never sent.
    const std::string t =
        "Файл был изменен! (хэши не совпадают)! HashFile1 = " + std::to_string(HASHFILE1) +
        ", HashFile2 = " + std::to_string(HASHFILE2);
    log(t, 2);
    message("Внимание!", t + "||Реестр не отправлен.", Icon::Warning);
    log("Выбрано не отправлять RNP");
    return false;
}

// Acts on the status open() arrived at: 0 encrypts and hands over, 1 to 3 wait for answers, 4
// files everything, 5 ends without filing. A waiting exchange leaves timer_ at 10 for the first
// tick; a failed sending leaves timer_ at 0 and result_ at -1.
void RnpExchange::startStep() {
    if (STATUS == 0) {
        log("Файл: " + SZBASE);
        log("Запуск шифрования " + SZPROGRAM);
        const std::string app(u_.SZCBR_APP.view());
        bool ok = false;
        if (app == "2")
            ok = V2 && HEAD.FASTRAKBR ? encryptKbrCommand() : encryptSignatura();
        else if (app == "3" && V2)
            message("Внимание!", "Enconding_Konva_AstraKBR заглушка", Icon::Information);
        else if (app == "3")
            ok = encryptKbr();
        // handOver() runs only after a successful encryption. STATUS stays 0 here: it becomes 1 in
        // tick(), when the client has taken the file out of the outgoing folder.
        if (ok && handOver()) {
            timer_ = 10;
            result_ = 0;
            return;
        }
        timer_ = 0;
        result_ = -1;
        return;
    }
    // The register is already out, or part of its answers has come, so only the timer is started.
    if (STATUS >= 1 && STATUS <= 3) {
        timer_ = 10;
        result_ = 0;
        return;
    }
    log("Переход к завершению");
    if (STATUS == 4)
        finish();
    timer_ = 0;
    result_ = 0;
}

// Encrypts with the external program: the confirmed bytes are written into its input folder, the
// program is run there, and success means both exit code 0 and the .ubf in place.
bool RnpExchange::encryptKbr() {
    if (!unchangedOnDisk())
        return false;
    (void)fs::createFolders(SZKBRINPATH);
    // The checked bytes, not the file as it may be by now.
    if (Status st = fs::writeAtomic(SZKBRINFILE, buffer_); !st) {
        message("Внимание!",
                "Файл " + SZFILE + " не записан в папку АРМ КБР " + SZKBRINFILE + ": " +
                    failureText(st) + "||Подробности: copy " + SZFILE + "|" + SZKBRINFILE,
                Icon::Error);
        return false;
    }
    (void)fs::removeFile(SZENCFILE);
    log("Текущая директория " + SZKBRPATH);
    const std::string program = u_.SZCBR3PROGRAM.empty() ? SZKBRPATH + "AstraKBR.exe"
                                                         : std::string(u_.SZCBR3PROGRAM.view());
    // The arguments are passed as a list, so a blank in a path does not split it; the line logged
    // next is only for reading.
    const std::vector<std::string> argv{program, "R", "/D" + dateText(HEAD.EDDATE, "@d06.", true),
                                        "/F" + fs::toPosix(SZKBRINFILE)};
    log("Запуск " + program + " R /D" + dateText(HEAD.EDDATE, "@d06.", true) + " /F" + SZKBRINFILE);
    proc::Options o;
    o.workDir = SZKBRPATH;
    const proc::Result r = proc::run(argv, o);
    // A program that did not start has no exit code; -4 stands in for it, so the test for 0 below
    // covers both cases.
    EXITCODE = r.started ? r.exitCode : -4;
    std::string text;
    TransportInFile::mExitCodeText(1, EXITCODE, text);
    log(text);
    if (EXITCODE != 0) {
        message("Внимание!", text, Icon::Error);
        return false;
    }
    // The .ubf is deleted before the run, so that one left from an earlier attempt does not pass
    // for this run's result.
    if (!fs::exists(SZENCFILE)) {
        const std::string t = "Выходной файл не найден! " + SZENCFILE;
        log(t, 2);
        message("Внимание!", t, Icon::Error);
        return false;
    }
    return true;
}

// Encrypts in process through the ISVK client. What goes into the envelope is either the file's
// bytes or, for a V2 register with an authentication code, the text the code was checked over. The
// result is written beside the program as SZBASE.ubf, and true means it is there.
bool RnpExchange::encryptSignatura() {
    if (!u_.PCISVK) {
        message("Внимание!", "Класс ISVK не запущен!", Icon::Error);
        return false;
    }
    u_.PCISVK->resetContexts();
    log("Enconding_Signatura");
    SZKBRINFILE.clear();
    SZENCFILE = fs::withBackslash(fs::startFolder()) + SZBASE + ".ubf";
    log("файл на загрузку: " + SZFILE);
    // An enveloped register goes on as the text its code was checked over.
    const bool carried = V2 && HEAD.FKA;
    // The code is valid only for that text, so without it the register is not sent; falling back
    // to the file's bytes would pair the code with other data.
    if (carried && HEAD.GRSTR.empty()) {
        log("gPacketEPD_RNP.grStr.g.ptr = 0");
        return false;
    }
    const std::string& data = carried ? HEAD.GRSTR : buffer_;
    if (data.empty())
        return false;
    if (carried) {
        HASHFILE1 = HASHFILE2 = Crc32NoFinalXor(data.data(), static_cast<uint32_t>(data.size()));
        log("HashBuff1 = " + std::to_string(HASHFILE1));
    } else {
        log("файл считан: " + SZFILE);
        if (!unchangedOnDisk())
            return false;
    }
    IsvkDocInfo doc;
    doc.DOCFORMAT = "1";
    doc.DOCTYPE = V2 ? HEAD.ED_TYPE.str() : std::string("PacketEPD");
    if (carried)
        doc.SZKA = HEAD.SZKA_BASE64.str();
    doc.EDNO = HEAD.EDNO;
    doc.EDDATE = u_.LDATE;
    doc.EDAUTHOR = HEAD.EDAUTHOR.str();
    log("запуск pcISVK.mGetData(CreateEnvelope,...");
    std::string envelope, trace;
    const int rc = u_.PCISVK->createEnvelope(SZBASE + ".ubf", u_.ID_CERT, u_.FSVK_TEST, doc, data,
                                             envelope, trace);
    // The client's own lines, as its trace would have put them into the log.
    std::size_t at = 0;
    // Splits the trace into log rows and drops empty lines: "a\n\nb" gives the rows "a" and "b". A
    // last line without a line feed is logged too.
    while (at < trace.size()) {
        std::size_t end = trace.find('\n', at);
        if (end == std::string::npos)
            end = trace.size();
        if (end > at)
            log(trace.substr(at, end - at));
        at = end + 1;
    }
    // Tested after the trace is logged, so the client's own lines are in the log when the envelope
    // fails.
    if (rc != 0 || envelope.empty())
        return false;
    if (Status st = fs::writeAtomic(SZENCFILE, envelope); !st) {
        message("Ошибка записи файла",
                "Файл " + SZENCFILE + " не записан.||Подробности: " + failureText(st) + "|" +
                    SZENCFILE,
                Icon::Error);
        return false;
    }
    return fs::exists(SZENCFILE);
}

// The third way to encrypt, taken under program "2" when V2 and the header's FASTRAKBR are set: a
// configured command gets the register, the outbox folder and the date. An empty setting is
// refused before anything is read or run.
bool RnpExchange::encryptKbrCommand() {
    const std::string program(u_.SZASTRAKBR_CMD_R.view());
    if (program.empty()) {
        message("Внимание!",
                "Не задана команда шифрования AstraKBR (ключ \"AstraKBR_CMD_R\" файла настроек "
                "УФЭБС): реестр не зашифрован.||Подробности: CMD не задан",
                Icon::Error);
        return false;
    }
    if (!unchangedOnDisk())
        return false;
    u_.mSelectAstraSVK();
    const std::string outbox = fs::withBackslash(u_.SZASTRASVKPATH.view()) + "mailbox\\SVK\\s\\";
    const std::string date = dateText(HEAD.EDDATE, "@d06.", true);
    log("Запуск " + program + " \"" + SZFILE + "\"  \"" + outbox + "\" " + date);
    // Each name an argument of its own: a blank or a quote in it stays the name's.
    proc::Options o;
    o.workDir = fs::folderOf(program);
    const proc::Result r =
        proc::run({fs::toPosix(program), fs::toPosix(SZFILE), fs::toPosix(outbox), date}, o);
    EXITCODE = r.started ? r.exitCode : -4;
    std::string text;
    TransportInFile::mExitCodeText(1, EXITCODE, text);
    log(text);
    if (EXITCODE != 0) {
        message("Внимание!", text, Icon::Error);
        return false;
    }
    // open() names the .ubf only for program "3", while this command runs under "2", so the name
    // is made here: SZBASE.ubf in the start folder unless an output folder is set.
    if (SZENCFILE.empty())
        SZENCFILE = (SZKBRRNPPATH.empty() ? fs::withBackslash(fs::startFolder()) : SZKBRRNPPATH) +
                    SZBASE + ".ubf";
    if (!fs::exists(SZENCFILE)) {
        const std::string t = "Выходной файл не найден! " + SZENCFILE;
        log(t, 2);
        message("Внимание!", t, Icon::Error);
        return false;
    }
    return true;
}

// Puts the encrypted file into the mailbox's outgoing folder and notes the register in the day's
// sent list. From the moment the copy succeeds the answer is true, whatever happens to the list.
bool RnpExchange::handOver() {
    if (!SZOUTFILE.empty())
        (void)fs::removeFile(SZOUTFILE);
    log("Копируем файл " + SZENCFILE + " в " + SZOUTFILE);
    // No outgoing name means no transport was set up in open(); Status(3) sends that case through
    // the same failure message as a failed copy.
    Status st = SZOUTFILE.empty() ? Status(3) : fs::copyFile(SZENCFILE, SZOUTFILE);
    if (!st) {
        message("Внимание!",
                "Зашифрованный файл " + SZENCFILE + " не скопирован в " + SZOUTFILE + ": " +
                    failureText(st) + "||Подробности: copy " + SZENCFILE + "|" + SZOUTFILE,
                Icon::Error);
        return false;
    }
    // The register is with the transport now: the day remembers it until it is filed.
    std::string list;
    (void)fs::readAll(sentListPath(), list);
    if (list.size() > kMaxSentList)
        list.clear();
    char crc[16];
    std::snprintf(crc, sizeof crc, "%08X", HASHFILE1);
    // The line duplicateRefused() searches: author, date, number, checksum, parted by ";".
    // Changing the order or the date picture here without changing it there would stop both
    // matches or one of them.
    list += std::string(HEAD.EDAUTHOR.view()) + ";" + dateText(HEAD.EDDATE, "@d10-", true) + ";" +
            std::to_string(HEAD.EDNO) + ";" + crc + "\r\n";
    (void)fs::createFolders(SZDAYFOLDER);
    // A list that cannot be written is only logged: the transport already has the register, and a
    // failure answer would make startStep() report it as not sent.
    if (Status w = fs::writeAtomic(sentListPath(), list); !w)
        log("Список отправленных реестров не записан: " + failureText(w) + " " + sentListPath(), 2);
    return true;
}

// Runs the transport client once for the mailbox. The exit code is only logged; tick() judges the
// sending by whether the outgoing file has gone.
void RnpExchange::runClient() {
    if (!trs3_)
        return;
    const std::string code(u_.SZASTRASVKCODE.view());
    if (!TransportInFile::isSafeMailboxName(code))
        return; // refused when the window opened
    const std::string program =
        u_.SZTRS3PROGRAM.empty() ? SZSVKPATH + "AstraC.exe" : std::string(u_.SZTRS3PROGRAM.view());
    log("Текущая директория " + SZSVKPATH);
    log("Запуск: " + program + " " + code);
    proc::Options o;
    o.workDir = SZSVKPATH;
    const proc::Result r = proc::run({program, code}, o);
    EXITCODE = r.started ? r.exitCode : -4;
    std::string text;
    TransportInFile::mExitCodeText(2, EXITCODE, text);
    log(text);
}

// One round of the exchange. Returns the delay to the next round, or 0 when there is none. Delays
// are in hundredths of a second: 500 is the 5 second pause in the log, 3000 the 30 second one.
int RnpExchange::tick() {
    timer_ = 0;
    if (!SZOUTFILE.empty() && fs::exists(SZOUTFILE)) {
        // From status 1 on the outgoing file should have been taken, so finding it again stops the
        // exchange instead of sending a second time.
        if (STATUS != 0) {
            log("Файла на отправку быть не должно: " + SZOUTFILE);
            log("Работа прервана!", 2);
            return 0;
        }
        runClient();
        // The client takes the file away when it sends it. Still there means not sent, so STATUS
        // stays 0 and the next round tries again after 5 seconds.
        if (fs::exists(SZOUTFILE)) {
            log("Пауза 5 сек. и попытка отправить файл " + SZOUTFILE);
            return timer_ = 500;
        }
        setStatus(1);
    } else {
        // Nothing to send, but the client is run all the same, before the scan, to exchange mail
        // and bring in answers.
        runClient();
    }
    scanInbox();
    // A register in another packet kind awaits no answer.
    if (V2 && HEAD.ED_TYPE.view() != "PacketEPD" && STATUS < 4)
        setStatus(4);
    if (STATUS < 4) {
        log("Пауза 30 сек.");
        return timer_ = 3000;
    }
    log("Переход к завершению");
    // Status 5, the whole packet refused, ends the exchange too, but nothing is moved: register,
    // encrypted file and answers stay where they are.
    if (STATUS == 4)
        finish();
    return 0;
}

// Adds files not seen before to QINFILES and analyses those still at LSTATUS 0. Returns -1 when
// analyse() asks to stop the scan, otherwise 0, also when there is nothing new.
int RnpExchange::scanInbox() {
    if (!trs3_)
        return 0;
    std::vector<fs::Entry> entries;
    (void)fs::list(SZINFOLDER, entries);
    int fresh = 0;
    for (const fs::Entry& e : entries) {
        if (e.info.attrib & fs::AttrDirectory)
            continue;
        if (QINFILES.size() >= kMaxInboxFiles)
            break;
        const std::string fn = asciiLower(e.name);
        // QINFILES is kept sorted by lower-case name, so a binary search finds both a known file
        // and the place for a new one. Inserting anywhere else would break the search on later
        // scans.
        auto at = std::lower_bound(
            QINFILES.begin(), QINFILES.end(), fn,
            [](const tqRnpInFile& r, const std::string& k) { return r.SZFN.view() < k; });
        if (at != QINFILES.end() && at->SZFN.view() == fn)
            continue;
        tqRnpInFile row;
        row.SZFN = fn;
        // The name as it lies on disk: the lower-case one is only the key.
        row.SZFULLFN = SZINFOLDER + e.name;
        const std::size_t dot = fn.rfind('.');
        row.SZEXT = dot == std::string::npos ? std::string() : fn.substr(dot + 1);
        // A name that would reach outside the mailbox is never read, moved or filed.
        if (!fs::isPlainName(e.name) || e.name.size() >= decltype(row.SZFN)::capacity ||
            SZINFOLDER.size() + e.name.size() >= decltype(row.SZFULLFN)::capacity) {
            // Any value but 0 keeps the row out of the loop below, and one under 10 keeps it out
            // of finish(), so the file is neither opened nor moved.
            row.LSTATUS = -1;
            log("Имя файла отклонено: " + e.name, 2);
        }
        QINFILES.insert(at, row);
        ++fresh;
    }
    if (fresh == 0)
        return 0;
    log("Во входной папке найдено " + std::to_string(fresh) +
        " новых файлов. Ждите, обрабатываются...");
    bool go = true;
    for (tqRnpInFile& r : QINFILES) {
        if (r.LSTATUS != 0)
            continue;
        // Answers are recognised by the extension "ed" or by a first letter "o"; both are tested
        // on the lower-case name.
        if (r.SZEXT.view() == "ed" || r.SZFN.view().substr(0, 1) == "o")
            analyse(r, go);
        else
            log("Файл пропущен по расширению " + std::string(r.SZFULLFN.view()));
        if (!go)
            return -1;
    }
    log("Файлы обработаны");
    return 0;
}

// An answer is tied to the register by the number, date and author it refers to, the same three
// duplicateRefused() compares.
bool RnpExchange::isOurs(const gEDRef& r) const {
    return r.EDNO == HEAD.EDNO && r.EDDATE == HEAD.EDDATE &&
           r.EDAUTHOR.view() == HEAD.EDAUTHOR.view();
}

// Decodes one mailbox file and moves STATUS on if it answers this register. LSTATUS keeps the
// outcome: -1 not readable, 1 decoded, 2 refers to no document, 3 answers another register, 10 to
// 12 the ESID list, 20 to 22 the packet's ED205, 30 its ED201. finish() files rows from 10 up, so
// a new outcome must be numbered with that limit in mind.
void RnpExchange::analyse(tqRnpInFile& row, bool& go) {
    log("Обрабатываем файл: " + std::string(row.SZFULLFN.view()));
    tqXML q;
    std::string decoded;
    const int n = TransportInFile(u_).mDecodeInFile(row.SZFULLFN.view(), q, decoded);
    row.SZXMLFN = decoded;
    // These two results mean the decoder is not set up, which would fail for each file alike, so
    // the scan stops. Other errors below concern this file only and leave go alone.
    if (n == -1 || n == -2) {
        log(n == -1 ? "Не установлен флаг Конвы" : "Не задана папка Конвы");
        row.LSTATUS = -1;
        go = false;
        return;
    }
    if (n != 0) {
        log("mEncFile2XML вернул  ошибку " + std::to_string(n));
        row.LSTATUS = -1;
        return;
    }
    log(" Парсер вернул " + std::to_string(q.records()) + " записей");
    row.LSTATUS = 1;
    const std::string day = lastTwoDigits(ymdFromDate(HEAD.EDDATE).day);

    // The list is looked for first, because it carries ED201 and ED205 records of its own that
    // must not be read as answers about the packet.
    if (std::size_t pos = u_.mXML_FindTag("PacketESID", q, 1); pos) {
        gPacket g;
        std::vector<tqED2> items;
        PacketReader(u_).mXML_gPacketESID(g, 0, items, pos, q);
        if (g.GINITIALPACKETED.EDNO == 0) {
            log("  Найден PESID, но это не ответный: PacketESID.InitialPacketED.EDNo = 0");
            row.LSTATUS = 2;
            return;
        }
        if (!isOurs(g.GINITIALPACKETED)) {
            log("  Найден PESID, но это ответ не на наш РНП");
            row.LSTATUS = 3;
            return;
        }
        log("  + Найден PESID на наш РНП. Записей: " + std::to_string(items.size()));
        row.LSTATUS = 10;
        // The name for the day folder: day of the register's date, then the answer's own number,
        // so number 42 for a register of the 15th gives "PESID_15_000000042.xml".
        row.SZXMLFILE = "PESID_" + day + "_" + zeroPadded(g.EDNO, 9) + ".xml";
        int errors = 0, positives = 0;
        for (const tqED2& it : items) {
            if (it.ED_TYPE == 201 && it.SZBUFFER) {
                const auto& r = *static_cast<const gED201*>(it.SZBUFFER.rec.get());
                log("  - Ошибка на EPD ED201.CtrlCode = " + r.CTRLCODE.str() + " " +
                        r.ANNOTATION.str(),
                    2);
                ++errors;
            } else if (it.ED_TYPE == 205 && it.SZBUFFER) {
                const auto& r = *static_cast<const gED205*>(it.SZBUFFER.rec.get());
                // In the list an ED205 counts as positive only with status code 19; other codes
                // count as errors, as does each ED201.
                if (r.STATUSSTATECODE.view() != "19") {
                    std::string text;
                    u_.mGetStatusStateCodeText(r.STATUSSTATECODE.view(), text);
                    log("  -- Ошибка на EPD ED205.StatusStateCode = " + r.STATUSSTATECODE.str() +
                            " " + text,
                        2);
                    ++errors;
                } else {
                    ++positives;
                }
            } else {
                log("  неожидаемый тип ED в ESID");
            }
        }
        // Errors on single payments change the row's LSTATUS and the log only. The list has still
        // arrived, so STATUS moves on below in either case.
        if (errors) {
            log("  __ !! Ошибки на " + std::to_string(errors) +
                    " отправленных EPD. Положительный статус на " + std::to_string(positives) +
                    " отправленных EPD",
                3);
            row.LSTATUS = 11;
        } else {
            log("  ++ Положительный статус на " + std::to_string(positives) + " отправленных EPD",
                1);
            row.LSTATUS = 12;
        }
        // Both answers are needed and may come in either order. In V2, with STATUS 1 the list
        // gives 3; with STATUS 2, the packet's ED205 already in, it gives 4. The older mode does
        // the same with 2 and 3 exchanged.
        if (V2)
            setStatus(STATUS == 2 ? 4 : 3);
        else
            setStatus(STATUS == 3 ? 4 : 2);
        return;
    }

    auto single = [&](const char* type) -> EdAny {
        const std::size_t at = u_.mXML_FindTag(type, q, 1);
        // The element must be the document itself, at level 3 under the root and the file record;
        // one lying deeper is part of something else. An empty result means no such answer, and
        // the next kind is tried.
        if (!at || std::abs(q.level(at)) != 3)
            return {};
        EdAny a = edRegistry().make(type);
        std::size_t pos = at;
        if (!a || edRegistry().read(u_, a, q, pos, 0) != 0)
            return {};
        return a;
    };
    if (EdAny a = single("ED205")) {
        const auto& r = *static_cast<const gED205*>(a.rec.get());
        if (r.GEDREFID.EDNO == 0) {
            log("  Найден одиночный ED205, но это не ответный: ED205.EDRefID.EDNo = 0");
            row.LSTATUS = 2;
            return;
        }
        if (!isOurs(r.GEDREFID)) {
            log("  Найден одиночный ED205, но это ответ не на наш РНП");
            row.LSTATUS = 3;
            return;
        }
        // An ED205 that also names an initial document answers a separate request, not the packet.
        // LSTATUS stays 1, so finish() leaves the file in the mailbox.
        if (r.GINITIALED.EDNO != 0) {
            log("  Найден одиночный ED205 на наш РНП, но это ответ на наш запрос");
            return;
        }
        log("  + Найден одиночный ED205 на наш РНП");
        row.LSTATUS = 20;
        row.SZXMLFILE = "ED205_" + day + "_" + zeroPadded(r.EDNO, 9) + ".xml";
        std::string text;
        u_.mGetStatusStateCodeText(r.STATUSSTATECODE.view(), text);
        // For the packet as a whole the accepting code is 30, unlike 19 for single payments in the
        // list. Another code refuses the packet and sets STATUS 5, even if the list was good.
        if (r.STATUSSTATECODE.view() == "30") {
            log("  ++ Пакет (PEPD) принят ED205.StatusStateCode = " + r.STATUSSTATECODE.str() +
                    " " + text,
                1);
            row.LSTATUS = 22;
            // The mirror of the step for the list: in V2 the ED205 turns 3 into 4 and otherwise
            // gives 2; in the older mode it turns 2 into 4 and otherwise gives 3.
            if (V2)
                STATUS = STATUS == 3 ? 4 : 2;
            else
                STATUS = STATUS == 2 ? 4 : 3;
        } else {
            log("  -- Пакет не принят (PEPD) ED205.StatusStateCode = " + r.STATUSSTATECODE.str() +
                    " " + text,
                2);
            row.LSTATUS = 21;
            STATUS = 5;
        }
        logStatus();
        return;
    }
    if (EdAny a = single("ED201")) {
        const auto& r = *static_cast<const gED201*>(a.rec.get());
        if (r.GEDREFID.EDNO == 0) {
            log("  Найден одиночный ED201, но это не ответный: ED201.EDRefID.EDNo = 0");
            row.LSTATUS = 2;
            return;
        }
        if (!isOurs(r.GEDREFID)) {
            log("  Найден одиночный ED201, но это ответ не на наш РНП");
            row.LSTATUS = 3;
            return;
        }
        log("  + Найден одиночный ED201 на наш РНП");
        row.LSTATUS = 30;
        row.SZXMLFILE = "ED201_" + day + "_" + zeroPadded(r.EDNO, 9) + ".xml";
        log("  - Ошибка на пакет ED201.CtrlCode = " + r.CTRLCODE.str() + " " + r.ANNOTATION.str(),
            2);
        // A lone ED201 refuses the whole packet, so no second answer is awaited and the exchange
        // ends at 5.
        setStatus(5);
        return;
    }
    log("  Содержимое нами не ожидается");
}

// Copies first and deletes the source only when the copy succeeded. True means the target is
// there; a source that could not be deleted is logged and does not change the answer.
bool RnpExchange::moveInto(std::string_view from, std::string_view to) {
    if (Status st = fs::copyFile(from, to); !st) {
        log("      ошибка: " + failureText(st));
        return false;
    }
    if (Status st = fs::removeFile(from); !st)
        log("      ошибка: " + failureText(st));
    return true;
}

// Files a completed exchange in the day folder. A failed step is logged and the others still run,
// so one stuck file does not hold back the rest.
void RnpExchange::finish() {
    log("Завершение работы: (4)");
    log(" 1) удаление: ");
    log("   - входящего файла из АБС: " + SZKBRINFILE);
    if (!SZKBRINFILE.empty())
        (void)fs::removeFile(SZKBRINFILE);
    // Worked out again from LDATE, so the files go to the folder the current settings name.
    SZDAYFOLDER = dayFolder();
    (void)fs::createFolders(SZDAYFOLDER);
    log(" 2) Перенос файлов в: " + SZDAYFOLDER);
    if (!SZORIGIN.empty() && fs::exists(SZORIGIN)) {
        log("   - входящего изначального файла: " + SZORIGIN + " в " + SZDAYFOLDER);
        moveInto(SZORIGIN, SZDAYFOLDER + fs::nameOf(SZORIGIN));
    }
    // The day's copy is written from buffer_, and the file on disk is deleted only after that
    // write succeeded.
    log("   - входящего файла: " + SZFILE + " в " + SZDAYFOLDER);
    // The day keeps the register as it was checked and sent.
    if (Status st = fs::writeAtomic(SZDAYFOLDER + fs::nameOf(SZFILE), buffer_); !st)
        log("      ошибка: " + failureText(st));
    else if (Status rm = fs::removeFile(SZFILE); !rm)
        log("      ошибка: " + failureText(rm));
    log("    - реестр на отравку (ubf): " + SZENCFILE);
    if (!SZENCFILE.empty())
        moveInto(SZENCFILE, SZDAYFOLDER + fs::nameOf(SZENCFILE));
    // The encryption program's folder can hold a .zip and a .res under the register's base name;
    // those present go along. ext + 1 skips the dot for the log.
    if (!SZKBRRNPPATH.empty())
        for (const char* ext : {".zip", ".res"}) {
            const std::string f = SZKBRRNPPATH + SZBASE + ext;
            if (!fs::exists(f))
                continue;
            log(std::string("    - реестр на отравку (") + (ext + 1) + "): " + f);
            moveInto(f, SZDAYFOLDER + fs::nameOf(f));
        }
    for (tqRnpInFile& r : QINFILES) {
        // Only this register's answers: what answers another register, or nothing of ours,
        // stays in the mailbox for the exchange or the mailbox run it belongs to.
        if (r.LSTATUS < 10)
            continue;
        log("    - *.ED из МЦИ: " + std::string(r.SZFULLFN.view()));
        moveInto(r.SZFULLFN.view(), SZDAYFOLDER + fs::nameOf(r.SZFULLFN.view()));
        if (r.SZXMLFN.empty())
            continue;
        log("    - *.XML Копия для АБС: " + std::string(r.SZXMLFN.view()));
        // The copy for the core system is made before the move below, which takes the decoded file
        // from its place.
        DayServices::mCopy2ABS(u_, r.SZXMLFN.view());
        const std::string name(r.SZXMLFILE.view());
        log("    - *.XML из МЦИ: " + std::string(r.SZXMLFN.view()) + " в " + SZDAYFOLDER + name);
        // After a failed move the decoded file is left alone here, and the destructor removes it.
        if (moveInto(r.SZXMLFN.view(), SZDAYFOLDER + name))
            TransportInFile::removeDecoded(r.SZXMLFN.view());
    }
}

} // namespace tq
