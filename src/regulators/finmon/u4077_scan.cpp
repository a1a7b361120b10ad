// The 4077-U readers of received receipts and notices and their move into receipt rows.
#include "regulators/finmon/fsfm_member.h"
#include "regulators/finmon/rfm349_names.h"
#include "regulators/finmon/u4077.h"

#include "common/tcio.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_intake_rows.h"
#include "exchange/core/exd_intake_service.h"
#include "exchange/core/exd_intake_text.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_receipt_readers.h"
#include "exchange/core/receipt_values.h"
#include "exchange/core/journal_records.h"
#include "formats/arj/arj_list.h"
#include "formats/arj/unarj.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <vector>

namespace tq {

using namespace tq::intake;
using rfm349::members;

namespace {

// Reads received 4077-U archives into levelled item lists on each archive entry, then turns those
// items into receipt rows, one per sent record. The scans mark the entry's SZTIED with "2" for
// receipts or "1" for notices, and the move picks its branch by that mark, so a scan has to come
// first. Both branches may land on the same row: notices fill the fields ending in 1, receipts
// those ending in 2. Item order matters, because the move carries the text of a header item
// forward to the items after it.
const std::string kScan = "cEXD_4077U.mScanKVT_ARJ_onType_4077U ";
const std::string kUv = "4077U";
const std::string kMove = "cEXD_4077U.mMove_qAr_qKVT";

void styles4077(tq4077Item& r, int32_t v) {
    r.LSTYLE01 = r.LSTYLE02 = r.LSTYLE03 = r.LSTYLE04 = v;
}

// The clock value of an hhmmss text; 0 when it is none.
int32_t clockOf6(std::string_view t) {
    // The digit test comes first so that the arithmetic below works on digits only. "093000" gives
    // 9, 30 and 0 and is converted; "246000" fails the range test and gives 0.
    if (t.size() != 6 || !digitsOnly(t))
        return 0;
    const int h = (t[0] - '0') * 10 + t[1] - '0', m = (t[2] - '0') * 10 + t[3] - '0',
              sec = (t[4] - '0') * 10 + t[5] - '0';
    return h < 24 && m < 60 && sec < 60 ? clockFromHms(h, m, sec) : 0;
}

// An archive for another bank is set aside whole.
bool otherBank(cEXD& exd, QAR& e, const std::string& prefix, const std::string& name,
               const std::string& bic) {
    // Both scans compare through this call, so an archive is held to the same BIC whichever kind
    // it is.
    return modules::finmon::fsfmOtherBank(exd, e, prefix, name, "БИК банка", bic,
                                          trimmedRight(exd.SZBANKBIC.view()));
}

// The keys the outgoing list gave the bank's refusal file of that name: OKUD, RNKO and DTMO.
bool keysOfName(cEXD& exd, std::string_view name, std::string& okud, std::string& rnko,
                std::string& dtmo) {
    // Without a dot, find returns npos and min brings it back to the full length, so a name with
    // no extension is used whole.
    std::string_view stem = name.substr(0, std::min(name.find('.'), name.size()));
    std::vector<std::string> p = nameParts(stem);
    // Padding to eight parts makes the indexes below valid for a short name: the parts it lacks
    // are empty and fail the test.
    p.resize(8);
    if (p[0].empty() || p[1].empty() || p[4].empty() || !digitsOnly(p[3]) || p[3].size() != 8)
        return false;
    // The parts AA, BB, 044525000, 20240115 and 001 give the OKUD "AA_BB_001" and the DTMO
    // "20240115". The DTMO is held to eight digits only, not to a real calendar date.
    okud = p[0] + "_" + p[1] + "_" + p[4];
    dtmo = p[3];
    rnko.clear();
    // The registration number is looked up only when the third part is this bank's own BIC. Any
    // other value still returns true, with an empty RNKO for the search to use.
    if (p[2] == trimmedRight(exd.SZBANKBIC.view())) {
        char regn[16] = {};
        exd.mBankRegnNumFil(regn, sizeof regn);
        rnko = trimmedRight(regn);
    }
    return true;
}

} // namespace

int cEXD_4077U::mReadKVIT(G4077U_KVIT& g, std::string_view text, std::string* why) {
    if (!PCEXD)
        return -1;
    // Fields are picked by nesting level and name in document order. The first refusal ends the
    // loop, and the verdict is worked out only for a group that was not refused.
    cEXD& exd = *PCEXD;
    receipt::Parsed p(exd.PCXML, "", text);
    if (p.rc < 0)
        return -1;
    receipt::Held held;
    int32_t cur = 0;
    // Declared outside the loop so that its address is the same when a second NREC is met, which
    // is how the once check can recognise it.
    const int nrec = 0; // the marker of NREC, which has no text field
    for (std::size_t i = 1; i <= p.q.records() && !held.refused(); ++i) {
        const int level = p.q.level(i);
        std::string name(p.q.name(i));
        const std::string_view v = p.q.data(i);
        const bool longer = p.longer(i);
        // Names at level 5 and deeper match in either letter case; those at level 4 have to match
        // exactly.
        if (level >= 5)
            name = upper1251(name);
        if (level == 4) {
            // The commas in the branches below keep the numeric conversion in the same unbraced
            // branch as the text. It runs even when the value is refused, and the number is then
            // dropped with the rest of the group.
            if (name == "BIK")
                held.put(g.BIK, v, "BIK", longer, checks::bic);
            else if (name == "ES")
                held.put(g.ES, v, "ES", longer);
            else if (name == "OPER")
                held.put(g.OPER, v, "OPER", longer);
            else if (name == "TEL_OPER")
                held.put(g.TEL_OPER, v, "TEL_OPER", longer);
            else if (name == "SIZE_ES")
                held.put(g.SIZE_ES, v, "SIZE_ES", longer, receipt::receiptNumber),
                    g.LSIZE_ES = receipt::readNumber(v);
            else if (name == "DATE_ES")
                held.put(g.DATE_ES, v, "DATE_ES", longer, receipt::receiptDate),
                    g.LDATE_ES = receipt::readDate(v);
            else if (name == "DATE_KVIT")
                held.put(g.DATE_KVIT, v, "DATE_KVIT", longer, receipt::receiptDate),
                    g.LDATE_KVIT = receipt::readDate(v);
            else if (name == "TIME_KVIT")
                held.put(g.TIME_KVIT, v, "TIME_KVIT", longer, checks::time),
                    g.LTIME_KVIT = receipt::readTime(v);
        } else if (level == 5 && name == "NREC") {
            held.once(&nrec, "NREC");
            held.check(v, "NREC", receipt::receiptNumber);
            g.NREC_ES = receipt::readNumber(v);
        } else if (level == 6 && name == "IDINFOKO") {
            // The counter ties each REZ_ES to the last IDINFOKO before it. With 18 records
            // NRECREAD ends at 18 while the array holds the first 16, and the results of the last
            // two are skipped. A REZ_ES before the first IDINFOKO finds the counter at 0 and is
            // skipped too.
            ++cur;
            g.NRECREAD = cur;
            if (cur <= G4077U_KVIT::kRecords)
                held.put(g.GES_REC[cur - 1].IDINFOKO, v, "IDINFOKO", longer);
        } else if (level == 6 && name == "REZ_ES") {
            if (cur >= 1 && cur <= G4077U_KVIT::kRecords)
                held.put(g.GES_REC[cur - 1].REZ_ES, v, "REZ_ES", longer);
        }
    }
    if (held.refused()) {
        g = G4077U_KVIT{};
        exd.mLog("mReadKVIT: квитанция отвергнута: " + held.why(), 2);
        // The reason is written only on this path. After a return of -1 it stays as the caller
        // passed it, which lets receiptFile choose between its two error texts.
        if (why)
            *why = held.why();
        return kReceiptBadValue;
    }
    // The receipt accepts the file when every record it kept says 0; any other result refuses
    // it; a receipt without records decides nothing.
    const int kept = std::min(cur, G4077U_KVIT::kRecords);
    bool any = false, bad = false;
    for (int k = 0; k < kept; ++k) {
        // An empty result is passed over and does not count as a refusal. Results "0", "0" and
        // blank give 1, "0" and "1" give -1, and blanks alone give 0. The comparison is textual,
        // so "00" refuses.
        const std::string r = trimmedRight(g.GES_REC[k].REZ_ES.view());
        if (r.empty())
            continue;
        any = true;
        bad = bad || r != "0";
    }
    g.FOK = bad ? -1 : any ? 1 : 0;
    return 0;
}

void cEXD_4077U::receiptFile(QAR& e, const std::string& name, const std::string& text,
                             Queue<tq4077Item>& items) {
    // Adds exactly one level 3 item on either path; the calling scan relies on this when it looks
    // at the last item to count matches.
    cEXD& exd = *PCEXD;
    tq4077Item it;
    it.SZFN = it.STR = name;
    exd.mLog(kScan + " Квитанция " + name, 1);
    it.LEVEL = 3;
    styles4077(it, 1);
    it.FLAG = it.FIK_ARJ = 1;
    // The stored original is cut to what its field holds, and LORIGINBUFFLEN is the length kept,
    // not the length received. The parsing below still gets the full text.
    const std::string_view orig = std::string_view(text).substr(0, 128000);
    it.SZORIGINBUFF = orig;
    it.LORIGINBUFFLEN = static_cast<int32_t>(orig.size());
    // A copy, because mXMLBuff2Text rewrites the string it is given and the received text is still
    // needed for parsing.
    std::string list = text;
    exd.mXMLBuff2Text(list, 127999);
    it.SZBUFF = list;
    G4077U_KVIT g;
    // An unread receipt stays in the list as an error item with ID_SENT 0, so the user can see it
    // while the move files no row for it.
    if (std::string why; mReadKVIT(g, text, &why) != 0) {
        exd.mLog(kScan + " Квитанция не прочитана: " + name, 2);
        it.SZRESULT = why.empty() ? std::string("Квитанция не прочитана")
                                  : "Квитанция не прочитана: " + why;
        styles4077(it, 3);
        items.add(it);
        return;
    }
    if (g.NRECREAD > G4077U_KVIT::kRecords)
        exd.mLog(kScan + " Квитанция " + name + ": записей " + std::to_string(g.NRECREAD) +
                     ", прочитаны первые " + std::to_string(G4077U_KVIT::kRecords),
                 2);
    it.FOK = g.FOK;
    it.SZDTMG = journalDate(g.LDATE_KVIT) + intake::hms6(g.LTIME_KVIT);
    const std::string es = trimmedRight(g.ES.view());
    it.STR1 = es;
    it.SZRESULT = g.FOK == 1 ? "принято" : g.FOK == -1 ? "не принято" : "результат не указан";
    std::string okud, rnko, dtmo;
    // The file name comes from inside the receipt, so it has to be a plain name and split into
    // keys before the journal is searched. If either test fails, ID_SENT stays 0.
    if (fs::isPlainName(es) && keysOfName(exd, es, okud, rnko, dtmo)) {
        int32_t form = 0;
        it.ID_SENT = exd.journal().mFindPrevSent_DTMO(okud, &form, 1, dtmo, rnko);
        it.SZOKUD = okud;
        it.SZRNKO = rnko;
        // OKUD and RNKO are kept even when the search finds nothing, but DTMO and the list id are
        // set only on a match. The first matched receipt gives the entry its list, and later ones
        // do not replace it.
        if (it.ID_SENT) {
            it.SZDTMO = dtmo;
            it.ID_LIST = form;
            if (e.ID_LIST == 0)
                e.ID_LIST = form;
        }
    }
    exd.mLog("ID_Sent = " + std::to_string(it.ID_SENT) + ", OKUD = " + okud + ", RNKO = " + rnko +
                 ", DTMO найдено = " + it.SZDTMO.str(),
             1);
    items.add(it);
}

int cEXD_4077U::mScanKVT_ARJ_onType_4077U(ExdIntakeService& in, QAR& e, const Queue<qArjList>& list) {
    cEXD& exd = in.exd();
    exd.mLog(kScan, 1);
    // Set before the bank check, so an entry that is set aside has its type and mark as well. The
    // move binds by the ID_SENT of each item, not by the -1 put on the entry here.
    e.LTYPE = 28;
    e.LSUBTYPE = 0;
    e.SZTIED = "2";
    e.FXML = 1;
    e.ID_SENT = -1;
    // Every member is for this bank, or the archive is set aside whole.
    for (const qArjList* m : members(list)) {
        // Only a second name part of exactly nine digits is taken as a BIC; a name without one
        // passes this check. It is a separate pass, so one foreign member stops the archive before
        // any member is read.
        const std::vector<std::string> p = nameParts(trimmedRight(m->SZFN.view()));
        if (p.size() > 1 && p[1].size() == 9 && digitsOnly(p[1]) &&
            otherBank(exd, e, kScan, trimmedRight(m->SZFN.view()), p[1]))
            return 0;
    }
    // Frees the list of an earlier scan, so scanning the same entry again replaces its items and
    // does not add to them.
    delete e.PQFNS;
    e.PQFNS = nullptr;
    // The items of every member are kept.
    Queue<tq4077Item>& items = makeRows<tq4077Item>(e.PQFNS);
    // "Accepted" counts receipts matched to a sent record, whatever their verdict. Three unpacked
    // receipts with two matched, one of those refusing the file, give "принято 2 из 3".
    long accepted = 0, total = 0;
    for (const qArjList* mp : members(list)) {
        const qArjList& m = *mp;
        const std::string name = trimmedRight(m.SZFN.view());
        std::string block, R;
        // A negative result skips the member without an item, a positive one lists it as an error
        // with the text in R, and 0 leaves its content in block.
        const int src = modules::finmon::fsfmReadMember(in, e, m, 5, kScan, block, R);
        if (src < 0)
            continue;
        tq4077Item head;
        head.STR = trimmedRight(list[1].SZFN.view());
        head.LEVEL = head.FLAG = 1;
        head.STR1 = trimmedRight(e.NAME.view());
        head.SZDATE = head.SZSTR2 = name;
        styles4077(head, 1);
        if (src != 0) {
            // Not trusted: listed as an error, nothing inside is read or filed.
            head.SZRESULT = "Подпись не принята: " + R;
            styles4077(head, 3);
            items.add(head);
            continue;
        }
        exd.mWriteLog(R, 1);
        e.ARJDATE = m.DDATE;
        e.ARJTIME = m.TTIME;
        Queue<qArjList> inner;
        // The signed content has to be an archive itself. When it can't be listed, the member
        // keeps its level 1 item as an error and gets no level 2 or 3 items.
        if (in.arj().mARJ_ListBuff(block.data(), static_cast<uint32_t>(block.size()), inner) != 0) {
            exd.mLog(kScan + " данные в архиве должны содержать вложенный архив(arj): " + name, 1);
            head.SZRESULT = "Нет вложенного архива";
            styles4077(head, 3);
            items.add(head);
            continue;
        }
        head.SZRESULT = R;
        items.add(head);
        // The first record of a listing stands for the archive itself, hence the minus one here
        // and the use of inner[1] for its name below.
        exd.mLog(kScan + "  Файлов в архиве: " + std::to_string(long(inner.records()) - 1), 1);
        // Has to be added before the receipts: the move takes the nested archive's name from this
        // item for the level 3 items after it.
        tq4077Item two;
        two.STR = trimmedRight(inner[1].SZFN.view());
        two.LEVEL = two.FLAG = 2;
        styles4077(two, 1);
        items.add(two);
        for (const qArjList* rp : members(inner)) {
            const std::string rname = trimmedRight(rp->SZFN.view());
            std::string data;
            QAR src2;
            // The temporary entry only borrows the memory of block, to give unpack a source
            // without copying it.
            src2.PTR = block.data();
            src2.LSIZE = static_cast<int32_t>(block.size());
            const int urc = in.unpack(src2, *rp, data);
            // Put back to null at once, on success and failure alike, so that src2 does not go out
            // of scope still pointing at memory that block owns.
            src2.PTR = nullptr;
            // A file that fails to unpack is only logged: it gets no item and is not part of the
            // total.
            if (urc != 0) {
                exd.mLog(kScan + " Вложенный архив. Ошибка разархивирования: " + rname, 1);
                continue;
            }
            exd.mLog(kScan + " Вложенный архив. Файл разархивирован: " + rname, 1);
            ++total;
            receiptFile(e, rname, data, items);
            accepted += items[items.records()].ID_SENT != 0;
        }
    }
    e.SZRESULTAT = trimmedRight(e.SZRESULTAT.view()) + ": принято " + std::to_string(accepted) + " из " +
                   std::to_string(total);
    e.SZOKUD = "FM4077U";
    return 0;
}

int cEXD_4077U::mScanKVT_ARJ_onType_4077U_Uv(ExdIntakeService& in, QAR& e, const Queue<qArjList>& list) {
    cEXD& exd = in.exd();
    e.ID_SENT = -1;
    e.FOK = 1;
    e.LTYPE = 28;
    e.LSUBTYPE = 0;
    e.SZTIED = "1";
    e.FXML = 1;
    long count = 0;
    // For this transport type no notice is opened: the entry gets a count of 0 and PQFNS is left
    // as it was.
    if (trimmedRight(exd.SZTRANSPORTTYPE.view()) == "2") {
        e.SZRESULTAT = trimmedRight(e.SZRESULTAT.view()) + " Записей 0";
        return 0;
    }
    for (const qArjList* m : members(list)) {
        const std::string name = trimmedRight(m->SZFN.view());
        // Positions count from 1 and include both ends: 11 to 19 are the nine digits of the BIC,
        // 21 to 28 the eight of the date. A name of another length is not compared here; it ends
        // the next loop instead.
        if (name.size() == 36 && otherBank(exd, e, kUv, name, chars(name, 11, 19)))
            return 0;
    }
    delete e.PQFNS;
    e.PQFNS = nullptr;
    for (const qArjList* mp : members(list)) {
        const qArjList& m = *mp;
        const std::string name = trimmedRight(m.SZFN.view());
        // Ends the whole loop, unlike the other checks, which skip one member. Items of the
        // notices already read stay in the list.
        if (name.size() != 36) {
            message("Уведомление 4077-У не разобрано",
                    "Имя файла уведомления не той длины, уведомления архива дальше не "
                    "разобраны: " +
                        name + "||Подробности: mScanKVT_ARJ_onType_4077U_Uv||Неверная длина имени файла " +
                        std::to_string(name.size()) + "|" + name,
                    Icon::Warning);
            break;
        }
        const std::string ymd = chars(name, 21, 28);
        if (!digitsOnly(ymd) || dateOf8(ymd) == 0) {
            exd.mLog(kUv + " Неверная дата в имени файла: " + name, 2);
            continue;
        }
        e.LDATE_GF = dateOf8(ymd);
        std::string block, R;
        const int src = modules::finmon::fsfmReadMember(in, e, m, 1, kUv, block, R);
        if (src < 0)
            continue;
        // With FOK 0 and no group file id, the move passes over the entry if no later notice sets
        // FOK again.
        if (src != 0) {
            // Kept aside: the notice updates nothing.
            e.FOK = 0;
            e.ID_GF = 0;
            continue;
        }
        exd.mLog(kUv + "----Подпись верна " + R, 1);
        e.ARJDATE = m.DDATE;
        e.ARJTIME = m.TTIME;
        e.SZUV = name;
        in.setEntryData(e, block);
        e.SZORIGINBUFF = std::string_view(block).substr(0, 128000);
        e.LORIGINBUFFLEN = static_cast<int32_t>(std::min<std::size_t>(block.size(), 128000));
        // Reset for each notice, so that a field missing from this one does not keep the value of
        // the notice before it.
        e.GUV_XML = tqUvXml{};
        if (std::string why; mParse_KVT_TU_ARH(exd, block, e.GUV_XML, &why) != 0) {
            // Not read whole: nothing in it bound.
            exd.mLog(kUv + " уведомление " + name + " не прочитано: " + why, 1);
            e.FOK = -1;
            e.ID_GF = 0;
            continue;
        }
        const std::string arh = upper1251(trimmedRight(e.GUV_XML.ARH.view()));
        std::string reserve;
        // An empty archive name is not searched for; it counts as not found, and the notice then
        // adds no items.
        e.ID_GF = arh.empty() ? 0 : exd.journal().mGet_ID_GF_szGF_Type(arh, 15, reserve);
        if (e.ID_GF == 0) {
            exd.mLog(kUv + " не найден групповой файл " + arh, 1);
            continue;
        }
        Queue<ZN_EXDSent> sent;
        exd.journal().mFill_qSent_By_ID_GF(e.ID_GF, sent);
        exd.mLog(kUv + " групповой файл " + arh + " имеет " + std::to_string(sent.records()) +
                     " записей",
                 1);
        // Only 1 counts as acceptance; any other parsed value becomes -1. The verdict is copied
        // into each item below, so each keeps the one of its own notice.
        e.FOK = e.GUV_XML.FOK_ == 1 ? 1 : -1;
        e.SZDTMO = e.GUV_XML.SZDTMO_.view();
        e.SZDTMF = e.GUV_XML.SZDTMF_.view();
        e.SZDTMR = e.GUV_XML.SZDTMR_.view();
        if (sent.empty())
            continue;
        // The list is made at the first notice that has sent records, and later notices add to it.
        // If none has any, PQFNS stays null, which the move reports and skips.
        Queue<tq4077Item>& items =
            e.PQFNS ? *rowsOf<tq4077Item>(e.PQFNS) : makeRows<tq4077Item>(e.PQFNS);
        // The notice itself goes in ahead of its records, since the move takes the member name and
        // both texts from it.
        tq4077Item one;
        one.STR = name;
        one.LEVEL = one.FLAG = 1;
        styles4077(one, 1);
        std::string list = block;
        exd.mXMLBuff2Text(list, 127999);
        one.SZBUFF = list;
        one.SZORIGINBUFF = e.SZORIGINBUFF.view();
        one.LORIGINBUFFLEN = e.LORIGINBUFFLEN;
        one.SZSTR2 = arh;
        items.add(one);
        for (const ZN_EXDSent& s : sent) {
            if (s.lStatus != 0) {
                exd.mLog(". " + s.OKUD.str() + " пропускаем: статус <> 0 " +
                             std::to_string(s.lStatus),
                         1);
                continue;
            }
            tq4077Item two;
            two.LEVEL = two.FLAG = 2;
            // Each record takes the colour of the archive's verdict: 1 when the notice accepts it,
            // otherwise 3.
            styles4077(two, e.FOK == 1 ? 1 : 3);
            two.STR = two.SZOKUD = s.OKUD.view();
            two.STR1 = two.SZRESULT = e.GUV_XML.REZ_ARH.view();
            // The move reads DTMO back from SZDATE for notices, so this field has to hold it as
            // well as SZDTMO.
            two.SZDATE = two.SZDTMO = s.DTMO.view();
            two.SZRNKO = s.RNKO.view();
            two.ID_SENT = two.CODE = s.ID;
            two.FOK = e.FOK;
            // Carries the control sum of the sent record, not a size; the move puts it into
            // LCTRLSUM.
            two.LFILESIZE = s.lCtrlSum;
            // DTMF is read as a date of eight digits and a time of six: "20240115093000" gives 15
            // January 2024 and 09:30:00. A time that does not parse is stored as 0.
            two.LFILEDATE = dateOf8(chars(s.DTMF.view(), 1, 8));
            two.LFILETIME = clockOf6(chars(s.DTMF.view(), 9, 14));
            two.SZSTR2 = arh;
            items.add(two);
            ++count;
            if (e.ID_LIST == 0)
                e.ID_LIST = s.ID_List;
        }
    }
    e.SZRESULTAT = trimmedRight(e.SZRESULTAT.view()) + " Записей " + std::to_string(count);
    e.SZOKUD = "4077U ув";
    return 0;
}

// ---- The move into receipt rows ---------------------------------------------------------------

namespace {

// The row of the sent record in the receipt list, added when there is none.
QKVT& rowOf(Queue<QKVT>& qKVT, int32_t idSent, bool& added) {
    // The type is part of the key, so a row of another form with the same sent id is not taken
    // over. Both callers are done with the returned row before they ask for the next one, which
    // may add to the queue.
    for (QKVT& k : qKVT)
        if (k.ID_SENT == idSent && k.LTYPE == 28 && k.LSUBTYPE == 0) {
            added = false;
            return k;
        }
    QKVT k;
    k.ID_SENT = idSent;
    k.LTYPE = 28;
    k.LSUBTYPE = 0;
    qKVT.add(k);
    added = true;
    // The new row is returned from the queue, where add put it; the local k is gone once the
    // function returns.
    return qKVT[qKVT.records()];
}

} // namespace

int cEXD_4077U::mIntakeMove(int32_t formType, Queue<QAR>& qAr, Queue<QKVT>& qKVT) {
    // Only form type 28 is moved here; any other type gets the base handler's treatment.
    return formType == 28 ? mMove_qAr_qKVT(qAr, qKVT)
                          : ExdIntakeHandler::mIntakeMove(formType, qAr, qKVT);
}

int cEXD_4077U::mMove_qAr_qKVT(Queue<QAR>& qAr, Queue<QKVT>& qKVT) {
    if (!PCEXD)
        return -1;
    cEXD& exd = *PCEXD;
    // Counts from 1, and the position is stored in ID_QAR as the link from a row back to its
    // archive entry, so it depends on the order of qAr.
    for (std::size_t pos = 1; pos <= qAr.records(); ++pos) {
        QAR& e = qAr[pos];
        if (e.LTYPE != 28)
            continue;
        const std::string name = trimmedRight(e.NAME.view());
        Queue<tq4077Item>* items = rowsOf<tq4077Item>(e.PQFNS);
        const std::string tied = trimmedRight(e.SZTIED.view());
        if (tied == "1") {
            // No list means that no notice yielded records; FOK 0 is what a notice with a refused
            // signature leaves behind.
            if (!items || e.FOK == 0) {
                exd.mLog(kMove + " !! " + name + " Uv: pqAR.pqFNS &= NULL", 1);
                continue;
            }
            std::string member, text, list;
            for (const tq4077Item& it : *items) {
                if (it.LEVEL == 1) {
                    member = trimmedRight(it.STR.view());
                    // The max keeps a negative length from turning into a huge unsigned count,
                    // which would take the whole field instead of nothing.
                    text = it.SZORIGINBUFF.view().substr(0, std::max(it.LORIGINBUFFLEN, 0));
                    list = it.SZBUFF.view();
                    continue;
                }
                if (it.LEVEL != 2 || it.ID_SENT == 0)
                    continue;
                bool added = false;
                QKVT& k = rowOf(qKVT, it.ID_SENT, added);
                k.ID_LIST = e.ID_LIST;
                k.SZDESCR = "4077U";
                // A notice that refuses the archive refuses each of its records.
                k.FOK1 = it.FOK == 1 ? 1 : -1;
                // Acceptance by the notice alone gives 2, and 1 needs a receipt already filed with
                // FOK2 equal to 1. A refusing notice gives 3 whatever the receipt said.
                const int32_t st = it.FOK == 1 ? (k.FOK2 == 1 ? 1 : 2) : 3;
                k.LSTYLE01 = k.LSTYLE02 = k.LSTYLE03 = k.LSTYLE04 = k.LSTYLE05 = k.LSTYLE06 =
                    k.LSTYLE07 = k.LSTYLE08 = st;
                k.SZSTATUS = it.SZRESULT.view();
                k.SZRESULTAT1 = it.SZRESULT.view();
                k.FEXISTKVT1 = 1;
                k.SZDTMR = e.SZDTMR.view();
                k.SZDTMF = journalDate(it.LFILEDATE) + intake::hms6(it.LFILETIME);
                k.SZOKUD = it.SZOKUD.view();
                k.SZDTMO = it.SZDATE.view();
                k.SZRNKO = it.SZRNKO.view();
                // Only a new row starts with no receipt verdict; on an existing row the value set
                // by a receipt has to survive.
                if (added)
                    k.FOK2 = 0;
                k.SZFNTR = it.SZSTR2.view();
                k.SZFILE1 = member;
                k.SZFN1 = e.SZFNFULL.view();
                k.SZKVT4 = name;
                k.SZBUFF1 = list;
                k.SZORIGINBUFF1 = text;
                k.LORIGINBUFF1LEN = static_cast<int32_t>(text.size());
                k.LCTRLSUM = static_cast<uint32_t>(it.LFILESIZE);
                k.DFILEDATE = it.LFILEDATE;
                k.TFILETIME = it.LFILETIME;
                k.LDATE_GF = e.LDATE_GF;
                k.ID_GF = e.ID_GF;
                k.SZGF = e.GUV_XML.ARH.view();
                k.ID_QAR = static_cast<int32_t>(pos);
            }
        } else if (tied == "2") {
            if (!items) {
                exd.mLog(kMove + " !! " + name + " KVIT2: pqAR.pqFNS &= NULL", 1);
                continue;
            }
            std::string nested;
            for (const tq4077Item& it : *items) {
                // The nested archive's name is held for the receipts after it, until another level
                // 2 item replaces it.
                if (it.LEVEL == 2) {
                    nested = trimmedRight(it.STR.view());
                    continue;
                }
                if (it.LEVEL != 3)
                    continue;
                if (it.ID_SENT == 0) {
                    // No sent record of ours has that file: nothing to bind it to.
                    exd.mLog(kMove + " !! " + trimmedRight(it.SZFN.view()) + ": квитанция на файл " +
                                 trimmedRight(it.STR1.view()) + " - отправленная запись не найдена",
                             1);
                    continue;
                }
                bool added = false;
                QKVT& k = rowOf(qKVT, it.ID_SENT, added);
                // These fields are filled only when the receipt creates the row. A row already
                // made by a notice or an earlier receipt keeps its own, while the receipt fields
                // below are written each time.
                if (added) {
                    k.SZDESCR = "FM4077U";
                    k.ID_LIST = it.ID_LIST ? it.ID_LIST : e.ID_LIST;
                    k.SZDTMO = it.SZDTMO.view();
                    k.SZRNKO = it.SZRNKO.view();
                }
                k.FEXISTKVT2 = 1;
                k.SZOKUD = it.SZOKUD.view();
                k.FOK2 = it.FOK;
                // Only the last two styles are touched, so the first six keep what a notice set. A
                // receipt that states no result has FOK 0 and is shown as 3, like a refusal.
                k.LSTYLE07 = k.LSTYLE08 = it.FOK == 1 ? 1 : 3;
                k.SZRESULTAT2 = it.SZRESULT.view();
                k.SZDTMG = it.SZDTMG.view();
                k.SZFILE2 = it.STR1.view();
                k.SZBUFF2 = it.SZBUFF.view();
                k.SZKVT5 = name;
                k.SZFN2 = e.SZFNFULL.view();
                k.SZAFN = nested;
                k.SZORIGINBUFF2 = it.SZORIGINBUFF.view();
                k.LORIGINBUFF2LEN = it.LORIGINBUFFLEN;
                // The last entry to touch the row wins, so after a notice and then a receipt this
                // points at the receipt's archive.
                k.ID_QAR = static_cast<int32_t>(pos);
            }
        } else {
            // An entry of type 28 with neither mark is logged and left alone, and the remaining
            // entries are still moved.
            exd.mLog(kMove + " !! " + name + " p_lTIED = " + tied + ", пропускаем, нераспознано",
                     1);
        }
    }
    return 0;
}

} // namespace tq
