// The reply parser as a table: each reply is fed whole and byte by byte, and must come out
// the same both ways.
#include <string>

#include <gtest/gtest.h>

#include "net/svk/http_reply_parser.h"

namespace tq {
namespace {

struct Outcome {
    cHttpReplyParser::State state;
    std::string body, rest, error;
    gHTTP_HeaderResponse header;
};

Outcome run(const std::string& reply, bool split, bool closeAfter, int64_t cap = 1 << 20) {
    Outcome o;
    cHttpReplyParser p(
        [&](const char* d, std::size_t n) {
            o.body.append(d, n);
            return true;
        },
        {}, cap);
    p.reset();
    if (split) {
        for (char c : reply)
            if (p.feed(&c, 1) == cHttpReplyParser::Failed)
                break;
    } else {
        p.feed(reply.data(), reply.size());
    }
    if (closeAfter)
        p.feedEnd();
    o.state = p.state();
    o.rest = p.rest();
    o.error = p.error();
    o.header = p.header();
    return o;
}

TEST(HttpReplyParser, EdgeCaseTable) {
    const std::string zeros("a\0b\0c", 5);
    std::string longCookie(10000, 'k');
    struct Case {
        const char* what;
        std::string reply;
        bool closeAfter;
        cHttpReplyParser::State state;
        std::string body;
    } cases[] = {
        {"length, zero bytes kept", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n" + zeros, false,
         cHttpReplyParser::Complete, zeros},
        {"name without case, no blank",
         "HTTP/1.1 200 OK\r\ncontent-length:123\r\n\r\n" + std::string(123, 'x'), false,
         cHttpReplyParser::Complete, std::string(123, 'x')},
        {"chunked with extension and trailer",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\n4;x=y\r\nWiki\r\n5\r\npedia\r\n"
         "0\r\nX-T: 1\r\n\r\n",
         false, cHttpReplyParser::Complete, "Wikipedia"},
        {"chunked beats a length",
         "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nTransfer-Encoding: "
         "chunked\r\n\r\nA\r\n0123456789\r\n0\r\n\r\n",
         false, cHttpReplyParser::Complete, "0123456789"},
        {"204 ignores a length", "HTTP/1.1 204 No Content\r\nContent-Length: 10\r\n\r\n", false,
         cHttpReplyParser::Complete, ""},
        {"304 ignores a length", "HTTP/1.1 304 Not Modified\r\nContent-Length: 10\r\n\r\n", false,
         cHttpReplyParser::Complete, ""},
        {"to the end of the connection", "HTTP/1.1 200 OK\r\nConnection: CLOSE\r\n\r\nuntil end",
         true, cHttpReplyParser::Complete, "until end"},
        {"no length, kept alive: no body", "HTTP/1.1 200 OK\r\n\r\n", false,
         cHttpReplyParser::Complete, ""},
        {"HTTP/1.0 without a length reads to the close", "HTTP/1.0 200 OK\r\n\r\nold body", true,
         cHttpReplyParser::Complete, "old body"},
        {"HTTP/1.0 with a length", "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok", false,
         cHttpReplyParser::Complete, "ok"},
        {"bare line ends", "HTTP/1.1 200 OK\nContent-Length: 2\n\nok", false,
         cHttpReplyParser::Complete, "ok"},
        {"long header line",
         "HTTP/1.1 200 OK\r\nSet-Cookie: " + longCookie + "\r\nContent-Length: 1\r\n\r\nz", false,
         cHttpReplyParser::Complete, "z"},
        {"header over the cap", "HTTP/1.1 200 OK\r\nX-Big: " + std::string(70000, 'b') + "\r\n\r\n",
         false, cHttpReplyParser::Failed, ""},
        {"cut short", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", true,
         cHttpReplyParser::Failed, "abc"},
        {"cut in the header", "HTTP/1.1 200 OK\r\nContent-Len", true, cHttpReplyParser::Failed, ""},
        {"bad chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", false,
         cHttpReplyParser::Failed, ""},
        {"chunk longer than its size",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nabc\r\n0\r\n\r\n", false,
         cHttpReplyParser::Failed, "ab"},
        {"huge chunk size",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nFFFFFFFFFFFFFFFF\r\n", false,
         cHttpReplyParser::Failed, ""},
        {"chunk size line without end",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + std::string(5000, '0'), false,
         cHttpReplyParser::Failed, ""},
        {"conflicting lengths", "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n",
         false, cHttpReplyParser::Failed, ""},
        {"length over the cap", "HTTP/1.1 200 OK\r\nContent-Length: 2000000\r\n\r\n", false,
         cHttpReplyParser::Failed, ""},
        {"signed length", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", false,
         cHttpReplyParser::Failed, ""},
        {"identity coding",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: identity\r\nContent-Length: 2\r\n\r\nid", false,
         cHttpReplyParser::Complete, "id"},
        {"unknown coding", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\n", false,
         cHttpReplyParser::Failed, ""},
        {"folded line", "HTTP/1.1 200 OK\r\nServer: a\r\n b\r\n\r\n", false,
         cHttpReplyParser::Failed, ""},
        {"not HTTP", "SSH-2.0-OpenSSH\r\n\r\n", false, cHttpReplyParser::Failed, ""},
        {"bad code", "HTTP/1.1 2x0 OK\r\n\r\n", false, cHttpReplyParser::Failed, ""},
    };
    for (const auto& c : cases) {
        for (bool split : {false, true}) {
            Outcome o = run(c.reply, split, c.closeAfter);
            EXPECT_EQ(o.state, c.state) << c.what << (split ? " (split)" : "") << " " << o.error;
            if (c.state == cHttpReplyParser::Complete)
                EXPECT_EQ(o.body, c.body) << c.what;
            else
                EXPECT_FALSE(o.error.empty()) << c.what;
        }
    }
}

TEST(HttpReplyParser, HeaderFieldsAndWhatFollowsTheReply) {
    std::string reply =
        "HTTP/1.1 401 Unauthorized\r\nSERVER: IIS\r\nwww-authenticate: Digest realm=\"r\", "
        "nonce=\"n\", qop=\"auth\"\r\nWWW-Authenticate: Negotiate\r\nContent-Length: 2\r\n"
        "X-Other: 1\r\n\r\nnoHTTP/1.1 200 OK\r\n";
    for (bool split : {false, true}) {
        Outcome o = run(reply, split, false);
        ASSERT_EQ(o.state, cHttpReplyParser::Complete);
        EXPECT_EQ(o.header.LRETCODE, 401);
        EXPECT_EQ(o.header.SZRETCODE.view(), "401");
        EXPECT_EQ(o.header.SZRETDESCR.view(), "Unauthorized");
        EXPECT_EQ(o.header.SZVER.view(), "HTTP/1.1");
        EXPECT_EQ(o.header.SZSERVER.view(), "IIS");
        // The later Negotiate line does not wipe the Digest challenge.
        EXPECT_EQ(o.header.GHTTP_WWW_AUTH.SZCHALLENGE.view(), "Digest");
        EXPECT_EQ(o.header.GHTTP_WWW_AUTH.SZNONCE.view(), "n");
        EXPECT_EQ(o.body, "no");
        EXPECT_EQ(o.rest, "HTTP/1.1 200 OK\r\n");
    }
    // A chunked body bigger than the cap stops where it passes it.
    std::string big = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    for (int i = 0; i < 5; ++i)
        big += "400\r\n" + std::string(1024, 'q') + "\r\n";
    big += "0\r\n\r\n";
    EXPECT_EQ(run(big, false, false, 4096).state, cHttpReplyParser::Failed);
    EXPECT_EQ(run(big, false, false, 5120).state, cHttpReplyParser::Complete);
}

} // namespace
} // namespace tq
