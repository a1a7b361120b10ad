/*
 * Reads and writes the parameter lists of HTTP Digest authentication and does the digest
 * arithmetic for both ends of a connection. One scanner walks a header value and hands the
 * parameters of the wanted challenge to a callback; the two group parsers sort them into fields
 * and empty the group when the scan fails. On the client, a parsed challenge passes the retry rule
 * and then the answer builder, which fills the answer group and both digests and prints from it.
 * The server feeds a parsed answer to the same two MD5 steps and compares the results. Nothing is
 * remembered here between calls.
 */
#include "net/svk/http_digest.h"

#include "platform/codepage.h"

#include <algorithm>
#include <cstdio>

#include "net/svk/md5.h"

namespace tq {
namespace {

// The cast keeps bytes from 0x80 up from turning negative where char is signed, so the range test
// rejects them.
bool isTchar(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 0x80 || u <= 0x20 || u == 0x7F)
        return false;
    return std::string_view("\"(),/:;<=>?@[\\]{}").find(c) == std::string_view::npos;
}
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Folds ASCII letters only, which is enough for the hexadecimal digits it is used on.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

// A cursor over text it does not own: s must outlive the Reader and the views that token()
// returns. The methods move i forward; the list scanner also sets it back when its look-ahead
// guessed wrong.
struct Reader {
    std::string_view s;
    std::size_t i = 0;
    bool end() const { return i >= s.size(); }
    void blanks() {
        while (!end() && isBlank(s[i]))
            ++i;
    }
    // Gives an empty view and does not move when the cursor is at the end or on a separator; the
    // scanner recognises a missing name by that.
    std::string_view token() {
        std::size_t b = i;
        while (!end() && isTchar(s[i]))
            ++i;
        return s.substr(b, i - b);
    }
    // A quoted string without its quotes and escapes; false when unclosed.
    bool quoted(std::string& out) {
        // The cursor must stand on the opening quote, which is skipped unchecked. Characters are
        // appended, so out should come in empty.
        ++i; // the opening quote
        while (!end()) {
            char c = s[i++];
            if (c == '"')
                return true;
            if (c == '\\') {
                // A backslash as the last character has nothing to escape, so the string counts as
                // unclosed.
                if (end())
                    return false;
                c = s[i++];
            }
            out += c;
        }
        return false;
    }
};

// token68 = 1*( ALPHA / DIGIT / "-" / "." / "_" / "~" / "+" / "/" ) *"="
bool isToken68Char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("-._~+/").find(c) != std::string_view::npos;
}

void quote(std::string& out, std::string_view v) {
    out += '"';
    for (char c : v) {
        // The reverse of Reader::quoted: a quote or backslash inside the value gets a backslash
        // before it, or the reader would end the string too early.
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    out += '"';
}

bool listHas(std::string_view list, std::string_view item) {
    std::size_t b = 0;
    // The bound is <= so that an empty item after a final comma is visited too; the last item sets
    // b to size + 1, which ends the loop. Whole items are compared: in "auth-int, auth" the first
    // does not match "auth", the second does once its blank is stripped.
    while (b <= list.size()) {
        std::size_t e = list.find(',', b);
        if (e == std::string_view::npos)
            e = list.size();
        std::string_view one = list.substr(b, e - b);
        while (!one.empty() && isBlank(one.front()))
            one.remove_prefix(1);
        while (!one.empty() && isBlank(one.back()))
            one.remove_suffix(1);
        if (equalNoCase1251(one, item))
            return true;
        b = e + 1;
    }
    return false;
}

} // namespace

// Errors are found while scanning, so onParam may already have run when -1 comes back, and a
// caller that stores values must drop them then. The v it receives points into a local string and
// is valid during the call only.
int mHTTP_ParseAuthParams(std::string_view value, std::string_view wantedScheme,
                          std::string& scheme,
                          const std::function<void(std::string_view, std::string_view)>& onParam) {
    Reader r{value};
    scheme.clear();
    // Challenges follow each other in one list: "Negotiate, Digest realm=..., Basic x==".
    // A token not followed by "=" begins a new challenge.
    bool found = false, inChallenge = false, wanted = false;
    for (;;) {
        // Empty list items are skipped, so doubled or trailing commas are no error.
        while (!r.end() && (r.s[r.i] == ',' || isBlank(r.s[r.i])))
            ++r.i;
        if (r.end())
            break;
        std::string_view name = r.token();
        if (name.empty())
            return -1;
        // The look-ahead for "=" moves over blanks, so the place right behind the name is kept for
        // the case that the name turns out to be a scheme.
        std::size_t afterName = r.i;
        r.blanks();
        // Before the first scheme there is no challenge a parameter could belong to. A value that
        // starts with realm=x therefore has realm taken for a scheme and fails below, where a
        // blank, a comma or the end must follow.
        if (inChallenge && !r.end() && r.s[r.i] == '=') {
            ++r.i;
            r.blanks();
            std::string v;
            if (!r.end() && r.s[r.i] == '"') {
                if (!r.quoted(v))
                    return -1;
            } else {
                v = std::string(r.token());
            }
            // Parameters of a challenge that is not wanted are still parsed, to find where it
            // ends, but not reported.
            if (wanted)
                onParam(name, v);
            r.blanks();
            if (!r.end() && r.s[r.i] != ',')
                return -1;
            continue;
        }
        // The next scheme name closes the wanted challenge. Text behind it is not read, so an
        // error there does not spoil the result.
        if (found)
            break;
        inChallenge = true;
        wanted = wantedScheme.empty() || equalNoCase1251(name, wantedScheme);
        if (wanted) {
            scheme = std::string(name);
            found = true;
        }
        r.i = afterName;
        if (r.end() || r.s[r.i] == ',')
            continue;
        if (!isBlank(r.s[r.i]))
            return -1;
        r.blanks();
        // Credentials as one token68 (Basic, Negotiate) carry nothing to keep.
        std::size_t b = r.i;
        while (!r.end() && isToken68Char(r.s[r.i]))
            ++r.i;
        std::size_t e = r.i;
        while (!r.end() && r.s[r.i] == '=')
            ++r.i;
        r.blanks();
        // In "Basic eA==, Digest ..." the run eA, its padding and the comma show a token68, which
        // is skipped. In Digest realm="x" the run realm and one "=" are followed by a quote, so
        // the cursor returns to b and realm is read as a parameter.
        if (e > b && (r.end() || r.s[r.i] == ','))
            continue;
        r.i = b;
    }
    if (!found) {
        scheme.clear();
        return -1;
    }
    return 0;
}

// On -1 the group may still name another scheme in SZCHALLENGE, with the other fields empty.
int mHTTP_ParseWWWAuth(std::string_view value, gHTTP_WWW_AUTH& ch,
                       const std::function<void(std::string_view)>& unknown) {
    ch = gHTTP_WWW_AUTH{};
    std::string scheme;
    auto keep = [&](std::string_view n, std::string_view v) {
        if (equalNoCase1251(n, "qop"))
            ch.SZQOP = v;
        else if (equalNoCase1251(n, "algorithm"))
            ch.SZALGORITHM = v;
        else if (equalNoCase1251(n, "nonce"))
            ch.SZNONCE = v;
        else if (equalNoCase1251(n, "charset"))
            ch.SZCHARSET = v;
        else if (equalNoCase1251(n, "realm"))
            ch.SZREALM = v;
        else if (equalNoCase1251(n, "stale"))
            ch.SZSTALE = v;
        else if (equalNoCase1251(n, "domain"))
            ch.SZDOMAIN = v;
        else if (unknown)
            unknown(n);
    };
    // A Digest challenge is the one we can answer; without one, the first scheme is kept so
    // the caller can say what the server asked for.
    if (mHTTP_ParseAuthParams(value, "Digest", scheme, keep) == 0) {
        ch.SZCHALLENGE = scheme;
        return 0;
    }
    // The failed pass may have stored some parameters before it met an error, so they are removed
    // before the second pass, whose callback stores nothing.
    ch = gHTTP_WWW_AUTH{};
    if (mHTTP_ParseAuthParams(value, "", scheme, [](std::string_view, std::string_view) {}) == 0)
        ch.SZCHALLENGE = scheme;
    return -1;
}

int mHTTP_ParseAuthorization(std::string_view value, gHTTP_AUTHORIZATION& a,
                             const std::function<void(std::string_view)>& unknown) {
    a = gHTTP_AUTHORIZATION{};
    std::string scheme;
    // The callback cannot stop the scan, so an overlong value is noted here and judged afterwards.
    // A shorter duplicate later in the line overwrites the field but does not clear the flag.
    bool cut = false;
    auto keep = [&](std::string_view n, std::string_view v) {
        auto put = [&](auto& field) {
            if (v.size() >= field.capacity)
                cut = true; // a cut value could never match; refuse it outright
            field = v;
        };
        if (equalNoCase1251(n, "username"))
            put(a.SZUSERNAME);
        else if (equalNoCase1251(n, "realm"))
            put(a.SZREALM);
        else if (equalNoCase1251(n, "nonce"))
            put(a.SZNONCE);
        else if (equalNoCase1251(n, "uri"))
            put(a.SZURI);
        else if (equalNoCase1251(n, "response"))
            put(a.SZRESPONSE);
        else if (equalNoCase1251(n, "algorithm"))
            put(a.SZALGORITHM);
        else if (equalNoCase1251(n, "cnonce"))
            put(a.SZCNONCE);
        else if (equalNoCase1251(n, "qop"))
            put(a.SZQOP);
        else if (equalNoCase1251(n, "nc"))
            put(a.SZNONCECOUNT);
        else if (equalNoCase1251(n, "charset"))
            put(a.SZCHARSET);
        else if (unknown)
            unknown(n);
    };
    if (mHTTP_ParseAuthParams(value, "Digest", scheme, keep) != 0 || cut) {
        a = gHTTP_AUTHORIZATION{};
        return -1;
    }
    a.SZCHALLENGE = scheme;
    return 0;
}

std::string mHTTP_NonceCount(long nc) {
    // The mask holds the number to eight digits where long has 64 bits. 26 gives 0000001A, and the
    // number after FFFFFFFF is 00000000.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08lX", static_cast<unsigned long>(nc) & 0xFFFFFFFFul);
    return buf;
}

bool mHTTP_MayAnswer(const gHTTP_WWW_AUTH& ch, const gHTTP_AUTHORIZATION& rejected) {
    if (ch.SZNONCE.empty())
        return false;
    if (rejected.SZNONCE.empty())
        return true;
    // Both halves are needed: the old nonce would only lead to the same attempt again, and a new
    // nonce without stale=true says that the credentials were refused.
    return equalNoCase1251(ch.SZSTALE.view(), "true") &&
           ch.SZNONCE.view() != rejected.SZNONCE.view();
}

int mHTTP_DigestAnswer(cMD5& md5, const gHTTP_WWW_AUTH& ch, std::string_view method,
                       std::string_view digestUri, std::string_view user, std::string_view password,
                       long nc, std::string_view cnonce, gHTTP_AUTHORIZATION& a,
                       std::string& value) {
    // Both outputs are emptied before the inputs are read, so the view arguments must not point
    // into them. They stay empty on each -1 below.
    a = gHTTP_AUTHORIZATION{};
    value.clear();
    if (!equalNoCase1251(ch.SZCHALLENGE.view(), "Digest") || ch.SZNONCE.empty())
        return -1;
    std::string_view alg = ch.SZALGORITHM.view();
    if (!alg.empty() && !equalNoCase1251(alg, "MD5") && !equalNoCase1251(alg, "MD5-sess"))
        return -1;
    std::string_view qop;
    if (!ch.SZQOP.empty()) {
        if (!listHas(ch.SZQOP.view(), "auth"))
            return -1;
        qop = "auth";
    }
    // Every value must survive its field whole, or the digest would be computed over a
    // different text than the one sent.
    if (user.size() >= a.SZUSERNAME.capacity || digestUri.size() >= a.SZURI.capacity ||
        cnonce.size() >= a.SZCNONCE.capacity || method.size() >= a.SZMETHOD.capacity)
        return -1;
    // The challenge fields copied here have the same declared sizes in both groups, so they need
    // no length check of their own.
    a.SZCHALLENGE = ch.SZCHALLENGE;
    a.SZREALM = ch.SZREALM.view();
    a.SZNONCE = ch.SZNONCE.view();
    a.SZALGORITHM = alg;
    a.SZCHARSET = ch.SZCHARSET.view();
    a.SZMETHOD = method;
    a.SZURI = digestUri;
    a.SZUSERNAME = user;
    a.SZQOP = qop;
    // Without qop the count stays empty, and so does the cnonce for plain MD5. The digest calls
    // receive these empty texts and the writer below omits the parameters, so the digest and the
    // sent line agree.
    if (!qop.empty()) {
        a.SZCNONCE = cnonce;
        a.SZNONCECOUNT = mHTTP_NonceCount(nc);
    } else if (equalNoCase1251(alg, "MD5-sess")) {
        a.SZCNONCE = cnonce; // H(A1) of MD5-sess needs a cnonce even without qop
    }
    // The copy gives mCalcHA1 a zero-terminated text and is overwritten once ha1 exists, since the
    // response is computed from ha1. Each buffer holds 32 hexadecimal digits and a terminating
    // zero.
    std::string pass(password);
    char ha1[33], response[33];
    md5.mCalcHA1(a.SZALGORITHM.c_str(), a.SZUSERNAME.c_str(), a.SZREALM.c_str(), pass.c_str(),
                 a.SZNONCE.c_str(), a.SZCNONCE.c_str(), ha1);
    std::fill(pass.begin(), pass.end(), '\0');
    md5.mCalcResponse(ha1, a.SZNONCE.c_str(), a.SZNONCECOUNT.c_str(), a.SZCNONCE.c_str(),
                      a.SZQOP.c_str(), a.SZMETHOD.c_str(), a.SZURI.c_str(), "", response);
    a.SZRESPONSE = response;

    value = a.SZCHALLENGE.str();
    value += ' ';
    auto param = [&](const char* name, std::string_view v, bool quoted) {
        // The blank after the scheme doubles as the sign that no parameter has been written yet,
        // so the first one gets no comma: Digest username="u",realm="r".
        if (value.back() != ' ')
            value += ',';
        value += name;
        value += '=';
        if (quoted)
            quote(value, v);
        else
            value += v;
    };
    param("username", a.SZUSERNAME.view(), true);
    param("realm", a.SZREALM.view(), true);
    param("nonce", a.SZNONCE.view(), true);
    param("uri", a.SZURI.view(), true);
    param("response", a.SZRESPONSE.view(), true);
    if (!a.SZALGORITHM.empty())
        param("algorithm", a.SZALGORITHM.view(), false);
    if (!a.SZCNONCE.empty())
        param("cnonce", a.SZCNONCE.view(), true);
    if (!a.SZQOP.empty()) {
        param("qop", a.SZQOP.view(), false);
        param("nc", a.SZNONCECOUNT.view(), false);
    }
    if (!a.SZCHARSET.empty())
        param("charset", a.SZCHARSET.view(), false);
    return 0;
}

// The method is an argument because the Authorization parser fills no SZMETHOD; the other digest
// inputs except the password come from the received group.
bool mHTTP_DigestAnswerMatches(cMD5& md5, const gHTTP_AUTHORIZATION& a, std::string_view method,
                               std::string_view password) {
    std::string_view alg = a.SZALGORITHM.view();
    if (!alg.empty() && !equalNoCase1251(alg, "MD5") && !equalNoCase1251(alg, "MD5-sess"))
        return false;
    if (!a.SZQOP.empty() && !equalNoCase1251(a.SZQOP.view(), "auth"))
        return false;
    // The loop below reads 32 characters of this field, so another length has to be refused first.
    if (a.SZRESPONSE.size() != 32)
        return false;
    std::string pass(password), m(method);
    char ha1[33], response[33];
    md5.mCalcHA1(a.SZALGORITHM.c_str(), a.SZUSERNAME.c_str(), a.SZREALM.c_str(), pass.c_str(),
                 a.SZNONCE.c_str(), a.SZCNONCE.c_str(), ha1);
    std::fill(pass.begin(), pass.end(), '\0');
    md5.mCalcResponse(ha1, a.SZNONCE.c_str(), a.SZNONCECOUNT.c_str(), a.SZCNONCE.c_str(),
                      a.SZQOP.c_str(), m.c_str(), a.SZURI.c_str(), "", response);
    // Differences are collected over all 32 positions, so the loop does not end early at the first
    // wrong digit. Only the received digits are folded, so mCalcResponse has to deliver lower
    // case.
    unsigned char diff = 0;
    for (int i = 0; i < 32; ++i)
        diff |= static_cast<unsigned char>(lower(a.SZRESPONSE.d[i]) ^ response[i]);
    return diff == 0;
}

} // namespace tq
