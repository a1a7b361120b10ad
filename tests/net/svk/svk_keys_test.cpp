// The transport-server client's keys: the profile file, contexts per profile, protection and
// authentication codes with their signer checks, and the facade's own commands.
#include "crypto/signatura/spki1.h"
#include "net/svk/isvk.h"
#include "net/svk/svk.h"
#include "platform/fs.h"
#include "svk_keys_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace tq::test {
namespace {

using Keys = SvkKeys;

TEST_F(Keys, ProfileFileRoundTripsHostileValuesAndPassesXmllint) {
    ASSERT_EQ(svk.mLoadProfiles(0), 0);
    ASSERT_EQ(svk.profiles().records(), 2u);
    gSPKIProfile& bank = svk.profiles()[1];
    EXPECT_EQ(bank.ID, 3);
    EXPECT_EQ(bank.LVZ, 3);
    EXPECT_EQ(bank.GKEYSET_CONTROL.FLAGINIT, 13);
    bank.SZNAME = "Банк \"А\" & <Б>";
    svk.mSaveProfiles();
    auto lint = run({"xmllint", "--noout", p("SPKI_Profiles.xml")});
    EXPECT_EQ(lint.exitCode, 0) << lint.err;
    ASSERT_EQ(svk.mLoadProfiles(1), 0);
    EXPECT_EQ(svk.profiles()[1].SZNAME.view(), "Банк \"А\" & <Б>");
    // Key sets come back in their own slots, whatever the order they were read in.
    EXPECT_EQ(svk.profiles()[1].GKEYSET_ARMKBRN.TYPE.view(), "ARMKBRN");
    std::string text = readFile(dir / "SPKI_Profiles.xml");
    EXPECT_LT(text.find("<KeySet_Control "), text.find("<KeySet_ARMKBRN "));
}

TEST_F(Keys, ReadingRulesOfTheProfileFile) {
    writeFile(
        dir / "SPKI_Profiles.xml",
        "<?xml version=\"1.0\" encoding=\"Windows-1251\"?>\r\n<ProFileList Version=\"1\">\r\n"
        "  <ProFile ID=\"0\" Name=\"dropped\" KeysSetType=\"KBR\" VZ=\"1\" Flag=\"0\">\r\n"
        "  </ProFile>\r\n"
        "  <ProFile ID=\"9\" Name=\"kbr\" KeysSetType=\"KBR\" VZ=\"3\" Flag=\"0\" Odd=\"x\">\r\n"
        "  </ProFile>\r\n</ProFileList>\r\n");
    ui.clear();
    ASSERT_EQ(svk.mLoadProfiles(1), 0);
    ASSERT_EQ(svk.profiles().records(), 1u);
    EXPECT_EQ(svk.profiles()[1].ID, 9);
    EXPECT_EQ(svk.profiles()[1].LVZ, 1); // a "KBR" set has only variant 1
    EXPECT_TRUE(shown("ProFile|Odd")) << ui.transcript();
}

TEST_F(Keys, NewProfileIdsNeverCollideAndTheLastDeleteRemovesTheFile) {
    svk.mLoadProfiles(0);
    // IDs 3 and 5: a new profile is 6, not "count + 1" = 3.
    gSPKIProfile rec = svk.profileForWindow(1, 1);
    EXPECT_EQ(rec.ID, 6);
    EXPECT_EQ(rec.GKEYSET_PROCESSING.FLAGINIT, 0xD);
    rec.SZNAME = "Новый";
    ASSERT_EQ(svk.applyProfile(1, 0, rec), 0);
    ASSERT_EQ(svk.applyProfile(3, 1, svk.profiles()[1]), 0); // delete ID 3
    gSPKIProfile next = svk.profileForWindow(1, 0);
    EXPECT_EQ(next.ID, 7);
    // An ID typed into the window that is taken is not given twice.
    next.ID = 5;
    ASSERT_EQ(svk.applyProfile(1, 0, next), 0);
    std::vector<int32_t> ids;
    for (const auto& p : svk.profiles())
        ids.push_back(p.ID);
    EXPECT_EQ(ids, (std::vector<int32_t>{5, 6, 7}));
    while (!svk.profiles().empty())
        ASSERT_EQ(svk.applyProfile(3, 1, svk.profiles()[1]), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "SPKI_Profiles.xml"));
    gSPKIProfile kbr;
    kbr.SZKEYSETTYPE = "KBR";
    kbr.LVZ = 3;
    EXPECT_EQ(cSVK::profileCheck(kbr), "Для набора ключей \"KBR\" вариант защиты 3 невозможен!");
}

TEST_F(Keys, ContextsBelongToOneProfileAtATime) {
    ASSERT_EQ(svk.mCreate_hCtx_Crypt(3), 0);
    int32_t crypt = svk.HCTX_CRYPT;
    ASSERT_EQ(svk.mCreate_hCtx_Crypt(3), 0);
    EXPECT_EQ(svk.HCTX_CRYPT, crypt); // reused
    ASSERT_EQ(svk.mCreate_hCtx_ZK(3), 0);
    // Another profile closes every open context before its own opens.
    ASSERT_EQ(svk.mCreate_hCtx_KA(5), 0);
    EXPECT_EQ(svk.ID_CERT_SAVE, 5);
    EXPECT_EQ(svk.HCTX_CRYPT, 0);
    EXPECT_EQ(svk.HCTX_ZK, 0);
    ui.clear();
    EXPECT_EQ(svk.mCreate_hCtx_KA(42), -1);
    EXPECT_TRUE(shown("Запись профиля с ID = 42 не найдена"));
    svk.profiles()[1].LVZ = 2;
    EXPECT_EQ(svk.mCreate_hCtx_KA(3), -1);
    EXPECT_TRUE(shown("Вариант защиты 2 не поддерживается"));
    EXPECT_EQ(svk.mGetData(29), 0);
    EXPECT_EQ(svk.ID_CERT_SAVE, 0);
    EXPECT_EQ(svk.HCTX_KA, 0);
}

TEST_F(Keys, ProtectionCodesVerifyOnlyFromASignerWithTheSigningUsage) {
    std::string code;
    // Signed and checked over the same text: trailing blanks do not count on either side.
    ASSERT_EQ(svk.mSignZK("Платеж 100.00   ", code, 3, 0), 1);
    EXPECT_FALSE(code.empty());
    EXPECT_EQ(svk.mCheckZK("Платеж 100.00", code, 3), 1);
    EXPECT_EQ(svk.mCheckZK("Платеж 100.00  ", code + "  ", 3), 1);
    EXPECT_EQ(svk.mCheckZK("Платеж 100.01", code, 3), 0);
    EXPECT_EQ(svk.mCheckZK("Платеж 100.00", "   ", 3), 0);
    // A check that cannot be made (no such key set, no profile at all) is never "not valid".
    EXPECT_EQ(svk.mCheckZK("Платеж 100.00", code, 42), -1);
    EXPECT_EQ(svk.mGetData(37, reinterpret_cast<intptr_t>("Платеж 100.00"),
                           reinterpret_cast<intptr_t>(code.c_str()), 0),
              -1);
    EXPECT_EQ(svk.mCheckKA("Платеж 100.00", code, 3), 1) << ui.transcript();

    // The stranger's certificate is trusted by the bank's store but is not made for signing
    // codes: its code is refused.
    std::string foreign;
    ASSERT_EQ(svk.mSignZK("Платеж 100.00", foreign, 5, 0), 1);
    EXPECT_EQ(svk.mCheckZK("Платеж 100.00", foreign, 3), 0);
    ui.clear();
    EXPECT_EQ(svk.mCheckKA("Платеж 100.00", foreign, 3), 0);
    EXPECT_FALSE(ui.boxes().empty());
    // Nothing is put on the clipboard by a failed check.
    EXPECT_TRUE(ui.clipboard().empty());

    // The same through the facade's numbers (38 with a capacity, 37, 40).
    std::vector<char> buf(8192);
    ASSERT_EQ(svk.mGetData(38, reinterpret_cast<intptr_t>("Текст"),
                           reinterpret_cast<intptr_t>(buf.data()), 3, 0),
              1);
    EXPECT_EQ(svk.mGetData(37, reinterpret_cast<intptr_t>("Текст"),
                           reinterpret_cast<intptr_t>(buf.data()), 3),
              1);
    std::vector<char> tiny(16);
    EXPECT_EQ(svk.mGetData(38, reinterpret_cast<intptr_t>("Текст"),
                           reinterpret_cast<intptr_t>(tiny.data()), 3, 0, 16),
              0);
    EXPECT_EQ(svk.mGetData(38, 0, reinterpret_cast<intptr_t>(buf.data()), 3), 0);
}

TEST_F(Keys, SignedInformationNamesTheSignerAndItsRole) {
    std::string code;
    ASSERT_EQ(svk.mSignZK("Текст", code, 3, 0), 1);
    GSIGNED_INFO info;
    ASSERT_EQ(svk.mGetData(41, reinterpret_cast<intptr_t>(code.c_str()), 3,
                           reinterpret_cast<intptr_t>(&info)),
              0);
    EXPECT_EQ(info.SIGNED_INFO_RESULT_SIGN_NUM, 1);
    EXPECT_EQ(info.GCERTDATA_.GSUBJECT_SZCOMMONNAME.view(), "Bank");
    // The bank's usages end with recipient OIDs: the last one that matches names the role.
    EXPECT_EQ(info.GCERTDATA_.SZDESC.view(), "Получатель");
    EXPECT_GT(info.SIGNED_INFO_RESULT_TIME, 0);
    EXPECT_FALSE(info.GCERTDATA_.GCERTENCODED.empty());
}

TEST_F(Keys, CertificateListingMarksRolesAndTheWorkingCertificate) {
    Queue<QSPKI_CERTLIST> list;
    int32_t ctx = 0;
    svk.mOpenCtxByPath(list, ctx, 13, prog("bank/store/local.gdbm"), prog("bank/local.pse"));
    ASSERT_NE(ctx, 0);
    ASSERT_EQ(list.records(), 2u);
    for (const auto& c : list) {
        if (c.GSUBJECT_SZCOMMONNAME.view() == "Bank") {
            EXPECT_EQ(c.FWORKING, 1);
            EXPECT_EQ(c.LICON, 3);
        } else {
            EXPECT_EQ(c.SZDESC.view(), "Получатель");
            EXPECT_EQ(c.LICON, 2);
        }
    }
    svk.PCSPKI1->mVCERT_Uninitialize(ctx);

    Queue<QSPKI_MYCERT> mine;
    ui.clear();
    ASSERT_EQ(svk.mGetData(7, reinterpret_cast<intptr_t>(&mine), 1, 0), 0);
    ASSERT_EQ(mine.records(), 1u); // profile 3 only: profile 5 is not loaded at start
    EXPECT_EQ(mine[1].ID, 3);
    EXPECT_EQ(mine[1].FCREATEKA, 1);
    EXPECT_FALSE(mine[1].SZENCODING_SERIAL.empty());
    // A list that holds entries is left alone without the reload flag.
    svk.profiles()[1].SZNAME = "changed";
    svk.mGetData(7, reinterpret_cast<intptr_t>(&mine), 0, 0);
    EXPECT_EQ(mine[1].SZNAME.view(), "Bank");
}

TEST_F(Keys, ExpiryCheckCountsKeysEndingWithinAMonth) {
    svk.mLoadProfiles(0);
    // The certificates run 30 days: within the warning month.
    ASSERT_EQ(svk.mGetData(28), 0);
    EXPECT_EQ(svk.profiles()[1].SZERROR.view().substr(0, 38),
              "Истекает срок секретных ключей. Кол-во");
    EXPECT_EQ(svk.profiles()[1].LSTYLEERR, 1);
    // Profile 5 is active but not checked at start: no warning.
    EXPECT_TRUE(svk.profiles()[2].SZERROR.empty());
}

TEST_F(Keys, FacadeCommands) {
    cISVK isvk;
    isvk.INIFILE = prog("zn_UFEBC.ini");
    // The first command creates the client.
    EXPECT_EQ(isvk.mGetData(20, 1), 0);
    ASSERT_TRUE(isvk.PTR);
    EXPECT_EQ(isvk.mGetData(20, 0), 1);
    EXPECT_EQ(isvk.mGetData(21), 0);
    EXPECT_EQ(isvk.mGetData(88), 0);
    EXPECT_EQ(isvk.mGetData(39, 3), 3);
    EXPECT_EQ(isvk.mGetData(39, 77), 0);
    char guid[33] = {};
    EXPECT_EQ(isvk.mGetData(26, reinterpret_cast<intptr_t>(guid)), 0);
    EXPECT_EQ(std::strlen(guid), 32u);
    EXPECT_EQ(std::strspn(guid, "0123456789ABCDEF"), 32u);
    EXPECT_EQ(isvk.mGetData(3, 9), -1);
    EXPECT_EQ(isvk.mGetData(5, 9), -1);
    intptr_t list = 0;
    EXPECT_EQ(isvk.mGetData(1, reinterpret_cast<intptr_t>(&list)), 0);
    ASSERT_NE(list, 0);
    EXPECT_EQ(reinterpret_cast<Queue<gSPKIProfile>*>(list)->records(), 2u);
    // Command 8 gives the user name's address, never the password's.
    intptr_t user = 1, pass = 1;
    isvk.mGetData(8, reinterpret_cast<intptr_t>(&user), reinterpret_cast<intptr_t>(&pass));
    EXPECT_EQ(user, reinterpret_cast<intptr_t>(isvk.PTR->SZHTTP_USER.data()));
    EXPECT_EQ(pass, 0);
    isvk.mKill();
    EXPECT_FALSE(isvk.PTR);
    EXPECT_EQ(isvk.mGetData(21), 0); // a new client
    EXPECT_TRUE(isvk.PTR);
}

TEST_F(Keys, OldDbfProfilesAreConvertedOnce) {
    // A dBase III table as the older version kept it, written byte by byte.
    const char* script = R"(# -*- coding: cp1251 -*-
import struct, sys
fields = [("ID", "N", 5), ("szName", "C", 40), ("szPSE", "C", 60), ("szGDBM", "C", 60),
          ("szLDAP", "C", 20), ("FlagINIT", "N", 10), ("szDiskA", "C", 10), ("lFlag", "N", 5),
          ("szDummy1", "C", 10), ("szDummy2", "C", 10), ("szDummy3", "C", 10),
          ("szDummy4", "C", 10)]
rows = [(4, "Старый профиль".encode("cp1251"), b"C:\\keys\\local.pse", b"C:\\keys\\local.gdbm",
         b"", 5, b"A:", 3, b"", b"", b"", b"")]
size = 1 + sum(f[2] for f in fields)
out = bytearray(struct.pack("<BBBBIHH20x", 3, 124, 1, 1, len(rows), 32 + 32 * len(fields) + 1, size))
for name, kind, width in fields:
    out += struct.pack("<11sc4xBB14x", name.encode(), kind.encode(), width, 0)
out += b"\r"
for row in rows:
    out += b" "
    for (name, kind, width), v in zip(fields, row):
        out += (str(v).encode().rjust(width) if kind == "N" else v.ljust(width))
out += b"\x1a"
open(sys.argv[1], "wb").write(out)
)";
    writeFile(dir / "make_dbf.py", script);
    auto py = run({"/usr/bin/python3", p("make_dbf.py"), p("SPKI_Profiles.dbf")});
    ASSERT_EQ(py.exitCode, 0) << py.err;
    std::filesystem::remove(dir / "SPKI_Profiles.xml");
    ASSERT_EQ(svk.mLoadProfiles(1), 0);
    ASSERT_EQ(svk.profiles().records(), 1u) << readFile(dir / "SPKI_Profiles.xml");
    const gSPKIProfile& p = svk.profiles()[1];
    EXPECT_EQ(p.ID, 4);
    EXPECT_EQ(p.SZNAME.view(), "Старый профиль");
    EXPECT_EQ(p.SZKEYSETTYPE.view(), "KBR");
    EXPECT_EQ(p.LVZ, 1);
    EXPECT_EQ(p.LFLAG, 3);
    EXPECT_EQ(p.GKEYSET_PROCESSING.TYPE.view(), "Processing");
    EXPECT_EQ(p.GKEYSET_PROCESSING.SZPSE.view(), "C:\\keys\\local.pse");
    EXPECT_EQ(p.GKEYSET_PROCESSING.FLAGINIT, 5);
    EXPECT_TRUE(p.GKEYSET_CONTROL.TYPE.empty());
    auto lint = run({"xmllint", "--noout", this->p("SPKI_Profiles.xml")});
    EXPECT_EQ(lint.exitCode, 0) << lint.err;
}

} // namespace
} // namespace tq::test
