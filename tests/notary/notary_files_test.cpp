// Signing notifications, the signature checks of the file lists, the archive and the names
// received certificates take.
#include "notary/notarius.h"
#include "platform/crypto/cryptoapi_api.h"
#include "platform/crypto/gost.h"
#include "platform/fs.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tq {
namespace {

namespace sfs = std::filesystem;

class NotaryFiles : public ::testing::Test {
protected:
    void SetUp() override {
        capi::setCryptoRoot(fs::fromPosix((dir / "crypto").string()) + "\\");
        for (const char* who : {"bank", "stranger"})
            ASSERT_EQ(test::tqtool({"gost-keygen", (dir / "keys" / who).string()}).exitCode, 0);
        auto copy = [&](const char* who, const char* store, bool key) {
            test::writeFile(dir / "crypto" / store / (std::string(who) + ".pem"),
                            test::readFile(dir / "keys" / who / "cert.pem"));
            if (key)
                test::writeFile(dir / "crypto" / store / (std::string(who) + ".key"),
                                test::readFile(dir / "keys" / who / "key.pem"));
        };
        copy("bank", "MY", true);
        copy("bank", "ROOT", false);
        copy("stranger", "MY", true); // a key whose certificate nobody trusts
        test::writeFile(dir / "ZN_Notarius.ini",
                        "[Notarius]\r\nNotariusPathIn=" + in + "\r\nNotariusPathOut=" + out +
                            "\r\nNotariusPathArh=" + arh + "\r\n");
        n.INIFILE = (dir / "ZN_Notarius.ini").string();
        n.mInit();
        n.SZPATHSAVE = in;
        sfs::create_directories(in);
        gNotary r = n.mNewNotary(1);
        cNotarius::mFillSampleNotary(r);
        ASSERT_EQ(n.mNotary2XML(r, &file), 1);
        Queue<tqCertList> my;
        n.PCCRYPT32->mListCertMY(my);
        for (const tqCertList& c : my)
            (c.SZNAME.view().find("bank") != std::string_view::npos ? bank : stranger) =
                c.SZSERIALNUMBER.str();
    }
    void TearDown() override { capi::setCryptoRoot(""); }
    std::string serialOf(const std::string& s) { return s; }

    test::ScriptedUi ui;
    test::TempDir dir;
    std::string in = dir.str() + "/in/", out = dir.str() + "/out/", arh = dir.str() + "/arh/";
    std::string file, bank, stranger;
    cNotarius n;
};

// A signed notification moves to the output folder with its detached signature beside it, which
// openssl verifies against the signer's certificate; the list shows it valid in green, a flipped
// byte and a signer nobody trusts in red.
TEST_F(NotaryFiles, ASignatureIsValidOnlyUnchangedAndFromATrustedSigner) {
    cCrypt32::Cert cert = n.mFindCert(bank);
    ASSERT_TRUE(cert);
    ASSERT_EQ(n.mSignFile(cert, file, out), 1);
    n.PCCRYPT32->mCertFreeCertificateContext(cert);
    const std::string name = fs::nameOf(file);
    const std::string signedFile = fs::toPosix(out + name);
    EXPECT_FALSE(fs::exists(file));
    ASSERT_TRUE(sfs::exists(signedFile + ".p7s"));
    test::writeFile(dir / "tq.cnf", gost::configText());
    auto v = test::run({"env", "OPENSSL_CONF=" + (dir / "tq.cnf").string(), "openssl", "cms",
                        "-verify", "-engine", "gost", "-inform", "DER", "-binary", "-in",
                        signedFile + ".p7s", "-content", signedFile, "-CAfile",
                        (dir / "keys/bank/cert.pem").string(), "-out", "/dev/null"});
    EXPECT_EQ(v.exitCode, 0) << v.err;

    Queue<tqNotaryRow> list;
    n.mFillList(out, cNotarius::ListKind::Out, list);
    ASSERT_EQ(list.records(), 2u);
    EXPECT_EQ(list[1].LLEVEL, 1);
    EXPECT_EQ(list[1].SZDESC2.str(), "Ромашка_12_3_aUZ1");
    EXPECT_EQ(list[1].SZCONTRACT.str(), "12/3");
    EXPECT_EQ(list[2].LLEVEL, 2);
    EXPECT_EQ(list[2].SZDESC.str(), "Подпись верна");
    EXPECT_EQ(list[2].LSTYLE, 2);
    EXPECT_NE(list[2].SZDESC2.view().find("bank"), std::string_view::npos);

    // A byte flipped in the notification.
    std::string text = test::readFile(signedFile);
    text[text.find("1027700132195") + 5] ^= 1; // one digit of the pledgor's OGRN
    test::writeFile(signedFile, text);
    n.mFillList(out, cNotarius::ListKind::Out, list);
    ASSERT_EQ(list.records(), 2u);
    EXPECT_EQ(list[2].SZDESC.str(), "Подпись НЕ верна!");
    EXPECT_EQ(list[2].LSTYLE, 3);

    // A signer whose self-signed certificate no trust anchor vouches for.
    n.SZPATHSAVE = in;
    gNotary r = n.mNewNotary(1);
    cNotarius::mFillSampleNotary(r);
    (*r.GPLEDGENOTIFICATIONTONOTARY.GNOTIFICATIONDATA.GFORMUZ1.PQPLEDGOR)[1]
        .GORGANIZATION.GRUSSIANORGANIZATION.SZNAMEFULL = "ООО \"Лютик\"";
    std::string other;
    ASSERT_EQ(n.mNotary2XML(r, &other), 1);
    cert = n.mFindCert(stranger);
    ASSERT_TRUE(cert);
    ASSERT_EQ(n.mSignFile(cert, other, out), 1);
    n.PCCRYPT32->mCertFreeCertificateContext(cert);
    n.mFillList(out, cNotarius::ListKind::Out, list);
    ASSERT_EQ(list.records(), 4u);
    EXPECT_EQ(list[1].SZFN.str(), "Лютик_12_3_aUZ1.xml");
    EXPECT_EQ(list[2].SZDESC.str(), "Подпись НЕ верна!");
}

// The test-support tool signs with the certificate the settings name, from the stores under the
// settings file's folder, and fails without one.
TEST_F(NotaryFiles, TheToolSignsWithTheConfiguredCertificate) {
    const std::string ini = (dir / "ZN_Notarius.ini").string();
    auto r = test::tqtool({"notary-sign", "--ini", ini, fs::toPosix(file)});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find(": "), std::string::npos) << r.err; // "Сертификат не выбран!"
    test::writeFile(ini, test::readFile(ini) + "CertNotarius=" + bank + "\r\n");
    r = test::tqtool({"notary-sign", "--ini", ini, fs::toPosix(file)});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(sfs::exists(fs::toPosix(out + fs::nameOf(file) + ".p7s")));
}

// When a file of the same name waits in the output folder already, the move fails: the
// notification stays where it was and the signature of the other file is left alone.
TEST_F(NotaryFiles, AFailedMoveStopsAndLeavesTheOtherSignatureAlone) {
    sfs::create_directories(out);
    const std::string name = fs::nameOf(file);
    test::writeFile(fs::toPosix(out + name), "other");
    test::writeFile(fs::toPosix(out + name + ".p7s"), "other signature");
    cCrypt32::Cert cert = n.mFindCert(bank);
    ASSERT_TRUE(cert);
    ui.allowAll();
    EXPECT_EQ(n.mSignFile(cert, file, out), 0);
    n.PCCRYPT32->mCertFreeCertificateContext(cert);
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(test::readFile(fs::toPosix(out + name + ".p7s")), "other signature");
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_TRUE(ui.boxes()[0].text.starts_with("Ошибка переноса в выходную папку ")) << ui.transcript();
}

// A notification that cannot be signed is named in a Russian box after the signer's own, and
// nothing reaches the output folder.
TEST_F(NotaryFiles, AFileThatCannotBeSignedIsNamedInRussian) {
    cCrypt32::Cert cert = n.mFindCert(bank);
    ASSERT_TRUE(cert);
    const std::string gone = file + ".gone";
    ui.on("", "Файл не найден", BtnOk, 1);
    ui.on("Ошибка подписи файла", "Файл " + gone + " не подписан.||Подробности: Error", BtnOk, 1);
    EXPECT_EQ(n.mSignFile(cert, gone, out), 0);
    n.PCCRYPT32->mCertFreeCertificateContext(cert);
    EXPECT_EQ(ui.boxes().size(), 2u) << ui.transcript();
    EXPECT_FALSE(sfs::exists(fs::toPosix(out + fs::nameOf(gone) + ".p7s")));
}

// A received certificate and its signature take the name of their notification; documents
// move to the archive with their companions.
TEST_F(NotaryFiles, ReceivedCertificatesAreRenamedAndFilesGoToTheArchive) {
    const std::string from = dir.str() + "/from/";
    sfs::create_directories(from);
    const std::string cert =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<RegistrationCertificate>"
        "<RegistrationCertificateData><NotificationReferenceNumber>N1</NotificationReferenceNumber>"
        "<NotificationData><FormUP1><CreationReferenceNumber>77</CreationReferenceNumber></FormUP1>"
        "</NotificationData></RegistrationCertificateData></RegistrationCertificate>\n";
    test::writeFile(from + "RegistrationCertificate.xml", cert);
    test::writeFile(from + "RegistrationCertificate.xml.p7s", "sig");
    Queue<tqNotaryRow> list;
    n.mFillList(from, cNotarius::ListKind::From, list);
    ASSERT_EQ(list.records(), 2u);
    EXPECT_EQ(list[1].SZDESC.str(), "N1   ");
    ui.on("Внимание!", "Переименовать?", BtnYes);
    n.mRenameCertificates(list);
    EXPECT_TRUE(sfs::exists(from + "aUP1_77_R.xml"));
    EXPECT_TRUE(sfs::exists(from + "aUP1_77_R.xml.p7s"));
    n.mFillList(from, cNotarius::ListKind::From, list);
    ui.clear();
    n.mRenameCertificates(list); // nothing offered again
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();

    EXPECT_EQ(n.mMove2Arh(list, 2), -2);
    EXPECT_EQ(n.mMove2Arh(list, 1), 1);
    EXPECT_TRUE(sfs::exists(arh + "aUP1_77_R.xml"));
    EXPECT_TRUE(sfs::exists(arh + "aUP1_77_R.xml.p7s"));
    n.mFillList(arh, cNotarius::ListKind::Arh, list);
    ASSERT_EQ(list.records(), 2u);
    EXPECT_EQ(list[1].LLEVEL, 2);
    EXPECT_EQ(list[2].LLEVEL, 3);
}

} // namespace
} // namespace tq
