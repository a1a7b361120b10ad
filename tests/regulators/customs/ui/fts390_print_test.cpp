// The reports of a received 390-P decision (P39 suspension, P41 cancellation) rendered to PDF
// and read back with pdftotext: the short description, the parts of the decision, the payer and
// the accounts in their grouping.
#include "exchange/core/journal_fixture.h"
#include "exchange/engine/intake/receipt_page.h"
#include "platform/codepage.h"
#include "regulators/customs/fts390/fts390_message.h"
#include "regulators/customs/fts390/fts390_print.h"
#include "regulators/tax/ui/tax_pdf.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace tq {
namespace {

using namespace modules::customs;

const std::string kHead = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>";

std::string decision(const std::string& root, const std::string& attrs,
                     const std::string& accounts) {
    return kHead + "<" + root + " ИдРеш=\"ID-7\"><Решение " + attrs +
           "><СведТО КодТО=\"10702000\" НаимТО=\"Центральная таможня\"/>"
           "<Банк БИК=\"044525000\" НаимБ=\"Банк\" НомФ=\"0\"/>"
           "<СведПл><ПлатЮЛ ИННЮЛ=\"7701000000\" НаимЮЛ=\"ООО &quot;Ромашка&quot;\" "
           "КППЮЛ=\"770101001\"/></СведПл>" +
           accounts + "</Решение></" + root + ">";
}

struct Fts390Print : test::JournalFixture {
    std::string print(const std::string& text) {
        cEXD_FTS390p handler(exd.get());
        gFTS390p_File g;
        mParseXML(handler, text, g);
        QKVT e;
        e.ID_SENT = 12;
        e.LSUBTYPE = 1;
        e.SZFILE1 = "TPOA0001_1234202401310_00001";
        e.SZDTMO = "20240131";
        e.SZDTMR = "20240131101112";
        report::Report r;
        ExdReceiptPage p(*exd, r);
        drawn = mPrintDecision(p, g, e);
        mFree_gFile(g);
        first.clear();
        if (!r.pages.empty())
            for (const report::Item& i : r.pages[0].items)
                if (const auto* t = std::get_if<report::Text>(&i); t && first.empty())
                    first = t->text;
        return r.pages.empty() ? std::string() : utf8ToCp1251(test::pdfText(r, dir.path()));
    }
    bool drawn = false;
    std::string first; // the report's first line as drawn
};

TEST_F(Fts390Print, SuspensionAndCancellationReports) {
    if (!test::haveProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext missing";
    const std::string account = "<Счет НомСч=\"40702810000000000001\" ВидСч=\"1\"/>";
    std::string out = print(decision(
        "РешПриост", "НомРешПр=\"5\" ДатаРешПр=\"31.01.2024\" Обстоят=\"Неуплата\"", account));
    EXPECT_TRUE(drawn);
    // No amount: two blanks before the payer, whose name is the one in quotes.
    EXPECT_EQ(first, "Приостановление  Ромашка");
    EXPECT_NE(out.find("Приостановление Ромашка"), std::string::npos) << cp1251ToUtf8(out);
    EXPECT_NE(out.find("Решение о приостановлении операций по счетам"), std::string::npos);
    EXPECT_NE(out.find("Номер решения о приостановлении: 5"), std::string::npos);
    EXPECT_NE(out.find("Плательщик - юридическое лицо"), std::string::npos);
    EXPECT_NE(out.find("40702.810.0.00000.000001"), std::string::npos) << cp1251ToUtf8(out);
    EXPECT_NE(out.find("Время получения: 2024.01.31 10:11.12"), std::string::npos);

    out = print(decision("РешОтмена",
                         "НомРешОт=\"9\" ДатаРешОт=\"01.02.2024\" НомРешПр=\"5\" "
                         "ДатаРешПр=\"31.01.2024\"",
                         ""));
    EXPECT_TRUE(drawn);
    EXPECT_EQ(first, "Отмена Ромашка");
    EXPECT_NE(out.find("Отмена Ромашка"), std::string::npos) << cp1251ToUtf8(out);
    EXPECT_NE(out.find("Решение об отмене приостановления операций по счетам"), std::string::npos);
    EXPECT_NE(out.find("Номер решения ТО о приостановлении: 5"), std::string::npos);
    // No account list: no header.
    EXPECT_EQ(out.find("Список счетов"), std::string::npos);

    out = print(kHead + "<Квитанция ИдКвит=\"K1\" ИмяФайла=\"a.xml\" КодРезПроверки=\"01\"/>");
    EXPECT_FALSE(drawn);
    EXPECT_TRUE(out.empty());
}

} // namespace
} // namespace tq
