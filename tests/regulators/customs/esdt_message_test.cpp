// The customs declaration message and the bank's receipt on it: what the reader takes, the
// receipt as xmllint reads it, and the receipt read back.
#include "exchange/core/exd.h"
#include "exchange/engine/engine_fixture.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fixed_clock.h"
#include "regulators/customs/declarations/esdt_message.h"
#include "regulators/customs/declarations/gtd_windows.h"
#include "support/hostile_xml.h"

namespace tq {
namespace {

struct EsdtMessage : test::EngineFixture {
    std::string xmllint(const std::string& text, const std::string& xpath) {
        const auto file = dir / ("m" + std::to_string(++count) + ".xml");
        test::writeFile(file, text);
        test::RunResult r = test::run({"xmllint", "--xpath", xpath, file.string()});
        EXPECT_EQ(r.exitCode, 0) << r.out;
        while (!r.out.empty() && (r.out.back() == '\n' || r.out.back() == '\r'))
            r.out.pop_back();
        return r.out;
    }
    int count = 0;
};

std::string message(const std::string& children) {
    return "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<ESDT_BNK>" + children +
           "</ESDT_BNK>";
}

// Children in any order, a deeper one not taken, the organisation's entities decoded (no other
// value's), values cut to their fields.
TEST_F(EsdtMessage, ReaderTakesTheRootsChildren) {
    GFTS_GTD_DT a, b;
    mFTS_ReadESDT_BNK(*exd,
                      message("<N_ESDT>7</N_ESDT><ND>1&quot;2</ND><D_ESDT>05/03/2019</D_ESDT>"), a);
    mFTS_ReadESDT_BNK(*exd,
                      message("<D_ESDT>05/03/2019</D_ESDT><ND>1&quot;2</ND><N_ESDT>7</N_ESDT>"), b);
    EXPECT_EQ(a.N_ESDT.str(), b.N_ESDT.str());
    EXPECT_EQ(a.ND.str(), "1&quot;2");
    EXPECT_EQ(a.LDATE, dateFromYmd(2019, 3, 5));
    EXPECT_EQ(b.LDATE, dateFromYmd(2019, 3, 5));

    GFTS_GTD_DT g;
    EXPECT_EQ(
        mFTS_ReadESDT_BNK(*exd,
                          message("<N_ESDT>2</N_ESDT><X><N_PC>deep</N_PC></X>"
                                  "<G092>ООО &quot;Ромашка&quot; &#38; К</G092>"
                                  "<DEL_ND>1</DEL_ND><D_ESDT> </D_ESDT><TIME_ESDT></TIME_ESDT>"
                                  "<GD0>" +
                                  std::string(254, 'x') + "</GD0>"),
                          g),
        0);
    EXPECT_EQ(g.N_ESDT.str(), "2");
    EXPECT_EQ(g.N_PC.str(), "");
    EXPECT_EQ(g.G092.str(), "ООО \"Ромашка\" & К");
    EXPECT_EQ(g.DEL_ND.str(), "1");
    EXPECT_EQ(g.GD0.str(), std::string(254, 'x'));
    EXPECT_EQ(g.LDATE, 0);
    EXPECT_EQ(g.LTIME, 0);
    // A value longer than its field is refused, never cut.
    for (const std::string& longer : {std::string("<DEL_ND>12</DEL_ND>"),
                                      "<GD0>" + std::string(255, 'x') + "</GD0>"}) {
        GFTS_GTD_DT cut;
        EXPECT_EQ(mFTS_ReadESDT_BNK(*exd, message("<N_ESDT>2</N_ESDT>" + longer), cut), -1)
            << longer;
        EXPECT_NE(cut.SZBUFF_KVT.str().find("<REZ_ESDT>1</REZ_ESDT>"), std::string::npos);
    }

    // No root: nothing is read, the receipt is still built (and refuses).
    GFTS_GTD_DT none;
    EXPECT_EQ(mFTS_ReadESDT_BNK(*exd, "<OTHER><N_ESDT>5</N_ESDT></OTHER>", none), -1);
    EXPECT_EQ(none.N_ESDT.str(), "");
    EXPECT_NE(none.SZBUFF_KVT.str().find("<SIZE_ESDT>33</SIZE_ESDT>"), std::string::npos);
    EXPECT_NE(none.SZBUFF_KVT.str().find("<REZ_ESDT>1</REZ_ESDT>"), std::string::npos);
}

// The bank answers "accepted" (0) only for a declaration it read whole: a cut message, one
// holding a NUL, one dated on no day or timed at no time, one giving a value twice, one nested
// deeper than any reading follows and one without its root are answered "1". Every receipt is
// well-formed XML for xmllint, and names the message it answers.
TEST_F(EsdtMessage, OnlyAWholeDeclarationIsAccepted) {
    if (!test::haveProgram("xmllint"))
        GTEST_SKIP() << "xmllint missing";
    const std::string children = "<N_ESDT>17</N_ESDT><D_ESDT>05/03/2019</D_ESDT>"
                                 "<TIME_ESDT>10:05:00</TIME_ESDT><NFILE_ESDT>DT_0001.xml"
                                 "</NFILE_ESDT><ND>10702010/050319/0001</ND>";
    const std::string whole = message(children);
    std::string deep;
    for (int i = 0; i < 200000; ++i)
        deep += "<X>";
    for (int i = 0; i < 200000; ++i)
        deep += "</X>";
    struct Case {
        const char* what;
        std::string text;
        const char* rez;
    } cases[] = {
        {"whole", whole, "0"},
        {"cut inside a value", whole.substr(0, whole.find("10702010") + 4), "1"},
        {"cut inside an end tag", whole.substr(0, whole.find("</ND>") + 3), "1"},
        {"cut before the root's end", whole.substr(0, whole.size() - 11), "1"},
        {"a NUL in a value", message(children + "<GD0>a" + std::string(1, '\0') + "b</GD0>"), "1"},
        {"a day February has not",
         message("<N_ESDT>17</N_ESDT><D_ESDT>30/02/2019</D_ESDT><NFILE_ESDT>DT_0001.xml"
                 "</NFILE_ESDT>"),
         "1"},
        {"a time no day has",
         message("<N_ESDT>17</N_ESDT><TIME_ESDT>25:61:00</TIME_ESDT><NFILE_ESDT>DT_0001.xml"
                 "</NFILE_ESDT>"),
         "1"},
        {"a value twice", message(children + "<ND>10702010/050319/0002</ND>"), "1"},
        {"a date of three numbers split by letters",
         message("<N_ESDT>17</N_ESDT><D_ESDT>1x2x2019</D_ESDT><NFILE_ESDT>DT_0001.xml"
                 "</NFILE_ESDT>"),
         "1"},
        {"a date without its leading zeros",
         message("<N_ESDT>17</N_ESDT><D_ESDT>5/3/2019</D_ESDT><NFILE_ESDT>DT_0001.xml"
                 "</NFILE_ESDT>"),
         "1"},
        {"a time split by dashes",
         message("<N_ESDT>17</N_ESDT><TIME_ESDT>10-05-00</TIME_ESDT><NFILE_ESDT>DT_0001.xml"
                 "</NFILE_ESDT>"),
         "1"},
        {"a name longer than its field", message(children + "<G092>" + std::string(64, 'N') + "</G092>"),
         "1"},
        {"nested 200,000 deep", message(children + deep), "1"},
        {"no root", "<?xml version=\"1.0\"?><OTHER>" + children + "</OTHER>", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GFTS_GTD_DT g;
        EXPECT_EQ(mFTS_ReadESDT_BNK(*exd, c.text, g), std::string(c.rez) == "0" ? 0 : -1);
        const std::string kvit = g.SZBUFF_KVT.str();
        EXPECT_EQ(xmllint(kvit, "string(/KVIT_ESDT_BNK/REZ_ESDT)"), c.rez);
        EXPECT_EQ(xmllint(kvit, "string(/KVIT_ESDT_BNK/SIZE_ESDT)"), std::to_string(c.text.size()));
        // Even asked to accept, a damaged message is not.
        GFTS_GTD_DT asked;
        mFTS_ReadESDT_BNK(*exd, c.text, asked, EsdtVerdict::Accepted);
        EXPECT_EQ(xmllint(asked.SZBUFF_KVT.str(), "string(/KVIT_ESDT_BNK/REZ_ESDT)"), c.rez);
    }
    // The refusal names the message it answers when the message named itself.
    GFTS_GTD_DT twice;
    mFTS_ReadESDT_BNK(*exd, message(children + "<N_ESDT>18</N_ESDT>"), twice);
    EXPECT_EQ(xmllint(twice.SZBUFF_KVT.str(), "string(/KVIT_ESDT_BNK/NFILE_ESDT)"), "DT_0001.xml");
    EXPECT_EQ(twice.N_ESDT.str(), "17");
    EXPECT_EQ(twice.SZFN_KVT.str(), "FT_0001.xml");
    // The tool shows the refusal and fails.
    const auto file = dir / "DT_cut.xml";
    test::writeFile(file, whole.substr(0, whole.size() - 11));
    test::RunResult r = test::tqtool({"esdt-read", file.string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("<REZ_ESDT>1</REZ_ESDT>"), std::string::npos) << r.out;
}

// A declaration is read whole or not at all: each damaged form of a valid one, and one with a
// value twice, is refused and answered "1", never "accepted"; esdt-read fails on it.
TEST_F(EsdtMessage, DamagedDeclarationsAreRefusedWhole) {
    const std::string valid =
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<ESDT_BNK Версия=\"1\">"
        "<N_ESDT>7</N_ESDT><D_ESDT>05/03/2019</D_ESDT><NFILE_ESDT>E0001.xml</NFILE_ESDT>"
        "<RCP_ESDT_REGN_B>1234</RCP_ESDT_REGN_B></ESDT_BNK>";
    GFTS_GTD_DT g;
    ASSERT_EQ(mFTS_ReadESDT_BNK(*exd, valid, g), 0);
    ASSERT_FALSE(g.SZFN_KVT.empty());
    auto cases = test::hostileVariants(valid);
    cases.push_back({"number twice", message("<N_ESDT>1</N_ESDT><N_ESDT>2</N_ESDT>")});
    cases.push_back({"2,000 deep", message([] {
        std::string t;
        for (int i = 0; i < 2000; ++i)
            t += "<X>";
        return t;
    }())});
    for (const test::HostileCase& c : cases) {
        GFTS_GTD_DT bad;
        EXPECT_EQ(mFTS_ReadESDT_BNK(*exd, c.text, bad), -1) << c.name;
        EXPECT_NE(bad.SZBUFF_KVT.str().find("<REZ_ESDT>1</REZ_ESDT>"), std::string::npos)
            << c.name;
        test::writeFile(dir / "bad.xml", c.text);
        const auto r = test::tqtool({"esdt-read", (dir / "bad.xml").string()});
        EXPECT_EQ(r.exitCode, 1) << c.name;
        EXPECT_EQ(r.out.find("<REZ_ESDT>0</REZ_ESDT>"), std::string::npos) << c.name << r.out;
    }
    GKVIT_ESDT_BNK k;
    EXPECT_EQ(mFTS_ReadKVIT_ESDT_BNK("<?xml version=\"1.0\"?><KVIT_ESDT_BNK><REZ_ESDT>0"
                                     "</REZ_ESDT><REZ_ESDT>1</REZ_ESDT></KVIT_ESDT_BNK>",
                                     k),
              -1);
    EXPECT_TRUE(k.REZ_ESDT.empty());
}

// Mutations of a valid declaration: the reader never takes one that is not well-formed XML.
TEST_F(EsdtMessage, MutatedDeclarationsAreNeverTakenWhenNotWellFormed) {
    ui.allowAll();
    const std::string valid =
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<ESDT_BNK Версия=\"1\">"
        "<N_ESDT>7</N_ESDT><D_ESDT>05/03/2019</D_ESDT><NFILE_ESDT>E0001.xml</NFILE_ESDT>"
        "<G092>ООО &quot;Ромашка&quot;</G092></ESDT_BNK>";
    const test::FuzzFigures f = test::fuzzXml(valid, 3000, 126, [&](const std::string& t) {
        GFTS_GTD_DT g;
        return mFTS_ReadESDT_BNK(*exd, t, g) == 0;
    });
    EXPECT_EQ(f.rounds, 3000);
    EXPECT_GT(f.accepted, 0);
    EXPECT_EQ(f.falseSuccesses, 0) << f.firstFalse;
    RecordProperty("accepted", f.accepted);
}

// The receipt, read by xmllint: the bank in four digits, the message's size, the answer, the
// day and time it was made; its name is the message's with "F" in front; read back by our own
// reader, it gives the same values.
TEST_F(EsdtMessage, ReceiptAnswersTheMessage) {
    if (!test::haveProgram("xmllint"))
        GTEST_SKIP() << "xmllint missing";
    FixedClock clock(epochFromLocal(dateFromYmd(2019, 3, 15), clockFromHms(9, 8, 7)));
    setClock(&clock);
    struct Restore {
        ~Restore() { setClock(nullptr); }
    } restore;
    exd->SZBANKREGN = "123";
    exd->SZNUMFIL = "0";
    const std::string text =
        message("<N_ESDT>17</N_ESDT><D_ESDT>05/03/2019</D_ESDT><TIME_ESDT>10:05:00</TIME_ESDT>"
                "<NFILE_ESDT>DT_0001&lt;x.xml</NFILE_ESDT>");
    GFTS_GTD_DT g;
    mFTS_ReadESDT_BNK(*exd, text, g);
    const std::string kvit = g.SZBUFF_KVT.str();
    EXPECT_EQ(xmllint(kvit, "string(/KVIT_ESDT_BNK/SND_ESDT_REGN_B)"), "0123");
    EXPECT_EQ(xmllint(kvit, "string(/KVIT_ESDT_BNK/SND_ESDT_FIL_B)"), "0000");
    EXPECT_EQ(xmllint(kvit, "string(/KVIT_ESDT_BNK/SIZE_ESDT)"), std::to_string(text.size()));
    EXPECT_EQ(xmllint(kvit, "string(/KVIT_ESDT_BNK/REZ_ESDT)"), "0");
    EXPECT_EQ(xmllint(kvit, "string(/KVIT_ESDT_BNK/NFILE_ESDT)"), "DT_0001<x.xml");
    EXPECT_EQ(xmllint(kvit, "string(/KVIT_ESDT_BNK/DATE_KVIT_ESDT_BNK)"), "15/03/2019");
    EXPECT_EQ(xmllint(kvit, "string(/KVIT_ESDT_BNK/TIME_KVIT_ESDT_BNK)"), "09:08:07");
    EXPECT_EQ(xmllint(kvit, "string(/KVIT_ESDT_BNK/ERRORS_ESDT/@nRec)"), "0");
    EXPECT_EQ(g.SZFN_KVT.str(), "FT_0001&lt;x.xml");

    GKVIT_ESDT_BNK k;
    mFTS_ReadKVIT_ESDT_BNK(kvit, k);
    EXPECT_EQ(k.N_ESDT.str(), "17");
    EXPECT_EQ(k.SND_ESDT_REGN_B.str(), "0123");
    EXPECT_EQ(k.SIZE_ESDT.str(), std::to_string(text.size()));
    EXPECT_EQ(k.REZ_ESDT.str(), "0");
    EXPECT_EQ(k.ERRORS_ESDTNREC.str(), "");
    EXPECT_EQ(k.LDATE, dateFromYmd(2019, 3, 5));
    EXPECT_EQ(k.LTIME, clockFromHms(10, 5, 0));
    EXPECT_EQ(k.LDATEBANK, dateFromYmd(2019, 3, 15));
    EXPECT_EQ(k.LTIMEBANK, clockFromHms(9, 8, 7));

    // An unverified message is answered "1"; a refused answer is never "0".
    GFTS_GTD_DT r;
    mFTS_ReadESDT_BNK(*exd, text, r, EsdtVerdict::Refused);
    EXPECT_EQ(xmllint(r.SZBUFF_KVT.str(), "string(/KVIT_ESDT_BNK/REZ_ESDT)"), "1");
}

// The tool reads a message with the receipt it makes, then that receipt; other text fails.
TEST_F(EsdtMessage, ToolReadsAMessageThenItsReceipt) {
    const auto file = dir / "DT_9.xml";
    test::writeFile(file, message("<N_ESDT>5</N_ESDT><NFILE_ESDT>DT_9.xml</NFILE_ESDT>"));
    test::RunResult r = test::tqtool({"esdt-read", file.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("SZFN_KVT=FT_9.xml\n"), std::string::npos) << r.out;
    const std::size_t at = r.out.find("<?xml");
    ASSERT_NE(at, std::string::npos);
    test::writeFile(dir / "FT_9.xml", r.out.substr(at));
    r = test::tqtool({"esdt-read", (dir / "FT_9.xml").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("NFILE_ESDT=DT_9.xml\nSIZE_ESDT="), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("REZ_ESDT=0\n"), std::string::npos) << r.out;
    test::writeFile(dir / "other.xml", "<OTHER/>");
    EXPECT_EQ(test::tqtool({"esdt-read", (dir / "other.xml").string()}).exitCode, 1);
}

// The view reads the message whole (a part of it is no message to the reader): a value far
// into the file is shown as well.
TEST_F(EsdtMessage, FileViewReadsTheWholeMessage) {
    struct Recording : GtdWindows {
        void esdtView(const GFTS_GTD_DT& g, void*) override { shown.push_back(g.N_ESDT.str()); }
        void syncWindow(cEXD&, cExdTbsvkSync&, void*) override {}
        void summaryWindow(cExdGtdSummary&, void*) override {}
        bool psNoticeView(const modules::customs::GPS_UV&, bool, void*) override { return false; }
        std::vector<std::string> shown;
    } windows;
    GtdWindows* before = GtdWindows::bind(&windows);
    struct Restore {
        GtdWindows* before;
        ~Restore() { GtdWindows::bind(before); }
    } restore{before};

    const auto near = dir / "DT_1.xml";
    test::writeFile(near, message("<N_ESDT>41</N_ESDT><GD0>" + std::string(5000, 'x') + "</GD0>"));
    const auto far = dir / "DT_2.xml";
    test::writeFile(far, message("<GD0>" + std::string(5000, 'x') + "</GD0><N_ESDT>42</N_ESDT>"));
    const auto empty = dir / "DT_3.xml";
    test::writeFile(empty, "");

    EXPECT_EQ(mFTS_ViewESDTFile(*exd, near.string()), 0);
    EXPECT_EQ(mFTS_ViewESDTFile(*exd, far.string()), 0);
    EXPECT_EQ(mFTS_ViewESDTFile(*exd, empty.string()), 0);
    EXPECT_EQ(windows.shown, (std::vector<std::string>{"41", "42"}));
}

TEST_F(EsdtMessage, ReceiptNames) {
    EXPECT_EQ(esdtReceiptName("DT_0001.xml"), "FT_0001.xml");
    EXPECT_EQ(esdtReceiptName(""), "");
    EXPECT_EQ(esdtReceiptName("..\\x"), "");
    EXPECT_EQ(esdtReceiptName("D/../../x"), "");
}

} // namespace
} // namespace tq
