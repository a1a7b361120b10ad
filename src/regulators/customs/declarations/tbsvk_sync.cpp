#include "regulators/customs/declarations/tbsvk_sync.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "regulators/customs/declarations/esdt_message.h"
#include "regulators/customs/declarations/tbsvk_link.h"
#include "regulators/customs/declarations/tq_ext_fields.h"

#include <algorithm>
#include <cstring>

namespace tq {

namespace {

void setAllStyles(tqTbsvkArchive& l, int32_t style) {
    l.LSTYLE_SZSTATUS = l.LSTYLE_SZARJ = l.LSTYLE_LDATEARJ = l.LSTYLE_LTIMEARJ = l.LSTYLE_LSIZEARJ =
        l.LSTYLE_LCOUNT = l.LSTYLE_LDATEIN = l.LSTYLE_LTIMEIN = l.LSTYLE_LDATE3 = l.LSTYLE_LTIME3 =
            style;
    l.LSTYLE_SZRESULT = std::to_string(style);
}

void setAction(tqTbsvkArchive& l, int32_t action) {
    l.LSTATUS = action;
    l.SZSTATUS = tbsvkStatusText(action);
}

} // namespace

const char* tbsvkStatusText(int32_t action) {
    switch (action) {
    case 1:
        return "Добавить";
    case 2:
        return "Изменить";
    case 3:
        return "- не TQ_EXD";
    case 4:
        return "- ко-во";
    case 5:
        return "+ уже принят";
    default:
        return "";
    }
}

cExdTbsvkSync::cExdTbsvkSync(cEXD& exd) : exd_(exd) {}

cExdTbsvkSync::~cExdTbsvkSync() {
    if (opened_)
        cExdTbsvk::mTBSVK_Close();
}

tqTbsvkArchive cExdTbsvkSync::lineOf(int32_t idGF) {
    tqTbsvkArchive l;
    l.ID_GF = idGF;
    Queue<ZN_EXDGF> q;
    exd_.journal().mFill_qGF_ByID(idGF, q);
    if (q.empty())
        return l;
    const ZN_EXDGF& gf = q[1];
    l.LYEAR = gf.lYear;
    l.SZARJ = gf.szFN.view();
    l.dummy = mGF_Dummy2Group(gf.szDummy.view());
    l.LDATEREPORT = l.dummy.LDATEREPORT;
    l.LDATEARJ = l.dummy.LDATEARJ;
    l.LTIMEARJ = l.dummy.LTIMEARJ;
    l.LSIZEARJ = l.dummy.LSIZEARJ;
    l.LCOUNT = l.dummy.LCOUNT;
    l.LDATEIN = l.dummy.LDATEIN;
    l.LTIMEIN = l.dummy.LTIMEIN;
    l.LDATE3 = l.dummy.LDATE3;
    l.LTIME3 = l.dummy.LTIME3;
    l.LRESULT = l.dummy.LRESULT;
    return l;
}

bool cExdTbsvkSync::load() {
    char name[256] = {};
    formId = 0;
    exd_.journal().mGetFormByType_Short(17, formId, 0, name, sizeof name);
    if (formId == 0)
        return false;
    bank = exd_.mBankIdentity(cEXD::BankIdentity::SlashNumFil4);
    QGF.free();
    QGF_IN.free();
    outgoing.free();
    incoming.free();
    Queue<ZN_EXDSent> all;
    exd_.journal().mFill_qSent_OfForm(formId, all);
    auto find = [](Queue<tqTbsvkArchive>& q, int32_t id) -> tqTbsvkArchive* {
        for (tqTbsvkArchive& l : q)
            if (l.ID_GF == id)
                return &l;
        return nullptr;
    };
    for (const ZN_EXDSent& s : all) {
        const char first = s.OKUD.empty() ? ' ' : s.OKUD.view()[0];
        if (first == 'D') {
            incoming.add(s);
            if (s.ID_GF && !find(QGF_IN, s.ID_GF))
                QGF_IN.add(lineOf(s.ID_GF));
        } else if (first == 'F' || first == 'E') {
            outgoing.add(s);
            if (!s.ID_GF)
                continue;
            tqTbsvkArchive* l = find(QGF, s.ID_GF);
            if (!l) {
                tqTbsvkArchive made = lineOf(s.ID_GF);
                made.PQDT = std::make_shared<std::vector<tq_ext_doc>>();
                made.SZRESULT = made.LRESULT == 1 ? "Принят" : "Не принят";
                QGF.add(made);
                l = &QGF[QGF.records()];
            }
            tq_ext_doc d{};
            std::string fn;
            exd_.journal().mGetKVT_FN(s.ID, 9, fn);
            tqExtPut(d.SZDT, fn);
            d.ID_SENT = s.ID;
            l->PQDT->push_back(d);
        }
    }
    auto byGf = [](const tqTbsvkArchive& a, const tqTbsvkArchive& b) { return a.ID_GF < b.ID_GF; };
    QGF.sortBy(byGf);
    QGF_IN.sortBy(byGf);
    QGF.sortBy([](const tqTbsvkArchive& a, const tqTbsvkArchive& b) {
        return std::tie(a.LDATEREPORT, a.LDATEARJ, a.LTIMEARJ) <
               std::tie(b.LDATEREPORT, b.LDATEARJ, b.LTIMEARJ);
    });
    auto byOkud = [](const ZN_EXDSent& a, const ZN_EXDSent& b) {
        return a.OKUD.view() < b.OKUD.view();
    };
    outgoing.sortBy(byOkud);
    incoming.sortBy(byOkud);
    return true;
}

void cExdTbsvkSync::check(tqTbsvkArchive& l) {
    tq_ext_doc_list docs{};
    if (l.PQDT) {
        docs.count = int32_t(l.PQDT->size());
        docs.docs = l.PQDT->data();
    }
    tq_ext_find f{};
    tqExtPut(f.SZREGN, bank);
    tqExtPut(f.SZARJNAME, l.SZARJ.view());
    f.PQDT = &docs;
    if (cExdTbsvk::mTBSVK_Call(TQ_EXT_FIND_ARCHIVE, &f) != 1)
        return;
    l.SURROGAT = tqExtText(f.SURROGAT);
    l.FILE_ARXIB = tqExtText(f.FILE_ARXIB);
    l.DATA_ARXIB = f.DATA_ARXIB;
    l.TIME_ARXIB = f.TIME_ARXIB;
    l.SIZE_ARXIB = f.SIZE_ARXIB;
    l.KOL_ARXIB = f.KOL_ARXIB;
    l.NOM_ARXIB = tqExtText(f.NOM_ARXIB);
    l.FCHECKDT = f.FCHECKDT;
    l.PRIZ_ARXIB = f.PRIZ_ARXIB;
    l.DATA_NAPR = f.DATA_NAPR;
    setAction(l, 0);
    setAllStyles(l, 0);
    if (l.FCHECKDT == 0) {
        setAction(l, 4);
        l.LSTYLE_LCOUNT = 4;
    } else if (l.SURROGAT.empty()) {
        setAction(l, 1);
        setAllStyles(l, 1);
        if (l.PQDT && !l.PQDT->empty()) {
            std::string text, fn;
            exd_.journal().mGetKVTFileFromDB_Short(l.PQDT->front().ID_SENT, 9, text, fn);
            GKVIT_ESDT_BNK k;
            mFTS_ReadKVIT_ESDT_BNK(text, k);
            l.SZFIO = k.OPER.view();
        }
    } else if (l.LCOUNT != l.KOL_ARXIB) {
        setAction(l, 3);
        l.LSTYLE_LCOUNT = 3;
    } else if (l.PRIZ_ARXIB >= 2) {
        setAction(l, 5);
        l.LSTYLE_LCOUNT = 5;
    } else {
        if (l.LDATEARJ != l.DATA_ARXIB)
            l.LSTYLE_LDATEARJ = 2;
        if (l.LTIMEARJ != l.TIME_ARXIB)
            l.LSTYLE_LTIMEARJ = 2;
        if (l.LSIZEARJ != l.SIZE_ARXIB)
            l.LSTYLE_LSIZEARJ = 2;
        if (l.LSTYLE_LDATEARJ || l.LSTYLE_LTIMEARJ || l.LSTYLE_LSIZEARJ) {
            setAction(l, 2);
            l.LSTYLE_SZSTATUS = 2;
        }
    }
}

int cExdTbsvkSync::compare() {
    if (!opened_) {
        if (cExdTbsvk::mTBSVK_Open(exd_) != 1)
            return 0;
        opened_ = true;
    }
    if (!connected_) {
        tq_ext_connect c{};
        const int rc = cExdTbsvk::mTBSVK_Call(TQ_EXT_CONNECT, &c);
        if (rc < 0) {
            message("Сверка с ТБСВК не выполнена",
                    "Соединение с базой ТБСВК не открыто, код ошибки " + std::to_string(rc) +
                        ": проверьте параметры соединения с ТБСВК в настройках.||Подробности: "
                        "Ошибка " +
                        std::to_string(rc));
            return rc;
        }
        connected_ = true;
    }
    for (tqTbsvkArchive& l : QGF)
        check(l);
    return 0;
}

tq_ext_update cExdTbsvkSync::updateOf(const tqTbsvkArchive& l) {
    tq_ext_update u{};
    tqExtPut(u.SZSURROGAT, l.SURROGAT.view());
    u.FDATA = l.LSTYLE_LDATEARJ != 0;
    u.FTIME = l.LSTYLE_LTIMEARJ != 0;
    u.FSIZE = l.LSTYLE_LSIZEARJ != 0;
    u.FACCEPT = l.PRIZ_ARXIB == 0;
    u.DATA_ARXIB = l.LDATEARJ;
    u.TIME_ARXIB = l.LTIMEARJ;
    u.SIZE_ARXIB = l.LSIZEARJ;
    u.DATA_NAPR = l.LDATEIN;
    return u;
}

int cExdTbsvkSync::act(std::size_t row) {
    tqTbsvkArchive* l = QGF.get(row);
    if (!l || !opened_)
        return 0;
    int rc = 0;
    if (l->LSTATUS == 1) {
        tq_ext_doc_list docs{};
        if (l->PQDT) {
            docs.count = int32_t(l->PQDT->size());
            docs.docs = l->PQDT->data();
        }
        tq_ext_add a{};
        tqExtPut(a.SZREGN, bank);
        tqExtPut(a.FILE_ARXIB, l->SZARJ.view());
        a.DATA_ARXIB = l->LDATEARJ;
        a.TIME_ARXIB = l->LTIMEARJ;
        a.SIZE_ARXIB = l->LSIZEARJ;
        a.KOL_ARXIB = l->LCOUNT;
        a.ID_GF = l->ID_GF;
        tqExtPut(a.SZFIO, l->SZFIO.view());
        a.PQDT = &docs;
        rc = cExdTbsvk::mTBSVK_Call(TQ_EXT_ADD_ARCHIVE, &a);
    } else if (l->LSTATUS == 2) {
        tq_ext_update u = updateOf(*l);
        rc = cExdTbsvk::mTBSVK_Call(TQ_EXT_UPDATE_ARCHIVE, &u);
    } else {
        return 0;
    }
    if (rc == 1)
        check(*l);
    return rc;
}

std::string cExdTbsvkSync::popupMenu(std::size_t row) const {
    const tqTbsvkArchive* l = QGF.get(row);
    const int32_t action = l ? l->LSTATUS : 0;
    return std::string(action == 1   ? "Добавить"
                       : action == 2 ? "Изменить"
                                     : "~Пропуск") +
           "|Печать";
}

} // namespace tq
