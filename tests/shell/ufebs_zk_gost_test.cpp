// Protection codes through the real transport-server client over GOST keys made by openssl:
// the code of an ED101's normalised text verifies with openssl against the text the tool
// prints, the client checks it (command 37) and reads its signature data (36, 41, 42), a
// changed purpose byte fails the check, and a probe sent under VZ 3 carries its code - or,
// where the message's SigValue cannot hold the whole code, is not sent at all.
#include "../net/svk/svk_keys_fixture.h"
#include "platform/clock.h"
#include "shell/isvk_bridge.h"
#include "shell/program.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/send_ed.h"
#include "ufebs/payments/ed1xx.h"
#include "ufebs/payments/ufebc_zk.h"

#include <gtest/gtest.h>

namespace tq::test {
namespace {

class UfebsZkGost : public SvkKeys {
protected:
    void SetUp() override {
        SvkKeys::SetUp();
        if (!std::filesystem::exists(dir / "zn_UFEBC.ini"))
            writeFile(dir / "zn_UFEBC.ini", "[UFEBC]\r\n");
        assembleUfebsTypes();
        registerIsvk();
        u.INIFILE = prog("zn_UFEBC.ini");
        u.mInit();
        ASSERT_NE(u.PCISVK, nullptr);
        u.ID_CERT = 3;
    }
    void TearDown() override {
        registerIsvkFacade(nullptr);
        SvkKeys::TearDown();
    }

    gED101 payment() {
        gED101 r;
        r.XMLNS = "urn:cbr-ru:ed:v2.0";
        r.EDNO = 12;
        r.EDDATE = dateFromYmd(2026, 3, 5);
        r.EDAUTHOR = "4525999000";
        r.TRANSKIND = "01";
        r.PRIORITY = 5;
        r.SYSTEMCODE = "02";
        r.SUM.setText("1234.56");
        r.GPAYER.NAME = "ООО \"Ромашка\" & <Ко>";
        r.GPAYER.GBANK.BIC = "044525999";
        r.GPAYEE.GBANK.BIC = "044525000";
        r.PURPOSE = "Оплата по счету A&B<C>' &#65;&#66";
        return r;
    }

    // openssl's verdict on a Base64 code over the text (the signer's certificate trusted).
    RunResult opensslVerify(const std::string& code, const std::string& text) {
        std::string der;
        EXPECT_TRUE(decodeBase64(code, der, {.skip = "\r\n\t "}));
        writeFile(dir / "zk.der", der);
        writeFile(dir / "zk.txt", text);
        return openssl({"cms", "-verify", "-binary", "-inform", "DER", "-in", p("zk.der"),
                        "-content", p("zk.txt"), "-CAfile", p("bank/cert.pem"), "-purpose", "any",
                        "-out", p("zk.out")});
    }

    // The tool run from the client's folder, where its key-set profiles are.
    RunResult tool(std::vector<std::string> args) {
        std::vector<std::string> argv = {"sh", "-c",      "cd \"$1\" && shift && exec \"$@\"",
                                         "sh", dir.str(), tqtoolPath()};
        argv.insert(argv.end(), args.begin(), args.end());
        return run(argv);
    }

    cUFEBC u;
};

TEST_F(UfebsZkGost, CodeOfTheNormalisedTextVerifiesWithOpensslAndTheClient) {
    gED101 r = payment();
    // The message as we send it, and the text the tool derives from it.
    cED1__ ed;
    ed.mInit(&u);
    std::string xml;
    ed.mED101_2_XML(xml, 0, r);
    writeFile(dir / "ed101.xml", xml);
    auto text = tool({"ufebs-zk", "text", p("ed101.xml")});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    ASSERT_FALSE(text.out.empty());
    const std::string signedText = text.out.substr(0, text.out.size() - 1);
    std::string ours;
    cUFEBC_ZK zk(&u);
    ASSERT_EQ(zk.mNK_ED101(r, ours), 0);
    EXPECT_EQ(ours, signedText);

    // Command 38: the client's code of the text.
    std::string code;
    ASSERT_EQ(u.PCISVK->createZK(signedText, code, 0, 3), 1) << ui.transcript();
    auto v = opensslVerify(code, signedText);
    EXPECT_EQ(v.exitCode, 0) << v.err;
    EXPECT_EQ(readFile(dir / "zk.out"), signedText);
    std::string changed = signedText;
    changed[changed.find("Оплата") + 1] ^= 1;
    EXPECT_NE(opensslVerify(code, changed).exitCode, 0);

    // Command 37 through the builder, then one changed byte of the purpose.
    EXPECT_EQ(zk.mVerify_ZK(signedText, code), 1);
    EXPECT_EQ(zk.mVerify_ZK(changed, code), 0);

    // Commands 36, 41, 42: the signature data of the code.
    IsvkSignedInfo info;
    EXPECT_EQ(zk.mSignInfo_ZK(code, info), 0);
    EXPECT_EQ(info.SIGNED_INFO_RESULT_SIGN_NUM, 1);
    EXPECT_NE(info.GCERTDATA.SZSUBJECT.find("Bank"), std::string::npos)
        << cUFEBC_ZK::signInfoText(info);
    EXPECT_GT(info.SIGNED_INFO_RESULT_TIME, 0);
    IsvkSignedInfo ka;
    EXPECT_EQ(zk.mSignInfo_KA(code, ka), 0);
    EXPECT_EQ(ka.SIGNED_INFO_RESULT_SIGN_NUM, 1);
    EXPECT_EQ(zk.mShowSignInfo(info), 0);

    // The record's own code: made, checked, and failed after one changed purpose byte. A
    // code longer than the record's SigValue is never stored cut.
    gED101 made = payment();
    const int rc = zk.mCreate_ZK_ED101(made);
    if (code.size() < made.GSIGVALUE.SZDATA.capacity) {
        ASSERT_EQ(rc, 1) << ui.transcript();
        EXPECT_EQ(opensslVerify(made.GSIGVALUE.SZDATA.str(), signedText).exitCode, 0);
        EXPECT_EQ(zk.mCheck_ZK_ED101(made), 1);
        made.PURPOSE = "Оплата по счету A&B<C>' &#65;&#67";
        EXPECT_EQ(zk.mCheck_ZK_ED101(made), 0);
    } else {
        EXPECT_EQ(rc, kZkTooLong);
        EXPECT_TRUE(made.GSIGVALUE.SZDATA.empty());
        made.GSIGVALUE.SZDATA = code.substr(0, made.GSIGVALUE.SZDATA.capacity - 1);
        EXPECT_EQ(zk.mCheck_ZK_ED101(made), 0); // a cut code never verifies
    }
    // Without a key set chosen nothing is checked.
    u.ID_CERT = 0;
    EXPECT_EQ(zk.mVerify_ZK(signedText, code), kZkNoProfile);
}

TEST_F(UfebsZkGost, ToolMakesAndChecksTheCodesOfAFile) {
    writeFile(dir / "ed999.xml",
              "<?xml version=\"1.0\" encoding=\"windows-1251\"?><ED999 "
              "xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"31\" EDDate=\"2026-03-05\" "
              "EDAuthor=\"4525999000\" CreationDateTime=\"2026-03-05T09:00:00Z\"/>");
    const std::string before = readFile(dir / "ed999.xml");
    // A file without codes does not check; calls without a key set are refused.
    auto check =
        tool({"ufebs-zk", "check", p("ed999.xml"), "--ini", p("zn_UFEBC.ini"), "--profile", "3"});
    EXPECT_NE(check.exitCode, 0);
    EXPECT_EQ(check.out, "ED999\t31\t0\n");
    EXPECT_NE(tool({"ufebs-zk", "create", p("ed999.xml")}).exitCode, 0);
    EXPECT_NE(tool({"ufebs-zk", "text", p("nothing.xml")}).exitCode, 0);
    auto create =
        tool({"ufebs-zk", "create", p("ed999.xml"), "--ini", p("zn_UFEBC.ini"), "--profile", "3"});
    std::string code;
    {
        std::string probe;
        ASSERT_EQ(u.PCISVK->createZK("x", probe, 0, 3), 1);
        code = probe;
    }
    if (code.size() < gSigValue{}.SZDATA.capacity) {
        ASSERT_EQ(create.exitCode, 0) << create.err;
        check = tool(
            {"ufebs-zk", "check", p("ed999.xml"), "--ini", p("zn_UFEBC.ini"), "--profile", "3"});
        EXPECT_EQ(check.exitCode, 0) << check.err;
        EXPECT_EQ(check.out, "ED999\t31\t1\n");
        // A key set the client does not have: no check was made, and the result says so.
        check = tool(
            {"ufebs-zk", "check", p("ed999.xml"), "--ini", p("zn_UFEBC.ini"), "--profile", "77"});
        EXPECT_NE(check.exitCode, 0);
        EXPECT_EQ(check.out, "ED999\t31\t-1\n");
        EXPECT_NE(check.err.find("no check could be made"), std::string::npos) << check.err;
    } else {
        // The whole code does not fit the message: nothing is written.
        EXPECT_EQ(create.exitCode, 2);
        EXPECT_EQ(readFile(dir / "ed999.xml"), before);
    }
}

TEST_F(UfebsZkGost, ProbeSentUnderVz3CarriesItsCode) {
    std::filesystem::create_directories(dir / "astra svk" / "MailBox" / "BANK01" / "s");
    writeFile(dir / "out.xml",
              "<?xml version=\"1.0\" encoding=\"windows-1251\"?><ED999 "
              "xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"32\" EDDate=\"2026-03-05\" "
              "EDAuthor=\"4525999000\" CreationDateTime=\"2026-03-05T09:00:00Z\"/>");
    u.LDATE = dateFromYmd(2026, 3, 5);
    u.SZCURRPATH = p("day folder") + "/";
    u.SZCBR_APP = "2";
    u.SZTRS_APP = "3";
    u.SZASTRASVKPATH_PROM = p("astra svk") + "/";
    u.SZASTRASVKCODE_PROM = "BANK01";
    ASSERT_EQ(u.mGetProfileVZ(), 3);
    SendED s(u);
    const int r = s.mSendEDFile(p("out.xml"), 0);
    const std::string copy = p("day folder/4525999000_ED999_000000032.xml");
    std::string probe;
    ASSERT_EQ(u.PCISVK->createZK("x", probe, 0, 3), 1);
    if (probe.size() >= gSigValue{}.SZDATA.capacity) {
        // The message's SigValue cannot hold the client's code: the probe stays unsent.
        EXPECT_EQ(r, 0);
        EXPECT_TRUE(std::filesystem::exists(dir / "out.xml"));
        return;
    }
    ASSERT_EQ(r, 1) << ui.transcript();
    const std::string sent = readFile(copy);
    const std::size_t a = sent.find("<dsig:SigValue"), b = sent.find("</dsig:SigValue>");
    ASSERT_TRUE(a != std::string::npos && b != std::string::npos) << sent;
    const std::size_t from = sent.find('>', a) + 1;
    const std::string code = sent.substr(from, b - from);
    auto text = tool({"ufebs-zk", "text", copy});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_EQ(opensslVerify(code, text.out.substr(0, text.out.size() - 1)).exitCode, 0);
    auto check = tool({"ufebs-zk", "check", copy, "--ini", p("zn_UFEBC.ini"), "--profile", "3"});
    EXPECT_EQ(check.out, "ED999\t32\t1\n") << check.err;
}

} // namespace
} // namespace tq::test
