// The e-mail summaries of received 440-P messages: subject and body rows by type, a decision
// without a sum, the order count, escaped values, the tag list's indentation, a type without
// a summary, and the test tool's summary of a file.
#include "exchange/core/journal_fixture.h"
#include "regulators/tax/fns440_valid_docs.h"
#include "regulators/tax/tax_summary.h"

#include <gtest/gtest.h>

namespace tq {
namespace {

using namespace modules::tax;

// Turns sample 440-P documents into mail summaries and checks the HTML body and subject that come
// back. A test edits a few attributes of a sample and passes it to make, which wraps it as a
// received file and fills both strings; row and rows then search the HTML. The strings belong to
// the fixture, so checks see the latest make. The last test runs the command-line tool instead and
// uses no fixture.
struct Summary : test::JournalFixture {
    std::string body, subject;
    // The type name for the wrapper is cut from the document: what stands between the opening
    // bracket and the first space or closing bracket. The document must therefore begin directly
    // with its element.
    void make(const std::string& doc, const std::string& name = "TRG10123456_770120190301_1.xml") {
        const std::string text =
            test::fns440::file(doc.substr(1, doc.find_first_of(" >") - 1), doc);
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
    std::string claim = test::fns440::trg("17");
    // Lengths count one byte a letter: 8 for ДатаТреб, 1 for the equals sign and 12 for the quoted
    // date make 21. If the sample no longer holds the text, find gives npos and replace throws
    // out_of_range, so the test fails at once.
    claim.replace(claim.find("ДатаТреб=\"2024-02-01\""), 21, "ДатаТреб=\"2019-03-01\"");
    claim.replace(claim.find("СуммаПлат=\"100\""), 15, "СуммаПлат=\"150000\"");
    claim.replace(claim.find("ИННЮЛ=\"7701000000\""), 18, "ИННЮЛ=\"7701000001\"");
    claim.replace(claim.find("ООО &quot;Ромашка&quot;"), 23, "ООО &quot;Ромашка &lt;и К&gt;&quot;");
    make(claim);
    // The subject is plain text and shows the brackets bare, while the body row holds them as
    // entities. Both drop ООО and the outer quotes.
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
    std::string decision = test::fns440::rpo();
    decision.replace(decision.find("КодНО=\"7701\""), 12, "КодНО=\"7702\"");
    decision.replace(decision.find(test::fns440::kPayer), test::fns440::kPayer.size(),
                     "<СвПл><ПлИП ИННИП=\"770100000001\"><ФИО Фамилия=\"Иванов\" Имя=\"Иван\" "
                     "Отчество=\"Иванович\"/></ПлИП></СвПл>");
    make(decision);
    // The default file name carries 7701 and the document now 7702, so this code comes from the
    // document.
    EXPECT_EQ(subject, "440П Приостановление НО (7702) Иванов Иван Иванович");
    EXPECT_TRUE(row("Сумма:", "на всю"));
    EXPECT_TRUE(row("Налоговая:", "7702"));

    // replace returns a reference to the local d, but the deduced return type is std::string, so
    // the caller gets a copy.
    const auto recall = [](const std::string& orders) {
        std::string d = test::fns440::apz(orders);
        d.replace(d.find("ДатаРеш=\"2024-02-01\""), 20, "ДатаРеш=\"2019-03-02\"");
        d.replace(d.find("ИНННП=\"7701000000\""), 18, "ИНННП=\"7701000001\"");
        return d.replace(d.find("КодНО=\"7701\""), 12, "КодНО=\"7703\"");
    };
    make(recall(test::fns440::order("ОтозвПоруч", "1", "100")));
    EXPECT_EQ(subject, "440П Отзыв Поручений (7703) ");
    EXPECT_TRUE(row("Кол-во:", "1")) << body;
    std::string orders;
    for (int i = 1; i <= 5; ++i)
        orders += test::fns440::order("ОтозвПоруч", std::to_string(i), "100");
    make(recall(orders));
    EXPECT_EQ(rows(), 3u);
    EXPECT_TRUE(row("Кол-во:", "5")) << body;
}

// An order on an electronic wallet: the tax office's code from the file name, the payer as
// received, the amount in kopecks shown as money, and the heading as the mail writes it.
TEST_F(Summary, AnOrderOnAWallet) {
    std::string order = test::fns440::pno();
    order.replace(order.find("ПОРУЧСЧЕТН"), std::string("ПОРУЧСЧЕТН").size(), "ПОРУЧКЭСПН");
    const std::string account = "НомСчПл=\"40702810000000000001\"";
    order.replace(order.find(account), account.size(), "ИдКЭСП=\"40702810T5011\"");
    make(order, "PKO10123456_770220240131_000001.xml");
    EXPECT_EQ(subject, "440П Поручение ЭДС (7702) Ромашка") << body;
    EXPECT_TRUE(body.starts_with("<HTML><FONT size=\"2\" face=\"Courier New\"><H3>Поручение на "
                                 "перевод электронных денежных средств </H3><Table>"))
        << body;
    EXPECT_EQ(rows(), 3u);
    EXPECT_TRUE(row("Клиент:", "ООО \"Ромашка\"")) << body;
    EXPECT_TRUE(row("Номер решения:", "77 от 2024-01-31")) << body;
    // 150000 kopecks become 1,500.00, whereas the claim in the first test prints its 150000
    // unchanged.
    EXPECT_TRUE(row("Сумма:", "1,500.00")) << body;
}

TEST_F(Summary, ATypeWithoutASummaryHasNoBody) {
    // Having no summary is not an error: make still requires a return of 0. The subject falls back
    // to the type name, with empty brackets and a trailing space.
    make("<ПОДБНПРИНТ ИмяФайла=\"A\"><Результат КодРезПроверки=\"01\"/></ПОДБНПРИНТ>");
    EXPECT_TRUE(body.empty());
    EXPECT_EQ(subject, "ПОДБНПРИНТ () ");
}

TEST_F(Summary, TheBodyIsCutAtItsSizeNeverInsideAnEntity) {
    std::string many;
    for (int i = 0; i < 300; ++i) {
        std::string o = test::fns440::order("ОтозвПоруч", std::to_string(i + 1), "100");
        // The attribute goes in before the order's two closing characters. Its escaped brackets
        // spread entities through the body, so a cut may fall on one.
        many += o.insert(o.size() - 2, " НаимФПоруч=\"&lt;" + std::to_string(i) + "&gt;\"");
    }
    const std::string text = test::fns440::file("РЕШНОТЗПОР", test::fns440::apz(many));
    // Called directly because make fixes the sizes at 8096 and 255. A size counts one place more
    // than the text may fill: 10 leaves the 9 characters of 440П Отзы.
    ASSERT_EQ(mHTML_gFile(*exd, body, 500, subject, 10, text, "x.xml"), 0);
    EXPECT_LT(body.size(), 500u);
    // A cut can split only the last entity. Without an ampersand rfind gives npos and the next
    // check fails, so the kept part must hold one.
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
    std::string request = test::fns440::zsv("1", "<ПоВсем>1</ПоВсем>");
    request.replace(request.find("ДатаКон=\"2019-01-31\""), 20, "ДатаКон=\"2019-02-01\"");
    test::writeFile(file, test::fns440::file("ЗАПНОВЫПИС", request));
    auto r = test::tqtool({"fns-summary", file.string(), "--html"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.out.starts_with("440П Запрос выписки (7701) Ромашка\n")) << r.out;
    EXPECT_NE(r.out.find("<tr><td>Период:</td><td><b>2019-01-01 - 2019-02-01</b></td></tr>"),
              std::string::npos);
    EXPECT_NE(test::tqtool({"fns-summary", (dir / "missing.xml").string()}).exitCode, 0);
}

} // namespace
} // namespace tq
