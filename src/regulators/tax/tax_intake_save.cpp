// Saving tax-service 365-P traffic: a first message of the tax service gets its sent record
// and group file, is stored, copied for the core banking system and into the dated archive
// (with the signed file as received) and may be answered with a PB1 confirmation; a reply to
// the bank's own message is filed into the 365-P archive folder.
#include "regulators/tax/tax_intake_save.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_intake_text.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_module.h"
#include "exchange/engine/intake/exd_intake.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "regulators/tax/tax_setting_keys.h"

#include <cstdio>

namespace tq::modules::tax {

using namespace tq::intake;

namespace {

// The text copy of a message: in the OEM code page. The core banking system reads at most
// 15,999 characters of it; a longer text is not cut silently but logged.
std::string copyText(cEXD& exd, std::string_view text, std::string_view name) {
    // The cut comes before the conversion. Both code pages use one byte per character, so the
    // limit holds for the converted text too.
    std::string t(text.substr(0, std::min<std::size_t>(text.size(), 15999)));
    if (text.size() > 15999)
        exd.mLog("365П - текст " + std::string(name) + " длиннее 15999 символов (" +
                     std::to_string(text.size()) + "), в копии первые 15999",
                 1);
    return cp1251ToCp866(t);
}

// The names come with the received data and become parts of paths, so each is tested before a file
// is written or copied under it. A refused name is logged, and the caller leaves that file out.
bool plainName(cEXD& exd, std::string_view name) {
    if (fs::isPlainName(trimRight(name)))
        return true;
    exd.mLog("365П - имя файла не принято: " + std::string(name), 1);
    return false;
}

} // namespace

// Registers the message in the journal first and writes files afterwards, as the later steps need
// the number of the sent record. Failed writes are logged and do not stop the steps that follow.
int RunOver_365p_First(ExdIntake& r, QKVT& e) {
    cEXD& exd = r.exd;
    const int32_t date = dateOf8(e.SZDTMO.view());
    const std::string log = "365П - ";
    // The group file's record comes first because the sent record stores its number.
    int32_t gf = exd.journal().mAdd_EXDGF_Short(e.SZFNTR.view(), date, 6);
    e.ID_SENT = exd.journal().mAdd_EXDSent_Short(e.ID_LIST, int32_t(e.LCTRLSUM), gf,
                                                 e.SZRESULTAT1.view(), e.SZDTMF.view(),
                                                 e.SZDTMO.view(), e.SZRNKO.view(), e.SZOKUD.view());
    // Without a sent record there is nothing to attach the texts to, so no file is written either.
    if (e.ID_SENT == 0)
        return 0;
    exd.journal().mUpdate_EXDSent_DTMR(e.ID_SENT, e.SZDTMR.view(), e.SZKVT4.view());
    if (r.fPrint)
        e.FTOPRINT = 1;
    tqKvtExtra none;
    // The journal gets the full text under kind 6; the limit of 15999 characters applies to the
    // file copies made further down.
    exd.journal().mSaveKVTFileInDB(e.ID_SENT, 6, none, e.SZBUFF1.view(), e.SZFILE1.view());
    const std::string_view signedFile =
        e.SZORIGINBUFF1.view().substr(0, std::size_t(std::max(0, e.LORIGINBUFF1LEN)));
    if (!signedFile.empty())
        exd.journal().mSaveKVTBinInDB(e.ID_SENT, 6, signedFile, e.SZFILE1.view());
    // The message is already in the journal here. A refused name ends the work before the copies,
    // the confirmation and the mail step.
    if (!plainName(exd, e.SZFILE1.view()))
        return 0;
    const std::string text = copyText(exd, e.SZBUFF1.view(), e.SZFILE1.view());
    // An empty setting switches the import copy off. Otherwise its tokens are expanded with the
    // form and the message's date, and the name gets ".txt" added: "ABC" is written as "ABC.txt".
    if (!exd.moduleSettings.text(tax_keys::szCopyFNS365PTo).empty()) {
        std::string path =
            fs::withBackslash(exd.mExpandTokens(exd.moduleSettings.text(tax_keys::szCopyFNS365PTo),
                                                e.ID_LIST, 0, date)) +
            e.SZFILE1.str() + ".txt";
        exd.mLog(log +
                     (r.writeText(path, text)
                          ? " Сообщение из ФНС записано для импорта в АБС: "
                          : " Сообщение из ФНС НЕ записано для импорта в АБС: ") +
                     path,
                 1);
    }
    // The archive folder depends on the message's own date and on the transport file's name, not
    // on the day of the run.
    const std::string arc = exd.mExpandTokens(
        ExdIntake::datedFolder(exd.moduleSettings.text(tax_keys::szFNS_365p_SavePath), date,
                               e.SZFNTR.view()),
        e.ID_LIST, 0, date);
    std::string path = arc + e.SZFILE1.str() + ".txt";
    exd.mLog(log +
                 (r.writeText(path, text) ? " Сообщение из ФНС записано в архив: "
                                          : " Сообщение из ФНС НЕ записано в архив: ") +
                 path,
             1);
    // The signed original is written byte for byte, neither cut nor converted, since a change of
    // its bytes would spoil the signature. It has the same name as the text copy, so the "Signed"
    // subfolder keeps the two apart.
    if (!signedFile.empty()) {
        path = arc + "Signed\\" + e.SZFILE1.str() + ".txt";
        exd.mLog(log +
                     (r.writeText(path, signedFile)
                          ? " оригинал Сообщения с подписью записан в: "
                          : " оригинал Сообщения с подписью НЕ записан в: ") +
                     path,
                 1);
    }
    if (!e.SZKVT4.empty() && plainName(exd, e.SZKVT4.view())) {
        const std::string target = arc + e.SZKVT4.str();
        // A file already in the archive is kept as it is, which matters when several messages came
        // in the same transport file.
        if (!fs::exists(target)) {
            std::string err;
            bool ok = r.copyReplacing(e.SZFN1.view(), target, err);
            exd.mLog(log + (ok ? " KVT скопировано в архив: " : " KVT НЕ скопировано в архив: ") +
                         target + " из " + e.SZFN1.str(),
                     1);
        }
        // The transfer folder is created before the file is queued for it. Queueing does not
        // depend on the archive copy above: it is tried even when that copy existed already or
        // failed.
        const std::string f = exd.mExpandTokens(exd.SZMASKSAVEDIR.view(), e.ID_LIST, 0, date);
        (void)fs::createFolders(f);
        if (r.queueTransfer(e.SZKVT4.view(), 1, e.SZFN1.view(), f + e.SZKVT4.str()))
            exd.mLog(log + " RunOver_365p_First файл(1) для переноса " + e.SZFN1.str() + " в " + f +
                         e.SZKVT4.str(),
                     1);
    }
    // The confirmation is optional. Its folder comes from the setting or, if that is blank, from
    // the journal's entry for form type 15; if both are blank, no confirmation is written.
    if (exd.moduleSettings.number(tax_keys::fGenPB1)) {
        std::string folder = exd.moduleSettings.text(tax_keys::szGenPB1_Path);
        if (trimRight(folder).empty()) {
            int32_t id = 0;
            // Zeroed, so that a lookup that writes nothing leaves an empty folder name.
            char fn[256] = {};
            exd.journal().mGetFormFN_ByType(15, id, fn, sizeof fn);
            folder = fn;
        }
        if (!trimRight(folder).empty()) {
            folder = fs::withBackslash(exd.mExpandTokens(folder, e.ID_LIST, 0, date));
            const std::string name = "PB1_" + e.SZFILE1.str() + ".txt";
            const std::string target = folder + name;
            // A confirmation written earlier is not replaced, so it keeps its first date and time.
            if (plainName(exd, name) && !fs::exists(target)) {
                DateTime now = localNow();
                const std::string day = tq::dateText(now.date, "@d10-", true);
                const std::string tm = tq::dateText(now.time, "@t04", true);
                // For a message file "ABC" the target is "PB1_ABC.txt" and the text starts with
                // "ABC###", followed by the lines with 10, the date and the time, each closed by
                // "@@@", and the end line "===".
                const std::string pb1 =
                    e.SZFILE1.str() + "###\r\n10@@@\r\n" + day + "@@@\r\n" + tm + "@@@\r\n===\r\n";
                exd.mLog(log +
                             (r.writeText(target, cp1251ToCp866(pb1))
                                  ? " Записано пол. подтверждение PB1: "
                                  : " НЕ записано пол. подтверждение PB1: ") +
                             target,
                         1);
            }
        }
    }
    // This step belongs to whichever module has registered a handler for it. When there is none,
    // the call goes to the common routine for unprovided handlers.
    if (ExdIntakeHandler* h = exd.modules().intakeStepHandler(IntakeStep::Mail365P))
        h->mIntakeStep(IntakeStep::Mail365P, &e, 0);
    else
        ExdModules::unprovidedHandler(exd, "mAdd_365P_First", "311P");
    return 0;
}

// Files both parts of a reply, the notice in slot 1 and the receipt in slot 2. The lambda file()
// stores a text with its signed original, and receipt() stores the transport file that brought it.
int SaveKVT_FNS_365p_Reply(ExdIntake& r, QKVT& e) {
    cEXD& exd = r.exd;
    exd.mLog("SaveKVT_FNS_365p_Reply - вход", 1);
    const int32_t date = dateOf8(e.SZDTMO.view());
    // Used only in the log lines, to tell the kinds of reply apart.
    const std::string c = chars(e.SZOKUD.view(), 1, 1);
    exd.journal().mAdd_EXDGF_Short(e.SZAFN.view(), date, 6);
    const std::string dir = exd.SZSAVEDIR.str();
    const std::string f = exd.mExpandTokens(exd.SZMASKSAVEDIR.view(), e.ID_LIST, 0, date);
    // Here n is both the buffer's number and the kind under which the journal stores the text. The
    // order is journal, archive, import copy, signed original.
    auto file = [&](int n, std::string_view name, std::string_view body, std::string_view orig,
                    const char* kind, int32_t copyFlag) {
        // An empty text ends the call, so a signed original without a text is not stored. This is
        // the usual case when only one of the two receipts has come.
        if (body.empty()) {
            exd.mLog(std::string("---Отладка ---- ФНС 365П: qKVT.szBuff") + std::to_string(n) +
                         " пуст",
                     1);
            return;
        }
        tqKvtExtra none;
        exd.journal().mSaveKVTFileInDB(e.ID_SENT, n, none, body, name);
        if (!plainName(exd, name))
            return;
        const std::string text = copyText(exd, body, name);
        const std::string head = std::string("ФНС 365П ") + kind + "(" + c + ") ";
        std::string path = dir + std::string(name) + ".txt";
        exd.mLog(head + (r.writeText(path, text) ? "записано в: " : "НЕ записано в: ") + path, 1);
        // The import copy needs both the flag of this slot and a target folder. For slot 2 the log
        // tells which of the two was lacking.
        if (copyFlag && !exd.moduleSettings.text(tax_keys::szCopyFNS365PTo).empty()) {
            path = fs::withBackslash(exd.mExpandTokens(
                       exd.moduleSettings.text(tax_keys::szCopyFNS365PTo), e.ID_LIST, 0, date)) +
                   std::string(name) + ".txt";
            exd.mLog(head +
                         (r.writeText(path, text) ? "записано для импорта в АБС: "
                                                  : "НЕ записано для импорта в АБС: ") +
                         path,
                     1);
        } else if (n == 2 && copyFlag) {
            exd.mLog("---Отладка ---- ФНС 365П: szCopyFNS365PTo пуст", 1);
        } else if (n == 2) {
            exd.mLog("---Отладка ---- ФНС 365П: fCopyKWTtoABS = 0", 1);
        }
        if (!orig.empty()) {
            exd.journal().mSaveKVTBinInDB(e.ID_SENT, n, orig, name);
            path = dir + "Signed\\" + std::string(name) + ".txt";
            exd.mLog(std::string("ФНС 365П оригинал с подписью ") + kind + "(" + c + ") " +
                         (r.writeText(path, orig) ? "записан в: " : "НЕ записано в: ") + path,
                     1);
        }
    };
    // An empty name means that no transport file came for this slot, and the call does nothing.
    auto receipt = [&](int n, std::string_view kvt, std::string_view source) {
        if (kvt.empty() || !plainName(exd, kvt))
            return;
        const std::string target = dir + std::string(kvt);
        const std::string head = "ФНС 365П KVT" + std::to_string(n) + "(" + c + ") ";
        // As with first messages, an archived file is not overwritten, while the transfer below is
        // queued in either case.
        if (!fs::exists(target)) {
            std::string err;
            bool ok = r.copyReplacing(source, target, err);
            if (n == 1)
                exd.mLog(head + (ok ? "скопировано в архив: " : "НЕ скопировано в архив: ") +
                             target + " из " + std::string(source),
                         1);
            else
                exd.mLog("ФНС 365П KVT2(" + c + (ok ? ") " : ") НЕ ") +
                             "сохранено в архив: " + target + " из " + std::string(source),
                         1);
        }
        (void)fs::createFolders(f);
        if (r.queueTransfer(kvt, 1, source, f + std::string(kvt)))
            exd.mLog("SaveKVT 365p KVT" + std::to_string(n) + "(" + c + ") для переноса " +
                         std::string(source) + " в " + f + std::string(kvt),
                     1);
    };
    file(1, e.SZFILE1.view(), e.SZBUFF1.view(),
         e.SZORIGINBUFF1.view().substr(0, std::size_t(std::max(0, e.LORIGINBUFF1LEN))), "IZVTUB",
         exd.moduleSettings.number(tax_keys::fCopyIZVtoABS));
    // Slot 1 needs the mark that its receipt really arrived; slot 2 relies on the test for an
    // empty name inside receipt().
    if (e.FEXISTKVT1 == 1)
        receipt(1, e.SZKVT4.view(), e.SZFN1.view());
    file(2, e.SZFILE2.view(), e.SZBUFF2.view(),
         e.SZORIGINBUFF2.view().substr(0, std::size_t(std::max(0, e.LORIGINBUFF2LEN))), "KWTFCB",
         exd.moduleSettings.number(tax_keys::fCopyKWTtoABS));
    receipt(2, e.SZKVT5.view(), e.SZFN2.view());
    if (r.fPrint)
        e.FTOPRINT = 1;
    exd.mLog("SaveKVT_FNS_365p_Reply - выход", 1);
    return 0;
}

} // namespace tq::modules::tax
