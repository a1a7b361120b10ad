// The answers to the bank's account queries, from the received archive entries of type 20 to
// the receipt rows of the run and the files of the receipt folders. Names that come with a
// received archive are used as plain names only: none of them leads a path anywhere else.
#include "regulators/tax_accounts/fns211_replies.h"
#include "regulators/tax_accounts/tax_accounts_setting_keys.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_intake_rows.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_lists.h"
#include "exchange/core/receipt_values.h"
#include "exchange/engine/intake/exd_intake.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <cstdlib>

namespace tq::modules::tax_accounts {

namespace fns211_detail {

// Heads the log lines of this exchange and the details shown when its form is missing.
const std::string kFns = "FNS211";

// Positions count from 1 and both ends are included: part("ABCDEF", 2, 4) is "BCD". A start at 0
// or past the end gives an empty text, and an end past the text is cut to it, so short file names
// need no check by the caller.
std::string part(std::string_view s, std::size_t from, std::size_t to) {
    if (from == 0 || from > s.size() || to < from)
        return {};
    return std::string(s.substr(from - 1, to - from + 1));
}

// A received name as a plain file name; empty when it is none.
std::string plainName(std::string_view name) {
    std::string n(trimRight(name));
    return fs::isPlainName(n) ? n : std::string();
}

// Only the last extension goes: "a.b.txt" gives "a.b". A name without a dot comes back whole,
// because rfind then returns npos.
std::string withoutExtension(std::string_view name) {
    return std::string(name.substr(0, name.rfind('.')));
}

// A text as received: its stored length of the buffer.
template <class Text> std::string asReceived(const Text& text, int32_t length) {
    // A negative length counts as 0, and a length beyond the held text is cut to that text.
    return std::string(text.view().substr(0, std::size_t(std::max<int32_t>(0, length))));
}

std::string stamp(int32_t date, int32_t time) {
    if (date <= 0)
        return {};
    return dateText(date, "@d12") + dateText(time, "@t05", true);
}

// The row of a sent request, added when the run has none yet.
QKVT& rowOf(Queue<QKVT>& qKVT, const ZN_EXDSent& s, std::string_view rnko, int32_t formId,
            std::string_view formName) {
    // A request has a single row for both of its answers, the notice and the reply, whichever
    // arrives first. The sent record's ID together with type 20 and subtype 1 is the key; without
    // this search the two answers would end up in separate rows and no common status could be
    // formed.
    for (QKVT& e : qKVT)
        if (e.ID_SENT == s.ID && e.LTYPE == 20 && e.LSUBTYPE == 1)
            return e;
    QKVT e;
    e.ID_SENT = s.ID;
    e.LTYPE = 20;
    e.LSUBTYPE = 1;
    e.SZRNKO = rnko;
    e.SZOKUD = s.OKUD.view();
    e.SZDTMO = s.DTMO.view();
    e.SZDTMF = s.DTMF.view();
    e.SZDESCR = formName;
    e.ID_LIST = formId;
    qKVT.add(e);
    // Positions count from 1, so this is the row just added. The caller gets a reference and fills
    // the queue's own row, not the local one above.
    return qKVT[qKVT.records()];
}

// Sets the folder in which SaveKVT_FNS211_KVT later files the row's receipts. SZFNTR has to be
// filled beforehand if the transport archive is to have a subfolder of its own: with Z1.ARJ the
// day's folder is followed by Z1 and a backslash. An unreadable message date is replaced by today.
void saveFolder(cEXD& exd, QKVT& e, int32_t formId) {
    std::string v;
    const int32_t date = readPicture("@d12", e.SZDTMO.view(), v) ? std::atoi(v.c_str()) : today();
    std::string path;
    mFNS211_GetSavePath(exd, date, formId, path);
    const std::string tr = plainName(e.SZFNTR.view());
    if (!tr.empty())
        path += withoutExtension(tr) + "\\";
    e.SZSAVEPATH = path;
    e.SZFN3 = path;
}

// Writes a file whole into its folder (made when missing): true when it is there afterwards.
bool writeInto(const std::string& target, std::string_view data) {
    (void)fs::createFolders(fs::folderOf(target));
    return fs::writeAll(target, data).ok() && fs::exists(target);
}

void addTransfer(cEXD& exd, Queue<tqKvtTransfer>& list, std::string_view name, int32_t action,
                 std::string_view from, const std::string& to, const std::string& logHead) {
    // A receipt without its archive's name has nothing to carry.
    if (name.empty() || from.empty())
        return;
    // One received archive can answer several requests, and each of their rows asks for the same
    // transfer. Name and action together are the key, so three rows of one archive give one entry
    // for action 3 and one for action 1, with the target of the first row.
    for (const tqKvtTransfer& t : list)
        if (t.SZKVT.view() == name && t.LTYPE == action)
            return;
    tqKvtTransfer t;
    t.SZKVT = name;
    t.LTYPE = action;
    t.SZCURRFN = from;
    t.SZNEWFN = to;
    list.add(t);
    exd.mLog(logHead + std::string(from) + " в " + to, 1);
}

} // namespace fns211_detail

// Reads "key:value" lines separated by CR LF up to a line "===" or the end of the text. Every
// value passes through held, which remembers a refusal; one refused value ends the loop, empties g
// and returns kReceiptBadValue, so a caller never sees a half-filled result. Unknown keys and
// lines without a colon are passed over.
int mFNS211_Buff2g(GZ211_KVT2& g, std::string_view text, std::string* why) {
    using receipt::Held;
    g = GZ211_KVT2{};
    Held held;
    std::string error;
    GZ211_ERROR* row = nullptr; // the error read last
    GZ211_ERROR beyond;          // errors past the sixteen kept are held all the same
    for (std::size_t at = 0; at <= text.size() && !held.refused();) {
        const std::size_t end = text.find("\r\n", at);
        std::string_view line =
            text.substr(at, end == std::string_view::npos ? text.npos : end - at);
        // After the last line the position is set one past the end, which ends the loop even when
        // the text has no closing line break. An empty text is read as one empty line.
        at = end == std::string_view::npos ? text.size() + 1 : end + 2;
        if (line == "===")
            break;
        // The first colon divides the line, so a value may hold colons itself: "НаимОшибки:a:b"
        // has the value "a:b".
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        const std::string_view key = line.substr(0, colon);
        const std::string_view value = line.substr(colon + 1);
        struct Field {
            const char* key;
            void (*put)(Held&, GZ211_KVT2&, std::string_view);
        };
// One table row: the key, the field of the record and the check its value must pass, with nullptr
// for none. The lambda captures nothing, so it converts to the plain function pointer in Field; a
// new simple key needs only a further row.
#define TQ_F(K, F, FORMAT)                                                                         \
    {                                                                                              \
        K, [](Held& h, GZ211_KVT2& r, std::string_view v) { h.put(r.F, v, K, false, FORMAT); }     \
    }
        static const Field fields[] = {
            TQ_F("ИдФайл", IDFILE, nullptr),
            TQ_F("ТипИнф", TIPINF, nullptr),
            TQ_F("ВерсПрог", VERSPROG, nullptr),
            TQ_F("ТелОтпр", TELOTPR, nullptr),
            TQ_F("ДолжнОтпр", DOLJNOTPR, nullptr),
            TQ_F("ФамОтпр", FAMOTPR, nullptr),
            TQ_F("КолДок", KOLDOK, receipt::receiptNumber),
            TQ_F("ВерсФорм", VERSFORM, nullptr),
            TQ_F("ИдДок", IDDOC, nullptr),
            TQ_F("НомСпр", NOMSPR, nullptr),
            TQ_F("ДатаСпр", DATASPR, checks::date),
            TQ_F("НомЗапр", NOMZAPR, nullptr),
            TQ_F("ДатаЗапр", DATAZAPR, checks::date),
            TQ_F("РегНомКО", REGNOMKO, nullptr),
            TQ_F("ИННКО", INNKO, checks::inn),
            TQ_F("КППКО", KPPKO, checks::kpp),
            TQ_F("ДатаОткрСч", DATAOTKRCH, checks::date)};
#undef TQ_F
        bool known = false;
        for (const Field& f : fields)
            if (key == f.key) {
                f.put(held, g, value);
                known = true;
            }
        if (known)
            continue;
        if (key == "КодНалич") {
            held.put(g.KODNALICH, value, "КодНалич", false);
            // The sign in front tells the two cases apart in the result text. A code other than 0
            // and 1 keeps its value in KODNALICH but gets no explanation.
            g.SZKODNALICH = value == "0" ? "-нет данных" : value == "1" ? "+данные есть" : "";
        } else if (key == "КодОшибки") {
            // Each error code opens a new error, and the detail lines that follow belong to it.
            // LCOUNT goes on counting past sixteen: the seventeenth error is put into beyond,
            // where its values are still checked but not kept in g. A reader of GAERROR must
            // therefore limit LCOUNT to 16.
            ++g.LCOUNT;
            row = g.LCOUNT <= 16 ? &g.GAERROR[std::size_t(g.LCOUNT - 1)] : &beyond;
            // Emptied for each new error, so that the eighteenth does not start with the values of
            // the seventeenth.
            beyond = {};
            held.put(row->KOD, value, "КодОшибки", false, receipt::receiptNumber, row != &beyond);
            // Code 0 is listed like any other but does not raise the error flag.
            if (receipt::readNumber(value) != 0)
                g.FERROR = 1;
            // The text starts anew with each code, so SZERROR ends up describing the last error
            // only, for example "КодОшибки:5..НаимОшибки:text..".
            error = std::string(key) + ":" + std::string(value) + "..";
            g.SZERROR = error;
        } else if (key == "НаимОшибки" || key == "КодРекв" || key == "ЗначРекв") {
            // A detail line before the first error code has no row to go to; it only adds to the
            // shown text.
            if (row) {
                const bool once = row != &beyond;
                if (key == "НаимОшибки")
                    held.put(row->SZKOD, value, "НаимОшибки", false, nullptr, once);
                else if (key == "КодРекв")
                    held.put(row->KODREKV, value, "КодРекв", false, nullptr, once);
                else
                    held.put(row->ZNACHREKV, value, "ЗначРекв", false, nullptr, once);
            }
            // Made for showing: the error text ends where its field does.
            error += std::string(key) + ":" + std::string(value) + "..";
            g.SZERROR = error;
        }
    }
    // The reason is handed over only when the caller passed a place for it.
    if (held.refused()) {
        g = GZ211_KVT2{};
        if (why)
            *why = held.why();
        return kReceiptBadValue;
    }
    return 0;
}

// The availability code goes before the errors: code 1 gives "1 +данные есть", and the error text
// is used only when no such code was read.
std::string mFNS211_ResultText(const GZ211_KVT2& g) {
    if (!g.KODNALICH.empty())
        return g.KODNALICH.str() + " " + g.SZKODNALICH.str();
    return g.SZERROR.str();
}

// Takes the first character and characters 26 to 31 of the name. With "Z" in front and "000012" at
// 26 to 31 the key is "Z000012", which mMove_qAr_qKVT_FNS211 looks up as the OKUD of the sent
// record. A name shorter than 26 characters gives its first character alone.
std::string mFNS211_Key(std::string_view fileName) {
    return fns211_detail::part(fileName, 1, 1) + fns211_detail::part(fileName, 26, 31);
}

int mFNS211_GetSavePath(cEXD& exd, int32_t date, int32_t formId, std::string& out) {
    out.clear();
    if (exd.moduleSettings.text(tax_accounts_keys::szFNS211SavePath).empty())
        return 0;
    const std::string dated =
        fs::withBackslash(exd.moduleSettings.text(tax_accounts_keys::szFNS211SavePath)) +
        dateText(date, "@d12").substr(0, 4) + "\\" + dateText(date, "@d12").substr(4, 2) + "\\" +
        dateText(date, "@d12").substr(6, 2) + "\\";
    out = exd.mExpandTokens(dated, formId, 0, date);
    return 1;
}

bool mFNS211_SetStatus(QKVT& e) {
    return ExdIntake::setReceiptPairStatus(e, "FNS211 qAr2qKVT");
}

// Ties the received entries of type 20 to the requests they answer. An entry tied "1" is a notice
// and fills the row's first set of fields (SZFILE1, FOK1, SZKVT4); one tied "2" holds replies and
// fills the second set (SZFILE2, FOK2, SZKVT5). Both look up the sent record, share its row
// through rowOf and renew the pair's status. Entries that cannot be tied are logged and skipped,
// and the result is 0 on every path. Receipt files are written later, by SaveKVT_FNS211_KVT.
int mMove_qAr_qKVT_FNS211(cEXD& exd, Queue<QAR>& qAr, Queue<QKVT>& qKVT) {
    using namespace fns211_detail;
    int32_t formId = 0;
    char formName[256] = {};
    exd.journal().mGetFormByType_Short(20, formId, 0, formName, sizeof formName);
    // With the skip flag set, a missing form ends the move silently. Otherwise the loop goes on to
    // the first entry of type 20 and tells the operator there, so a batch without such entries
    // raises no message.
    if (exd.FSKIPNONACTIVE && formId == 0)
        return 0;
    char rn[32] = {};
    // The bank's own registration number, used to look up replies; notices are looked up by the
    // number that came with them in SZRNKO.
    exd.mBankRegnNumFil8(rn, sizeof rn);
    (void)exd.journal().mOpenFile_KVT();
    (void)exd.journal().mOpenFile_GF();
    for (QAR& a : qAr) {
        if (a.LTYPE != 20)
            continue;
        exd.mWStatus_Step("Обработка " + std::string(trimRight(a.NAME.view())));
        if (formId == 0) {
            // Nothing of the search can be bound: the operator is told once and the move ends.
            message("Ответы на запросы счетов не привязаны",
                    "Нет формы \"ФНС запрос счета\": ответы ФНС и извещения ТУ не к чему "
                    "привязать.||Подробности: " +
                        kFns + " ||Не заведена форма с типом \"ФНС запрос счета\"|Программа не "
                               "может привязать сообщения к ID_Form");
            return 0;
        }
        if (a.LSUBTYPE != 1) {
            exd.mLog(kFns + "- Подтип qAr не распознан " + std::to_string(a.LSUBTYPE), 1);
            continue;
        }
        const std::string tied(trimRight(a.SZTIED.view()));
        if (tied == "1") {
            Queue<tqArjFileRow>* files = rowsOf<tqArjFileRow>(a.PQARJLISTOFFILE);
            if (!files) {
                exd.mLog(kFns + "- пропускаем запись. Причина qAR.pqARJListofFile &= NULL", 1);
                continue;
            }
            const tqTxtUvOnArj& uv = a.GTXT_UVONARJ;
            // A notice speaks of a whole transport archive, so its one result is written to the
            // row of every request listed in it. A request without a sent record is skipped
            // without holding up the others.
            for (const tqArjFileRow& f : *files) {
                const int32_t id = exd.journal().mFindPrevSent_DTMO_List(
                    f.OKUD.view(), 0, formId, a.SZDTMO.view(), a.SZRNKO.view());
                if (id == 0) {
                    exd.mLog(kFns + " " + f.SZFN.str() +
                                 " пропускаем: запись ID_Sent не найдена в базе. OKUD = \"" +
                                 f.OKUD.str() + "\", RNKO = \"" + a.SZRNKO.str() + "\", DTMO = \"" +
                                 a.SZDTMO.str() + "\", ID_List = " + std::to_string(formId) +
                                 ", Status = 0 ",
                             1);
                    continue;
                }
                ZN_EXDSent s;
                exd.journal().mGet_EXDSent_ByID(s, id);
                QKVT& e = rowOf(qKVT, s, a.SZRNKO.view(), formId, formName);
                e.SZRESULTAT1 = uv.SZRESULT.view();
                // Any result other than 1 counts as a refusal; 0 is not used here, so it still
                // means that no notice has come.
                e.FOK1 = uv.LRESULT == 1 ? 1 : -1;
                e.SZDTMR = stamp(uv.LDATEARJ, uv.LTIMEARJ);
                // Must be set before saveFolder below, which takes the subfolder's name from it.
                e.SZFNTR = uv.SZFNARJ.view();
                e.FEXISTKVT1 = 1;
                e.SZORIGINBUFF1 = asReceived(a.SZORIGINBUFF, a.LORIGINBUFFLEN);
                // The length is taken from what the field now holds, not from the source, so that
                // the pair stays consistent if the field cut the text. SaveKVT_FNS211_KVT rebuilds
                // the bytes from this pair.
                e.LORIGINBUFF1LEN = int32_t(e.SZORIGINBUFF1.view().size());
                e.SZFN1 = a.SZFNFULL.view();
                e.SZKVT4_FULL = a.SZFNFULL.view();
                e.SZKVT4 = trimRight(a.NAME.view());
                e.SZFILE1 = withoutExtension(a.SZGTD_ESDT.view()) + ".txt";
                if (a.PTR && a.LSIZE > 0)
                    e.SZBUFF1 = std::string_view(a.PTR, std::size_t(a.LSIZE));
                e.LSTYLE05 = e.LSTYLE06 = kvtStyleOf(e.FOK1);
                mFNS211_SetStatus(e);
                saveFolder(exd, e, formId);
            }
        } else if (tied == "2") {
            Queue<tqFnsRow>* rows = rowsOf<tqFnsRow>(a.PQFNS);
            if (!rows) {
                exd.mLog("Счета - пропускаем запись. Причина qAR.pqFNS &= NULL", 1);
                continue;
            }
            for (const tqFnsRow& r : *rows) {
                if (!r.FLAG)
                    continue;
                const std::string name(trimRight(r.SZFN.view()));
                const std::string key = mFNS211_Key(name);
                // Characters 19 to 24 of the name are the request's date as yymmdd: "240307"
                // becomes "20240307", the form in which DTMO is compared.
                const std::string date = "20" + part(name, 19, 24);
                const int32_t id = exd.journal().mFindPrevSent_DTMO_List(key, 0, formId, date, rn);
                if (id == 0) {
                    exd.mLog(kFns + " Не найдена запись в EXDSent: OKUD = '" + key +
                                 "' and RNKO = '" + rn + "' and DTMO = '" + date + "'",
                             1);
                    continue;
                }
                ZN_EXDSent s;
                exd.journal().mGet_EXDSent_ByID(s, id);
                QKVT& e = rowOf(qKVT, s, rn, formId, formName);
                // The third character of the reply's name gives the outcome: s in either case is
                // acceptance (1), e is an error (-1). Another character leaves FOK2 as the row had
                // it.
                const char c = name.size() >= 3 ? name[2] : ' ';
                if (c == 's' || c == 'S')
                    e.FOK2 = 1;
                else if (c == 'e' || c == 'E')
                    e.FOK2 = -1;
                e.FEXISTKVT2 = 1;
                e.SZORIGINBUFF2 = asReceived(r.SZORIGINBUFF, r.LORIGINBUFFLEN);
                e.LORIGINBUFF2LEN = int32_t(e.SZORIGINBUFF2.view().size());
                e.SZDTMG = r.SZDATE.view();
                e.SZFN2 = r.SZTEMPFILE.view();
                e.SZFILE2 = name;
                GZ211_KVT2 g;
                // When a value is refused, g comes back empty, and the result text is then empty
                // too, while the reply itself stays in the row.
                mFNS211_Buff2g(g, r.SZBUFF.view());
                e.SZRESULTAT2 = mFNS211_ResultText(g);
                // SZBUFF2 is what later goes into the journal as kind 2, so a reply without this
                // flag is shown and filed but its text is not stored there.
                if (r.FIK_ARJ)
                    e.SZBUFF2 = r.SZBUFF.view();
                // The request's name differs from the reply's in the third character: "AAS_1.txt"
                // leads to "AAC_1.txt". This is the fallback; the name the journal keeps with the
                // request text (kind 3) replaces it below when there is one.
                std::string request = name;
                if (request.size() >= 3)
                    request[2] = 'C';
                e.SZFILE3 = request;
                exd.mLog("AR : " + e.SZDTMG.str() + " " + e.SZRESULTAT2.str(), 1);
                saveFolder(exd, e, formId);
                std::string text, file;
                exd.journal().mGetKVTFileFromDB_Short(id, 3, text, file);
                e.SZBUFF3 = text;
                if (!file.empty())
                    e.SZFILE3 = file;
                e.SZKVT5 = trimRight(a.NAME.view());
                e.SZKVT5_FULL = a.SZFNFULL.view();
                e.LSTYLE07 = e.LSTYLE08 = kvtStyleOf(e.FOK2);
                mFNS211_SetStatus(e);
            }
        }
    }
    return 0;
}

// Puts away the answers of one row: texts into the journal, copies into the configured folders and
// the row's own folder, and the received archives as entries of transfers for the caller to carry
// out. Files are written from the stored original bytes, not from the readable texts. A copy that
// fails is logged and the rest goes on, so the result is 0 throughout.
int SaveKVT_FNS211_KVT(cEXD& exd, QKVT& e, Queue<tqKvtTransfer>& transfers) {
    using namespace fns211_detail;
    std::string v;
    const int32_t date = readPicture("@d12", e.SZDTMO.view(), v) ? std::atoi(v.c_str()) : today();
    auto expand = [&](std::string_view folder) {
        return exd.mExpandTokens(fs::withBackslash(folder), e.ID_LIST, 0, date);
    };
    // A received name that is not a plain file name becomes empty here, and the steps below that
    // need it are skipped. Paths must be built from these four values, not from the row's fields.
    const std::string file1 = plainName(e.SZFILE1.view()), file2 = plainName(e.SZFILE2.view());
    const std::string kvt4 = plainName(e.SZKVT4.view()), kvt5 = plainName(e.SZKVT5.view());
    const std::string notice = asReceived(e.SZORIGINBUFF1, e.LORIGINBUFF1LEN);
    const std::string reply = asReceived(e.SZORIGINBUFF2, e.LORIGINBUFF2LEN);
    // Kind 1 is the notice and kind 2 the reply, beside kind 3, the request stored at sending. An
    // empty text is not written, so it cannot replace one stored earlier.
    if (!e.SZBUFF1.empty())
        exd.journal().mSaveKVTFileInDB_Short(e.ID_SENT, 1, e.SZBUFF1.view(), file1);
    if (!e.SZBUFF2.empty())
        exd.journal().mSaveKVTFileInDB_Short(e.ID_SENT, 2, e.SZBUFF2.view(), file2);

    const tqFtsExt& ext = exd.GFTSEXT[2];
    // This copy is always renewed: an older one is removed first. The removal's result is not
    // needed, as writeInto reports whether the new content got there.
    if (ext.FUSE4 && !ext.SZPATH4.empty() && !file2.empty() && e.FEXISTKVT2) {
        const std::string target = expand(ext.SZPATH4.view()) + file2;
        (void)fs::removeFile(target);
        exd.mLog((writeInto(target, reply) ? "FNS211Ext_4: Ответ ФНС сохранен в: "
                                           : "FNS211Ext_4: Ответ ФНС НЕ сохранен в: ") +
                     target,
                 1);
    }
    if (!exd.moduleSettings.text(tax_accounts_keys::szCopyFNS211To).empty() && !file2.empty() &&
        e.FEXISTKVT2) {
        const std::string target =
            expand(exd.moduleSettings.text(tax_accounts_keys::szCopyFNS211To)) + file2;
        (void)fs::removeFile(target);
        exd.mLog((writeInto(target, reply) ? "Ответ ФНС сохранен для АБС в: "
                                           : "Ответ ФНС НЕ сохранен для АБС: ") +
                     target,
                 1);
    }
    // Action 3 entries copy the archives into the row's folder, and the action 1 entries at the
    // end move them away from the same source. The copies are queued first, since the source is
    // gone once it has been moved.
    const std::string save = e.SZSAVEPATH.str();
    addTransfer(exd, transfers, kvt4, 3, e.SZKVT4_FULL.view(), save + kvt4,
                "Первая отбойка для копирования ");
    addTransfer(exd, transfers, kvt5, 3, e.SZKVT5_FULL.view(), save + kvt5,
                "Вторая отбойка для копирования ");
    if (!file1.empty() && e.FEXISTKVT1) {
        const std::string target = save + file1;
        // A notice already in the folder is kept without a question, unlike the reply below, for
        // which the operator may choose to overwrite.
        if (!fs::exists(target))
            exd.mLog((writeInto(target, notice) ? "Ответ ТУ на ФНС211 сохранен в: "
                                                : "Ответ ТУ на ФНС211 НЕ сохранен в: ") +
                         target,
                     1);
    }
    if (!file2.empty() && e.FEXISTKVT2) {
        const std::string target = save + file2;
        // Unattended, the answer is "No": what is there stays.
        if (fs::exists(target) &&
            message("Внимание!", "ФНС211 Файл уже существует:|" + target + "||Перезаписать?",
                    Icon::Question, BtnYes | BtnNo, BtnNo) == BtnYes)
            (void)fs::removeFile(target);
        // Asked again because the file is still there after a "No" or a failed removal; in both
        // cases nothing is written.
        if (!fs::exists(target))
            exd.mLog((writeInto(target, reply) ? "Ответ ФНС211 сохранен в: "
                                               : "Ответ ФНС211 НЕ сохранен в: ") +
                         target,
                     1);
    }
    if (!kvt5.empty() && ext.FUSE5 && !ext.SZPATH5.empty() && !file1.empty() && e.FEXISTKVT1) {
        const std::string target = expand(ext.SZPATH5.view()) + file1;
        if (!fs::exists(target) && writeInto(target, notice))
            exd.mLog("FNS211Ext_5: Ответ ТУ сохранен в: " + target, 1);
    }
    // SZSAVEDIR belongs to the shared object, so it is worked out anew for each row's form and
    // date. When it is empty only the moves below are left out; the journal texts and the copies
    // above are already done, and the result is still 0.
    exd.SZSAVEDIR = exd.mExpandTokens(exd.SZMASKSAVEDIR.view(), e.ID_LIST, 0, date);
    if (exd.SZSAVEDIR.empty()) {
        exd.mLog("SaveKVT_FNS211_KVT: не задана папка сохранения", 1);
        return 0;
    }
    const std::string dir = exd.SZSAVEDIR.str();
    if (!kvt4.empty())
        addTransfer(exd, transfers, kvt4, 1, e.SZKVT4_FULL.view(), dir + kvt4,
                    "SaveKVT_FNS211_KVT файл(1) для переноса ");
    if (!kvt5.empty())
        addTransfer(exd, transfers, kvt5, 1, e.SZKVT5_FULL.view(), dir + kvt5,
                    "SaveKVT_FNS211_KVT файл(2) для переноса ");
    return 0;
}

} // namespace tq::modules::tax_accounts
