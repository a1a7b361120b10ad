// Template tokens: names between two tildes in paths, masks and command lines, replaced by
// the report date, the form, the bank's identity, the transport folders and the key settings.
//
// The scan restarts from the start of the text after every replacement, so a setting or a
// form template that holds tokens itself is expanded in turn. Two limits keep that finite and
// keep outside names out of it: the values of the current file (names taken from files found
// in folders or received) are inserted as they stand and never scanned for tokens, and after
// kMaxRescans replacements every further value is inserted as it stands too, so a value that
// reproduces its own token cannot loop; the text then keeps that value once.
#include "exchange/core/exd.h"

#include "exchange/core/exd_journal.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/number_text.h"
#include "platform/ui_port.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace tq {

namespace {

// Counts only replacements whose value is scanned again; values of the current file do not use it
// up.
constexpr int kMaxRescans = 64;

// One character for a day or month: 9 gives "9", 10 gives "A", 12 gives "C", 31 gives "V". Outside
// 1..35 the result is empty.
std::string code1(int n) {
    if (n >= 1 && n <= 9)
        return std::string(1, char('0' + n));
    if (n >= 10 && n <= 35)
        return std::string(1, char('A' + n - 10));
    return {};
}

// The year is padded to four digits first, so the cut cannot start before the text for a count up
// to 4: 2025 with count 2 gives "25".
std::string lastDigits(int year, int count) {
    std::string y = zeroPadded(year, 4);
    return y.substr(y.size() - count);
}

// Columns from1..to1, counted from 1 and both included: "123456789" with 7 and 9 gives "789". A
// text shorter than from1 gives an empty string, where substr could throw; one that ends before
// to1 gives what is there.
std::string part(std::string_view s, std::size_t from1, std::size_t to1) {
    if (s.size() < from1)
        return {};
    return std::string(s.substr(from1 - 1, to1 - from1 + 1));
}

} // namespace

// The working state of one expansion. tokenValue reads the form, type and dates from it and writes
// back yearOffset, sendToXmlMissing and unknown, so one token can affect those expanded after it.
struct ExpandState {
    ZN_EXDList form;
    tqFormType type;
    std::string sendTo;
    Ymd date, today;
    int yearOffset = 0;
    int32_t flags = 0;
    bool sendToXmlMissing = false;
    std::string unknown; // the first token no rule knows
};

// The value of one token (upper case); literal is set for values that come from outside.
static std::string tokenValue(cEXD& e, ExpandState& st, const std::string& t, bool& literal,
                              int32_t formRef) {
    literal = false;
    const ZN_EXDList& f = st.form;
    const Ymd& d = st.date;
    const Ymd& now = st.today;
    auto numfil = [&] { return std::atoi(e.SZNUMFIL.c_str()); };
    // Empty on the first of the month, "D" on every other day.
    if (t == "ISD")
        return d.day == 1 ? "" : "D";
    if (t == "D1" || t == "TD1")
        return code1(d.day);
    if (t == "D2")
        return zeroPadded(d.day, 2);
    if (t == "M1")
        return code1(d.month);
    if (t == "M2")
        return zeroPadded(d.month, 2);
    // Past December the month wraps to 1 and the year tokens expanded later in the same text move
    // on with it: for December 2025, "~M2+~~Y4~" gives "012026".
    if (t == "M1+" || t == "M2+") {
        int m = d.month + 1;
        if (m > 12) {
            m = 1;
            st.yearOffset = 1;
        }
        return t == "M1+" ? code1(m) : zeroPadded(m, 2);
    }
    // The same backwards: in January the month becomes 12 and later year tokens give the year
    // before.
    if (t == "M2-") {
        int m = d.month - 1;
        if (m < 1) {
            m = 12;
            st.yearOffset = -1;
        }
        return zeroPadded(m, 2);
    }
    if (t == "Y1")
        return lastDigits(d.year + st.yearOffset, 1);
    if (t == "Y2")
        return lastDigits(d.year + st.yearOffset, 2);
    if (t == "Y4")
        return zeroPadded(d.year + st.yearOffset, 4);
    if (t == "TD2")
        return zeroPadded(now.day, 2);
    if (t == "TM1")
        return code1(now.month);
    if (t == "TM2")
        return zeroPadded(now.month, 2);
    if (t == "TY1")
        return lastDigits(now.year, 1);
    if (t == "TY2")
        return lastDigits(now.year, 2);
    if (t == "TY4")
        return zeroPadded(now.year, 4);
    if (t == "PATH") {
        // The form's template may put the year before the shifted month, and tokens are expanded
        // from left to right. The offset is therefore set here, before the template's own tokens
        // are reached: for December 2025, "~Y4~~M2+~" becomes "202601" and not "202501".
        std::string v = f.szFN.str();
        std::string u = upper1251(v);
        for (const char* shift : {"~M1+~", "~M2+~", "~M2-~"})
            if (u.find(shift) != std::string::npos)
                st.yearOffset = shift[3] == '-' ? (d.month == 1 ? -1 : 0) : (d.month == 12 ? 1 : 0);
        // With flag 1 a stored form's "FNMaskAuto" value takes the place of its file template; a
        // failed read or an empty mask keeps the template. A form given only by its type has no
        // such value to look up.
        if ((st.flags & 1) && formRef > 0) {
            std::string mask;
            if (e.journal().mGetAF(1, formRef, mask, "FNMaskAuto") == 0 && !mask.empty())
                v = mask;
        }
        return v;
    }
    if (t == "NUMFORM")
        return f.szNumForm.str();
    if (t == "FORMDESCR")
        return f.szDescr.str();
    if (t == "FORMNAME")
        return f.szName.str();
    if (t == "CODE")
        return f.szCode.str();
    // The code without its first character: "ABC" gives "BC".
    if (t == "FORMCODE")
        return f.szCode.size() < 2 ? "" : std::string(f.szCode.view().substr(1));
    if (t == "CODE2")
        return f.szCode.size() < 2 ? "" : std::string(f.szCode.view().substr(0, 2));
    if (t == "CODE[1]" || t == "CODE[2]" || t == "CODE[3]") {
        // The digit in the brackets is the sixth character of the token, so "CODE[2]" reads index
        // 1; a code too short for it gives an empty value.
        std::size_t i = std::size_t(t[5] - '1');
        return f.szCode.size() > i ? std::string(1, f.szCode.view()[i]) : "";
    }
    if (t == "NSEND")
        return e.SZNSEND.str();
    if (t == "NSEND2")
        return e.SZNSEND2.str();
    // The current file: names from outside, never scanned for tokens.
    if (t == "SELECTEDFILE" || t == "SELECTEDFILE[6]" || t == "FILENAME" || t == "EXT" ||
        t == "SEXT") {
        // Set before any value is chosen, so that a tilde in a file name stays an ordinary
        // character and cannot open or close a token.
        literal = true;
        if (t == "SELECTEDFILE")
            return e.SZSELECTEDFILE.str();
        if (t == "SELECTEDFILE[6]")
            return e.SZSELECTEDFILE6.str();
        if (t == "FILENAME")
            return e.SZFNSAVE.str();
        if (t == "SEXT")
            return e.SZSAVEDEXT.str();
        std::string_view full = e.SZFULLNAME.view();
        std::size_t slash = full.find_last_of("\\/");
        std::size_t dot = full.rfind('.');
        // A dot before the last separator belongs to a folder name: "a.b\file" has no extension,
        // while "a.b\file.xml" gives ".xml" with its dot.
        if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
            return {};
        return std::string(full.substr(dot));
    }
    if (t == "ASTRAPATH")
        return e.SZASTRAPATH.str();
    if (t == "ASTRAEXE")
        return e.SZASTRAEXE.str();
    if (t == "ASTRAMAILBOX")
        return e.SZASTRAMAILBOX.str();
    if (t == "ASTRABOX")
        return e.SZASTRAUSER.str();
    if (t == "ASTRAS")
        return e.SZASTRAS.str();
    if (t == "ASTRAR")
        return e.SZASTRAR.str();
    if (t == "ASTRAARC")
        return e.SZMASKSAVEDIR.str();
    if (t == "MASKSAVEDIRFSFM")
        return e.SZMASKSAVEDIRFSFM.str();
    if (t == "MASKSAVEDIRFSFM_REFUSE")
        return e.SZMASKSAVEDIRFSFM_REFUSE.str();
    if (t == "VERBAPATH")
        return e.SZBASEDIR.str();
    if (t == "VERBAPATHFNS")
        return e.SZBASEDIRFNS.str();
    if (t == "VERBAPATHFTS")
        return e.SZBASEDIRFTS.str();
    if (t == "VERBACODE")
        return e.SZVERBACODE.str();
    if (t == "VERBACODEFOR")
        return e.SZVERBACODEFOR.str();
    if (t == "VERBASIGN")
        return e.SZVERBASIGN.str();
    if (t == "VERBASIGNFNS")
        return e.SZVERBASIGNFNS.str();
    if (t == "VERBASIGNFTS")
        return e.SZVERBASIGNFTS.str();
    if (t == "VERBAVIRTUALDISK")
        return e.SZVERBAVIRTUALDISK.str();
    if (t == "GNI")
        return e.SZGNI.str();
    if (t == "BANKBIC")
        return e.SZBANKBIC.str();
    if (t == "BANKBIC3-9")
        return part(e.SZBANKBIC.view(), 3, 9);
    if (t == "BANKBIC5-9")
        return part(e.SZBANKBIC.view(), 5, 9);
    if (t == "UUU")
        return part(e.SZBANKBIC.view(), 7, 9);
    if (t == "BANKREGN")
        return e.SZBANKREGN.str();
    if (t == "NUMFIL" || t == "NUMFIL3")
        return zeroPadded(numfil(), 3);
    if (t == "NUMFIL4")
        return zeroPadded(numfil(), 4);
    if (t == "NUMFIL4B")
        return numfil() == 0 ? "" : zeroPadded(numfil(), 4);
    if (t == "SENDTO") {
        std::string v = st.type.SZSENDTO.str();
        // With flag 2 the XML name is wanted. When the type has none, the ordinary name is used
        // and the lack is only noted here; mExpandTokensStrict shows the warning once the whole
        // text is built.
        if (st.flags & 2) {
            if (st.type.SZSENDTOXML.empty())
                st.sendToXmlMissing = true;
            else
                v = st.type.SZSENDTOXML.str();
        }
        return e.FLOWREGISTERTRNFILE ? lower1251(v) : v;
    }
    if (t == "TRANSFERCODE")
        return e.SZTRANSFER.str();
    if (t == "SP")
        return e.SZSP.str();
    // The key settings also answer to their names with the prefix "SZ".
    std::string k = t.size() > 2 && t.compare(0, 2, "SZ") == 0 ? t.substr(2) : t;
    // The views point into the settings of the exchange object and live only for this call, which
    // is why the match is returned as a copy.
    const struct {
        const char* name;
        std::string_view value;
    } keys[] = {{"KFMPATH", e.SZKFMPATH},     {"KFMVDISK", e.SZKFMVDISK},
                {"KFMCODEBY", e.SZKFMCODEBY}, {"KFMCODEFOR", e.SZKFMCODEFOR},
                {"FNSPATH", e.SZFNSPATH},     {"FNSVDISK", e.SZFNSVDISK},
                {"FNSCODEBY", e.SZFNSCODEBY}, {"FNSCODEFOR", e.SZFNSCODEFOR},
                {"FTSPATH", e.SZFTSPATH},     {"FTSVDISK", e.SZFTSVDISK},
                {"FTSCODEBY", e.SZFTSCODEBY}, {"FTSCODEFOR", e.SZFTSCODEFOR},
                {"CRYPATH", e.SZCRYPATH},     {"CRYCODERECEIVER", e.SZCRYCODERECEIVER}};
    for (const auto& kv : keys)
        if (k == kv.name)
            return std::string(kv.value);
    // The three tokens share one table by bank type and differ within it: for type 2 and branch
    // number 12, REPTYPE gives "F0012" and the other two give "F".
    if (t == "REPTYPE" || t == "REPTYPE_2" || t == "SENDERTYPE") {
        switch (f.lBankType) {
        case 0:
            return t == "REPTYPE" ? "S" : "K";
        case 1:
            if (t == "SENDERTYPE")
                return f.szNumForm == "---" ? "K" : "G";
            return "G";
        case 2:
            return t == "REPTYPE" ? "F" + zeroPadded(numfil(), 4) : "F";
        default:
            return {};
        }
    }
    // An unknown token is dropped from the text, and only the first one is kept for the caller to
    // report.
    if (st.unknown.empty())
        st.unknown = t;
    return {};
}

// Expands the buffer in place. strnlen keeps the read inside the buffer when it holds no
// terminator, and the size passed on limits the result to what fits.
int cEXD::mExpandTokens(char* text, std::size_t size, int32_t formRef, int32_t flags,
                        int32_t date) {
    if (!text || size == 0)
        return 0;
    std::string s =
        mExpandTokens(std::string_view(text, strnlen(text, size)), formRef, flags, date, size);
    copyCut(text, size, s);
    return 0;
}

std::string cEXD::mExpandTokens(std::string_view input, int32_t formRef, int32_t flags,
                                int32_t date, std::size_t size) {
    std::string unknown;
    return mExpandTokensStrict(input, formRef, flags, date, unknown, size);
}

// Does the work for both mExpandTokens overloads and also returns the first unknown token. The two
// transport paths are replaced first, under the lock; the loop then expands everything else,
// including tokens those paths brought in.
std::string cEXD::mExpandTokensStrict(std::string_view input, int32_t formRef, int32_t flags,
                                      int32_t date, std::string& unknown, std::size_t size) {
    mInit();
    unknown.clear();
    // One byte of size is kept for the terminator: a size of 256 allows 255 characters, and a size
    // of 0 gives an empty result.
    const std::size_t cap = size > 0 ? size - 1 : 0;
    ExpandState st;
    st.flags = flags;
    if (formRef > 0) {
        // A failed read must not leave a half-filled record behind, so the form starts afresh.
        if (journal().mGet_EXDList_rec(st.form, formRef) != 0)
            st.form = ZN_EXDList();
    } else if (formRef < 0) {
        // A negative reference names a form type instead of a stored form: -5 means type 5, with
        // the other form fields at their defaults.
        st.form.lType = -formRef;
    }
    st.today = ymdFromDate(today());
    st.date = date > 3 ? ymdFromDate(date) : st.today; // no date: today's

    std::string s(input.substr(0, std::min(input.size(), cap)));
    // One flag per character of s, true where the character came from outside. Both must change
    // together, or the loop would judge a tilde by another character's flag.
    std::vector<bool> literal(s.size(), false);
    // The only place that edits s once it is filled, so text and flags keep the same length. The
    // cut to cap can take a token's closing tilde away; its rest then stays as plain text.
    auto replace = [&](std::size_t at, std::size_t len, const std::string& v, bool lit) {
        s.replace(at, len, v);
        literal.erase(literal.begin() + at, literal.begin() + at + len);
        literal.insert(literal.begin() + at, v.size(), lit);
        if (s.size() > cap) {
            s.resize(cap);
            literal.resize(cap);
        }
    };

    {
        // Covers the form type queue and the two UTA folder settings, which may be rewritten
        // below. The type is copied out, so the token loop needs no lock.
        std::lock_guard<std::mutex> g(expandMutex_);
        bool found = false;
        for (std::size_t i = 1; i <= PQTYPE->records(); ++i)
            if (PQTYPE->get(i)->ID == st.form.lType) {
                st.type = *PQTYPE->get(i);
                found = true;
                break;
            }
        if (!found)
            st.type = tqFormType();
        if (flags & 2)
            st.sendTo =
                st.form.szCode == "KWM" ? std::string("tpsod_zoe") : st.type.SZSENDTOXML.str();
        else
            st.sendTo = st.type.SZSENDTO.str();
        // For a path, a missing XML name falls back to the ordinary one without the warning that
        // the SENDTO token causes.
        if (st.sendTo.empty())
            st.sendTo = st.type.SZSENDTO.str();

        const std::string kind = SZTRANSPORTTYPE.str();
        // Matched in this exact case and only at its first place, because tokenValue has no rule
        // for it. With a transport kind not listed here the token is left to the loop, which drops
        // it and reports "PATH_S" as unknown.
        std::size_t at = s.find("~Path_S~");
        if (at != std::string::npos) {
            std::string v;
            bool known = true;
            if (kind.empty() || kind == "0")
                v = SZASTRAPATH.str() + SZASTRAMAILBOX.str() + "\\" + SZASTRAUSER.str() + "\\" +
                    SZASTRAS.str();
            else if (kind == "1")
                v = SZREX400_SEND.str() + "\\" + st.sendTo;
            else if (kind == "2")
                v = SZPSD_SEND.str() + (at != 0 ? "\\" : "");
            else if (kind == "3") {
                // The separator is added to the loaded setting itself, so later expansions find it
                // already there.
                if (!fs::endsWithSeparator(SZUTA_SEND.str(), fs::kBackslash))
                    SZUTA_SEND = SZUTA_SEND.str() + "\\";
                v = SZUTA_SEND.str();
                if (!FUTA_PATHNOTADDSENDTO)
                    v += st.sendTo + "\\";
            } else
                known = false;
            if (known)
                replace(at, 8, v, false);
        }
        // Searched only after the send path is in place, since that replacement moves the text and
        // may shorten it.
        at = s.find("~Path_R~");
        if (at != std::string::npos) {
            std::string v;
            bool known = true;
            if (kind.empty() || kind == "0")
                v = SZASTRAPATH.str() + SZASTRAMAILBOX.str() + "\\" + SZASTRAUSER.str() + "\\" +
                    SZASTRAR.str();
            else if (kind == "1")
                v = SZREX400_RECEIVE.str() + "\\" + st.sendTo + ".in";
            else if (kind == "2")
                v = SZPSD_RECEIVE.str() + "\\";
            else if (kind == "3") {
                if (!fs::endsWithSeparator(SZUTA_RECEIVE.str(), fs::kBackslash))
                    SZUTA_RECEIVE = SZUTA_RECEIVE.str() + "\\";
                v = SZUTA_RECEIVE.str();
            } else
                known = false;
            if (known)
                replace(at, 8, v, false);
        }
    }

    int rescans = 0;
    // Each pass replaces the leftmost token: on 5 March "R~D2~~M2~" becomes "R05~M2~", then
    // "R0503". It ends because a literal value uses up two live tildes and adds none, and the
    // number of other values is limited.
    for (;;) {
        std::size_t a = 0;
        while (a < s.size() && !(s[a] == '~' && !literal[a]))
            ++a;
        if (a >= s.size())
            break;
        std::size_t b = a + 1;
        while (b < s.size() && !(s[b] == '~' && !literal[b]))
            ++b;
        // A tilde without a partner is no token and stays in the text.
        if (b >= s.size())
            break;
        // tokenValue compares in upper case, so templates may write token names in any case.
        std::string token = upper1251(s.substr(a + 1, b - a - 1));
        if (token.size() > 60)
            token.resize(60);
        bool lit = false;
        std::string v = tokenValue(*this, st, token, lit, formRef);
        // The first 64 such values are scanned again; from the 65th on each is marked literal, so
        // the remaining tokens are still replaced but bring in no new ones.
        if (!lit && ++rescans > kMaxRescans)
            lit = true;
        replace(a, b - a + 1, v, lit);
    }
    // Told once per call however often the token occurred, and outside the lock, so an open
    // message does not hold up expansions in other threads.
    if (st.sendToXmlMissing)
        message("Имя выходного файла не составлено",
                "Для формы не задано имя выходного файла XML: переименуйте выходной файл в "
                "tpsod.||Подробности: Поле self.pqType.szSendToXML пусто|Переименуйте выходной "
                "файл в tpsod",
                Icon::Warning);
    // In upper case and at most 60 characters long; empty when every token was known.
    unknown = st.unknown;
    return s;
}

} // namespace tq
