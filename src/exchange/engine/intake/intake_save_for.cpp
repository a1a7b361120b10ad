// Saving reserve-requirement (FOR) receipts: the listed files go into the FOR form's dated
// folder, the texts into the journal, the received archive into the monthly zip and the
// archive folder; a FOR archive nested in another one may first get its own sent record.
#include "exchange/core/exd.h"
#include "exchange/core/exd_intake_rows.h"
#include "exchange/core/exd_intake_text.h"
#include "exchange/core/exd_journal.h"
#include "exchange/engine/intake/exd_intake.h"
#include "formats/zip/bszip.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

namespace tq {

using namespace intake;

namespace {

// Received documents are opened only when their type is one the desktop may show and the
// operator agrees.
void offerToOpen(cEXD& exd, const std::string& path) {
    if (!cBSZIP::isDocumentType(path)) {
        exd.mLog("ФОР - файл не открыт (тип не разрешен): " + path, 1);
        return;
    }
    if (askYesNo("ФОР", "Открыть файл|" + path + "?", BtnNo))
        ui().shellOpen(path);
}

// A FOR receipt the save could not finish: what failed in words, the check after
// "Подробности:".
void forBox(std::string_view caption, std::string_view what, const std::string& details) {
    message(caption, std::string(what) + "||Подробности: " + details, Icon::Error);
}

// Builds one path step for a zip member out of a received value. Separators are replaced before
// the dot check, so "../x" turns into ".._x" and a bare ".." into "_"; the value can't add or
// climb a folder level. An empty value stays empty.
std::string forMemberPart(std::string_view s) {
    std::string out(trimRight(s));
    for (char& c : out)
        if (c == '\\' || c == '/' || c == ':')
            c = '_';
    return out == ".." || out == "." ? "_" : out;
}

} // namespace

// Relies on SaveKVT having run first: it fills L, whose szFN gives the base folder here, and sets
// exd.SZSAVEDIR to the archive folder. A single file that can't be copied is logged and passed
// over. The result is -1 only when the zip took nothing while the received archive is still on the
// disk.
int ExdIntake::SaveKVT_FOR(QKVT& e) {
    std::string base(trimRight(L.szFN.view()));
    base = fs::withoutSeparators(base);
    const std::string folder = base + "\\" + e.SZDTMO.str() + "\\";
    (void)fs::createFolders(folder);
    exd.mLog("ФОР - перенос в " + folder, 1);
    if (!e.SZFN3.empty()) {
        const std::string target = folder + std::string(trimRight(e.SZFILE3.view()));
        std::string err;
        // The name is checked first, so a name with folder steps in it never reaches the copy. The
        // archive is copied, not moved, because the zip and the final move below still read it at
        // its received path.
        if (!fs::isPlainName(trimRight(e.SZFILE3.view())) ||
            !copyReplacing(e.SZFN3.view(), target, err))
            exd.mLog(err + " Ошибка копирования " + e.SZFN3.str() + " в " + folder, 1);
        else
            exd.mLog("Файл " + e.SZFN3.str() + " скопирован в " + folder, 1);
    }
    // Lowered here and compared with a lowered name below, so letter case doesn't matter. With
    // SZBANKREGN "1234" the file looked for is "sr_1234.rtf".
    const std::string report = lower1251(("sr_" + exd.SZBANKREGN.str() + ".rtf").substr(0, 30));
    for (QAR& a : lists.qAr) {
        if (a.ID_SENT != e.ID_SENT)
            continue;
        exd.mLog("ФОР - найдена запись qAr", 1);
        // The size is tested before the cast: a negative one would turn into a huge unsigned
        // length. The text is passed with its length, so it needs no terminating zero.
        if (a.PTR && a.LSIZE > 0) {
            tqKvtExtra none;
            exd.journal().mSaveKVTFileInDB(e.ID_SENT, 2, none,
                                           std::string_view(a.PTR, std::size_t(a.LSIZE)),
                                           e.SZFILE3.view());
        }
        if (Queue<tqForRow>* rows = rowsOf<tqForRow>(a.PQFOR_LIST)) {
            for (const tqForRow& r : *rows) {
                // The sign of the level is ignored: 2 and -2 are both taken, 1 or 3 is skipped.
                const int32_t level = r.LEVEL < 0 ? -r.LEVEL : r.LEVEL;
                const std::string name(trimRight(r.SZFN.view()));
                if (level != 2)
                    continue;
                if (r.SZFN_FULL.empty() && r.data.empty()) {
                    // A file that did not decrypt or whose signature was not trusted.
                    exd.mLog("ФОР - файл не принят: " + name, 1);
                    continue;
                }
                // The name comes from the received archive and is about to be joined to the
                // folder, so only a plain file name may pass.
                if (!fs::isPlainName(name)) {
                    exd.mLog("ФОР - имя файла не принято: " + name, 1);
                    continue;
                }
                const std::string target = folder + name;
                std::string err;
                // A row with a file on the disk uses that file, even if it also holds data. The
                // file is removed only after its copy succeeded; a failed copy leaves it in place.
                if (!r.SZFN_FULL.empty()) {
                    if (!copyReplacing(r.SZFN_FULL.view(), target, err)) {
                        exd.mLog(err + " Ошибка копирования " + r.SZFN_FULL.str() + " в " + folder,
                                 1);
                        continue;
                    }
                    (void)fs::removeFile(r.SZFN_FULL.view());
                    exd.mLog("Файл " + r.SZFN_FULL.str() + " перенесен в " + folder, 1);
                } else {
                    // A member held in memory is written from there.
                    if (!writeText(target, r.data)) {
                        exd.mLog(" Ошибка сохранения " + target, 1);
                        continue;
                    }
                    exd.mLog("Файл " + name + " перенесен в " + folder, 1);
                }
                if (lower1251(name) == report)
                    offerToOpen(exd, target);
            }
        }
        // Only the first entry of this sent record is used.
        break;
    }
    tqKvtExtra none;
    exd.journal().mSaveKVTFileInDB(e.ID_SENT, 1, none, e.SZBUFF1.view(), e.SZFILE1.view());
    exd.journal().mSaveKVTFileInDB(e.ID_SENT, 2, none, e.SZBUFF2.view(), e.SZFILE2.view());
    const std::string dir = exd.SZSAVEDIR.str();
    // Without an archive folder the save ends here, with the form folder and the journal already
    // written but no zip and no move.
    if (dir.empty())
        return 0;
    if (!exd.FSKIPZIPKVT && !e.SZFILE3.empty()) {
        const std::string zip = monthlyZip("KVT_", e.SZDTMO.view());
        // With SZOKUD "135", SZDTMO "20240131" and the file "a.arj" the member is
        // "135\20240131\a.arj"; if either of the first two is empty, it is just "a.arj".
        const std::string member = e.SZOKUD.empty() || e.SZDTMO.empty()
                                       ? forMemberPart(e.SZFILE3.view())
                                       : forMemberPart(e.SZOKUD.view()) + "\\" +
                                             forMemberPart(e.SZDTMO.view()) + "\\" +
                                             forMemberPart(e.SZFILE3.view());
        // Zipping has to come before the move, since it reads the archive at SZFN3. The count is
        // also 0 when that file is gone, which is why its existence is checked before the save is
        // failed.
        int n = zipFiles(zip, {{member, e.SZFN3.str()}});
        exd.mLog("ZIP Файл " + zip + " " + (n > 0 ? "1" : "0"), 1);
        // Not in the month's zip: the receipt stays where it came, for the next pass.
        if (n == 0 && fs::exists(e.SZFN3.view())) {
            entryFailed(e);
            return -1;
        }
    }
    if (!e.SZFILE3.empty() && fs::isPlainName(trimRight(e.SZFILE3.view()))) {
        // The folder and the name are joined as they are, so SZSAVEDIR has to end with a
        // backslash.
        const std::string target = dir + e.SZFILE3.str();
        (void)fs::createFolders(fs::folderOf(target));
        if (!fs::rename(e.SZFN3.view(), target, false).ok())
            forBox("Квитанция не перемещена", "Файл квитанции не перемещен в архив.",
                   "(FOR) Error move file:|From " + e.SZFN3.str() + "|To " + target);
    }
    return 0;
}

// Saves a receipt whose files were unpacked from an archive inside another one. It needs the entry
// in qAr, that entry's row list and a sent record; if one is missing, a box says which and the
// result is 0 before any file is copied or moved.
int ExdIntake::SaveKVT_FOR_ARJInternal(QKVT& e) {
    if (e.ID_QAR == 0) {
        forBox("Квитанция ФОР не сохранена", "Принятый архив квитанции не указан.",
               "Ссылки на qAR нет");
        return 0;
    }
    // ID_QAR is a position in the queue, with 0 for none, not the sent record's number that
    // SaveKVT_FOR searches by.
    QAR* a = lists.qAr.get(std::size_t(e.ID_QAR));
    if (!a) {
        forBox("Квитанция ФОР не сохранена", "Принятый архив квитанции не найден.",
               "Error get(qAR, qKVT.ID_qAR)");
        return 0;
    }
    Queue<tqForRow>* rows = rowsOf<tqForRow>(a->PQFOR_LIST);
    if (!rows) {
        forBox("Квитанция ФОР не сохранена", "Список файлов принятого архива не составлен.",
               "SaveKVT_FOR_ARJInternal Указатель не задан pqFOR_List");
        return 0;
    }
    // A receipt without its own sent record gets one modelled on the record ID_SENT_2 points to.
    // The new number is kept in e, and the journal texts below are filed under it.
    if (e.ID_SENT == 0) {
        Queue<ZN_EXDSent> q;
        exd.journal().mFill_qSent_ByID(e.ID_SENT_2, q);
        if (!q.empty()) {
            ZN_EXDSent s = q[1];
            // The copy still carries the number of the record it was read from; it is cleared
            // because this is to be added as a new one.
            s.ID = 0;
            s.ID_List = e.ID_LIST;
            s.szKVT2_FN = e.SZFILE2.view();
            s.szKVT3_FN = e.SZFILE2.view();
            s.DTMG = e.SZDTMG.view();
            s.szTIED2 = e.SZRESULTAT2.view().substr(0, 120);
            // The same account name is cut to two lengths: one of 100 characters keeps 80 here and
            // 63 in szSentBy.
            s.szSignBy = e.SZACCNAME.view().substr(0, 80);
            s.szSentBy = e.SZACCNAME.view().substr(0, 63);
            s.lStatus = 2;
            e.ID_SENT = exd.journal().mAdd_EXDSent_Rec(s);
        }
        // The texts are stored only on this path; a receipt that came with its own ID_SENT skips
        // both calls.
        if (e.ID_SENT != 0) {
            tqKvtExtra none;
            exd.journal().mSaveKVTFileInDB(e.ID_SENT, 1, none, e.SZBUFF1.view(), e.SZFILE1.view());
            exd.journal().mSaveKVTFileInDB(e.ID_SENT, 2, none, e.SZBUFF2.view(), e.SZFILE2.view());
        }
    }
    // Still 0 when ID_SENT_2 led to no record or adding the new one gave no number.
    if (e.ID_SENT == 0) {
        forBox("Квитанция ФОР не сохранена", "Отправленный документ квитанции не найден.",
               "qKVT.ID_Sent = 0");
        return 0;
    }
    const std::string P = fs::withBackslash(e.SZSAVEPATH.view());
    (void)fs::createFolders(P);
    const std::string file2(trimRight(e.SZFILE2.view()));
    // Checked once for all later uses: the same name goes into the receipt folder, the zip member
    // and the archive folder.
    if (!fs::isPlainName(file2)) {
        exd.mLog("ФОР - имя файла не принято: " + file2, 1);
        return 0;
    }
    std::string err;
    // A failed copy is shown but doesn't stop the save; the source stays for the zip and the move.
    if (!copyReplacing(e.SZFN2.view(), P + file2, err))
        forBox("Квитанция не скопирована", "Файл квитанции не скопирован в папку квитанций.",
               "Error copy " + e.SZFN2.str() + " in " + P + file2);
    for (const tqForRow& r : *rows) {
        const int32_t level = r.LEVEL < 0 ? -r.LEVEL : r.LEVEL;
        const std::string name(trimRight(r.SZFN.view()));
        // Only members held in memory are written here; a row without data is skipped silently.
        if (level != 2 || r.data.empty())
            continue;
        if (!fs::isPlainName(name)) {
            exd.mLog("ФОР - имя файла не принято: " + name, 1);
            continue;
        }
        const std::string path = P + name;
        if (writeText(path, r.data))
            offerToOpen(exd, path);
        else
            exd.mLog(" Ошибка сохранения " + path, 1);
    }
    const std::string zip = monthlyZip("KVT_", e.SZDTMO.view());
    if (zipFiles(zip, {{forMemberPart(e.SZOKUD.view()) + "\\" + forMemberPart(e.SZDTMO.view()) +
                            "\\" + forMemberPart(file2),
                        e.SZFN2.str()}}) == 0 &&
        !exd.FSKIPZIPKVT && fs::exists(e.SZFN2.view())) {
        // Leaves before the move, so the receipt stays at SZFN2, and entryFailed marks its row and
        // counts the failure.
        entryFailed(e);
        return -1;
    }
    const std::string target = exd.SZSAVEDIR.str() + file2;
    (void)fs::createFolders(fs::folderOf(target));
    if (!fs::rename(e.SZFN2.view(), target, false).ok())
        forBox("Квитанция не перемещена", "Файл квитанции не перемещен в архив.",
               "(FOR) Error move file:|From " + e.SZFN2.str() + "|To " + target);
    return 0;
}

} // namespace tq
