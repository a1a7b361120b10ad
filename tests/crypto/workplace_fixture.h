// A crypto workplace on real keys: the bank's key and certificate in "MY", its certificate in
// "AddressBook" (files are encrypted for ourselves, so they can be decrypted again) and in
// "ROOT"; a real zip object handed over; the profile in a settings file of the test.
#pragma once

#include "crypto/cryptoapi/crypt32.h"
#include "crypto/cryptoapi/crypto_workplace.h"
#include "formats/zip/bszip.h"
#include "platform/fs.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace tq::test {

class WorkplaceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        capi::setCryptoRoot(fs::fromPosix((dir / "crypto").string()) + "\\");
        ASSERT_EQ(tqtool({"gost-keygen", (dir / "keys" / "bank").string()}).exitCode, 0);
        cert = readFile(dir / "keys/bank/cert.pem");
        writeFile(dir / "crypto/MY/bank.pem", cert);
        writeFile(dir / "crypto/MY/bank.key", readFile(dir / "keys/bank/key.pem"));
        writeFile(dir / "crypto/AddressBook/bank.pem", cert);
        writeFile(dir / "crypto/ROOT/bank.pem", cert);
        c.INIFILE = fs::fromPosix((dir / "TQ_EXD.ini").string());
        ASSERT_EQ(c.mInit(), 0);
        c.PPCBSZIP = &zip;
        c.PFBSZIP_ENZIP2FILES = [](void* o, const char* a, const char* b, const char* z, int s) {
            return cBSZIP::mEnZip2FilesProc(static_cast<cBSZIP*>(o), a, b, z, s);
        };
        base = fs::fromPosix((dir / "work").string()) + "\\";
    }
    void TearDown() override { c.mKill(); }
    std::string posix(std::string_view programPath) const { return fs::toPosix(programPath); }
    std::vector<std::string> names(const std::string& folder) const {
        std::vector<fs::Entry> e;
        (void)fs::list(folder, e);
        std::vector<std::string> out;
        for (auto& x : e)
            out.push_back(x.name);
        return out;
    }

    TempDir dir;
    ScriptedUi ui;
    cCrypt32 c;
    cBSZIP zip;
    std::string cert, base;
};

} // namespace tq::test
