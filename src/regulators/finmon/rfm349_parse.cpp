// The 349-P parse of the receipt rows: a request is registered in the journal, answered with
// the bank's receipt, copied for the core banking system and into the dated archive and
// announced by mail; a notice updates the sent records of the bank's archive it names and is
// filed beside that archive.
#include "regulators/finmon/fsfm_member.h"
#include "regulators/finmon/rfm349.h"
#include "regulators/finmon/rfm349_names.h"

#include "common/xml.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_intake_service.h"
#include "exchange/core/exd_intake_text.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_module.h"
#include "exchange/core/exd_tax_accounts_services.h"
#include "formats/member_path.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "regulators/tax_accounts/tax_accounts_handler.h"

#include <algorithm>
#include <cstdio>

namespace tq {

using namespace tq::intake;
using rfm349::colonTime;
using rfm349::join;
using rfm349::slashDate;

namespace {

// Put before the texts logged here and also handed to fsfmAnswerNotice, so a request and a notice
// share one log prefix.
const std::string kLog = "RFM349p - ";

// Writes a file that is not there yet; false when it was there or could not be written.
bool writeNew(const std::string& path, std::string_view data) {
    // The exists test is what keeps an old file: writeAtomic alone replaces, which copies() relies
    // on for the dated archive.
    return !fs::exists(path) && static_cast<bool>(fs::writeAtomic(path, data));
}

} // namespace

int cEXD_349P::mGetArhPath(std::string_view base, int32_t date, std::string_view fileName,
                           std::string& out) {
    out.clear();
    // The name becomes a folder of the path, so a name that is not plain is refused; an empty one
    // is allowed and means the day folder alone.
    if (date <= 0 || (!fileName.empty() && !fs::isPlainName(fileName)))
        return -1;
    const Ymd y = ymdFromDate(date);
    if (y.year == 0)
        return -1;
    // The extension is cut from the name alone, never from the base.
    std::string_view stem = fileName.substr(0, std::min(fileName.rfind('.'), fileName.size()));
    // Ten characters and the terminator are needed for a four-digit year. In the stem above, a
    // name without a dot makes rfind return npos, and the min turns that into the full length, so
    // the whole name is kept.
    char ymd[16];
    std::snprintf(ymd, sizeof ymd, "%04d\\%02d\\%02d", y.year, y.month, y.day);
    out = fs::withBackslash(base, fs::kBackslash) + ymd;
    if (!fileName.empty())
        out += "\\" + std::string(stem) + "\\";
    return 0;
}

// Writes the positive receipt for one request and returns 1 only when this call created the file;
// 0 covers a receipt already there, one too long and a failed write. PCEXD is used unchecked, so
// the caller has to test it first, as mWriteKVIT and mParse_qKVT do.
int cEXD_349P::writeKvit(std::string_view es, int32_t time, int32_t date, int32_t size,
                         const std::string& path) {
    cEXD& exd = *PCEXD;
    if (const std::string folder = fs::folderOf(path); !folder.empty())
        (void)fs::createFolders(folder);
    // Tested before the settings are read, so an existing receipt neither changes nor causes
    // defaults to be stored.
    if (fs::exists(path))
        return 0;
    std::string oper = exd.mGetIniValue("RFM349P_Oper", "");
    std::string tel = exd.mGetIniValue("RFM349P_Tel_Oper", "");
    // An empty setting gets a placeholder that is also stored, so the ini then holds an entry that
    // can be edited and later receipts read it from there.
    if (oper.empty()) {
        oper = "[Должностное лицо]";
        exd.mPutIniValue("RFM349P_Oper", oper);
    }
    if (tel.empty()) {
        tel = "495";
        exd.mPutIniValue("RFM349P_Tel_Oper", tel);
    }
    // Values are turned into UTF-8 to match the XML declaration and only then encoded, so that
    // markup characters in them cannot break the document.
    const std::string bic = cp1251ToUtf8(trimmedRight(exd.SZBANKBIC.view()));
    std::string t = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<KVIT>\r\n";
    t += " <BIK>" + cXML::encodeText(bic) + "</BIK>\r\n";
    t += " <ES>" + cXML::encodeText(cp1251ToUtf8(es)) + "</ES>\r\n";
    t += " <SIZE_ES>" + std::to_string(size) + "</SIZE_ES>\r\n";
    t += " <DATE_ES>" + slashDate(date) + "</DATE_ES>\r\n";
    t += " <TIME_ES>" + colonTime(time) + "</TIME_ES>\r\n";
    // The result 0 and the empty error list are fixed text: there is no path here that reports a
    // refusal. The dates above describe the request's file, those below the moment of writing.
    t += " <REZ_ES>0</REZ_ES>\r\n";
    t += " <ERRORS_ES nRec=\"0\">\r\n </ERRORS_ES>\r\n";
    t += " <DATE_KVIT>" + slashDate(today()) + "</DATE_KVIT>\r\n";
    t += " <TIME_KVIT>" + colonTime(clockNow()) + "</TIME_KVIT>\r\n";
    t += " <OPER>" + cXML::encodeText(cp1251ToUtf8(oper)) + "</OPER>\r\n";
    t += " <TEL_OPER>" + cXML::encodeText(cp1251ToUtf8(tel)) + "</TEL_OPER>\r\n";
    t += "</KVIT>\r\n";
    // A receipt that does not fit is not cut into a broken document.
    if (t.size() > 1023 || !writeNew(path, t))
        return 0;
    return fs::exists(path) ? 1 : 0;
}

// Writes the receipt for a row of the archive list. A save path in the row is used as it stands;
// otherwise the folder comes from the form's record, by the same rule as in parseRequest.
int cEXD_349P::mWriteKVIT(const QAR& m) {
    if (!PCEXD)
        return -1;
    cEXD& exd = *PCEXD;
    const std::string name = trimmedRight(m.NAME.view());
    // The name goes into the path below behind a K, so A.xml becomes KA.xml; a name with folders
    // in it would lead elsewhere.
    if (!fs::isPlainName(name))
        return 0;
    std::string path = trimmedRight(m.SZSAVEPATH.view());
    if (path.empty()) {
        Queue<ZN_EXDList> f;
        // With ID_LIST 0 the lookup is skipped, the queue stays empty and the method ends with 0.
        // Queues count from 1, hence f[1].
        if (m.ID_LIST != 0)
            exd.journal().mFill_qList_ByID(m.ID_LIST, f);
        if (f.empty())
            return 0;
        path = join(exd.mExpandTokens(trimmedRight(f[1].szFN.view()), m.ID_LIST, 0, today()), "K" + name);
    }
    return writeKvit(name, m.TIME, m.DATE, m.SIZE, path);
}

// Parses all rows first and moves the received files afterwards. One archive can yield several
// rows, and keepReceived copies from the original path for each of them, so moving during the
// parse would take the source away from later rows. A failed move is only logged; the result is
// that of the parse.
int cEXD_349P::mRunOver_qKVT(Queue<QKVT>& qKVT, int32_t print, int32_t) {
    if (!PCEXD)
        return -1;
    Queue<tqKvtTransfer> moves;
    const int rc = mParse_qKVT(qKVT, moves, print);
    for (const tqKvtTransfer& t : moves) {
        const std::string from = t.SZCURRFN.str(), to = t.SZNEWFN.str();
        // The same pair listed twice is harmless: after the first move the source is gone and the
        // second is passed over. An existing target is kept, and the source then stays where it
        // is.
        if (!fs::exists(from) || fs::exists(to))
            continue;
        if (fs::rename(from, to, false))
            PCEXD->mLog(kLog + " Файл перемещен: " + from + " -> " + to, 1);
        else
            PCEXD->mLog(kLog + " Файл не перемещен: " + from + " -> " + to, 2);
    }
    return rc;
}

// Sends each row of type 26 to parseRequest or parseNotice and collects the moves without carrying
// them out; a direct caller has to do that itself, as mRunOver_qKVT does. The rows are changed on
// the way: a request gets its ID_SENT and print mark here.
int cEXD_349P::mParse_qKVT(Queue<QKVT>& qKVT, Queue<tqKvtTransfer>& moves, int32_t print) {
    if (!PCEXD)
        return -1;
    cEXD& exd = *PCEXD;
    const std::string copyTo = exd.mGetIniValue("szCopyRFM_349p_to", "work\\RFM_349p\\");
    const std::string savePath = exd.mGetIniValue("szSavePathRFM_349p_to", "work\\RFM_349p\\Arh\\");
    const std::string genK = exd.mGetIniValue("f349p_GenKRFM", "0");
    exd.mLog(kLog + " Разбор ФСФМ 349П начало", 1);
    exd.mLog(kLog + " Путь копии " + copyTo, 1);
    exd.mLog(kLog + " Путь архива " + savePath, 1);
    exd.mLog(kLog + " Создавать отбойку " + genK, 1);
    ZN_EXDList form;
    bool haveForm = false;
    for (QKVT& k : qKVT) {
        if (k.LTYPE != 26)
            continue;
        // The form is read once, at the first row of type 26, so a run without such rows needs
        // none. A zero ID_LIST only warns; the lookup still decides.
        if (!haveForm) {
            if (k.ID_LIST == 0) {
                exd.mLog(kLog + " KVT.ID_List = 0||Сообщите разработчику", 1);
                message("Отладка",
                        "Квитанция не связана со списком отправленных: сообщите "
                        "разработчику.||Подробности: KVT.ID_List = 0||Сообщите разработчику",
                        Icon::Warning);
            }
            Queue<ZN_EXDList> f;
            exd.journal().mFill_qList_ByID(k.ID_LIST, f);
            if (f.empty()) {
                error("Форма запросов 349-П не найдена",
                      "Форма " + std::to_string(k.ID_LIST) +
                          " квитанции не найдена в списке форм: квитанция не разобрана.||"
                          "Подробности: Не вышли на EXDList (" +
                          std::to_string(k.ID_LIST) + ")");
                // This can happen only at the first matching row, before anything is registered or
                // put on the move list.
                return -2;
            }
            form = f[1];
            haveForm = true;
        }
        // scanNotices marks its rows with subtype 2; any other value is taken as a request.
        if (k.LSUBTYPE == 2)
            parseNotice(k, print, copyTo, savePath, moves);
        else
            parseRequest(k, form, print, genK == "1", copyTo, savePath, moves);
    }
    exd.mLog(kLog + " Разбор ФСФМ 349П конец", 1);
    return 0;
}

void cEXD_349P::parseRequest(QKVT& k, const ZN_EXDList& form, int32_t print, bool receipt,
                             const std::string& copyTo, const std::string& savePath,
                             Queue<tqKvtTransfer>& moves) {
    cEXD& exd = *PCEXD;
    ExdJournal& j = exd.journal();
    exd.mLog(kLog + " Разбор Запроса", 1);
    exd.mWriteLog(k.SZFILE1.view(), 1);
    // FOK1 has three outcomes: -1 is a failed check, 1 a good one, and anything else an unknown
    // state. Both refusals return before registration, so the received file is neither archived
    // nor moved.
    if (k.FOK1 == -1) {
        exd.mLog(kLog + " Подлинность не подтверждена. Необходимо ручное вмешательство!", 1);
        return;
    }
    if (k.FOK1 != 1) {
        exd.mLog(kLog + " Непонятный статус pqKVT.fOK1 = 0. Сообщите разработчику", 1);
        return;
    }
    const std::string file1 = trimmedRight(k.SZFILE1.view()), file2 = trimmedRight(k.SZFILE2.view());
    const std::string tr = trimmedRight(k.SZFNTR.view()), kvt4 = trimmedRight(k.SZKVT4.view());
    // These names become files and folders further down, and the dates go into the archive path
    // and the journal, so all are checked before the first journal entry. file2 may be empty,
    // since a request can come without a signature.
    if (!fs::isPlainName(file1) || (!file2.empty() && !fs::isPlainName(file2)) || !fs::isPlainName(tr) || !fs::isPlainName(kvt4) ||
        k.LDATE_GF <= 0 || dateOf8(k.SZDTMO.view()) == 0) {
        exd.mLog(kLog + " Недопустимое имя файла или дата в запросе: " + file1, 2);
        error("Запрос 349-П не обработан", "Запрос " + file1 + " не обработан: недопустимое имя файла или дата");
        return;
    }
    // Registered first: without its sent record the request goes no further.
    const int32_t gf = j.mAdd_EXDGF(tr, k.LDATE_GF, kvt4, 13);
    // A zero id is logged but does not stop the request; the sent record is then added with group
    // file 0. The type 13 passed above is the one scanNotices searches by, so the two must change
    // together.
    if (gf != 0)
        exd.mLog(kLog + " Групповой файл " + tr + " ID_GF = " + std::to_string(gf), 1);
    else
        exd.mLog(kLog + " Ошибка добавления Группового файла " + tr + " ID_GF = 0", 1);
    // LCTRLSUM holds the size of the XML in bytes, as the scan filled it from the ZIP entry, and
    // not a checksum.
    const int32_t id =
        j.mAdd_EXDSent_Short(k.ID_LIST, static_cast<int32_t>(k.LCTRLSUM), gf, k.SZRESULTAT1.view(),
                             k.SZDTMF.view(), k.SZDTMO.view(), k.SZRNKO.view(), k.SZOKUD.view());
    // Stored before the test, so a failed row shows 0; the mail service at the end gets the row
    // with this id in it.
    k.ID_SENT = id;
    if (id == 0) {
        exd.mLog(kLog + "  !!! mAdd_EXDSent вернула 0. OKUD = " + trimmedRight(k.SZOKUD.view()), 2);
        return;
    }
    exd.mLog(kLog + " mAdd_EXDSent() вернул ID_Sent = " + std::to_string(id), 1);
    j.mUpdate_EXDSent_DTMR_DTMG(id, k.SZDTMR.view(), file1, kvt4, "");
    if (print)
        k.FTOPRINT = 1;
    // The bank's receipt, only for a request verified, decrypted and registered.
    if (receipt) {
        const std::string folder = exd.mExpandTokens(trimmedRight(form.szFN.view()), k.ID_LIST, 0, today());
        (void)fs::createFolders(folder);
        const std::string path = join(folder, "K" + file1);
        // Tested here as well as in writeKvit, whose 0 does not tell an existing receipt from a
        // failed one.
        if (fs::exists(path))
            exd.mLog(kLog + " Файл отбойка уже существует, пропускем " + path, 1);
        else if (writeKvit(file1, k.TFILETIME, k.DFILEDATE, static_cast<int32_t>(k.LCTRLSUM),
                           path) == 1)
            exd.mLog(kLog + " Положительная квитанция сохранена в файле: \"" + path + "\"", 1);
    }
    const std::string arh = copies(k, k.LDATE_GF, tr, false, copyTo, savePath);
    exd.mLog(kLog + " Сохраняем в отчеты в базе", 1);
    // The first entry takes the readable text, the second the XML as received; both hang on the
    // sent record's id, so they must follow its creation.
    j.mSaveKVTFileInDB_Short(id, 20, k.SZBUFF1.view(), file1);
    j.mSaveKVTFileInDB_Short(id, 19, trimmedRight(k.SZORIGINBUFF1.view()), file1);
    if (k.LORIGINBUFF2LEN != 0 && !file2.empty()) {
        // The length field ends the signature, not trimming, because trailing blanks in binary
        // data count. A negative length gives an empty file.
        const std::string sig = join(arh, file2);
        const std::string_view bytes = k.SZORIGINBUFF2.view().substr(
            0, static_cast<std::size_t>(std::max(k.LORIGINBUFF2LEN, 0)));
        exd.mLog(kLog + (fs::writeAtomic(sig, bytes) ? "   - УКП успешно записана: "
                                                  : "  !!! УКП не записана: ") +
                     sig,
                 1);
    }
    keepReceived(k, arh, kvt4, k.LDATE_GF, false, moves);
    // The module may be absent, in which case the request is filed without a mail.
    if (auto* tax = exd.modules().handler<modules::tax_accounts::cExdTaxAccountsHandler>())
        tax->mail().mAdd_FSFM349p_Request(k);
}

// A notice has one row per sent record, so this runs several times for the same file. It is filed
// only when fsfmAnswerNotice returns true, under the date of the sent record and the name of the
// bank's archive.
void cEXD_349P::parseNotice(QKVT& k, int32_t print, const std::string& copyTo,
                            const std::string& savePath, Queue<tqKvtTransfer>& moves) {
    cEXD& exd = *PCEXD;
    if (!modules::finmon::fsfmAnswerNotice(exd, k, kLog, print, 8000))
        return;
    const int32_t date = dateOf8(k.SZDTMO.view());
    const std::string afn = trimmedRight(k.SZAFN.view()), kvt4 = trimmedRight(k.SZKVT4.view());
    const std::string arh = copies(k, date, afn, true, copyTo, savePath);
    keepReceived(k, arh, kvt4, date, true, moves);
}

// The text as received: a copy for the core banking system, never over one it has there, and
// one in the dated archive folder of the archive named (replaced); returns that folder.
std::string cEXD_349P::copies(const QKVT& k, int32_t date, std::string_view arhName, bool notice,
                              const std::string& copyTo, const std::string& savePath) {
    cEXD& exd = *PCEXD;
    const std::string file1 = trimmedRight(k.SZFILE1.view());
    // A negative length gives an empty body, and substr stops at the end of a shorter buffer.
    const std::string_view body =
        k.SZORIGINBUFF1.view().substr(0, static_cast<std::size_t>(std::max(k.LORIGINBUFF1LEN, 0)));
    const std::string imp = exd.mExpandTokens(copyTo, k.ID_LIST, 0, date);
    (void)fs::createFolders(imp);
    const std::string impFile = join(imp, file1);
    exd.mLog(kLog + " Файл для импорта в АБС " + impFile, 1);
    // Further rows of one notice carry the same file name and end up here after the first row has
    // written it.
    if (fs::exists(impFile))
        exd.mLog(kLog + "     такой файл уже существует - пропускаем выгрузку", 1);
    else if (writeNew(impFile, body))
        exd.mLog(kLog + (notice ? "   - файл успешно записан." : "   - файл успешно записан: " + impFile), 1);
    else
        exd.mLog(kLog + (notice ? "  !!! файл не записан!" : "  !!! файл не записан: " + impFile), 1);
    std::string arh;
    mGetArhPath(savePath, date, arhName, arh);
    // Tokens are expanded after the dated part is added, so those in the configured base are
    // replaced in the finished path.
    arh = exd.mExpandTokens(arh, k.ID_LIST, 0, date);
    exd.mLog(kLog + " Путь архива " + arh, 1);
    (void)fs::createFolders(arh);
    const std::string arhFile = join(arh, file1);
    exd.mLog(kLog + (fs::writeAtomic(arhFile, body) ? "   - файл успешно записан: "
                                                    : "  !!! файл не записан: ") +
                 arhFile,
             1);
    return arh;
}

// The received archive: a copy in the archive folder, and the file itself on the run's move
// list into the received-files folder of the given date (a request's group-file date, a
// notice's date).
void cEXD_349P::keepReceived(const QKVT& k, const std::string& arh, const std::string& kvt4,
                             int32_t date, bool notice, Queue<tqKvtTransfer>& moves) {
    cEXD& exd = *PCEXD;
    const std::string src = trimmedRight(k.SZFN1.view());
    const std::string copy = join(arh, kvt4);
    // notice stands last in the condition on purpose: the copy is made for requests too, and only
    // the log line depends on it. An existing copy is left as it is, which covers several rows of
    // one archive.
    if (!src.empty() && !fs::exists(copy) && fs::copyFile(src, copy, true) && notice)
        exd.mLog(kLog + " файл квитанции скопирован в " + copy, 1);
    const std::string dir = exd.mExpandTokens(trimmedRight(exd.SZMASKSAVEDIR.view()), k.ID_LIST, 0,
                                              date > 0 ? date : today());
    // Without a source path or a folder mask nothing is put on the move list, and the received
    // file stays in place.
    if (src.empty() || dir.empty())
        return;
    (void)fs::createFolders(dir);
    if (auto* services = exd.modules().handler<ExdTaxAccountsServices>())
        services->mAdd_qMoveFile(moves, kvt4, fs::withBackslash(dir, fs::kBackslash), src);
}

} // namespace tq
