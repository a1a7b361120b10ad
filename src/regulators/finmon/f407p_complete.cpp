// The 407-P receipts completed: the notice of the Bank of Russia office (first receipt) and the
// receipt of financial monitoring (second receipt) of each sent record merged into one receipt
// entry with its status, then the sent records closed, the receipt texts stored, the receipt
// files written into the report's folders and the archives queued for the receipt archive.
//
// Only an entry that has both of its receipts, or a notice refusing the message, is completed:
// one that waits for its second receipt writes and moves nothing, so its notice is read again
// in the next run.
#include "regulators/finmon/f407p.h"
#include "regulators/finmon/finmon_setting_keys.h"

#include "common/misc.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_intake_rows.h"
#include "exchange/core/exd_intake_text.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_receipt_groups.h"
#include "exchange/core/exd_receipt_readers.h"
#include "exchange/core/exd_tax_accounts_services.h"
#include "exchange/core/journal_records.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "regulators/finmon/rfm349_names.h"

#include <set>

namespace tq {


namespace {

// Log prefix for the steps of this form that are refused or left undone.
const std::string kDone407 = "407П";

// `add` appended to the text of a field that holds at most `most` characters.
std::string grown407(std::string_view text, std::string_view add, std::size_t most) {
    // The text is copied before it grows because callers pass a view of the very field they then
    // assign. The result is cut at `most`: 100000 characters held plus 30000 added, with a limit
    // of 119999, keeps the first 19999 of the added ones.
    std::string s(text);
    s += add;
    if (s.size() > most)
        s.resize(most);
    return s;
}

// The status follows from the two verdicts alone, so it can be worked out again after either
// receipt. FOK1 = 1 with FOK2 = 0 gives 2 (waiting). FOK1 = 1 with FOK2 = 2 gives 1 (done). FOK1 =
// 1 with FOK2 = -1 falls through to 3, as does an entry whose first receipt is absent or refusing.
void status407(QKVT& k) {
    if (k.FOK1 == 1 && (k.FOK2 == 1 || k.FOK2 == 2)) {
        k.LSTATUS = 1;
        k.SZSTATUS = "Выполнен";
    } else if (k.FOK1 == 1 && k.FOK2 == 0) {
        k.LSTATUS = 2;
        k.SZSTATUS = "Ожидает 2 квиток";
    } else {
        k.LSTATUS = 3;
        k.SZSTATUS = "Ошибки!";
    }
    // The first four column styles take the status number itself, so renumbering the statuses also
    // changes how the line is shown.
    k.LSTYLE01 = k.LSTYLE02 = k.LSTYLE03 = k.LSTYLE04 = k.LSTATUS;
}

} // namespace

// Form type 21 is taken over here and other types go to the base handler. mIntakeParse makes the
// same split, so both tests have to change together.
int cEXD_407P::mIntakeMoveItem(int32_t formType, Queue<QAR>& qAr, std::size_t pos,
                               Queue<QKVT>& qKVT) {
    if (formType != 21)
        return ExdIntakeHandler::mIntakeMoveItem(formType, qAr, pos, qKVT);
    return mMove_qAr_qKVT_FSFM_407P(qAr, pos, qKVT);
}

// For type 21 the archive queue is not passed on: the parse works from what
// mMove_qAr_qKVT_FSFM_407P has already copied into the receipt entries.
int cEXD_407P::mIntakeParse(int32_t formType, Queue<QKVT>& qKVT, Queue<tqKvtTransfer>& transfers,
                            int32_t print, Queue<QAR>& qAr) {
    if (formType != 21)
        return ExdIntakeHandler::mIntakeParse(formType, qKVT, transfers, print, qAr);
    return mParseKVT_FSFM_407P(qKVT, transfers, print);
}

// Spreads one received archive over the receipt entries of the sent records it names. SZTIED tells
// which receipt it is: "1" fills the first receipt's fields and "2" the second's. The two sets
// hardly overlap, so the archives may come in either order. An archive that is not usable here
// returns 0, like a processed one; -1 means there is no PCEXD.
int cEXD_407P::mMove_qAr_qKVT_FSFM_407P(Queue<QAR>& qAr, std::size_t pos, Queue<QKVT>& qKVT) {
    if (!PCEXD)
        return -1;
    cEXD& exd = *PCEXD;
    if (pos < 1 || pos > qAr.records())
        return 0;
    QAR& e = qAr[pos];
    Queue<tq407Item>* items = rowsOf<tq407Item>(e.PQFNS);
    // The range is set before the checks below, so an archive without item rows resets the
    // progress bar to zero and does not leave the previous archive's range.
    exd.mWStatus_SetPropLong(exd.EPROGRESS2, cEXD::StatusProp::RangeHigh,
                             items ? int32_t(items->records()) : 0);
    exd.mWStatus_SetPropLong(exd.EPROGRESS2, cEXD::StatusProp::Progress, 0);
    const std::string tied = trimmedRight(e.SZTIED.view());
    if (!items || (tied != "1" && tied != "2"))
        return 0;
    // The form of the sent records, asked once for the entries this call adds.
    bool asked = false;
    int32_t idList = 0;
    std::string formName;
    // Finds the entry of a sent record by record, type and subtype, or adds it. This key is what
    // brings the two receipts together: the second archive lands in the entry the first one made.
    // The reference points into the queue and is used up before the next line can add another
    // entry.
    auto entryOf = [&](const tq407Item& line) -> QKVT& {
        for (QKVT& k : qKVT)
            if (k.ID_SENT == line.ID_SENT && k.LTYPE == e.LTYPE && k.LSUBTYPE == e.LSUBTYPE)
                return k;
        if (!asked) {
            // The first record that needs a new entry decides the form; entries added later in the
            // same call take over its idList and formName.
            exd.journal().mGetFormOfSent(line.ID_SENT, idList, formName);
            asked = true;
        }
        QKVT k;
        k.ID_SENT = line.ID_SENT;
        k.LTYPE = e.LTYPE;
        k.LSUBTYPE = e.LSUBTYPE;
        k.SZOKUD = line.SZOKUD.view();
        k.SZDTMO = line.SZDATE.view();
        k.ID_LIST = idList;
        k.SZDESCR = formName;
        qKVT.add(std::move(k));
        // The queue counts from 1, so records() is the position of the entry just added. The local
        // k has been moved from and must not be returned.
        return qKVT[qKVT.records()];
    };
    // Built from pointer and length, so the buffer needs no terminating zero. A null pointer or a
    // length of zero or less gives an empty text, which the branches below pass over.
    const std::string text =
        e.PSTR && e.LSIZE > 0 ? std::string(e.PSTR, std::size_t(e.LSIZE)) : std::string();
    const std::string origin = trimmedRight(e.SZORIGINBUFF.view());
    const std::string name = trimmedRight(e.NAME.view());
    // The notice is taken from the first item row and used for the whole archive. The count is
    // checked first because element 1 does not exist in an empty queue.
    const std::string notice = items->records() ? trimmedRight((*items)[1].STR.view()) : std::string();
    for (const tq407Item& line : *items) {
        // Without a sent record number there is nothing to join the line to or to close later.
        if (line.ID_SENT == 0)
            continue;
        // In a second receipt, lines with a non-zero LTYPEREC are left out before entryOf, so they
        // cannot create an entry.
        if (tied == "2" && line.LTYPEREC != 0)
            continue;
        QKVT& k = entryOf(line);
        if (tied == "1") {
            // The first verdict comes from the archive entry and is the same for its lines. The
            // second one, further down, is read from the single line, so one second receipt can
            // accept one record and refuse another.
            k.FOK1 = e.FOK;
            k.SZDTMR = e.SZDTMR.view();
            k.SZRESULTAT1 = line.SZRESULT.view();
            k.ID_GF = e.ID_GF;
            k.ID_QAR = int32_t(pos);
            // A refusal (-1) gives style 3, an acceptance (1) gives style 1, and other values give
            // 0.
            k.LSTYLE05 = k.LSTYLE06 = k.FOK1 == -1 ? 3 : k.FOK1 == 1 ? 1 : 0;
            k.SZFNTR = line.SZFNTR.view();
            std::string folder;
            // The return code is not needed: the function clears `folder` first, so an
            // unrecognised name leaves SZSAVEPATH empty, and writeMarked and copyInto test for
            // that.
            m407P_GetSavePath_on_AFN(trimmedRight(line.SZFNTR.view()), folder);
            k.SZSAVEPATH = folder;
            k.FBUFF1_XML = e.FXML;
            k.FEXISTKVT1 = 1;
            // The marked text is added to what the entry already holds, because several
            // first-receipt archives can belong to one sent record.
            k.SZORIGINBUFF1 = grown407(k.SZORIGINBUFF1.view(), origin, 128000);
            k.LORIGINBUFF1LEN += e.LORIGINBUFFLEN;
            k.SZFN1 = e.SZFNFULL.view();
            k.SZFILE1 = e.SZ365P_AFN.view();
            if (!text.empty()) {
                // A single text over the limit is reported and left out whole. One that fits is
                // appended, and grown407 then holds the sum to the same 119999.
                if (text.size() > 119999)
                    message("Квитанция не сохранена целиком (E002)", "Размер буффера 120000 слишком мал. Нужно " +
                                        std::to_string(text.size()));
                else
                    k.SZBUFF1 = grown407(k.SZBUFF1.view(), text, 119999);
            }
            k.SZKVT4 = std::string_view(name).substr(0, 63);
            k.SZKVT4_FULL = e.SZFNFULL.view();
            // Each first-receipt archive adds "name|path|notice|" to this list. storeFiles takes
            // it apart in threes, so the order of the parts and the closing bar must match the
            // reader there.
            k.SZBUFFFILE2 = grown407(
                k.SZBUFFFILE2.view(),
                trimmedRight(k.SZKVT4.view()) + "|" + trimmedRight(e.SZFNFULL.view()) + "|" + notice + "|", 127999);
        } else {
            k.FOK2 = line.FOK;
            k.SZDTMG = line.SZSTR2.view();
            k.SZRESULTAT2 = line.SZRESULT.view();
            k.ID_GF = e.ID_GF;
            k.LSTYLE07 = k.LSTYLE08 = k.FOK2 == -1 ? 3 : k.FOK2 == 0 ? 0 : 1;
            // FOK2 = 2 shows its two columns differently: LSTYLE07 stays 1 while LSTYLE08 becomes
            // 3. status407 still counts the entry as done.
            if (k.FOK2 == 2)
                k.LSTYLE08 = 3;
            k.FEXISTKVT2 = 1;
            k.SZORIGINBUFF2 = grown407(k.SZORIGINBUFF2.view(), origin, 128000);
            k.LORIGINBUFF2LEN += e.LORIGINBUFFLEN;
            k.SZFN2 = e.SZFNFULL.view();
            k.SZFILE2 = e.SZ365P_AFN.view();
            if (!text.empty()) {
                if (text.size() > 127999)
                    message("Квитанция не сохранена целиком (E002)", "Размер буффера 128000 слишком мал. Нужно " +
                                        std::to_string(text.size()));
                else
                    k.SZBUFF2 = grown407(k.SZBUFF2.view(), text, 127999);
            }
            k.SZKVT5 = std::string_view(name).substr(0, 63);
            k.SZKVT5_FULL = e.SZFNFULL.view();
            // This buffer is replaced, unlike SZBUFF2 above, so the latest second-receipt line
            // decides its content.
            k.SZBUFF3 = std::string_view(line.SZBUFFFILE.view()).substr(0, 127999);
        }
        status407(k);
    }
    return 0;
}

// Derives the report folder from the transport archive's name. `folder` is emptied first and stays
// empty on -1. On success it ends in a backslash, which copyInto relies on when it appends a file
// name directly.
int cEXD_407P::m407P_GetSavePath_on_AFN(std::string_view name, std::string& folder) {
    folder.clear();
    const std::string n = trimmedRight(name);
    std::vector<std::string> p = rfm349::splitParts(n, 8);
    // Padding to eight parts lets p[0] and p[2] be read even when the name splits into fewer; a
    // missing part is then an empty string and fails the test below.
    p.resize(8);
    // The name becomes a folder: it must be a plain name with a date of digits.
    if (p[0] != "DIFM" || !fs::isPlainName(n) || p[2].size() != 8 || !digitsOnly(p[2])) {
        message("Папка отчета 407-П не определена",
                "Имя транспортного архива не распознано: " + n +
                    "||Подробности: m407P_GetSavePath_on_AFN: нераспознан " + n);
        return -1;
    }
    // With no archive path configured the result is a relative folder made of the archive name
    // alone.
    if (trimmedRight(PCEXD->SZSAVEPATHFSFM_407P_TO.view()).empty()) {
        folder = n + "\\";
        return 0;
    }
    // The date in the name picks the archive path, so a receipt that arrives days later still goes
    // to the folder of the day its report was sent under.
    folder = mF407P_GetArhPath(intake::dateOf8(p[2])) + n + "\\";
    return 0;
}

// Splits a marked text into its files and writes them into `folder`. One bad block does not stop
// the rest: the loop goes on and the result becomes -1. writeMarked does not look at that result,
// so the log and the messages are where a failure shows.
int cEXD_407P::mWriteMarkedFiles(std::string_view folder, std::string_view text) {
    cEXD& exd = *PCEXD;
    Queue<tqMarkedValue> blocks;
    mParseMarkedValues(text, blocks);
    const std::string base = fs::withBackslash(std::string(folder), fs::kBackslash);
    int rc = 0;
    for (const tqMarkedValue& b : blocks) {
        const std::string name = trimmedRight(b.SZFN.view());
        // A name from a received archive is written only as a file of the folder itself.
        if (!fs::isPlainName(name)) {
            exd.mLog(kDone407 + " Недопустимое имя файла, не записан: " + name, 1);
            rc = -1;
            continue;
        }
        const std::string target = base + name;
        (void)fs::createFolders(base);
        // An existing file is left as it is and does not count as an error, so the same receipt
        // can be handled again in a later run or for a second record of the group.
        if (fs::exists(target)) {
            exd.mLog("Файл уже сущеструет, пропускаем: " + target, 1);
            continue;
        }
        // Success needs both a good write status and the file being found afterwards; otherwise
        // the user is told and the block counts as failed.
        if (fs::writeAll(target, b.SZBUFF).ok() && fs::exists(target)) {
            exd.mLog("Файл записан: " + target, 1);
            continue;
        }
        message("Квитанция 407-П не записана", "Файл не записан: " + target);
        exd.mLog("Файл НЕ записан: " + target, 1);
        rc = -1;
    }
    return rc;
}

// Works through the type 21 entries. The form is checked at the first of them, then the two
// verdicts choose how the sent record is updated and storeFiles does the file work. A missing form
// returns -2 before a record or file has been touched, since the check precedes the first update.
int cEXD_407P::mParseKVT_FSFM_407P(Queue<QKVT>& qKVT, Queue<tqKvtTransfer>& moves, int32_t print) {
    if (!PCEXD)
        return -1;
    cEXD& exd = *PCEXD;
    ExdJournal& j = exd.journal();
    exd.mLog("Разбор 407П начало", 1);
    bool haveForm = false;
    std::set<int32_t> stored; // the group files whose receipts this run stored
    // This handler may be absent; queueMove then does nothing, and the rest of the parse still
    // runs.
    auto* services = exd.modules().handler<ExdTaxAccountsServices>();
    auto queueMove = [&](const std::string& name, const std::string& folder,
                         const std::string& from) {
        if (services && !name.empty() && !from.empty())
            services->mAdd_qMoveFile(moves, name, folder, from);
    };
    auto writeMarked = [&](QKVT& k, int n, const std::string& copyTo) {
        const std::string text = trimmedRight(n == 1 ? k.SZORIGINBUFF1.view() : k.SZORIGINBUFF2.view());
        const std::string which = std::to_string(n);
        // Only a text that starts with the "!?:" mark can be split into files. An entry without
        // this receipt has an empty text and ends here with a log line.
        if (text.rfind("!?:", 0) != 0) {
            exd.mLog("начало szOriginBuff" + which + " не равно !?:", 1);
            return;
        }
        const std::string folder = trimmedRight(k.SZSAVEPATH.view());
        const std::string size = std::to_string(text.size());
        // Without a report folder nothing is written into the working folder instead.
        if (!folder.empty()) {
            exd.mLog("Записываем  квитанции  (" + which + ") по папкам отчета " + folder +
                         " размер " + size,
                     1);
            mWriteMarkedFiles(folder, text);
        } else {
            exd.mLog(kDone407 + " Папка отчета не определена, квитанции (" + which +
                         ") в нее не записаны",
                     1);
        }
        // The import copy does not depend on the report folder: it is written even when that
        // folder could not be determined.
        if (!copyTo.empty()) {
            exd.mLog("Записываем квитанции (" + which + ") для импорта в АБС " + copyTo +
                         " размер " + size,
                     1);
            mWriteMarkedFiles(copyTo, text);
        }
    };
    auto archiveFolder = [&](const QKVT& k, int32_t date) {
        std::string dir = exd.mExpandTokens(trimmedRight(exd.SZMASKSAVEDIR.view()), k.ID_LIST, 0, date);
        dir = fs::withBackslash(dir, fs::kBackslash);
        (void)fs::createFolders(dir);
        return dir;
    };
    // Copies one archive under its plain name. An older target is removed first, so here the new
    // copy wins, while mWriteMarkedFiles keeps the existing file. A failure is logged and does not
    // stop the caller.
    auto copyInto = [&](const std::string& from, const std::string& name, const char* ok,
                        const char* failed, const std::string& folder) {
        if (folder.empty() || !fs::isPlainName(name))
            return;
        const std::string target = folder + name;
        (void)fs::removeFile(target);
        (void)fs::createFolders(folder);
        if (Status st = fs::copyFile(from, target); st.ok())
            exd.mLog(std::string(ok) + from + " в " + target, 1);
        else
            exd.mLog(std::string(failed) + from + " в " + target + " " +
                         cMisc().mGetErrorText(int32_t(st.code())),
                     1);
    };
    // Several sent records can share one group file, so the full work is done for the first entry
    // of an ID_GF. If records A and B both have ID_GF 7, A stores the texts, writes both receipts
    // and copies the archives; B writes the first receipt's files and queues the first archive.
    auto storeFiles = [&](QKVT& k, int32_t date) {
        std::string copyTo = exd.mExpandTokens(
            trimmedRight(exd.moduleSettings.text(finmon_keys::szCopyFSFM_407p_to)), k.ID_LIST, 0, date);
        if (!copyTo.empty())
            copyTo = fs::withBackslash(copyTo, fs::kBackslash);
        const std::string folder = trimmedRight(k.SZSAVEPATH.view());
        if (stored.count(k.ID_GF)) {
            writeMarked(k, 1, copyTo);
            queueMove(trimmedRight(k.SZKVT4.view()), archiveFolder(k, date), trimmedRight(k.SZFN1.view()));
            return;
        }
        // The group is marked before the work starts, so a failed step below is not tried again
        // through another entry of the same group in this run.
        stored.insert(k.ID_GF);
        if (print)
            k.FTOPRINT = 1;
        exd.mLog("Сохраняем в отчеты в базе", 1);
        // Kinds 1 and 2 hold the readable receipt texts, 15 and 16 the marked originals, and 17
        // the list of first-receipt archives.
        j.mSaveKVTFileInDB_Short(k.ID_SENT, 1, k.SZBUFF1.view(), trimmedRight(k.SZFILE1.view()));
        j.mSaveKVTFileInDB_Short(k.ID_SENT, 2, k.SZBUFF2.view(), trimmedRight(k.SZFILE2.view()));
        j.mSaveKVTFileInDB_Short(k.ID_SENT, 15, trimmedRight(k.SZORIGINBUFF1.view()),
                                 trimmedRight(k.SZFILE1.view()));
        j.mSaveKVTFileInDB_Short(k.ID_SENT, 16, trimmedRight(k.SZORIGINBUFF2.view()),
                                 trimmedRight(k.SZFILE2.view()));
        j.mSaveKVTFileInDB_Short(k.ID_SENT, 17, k.SZBUFFFILE2.view(), trimmedRight(k.SZFILE1.view()));
        writeMarked(k, 1, copyTo);
        writeMarked(k, 2, copyTo);
        // The first receipts' archives: name, path and notice, three by three.
        std::vector<std::string> pieces;
        const std::string list(k.SZBUFFFILE2.view());
        for (std::size_t at = 0; at < list.size();) {
            std::size_t bar = list.find('|', at);
            if (bar == std::string::npos)
                bar = list.size();
            // The list ends with a bar, so the last piece is closed like the others and `at` then
            // reaches the end of the text.
            if (bar > at)
                pieces.push_back(list.substr(at, bar - at));
            at = bar + 1;
        }
        std::vector<std::array<std::string, 3>> firsts;
        // The bound i + 2 drops an incomplete group at the end, which a list cut at its size limit
        // can leave.
        for (std::size_t i = 0; i + 2 < pieces.size(); i += 3) {
            firsts.push_back({pieces[i], pieces[i + 1], pieces[i + 2]});
            exd.mLog("qListKVT: " + pieces[i] + "  " + pieces[i + 1] + "  " + pieces[i + 2], 1);
        }
        // When the list gives no complete group, the entry's own first archive stands in, with an
        // empty notice.
        if (firsts.empty() && !trimmedRight(k.SZFN1.view()).empty())
            firsts.push_back({trimmedRight(k.SZKVT4.view()), trimmedRight(k.SZFN1.view()), {}});
        exd.mLog("Копируем отбойки 1 и 2 в папку отчета", 1);
        for (const auto& f : firsts)
            copyInto(f[1], f[0], "407П: Первая отбойка скопирована: из ",
                     "407П: Ошибка копирования первой отбойки: из ", folder);
        if (!trimmedRight(k.SZFN2.view()).empty())
            copyInto(trimmedRight(k.SZFN2.view()), trimmedRight(k.SZKVT5.view()),
                     "407П: Вторая отбойка скопирована: из ",
                     "407П: Ошибка копирования второй отбойки: из ", folder);
        const std::string dir = archiveFolder(k, date);
        // The moves are queued after the copies because both start from the same source paths.
        for (const auto& f : firsts)
            queueMove(f[0], dir, f[1]);
        queueMove(trimmedRight(k.SZKVT5.view()), dir, trimmedRight(k.SZFN2.view()));
    };
    for (QKVT& k : qKVT) {
        if (k.LTYPE != 21)
            continue;
        if (!haveForm) {
            if (k.ID_LIST == 0)
                message("Отладка",
                        "Квитанция не связана со списком отправленных: сообщите "
                        "разработчику.||Подробности: KVT.ID_List = 0||Сообщите разработчику",
                        Icon::Warning);
            Queue<ZN_EXDList> f;
            // With ID_LIST = 0 the lookup is skipped and `f` stays empty, so the warning above is
            // followed by the "not found" message and the return.
            if (k.ID_LIST != 0)
                j.mFill_qList_ByID(k.ID_LIST, f);
            if (f.empty()) {
                message("Форма квитанций 407-П не найдена",
                        "Форма " + std::to_string(k.ID_LIST) +
                            " квитанции не найдена в списке форм: квитанция не разобрана.||"
                            "Подробности: Не вышли на EXDList (" +
                            std::to_string(k.ID_LIST) + ")");
                return -2;
            }
            haveForm = true;
        }
        // The folder masks are expanded for the message's own date, not for the day of the run.
        const int32_t date = intake::dateOf8(k.SZDTMO.view());
        // A refusing notice closes the record through the first-receipt update, with no second
        // receipt needed. storeFiles then runs as for a complete entry.
        if (k.FOK1 == -1) {
            exd.mLog("Подлинность не подтверждена Не ждать второго KVT", 1);
            j.mUpdate_EXDSent_KVT1(k.ID_SENT, k.SZDTMR.view(), k.SZRESULTAT1.view(),
                                   trimmedRight(k.SZFILE1.view()));
            storeFiles(k, date);
        } else if (k.FOK1 == 1 && k.FOK2 != 0) {
            // A refusing second receipt (-1) is journaled as -2; the other non-zero verdicts, 1
            // and 2, are both journaled as 2.
            const int32_t status = k.FOK2 == -1 ? -2 : 2;
            const std::string str = trimmedRight(k.SZKVT4.view()) + "|" + trimmedRight(k.SZKVT5.view()) + "|" +
                                    trimmedRight(k.SZFILE1.view()) + "|" + trimmedRight(k.SZFILE2.view()) + "|" +
                                    trimmedRight(k.SZFNTR.view());
            j.mUpdate_EXDSent_Str(k.ID_SENT, k.SZDTMR.view(), status, str, k.SZRESULTAT2.view(),
                                  k.SZRESULTAT1.view(), trimmedRight(k.SZFILE2.view()),
                                  trimmedRight(k.SZFILE1.view()), k.SZDTMG.view());
            storeFiles(k, date);
        } else if (k.FOK1 == 0 && k.FOK2 != 0) {
            // A second receipt without its notice is logged and nothing is stored. An entry with
            // FOK1 = 1 and FOK2 = 0 matches none of the branches and passes without a log line.
            exd.mLog("407П Не найдена первая отбойка от ТУ.", 1);
        }
    }
    exd.mLog("Разбор 407П конец", 1);
    return 0;
}

} // namespace tq
