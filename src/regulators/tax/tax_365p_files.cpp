#include "regulators/tax/tax_365p_files.h"

#include "common/tcio.h"
#include "exchange/core/exd.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/status_window.h"
#include "platform/text_parts.h"
#include "platform/text_trim.h"

#include <algorithm>
#include <chrono>
#include <map>

namespace tq::modules::tax {

namespace {

bool rbnName(std::string_view name) {
    return midChars(name, 5, 3) == "RBN";
}

std::string nameOrPerson(const std::string& name, const std::string& person) {
    return name.empty() ? person : name;
}

void setStyles(tq365pNode& n, int32_t style) {
    n.LSTYLE01 = n.LSTYLE03 = n.LSTYLE04 = n.LSTYLE05 = n.LSTYLE06 = n.LSTYLE07 = n.LSTYLE08 =
        style;
}

// An amount in kopecks with two decimals.
std::string amount(int64_t kopecks) {
    const uint64_t v =
        kopecks < 0 ? 0 - static_cast<uint64_t>(kopecks) : static_cast<uint64_t>(kopecks);
    const uint64_t cents = v % 100;
    return (kopecks < 0 ? "-" : "") + std::to_string(v / 100) + (cents < 10 ? ".0" : ".") +
           std::to_string(cents);
}

} // namespace

cExd365PFiles::cExd365PFiles(cEXD& exd) : exd_(exd), index_(exd) {}

void cExd365PFiles::readSettings() {
    settings.SZBANKBIC = exd_.mGetIniValue("szBankBIC", "");
    settings.SZPATH = exd_.mGetIniValue("sz365p_Path", "");
    settings.SZMASK = exd_.mGetIniValue("sz365p_MaskFile", "*.txt");
    settings.FUSETPS = exd_.mGetIniValue("sz365p_UseTPS", "0") == "1" ? 1 : 0;
}

int cExd365PFiles::saveSettings() {
    int rc = 0;
    rc |= exd_.mPutIniValue("szBankBIC", settings.SZBANKBIC.str());
    rc |= exd_.mPutIniValue("sz365p_Path", settings.SZPATH.str());
    rc |= exd_.mPutIniValue("sz365p_MaskFile", settings.SZMASK.str());
    rc |= exd_.mPutIniValue("sz365p_UseTPS", settings.FUSETPS ? "1" : "0");
    readSettings();
    return rc ? -1 : 0;
}

std::string cExd365PFiles::typeText(std::string_view name, int32_t& kind) {
    const std::string two = midChars(name, 0, 2);
    if (two == "BO") {
        kind = 1;
        return midChars(name, 5, 2) == "RB" ? "Остатки на бумажное решение" : "Остатки";
    }
    if (two == "PN" || two == "RO" || two == "RP" || two == "ZN" || two == "RB") {
        kind = 1;
        return two == "PN"   ? "Инкассо"
               : two == "RO" ? "Отмена"
               : two == "RP" ? "Приост."
               : two == "ZN" ? "Запрос"
                             : "Запрос бум.";
    }
    if (two == "BV") {
        kind = 1;
        const std::string part = midChars(name, 3, 2);
        return part == "00" ? "Выписка" : "Выписка. Часть " + part;
    }
    if (two == "KW") {
        kind = 2;
        return "Ответ ФНС";
    }
    if (two == "PB") {
        kind = 2;
        return midChars(name, 2, 1) == "1" ? "Получено банком" : "Отвергнуто банком";
    }
    return {};
}

void cExd365PFiles::placeNode(const tq365pFile& f, int32_t pos, int32_t level,
                              tq365pNode& n) const {
    n = tq365pNode{};
    mParseFileName365(f.NAME.str(), 1, n.name);
    n.SZSTR = n.name.SZFN.str().empty() ? f.NAME.str() : n.name.SZFN.str();
    n.LEVEL = level;
    n.DDATE = f.DATE;
    n.TTIME = f.TIME;
    n.LSIZE = f.SIZE;
    n.SZFULLFN = f.SZFULLNAME.str();
    n.PTR = pos;
    n.SZOKUD = f.SZOKUD.str();
    n.SZT = f.SZT.str();
    n.SZDATE = f.SZDATE.str();
    n.SZTYPE = typeText(f.NAME.str(), n.LTYPE);
}

void cExd365PFiles::load(StatusWindow* status) {
    const auto started = std::chrono::steady_clock::now();
    files_.free();
    tree_.free();
    Queue<tqFiles> found;
    tcIO tc;
    tc.mDirs2Queue(found, settings.SZPATH.str(), false, settings.SZMASK.str());
    if (status)
        status->setTitle("Посторение дерева");
    std::vector<tq365pFile> list;
    list.reserve(found.records());
    for (std::size_t i = 1; i <= found.records(); ++i) {
        const tqFiles& f = found[i];
        tq365pFile e;
        e.NAME = f.NAME.str();
        e.SHORTNAME = f.SHORTNAME.str();
        e.DATE = f.DATE;
        e.TIME = f.TIME;
        e.SIZE = f.SIZE;
        e.SZFULLNAME = f.SZFULLNAME.str();
        list.push_back(e);
    }
    // One entry per name: of equal names the last of the size-descending order stays.
    std::stable_sort(list.begin(), list.end(), [](const tq365pFile& a, const tq365pFile& b) {
        const int c = a.NAME.str().compare(b.NAME.str());
        return c != 0 ? c < 0 : a.SIZE > b.SIZE;
    });
    std::vector<tq365pFile> unique;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (i + 1 == list.size() || list[i].NAME.str() != list[i + 1].NAME.str())
            unique.push_back(list[i]);
    std::stable_sort(unique.begin(), unique.end(), [](const tq365pFile& a, const tq365pFile& b) {
        return a.DATE != b.DATE ? a.DATE < b.DATE : a.TIME < b.TIME;
    });
    for (tq365pFile& e : unique) {
        G365P_FT g;
        e.LSTATUS = 0;
        if (mParseFileName365(e.NAME.str(), 1, g) != 0) {
            e.LSTATUS = -1; // a name the parser rejects stays out of the tree
        } else {
            const std::string key = g.SZOKUD.str();
            std::string t = midChars(key, 0, 2);
            std::replace(t.begin(), t.end(), '_', '0');
            std::string okud = midChars(key, 2, std::string::npos);
            if (!containsText(e.NAME.str(), "RBN")) {
                if (t == "20")
                    okud += " " + g.SZTYPE[0].str();
                else if (t == "22")
                    okud += " " + g.SZTYPE[1].str();
            }
            e.SZOKUD = okud;
            e.SZT = t;
            e.SZDATE = g.SZDATE.str();
        }
        files_.add(e);
    }
    files_.sortBy([](const tq365pFile& a, const tq365pFile& b) {
        if (int c = a.SZOKUD.str().compare(b.SZOKUD.str()))
            return c < 0;
        if (int c = a.SZT.str().compare(b.SZT.str()))
            return c < 0;
        return a.SIZE < b.SIZE;
    });
    std::vector<tq365pNode> tops;
    std::string previous;
    for (std::size_t i = 1; i <= files_.records(); ++i) {
        tq365pFile& f = files_[i];
        const std::string name = f.NAME.str();
        const bool repeat = name == previous;
        previous = name;
        if (f.LSTATUS < 0)
            continue;
        const std::string two = midChars(name, 0, 2);
        if (repeat || two == "IZ" || two == "BU") {
            f.LSTATUS = -1;
            continue;
        }
        if (two == "PN" || two == "RO" || two == "RP" || two == "ZN" ||
            (two == "BO" && rbnName(name))) {
            f.LSTATUS = 1;
            tq365pNode n;
            placeNode(f, static_cast<int32_t>(i), 1, n);
            setStyles(n, 1);
            n.LSTYLE06 = 4;
            tops.push_back(std::move(n));
        }
    }
    std::stable_sort(tops.begin(), tops.end(), [](const tq365pNode& a, const tq365pNode& b) {
        return a.DDATE != b.DDATE ? a.DDATE < b.DDATE : a.TTIME < b.TTIME;
    });
    // Each document with the waiting files of its key and date after it.
    for (tq365pNode& top : tops) {
        tree_.add(top);
        const std::string key = midChars(top.SZOKUD.str(), 0, 12);
        for (std::size_t i = static_cast<std::size_t>(top.PTR) + 1; i <= files_.records(); ++i) {
            const tq365pFile& f = files_[i];
            if (midChars(f.SZOKUD.str(), 0, 12) != key)
                break;
            if (f.LSTATUS != 0 || f.SZDATE.str() != top.SZDATE.str())
                continue;
            const std::string t = f.SZT.str();
            const int32_t level = containsText(f.NAME.str(), "RBN") || midChars(t, 1, 1) == "0" ? 2
                                  : midChars(t, 1, 1) == "2"                                    ? 3
                                                                                                : 0;
            tq365pNode n;
            placeNode(f, static_cast<int32_t>(i), level, n);
            tree_.add(n);
        }
    }
    // With the index in use the nodes it holds are recognised before the regrouping (the
    // officers and clients come from what was read); any other node is read when it is
    // selected or by "Распознать".
    missing_ = 0;
    if (indexInUse()) {
        if (status) {
            status->setTitle("Загрузка локальной базы");
            status->setText(2, index_.openPath());
        }
        loadIndex();
    }
    regroup();
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

void cExd365PFiles::regroup() {
    officers_.free();
    clients_.free();
    std::string officer;
    for (std::size_t i = tree_.records(); i >= 1; --i) {
        tq365pNode& n = tree_[i];
        if (n.LEVEL != 1) {
            if (n.SZOI.str().empty())
                continue;
            officer = n.SZOI.str();
            tq365pOfficer* it = nullptr;
            for (std::size_t k = 1; k <= officers_.records() && !it; ++k)
                if (officers_[k].SZOI.str() == officer)
                    it = &officers_[k];
            if (!it) {
                tq365pOfficer o;
                o.SZOI = officer;
                o.LCOUNT = 1;
                officers_.add(o);
            } else {
                ++it->LCOUNT;
            }
            continue;
        }
        const std::string full = n.SZDESC.str();
        const std::string brief = shortName(full);
        if (!n.SZINN.str().empty()) {
            tq365pClient* it = nullptr;
            for (std::size_t k = 1; k <= clients_.records() && !it; ++k)
                if (clients_[k].SZINN.str() == n.SZINN.str())
                    it = &clients_[k];
            if (!it) {
                tq365pClient c;
                c.SZCLIENT = brief;
                c.SZINN = n.SZINN.str();
                c.SZFULL = full;
                c.LCOUNT = 1;
                clients_.add(c);
            } else {
                ++it->LCOUNT;
            }
        }
        n.SZDESC = brief;
        if (!officer.empty()) {
            n.SZOI = officer;
            officer.clear();
        }
    }
    clients_.sortBy([](const tq365pClient& a, const tq365pClient& b) {
        return a.SZCLIENT.str() < b.SZCLIENT.str();
    });
}

std::string cExd365PFiles::shortName(std::string_view desc) {
    std::vector<std::size_t> q;
    for (std::size_t i = 0; i < desc.size(); ++i)
        if (desc[i] == '"' && q.size() < 15)
            q.push_back(i);
    std::string_view r = desc;
    auto between = [&](std::size_t a, std::size_t b) { return desc.substr(a + 1, b - a - 1); };
    switch (q.size()) {
    case 1:
        r = desc.substr(q[0] + 1);
        break;
    case 2:
        r = between(q[0], q[1]);
        break;
    case 3:
        r = between(q[1], q[2]);
        break;
    case 4:
        return std::string(trim(std::string(trim(between(q[0], q[1]))) + " " +
                                std::string(trim(between(q[2], q[3])))));
    default:
        break;
    }
    return std::string(trim(r));
}

bool cExd365PFiles::recognise(std::size_t pos) {
    tq365pNode* n = tree_.get(pos);
    if (!n)
        return false;
    if (n->FLOADED)
        return true;
    const std::string name = fs::nameOf(n->SZFULLFN.str());
    if (n->SZBUFF.empty() && indexInUse())
        if (const std::string* text = index_.cached(name))
            n->SZBUFF = *text;
    if (n->SZBUFF.empty()) {
        n->SZBUFF = cExd365PIndex::readHead(n->SZFULLFN.str());
        if (!n->SZBUFF.empty() && indexInUse() && !appending) {
            auto rec = std::make_unique<tq365pLX>();
            rec->SZFN = name;
            rec->LDATE = n->DDATE;
            rec->LTIME = n->TTIME;
            rec->LSIZE = n->LSIZE;
            rec->SZBUFF = n->SZBUFF;
            if (index_.add(*rec) != 0)
                exd_.mLog("365П: запись не добавлена в локальную базу " + index_.openPath(), 1);
        }
    }
    if (n->SZBUFF.empty())
        return false;
    auto r = std::make_shared<tq365pRead>();
    if (n->LTYPE == 1) {
        G365PGN& g = r->doc;
        m365P_Buff2gN(n->SZBUFF, g);
        g.GOFFICE.SZPATH = fs::withSeparator(fs::folderOf(n->SZFULLFN.str()));
        g.GOFFICE.SZFN = name;
        const std::string type = g.GOFFICE.TYPEINF;
        std::string typeText = n->SZTYPE.str(), desc, inn, officer;
        if (type == "РЕШЕНПРИОСТ") {
            if (g.GRPO.RSUM != 0)
                typeText += " на " + amount(g.GRPO.RSUM);
            desc = nameOrPerson(g.GRPO.NAMENP, g.GRPO.FIONP);
            inn = g.GRPO.INNNP;
        } else if (type == "РЕШЕНОТМЕНА") {
            desc = nameOrPerson(g.GROO.NAMENP, g.GROO.FIONP);
            inn = g.GROO.INNNP;
        } else if (type == "ПОРУЧЕНИЕНО") {
            typeText += " (" + amount(g.GPNO.RSUM) + ")";
            desc = g.GPNO.NAMEPL;
            inn = g.GPNO.INNPL;
        } else if (type == "ЗАПРОСНО") {
            const std::string& k = g.GZNO.VIDZAPR;
            typeText += k == "1"   ? " о наличии"
                        : k == "2" ? " о остатки"
                        : k == "3" ? " выписки"
                                   : "";
            desc = nameOrPerson(g.GZNO.NAIMNP, g.GZNO.FIOIP);
            inn = g.GZNO.INNNP;
        } else if (type == "ТРЕБОВАНИЕНО" || type == "ТРЕБОВАНИЕБГ" || type == "НАЛСЧЕТОВ" ||
                   type == "ОПЕРАЦИИПОСЧ") {
            officer = g.GOFFICE.FAMOTPR;
        } else if (type == "ОСТАТКИ") {
            if (rbnName(name)) {
                desc = nameOrPerson(g.GBOS.NAIMNP, g.GBOS.FIOIP);
                inn = g.GBOS.INNNP;
            }
            officer = g.GOFFICE.FAMOTPR;
        }
        n->SZTYPE = typeText;
        if (!desc.empty())
            n->SZDESC = desc;
        if (!inn.empty())
            n->SZINN = inn;
        if (!officer.empty())
            n->SZOI = officer;
    } else if (n->LTYPE == 2) {
        G365P_KWT& k = r->kwt;
        m365P_Buff2gKWT(n->SZBUFF, k);
        n->SZDESC = k.SZDESCR.str();
        setStyles(*n, k.FOK ? 2 : 3);
    }
    n->read = std::move(r);
    n->FLOADED = 1;
    return true;
}

namespace {

// The documents (with their replies) of the top nodes `take` accepts.
template <class Take>
void documents(const Queue<tq365pNode>& tree, Queue<tq365pNode>& lower, Take take) {
    lower.free();
    bool in = false;
    for (std::size_t i = 1; i <= tree.records(); ++i) {
        const tq365pNode& n = tree[i];
        if (n.LEVEL == 1)
            in = take(n);
        if (in)
            lower.add(n);
    }
}

} // namespace

void cExd365PFiles::byOfficer(std::size_t pos, Queue<tq365pNode>& lower) const {
    const tq365pOfficer* o = officers_.get(pos);
    lower.free();
    if (!o)
        return;
    const std::string who = o->SZOI.str();
    documents(tree_, lower, [&](const tq365pNode& n) { return n.SZOI.str() == who; });
}

void cExd365PFiles::byClient(std::size_t pos, Queue<tq365pNode>& lower) const {
    const tq365pClient* c = clients_.get(pos);
    lower.free();
    if (!c)
        return;
    const std::string inn = c->SZINN.str();
    documents(tree_, lower, [&](const tq365pNode& n) { return n.SZINN.str() == inn; });
}

void cExd365PFiles::maskNames() {
    // The bank's seven-digit code in the file names: its last five digits become "1".
    const std::string part(
        trim(exd_.mGetIniValue("szFNSBankCode7", "", "Код банка (7 цифр), скрываемый по Ctrl+D")));
    int client = 0;
    for (std::size_t i = 1; i <= tree_.records(); ++i) {
        tq365pNode& n = tree_[i];
        std::string s = n.SZSTR.str();
        if (part.size() == 7)
            for (std::size_t p = 0; (p = s.find(part, p)) != std::string::npos; p += 7)
                s.replace(p + 2, 5, "11111");
        n.SZSTR = s;
        if (n.LEVEL == 1)
            n.SZDESC = "Клиент " + std::to_string(++client);
    }
}

int cExd365PFiles::openIndex() {
    missing_ = 0;
    return index_.open(settings.SZBANKBIC.str());
}

void cExd365PFiles::closeIndex() {
    missing_ = 0;
    index_.close();
}

void cExd365PFiles::loadIndex() {
    missing_ = 0;
    if (index_.load() < 0)
        return;
    for (std::size_t i = 1; i <= tree_.records(); ++i) {
        if (index_.cached(fs::nameOf(tree_[i].SZFULLFN.str())))
            recognise(i);
        else if (!tree_[i].FLOADED)
            ++missing_;
    }
}

std::vector<cExd365PIndex::Pending> cExd365PFiles::pendingFiles() const {
    std::vector<cExd365PIndex::Pending> out;
    for (std::size_t i = 1; i <= tree_.records(); ++i) {
        const tq365pNode& n = tree_[i];
        const std::string name = fs::nameOf(n.SZFULLFN.str());
        if (n.FLOADED || index_.cached(name))
            continue;
        out.push_back({name, n.SZFULLFN.str(), n.DDATE, n.TTIME, n.LSIZE});
    }
    return out;
}

void cExd365PFiles::afterAppend() {
    loadIndex();
    regroup();
}

int m365P_FilesWindow(cEXD& exd) {
    Tax365PFilesWindows* windows = Tax365PFilesWindows::bound();
    if (!windows)
        return -1;
    cExd365PFiles files(exd);
    files.readSettings();
    if (files.settings.FUSETPS)
        (void)files.openIndex(); // a failure is said; the window goes on without the index
    return windows->filesWindow(files);
}

} // namespace tq::modules::tax
