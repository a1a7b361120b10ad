// The mover of the account messages (form type 6): the receipts of the tax service and the
// funds, listed inside nested archives.
#include "common/crc32.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_intake_rows.h"
#include "exchange/core/exd_intake_text.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_receipt_readers.h"
#include "exchange/engine/intake/exd_intake.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "regulators/tax_accounts/f311_accounts.h"
#include "regulators/tax_accounts/tax_accounts_intake_save.h"

#include <cstring>
#include <string>

namespace tq::modules::tax_accounts {

using namespace tq::intake;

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

int Fill_qKVT_Acc(ExdIntake& run) {
    cEXD& exd = run.exd;
    (void)exd.journal().mOpenFile_KVT();
    (void)exd.journal().mOpenFile_GF();
    for (std::size_t pos = 1; pos <= run.lists.qAr.records(); ++pos) {
        QAR& a = run.lists.qAr[pos];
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
            ExdIntakeHandler* h = run.handlerFor(6);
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
            std::size_t at = run.findKvt(id, 6, a.LSUBTYPE);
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
                at = run.addKvt(e);
            }
            QKVT& e = run.lists.qKVT[at];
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
                    message("Квитанция не загружена",
                            "Размер буффера 128000 слишком мал. Нужно " +
                                std::to_string(orig.size()) + "||Подробности: E001",
                            Icon::Error);
                else {
                    e.SZORIGINBUFF1 = orig;
                    e.LORIGINBUFF1LEN = int32_t(orig.size());
                }
                exd.mLog("Счета Первая KVT - тр. файл = \"" + e.SZFNTR.str() + "\"", 1);
                e.SZFN1 = a.SZFNFULL.view();
                e.SZFILE1 = r.SZFN.view();
                e.SZRESULTAT1 = r.SZRESULT.view();
                if (a.LSIZE >= 120000)
                    message("Квитанция не загружена",
                            "Размер буффера 120000 слишком мал. Нужно " +
                                std::to_string(a.LSIZE) + "||Подробности: E002",
                            Icon::Error);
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
    for (QKVT& e : run.lists.qKVT) {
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
            exd.mLog("   ---???\?---Счета ID = " + std::to_string(e.ID_SENT) +
                         "  Начальный отчет пуст. Файл: " + e.SZFN3.str(),
                     1);
            continue;
        }
        e.SZBUFF3 = orig;
        {
            std::string account, holder;
            mF311_GetAccountAndName(orig, account, holder);
            e.SZACC = account;
            e.SZACCNAME = holder;
        }
        if (e.LSUBTYPE == 1 && e.SZBUFF1.empty()) {
            // The tax service's own first receipt is the territorial office's receipt on the
            // group file the message went in.
            std::string gf, dtmf, dtmr, text1, file1;
            exd.journal().mGetKVT_ByGF(e.ID_SENT, 1, gf, dtmf, dtmr, text1, file1);
            e.SZFNTR = gf;
            e.SZDTMR = dtmr;
            e.SZDTMF = dtmf;
            e.SZBUFF1 = text1;
            e.SZKVT4 = file1;
            e.FBUFF1_XML = text1.rfind("<", 0) == 0;
            e.SZFILE1 = e.SZFILE3.view();
            if (e.FBUFF1_XML) {
                tqKvtTuArh g;
                if (std::string why; mParse_KVT_TU_ARH_ES(exd, text1, g, &why) != 0) {
                    e.FOK1 = -1;
                    e.SZRESULTAT1 = "Квитанция не прочитана: " + why;
                } else {
                    e.FOK1 = g.FOK;
                    e.SZRESULTAT1 = g.REZ_ARCH.view();
                }
                e.LSTYLE05 = e.LSTYLE06 = e.FOK1 == 1 ? 1 : 3;
                mFreeGroupQueue(g);
            }
            const std::string tr = e.SZFNTR.str().substr(0, e.SZFNTR.view().find('.'));
            e.SZFNTR = tr;
            if (e.SZFN3.view().find(tr) == std::string_view::npos)
                e.SZFN3 = fs::withBackslash(e.SZFN3.view()) + tr + "\\";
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

} // namespace tq::modules::tax_accounts
