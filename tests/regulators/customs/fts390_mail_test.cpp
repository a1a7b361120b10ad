// The mail on a received 390-P decision: its subject names the office and the payer, its body
// holds the decision's rows and the message's lines, every received value HTML-escaped.
#include "regulators/customs/fts390/fts390_mail.h"
#include "regulators/form_tabs_fixture.h"

namespace tq::modules::customs {
namespace {

const std::string kMailHead = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>";

// One test may call mMailText several times with these same strings, so what an earlier call left
// in them must not survive into the next result.
struct Fts390Mail : test::FormTabsTest {
    cEXD_FTS390p h;
    std::string subject, body;
};

TEST_F(Fts390Mail, SuspensionOfAnOrganisationWithMarkupInItsName) {
    // The XML parser turns the payer's name into ООО "<b>&Ко"; the expected mail drops the legal
    // form and the quotes, leaving <b>&Ко.
    const std::string text =
        kMailHead + "<РешПриост ИдРеш=\"1\"><Решение НомРешПр=\"10\" Обстоят=\"долг &lt;i&gt;\">"
                    "<СведТО КодТО=\"10100000\"/><СведПл><ПлатЮЛ ИННЮЛ=\"7701234560\" "
                    "НаимЮЛ=\"ООО &quot;&lt;b&gt;&amp;Ко&quot;\"/></СведПл></Решение></РешПриост>";
    ASSERT_EQ(mMailText(h, *exd, "TPOA0001_1010201903050_00001.xml", text, subject, body), 0);
    // The subject is plain text, so the name stands here unescaped, while the body must carry it
    // as &lt;b&gt;&amp;Ко.
    EXPECT_EQ(subject, "390-П Приостановление ТО (10100000) <b>&Ко");
    EXPECT_EQ(body.find("<b>&Ко"), std::string::npos) << body;
    EXPECT_NE(body.find("<tr><td>Клиент:</td><td><b>&lt;b&gt;&amp;Ко</b></td></tr>"),
              std::string::npos)
        << body;
    EXPECT_NE(body.find("<tr><td>Нарушение:</td><td><b>долг &lt;i&gt;</b></td></tr>"),
              std::string::npos);
    // The decision gives no sum, and the row then reads "на всю" instead of staying blank.
    EXPECT_NE(body.find("<tr><td>Сумма:</td><td><b>на всю</b></td></tr>"), std::string::npos);
    EXPECT_NE(body.find("<H3>TPOA0001_1010201903050_00001.xml</H3>"), std::string::npos);
    // 14 is the length of the two closing tags; a body shorter than that makes substr throw.
    EXPECT_EQ(body.substr(body.size() - 14), "</FONT></HTML>");
}

TEST_F(Fts390Mail, CancellationOfAnIndividualAndOtherKinds) {
    // The surname ends in a space, yet the subject must show just one between the names.
    const std::string text =
        kMailHead +
        "<РешОтмена><Решение НомРешПр=\"10\" ДатаРешПр=\"05.03.2019\"><СведТО КодТО=\"10200000\"/>"
        "<СведПл><ПлатФЛ ИННФЛ=\"771234567859\"><ФИОФЛ Фамилия=\"Сидоров \" Имя=\"Пётр\" Отчество=\"Ильич\"/>"
        "</ПлатФЛ></СведПл></Решение></РешОтмена>";
    mMailText(h, *exd, "TOOA0001_1020201903050_00002.xml", text, subject, body);
    EXPECT_EQ(subject, "390-П Отмена ТО (10200000) Сидоров Пётр Ильич");
    EXPECT_NE(body.find("<tr><td>Номер решения о взыскании: </td><td><b>10 от 05.03.2019</b>"),
              std::string::npos)
        << body;

    // A receipt has neither office nor payer: the brackets stay empty, and the body filled by the
    // call above must come back empty.
    mMailText(h, *exd, "KVT_PB1_TPOA0001_1234201903050_00001.xml",
              kMailHead + "<Квитанция КодРезПроверки=\"01\"/>", subject, body);
    EXPECT_EQ(subject, "Квитанция () ");
    EXPECT_TRUE(body.empty());
}

} // namespace
} // namespace tq::modules::customs
