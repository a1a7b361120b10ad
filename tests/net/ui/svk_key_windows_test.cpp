// The transport-server client's windows on real keys: the profile window adds a profile to the
// file, the file encryption window encrypts for the bank (openssl decrypts it) and wraps an ED
// file in an envelope, and the transport-file viewer decodes an envelope page by page.
#include "../svk/svk_keys_fixture.h"
#include "crypto/signatura/spki1.h"
#include "net/svk/svk_key_windows.h"
#include "net/ui/svk_encrypt_window.h"
#include "net/ui/svk_profile_window.h"
#include "net/ui/svk_transport_file_window.h"
#include "platform/clock.h"
#include "platform/codepage.h"

#include <QComboBox>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace tq::test {
namespace {

using KeyWindows = SvkKeys;

TEST_F(KeyWindows, ProfileWindowAddsAProfileWithItsKeySets) {
    svk.mLoadProfiles(0);
    SvkProfileWindow w(svk, 1, 1);
    EXPECT_EQ(w.values().ID, 6); // above the largest ID, not the count
    w.kindBox()->setCurrentIndex(1);
    w.variantBox()->setCurrentIndex(2);
    EXPECT_EQ(utf8ToCp1251(w.keyTabs()->tabText(0).toStdString()), "Простановка ЗК");
    EXPECT_EQ(utf8ToCp1251(w.keyTabs()->tabText(1).toStdString()), "Простановка КА");
    w.values().SZNAME = "Резерв & <тест>";
    w.values().K[2].FNOSECRET = 1;
    w.loadAll();
    ASSERT_TRUE(w.acceptProfile());
    ASSERT_EQ(svk.profiles().records(), 3u);
    const gSPKIProfile& p = svk.profiles()[3];
    EXPECT_EQ(p.ID, 6);
    EXPECT_EQ(p.SZNAME.view(), "Резерв & <тест>");
    EXPECT_EQ(p.SZKEYSETTYPE.view(), "KBRN");
    EXPECT_EQ(p.LVZ, 3);
    EXPECT_EQ(static_cast<uint32_t>(p.GKEYSET_ARMKBRN.FLAGINIT), 0xF000000Du);
    auto lint = run({"xmllint", "--noout", this->p("SPKI_Profiles.xml")});
    EXPECT_EQ(lint.exitCode, 0) << lint.err;

    // "KBR" takes variant 1 and its unused tabs say so.
    SvkProfileWindow kbr(svk, 2, 3);
    kbr.kindBox()->setCurrentIndex(0);
    EXPECT_EQ(kbr.variantBox()->currentIndex(), 0);
    EXPECT_FALSE(kbr.variantBox()->isEnabled());
    EXPECT_EQ(utf8ToCp1251(kbr.keyTabs()->tabText(2).toStdString()),
              "В наборе ключей \"KBR\" не используется");
    (void)kbr.grab().save(QString::fromStdString(this->p("profile.png")));
}

TEST_F(KeyWindows, EncryptWindowEncryptsForTheBankAndWrapsEdFiles) {
    ASSERT_EQ(svk.mCreate_hCtx_Crypt(3), 0);
    std::string data = "Платежные данные " + randomBytes(3000, 5);
    writeFile(dir / "data.bin", data);
    SvkEncryptWindow w(svk, svk.HCTX_CRYPT);
    w.setInput(prog("data.bin"));
    EXPECT_EQ(w.values().FENVELOPE, 0);
    EXPECT_EQ(w.values().SZOUT.view(), prog("data.enc"));
    w.values().FPKCS7 = 1;
    w.loadAll();
    w.start();
    ASSERT_TRUE(std::filesystem::exists(dir / "data.enc")) << ui.transcript();
    auto d = openssl({"cms", "-decrypt", "-engine", "gost", "-binary", "-inform", "DER", "-in",
                      p("data.enc"), "-recip", p("bank/cert.pem"), "-inkey", p("bank/key.pem"),
                      "-out", p("data.out")});
    ASSERT_EQ(d.exitCode, 0) << d.err;
    EXPECT_EQ(readFile(dir / "data.out"), data);

    // An ED file becomes an envelope named after the bank, the day and the number.
    writeFile(dir / "ed.xml", "<?xml version=\"1.0\" encoding=\"windows-1251\"?><ED101 "
                              "EDNo=\"77\" EDDate=\"2021-09-03\"/>");
    w.setInput(prog("ed.xml"));
    EXPECT_EQ(w.values().FENVELOPE, 1);
    w.start();
    ASSERT_TRUE(std::filesystem::exists(dir / "ed.ubf")) << ui.transcript();
    bool created = false;
    for (const gSVKTrace& t : w.trace())
        created = created || t.SZTEXT.view().find("Выходной файл создан") == 0;
    EXPECT_TRUE(created);
    cSVK::IncomingObject obj;
    ASSERT_EQ(svk.mObjectFromFile2Buff(prog("ed.ubf"), 3, obj), 0) << ui.transcript();
    EXPECT_EQ(obj.name, "452599900003000000077.ubf");

    // Without EDNo nothing is written and the run says why at level 11.
    writeFile(dir / "none.xml", "<ED101 EDDate=\"2021-09-03\"/>");
    w.setInput(prog("none.xml"));
    w.start();
    EXPECT_FALSE(std::filesystem::exists(dir / "none.ubf"));
    ASSERT_FALSE(w.trace().empty());
    EXPECT_EQ(w.trace()[w.trace().records()].LLEVEL, 11);

    // Without the bank's BIC the window and the envelope say in Russian what is missing.
    svk.SZBIC = "";
    ui.on("Шифрование файла",
          "БИК банка не задан в настройках СВК.||Подробности: self.szBIC не задан: "
          "cSVK.mRunEncryptDLG",
          BtnOk, 1);
    ui.on("Транспортный конверт",
          "БИК банка не задан в настройках СВК.||Подробности: self.szBIC не задан: "
          "cSVK.mCreateEnvelope_hCtx",
          BtnOk, 1);
    SvkKeyWindows* bound = SvkKeyWindows::bind(nullptr);
    EXPECT_EQ(svk.mRunEncryptDLG(svk.HCTX_CRYPT), 0);
    SvkKeyWindows::bind(bound);
    w.setInput(prog("ed.xml"));
    w.start();
}

TEST_F(KeyWindows, TransportFileViewerDecodesPageByPage) {
    GDOCINFO doc;
    doc.DOCFORMAT = "1";
    doc.DOCTYPE = "ED101";
    doc.GEDREFID_.EDDATE = dateFromYmd(2019, 5, 7);
    std::string env;
    ASSERT_EQ(
        svk.mCreateEnvelope("v.ubf", 3, "<ED101 EDNo=\"5\" EDDate=\"2019-05-07\"/>", doc, 0, env),
        0);
    writeFile(dir / "v.ubf", env);
    SvkTransportFileWindow w(svk, prog("v.ubf"), 3);
    EXPECT_GT(w.tags().records(), 10u);
    w.showPage(1);
    EXPECT_GT(w.values().LSIZE, 100);
    EXPECT_FALSE(w.values().SZKA.empty());
    EXPECT_EQ(w.values().SZENCODING.view(), "windows-1251");
    w.showPage(2);
    EXPECT_EQ(w.lastUncompressResult(), 0);
    bool root = false;
    for (const SvkTagRow& r : w.result())
        root = root || r.SZFIELD.view().find("ED101") != std::string_view::npos;
    EXPECT_TRUE(root);
    EXPECT_NE(w.cryptInfo().find("Получатели: "), std::string::npos);
    (void)w.grab().save(QString::fromStdString(p("viewer.png")));
}

} // namespace
} // namespace tq::test
