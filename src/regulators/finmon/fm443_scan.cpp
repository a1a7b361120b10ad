// The answers to the bank's 443-P messages: the Bank of Russia office's notices on its transport
// archives (archive type 20) and financial monitoring's receipts on single messages (type 21,
// one nested archive of signed receipts per member), and the move step of form type 23.
//
// A member whose signature fails is listed as an error and nothing in it is read; an archive
// whose name carries another bank's BIC is set aside whole. The lines of every member are kept,
// and each line is bound to the sent record its name answers when one is found.
#include "regulators/finmon/f407p.h"
#include "regulators/finmon/fm443.h"
#include "regulators/finmon/fsfm_member.h"
#include "regulators/finmon/rfm349_names.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_quarantine.h"
#include "exchange/core/exd_intake_rows.h"
#include "exchange/core/exd_intake_service.h"
#include "exchange/core/exd_intake_text.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_receipt_groups.h"
#include "exchange/core/exd_receipt_readers.h"
#include "exchange/core/journal_records.h"
#include "formats/arj/arj_list.h"
#include "formats/arj/unarj.h"
#include "platform/codepage.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <algorithm>

namespace tq {


namespace {

// Starts every log line that uses it and also, in the notice scan, the entry's SZOKUD, so a change
// here alters entry data and not only the log.
const std::string kFm443 = "FM443 - ";
// The error lines a receipt keeps.
constexpr int32_t kReceiptErrors = 16;

// A null text means the letter has no known kind, and style 0 means the caller leaves the row's
// style as it was.
struct Kind443 {
    const char* text;
    int32_t style;
    bool accepted;
};

// The kind of a receipt by the entry's subtype and the third character of its name; false
// when the subtype has no kinds.
bool kindOf(int32_t subtype, char third, Kind443& k, std::string& other) {
    struct Row {
        int32_t subtype;
        char c;
        Kind443 k;
    };
    // Subtype and letter must both match. Under subtype 2 the letter 'P' is an accepted message
    // with style 2; the same 'P' under subtype 1 matches no row and is treated as an unknown
    // letter.
    static const Row rows[] = {
        {1, 'F', {"Сообщение принято", 2, true}},
        {1, 'E', {"Сообщение о непринятии", 3, false}},
        {1, 'K', {"Сообщение об ошибках", 4, false}},
        {2, 'P', {"Сообщение принято", 2, true}},
        {2, 'N', {"Сообщение о корректировке", 3, false}},
        {3, 'R', {"Сообщение получено", 2, true}},
        {3, 'T', {"Сообщение о корректировке", 3, false}},
    };
    // Both outputs stay untouched here, so the caller's zeroed kind still reads as not accepted.
    if (subtype < 1 || subtype > 3)
        return false;
    const char up = third >= 'a' && third <= 'z' ? char(third - 'a' + 'A') : third;
    for (const Row& r : rows)
        if (r.subtype == subtype && r.c == up) {
            k = r.k;
            return true;
        }
    // An unknown letter under a valid subtype still returns true. The caller gets the letter as it
    // was written, before upper-casing, together with a null text, and only subtype 3 gives it a
    // style.
    other = std::string(1, third);
    k = {nullptr, subtype == 3 ? 3 : 0, false};
    return true;
}

} // namespace

// Walks the members once: fsfmReadMember unpacks and verifies each, the parser reads the notice,
// and a level 1 row is added for it, followed by one level 2 row for each sent record of the
// archive it names. The return value is 0 whatever happens; callers find the outcome in the
// entry's FOK, its rows and SZRESULTAT.
int cEXD_443P::mScanKVT_ARJ_onType_FSFM_443P_Uv(ExdIntakeService& in, QAR& e,
                                                const Queue<qArjList>& list) {
    cEXD& exd = in.exd();
    e.ID_SENT = -1;
    // Starts as accepted. In this scan an unreadable or a refusing notice lowers it to -1 and
    // nothing raises it again, so the order of the notices does not matter.
    e.FOK = 1;
    // Trimmed because fsfmOtherBank compares whole strings, and a padded value would not equal the
    // nine characters cut from a file name.
    const std::string bankBic = trimmedRight(exd.SZBANKBIC.view());
    std::string texts;
    bool read = false, refused = false;
    // With transport type "2" no member is looked at. The lines after the loop still run, but read
    // stays false, so no entry text is stored.
    if (trim(exd.SZTRANSPORTTYPE.view()) != "2") {
        for (const qArjList& m : list) {
            if (m.LEVEL == 1)
                continue;
            const std::string name = trimmedRight(m.SZFN.view());
            // The exact length also keeps the fixed cuts below inside the name. A wrong one ends
            // the loop without setting refused, so rows and texts gathered from earlier members
            // are still kept.
            if (name.size() != 34) {
                message("Уведомление ФМ443 не разобрано",
                        "Имя файла уведомления не той длины, уведомления архива дальше не "
                        "разобраны: " +
                            name + "||Подробности: mScanKVT_ARJ_onType_FSFM_443P_Uv||Неверная "
                                   "длина имени файла " +
                            std::to_string(name.size()) + "|" + name);
                break;
            }
            // Counting from zero, characters 8 to 16 are the BIC and 18 to 25 the date; character
            // 17 is not read.
            const std::string bic = name.substr(8, 9), day = name.substr(18, 8);
            // Set before the bank check, so an archive that is then set aside also carries the
            // date from its name. A date part with other characters leaves the field alone.
            if (digitsOnly(day))
                e.LDATE_GF = intake::dateOf8(day);
            if (modules::finmon::fsfmOtherBank(exd, e, kFm443, name, "БИК банка", bic, bankBic)) {
                // Breaking out is not enough: this flag also keeps the texts of members already
                // read from being stored on the entry after the loop.
                refused = true;
                break;
            }
            std::string block, status;
            const int rc = modules::finmon::fsfmReadMember(in, e, m, 1, kFm443, block, status);
            // A member that was not unpacked leaves only its log line and gets no row. The
            // positive code, a failed signature, goes on to make an error row.
            if (rc < 0)
                continue;
            Queue<tqFnsRow>& items = makeRows<tqFnsRow>(e.PQFNS);
            tqFnsRow head;
            head.LEVEL = 1;
            head.STR = name;
            head.SZFN = name;
            if (rc != 0) {
                // Not trusted: listed as an error, nothing in it read or bound.
                head.SZRESULT = "Подпись не принята: " + status;
                head.FOK = -1;
                setRowStyles(head, 3);
                items.add(head);
                continue;
            }
            exd.mLog(kFm443 + "----Подпись верна " + status, 1);
            // Written after the signature holds but before the parse, so an unreadable notice
            // still types the entry as 23, the type that mMove_qAr_qKVT_FM443 picks out. With
            // several verified members the last one gives the date and time.
            e.ARJDATE = m.DDATE;
            e.ARJTIME = m.TTIME;
            e.LTYPE = 23;
            e.LSUBTYPE = 1;
            e.SZTIED = "1";
            e.FXML = 1;
            tqKvtTuArh uv;
            std::string why;
            const int prc = mParse_KVT_TU_ARH_ES(exd, block, uv, &why);
            // Released on both outcomes, before the early continue below. From here on only FOK,
            // ARH and REZ_ARCH of the parsed notice are used.
            mFreeGroupQueue(uv);
            if (prc != 0) {
                // Not read whole: listed as an error, nothing in it bound.
                exd.mLog(kFm443 + " Уведомление " + name + " не прочитано: " + why, 1);
                e.FOK = -1;
                head.SZRESULT = "Уведомление не прочитано: " + why;
                head.FOK = -1;
                setRowStyles(head, 3);
                items.add(head);
                continue;
            }
            // One refusing notice makes the entry's verdict.
            if (uv.FOK != 1)
                e.FOK = -1;
            // Reached only by a notice that was verified and parsed, so an entry with nothing but
            // error rows gets no text.
            read = true;
            const std::string arh = trimmedRight(uv.ARH.view());
            head.STR1 = arh;
            head.SZFNTR = arh;
            head.SZRESULT = uv.REZ_ARCH.view();
            head.FOK = uv.FOK == 1 ? 1 : -1;
            setRowStyles(head, head.FOK == 1 ? 2 : 3);
            // The row holds at most 255999 bytes of the notice, while the joined text below takes
            // the whole block.
            head.SZBUFF = std::string_view(block).substr(0, 255999);
            head.FIK_ARJ = 1;
            items.add(head);
            // Each notice goes in under its own "!?:" line with the file name, which marks where
            // one ends and the next begins in the joined text.
            texts += "!?:" + name + "\r\n" + block;
            // The sent records of the transport archive the notice speaks of.
            std::string gfName = arh;
            for (char& c : gfName)
                if (c >= 'a' && c <= 'z')
                    c = char(c - 'a' + 'A');
            // The name comes from inside the notice, so it is looked up only if it is a plain file
            // name. Otherwise the id is 0, the queue stays empty, the log shows 0 records and the
            // head row stands alone.
            const int32_t gf = fs::isPlainName(gfName)
                                   ? exd.journal().mGet_ID_GF_szGF_Type_Short(gfName, 11)
                                   : 0;
            Queue<ZN_EXDSent> sent;
            if (gf != 0)
                exd.journal().mFill_qSent_By_ID_GF(gf, sent);
            exd.mLog(kFm443 + " Архив " + arh + " записей: " + std::to_string(sent.records()), 1);
            e.ID_GF = gf;
            for (const ZN_EXDSent& s : sent) {
                // The notice judges the archive as a whole, so each record in it takes the same
                // result, verdict and style as the head row.
                tqFnsRow r;
                r.LEVEL = 2;
                r.STR = trimmedRight(s.OKUD.view());
                r.SZOKUD = s.OKUD.view();
                r.SZRNKO = s.RNKO.view();
                r.ID_SENT = r.CODE = s.ID;
                r.SZFNTR = arh;
                r.SZRESULT = uv.REZ_ARCH.view();
                r.FOK = head.FOK;
                setRowStyles(r, head.LSTYLE01);
                items.add(r);
            }
        }
    }
    if (read && !refused) {
        in.setEntryData(e, texts);
        e.SZORIGINBUFF = std::string_view(texts).substr(0, 128000);
        // This is the length before the cut: a joined text of 200000 bytes leaves 128000 in
        // SZORIGINBUFF and 200000 here.
        e.LORIGINBUFFLEN = int32_t(texts.size());
    }
    e.SZOKUD = kFm443 + " Uv";
    int32_t count = 0;
    // No rows may exist, for example when nothing was unpacked, and the count is then 0. Head rows
    // are left out: one notice bound to three records reports 3.
    if (auto* items = rowsOf<tqFnsRow>(e.PQFNS))
        for (const tqFnsRow& r : *items)
            count += r.LEVEL == 2;
    e.SZRESULTAT = trimmedRight(e.SZRESULTAT.view()) + " Записей " + std::to_string(count);
    return 0;
}

// Works through two layers: each outer member is unpacked into a nested archive, and each file in
// that one is a signed receipt. A receipt is verified, converted, parsed, classified by the third
// character of its name, and bound to a sent record through the message name derived from its own.
// Failures are logged or listed and the scan moves on; the return value is 0 throughout.
int cEXD_443P::mScanKVT_ARJ_onType_FSFM_443p_FSFM(ExdIntakeService& in, QAR& e,
                                                  const Queue<qArjList>& list) {
    cEXD& exd = in.exd();
    exd.mLog(kFm443 + " mScanKVT_ARJ_onType_FSFM_443p_FSFM", 1);
    int32_t accepted = 0, total = 0;
    // Kept outside both loops: a receipt without a usable processing date shows the day of the
    // last one that had it.
    std::string lastDay;
    // The archive's data is replaced while it is read: its members come from a copy.
    std::string archive(e.PTR ? e.PTR : "", e.PTR ? std::size_t(e.LSIZE) : 0);
    const std::string incoming = trimmedRight(e.NAME.view());
    // Only tested for null. Without the handler each receipt is logged as not unpacked and
    // skipped.
    auto* h407 = exd.modules().handler<cEXD_407P>();
    for (const qArjList& m : list) {
        if (m.LEVEL == 1)
            continue;
        const std::string name = trimmedRight(m.SZFN.view());
        e.SZTIED = "2";
        // The receipts of every member are kept in one list.
        Queue<tqFnsRow>& items = makeRows<tqFnsRow>(e.PQFNS);
        std::string nested;
        if (cEXD_407P::unpackFrom(in, archive, m, nested) != 0) {
            exd.mLog(kFm443 + " Ошибка встроенного UnArj: " + name, 1);
            continue;
        }
        exd.mLog(kFm443 + " Файл разархивирован: " + name, 1);
        Queue<qArjList> inner;
        // The empty test comes first, so the lister is not given an empty buffer. A member that is
        // not an archive is logged and skipped without a head row.
        if (nested.empty() ||
            in.arj().mARJ_ListBuff(nested.data(), uint32_t(nested.size()), inner) != 0) {
            exd.mLog(
                kFm443 + " Acc: данные в архиве должны содержать вложенный архив(arj): " + name, 1);
            continue;
        }
        tqFnsRow head;
        head.LEVEL = 1;
        head.STR = " квитанция";
        head.STR1 = incoming;
        // On a head row this column carries a fixed text; only the level 2 and 3 rows below keep a
        // date in it.
        head.SZDATE = "trns.arj";
        head.SZSTR2 = name;
        setRowStyles(head, 1);
        items.add(head);
        int32_t members = 0;
        for (const qArjList& x : inner)
            members += x.LEVEL != 1;
        exd.mLog(kFm443 + " Acc: Файлов в архиве: " + std::to_string(members), 1);
        // Added from the listing before anything is unpacked, so receipts that later fail still
        // count: with five listed and three of accepting kinds the result reads 3 of 5.
        total += members;
        for (const qArjList& x : inner) {
            if (x.LEVEL == 1)
                continue;
            const std::string file = trimmedRight(x.SZFN.view());
            std::string block, status;
            if (!h407 || cEXD_407P::unpackFrom(in, nested, x, block) != 0) {
                exd.mLog(kFm443 + " Вложенный архив. Ошибка разархивирования: " + file, 1);
                continue;
            }
            exd.mLog(kFm443 + " Вложенный архив. Файл разархивирован: " + file, 1);
            tqFnsRow r;
            r.LEVEL = 2;
            r.STR = r.STR1 = r.SZFN = file;
            const std::string received = block; // the check strips the signature
            if (in.checkSign(block, 5, status) != 0) {
                exd.mLog(kFm443 + "mCheckMEMSignAsFile вернул ошибку " + status, 1);
                ExdQuarantine q(exd);
                (void)q.keep(q.receivedFolder(trimmedRight(e.NAME.view()), e.ID_LIST), file,
                             received, ExdQuarantine::kBadSignature, kFm443);
                e.SZRESULTAT = trimmedRight(e.SZRESULTAT.view()) + " " + status;
                // Not trusted: listed as an error, nothing in it read or bound.
                r.SZSIGNEDBY = status;
                r.SZRESULT = "Подпись не принята: " + status;
                r.FOK = -1;
                setRowStyles(r, 3);
                items.add(r);
                continue;
            }
            exd.mWriteLog(status);
            exd.mLog(kFm443 + " Квитанция " + file, 1);
            r.SZSIGNEDBY = status;
            // Has to follow the signature check, since the signature covers the bytes as received
            // and converting them first would break it. The parser and the row's buffer both get
            // the converted text.
            const std::string text = cp866ToCp1251(block);
            tqKvtAcc g;
            std::string why;
            if (const int prc = mParse_KVT_FNS(exd, g, text, &why); prc != 0) {
                // Not read whole: listed as an error, counted as no answer and bound to nothing.
                exd.mLog(kFm443 + " Квитанция " + file + " не прочитана: " + why, 1);
                r.SZSTR2 = "Квитанция не прочитана";
                r.SZRESULT = "Квитанция не прочитана: " + why;
                // Unlike a receipt with a failed signature, a verified one that cannot be parsed
                // keeps its text on the row.
                r.SZBUFF = std::string_view(text).substr(0, 255999);
                r.FOK = -1;
                setRowStyles(r, 3);
                items.add(r);
                continue;
            }
            Kind443 k{};
            std::string other;
            // The length test must come first, as it guards the read of the third character. For a
            // shorter name or a subtype without kinds the row gets no kind, and its result can
            // come only from the body.
            const bool kinds = file.size() >= 3 && kindOf(e.LSUBTYPE, file[2], k, other);
            if (kinds) {
                if (k.text)
                    r.SZRESULT = r.SZSTR2 = k.text;
                else
                    r.SZSTR2 = other;
                if (k.style)
                    setRowStyles(r, k.style);
                accepted += k.accepted;
            }
            r.SZBUFF = std::string_view(text).substr(0, 255999);
            r.FLAG = 1;
            r.FIK_ARJ = 1;
            const tqKvtAccBody& b = g.GKVTACCBODY;
            const std::string obr = trimmedRight(b.DATAOBR.view());
            // Ten characters with digits everywhere but at positions 2 and 5, so dd.mm.yyyy is
            // turned into yyyymmdd. The separators themselves are not checked.
            if (obr.size() == 10 &&
                digitsOnly(obr.substr(0, 2) + obr.substr(3, 2) + obr.substr(6)))
                lastDay = obr.substr(6, 4) + obr.substr(3, 2) + obr.substr(0, 2);
            r.SZDATE = lastDay.empty() ? std::string() : lastDay + "000000";
            // An error in the body outranks the name: it gives -1 even for an accepting letter.
            // Without one, an accepting kind gives 1 and everything else 0.
            r.FOK = b.FERROR ? -1 : k.accepted ? 1 : 0;
            // Only SZRESULT is replaced by the body's error; SZSTR2 goes on showing the kind taken
            // from the name.
            if (b.FERROR)
                r.SZRESULT = b.SZERROR.view();
            // The bank's message the receipt answers, and the record it was sent as.
            std::string origin = file;
            // The two names differ only in the third character, so a receipt "abFxyz" answers the
            // message "abCxyz".
            if (origin.size() >= 3)
                origin[2] = 'C';
            if (fs::isPlainName(origin)) {
                r.SZORIGINMESS = origin;
                const std::string y = rfm349::charsAt(origin, 18, 21), mo = rfm349::charsAt(origin, 22, 23),
                                  d = rfm349::charsAt(origin, 24, 25);
                // The sizes are tested one by one because digitsOnly sees just the joined string,
                // where a part cut short by a brief name would go unnoticed and give a wrong
                // folder.
                if (digitsOnly(y + mo + d) && y.size() == 4 && mo.size() == 2 && d.size() == 2)
                    r.SZORIGINFILE =
                        trimmedRight(exd.SZFNSSAVEPATH.view()) + y + "\\" + mo + "\\" + d + "\\";
                std::string okud, dtmo, rnko;
                // Both values are keys of the search below, so a name that lacks either is left
                // unbound.
                if (mFM443_ParseFileName(origin, okud, dtmo, rnko) == 1 && !okud.empty() &&
                    !rnko.empty()) {
                    std::string tied, dtmr;
                    std::string day = dtmo;
                    int32_t id = exd.journal().mFindFirstOpenSent(okud, &tied, &dtmr, 0, day, rnko);
                    // The record of that very report date only.
                    ZN_EXDSent found;
                    // A record that cannot be read back is dropped as well. The row then keeps
                    // SZOKUD and SZRNKO from the name but has 0 as its record.
                    if (id > 0 && (exd.journal().mGet_EXDSent_ByID(found, id) != 0 ||
                                   trimmedRight(found.DTMO.view()) != dtmo))
                        id = 0;
                    r.SZOKUD = okud;
                    r.SZRNKO = rnko;
                    r.ID_SENT = r.CODE = id > 0 ? id : 0;
                }
            }
            items.add(r);
            // LCOUNT is held between 0 and the limit before it indexes the array. A count of 20
            // gives 16 error rows and one more saying that the first 16 of 20 are shown.
            const int32_t errors = std::max<int32_t>(b.LCOUNT, 0);
            for (int32_t i = 0; i < std::min(errors, kReceiptErrors); ++i) {
                const tqKvtAccError& er = b.GAERROR[std::size_t(i)];
                tqFnsRow x3;
                x3.LEVEL = 3;
                x3.STR = std::string(trimRight(trimmedRight(er.KOD.view()) + ": " + trimmedRight(er.SZKOD.view()) +
                                               " " + trimmedRight(er.KODREKV.view()) + " " +
                                               trimmedRight(er.ZNACHREKV.view())));
                x3.SZDATE = r.SZDATE.view();
                setRowStyles(x3, r.LSTYLE01);
                items.add(x3);
            }
            if (errors > kReceiptErrors) {
                tqFnsRow more;
                more.LEVEL = 3;
                more.STR = "Ошибок в квитанции " + std::to_string(errors) + ", показаны первые " +
                           std::to_string(kReceiptErrors);
                setRowStyles(more, r.LSTYLE01);
                items.add(more);
                exd.mLog(kFm443 + " " + file + ": ошибок " + std::to_string(errors) +
                             ", сохранены первые " + std::to_string(kReceiptErrors),
                         1);
            }
        }
    }
    // The day of the last receipt in archive order that had a usable date, which need not be the
    // latest day.
    if (!lastDay.empty())
        e.SZDTMG = lastDay + "000000";
    e.SZRESULTAT = " счета: принято " + std::to_string(accepted) + " из " + std::to_string(total);
    return 0;
}

int cEXD_443P::mIntakeMove(int32_t formType, Queue<QAR>& qAr, Queue<QKVT>& qKVT) {
    if (formType != 23)
        return ExdIntakeHandler::mIntakeMove(formType, qAr, qKVT);
    return mMove_qAr_qKVT_FM443(qAr, qKVT);
}

// Binds nothing and changes no entry: it checks that a form of type 23 is set up and writes
// progress and log lines. Only a missing PCEXD gives -1.
int cEXD_443P::mMove_qAr_qKVT_FM443(Queue<QAR>& qAr, Queue<QKVT>&) {
    if (!PCEXD)
        return -1;
    cEXD& exd = *PCEXD;
    int32_t form = 0;
    char text[256] = {};
    exd.journal().mGetFormByType_Short(23, form, 1, text, sizeof text);
    // With this flag set, a missing form ends the step silently. Without it, the first entry of
    // type 23 shows the message and ends the loop, so the user sees it once, and not at all when
    // there is no such entry.
    if (exd.FSKIPNONACTIVE && form == 0)
        return 0;
    for (QAR& e : qAr) {
        if (e.LTYPE != 23)
            continue;
        exd.mWStatus_Step("Обработка " + trimmedRight(e.NAME.view()));
        if (form == 0) {
            message("Форма ФМ 443 не заведена",
                    "Квитанции ФМ443 не привязаны: заведите форму с типом \"ФМ 443\"."
                    "||Подробности: FM443 ||Не заведена форма с типом \"ФМ 443\"|Программа не может "
                    "привязать сообщения к ID_Form");
            return 0;
        }
        if (e.LSUBTYPE != 1)
            exd.mLog("FM443- Подтип qAr не распознан " + std::to_string(e.LSUBTYPE), 1);
    }
    return 0;
}

} // namespace tq
