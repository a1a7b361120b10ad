// Group archives: members are filed only when their signatures hold; group files with their
// extra values; the receipt of a group; line ends.
#include "exchange/core/exd_crypto.h"
#include "exchange/core/exd_journal.h"
#include "journal_fixture.h"

#include "platform/clock.h"

using namespace tq;
using tq::test::JournalFixture;

namespace {

// Signs by a prefix: "SIG(name):" before the data.
struct PrefixCrypto : ExdCrypto {
    // Returns 0 and the signer's name when the data begins with "SIG(" and has a "):" somewhere,
    // otherwise 13 with signer left as it was.
    int mVerifyMem(std::string_view data, std::string& signer) override {
        if (data.rfind("SIG(", 0) != 0 || data.find("):") == std::string_view::npos)
            return 13;
        // The name starts at offset 4, just past "SIG(". In "SIG(a):1;2" the "):" stands at 5, so
        // 5 - 4 = 1 character is taken.
        signer = std::string(data.substr(4, data.find("):") - 4));
        return 0;
    }
    int mDelSignMem(std::string& data) override {
        // Cuts through the "):" and leaves the bare receipt. The mark has to be there, so this
        // belongs after a successful mVerifyMem.
        data.erase(0, data.find("):") + 2);
        return 0;
    }
};

struct Groups : JournalFixture {
    // Replaces the fixture's SetUp instead of calling it, so the start folder, ini file and bank
    // number are set here, and the crypto factory is registered before mInit runs.
    void SetUp() override {
        fs::setStartFolder(dir.str());
        exd->INIFILE = (dir / "TQ_EXD.ini").string();
        exd->SZBANKREGN = "1234";
        exd->registerCrypto([] { return std::make_unique<PrefixCrypto>(); });
        exd->mInit();
        ASSERT_EQ(exd->journal().mOpenFiles(), 1);
    }
    // The receipt names its sender and date on its first line: "regn;fil;yyyymmdd".
    static int readReceipt(std::string_view text, tqEsdtIdentity& who) {
        std::string t(text);
        who.regn = t.substr(0, t.find(';'));
        // The first field goes together with its semicolon, so the next find(';') ends the second
        // field. "1481;0001;20240305 ..." gives regn 1481, fil 0001 and a date read from exactly
        // eight characters.
        t.erase(0, t.find(';') + 1);
        who.fil = t.substr(0, t.find(';'));
        who.date = journalDateValue(t.substr(t.find(';') + 1, 8));
        return 0;
    }
    // Each member gets the same fixed date and time, which is what the expected DTMF below is made
    // of.
    static tqGroupMember member(std::string name, std::string data) {
        tqGroupMember m;
        m.name = std::move(name);
        m.data = std::move(data);
        m.date = dateFromYmd(2024, 3, 5);
        m.time = clockFromHms(10, 20, 30);
        return m;
    }
};

TEST_F(Groups, MembersAreFiledOnlyWhenTheirSignaturesHold) {
    int32_t gf = exd->journal().mAdd_EXDGF_Group("GTD_0001.arj", today(), "1;2;3", 8);
    ASSERT_GT(gf, 0);
    // The name is 2 + 36 + 12 characters before ".xml". The expected OKUD is the first two and the
    // last twelve of them, with the 36 filler characters left out.
    std::string name = "ON" + std::string(36, 'x') + "ABCDEFGHIJKL.xml";
    std::vector<tqGroupMember> members = {
        member(name, "SIG(Иванов):1481;0001;20240305 квитанция"),
        member("ON_forged", "1481;0001;20240305 без подписи"),
    };
    // The result counts the members filed: one of two here. A member whose signature fails is
    // skipped with a log line and does not fail the group.
    EXPECT_EQ(exd->mRegister_GroupArchive(gf, members, 7, readReceipt), 1);
    Queue<ZN_EXDSent> q;
    exd->journal().mFill_qSent_By_ID_GF(gf, q);
    ASSERT_EQ(q.records(), 1u);
    EXPECT_EQ(q[1].OKUD, "ONABCDEFGHIJKL");
    // regn and fil from the receipt's first line, written together: 1481 and 0001.
    EXPECT_EQ(q[1].RNKO, "14810001");
    EXPECT_EQ(q[1].DTMO, "20240305");
    EXPECT_EQ(q[1].DTMF, "20240305102030");
    std::string text, file;
    // The receipt is found under type 9, although 7 was passed to the registration. Its text comes
    // back without the signature prefix.
    exd->journal().mGetKVTFileFromDB_Short(q[1].ID, 9, text, file);
    EXPECT_EQ(text, "1481;0001;20240305 квитанция");
    bool logged = false;
    for (const tqLog& l : exd->logLines())
        logged |= l.SZSTR.view().find("Ошибка проверки подписи файла: ON_forged") == 0;
    EXPECT_TRUE(logged);

    // The group's extra values and its receipt.
    std::string reserve;
    // The type is part of the key: the same name under type 9 finds nothing and gives 0.
    EXPECT_EQ(exd->journal().mGet_ID_GF_szGF_Type("GTD_0001.ARJ", 8, reserve), gf);
    EXPECT_EQ(reserve, "1;2;3");
    EXPECT_EQ(exd->journal().mGet_ID_GF_szGF_Type("GTD_0001.ARJ", 9, reserve), 0);
    EXPECT_EQ(exd->journal().mUpdate_GF_Dummy(gf, "4;5"), 0);
    exd->journal().mGet_ID_GF_szGF_Type("GTD_0001.ARJ", 8, reserve);
    EXPECT_EQ(reserve, "4;5");
    // The status text is passed with trailing blanks on purpose; the last check of this test
    // expects them gone.
    exd->journal().mUpdate_EXDSent_Str(q[1].ID, "20240306", 1, "принят   ", "", "", "", "k1.xml",
                                       "");
    std::string gfName, dtmf, dtmr;
    EXPECT_EQ(exd->journal().mGetKVT_ByGF(q[1].ID, 9, gfName, dtmf, dtmr, text, file), 0);
    EXPECT_EQ(gfName, "GTD_0001.ARJ"); // group-file names are kept in capitals
    EXPECT_EQ(dtmr, "20240306");
    EXPECT_EQ(file, name);
    exd->journal().mFill_qSent_ByID(q[1].ID, q);
    EXPECT_EQ(q[1].szStr, "принят");
}

// What stops a member is said in Russian, the group's own text after "Подробности:".
TEST_F(Groups, ARefusedMemberIsSaidInRussian) {
    ui.on("Групповой архив не зарегистрирован",
          "Групповой файл не указан.||Подробности: loc:ID_GF  = 0", BtnOk, 1);
    EXPECT_EQ(exd->mRegister_GroupArchive(0, {}, 7, readReceipt), -1);
    int32_t gf = exd->journal().mAdd_EXDGF_Group("GTD_0002.arj", today(), "", 8);
    ASSERT_GT(gf, 0);
    ui.on("Групповой архив не зарегистрирован",
          "Файл ON_big группового файла " + std::to_string(gf) +
              " слишком велик для квитанции.||Подробности: Буфер слишком мал|надо 5000|есть 4048",
          BtnOk, 1);
    // The member carries no signature either, yet the answer is the size message and -2, not a
    // skipped member: the size is checked before the signature can turn it away.
    EXPECT_EQ(exd->mRegister_GroupArchive(gf, {member("ON_big", std::string(5000, 'x'))}, 7,
                                          readReceipt),
              -2);
    EXPECT_EQ(ui.boxes().size(), 2u) << ui.transcript();
}

TEST_F(Groups, WithoutACryptoProviderNothingIsFiled) {
    cEXD bare;
    bare.INIFILE = exd->INIFILE;
    bare.SZPATH = exd->SZPATH;
    bare.SZBANKREGN = "1234";
    bare.mInit();
    int32_t gf = bare.journal().mAdd_EXDGF_Short("G.arj", today(), 8);
    ASSERT_GT(gf, 0);
    // The member is signed in the form PrefixCrypto accepts, so the missing provider is what keeps
    // it out. The 0 is a count of filed members, not an error.
    EXPECT_EQ(
        bare.mRegister_GroupArchive(gf, {member("ON1", "SIG(a):1;2;20240101")}, 7, readReceipt), 0);
    Queue<ZN_EXDSent> q;
    bare.journal().mFill_qSent_By_ID_GF(gf, q);
    EXPECT_TRUE(q.empty());
}

// A group file's name by its ID; only a customs group file (type 8) gives its ten values, and
// a missing ID clears what the caller held.
TEST_F(Groups, AGroupFileGivesItsNameAndOnlyACustomsOneItsValues) {
    const std::string values = "05.03.2024|06.03.2024|10:20:30|00000001024|00000000002|";
    int32_t customs = exd->journal().mAdd_EXDGF_Group("GTD_0002.arj", today(), values, 8);
    // This file is stored with values of its own, so the empty string expected for it comes from
    // its type, not from a lack of data.
    int32_t other = exd->journal().mAdd_EXDGF("FNS_0001.arj", today(), "x|y|", 3);
    ASSERT_GT(customs, 0);
    ASSERT_GT(other, 0);
    struct {
        int32_t id;
        const char* name;
        std::string reserve;
    } cases[] = {{customs, "GTD_0002.ARJ", values}, {other, "FNS_0001.ARJ", ""}, {99999, "", ""}};
    for (const auto& c : cases) {
        // Both strings start as "old" so that a call which leaves them untouched is noticed. A
        // missing ID still returns 0, so callers must look at the name.
        std::string name = "old", reserve = "old";
        EXPECT_EQ(exd->journal().mGet_GF_FN(c.id, name, reserve), 0);
        EXPECT_EQ(name, c.name) << c.id;
        EXPECT_EQ(reserve, c.reserve) << c.id;
        name = "old";
        EXPECT_EQ(exd->journal().mGet_GF_FN_Short(c.id, name), 0);
        EXPECT_EQ(name, c.name) << c.id;
    }
}

// The text is converted in place. A line end that is already CR LF is not doubled, a last line
// without one gets it, and empty text stays empty with -1 as the result.
TEST(LineEnds, EveryLineEndsInCrLf) {
    struct {
        const char* in;
        const char* out;
        int rc;
    } cases[] = {{"a\nb", "a\r\nb\r\n", 0},
                 {"a\r\nb\n", "a\r\nb\r\n", 0},
                 {"one", "one\r\n", 0},
                 {"", "", -1}};
    for (const auto& c : cases) {
        std::string t = c.in;
        EXPECT_EQ(cEXD::mText_LF2CRLF(t), c.rc) << c.in;
        EXPECT_EQ(t, c.out) << c.in;
    }
}

} // namespace
