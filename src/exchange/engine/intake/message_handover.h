// The hand-over of a received regulator message (the tax service's 440-P, customs 390-P) to the
// core banking system: the message is written into the import folder and into the dated archive
// folder of its archive, its signed file beside, the envelope it came in kept there once; only
// when every copy is there is it registered as a sent record, journaled and its envelope queued
// for moving, so the bank never confirms a message the core banking system did not get. The
// folders and files a received name makes are plain names joined inside their folders.
#pragma once

#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_receipt_pair.h"
#include "exchange/engine/intake/exd_intake.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "platform/text_trim.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>

namespace tq {

struct ExdHandOverSettings {
    std::string tag;            // the head of the log lines
    std::string who;            // the regulator in the log lines ("ФНС", "ФТС")
    std::string importTemplate; // the import folder's template; empty: no import copy
    std::string archiveBase;    // the dated archive folder's base template
    int32_t groupType = 0;      // the group file's type of the regulator's archives
    int32_t journalKind = 0;    // the receipt journal's kind of the message (its binary + 1000)
    std::string transferText;   // the log line of the envelope's transfer
};

// How the notice and receipt of one of the bank's files are kept (keepReceipts).
struct ExdReceiptKeep {
    std::string head;          // the head of its log lines ("ФНС 440П")
    std::string kinds[2];      // the notice's and the receipt's names in the log lines
    bool toImport[2] = {};     // each is also copied into the import folder
    std::string reply;         // the name of the step in its log lines
    std::string undated;       // the log line of a line whose report date is no date
    std::string transferHead;  // the head of the transfers' log lines ("SaveKVT 440p KVT")
    std::string importSetting; // the setting of the import folder, in a log line
    std::string copySetting;   // the setting that copies receipts for import, in a log line
    std::function<bool(std::string_view file)> nameAccepted;
    // Where a regulator's log lines word a step otherwise (empty: head and kind as above): the
    // head of each kind's archive copy, of its import copy and the kind named for its signed
    // file; the heads of the two lines on the import setting; the step's name when it ends.
    std::string fileHead[2], importHead[2], signedKind[2];
    std::string importEmptyHead, copyOffHead, exitReply;
};

class ExdMessageHandOver {
public:
    ExdMessageHandOver(ExdIntake& run, ExdHandOverSettings s)
        : run_(run), exd_(run.exd), s_(std::move(s)) {}

    // A received name joined to a folder only when it is a plain name that cannot leave it;
    // "" otherwise.
    static std::string join(std::string_view folder, std::string_view name) {
        const std::string n(trimRight(name));
        if (n.empty() || !fs::isPlainName(n) || n.find('~') != std::string::npos ||
            n.find("..") != std::string::npos)
            return {};
        for (unsigned char c : n)
            if (c < 0x20)
                return {};
        return fs::withBackslash(folder) + n;
    }

    // The dated archive folder: the base's tokens expanded, yyyy\mm\dd\ and the archive's name;
    // "" when the name is no plain name.
    std::string archiveFolder(const QKVT& e, int32_t date, std::string_view archive) const {
        const std::string base = exd_.mExpandTokens(s_.archiveBase, e.ID_LIST, 0, date);
        const std::string dated = fs::withBackslash(base) + tq::dateText(date, "@d10\\", true);
        const std::string a = join(dated, archive);
        return a.empty() ? a : a + "\\";
    }

    void log(const std::string& text) const { exd_.mLog(s_.tag + text, 1); }
    void plain(const std::string& text) const { exd_.mLog(text, 1); }

    bool write(const std::string& path, std::string_view data, const std::string& ok,
               const std::string& fail, bool tagged = true) const {
        const bool done = !path.empty() && run_.writeText(path, data);
        (tagged ? log((done ? ok : fail) + path) : plain((done ? ok : fail) + path));
        return done;
    }

    // Queues the move of a received envelope into the save folder.
    void transfer(std::string_view name, std::string_view source, int32_t D, const QKVT& e,
                  const std::string& text, bool tagged) const {
        if (trimRight(name).empty())
            return;
        const std::string T =
            fs::withBackslash(exd_.mExpandTokens(exd_.SZMASKSAVEDIR.view(), e.ID_LIST, 0, D));
        (void)fs::createFolders(T);
        const std::string target = join(T, name);
        if (target.empty())
            return;
        if (run_.queueTransfer(trimRight(name), 1, source, target))
            (tagged ? log(text + std::string(source) + " в " + target)
                    : plain(text + std::string(source) + " в " + target));
    }

    // What the run over receipts does with a line of the regulator's form type.
    enum class Line { Skip, Message, Recorded };
    // A line without its form or, for a receipt, without its sent record is only logged
    // (Skip); a message line whose notice is its own (FOK1 1, FOK2 0) is to be handed over
    // (Message); a bank file's line records its receipts in the sent record: a refusing notice
    // -1, the regulator's answer 2 or -2 (without the notice only when `answerAlone`), a notice
    // alone only when `noticeAlone` (Recorded, marked for the print); else it waits (Skip).
    Line record(QKVT& e, bool noticeAlone, bool answerAlone) {
        log(" " + std::string(trimRight(e.SZFILE1.view())));
        if (e.ID_LIST == 0) {
            log(" Ошибка: pqKVT.ID_List = 0: Приложение не смогло привязать файл в форме. "
                "Возможно не заведена форма " +
                s_.tag);
            return Line::Skip;
        }
        if (e.LSUBTYPE == 1)
            return e.FOK1 == 1 && e.FOK2 == 0 ? Line::Message : Line::Skip;
        // A receipt bound to no sent record changes none.
        if (e.ID_SENT == 0) {
            log(" квитанция не привязана к отправленному файлу (ID_Sent = 0), не сохранена: " +
                std::string(trimRight(e.SZFILE1.view())) +
                std::string(trimRight(e.SZFILE2.view())));
            return Line::Skip;
        }
        const std::string summary(trimRight(e.SZKVT4.str() + "|" + e.SZKVT5.str() + "|" +
                                            e.SZACC.str() + "|" + e.SZACCNAME.str() + "|" +
                                            e.SZAFN.str()));
        const ExdReceiptPair pair = exdReceiptPair(e.FOK1, e.FOK2);
        const bool answered = e.FOK2 == 1 || e.FOK2 == -1;
        if (pair == ExdReceiptPair::NoticeRefused) {
            log(" Подлинность не подтверждена Не ждать второго KVT");
            exd_.journal().mUpdate_EXDSent_Str(e.ID_SENT, e.SZDTMR.view(), exdSentStatus(pair),
                                               "", "", e.SZRESULTAT1.view(), "",
                                               e.SZFILE1.view(), "");
        } else if (pair == ExdReceiptPair::Accepted || pair == ExdReceiptPair::Rejected ||
                   (answerAlone && pair == ExdReceiptPair::AnswerAlone && answered)) {
            // Both receipts, or the regulator's alone: its outcome is recorded now, read as
            // though the notice had come.
            exd_.journal().mUpdate_EXDSent_Str(e.ID_SENT, e.SZDTMR.view(),
                                               exdSentStatus(exdReceiptPair(1, e.FOK2)),
                                               summary, e.SZRESULTAT2.view(), e.SZRESULTAT1.view(),
                                               e.SZFILE2.view(), e.SZFILE1.view(), e.SZDTMG.view());
        } else if (pair == ExdReceiptPair::NoticeOnly && noticeAlone) {
            // The office's notice alone is stored at once: the receipt may come after a restart.
            exd_.journal().mUpdate_EXDSent_KVT1(e.ID_SENT, e.SZDTMR.view(), e.SZRESULTAT1.view(),
                                                e.SZFILE1.view());
        } else {
            return Line::Skip;
        }
        if (run_.fPrint)
            e.FTOPRINT = 1;
        return Line::Recorded;
    }

    // The message of the line (SZBUFF1 under SZFILE1 from the archive SZFNTR): its copies, then
    // its registration. True when it was registered (ID_SENT set); otherwise the line shows why.
    bool message(QKVT& e, int32_t D, bool nameAccepted) {
        const std::string text(e.SZBUFF1.view());
        const std::string file(trimRight(e.SZFILE1.view()));
        const std::string from = " Сообщение из " + s_.who;
        bool ok = nameAccepted;
        if (!ok)
            log(" имя файла не принято: " + file);
        if (ok && !std::string_view(trimRight(s_.importTemplate)).empty()) {
            const std::string folder = exd_.mExpandTokens(s_.importTemplate, e.ID_LIST, 0, D);
            ok = write(join(folder, file + ".xml"), text, from + " записано для импорта в АБС: ",
                       from + " НЕ записано для импорта в АБС: ");
        }
        const std::string A = ok ? archiveFolder(e, D, trimRight(e.SZFNTR.view())) : std::string();
        if (ok && A.empty()) {
            log(" имя архива не принято: " + std::string(trimRight(e.SZFNTR.view())));
            ok = false;
        }
        if (ok)
            ok = write(A + file + ".xml", text,
                       from + " записано в архив: ", from + " НЕ записано в архив: ");
        if (ok && e.LORIGINBUFF1LEN != 0)
            ok = write(A + "Signed\\" + file + ".xml",
                       e.SZORIGINBUFF1.view().substr(0, std::size_t(e.LORIGINBUFF1LEN)),
                       " оригинал Сообщения с подписью записан в: ",
                       " оригинал Сообщения с подписью НЕ записан в: ");
        const std::string F = ok ? join(A, e.SZKVT4.view()) : std::string();
        if (ok && !F.empty() && !fs::exists(F)) {
            std::string err;
            ok = run_.copyReplacing(e.SZFN1.view(), F, err);
            log((ok ? " KVT скопировано в архив: " : " KVT НЕ скопировано в архив: ") + F + " из " +
                std::string(trimRight(e.SZFN1.view())));
        }
        if (!ok) {
            e.SZSTATUS = "Ошибка записи: сообщение не принято";
            ExdIntake::setAllStyles(e, 3);
            log(" сообщение не зарегистрировано, подтверждение не отправлено: " + file);
            return false;
        }
        const int32_t G = exd_.journal().mAdd_EXDGF_Short(e.SZFNTR.view(), D, s_.groupType);
        e.ID_SENT = exd_.journal().mAdd_EXDSent_Short(
            e.ID_LIST, int32_t(e.LCTRLSUM), G, e.SZRESULTAT1.view(), e.SZDTMF.view(),
            e.SZDTMO.view(), e.SZRNKO.view(), e.SZOKUD.view());
        if (e.ID_SENT == 0) {
            e.SZSTATUS = "Ошибка журнала: сообщение не зарегистрировано";
            ExdIntake::setAllStyles(e, 3);
            log(" сообщение не зарегистрировано в журнале: " + file);
            return false;
        }
        exd_.journal().mUpdate_EXDSent_DTMR(e.ID_SENT, e.SZDTMR.view(), e.SZKVT4.view());
        if (run_.fPrint)
            e.FTOPRINT = 1;
        tqKvtExtra none;
        exd_.journal().mSaveKVTFileInDB(e.ID_SENT, s_.journalKind, none, text, file);
        exd_.journal().mSaveKVTBinInDB(e.ID_SENT, s_.journalKind, text, file);
        transfer(e.SZKVT4.view(), e.SZFN1.view(), D, e, s_.transferText, true);
        return true;
    }

    // Keeps the notice (SZBUFF1) and the receipt (SZBUFF2) of a bank file's line: in the
    // receipt journal (their signed files as binaries), in the dated folder of its archive (the
    // signed files under "Signed"), in the import folder when asked, and its envelopes once in
    // the archive folder, queued for moving.
    void keepReceipts(QKVT& e, const ExdReceiptKeep& k) {
        int32_t D = intake::dateOf8(e.SZDTMO.view());
        if (D == 0)
            plain(k.undated);
        const std::string A = archiveFolder(e, D, trimRight(e.SZFNTR.view()));
        if (A.empty()) {
            log(" имя архива не принято: " + std::string(trimRight(e.SZFNTR.view())));
            return;
        }
        (void)fs::createFolders(A);
        exd_.SZSAVEDIR = A;
        plain("SaveKVT.szSaveDir = " + A);
        plain(k.reply + " - вход");
        const std::string c = std::string(trimRight(e.SZOKUD.view())).substr(0, 1);
        exd_.journal().mAdd_EXDGF_Short(e.SZAFN.view(), D, s_.groupType);
        const std::string importFolder =
            std::string_view(trimRight(s_.importTemplate)).empty()
                ? std::string()
                : exd_.mExpandTokens(s_.importTemplate, e.ID_LIST, 0, D);
        auto receipt = [&](int n, std::string_view name, std::string_view text,
                           std::string_view orig) {
            const std::string file(trimRight(name));
            if (text.empty()) {
                plain("---Отладка ---- " + k.head +
                      (n == 1 ? ": qKVT.szBuff1 пуст" : ": pqKVT.szBuff2 пуст"));
                return;
            }
            tqKvtExtra none;
            exd_.journal().mSaveKVTFileInDB(e.ID_SENT, n, none, text, file);
            if (!orig.empty())
                exd_.journal().mSaveKVTBinInDB(e.ID_SENT, n, orig, file);
            auto or_ = [](const std::string& v, const std::string& d) { return v.empty() ? d : v; };
            const std::string kind = k.head + " " + k.kinds[n - 1];
            const std::string head = or_(k.fileHead[n - 1], kind) + "(" + c + ")";
            const std::string imp = or_(k.importHead[n - 1], kind) + "(" + c + ")";
            const std::string signedAs = or_(k.signedKind[n - 1], k.kinds[n - 1]);
            if (!k.nameAccepted(file)) {
                plain(head + " имя файла не принято: " + file);
                return;
            }
            write(A + file + ".xml", text,
                  head + " записано в: ", head + " НЕ записано в: ", false);
            if (k.toImport[n - 1] && !importFolder.empty())
                write(join(importFolder, file + ".xml"), text,
                      imp + " записано для импорта в АБС: ",
                      imp + " НЕ записано для импорта в АБС: ", false);
            else if (n == 2 && k.toImport[1])
                plain("---Отладка ---- " + or_(k.importEmptyHead, k.head) + ": " + k.importSetting +
                      " пуст");
            else if (n == 2)
                plain("---Отладка ---- " + or_(k.copyOffHead, k.head) + ": " + k.copySetting +
                      " = 0");
            if (!orig.empty())
                write(A + "Signed\\" + file + ".xml", orig,
                      k.head + " оригинал с подписью " + signedAs + "(" + c + ") записан в: ",
                      k.head + " оригинал с подписью " + signedAs + "(" + c + ") НЕ записано в: ",
                      false);
        };
        auto envelope = [&](int n, std::string_view kvt, std::string_view source) {
            const std::string F = join(A, kvt);
            if (F.empty())
                return;
            if (!fs::exists(F)) {
                std::string err;
                const bool ok = run_.copyReplacing(source, F, err);
                plain(k.head + " KVT" + std::to_string(n) + "(" + c + (ok ? ") " : ") НЕ ") +
                      (n == 1 ? "скопировано" : "сохранено") + " в архив: " + F + " из " +
                      std::string(source));
            }
            transfer(kvt, source, D, e,
                     k.transferHead + std::to_string(n) + "(" + c + ") для переноса ", false);
        };
        receipt(1, e.SZFILE1.view(), e.SZBUFF1.view(),
                e.SZORIGINBUFF1.view().substr(0, std::size_t(std::max(0, e.LORIGINBUFF1LEN))));
        if (e.FEXISTKVT1 == 1)
            envelope(1, e.SZKVT4.view(), e.SZFN1.view());
        receipt(2, e.SZFILE2.view(), e.SZBUFF2.view(),
                e.SZORIGINBUFF2.view().substr(0, std::size_t(std::max(0, e.LORIGINBUFF2LEN))));
        if (e.FEXISTKVT2 == 1)
            envelope(2, e.SZKVT5.view(), e.SZFN2.view());
        if (run_.fPrint)
            e.FTOPRINT = 1;
        plain((k.exitReply.empty() ? k.reply : k.exitReply) + " - выход");
    }

private:
    ExdIntake& run_;
    cEXD& exd_;
    ExdHandOverSettings s_;
};

} // namespace tq
