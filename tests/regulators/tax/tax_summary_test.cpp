// The e-mail summaries of received 440-P messages: subject and body rows by type, a decision
// without a sum, the order count, escaped values, the tag list's indentation, a type without
// a summary, and the test tool's summary of a file.
#include "exchange/core/journal_fixture.h"
#include "regulators/tax/tax_summary.h"

#include <gtest/gtest.h>

namespace tq {
namespace {

using namespace modules::tax;

struct Summary : test::JournalFixture {
    std::string body, subject;
    void make(const std::string& doc, const std::string& name = "TRG10123456_770120190301_1.xml") {
        const std::string text = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
                                 "<Файл ИдЭС=\"1\" ТипИнф=\"" +
                                 doc.substr(1, doc.find_first_of(" >") - 1) + "\">" + doc +
                                 "</Файл>";
        ASSERT_EQ(mHTML_gFile(*exd, body, 8096, subject, 255, text, name), 0);
    }
    bool row(const std::string& label, const std::string& value) const {
        return body.find("<tr><td>" + label + "</td><td><b>" + value + "</b></td></tr>") !=
               std::string::npos;
    }
    std::size_t rows() const {
        std::size_t n = 0;
        for (std::size_t at = body.find("<tr>"); at != std::string::npos;
             at = body.find("<tr>", at + 1))
            ++n;
        return n;
    }
};

TEST_F(Summary, AClaimForALegalEntity) {
    make("<ТРЕБНОУПБГ НомТреб=\"17\" ДатаТреб=\"2019-03-01\" СуммаПлат=\"150000\">"
         "<СвНО КодНО=\"7701\" НаимНО=\"ИФНС № 1\"/>"
         "<СвПл><ПлЮЛ ИННЮЛ=\"7701000001\" КПП=\"770101001\" НаимЮЛ=\"ООО &quot;Ромашка &lt;и "
         "К&gt;&quot;\"/>"
         "</СвПл></ТРЕБНОУПБГ>");
    EXPECT_EQ(subject, "440П Требование по БГ (7701) Ромашка <и К>");
    EXPECT_TRUE(body.starts_with("<HTML><FONT size=\"2\" face=\"Courier New\"><H3>Требование об "
                                 "уплате денежной суммы по банковской гарантии</H3><Table>"));
    EXPECT_EQ(rows(), 3u);
    EXPECT_TRUE(row("Клиент:", "Ромашка &lt;и К&gt;")) << body;
    EXPECT_TRUE(row("Номер требования:", "17 от 2019-03-01"));
    EXPECT_TRUE(row("Сумма:", "150000")) << body;
    EXPECT_NE(body.find("<H3>TRG10123456_770120190301_1.xml</H3>"), std::string::npos);
    EXPECT_NE(body.find("&nbsp;"), std::string::npos) << "the tag list is indented";
    EXPECT_EQ(body.find("<и"), std::string::npos) << "no value goes out raw";
    EXPECT_TRUE(body.ends_with("</FONT></HTML>"));
}

TEST_F(Summary, DecisionsAndTheirRows) {
    make("<РЕШНОПРИОС НомРешПр=\"5\" КодОснов=\"1\"><СвНО КодНО=\"7702\"/>"
         "<СвПл><ПлИП ИННИП=\"1\"><ФИО Фамилия=\"Иванов\" Имя=\"Иван\" Отчество=\"Иванович\"/>"
         "</ПлИП></СвПл></РЕШНОПРИОС>");
    EXPECT_EQ(subject, "440П Приостановление НО (7702) Иванов Иван Иванович");
    EXPECT_TRUE(row("Сумма:", "на всю"));
    EXPECT_TRUE(row("Налоговая:", "7702"));

    make("<РЕШНОТЗПОР НомРеш=\"9\" ДатаРеш=\"2019-03-02\" ИНННП=\"7701000001\">"
         "<СвНО КодНО=\"7703\"/></РЕШНОТЗПОР>");
    EXPECT_EQ(subject, "440П Отзыв Поручений (7703) ");
    EXPECT_EQ(rows(), 2u);
    std::string orders;
    for (int i = 1; i <= 5; ++i)
        orders += "<ОтозвПоруч НомПоруч=\"" + std::to_string(i) + "\" ДатаПоруч=\"2019-01-01\"/>";
    make("<РЕШНОТЗПОР НомРеш=\"9\">" + orders + "</РЕШНОТЗПОР>");
    EXPECT_EQ(rows(), 3u);
    EXPECT_TRUE(row("Кол-во:", "5")) << body;
}

TEST_F(Summary, ATypeWithoutASummaryHasNoBody) {
    make("<ПОДБНПРИНТ ИмяФайла=\"A\"><Результат КодРезПроверки=\"01\"/></ПОДБНПРИНТ>");
    EXPECT_TRUE(body.empty());
    EXPECT_EQ(subject, "ПОДБНПРИНТ () ");
}

TEST_F(Summary, TheBodyIsCutAtItsSizeNeverInsideAnEntity) {
    std::string many;
    for (int i = 0; i < 300; ++i)
        many += "<ОтозвПоруч НомПоруч=\"&lt;" + std::to_string(i) + "&gt;\"/>";
    const std::string text =
        "<Файл ТипИнф=\"РЕШНОТЗПОР\"><РЕШНОТЗПОР>" + many + "</РЕШНОТЗПОР></Файл>";
    ASSERT_EQ(mHTML_gFile(*exd, body, 500, subject, 10, text, "x.xml"), 0);
    EXPECT_LT(body.size(), 500u);
    const std::size_t amp = body.rfind('&');
    EXPECT_NE(body.find(';', amp), std::string::npos);
    EXPECT_EQ(subject, "440П Отзы");
}

} // namespace
} // namespace tq

namespace tq {
namespace {

TEST(SummaryTool, TheToolSummarisesAFile) {
    test::TempDir dir;
    const auto file = dir / "ZSV10123456_770120190301_000001.xml";
    test::writeFile(file, "<Файл ТипИнф=\"ЗАПНОВЫПИС\"><ЗАПНОВЫПИС ВидЗапр=\"1\"><СвНО "
                          "КодНО=\"7701\" НаимНО=\"ИФНС\"/><ЗаПериод ДатаНач=\"2019-01-01\" "
                          "ДатаКон=\"2019-02-01\"/></ЗАПНОВЫПИС></Файл>");
    auto r = test::tqtool({"fns-summary", file.string(), "--html"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.out.starts_with("440П Запрос выписки (7701) \n")) << r.out;
    EXPECT_NE(r.out.find("<tr><td>Период:</td><td><b>2019-01-01 - 2019-02-01</b></td></tr>"),
              std::string::npos);
    EXPECT_NE(test::tqtool({"fns-summary", (dir / "missing.xml").string()}).exitCode, 0);
}

} // namespace
} // namespace tq
