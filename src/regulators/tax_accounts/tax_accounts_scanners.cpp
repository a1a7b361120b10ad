// The recognisers of the tax service's archives on accounts. Receipts on the bank's account
// messages (tax service, pension fund, social insurance fund) and replies to account queries:
// an archive of archives of receipt texts. Every receipt's signature is checked against the
// tax service's keys; a receipt whose signature is missing, invalid or from an unknown key is
// listed with that status and is never filed as good. The notices on the bank's account-query
// archives ("uvz" texts).
#include "exchange/core/exd.h"
#include "exchange/core/exd_quarantine.h"
#include "exchange/core/exd_intake_rows.h"
#include "exchange/core/exd_intake_service.h"
#include "exchange/core/exd_intake_text.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_receipt_readers.h"
#include "formats/arj/unarj.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "regulators/tax_accounts/acc_receipts.h"
#include "regulators/tax_accounts/fns211_replies.h"
#include "regulators/tax_accounts/tax_accounts_intake_save.h"

#include <cstring>

namespace tq::modules::tax_accounts {

using namespace tq::intake;

namespace {

// The status a receipt's file name gives: text, style, accepted.
struct Verdict {
    // Null when the letter is unknown; the row of an account receipt then shows the letter itself.
    const char* text = nullptr;
    // Unchanged means that the style left by the previous receipt of the same archive stays in
    // force.
    int32_t style = -1; // -1: unchanged
    bool accepted = false;
};

// The letter is the third character of the receipt's name, in either case, and its meaning depends
// on the body. For example f becomes F, which for subtype 1 means accepted with style 2, while for
// subtype 2 it is unknown and gives an empty verdict.
Verdict verdictOf(bool queries, int32_t subtype, char c) {
    c = static_cast<char>(cp1251Upper(static_cast<unsigned char>(c)));
    if (queries) {
        if (c == 'S')
            return {"+Справка", 2, true};
        if (c == 'E')
            return {"-Квитанция о непринятии", 3, false};
        return {};
    }
    switch (subtype) {
    case 1:
        if (c == 'F')
            return {"Сообщение принято", 2, true};
        if (c == 'E')
            return {"Сообщение о непринятии", 3, false};
        if (c == 'K')
            return {"Сообщение об ошибках", 4, false};
        return {};
    case 3:
        if (c == 'R')
            return {"Сообщение получено", 2, true};
        if (c == 'T')
            return {"Сообщение о корректировке", 3, false};
        // Unlike the other bodies, subtype 3 sets style 3 even for an unknown letter.
        return {nullptr, 3, false};
    case 2:
        if (c == 'P')
            return {"Сообщение принято", 2, true};
        if (c == 'N')
            return {"Сообщение о корректировке", 3, false};
        return {};
    default:
        return {};
    }
}

// A signature block the check left on a receipt's text ("o000000" at the start of a line) is cut
// off with the line before it, and the log asks the operator to look.
void cutLeftSignature(cEXD& exd, std::string& text) {
    const char* logs[] = {" ------ Убираем подпись принудительно! Требуется ваше вмешательсто!",
                          " ------ Убираем подпись принудительно (1)! Требуется ваше "
                          "вмешательсто!"};
    const char* markers[] = {"\no000000", "\r\n o000000"};
    for (int i = 0; i < 2; ++i) {
        // The markers are tried in order and the first one found ends the work, so a receipt gets
        // at most one cut. Everything from the marker's line break to the end of the text goes,
        // then the spaces left at the end.
        const std::size_t at = text.find(markers[i]);
        if (at == std::string::npos)
            continue;
        exd.mLog(std::string("311П - ") + logs[i], 1);
        text.resize(at);
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        return;
    }
}

// Only the date digits of a message name make its dated folder (no separators, no "..").
std::string accDatedFolder(std::string_view base, std::string_view name) {
    // Positions 18 to 25 of the name are read as year, month and day. If they hold 20240315, the
    // result is the base followed by 2024\03\15\; the base is joined as it is and must end with
    // its own separator.
    const std::string y = chars(name, 18, 21), m = chars(name, 22, 23), d = chars(name, 24, 25);
    const std::string all = y + m + d;
    // A name too short to hold the whole date gives an empty folder, as does one with a non-digit
    // in those places.
    if (all.size() != 8)
        return {};
    for (char c : all)
        if (c < '0' || c > '9')
            return {};
    return std::string(base) + y + "\\" + m + "\\" + d + "\\";
}

} // namespace

// Unpacks one member of an archive that is itself held in memory. Returns the unpacker's code, 0
// for success, or -2 when the listed position does not fit into outer.
int unpackNested(cUnArj& arj, const std::string& outer, const qArjList& r, std::string& B) {
    int urc = -2;
    // The offset is tested first so that the subtraction after it cannot wrap. With 1000 bytes in
    // outer, an offset of 900 and a compressed size of 200, only 100 bytes remain, so the member
    // is refused and the unpacker is not called.
    if (r.LDATAOFFSET <= outer.size() && r.COMPRESSED_SIZE <= outer.size() - r.LDATAOFFSET)
        urc = arj.mUnARJ_Buff2Heap(outer.data() + r.LDATAOFFSET, r.COMPRESSED_SIZE, B, r.METHOD,
                                   r.LCRC, r.ORIGINAL_SIZE);
    // Bytes beyond the listed size are dropped, because they would otherwise reach the signature
    // check as part of the receipt.
    if (urc == 0 && B.size() > r.ORIGINAL_SIZE)
        B.resize(r.ORIGINAL_SIZE);
    return urc;
}

// Turns one unpacked receipt into rows and returns true when it counts as accepted. A refused or
// unreadable receipt still gets its row, so the operator sees it. S is the current row style: it
// comes in from the previous receipt and goes out to the next one.
bool fileAccReceipt(ExdIntakeService& in, QAR& e, Queue<tqFnsRow>& rows, const std::string& rname,
                    std::string B, int32_t& S, const AccReceiptWay& way) {
    cEXD& exd = in.exd();
    const bool queries = way.queries;
    const std::string& P = way.recipient;
    // checkSign works on B and may change it, so the received bytes are kept apart for the
    // quarantine and for the stored original of a query reply.
    const std::string asReceived = B;
    std::string R;
    const int src = in.checkSign(B, 5, R);
    if (src != 0) {
        exd.mLog(way.badSignHead + R + (way.nameAfterBadSign ? " " + rname : std::string()),
                 way.nameAfterBadSign ? 1 : 2);
        e.SZRESULTAT = std::string(e.SZRESULTAT.view()) + " " + R;
        // The quarantine gets the bytes as they arrived, signature included. Its result is
        // ignored, so a failure to keep them does not stop the listing.
        ExdQuarantine q(exd);
        (void)q.keep(q.receivedFolder(trimRight(e.NAME.view()), e.ID_LIST), rname, asReceived,
                     ExdQuarantine::kBadSignature, P);
    } else {
        exd.mWriteLog(R, 1);
    }
    tqFnsRow row;
    row.SZSIGNEDBY = R;
    row.SZFN = rname;
    exd.mLog(P + " Квитанция " + rname, 1);
    row.STR = rname;
    row.STR1 = rname;
    row.LEVEL = 2;
    // A name shorter than three characters is judged as a space, which no body knows as a letter.
    const Verdict v = verdictOf(queries, e.LSUBTYPE, rname.size() >= 3 ? rname[2] : ' ');
    if (v.text) {
        row.SZRESULT = v.text;
        row.SZSTR2 = v.text;
    } else if (!queries) {
        row.SZSTR2 = std::string(1, rname.size() >= 3 ? rname[2] : ' ');
    }
    if (v.style >= 0)
        S = v.style;
    // This has to follow the verdict, since a receipt with a bad signature may still carry an
    // accepting letter in its name.
    if (src != 0) {
        // Not trusted: shown as an error line, never counted or filed.
        S = 3;
        row.SZSTR2 = "Подпись не принята";
    }
    setRowStyles(row, S);
    if (queries)
        exd.mLog(P + " " + std::string(row.SZRESULT.view()), 1);
    // The text ends at the first zero byte, or at the end of B when there is none.
    std::string plain(B.data(), strnlen(B.data(), B.size()));
    if (src == 0 && !queries)
        cutLeftSignature(exd, plain);
    // The parsers below read this field, so the conversion to cp1251 must come before them.
    row.SZBUFF = cp866ToCp1251(plain);
    if (queries) {
        row.SZORIGINBUFF = asReceived;
        row.LORIGINBUFFLEN = static_cast<int32_t>(asReceived.size());
    }
    // The flag starts from the signature check and is cleared further down if the text cannot be
    // read.
    row.FLAG = src == 0 ? 1 : 0;
    row.FIK_ARJ = 1;
    std::string date;
    tqKvtAcc acc;
    GZ211_KVT2 reply;
    std::string unread; // why the receipt's text was refused
    if (!queries) {
        // Parsing is done even after a failed signature check, so the row can still show the date
        // and the listed errors; the refusal is written over the result afterwards.
        if (mParse_KVT_FNS(exd, acc, row.SZBUFF.view(), &unread) != 0) {
            exd.mLog(P + " Квитанция " + rname + " не прочитана: " + unread, 1);
        }
        date = std::string(acc.GKVTACCBODY.DATAOBR.view());
    } else {
        if (mFNS211_Buff2g(reply, row.SZBUFF.view(), &unread) != 0)
            exd.mLog(P + " Ответ " + rname + " не прочитан: " + unread, 1);
        date = std::string(reply.DATASPR.view());
    }
    // Midnight is added to the date: 20240315 from dateText becomes 20240315000000. Without a date
    // the field stays empty instead of holding bare zeros.
    const std::string d8 = dateText(trim(date));
    e.SZDTMG = d8.empty() ? std::string() : d8 + "000000";
    row.SZDATE = e.SZDTMG.view();
    if (way.codeResult)
        row.SZRESULT = acc.GKVTACCBODY.KODOBR.str() + " " + acc.GKVTACCBODY.REZOBR.str() + " " +
                       acc.GKVTACCBODY.SZERROR.str();
    else if (!queries)
        row.SZRESULT = acc.GKVTACCBODY.SZERROR.view();
    else
        row.SZRESULT = mFNS211_ResultText(reply);
    // Written last so that it replaces the result taken from the text. When the signature is bad
    // and the text is unreadable too, the signature message is the one shown.
    if (src != 0)
        row.SZRESULT = "Подпись не принята: " + R;
    else if (!unread.empty()) {
        // Not read whole: shown as an error line, bound to nothing.
        S = 3;
        setRowStyles(row, S);
        row.FLAG = 0;
        row.SZSTR2 = "Квитанция не прочитана";
        row.SZRESULT = "Квитанция не прочитана: " + unread;
    }
    std::string origin = rname;
    // The bank's message has the same name as its receipt except for a C in third place: ABF123
    // leads back to ABC123. The dated folder is taken from this name as well.
    if (origin.size() >= 3)
        origin[2] = 'C';
    row.SZORIGINMESS = origin;
    row.SZORIGINFILE = accDatedFolder(exd.SZFNSSAVEPATH.view(), origin);
    rows.add(row);
    if (!queries) {
        const tqKvtAccBody& body = acc.GKVTACCBODY;
        // LCOUNT is the number of errors the receipt reports and can be larger than the 16 read
        // here. With 20 errors, 16 lines are added and one more says that 4 are not shown; zero
        // adds no lines.
        const int32_t n = std::min<int32_t>(body.LCOUNT, 16);
        for (int32_t j = 0; j < n; ++j) {
            const tqKvtAccError& er = body.GAERROR[static_cast<std::size_t>(j)];
            // Error lines are level 3, under the receipt's level 2 row and the archive's level 1
            // head, and take over the receipt's style.
            tqFnsRow line;
            line.LEVEL = 3;
            setRowStyles(line, S);
            line.STR = std::string(
                trimRight(std::string(er.KOD.view()) + ": " + std::string(er.SZKOD.view()) + " " +
                          std::string(er.KODREKV.view()) + " " + std::string(er.ZNACHREKV.view())));
            line.SZDATE = e.SZDTMG.view();
            rows.add(line);
        }
        // The receipt lists more errors than it keeps: say how many are not shown.
        if (body.LCOUNT > 16) {
            tqFnsRow more;
            more.LEVEL = 3;
            setRowStyles(more, S);
            more.STR = "... и еще ошибок: " + std::to_string(body.LCOUNT - 16);
            more.SZDATE = e.SZDTMG.view();
            rows.add(more);
        }
    }
    // An accepting letter alone is not enough: the signature must have passed and the text must
    // have been read.
    return src == 0 && unread.empty() && v.accepted;
}

namespace {

// The receipts of an archive of archives of receipt texts; queries: the replies to account
// queries.
int scanAcc(ExdIntakeService& in, QAR& e, const Queue<qArjList>& list, bool queries) {
    cEXD& exd = in.exd();
    cUnArj& arj = in.arj();
    std::string P;
    if (queries) {
        P = std::string("ФНС211 mScanKVT_ARJ_onType_FNS211_Y").substr(0, 15);
        exd.mLog(P + "  mScanKVT_ARJ_onType_FNS211_Y", 1);
    } else {
        exd.mLog(" mScanKVT_ARJ_onType_FNS_Acc", 1);
        P = e.LSUBTYPE == 1 ? "ФНС" : e.LSUBTYPE == 3 ? "ФСС" : e.LSUBTYPE == 2 ? "ПФ" : "???";
    }
    int32_t acceptedCount = 0;
    long lastNested = -1;
    // Records are counted from 1 and the first is passed over, here and in the nested listing. A
    // nested listing of 5 records is therefore logged as 4 files and read from 2 to 5.
    for (std::size_t i = 2; i <= list.records(); ++i) {
        const qArjList& m = list[i];
        const std::string mname = std::string(trimRight(m.SZFN.view())).substr(0, 63);
        // A member addressed to another bank is never read; the account receipts stop there.
        if (!in.mCheckNameBIC(mname)) {
            if (queries)
                continue;
            break;
        }
        // The account receipts get their type and subtype from assembleScanners before the call;
        // the query replies get theirs here.
        if (queries) {
            e.LTYPE = 20;
            e.LSUBTYPE = 1;
        }
        e.SZTIED = "2";
        // The rows of the previous member are freed before a new list is made, and the pointer is
        // cleared so that it does not refer to freed memory in between.
        delete e.PQFNS;
        e.PQFNS = nullptr;
        Queue<tqFnsRow>& rows = makeRows<tqFnsRow>(e.PQFNS);
        std::string outer;
        if (in.unpack(e, m, outer) != 0) {
            exd.mLog(P + " Ошибка встроенного UnArj: " + mname, 1);
            continue;
        }
        exd.mLog(P + " Файл разархивирован: " + mname, 1);
        Queue<qArjList> nested;
        // The member has to be an archive itself. One that cannot be listed or is empty is logged
        // and skipped, and the scan goes on with the next member.
        if (arj.mARJ_ListBuff(outer.data(), static_cast<uint32_t>(outer.size()), nested) != 0 ||
            nested.empty()) {
            exd.mLog(P + " Acc: данные в архиве должны содержать вложенный архив(arj): " + mname,
                     1);
            continue;
        }
        // The style starts afresh for each outer member and is then passed from receipt to receipt
        // by reference.
        int32_t S = 1;
        tqFnsRow head;
        head.STR = P + " квитанция";
        head.LEVEL = 1;
        head.STR1 = std::string(trimRight(e.NAME.view()));
        head.SZDATE = "trns.arj";
        head.SZSTR2 = mname;
        setRowStyles(head, 1);
        rows.add(head);
        lastNested = static_cast<long>(nested.records()) - 1;
        exd.mLog(P + (queries ? "  Файлов в архиве: " : " Acc: Файлов в архиве: ") +
                     std::to_string(lastNested),
                 1);
        for (std::size_t k = 2; k <= nested.records(); ++k) {
            const qArjList& r = nested[k];
            const std::string rname(trimRight(r.SZFN.view()));
            std::string B;
            // A receipt that cannot be unpacked is logged and left out: it gets no row and does
            // not count as accepted.
            if (unpackNested(arj, outer, r, B) != 0) {
                exd.mLog(P + " Вложенный архив. Ошибка разархивирования: " + rname, 1);
                continue;
            }
            exd.mLog(P + " Вложенный архив. Файл разархивирован: " + rname, 1);
            if (fileAccReceipt(in, e, rows, rname, B, S,
                               {queries, P,
                                queries ? "mCheckMEMSignEx вернул ошибку "
                                        : "mCheckMEMSignAsFile вернул ошибку ",
                                false}))
                ++acceptedCount;
        }
    }
    e.SZRESULTAT = P + (queries ? ": принято " : " счета: принято ") +
                   std::to_string(acceptedCount) + " из " + std::to_string(lastNested);
    return 0;
}

} // namespace

// Takes each notice through unpacking, signature check and parsing, then finds the archive it
// answers in the journal and updates that record. The journal record is changed only after both
// the signature check and the parsing have succeeded.
static int mScanKVT_ARJ_onType_FNS211_UVZ(ExdIntakeService& in, QAR& e, const Queue<qArjList>& list) {
    cEXD& exd = in.exd();
    e.LTYPE = 20;
    e.LSUBTYPE = 1;
    QAR src;
    // The loop replaces the entry's data with the text of a member, so the archive is copied first
    // and each member is unpacked from src. The copy must live as long as src, which points into
    // it.
    std::string archive(e.PTR ? e.PTR : "", e.PTR && e.LSIZE > 0 ? e.LSIZE : 0);
    src.PTR = archive.data();
    src.LSIZE = static_cast<int32_t>(archive.size());
    if (exd.SZTRANSPORTTYPE.view() != "2") {
        for (std::size_t i = 2; i <= list.records(); ++i) {
            const qArjList& m = list[i];
            const std::string name(trimRight(m.SZFN.view()));
            // The last five digits of the nine-digit BIC are compared with characters 4 to 8 of
            // the name: 123456789 gives 56789, which fits a name starting with UVZ56789. A
            // mismatch ends the scan of the whole archive, not just of this member.
            const std::string mine = chars(exd.SZBANKBIC.view(), 5, 9), theirs = chars(name, 4, 8);
            if (mine != theirs) {
                message("Отладка",
                        "Архивный файл \"" + name + "\" не для вас|БИК банка в имени файла " +
                            theirs + " не совпадает в устанвкой " + mine,
                        Icon::Warning);
                break;
            }
            {
                // The date follows the bank's digits as two-digit year, month and day: 240315
                // gives 15 March 2024. With fewer than six characters there the day stays 0.
                const std::string d = chars(name, 9, 15);
                int32_t day = 0;
                if (d.size() >= 6)
                    day = dateFromYmd(2000 + std::atoi(d.substr(0, 2).c_str()),
                                      std::atoi(d.substr(2, 2).c_str()),
                                      std::atoi(d.substr(4, 2).c_str()));
                e.LDATE_GF = day;
            }
            // Everything before the first dot; a name without a dot is kept whole.
            e.SZGTD_ESDT = name.substr(0, name.find('.')).substr(0, 127);
            std::string data;
            if (in.unpack(src, m, data) != 0) {
                exd.mLog("ФТС-ГТД - Ошибка встроенного UnArj: " + name, 1);
                continue;
            }
            exd.mLog("ФНС402 - Файл разархивирован: " + name, 1);
            std::string R;
            const std::string received = data; // the check strips the signature
            const int rc = in.checkSign(data, 1, R);
            if (rc != 0) {
                exd.mLog("ФНС211 -  mCheckMEMSignEx вернул ошибку " + R + " " + name, 2);
                ExdQuarantine q(exd);
                (void)q.keep(q.receivedFolder(trimRight(e.NAME.view()), e.ID_LIST), name,
                             received, ExdQuarantine::kBadSignature, "ФНС211 - ");
            } else
                exd.mLog("----Подпись верна " + R, 1);
            e.SZSIGNBY = R;
            e.ARJDATE = m.DDATE;
            e.ARJTIME = m.TTIME;
            e.ARJSIZE = static_cast<int32_t>(m.ORIGINAL_SIZE);
            std::string text(data.data(), strnlen(data.data(), data.size()));
            e.SZORIGINBUFF = text;
            e.LORIGINBUFFLEN = static_cast<int32_t>(data.size());
            // This must come before the parser, which reads the cp1251 text through e.PTR and
            // e.LSIZE.
            in.setEntryData(e, cp866ToCp1251(text), 512);
            std::vector<std::pair<std::string, std::string>> files;
            e.GTXT_UVONARJ = tqTxtUvOnArj();
            // Stays -1 when no parser is registered, so the notice is then listed as not read.
            int parsed = -1;
            if (ExdUvOnArjParser parse = exd.modules().uvOnArjParser())
                parsed = parse(exd, std::string_view(e.PTR, e.LSIZE), e.GTXT_UVONARJ, files);
            else
                ExdModules::unprovidedReader(exd, "mParseUvOnArj");
            const tqTxtUvOnArj& g = e.GTXT_UVONARJ;
            char rn[32] = {};
            exd.mBankRegnNumFil8(rn, sizeof rn);
            e.SZRNKO = rn;
            // SZDTMO comes from the date in the file name, SZDTMR from the date and time stated
            // inside the notice.
            e.SZDTMO = journalDate(e.LDATE_GF);
            e.SZDTMR = journalDate(g.LDATEUV) + timeText(showTime(g.LTIMEUV));
            e.SZTIED = "1";
            e.ID_SENT = -1;
            e.SZRESULTAT = g.SZRESULT.view();
            if (rc != 0) {
                // Not trusted: shown with its status, nothing of the bank's records changes.
                e.SZRESULTAT = "Подпись не принята: " + R;
                continue;
            }
            if (parsed != 0) {
                // Not read whole: shown as refused, nothing of the bank's records changes.
                e.FOK = -1;
                e.SZRESULTAT = "Уведомление не прочитано (причина в журнале): " + name;
                continue;
            }
            if (g.LRESULT == 1)
                e.FOK = 1;
            // The files the notice lists, each under its request's key (mFNS211_ListKeys).
            delete e.PQARJLISTOFFILE;
            e.PQARJLISTOFFILE = nullptr;
            Queue<tqArjFileRow>& listed = makeRows<tqArjFileRow>(e.PQARJLISTOFFILE);
            for (const auto& [key, line] : files) {
                tqArjFileRow f;
                f.OKUD = mFNS211_Key(line);
                f.SZFN = line;
                listed.add(f);
            }
            std::string reserve;
            const std::string arjName = upper1251(trimRight(g.SZFNARJ.view()));
            // The journal is searched by the archive name in upper case. A notice that names no
            // archive gives 0, and then no record is updated. On a match, reserve supplies the
            // fields split below.
            e.ID_GF = arjName.empty() ? 0 : exd.journal().mGet_ID_GF_szGF_Type(arjName, 9, reserve);
            if (e.ID_GF != 0) {
                // LDATEREPORT | LDATEARJ | LTIMEARJ | LSIZEARJ | LCOUNT | LDATEIN | LTIMEIN |
                // LDATE3 | LTIME3 | LRESULT
                std::vector<std::string> v(10, "0");
                // Missing and empty fields become 0. The text 5||7 gives 5, 0, 7 and then seven
                // zeros. A text ending in a bar leaves at equal to its size, where substr still
                // returns an empty part.
                std::size_t at = 0;
                for (std::size_t k = 0; k < 10 && at <= reserve.size(); ++k) {
                    std::size_t bar = reserve.find('|', at);
                    std::string part =
                        reserve.substr(at, bar == std::string::npos ? std::string::npos : bar - at);
                    if (!part.empty())
                        v[k] = part;
                    if (bar == std::string::npos)
                        break;
                    at = bar + 1;
                }
                // Fields 3 and 5 to 9, counted from 0, are replaced from the notice, while 0, 1, 2
                // and 4 keep what the journal held. The positions must match the field list above.
                v[3] = std::to_string(g.LFILESIZE);
                v[5] = std::to_string(g.LDATEARJ);
                v[6] = std::to_string(g.LTIMEARJ);
                v[7] = std::to_string(g.LDATEUV);
                v[8] = std::to_string(g.LTIMEUV);
                v[9] = std::to_string(g.LRESULT);
                std::string out;
                // Ten fields are joined with nine bars, whatever number the stored text had, so
                // the next notice finds each value in its place.
                for (std::size_t k = 0; k < 10; ++k)
                    out += (k ? "|" : "") + v[k];
                exd.journal().mUpdate_GF_Dummy(e.ID_GF, out);
            }
        }
    }
    e.SZOKUD = "ФНС211 -  UVZ";
    return 0;
}

// The account-message receipts (5: the tax service, 9: the pension fund, 8: the social
// insurance fund), the replies to account queries (14) and the notices on the bank's
// account-query archives (13).
void assembleScanners(cEXD& exd) {
    ExdModule m;
    m.name = "311p_scanners";
    // The three account kinds share one scanner and differ in the subtype captured here. The
    // numbers do not run in parallel: archive type 8 is subtype 3 and type 9 is subtype 2.
    auto accounts = [](int32_t subtype) {
        return [subtype](ExdIntakeService& in, Queue<QAR>&, QAR& e, const Queue<qArjList>& list) {
            e.LTYPE = 6;
            e.LSUBTYPE = subtype;
            return scanAcc(in, e, list, false);
        };
    };
    m.archiveKinds.push_back(
        {.type = 5, .name = "mScanKVT_ARJ_onType_FNS_Acc", .intakeScan = accounts(1)});
    m.archiveKinds.push_back(
        {.type = 8, .name = "mScanKVT_ARJ_onType_FNS_Acc", .intakeScan = accounts(3)});
    m.archiveKinds.push_back(
        {.type = 9, .name = "mScanKVT_ARJ_onType_FNS_Acc", .intakeScan = accounts(2)});
    m.archiveKinds.push_back(
        {.type = 13,
         .name = "mScanKVT_ARJ_onType_FNS211_UVZ",
         .intakeScan = [](ExdIntakeService& in, Queue<QAR>&, QAR& e, const Queue<qArjList>& list) {
             return mScanKVT_ARJ_onType_FNS211_UVZ(in, e, list);
         }});
    m.archiveKinds.push_back(
        {.type = 14,
         .name = "mScanKVT_ARJ_onType_FNS211_Y",
         .intakeScan = [](ExdIntakeService& in, Queue<QAR>&, QAR& e, const Queue<qArjList>& list) {
             return scanAcc(in, e, list, true);
         }});
    // Repeats the types and names registered above, so a new archive kind has to be entered in
    // both lists.
    m.ownedArchiveTypes = {{5, "mScanKVT_ARJ_onType_FNS_Acc"},
                           {8, "mScanKVT_ARJ_onType_FNS_Acc"},
                           {9, "mScanKVT_ARJ_onType_FNS_Acc"},
                           {13, "mScanKVT_ARJ_onType_FNS211_UVZ"},
                           {14, "mScanKVT_ARJ_onType_FNS211_Y"}};
    using S = ExdArchiveSite;
    using M = ExdArchiveMatch;
    // A rule ties the start of a member's name to one of the archive types above. For instance a
    // nested member starting with P, with a TXT beside it, gives type 9, which scans as subtype 2,
    // and there a third letter P in the receipt's name means accepted.
    m.archiveRules = {
        // The last member of a transport container: "UVZ..." is a 211 notice, "Y..." of 18
        // characters an answer.
        {.site = S::LastName, .match = M::Begins, .text = "UVZ", .type = 13, .rank = 370},
        {.site = S::LastName,
         .match = M::Begins,
         .text = "Y",
         .type = 14,
         .length = 18,
         .rank = 380},
        // The first member of an archive nested in a packed one, with a text second member: the
        // offices' answers on accounts.
        {.site = S::Nested, .match = M::Begins, .text = "O", .type = 5, .ext = "TXT", .rank = 490},
        {.site = S::Nested, .match = M::Begins, .text = "N", .type = 5, .ext = "TXT", .rank = 500},
        {.site = S::Nested, .match = M::Begins, .text = "U", .type = 5, .ext = "TXT", .rank = 510},
        {.site = S::Nested, .match = M::Begins, .text = "P", .type = 9, .ext = "TXT", .rank = 520},
        {.site = S::Nested, .match = M::Begins, .text = "S", .type = 8, .ext = "TXT", .rank = 530},
        // The members of TRNS.ARJ, the offices' second receipts.
        {.site = S::Transport,
         .match = M::Begins,
         .text = "O",
         .type = 5,
         .logLine = "---------------ФНС 2 квиток",
         .rank = 580},
        {.site = S::Transport,
         .match = M::Begins,
         .text = "N",
         .type = 5,
         .logLine = "---------------ФНС 2 квиток",
         .rank = 590},
        {.site = S::Transport,
         .match = M::Begins,
         .text = "P",
         .type = 9,
         .logLine = "---------------ПФ 2 квиток",
         .rank = 600},
        {.site = S::Transport,
         .match = M::Begins,
         .text = "S",
         .type = 8,
         .logLine = "---------------ФСС 2 квиток",
         .rank = 610},
        {.site = S::Transport,
         .match = M::Begins,
         .text = "U",
         .type = 5,
         .logLine = "---------------ФНС КЭСП 2 квиток",
         .rank = 620}};
    // The description is handed over whole, so everything must be added to m before this call.
    exd.registerModule(std::move(m));
}

} // namespace tq::modules::tax_accounts
