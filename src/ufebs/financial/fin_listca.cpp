// The bank's counterparty list of the financial-messaging service: one text file per circuit
// (CP1251, five TAB-ended fields a line, CR LF), replaced whole on every save.
#include "ufebs/financial/ed5xx.h"

#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_identifiers.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/financial/fin_windows.h"

#include <algorithm>
#include <string>

namespace tq {

namespace {

// A list of a few hundred banks is a few kilobytes: anything far larger is no list of ours.
constexpr std::size_t kListCAMax = 8u << 20;

// Blanks, tabs and the NULs of a padded field.
std::string_view rtrim(std::string_view s) {
    return trimRight(s, std::string_view(" \t\0", 3));
}

bool keyLess(const tqListCA& a, const tqListCA& b) {
    if (a.SZEDTYPE.view() != b.SZEDTYPE.view())
        return a.SZEDTYPE.view() < b.SZEDTYPE.view();
    if (a.SZUIS.view() != b.SZUIS.view())
        return a.SZUIS.view() < b.SZUIS.view();
    return a.SZSWIFTBIC.view() < b.SZSWIFTBIC.view();
}

bool sameKey(const tqListCA& a, std::string_view type, std::string_view uis,
             std::string_view swift) {
    return a.SZEDTYPE.view() == type && a.SZUIS.view() == uis && a.SZSWIFTBIC.view() == swift;
}

// A field as the file may hold it: its separators (TAB, CR, LF) would end the field or the line
// early and let the rest read as fields or rows of their own, so each is a blank here.
std::string fieldText(std::string_view f) {
    std::string v(rtrim(f));
    for (char& c : v)
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    return v;
}

// One line: the five fields without trailing blanks, each followed by a TAB, then CR LF.
void putLine(std::string& out, const tqListCA& r) {
    for (std::string_view f : {r.SZEDTYPE.view(), r.SZUIS.view(), r.SZSWIFTBIC.view(),
                               r.SZNAME.view(), r.SZEDLIST.view()}) {
        out += fieldText(f);
        out += '\t';
    }
    out += "\r\n";
}

// The list of MT types ("MT103,MT202,"): capitals and digits, commas and blanks between.
bool mtListReads(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == ',' || c == ' ';
    });
}

// Why an entry may not be stored ("" when it may): every identifier is of its type before it
// goes into the file.
std::string listCAProblem(std::string_view type, std::string_view mtList, std::string_view swiftBic,
                          std::string_view uis) {
    if (type != "ED501" && type != "ED503")
        return "Неверный тип сообщения: " + edShownValue(type);
    if (uis.empty() || !edIdentifierReads("UIS", uis))
        return "Неверный УИС: " + edShownValue(uis);
    if (!edIdentifierReads("SWIFTBIC", swiftBic))
        return "Неверный SWIFT BIC: " + edShownValue(swiftBic);
    if (!mtListReads(mtList))
        return "Неверный список типов MT: " + edShownValue(mtList);
    return {};
}

} // namespace

std::string cED5xx::mGetListCAFileName() const {
    const std::string root = fs::withBackslash(fs::fromPosix(fs::startFolder()));
    return root + (PCUFEBC.FSVK_TEST == 1 ? "spr\\SPFS\\ListCA_tk.txt" : "spr\\SPFS\\ListCA.txt");
}

int cED5xx::mLoadListCA(Queue<tqListCA>& q, int flag) {
    if (flag == 1)
        q.free();
    if (!q.empty())
        return 0;
    const std::string name = mGetListCAFileName();
    (void)fs::createFolders(fs::folderOf(name));
    if (!fs::exists(name))
        return -1;
    fs::Info info;
    if (!fs::stat(name, info) || info.size > kListCAMax)
        return -9;
    std::string text;
    if (!fs::readAll(name, text))
        return -9;
    // Trailing blanks of the whole text go; lines end with CR LF.
    text.erase(rtrim(text).size());
    std::vector<tqListCA> rows;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + at, std::min<std::size_t>(end - at, 1023));
        at = end + 2;
        // Eight parts at most (the eighth takes the rest); the first five are the fields.
        std::string_view part[8];
        int n = 0;
        while (n < 7) {
            const std::size_t tab = line.find('\t');
            if (tab == std::string_view::npos)
                break;
            part[n++] = line.substr(0, tab);
            line.remove_prefix(tab + 1);
        }
        part[n] = line;
        tqListCA r;
        r.SZEDTYPE = rtrim(part[0]);
        r.SZUIS = rtrim(part[1]);
        r.SZSWIFTBIC = rtrim(part[2]);
        r.SZNAME = rtrim(part[3]);
        r.SZEDLIST = rtrim(part[4]);
        rows.push_back(r);
    }
    std::stable_sort(rows.begin(), rows.end(), keyLess);
    q.items() = std::move(rows);
    return 0;
}

int cED5xx::mSaveListCA(const Queue<tqListCA>& q) {
    const std::string name = mGetListCAFileName();
    (void)fs::createFolders(fs::folderOf(name));
    if (q.empty()) {
        if (fs::exists(name) && !fs::removeFile(name))
            return -1;
        return 0;
    }
    std::string text;
    for (const tqListCA& r : q.items())
        putLine(text, r);
    return fs::writeAtomic(name, text) ? 0 : -1;
}

int cED5xx::mAddListCA(Queue<tqListCA>& q, std::string_view type, std::string_view mtList,
                       std::string_view name, std::string_view swiftBic, std::string_view uis) {
    if (type == "ED503" && rtrim(mtList).empty()) {
        message("", "Этот банк не дал вам право слать себе ED503", Icon::None, BtnOk, BtnOk);
        return -1;
    }
    if (const std::string problem = listCAProblem(type, mtList, swiftBic, uis); !problem.empty()) {
        message("Банк не добавлен", "Банк не добавлен в список банков-корреспондентов:|" + problem, Icon::Error);
        return -1;
    }
    mLoadListCA(q, 0);
    const std::vector<tqListCA> before = q.items();
    tqListCA r;
    r.SZEDTYPE = type;
    r.SZUIS = uis;
    r.SZSWIFTBIC = swiftBic;
    r.SZNAME = fieldText(name);
    r.SZEDLIST = mtList;
    auto& items = q.items();
    auto it = std::find_if(items.begin(), items.end(), [&](const tqListCA& x) {
        return sameKey(x, r.SZEDTYPE.view(), r.SZUIS.view(), r.SZSWIFTBIC.view());
    });
    if (it != items.end()) {
        it->SZNAME = r.SZNAME.view();
        it->SZEDLIST = r.SZEDLIST.view();
    } else {
        items.insert(std::upper_bound(items.begin(), items.end(), r, keyLess), r);
    }
    if (mSaveListCA(q) != 0) {
        // The list stays as its file has it: nothing is kept that is not saved.
        q.items() = before;
        message("Список не сохранен", "Список банков-корреспондентов не сохранен:|" + mGetListCAFileName(),
                Icon::Error);
        return -1;
    }
    mLoadListCA(q, 1);
    return 0;
}

std::vector<tqListCA> cED5xx::listCAOf(const Queue<tqListCA>& q, std::string_view type) {
    std::vector<tqListCA> rows;
    for (const tqListCA& r : q.items())
        if (r.SZEDTYPE.view() == type)
            rows.push_back(r);
    return rows;
}

int cED5xx::listCAHighlight(const std::vector<tqListCA>& rows, std::string_view type,
                            std::string_view uis, std::string_view swiftBic) {
    if ((type != "ED501" && type != "ED503") || uis.empty())
        return -1;
    int candidate = -1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].SZUIS.view() == uis)
            candidate = static_cast<int>(i);
        if (candidate >= 0 && !swiftBic.empty() && !rows[i].SZSWIFTBIC.empty() &&
            rows[i].SZSWIFTBIC.view() == swiftBic)
            return static_cast<int>(i);
    }
    return candidate;
}

int cED5xx::mSelectListCA(const Queue<tqListCA>& q, std::string_view type, cstring<255>& mtList,
                          cstring<161>& name, cstring<13>& swiftBic, cstring<11>& uis) {
    const std::vector<tqListCA> rows = listCAOf(q, type);
    const int first = listCAHighlight(rows, type, uis.view(), swiftBic.view());
    FinWindows* w = FinWindows::bound();
    if (!w)
        return 0;
    const int chosen = w->selectListCA(rows, first);
    if (chosen < 0 || static_cast<std::size_t>(chosen) >= rows.size())
        return 0;
    const tqListCA& r = rows[static_cast<std::size_t>(chosen)];
    uis = r.SZUIS.view();
    swiftBic = r.SZSWIFTBIC.view();
    name = r.SZNAME.view();
    mtList = r.SZEDLIST.view();
    return 1;
}

} // namespace tq
