// Saving 311-P account answers of the tax service (FNS), the pension fund (PF) and the social
// insurance fund (FSS): the journal, the copy for the core banking system, the answer beside
// the bank's own message, then the received receipts queued for the archive and zipped.
#include "regulators/tax_accounts/tax_accounts_intake_save.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_crypto.h"
#include "exchange/core/exd_intake_text.h"
#include "exchange/core/exd_journal.h"
#include "exchange/engine/intake/exd_intake.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "regulators/tax_accounts/tax_accounts_setting_keys.h"

namespace tq::modules::tax_accounts {

using namespace tq::intake;

namespace {

// One row per answering body. The savers share one code path and take from the row the strings
// that differ between bodies, so a new body needs a row here and a look at the places that test
// sub directly.
struct Body {
    int32_t sub;
    const char* word;   // "ФСС", "ПФ", "ФНС"
    const char* name;   // the account member's name
    const char* kvt;    // the receipt member's name
    const char* zip;    // the zip prefix
    const char* marker; // end marker of the answer text
};

const Body kBodies[] = {
    {1, "ФНС", "SaveKVT_Accounts_FNS", "SaveKVT_FNS_KVT", "KVT_FNS_", "@@@\r\n==="},
    {2, "ПФ", "SaveKVT_Accounts_PF", "SaveKVT_PF_KVT", "KVT_PF_", "\r\n==="},
    {3, "ФСС", "SaveKVT_Accounts_FSS", "SaveKVT_FCC_KVT", "KVT_FCC_", "\r\n==="},
};

// Null for a subtype outside the table, which SaveKVT_Accounts uses as its filter. The other two
// savers dereference the result at once, so they must be called with 1, 2 or 3.
const Body* bodyOf(int32_t sub) {
    for (const Body& b : kBodies)
        if (b.sub == sub)
            return &b;
    return nullptr;
}

} // namespace

// An unknown subtype returns 0 before anything is written or mailed. The result of the save is not
// looked at, so the mail step follows even when a copy failed; a mail step without a handler is
// merely logged.
int SaveKVT_Accounts(ExdIntake& r, QKVT& e) {
    cEXD& exd = r.exd;
    if (!bodyOf(e.LSUBTYPE))
        return 0;
    SaveKVT_AccountsBody(r, e, e.LSUBTYPE);
    ExdIntakeHandler* h = exd.modules().intakeStepHandler(IntakeStep::Mail311P);
    if (!h || h->mIntakeStep(IntakeStep::Mail311P, &e, 0) == EXD_NOT_AVAILABLE)
        exd.mLog("mAdd_311P_KVT: обработчик не подключен", 2);
    return 0;
}

int SaveKVT_AccountsBody(ExdIntake& r, QKVT& e, int32_t sub) {
    cEXD& exd = r.exd;
    const Body& b = *bodyOf(sub);
    const std::string w = b.word;
    exd.mLog(std::string(b.name) + " - Enter", 1);
    // An empty SZFN2 means the answer exists as text in SZBUFF2 and is written out from there.
    // Otherwise SZFN2 names a file, which is copied byte for byte.
    const bool fromMemory = e.SZFN2.empty();
    std::string answer;
    if (fromMemory) {
        // The core banking system takes at most 3,999 characters: a longer answer is logged,
        // not cut silently.
        const std::string_view all = e.SZBUFF2.view();
        if (all.size() > 3999)
            exd.mLog(w + " отбойка длиннее 3999 символов (" + std::to_string(all.size()) +
                         "), записаны первые 3999",
                     1);
        answer = std::string(all.substr(0, std::min<std::size_t>(all.size(), 3999)));
        if (!e.FBUFF2_XML)
            answer = cp1251ToCp866(answer);
        // The marker has to be in the same code page as the answer to be found: plain text has
        // just been turned into cp866, XML has stayed as it was.
        answer = cutAfter(answer, e.FBUFF2_XML ? std::string_view(b.marker)
                                               : std::string_view(cp1251ToCp866(b.marker)));
    }
    // The folder of the bank's own message, SZFN3; the answer is put there under its own name
    // further down.
    const std::string org = fs::folderOf(e.SZFN3.view(), fs::kBackslash);
    exd.mLog(std::string(b.name) + ",  szPathOrg = " + org, 1);
    // The tax service's two records are written without extra fields and without looking at the
    // FEXIST flags. For the funds each record depends on its flag and carries the status, date and
    // result, the result cut to 120 characters.
    if (sub == 1) {
        tqKvtExtra none;
        exd.journal().mSaveKVTFileInDB(e.ID_SENT, 1, none, e.SZBUFF1.view(), e.SZKVT4.view());
        exd.journal().mSaveKVTFileInDB(e.ID_SENT, 2, none, e.SZBUFF2.view(), e.SZFILE2.view());
    } else {
        if (e.FEXISTKVT1) {
            tqKvtExtra x;
            x.FOK = e.FOK1;
            x.SZDATE = e.SZDTMO.view();
            x.SZRESULTAT = e.SZRESULTAT1.view().substr(0, 120);
            x.SZKVT_FN = e.SZKVT4.view();
            exd.journal().mSaveKVTFileInDB(e.ID_SENT, 1, x, e.SZBUFF1.view(), e.SZFILE1.view());
        }
        if (e.FEXISTKVT2) {
            tqKvtExtra x;
            x.FOK = e.FOK2;
            x.SZDATE = e.SZDTMG.view();
            x.SZRESULTAT = e.SZRESULTAT2.view().substr(0, 120);
            x.SZKVT_FN = e.SZKVT5.view();
            x.SZTRN_FN = e.SZFNTR.view();
            // A second receipt that arrives without the first is journalled as kind 5, not 2.
            exd.journal().mSaveKVTFileInDB(e.ID_SENT, e.FEXISTKVT1 ? 2 : 5, x, e.SZBUFF2.view(),
                                           e.SZFILE2.view());
        }
        // With neither receipt of a fund present the work ends here: no copies, no transfer and no
        // zip.
        if (!e.FEXISTKVT1 && !e.FEXISTKVT2)
            return 0;
    }
    const std::string file2(trimRight(e.SZFILE2.view()));
    // The name is joined to folder paths below, so one that is not a plain file name is refused.
    // Both copies of the answer are then skipped, but the receipts still go to the archive.
    if (!file2.empty() && !fs::isPlainName(file2)) {
        exd.mLog(std::string(b.name) + ": имя файла не принято: " + file2, 1);
        return SaveKVT_AccKVT(r, e, sub);
    }
    // The setting and the file name are joined as they are, so the setting must end with its own
    // separator. An empty setting turns this copy off.
    if (!exd.moduleSettings.text(tax_accounts_keys::szCopyFNSTo).empty() && !file2.empty()) {
        const std::string target =
            exd.mExpandTokens(exd.moduleSettings.text(tax_accounts_keys::szCopyFNSTo) + file2,
                              e.ID_LIST, 0, dateOf8(e.SZDTMO.view()));
        if (fromMemory) {
            exd.mLog((r.writeText(target, answer) ? w + " отбойка сохранена для АБС: "
                                                  : w + " отбойка НЕ сохранена для АБС: ") +
                         target,
                     1);
        } else {
            std::string err;
            if (!r.copyReplacing(e.SZFN2.view(), target, err)) {
                exd.mLog(w + " отбойка НЕ скопирована для АБС: " + err +
                             " Исходный файл: " + e.SZFN2.str() + ". Файл-назначение: " + target,
                         1);
            } else {
                exd.mLog(w + " отбойка скопирована для АБС. Исходный файл: " + e.SZFN2.str() +
                             ". Файл-назначение: " + target,
                         1);
                // The signature is stripped from the copy alone, and the copy is rewritten just
                // when mDelSignMem returns 0. SZFN2 keeps its signature and is what goes beside
                // the bank's message next.
                std::string data;
                if (exd.PCCRYPTO && fs::readAll(target, data).ok() &&
                    exd.PCCRYPTO->mDelSignMem(data) == 0)
                    if (!fs::writeAtomic(target, data).ok())
                        exd.mLog("Подпись не снята, файл не перезаписан: " + target, 1);
            }
        }
    }
    // This must stay after the copy for the core banking system, because a successful copy here
    // deletes SZFN2, the source of both.
    if (!file2.empty()) {
        const std::string target = org + file2;
        (void)fs::createFolders(fs::folderOf(target));
        // When overwriting is declined the existing file stays and SZFN2 is not deleted. The funds
        // log this, the tax service does not.
        if (!r.askOverwrite(target)) {
            if (sub != 1)
                exd.mLog("Файл почему-то уже существует " + target, 1);
        } else if (fromMemory) {
            exd.mLog((r.writeText(target, answer) ? w + " отбойка сохранена: "
                                                  : w + " отбойка НЕ сохранена: ") +
                         target,
                     1);
        } else {
            std::string err;
            if (!r.copyReplacing(e.SZFN2.view(), target, err)) {
                message("", std::string(sub == 3 ? "ФСС " : "") + "Ошибка копирования: " + err +
                                "|" + e.SZFN2.str() + "|" + target);
            } else {
                // The source is removed after the copy has succeeded, so a failed copy leaves the
                // answer where it was.
                exd.mLog(w + " счета ответ " + e.SZFN2.str() + " перемещен в " + target, 1);
                (void)fs::removeFile(e.SZFN2.view());
            }
        }
    }
    return SaveKVT_AccKVT(r, e, sub);
}

// Handles up to two receipts, SZKVT4 and SZKVT5, in two independent ways: a queued transfer into
// the save folder and an entry in the month's zip. The result is 0 in every case.
int SaveKVT_AccKVT(ExdIntake& r, QKVT& e, int32_t sub) {
    cEXD& exd = r.exd;
    const Body& b = *bodyOf(sub);
    const std::string dir = exd.SZSAVEDIR.str();
    if (dir.empty()) {
        exd.mLog(std::string(b.kvt) + ": не задана папка сохранения", 1);
        return 0;
    }
    const bool fns = sub == 1;
    struct Kvt {
        std::string name, full;
        bool present;
    };
    // For the tax service the presence flags are ignored and an empty name alone marks a missing
    // receipt.
    const Kvt kvts[2] = {
        {std::string(trimRight(e.SZKVT4.view())), e.SZKVT4_FULL.str(), fns || e.FEXISTKVT1 != 0},
        {std::string(trimRight(e.SZKVT5.view())), e.SZKVT5_FULL.str(), fns || e.FEXISTKVT2 != 0}};
    std::vector<std::pair<std::string, std::string>> zip;
    const std::string tr(trimRight(e.SZFNTR.view()));
    for (int i = 0; i < 2; ++i) {
        const Kvt& k = kvts[i];
        if (!k.present || k.name.empty() || !fs::isPlainName(k.name))
            continue;
        if (r.queueTransfer(k.name, 1, k.full, dir + k.name))
            exd.mLog(std::string(b.kvt) + " файл(" + std::to_string(i + 1) + ") для переноса " +
                         k.full + " в " + dir + k.name,
                     1);
        // A receipt counts as a repeat when the same pair of transport name and receipt name is
        // already in r.qZipped; the same receipt name under another transport file is new.
        bool fresh = true;
        for (const tqZippedKvt& z : r.qZipped)
            fresh = fresh && !(z.SZFNTR.view() == tr && z.SZKVT.view() == k.name);
        if (fresh) {
            tqZippedKvt z;
            z.SZFNTR = tr;
            z.SZKVT = k.name;
            r.qZipped.add(z);
        }
        // Repeats are zipped again for the tax service but not for the funds. Inside the zip a
        // receipt sits under its transport name: transport A.ARJ and receipt B.TXT give
        // A.ARJ\B.TXT, while an empty or non-plain transport name leaves B.TXT alone.
        if (fresh || fns)
            zip.emplace_back(tr.empty() || !fs::isPlainName(tr) ? k.name : tr + "\\" + k.name,
                             k.full);
    }
    // FSKIPZIPKVT suppresses just the zip; by now the transfers are queued and the pairs recorded.
    if (zip.empty() || exd.FSKIPZIPKVT)
        return 0;
    const std::string name = r.monthlyZip(b.zip, e.SZDTMO.view());
    exd.mLog("szZipFile = " + name, 1);
    r.zipFiles(name, zip);
    return 0;
}

} // namespace tq::modules::tax_accounts
