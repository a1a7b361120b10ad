// Digest challenges and answers: the parameter parser as a table, the answer's parameters,
// the once-per-nonce retry rule, and answers checked by a Python digest server and by curl.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "net/peer_process.h"
#include "net/svk/http_digest.h"
#include "net/svk/md5.h"
#include "platform/proc.h"
#include "support/test_env.h"

namespace tq {
namespace {

TEST(HttpDigest, ChallengeParserTable) {
    struct Case {
        const char* value;
        int rc;
        const char *scheme, *realm, *nonce, *qop, *algorithm, *charset, *stale;
    } cases[] = {
        // bare commas, and the same with blanks after each comma
        {"Digest qop=\"auth\",algorithm=MD5-sess,nonce=\"n1\",charset=utf-8,realm=\"R\"", 0,
         "Digest", "R", "n1", "auth", "MD5-sess", "utf-8", ""},
        {"Digest qop=\"auth\", algorithm=MD5-sess, nonce=\"n1\", charset=utf-8, realm=\"R\"", 0,
         "Digest", "R", "n1", "auth", "MD5-sess", "utf-8", ""},
        // blanks around "=", names without regard to case, tabs
        {"digest REALM = \"a b\" ,\tNonce=\"x,y\"", 0, "digest", "a b", "x,y", "", "", "", ""},
        // escapes inside a quoted string
        {"Digest realm=\"a\\\"b\\\\c\", nonce=\"n\"", 0, "Digest", "a\"b\\c", "n", "", "", "", ""},
        // a qop list is kept as the server sent it
        {"Digest realm=\"r\", qop=\"auth,auth-int\", nonce=\"n\", stale=TRUE", 0, "Digest", "r",
         "n", "auth,auth-int", "", "", "TRUE"},
        // the Digest challenge among others
        {"Negotiate, Basic realm=\"b\", Digest realm=\"d\", nonce=\"n2\"", 0, "Digest", "d", "n2",
         "", "", "", ""},
        {"Basic dXNlcjpwYXNz==, Digest nonce=\"n3\"", 0, "Digest", "", "n3", "", "", "", ""},
        // no Digest challenge: the scheme is told, the call fails
        {"Negotiate", -1, "Negotiate", "", "", "", "", "", ""},
        {"Basic realm=\"b\"", -1, "Basic", "", "", "", "", "", ""},
        // damage
        {"Digest realm=\"unclosed", -1, "", "", "", "", "", "", ""},
        {"Digest realm=\"r\" nonce=\"n\"", -1, "", "", "", "", "", "", ""},
        {"", -1, "", "", "", "", "", "", ""},
    };
    for (const auto& c : cases) {
        gHTTP_WWW_AUTH ch;
        ch.SZNONCE = "stale value";
        int unknown = 0;
        EXPECT_EQ(mHTTP_ParseWWWAuth(c.value, ch, [&](std::string_view) { ++unknown; }), c.rc)
            << c.value;
        EXPECT_EQ(ch.SZCHALLENGE.view(), c.scheme) << c.value;
        EXPECT_EQ(ch.SZREALM.view(), c.realm) << c.value;
        EXPECT_EQ(ch.SZNONCE.view(), c.nonce) << c.value;
        EXPECT_EQ(ch.SZQOP.view(), c.qop) << c.value;
        EXPECT_EQ(ch.SZALGORITHM.view(), c.algorithm) << c.value;
        EXPECT_EQ(ch.SZCHARSET.view(), c.charset) << c.value;
        EXPECT_EQ(ch.SZSTALE.view(), c.stale) << c.value;
        EXPECT_EQ(unknown, 0) << c.value;
    }
    gHTTP_WWW_AUTH ch;
    std::string seen;
    mHTTP_ParseWWWAuth("Digest nonce=\"n\", opaque=\"o\", userhash=false", ch,
                       [&](std::string_view n) { seen += std::string(n) + ";"; });
    EXPECT_EQ(seen, "opaque;userhash;");
}

gHTTP_WWW_AUTH challenge(const char* value) {
    gHTTP_WWW_AUTH ch;
    EXPECT_EQ(mHTTP_ParseWWWAuth(value, ch), 0) << value;
    return ch;
}

TEST(HttpDigest, AnswerLeavesOutWhatTheChallengeLacked) {
    cMD5 md5;
    gHTTP_AUTHORIZATION a;
    std::string v;
    ASSERT_EQ(mHTTP_DigestAnswer(md5, challenge("Digest realm=\"r\", nonce=\"n\""), "GET", "/p",
                                 "u", "pw", 1, "c1", a, v),
              0);
    EXPECT_EQ(v.find("algorithm="), std::string::npos) << v;
    EXPECT_EQ(v.find("qop="), std::string::npos) << v;
    EXPECT_EQ(v.find("charset="), std::string::npos) << v;
    EXPECT_EQ(v.find("nc="), std::string::npos) << v;
    EXPECT_EQ(v.rfind("Digest username=\"u\",realm=\"r\",nonce=\"n\",uri=\"/p\",response=\"", 0),
              0u)
        << v;

    ASSERT_EQ(mHTTP_DigestAnswer(md5,
                                 challenge("Digest realm=\"r\", qop=\"auth-int, auth\", "
                                           "nonce=\"n\", algorithm=MD5-sess, charset=UTF-8"),
                                 "GET", "/p", "u\"q", "pw", 11, "c1", a, v),
              0);
    EXPECT_NE(v.find(",algorithm=MD5-sess,cnonce=\"c1\",qop=auth,nc=0000000B,charset=UTF-8"),
              std::string::npos)
        << v;
    EXPECT_NE(v.find("username=\"u\\\"q\""), std::string::npos) << v;

    // What we cannot answer is refused, never answered with something made up.
    const char* refused[] = {"Digest realm=\"r\", qop=\"auth-int\", nonce=\"n\"",
                             "Digest realm=\"r\", nonce=\"n\", algorithm=SHA-256",
                             "Digest realm=\"r\""};
    for (const char* c : refused) {
        gHTTP_WWW_AUTH ch;
        mHTTP_ParseWWWAuth(c, ch);
        EXPECT_EQ(mHTTP_DigestAnswer(md5, ch, "GET", "/p", "u", "pw", 1, "c", a, v), -1) << c;
        EXPECT_TRUE(v.empty());
    }
}

TEST(HttpDigest, OneAnswerPerNonceUnlessStale) {
    gHTTP_AUTHORIZATION none, sent;
    sent.SZNONCE = "n1";
    struct Case {
        const char* challenge;
        const gHTTP_AUTHORIZATION* rejected;
        bool answer;
    } cases[] = {
        {"Digest nonce=\"n1\"", &none, true},
        {"Digest nonce=\"n1\"", &sent, false},
        {"Digest nonce=\"n2\"", &sent, false}, // a new nonce for a wrong password
        {"Digest nonce=\"n2\", stale=true", &sent, true},
        {"Digest nonce=\"n1\", stale=true", &sent, false},
        {"Digest realm=\"r\"", &none, false},
    };
    for (const auto& c : cases) {
        gHTTP_WWW_AUTH ch;
        mHTTP_ParseWWWAuth(c.challenge, ch);
        EXPECT_EQ(mHTTP_MayAnswer(ch, *c.rejected), c.answer) << c.challenge;
    }
}

TEST(HttpDigest, ServerSideCheckOfOurOwnAnswer) {
    cMD5 md5;
    for (const char* alg : {"", "MD5", "MD5-sess"}) {
        std::string c = std::string("Digest realm=\"r\", qop=\"auth\", nonce=\"abc\"") +
                        (*alg ? std::string(", algorithm=") + alg : std::string());
        gHTTP_AUTHORIZATION a, back;
        std::string v;
        ASSERT_EQ(
            mHTTP_DigestAnswer(md5, challenge(c.c_str()), "GET", "/x?y", "u", "pw", 3, "cn", a, v),
            0);
        ASSERT_EQ(mHTTP_ParseAuthorization(v, back), 0) << v;
        EXPECT_EQ(back.SZURI.view(), "/x?y");
        EXPECT_TRUE(mHTTP_DigestAnswerMatches(md5, back, "GET", "pw")) << alg;
        EXPECT_FALSE(mHTTP_DigestAnswerMatches(md5, back, "GET", "pW")) << alg;
        EXPECT_FALSE(mHTTP_DigestAnswerMatches(md5, back, "POST", "pw")) << alg;
    }
    // An answer whose values do not fit the fields is refused, not cut and compared (the URI
    // holds as much as a request line's URI does).
    gHTTP_AUTHORIZATION a;
    std::string longUri(1100, 'x');
    EXPECT_EQ(mHTTP_ParseAuthorization("Digest username=\"u\", uri=\"" + longUri + "\"", a), -1);
}

// curl runs as the peer's client: the status line of its answer, and the headers it got.
struct Fetch {
    int status = 0;
    std::string wwwAuth;
};

Fetch curlGet(const std::string& url, const std::string& authorization) {
    char tmpl[] = "/tmp/tq_digest_XXXXXX";
    std::filesystem::path dir = mkdtemp(tmpl);
    std::vector<std::string> argv = {"/usr/bin/curl",         "-s", "-o",
                                     (dir / "body").string(), "-D", (dir / "head").string()};
    if (!authorization.empty()) {
        argv.push_back("-H");
        argv.push_back("Authorization: " + authorization);
    }
    argv.push_back(url);
    proc::Options o;
    o.timeoutMs = 20000;
    Fetch f;
    if (proc::run(argv, o).exitCode != 0)
        return f;
    std::ifstream in(dir / "head");
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("HTTP/", 0) == 0 && line.size() > 12)
            f.status = std::stoi(line.substr(9, 3));
        if (line.rfind("WWW-Authenticate: ", 0) == 0)
            f.wwwAuth = line.substr(18);
    }
    std::filesystem::remove_all(dir);
    return f;
}

TEST(HttpDigest, PythonServerAcceptsOurAnswerAndRejectsAWrongPasswordOnce) {
    for (const char* alg : {"MD5", "MD5-sess"}) {
        test::PeerProcess peer({"/usr/bin/python3",
                                tq::test::sourceDir() + "/tests/net/peers/digest_peer.py", "--user",
                                "svk", "--password", "s3cret", "--algorithm", alg});
        int port = peer.port();
        ASSERT_GT(port, 0);
        std::string url =
            "http://127.0.0.1:" + std::to_string(port) + "/KbrInterface/System/Main.aspx";
        cMD5 md5;
        for (const char* password : {"s3cret", "wrong"}) {
            Fetch first = curlGet(url, "");
            ASSERT_EQ(first.status, 401);
            gHTTP_WWW_AUTH ch;
            ASSERT_EQ(mHTTP_ParseWWWAuth(first.wwwAuth, ch), 0) << first.wwwAuth;
            gHTTP_AUTHORIZATION none, a;
            ASSERT_TRUE(mHTTP_MayAnswer(ch, none));
            std::string v;
            ASSERT_EQ(mHTTP_DigestAnswer(md5, ch, "GET", "/KbrInterface/System/Main.aspx", "svk",
                                         password, 1, "20261216105500", a, v),
                      0);
            Fetch second = curlGet(url, v);
            if (std::string(password) == "s3cret") {
                EXPECT_EQ(second.status, 200) << alg << " " << v;
            } else {
                ASSERT_EQ(second.status, 401) << alg;
                gHTTP_WWW_AUTH again;
                ASSERT_EQ(mHTTP_ParseWWWAuth(second.wwwAuth, again), 0);
                EXPECT_FALSE(mHTTP_MayAnswer(again, a)) << alg;
            }
        }
    }
}

// The server side of our arithmetic against curl's answers (blanks after commas, its own
// parameter order, MD5 and MD5-sess).
TEST(HttpDigest, CurlAnswersPassOurServerSideCheck) {
    for (const char* alg : {"MD5", "MD5-sess"}) {
        char tmpl[] = "/tmp/tq_digest_XXXXXX";
        std::filesystem::path dir = mkdtemp(tmpl);
        std::string record = (dir / "auth.txt").string();
        test::PeerProcess peer(
            {"/usr/bin/python3", tq::test::sourceDir() + "/tests/net/peers/digest_peer.py",
             "--user", "svk", "--password", "s3cret", "--algorithm", alg, "--record", record});
        int port = peer.port();
        ASSERT_GT(port, 0);
        proc::Options o;
        o.timeoutMs = 20000;
        std::string url =
            "http://127.0.0.1:" + std::to_string(port) + "/KbrInterface/System/Main.aspx";
        ASSERT_EQ(proc::run({"/usr/bin/curl", "-sf", "-o", (dir / "body").string(), "--digest",
                             "-u", "svk:s3cret", url},
                            o)
                      .exitCode,
                  0)
            << alg;
        std::ifstream in(record);
        std::string line;
        ASSERT_TRUE(std::getline(in, line)) << alg;
        gHTTP_AUTHORIZATION a;
        ASSERT_EQ(mHTTP_ParseAuthorization(line, a), 0) << line;
        EXPECT_EQ(a.SZUSERNAME.view(), "svk");
        EXPECT_EQ(a.SZURI.view(), "/KbrInterface/System/Main.aspx");
        EXPECT_EQ(a.SZQOP.view(), "auth");
        cMD5 md5;
        EXPECT_TRUE(mHTTP_DigestAnswerMatches(md5, a, "GET", "s3cret")) << line;
        EXPECT_FALSE(mHTTP_DigestAnswerMatches(md5, a, "GET", "s3cre")) << line;
        std::filesystem::remove_all(dir);
    }
}

} // namespace
} // namespace tq
