#include "regulators/customs/fts390/fts390_filing.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "exchange/engine/intake/exd_intake.h"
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

// ---- The move ----------------------------------------------------------------------------------

class Move {
public:
    explicit Move(ExdIntake& run) : run_(run), exd_(run.exd) {}

    int go() {
        log(": Вход");
        std::string formName;
        const bool found = run_.activeForm(kFts390FormType, formId_, formName);
        if (!found && exd_.FSKIPNONACTIVE) {
            log(": Выход");
            return 0;
        }
        if (formId_) {
            ZN_EXDList f;
            exd_.journal().mGet_EXDList_rec(f, formId_);
            formFlag_ = f.lFlag;
        }
        bool first = true;
        for (QAR& a : run_.lists.qAr) {
            if (a.LTYPE != kFts390FormType)
                continue;
            if (a.FXML == 0) {
                log(": pqAr.fXML = 0");
                continue;
            }
            Queue<tqFts390Row>* rows = fts390Rows(a);
            if (!rows) {
                log(": ФТС 390pП - пропускаем запись. Причина pqAR.pqFTS_390p_In &= NULL");
                continue;
            }
            exd_.mWStatus_Step("Обработка " + trimmedText(a.NAME.view()));
            if (first) {
                exd_.mWStatus_SetProp(2, cEXD::StatusProp::Text, "");
                progress_ = 0;
                first = false;
            }
            scan(a, *rows);
        }
        borrowNotices();
        log(": Выход");
        return 0;
    }

private:
    void log(const std::string& text) { exd_.mLog(kMove + text, 1); }

    void scan(const QAR& a, Queue<tqFts390Row>& rows) {
        log(": Scan_ListArj in");
        for (tqFts390Row& r : rows) {
            if (r.LEVEL == 1 || r.LEVEL == -1)
                continue;
            exd_.mWStatus_SetPropLong(2, cEXD::StatusProp::Progress, ++progress_);
            exd_.mWStatus_SetProp(2, cEXD::StatusProp::Text, r.STR.view());
            if (!r.FTRUSTED) {
                // Refused at the intake: shown on its archive, never a line to file.
                log(": Scan_ListArj файл не принят: " + r.STR.str() + " " + r.SZRESULT.str());
                continue;
            }
            const std::string route = r.SZOKUD.str().substr(0, 2);
            if (route == "__")
                message_(a, r);
            else if (route == "11" || route == "12")
                receipt(a, r, 2, route[1] == '1');
            else if (route == "21" || route == "31" || route == "41" || route == "22" ||
                     route == "32" || route == "42")
                receipt(a, r, 3, route[1] == '1');
            else
                log(": Scan_ListArj пропускаем " + r.SZOKUD.str());
        }
        log(": Scan_ListArj out");
    }

    // A text goes into a line only whole.
    template <class Field> bool whole(const Field& f, std::string_view text, const tqFts390Row& r) {
        if (f.fits(text))
            return true;
        log(": файл слишком велик для списка квитанций, не перенесен: " + r.STR.str() + " (" +
            std::to_string(text.size()) + ")");
        return false;
    }

    bool fits(const tqFts390Row& r) {
        return whole(QKVT().SZBUFF1, r.SZBUFF.view(), r) &&
               whole(QKVT().SZORIGINBUFF1, r.SZORIGINBUFF.view(), r);
    }

    void line(QKVT& e, int32_t subType) const {
        e.LTYPE = kFts390FormType;
        e.LSUBTYPE = subType;
        e.ID_LIST = formId_;
        e.LFLAG = formFlag_;
        std::string arc;
        exd_.mKVT_TestArcPath(arc, formId_, e.SZDTMO.view());
        e.SZSAVEDIRKVT = arc;
        e.LTYPEREC = 1;
    }

    // A message of customs: a line of its own, every time it comes.
    void message_(const QAR& a, tqFts390Row& r) {
        if (!fits(r))
            return;
        if (!r.SZOKUD.empty())
            r.ID_SENT = exd_.journal().mFindPrevSent_DTMO_Short(r.SZOKUD.view(), 0,
                                                               r.SZDATE.view(), r.SZRNKO.view());
        QKVT e;
        e.ID_SENT = 0;
        e.SZDESCR = "390-П";
        ExdIntake::setAllStyles(e, 1);
        e.FEXISTKVT1 = 1;
        e.FOK1 = 1;
        e.SZDTMR = ymd8(a.DATE) + hms6(a.TIME);
        e.SZDTMF = ymd8(r.LDATE) + hms6(r.LTIME);
        e.SZSTATUS = r.GFT.SZTYPE[0].view();
        e.SZOKUD = r.SZOKUD.view();
        e.SZDTMO = r.SZDATE.view();
        e.SZFILE1 = r.SZFN.view();
        e.SZFN1 = a.SZFNFULL.view();
        e.SZKVT4 = trimRight(a.NAME.view());
        e.SZBUFF1 = r.SZBUFF.view();
        e.SZRESULTAT1 = r.SZRESULT.view();
        // The archive of the row itself: an envelope may bring several.
        e.SZFNTR = withoutExt(r.SZAFN.view());
        e.LCTRLSUM = uint32_t(trimRight(r.SZBUFF.view()).size());
        e.SZRNKO = r.SZRNKO.view();
        e.LDATE_GF = a.LDATE_GF;
        e.SZORIGINBUFF1 = r.SZORIGINBUFF.view();
        e.LORIGINBUFF1LEN = r.LORIGINBUFFLEN;
        line(e, 1);
        run_.lists.qKVT.add(e);
    }

    // The office's notice (first) or customs' receipt (second) on a message of the bank.
    void receipt(const QAR& a, const tqFts390Row& r, int32_t subType, bool notice) {
        if (!fits(r))
            return;
        // Receipts bound to no sent record keep a line each: one key would merge them all.
        std::size_t at = r.ID_SENT ? run_.findKvt(r.ID_SENT, kFts390FormType, subType) : 0;
        if (!r.ID_SENT)
            log(": квитанция не привязана к отправленному файлу (ID_Sent = 0): " + r.STR.str());
        if (!at) {
            QKVT e;
            e.ID_SENT = r.ID_SENT;
            e.SZDTMO = r.SZDATE.view();
            e.SZDTMF = r.DTMF.view();
            e.SZOKUD = notice ? r.STR.view() : r.SZOKUD_PARENT.view();
            e.SZRNKO = r.SZRNKO.view();
            if (!notice)
                e.SZAFN = r.SZAFN.view();
            std::string text, file;
            if (r.ID_SENT)
                exd_.journal().mGetKVTFileFromDB(r.ID_SENT, 3, 0, nullptr, text, file);
            e.SZBUFF3 = text;
            e.SZFILE3 = file;
            e.SZDESCR = "390-П " + file;
            line(e, subType);
            at = r.ID_SENT ? run_.addKvt(e) : run_.lists.qKVT.add(e);
        }
        QKVT& e = run_.lists.qKVT[at];
        const std::string when = ymd8(r.LDATE) + hms6(r.LTIME);
        const int32_t fok = r.CODE == 1 ? 1 : -1;
        if (notice) {
            e.FEXISTKVT1 = 1;
            e.SZORIGINBUFF1 = r.SZORIGINBUFF.view();
            e.LORIGINBUFF1LEN = r.LORIGINBUFFLEN;
            e.SZDTMR = when;
            e.SZFILE1 = r.SZFN.view();
            e.SZFN1 = a.SZFNFULL.view();
            e.SZKVT4 = trimRight(a.NAME.view());
            e.SZBUFF1 = r.SZBUFF.view();
            e.SZRESULTAT1 = r.SZRESULT.view();
            e.SZFNTR = withoutExt(r.SZAFN.view());
            e.FOK1 = fok;
        } else {
            e.FEXISTKVT2 = 1;
            if (r.LORIGINBUFFLEN != 0) {
                e.SZORIGINBUFF2 = r.SZORIGINBUFF.view();
                e.LORIGINBUFF2LEN = r.LORIGINBUFFLEN;
            }
            e.SZDTMG = when;
            e.SZFILE2 = r.SZFN.view();
            e.SZFN2 = a.SZFNFULL.view();
            e.SZKVT5 = trimRight(a.NAME.view());
            e.SZBUFF2 = r.SZBUFF.view();
            e.SZRESULTAT2 = r.SZRESULT.view();
            e.SZAFN = withoutExt(r.SZAFN.view());
            e.FOK2 = fok;
        }
        e.LCTRLSUM = 0;
        e.LDATE_GF = a.LDATE_GF;
        e.LTYPEREC = 1;
        fts390LineStatus(e);
    }

    // The office acknowledges the bank's archive as a whole: a receipt whose notice did not
    // come in this run takes the one another message of the same archive got.
    void borrowNotices() {
        for (QKVT& e : run_.lists.qKVT) {
            if (e.ID_SENT == 0 || e.LTYPE != kFts390FormType || e.LSUBTYPE == 1 ||
                e.FEXISTKVT1 != 0 || e.FEXISTKVT2 != 1)
                continue;
            const int32_t gf = exd_.journal().mGet_ID_GF_by_ID_Sent(e.ID_SENT);
            if (gf == 0) {
                message("", "390pП Не найден ID_GF  mGet_ID_GF_by_ID_Sent(" +
                                std::to_string(e.ID_SENT) + ")");
                continue;
            }
            Queue<ZN_EXDSent> group;
            exd_.journal().mFill_qSent_By_ID_GF(gf, group);
            for (const ZN_EXDSent& s : group) {
                if (s.ID == e.ID_SENT || s.DTMR.empty())
                    continue;
                e.SZDTMF = s.DTMF.view();
                e.SZDTMR = s.DTMR.view();
                e.SZRESULTAT1 = s.szTIED1.view();
                e.SZFILE1 = s.szKVT1_FN.view();
                std::string text, file;
                exd_.journal().mGetKVTFileFromDB(s.ID, 1, 0, nullptr, text, file);
                e.SZBUFF1 = text;
                const std::string str = trimmedText(s.szStr.view());
                e.SZKVT4 = str.substr(0, str.find('|'));
                e.FEXISTKVT1 = 0;
                // A notice that refused the archive set its record's status -1.
                e.FOK1 = s.lStatus == -1 ? -1 : 1;
                fts390LineStatus(e);
                break;
            }
        }
    }

    ExdIntake& run_;
    cEXD& exd_;
    int32_t formId_ = 0;
    int32_t formFlag_ = 0;
    int32_t progress_ = 0;
};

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
    return Move(run).go();
}

int mRunOverKVT_FTS390p(ExdIntake& run) {
    return HandOver(run).go();
}

} // namespace tq::modules::customs
