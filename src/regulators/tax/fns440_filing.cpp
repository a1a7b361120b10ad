// Filing of received 440-P messages. A message is written into the import folder of the core
// banking system and into its dated archive folder first; only when every copy is there is it
// journaled, confirmed (PB1 "01") and prepared for the remote-banking system, so the bank never
// confirms a message the core banking system did not get.
#include "regulators/tax/fns440_filing.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "exchange/engine/intake/exd_intake.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "regulators/tax/fns_util.h"
#include "regulators/tax/fns440_dbo.h"
#include "regulators/tax/fns440_intake.h"
#include "regulators/tax/fns_names.h"
#include "regulators/tax/tax_summary.h"

namespace tq::modules::tax {

using namespace tq::intake;

namespace {

const std::string kRunTag = "fns440";

// A name from a message or a received item joined to a folder only when it is a plain name
// that cannot leave it; "" otherwise.
std::string joined(std::string_view folder, std::string_view name) {
    const std::string n = rt(name);
    if (n.empty() || !fs::isPlainName(n) || n.find('~') != std::string::npos ||
        n.find("..") != std::string::npos)
        return {};
    for (unsigned char c : n)
        if (c < 0x20)
            return {};
    return fs::withBackslash(folder) + n;
}

class Filing {
public:
    explicit Filing(ExdIntake& run) : run_(run), exd_(run.exd) {}

    int go() {
        log(" Разбор " + kRunTag + " начало");
        for (QKVT& e : run_.lists.qKVT)
            if (e.LTYPE == 15 && e.LTYPEREC == 1)
                entry(e);
        mAddMessagesDBO(exd_, dbo_);
        log(" Разбор " + kRunTag + " конец");
        return 0;
    }

private:
    void log(const std::string& text) { exd_.mLog(kRunTag + text, 1); }
    void plain(const std::string& text) { exd_.mLog(text, 1); }
    void toPrint(QKVT& e) {
        if (run_.fPrint)
            e.FTOPRINT = 1;
    }
    static bool flag(const QKVT& e, int n) { return (uint32_t(e.LFLAG) >> (n - 1)) & 1u; }

    void entry(QKVT& e) {
        log(" " + rt(e.SZFILE1.view()));
        if (e.ID_LIST == 0) {
            log(" Ошибка: pqKVT.ID_List = 0: Приложение не смогло привязать файл в форме. "
                "Возможно не заведена форма " +
                kRunTag);
            return;
        }
        if (e.LSUBTYPE == 1) {
            if (e.FOK1 == 1 && e.FOK2 == 0)
                first(e);
            return;
        }
        // A receipt bound to no sent record changes none.
        if (e.ID_SENT == 0) {
            log(" квитанция не привязана к отправленному файлу (ID_Sent = 0), не сохранена: " +
                rt(e.SZFILE1.view()) + rt(e.SZFILE2.view()));
            return;
        }
        const std::string summary = rt(e.SZKVT4.str() + "|" + e.SZKVT5.str() + "|" + e.SZACC.str() +
                                       "|" + e.SZACCNAME.str() + "|" + e.SZAFN.str());
        if (e.FOK1 == -1) {
            log(" Подлинность не подтверждена Не ждать второго KVT");
            exd_.journal().mUpdate_EXDSent_Str(e.ID_SENT, e.SZDTMR.view(), -1, "", "",
                                               e.SZRESULTAT1.view(), "", e.SZFILE1.view(), "");
        } else if (e.FOK2 != 0) {
            // Both receipts, or the tax service's receipt alone: its outcome is recorded now.
            exd_.journal().mUpdate_EXDSent_Str(e.ID_SENT, e.SZDTMR.view(), e.FOK2 == 1 ? 2 : -2,
                                               summary, e.SZRESULTAT2.view(),
                                               e.SZRESULTAT1.view(), e.SZFILE2.view(),
                                               e.SZFILE1.view(), e.SZDTMG.view());
        } else if (e.FOK1 == 1) {
            // The office's notice alone is stored at once: the receipt may come after a restart.
            exd_.journal().mUpdate_EXDSent_KVT1(e.ID_SENT, e.SZDTMR.view(), e.SZRESULTAT1.view(),
                                                e.SZFILE1.view());
        } else {
            return;
        }
        toPrint(e);
        saveReceipts(e);
    }

    // The dated archive folder of an entry: the base's tokens expanded, then the date and the
    // tax-service archive; "" when the archive's name is not a plain name.
    std::string archiveFolder(const QKVT& e, int32_t date, std::string_view archive) {
        const std::string base = exd_.mExpandTokens(exd_.SZFNS_365P_SAVEPATH.view(), e.ID_LIST, 0, date);
        const std::string dated = fs::withBackslash(base) + tq::dateText(date, "@d10\\", true);
        const std::string a = joined(dated, archive);
        return a.empty() ? a : a + "\\";
    }

    bool write(const std::string& path, std::string_view data, const std::string& ok,
               const std::string& fail, bool tagged = true) {
        const bool done = !path.empty() && run_.writeText(path, data);
        (tagged ? log((done ? ok : fail) + path) : plain((done ? ok : fail) + path));
        return done;
    }

    void first(QKVT& e) {
        const int32_t D = dateOf8(e.SZDTMO.view());
        const std::string text(e.SZBUFF1.view());
        const std::string file = rt(e.SZFILE1.view());
        // The copies come first: a message whose copy fails is not filed and not confirmed.
        bool ok = isTaxFileName(file);
        if (!ok)
            log(" имя файла не принято: " + file);
        if (ok && !exd_.SZCOPYFNS365PTO.empty()) {
            const std::string folder = exd_.mExpandTokens(exd_.SZCOPYFNS365PTO.view(), e.ID_LIST, 0, D);
            ok = write(joined(folder, file + ".xml"), text,
                       " Сообщение из ФНС записано для импорта в АБС: ",
                       " Сообщение из ФНС НЕ записано для импорта в АБС: ");
        }
        const std::string A = ok ? archiveFolder(e, D, rt(e.SZFNTR.view())) : std::string();
        if (ok && A.empty()) {
            log(" имя архива не принято: " + rt(e.SZFNTR.view()));
            ok = false;
        }
        if (ok)
            ok = write(A + file + ".xml", text, " Сообщение из ФНС записано в архив: ",
                       " Сообщение из ФНС НЕ записано в архив: ");
        if (ok && e.LORIGINBUFF1LEN != 0)
            ok = write(A + "Signed\\" + file + ".xml",
                       e.SZORIGINBUFF1.view().substr(0, std::size_t(e.LORIGINBUFF1LEN)),
                       " оригинал Сообщения с подписью записан в: ",
                       " оригинал Сообщения с подписью НЕ записан в: ");
        const std::string F = ok ? joined(A, e.SZKVT4.view()) : std::string();
        if (ok && !F.empty() && !fs::exists(F)) {
            std::string err;
            ok = run_.copyReplacing(e.SZFN1.view(), F, err);
            log((ok ? " KVT скопировано в архив: " : " KVT НЕ скопировано в архив: ") + F + " из " +
                rt(e.SZFN1.view()));
        }
        if (!ok) {
            e.SZSTATUS = "Ошибка записи: сообщение не принято";
            ExdIntake::setAllStyles(e, 3);
            log(" сообщение не зарегистрировано, подтверждение не отправлено: " + file);
            return;
        }
        const int32_t G = exd_.journal().mAdd_EXDGF_Short(e.SZFNTR.view(), D, 6);
        e.ID_SENT = exd_.journal().mAdd_EXDSent_Short(e.ID_LIST, int32_t(e.LCTRLSUM), G,
                                                      e.SZRESULTAT1.view(), e.SZDTMF.view(),
                                                      e.SZDTMO.view(), e.SZRNKO.view(),
                                                      e.SZOKUD.view());
        if (e.ID_SENT == 0) {
            e.SZSTATUS = "Ошибка журнала: сообщение не зарегистрировано";
            ExdIntake::setAllStyles(e, 3);
            log(" сообщение не зарегистрировано в журнале: " + file);
            return;
        }
        exd_.journal().mUpdate_EXDSent_DTMR(e.ID_SENT, e.SZDTMR.view(), e.SZKVT4.view());
        toPrint(e);
        tqKvtExtra none;
        exd_.journal().mSaveKVTFileInDB(e.ID_SENT, 24, none, text, file);
        exd_.journal().mSaveKVTBinInDB(e.ID_SENT, 24, text, file);
        transfer(e.SZKVT4.view(), e.SZFN1.view(), D, e, " RunOver_440p_First файл(1) для переноса ",
                 true);
        if (exd_.FGENPB1) {
            const std::string pb1 = writePb1(exd_, file, "01", "", e.ID_LIST, D);
            if (!pb1.empty() || !rt(exd_.SZGENPB1_PATH.view()).empty())
                log((pb1.empty() ? " НЕ записано пол. подтверждение PB1: "
                                 : " Записано пол. подтверждение PB1: ") +
                    pb1);
        }
        mAdd_440P_First(exd_, e.ID_LIST, e.ID_SENT, text, file, rt(e.SZOKUD.view()),
                        rt(e.SZDESCR.view()));
        if (flag(e, 10))
            Add_Message_forDBO(exd_, e, dbo_);
        else
            log(" FL[10] = 0 ");
    }

    void transfer(std::string_view name, std::string_view source, int32_t D, const QKVT& e,
                  const std::string& text, bool tagged) {
        if (rt(name).empty())
            return;
        const std::string T = fs::withBackslash(
            exd_.mExpandTokens(exd_.SZMASKSAVEDIR.view(), e.ID_LIST, 0, D));
        (void)fs::createFolders(T);
        const std::string target = joined(T, name);
        if (target.empty())
            return;
        if (run_.queueTransfer(rt(name), 1, source, target))
            (tagged ? log(text + std::string(source) + " в " + target)
                    : plain(text + std::string(source) + " в " + target));
    }

    void saveReceipts(QKVT& e) {
        int32_t D = dateOf8(e.SZDTMO.view());
        if (D == 0)
            plain("Дата не определена 440P ");
        const std::string A = archiveFolder(e, D, rt(e.SZFNTR.view()));
        if (A.empty()) {
            log(" имя архива не принято: " + rt(e.SZFNTR.view()));
            return;
        }
        (void)fs::createFolders(A);
        exd_.SZSAVEDIR = A;
        plain("SaveKVT.szSaveDir = " + A);
        plain("SaveKVT_FNS_440p_Reply - вход");
        const std::string k = rt(e.SZOKUD.view()).substr(0, 1);
        exd_.journal().mAdd_EXDGF_Short(e.SZAFN.view(), D, 6);
        const std::string importFolder =
            exd_.SZCOPYFNS365PTO.empty()
                ? std::string()
                : exd_.mExpandTokens(exd_.SZCOPYFNS365PTO.view(), e.ID_LIST, 0, D);
        auto receipt = [&](int n, const char* what, std::string_view name, std::string_view text,
                           std::string_view orig, bool copyToAbs) {
            const std::string file = rt(name);
            if (text.empty()) {
                plain(n == 1 ? "---Отладка ---- ФНС 440П: qKVT.szBuff1 пуст"
                             : "---Отладка ---- ФНС 440П: pqKVT.szBuff2 пуст");
                return;
            }
            tqKvtExtra none;
            exd_.journal().mSaveKVTFileInDB(e.ID_SENT, n, none, text, file);
            if (!orig.empty())
                exd_.journal().mSaveKVTBinInDB(e.ID_SENT, n, orig, file);
            const std::string head = std::string("ФНС 440П ") + what + "(" + k + ")";
            if (!isTaxFileName(file)) {
                plain(head + " имя файла не принято: " + file);
                return;
            }
            write(A + file + ".xml", text, head + " записано в: ", head + " НЕ записано в: ", false);
            if (copyToAbs && !importFolder.empty())
                write(joined(importFolder, file + ".xml"), text, head + " записано для импорта в АБС: ",
                      head + " НЕ записано для импорта в АБС: ", false);
            else if (n == 2 && copyToAbs)
                plain("---Отладка ---- ФНС 440П: szCopyFNS365p пуст");
            else if (n == 2)
                plain("---Отладка ---- ФНС 440П: fCopyKWTtoABS = 0");
            if (!orig.empty())
                write(A + "Signed\\" + file + ".xml", orig,
                      std::string("ФНС 440П оригинал с подписью ") + what + "(" + k + ") записан в: ",
                      std::string("ФНС 440П оригинал с подписью ") + what + "(" + k + ") НЕ записано в: ",
                      false);
        };
        auto archive = [&](int n, std::string_view kvt, std::string_view source) {
            const std::string F = joined(A, kvt);
            if (F.empty())
                return;
            if (!fs::exists(F)) {
                std::string err;
                const bool ok = run_.copyReplacing(source, F, err);
                plain("ФНС 440П KVT" + std::to_string(n) + "(" + k + (ok ? ") " : ") НЕ ") +
                      (n == 1 ? "скопировано" : "сохранено") + " в архив: " + F + " из " +
                      std::string(source));
            }
            transfer(kvt, source, D, e, "SaveKVT 440p KVT" + std::to_string(n) + "(" + k +
                                            ") для переноса ",
                     false);
        };
        receipt(1, "IZVTUB", e.SZFILE1.view(), e.SZBUFF1.view(),
                e.SZORIGINBUFF1.view().substr(0, std::size_t(std::max(0, e.LORIGINBUFF1LEN))),
                exd_.FCOPYIZVTOABS);
        if (e.FEXISTKVT1 == 1)
            archive(1, e.SZKVT4.view(), e.SZFN1.view());
        receipt(2, "KWTFCB", e.SZFILE2.view(), e.SZBUFF2.view(),
                e.SZORIGINBUFF2.view().substr(0, std::size_t(std::max(0, e.LORIGINBUFF2LEN))),
                exd_.FCOPYKWTTOABS);
        if (e.FEXISTKVT2 == 1)
            archive(2, e.SZKVT5.view(), e.SZFN2.view());
        toPrint(e);
        plain("SaveKVT_FNS_440p_Reply - выход");
    }

    ExdIntake& run_;
    cEXD& exd_;
    std::vector<tqDboMessage> dbo_;
};

} // namespace

int mRunOverKVT_440P(ExdIntake& run) {
    return Filing(run).go();
}

} // namespace tq::modules::tax
