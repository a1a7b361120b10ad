// Saving customs GTD messages (a new message gets its group file and sent record and goes to
// the currency-control program and the dated archive) and the territorial office's notices
// on them (filed once per received notice).
#include "exchange/core/exd.h"
#include "exchange/core/exd_intake_text.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/journal_records.h"
#include "exchange/engine/intake/exd_intake.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "regulators/customs/customs_intake_save.h"
#include "regulators/customs/customs_setting_keys.h"
#include "regulators/customs/declarations/gtd_folders.h"
#include "regulators/customs/gtd_group_dummy.h"

#include <cstdio>

namespace tq::modules::customs {

using namespace tq::intake;

namespace {

const char* kLog = "ФТС-ГТД - ";

// Ends in a backslash, so the callers append the next folder name directly.
std::string ymdFolder(int32_t date) {
    return tq::dateText(date, "@d10\\", true) + "\\";
}

// The currency-control software's folder of the kind for a day.
std::string vkSubFolder(cEXD& exd, GtdFolder kind, int32_t date) {
    return mFTS_GetPath(exd, kind, date);
}

} // namespace

// Writes the journal first (group file, sent record, message text), then the copies on disk. The
// result is 0 on every path, failures included, so a caller cannot tell them apart by it; failures
// show in the log or in a message.
int SaveKVT_FTS_GTD_New(ExdIntake& r, QKVT& e) {
    cEXD& exd = r.exd;
    // D dates the group file and the archive folder; today dates the report, the journal stamp and
    // the currency-control folders. The two differ when a message is saved on a later day than its
    // group's.
    const int32_t D = e.LDATE_GF, today = tq::today();
    const std::string stamp = journalDate(today) + hms6(clockNow());
    QAR* a = nullptr;
    // With ID_QAR 0 the save goes on without a container. A position that finds no item stops it
    // here, before anything is written to the journal.
    if (e.ID_QAR) {
        a = r.lists.qAr.get(std::size_t(e.ID_QAR));
        if (!a) {
            message("Сообщение ФТС не сохранено",
                    "Принятый архив сообщения не найден.||Подробности: get(qAr, qKVT.ID_qAR) " +
                        std::to_string(e.ID_QAR),
                    Icon::Error);
            return 0;
        }
    }
    // Tests the pointer first, so the fields of a are read only when an item exists. The same flag
    // guards each later call of writeArj, which uses a unchecked.
    const bool archive = a && a->ARJPTR && a->ARJSIZE > 0;
    GGTD_DUMMY details;
    if (archive) {
        details.LDATEREPORT = today;
        details.LDATEARJ = a->ARJDATE;
        details.LTIMEARJ = a->ARJTIME;
        details.LSIZEARJ = a->ARJSIZE;
        details.LCOUNT = a->ARJCOUNT;
        details.LDATEIN = a->DATE;
        details.LTIMEIN = a->TIME;
    }
    int32_t gf =
        exd.journal().mAdd_EXDGF_Group(e.SZFNTR.str() + ".ARJ", D, mGF_Group2Dummy(details), 8);
    // Queues a group file for printing once: when several messages share a group, the first adds
    // the entry and the rest return at the match, so the print flag of the first one stands.
    auto addGF = [&](int32_t id, int32_t print) {
        for (const tqGFPrint& g : r.qGFPrint)
            if (g.ID == id)
                return;
        tqGFPrint g;
        g.ID = id;
        g.ID_TYPE = 1;
        g.FHANDLE_PRINT = print;
        g.SZTITLE = "ФТС ГТД прием новых сообщений";
        g.SZPRINTER = r.printer;
        g.LCOPY = r.printCopies;
        g.LPREVIEW = r.preview;
        r.qGFPrint.add(g);
    };
    // A zero group id does not stop the save: nothing is queued for printing, and the sent record
    // below is added with group 0.
    if (gf)
        addGF(gf, exd.moduleSettings.number(customs_keys::fPrintFTS_406FZ_List));
    e.ID_SENT = exd.journal().mAdd_EXDSent_Short(e.ID_LIST, int32_t(e.LCTRLSUM), gf,
                                                 e.SZRESULTAT1.view(), e.SZDTMF.view(),
                                                 e.SZDTMO.view(), e.SZRNKO.view(), e.SZOKUD.view());
    if (e.ID_SENT == 0) {
        exd.mLog(std::string(kLog) + " mAdd_EXDSent вернула 0. OKUD = |" + e.SZOKUD.str(), 1);
        return 0;
    }
    // Five values joined by bars and cut to 255 bytes. The cut takes from the end, so SZAFN
    // suffers first: a joined text of 260 bytes loses its last five.
    const std::string str = (e.SZKVT4.str() + "|" + e.SZKVT5.str() + "|" + e.SZACC.str() + "|" +
                             e.SZACCNAME.str() + "|" + e.SZAFN.str())
                                .substr(0, 255);
    exd.journal().mUpdate_EXDSent_DTMR_DTMG(e.ID_SENT, e.SZDTMR.view(), str, e.SZKVT4.view(),
                                            stamp);
    if (r.fPrint)
        e.FTOPRINT = 0;
    tqKvtExtra none;
    exd.journal().mSaveKVTFileInDB(e.ID_SENT, 8, none, e.SZBUFF1.view(), e.SZFILE1.view());
    // Both names become parts of paths below, so one that is not a plain name ends the save before
    // any file is written. The journal entries made above remain.
    if (!fs::isPlainName(trimRight(e.SZFILE1.view())) ||
        !fs::isPlainName(trimRight(e.SZFNTR.view()))) {
        exd.mLog(std::string(kLog) + "имя файла не принято: " + e.SZFILE1.str(), 1);
        return 0;
    }
    // A view into the received item's memory, not a copy: the item must stay loaded until the last
    // writeArj.
    const std::string_view arj =
        archive ? std::string_view(a->ARJPTR, std::size_t(a->ARJSIZE)) : std::string_view();
    // A container already at the target is kept without a log line, since messages of one
    // container lead to the same path. The file takes the archive's own date and time.
    auto writeArj = [&](const std::string& target) {
        (void)fs::createFolders(fs::folderOf(target));
        if (!fs::exists(target) && r.writeText(target, arj)) {
            (void)fs::setTimes(target, a->ARJDATE, a->ARJTIME);
            exd.mLog(std::string(kLog) + " Записан ARJ: " + target, 1);
        } else if (!fs::exists(target)) {
            exd.mLog(std::string(kLog) + " НЕ записан ARJ: " + target, 1);
        }
    };
    // Has no test for an existing file, unlike writeArj, so the message is written at each call.
    // The two texts let each destination log its own outcome.
    auto writeMessage = [&](const std::string& target, const char* ok, const char* bad) {
        if (r.writeText(target, e.SZBUFF1.view())) {
            (void)fs::setTimes(target, e.DFILEDATE, e.TFILETIME);
            exd.mLog(std::string(kLog) + ok + target, 1);
        } else {
            exd.mLog(std::string(kLog) + bad + target, 1);
        }
    };
    // An empty setting turns this copy off. The container goes to the ESDT folder and the message
    // to the DT folder, both for today; tokens are expanded only in the message's path, with D as
    // the date.
    if (!exd.moduleSettings.text(customs_keys::szCopyFTS_406FZ_toVK).empty()) {
        const std::string base =
            fs::withBackslash(exd.moduleSettings.text(customs_keys::szCopyFTS_406FZ_toVK));
        if (archive)
            writeArj(base + vkSubFolder(exd, GtdFolder::ESDT, today) + e.SZFNTR.str() + ".ARJ");
        writeMessage(
            exd.mExpandTokens(base + vkSubFolder(exd, GtdFolder::DT, today) + e.SZFILE1.str(),
                              e.ID_LIST, 0, D),
            " Сообщение из ФТС записано для импорта в ПО ВК: ",
            " Сообщение из ФТС НЕ записано для импорта в ПО ВК: ");
    }
    std::string ext;
    if (!e.SZFILE1.empty() && r.extCopy(6, 1, ext))
        writeMessage(
            exd.mExpandTokens(ext + "\\" + e.SZFILE1.str(), e.ID_LIST, 0, D),
            " gFTSExt1 доп сохранение : ", " gFTSExt1 доп сохранение  сообщение  НЕ записано: ");
    // The container's name is the folder, so the container, its messages and the received file lie
    // together under the day D.
    const std::string A =
        fs::withBackslash(exd.moduleSettings.text(customs_keys::szFTS_406FZ_SavePath)) +
        ymdFolder(D) + e.SZFNTR.str() + "\\";
    if (archive)
        writeArj(A + e.SZFNTR.str() + ".ARJ");
    writeMessage(A + e.SZFILE1.str(),
                 " Сообщение из ФТС записано в архив: ", " Сообщение из ФТС НЕ записано в архив: ");
    if (!e.SZKVT4.empty() && fs::isPlainName(trimRight(e.SZKVT4.view()))) {
        const std::string target = A + e.SZKVT4.str();
        // A copy already there is kept, but the transfer below is queued all the same. The copy is
        // taken directly from SZFN1, so it does not depend on when the queued transfer runs.
        if (!fs::exists(target)) {
            std::string err;
            bool ok = r.copyReplacing(e.SZFN1.view(), target, err);
            exd.mLog(std::string(kLog) +
                         (ok ? " KVT скопировано в архив: " : " KVT НЕ скопировано в архив: ") +
                         target + " из " + e.SZFN1.str(),
                     1);
        }
        const std::string F = exd.mExpandTokens(exd.SZMASKSAVEDIR.view(), e.ID_LIST, 0, D);
        (void)fs::createFolders(F);
        if (r.queueTransfer(e.SZKVT4.view(), 1, e.SZFN1.view(), F + e.SZKVT4.str()))
            exd.mLog(std::string(kLog) + "  файл для переноса " + e.SZFN1.str() + " в " + F +
                         e.SZKVT4.str(),
                     1);
    }
    return 0;
}

// Files a received notice once, though the mover makes a receipt for each archive file in it. All
// of them point at one qAr item; the first to get through sets FDONE and the rest return at once,
// so the journal entry below carries the first one's ID_SENT.
int SaveKVT_FTS_GTD_UV(ExdIntake& r, QKVT& e) {
    cEXD& exd = r.exd;
    QAR* a = nullptr;
    if (e.ID_QAR) {
        a = r.lists.qAr.get(std::size_t(e.ID_QAR));
        if (!a) {
            message("Уведомление ТУ не сохранено",
                    "Принятое уведомление не найдено.||Подробности: get(qAr, qKVT.ID_qAR) " +
                        std::to_string(e.ID_QAR),
                    Icon::Error);
            return 0;
        }
    }
    if (!a || a->FDONE != 0)
        return 0;
    // FDONE is still 0 at this exit, so another receipt of the same notice raises the message
    // again.
    if (!a->ARJPTR) {
        message("Уведомление ТУ не сохранено",
                "Текст уведомления не загружен.||Подробности: Указатель на тескт не задан",
                Icon::Error);
        return 0;
    }
    const std::string N(trimRight(a->SZGTD_ESDT.view()));
    if (!fs::isPlainName(N)) {
        exd.mLog(std::string(kLog) + "имя файла не принято: " + N, 1);
        return 0;
    }
    // The day is read from characters 19 to 26 of the notice's name, not from the receipt's
    // LDATE_GF.
    const int32_t D = dateOf8(chars(N, 19, 26));
    // A negative size converted to size_t would become an enormous length; the floor turns it into
    // an empty text.
    const std::string_view notice(a->ARJPTR, std::size_t(std::max(0, a->ARJSIZE)));
    // Drops the first two characters of the name to get the folder. The length test is needed
    // because substr throws when its start lies beyond the end, as for a name of one character.
    const std::string A =
        fs::withBackslash(exd.moduleSettings.text(customs_keys::szFTS_406FZ_SavePath)) +
        ymdFolder(D) + (N.size() > 2 ? N.substr(2) : std::string()) + "\\";
    const tqTxtUvOnArj& uv = a->GTXT_UVONARJ;
    // Never rewrites an existing notice and says nothing of it. Used for both the archive and the
    // currency-control folder.
    auto writeNotice = [&](const std::string& path) {
        if (fs::exists(path))
            return;
        if (r.writeText(path, notice)) {
            (void)fs::setTimes(path, a->ARJDATE, a->ARJTIME);
            exd.mLog(std::string(kLog) + " Записано уведомление: " + path, 1);
        } else {
            exd.mLog(std::string(kLog) + " НЕ записано уведомление: " + path, 1);
        }
    };
    writeNotice(A + N + ".txt");
    const std::string recv = A + std::string(trimRight(a->NAME.view()));
    if (!fs::exists(recv)) {
        if (r.writeText(
                recv, std::string_view(a->PTR ? a->PTR : "", std::size_t(std::max(0, a->LSIZE))))) {
            (void)fs::setTimes(recv, a->DATE, a->TIME);
            exd.mLog(std::string(kLog) + " Записано kvt  " + recv, 1);
        } else {
            exd.mLog(std::string(kLog) + " НЕ записано kvt: " + recv, 1);
        }
    }
    // Without a group file there is no summary to update, and the filing simply goes on.
    if (a->ID_GF) {
        std::string reserve;
        std::string name;
        exd.journal().mGet_GF_Name(a->ID_GF, name);
        exd.journal().mGet_ID_GF_szGF_Type(name, 8, reserve);
        // The stored details are unpacked, changed in part and packed again, so values written
        // when the messages were saved, such as the report date and the file count, pass through.
        // Type 8 is the one the group was added with.
        GGTD_DUMMY v = mGF_Dummy2Group(reserve);
        bool listed = false;
        for (const tqGFPrint& g : r.qGFPrint)
            listed = listed || g.ID == a->ID_GF;
        if (!listed) {
            tqGFPrint g;
            g.ID = a->ID_GF;
            g.ID_TYPE = 1;
            g.FHANDLE_PRINT = r.fPrint;
            g.SZTITLE = "ФТС ГТД прием новых сообщений";
            g.SZPRINTER = r.printer;
            g.LCOPY = r.printCopies;
            g.LPREVIEW = r.preview;
            r.qGFPrint.add(g);
        }
        // The size and incoming time of the archive are replaced by those the notice states; the
        // notice's own date and time go to the third pair.
        v.LSIZEARJ = uv.LFILESIZE;
        v.LDATEIN = uv.LDATEARJ;
        v.LTIMEIN = uv.LTIMEARJ;
        v.LDATE3 = uv.LDATEUV;
        v.LTIME3 = uv.LTIMEUV;
        v.LRESULT = uv.LRESULT;
        exd.journal().mUpdate_GF_Dummy(a->ID_GF, mGF_Group2Dummy(v));
    }
    tqKvtExtra x;
    x.FOK = uv.LRESULT;
    x.SZDATE = e.SZDTMG.view();
    x.SZRESULTAT = uv.SZRESULT.view();
    x.SZKVT_FN = e.SZKVT5.view();
    x.SZTRN_FN = e.SZFNTR.view();
    // Stored under kind 10, where the message text of a new receipt goes under kind 8.
    exd.journal().mSaveKVTFileInDB(e.ID_SENT, 10, x, notice, e.SZFNTR.view());
    // Here the folder's day is the archive date stated in the notice, while the dated archive
    // above uses the day in the name.
    if (!exd.moduleSettings.text(customs_keys::szCopyFTS_406FZ_toVK).empty())
        writeNotice(fs::withBackslash(exd.moduleSettings.text(customs_keys::szCopyFTS_406FZ_toVK)) +
                    vkSubFolder(exd, GtdFolder::UVKESDT, uv.LDATEARJ) + N + ".txt");
    std::string ext;
    // The name is tested before extCopy is asked for a folder. Tokens in this path are expanded
    // with today's date, not with D.
    if (!N.empty() && r.extCopy(6, 5, ext)) {
        const std::string target =
            exd.mExpandTokens(ext + "\\" + N + ".txt", e.ID_LIST, 0, tq::today());
        // A notice copied before is kept, and nothing is said of it.
        if (fs::exists(target)) {
        } else if (r.writeText(target, notice)) {
            (void)fs::setTimes(target, a->ARJDATE, a->ARJTIME);
            exd.mLog(std::string(kLog) + " gFTSExt5 доп сохранение уведомления ТУ : " + target, 1);
        } else {
            exd.mLog(std::string(kLog) +
                         " gFTSExt5 доп сохранение: Уведомление НЕ записано: " + target,
                     1);
        }
    }
    // Set after all the copies, whether or not each was written: one that failed is only logged,
    // and later receipts of this notice do not try it again.
    a->FDONE = 1;
    const std::string F = exd.mExpandTokens(exd.SZMASKSAVEDIR.view(), e.ID_LIST, 0, D);
    (void)fs::createFolders(F);
    // The order of the tests matters: an empty or unaccepted name never reaches queueTransfer, and
    // the log line appears only when the transfer was really queued. The source is the received
    // item's full path.
    if (!e.SZKVT4.empty() && fs::isPlainName(trimRight(e.SZKVT4.view())) &&
        r.queueTransfer(e.SZKVT4.view(), 1, a->SZFNFULL.view(), F + e.SZKVT4.str()))
        exd.mLog(std::string(kLog) + "  файл для переноса " + a->SZFNFULL.str() + " в " + F +
                     e.SZKVT4.str(),
                 1);
    return 0;
}

} // namespace tq::modules::customs
