// Receipts on the bank's account messages (tax service, pension fund, social insurance fund)
// and replies to account queries: an archive of archives of receipt texts. Every receipt's
// signature is checked against the tax service's keys; a receipt whose signature is missing,
// invalid or from an unknown key is listed with that status and is never filed as good.
#include "exchange/core/exd.h"
#include "exchange/core/exd_intake_rows.h"
#include "exchange/core/exd_receipt_readers.h"
#include "exchange/engine/intake/intake.h"
#include "formats/arj/unarj.h"
#include "platform/codepage.h"
#include "platform/text_trim.h"

namespace tq {

using namespace intake;

int cExdIntake::mCheckNameBIC(std::string_view name) {
    const std::string part = chars(name, 2, 6);
    auto matches = [&](std::string_view bic) { return !part.empty() && chars(bic, 5, 9) == part; };
    if (matches(exd_.SZBANKBIC.view()))
        return 1;
    if (exd_.PQBRANCH)
        for (const tqBranch& b : *exd_.PQBRANCH)
            if (matches(b.SZBIC.view()))
                return 1;
    exd_.mLog("Не для вас (по БИКу) " + part + " = " + chars(exd_.SZBANKBIC.view(), 5, 9), 1);
    return 0;
}

namespace {

// The four style fields of a row are set together, so the whole line is shown alike.
void styles(tqFnsRow& r, int32_t v) {
    r.LSTYLE01 = r.LSTYLE02 = r.LSTYLE03 = r.LSTYLE04 = v;
}

// The status a receipt's file name gives: text, style, accepted.
struct Verdict {
    const char* text = nullptr;
    int32_t style = -1; // -1: unchanged
    bool accepted = false;
};

// The third letter of a receipt's file name decides the outcome, and its meaning depends on the
// kind of receipt: for subtype 1 an "F" gives an accepted message with style 2, while for account
// queries the subtype is ignored and "S" is the accepted letter. An unknown letter gives no text
// and is not accepted.
Verdict verdictOf(bool queries, int32_t subtype, char c) {
    // Upper case first, so "f" and "F" give the same outcome.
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
        // Unlike the other subtypes, this one gives an unknown letter a style of its own, though
        // still no text.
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

// Only the date digits of a message name make its dated folder (no separators, no "..").
std::string accDatedFolder(std::string_view base, std::string_view name) {
    // Characters 18 to 25 are read as year, month and day: "20240315" with the base "D:\X\" gives
    // "D:\X\2024\03\15\". The base must already end in a backslash. A name too short, or with
    // anything but digits there, gives an empty folder.
    const std::string y = chars(name, 18, 21), m = chars(name, 22, 23), d = chars(name, 24, 25);
    const std::string all = y + m + d;
    if (all.size() != 8)
        return {};
    for (char c : all)
        if (c < '0' || c > '9')
            return {};
    return std::string(base) + y + "\\" + m + "\\" + d + "\\";
}

} // namespace

// Does the work for both public methods below. Each outer member is unpacked and must itself be an
// ARJ archive, and each receipt in that archive becomes a row of the entry's list. `queries`
// selects the account-query variant, and the signature check and the outer unpacking come in as
// callables from the calling object.
static int
scanAcc(cExdIntake& self, cEXD& exd, QAR& e, const Queue<qArjList>& list, bool queries, cUnArj& arj,
        const std::function<int(std::string&, int, std::string&)>& checkSign,
        const std::function<int(const QAR&, const qArjList&, std::string&)>& unpackOuter) {
    std::string P;
    if (queries) {
        P = std::string("ФНС211 mScanKVT_ARJ_onType_FNS211_Y").substr(0, 15);
        exd.mLog(P + "  mScanKVT_ARJ_onType_FNS211_Y", 1);
    } else {
        exd.mLog(" mScanKVT_ARJ_onType_FNS_Acc", 1);
        // The account variant reads the subtype here and again for each verdict, so it must be set
        // before the call. The query variant sets it itself inside the loop.
        P = e.LSUBTYPE == 1 ? "ФНС" : e.LSUBTYPE == 3 ? "ФСС" : e.LSUBTYPE == 2 ? "ПФ" : "???";
    }
    int32_t acceptedCount = 0;
    long lastNested = -1;
    for (std::size_t i = 2; i <= list.records(); ++i) {
        const qArjList& m = list[i];
        const std::string mname = std::string(trimRight(m.SZFN.view())).substr(0, 63);
        // A member addressed to another bank is never read; the account receipts stop there.
        if (!self.mCheckNameBIC(mname)) {
            if (queries)
                continue;
            break;
        }
        if (queries) {
            e.LTYPE = 20;
            e.LSUBTYPE = 1;
        }
        e.SZTIED = "2";
        // Each member that gets this far starts a new list in place of the one before. Deleting a
        // null pointer does nothing, so the first pass needs no test.
        delete e.PQFNS;
        e.PQFNS = nullptr;
        Queue<tqFnsRow>& rows = makeRows<tqFnsRow>(e.PQFNS);
        std::string outer;
        if (unpackOuter(e, m, outer) != 0) {
            exd.mLog(P + " Ошибка встроенного UnArj: " + mname, 1);
            continue;
        }
        exd.mLog(P + " Файл разархивирован: " + mname, 1);
        Queue<qArjList> nested;
        if (arj.mARJ_ListBuff(outer.data(), static_cast<uint32_t>(outer.size()), nested) != 0 ||
            nested.empty()) {
            exd.mLog(P + " Acc: данные в архиве должны содержать вложенный архив(arj): " + mname,
                     1);
            continue;
        }
        // The style carried from row to row, starting from the plain one for each member.
        int32_t S = 1;
        // Level 1 is the heading for the archive, level 2 a receipt and level 3 an error within a
        // receipt. The rows are added in that order, so each one follows its parent.
        tqFnsRow head;
        head.STR = P + " квитанция";
        head.LEVEL = 1;
        head.STR1 = std::string(trimRight(e.NAME.view()));
        head.SZDATE = "trns.arj";
        head.SZSTR2 = mname;
        styles(head, 1);
        rows.add(head);
        // One record of the list is the nested archive's header and not a receipt.
        lastNested = static_cast<long>(nested.records()) - 1;
        exd.mLog(P + (queries ? "  Файлов в архиве: " : " Acc: Файлов в архиве: ") +
                     std::to_string(lastNested),
                 1);
        for (std::size_t k = 2; k <= nested.records(); ++k) {
            const qArjList& r = nested[k];
            const std::string rname(trimRight(r.SZFN.view()));
            std::string B;
            // Stays at -2 when the recorded position or size does not fit the unpacked data, so
            // such a receipt is skipped like a failed one. Testing the offset first keeps the
            // subtraction from wrapping: with 100 bytes, offset 90 and packed size 20, only 10
            // bytes are left and the member is refused.
            int urc = -2;
            if (r.LDATAOFFSET <= outer.size() && r.COMPRESSED_SIZE <= outer.size() - r.LDATAOFFSET)
                urc = arj.mUnARJ_Buff2Heap(outer.data() + r.LDATAOFFSET, r.COMPRESSED_SIZE, B,
                                           r.METHOD, r.LCRC, r.ORIGINAL_SIZE);
            if (urc != 0) {
                exd.mLog(P + " Вложенный архив. Ошибка разархивирования: " + rname, 1);
                continue;
            }
            if (B.size() > r.ORIGINAL_SIZE)
                B.resize(r.ORIGINAL_SIZE);
            exd.mLog(P + " Вложенный архив. Файл разархивирован: " + rname, 1);
            // Copied before the signature check, which gets `B` as a modifiable string. The query
            // rows store this untouched copy.
            const std::string asReceived = B;
            std::string R;
            const int src = checkSign(B, 5, R);
            if (src != 0) {
                exd.mLog(std::string(queries ? "mCheckMEMSignEx вернул ошибку "
                                             : "mCheckMEMSignAsFile вернул ошибку ") +
                             R,
                         2);
                e.SZRESULTAT = std::string(e.SZRESULTAT.view()) + " " + R;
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
            // A name shorter than three characters passes a space, which matches no known letter.
            const Verdict v = verdictOf(queries, e.LSUBTYPE, rname.size() >= 3 ? rname[2] : ' ');
            if (v.text) {
                row.SZRESULT = v.text;
                row.SZSTR2 = v.text;
            } else if (!queries) {
                // For account receipts an unknown letter is itself shown in the row, so the user
                // can see what arrived.
                row.SZSTR2 = std::string(1, rname.size() >= 3 ? rname[2] : ' ');
            }
            // A verdict without a style leaves `S` as the previous receipt set it.
            if (v.style >= 0)
                S = v.style;
            // Comes after the verdict on purpose: a receipt named as accepted but with a failed
            // signature check gets style 3 and is not counted.
            if (src != 0) {
                // Not trusted: shown as an error line, never counted or filed.
                S = 3;
                row.SZSTR2 = "Подпись не принята";
            } else if (v.accepted) {
                ++acceptedCount;
            }
            styles(row, S);
            if (queries)
                exd.mLog(P + " " + std::string(row.SZRESULT.view()), 1);
            // The text ends at the first zero byte, or at the end of the data if there is none.
            std::string plain(B.data(), strnlen(B.data(), B.size()));
            row.SZBUFF = cp866ToCp1251(plain);
            if (queries) {
                row.SZORIGINBUFF = asReceived;
                row.LORIGINBUFFLEN = static_cast<int32_t>(asReceived.size());
            }
            // The flag depends on the signature alone: a correctly signed refusal has it set too.
            row.FLAG = src == 0 ? 1 : 0;
            row.FIK_ARJ = 1;
            std::string date;
            tqKvtAcc acc;
            if (!queries) {
                mParse_KVT_FNS(exd, acc, row.SZBUFF.view());
                date = std::string(acc.GKVTACCBODY.DATAOBR.view());
            } else {
                // The account-query reply's text is kept; its body is read by the tax
                // module when it files the reply.
                std::size_t at = plain.find("ДатаСпр");
                if (at != std::string::npos) {
                    // The value follows the first colon or equals sign after the marker. Eleven
                    // characters leave room for an opening quote and a ten-character date: from
                    // "15.03.2024" in quotes, the piece taken is the quote and the date, and the
                    // trim removes the quote.
                    std::size_t c = plain.find_first_of(":=", at);
                    if (c != std::string::npos)
                        date =
                            std::string(trim(std::string_view(plain).substr(c + 1, 11), " \"\r\n"));
                }
            }
            // A receipt without a readable date gets an empty moment instead of a run of zeros.
            // The entry's field is set anew for each receipt and copied to the row straight away.
            const std::string d8 = dateText(trim(date));
            e.SZDTMG = d8.empty() ? std::string() : d8 + "000000";
            row.SZDATE = e.SZDTMG.view();
            // The receipt's own error text takes precedence over the one from its file name. The
            // signature message is assigned after it and so overrides both.
            if (!queries && !acc.GKVTACCBODY.SZERROR.view().empty())
                row.SZRESULT = acc.GKVTACCBODY.SZERROR.view();
            if (src != 0)
                row.SZRESULT = "Подпись не принята: " + R;
            std::string origin = rname;
            // Rebuilds the name of the message being answered by putting "C" in the third place:
            // "ABF123" gives "ABC123". The dated folder is then worked out from this name, and
            // shorter names stay as they are.
            if (origin.size() >= 3)
                origin[2] = 'C';
            row.SZORIGINMESS = origin;
            row.SZORIGINFILE = accDatedFolder(exd.SZFNSSAVEPATH.view(), origin);
            rows.add(row);
            if (!queries) {
                const tqKvtAccBody& body = acc.GKVTACCBODY;
                // At most 16 errors are listed, whatever count the receipt gives; a count of zero
                // or less lists none.
                const int32_t n = std::min<int32_t>(body.LCOUNT, 16);
                for (int32_t j = 0; j < n; ++j) {
                    const tqKvtAccError& er = body.GAERROR[static_cast<std::size_t>(j)];
                    tqFnsRow line;
                    line.LEVEL = 3;
                    styles(line, S);
                    // The trimmed view refers to a temporary string, so it is copied into a string
                    // of its own within the same statement.
                    line.STR = std::string(trimRight(
                        std::string(er.KOD.view()) + ": " + std::string(er.SZKOD.view()) + " " +
                        std::string(er.KODREKV.view()) + " " + std::string(er.ZNACHREKV.view())));
                    line.SZDATE = e.SZDTMG.view();
                    rows.add(line);
                }
            }
        }
    }
    e.SZRESULTAT = P + (queries ? ": принято " : " счета: принято ") +
                   std::to_string(acceptedCount) + " из " + std::to_string(lastNested);
    return 0;
}

// Account receipts: e.LSUBTYPE has to be set by the caller, as it selects both the fund's label
// and the meaning of the receipt letters.
int cExdIntake::mScanKVT_ARJ_onType_FNS_Acc(QAR& e, const Queue<qArjList>& list) {
    return scanAcc(
        *this, exd_, e, list, false, *arj_,
        [this](std::string& b, int k, std::string& s) { return checkSign(b, k, s); },
        [this](const QAR& q, const qArjList& m, std::string& out) { return unpack(q, m, out); });
}

// Replies to account queries: the entry's type and subtype are set on the way, and each reply is
// kept as received next to its converted text.
int cExdIntake::mScanKVT_ARJ_onType_FNS211_Y(QAR& e, const Queue<qArjList>& list) {
    return scanAcc(
        *this, exd_, e, list, true, *arj_,
        [this](std::string& b, int k, std::string& s) { return checkSign(b, k, s); },
        [this](const QAR& q, const qArjList& m, std::string& out) { return unpack(q, m, out); });
}

} // namespace tq
