#include "ufebs/incoming/day_services.h"

#include "common/misc.h"
#include "platform/fs.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/answers.h"

namespace tq {

namespace {

bool copyTo(cUFEBC& u, std::string_view path, std::string_view mask, const char* who) {
    std::string folder;
    u.mMaskPathAnyRace(mask, u.LDATE, folder);
    folder = fs::withSeparator(folder);
    const std::string name = fs::nameOf(path);
    const std::string target = folder + name;
    Status st = fs::createFolders(folder);
    if (st)
        st = fs::copyFile(path, target);
    if (st) {
        u.mTrace(std::string(who) + ": Скопирован \"" + std::string(path) + "\"  в \"" + folder +
                     "\"",
                 4);
        return true;
    }
    u.mTrace(std::string(who) + ": Ошибка копирования " +
                 cMisc().mGetErrorText(static_cast<int32_t>(st.code())) + " \"" +
                 std::string(path) + "\"  в \"" + folder + "\"",
             4);
    return false;
}

} // namespace

int DayServices::mAddED2List(cUFEBC& u, std::string_view author, int32_t date, int32_t no) {
    u.mInit();
    if (u.PQED->find(author, date, no, 0))
        return -1;
    tqEDDay r;
    r.EDAUTHOR = author;
    r.EDDATE = date;
    r.EDNO = no;
    u.PQED->insert(r);
    return 1;
}

bool DayServices::mDayFileName(cUFEBC& u, std::string_view path, std::string& out) {
    std::string name = fs::nameOf(path);
    name = name.substr(0, name.find('.')) + ".xml";
    out.clear();
    // A name from the transport becomes a file of the day folder only as a plain name.
    if (name == ".xml" || !fs::isPlainName(name))
        return false;
    out = u.SZCURRPATH.str() + name;
    return true;
}

bool DayServices::mCopy2ABS(cUFEBC& u, std::string_view path) {
    if (!u.LDATE)
        return false;
    const bool test = u.FSVK_TEST != 0;
    if (!(test ? u.FCOPY2ABS_TEST : u.FCOPY2ABS))
        return false;
    const std::string_view mask = test ? u.SZPATHCOPY2ABS_TEST.view() : u.SZPATHCOPY2ABS.view();
    if (mask.empty())
        return false;
    return copyTo(u, path, mask, "mCopy2ABS");
}

bool DayServices::mCopy2DBO(cUFEBC& u, std::string_view path) {
    if (!u.LDATE || u.FSVK_TEST || u.SZPATHCOPY2DBO.empty())
        return false;
    return copyTo(u, path, u.SZPATHCOPY2DBO.view(), "mCopy2DBO");
}

std::string DayServices::nameByUIS(cUFEBC& u, std::string_view uis) {
    std::string s;
    mGetNameByUIS(u, uis, s);
    return s;
}

int DayServices::mGetNameByUIS(cUFEBC& u, std::string_view uis, std::string& out) {
    const std::string_view seven = uis.substr(0, 7);
    out.clear();
    if (!u.SZUISSED.empty() && seven == u.SZUISSED.view().substr(0, 7))
        out = "СЭД БР";
    else if (!u.SZUISCOS.empty() && seven == u.SZUISCOS.view().substr(0, 7))
        out = "ЦОС БР";
    else if (!seven.empty())
        u.mGetBankNameByBIC("04" + std::string(seven), out);
    return 1;
}

int DayServices::mGetED205Status(cUFEBC& u, std::string_view author, int32_t date, std::string& out,
                                 int32_t no) {
    if (auto* l = u.PQof<gED205>("ED205"))
        for (const gED205& r : *l)
            if (sameEdRef(r.GEDREFID, no, date, author) && r.SESSIONID != 0)
                out = std::to_string(r.SESSIONID);
    return 0;
}

int DayServices::mHistoryAdd_ED201(cUFEBC& u, const gEDRef& ref, std::vector<tqHistoryRow>& h) {
    if (auto* l = u.PQof<gED201>("ED201"))
        for (const gED201& r : *l) {
            if (!sameEdRef(r.GEDREFID, ref))
                continue;
            tqHistoryRow x;
            x.SZTEXT = r.CTRLCODE.str() + " " + r.ANNOTATION.str();
            x.DATE = r.LCTRLDATE;
            x.TIME = r.LCTRLTIME;
            x.SZSESSION = "0";
            x.ED_TYPE = 201;
            x.GREF.EDNO = r.EDNO;
            x.GREF.EDDATE = r.EDDATE;
            x.GREF.EDAUTHOR = r.EDAUTHOR.view();
            x.CODE = r.CTRLCODE.view();
            h.push_back(x);
        }
    return 0;
}

int DayServices::mHistoryAdd_ED205(cUFEBC& u, const gEDRef& ref, std::vector<tqHistoryRow>& h) {
    if (auto* l = u.PQof<gED205>("ED205"))
        for (const gED205& r : *l) {
            if (!sameEdRef(r.GEDREFID, ref))
                continue;
            tqHistoryRow x;
            x.SZTEXT = r.SZSTATUS.view();
            x.DATE = r.CTRLDATE;
            x.TIME = r.CTRLTIME;
            x.SZSESSION = std::to_string(r.SESSIONID);
            x.ED_TYPE = 205;
            x.GREF.EDNO = r.EDNO;
            x.GREF.EDDATE = r.EDDATE;
            x.GREF.EDAUTHOR = r.EDAUTHOR.view();
            x.CODE = r.STATUSSTATECODE.view().substr(0, 5);
            h.push_back(x);
        }
    return 0;
}

int DayServices::mHistoryAdd_ED206(cUFEBC& u, const gEDRef& ref, std::vector<tqHistoryRow>& h) {
    if (auto* l = u.PQof<gED206>("ED206"))
        for (const gED206& r : *l) {
            if (!sameEdRef(r.GEDREFID, ref))
                continue;
            tqHistoryRow x;
            x.SZTEXT = "Списан";
            x.DATE = r.TRANSDATE;
            x.TIME = r.TRANSTIME;
            x.SZSESSION = r.SESSIONID.view();
            x.ED_TYPE = 206;
            x.GREF.EDNO = r.EDNO;
            x.GREF.EDDATE = r.EDDATE;
            x.GREF.EDAUTHOR = r.EDAUTHOR.view();
            h.push_back(x);
        }
    return 0;
}

} // namespace tq
