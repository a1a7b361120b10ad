// Saving deal-passport answers of customs, the territorial office and the tax service: the
// journal, the copies for the core banking system, the currency-control program, the origin
// folder and the extra folders, then the receipts queued for the archive and zipped.
#include "exchange/core/exd.h"
#include "exchange/core/exd_crypto.h"
#include "exchange/core/exd_intake_text.h"
#include "exchange/core/exd_journal.h"
#include "exchange/engine/intake/exd_intake.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "regulators/customs/customs_intake_save.h"
#include "regulators/customs/customs_setting_keys.h"

namespace tq::modules::customs {

using namespace tq::intake;

namespace {

// The currency-control text cut right after its first "</KVIT>" + CR LF CR LF.
void kvitCut(QKVT& e) {
    // Without the marker the text stays as it is. Because e itself is changed, the later file
    // writes from SZBUFFFILE2 get the shortened text too, not only the journal.
    const std::string marker = "</KVIT>\r\n\r\n";
    const std::string t = e.SZBUFFFILE2.str();
    if (t.find(marker) != std::string::npos)
        e.SZBUFFFILE2 = cutAfter(t, marker);
}

} // namespace

// Takes one answer through the journal first and the folders second, so a refused overwrite or a
// failed file write still leaves the journal record in place. LTYPEREC picks the branch: 0 is the
// customs answer, 1 the territorial office's answer together with the tax service's, 2 the tax
// service's alone. The result is 0 on every path, so a caller cannot tell a refusal from success
// by it.
int SaveKVT_PS(ExdIntake& r, QKVT& e) {
    cEXD& exd = r.exd;
    if (e.LTYPEREC < 0 || e.LTYPEREC > 2)
        return 0;
    // The group is kept in r because SaveKVT_PS_KVT looks up its own extra folder with it. Type 0
    // uses group 1, types 1 and 2 share group 2.
    r.extGroup = e.LTYPEREC == 0 ? 1 : 2;
    const int32_t date = dateOf8(e.SZDTMO.view());
    tqKvtExtra none;
    const std::string file2(trimRight(e.SZFILE2.view()));
    // The name is appended to several folders below, so a name that is not plain ends the call
    // here, before anything reaches the journal or the disk.
    if (!file2.empty() && !fs::isPlainName(file2)) {
        exd.mLog("SaveKVT_PS: имя файла не принято: " + file2, 1);
        return 0;
    }
    if (e.LTYPEREC == 0 || e.LTYPEREC == 1) {
        exd.journal().mSaveKVTFileInDB(e.ID_SENT, 1, none, e.SZBUFF1.view(), e.SZKVT4.view());
        exd.journal().mSaveKVTFileInDB(e.ID_SENT, 2, none, e.SZBUFF2.view(), e.SZFILE2.view());
        // An answer without this text gets records 1 and 2 only. The cut has to come before the
        // journal call, so that record 7 and the files written later hold the same text.
        if (!e.SZBUFFFILE2.empty()) {
            kvitCut(e);
            exd.journal().mSaveKVTFileInDB(e.ID_SENT, 7, none, e.SZBUFFFILE2.view(),
                                           e.SZFILE2.view());
        }
    }
    std::string ext;
    // Slot 4 of the group is the extra folder for the answer itself; slot 5 is asked for later,
    // for the receipt. The path template is expanded with the answer's own date from SZDTMO, not
    // with the current day.
    const bool copy4 = r.extCopy(r.extGroup, 4, ext);
    const std::string extPath = copy4 ? exd.mExpandTokens(ext, 0, 0, date) : std::string();
    if (e.LTYPEREC == 0) {
        // With no source file named in SZFN2 the answer exists only as text, and each target below
        // is written from SZBUFFFILE2. Otherwise each target is a copy of that file.
        const bool fromMemory = e.SZFN2.empty();
        // The save path wins; the folder of SZFN3 is the fallback. The file name is later joined
        // on with no separator added, so a save path must already end in a backslash.
        const std::string org = !e.SZSAVEPATH.empty()
                                    ? e.SZSAVEPATH.str()
                                    : fs::folderOf(e.SZFN3.view(), fs::kBackslash);
        exd.mLog("SaveKVT_PS,  szPathOrg = " + org, 1);
        if (copy4) {
            const std::string target = extPath + file2;
            (void)fs::removeFile(target);
            if (fromMemory) {
                exd.mLog((r.writeText(target, e.SZBUFFFILE2.view())
                              ? "FTSExt_4: Ответ ФТС сохранен в: "
                              : "FTSExt_4: Ответ ФТС НЕ сохранен в: ") +
                             target,
                         1);
            } else {
                std::string err;
                if (!r.copyReplacing(e.SZFN2.view(), target, err)) {
                    exd.mLog("FTSExt_4: Ошибка копирования ответа ФТС: из " + e.SZFN2.str() +
                                 " в " + target + " " + err,
                             1);
                } else {
                    exd.mLog("FTSExt_4: Ответ ФТС скопирован: из " + e.SZFN2.str() + " в " + target,
                             1);
                    // Only this extra copy loses its signature: it is read back, stripped in
                    // memory and rewritten. The source file is not touched, so the copies made
                    // from it further down keep the signature. If reading or stripping does not
                    // succeed, the signed copy simply stays.
                    std::string data;
                    if (exd.PCCRYPTO && fs::readAll(target, data).ok() &&
                        exd.PCCRYPTO->mDelSignMem(data) == 0)
                        if (!fs::writeAtomic(target, data).ok())
                            exd.mLog("Подпись не снята, файл не перезаписан: " + target, 1);
                }
            }
        }
        // An empty setting switches off the copy for the banking system. The expanded setting is
        // used as a plain prefix of the file name, so it needs its own trailing backslash.
        if (!exd.moduleSettings.text(customs_keys::szCopyFTSTo).empty()) {
            const std::string target =
                exd.mExpandTokens(exd.moduleSettings.text(customs_keys::szCopyFTSTo), 0, 0, date) +
                file2;
            if (fromMemory) {
                exd.mLog((r.writeText(target, e.SZBUFFFILE2.view())
                              ? "Ответ ФТС сохранен для АБС в: "
                              : "Ответ ФТС НЕ сохранен для АБС: ") +
                             target,
                         1);
            } else {
                std::string err;
                if (r.copyReplacing(e.SZFN2.view(), target, err))
                    exd.mLog("ФТС отбойка скопирована для АБС. Исходный файл: " + e.SZFN2.str() +
                                 ". Файл-назначение: " + target,
                             1);
                else
                    exd.mLog("ФТС отбойка НЕ скопирована для АБС: " + err + " Исходный файл: " +
                                 e.SZFN2.str() + ". Файл-назначение: " + target,
                             1);
            }
        }
        // The origin folder comes last because this step may delete SZFN2, which the two copies
        // above read from.
        const std::string target = org + file2;
        (void)fs::createFolders(fs::folderOf(target));
        // If the overwrite is declined, nothing is written and the source file stays where it was.
        if (r.askOverwrite(target)) {
            if (fromMemory) {
                exd.mLog((r.writeText(target, e.SZBUFFFILE2.view()) ? "Ответ ФТС сохранен в: "
                                                                    : "Ответ ФТС НЕ сохранен в: ") +
                             target,
                         1);
            } else {
                std::string err;
                // A failed copy is shown to the user in a message, unlike the failures above,
                // which only go to the log. The source is then kept; it is removed only after a
                // copy that succeeded.
                if (!r.copyReplacing(e.SZFN2.view(), target, err)) {
                    message("", "Ошибка копирования: " + err + "|" + e.SZFN2.str() + "|" + target);
                } else {
                    exd.mLog("ФТС счета ответ " + e.SZFN2.str() + " перемещен в " + target, 1);
                    (void)fs::removeFile(e.SZFN2.view());
                }
            }
        }
    } else if (e.LTYPEREC == 1) {
        // There is no fallback folder for this type: SZSAVEPATH is used as given.
        const std::string org = e.SZSAVEPATH.str();
        exd.mLog("SaveKVT_PS,  szPathOrg = " + org, 1);
        if (copy4) {
            const std::string target = extPath + file2;
            exd.mLog((r.writeText(target, e.SZBUFFFILE2.view())
                          ? "FTSExt_4: Ответ ФНС сохранен в: "
                          : "FTSExt_4: Ответ ФНС НЕ сохранен в: ") +
                         target,
                     1);
        }
        // SZBUFF1 is the territorial office's part and goes under the name in SZKVT4, while the
        // tax service's part in SZBUFFFILE2 goes under file2. The same pair is written again for
        // the main folder below.
        if (!e.SZSAVEDIRUV.empty() && fs::isPlainName(trimRight(e.SZKVT4.view()))) {
            const std::string target = e.SZSAVEDIRUV.str() + e.SZKVT4.str();
            // A file already there is kept, with neither a question nor a log line.
            if (!fs::exists(target))
                exd.mLog((r.writeText(target, e.SZBUFF1.view())
                              ? "Ответ ТУ на ПС(5,6) сохранен для ПО ВК в: "
                              : "Ответ ТУ на ПС(5,6) НЕ сохранен для ПО ВК: ") +
                             target,
                         1);
        }
        if (!e.SZSAVEDIRKVT.empty()) {
            const std::string target = e.SZSAVEDIRKVT.str() + file2;
            exd.mLog((r.writeText(target, e.SZBUFFFILE2.view())
                          ? "Ответ ФНС сохранен для ПО ВК в: "
                          : "Ответ ФНС НЕ сохранен для ПО ВК: ") +
                         target,
                     1);
        }
        if (fs::isPlainName(trimRight(e.SZKVT4.view()))) {
            const std::string target = org + e.SZKVT4.str();
            // As in the currency-control folder, the first saved copy stays. Only the tax
            // service's file below asks about overwriting.
            if (!fs::exists(target))
                exd.mLog((r.writeText(target, e.SZBUFF1.view())
                              ? "Ответ ТУ на ПС(5,6) сохранен в: "
                              : "Ответ ТУ на ПС(5,6) НЕ сохранен в: ") +
                             target,
                         1);
        }
        const std::string target = org + file2;
        if (r.askOverwrite(target, "2. Файл уже существует:|"))
            exd.mLog((r.writeText(target, e.SZBUFFFILE2.view())
                          ? "Ответ ФНС(5,6) сохранен в: "
                          : "Ответ ФНС(5,6) НЕ сохранен в: ") +
                         target,
                     1);
    } else {
        // This type uses the short journal records, 13 for SZBUFF2 and 12 for the file text, and
        // does not pass through kvitCut.
        exd.journal().mSaveKVTFileInDB_Short(e.ID_SENT, 13, e.SZBUFF2.view(), e.SZFILE2.view());
        if (!e.SZBUFFFILE2.empty())
            exd.journal().mSaveKVTFileInDB_Short(e.ID_SENT, 12, e.SZBUFFFILE2.view(),
                                                 e.SZFILE2.view());
        // The sent record's string is read before it is updated, since its first two fields must
        // survive. With fields A and B and SZKVT5 equal to k.xml, the new string is A|B|k.xml||.
        std::string str, p1, p2;
        exd.journal().mGet_EXDSent_Str(e.ID_SENT, str);
        exd.mSplitSentStr(str, &p1, &p2, nullptr, nullptr);
        exd.journal().mUpdate_EXDSent_KVT3(e.ID_SENT, e.SZFILE2.view(),
                                           p1 + "|" + p2 + "|" + e.SZKVT5.str() + "||");
        if (copy4) {
            const std::string target = extPath + file2;
            exd.mLog((r.writeText(target, e.SZBUFFFILE2.view())
                          ? "FTSExt_4: Ответ ФНС на ПС сохранен в: "
                          : "FTSExt_4: Ответ ФНС на ПС НЕ сохранен в: ") +
                         target,
                     1);
        }
        // Unlike the extra copy above, this one is skipped when the answer has no text.
        if (!e.SZSAVEDIRKVT.empty() && !e.SZBUFFFILE2.empty()) {
            const std::string target = e.SZSAVEDIRKVT.str() + file2;
            exd.mLog((r.writeText(target, e.SZBUFFFILE2.view())
                          ? "Ответ ФНС на ПС сохранен для ПО ВК в: "
                          : "Ответ ФНС на ПС НЕ сохранен для ПО ВК: ") +
                         target,
                     1);
        }
        const std::string target = e.SZSAVEPATH.str() + file2;
        if (r.askOverwrite(target))
            exd.mLog((r.writeText(target, e.SZBUFFFILE2.view())
                          ? "Ответ ФНС на ПС сохранен в: "
                          : "Ответ ФНС на ПС НЕ сохранен в: ") +
                         target,
                     1);
    }
    // Reached by all three types, also when the user declined an overwrite or a write failed.
    return SaveKVT_PS_KVT(r, e);
}

// Handles the receipt files named in SZKVT4 and SZKVT5, each on its own: a name that is empty or
// not plain drops that file from every step below. r.extGroup must already be set for this answer.
int SaveKVT_PS_KVT(ExdIntake& r, QKVT& e) {
    cEXD& exd = r.exd;
    const int32_t date = dateOf8(e.SZDTMO.view());
    const std::string kvt4(trimRight(e.SZKVT4.view())), kvt5(trimRight(e.SZKVT5.view()));
    const bool ok4 = !kvt4.empty() && fs::isPlainName(kvt4);
    const bool ok5 = !kvt5.empty() && fs::isPlainName(kvt5);
    std::string ext;
    // Only the first receipt has an extra folder. Code 2 queues a copy and code 1 a move; the copy
    // is queued ahead of the move of the same source file.
    if (ok4 && r.extCopy(r.extGroup, 5, ext)) {
        const std::string target = exd.mExpandTokens(ext, 0, 0, date) + kvt4;
        if (r.queueTransfer(kvt4, 2, e.SZKVT4_FULL.view(), target))
            exd.mLog("FTSExt_5: файл(1) для копирования " + e.SZKVT4_FULL.str() + " в " + target,
                     1);
    }
    const std::string dir = exd.SZSAVEDIR.str();
    // Without a save folder the moves, the list of zipped receipts and the zip are all skipped. A
    // copy queued above stays queued.
    if (dir.empty()) {
        exd.mLog("SaveKVT_PS_KVT: не задана папка сохранения", 1);
        return 0;
    }
    if (ok4 && r.queueTransfer(kvt4, 1, e.SZKVT4_FULL.view(), dir + kvt4))
        exd.mLog("SaveKVT_PS_KVT файл(1) для переноса " + e.SZKVT4_FULL.str() + " в " + dir + kvt4,
                 1);
    if (ok5 && r.queueTransfer(kvt5, 1, e.SZKVT5_FULL.view(), dir + kvt5))
        exd.mLog("SaveKVT_PS_KVT файл(2) для переноса " + e.SZKVT5_FULL.str() + " в " + dir + kvt5,
                 1);
    // Adds a receipt to qZipped once per pair of SZFNTR and name, so saving the same answer again
    // makes no second entry.
    auto note = [&](const std::string& name) {
        for (const tqZippedKvt& z : r.qZipped)
            if (z.SZFNTR.view() == e.SZFNTR.view() && z.SZKVT.view() == name)
                return;
        tqZippedKvt z;
        z.SZFNTR = e.SZFNTR.view();
        z.SZKVT = name;
        r.qZipped.add(z);
    };
    if (ok4)
        note(kvt4);
    if (ok5)
        note(kvt5);
    // The flag skips only the zip itself; the moves and the qZipped entries are already made by
    // now.
    if (exd.FSKIPZIPKVT)
        return 0;
    const std::string zip = r.monthlyZip("KVT_FTS_", e.SZDTMO.view());
    exd.mLog("szZipFile = " + zip, 1);
    const std::string tr(trimRight(e.SZFNTR.view()));
    // Groups the receipts inside the zip by their transport file: T1.arj and r.xml give
    // T1.arj\r.xml. If the transport name is empty or not plain, the receipt goes in under its
    // bare name.
    auto member = [&](const std::string& n) {
        return tr.empty() || !fs::isPlainName(tr) ? n : tr + "\\" + n;
    };
    // Each pair is the name inside the zip and the full path on disk. The original paths are
    // given, not those in dir, because the moves above have only been queued.
    std::vector<std::pair<std::string, std::string>> files;
    if (ok4)
        files.emplace_back(member(kvt4), e.SZKVT4_FULL.str());
    if (ok5)
        files.emplace_back(member(kvt5), e.SZKVT5_FULL.str());
    r.zipFiles(zip, files);
    return 0;
}

} // namespace tq::modules::customs
