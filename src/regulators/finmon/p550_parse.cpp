// The 550-P parse of the receipt rows: a message is copied, its received archive kept and the
// bank's receipt written; a notice that accepts the bank's archive updates its sent records and
// is filed beside that archive; the mails follow.
#include "regulators/finmon/fsfm_member.h"
#include "regulators/finmon/p550.h"
#include "regulators/finmon/rfm349_names.h"

#include "common/misc.h"
#include "common/xml.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_intake_rows.h"
#include "exchange/core/exd_intake_service.h"
#include "exchange/core/exd_intake_text.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_module.h"
#include "exchange/core/exd_tax_accounts_services.h"
#include "exchange/core/journal_records.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/ini.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "regulators/tax_accounts/tax_accounts_handler.h"

#include <cstdio>
#include <map>

namespace tq {

using rfm349::colonTime;
using rfm349::join;
using rfm349::slashDate;

namespace {

// Starts the log lines of this parse and is also handed to the notice handling, so that its lines
// can be told apart in the shared log.
const std::string kP = "fsfm550";
constexpr const char* kUvIni = "data\\TQ_EXD_FSFM550.ini";

// Pads with zeros on the left to at least four characters: "12" gives "0012" and a blank gives
// "0000". Longer input is kept whole.
std::string four(std::string_view digits) {
    std::string d(trim(digits));
    while (d.size() < 4)
        d.insert(d.begin(), '0');
    return d;
}

// One mail a received archive: its messages' names.
struct MailEntry {
    // The received archive's name, taken from the receipt row.
    std::string archive;
    int32_t form = 0;
    // Message names, each ended by a line break; the parse cuts the whole text to 2048 characters.
    std::string names;
};

} // namespace

// A missing or blank setting is replaced by a default that is also written back, so the next read
// finds it in the file. Values are cut to 255 characters. A failed write is ignored, since the
// caller already has usable values.
int cEXD_550P::mGetUvOperator(std::string& oper, std::string& tel) {
    oper = ini::getString(kUvIni, "Uv", "Oper", "").substr(0, 255);
    tel = ini::getString(kUvIni, "Uv", "Tel_Oper", "").substr(0, 255);
    if (oper.empty()) {
        oper = "Oper";
        (void)ini::putString(kUvIni, "Uv", "Oper", oper);
    }
    if (tel.empty()) {
        tel = "322-223322";
        (void)ini::putString(kUvIni, "Uv", "Tel_Oper", tel);
    }
    return 0;
}

// `out` is emptied before anything can fail, so a caller may test it instead of the result. Mask
// "D:\Arh" with the name "a.b.arj" gives "D:\Arh\a.b\": only the last extension goes.
int cEXD_550P::mGetArhPath(std::string_view mask, int32_t date, std::string_view fileName,
                           std::string& out) {
    out.clear();
    // The name comes from a received archive, so one with a path in it could lead out of the
    // mask's folder; it is refused before any path is built.
    if (!PCEXD || (!fileName.empty() && !fs::isPlainName(fileName)))
        return -1;
    out = fs::withBackslash(PCEXD->mExpandTokens(mask, 0, 0, date), fs::kBackslash);
    if (fileName.empty())
        return 0;
    // The extension is cut from the name alone, never from a folder of the mask.
    out += std::string(fileName.substr(0, std::min(fileName.rfind('.'), fileName.size()))) + "\\";
    return 0;
}

// PCEXD must be set and `at` must be a valid position, counted from 1, of a message in `items`;
// mParse_qKVT checks both before calling. An empty result covers a receipt that was not wanted as
// well as one that could not be written, and the log tells which.
std::string cEXD_550P::mGenUv(const QKVT& k, const Queue<tq550Item>& items, std::size_t at) {
    cEXD& exd = *PCEXD;
    if (k.ID_LIST == 0) {
        exd.mLog(kP + " mGenUv - pqKVT.ID_List = 0, пропускаем...", 1);
        return {};
    }
    ZN_EXDList form;
    if (exd.journal().mGet_EXDList_rec(form, k.ID_LIST) != 0)
        return {};
    if (form.lFlag & kFlagNoReceipt) {
        exd.mLog(kP + " mGenUv пропускаем - установлен Флаг", 1);
        return {};
    }
    const tq550Item& msg = items[at];
    // A message's record numbers follow it directly at level 3, so the first item of another level
    // ends them. With levels 2,3,3,2,3 the message at 1 has the records at 2 and 3.
    std::vector<std::string> recs;
    for (std::size_t i = at + 1; i <= items.records() && items[i].LEVEL == 3; ++i)
        recs.push_back(trimmedRight(items[i].STR.view()));
    // The announced count is compared as text with the number of records found. A difference is
    // only logged; the receipt reports the records found.
    const std::string n = trimmedRight(msg.SZFNTR.view());
    if (n != std::to_string(recs.size()))
        exd.mLog(kP + " Внимание loc:recs (" + n + ") != кол-ву записей в qES (" +
                     std::to_string(recs.size()) + ")",
                 1);
    const std::string name = trimmedRight(msg.STR.view());
    // Bank number "12" and branch "3" give "0012_0003", so the receipt for a message X is named
    // "Uv_0012_0003_X".
    const std::string idnor = four(exd.SZBANKREGN.view()) + "_" + four(exd.SZNUMFIL.view());
    const std::string file = "Uv_" + idnor + "_" + name;
    std::string oper, tel;
    mGetUvOperator(oper, tel);
    // A message whose own signature failed is answered negatively, record by record.
    const char* rez = msg.FOK == 1 ? "0" : "1";
    // The header promises UTF-8 while the texts are held in CP1251, so each is converted first and
    // then escaped. Escaping is needed because names and record numbers come from outside and may
    // hold markup characters.
    std::string t = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<KVIT>\r\n";
    t += " <IDNOR>" + cXML::encodeText(idnor) + "</IDNOR>\r\n";
    t += " <ES>" + cXML::encodeText(cp1251ToUtf8(name)) + "</ES>\r\n";
    t += " <SIZE_ES>" + std::to_string(msg.LFILESIZE) + "</SIZE_ES>\r\n";
    t += " <DATE_ES>" + slashDate(msg.LFILEDATE) + "</DATE_ES>\r\n";
    t += " <RECNO_ES nRec=\"" + std::to_string(recs.size()) + "\">\r\n";
    for (const std::string& r : recs)
        t += "  <ES_REC IdInfoOR=\"" + cXML::encodeAttr(cp1251ToUtf8(r)) + "\">\r\n   <REZ_ES>" +
             rez + "</REZ_ES>\r\n  </ES_REC>\r\n";
    t += " </RECNO_ES>\r\n";
    t += " <DATE_KVIT>" + slashDate(today()) + "</DATE_KVIT>\r\n";
    t += " <TIME_KVIT>" + colonTime(clockNow()) + "</TIME_KVIT>\r\n";
    t += " <OPER>" + cXML::encodeText(cp1251ToUtf8(oper)) + "</OPER>\r\n";
    t += " <TEL_OPER>" + cXML::encodeText(cp1251ToUtf8(tel)) + "</TEL_OPER>\r\n";
    t += "</KVIT>\r\n";
    // The folder's date tokens follow the date in the receipt row, not today's date, which goes
    // only into the receipt's text.
    const int32_t date = intake::dateOf8(k.SZDTMO.view());
    // The folder's tokens are expanded before the received name joins it: a "~" in the name
    // stays a character of the name.
    if (!fs::isPlainName(file)) {
        exd.mLog(kP + " Недопустимое имя файла квитанции: " + file, 2);
        return {};
    }
    // The outcome of creating the folder is not checked here: if it is missing, the write below
    // fails and is logged.
    const std::string path =
        join(exd.mExpandTokens(trimmedRight(k.SZSAVEDIRUV.view()), k.ID_LIST, 0, date), file);
    (void)fs::createFolders(fs::folderOf(path));
    // The old receipt is replaced in one step: never a half-written one.
    if (fs::writeAtomic(path, t) && fs::exists(path)) {
        exd.mLog(kP + " UV выгружен в  " + path, 1);
        return path;
    }
    exd.mLog(kP + " UV НЕ выгружен в  " + path, 2);
    return {};
}

// Only form type 29 belongs to this handler; other types go to the base class.
int cEXD_550P::mIntakeParse(int32_t formType, Queue<QKVT>& qKVT, Queue<tqKvtTransfer>& transfers,
                            int32_t print, Queue<QAR>& qAr) {
    return formType == 29 ? mParse_qKVT(qKVT, transfers, print, qAr)
                          : ExdIntakeHandler::mIntakeParse(formType, qKVT, transfers, print, qAr);
}

// Handles two sorts of rows: subtype 0 is a message, found through its positions in qAr, and
// subtype 1 is a notice. A row that fails a check is logged or passed over and the rest go on, so
// the result is 0 even when nothing was filed; -1 means only that the object has no PCEXD.
int cEXD_550P::mParse_qKVT(Queue<QKVT>& qKVT, Queue<tqKvtTransfer>& moves, int32_t print,
                           Queue<QAR>& qAr) {
    if (!PCEXD)
        return -1;
    cEXD& exd = *PCEXD;
    ExdJournal& j = exd.journal();
    // May be null. The rows are then still filed, and only the mails are left out.
    auto* tax = exd.modules().handler<modules::tax_accounts::cExdTaxAccountsHandler>();
    exd.mLog(kP + " Разбор " + kP + " начало", 1);
    // The additional folder is read once, from the form of the first bound row of type 29, and
    // serves all the message rows of the run.
    std::string extra;
    for (const QKVT& k : qKVT)
        if (k.LTYPE == 29 && k.ID_LIST) {
            j.mGetAF(1, k.ID_LIST, extra, "ExtSavePath");
            extra = std::string(trimRight(extra));
            break;
        }
    // Keyed by the archive's position in qAr, so an archive with several messages still gives one
    // mail.
    std::map<int32_t, MailEntry> mails;
    std::string mailTo;
    // A separate flag is needed because an empty address is a valid answer; testing mailTo itself
    // would repeat the lookup for each message.
    bool mailRead = false;
    // Puts the received file on the move list under the name in SZKVT4. It is called after the
    // copying, which still reads the file from SZFN1. An empty save folder means that nothing is
    // queued.
    auto queueMove = [&](const QKVT& k, int32_t date) {
        const std::string dir =
            exd.mExpandTokens(trimmedRight(exd.SZMASKSAVEDIR.view()), k.ID_LIST, 0, date);
        if (dir.empty())
            return;
        (void)fs::createFolders(dir);
        if (auto* services = exd.modules().handler<ExdTaxAccountsServices>())
            services->mAdd_qMoveFile(moves, trimmedRight(k.SZKVT4.view()),
                                     fs::withBackslash(dir, fs::kBackslash), trimmedRight(k.SZFN1.view()));
    };
    for (QKVT& k : qKVT) {
        if (k.LTYPE != 29)
            continue;
        if (k.ID_LIST == 0) {
            exd.mLog(kP +
                         " Ошибка: pqKVT.ID_List = 0: Приложение не смогло привязать файл в форме. "
                         "Возможно не заведена форма " +
                         kP,
                     1);
            continue;
        }
        const int32_t date = intake::dateOf8(k.SZDTMO.view());
        if (k.LSUBTYPE == 0) {
            // ID_QAR and ID_QAR2 count from 1, and 0 means not set. Both are checked against their
            // lists before use, as the second one indexes the list held by the entry that the
            // first one names.
            if (k.ID_QAR == 0) {
                exd.mLog(kP + " Ошибка: pqKVT.ID_qAr = 0 ", 1);
                continue;
            }
            if (k.ID_QAR2 == 0) {
                exd.mLog(kP + " Ошибка: pqKVT.ID_qAr2 = 0 ", 1);
                continue;
            }
            // The cast also catches a negative position: it becomes a huge unsigned value and
            // fails the same test.
            if (static_cast<std::size_t>(k.ID_QAR) > qAr.records()) {
                exd.mLog(kP + " Ошибка: get(pqAR, pqKVT.ID_qAr) ", 1);
                continue;
            }
            QAR& e = qAr[k.ID_QAR];
            Queue<tq550Item>* items = rowsOf<tq550Item>(e.PQFNS);
            if (!items) {
                exd.mLog(kP + " Ошибка: pqAR.pqFNS &= NULL", 1);
                continue;
            }
            if (static_cast<std::size_t>(k.ID_QAR2) > items->records()) {
                exd.mLog(kP + " Ошибка: pqAR.pqFNS, pqKVT.ID_qAr2 ", 1);
                continue;
            }
            const tq550Item& it = (*items)[k.ID_QAR2];
            // Level 1 is a nested archive and level 3 a record number; only a level 2 item has the
            // message data and the records after it that the receipt needs.
            if (it.LEVEL != 2) {
                exd.mLog(kP + " Ошибка: pqAR.pqFNS.Level != 2 (" + std::to_string(it.LEVEL) + ")",
                         1);
                continue;
            }
            if (!mailRead && tax) {
                modules::tax_accounts::gExt_eMail s;
                tax->mail().mGet_eMailSetting_From_ID_List(k.ID_LIST, s);
                mailTo = s.SZMAILTO.str();
                mailRead = true;
            }
            const std::string name = trimmedRight(it.STR.view()), afn = trimmedRight(k.SZAFN.view());
            exd.mLog(kP + " вышли на запись pqAR.pqFNS: File: \"" + name +
                         "\", Size = " + std::to_string(it.LFILESIZE) +
                         ", Date: " + intake::showDate(date) + ", Recs: " + trimmedRight(it.SZFNTR.view()) +
                         ", BuffSize: " + std::to_string(it.DATA.size()),
                     1);
            // All three names become parts of paths below, and the date fills the folder tokens. A
            // row that fails here gets no copies, no move and no receipt.
            if (!fs::isPlainName(name) || !fs::isPlainName(afn) ||
                !fs::isPlainName(trimmedRight(k.SZKVT4.view())) || date == 0) {
                exd.mLog(kP + " Недопустимое имя файла или дата: " + name, 2);
                continue;
            }
            // Only a message with a good signature and decrypted content is copied. One without
            // them goes on to the move and the receipt below, where a bad signature is answered
            // negatively.
            if (it.FOK == 1 && !it.DATA.empty()) {
                struct Copy {
                    std::string folder, ok, bad;
                };
                // Stays empty when the form has no archive folder or the archive's name is
                // refused, which turns off both the archive copy and the copy of the received
                // file.
                std::string arh;
                if (!trimmedRight(k.SZSAVEPATH.view()).empty())
                    mGetArhPath(trimmedRight(k.SZSAVEPATH.view()), date, afn, arh);
                // Three independent destinations: one without a folder is skipped, and a failed
                // write does not hold back the others. A copy already there is replaced, unlike
                // the notice files further down.
                const Copy copies[] = {
                    {arh, " ЭС сохранен в архив: ", " ЭС НЕ сохранен в архив: "},
                    {trimmedRight(k.SZSAVEDIRKVT.view()),
                     " ЭС сохранен для АБС: ", " ЭС НЕ сохранен для АБС: "},
                    {extra, " ЭС сохранен в доп.папку: ", " ЭС НЕ сохранен в доп.папку: "},
                };
                for (const Copy& c : copies) {
                    if (c.folder.empty())
                        continue;
                    const std::string path =
                        join(exd.mExpandTokens(c.folder, k.ID_LIST, 0, date), name);
                    (void)fs::createFolders(fs::folderOf(path));
                    exd.mLog(kP + (fs::writeAtomic(path, it.DATA) ? c.ok : c.bad) + path, 1);
                }
                if (!arh.empty()) {
                    const std::string src = trimmedRight(k.SZFN1.view());
                    const std::string target =
                        join(exd.mExpandTokens(arh, k.ID_LIST, 0, date), trimmedRight(k.SZKVT4.view()));
                    // Messages of one archive share this target, so the first of them copies the
                    // file and the others find it in place.
                    if (!src.empty() && !fs::exists(target)) {
                        const Status st = fs::copyFile(src, target, true);
                        exd.mLog(st ? kP + " скопировано " + src + " " + target
                                    : kP + " " + cMisc().mGetErrorText(int32_t(st.code())) + ": ошибка копирования " +
                                          src + " " + target,
                                 1);
                    }
                }
            }
            queueMove(k, date);
            // Runs for good and bad messages alike, since the sender is answered in both cases.
            // The returned path is not needed here.
            mGenUv(k, *items, static_cast<std::size_t>(k.ID_QAR2));
            // The first good message of an archive creates the entry and lists all the good
            // messages of that archive at once, so later rows of the same archive have nothing to
            // add.
            if (it.FOK == 1 && !mails.count(k.ID_QAR)) {
                MailEntry m{afn, k.ID_LIST, {}};
                for (const tq550Item& x : *items)
                    if (x.LEVEL == 2 && x.FOK == 1)
                        m.names += trimmedRight(x.STR.view()) + "\r\n";
                m.names = m.names.substr(0, 2048);
                mails.emplace(k.ID_QAR, std::move(m));
            }
        } else if (k.LSUBTYPE == 1) {
            // A false result ends the row: the notice then brings no mail, no copies and no move.
            if (!modules::finmon::fsfmAnswerNotice(exd, k, kP, print, 4096))
                continue;
            if (tax)
                tax->mail().mAdd_FSFM550P_Uv(k);
            const std::string file1 = trimmedRight(k.SZFILE1.view()), afn = trimmedRight(k.SZAFN.view());
            const std::string kvt4 = trimmedRight(k.SZKVT4.view());
            // A view into the row's own buffer, not a copy, so the row must stay unchanged while
            // the files are written. A negative length is taken as 0, and one beyond the buffer's
            // text is cut to that text.
            const std::string_view text = k.SZORIGINBUFF1.view().substr(
                0, static_cast<std::size_t>(std::max(k.LORIGINBUFF1LEN, 0)));
            // The two destinations are set separately in the form: this mask is for the import
            // folder and "ExtSavePathMask" for the archive. Either may be empty.
            std::string imp;
            j.mGetAF(1, k.ID_LIST, imp, "ExtSavePathMask2");
            imp = std::string(trimRight(imp));
            // The copy for the core banking system says only whether it was written; the
            // archive copy names its path.
            auto write = [&](const std::string& path, bool named) {
                // An existing file is kept, so a second run over the same notice leaves the first
                // copy untouched.
                if (fs::exists(path)) {
                    exd.mLog(kP + "     такой файл уже существует - пропускаем выгрузку " + path,
                             1);
                    return;
                }
                (void)fs::createFolders(fs::folderOf(path));
                const bool ok = fs::writeAtomic(path, text) && fs::exists(path);
                exd.mLog(kP + (named ? (ok ? "   - файл успешно записан: " : "  !!! файл не записан: ") + path
                                     : (ok ? "   - файл успешно записан." : "  !!! файл не записан!")),
                         1);
            };
            if (!imp.empty()) {
                const std::string path = join(exd.mExpandTokens(imp, k.ID_LIST, 0, date), file1);
                exd.mLog(kP + " Файл для импорта в АБС " + path, 1);
                write(path, false);
            }
            std::string mask;
            j.mGetAF(1, k.ID_LIST, mask, "ExtSavePathMask");
            mask = std::string(trimRight(mask));
            std::string arh;
            // The sub-folder is named after the archive in SZAFN, which puts the notice beside
            // that archive. A name that is not plain gives -1, and this part is skipped.
            if (!mask.empty() && mGetArhPath(mask, date, afn, arh) == 0) {
                arh = exd.mExpandTokens(arh, k.ID_LIST, 0, date);
                exd.mLog(kP + " Путь архива " + arh, 1);
                (void)fs::createFolders(arh);
                write(join(arh, file1), true);
                // The received file is stored next to the extracted notice under its SZKVT4 name,
                // unless one is already there.
                const std::string copy = join(arh, kvt4), src = trimmedRight(k.SZFN1.view());
                if (!src.empty() && !fs::exists(copy) && fs::copyFile(src, copy, true))
                    exd.mLog(kP + " файл квитанции скопирован в " + copy, 1);
            }
            // Comes last because the copy above still reads the file from its original place.
            queueMove(k, date);
        }
    }
    // The mails of the run's message archives.
    if (mails.empty()) {
        exd.mLog(kP + " mGemEMail 0 exit", 1);
    } else {
        exd.mLog(kP + " mGenEMail - " + mailTo, 1);
        // Mails wait until all rows are done. Without an address or the tax accounts handler none
        // is queued, and the filing done above stands.
        if (!mailTo.empty() && tax)
            for (const auto& [pos, m] : mails)
                tax->mail().mAdd_FSFM550P(m.form, m.archive, m.names);
    }
    exd.mLog(kP + " Разбор " + kP + " конец", 1);
    return 0;
}

} // namespace tq
