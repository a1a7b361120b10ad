// The customs' answer archives: an inner archive made by the arj tool with receipts on a
// message and on an archive, answers and their qualified signatures (one made by openssl, one
// forged, one missing) read into the file list, classified, parsed and checked.
#include "../../exchange/engine/engine_fixture.h"
#include "crypto/cryptoapi/crypt32.h"
#include "platform/crypto/cryptoapi_api.h"
#include "platform/crypto/gost.h"
#include "regulators/guarantees/cexd_bg.h"

#include <gtest/gtest.h>

namespace tq::modules::guarantees {
namespace {

using test::EngineFixture;
using test::readFile;
using test::writeFile;
namespace sfs = std::filesystem;

class BgIntake : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        capi::setCryptoRoot(fs::fromPosix((dir / "crypto").string()) + "\\");
        ASSERT_EQ(test::tqtool({"gost-keygen", (dir / "fts").string()}).exitCode, 0);
        writeFile(dir / "crypto" / "ROOT" / "fts.pem", readFile(dir / "fts" / "cert.pem"));
        crypt.mInit();
        ownCrypt = exd->PCCRYPT32;
        exd->PCCRYPT32 = &crypt;
        exd->SZBANKREGN = "0254";
        bg.PCEXD = exd.get();
        writeFile(dir / "tq.cnf", gost::configText());
        sfs::create_directories(dir / "in");
    }
    void TearDown() override {
        exd->PCCRYPT32 = ownCrypt; // the exchange object releases its own
        capi::setCryptoRoot("");
        EngineFixture::TearDown();
    }
    // The customs service's detached signature of a file, made by openssl.
    void sign(const std::string& file, const std::string& sig) {
        auto r = test::run({"env", "OPENSSL_CONF=" + (dir / "tq.cnf").string(), "openssl", "cms",
                            "-sign", "-engine", "gost", "-binary", "-outform", "DER", "-in",
                            (dir / "in" / file).string(), "-signer",
                            (dir / "fts" / "cert.pem").string(), "-inkey",
                            (dir / "fts" / "key.pem").string(), "-out",
                            (dir / "in" / sig).string()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    std::string packed() {
        auto r = test::run({"sh", "-c", "cd '" + (dir / "in").string() +
                                            "' && arj a -m0 -y ../inner.arj * >/dev/null"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return readFile(dir / "inner.arj");
    }

    cCrypt32 crypt;
    cCrypt32* ownCrypt = nullptr;
    cEXD_BG bg;
};

std::string answer(const char* number, const char* decision) {
    return std::string("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<Ответ><ИдДокум>1</ИдДокум>"
                       "<НомерГарант>") +
           number + "</НомерГарант><Решение>" + decision +
           "</Решение><Причина>нет</Причина></Ответ>\r\n";
}

TEST_F(BgIntake, InnerArchiveFilesAreClassifiedParsedAndTheirSignaturesChecked) {
    writeFile(dir / "in" / "KVESBG_0254_20260512_001.xml",
              "<?xml version=\"1.0\" encoding=\"windows-1251\"?><KVIT><REGN>0254</REGN><ES>ESBG_0254_20260512_001.xml</ES>"
              "<REZ_ES>1</REZ_ES><ERRORS_ES><nRec>1</nRec><E><RECID>1</RECID><KOD_ERR>017</KOD_ERR>"
              "<NAM_ERR>Неверный ИНН</NAM_ERR></E></ERRORS_ES></KVIT>");
    writeFile(dir / "in" / "RRARHBG_0254_20260512_001.xml",
              "<?xml version=\"1.0\" encoding=\"windows-1251\"?><KVIT><REGN>0254</REGN><ARH>ARHBG_0254_20260512_001.ARJ</ARH>"
              "<REZ_ARH>1</REZ_ARH></KVIT>");
    // A long answer: the signature is checked over every byte.
    std::string longAnswer = answer("77", "1");
    longAnswer.insert(longAnswer.size() - 11, std::string(9000, ' '));
    writeFile(dir / "in" / "EDBG_0254_20260512_001.xml", longAnswer);
    sign("EDBG_0254_20260512_001.xml", "EDBG_0254_20260512_001.sign");
    // A signature made over another text.
    writeFile(dir / "in" / "EDBG_0254_20260512_002.xml", answer("78", "2"));
    writeFile(dir / "in" / "other.xml", answer("79", "1"));
    sign("other.xml", "EDBG_0254_20260512_002.sign");
    sfs::remove(dir / "in" / "other.xml");
    // No signature at all.
    writeFile(dir / "in" / "EDBG_0254_20260512_003.xml", answer("80", "1"));

    Queue<tqBgInRow> rows;
    ASSERT_EQ(bg.mReadFtsInner(packed(), rows), 0);
    ASSERT_EQ(rows.records(), 7u);
    std::vector<int32_t> kinds;
    for (const tqBgInRow& r : rows)
        kinds.push_back(r.LTYPEREC);
    EXPECT_EQ(kinds, (std::vector<int32_t>{1, 2, 2, 2, 3, 3, 4}));

    const tqBgInRow& kvt = rows[1];
    EXPECT_EQ(kvt.FOK, -1);
    EXPECT_EQ(kvt.SZOKUD.str(), "ESBG001");
    EXPECT_EQ(kvt.SZDATE.str(), "20260512");
    EXPECT_EQ(kvt.SZRNKO.str(), "0254");
    EXPECT_EQ(kvt.SZSTR2.str(), "017 Неверный ИНН");

    std::map<std::string, const tqBgInRow*> by;
    for (const tqBgInRow& r : rows)
        by[r.STR.str()] = &r;
    const tqBgInRow& a1 = *by.at("EDBG_0254_20260512_001.xml");
    EXPECT_EQ(a1.SZSTR2.str(), "1 нет БГ № 77");
    EXPECT_EQ(a1.SZBUFFFILE.view().size(), longAnswer.size());
    EXPECT_EQ(by.at("EDBG_0254_20260512_001.sign")->STR1.str(), "Подпись верна!");
    EXPECT_NE(by.at("EDBG_0254_20260512_001.sign")->SZSTR2.str(), "");
    EXPECT_EQ(by.at("EDBG_0254_20260512_002.sign")->STR1.str(), "Подпись НЕ верна!");
    EXPECT_NE(by.at("EDBG_0254_20260512_003.xml")->SZSTR2.str().find("нет подписи"),
              std::string::npos);
    EXPECT_EQ(by.at("EDBG_0254_20260512_001.sign")->LENBIN,
              static_cast<int32_t>(sfs::file_size(dir / "in" / "EDBG_0254_20260512_001.sign")));

    const tqBgInRow& arh = *by.at("RRARHBG_0254_20260512_001.xml");
    EXPECT_EQ(arh.FOK, -1);
    EXPECT_EQ(arh.SZRESULT.str(), "Архив НЕ принят");
    EXPECT_EQ(arh.STR1.str(), "ARHBG_0254_20260512_001.ARJ");

    // Damage: no archive at all.
    Queue<tqBgInRow> none;
    EXPECT_EQ(bg.mReadFtsInner("not an archive", none), -1);
    EXPECT_EQ(none.records(), 0u);
}

} // namespace
} // namespace tq::modules::guarantees
