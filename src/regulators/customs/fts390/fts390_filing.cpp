#include "regulators/customs/fts390/fts390_filing.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "exchange/engine/intake/exd_intake.h"
#include "exchange/engine/intake/pair_move.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "regulators/customs/common/plain_name.h"
#include "regulators/customs/fts390/fts390_handler.h"
#include "regulators/customs/fts390/fts390_intake.h"
#include "regulators/customs/fts390/fts390_reply.h"

namespace tq::modules::customs {

using namespace tq::intake;

namespace {

constexpr int32_t kFts390FormType = 24;
const std::string kMove = "cEXD_FTS390p.mMove_qAr_qKVT";

// A received name joined to a folder only when it cannot leave it; "" otherwise.
std::string inside(std::string_view folder, std::string_view name) {
    const std::string n = trimmedText(name);
    if (n.empty() || !isPlainFileName(n) || n.find('~') != std::string::npos)
        return {};
    return fs::withBackslash(folder) + n;
}

std::string withoutExt(std::string_view name) {
    const std::string n = trimmedText(name);
    const std::size_t dot = n.rfind('.');
    return dot == std::string::npos ? n : n.substr(0, dot);
}

// ---- The hand-over -----------------------------------------------------------------------------

class HandOver {
public:
    explicit HandOver(ExdIntake& run) : run_(run), exd_(run.exd) { handler_.PCEXD = &exd_; }

    int go() {
        log(" Разбор " + kFts390Tag + " начало");
        for (QKVT& e : run_.lists.qKVT)
            if (e.LTYPE == kFts390FormType && e.LTYPEREC == 1)
                line(e);
        log(" Разбор " + kFts390Tag + " конец");
        return 0;
    }

private:
    void log(const std::string& text) { exd_.mLog(kFts390Tag + text, 1); }
    void plain(const std::string& text) { exd_.mLog(text, 1); }
    void toPrint(QKVT& e) const {
        if (run_.fPrint)
            e.FTOPRINT = 1;
    }
    bool write(const std::string& path, std::string_view data, const std::string& ok,
               const std::string& fail, bool tagged = true) {
        const bool done = !path.empty() && run_.writeText(path, data);
        const std::string text = (done ? ok : fail) + path;
        tagged ? log(text) : plain(text);
        return done;
    }

    void line(QKVT& e) {
        log(" " + trimmedText(e.SZFILE1.view()));
        if (e.ID_LIST == 0) {
            log(" Ошибка: pqKVT.ID_List = 0: Приложение не смогло привязать файл в форме. "
                "Возможно не заведена форма " +
                kFts390Tag);
            return;
        }
        if (e.LSUBTYPE == 1) {
            if (e.FOK1 == 1 && e.FOK2 == 0)
                first(e);
            return;
        }
        if (e.ID_SENT == 0) {
            log(" квитанция не привязана к отправленному файлу (ID_Sent = 0), не сохранена: " +
                trimmedText(e.SZFILE1.view()) + trimmedText(e.SZFILE2.view()));
            return;
        }
        if (e.FOK1 == -1) {
            log(" Подлинность не подтверждена Не ждать второго KVT");
            exd_.journal().mUpdate_EXDSent_Str(e.ID_SENT, e.SZDTMR.view(), -1, "", "",
                                               e.SZRESULTAT1.view(), "", e.SZFILE1.view(), "");
        } else if (e.FOK1 == 1 && (e.FOK2 == 1 || e.FOK2 == -1)) {
            const std::string str = trimmedText(e.SZKVT4.str() + "|" + e.SZKVT5.str() + "|" +
                                                e.SZACC.str() + "|" + e.SZACCNAME.str() + "|" +
                                                e.SZAFN.str());
            exd_.journal().mUpdate_EXDSent_Str(e.ID_SENT, e.SZDTMR.view(), e.FOK2 == 1 ? 2 : -2,
                                               str, e.SZRESULTAT2.view(), e.SZRESULTAT1.view(),
                                               e.SZFILE2.view(), e.SZFILE1.view(),
                                               e.SZDTMG.view());
        } else {
            // Waits for customs' receipt: nothing recorded, nothing moved.
            return;
        }
        toPrint(e);
        keepReceipts(e);
    }

    int32_t dateOf(const QKVT& e) {
        const int32_t d = dateOf8(e.SZDTMO.view());
        if (d == 0)
            plain("Дата не определена FTS390p ");
        return d;
    }

    // A customs message: its copies first; only a message the core banking system got is
    // registered, journaled and confirmed.
    void first(QKVT& e) {
        const int32_t D = dateOf(e);
        const std::string text(e.SZBUFF1.view());
        const std::string file = trimmedText(e.SZFILE1.view());
        bool ok = isPlainFileName(file);
        if (!ok)
            log(" имя файла не принято: " + file);
        if (ok && !trimmedText(exd_.SZCOPYFTS390PTO.view()).empty()) {
            const std::string folder =
                exd_.mExpandTokens(exd_.SZCOPYFTS390PTO.view(), e.ID_LIST, 0, D);
            ok = write(inside(folder, file + ".xml"), text,
                       " Сообщение из ФТС записано для импорта в АБС: ",
                       " Сообщение из ФТС НЕ записано для импорта в АБС: ");
        }
        const std::string A = ok ? fts390DatedFolder(exd_, e.ID_LIST, D, e.SZFNTR.view())
                                 : std::string();
        if (ok && A.empty()) {
            log(" имя архива не принято: " + trimmedText(e.SZFNTR.view()));
            ok = false;
        }
        if (ok) {
            plain("SaveKVT.szSaveDir = " + A);
            ok = write(A + file + ".xml", text, " Сообщение из ФТС записано в архив: ",
                       " Сообщение из ФТС НЕ записано в архив: ");
        }
        if (ok && e.LORIGINBUFF1LEN != 0)
            ok = write(A + "Signed\\" + file + ".xml",
                       e.SZORIGINBUFF1.view().substr(0, std::size_t(e.LORIGINBUFF1LEN)),
                       " оригинал Сообщения с подписью записан в: ",
                       " оригинал Сообщения с подписью НЕ записан в: ");
        if (ok)
            ok = keepEnvelope(A, e.SZKVT4.view(), e.SZFN1.view(), " KVT скопировано в архив: ",
                              " KVT НЕ скопировано в архив: ");
        if (!ok) {
            e.SZSTATUS = "Ошибка записи: сообщение не принято";
            ExdIntake::setAllStyles(e, 3);
            log(" сообщение не зарегистрировано, подтверждение не отправлено: " + file);
            return;
        }
        const int32_t gf = exd_.journal().mAdd_EXDGF_Short(e.SZFNTR.view(), D, 17);
        e.ID_SENT = exd_.journal().mAdd_EXDSent_Short(e.ID_LIST, int32_t(e.LCTRLSUM), gf,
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
        exd_.journal().mSaveKVTFileInDB_Short(e.ID_SENT, 25, text, file);
        exd_.journal().mSaveKVTBinInDB(e.ID_SENT, 25, text, file);
        transfer(e, D, e.SZKVT4.view(), e.SZFN1.view(), kFts390Tag + " RunOver_FTS_390p_First файл(1) для переноса ");
        if (exd_.FGENFTS390PB1)
            confirm(e, D, file);
    }

    // The bank's positive confirmation PB1 on a customs message.
    void confirm(const QKVT& e, int32_t D, const std::string& file) {
        std::string folder = trimmedText(exd_.SZGENFTS390PB1_PATH.view());
        if (folder.empty()) {
            int32_t id = 0;
            char fn[256] = {};
            exd_.journal().mGetFormFN_ByType(kFts390FormType, id, fn, sizeof fn);
            folder = trimmedText(fn);
        }
        if (folder.empty())
            return;
        folder = fs::withBackslash(exd_.mExpandTokens(folder, e.ID_LIST, 0, D));
        (void)fs::createFolders(folder);
        const DateTime now = localNow();
        const gFTS390p_File g = positiveConfirmation(file, now.date, now.time);
        std::string path;
        const int rc = mWriteReply(handler_, g, folder, path);
        log((rc == 0 ? " Записано пол. подтверждение PB1: " : " НЕ записано пол. подтверждение PB1: ") +
            path);
    }

    // The received envelope kept in the dated folder once.
    bool keepEnvelope(const std::string& folder, std::string_view name, std::string_view source,
                      const std::string& ok, const std::string& fail) {
        const std::string target = inside(folder, name);
        if (target.empty() || fs::exists(target))
            return true;
        std::string error;
        const bool done = run_.copyReplacing(source, target, error);
        log((done ? ok : fail) + target + " из " + trimmedText(source));
        return done;
    }

    void transfer(const QKVT& e, int32_t D, std::string_view name, std::string_view source,
                  const std::string& text) {
        if (trimmedText(name).empty())
            return;
        const std::string folder = exd_.mExpandTokens(exd_.SZMASKSAVEDIR.view(), e.ID_LIST, 0, D);
        (void)fs::createFolders(folder);
        const std::string target = inside(folder, name);
        if (!target.empty() && run_.queueTransfer(trimmedText(name), 1, source, target))
            plain(text + trimmedText(source) + " в " + target);
    }

    // The notice and customs' receipt of a bank message, kept in the journal and the folders.
    void keepReceipts(QKVT& e) {
        plain("SaveKVT_FTS390p_Reply - вход");
        const int32_t D = dateOf(e);
        exd_.journal().mAdd_EXDGF_Short(e.SZAFN.view(), D, 17);
        const std::string A = fts390DatedFolder(exd_, e.ID_LIST, D, e.SZFNTR.empty() ? e.SZAFN.view() : e.SZFNTR.view());
        plain("SaveKVT.szSaveDir = " + A);
        const std::string c = e.SZOKUD.str().substr(0, 1);
        const std::string importFolder =
            trimmedText(exd_.SZCOPYFTS390PTO.view()).empty()
                ? std::string()
                : exd_.mExpandTokens(exd_.SZCOPYFTS390PTO.view(), e.ID_LIST, 0, D);
        struct Slot {
            std::string_view text, file, signedCopy;
            int32_t kind;
            bool toImport;
            std::string label;
        };
        const Slot slots[] = {
            {e.SZBUFF1.view(), e.SZFILE1.view(),
             e.SZORIGINBUFF1.view().substr(0, std::size_t(std::max(0, e.LORIGINBUFF1LEN))), 1,
             exd_.FCOPYFTS390IZVTOABS == 1, "IZVTTUB(" + c + ")"},
            {e.SZBUFF2.view(), e.SZFILE2.view(),
             e.SZORIGINBUFF2.view().substr(0, std::size_t(std::max(0, e.LORIGINBUFF2LEN))), 2,
             exd_.FCOPYFTS390KVTTOABS == 1, "KVT(" + c + ")"},
        };
        for (const Slot& s : slots) {
            const std::string file = trimmedText(s.file);
            if (s.text.empty() || A.empty() || !isPlainFileName(file))
                continue;
            exd_.journal().mSaveKVTFileInDB_Short(e.ID_SENT, s.kind, s.text, file);
            write(A + file + ".xml", s.text, "ФТС 390П " + s.label + " записано в: ",
                  "ФТС 390П " + s.label + " НЕ записано в: ", false);
            if (s.toImport && !importFolder.empty())
                write(inside(importFolder, file + ".xml"), s.text,
                      "ФТС 390П " + s.label + " записано для импорта в АБС: ",
                      "ФТС 390П " + s.label + " НЕ записано для импорта в АБС: ", false);
            if (!s.signedCopy.empty()) {
                exd_.journal().mSaveKVTBinInDB(e.ID_SENT, 1000 + s.kind, s.signedCopy, file);
                write(A + "Signed\\" + file + ".xml", s.signedCopy,
                      "ФТС 390П оригинал с подписью " + s.label + " записан в: ",
                      "ФТС 390П оригинал с подписью " + s.label + " НЕ записано в: ", false);
            }
        }
        if (e.FEXISTKVT1 == 1) {
            keepEnvelope(A, e.SZKVT4.view(), e.SZFN1.view(), " KVT1(" + c + ") скопировано в архив: ",
                         " KVT1(" + c + ") НЕ скопировано в архив: ");
            transfer(e, D, e.SZKVT4.view(), e.SZFN1.view(), "SaveKVT FTS390p KVT1(" + c + ") для переноса ");
        }
        if (e.FEXISTKVT2 == 1) {
            keepEnvelope(A, e.SZKVT5.view(), e.SZFN2.view(), " KVT2(" + c + ") сохранено в архив: ",
                         " KVT2(" + c + ") НЕ сохранено в архив: ");
            transfer(e, D, e.SZKVT5.view(), e.SZFN2.view(), "SaveKVT FTS390p KVT2(" + c + ") для переноса ");
        }
        toPrint(e);
        plain("SaveKVT_FЕS_FTS390p_Reply - выход");
    }

    ExdIntake& run_;
    cEXD& exd_;
    cEXD_FTS390p handler_;
};

} // namespace

void fts390LineStatus(QKVT& e) {
    // A refused notice with customs' answer keeps what the line had.
    if (e.FOK1 == -1 && e.FOK2 != 0)
        return;
    if (!ExdIntake::setReceiptPairStatus(e, "390-П"))
        return;
    // The pairs read the same as the tax service's, with customs in its place.
    std::string s(e.SZSTATUS.view());
    if (const std::size_t at = s.find("ФНС"); at != std::string::npos)
        e.SZSTATUS = s.replace(at, std::string("ФНС").size(), "ФТС");
}

std::string fts390DatedFolder(cEXD& exd, int32_t formId, int32_t date, std::string_view archive) {
    const std::string base = exd.mExpandTokens(exd.SZFTS_390P_SAVEPATH.view(), formId, 0, date);
    const std::string dated = fs::withBackslash(base) + tq::dateText(date, "@d10\\", true);
    const std::string folder = inside(dated, withoutExt(archive));
    return folder.empty() ? folder : folder + "\\";
}

int mMove_qAr_qKVT_FTS390p(ExdIntake& run) {
    ExdPairMoveTraits<tqFts390Row> t;
    t.formType = kFts390FormType;
    t.method = kMove;
    t.descr = "390-П";
    t.noRows = ": ФТС 390pП - пропускаем запись. Причина pqAR.pqFTS_390p_In &= NULL";
    t.rows = [](const QAR& a) { return fts390Rows(a); };
    t.kind = [](const tqFts390Row& r) { return r.GFT.SZTYPE[0].str(); };
    // The archive of the row itself: an envelope may bring several.
    t.archive = [](const QAR&, const tqFts390Row& r) { return withoutExt(r.SZAFN.view()); };
    t.status = [](ExdIntake&, QKVT& e) { fts390LineStatus(e); };
    t.noGroup = [](cEXD&, int32_t id) {
        message("", "390pП Не найден ID_GF  mGet_ID_GF_by_ID_Sent(" + std::to_string(id) + ")");
    };
    return ExdPairMove<tqFts390Row>(run, std::move(t)).go();
}

int mRunOverKVT_FTS390p(ExdIntake& run) {
    return HandOver(run).go();
}

} // namespace tq::modules::customs
