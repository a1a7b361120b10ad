// The bank's confirmations and notification to customs, read back by xmllint: the layout of a
// positive confirmation, the results of a refusal with the branch in its name, every value
// escaped, a received name that would leave the folder refused, a failed write reported.
#include "exchange/core/exd.h"
#include "platform/clock.h"
#include "regulators/customs/fts390/fts390_reply.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace tq::modules::customs {
namespace {

namespace sfs = std::filesystem;

class Fts390Reply : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::haveProgram("xmllint"))
            GTEST_SKIP() << "xmllint missing";
        test::writeFile(dir / "TQ_EXD.ini",
                        "[EXD]\r\nszNumFil=7\r\nszBankBIC=044525225\r\nszBankName=Банк \"Р&Ко\" "
                        "<М>\r\n");
    }
    test::RunResult doc(std::vector<std::string> args) {
        args.insert(args.begin(), {"fts390-doc"});
        args.insert(args.begin() + 2, {"--ini", (dir / "TQ_EXD.ini").string()});
        args.push_back((dir / "out").string());
        return test::tqtool(args);
    }
    // An XPath value of a written file, in UTF-8.
    std::string xpath(const std::string& file, const char8_t* expr) {
        auto r = test::run({"xmllint", "--xpath", test::utf8(expr), file});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        if (!r.out.empty() && r.out.back() == '\n')
            r.out.pop_back();
        return r.out;
    }
    test::TempDir dir;
};

TEST_F(Fts390Reply, PositiveConfirmationIsWellFormedWithCode01) {
    const std::string decisionName = "TPOA7707083893_1234201903050_00001.xml";
    auto r = doc({"pb1", "--for", decisionName});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const sfs::path file = dir / "out" / ("PB1_" + decisionName + ".xml");
    ASSERT_TRUE(sfs::exists(file)) << r.out;
    auto lint = test::run({"xmllint", "--noout", file.string()});
    EXPECT_EQ(lint.exitCode, 0) << lint.err;
    EXPECT_EQ(xpath(file.string(), u8"string(//*[local-name()='РезПроверки']/@КодРезПроверки)"),
              "01");
    EXPECT_EQ(xpath(file.string(), u8"string(/*/@ИмяФайла)"), decisionName);
    EXPECT_EQ(xpath(file.string(), u8"namespace-uri(/*)"), "urn:cbr-390P:PT:v1.01");
    // The declaration, the root, one result without an explanation, the end.
    const std::string text = test::readFile(file);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4) << text;
    EXPECT_EQ(text.find("Пояснение"), std::string::npos);
    EXPECT_NE(text.find("\r\n </Подтверждение>\r\n"), std::string::npos);
}

TEST_F(Fts390Reply, RefusalCarriesItsResultAndBranchAndEscapesEverything) {
    const std::string name = "TPO&'x.xml";
    auto r = doc({"pb2", "--for", name, "--code", "22"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const sfs::path file = dir / "out" / ("PB2_" + name + "_0007.xml");
    ASSERT_TRUE(sfs::exists(file));
    auto lint = test::run({"xmllint", "--noout", file.string()});
    EXPECT_EQ(lint.exitCode, 0) << lint.err;
    EXPECT_EQ(xpath(file.string(), u8"string(/*/@ИмяФайла)"), name);
    EXPECT_EQ(xpath(file.string(), u8"string(//*[local-name()='РезПроверки']/@КодРезПроверки)"),
              "22");

    auto uv = doc({"uv"});
    ASSERT_EQ(uv.exitCode, 0) << uv.err;
    const sfs::path uvFile = dir / "out" / ("UV14525225_" + journalDate(today()) + "_000001.xml");
    ASSERT_TRUE(sfs::exists(uvFile)) << uv.out;
    auto lint2 = test::run({"xmllint", "--noout", uvFile.string()});
    EXPECT_EQ(lint2.exitCode, 0) << lint2.err;
    EXPECT_EQ(xpath(uvFile.string(), u8"string(/*/@НаимБ)"), test::utf8(u8"Банк \"Р&Ко\" <М>"));
}

TEST_F(Fts390Reply, NamesThatLeaveTheFolderAndFailedWritesWriteNothing) {
    sfs::create_directories(dir / "out");
    // Names no file system of ours holds, and one that only the whole reply name makes too long.
    for (const std::string& bad : std::vector<std::string>{
             "..\\..\\evil.xml", "../evil.xml", "C:evil.xml", "a\x01.xml", "a\tb.xml", "a\nb.xml",
             "a\"b<c&d", "a>b.xml", "a|b.xml", "a*.xml", "a?.xml", std::string(300, 'x'),
             std::string(250, 'x')}) {
        SCOPED_TRACE(bad);
        for (const char* kind : {"pb1", "pb2"}) {
            auto r = doc({kind, "--for", bad});
            EXPECT_NE(r.exitCode, 0) << kind;
        }
    }
    EXPECT_TRUE(sfs::is_empty(dir / "out"));
    EXPECT_FALSE(sfs::exists(dir / "evil.xml"));

    // A folder that cannot be made: a failure, not a success.
    test::writeFile(dir / "blocked", "x");
    auto r = test::tqtool({"fts390-doc", "pb1", "--ini", (dir / "TQ_EXD.ini").string(), "--for",
                           "TPO.xml", (dir / "blocked" / "sub").string()});
    EXPECT_NE(r.exitCode, 0);

    // Another kind of group, and an unknown variant.
    test::ScriptedUi ui;
    ui.on("Сообщение не создано", "Программа не создает Квитанция", BtnOk);
    ui.on("Подтверждение не создано",
          "Вид подтверждения 3 не известен: создаются только PB1 и PB2.||Подробности: "
          "pgFile.gPB.lPB не понят (3)",
          BtnOk);
    cEXD_FTS390p h;
    gFTS390p_File g;
    g.SZTIPINF = "Квитанция";
    std::string path = "old";
    EXPECT_EQ(mWriteReply(h, g, (dir / "out").string(), path), -1);
    EXPECT_TRUE(path.empty());
    g = positiveConfirmation("TPO.xml", today(), 0);
    g.GPB.LPB = 3;
    EXPECT_NE(mWriteReply(h, g, (dir / "out").string(), path), 0);
    EXPECT_TRUE(sfs::is_empty(dir / "out"));
    EXPECT_EQ(ui.boxes().size(), 2u) << ui.transcript();
}

} // namespace
} // namespace tq::modules::customs
