#include "ufebs/financial/ed503_compose.h"

#include "common/tcio.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "platform/text_parts.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_frame.h"
#include "ufebs/core/ed_identifiers.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/core/ufebs_hooks.h"
#include "ufebs/financial/fin_swift_records.h"
#include "ufebs/financial/fin_swift_windows.h"
#include "ufebs/financial/fin_type.h"
#include "ufebs/incoming/day_services.h"
#include "ufebs/workplace/edno_registry.h"
#include "ufebs/workplace/workplace_tools.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace tq {

namespace {

// The last session number given in this run.
std::atomic<uint32_t> gLastSession{0};

std::string yyyymmdd(int32_t date) {
    return dateText(date, "@d12", true);
}

// Kopecks as SWIFT writes an amount: roubles, a comma, two decimals, no grouping.
std::string swiftAmount(int64_t kopecks) {
    const bool neg = kopecks < 0;
    const uint64_t k = neg ? uint64_t(0) - uint64_t(kopecks) : uint64_t(kopecks);
    char b[40];
    std::snprintf(b, sizeof b, "%s%llu,%02llu", neg ? "-" : "", (unsigned long long)(k / 100),
                  (unsigned long long)(k % 100));
    return b;
}

void replaceFirst(std::string& s, std::string_view what, std::string_view with) {
    const std::size_t at = s.find(what);
    if (at != std::string::npos)
        s.replace(at, what.size(), with);
}

} // namespace

Ed503Composition::Ed503Composition(cUFEBC& owner) : u(owner) {}

void Ed503Composition::open(std::vector<FinSwiftBic> bics) {
    BICS = std::move(bics);
    ED = gED503{};
    ED.EDNO = EdNoRegistry::mGetFreeEDNo_COS(u);
    ED.EDDATE = u.LDATE;
    ED.EDAUTHOR = u.SZCODE.view();
    std::string s;
    DayServices::mGetNameByUIS(u, ED.EDAUTHOR.view(), s);
    ED.SZEDAUTHOR = s;
    ED.SENDERSWIFTBIC = finOurSWIFTBIC(u);
    if (ED.SENDERSWIFTBIC.empty())
        for (const FinSwiftBic& b : BICS)
            if (b.UIS.view() == ED.EDAUTHOR.view()) {
                ED.SENDERSWIFTBIC = b.SWIFTBIC.view();
                break;
            }
    mNewSessionNum();
}

// ---- Session numbers ---------------------------------------------------------------------------

uint32_t Ed503Composition::mNewSessionNum() {
    const DateTime now = localNow();
    const Ymd d = ymdFromDate(now.date);
    const Hms t = hmsFromClock(now.time);
    const uint32_t clockNo = uint32_t(d.month) * 100000000u + uint32_t(d.day) * 1000000u +
                             uint32_t(t.hour) * 10000u + uint32_t(t.minute) * 100u +
                             uint32_t(t.second);
    uint32_t last = gLastSession.load();
    uint32_t next;
    do {
        next = std::max(clockNo, last + 1);
    } while (!gLastSession.compare_exchange_weak(last, next));
    LSESSION = next;
    return next;
}

void Ed503Composition::noteSessionUsed(uint32_t n) {
    uint32_t last = gLastSession.load();
    while (last < n && !gLastSession.compare_exchange_weak(last, n)) {
    }
}

std::string Ed503Composition::sessionText(uint32_t n) {
    char b[16];
    std::snprintf(b, sizeof b, "%010u", n);
    return b;
}

// ---- Block layout ------------------------------------------------------------------------------

std::string Ed503Composition::mtText(std::string_view type, std::string_view session,
                                     std::string_view user, std::string_view body,
                                     std::string_view trailer) const {
    const std::string_view s = ED.SENDERSWIFTBIC.view(), r = ED.RECEIVERSWIFTBIC.view();
    std::string t =
        "{1:F01" + midChars(s, 0, 8) + "A" + midChars(s, 8, 3) + std::string(session) + "}";
    t += "{2:I" + midChars(type, 2, 3) + midChars(r, 0, 8) + "X" + midChars(r, 8, 3) + "N}";
    t += user;
    t += "{4:\r\n";
    // Each body line ends with CR LF, whatever break it came with.
    std::size_t at = 0;
    while (at < body.size()) {
        std::size_t nl = body.find('\n', at);
        std::string_view line = body.substr(at, nl == std::string_view::npos ? nl : nl - at);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        t += line;
        t += "\r\n";
        if (nl == std::string_view::npos)
            break;
        at = nl + 1;
    }
    t += "-}";
    t += trailer;
    return t;
}

// ---- Receivers -----------------------------------------------------------------------------

void Ed503Composition::mLookupByUIS() {
    if (ED.ACTUALRECEIVER.size() == 9) {
        std::string uis;
        WorkplaceTools::mBIC2UIS(ED.ACTUALRECEIVER.view(), uis);
        ED.ACTUALRECEIVER = uis;
    }
    for (const FinSwiftBic& b : BICS)
        if (b.UIS.view() == ED.ACTUALRECEIVER.view()) {
            ED.RECEIVERSWIFTBIC = b.SWIFTBIC.view();
            ED.SZACTUALRECEIVER = b.NAME.view();
            SZRECEIVERDESC = b.SZDESC.str();
            return;
        }
    ED.RECEIVERSWIFTBIC = "";
    ED.SZACTUALRECEIVER = "";
    SZRECEIVERDESC.clear();
}

void Ed503Composition::mLookupBySWIFTBIC() {
    if (ED.RECEIVERSWIFTBIC.empty()) {
        message("Создание ED503",
                "Получатель не найден: не задан SWIFT BIC получателя.||Подробности: "
                "ReceiverSWIFTBIC = \"\"");
        return;
    }
    for (const FinSwiftBic& b : BICS)
        if (b.SWIFTBIC.view() == ED.RECEIVERSWIFTBIC.view()) {
            ED.ACTUALRECEIVER = b.UIS.view();
            ED.SZACTUALRECEIVER = b.NAME.view();
            SZRECEIVERDESC = b.SZDESC.str();
            return;
        }
}

int Ed503Composition::mPickFavourite() {
    std::string mt = SZRECEIVERDESC, name = ED.SZACTUALRECEIVER.str(),
                bic = ED.RECEIVERSWIFTBIC.str(), uis = ED.ACTUALRECEIVER.str();
    if (finSelectListCA(u, "ED503", mt, name, bic, uis) != 1)
        return 0;
    SZRECEIVERDESC = mt;
    ED.SZACTUALRECEIVER = name;
    ED.RECEIVERSWIFTBIC = bic;
    ED.ACTUALRECEIVER = uis;
    return 1;
}

int Ed503Composition::mPickFromDirectory() {
    std::string uis = ED.ACTUALRECEIVER.str(), bic, name;
    if (finSelectSWIFTBIC(u, uis, bic, 1, name) != 1)
        return 0;
    ED.ACTUALRECEIVER = uis;
    ED.SZACTUALRECEIVER = name;
    ED.RECEIVERSWIFTBIC = bic;
    mLookupByUIS();
    return 1;
}

// ---- The MT list -------------------------------------------------------------------------------

void Ed503Composition::updateCount() {
    ED.SWIFTCONTAINERQUANTITY = static_cast<int32_t>(ED.PQSWIFTCONTAINER.size());
}

void Ed503Composition::addRecord(tqSWIFTContainer rec) {
    rec.SZFORMATTYPE = finMTName(rec.FORMATTYPE.view());
    rec.SZSWIFTDOCUMENT = std::string_view(rec.SWIFTDOCUMENT).substr(0, 254);
    ED.PQSWIFTCONTAINER.push_back(std::move(rec));
    updateCount();
}

int Ed503Composition::checkRecord(tqSWIFTContainer& r) {
    if (trim(r.FORMATTYPE.view()).empty())
        return 1;
    if (trim(r.TERMINALSESSIONNUM.view()).empty())
        return 2;
    if (r.SWIFTDOCUMENT.empty())
        return 3;
    r.SZFORMATTYPE = finMTName(r.FORMATTYPE.view());
    r.SZSWIFTDOCUMENT = std::string_view(r.SWIFTDOCUMENT).substr(0, 254);
    return 0;
}

int Ed503Composition::mAdd() {
    FinSwiftWindows* w = FinSwiftWindows::bound();
    if (!w)
        return 0;
    tqSWIFTContainer r;
    if (u.FSVK_TEST == 1) {
        r.FORMATTYPE = "MT103";
        r.SZFORMATTYPE = finMTName("MT103");
        r.TERMINALSESSIONNUM = "1234567890";
    }
    if (w->editMTRecord(u, r, 1) != 1)
        return 0;
    addRecord(std::move(r));
    return 1;
}

int Ed503Composition::mChange(std::size_t row) {
    FinSwiftWindows* w = FinSwiftWindows::bound();
    if (!w || row >= ED.PQSWIFTCONTAINER.size())
        return 0;
    tqSWIFTContainer r = ED.PQSWIFTCONTAINER[row];
    if (w->editMTRecord(u, r, 2) != 1)
        return 0;
    ED.PQSWIFTCONTAINER[row] = std::move(r);
    updateCount();
    return 1;
}

int Ed503Composition::mDelete(std::size_t row) {
    FinSwiftWindows* w = FinSwiftWindows::bound();
    if (!w || row >= ED.PQSWIFTCONTAINER.size())
        return 0;
    tqSWIFTContainer r = ED.PQSWIFTCONTAINER[row];
    if (w->editMTRecord(u, r, 3) != 1)
        return 0;
    ED.PQSWIFTCONTAINER.erase(ED.PQSWIFTCONTAINER.begin() + static_cast<std::ptrdiff_t>(row));
    updateCount();
    return 1;
}

// ---- Templates -------------------------------------------------------------------------------

std::string Ed503Composition::templateFolder() {
    return fs::withBackslash(fs::startFolder()) + "work\\spr\\mt\\";
}

std::vector<MtTemplateFile> Ed503Composition::templateFiles() {
    std::vector<MtTemplateFile> out;
    std::vector<fs::Entry> list;
    const std::string folder = templateFolder();
    if (!fs::list(folder, list, "*_*_*.txt"))
        return out;
    for (const fs::Entry& e : list) {
        if (e.info.attrib & fs::AttrDirectory)
            continue;
        MtTemplateFile f;
        f.name = e.name.substr(0, 127);
        f.path = folder + e.name;
        f.size = e.info.size;
        f.date = e.info.date;
        f.time = e.info.time;
        out.push_back(std::move(f));
    }
    std::sort(out.begin(), out.end(),
              [](const MtTemplateFile& a, const MtTemplateFile& b) { return a.name < b.name; });
    return out;
}

bool Ed503Composition::splitTemplateName(std::string_view name, std::string& type, std::string& bic,
                                         std::string& uis) {
    const std::size_t a = name.find('_');
    if (a == std::string_view::npos)
        return false;
    const std::size_t b = name.find('_', a + 1);
    if (b == std::string_view::npos)
        return false;
    type = std::string(name.substr(0, a));
    bic = std::string(name.substr(a + 1, b - a - 1));
    uis = std::string(name.substr(b + 1)); // the third part takes the rest of the name
    return true;
}

std::string Ed503Composition::fillPlaceholders(std::string_view body, int32_t date,
                                               int64_t kopecks) {
    std::string s(body);
    const std::string ymd = yyyymmdd(date);
    std::size_t from = 0;
    for (;;) {
        const std::size_t a = s.find('~', from);
        if (a == std::string::npos)
            break;
        const std::size_t b = s.find('~', a + 1);
        if (b == std::string::npos)
            break;
        std::string token = s.substr(a + 1, b - a - 1);
        if (token.size() > 30) {
            from = b + 1;
            continue;
        }
        if (token == "SUM") {
            const std::string v = swiftAmount(kopecks);
            s.replace(a, b - a + 1, v);
            from = a + v.size();
            continue;
        }
        const std::string before = token;
        replaceFirst(token, "Y4", ymd.substr(0, 4));
        replaceFirst(token, "Y2", ymd.substr(2, 2));
        replaceFirst(token, "M2", ymd.substr(4, 2));
        replaceFirst(token, "D2", ymd.substr(6, 2));
        if (token == before) {
            from = b + 1; // not a placeholder: left as it stands, tildes included
            continue;
        }
        s.replace(a, b - a + 1, token);
        from = a + token.size();
    }
    return s;
}

int Ed503Composition::readTemplate(const MtTemplateFile& f, std::string& type, std::string& bic,
                                   std::string& uis, std::string& body) {
    fs::Info info;
    if (fs::stat(f.path, info) && info.size > kMtTextMax) {
        message("Создание ED503", "Шаблон " + f.name + " больше " + std::to_string(kMtTextMax) +
                        " байт: сообщение не помещается в ED503");
        return -1;
    }
    std::string text;
    if (!fs::readAll(f.path, text) || text.empty())
        return -1;
    if (text.size() > kMtTextMax) {
        message("Создание ED503", "Шаблон " + f.name + " больше " + std::to_string(kMtTextMax) +
                        " байт: сообщение не помещается в ED503");
        return -1;
    }
    // A text ends at its first zero byte, as a file read into a text always did.
    text.resize(strnlen(text.data(), text.size()));
    if (!splitTemplateName(f.name, type, bic, uis))
        type = bic = uis = std::string();
    // The name's parts go into the MT's application header and the envelope: each must be of its
    // form, so that no byte of a name can end a block or open another.
    if (!templateNameReads(type, bic, uis)) {
        message("Создание ED503", "Шаблон " + edShownValue(f.name) +
                        ": имя файла не вида MTnnn_SWIFTBIC_УИС.txt, шаблон не взят");
        return -1;
    }
    int32_t date = 0;
    int64_t kopecks = 100000000;
    if (text.compare(0, 3, "!~!") == 0) {
        const std::size_t nl = text.find("\r\n");
        text = nl == std::string::npos ? std::string() : text.substr(nl + 2);
        date = u.LDATE;
        if (FinSwiftWindows* w = FinSwiftWindows::bound())
            if (w->templateForm(u, type == "MT202", date, kopecks) != 1)
                return 0;
    }
    body = fillPlaceholders(text, date, kopecks);
    // The text block holds the body: a brace in it could close the block and carry blocks of
    // its own (a forged trailer), and the SWIFT character set has none.
    if (body.find_first_of("{}") != std::string::npos) {
        message("Создание ED503", "Шаблон " + edShownValue(f.name) +
                        ": в тексте сообщения есть знаки { или }, шаблон не взят");
        return -1;
    }
    // The cap holds for the message as it goes, after the placeholders were filled.
    const std::size_t size = mtText(type, sessionText(0), "{3:}", body, "{5:}").size();
    if (size > kMtTextMax) {
        message("Создание ED503", "Сообщение по шаблону " + edShownValue(f.name) + " больше " +
                        std::to_string(kMtTextMax) + " байт: сообщение не помещается в ED503");
        return -1;
    }
    return 1;
}

bool Ed503Composition::templateNameReads(std::string_view type, std::string_view bic,
                                         std::string_view uis) {
    const auto digits = [](std::string_view s) {
        return !s.empty() &&
               std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (type.size() != 5 || type.substr(0, 2) != "MT" || !digits(type.substr(2)))
        return false;
    if (bic.empty() || !edIdentifierReads("SWIFTBIC", bic))
        return false;
    // The third part is the UIS and the file's extension.
    const std::size_t dot = uis.find('.');
    const std::string_view ext = dot == std::string_view::npos ? "" : uis.substr(dot);
    return dot == 10 && digits(uis.substr(0, 10)) && equalNoCase1251(ext, ".txt");
}

void Ed503Composition::applyTemplate(std::string_view type, std::string_view bic,
                                     std::string_view uis, std::string_view body) {
    ED.ACTUALRECEIVER = uis.substr(0, 10);
    ED.RECEIVERSWIFTBIC = bic;
    mLookupByUIS();
    // The template's SWIFT BIC stands even when the directory gives another.
    ED.RECEIVERSWIFTBIC = bic;
    ED.PQSWIFTCONTAINER.clear();
    tqSWIFTContainer r;
    r.FORMATTYPE = type;
    const std::string tsn = sessionText(mNewSessionNum());
    r.TERMINALSESSIONNUM = tsn;
    r.SWIFTDOCUMENT = mtText(type, tsn, "{3:}", body, "{5:}");
    addRecord(std::move(r));
}

int Ed503Composition::mMakeMTFromTemplate() {
    if (!ED.PQSWIFTCONTAINER.empty() &&
        message("Внимание!", "Запись с сообщением будет заменена!||Продолжать?", Icon::Information,
                BtnYes | BtnNo, BtnYes) != BtnYes)
        return 0;
    FinSwiftWindows* w = FinSwiftWindows::bound();
    if (!w)
        return 0;
    std::string type, bic, uis, body;
    const int r =
        w->selectMTTemplate(u, &Ed503Composition::templateFiles, [&](const MtTemplateFile& f) {
            return readTemplate(f, type, bic, uis, body) == 1;
        });
    if (r != 1)
        return 0;
    applyTemplate(type, bic, uis, body);
    return 1;
}

// ---- Import ----------------------------------------------------------------------------------

int Ed503Composition::mImportMTText(std::string& text) {
    const std::shared_ptr<UfebsHooks> h = ufebsHooks();
    if (!h || !h->provides(UfebsHooks::Proc::MbkED501)) {
        message("Внимание!", "Указатель на функцию импорта не задан.|Обратитесь к разработчику.",
                Icon::Warning);
        return -1;
    }
    // The procedure gets buffers of its own with their sizes; it never sees our records.
    int32_t classWord = 0, date = ED.EDDATE, spare1 = 0, spare2 = 0, flag = 0;
    char receiver[11] = {};
    std::memcpy(receiver, ED.ACTUALRECEIVER.data(),
                std::min<std::size_t>(10, ED.ACTUALRECEIVER.size()));
    std::vector<char> a(255, 0), b(kMtTextMax + 1, 0);
    int32_t sizeA = static_cast<int32_t>(a.size()), sizeB = static_cast<int32_t>(b.size());
    const std::vector<void*> args{&classWord, &date,  receiver, a.data(), &sizeA,
                                  b.data(),   &sizeB, &spare1,  &spare2,  &flag};
    const int r = h->mbkED501(args);
    // Whatever the procedure left, the texts end inside their buffers.
    receiver[10] = 0;
    a.back() = 0;
    const bool full = b[b.size() - 2] != 0;
    b.back() = 0;
    if (r == 0)
        return 0;
    if (full) {
        message("Создание ED503", "Импортированное сообщение SWIFT больше " + std::to_string(kMtTextMax - 1) +
                        " байт: оно не помещается в ED503 и не добавлено");
        return 0;
    }
    ED.ACTUALRECEIVER = std::string_view(receiver, strnlen(receiver, 10));
    text.assign(b.data(), strnlen(b.data(), b.size()));
    return r;
}

int Ed503Composition::mLoadMTFile() {
    if (!ED.PQSWIFTCONTAINER.empty()) {
        message("Создание ED503", "Одно ED503 - одно сообщение SWIFT");
        return 0;
    }
    std::string text;
    const int r = mImportMTText(text);
    if (r == 0 || r == -1)
        return 0;
    return addImported(std::move(text));
}

int Ed503Composition::addImported(std::string text) {
    if (!ED.PQSWIFTCONTAINER.empty()) {
        message("Создание ED503", "Одно ED503 - одно сообщение SWIFT");
        return 0;
    }
    if (text.size() >= kMtTextMax) {
        message("Создание ED503", "Сообщение SWIFT больше " + std::to_string(kMtTextMax - 1) +
                        " байт: оно не помещается в ED503 и не добавлено");
        return 0;
    }
    mLookupByUIS();
    tqSWIFTContainer r;
    const std::size_t at = text.find("{2:I");
    if (at != std::string::npos) {
        r.FORMATTYPE = "MT" + midChars(text, at + 4, 3);
        if (ED.RECEIVERSWIFTBIC.empty()) {
            const std::string lt = midChars(text, at + 7, 12);
            ED.RECEIVERSWIFTBIC = midChars(lt, 0, 8) + midChars(lt, 9, 3);
            mLookupBySWIFTBIC();
        }
    } else {
        message("Создание ED503", "Не найдена подстрока \"{2:I\"");
    }
    const std::string tsn = sessionText(mNewSessionNum());
    r.TERMINALSESSIONNUM = tsn;
    if (const std::size_t z = text.find("0000000000"); z != std::string::npos)
        text.replace(z, 10, tsn);
    if (text.find("{5:") == std::string::npos) {
        text.resize(
            text.find_last_not_of(' ') == std::string::npos ? 0 : text.find_last_not_of(' ') + 1);
        text += "{5:}";
    }
    // What the bank's procedure gave is sent as it stands: a text cut short goes no further.
    if (!finMtWhole(text)) {
        message("Создание ED503", "Импортированное сообщение SWIFT не цельное (блок 4 не закрыт \"-}\" или "
                    "скобки блоков не парные): оно не добавлено");
        return 0;
    }
    r.SWIFTDOCUMENT = std::move(text);
    addRecord(std::move(r));
    return 1;
}

// ---- Test messages ---------------------------------------------------------------------------

bool Ed503Composition::bicsFilled() const {
    if (ED.RECEIVERSWIFTBIC.empty() || ED.SENDERSWIFTBIC.empty()) {
        message("Создание ED503", "SWIFT BIC д.б. заполнены и у отправителя и у получателя");
        return false;
    }
    return true;
}

void Ed503Composition::addTest(std::string_view type, uint32_t session, std::string_view user,
                               std::string_view body, bool withTrailerSession) {
    noteSessionUsed(session);
    const std::string tsn = sessionText(session);
    tqSWIFTContainer r;
    r.FORMATTYPE = type;
    r.TERMINALSESSIONNUM = tsn;
    r.SWIFTDOCUMENT =
        mtText(type, tsn, user, body, withTrailerSession ? "{5:" + tsn + "}" : "{5:}");
    addRecord(std::move(r));
}

int Ed503Composition::mAddTestMT103() {
    const uint32_t s = mNewSessionNum();
    if (!ED.PQSWIFTCONTAINER.empty()) {
        message("Создание ED503", "Одна Запись уже есть");
        return 0;
    }
    if (!bicsFilled())
        return 0;
    char uetr[40] = {};
    tcIO io;
    io.mNewGUIDStr(uetr, sizeof uetr);
    for (char& c : uetr)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    uetr[14] = '4';
    uetr[19] = '8';
    const std::string body = ":20:REFTEST0103\n"
                             ":23B:CRED\n"
                             ":32A:" +
                             dateText(ED.EDDATE, "@d11", true) +
                             "USD1,01\n"
                             ":50K:/40702840000000000001\n"
                             "OOO TEST COMPANY\n"
                             "MOSCOW, TESTOVAYA 1\n"
                             "INN7700000001\n"
                             ":52A:" +
                             ED.SENDERSWIFTBIC.str() +
                             "\n"
                             ":53B:/30109840000000000001\n"
                             ":57A:TESTRUMM\n"
                             ":59:/40817840000001\n"
                             "IVANOV IVAN\n"
                             "MOSCOW\n"
                             "RUSSIA\n"
                             ":70:TEST SVKED503 SWIFT\n"
                             ":71A:OUR";
    addTest("MT103", s, "{3:{108:USERREF11}{121:" + std::string(uetr) + "}}", body);
    return 1;
}

int Ed503Composition::mAddTestMT320() {
    if (ED.PQSWIFTCONTAINER.size() >= 2) {
        message("Создание ED503", "Две Записи уже есть");
        return 0;
    }
    if (!bicsFilled())
        return 0;
    mAddTestMT103();
    const int32_t d = ED.EDDATE;
    std::string settle;
    const std::string ownBic =
        "BIC 04" +
        std::string(ED.EDAUTHOR.view().substr(0, std::min<std::size_t>(7, ED.EDAUTHOR.size())));
    for (const char* seq : {":15C:", ":15D:", ":15F:"})
        settle +=
            std::string(seq) + "\n:57D:/30101810000000000001\n" + ownBic + "\nINN7700000002\n";
    settle.pop_back();
    const std::string body = ":15A:\n:20:MBKTEST\n:22A:NEWT\n:22B:CONF\n:22C:TESTTESTESTTEST\n"
                             ":82A:" +
                             ED.SENDERSWIFTBIC.str() + "\n:87A:" + ED.RECEIVERSWIFTBIC.str() +
                             "\n:15B:\n:17R:L\n:30T:" + yyyymmdd(d) + "\n:30V:" + yyyymmdd(d) +
                             "\n:30P:" + yyyymmdd(d + 1) +
                             "\n:32B:RUB130000000,00\n:30X:" + yyyymmdd(d + 1) +
                             "\n:34E:NRUB100438,36\n:37G:9,40\n:14D:ACT/365\n" + settle;
    addTest("MT320", LSESSION + 1, "{3:{108:MBK74512}}", body);
    return 1;
}

int Ed503Composition::mAddTestMT399() {
    if (ED.PQSWIFTCONTAINER.size() >= 3) {
        message("Создание ED503", "Три Записи уже есть");
        return 0;
    }
    if (!bicsFilled())
        return 0;
    mAddTestMT320();
    addTest("MT399", LSESSION + 2, "{3:{108:FREEMESS7456}}",
            ":20:TQEXDTEST\n:79:Created with TQ_EXD.EXE\nfor testing. \nWaiting for your reply. ");
    return 1;
}

int Ed503Composition::mAddTestMT199() {
    if (!ED.PQSWIFTCONTAINER.empty()) {
        message("Создание ED503", "Одна Запись уже есть");
        return 0;
    }
    if (!bicsFilled())
        return 0;
    const uint32_t s = mNewSessionNum();
    char text[1024] = {};
    tcIO io;
    io.mTranslitSWIFT("Это пробное сообщение MT199", text, sizeof text);
    addTest("MT199", s, "{3:{108:USERREF11}}", ":20:REFTEST0199\n:79:" + std::string(text));
    return 1;
}

// ---- Creation ----------------------------------------------------------------------------------

int Ed503Composition::mCreate() {
    std::string text;
    finWriteED503(u, ED, text);
    return finHandOver(u, text, ED.EDNO, ED.EDDATE, ED.EDAUTHOR.view(), "ED503");
}

} // namespace tq
