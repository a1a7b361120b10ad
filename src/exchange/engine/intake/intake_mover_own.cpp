// The movers of the form types whose receipts come as lists inside archives: tax-service text
// messages (form type 15), customs declarations (17) and account messages (6).
#include "common/crc32.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_intake_rows.h"
#include "exchange/core/exd_journal.h"
#include "exchange/engine/intake/exd_intake.h"
#include "exchange/engine/intake/intake_text.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <cstring>
#include <string>

namespace tq {

using namespace intake;

namespace {

uint32_t crcOf(std::string_view s) {
    return Crc32NoFinalXor(s.data(), uint32_t(s.size()));
}

// The active form of a type: its ID and name; false when there is none.
bool activeForm(cEXD& exd, int32_t type, int32_t& id, std::string& name) {
    char text[256] = {};
    id = 0;
    exd.journal().mGetFormByType_Short(type, id, 0, text, sizeof text);
    name = text;
    return id != 0;
}

void setAllStyles(QKVT& e, int32_t v) {
    e.LSTYLE01 = e.LSTYLE02 = e.LSTYLE03 = e.LSTYLE04 = e.LSTYLE05 = e.LSTYLE06 = e.LSTYLE07 =
        e.LSTYLE08 = v;
}

} // namespace

// ---- Tax-service text messages (form type 15) -----------------------------------------------

int ExdIntake::Fill_Color_qKVT_365P(QKVT& e) {
    struct Row {
        int32_t f1, f2;
        const char* status;
        int32_t s1, s5, s7;
    };
    static const Row rows[] = {
        {0, -1, "ФНС отказ (нет квитанции от ТУ)", 3, 1, 3},
        {0, 1, "Нет квитанции от ТУ", 2, 0, 1},
        {1, -1, "ФНС отказ", 3, 1, 3},
        {1, 0, "Ожидает извещ. от ФНС", 2, 1, 0},
        {1, 1, "Выполнено", 1, 1, 1},
        {-1, 0, "Ошибка от ТУ", 3, 3, 0},
    };
    if (e.FOK1 == 0 && e.FOK2 == 0) {
        e.SZSTATUS = "????";
        return 0;
    }
    for (const Row& r : rows)
        if (r.f1 == e.FOK1 && r.f2 == e.FOK2) {
            e.SZSTATUS = r.status;
            e.LSTYLE01 = e.LSTYLE02 = e.LSTYLE03 = e.LSTYLE04 = r.s1;
            e.LSTYLE05 = e.LSTYLE06 = r.s5;
            e.LSTYLE07 = e.LSTYLE08 = r.s7;
            return 0;
        }
    message("Fill_Color_qKVT_365P", std::to_string(e.FOK1) + "|" + std::to_string(e.FOK2));
    return 0;
}

int ExdIntake::mMove_qAr_qKVT_365P() {
    int32_t formId = 0;
    std::string formName;
    bool found = false, searched = false, statusCleared = false;
    int32_t formFlag = 0;
    for (std::size_t pos = 1; pos <= lists.qAr.records(); ++pos) {
        QAR& a = lists.qAr[pos];
        if (a.LTYPE != 15 || a.FXML == 1)
            continue;
        if (!searched) {
            searched = true;
            found = activeForm(exd, 15, formId, formName);
            if (!found && exd.FSKIPNONACTIVE)
                return 0;
            ZN_EXDList f;
            if (formId)
                exd.journal().mGet_EXDList_rec(f, formId);
            formFlag = f.lFlag;
        }
        exd.mWStatus_Step("Обработка " + std::string(trimRight(a.NAME.view())));
        Queue<tq365pRow>* rows = rowsOf<tq365pRow>(a.PQFNS_365P_IN);
        if (!rows) {
            exd.mLog("ФНС 365П - пропускаем запись. Причина qAR.pqFNS_365p_In &= NULL", 1);
            continue;
        }
        if (!statusCleared) {
            exd.mWStatus_SetProp(2, cEXD::StatusProp::Text, "");
            statusCleared = true;
        }
        exd.mWStatus_SetPropLong(2, cEXD::StatusProp::RangeHigh, int32_t(rows->records()));
        int32_t done = 0;
        for (tq365pRow& r : *rows) {
            exd.mWStatus_SetPropLong(2, cEXD::StatusProp::Progress, ++done);
            if (r.LEVEL == 1 || r.LEVEL == -1)
                continue;
            exd.mWStatus_SetProp(2, cEXD::StatusProp::Text, r.STR.view());
            const std::string code = r.SZOKUD.str().substr(0, 2);
            std::string arc;
            if (code == "__") {
                std::string bank = exd.mBankIdentity(cEXD::BankIdentity::NumFil);
                r.ID_SENT = exd.journal().mFindPrevSent_DTMO_Short(r.SZOKUD.view(), 0,
                                                                   r.SZDATE.view(), bank);
                QKVT e;
                e.ID_SENT = 0;
                e.ID_LIST = formId;
                e.SZDESCR = formName;
                setAllStyles(e, 1);
                e.FEXISTKVT1 = 1;
                e.SZDTMR = ymd8(a.DATE) + hms6(a.TIME);
                e.SZDTMF = ymd8(r.LDATE) + hms6(r.LTIME);
                e.SZSTATUS = r.SZTYPE[0].view();
                e.SZOKUD = r.SZOKUD.view();
                e.SZDTMO = r.SZDATE.view();
                e.FOK1 = 1;
                e.SZFILE1 = r.SZFN.view();
                e.SZFN1 = a.SZFNFULL.view();
                e.SZKVT4 = trimRight(a.NAME.view());
                e.SZBUFF1 = r.SZBUFF.view();
                e.LCTRLSUM = crcOf(e.SZBUFF1.view());
                e.LTYPE = 15;
                e.LSUBTYPE = 1;
                e.SZRESULTAT1 = r.SZRESULT.view();
                e.SZFNTR = a.SZ365P_AFN.view();
                e.SZRNKO = r.SZRNKO.view();
                e.LDATE_GF = a.LDATE_GF;
                e.SZORIGINBUFF1 =
                    r.SZORIGINBUFF.view().substr(0, std::size_t(std::max(0, r.LORIGINBUFFLEN)));
                e.LORIGINBUFF1LEN = int32_t(e.SZORIGINBUFF1.size());
                e.LFLAG = formFlag;
                exd.mKVT_TestArcPath(arc, formId, e.SZDTMO.view());
                e.SZSAVEDIRKVT = arc;
                addKvt(e);
                continue;
            }
            int32_t sub = 0, slot = 0;
            if (code == "11")
                sub = 2, slot = 1;
            else if (code == "12")
                sub = 2, slot = 2;
            else if (code == "21" || code == "31")
                sub = 3, slot = 1;
            else if (code == "22" || code == "32")
                sub = 3, slot = 2;
            else
                continue;
            std::size_t at = findKvt(r.ID_SENT, 15, sub);
            if (!at) {
                QKVT e;
                e.ID_SENT = r.ID_SENT;
                e.LTYPE = 15;
                e.LSUBTYPE = sub;
                e.ID_LIST = formId;
                e.SZDTMO = r.SZDATE.view();
                e.SZDTMF = r.DTMF.view();
                e.SZRNKO = r.SZRNKO.view();
                e.SZOKUD = slot == 1 ? r.STR.view() : r.SZOKUD_PARENT.view();
                if (slot == 2)
                    e.SZAFN = r.SZAFN.view();
                std::string text, file;
                exd.journal().mGetKVTFileFromDB(r.ID_SENT, 3, 0, nullptr, text, file);
                e.SZBUFF3 = text;
                e.SZFILE3 = file;
                e.SZDESCR = formName + " " + file;
                e.LFLAG = formFlag;
                exd.mKVT_TestArcPath(arc, formId, e.SZDTMO.view());
                e.SZSAVEDIRKVT = arc;
                at = addKvt(e);
            }
            QKVT& e = lists.qKVT[at];
            const std::string_view orig =
                r.SZORIGINBUFF.view().substr(0, std::size_t(std::max(0, r.LORIGINBUFFLEN)));
            if (slot == 1) {
                e.FEXISTKVT1 = 1;
                e.SZORIGINBUFF1 = orig;
                e.LORIGINBUFF1LEN = int32_t(e.SZORIGINBUFF1.size());
                e.SZDTMR = ymd8(r.LDATE) + hms6(r.LTIME);
                e.SZFILE1 = r.SZFN.view();
                e.SZFN1 = a.SZFNFULL.view();
                e.SZKVT4 = trimRight(a.NAME.view());
                e.SZBUFF1 = r.SZBUFF.view();
                e.LCTRLSUM = 0;
                e.SZRESULTAT1 = r.SZRESULT.view();
                e.SZFNTR = a.SZ365P_AFN.view();
                e.LDATE_GF = a.LDATE_GF;
                e.FOK1 = r.CODE == 1 ? 1 : -1;
            } else {
                e.FEXISTKVT2 = 1;
                if (!orig.empty()) {
                    e.SZORIGINBUFF2 = orig;
                    e.LORIGINBUFF2LEN = int32_t(e.SZORIGINBUFF2.size());
                }
                e.SZDTMG = ymd8(r.LDATE) + hms6(r.LTIME);
                e.SZFILE2 = r.SZFN.view();
                e.SZFN2 = a.SZFNFULL.view();
                e.SZKVT5 = trimRight(a.NAME.view());
                e.SZBUFF2 = r.SZBUFF.view();
                e.LCTRLSUM = 0;
                e.SZRESULTAT2 = r.KWT_SZDESCR.view();
                std::string afn = r.SZAFN.str();
                if (std::size_t dot = afn.rfind('.'); dot != std::string::npos)
                    afn.resize(dot);
                e.SZAFN = afn;
                e.LDATE_GF = a.LDATE_GF;
                e.FOK2 = r.CODE == 1 ? 1 : -1;
            }
            Fill_Color_qKVT_365P(e);
        }
    }
    return mFind_365P_TU_KVT();
}

int ExdIntake::mFind_365P_TU_KVT() {
    for (QKVT& e : lists.qKVT) {
        if (e.ID_SENT == 0 || e.LTYPE != 15 || e.LSUBTYPE == 1 || e.FEXISTKVT1 != 0 ||
            e.FEXISTKVT2 != 1)
            continue;
        int32_t gf = exd.journal().mGet_ID_GF_by_ID_Sent(e.ID_SENT);
        if (gf == 0) {
            message("",
                    "Не найден ID_GF  mGet_ID_GF_by_ID_Sent(" + std::to_string(e.ID_SENT) + ")");
            continue;
        }
        Queue<ZN_EXDSent> group;
        exd.journal().mFill_qSent_By_ID_GF(gf, group);
        for (const ZN_EXDSent& s : group) {
            if (s.ID == e.ID_SENT || s.DTMR.empty())
                continue;
            e.SZDTMF = s.DTMF.view();
            e.SZDTMR = s.DTMR.view();
            e.SZRESULTAT1 = s.szTIED1.view();
            e.SZFILE1 = s.szKVT1_FN.view();
            std::string text, file;
            exd.journal().mGetKVTFileFromDB(s.ID, 1, 0, nullptr, text, file);
            e.SZBUFF1 = text;
            if (!file.empty())
                e.SZFILE1 = file;
            std::string p[8];
            std::string_view rest = s.szStr.view();
            for (int i = 0; i < 7; ++i) {
                std::size_t bar = rest.find('|');
                p[i] = std::string(rest.substr(0, bar));
                if (bar == std::string_view::npos)
                    break;
                rest.remove_prefix(bar + 1);
            }
            e.SZKVT4 = p[4];
            e.FEXISTKVT1 = 0;
            e.FOK1 = 1;
            Fill_Color_qKVT_365P(e);
            break;
        }
    }
    return 0;
}

// ---- Customs declarations (form type 17) ------------------------------------------------------

int ExdIntake::mMove_qAr_qKVT_GTD() {
    for (std::size_t pos = 1; pos <= lists.qAr.records(); ++pos) {
        QAR& a = lists.qAr[pos];
        if (a.LTYPE != 17)
            continue;
        exd.mWStatus_Step("Обработка " + std::string(trimRight(a.NAME.view())));
        if (a.LSUBTYPE == 1)
            mMove_qAr_qKVT_GTD_Messages(pos);
        else if (a.LSUBTYPE == 2)
            mMove_qAr_qKVT_GTD_Archive(pos);
        else
            exd.mLog("ФТС-ГТД - - Подтип qAr не распознан " + std::to_string(a.LSUBTYPE), 1);
    }
    return 0;
}

namespace {
bool gtdForm(cEXD& exd, int32_t& id, std::string& name, ZN_EXDList& form) {
    if (!activeForm(exd, 17, id, name)) {
        if (!exd.FSKIPNONACTIVE)
            message("", "ФТС - ГТД (406-ФЗ)||Не заведена форма с типом \"ФТС прием ГТД\"|"
                        "Программа не может привязать сообщения к ID_Form");
        return false;
    }
    exd.journal().mGet_EXDList_rec(form, id);
    return true;
}
} // namespace

int ExdIntake::mMove_qAr_qKVT_GTD_Messages(std::size_t pos) {
    int32_t formId = 0;
    std::string formName;
    ZN_EXDList form;
    if (!gtdForm(exd, formId, formName, form))
        return 0;
    QAR& a = lists.qAr[pos];
    Queue<tqFtsGtdRow>* rows = rowsOf<tqFtsGtdRow>(a.PQFTS_GTD_IN);
    if (!rows) {
        exd.mLog("ФТС-ГТД - - пропускаем запись. Причина qAR.pqFTS_GTD_in &= NULL", 1);
        return 0;
    }
    for (const tqFtsGtdRow& r : *rows) {
        if (r.LEVEL == 1 || r.LEVEL == -1)
            continue;
        QKVT e;
        e.ID_SENT = 0;
        e.ID_LIST = formId;
        e.SZDESCR = formName;
        setAllStyles(e, 1);
        e.FEXISTKVT1 = 1;
        e.SZDTMR = ymd8(a.DATE) + hms6(a.TIME);
        e.SZDTMF = ymd8(r.LDATE) + hms6(r.LTIME);
        e.SZSTATUS = r.LSTATUS == 1 ? "Принято" : r.LSTATUS == 2 ? "Ошибки" : "";
        e.SZOKUD = r.SZOKUD.view();
        e.SZDTMO = r.SZDATE.view();
        e.FOK1 = 1;
        e.SZFILE1 = r.SZFN.view();
        e.SZFN1 = a.SZFNFULL.view();
        e.SZKVT4 = trimRight(a.NAME.view());
        e.SZBUFF1 = r.SZBUFF.view();
        e.LCTRLSUM = crcOf(e.SZBUFF1.view());
        e.LTYPE = 17;
        e.LSUBTYPE = a.LSUBTYPE;
        e.SZRESULTAT1 = r.SZRESULT.view();
        e.SZFNTR = a.SZGTD_ESDT.view();
        e.LDATE_GF = a.LDATE_GF;
        e.SZRNKO = r.SZRNKO.view();
        e.LFLAG = form.lFlag;
        e.ID_QAR = int32_t(pos);
        e.DFILEDATE = r.DDATE;
        e.TFILETIME = r.TTIME;
        std::string arc;
        exd.mKVT_TestArcPath(arc, formId, e.SZDTMO.view());
        e.SZSAVEDIRKVT = arc;
        addKvt(e);
    }
    return 0;
}

int ExdIntake::mMove_qAr_qKVT_GTD_Archive(std::size_t pos) {
    int32_t formId = 0;
    std::string formName;
    ZN_EXDList form;
    if (!gtdForm(exd, formId, formName, form))
        return 0;
    QAR& a = lists.qAr[pos];
    Queue<tqArjFileRow>* rows = rowsOf<tqArjFileRow>(a.PQARJLISTOFFILE);
    if (!rows) {
        exd.mLog("ФТС-ГТД - - пропускаем запись. Причина qAR.pqARJListofFile &= NULL", 1);
        return 0;
    }
    const std::string bank = exd.mBankIdentity(cEXD::BankIdentity::NumFil8);
    const tqTxtUvOnArj& uv = a.GTXT_UVONARJ;
    for (const tqArjFileRow& r : *rows) {
        int32_t id = exd.journal().mFindPrevSent_List(r.OKUD.view(), 0, formId, bank);
        if (id == 0) {
            exd.mLog("ФТС-ГТД -  " + r.SZFN.str() +
                         " пропускаем: запись ID_Sent не найдена в базе. OKUD = \"" + r.OKUD.str() +
                         "\", RNKO = \"" + bank + "\", ID_List = " + std::to_string(formId) +
                         ", Status = 0 ",
                     1);
            continue;
        }
        ZN_EXDSent s;
        exd.journal().mGet_EXDSent_ByID(s, id);
        QKVT e;
        e.ID_SENT = id;
        e.ID_LIST = formId;
        e.SZDESCR = formName + " архив КО";
        e.SZRNKO = bank;
        e.SZOKUD = s.OKUD.view();
        e.SZDTMO = s.DTMO.view();
        e.SZDTMF = s.DTMF.view();
        e.SZDTMR = ymd8(uv.LDATEARJ) + hms6(uv.LTIMEARJ);
        e.SZDTMG = ymd8(uv.LDATEUV) + hms6(uv.LTIMEUV);
        e.FEXISTKVT1 = 0;
        e.FEXISTKVT2 = 1;
        e.SZSTATUS = uv.SZRESULT.view();
        setAllStyles(e, uv.LRESULT == 1 ? 1 : uv.LRESULT == 2 ? 2 : 0);
        e.FOK1 = 1;
        e.FOK2 = uv.LRESULT;
        e.SZFILE1 = r.SZFN.view();
        e.SZKVT4 = trimRight(a.NAME.view());
        e.SZBUFF1 = std::string_view(reinterpret_cast<const char*>(&uv), sizeof uv);
        e.LCTRLSUM = crcOf(e.SZBUFF1.view());
        e.LTYPE = 17;
        e.LSUBTYPE = a.LSUBTYPE;
        e.SZRESULTAT1 = "получен";
        e.SZRESULTAT2 = uv.SZRESULT.view();
        e.SZFNTR = a.SZGTD_ESDT.str() + ".TXT";
        e.LDATE_GF = a.LDATE_GF;
        e.LFLAG = form.lFlag;
        e.ID_QAR = int32_t(pos);
        e.DFILEDATE = a.DATE;
        e.TFILETIME = a.TIME;
        std::string arc;
        exd.mKVT_TestArcPath(arc, formId, e.SZDTMO.view());
        e.SZSAVEDIRKVT = arc;
        addKvt(e);
    }
    return 0;
}

// ---- Account messages (form type 6) -----------------------------------------------------------

namespace {
std::string accLabel(int32_t sub) {
    switch (sub) {
    case 1:
        return "ФНС";
    case 2:
        return "ПФ";
    case 3:
        return "ФСС";
    default:
        return "SubType = ?? (" + std::to_string(sub) + ")";
    }
}

int32_t secondVerdict(std::string_view name, int32_t current) {
    if (name.size() < 3)
        return current;
    switch (name[2]) {
    case 'f':
    case 'F':
    case 'p':
    case 'P':
    case 'r':
    case 'R':
        return 1;
    case 'e':
    case 'E':
    case 'k':
    case 'K':
    case 'n':
    case 'N':
    case 't':
    case 'T':
        return -1;
    default:
        return current;
    }
}
} // namespace

int ExdIntake::Fill_qKVT_Acc() {
    (void)exd.journal().mOpenFile_KVT();
    (void)exd.journal().mOpenFile_GF();
    for (std::size_t pos = 1; pos <= lists.qAr.records(); ++pos) {
        QAR& a = lists.qAr[pos];
        if (a.LTYPE != 6)
            continue;
        exd.mWStatus_Step("Обработка " + std::string(trimRight(a.NAME.view())));
        const std::string label = accLabel(a.LSUBTYPE);
        Queue<tqFnsRow>* rows = rowsOf<tqFnsRow>(a.PQFNS);
        if (!rows) {
            exd.mLog("Счета - пропускаем запись. Причина qAR.pqFNS &= NULL", 1);
            continue;
        }
        exd.mWStatus_SetPropLong(2, cEXD::StatusProp::RangeHigh, int32_t(rows->records()));
        int32_t counted = 0;
        for (tqFnsRow& r : *rows) {
            if (!r.FLAG)
                continue;
            exd.mWStatus_SetPropLong(2, cEXD::StatusProp::Progress, ++counted);
            exd.mWStatus_SetProp(2, cEXD::StatusProp::Text, r.SZFN.view());
            // Binding: OKUD, bank code and report date from the receipt's name.
            std::string okud, rnko, dtmo;
            ExdIntakeHandler* h = handlerFor(6);
            auto parse = [&](int32_t reading) {
                okud.clear(), rnko.clear(), dtmo.clear();
                return h ? h->mIntakeParseName(6, r.SZFN.view(), reading, okud, rnko, dtmo)
                         : EXD_NOT_AVAILABLE;
            };
            if (parse(1) == EXD_NOT_AVAILABLE) {
                exd.mLog(label + ": обработчик счетов не подключен, пропускаем " + r.SZFN.str(), 1);
                continue;
            }
            int32_t id = exd.journal().mFindPrevSent_DTMO_Short(okud, 0, dtmo, rnko);
            if (id == 0) {
                exd.mLog(label + " Вторая попытка (первая не найдена запись в EXDSent: OKUD = '" +
                             okud + "' and RNKO = '" + rnko + "' and DTMO = '" + dtmo + "')",
                         1);
                parse(2);
                id = exd.journal().mFindPrevSent_DTMO_Short(okud, 0, dtmo, rnko);
            }
            if (id == 0) {
                exd.mLog(label + " Не найдена запись в EXDSent: OKUD = '" + okud +
                             "' and RNKO = '" + rnko + "' and DTMO = '" + dtmo + "'",
                         1);
                continue;
            }
            exd.mLog(label + " Найдена запись в EXDSent(" + std::to_string(id) + "): OKUD = '" +
                         okud + "' and RNKO = '" + rnko + "' and DTMO = '" + dtmo + "'",
                     1);
            std::size_t at = findKvt(id, 6, a.LSUBTYPE);
            if (!at) {
                QKVT e;
                e.ID_SENT = id;
                e.LTYPE = 6;
                e.LSUBTYPE = a.LSUBTYPE;
                e.SZOKUD = okud;
                e.SZDTMO = dtmo;
                int32_t idList = 0;
                std::string name;
                exd.journal().mGetFormOfSent(id, idList, name);
                if (exd.FSKIPNONACTIVE && idList == 0)
                    continue;
                e.SZDESCR = label + ": " + name;
                e.ID_LIST = idList;
                ZN_EXDList form;
                if (idList)
                    exd.journal().mGet_EXDList_rec(form, idList);
                e.LFLAG = form.lFlag;
                std::string arc;
                exd.mKVT_TestArcPath(arc, idList, dtmo);
                e.SZSAVEDIRKVT = arc;
                at = addKvt(e);
            }
            QKVT& e = lists.qKVT[at];
            const std::string tied(trimRight(a.SZTIED.view()));
            const std::string_view orig =
                r.SZORIGINBUFF.view().substr(0, std::size_t(std::max(0, r.LORIGINBUFFLEN)));
            if (tied == "1") {
                e.FOK1 = (r.LSTYLE01 == 1 || r.LSTYLE01 == 2) ? 1 : r.LSTYLE01 == 3 ? -1 : e.FOK1;
                e.SZDTMR = r.SZDATE.view();
                e.SZFNTR = r.SZFNTR.view();
                e.FBUFF1_XML = a.FXML;
                e.FEXISTKVT1 = 1;
                if (orig.size() >= 128000)
                    message("E001", "Размер буффера 128000 слишком мал. Нужно " +
                                        std::to_string(orig.size()));
                else {
                    e.SZORIGINBUFF1 = orig;
                    e.LORIGINBUFF1LEN = int32_t(orig.size());
                }
                exd.mLog("Счета Первая KVT - тр. файл = \"" + e.SZFNTR.str() + "\"", 1);
                e.SZFN1 = a.SZFNFULL.view();
                e.SZFILE1 = r.SZFN.view();
                e.SZRESULTAT1 = r.SZRESULT.view();
                if (a.LSIZE >= 120000)
                    message("E002",
                            "Размер буффера 120000 слишком мал. Нужно " + std::to_string(a.LSIZE));
                else if (a.PTR && a.LSIZE > 0)
                    e.SZBUFF1 = std::string_view(a.PTR, std::size_t(a.LSIZE));
                e.SZFILE3 = r.SZORIGINMESS.view();
                if (!e.SZFNTR.empty()) {
                    e.SZFN3 = r.SZORIGINFILE.str() + e.SZFNTR.str() + "\\" + r.SZORIGINMESS.str();
                    exd.mLog(std::string("Родительскый отчет ") +
                                 (fs::exists(e.SZFN3.view()) ? "" : "НЕ ") + "существует:  \"" +
                                 e.SZFN3.str() + "\"",
                             1);
                }
                e.SZKVT4 = trimRight(a.NAME.view());
                e.SZKVT4_FULL = a.SZFNFULL.view();
                e.LSTYLE05 = e.LSTYLE06 = kvtStyleOf(e.FOK1);
            } else if (tied == "2") {
                e.FOK2 = secondVerdict(r.STR.view(), e.FOK2);
                e.FBUFF2_XML = a.FXML;
                e.FEXISTKVT2 = 1;
                if (orig.size() < 128000) {
                    e.SZORIGINBUFF2 = orig;
                    e.LORIGINBUFF2LEN = int32_t(orig.size());
                }
                e.SZDTMG = r.SZDATE.view();
                e.SZFN2 = r.SZTEMPFILE.view();
                e.SZFILE2 = r.SZFN.view();
                e.SZRESULTAT2 = r.SZRESULT.view();
                if (r.FIK_ARJ)
                    e.SZBUFF2 = r.SZBUFF.view();
                exd.mLog("AR : " + r.SZDATE.str() + " " + r.SZRESULT.str(), 1);
                e.SZFILE3 = r.SZORIGINMESS.view();
                if (e.SZFN3.empty())
                    e.SZFN3 = r.SZORIGINFILE.view();
                e.SZKVT5 = trimRight(a.NAME.view());
                e.SZKVT5_FULL = a.SZFNFULL.view();
                e.LSTYLE07 = e.LSTYLE08 = kvtStyleOf(e.FOK2);
            } else {
                continue;
            }
            if (e.FOK1 == 1 && e.FOK2 == 1) {
                e.LSTATUS = 1;
                e.SZSTATUS = "Выполнен";
            } else if (e.FOK1 == 1 && e.FOK2 == 0) {
                e.LSTATUS = 2;
                e.SZSTATUS = "Ожидает 2 квиток";
            } else {
                e.LSTATUS = 3;
                e.SZSTATUS = "Ошибки!";
            }
            if (!e.SZFNTR.empty()) {
                std::string d = e.SZDTMO.str();
                e.SZSAVEPATH = fs::withBackslash(exd.SZFNSSAVEPATH.view()) + chars(d, 1, 4) + "\\" +
                               chars(d, 5, 6) + "\\" + chars(d, 7, 8) + "\\" + e.SZFNTR.str() +
                               "\\";
            }
            e.LSTYLE01 = e.LSTYLE02 = e.LSTYLE03 = e.LSTYLE04 = e.LSTATUS;
        }
    }
    // Second pass: the second receipt's text from its file, and the original message.
    for (QKVT& e : lists.qKVT) {
        if (e.LTYPE != 6)
            continue;
        if (!e.SZFN2.empty() && fs::exists(e.SZFN2.view()) && !fs::isDir(e.SZFN2.view())) {
            std::string text;
            if (fs::readAll(e.SZFN2.view(), text).ok()) {
                if (text.size() > 128000)
                    text.resize(128000);
                text = cp866ToCp1251(text);
                std::size_t p = text.find("@@@\r\n===");
                if (p != std::string::npos)
                    text.resize(p + 8);
                else if ((p = text.find("@@@\n===")) != std::string::npos) {
                    text.resize(p + 7);
                    exd.mLog("СпецЗагрузка файла ФСС", 1);
                    cEXD::mText_LF2CRLF(text);
                }
                e.SZBUFF2 = text;
            }
        }
        std::string orig, file;
        if (!e.SZFN3.empty() && !e.SZFNTR.empty() && !e.SZFILE3.empty()) {
            exd.journal().mGetKVTFileFromDB(e.ID_SENT, 3, 0, nullptr, orig, file);
            if (orig.empty()) {
                exd.mLog("2015.05.20 Загружаем исходное сообщение " + e.SZFN3.str(), 1);
                std::string raw;
                if (fs::readAll(e.SZFN3.view(), raw).ok() && raw.size() <= 128000)
                    orig = upper1251(e.SZFN3.view()).find(".XML") != std::string::npos
                               ? raw
                               : cp866ToCp1251(raw);
            }
        } else if (e.ID_SENT == 0) {
            exd.mLog("---Исходное сообщение на установлено. qKVT.ID_Sent = " +
                         std::to_string(e.ID_SENT),
                     1);
            continue;
        } else {
            exd.journal().mGetKVTFileFromDB(e.ID_SENT, 3, 0, nullptr, orig, file);
        }
        if (orig.empty()) {
            exd.mLog("   ---????---Счета ID = " + std::to_string(e.ID_SENT) +
                         "  Начальный отчет пуст. Файл: " + e.SZFN3.str(),
                     1);
            continue;
        }
        e.SZBUFF3 = orig;
        // The account number and holder, when the text names them.
        auto value = [&](std::string_view key) {
            std::size_t p = orig.find(key);
            if (p == std::string::npos)
                return std::string();
            std::size_t end = orig.find_first_of("\r\n", p);
            return std::string(trim(std::string_view(orig).substr(
                p + key.size(),
                end == std::string::npos ? std::string::npos : end - p - key.size())));
        };
        if (orig.rfind("<", 0) != 0) {
            e.SZACC = value("НомСч:");
            std::string holder = value("НаимНП:");
            e.SZACCNAME = holder.empty() ? value("ФИОИП:") : holder;
        }
        if (e.LSUBTYPE == 2 || e.LSUBTYPE == 3) {
            const std::string who = e.LSUBTYPE == 2 ? "ПФ" : "ФСС";
            std::string text1, file1;
            exd.journal().mGetKVTFileFromDB(e.ID_SENT, 1, 0, nullptr, text1, file1);
            e.SZBUFF1 = text1;
            e.SZKVT4 = file1;
            e.FBUFF1_XML = text1.rfind("<", 0) == 0;
            if (text1.empty())
                exd.mLog(who + " ОШИБКА: mGetKVTFileFromDB не нашел по qKVT.ID_Sent = " +
                             std::to_string(e.ID_SENT) + ", TypeKVT_KVT1 = 1",
                         1);
            ZN_EXDSent s;
            if (exd.journal().mGet_EXDSent_ByID(s, e.ID_SENT) != 0 || s.ID == 0) {
                exd.mLog(
                    who + " ОШИБКА: Get_EXDSent_rec не нашел по ID = " + std::to_string(e.ID_SENT),
                    1);
            } else {
                if (e.SZFILE1.empty())
                    e.SZFILE1 = s.szKVT1_FN.view();
                if (s.ID_GF == 0)
                    exd.mLog(who + " ОШИБКА: lqZN_EXDSent.ID_GF = 0 ", 1);
                std::string gfName;
                if (s.ID_GF && exd.journal().mGet_GF_Name(s.ID_GF, gfName) != 0)
                    exd.mLog(
                        who + " ОШИБКА: Get_EXDGF_rec не нашел по ID = " + std::to_string(s.ID_GF),
                        1);
                if (e.SZFNTR.empty() && !gfName.empty()) {
                    e.SZFNTR = gfName.substr(0, gfName.find('.'));
                    e.SZFN3 = e.SZFN3.str() + e.SZFNTR.str() + "\\";
                    exd.mLog("Счета " + who + " Вторая KVT - тр. файл = \"" + e.SZFNTR.str() + "\"",
                             1);
                }
                e.SZDTMR = s.DTMR.view();
                e.SZDTMF = s.DTMF.view();
                e.SZRESULTAT1 = s.szTIED1.view();
            }
            e.LSTATUS = e.FOK2 != 0 ? 1 : 3;
            e.SZSTATUS = e.FOK2 != 0 ? "Получен." : "Ошибки!";
            e.LSTYLE01 = e.LSTYLE02 = e.LSTYLE03 = e.LSTYLE04 = e.LSTYLE05 = e.LSTYLE06 = e.LSTATUS;
        }
    }
    return 0;
}

} // namespace tq
