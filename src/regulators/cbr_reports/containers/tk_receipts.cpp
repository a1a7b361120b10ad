// Received XML files of the Bank of Russia reports: the notices on a report's processing that
// travel inside a container of the territorial office, and the receipts for a sent container.
// What is filed is bound to the sent report through the identifiers the sending kept, and only
// when the signatures check with the Bank of Russia keys and the file is addressed to this bank.
#include "regulators/cbr_reports/containers/cexd_mpso.h"

#include "common/tcio.h"
#include "common/xml.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_crypto.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_quarantine.h"
#include "exchange/core/exd_receipt_queues.h"
#include "exchange/core/journal_records.h"
#include "exchange/engine/crypto/exd_keys.h"
#include "platform/base64.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace tq::modules::cbr_reports {

namespace {

// Upper bound, in bytes, on the received text stored in the entry. The longer of the two limits:
// kListing caps how much source XML is turned into a readable listing, and the listing may grow
// past that in conversion.
constexpr std::size_t kKeptText = 128000;
constexpr std::size_t kListing = 4096;

// Cuts year, month and day at fixed positions 0, 5 and 8, so "2024-03-31T10:20:30" gives 31 March
// 2024 and the separators are not looked at. Text shorter than 10 characters gives 0, which
// callers treat as no date.
int32_t dayOf(std::string_view ymd) {
    if (ymd.size() < 10)
        return 0;
    return dateFromYmd(std::atoi(std::string(ymd.substr(0, 4)).c_str()),
                       std::atoi(std::string(ymd.substr(5, 2)).c_str()),
                       std::atoi(std::string(ymd.substr(8, 2)).c_str()));
}

// Takes the full stamp, not the time alone: hours, minutes and seconds sit at 11, 14 and 17, so
// "2024-03-31T10:20:30" gives 10:20:30. A stamp with fewer than 19 characters gives 0.
int32_t timeOf(std::string_view stamp) {
    if (stamp.size() < 19)
        return 0;
    return clockFromHms(std::atoi(std::string(stamp.substr(11, 2)).c_str()),
                        std::atoi(std::string(stamp.substr(14, 2)).c_str()),
                        std::atoi(std::string(stamp.substr(17, 2)).c_str()));
}

// The file name a notice is filed under: its last part, with no way out of the folder.
std::string safeName(std::string_view name) {
    std::string base = fs::nameOf(name, "\\/:");
    // Leading dots and spaces go as well, so a last part of ".." becomes empty and is filed as
    // notice.xml.
    while (!base.empty() && (base.front() == '.' || base.front() == ' '))
        base.erase(0, 1);
    return base.empty() ? std::string("notice.xml") : base;
}

// The form code a notice's sent report is kept under.
std::string adjustedForm(std::string_view okud, std::string_view period) {
    // The comparisons are exact, so the caller trims the code first. A code not listed here comes
    // back unchanged.
    if (okud == "0409135")
        return "F135153";
    // The one form whose code depends on the period: "0409664" becomes "0409664D" for the value
    // tested here and stays "0409664" for any other.
    if (okud == "0409664" && trimRight(period) == "декадная")
        return "0409664D";
    if (okud == "0409024")
        return "0409024B";
    if (okud == "0409501")
        return "F501603";
    return std::string(okud);
}

// The values a notice or receipt files into the entry.
struct Filing {
    // Journal id of the sent report; the callers fill it with a nonzero id before filing.
    int32_t idSent = 0;
    // An empty string means the document gave no value: form, org and dtmo are then taken from the
    // sent record, while dtmf, dtmr, dtmg and tied leave the entry's own value in place.
    std::string form, org, dtmo, dtmf, dtmr, dtmg, tied, result;
    // Set to 1 for an accepted report or container and to -1 for a refused one.
    int32_t ok = 0;
};

// The old block is released before the new one is filled, so bytes must not point into it. The
// size leaves out the one extra byte allocated; if allocation fails, block is null and size is 0.
void heapReplace(cEXD& exd, char*& block, int32_t& size, std::string_view bytes) {
    exd.PCIO->mHeapFree(block);
    block = exd.PCIO->mHeapAlloc(bytes.size() + 1);
    if (block)
        std::memcpy(block, bytes.data(), bytes.size());
    size = block ? int32_t(bytes.size()) : 0;
}

// A received document whose signature the Bank of Russia's keys do not confirm: kept aside as
// received and noted in the quarantine register.
void keepRefused(cEXD& exd, const QAR& e, const std::string& name) {
    // The bytes are read again from the entry, so this has to run before PTR is replaced by a
    // listing. A null pointer or a size of zero or less gives an empty document.
    const std::string_view received(e.PTR ? e.PTR : "",
                                    e.PTR && e.LSIZE > 0 ? std::size_t(e.LSIZE) : 0);
    // The result of keeping is dropped on purpose: the document is refused by the caller whether
    // or not the copy could be stored.
    ExdQuarantine q(exd);
    (void)q.keep(q.receivedFolder(name, e.ID_LIST), name, received,
                 ExdQuarantine::kBadSignature, "Scan_TK:");
}

} // namespace

// Works on a copy because the check appends to its buffer; callers that can give up their text use
// mCheckSignAppended and save that copy.
bool cEXD_MPSO::mCheckSign(std::string_view data, std::string_view base64) {
    std::string block(data);
    return mCheckSignAppended(block, base64);
}

// Verifies data and signature as one buffer, the decoded signature placed right after the data.
// The block therefore comes back longer and can't be checked a second time. An empty or
// undecodable signature returns false before the block is touched.
bool cEXD_MPSO::mCheckSignAppended(std::string& block, std::string_view base64) {
    std::string signature;
    if (trimRight(base64).empty() || !decodeBase64(trimRight(base64), signature, {" \t\r\n"}) ||
        signature.empty())
        return false;
    block += signature;
    std::string signer;
    return PCEXD->PCCRYPTO->mVerifyMem(block, signer, cExdKeys::eSignCB) == 0;
}

// The container's own text and each part's decoded content are made one at a time and handed
// to the check: a container costs about its own size once more, whatever its parts.
bool cEXD_MPSO::mCheckTKSign(const gTK& tk) {
    // Without parts the loop below would have nothing to refuse, and the container's own signature
    // alone would pass it.
    if (tk.QDATATK.empty())
        return false;
    std::string canonical = CreateTK_Norm(tk);
    // The signature is checked over the text without its trailing blanks, so they must go before
    // the signature is appended.
    canonical.resize(trimRight(canonical).size());
    if (!mCheckSignAppended(canonical, tk.GTKKA.GSIGN))
        return false;
    // Assigning a new string gives up the large buffer before the parts are decoded, which keeps
    // the memory peak to one copy at a time.
    canonical = std::string();
    // One part that fails to decode or to verify refuses the whole container.
    for (const gDataTK& d : tk.QDATATK) {
        std::string content;
        if (!decodeBase64(d.GES.GDATABASE64, content, {" \t\r\n"}) ||
            !mCheckSignAppended(content, d.GKA[0].GSIGN))
            return false;
    }
    return true;
}

// Each path returns 0, so the outcome is read from the entry: a file that could not be tied to a
// sent report leaves ID_SENT and the result fields as they were.
int cEXD_MPSO::mScanKVT_XML(Queue<QAR>& /*qAr*/, QAR& e) {
    mInit();
    cEXD& exd = *PCEXD;
    const std::string name(trimRight(e.NAME.view()));
    exd.mLog("cEXD_MPSO.mScanKVT_XML " + name, 1);
    // A view into the entry's own buffer, not a copy. It is valid until PTR is replaced in the
    // container branch and must not be read after that.
    std::string_view content(e.PTR ? e.PTR : "", e.PTR && e.LSIZE > 0 ? std::size_t(e.LSIZE) : 0);
    if (content.starts_with("\xEF\xBB\xBF"))
        content.remove_prefix(3);
    gTransportDoc doc;
    mBuff2TransportDoc(content, name, doc);
    // A first readable text for the entry, made from at most 4096 bytes. It stays for receipts and
    // refused files; a container that passes the checks has it replaced by the received XML.
    std::string listing(content.substr(0, kListing));
    exd.mXMLBuff2Text(listing, kKeptText);
    e.SZORIGINBUFF = listing;
    e.LORIGINBUFFLEN = int32_t(std::min(listing.size(), kKeptText));

    // Both the sending bank and the territorial office name themselves in the header.
    const std::string bank = exd.mBankIdentity(cEXD::BankIdentity::NumFil);
    const std::string bankSlash = exd.mBankIdentity(cEXD::BankIdentity::SlashNumFilN);
    // The receiver must equal "КО." plus one of the two spellings of the bank's number; trailing
    // blanks are ignored.
    auto ours = [&](std::string_view receiver) {
        const std::string r(trimRight(receiver));
        return r == "КО." + bank || r == "КО." + bankSlash;
    };

    // Copies the filing into the entry, falling back on the sent report's journal record. If that
    // record can't be read, the entry is left untouched.
    auto file = [&](const Filing& f) {
        ZN_EXDSent s;
        if (exd.journal().mGet_EXDSent_ByID(s, f.idSent) != 0)
            return;
        e.LTYPE = 1;
        e.ID_SENT = f.idSent;
        e.SZOKUD = f.form.empty() ? s.OKUD.str() : f.form;
        e.SZRNKO = f.org.empty() ? s.RNKO.str() : f.org;
        e.SZDTMO = f.dtmo.empty() ? s.DTMO.str() : f.dtmo;
        if (!f.dtmf.empty())
            e.SZDTMF = f.dtmf;
        if (!f.dtmr.empty())
            e.SZDTMR = f.dtmr;
        if (!f.dtmg.empty())
            e.SZDTMG = f.dtmg;
        if (!f.tied.empty())
            e.SZTIED = f.tied;
        e.SZRESULTAT = f.result;
        e.FOK = f.ok;
        e.FXML = 1;
        ZN_EXDList form;
        // A form that is missing from the list or whose status is not 1 counts as having no start
        // date, which leads to the test flag below.
        const bool active =
            exd.journal().mGet_EXDList_rec(form, s.ID_List) == 0 && form.lStatus == 1;
        const int32_t date1 = active ? form.lDate1 : 0;
        // The eight digits are put back into the shape dayOf cuts: "20240331" becomes
        // "2024-03-31". Any other length gives 0, which falls before a set start date and so ends
        // as a test.
        const int32_t reportDate =
            dayOf(e.SZDTMO.view().size() == 8
                      ? e.SZDTMO.str().substr(0, 4) + "-" + e.SZDTMO.str().substr(4, 2) + "-" +
                            e.SZDTMO.str().substr(6, 2)
                      : std::string());
        // From the start date on, the notice counts as a real one. With a start of 1 January 2024,
        // a report for 31 March 2024 returns here, while one for 31 December 2023 goes on to be
        // marked as a test.
        if (date1 != 0 && reportDate >= date1)
            return;
        if (date1 == 0)
            exd.mLog("Выставлен флаг \"TPSOD XML тестирование\", т.к. дата \"Только XML отчет\" "
                     "не указана",
                     1);
        else
            exd.mLog("Выставлен флаг \"TPSOD XML тестирование\", т.к. дата \"Только XML отчет\" "
                     "еще не наступила " +
                         dateText(date1, "@d06.") + " ДатаОтч:" + dateText(reportDate, "@d06."),
                     1);
        e.LSUBTYPE = 1;
        e.FTEST = 1;
    };

    if (doc.LTYPEDOC == kDocTK) {
        // Both names refer into doc, so doc is freed on each way out only after their last use.
        const gTK& tk = doc.GTK;
        const gDataTK& d = tk.GDATATK;
        std::string notice;
        if (d.GES.GDATABASE64.empty()) {
            mFreeTransportDoc(doc);
            return 0;
        }
        if (!decodeBase64(d.GES.GDATABASE64, notice, {" \t\r\n"})) {
            exd.mLog("Scan_TK: ЭС не в Base64 " + name, 1);
            mFreeTransportDoc(doc);
            return 0;
        }
        // The address is checked before the signature, so a container meant for someone else is
        // logged and left, without going to quarantine.
        if (!ours(tk.SZRECEIVERTK.view()) || trimRight(tk.SZSENDERTK.view()) != "ТУ.45") {
            exd.mLog("Scan_TK: " + name + " - адресован не банку (" + tk.SZSENDERTK.str() + " -> " +
                         tk.SZRECEIVERTK.str() + "), не разбираем",
                     1);
            mFreeTransportDoc(doc);
            return 0;
        }
        if (!mCheckTKSign(tk)) {
            exd.mLog("Scan_TK: " + name + " - КА не подтвержден ключами ЦБ, не разбираем", 1);
            keepRefused(exd, e, name);
            mFreeTransportDoc(doc);
            return 0;
        }
        if (trimRight(d.GES.SZENCODEES.view()) != "Нет") {
            // FAUTO chooses between the log and a message on screen. Either way the scan goes on
            // with the decoded bytes as they stand.
            if (FAUTO)
                exd.mLog("Требуется расшифровка ЭС " + name, 1);
            else
                message("", "Требуется расшифровка ЭС", Icon::Warning);
        } else {
            // Anything after the closing tag is cut off, since the strict parse further down would
            // otherwise meet bytes that do not belong to the XML.
            for (const char* end : {"</ИЭС1>", "</ИЭС2>"})
                if (std::size_t at = notice.find(end); at != std::string::npos)
                    notice.resize(at + std::strlen(end));
        }
        if (lower1251(trimRight(d.GES.SZFORMATES.view())) != "xml") {
            mFreeTransportDoc(doc);
            return 0;
        }
        // Only the stored copy of the container is shortened; the notice was decoded from the
        // whole document and is parsed in full.
        if (content.size() > kKeptText) {
            if (FAUTO)
                exd.mLog("Scan_TK: Буффер слишком мал! " + name, 1);
            else
                message("Квитанция транспортного контейнера",
                        "Квитанция " + name + " больше, чем сохраняется: ее текст сохранен не "
                        "целиком.||Подробности: Scan_TK: Буффер слишком мал!",
                        Icon::Warning);
        }
        e.SZORIGINBUFF = content.substr(0, kKeptText);
        e.LORIGINBUFFLEN = int32_t(std::min(content.size(), kKeptText));
        heapReplace(exd, e.ARJPTR, e.ARJSIZE, notice);
        e.SZGTD_ESDT = safeName(d.GES.SZFILENAMEES.view());
        e.ARJDATE = dayOf(tk.SZDATETIMETK.view());
        e.ARJTIME = timeOf(tk.SZDATETIMETK.view());
        // The conversion rewrites its buffer, so it gets a copy; notice itself must stay intact
        // for the parse below.
        std::string shown = notice.substr(0, kListing);
        exd.mXMLBuff2Text(shown, kKeptText);
        heapReplace(exd, e.PTR, e.LSIZE, shown);
        // PSTR shares the buffer with PTR, so it has to be set again after each replacement or it
        // would point to freed memory.
        e.PSTR = e.PTR;
        e.SIZE = e.LSIZE;

        const std::string contains(trimRight(d.GES.SZCONTENT.view()));
        // By now the entry already holds the container text and the extracted notice; an unknown
        // kind keeps these but is not tied to a report.
        if (contains != "ИЭС1" && contains != "ИЭС2") {
            if (FAUTO)
                exd.mLog("Нераспознано содержимон ТК: " + contains, 1);
            else
                message("", "Нераспознано содержимон ТК: " + contains, Icon::Warning);
            mFreeTransportDoc(doc);
            return 0;
        }
        const bool first = contains == "ИЭС1";
        cXML x;
        x.FXML = 1;
        x.FSTRICT = 1; // received: well-formed or refused
        tqXML q;
        const int parsed = x.mBuff2XML(q, name, notice, name);
        // Counted over the whole queue before anything is filed, so a second notice is found while
        // the entry can still be left untied. Positions start at 1.
        std::size_t notices = 0;
        for (std::size_t pos = 1; pos <= q.records(); ++pos)
            notices += q.kind(pos) == XmlKind::Element && trimRight(q.name(pos)) == contains;
        // A notice read only in part, or two of them, answers nothing: each would be filed
        // over the other.
        if (parsed < 0 || notices > 1) {
            exd.mLog("Scan_TK: " + name + " - " + contains +
                         (parsed < 0 ? " поврежден" : " не один") + ", не разбираем",
                     1);
            x.mFreeQueue(q);
            mFreeTransportDoc(doc);
            return 0;
        }
        for (std::size_t pos = 1; pos <= q.records(); ++pos) {
            if (q.kind(pos) != XmlKind::Element || trimRight(q.name(pos)) != contains)
                continue;
            gRekvOES r;
            // The two kinds carry the same three control values in different places; they are
            // brought together here so that the rest handles both alike.
            std::string when, code, text;
            if (first) {
                gIES1 g;
                mXML_gIES1(g, q, pos);
                r = g.GREKVOES;
                when = g.SZDATATIMECONTROL.str();
                code = g.SZCODEREZCONTROL.str();
                text = g.SZREZCONTROL.str();
            } else {
                gIES2 g;
                mXML_gIES2(g, q, pos);
                r = g.GREKVOES;
                when = g.GDATAOES.SZDATATIMECONTROL.str();
                code = g.GDATAOES.SZCODEREZCONTROL.str();
                text = g.GDATAOES.SZREZCONTROL.str();
            }
            code = std::string(trimRight(code));
            // Code "3" is a success for ИЭС1 alone: there it gives 1, in ИЭС2 it gives -1. An
            // empty or unknown code counts as a refusal.
            const int32_t ok = (code == "0" || code == "1" || (first && code == "3")) ? 1 : -1;
            const std::string uid(trimRight(r.SZUNIQIDOES.view()));
            std::string reportDate;
            mDateTime2Digits(r.SZREPDATE.view(), reportDate);
            reportDate = reportDate.substr(0, 8);
            exd.mLog(contains + "- ОКУД: " + r.SZOKUD.str() + ", ДатаОтч " +
                         dateText(dayOf(r.SZREPDATE.view()), "@d06.") +
                         ", RNKO: " + r.SZCODEORG.str() + ", УникИдОЭС: " + uid +
                         (first ? " Результат:" : ", Результат:") + std::to_string(ok) + " " + text,
                     1);
            // Kind 2 looks up the identifier of the report's own message; the receipt branch uses
            // kind 3 for the container's. An empty identifier is not looked up and gives 0,
            // meaning no sent report.
            const int32_t id = uid.empty() ? 0 : exd.journal().mSent_EI_Get_ID_Sent(2, uid);
            exd.mLog(
                "Get_ID_Sent_One.fUse_EI loc:ID_Sent =  " + std::to_string(id) + " from " + uid, 1);
            if (id == 0)
                continue;
            Filing f;
            f.idSent = id;
            f.form = adjustedForm(trimRight(r.SZOKUD.view()), r.SZPERIODICALITY.view());
            f.org = trimRight(r.SZCODEORG.view());
            f.dtmo = reportDate;
            mDateTime2Digits(r.SZDATATIMECREATION.view(), f.dtmf);
            std::string control;
            // The control time goes to dtmr for ИЭС1 and to dtmg for ИЭС2. The other one stays
            // empty, so filing does not overwrite it in the entry.
            mDateTime2Digits(when, control);
            (first ? f.dtmr : f.dtmg) = control;
            f.tied = first ? "1" : "2";
            f.result = text;
            f.ok = ok;
            file(f);
        }
        x.mFreeQueue(q);
    } else if (doc.LTYPEDOC == kDocTKvit) {
        const gTKvit& k = doc.GTKVIT;
        const std::string uid(trimRight(k.SZUNIQIDTK.view()));
        // Kept apart from the signature test so that only a receipt addressed to this bank but
        // wrongly signed goes to quarantine.
        const bool addressed =
            ours(k.SZRECEIVERTK.view()) && trimRight(k.SZSENDERTK.view()) == "ТУ.45";
        if (!addressed || !mCheckSign(mTKvitNorm(k), k.SZKA.view())) {
            exd.mLog("ТКвит " + name + " - КА не подтвержден ключами ЦБ или адресат не банк", 1);
            if (addressed)
                keepRefused(exd, e, name);
            mFreeTransportDoc(doc);
            return 0;
        }
        const int32_t id = uid.empty() ? 0 : exd.journal().mSent_EI_Get_ID_Sent(3, uid);
        exd.mLog("ТКвит fUse_EI - ID_Sent = " + std::to_string(id), 1);
        if (id != 0) {
            exd.mLog("ТКвит - records(lqZN_EXDSent): 1", 1);
            Filing f;
            f.idSent = id;
            mDateTime2Digits(k.SZACCEPTTIME.view(), f.dtmr);
            f.tied = "3";
            // The receipt has no result code here: an explanation that is not blank means refusal.
            // Form, organisation and report date stay empty and come from the sent record.
            const bool rejected = !trimRight(k.SZDESC.view()).empty();
            f.result = rejected ? "Отвергнут ТУ" : "Доставлен в ТУ";
            f.ok = rejected ? -1 : 1;
            file(f);
        }
    } else if (doc.LTYPEDOC == kDocNone) {
        exd.mLog("cEXD_MPSO.mScanKVT_XML " + name + " - неизвестное содержимое", 1);
    }
    mFreeTransportDoc(doc);
    return 0;
}

// Rebuilds the text the receipt's signature is checked against, so each byte counts. The signature
// attribute itself is left out, as it can't cover itself.
std::string cEXD_MPSO::mTKvitNorm(const gTKvit& k) {
    std::vector<std::pair<std::string, std::string>> attrs = {
        {"ОтправительТК", k.SZSENDERTK.str()},
        {"ПолучательТК", k.SZRECEIVERTK.str()},
        {"Файл", k.SZFILE.str()},
        {"Получен", k.SZACCEPTTIME.str()},
        {"УникИдКвит", k.SZUNIQIDTKVIT.str()},
        {"УникИдТК", k.SZUNIQIDTK.str()},
        {"Пояснение", k.SZDESC.str()}};
    // Attributes are ordered by the bytes of their UTF-8 names, not by the list above: "Файл",
    // third there, comes last, after "УникИдТК". The namespace is written before them and takes no
    // part in the sort.
    std::sort(attrs.begin(), attrs.end(), [](const auto& a, const auto& b) {
        return cp1251ToUtf8(a.first) < cp1251ToUtf8(b.first);
    });
    std::string text = "<ТКвит xmlns=\"" + k.SZXMLNS.str() + "\"";
    // Blank attributes are left out altogether; writing them as empty would change the text and
    // fail the check.
    for (const auto& [n, v] : attrs)
        if (!trimRight(v).empty())
            text += " " + n + "=\"" + escapeValue(trimRight(v)) + "\"";
    // The closing tag is written in full rather than as "/>", and the conversion to UTF-8 comes
    // last, once the whole text is put together.
    text += "></ТКвит>";
    return cp1251ToUtf8(text);
}

} // namespace tq::modules::cbr_reports
