// HTTP Digest authentication between the transport-server client and its server: the
// challenge and answer parsers, the answer a client sends, and the rule that a rejected
// answer is retried at most once per nonce (a wrong password must not turn into an endless
// run of 401 answers that locks the account).
//
// Parameter lists are read as HTTP defines them: names without regard to case, optional
// blanks around "=" and after commas, tokens or quoted strings with backslash escapes.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "net/svk/http_auth_groups.h"

namespace tq {

class cMD5;

// One pass over "scheme name=value, name="value"...". Calls onParam for each parameter of
// the first challenge whose scheme is wanted (empty: the first challenge). Returns 0, or -1
// when the value holds no such challenge or is malformed (an unclosed quote, a parameter
// without "=").
int mHTTP_ParseAuthParams(
    std::string_view value, std::string_view wantedScheme, std::string& scheme,
    const std::function<void(std::string_view name, std::string_view v)>& onParam);

// A WWW-Authenticate value into its group (cleared first). Prefers a Digest challenge when
// the line offers several schemes. Unknown parameters are passed to `unknown` (may be empty).
int mHTTP_ParseWWWAuth(std::string_view value, gHTTP_WWW_AUTH& challenge,
                       const std::function<void(std::string_view name)>& unknown = {});

// An Authorization value into its group (cleared first), for the server side.
int mHTTP_ParseAuthorization(std::string_view value, gHTTP_AUTHORIZATION& answer,
                             const std::function<void(std::string_view name)>& unknown = {});

// The nonce count as eight upper-case hexadecimal digits.
std::string mHTTP_NonceCount(long nc);

// Whether a 401 carrying `challenge` may be answered, given the answer that the rejected
// request carried (an empty group when it carried none): once per nonce, and a second time
// only when the server reports the nonce stale and issues a new one.
bool mHTTP_MayAnswer(const gHTTP_WWW_AUTH& challenge, const gHTTP_AUTHORIZATION& rejected);

// Fills `answer` from the challenge and writes the Authorization value. Parameters the
// challenge did not carry are left out (no empty algorithm=, qop= or charset=); a qop list
// is answered with "auth". Returns 0, or -1 when the challenge is not Digest, lacks a
// nonce, offers only qop values other than "auth", or names an algorithm other than MD5 and
// MD5-sess.
int mHTTP_DigestAnswer(cMD5& md5, const gHTTP_WWW_AUTH& challenge, std::string_view method,
                       std::string_view digestUri, std::string_view user, std::string_view password,
                       long nc, std::string_view cnonce, gHTTP_AUTHORIZATION& answer,
                       std::string& value);

// Whether an answer received by a server is right for the password (the same arithmetic).
bool mHTTP_DigestAnswerMatches(cMD5& md5, const gHTTP_AUTHORIZATION& answer,
                               std::string_view method, std::string_view password);

} // namespace tq
