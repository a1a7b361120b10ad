#include "net/bindings/libcurl.h"
#include "peer_process.h"
#include "platform/dyn.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace tq {
namespace {

TEST(LibCurlBinding, CallbacksKeepEveryPiece) {
    cLibCurl c;
    ASSERT_EQ(c.mInit(), 0);
    std::string a(100, 'a'), b(200, 'b'), z("\0xyz", 4);
    for (std::string* s : {&a, &b})
        EXPECT_EQ(cLibCurl::BodyCallback(s->data(), 1, s->size(), &c), s->size());
    EXPECT_EQ(cLibCurl::BodyCallback(z.data(), 2, 2, &c), 4u);
    EXPECT_EQ(c.PQBODY->records(), 3u);
    EXPECT_EQ(c.LSIZEBODY, 304);
    const CurlPiece& p = (*c.PQBODY)[3];
    EXPECT_EQ(p.SZBUFF.str(), ""); // text up to the first zero byte
    EXPECT_EQ(std::string(p.PTR, 4), z);
    EXPECT_EQ(p.SIZE, 5);

    char ssl[3] = {1, 2, 3};
    cLibCurl::DebugCallback(nullptr, 5, ssl, 3, &c);
    cLibCurl::DebugCallback(nullptr, 9, ssl, 1, &c);
    cLibCurl::DebugCallback(nullptr, 6, ssl, 1, &c); // shorter than its Base64 text
    ASSERT_EQ(c.PQDEBUG->records(), 3u);
    EXPECT_EQ((*c.PQDEBUG)[1].SZTYPE.str(), "<= SSL");
    EXPECT_EQ((*c.PQDEBUG)[1].SZBUFF.str(), "AQID");
    EXPECT_EQ((*c.PQDEBUG)[1].SIZE, 7);
    EXPECT_EQ((*c.PQDEBUG)[2].SZTYPE.str(), "9 - unknown");
    EXPECT_EQ((*c.PQDEBUG)[3].SZBUFF.str(), "AQ==");
    c.mKill();
    EXPECT_EQ(c.PQBODY, nullptr);
}

TEST(LibCurlBinding, LibraryLackingAnEntryIsGivenUp) {
    dyn::registerStandIn("curl_partial.dll",
                         {{"curl_easy_cleanup", reinterpret_cast<void*>(&free)}});
    cLibCurl c;
    c.DLLNAME = "curl_partial.dll";
    EXPECT_EQ(c.mInit(), -2);
    EXPECT_EQ(c.DLLHANDLE, nullptr);
    EXPECT_EQ(c.curl_easy_init(), -99);
}

TEST(LibCurlBinding, FetchesFromALocalHttpServer) {
    test::TempDir dir;
    std::string data = test::randomBytes(300000, 7);
    test::writeFile(dir / "rates.csv", data);
    test::PeerProcess http({"/usr/bin/python3", "-u", "-m", "http.server", "0", "--bind",
                            "127.0.0.1", "--directory", dir.str()});
    int port = http.port();
    ASSERT_GT(port, 0);

    cLibCurl c;
    ASSERT_EQ(c.mInit(), 0);
    EXPECT_EQ(c.DLLNAME.str(), "libcurl.dll");
    ASSERT_EQ(c.curl_global_init(3), 0);
    intptr_t h = c.curl_easy_init();
    ASSERT_NE(h, 0);
    std::string url = "http://127.0.0.1:" + std::to_string(port) + "/rates.csv";
    EXPECT_EQ(c.curl_easy_setopt(h, 10002, reinterpret_cast<intptr_t>(url.c_str())), 0); // URL
    EXPECT_EQ(c.curl_easy_setopt(h, 13, 20), 0);                                         // TIMEOUT
    EXPECT_EQ(c.curl_easy_setopt(h, 41, 1), 0);                                          // VERBOSE
    EXPECT_EQ(c.mSetHeaderFunction(h), 0);
    EXPECT_EQ(c.mSetWriteFunction(h), 0);
    EXPECT_EQ(c.mSetDebugFunction(h), 0);
    for (int opt : {10029, 10001, 10095})
        EXPECT_EQ(c.curl_easy_setopt(h, opt, reinterpret_cast<intptr_t>(&c)), 0);
    c.LSIZEBODY = 0;
    EXPECT_EQ(c.curl_easy_perform(h), 0);
    c.curl_easy_cleanup(h);
    c.curl_global_cleanup();

    std::string body;
    for (const auto& p : *c.PQBODY)
        body.append(p.PTR, static_cast<std::size_t>(p.LSIZE));
    EXPECT_EQ(body, data);
    EXPECT_EQ(c.LSIZEBODY, 300000);
    ASSERT_FALSE(c.PQHEADER->empty());
    EXPECT_EQ((*c.PQHEADER)[1].SZBUFF.str().rfind("HTTP/1.0 200", 0), 0u);
    bool sawHeaderOut = false;
    for (const auto& d : *c.PQDEBUG)
        sawHeaderOut |= d.SZTYPE.str() == "=> header";
    EXPECT_TRUE(sawHeaderOut);
}

} // namespace
} // namespace tq
