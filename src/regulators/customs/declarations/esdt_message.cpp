/*
 * Reads the customs declaration message and the bank's receipt on it into fixed-size records, and
 * writes that receipt. Both readers give readChildren a table of element names with store
 * functions, and it walks the parsed XML and reports whether the text was read whole. A callback
 * turns dates and times into numbers as soon as their text is stored. Reading a declaration also
 * builds the receipt from the fields just read, and a reading that is not whole forces a refusal.
 */
#include "regulators/customs/declarations/esdt_message.h"

#include "common/tqxml.h"
#include "common/xml.h"
#include "exchange/core/exd.h"
#include "platform/clock.h"
#include "platform/field_checks.h"
#include "platform/fs.h"
#include "platform/number_text.h"
#include "platform/text_trim.h"
#include "regulators/customs/common/plain_name.h"
#include "regulators/customs/gtd_lists.h"

#include <cctype>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

namespace tq {

namespace {

// Stores a value; false when it does not fit its field (never cut).
using Store = std::function<bool(std::string_view)>;
using Fields = std::vector<std::pair<std::string_view, Store>>;

// The returned function holds a reference to the field, so the record must outlive the table built
// from it. One place of N is kept for the end: a cstring<11> takes a ten-character date and
// reports an eleven-character one as not fitting.
template <std::size_t N> Store into(cstring<N>& f) {
    return [&f](std::string_view v) {
        f = v;
        return v.size() < N;
    };
}

// Up to three groups of digits, split at anything else.
bool threeNumbers(std::string_view text, int (&n)[3]) {
    int found = 0;
    std::size_t i = 0;
    text = trim(text);
    while (i < text.size() && found < 3) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        long v = 0;
        std::size_t digits = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            // Six digits at most keep the value within an int; a seventh refuses the whole text.
            if (++digits > 6)
                return false;
            v = v * 10 + (text[i++] - '0');
        }
        n[found++] = int(v);
    }
    // "05.03.2019" gives 5, 3, 2019, while "05.03" finds two groups and fails. Text after the
    // third group is not looked at, so the callers check the form first. On false, n may be partly
    // filled.
    return found == 3;
}

// Walks the children of the root named `root` and stores those the table names. Whether the
// text was read whole: false for a text the parse could not read to its end (cut, too deep),
// one holding a NUL, one without the root, and one giving a field twice (the first value is
// kept and nothing says which of the two the sender meant).
bool readChildren(std::string_view text, std::string_view root, const Fields& fields,
                  const std::function<void(std::string_view name)>& stored) {
    cXML xml;
    xml.mInit();
    xml.FSTRICT = 1; // received: well-formed or refused
    xml.FXML = 1;
    tqXML q;
    // The queue's own root entry carries a name no message uses.
    const int parsed = xml.mBuff2XML(q, "ESDT_TEXT", text, "");
    // A failed parse does not stop the walk: the fields that can still be reached are stored, so
    // that a refusing receipt can name its message.
    bool whole = parsed >= 0 && text.find('\0') == std::string_view::npos;
    std::size_t pos = 1;
    // Stays -1 until the root is found, and so doubles as the "no root" mark below.
    int childDepth = -1;
    for (; q.has(pos); ++pos) {
        tqXMLEntry e = q[pos];
        if (e.isElement() && e.STR() == root) {
            childDepth = e.level() + 1;
            break;
        }
    }
    if (childDepth < 0) {
        xml.mFreeQueue(q);
        return false;
    }
    // One flag for each table entry, at the same index, to notice a field given twice.
    std::vector<bool> seen(fields.size(), false);
    for (++pos; q.has(pos); ++pos) {
        tqXMLEntry e = q[pos];
        // The root's subtree ends at the first entry not below it.
        if (e.level() < childDepth)
            break;
        // Only direct children count. With the root at level 2, entries at level 3 are matched,
        // those at level 4 are passed over, and the next one at level 2 or less ends the walk.
        if (e.level() != childDepth || !e.isElement())
            continue;
        const std::string_view name = e.STR();
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (fields[i].first == name) {
                // Leaving here skips both the store and the callback, so the first value and the
                // number derived from it stay together.
                if (seen[i]) {
                    whole = false;
                    break;
                }
                seen[i] = true;
                if (!fields[i].second(e.value()))
                    whole = false;
                // Runs after the store, since the callbacks read the text back from the record.
                // Names the table lacks are ignored and do not make the text less whole, nor does
                // a field that is absent.
                if (stored)
                    stored(name);
                break;
            }
    }
    xml.mFreeQueue(q);
    return whole;
}

// Pads to four digits: "7" gives "0007" and a blank gives "0000". A longer number is not cut to
// four. The std::string copy supplies the ending NUL that strtol needs and a string_view does not
// promise.
std::string fourDigits(std::string_view number) {
    char b[16];
    std::snprintf(b, sizeof b, "%04ld",
                  std::strtol(std::string(trim(number)).c_str(), nullptr, 10));
    return b;
}

} // namespace

int32_t esdtDate(std::string_view text) {
    // dd/mm/yyyy as the customs and the bank write it (or with points): a day that exists.
    text = trim(text);
    std::string dotted(text);
    // Slashes are turned into points only when both stand where dd/mm/yyyy has them, so the check
    // below sees a single form.
    if (dotted.size() == 10 && dotted[2] == '/' && dotted[5] == '/')
        dotted[2] = dotted[5] = '.';
    int n[3];
    // The check answers with an empty text when it has no objection. A blank text holds no digits,
    // so threeNumbers turns it into 0 whatever the check says of blanks.
    if (!checks::date("D_ESDT", dotted).empty() || !threeNumbers(dotted, n))
        return 0;
    return dateFromYmd(n[2], n[1], n[0]);
}

int32_t esdtTime(std::string_view text) {
    // hh:mm:ss.
    text = trim(text);
    int n[3];
    // Exactly eight characters are wanted: "09:05:00" is read, "9:05:00" gives 0.
    if (text.size() != 8 || !checks::time("TIME_ESDT", text).empty() || !threeNumbers(text, n))
        return 0;
    return clockFromHms(n[0], n[1], n[2]);
}

std::string esdtReceiptName(std::string_view messageName) {
    std::string name(trim(messageName));
    if (name.empty())
        return {};
    // The first letter is replaced, not put in front: "DT_1.xml" becomes "FT_1.xml". The check
    // follows the change because the name comes from the message's content and is to serve as a
    // file name.
    name[0] = 'F';
    return fs::isPlainName(name) ? name : std::string();
}

std::string esdtReceiptText(const cEXD& exd, const GFTS_GTD_DT& g, std::size_t size,
                            EsdtVerdict verdict) {
    const std::string nl = "\r\n";
    // The value is encoded so that a "<" or "&" in it cannot break the receipt's markup; the tag
    // is written as given.
    auto line = [&](std::string_view tag, std::string_view value) {
        return " <" + std::string(tag) + ">" + cXML::encodeText(value) + "</" + std::string(tag) +
               ">" + nl;
    };
    const Ymd d = ymdFromDate(today());
    const Hms t = hmsFromClock(clockNow());
    std::string s;
    s += "<?xml version=\"1.0\" encoding=\"windows-1251\"?>" + nl;
    s += "<?xml-stylesheet type=\"text/xsl\" href=\"kvit_esdt_bnk.xsl\"?>" + nl;
    s += "<KVIT_ESDT_BNK>" + nl;
    s += line("N_ESDT", g.N_ESDT.view());
    s += line("D_ESDT", g.D_ESDT.view());
    s += line("T_ESDT", g.TIME_ESDT.view());
    s += line("SND_ESDT_REGN_B", fourDigits(exd.SZBANKREGN.view()));
    s += line("SND_ESDT_FIL_B", fourDigits(exd.SZNUMFIL.view()));
    s += line("NFILE_ESDT", g.NFILE_ESDT.view());
    s += line("SIZE_ESDT", std::to_string(size));
    s += line("REZ_ESDT", verdict == EsdtVerdict::Accepted ? "0" : "1");
    s += " <ERRORS_ESDT nRec=\"0\">" + nl + " </ERRORS_ESDT>" + nl;
    s += line("DATE_KVIT_ESDT_BNK",
              zeroPadded(d.day, 2) + "/" + zeroPadded(d.month, 2) + "/" + std::to_string(d.year));
    s += line("TIME_KVIT_ESDT_BNK", zeroPadded(t.hour, 2) + ":" + zeroPadded(t.minute, 2) + ":" +
                                        zeroPadded(t.second, 2));
    s += line("OPER", "0");
    s += line("TEL_OPER", "0");
    s += "</KVIT_ESDT_BNK>" + nl;
    return s;
}

// The receipt is built on failure too, so a caller that gets -1 still has the refusal ready in g.
int mFTS_ReadESDT_BNK(const cEXD& exd, std::string_view text, GFTS_GTD_DT& g, EsdtVerdict verdict) {
    g = GFTS_GTD_DT();
    const Fields fields = {
        {"N_ESDT", into(g.N_ESDT)},
        {"D_ESDT", into(g.D_ESDT)},
        {"TIME_ESDT", into(g.TIME_ESDT)},
        {"RCP_ESDT_REGN_B", into(g.RCP_ESDT_REGN_B)},
        {"RCP_ESDT_FIL_B", into(g.RCP_ESDT_FIL_B)},
        {"NFILE_ESDT", into(g.NFILE_ESDT)},
        {"ND", into(g.ND)},
        {"N_PC", into(g.N_PC)},
        {"G011", into(g.G011)},
        {"G0121", into(g.G0121)},
        {"G07", into(g.G07)},
        {"G090", into(g.G090)},
        {"G091", into(g.G091)},
        {"G097", into(g.G097)},
        // The organisation's name is the one value read with its entities decoded.
        {"G092",
         [&g](std::string_view v) {
             const std::string name = cXML::decodeEntities(v);
             g.G092 = name;
             return name.size() < g.G092.capacity;
         }},
        {"G221", into(g.G221)},
        {"G222", into(g.G222)},
        {"G28221", into(g.G28221)},
        {"G28212", into(g.G28212)},
        {"GD0", into(g.GD0)},
        {"GD1", into(g.GD1)},
        {"DEL_ND", into(g.DEL_ND)},
        {"DMODIFY", into(g.DMODIFY)},
        {"TMODIFY", into(g.TMODIFY)},
        {"OPER", into(g.OPER)},
        {"TEL_OPER", into(g.TEL_OPER)},
    };
    // A date such as "31/02/2019" is kept as text in D_ESDT while LDATE becomes 0, which the test
    // below takes as not read whole.
    bool whole = readChildren(text, "ESDT_BNK", fields, [&g](std::string_view name) {
        if (name == "D_ESDT")
            g.LDATE = esdtDate(g.D_ESDT.view());
        else if (name == "TIME_ESDT")
            g.LTIME = esdtTime(g.TIME_ESDT.view());
    });
    // A date or a time that is there but is no date or time was not read either.
    if ((!trim(g.D_ESDT.view()).empty() && g.LDATE == 0) ||
        (!trim(g.TIME_ESDT.view()).empty() && g.LTIME == 0))
        whole = false;
    // The bank answers "accepted" only for a declaration it read whole.
    if (!whole)
        verdict = EsdtVerdict::Refused;
    // The receipt comes after the fields and the final verdict, as it repeats the former and
    // states the latter.
    g.SZFN_KVT = esdtReceiptName(g.NFILE_ESDT.view());
    g.SZBUFF_KVT = esdtReceiptText(exd, g, text.size(), verdict);
    return whole ? 0 : -1;
}

int mFTS_ReadKVIT_ESDT_BNK(std::string_view text, GKVIT_ESDT_BNK& g) {
    g = GKVIT_ESDT_BNK();
    const Fields fields = {
        {"N_ESDT", into(g.N_ESDT)},
        {"D_ESDT", into(g.D_ESDT)},
        {"T_ESDT", into(g.T_ESDT)},
        {"SND_ESDT_REGN_B", into(g.SND_ESDT_REGN_B)},
        {"SND_ESDT_FIL_B", into(g.SND_ESDT_FIL_B)},
        {"NFILE_ESDT", into(g.NFILE_ESDT)},
        {"SIZE_ESDT", into(g.SIZE_ESDT)},
        {"REZ_ESDT", into(g.REZ_ESDT)},
        {"DATE_KVIT_ESDT_BNK", into(g.DATE_KVIT_ESDT_BNK)},
        {"TIME_KVIT_ESDT_BNK", into(g.TIME_KVIT_ESDT_BNK)},
        {"OPER", into(g.OPER)},
        {"TEL_OPER", into(g.TEL_OPER)},
    };
    // Unlike in a declaration, a date or time that cannot be read only leaves its number at 0 and
    // does not fail the receipt.
    const bool whole = readChildren(text, "KVIT_ESDT_BNK", fields, [&g](std::string_view name) {
        if (name == "D_ESDT")
            g.LDATE = esdtDate(g.D_ESDT.view());
        else if (name == "T_ESDT")
            g.LTIME = esdtTime(g.T_ESDT.view());
        else if (name == "DATE_KVIT_ESDT_BNK")
            g.LDATEBANK = esdtDate(g.DATE_KVIT_ESDT_BNK.view());
        else if (name == "TIME_KVIT_ESDT_BNK")
            g.LTIMEBANK = esdtTime(g.TIME_KVIT_ESDT_BNK.view());
    });
    // Nothing of a receipt read in part is passed on; the values stored before the fault was found
    // are dropped.
    if (!whole) {
        g = GKVIT_ESDT_BNK();
        return -1;
    }
    return 0;
}

int mFTS_ReadKVIT_ForList(std::string_view text, tqEsdtKvit& out) {
    GKVIT_ESDT_BNK g;
    // The result can be ignored: a failed read leaves g cleared, so the test on the two names
    // below catches it. On -1, out is left as it was.
    mFTS_ReadKVIT_ESDT_BNK(text, g);
    if (g.NFILE_ESDT.empty() && g.N_ESDT.empty())
        return -1;
    out.SND_ESDT_REGN_B = g.SND_ESDT_REGN_B.str();
    out.SND_ESDT_FIL_B = g.SND_ESDT_FIL_B.str();
    out.LDATE = g.LDATE;
    out.LDATEBANK = g.LDATEBANK;
    out.LTIMEBANK = g.LTIMEBANK;
    return 0;
}

} // namespace tq
