// How the receipt intake takes the receipts of the module's form types: moves, saves, parses
// and prints them.
#include "exchange/core/exd.h"
#include "exchange/core/exd_intake_text.h"
#include "exchange/engine/intake/exd_intake.h"
#include "exchange/engine/intake/receipt_page.h"
#include "platform/codepage.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "regulators/tax_accounts/exd_email.h"
#include "regulators/tax_accounts/f311_accounts.h"
#include "regulators/tax_accounts/fns211_replies.h"
#include "regulators/tax_accounts/fns211_requests.h"
#include "regulators/tax_accounts/tax_accounts_intake_save.h"
#include "regulators/tax_accounts/tax_accounts_setting_keys.h"

namespace tq::modules::tax_accounts {

namespace {

// The receipt print of an account message: whose answer it is, the account (in its printed
// groups) with its holder and the operation, and of a receipt listing many files only the
// printed file's line; XML receipts are printed as readable lines.
void printAccounts(ExdReceiptPage& p, const QKVT& e) {
    ZN_EXDSent& s = p.s;
    p.file2 = s.szKVT2_FN.str();
    if (e.LSUBTYPE >= 1 && e.LSUBTYPE <= 3)
        p.status = e.LSUBTYPE == 1 ? "ФНС" : e.LSUBTYPE == 2 ? "ПФ" : "ФСС";
    else
        message("Печать квитанции", "Вид квитанции " + std::to_string(e.LSUBTYPE) +
                                        " не распознан: получатель (ФНС, ПФ, ФСС) не "
                                        "печатается.||Подробности: p_qKVT.lSubType = " +
                                        std::to_string(e.LSUBTYPE) + " не распознан");
    if (e.LSUBTYPE == 2 || e.LSUBTYPE == 3) {
        s.DTMG = e.SZDTMG.view();
        s.szTIED2 = e.SZRESULTAT2.view().substr(0, 120);
    }
    p.hat();
    // The sent text: holder, account, second and first receipt names.
    std::string holder, acc, p3, p4;
    p.exd.mSplitSentStr(s.szStr.view(), &holder, &acc, &p3, &p4);
    if (acc.empty())
        mF311_GetAccountAndName(e.SZBUFF3.view(), acc, holder);
    if (acc.empty()) {
        acc = e.SZACC.str();
        holder = e.SZACCNAME.str();
    }
    if (p.name1.empty()) {
        p.file1 = e.SZFILE3.str();
        p.file2 = e.SZFILE2.str();
    }
    if (e.FBUFF1_XML) {
        p.exd.mXMLArhKvt2Text(p.text1, 119999, trimRight(p.file1));
    } else {
        std::vector<std::string> l = ExdReceiptPage::textLines(p.text1);
        bool hit = false;
        for (const std::string& x : l)
            hit = hit || (x.rfind("SB", 0) == 0 &&
                          upper1251(trimRight(x)) == upper1251(trimRight(p.file1)));
        if (hit) {
            std::string kept;
            for (const std::string& x : l)
                if (x.rfind("SB", 0) != 0 ||
                    upper1251(trimRight(x)) == upper1251(trimRight(p.file1)))
                    kept += (kept.empty() ? "" : "\r\n") + x;
            p.text1 = kept;
        }
    }
    if (e.FBUFF2_XML)
        p.exd.mXMLBuff2Text(p.text2, 127999);
    p.line("Счет: " + intake::groupedAccount(trimRight(acc)));
    p.line("Название: " + holder);
    if (!trim(acc).empty())
        p.line("Операция: " + mF311_GetKindText(s.szKVT1_FN.view()));
    p.body1();
    p.body2();
    p.signature();
    p.pb();
}

// The receipt print of an answer to an account query: the header, then the resident, the
// account, the country and the bank of the request it answers.
void printFns211(ExdReceiptPage& p, const QKVT& e) {
    p.hat();
    GFNS211 g;
    mFNS211_ReadRequest(g, e.SZBUFF3.view());
    p.line("Резидент: " + (g.NAIMNP.empty() ? g.FIONP.str() : g.NAIMNP.str()));
    p.line("Счет: " + g.NOMSC.str());
    p.line("Код страны: " + g.KODOKSM.str());
    p.line("Банк: " + g.KODIB.str() + " " + g.NAIMIB.str());
    p.body1();
    p.body2();
    p.signature();
    p.pb();
}

} // namespace

void assembleIntake(cEXD& exd) {
    ExdModule m;
    m.name = "311p_intake";
    m.intakeKinds.push_back({
        .formType = 6,
        .signersHead = "Подписи (ФНС): ",
        .acceptedScript = "mAcc_1.cmd",
        .ownMove = true,
        .moves = {{10, "Fill_qKVT_Acc", Fill_qKVT_Acc}},
        // The second receipt alone: the tax service's is only logged, the funds' are saved.
        .secondOnly =
            [](ExdIntake& r, QKVT& e) {
                if (e.LSUBTYPE == 1) {
                    r.exd.mLog("KVT2 ФНС", 1);
                    return true;
                }
                if (e.LSUBTYPE != 2 && e.LSUBTYPE != 3)
                    return false;
                r.exd.mLog(e.LSUBTYPE == 2 ? "KVT2 ПФ" : "KVT2 ФСС", 1);
                r.printAndSave(e);
                return true;
            },
        .saver = SaveKVT_Accounts,
        .count = {40, "mAcc_311.cmd", "RunOverKVT_Main: 311П. ",
                  [](const QKVT& k, int32_t& first, int32_t& second) {
                      if (k.FOK2 != 0)
                          (k.FOK2 == 1 ? first : second)++;
                  }},
        .printPage = printAccounts,
        // The funds' answers (subtypes 2 and 3) are the third and fourth receipts.
        .sentEntry =
            [](ExdIntake& r, const ZN_EXDSent& s, int32_t subType, QKVT& e) {
                r.kvtOfSent(s.ID, subType <= 1 ? 2 : subType == 2 ? 4 : 5, 2, e);
                e.FBUFF1_XML = e.SZBUFF1.view().rfind("<", 0) == 0;
                e.FBUFF2_XML = e.SZBUFF2.view().rfind("<", 0) == 0;
            },
    });
    m.intakeKinds.push_back({
        .formType = 20,
        .ownMove = true,
        .moves = {{60, "cEXD.mMove_qAr_qKVT_FNS211",
                   [](ExdIntake& r) {
                       return mMove_qAr_qKVT_FNS211(r.exd, r.lists.qAr, r.lists.qKVT);
                   }}},
        .saveFolder =
            [](ExdIntake& r, const QKVT& e, std::string& dir) {
                dir = !e.SZSAVEPATH.empty()
                          ? e.SZSAVEPATH.str()
                          : r.exd.moduleSettings.text(tax_accounts_keys::szFNS211SavePath) +
                                e.SZFNTR.str() + "\\";
                return intake::dateOf8(e.SZDTMO.view());
            },
        .saver = [](ExdIntake& r, QKVT& e) { return SaveKVT_FNS211_KVT(r.exd, e, r.qTransfer); },
        .count = {70, "mAcc_211.cmd", "RunOverKVT_Main: 211. ", ExdIntake::countBoth},
        .printPage = printFns211,
        .sentEntry =
            [](ExdIntake& r, const ZN_EXDSent& s, int32_t, QKVT& e) {
                r.kvtOfSent(s.ID, 2, 2, e);
                r.kvtOfSent(s.ID, 3, 3, e);
            },
    });
    exd.registerModule(std::move(m));
}

} // namespace tq::modules::tax_accounts
