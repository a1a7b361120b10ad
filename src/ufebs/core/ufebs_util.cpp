// Path masks, entity decoding, the account key, the bank directory and the small helpers the
// readers and writers share.
#include "common/xml.h"
#include "formats/dbf.h"
#include "platform/base64.h"
#include "platform/clock.h"
#include "platform/field_checks.h"
#include "platform/codepage.h"
#include "platform/text_trim.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/ufebs.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace tq {

namespace {

// The search goes on behind the inserted text, so a replacement that contains the pattern does not
// loop. The pattern must not be empty.
void replaceAll(std::string& s, std::string_view what, std::string_view with) {
    for (std::size_t at = s.find(what); at != std::string::npos;
         at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
}

} // namespace

// Fills a path mask. For 5 March 2024 and race "01", RNP_ГГММДД_РР.xml becomes RNP_240305_01.xml;
// СС would give 20, the century digits. The letters are Cyrillic, so a Latin pair that looks the
// same stays as it is.
int cUFEBC::mMaskPath(std::string_view mask, std::string_view race, int32_t date,
                      std::string& out) {
    mInit();
    const Ymd d = ymdFromDate(date);
    // Two digits and the terminating zero; the remainders by 100 keep each number within that.
    char cc[3], yy[3], mm[3], dd[3];
    std::snprintf(cc, sizeof cc, "%02d", (d.year / 100) % 100);
    std::snprintf(yy, sizeof yy, "%02d", d.year % 100);
    std::snprintf(mm, sizeof mm, "%02d", d.month % 100);
    std::snprintf(dd, sizeof dd, "%02d", d.day % 100);
    // Just two characters of the race are used, and an empty race gives "00".
    std::string rr(race.substr(0, 2));
    rr.resize(2, '0');
    out.assign(mask);
    replaceAll(out, "СС", cc);
    replaceAll(out, "ГГ", yy);
    replaceAll(out, "ММ", mm);
    replaceAll(out, "ДД", dd);
    replaceAll(out, "РР", rr);
    return 0;
}

int cUFEBC::mMaskPathAnyRace(std::string_view mask, int32_t date, std::string& out) {
    // The result is a search pattern for the files of any race, not the name of one file.
    return mMaskPath(mask, "??", date, out);
}

// Every reference is a Unicode character (decimal or hexadecimal), "?" where CP1251 has none.
std::string cUFEBC::decodeEntities(std::string_view s) {
    return cXML::decodeEntities(s, cXML::Refs::kRefUnicode);
}

int cUFEBC::mXML_DecodeEntities(std::string& text) {
    text = decodeEntities(text);
    return 0;
}

// Computes the check digit, the ninth character of an account, and puts it into out. Returns 0
// when the account already had it and 1 when it was changed.
int32_t cUFEBC::mCalcAccKey(std::string_view account, std::string_view bic, std::string& out) {
    std::string acc(account.substr(0, 20));
    acc.resize(20, '0');
    std::string b(bic.substr(0, std::min<std::size_t>(bic.size(), 9)));
    b.resize(9, '0');
    const int key = checks::accountKey(acc, b, checks::KeyDigits::NonDigitAsZero);
    // The zero padding serves the calculation alone: out keeps the account's own length up to 20,
    // and one shorter than nine characters comes back unchanged.
    out.assign(account.substr(0, 20));
    if (out.size() >= 9)
        out[8] = static_cast<char>('0' + key);
    return out == account.substr(0, 20) ? 0 : 1;
}

// Loads the bank directory once. A nonzero reload drops the old rows first; a directory still
// empty after loading is tried again at the next call. Without a configured path the result is -1.
int32_t cUFEBC::mLoadBankRF(int reload) {
    mInit();
    std::lock_guard<std::recursive_mutex> g(owner_);
    if (reload)
        PQBANKRF->free();
    if (PQBANKRF->records() > 0)
        return 0;
    if (trim(SZBANKRF.view()).empty())
        return -1;
    cDBF dbf;
    dbf.mInit();
    dbf.mDBF2Queue(SZBANKRF.view(), *PQBANKRF, cDBF::kOem2Ansi | cDBF::kUpperNames, 0,
                   "NEWNUM,NAMEP,KSNP,NAMEN,TNP,NNP,TELEF,REGN,RKC");
    // The lookups by BIC are binary searches and fail on unsorted rows.
    PQBANKRF->sortBy(
        [](const tqBankRF& a, const tqBankRF& b) { return a.SZBIC.view() < b.SZBIC.view(); });
    return 0;
}

// Returns 0 whether or not the bank is found; an empty out is the sign that it is not. The BIC is
// compared as given, so the caller trims it.
int cUFEBC::mGetBankNameByBIC(std::string_view bic, std::string& out) {
    out.clear();
    if (!PQBANKRF || PQBANKRF->empty() || bic.empty())
        return 0;
    const auto& v = PQBANKRF->items();
    auto it = std::lower_bound(v.begin(), v.end(), bic, [](const tqBankRF& r, std::string_view k) {
        return r.SZBIC.view() < k;
    });
    if (it == v.end() || it->SZBIC.view() != bic)
        return 0;
    static const char* kTnp[] = {"г.", "п.", "с.", "пгт", "ст-ца", "аул"};
    const std::string_view tnp = trim(it->SZTNP.view());
    const char* abbr = "рп";
    // The digits 1 to 6 index the list, so "4" gives "пгт"; any other code, a blank one included,
    // gives "рп".
    if (tnp.size() == 1 && tnp[0] >= '1' && tnp[0] <= '6')
        abbr = kTnp[tnp[0] - '1'];
    out = std::string(trimRight(it->SZNAME.view())) + " " + abbr + " " +
          std::string(trimRight(it->SZNNP.view()));
    return 0;
}

namespace {

// The directory entry of a BIC (the directory is kept in BIC order), nullptr when none.
const tqBankRF* bankOf(const Queue<tqBankRF>* dir, std::string_view bic) {
    // The pointer leads into the directory and dies with a reload, so callers hold the lock and
    // copy what they need.
    if (!dir || dir->empty() || bic.empty())
        return nullptr;
    const auto& v = dir->items();
    auto it = std::lower_bound(v.begin(), v.end(), bic, [](const tqBankRF& r, std::string_view k) {
        return r.SZBIC.view() < k;
    });
    return it == v.end() || it->SZBIC.view() != bic ? nullptr : &*it;
}

} // namespace

// Returns 1 when found; otherwise -1, with out left as it was.
int cUFEBC::mGetCorrAccByBIC(std::string_view bic, std::string& out) {
    std::lock_guard<std::recursive_mutex> g(owner_);
    const tqBankRF* b = bankOf(PQBANKRF.get(), trim(bic));
    if (!b)
        return -1;
    out = std::string(trim(b->SZCC.view()));
    return 1;
}

int cUFEBC::mGetBankInfoByBIC(std::string_view bic, std::string& name, std::string& corrAcc,
                              std::string& regn, std::string& rkc) {
    std::lock_guard<std::recursive_mutex> g(owner_);
    const std::string key(trim(bic));
    // This clears name even for an unknown BIC, while the other three outputs then keep their old
    // values.
    mGetBankNameByBIC(key, name);
    const tqBankRF* b = bankOf(PQBANKRF.get(), key);
    if (!b)
        return -1;
    corrAcc = std::string(trim(b->SZCC.view()));
    regn = std::string(trim(b->SZREGN.view()));
    rkc = std::string(trim(b->SZRKC.view()));
    return 1;
}

int cUFEBC::mStripCRLF(std::string& text) {
    // Each character is replaced singly, so the length stays and a CR LF pair becomes two spaces.
    for (char& c : text)
        if (c == '\r' || c == '\n')
            c = ' ';
    return 0;
}

std::string cUFEBC::mSum2Str(const edsum& sum) {
    std::string s = sum.text();
    // A sum text of "1234.50" becomes "1234-50"; text without a point is returned as is.
    const std::size_t p = s.find('.');
    if (p != std::string::npos)
        s[p] = '-';
    return s;
}

int32_t cUFEBC::mBase64Decode(std::string_view text, std::string& out) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (static_cast<unsigned char>(c) > 32)
            clean += c;
    out.clear();
    // The facade decodes when there is one, otherwise the built-in decoder does. Either way a
    // failure gives an empty out and 0, the same as empty input.
    if (PCISVK) {
        if (!PCISVK->base64Decode(clean, out))
            out.clear();
        return static_cast<int32_t>(out.size());
    }
    // The text ends at the first "="; a character outside the alphabet before it decodes nothing.
    if (!decodeBase64(clean, out,
                      {.skip = {}, .foreignAsZero = false, .pad = Base64Rules::Pad::Stop})) {
        out.clear();
        return 0;
    }
    return static_cast<int32_t>(out.size());
}

int32_t cUFEBC::timeShiftOf(const DateTime& loc, const DateTime& utc) {
    // Both readings as whole seconds of one line, so a day boundary between them (Moscow
    // before 03:00) still gives the true difference.
    const Hms l = hmsFromClock(loc.time), u = hmsFromClock(utc.time);
    const int64_t ls = int64_t(loc.date) * 86400 + l.hour * 3600 + l.minute * 60 + l.second;
    const int64_t us = int64_t(utc.date) * 86400 + u.hour * 3600 + u.minute * 60 + u.second;
    // With 02:00 local on the next day and 23:00 UTC the difference is 86400 + 7200 - 82800 =
    // 10800 seconds, and the result is 1080001.
    return static_cast<int32_t>((ls - us) * 100 + 1);
}

int cUFEBC::mCalcTimeShift() {
    // Set first, so the early return below means no shift. An LDATE of 0 does not take that return
    // and gets the current shift.
    LTIMESHIFT = 0;
    // The live circuit kept no shift for days up to 30 March 2014.
    if (FSVK_TEST != 1 && LDATE != 0 && LDATE <= dateFromYmd(2014, 3, 30))
        return 0;
    LTIMESHIFT = timeShiftOf(localNow(), utcNow());
    return 0;
}

int cUFEBC::mShiftTime(int32_t& time) {
    // Relies on mCalcTimeShift having set the shift before.
    time += LTIMESHIFT;
    return 0;
}

int cUFEBC::mISOTime2Local(std::string_view iso, int32_t& date, int32_t& time) {
    const int32_t d = edParseDate(iso.substr(0, 10));
    // The length test also protects substr, which throws when it starts beyond the end. Text after
    // the seconds is not looked at, so the reading is taken as UTC whatever zone it names.
    const int32_t t = iso.size() >= 19 ? edParseTime(iso.substr(11, 8)) : 0;
    if (!d) {
        date = 0;
        time = 0;
        return 0;
    }
    const Ymd y = ymdFromDate(d);
    // A missing or unreadable time gives 0 and is replaced by clock value 1 before the split.
    const Hms h = hmsFromClock(t ? t : 1);
    std::tm tm{};
    tm.tm_year = y.year - 1900;
    tm.tm_mon = y.month - 1;
    tm.tm_mday = y.day;
    tm.tm_hour = h.hour;
    tm.tm_min = h.minute;
    tm.tm_sec = h.second;
    // timegm reads the fields as UTC, and the conversion back may change the day: at three hours
    // ahead, 22:30 on 5 March becomes 01:30 on 6 March.
    const DateTime loc = localFromEpoch(timegm(&tm));
    date = loc.date;
    time = loc.time;
    return 0;
}

} // namespace tq
