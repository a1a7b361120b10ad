// The account messages of a 311-P form with their answers, and the completion of a message
// sent without its account; the text routines that read a stored message.
#include "regulators/tax_accounts/f311_accounts.h"
#include "regulators/tax_accounts/f311_accounts_windows.h"

#include "exchange/core/exd_intake_text.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_engine.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_lists.h"
#include "exchange/core/exd_sent_windows.h"
#include "exchange/core/journal_records.h"
#include "platform/clock.h"
#include "platform/picture.h"
#include "platform/ui_port.h"
#include "regulators/tax_accounts/exd_email.h"
#include "regulators/tax_accounts/f311_names.h"

#include <algorithm>
#include <cstdlib>

namespace tq::modules::tax_accounts {

namespace f311_accounts_detail {

// The value after a tag up to the next carriage return; empty when no carriage return follows.
std::string valueToCr(std::string_view text, std::string_view tag) {
    // Looks for the first place the tag occurs and takes the value from right behind it, blanks
    // included: tag "T:" in "T:abc\r\n" gives "abc".
    const std::size_t at = text.find(tag);
    if (at == std::string_view::npos)
        return {};
    const std::size_t from = at + tag.size();
    const std::size_t cr = text.find('\r', from);
    if (cr == std::string_view::npos)
        return {};
    return std::string(text.substr(from, cr - from));
}

// A journal date yyyymmdd as a date, 0 when it is none.
int32_t journalDay(std::string_view s) {
    // Only the first eight characters are read, so a date followed by a time works too. The
    // picture turns them into the text of a day number, which load() can compare with its period.
    std::string v;
    return s.size() >= 8 && readPicture("@d12", s.substr(0, 8), v) ? std::atoi(v.c_str()) : 0;
}

} // namespace f311_accounts_detail

// The window is bound from elsewhere; a program without it gets EXD_NOT_AVAILABLE instead of a
// window.
int mF311_AccountsWindow(cEXD& exd, int32_t formId) {
    F311AccountsWindows* w = F311AccountsWindows::bound();
    return w ? w->open(exd, formId) : EXD_NOT_AVAILABLE;
}

// Returns number and type joined by an underscore, from either form of the message: XML, known by
// '<' as the very first character, or tagged text. saveAccount() compares the result with the
// row's OKUD, so both branches must keep the shape used in the journal.
std::string mF311_GetMessageNumber(std::string_view text) {
    if (!text.empty() && text[0] == '<') {
        GF311_ACC g;
        mF311_ParseXML(text, g);
        return g.SZNOMSOOB.str() + "_" + g.SZTIPSOOB.str();
    }
    const std::size_t at = text.find("НомСооб:");
    if (at == std::string_view::npos)
        return {};
    std::string v(text.substr(at + std::string_view("НомСооб:").size()));
    // Skips eight characters after the tag and keeps the next twelve. The size test prevents
    // substr() from throwing on a short text, which gives an empty number instead.
    v = v.size() > 8 ? v.substr(8, 12) : std::string();
    // The ninth character separates number and type and is replaced by the underscore:
    // "ABCDEFGH-IJK" becomes "ABCDEFGH_IJK". A shorter piece has no such place and stays as it is.
    if (v.size() >= 9)
        v[8] = '_';
    return v;
}

// Both results are cleared first, so a field that is not found comes back empty and not with the
// caller's old value.
void mF311_GetAccountAndName(std::string_view text, std::string& account, std::string& name) {
    account.clear();
    name.clear();
    if (!text.empty() && text[0] == '<') {
        GF311_ACC g;
        mF311_ParseXML(text, g);
        account = g.SZNUMACC.str();
        name = g.SZNAMEACC.str();
        return;
    }
    const std::size_t at = text.find("НомСч:");
    if (at != std::string_view::npos)
        account = std::string(text.substr(at + std::string_view("НомСч:").size(), 20));
    name = f311_accounts_detail::valueToCr(text, "НаимНП:");
    // When this tag is present its value replaces the name read above, so it takes precedence over
    // НаимНП.
    if (text.find("ФИОИП:") != std::string_view::npos)
        name = f311_accounts_detail::valueToCr(text, "ФИОИП:");
}

// Quotes become blanks first, so that they merge with the blanks around them: ` AB  "CD" ` ends as
// `AB CD`, and `A"B` as `A B`, not `AB`. Leading blanks fall away because nothing is written while
// `out` is empty.
int mStripQuotes(std::string& text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '"' || c == '\''; }, ' ');
    std::string out;
    for (char c : text)
        if (c != ' ' || (!out.empty() && out.back() != ' '))
            out += c;
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    text = out;
    return 0;
}

// Groups only a full account of 20 characters; any other length is shown unchanged, and blanks
// alone as empty.
std::string mF311_AccountShown(std::string_view a) {
    if (a.find_first_not_of(' ') == std::string_view::npos)
        return {};
    return a.size() != 20 ? std::string(a) : intake::groupedAccount(a);
}

cF311Accounts::cF311Accounts(cEXD& exd, int32_t formId) : exd_(exd), formId_(formId) {}

bool cF311Accounts::open() {
    // The two calls report success differently: mInit with 0, mOpenFiles with 1. After them the
    // period defaults to 1 January of the current year up to today.
    if (exd_.mInit() != 0 || exd_.journal().mOpenFiles() != 1)
        return false;
    dateTo = today();
    dateFrom = dateFromYmd(ymdFromDate(dateTo).year, 1, 1);
    return true;
}

// Kind 4 fills the PF fields and any other kind the FSS ones; load() passes 4 and 5. The file name
// is set each time, but date and result only when FOK is set, so otherwise the row keeps what it
// held.
void cF311Accounts::readAnswer(tqF311Account& r, int32_t kind) {
    tqKvtExtra extra;
    std::string text, fileName;
    exd_.journal().mGetKVTFileFromDB(r.ID, kind, 0, &extra, text, fileName);
    (kind == 4 ? r.SZFN_PF : r.SZFN_FSS) = fileName;
    if (extra.FOK != 0) {
        (kind == 4 ? r.DATEPF : r.DATEFSS) = extra.SZDATE.str();
        (kind == 4 ? r.SZTIEDPF : r.SZTIEDFSS) = extra.SZRESULTAT.str();
    }
}

// Rebuilds the whole list for the form and period, so positions and row pointers taken before the
// call no longer hold.
void cF311Accounts::load() {
    rows_.free();
    Queue<ZN_EXDSent> sent;
    exd_.journal().mFill_qSent_OfForm(formId_, sent);
    std::vector<ZN_EXDSent> kept;
    for (const ZN_EXDSent& s : sent) {
        const int32_t d = f311_accounts_detail::journalDay(s.DTMO.view());
        // Both ends of the period are included. A record without a readable date has day 0 and so
        // falls outside any ordinary period.
        if (s.ID_List == formId_ && d >= dateFrom && d <= dateTo)
            kept.push_back(s);
    }
    // Highest OKUD first; records with the same one keep the order in which the journal gave them.
    std::stable_sort(kept.begin(), kept.end(), [](const ZN_EXDSent& a, const ZN_EXDSent& b) {
        return a.OKUD.view() > b.OKUD.view();
    });
    for (const ZN_EXDSent& s : kept) {
        tqF311Account r;
        r.ID = s.ID;
        r.OKUD = s.OKUD.str();
        r.DATEREPORT = f311_accounts_detail::journalDay(s.DTMO.view());
        std::string pf, fss, account, name;
        // One journal string holds both answers, the account and its name. saveAccount() writes
        // the same four parts back in this order.
        exd_.mSplitSentStr(s.szStr.view(), &pf, &fss, &account, &name);
        r.SZKVT4 = pf;
        r.SZKVT5 = fss;
        r.SZACCOUNT = account;
        r.SZNAMEACCOUNT = name;
        // The short name starts at the first double quote: `OOO "AB"` gives `"AB"`. A name without
        // one is taken whole.
        const std::size_t quote = name.find('"');
        r.SZNAMEACCOUNTS = quote == std::string::npos ? name : name.substr(quote);
        r.SZOPER = mF311_GetKindText(s.szKVT1_FN.view());
        r.DATECREATE = s.DTMF.str();
        r.DATEREG = s.DTMR.str();
        r.SZTIED1 = s.szTIED1.str();
        r.DATEFNS = s.DTMG.str();
        r.SZTIEDFNS = s.szTIED2.str();
        r.SZFN = s.szKVT1_FN.str();
        r.SZFN_FNS = s.szKVT2_FN.str();
        r.ID_GF = s.ID_GF;
        readAnswer(r, 4);
        readAnswer(r, 5);
        rows_.add(r);
    }
}

// Reads the kind 4 answer of one row again without a new load(), so the other rows and their order
// stay as they are.
void cF311Accounts::reloadPensionAnswer(std::size_t pos) {
    if (tqF311Account* r = rows_.get(pos))
        readAnswer(*r, 4);
}

const tqF311Account* cF311Accounts::selected(std::size_t pos) {
    const tqF311Account* r = rows_.get(pos);
    if (!r)
        message("Печать", "Запись не выбрана", Icon::Warning);
    return r;
}

int cF311Accounts::printOrder(std::size_t pos) {
    const tqF311Account* r = selected(pos);
    return r ? exd_.mPrintRaspByID(r->ID) : -1;
}

int cF311Accounts::printAnswer(std::size_t pos, int32_t selector) {
    const tqF311Account* r = selected(pos);
    return r ? exd_.PCENGINE->mPrintKVTByID(r->ID, selector, 0, 0) : -1;
}

int cF311Accounts::sentRecords() {
    ExdSentWindows* w = ExdSentWindows::bound();
    return w ? w->mSentByForm(exd_, formId_) : EXD_NOT_AVAILABLE;
}

// Collects what the window needs before an account can be set. False means there is nothing to
// set: no row, an account already there, or no stored message. An empty first receipt is reported
// but still gives true, with groupFile left empty.
bool cF311Accounts::prepareSetAccount(std::size_t pos, SetAccount& s) {
    const tqF311Account* r = rows_.get(pos);
    if (!r)
        return false;
    if (!r->SZACCOUNT.empty()) {
        message("", "Счет уже установлен");
        return false;
    }
    s = SetAccount{};
    s.pos = pos;
    std::string fileName;
    exd_.journal().mGetKVTFileFromDB_Short(r->ID, 3, s.message, fileName);
    exd_.journal().mGetKVTFileFromDB_Short(r->ID, 1, s.firstReceipt, fileName);
    if (s.message.empty()) {
        message("", "Данные не были сохранены в базе");
        return false;
    }
    mF311_GetAccountAndName(s.message, s.account, s.name);
    s.number = mF311_GetMessageNumber(s.message);
    if (s.firstReceipt.empty()) {
        message("Сообщение не разобрано", "Первая квитанция сообщения пуста.||Подробности: KVT1 пуст");
        return true;
    }
    std::string_view t = s.firstReceipt;
    // Goes through the receipt line by line until the first line that names a file. After the last
    // line `at` is set past the end, which stops the loop.
    for (std::size_t at = 0; at <= t.size();) {
        std::size_t end = t.find("\r\n", at);
        std::string_view line = t.substr(at, end == std::string_view::npos ? t.npos : end - at);
        at = end == std::string_view::npos ? t.size() + 1 : end + 2;
        if (line.substr(0, 5) != "Файл ")
            continue;
        std::string_view rest = line.substr(5);
        // The name ends at the first dot, or failing that at a blank after its first character;
        // "ABC.xml" gives "ABC". With neither, substr() takes the rest of the line.
        std::size_t stop = rest.find('.');
        if (stop == std::string_view::npos)
            stop = rest.find(' ', 1);
        s.groupFile = std::string(rest.substr(0, stop));
        break;
    }
    return true;
}

// Results: 0 saved, 1 when the message number does not match the row, -1 when the row or journal
// record is not found or the update fails.
int cF311Accounts::saveAccount(SetAccount& s) {
    tqF311Account* r = rows_.get(s.pos);
    if (!r)
        return -1;
    if (s.number != r->OKUD.view()) {
        message("Счет не сохранен", "Счет не сохранен: номер сообщения в квитанции не совпадает с "
                                       "номером выбранного сообщения.||Подробности: Номера "
                                       "сообщений не равны");
        return 1;
    }
    // Done before the short name is looked for, so a name in apostrophes is found by its quote as
    // well. It changes the caller's `s` too.
    std::replace(s.name.begin(), s.name.end(), '\'', '"');
    r->SZACCOUNT = s.account;
    r->SZNAMEACCOUNT = s.name;
    const std::size_t quote = s.name.find('"');
    r->SZNAMEACCOUNTS = quote == std::string::npos ? s.name : s.name.substr(quote);
    // The order must match what mSplitSentStr reads in load(): PF answer, FSS answer, account,
    // name. Both answers are carried over, since the string is replaced as a whole.
    const std::string str = r->SZKVT4.str() + "|" + r->SZKVT5.str() + "|" + r->SZACCOUNT.str() +
                            "|" + r->SZNAMEACCOUNT.str();
    // A group record is added only when the row has none and the receipt named a file.
    if (r->ID_GF == 0 && !s.groupFile.empty())
        r->ID_GF = exd_.journal().mAdd_EXDGF_Short(s.groupFile, r->DATEREPORT, 3);
    ZN_EXDSent rec;
    if (exd_.journal().mGet_EXDSent_ByID(rec, r->ID) != 0 || rec.ID != r->ID) {
        message("Запись не найдена", "Запись " + std::to_string(r->ID) +
                                         " журнала отправленных не найдена.||Подробности: Error "
                                         "get(dbEXDSent, st:iID) Запись " +
                                         std::to_string(r->ID) + " не найдена");
        return -1;
    }
    // Only the string is new. The other values are handed back as just read, so that the update
    // leaves them unchanged; note that the second of each pair comes before the first.
    if (exd_.journal().mUpdate_EXDSent_Str(
            rec.ID, rec.DTMR.view(), rec.lStatus, str, rec.szTIED2.view(), rec.szTIED1.view(),
            rec.szKVT2_FN.view(), rec.szKVT1_FN.view(), rec.DTMG.view()) != 0)
        return -1;
    // An existing link in the journal record is not overwritten.
    if (rec.ID_GF == 0 && r->ID_GF != 0)
        exd_.journal().mUpdate_EXDSent_ID_GF(rec.ID, r->ID_GF);
    return 0;
}

} // namespace tq::modules::tax_accounts
