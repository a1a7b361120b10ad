#include "regulators/tax/tax_request_tree.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_module.h"
#include "exchange/core/exd_receipt_queues.h"
#include "exchange/core/exd_tax_accounts_services.h"
#include "exchange/engine/intake/intake_text.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "platform/window_binding.h"
#include "regulators/tax/fns440_dbo.h"
#include "regulators/tax/fns440_file.h"
#include "regulators/tax/fns_util.h"
#include "regulators/tax/tax_365p_receipts.h"
#include "regulators/tax/tax_check_results.h"

#include <algorithm>

namespace tq::modules::tax {

namespace {

// A date written dd.mm.yyyy; 0 for another text.
int32_t dotDate(std::string_view t) {
    t = trim(t);
    if (t.size() != 10 || t[2] != '.' || t[5] != '.')
        return 0;
    auto num = [&](std::size_t at, std::size_t n) {
        int v = 0;
        for (std::size_t i = at; i < at + n; ++i) {
            if (t[i] < '0' || t[i] > '9')
                return -1;
            v = v * 10 + (t[i] - '0');
        }
        return v;
    };
    const int d = num(0, 2), m = num(3, 2), y = num(6, 4);
    return d > 0 && m > 0 && y > 0 ? dateFromYmd(y, m, d) : 0;
}

// A journal time stamp yyyymmdd or yyyymmddhhmmss; other lengths leave both as they were.
void dateTime14(std::string_view t, int32_t& date, int32_t& time) {
    t = trim(t);
    if (t.size() != 8 && t.size() != 14)
        return;
    date = intake::dateOf8(t.substr(0, 8));
    auto two = [&](std::size_t at) { return (t[at] - '0') * 10 + (t[at + 1] - '0'); };
    time = t.size() == 14 ? clockFromHms(two(8), two(10), two(12)) : 0;
}

std::string orEmpty(const std::string& a, const std::string& b) {
    return rt(a).empty() ? b : a;
}

std::string money(int64_t kopecks) {
    return kopecks == 0 ? std::string() : money365(kopecks);
}

// The fields of the tree a document gives.
struct DocFields {
    bool known = false;
    std::string descr, nn, no, inn, client, sum;
    int32_t date = 0, sort = 0;
};

DocFields fields365(const G365PGN& g) {
    DocFields f;
    const std::string& t = g.GOFFICE.TYPEINF;
    f.known = true;
    if (t == "РЕШЕНПРИОСТ") {
        f = {true,
             "Приостановление",
             g.GRPO.NRESH,
             g.GRPO.NAMENO,
             g.GRPO.INNNP,
             orEmpty(g.GRPO.NAMENP, g.GRPO.FIONP),
             money(g.GRPO.RSUM),
             dotDate(g.GRPO.DATERESH),
             1};
    } else if (t == "ОСТАТКИ") {
        f = {true,
             "Приостановление на бумаге",
             g.GBOS.NOMZAPR,
             "",
             g.GBOS.INNNP,
             orEmpty(g.GBOS.NAIMNP, g.GBOS.FIOIP),
             "",
             dotDate(g.GBOS.DATAZAPR),
             2};
    } else if (t == "РЕШЕНОТМЕНА") {
        f = {true,
             "Отмена",
             g.GROO.NOMRESHPR,
             g.GROO.NAMENO,
             g.GROO.INNNP,
             orEmpty(g.GROO.NAMENP, g.GROO.FIONP),
             "",
             dotDate(g.GROO.DATERESHPR),
             3};
    } else if (t == "ПОРУЧЕНИЕНО") {
        f = {true,          "Инкассо",          g.GPNO.NOMPORUCH,           "", g.GPNO.INNPL,
             g.GPNO.NAMEPL, money(g.GPNO.RSUM), dotDate(g.GPNO.DATEPORUCH), 4};
    } else if (t == "ЗАПРОСНО") {
        const std::string& v = g.GZNO.VIDZAPR;
        std::string d = "Запрос ";
        d += v == "1"   ? " о наличии счетов"
             : v == "2" ? " об остатках"
             : v == "3" ? " выписки"
                        : "";
        f = {true,
             d,
             g.GZNO.NOMZAPR,
             g.GZNO.NAIMNO,
             g.GZNO.INNNP,
             orEmpty(g.GZNO.NAIMNP, g.GZNO.FIOIP),
             "",
             dotDate(g.GZNO.DATAZAPR),
             5};
    } else {
        f.known = false;
    }
    return f;
}

// A 440-P message: the documents of the same kinds as the 365-P table, the others by the kind
// the message names.
DocFields fields440(const gFile& g) {
    DocFields f;
    f.known = true;
    if (const GRPO* d = g.as<GRPO>()) {
        f.descr = "Приостановление";
        f.sort = 1;
        f.nn = d->SZNOMRESHPR;
        f.date = dotDate(d->SZDATARESHPR);
        f.no = d->gSVNO.SZNAIMNO;
        mPayer440(d->gSVPL, f.inn, f.client);
        f.sum = d->FSZSUMVZYSK;
    } else if (const GROO* d = g.as<GROO>()) {
        f.descr = "Отмена";
        f.sort = 3;
        f.nn = d->SZNOMRESHPR;
        f.date = dotDate(d->SZDATARESHPR);
        f.no = d->gSVNO.SZNAIMNO;
        mPayer440(d->gSVPL, f.inn, f.client);
    } else if (const GPoruch* d =
                   g.as<GPNO>() ? static_cast<const GPoruch*>(g.as<GPNO>()) : g.as<GPKO>()) {
        f.descr = "Инкассо";
        f.sort = 4;
        f.nn = d->SZNOMPORUCH;
        f.date = dotDate(d->SZDATAPORUCH);
        f.inn = d->SZINNNP;
        f.client = d->SZPLATELSH;
        f.sum = d->FSZSUMPLAT;
    } else if (const GZapros* d = g.as<GZSN>()   ? static_cast<const GZapros*>(g.as<GZSN>())
                                  : g.as<GZSO>() ? static_cast<const GZapros*>(g.as<GZSO>())
                                                 : g.as<GZSV>()) {
        f.descr = std::string("Запрос ") + (g.as<GZSN>()   ? " о наличии счетов"
                                            : g.as<GZSO>() ? " об остатках"
                                                           : " выписки");
        f.sort = 5;
        f.nn = d->SZNOMZAPR;
        f.date = dotDate(d->SZDATAZAPR);
        f.no = d->gSVNO.SZNAIMNO;
        mPayer440(d->gSVPL, f.inn, f.client);
    } else if (!g.SZTIPINF.empty()) {
        // Claims, deposit orders and decisions on orders: shown under their kind.
        f.descr = g.SZTIPINF;
        f.sort = 6;
    } else {
        f.known = false;
    }
    return f;
}

std::string cut(std::string_view s, std::size_t n) {
    return std::string(s.substr(0, std::min(s.size(), n)));
}

constinit WindowBinding<Tax440TreeWindows> gTreeWindows;

} // namespace

std::string mTaxReceiptDescr(std::string_view text) {
    const std::string_view t = trim(text);
    if (!t.empty() && t.front() == '<') {
        gFile g;
        std::vector<std::string> errors;
        mBuff2gFile(t, g, errors);
        if (const GKWT* k = g.as<GKWT>())
            return rt(k->SZCODE + " " + k->SZREZULTAT);
        if (const GIZV* z = g.as<GIZV>())
            return rt(z->SZKODREZPROVERKI + " " + z->SZKODREZPROVERKI_DESC);
        return {};
    }
    G365P_KWT k;
    m365P_Buff2gKWT(text, k);
    return k.SZDESCR.str();
}

cExd440PRequestTree::cExd440PRequestTree(cEXD& exd, int32_t formId) : exd_(exd), formId_(formId) {
    defaultPeriod(today());
}

void cExd440PRequestTree::defaultPeriod(int32_t day) {
    const Ymd back = ymdFromDate(day - 35);
    from = dateFromYmd(back.year, back.month, 1);
    to = day;
}

const cExd440PRequestTree::Stored* cExd440PRequestTree::stored(int32_t idSent, int32_t kind) const {
    auto it = texts_.find({idSent, kind});
    return it == texts_.end() ? nullptr : &it->second;
}

void cExd440PRequestTree::readSent() {
    sent_.clear();
    texts_.clear();
    Queue<ZN_EXDSent>& q = records_;
    q.free();
    exd_.journal().mFill_qSent_ByList_inDateRange(formId_, from, to, q);
    int32_t lo = 0, hi = 0;
    sent_.reserve(q.records());
    for (const ZN_EXDSent& s : q) {
        Tax440TreeSent t;
        t.rec = &s;
        const std::string okud = rt(s.OKUD.view());
        if (!okud.empty()) {
            t.SZSORT1 = okud.size() > 2 ? okud.substr(2) : std::string();
            t.SZSORT2 = okud.substr(0, 2);
            if (t.SZSORT2[0] == '_')
                t.SZSORT2[0] = '0';
        }
        lo = lo == 0 ? s.ID : std::min(lo, s.ID);
        hi = std::max(hi, s.ID);
        sent_.push_back(std::move(t));
    }
    if (sent_.empty())
        return;
    // The texts of kinds 1, 2, 3, 6 and 24 of the period's records, the first of each kind.
    exd_.journal().mForEachKVT_BySentRange(lo, hi, [&](const ZN_EXDKvt& k, std::string&& text) {
        const int32_t kind = k.lTypeKVT;
        if (kind != 1 && kind != 2 && kind != 3 && kind != 6 && kind != 24)
            return;
        texts_.try_emplace({k.ID_Sent, kind}, Stored{rt(k.szKVT.view()), std::move(text)});
    });
    std::stable_sort(
        sent_.begin(), sent_.end(), [](const Tax440TreeSent& a, const Tax440TreeSent& b) {
            return a.SZSORT1 != b.SZSORT1 ? a.SZSORT1 < b.SZSORT1 : a.SZSORT2 < b.SZSORT2;
        });
}

void cExd440PRequestTree::take(std::size_t pos, int type) {
    Tax440TreeSent& s = sent_[pos];
    const std::string okud = rt(s.rec->OKUD.view());
    Tax440TreeDoc d;
    d.SZOKUD2 = okud.substr(0, 2);
    if (type == 1)
        d.SZOKUD2[0] = '0';
    d.SZOKUD = okud.substr(2);
    d.PTR = pos;
    d.LTYPE = type;
    // A 440-P message of the tax office is stored as kind 24; a 365-P text as kind 6; the bank's
    // file on a paper suspension as kind 3.
    const Stored* k = type == 1 ? stored(s.rec->ID, 6) : stored(s.rec->ID, 3);
    if (!k && type == 1) {
        k = stored(s.rec->ID, 24);
        d.is440 = k != nullptr;
    }
    if (!k) {
        message("", "get(qKVT, qKVT.ID_Sent,qKVT.lTypeKVT) не найдено " +
                        std::to_string(s.rec->ID) + " " + std::to_string(type == 1 ? 6 : 3));
        return;
    }
    d.SZFN = k->name;
    d.text = k->text;
    DocFields f;
    std::string codeNalog, nnn;
    int32_t nameDate = 0;
    if (d.is440) {
        gFile g;
        std::vector<std::string> errors;
        mBuff2gFile(d.text, g, errors);
        f = fields440(g);
        if (!f.known)
            message("", "Add_Primo нераспознанный TypeInf: \"" + g.SZTIPINF + "\".");
        G440P_FT ft;
        mParseFileName440(d.SZFN, 1, ft);
        codeNalog = ft.SZCODENALOG.str();
        nnn = ft.SZNNN.str();
        nameDate = ft.LDATE;
    } else {
        auto doc = std::make_shared<G365PGN>();
        m365P_Buff2gN(d.text, *doc);
        f = fields365(*doc);
        if (!f.known)
            message("", "Add_Primo нераспознанный TypeInf: \"" + doc->GOFFICE.TYPEINF + "\".");
        doc->GOFFICE.SZFN = d.SZFN;
        doc->GOFFICE.ID_SENT = s.rec->ID;
        doc->GOFFICE.FPRINT = 1;
        d.doc = std::move(doc);
        G365P_FT ft;
        mParseFileName365(d.SZFN, 1, ft);
        codeNalog = ft.SZCODENALOG.str();
        nnn = ft.SZNNN.str();
        nameDate = ft.LDATE;
    }
    d.SZDESCR = f.descr;
    d.LSORT = f.sort;
    d.NN = rt(f.nn);
    d.DATE = f.date;
    d.SZNO = rt(f.no);
    d.SZINN = rt(f.inn);
    d.SZSUM = f.sum;
    d.KODNO = rt(codeNalog);
    if (d.NN.empty()) {
        const std::string digits = rt(nnn);
        long long n = 0;
        bool number = !digits.empty();
        for (char c : digits) {
            if (c < '0' || c > '9') {
                number = false;
                break;
            }
            n = n * 10 + (c - '0');
        }
        d.NN = number ? std::to_string(n) : digits;
        d.DATE = nameDate;
    }
    d.SZCLIENT = std::string(trimLeft(cEXD::mShortOrgName(f.client)));
    d.ID_SENT = s.rec->ID;
    d.ID_GF = s.rec->ID_GF;
    if (inns_.insert(d.SZINN).second) {
        tq440pTreeClient c;
        c.SZINN = d.SZINN;
        c.SZCLIENT = d.SZCLIENT;
        clients_.add(c);
    }
    docs_.push_back(std::move(d));
}

int cExd440PRequestTree::load() {
    exd_.mInit();
    if (auto* offices = exd_.modules().handler<ExdTaxAccountsServices>())
        offices->mLoadTaxOffices();
    exd_.mWStatus_Open();
    exd_.mWStatus_SetProp(1, cEXD::StatusProp::Text, "Выборка данных");
    docs_.clear();
    clients_.free();
    rows_.free();
    inns_.clear();
    groupFiles_.clear();
    replies_.clear();
    readSent();
    exd_.mWStatus_SetProp(1, cEXD::StatusProp::Text, "Отработка данных");
    exd_.mWStatus_SetProp(2, cEXD::StatusProp::Text, "Поиск первичных запросов");
    for (std::size_t i = 0; i < sent_.size(); ++i) {
        const std::string_view okud = sent_[i].rec->OKUD.view();
        if (okud.substr(0, 2) == "__") {
            take(i, 1);
            sent_[i].used = true;
        } else if (okud.substr(0, 3) == "2_B") {
            take(i, 2);
        }
    }
    // The bank's files by the key of the request they answer: 440-P keys cut at their first
    // "-", 365-P keys at 14 characters.
    for (std::size_t i = 0; i < sent_.size(); ++i) {
        const std::string okud = rt(sent_[i].rec->OKUD.view());
        if (sent_[i].used || okud.empty())
            continue;
        const std::string k440 = mGetRequestOKUD440(okud), k365 = mGetRequestOKUD365(okud);
        replies_[k440].push_back(i);
        if (k365 != k440)
            replies_[k365].push_back(i);
    }
    std::stable_sort(docs_.begin(), docs_.end(),
                     [](const Tax440TreeDoc& a, const Tax440TreeDoc& b) {
                         return std::tie(a.SZINN, a.KODNO, a.DATE, a.NN, a.LSORT) <
                                std::tie(b.SZINN, b.KODNO, b.DATE, b.NN, b.LSORT);
                     });
    std::vector<tq440pTreeClient> cs(clients_.begin(), clients_.end());
    std::stable_sort(cs.begin(), cs.end(),
                     [](const tq440pTreeClient& a, const tq440pTreeClient& b) {
                         return a.SZCLIENT.view() < b.SZCLIENT.view();
                     });
    clients_.free();
    for (const tq440pTreeClient& c : cs)
        clients_.add(c);
    exd_.mWStatus_SetProp(1, cEXD::StatusProp::Text, "Построение дерева");
    build();
    exd_.mWStatus_Close();
    return 0;
}

const std::string& cExd440PRequestTree::groupFile(int32_t id) {
    auto it = groupFiles_.find(id);
    if (it == groupFiles_.end()) {
        std::string gf;
        if (id != 0)
            exd_.journal().mGet_GF_FN_Short(id, gf);
        it = groupFiles_.emplace(id, rt(gf)).first;
    }
    return it->second;
}

std::string cExd440PRequestTree::officeName(const Tax440TreeDoc& d) {
    if (!d.SZNO.empty())
        return d.SZNO;
    auto* offices = exd_.modules().handler<ExdTaxAccountsServices>();
    std::string name;
    if (offices && offices->mTaxOfficeName(d.KODNO, name) == 0)
        return name;
    return "Налоговая не найдена " + std::to_string(offices ? offices->mTaxOfficeCount() : 0);
}

std::string cExd440PRequestTree::archiveFolder(std::size_t pos) const {
    const tq440pTreeRow* row = rows_.get(pos);
    if (!row)
        return {};
    std::string path = exd_.SZFNS_365P_SAVEPATH.str();
    if (!path.empty() && path.back() != '\\')
        path += '\\';
    const std::string gf = row->SZ_GF.str();
    if (gf.size() >= 28)
        path += gf.substr(20, 4) + "\\" + gf.substr(24, 2) + "\\" + gf.substr(26, 2) + "\\";
    return path + gf + "\\";
}

void cExd440PRequestTree::build() {
    rows_.free();
    // Room for every row at once: a client, and per document at most an office, a request, the
    // document and its replies. The rows are large; growing the list would copy them all.
    std::size_t room = clients_.records() + 3 * docs_.size();
    for (const Tax440TreeDoc& d : docs_)
        if (auto found = replies_.find("__" + d.SZOKUD); found != replies_.end())
            room += found->second.size();
    rows_.items().reserve(room);
    for (tq440pTreeClient& c : clients_) {
        tq440pTreeRow client;
        client.SZSTR = c.SZCLIENT.view();
        client.LICON = 1;
        client.LLEVEL = 1;
        client.LSTYLE01 = 1;
        client.SZSTATUS = c.SZINN.view();
        client.LSTYLE_SZSTATUS = 1;
        client.SZINN = c.SZINN.view();
        rows_.items().push_back(std::move(client));
        c.PTR = int32_t(rows_.records());
        exd_.mWStatus_SetProp(2, cEXD::StatusProp::Text, c.SZCLIENT.view());
        bool haveOffice = false, haveRequest = false;
        std::string office, nn;
        int32_t date = 0;
        const std::string inn = rt(c.SZINN.view());
        auto first = std::lower_bound(
            docs_.begin(), docs_.end(), inn,
            [](const Tax440TreeDoc& d, const std::string& v) { return d.SZINN < v; });
        for (auto it = first; it != docs_.end() && it->SZINN == inn; ++it) {
            const Tax440TreeDoc& d = *it;
            if (!haveOffice || d.KODNO != office) {
                haveOffice = true;
                office = d.KODNO;
                haveRequest = false;
                if (!d.KODNO.empty()) {
                    tq440pTreeRow r;
                    r.SZSTR = d.KODNO + " " + officeName(d);
                    r.LICON = 1;
                    r.LLEVEL = 2;
                    r.LSTYLE01 = 2;
                    r.KODNO = d.KODNO;
                    r.SZINN = d.KODNO;
                    rows_.items().push_back(std::move(r));
                }
            }
            if (!haveRequest || d.DATE != date || d.NN != nn) {
                haveRequest = true;
                date = d.DATE;
                nn = d.NN;
                if (!d.NN.empty() || d.DATE != 0) {
                    tq440pTreeRow r;
                    r.SZSTR =
                        "№ " + d.NN + " от " + (d.DATE ? dateText(d.DATE, "@d05.", true) : "");
                    r.LICON = 1;
                    r.LLEVEL = 3;
                    r.LSTYLE01 = 3;
                    r.KODNO = d.KODNO;
                    r.NN = d.NN;
                    r.DATE = d.DATE;
                    r.SZINN = d.NN;
                    r.ID_SENT = d.ID_SENT;
                    const ZN_EXDSent& s = *sent_[d.PTR].rec;
                    dateTime14(s.DTMO.view(), r.LDATE1, r.LTIME1);
                    rows_.items().push_back(std::move(r));
                }
            }
            tq440pTreeRow& r = rows_.items().emplace_back();
            const ZN_EXDSent& s = *sent_[d.PTR].rec;
            r.SZSTR = d.SZDESCR;
            r.LICON = 3;
            r.LLEVEL = 4;
            r.SZSTATUS = d.SZSUM;
            r.LSTYLE_SZSTATUS = 5;
            r.SZOKUD = d.SZOKUD;
            r.SZOKUD2 = d.SZOKUD2;
            r.SZDESCR = d.SZDESCR;
            r.SZFN1 = d.SZFN.substr(0, d.SZFN.find('.'));
            r.SZBUFF = cut(d.text, 255);
            r.text = d.text;
            r.is440 = d.is440;
            r.doc = d.doc;
            r.KODNO = d.KODNO;
            r.NN = d.NN;
            r.DATE = d.DATE;
            r.SZINN = d.SZINN;
            r.ID_SENT = d.ID_SENT;
            r.ID_GF = d.ID_GF;
            r.SZ_GF = groupFile(d.ID_GF);
            dateTime14(s.DTMF.view(), r.LDATE1, r.LTIME1);
            r.SZRESULT1 = s.szSignBy.view();
            addReplies(d);
        }
    }
}

void cExd440PRequestTree::addReplies(const Tax440TreeDoc& d) {
    // The bank's files whose key, read back to the request's, is the document's.
    auto found = replies_.find("__" + d.SZOKUD);
    if (found == replies_.end())
        return;
    for (std::size_t pos : found->second) {
        const Tax440TreeSent& s = sent_[pos];
        const std::string okud = rt(s.rec->OKUD.view());
        tq440pTreeRow& r = rows_.items().emplace_back();
        r.LICON = 3;
        r.LLEVEL = 5;
        dateTime14(s.rec->DTMR.view(), r.LDATE1, r.LTIME1);
        r.SZFN1 = s.rec->szKVT1_FN.view();
        r.SZRESULT1 = s.rec->szTIED1.view();
        dateTime14(s.rec->DTMG.view(), r.LDATE2, r.LTIME2);
        r.SZFN2 = s.rec->szKVT2_FN.view();
        r.SZRESULT2 = s.rec->szTIED2.view();
        if (const Stored* k = stored(s.rec->ID, 1)) {
            r.SZKVT1 = k->name;
            r.notice = k->text;
        }
        if (const Stored* k = stored(s.rec->ID, 2)) {
            r.SZKVT2 = k->name;
            r.receipt = k->text;
        }
        if (const Stored* k = stored(s.rec->ID, 3)) {
            r.SZFN = k->name;
            r.text = k->text;
            r.SZBUFF = cut(k->text, 255);
        }
        r.is440 = !trim(r.text).empty() && trim(r.text).front() == '<';
        const std::string F = r.SZFN.str();
        switch (s.SZSORT2.empty() ? 0 : s.SZSORT2[0]) {
        case '1':
            r.SZSTR = "Получено банком";
            break;
        case '2':
            r.SZSTR = "Извещение на исполнение";
            if (F.find("BOS") != std::string::npos) {
                std::string t = "Остатки";
                if (F.size() > 3 && F[3] != '1')
                    t += std::string(" (повтор ") + F[3] + ")";
                r.SZSTR = t;
            } else if (F.find("BV") != std::string::npos) {
                std::string t = "Выписка";
                if (F.size() > 4 && F.substr(3, 2) != "00")
                    t += " ч." + F.substr(3, 2);
                if (F.size() > 2 && F[2] != '1')
                    t += std::string(" (исправление № ") + F[2] + ")";
                r.SZSTR = t;
            } else if (F.find("PB2") != std::string::npos) {
                r.SZSTR = "Отказ в исполнении";
                r.LSTYLE01 = 4;
                r.LERR = 3;
                r.SZERR = mTaxReceiptDescr(r.text);
            }
            break;
        case '3':
            r.SZSTR = mTaxReceiptDescr(r.text);
            r.LSTYLE01 = 4;
            break;
        default:
            r.SZSTR = "?-" + s.SZSORT2;
            break;
        }
        switch (s.rec->lStatus) {
        case 0:
            r.SZSTATUS = "Создано";
            r.LSTYLE_SZSTATUS = 3;
            break;
        case 2:
            r.SZSTATUS = "Принято";
            r.LSTYLE_SZSTATUS = 2;
            break;
        case -1:
            r.SZSTATUS = "Ошибки!";
            r.LSTYLE_SZSTATUS = 4;
            r.LSTYLE_RESULT1 = 4;
            r.LERR = 1;
            r.SZERR = mTaxReceiptDescr(r.notice);
            break;
        case -2:
            r.SZSTATUS = "Ошибки!";
            r.LSTYLE_SZSTATUS = 4;
            r.LSTYLE_RESULT2 = 4;
            r.LERR = 2;
            r.SZERR = mTaxReceiptDescr(r.receipt);
            break;
        default:
            r.SZSTATUS = std::to_string(s.rec->lStatus);
            break;
        }
        r.SZDESCR = s.SZSORT1 + "  " + s.SZSORT2;
        r.SZOKUD = okud;
        r.ID_SENT = s.rec->ID;
        r.ID_GF = d.ID_GF;
        r.SZ_GF = groupFile(d.ID_GF);
        r.KODNO = d.KODNO;
        if (s.rec->lStatus == 0)
            liveState(r);
    }
}

void cExd440PRequestTree::liveState(tq440pTreeRow& row) {
    if (!exd_.PQKVT)
        return;
    for (const QKVT& k : *exd_.PQKVT) {
        if (k.ID_LIST != formId_ || rt(k.SZOKUD.view()) != rt(row.SZOKUD.view()))
            continue;
        int style = 0;
        if (k.FOK1 == -1) {
            row.SZSTATUS = "Не принято ТУ БР";
            style = 4;
        } else if (k.FOK1 == 1 && k.FOK2 == -1) {
            row.SZSTATUS = "Ошибка от ФНС";
            style = 4;
        } else if (k.FOK1 == 1 && k.FOK2 == 0) {
            row.SZSTATUS = "Принято ТУ БР";
            style = 2;
        } else if (k.FOK1 == 1 && k.FOK2 == 1) {
            row.SZSTATUS = "Принято ФНС (не разобрано)";
            style = 2;
        } else {
            message("", std::to_string(k.FOK1));
            continue;
        }
        row.LSTYLE_SZSTATUS = style;
        dateTime14(k.SZDTMR.view(), row.LDATE1, row.LTIME1);
        row.SZFN1 = k.SZFILE1.view();
        row.SZRESULT1 = k.SZRESULTAT1.view();
        row.LSTYLE_LDATE1 = row.LSTYLE_LTIME1 = row.LSTYLE_FN1 = row.LSTYLE_RESULT1 = style;
        row.notice = k.SZBUFF1.view();
    }
}

void cExd440PRequestTree::findClients(std::string_view text, Queue<tq440pTreeClient>& found) const {
    found.free();
    const std::string want = upper1251(trim(text));
    for (const tq440pTreeClient& c : clients_)
        if (upper1251(c.SZCLIENT.view()).find(want) != std::string::npos)
            found.add(c);
}

void cExd440PRequestTree::maskBankCode() {
    std::string code =
        exd_.mGetIniValue("szFNSBankCode7", "", "Код банка (7 цифр), скрываемый по Ctrl+D");
    code = rt(code);
    if (code.size() != 7)
        return;
    auto mask = [&](auto& field) {
        std::string t = field.str();
        for (std::size_t at; (at = t.find(code)) != std::string::npos;)
            t.replace(at, code.size(), "4567890");
        field = t;
    };
    for (tq440pTreeRow& r : rows_) {
        mask(r.SZFN);
        mask(r.SZFN1);
        mask(r.SZFN2);
    }
}

std::string cExd440PRequestTree::statusText(std::size_t pos) const {
    const tq440pTreeRow* r = rows_.get(pos);
    if (!r)
        return {};
    return std::abs(r->LLEVEL) <= 2 ? r->SZSTR.str() : r->SZERR.str();
}

cExd440PRequestTree::ViewTarget cExd440PRequestTree::viewOf(std::size_t pos) const {
    const tq440pTreeRow* r = rows_.get(pos);
    if (!r)
        return {};
    const int level = std::abs(r->LLEVEL);
    if ((level == 2 || level == 3) && !rt(r->KODNO.view()).empty())
        return {View::TaxOffice, r->KODNO.str()};
    if (level == 4) {
        if (rt(r->SZFN1.view()).empty())
            return {};
        if (r->SZFN1.view().substr(0, 3) != "IZV")
            return {r->is440 ? View::Message440 : View::Document, r->text};
        return {View::Receipt, r->notice};
    }
    if (level == 5)
        return bankFileOf(pos);
    return {};
}

cExd440PRequestTree::ViewTarget cExd440PRequestTree::bankFileOf(std::size_t pos) const {
    const tq440pTreeRow* r = rows_.get(pos);
    if (!r || rt(r->SZFN.view()).empty())
        return {};
    if (r->SZFN.view().substr(0, 2) != "PB")
        return {r->is440 ? View::Message440 : View::Document, r->text};
    switch (r->LERR) {
    case 1:
        return {View::Receipt, r->notice};
    case 2:
        return {View::Receipt, r->receipt};
    default:
        return {r->is440 ? View::Message440 : View::Receipt, r->text};
    }
}

cExd440PRequestTree::ViewTarget cExd440PRequestTree::receiptOf(std::size_t pos) const {
    const tq440pTreeRow* r = rows_.get(pos);
    if (!r || r->receipt.empty())
        return {};
    return {View::Receipt, r->receipt};
}

Tax440TreeWindows* setTax440TreeWindows(Tax440TreeWindows* windows) {
    return gTreeWindows.set(windows);
}

Tax440TreeWindows* tax440TreeWindows() {
    return gTreeWindows.get();
}

int mRequestTreeWindow(cEXD& exd, int32_t formId) {
    if (exd.mInit() != 0)
        return 0;
    cExd440PRequestTree tree(exd, formId);
    if (Tax440TreeWindows* w = tax440TreeWindows())
        w->treeWindow(tree);
    else
        tree.load();
    return 0;
}

} // namespace tq::modules::tax
