// The classifiers of the tax service's file names: the keys that bind receipts and notices to
// the bank's sent files, and the names refused.
#include "regulators/tax/fns_names.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace tq {
namespace {

using namespace modules::tax;

// One row per name shape. A row fixes the return code and the fields together, because a refusal
// can still leave some fields filled: IZVTUB_PB1_... returns kNameNoKey with an empty key, yet
// keeps its type IZVTUB and LTYPE 3.
TEST(FnsNames, Keys440) {
    struct Case {
        const char* name;
        int rc;
        // The key is a two-character prefix, the type with its digit, the four digits before the
        // date, and the number. RPO11234567_770120190131_000001 gives "__" + "RPO1" + "7701" +
        // "000001". A reply changes the prefix and keeps the rest, as in "1_" for PB1, "3_" for
        // PB2 and "12" for KWTFCB_PB1. A second part, BOS2, also adds a "2" at the end.
        const char* okud;
        const char* type0;
        // Only the last extension is cut off. From "000001.xml.vrb" the extension is "vrb", while
        // ".xml" stays in the number and so in the key as well.
        const char* ext;
        // Always the full yyyymmdd form here, though the key of an archive notice holds it without
        // the century: 20190131 and 00001 become "_1IZV" + "190131" + "00001".
        const char* date;
        const char* nnn;
        int ltype;
    } cases[] = {
        {"AFN_MIFNS00_1234567_20190131_00001.arj", 0, "__AFNI00001", "AFN", "arj", "20190131",
         "00001", 0},
        {"AFN_1234567_MIFNS00_20190131_00001", 0, "__AFNO00001", "AFN", "", "20190131", "00001", 0},
        {"AFN_1234567_ABC_20190131_00001", kNameNoMifns, "__AFN00001", "AFN", "", "20190131",
         "00001", 0},
        {"IZVTUB_AFN_1234567_MIFNS00_20190131_00001.xml", 0, "_1IZV19013100001", "IZVTUB", "xml",
         "20190131", "00001", 3},
        {"IZVTUB_PB1_1234567_MIFNS00_20190131_00001", kNameNoKey, "", "IZVTUB", "", "", "", 3},
        {"RPO11234567_770120190131_000001.xml.vrb", 0, "__RPO17701000001.xml", "RPO", "vrb",
         "20190131", "000001.xml", 4},
        {"PB1_RPO11234567_770120190131_000001", 0, "1_RPO17701000001", "PB1", "", "20190131",
         "000001", 3},
        {"PB2_RPO11234567_770120190131_000001", 0, "3_RPO17701000001", "PB2", "", "20190131",
         "000001", 3},
        {"KWTFCB_PB1_RPO11234567_770120190131_000001.xml", 0, "12RPO17701000001", "KWTFCB",
         "xml", "20190131", "000001", 3},
        {"BUV01234567_20190131_000001.xml", 0, "__BUV0000001", "BUV", "xml", "20190131",
         "000001", 2},
        {"BOS10001_ZSO11234567_770120190131_000002_20190201_0001.xml", 0,
         "2_ZSO17701000002", "BOS", "xml", "20190131", "000002", 4},
        {"BOS20001_ZSO11234567_770120190131_000002_20190201_0001.xml", 0,
         "2_ZSO177010000022", "BOS", "xml", "20190131", "000002", 4},
        {"BZ1_BOS10001_ZSO11234567_770120190131_000002_20190201_0001.xml", 0,
         "8_ZSO17701000002", "BOS", "xml", "20190131", "000002", 3},
        {"QQQ_1", kNameNoKey, "", "", "", "", "", 0},
        {"", kNameEmpty, "", "", "", "", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new structure for each row, so a field that the parser leaves alone cannot pass with
        // the value of the row before.
        G440P_FT g;
        EXPECT_EQ(mParseFileName440(c.name, 1, g), c.rc);
        EXPECT_EQ(g.SZOKUD.str(), c.okud);
        EXPECT_EQ(g.SZTYPE[0].str(), c.type0);
        EXPECT_EQ(g.SZEXT.str(), c.ext);
        EXPECT_EQ(g.SZDATE.str(), c.date);
        EXPECT_EQ(g.SZNNN.str(), c.nnn);
        EXPECT_EQ(g.LTYPE, c.ltype);
    }
}

// The direction follows from the place of the MIFNS part: first after AFN it is "I", second it is
// "O". The other part is then the bank's code, here 1234567.
TEST(FnsNames, ArchiveAndNoticeFields) {
    G440P_FT a;
    ASSERT_EQ(mParseFileName440("AFN_MIFNS00_1234567_20190131_00001.arj", 1, a), 0);
    EXPECT_EQ(a.SZDIRECTION.str(), "I");
    EXPECT_EQ(a.SZCODEBANK.str(), "1234567");
    // The leading blank belongs to the text. It is also why the notice's description below has two
    // blanks between "на" and "Арх.файл".
    EXPECT_EQ(a.SZDESCR.str(), " Арх.файл");
    EXPECT_EQ(a.SZFN.str(), "AFN_MIFNS00_1234567_20190131_00001");
    EXPECT_NE(a.LDATE, 0);

    G440P_FT n;
    ASSERT_EQ(mParseFileName440("IZVTUB_AFN_1234567_MIFNS00_20190131_00001", 1, n), 0);
    EXPECT_EQ(n.SZTYPE[1].str(), "AFN");
    EXPECT_EQ(n.SZDIRECTION.str(), "O");
    EXPECT_EQ(n.SZDESCR.str(), "Извещение на  Арх.файл");
    // The name being answered is the notice's own name without its "IZVTUB_" prefix, so it can be
    // compared directly with the name of the sent archive.
    EXPECT_EQ(n.SZREPLYON.str(), "AFN_1234567_MIFNS00_20190131_00001");

    // A receipt's key with its second character put back equals the key of the file it answers.
    G440P_FT pb, kwt;
    mParseFileName440("PB1_RPO11234567_770120190131_000001.xml", 1, pb);
    mParseFileName440("KWTFCB_PB1_RPO11234567_770120190131_000001.xml", 1, kwt);
    std::string back = kwt.SZOKUD.str();
    // "12RPO17701000001" becomes "1_RPO17701000001", which is the key of the PB1. The first
    // character has to stay, since it tells which reply the receipt answers.
    back[1] = '_';
    EXPECT_EQ(back, pb.SZOKUD.str());
    // Both prefix characters are replaced by "__", which leads from any reply to the key of the
    // original request. In the next line the trailing "-x" is dropped while the part digit "2" is
    // kept.
    EXPECT_EQ(mGetRequestOKUD440(pb.SZOKUD.view()), "__RPO17701000001");
    EXPECT_EQ(mGetRequestOKUD440("2_ZSO177010000022-x"), "__ZSO177010000022");
}

// The second argument of the parser decides whether a refusal is shown: 0 shows a box, 1 stays
// silent. The return code is the same either way, as the two calls with QQQ1_1_1 demonstrate.
TEST(FnsNames, MessagesOnlyWhenAsked) {
    test::ScriptedUi ui;
    ui.on("", "Непонятный (отправитель-получатель) |AFN|AFN_1234567_ABC", BtnOk, 1);
    ui.on("", "Извещение пришло не архивный файл IZVTUB_X_1", BtnOk, 1);
    ui.on("440П", "Нераспознано QQQ в QQQ1_1_1", BtnOk, 1);
    G440P_FT g;
    EXPECT_EQ(mParseFileName440("AFN_1234567_ABC_20190131_00001", 0, g), kNameNoMifns);
    EXPECT_EQ(mParseFileName440("IZVTUB_X_1", 0, g), kNameNoKey);
    EXPECT_EQ(mParseFileName440("QQQ1_1_1", 0, g), kNameNoKey);
    EXPECT_EQ(mParseFileName440("QQQ1_1_1", 1, g), kNameNoKey);
    // Three calls with 0 gave one box each, and the fourth call, with 1, added none.
    EXPECT_EQ(ui.boxes().size(), 3u);
}

TEST(FnsNames, Keys365) {
    struct Case {
        const char* name;
        // Chooses the prefix of a PB2 key: "2_" when false, "3_" when true. With false a PB2
        // starts with the same "2_" as a BOS1 reply.
        bool prefix3;
        int rc;
        // The 365-P keys shorten the type: RPO1 becomes "P1", ZNO1 becomes "Z1" and BV101 becomes
        // "V101". Then come the four digits before the date and the number, so "__P1" + "7701" +
        // "000001".
        const char* okud;
        const char* descr;
    } cases[] = {
        {"AFN_MIFNS00_1234567_20190131_00001.arj", false, 0, "__AFNI00001", " Арх.файл"},
        {"RPO11234567_770120190131_000001.txt", false, 0, "__P17701000001",
         "-Приостановление"},
        {"PB2_RPO11234567_770120190131_000001.txt", false, 0, "2_P17701000001",
         "Отказ в исполнении-Приостановление"},
        {"PB2_RPO11234567_770120190131_000001.txt", true, 0, "3_P17701000001",
         "Отказ в исполнении-Приостановление"},
        {"BV101234567_770120190131_000001.txt", false, 0, "__V1017701000001", "-Выписка"},
        {"BOS1_ZNO11234567_770120190131_000003.txt", false, 0, "2_Z17701000003",
         "-Сведения об остатках-Запрос налогового органа"},
        {"KWTFCT_RPO11234567_770120190131_000001.txt", false, kNameNoKey, "", ""},
        {"A_B", false, kNameNoKey, "", ""},
    };
    test::ScriptedUi ui;
    ui.allowAll();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        G365P_FT g;
        EXPECT_EQ(mParseFileName365(c.name, 1, g, c.prefix3), c.rc);
        EXPECT_EQ(g.SZOKUD.str(), c.okud);
        EXPECT_EQ(g.SZDESCR.str(), c.descr);
    }
    // Since allowAll accepts any box, this check is what proves that the refused rows above were
    // silent.
    EXPECT_TRUE(ui.boxes().empty());
    G365P_FT g;
    mParseFileName365("KWTFCT_RPO11234567_770120190131_000001.txt", 0, g);
    ASSERT_EQ(ui.boxes().size(), 2u);
    EXPECT_NE(ui.boxes()[0].text.find("Эта квитанция не для банка "), std::string::npos);
    EXPECT_NE(ui.boxes()[1].text.find("Нераспознан  "), std::string::npos);
    EXPECT_EQ(mGetRequestOKUD365("2_Z17701000003ABC"), "__Z17701000003");
}

TEST(FnsNames, NamesUsedInPaths) {
    for (const char* good : {"RPO11234567_770120190131_000001.xml",
                             "AFN_MIFNS00_1234567_20190131_00001.arj",
                             "PB1_RPO11234567_770120190131_000001.txt"})
        EXPECT_TRUE(isTaxFileName(good)) << good;
    for (const char* bad : {"..\\x.xml", "A~y4~.xml", "../RPO11234567_770120190131_000001.xml",
                            "C:RPO11234567_770120190131_000001.xml",
                            "RPO11234567_770120190131_0\x01.xml", "readme.txt", ""})
        EXPECT_FALSE(isTaxFileName(bad)) << bad;
}

// Each valid name beside its hostile twins: a separator, a control character, a character no
// folder holds, an impossible day or month, a name longer than the disk allows. The valid one
// gets its key, the twins get none under either classifier.
TEST(FnsNames, NamesNoFormatHasGetNoKey) {
    // k440 names the classifier that must give the key. The twins of each name are then put to
    // both classifiers, whichever one the valid name belongs to.
    struct Case {
        const char* name;
        bool k440;
    } valid[] = {
        {"RPO11234567_770120190131_000001.xml", true},
        {"AFN_MIFNS00_1234567_20190131_00001.arj", true},
        {"BUV01234567_20190131_000001.xml", true},
        {"BOS10001_ZSO11234567_770120190131_000002_20190201_0001.xml", true},
        {"PB1_RPO11234567_770120190131_000001.txt", false},
        {"BV101234567_770120190131_000001.txt", false},
    };
    auto twins = [](std::string n) {
        std::vector<std::string> out;
        for (const char* bad : {"/", "\t", "\n", "<", "|", "\"", ":", "\\"}) {
            std::string t = n;
            // Position 3 falls right after the three-letter type in most rows, so RPO11234567
            // turns into "RPO/11234567". The rest of the name stays valid, which leaves the added
            // character as the sole reason for a refusal.
            t.insert(3, bad);
            out.push_back(t);
        }
        for (const char* date : {"20190231", "20191331", "20190001", "20190100"}) {
            std::string t = n;
            // Every name in the table must contain 20190131. Otherwise find gives npos and replace
            // throws std::out_of_range. The second date of the BOS1 name, 20190201, is left as it
            // is.
            const std::size_t at = t.find("20190131");
            t.replace(at, 8, date);
            out.push_back(t);
        }
        std::string longName = n;
        // The zeros go in after the last underscore, so the final number is still made of digits
        // and nothing but its length is wrong.
        longName.insert(longName.rfind('_') + 1, std::string(300, '0'));
        out.push_back(longName);
        return out;
    };
    test::ScriptedUi ui;
    ui.allowAll();
    for (const Case& c : valid) {
        SCOPED_TRACE(c.name);
        G440P_FT g;
        G365P_FT h;
        // The comma expression parses first and then reads the key, and only the branch chosen by
        // k440 runs.
        EXPECT_FALSE((c.k440 ? (mParseFileName440(c.name, 1, g), g.SZOKUD.str())
                             : (mParseFileName365(c.name, 1, h), h.SZOKUD.str()))
                         .empty());
        EXPECT_TRUE(isTaxFileName(c.name));
        for (const std::string& bad : twins(c.name)) {
            SCOPED_TRACE(bad);
            EXPECT_EQ(mParseFileName440(bad, 1, g), kNameNoKey);
            // For a 440-P name g still holds the valid key when the first twin is parsed, so an
            // empty key here also proves that a refusal clears the old one.
            EXPECT_EQ(g.SZOKUD.str(), "");
            EXPECT_EQ(mParseFileName365(bad, 1, h), kNameNoKey);
            EXPECT_EQ(h.SZOKUD.str(), "");
            EXPECT_EQ(mGetFileOKUD(bad), "");
            EXPECT_EQ(mGetIDFromFileName(bad), "");
            EXPECT_FALSE(isTaxFileName(bad));
        }
    }
    // And through the tool the intakes' callers use: no key, a failed run.
    auto r = test::tqtool({"fns-name", "RPO11234567_770120190231_000001.xml"});
    // 31 February fails and 31 January passes with an otherwise identical name, so the date alone
    // decides the exit code.
    EXPECT_NE(r.exitCode, 0) << r.out;
    r = test::tqtool({"fns-name", "RPO11234567_770120190131_000001.xml"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
}

} // namespace
} // namespace tq
