// The account message files: name grammar, body fields, account kind and incoming names.
#include "regulators/tax_accounts/f311_names.h"

#include "common/tqxml.h"
#include "common/xml.h"
#include "formats/arj/arj_list.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/number_text.h"
#include "platform/text_trim.h"
#include "regulators/tax_accounts/tax_accounts_handler.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace tq::modules::tax_accounts {

namespace {

// substr throws when its start lies past the end, so a name part that is missing or too short
// gives an empty field here instead.
std::string_view cut(std::string_view s, std::size_t from, std::size_t n) {
    return from >= s.size() ? std::string_view() : s.substr(from, n);
}

// `s` written into the clear field `to` as its assignment writes it (cut to its room), and what
// the field then holds.
template <std::size_t N>
[[gnu::always_inline]] inline std::string_view put(cstring<N>& to, std::string_view s) {
    // One byte of the field is left for the closing NUL. Nothing is written after the copied
    // bytes, so the field has to be all zeros before the call.
    const std::size_t n = std::min(s.size(), N - 1);
    if (n)
        std::memcpy(to.d, s.data(), n);
    return to.view();
}

// The number a field's digits stand for, without its leading zeros.
template <std::size_t N> std::string withoutZeros(const cstring<N>& digits) {
    // atol stops at the first character that is not a digit: "0012" gives "12", "0000" gives "0".
    return std::to_string(std::atol(digits.c_str()));
}

// The number the digits of `d` (all of them digits) stand for.
int digitsValue(std::string_view d) {
    // Nothing is checked here, so the caller tests for digits first. "2024" runs through 2, 20,
    // 202 and 2024.
    int v = 0;
    for (const char c : d)
        v = v * 10 + (c - '0');
    return v;
}

// The entities are decoded in place in a copy that has one NUL more than the text; the result is
// then cut at its first NUL, since decoding can leave it shorter than the buffer.
std::string decodedEntities(std::string_view v) {
    std::string buf(v);
    buf.resize(v.size() + 1, '\0');
    cXML x;
    x.mDecodeEntities(buf.data(), buf.size());
    buf.resize(std::char_traits<char>::length(buf.c_str()));
    return buf;
}

} // namespace

G311P_FN_V2 mF311_ParseFileName(std::string_view fileName) {
    // The name is made clear and each field written once: its bytes alone, cut to its room (as
    // an assignment writes them), and what it then holds taken from where it was written.
    G311P_FN_V2 g;
    const std::string_view name = fs::splitPath(fileName, "\\/:").name;
    // The name is split at its first dot, so "a.b.xml" has the extension "b.xml" and does not
    // count as XML.
    const std::size_t dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    const std::string_view ext =
        dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    put(g.SZFN, base);
    // The extension in small letters (of the Latin alphabet only).
    const std::size_t kept = std::min(ext.size(), g.SZEXT.capacity - 1);
    for (std::size_t i = 0; i < kept; ++i) {
        const char c = ext[i];
        g.SZEXT.d[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    // The length is tested on the uncut extension, because the stored copy may have been shortened
    // to the field's room.
    g.FXML = ext.size() == 3 && g.SZEXT.view() == "xml" ? 1 : 0;
    // The base name is split at its first three underscores; the fourth part takes the rest,
    // further underscores included. A name with fewer underscores leaves the later parts empty,
    // and so the fields cut from them.
    std::string_view el[4];
    std::string_view rest = base;
    for (int i = 0; i < 4; ++i) {
        std::size_t u = i < 3 ? rest.find('_') : std::string_view::npos;
        el[i] = rest.substr(0, u).substr(0, 63);
        if (u == std::string_view::npos) {
            rest = {};
            for (int j = i + 1; j < 4; ++j)
                el[j] = {};
            if (i < 3)
                break;
        } else {
            rest = rest.substr(u + 1);
        }
    }
    // The parts are read by fixed positions. SBC015512345_770120240115_123400020000000001_100
    // gives type SBC, SZVES 0, SZPES 1, SZBIC 5512345, SZNNALOG 7701, date 20240115, SZREGN 1234,
    // SZNBRANCH 0002, SZNN 0000000001, SZTES 1 and SZMM 00.
    const std::string_view t = put(g.SZTYPE, cut(el[0], 0, 3));
    const std::string_view ves = put(g.SZVES, cut(el[0], 3, 1));
    const std::string_view pes = put(g.SZPES, cut(el[0], 4, 1));
    put(g.SZBIC, cut(el[0], 5, 7));
    put(g.SZNNALOG, cut(el[1], 0, 4));
    const std::string_view d = put(g.SZDATE, cut(el[1], 4, 8));
    const std::string_view regn = put(g.SZREGN, cut(el[2], 0, 4));
    const std::string_view branch = put(g.SZNBRANCH, cut(el[2], 4, 4));
    const std::string_view nn =
        put(g.SZNN, el[2].size() < 9 ? std::string_view() : cut(el[2], 8, 10));
    const std::string_view tes = put(g.SZTES, cut(el[3], 0, 1));
    const std::string_view mm = put(g.SZMM, cut(el[3], 1, 2));
    if (digitsOnly(d, 8))
        g.LDATE = dateFromYmd(digitsValue(d.substr(0, 4)), digitsValue(d.substr(4, 2)),
                              digitsValue(d.substr(6, 2)));

    if (t == "SBC")
        put(g.SZTYPE_DESC, "ю/л");
    else if (t == "SKD")
        put(g.SZTYPE_DESC, "КЭСП");
    else if (t == "SFC")
        put(g.SZTYPE_DESC, "ф/л");
    else
        put(g.SZTYPE_DESC, "?" + std::string(t));
    static constexpr std::string_view vesText[] = {"открытие", "изменение", "закрытие",
                                                   "реорг.банка"};
    // The range test guards the table index; any other code leaves the description empty. The
    // table for SZPES below starts at code 1, hence its different offset.
    if (ves.size() == 1 && ves[0] >= '0' && ves[0] <= '3')
        put(g.SZVES_DESC, vesText[ves[0] - '0']);
    static constexpr std::string_view pesText[] = {"первичное", "исправление", "аннулирование"};
    if (pes.size() == 1 && pes[0] >= '1' && pes[0] <= '3')
        put(g.SZPES_DESC, pesText[pes[0] - '1']);
    static constexpr std::string_view tesText[] = {
        "реор. банка", "ю/л", "ИП", "нотариус", "адвокат", "инв/тов.", "иностр. орг", "физ/лицо"};
    if (tes.size() == 1 && tes[0] >= '0' && tes[0] <= '7')
        put(g.SZTES_DESC, tesText[tes[0] - '0']);
    put(g.SZMM_DESC, mm == "00" ? "первичное" : mm == "77" ? "отменяющее" : "корректирующее");

    // The keys, each written in place: their parts fit whole.
    static_assert(sizeof g.SZNN + sizeof g.SZTES + sizeof g.SZMM <= sizeof g.OKUD &&
                  sizeof g.SZREGN + sizeof g.SZNBRANCH <= sizeof g.RNKO);
    // join checks no bounds and relies on the assertion above. Each sizeof there counts a closing
    // byte, which makes room for the "_" and for the final NUL.
    auto join = [](auto& to, std::initializer_list<std::string_view> parts) {
        std::size_t at = 0;
        for (const std::string_view p : parts) {
            if (!p.empty()) // an empty part's data may be null
                std::memcpy(to.d + at, p.data(), p.size());
            at += p.size();
        }
    };
    join(g.OKUD, {nn, "_", tes, mm});
    join(g.RNKO, {regn, branch == "0000" ? std::string_view() : branch});
    put(g.DTMO, d);
    // RNKO keeps the leading zeros and RNKO2 drops them: 1234 with branch 0002 gives RNKO 12340002
    // and RNKO2 12342. A zero branch is left out of both.
    std::string r2 = regn.empty() ? std::string() : withoutZeros(g.SZREGN);
    if (!branch.empty() && std::atol(g.SZNBRANCH.c_str()) != 0)
        r2 += withoutZeros(g.SZNBRANCH);
    put(g.RNKO2, r2);
    return g;
}

// Shared by the XML and TXT parsers; unknown names are ignored. A surname replaces the holder's
// name while the first name and patronymic are appended to it, so the surname has to come first:
// "А", "Б", "В" become "А Б В".
void mF311_SetAccField(std::string_view name, std::string_view value, GF311_ACC& g) {
    if (name == "НомСч")
        g.SZNUMACC = value;
    else if (name == "НаимНП" || name == "ФИОИП" || name == "НаимОрг")
        g.SZNAMEACC = decodedEntities(value.substr(0, 254));
    else if (name == "Фамилия")
        g.SZNAMEACC = value;
    else if (name == "Имя" || name == "Отчество")
        g.SZNAMEACC = g.SZNAMEACC.str() + " " + std::string(value);
    else if (name == "ВерсФорм")
        g.SZVER = value;
    else if (name == "ВидСч")
        g.SZVIDSH = value;
    else if (name == "НомСооб")
        g.SZNOMSOOB = value;
    else if (name == "ТипСооб")
        g.SZTIPSOOB = value;
}

void mF311_ParseXML(std::string_view text, GF311_ACC& g) {
    cXML x;
    tqXML q;
    mF311_ParseXML(text, g, x, q);
}

void mF311_ParseXML(std::string_view text, GF311_ACC& g, cXML& x, tqXML& q) {
    // The caller may pass a used structure, and the name parts append, so the previous message's
    // fields must be cleared first.
    g = GF311_ACC{};
    x.mBuff2XML(q, "", text, "");
    // Queue records are numbered from 1. Elements and attributes are treated alike, so for a plain
    // field the later of two equal names wins.
    for (std::size_t i = 1; i <= q.records(); ++i)
        if (q.kind(i) == XmlKind::Element || q.kind(i) == XmlKind::Attribute)
            mF311_SetAccField(q.name(i), q[i].value().substr(0, 255), g);
    // The queue's room is kept for the next message.
    x.mFreeQueue(q);
}

void mF311_ParseTXT(std::string_view text, GF311_ACC& g) {
    g = GF311_ACC{};
    std::size_t start = 0;
    // After a final line break start equals the text's size; that is still a valid position and
    // gives one empty line, which has no colon and is skipped.
    while (start <= text.size()) {
        std::size_t end = text.find("\r\n", start);
        std::string_view line = text.substr(start, end == std::string_view::npos
                                                       ? std::string_view::npos
                                                       : end - start);
        // Only the first colon separates, so a value may contain more of them. The value is not
        // trimmed.
        std::size_t colon = line.find(':');
        if (colon != std::string_view::npos)
            mF311_SetAccField(line.substr(0, std::min<std::size_t>(colon, 63)),
                              line.substr(colon + 1, 254), g);
        if (end == std::string_view::npos)
            break;
        start = end + 2;
    }
}

int mF311_LoadTF2List(Queue<tq311Bal>& list, int reload) {
    // A filled list is kept unless a reload is asked for. The result is 1 only for a list already
    // filled; 0 covers both a fresh read and an unreadable file. A list left empty is read again
    // on the next call.
    if (reload == 1)
        list.free();
    if (!list.empty())
        return 1;
    std::string text;
    if (!fs::readAll("data\\TF2_311p.lst", text))
        return 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        std::string_view line(text.data() + start,
                              (end == std::string::npos ? text.size() : end) - start);
        line = trimRight(line, " \r\t");
        std::string p(line.substr(0, 30));
        // Blank lines and repeated entries are dropped, and an entry keeps at most 30 bytes.
        if (!p.empty() && !list.findIf([&](const tq311Bal& b) { return b.SZBAL.view() == p; })) {
            tq311Bal b;
            b.SZBAL = p;
            list.add(b);
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return 0;
}

// The result, 1 or 2, is used by the listing directly as the transport type. The loaded list
// decides when it has entries; the number ranges below are the fallback for an empty one.
int mF311_AccountKind(Queue<tq311Bal>& list, std::string_view account) {
    mF311_LoadTF2List(list, 0);
    if (!list.empty()) {
        if (account.size() <= 5)
            return 1;
        // One matching prefix of one to five characters is enough: an entry "407" covers each
        // longer account starting with 407. Entries longer than five characters never match.
        for (std::size_t n = 1; n <= 5; ++n)
            if (list.findIf([&](const tq311Bal& b) { return b.SZBAL.view() == account.substr(0, n); }))
                return 2;
        return 1;
    }
    std::string_view head = account.substr(0, 3);
    int v = 0;
    for (char c : head)
        v = v * 10 + (c >= '0' && c <= '9' ? c - '0' : 0);
    // 423 lies inside the range below, so it is taken out first. Thus 421 gives 2, while 423 and
    // 407 give 1. A character that is not a digit counts as 0, and an empty account gives 1.
    if (head == "423")
        return 1;
    return v >= 410 && v <= 425 ? 2 : 1;
}

int mF311_ArchiveTypeByLetter(std::string_view name) {
    // Only capital letters are recognised; an empty name or another first letter gives 0.
    char c = name.empty() ? 0 : name[0];
    if (c == 'O' || c == 'N' || c == 'U')
        return 5;
    if (c == 'P')
        return 9;
    if (c == 'S')
        return 8;
    return 0;
}

void mF311_ArjNames(const Queue<qArjList>& listing, std::string& archive, std::string& member) {
    archive.clear();
    member.clear();
    for (const qArjList& e : listing) {
        // The sign of the level is ignored. Where several entries share a level the last one wins,
        // and a name whose level does not occur stays empty.
        int level = e.LEVEL < 0 ? -e.LEVEL : e.LEVEL;
        if (level == 1)
            archive = e.SZFN.str();
        else if (level == 2)
            member = e.SZFN.str();
    }
}

} // namespace tq::modules::tax_accounts
