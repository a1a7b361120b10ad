// The guarantee register: dated archive folders, the sending names of a day, moving a guarantee
// to sending with a qualified signature that openssl verifies, and taking it back.
#include "crypto/cryptoapi/crypt32.h"
#include "exchange/core/exd.h"
#include "platform/clock.h"
#include "platform/crypto/cryptoapi_api.h"
#include "platform/crypto/gost.h"
#include "platform/fs.h"
#include "platform/ini.h"
#include "regulators/guarantees/bg_send_ask.h"
#include "regulators/guarantees/bg_settings.h"
#include "regulators/guarantees/bg_windows.h"
#include "regulators/guarantees/cexd_bg.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tq::modules::guarantees {
namespace {

namespace sfs = std::filesystem;

// Fixes the layout of the archive path: base folder, then year, month and day, then an optional
// folder for the file.
TEST(BgRegisterNames, DatedArchiveFolder) {
    const int32_t d = dateFromYmd(2017, 1, 16);
    // The base already ends in a backslash and the date part starts with one, so the expected path
    // holds a doubled separator. The file name becomes the last folder with its extension dropped:
    // FTCBG_1234_20170116_001.arj gives FTCBG_1234_20170116_001.
    EXPECT_EQ(cEXD_BG::mArhFolder("work\\FTSBG\\Arh\\", d, "FTCBG_1234_20170116_001.arj"),
              "work\\FTSBG\\Arh\\\\2017\\01\\16\\FTCBG_1234_20170116_001\\");
    // Without a file name the path ends at the folder of the day.
    EXPECT_EQ(cEXD_BG::mArhFolder("work\\FTSBG\\Arh\\", d), "work\\FTSBG\\Arh\\\\2017\\01\\16\\");
}

// The sending dialog as the operator answers it.
struct Dialog : BgWindows {
    std::size_t pickPrincipal(cEXD_BG&) override { return 0; }
    std::size_t pickCode(List, cEXD_BG&, std::string_view) override { return 0; }
    // Copies what the caller put into the request before writing the answer over it. LSIGN goes
    // both ways, so shownSign has to be read before sign is stored.
    int askSend(BgSendAsk& a) override {
        shownSign = a.LSIGN;
        shownTarget = a.SZTARGET.str();
        certs = a.certs.records();
        // A cancelled dialog returns 0 and leaves the request as it came.
        if (!answer)
            return 0;
        a.LSIGN = sign;
        a.serial = serial;
        return 1;
    }
    // shownSign starts at -1 so that a test can tell "askSend was not called" from an opening
    // state of 0 or 1.
    int answer = 1, sign = 1, shownSign = -1;
    std::size_t certs = 0;
    std::string serial, shownTarget;
};

// Each test works in its own temporary folder. The paths under test are relative (work\BG, send,
// arh), so the current folder and the start folder both have to point there. These two, the crypto
// root and the bound BgWindows outlive a test, which is why TearDown puts them back.
class BgRegister : public ::testing::Test {
protected:
    void SetUp() override {
        was = sfs::current_path();
        wasStart = fs::startFolder();
        sfs::current_path(dir.path());
        fs::setStartFolder(dir.str());
        capi::setCryptoRoot(fs::fromPosix((dir.path() / "crypto").string()) + "\\");
        ASSERT_EQ(test::tqtool({"gost-keygen", (dir.path() / "keys").string()}).exitCode, 0);
        // The generated certificate goes into MY together with its key, which is what signing
        // needs, and into ROOT without the key, so that it is its own trust anchor.
        test::writeFile(dir.path() / "crypto" / "MY" / "bank.pem",
                        test::readFile(dir.path() / "keys" / "cert.pem"));
        test::writeFile(dir.path() / "crypto" / "MY" / "bank.key",
                        test::readFile(dir.path() / "keys" / "key.pem"));
        test::writeFile(dir.path() / "crypto" / "ROOT" / "bank.pem",
                        test::readFile(dir.path() / "keys" / "cert.pem"));
        crypt.mInit();
        Queue<tqCertList> my;
        crypt.mListCertMY(my);
        // Exactly one certificate is expected, because the next line takes its serial as the
        // operator's choice. Queue counts records from 1, so my[1] is the first.
        ASSERT_EQ(my.records(), 1u);
        dialog.serial = my[1].SZSERIALNUMBER.str();
        exd.INIFILE = (dir.path() / "TQ_EXD.ini").string();
        exd.SZBANKREGN = "254";
        setBgSavePath(exd, "arh\\");
        exd.PCCRYPT32 = &crypt;
        bg.PCEXD = &exd;
        bg.LISTS.SPR = "spr\\";
        // bind returns the windows that were bound before; TearDown binds them again.
        before = BgWindows::bind(&dialog);
        sfs::create_directories("work/BG");
        sfs::copy_file(TQ_BG_DATA "/guarantee.xml", "work/BG/g.xml");
        date = dateFromYmd(2026, 5, 12);
    }
    void TearDown() override {
        BgWindows::bind(before);
        capi::setCryptoRoot("");
        sfs::current_path(was);
        fs::setStartFolder(wasStart);
    }
    // Builds the expected name: the bank number 254 padded to four digits, the date, then a
    // three-digit number. The two zeros are fixed text, so n must be from 1 to 9.
    std::string sent(int n) const { return "ESBG_0254_20260512_00" + std::to_string(n) + ".xml"; }

    test::TempDir dir;
    sfs::path was;
    std::string wasStart;
    // exd points to crypt and bg points to exd. Members are destroyed in reverse order of
    // declaration, so bg goes first and neither pointer outlives its target.
    cCrypt32 crypt;
    cEXD exd;
    cEXD_BG bg;
    Dialog dialog;
    BgWindows* before = nullptr;
    int32_t date = 0;
    const std::string file = "work\\BG\\g.xml";
};

TEST_F(BgRegister, SendingNamesSkipThoseSentOrWaitingThatDay) {
    // Neither arh nor send exists yet; the search takes that as nothing used and starts at 001.
    EXPECT_EQ(bg.mSendName(date, "send"), sent(1));
    sfs::create_directories("arh/2026/05/12/ARHBG_x");
    test::writeFile("arh/2026/05/12/ARHBG_x/" + sent(1), "x");
    sfs::create_directories("send/sub");
    // Number 1 now lies in a subfolder of the day's archive and number 2 in a subfolder of send.
    // Both searches must look below their top folder to arrive at 3.
    test::writeFile("send/sub/" + sent(2), "x");
    EXPECT_EQ(bg.mSendName(date, "send"), sent(3));
    // mNameAbsent answers 0 when the name is found in either folder and 1 when it is in neither.
    EXPECT_EQ(bg.mNameAbsent(sent(1), "arh", "send"), 0);
    EXPECT_EQ(bg.mNameAbsent(sent(2), "arh", "send"), 0);
    EXPECT_EQ(bg.mNameAbsent(sent(3), "arh", "send"), 1);
}

TEST_F(BgRegister, AMovedGuaranteeGetsASignatureOpensslVerifies) {
    test::ScriptedUi ui;
    ui.on("Банковская гарантия", "Подпись верна", BtnOk);
    ASSERT_EQ(bg.mToSend(file, "send", date), 1) << ui.transcript();
    EXPECT_EQ(dialog.certs, 1u);
    EXPECT_EQ(dialog.shownSign, 0); // a paper guarantee: the dialog opens without signing
    EXPECT_EQ(dialog.shownTarget, "send\\" + sent(1));
    EXPECT_FALSE(sfs::exists("work/BG/g.xml"));
    const std::string xml = "send/" + sent(1);
    // The signature lies next to the guarantee under the same name, with .sign in place of .xml.
    const std::string sig = "send/ESBG_0254_20260512_001.sign";
    ASSERT_TRUE(sfs::exists(sig));
    // openssl runs as a separate process, so it gets the GOST engine settings through a
    // configuration file of its own.
    test::writeFile(dir.path() / "tq.cnf", gost::configText());
    auto v =
        test::run({"env", "OPENSSL_CONF=" + (dir.path() / "tq.cnf").string(), "openssl", "cms",
                   "-verify", "-engine", "gost", "-inform", "DER", "-binary", "-in",
                   (dir.path() / sig).string(), "-content", (dir.path() / xml).string(), "-CAfile",
                   (dir.path() / "keys" / "cert.pem").string(), "-out", "/dev/null"});
    EXPECT_EQ(v.exitCode, 0) << v.err;
    // The flag kept aside for a paper guarantee is what the settings keep; the serial is stored.
    int32_t flag = 7;
    std::string serial;
    // flag was preset to 7, so the 0 checked below can only come from mGetSettings.
    bg.mGetSettings(flag, serial);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(serial, dialog.serial);

    // Taken back: under its working name in the working folder, the signature gone.
    ui.on("Внимание!", "Снять с отправки эту БГ?", BtnNo, 1);
    // Answering No returns 0 and leaves the guarantee in send.
    EXPECT_EQ(bg.mFromSend("send\\" + sent(1)), 0);
    EXPECT_TRUE(sfs::exists(xml));
    ui.on("Внимание!", "Снять с отправки эту БГ?", BtnYes, 1);
    ui.on("Успешно!", "Файл с подписью удален", BtnOk, 1);
    EXPECT_EQ(bg.mFromSend("send\\" + sent(1)), 1) << ui.transcript();
    EXPECT_FALSE(sfs::exists(xml));
    EXPECT_FALSE(sfs::exists(sig));
    EXPECT_TRUE(sfs::exists("work/BG/ESBG_0254_20260512_" +
                            test::utf8(u8"БГ_7701000000_20260512_101500") + ".xml"));
}

TEST_F(BgRegister, CancelMovesNothingAndAnUnknownCertificateSendsTheFileBack) {
    test::ScriptedUi ui;
    dialog.answer = 0;
    EXPECT_EQ(bg.mToSend(file, "send", date), 0);
    EXPECT_TRUE(sfs::exists("work/BG/g.xml"));
    // The default "none" comes back, so a cancelled dialog has stored no certificate serial.
    EXPECT_EQ(ini::getString(exd.INIFILE.view(), "EXD", "545CertSN", "none"), "none");

    dialog.answer = 1;
    // A serial that the one certificate in MY does not have, so the lookup fails after the
    // operator has already agreed.
    dialog.serial = "01 02 03";
    ui.on("Банковская гарантия", "Сертификат не найден", BtnOk, 1);
    EXPECT_EQ(bg.mToSend(file, "send", date), 0);
    EXPECT_TRUE(sfs::exists("work/BG/g.xml"));
    EXPECT_FALSE(sfs::exists("send/" + sent(1)));
    // The cancelled attempt showed no box; the one counted is the missing certificate.
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
}

// A guarantee its own reader refuses (here cut short) is not offered for sending: the operator is
// told why and the file stays where it is.
TEST_F(BgRegister, AGuaranteeThatDoesNotReadIsNotMoved) {
    const std::string text = test::readFile("work/BG/g.xml");
    // Half of the text leaves the root element unclosed, so the reader refuses it.
    test::writeFile("work/BG/g.xml", text.substr(0, text.size() / 2));
    test::ScriptedUi ui;
    ui.on("Банковская гарантия", "Файл БГ не прочитан: work\\BG\\g.xml", BtnOk, 1);
    dialog.shownSign = -1;
    EXPECT_EQ(bg.mToSend(file, "send", date), 0) << ui.transcript();
    EXPECT_EQ(dialog.shownSign, -1) << "the sending dialog was not opened";
    EXPECT_TRUE(sfs::exists("work/BG/g.xml"));
    EXPECT_FALSE(sfs::exists("send/" + sent(1)));
}

TEST_F(BgRegister, AllNamesOfTheDayTakenMovesNothing) {
    test::ScriptedUi ui;
    sfs::create_directories("send");
    // The number has three digits, so 999 names use up the day. Empty files are enough, as a name
    // counts as taken whatever the file holds.
    for (int n = 1; n <= 999; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, "send/ESBG_0254_20260512_%03d.xml", n);
        test::writeFile(name, "");
    }
    // An empty name is how mSendName reports that no number is free; mToSend then stops before
    // opening the dialog.
    EXPECT_EQ(bg.mSendName(date, "send"), "");
    ui.on("Банковская гарантия", "заняты", BtnOk, 1);
    EXPECT_EQ(bg.mToSend(file, "send", date), 0);
    EXPECT_EQ(dialog.shownSign, -1); // no dialog
    EXPECT_TRUE(sfs::exists("work/BG/g.xml"));
}

} // namespace
} // namespace tq::modules::guarantees
