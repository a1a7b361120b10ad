// The 365-P section of the receipt report, rendered to PDF and read back with pdftotext: a tax
// office's message by its kind, the amount group and the currency order, the answers with the
// receipt's codes and the earlier message from the journal, the setting that prints only the
// messages, and the received text converted from the DOS code page.
#include "exchange/core/exd_journal.h"
#include "exchange/core/journal_fixture.h"
#include "platform/codepage.h"
#include "platform/ui/report_render.h"
#include "regulators/tax/fns365_print.h"
#include "regulators/tax/tax_handler.h"
#include "regulators/tax/tax_setting_keys.h"
#include "support/test_env.h"
#include "tax_pdf.h"

#include <gtest/gtest.h>

namespace tq {
namespace {

using namespace modules::tax;

// Prints receipt entries that hold 365-P texts and checks the words that reach the page. A test
// fills the shared entry, then print builds a fresh report, renders it to PDF and returns the text
// pdftotext reads back, which has searches. The entry lives through the whole test, so a buffer
// set for one print stays for the next unless it is replaced. Message boxes are scripted through
// ui before the print that raises them. The last test inspects the report's items directly and
// needs no PDF.
struct Print365 : test::JournalFixture {
    std::unique_ptr<QKVT> entry = std::make_unique<QKVT>();

    std::string pdfText(const report::Report& r) { return test::pdfText(r, dir.path()); }
    // The literals are in code page 1251 and the extracted text is UTF-8, so the wanted text is
    // converted before the search.
    bool has(const std::string& out, const char* text) {
        return out.find(cp1251ToUtf8(text)) != std::string::npos;
    }
    // A report without pages gives an empty string, on which a check that some text is absent
    // passes as well. The return code must be 0 even when a message kind is not recognised.
    std::string print() {
        report::Report r;
        EXPECT_EQ(mPrintKVT365P(*exd, *entry, r), 0);
        return r.pages.empty() ? std::string() : pdfText(r);
    }
};

TEST_F(Print365, MessagesByKind) {
    if (!test::haveProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext missing";
    entry->LSUBTYPE = 1;
    entry->SZFILE1 = "RPO10000000_770020190301_000001.TXT";
    entry->SZBUFF1 = "ТипИнф:РЕШЕНПРИОСТ\r\n@@@\r\nНомРешПр:12\r\nСумВзыск:0\r\n"
                     "НомСч:40702810000000000001\r\nВидСч:Расчетный\r\n";
    std::string out = print();
    EXPECT_TRUE(has(out, "Сообщение из налоговой по 365П")) << out;
    EXPECT_TRUE(has(out, "Решение о приостановлении операций по счетам"));
    EXPECT_TRUE(has(out, "Номер решения: 12"));
    // The 20 digits of the account are grouped by 5, 3, 1, 6 and 5.
    EXPECT_TRUE(has(out, "40702.810.0.000000.00001"));
    EXPECT_FALSE(has(out, "Сумма взыскания")) << "no amount, no amount group";

    entry->SZBUFF1 = "ТипИнф:РЕШЕНПРИОСТ\r\n@@@\r\nСумВзыск:1234567.5\r\n";
    out = print();
    EXPECT_TRUE(has(out, "Сумма взыскания: 1,234,567.50")) << out;

    // This amount is in hundredths: 123456 prints as 1,234.56. СумВзыск above is read with its
    // decimal point, so 1234567.5 prints as 1,234,567.50.
    entry->SZBUFF1 = "ТипИнф:ПОРУЧЕНИЕНО\r\n@@@\r\nСумПоруч:123456\r\nНомПорВал:9\r\n";
    out = print();
    EXPECT_TRUE(has(out, "Сумма 1,234.56")) << out;
    EXPECT_TRUE(has(out, "Поручение на продажу валюты"));

    ui.on("",
          "Вид сообщения 365-П \"ОСТАТКИ\" не распознан: сообщение не напечатано.||Подробности: "
          "m365P_mPrintKVT нераспознанный TypeInf: \"ОСТАТКИ\".",
          BtnOk, 1);
    entry->SZBUFF1 = "ТипИнф:ОСТАТКИ\r\n@@@\r\n";
    out = print();
    EXPECT_FALSE(has(out, "Справка")) << out;
    // The boxes are counted over the whole test, so this also shows that the three recognised
    // messages raised none.
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
}

TEST_F(Print365, AnswersWithTheirCodesAndTheEarlierMessage) {
    if (!test::haveProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext missing";
    // The record and the entry agree in 1234, in the date 20240102 and in the last four characters
    // of the code, 0017; the first two differ, underscores here and 11 in the entry. The number
    // 555 expected below stands only in the text saved under this record, so finding it proves
    // that the print reached the journal.
    const int32_t id = exd->journal().mAdd_EXDSent(0, 0, "ZNO.TXT", "", 0, "Петров",
                                                   "20240102103000", "20240102", "1234", "__0017");
    ASSERT_GT(id, 0);
    tqKvtExtra none;
    exd->journal().mSaveKVTFileInDB(
        id, 6, none, "ТипИнф:ЗАПРОСНО\r\n@@@\r\nНомЗапр:555\r\nВидЗапр:1\r\n", "ZNO.TXT");
    entry->LSUBTYPE = 2;
    entry->SZOKUD = "110017";
    entry->SZRNKO = "1234";
    entry->SZDTMO = "20240102";
    entry->SZFILE3 = "PB1_X.TXT";
    entry->SZBUFF3 = "PB1_X.TXT\r\n10\r\n@@@\r\n2024-01-02@@@\r\n10:00:00@@@\r\n===";
    entry->SZBUFF1 = "AFN_X.ARJ\r\n01\r\n2024-01-02\r\n10:00:00";
    // The codes follow the file name, one to a line with its text, and the @@@ after the third
    // closes the list; the date and time come next.
    entry->SZBUFF2 = "PB1_X.TXT\r\n11;Ошибка один\r\n12;Ошибка два\r\n13;Ошибка три@@@\r\n"
                     "2024-01-03@@@\r\n11:00:00@@@\r\n===";
    std::string out = print();
    EXPECT_TRUE(has(out, "1. Ответы на Подтверждение банка по 365П")) << out;
    EXPECT_TRUE(has(out, "10: положительный результат проверки")) << "one code: its summary";
    EXPECT_TRUE(has(out, "на сообщение из налоговой:"));
    EXPECT_TRUE(has(out, "Номер: 555"));
    EXPECT_TRUE(has(out, "запрос о наличии счетов в банке"));
    EXPECT_TRUE(has(out, "Код: 110017"));
    EXPECT_TRUE(has(out, "принято"));
    EXPECT_TRUE(has(out, "Код: 120017"));
    EXPECT_TRUE(has(out, "Ошибка один") && has(out, "Ошибка два") && has(out, "Ошибка три"));
    EXPECT_FALSE(has(out, "11:Ошибка один, ")) << "three codes: no summary line";

    // An answer on the bank's own execution ("B" third in its code) refers to the text it
    // carries; an information on accounts has no short form, and the box says so in Russian.
    entry->LSUBTYPE = 3;
    entry->SZOKUD = "11B017";
    // With this code the buffer holds a message, not receipt lines as in the first half. SZBUFF1
    // and SZBUFF2 keep their earlier values.
    entry->SZBUFF3 = "ТипИнф:НАЛСЧЕТОВ\r\n@@@\r\n";
    ui.on("Печать ответа 365-П",
          "Вид сообщения 365-П \"НАЛСЧЕТОВ\" не распознан: сообщение, на которое дан ответ, не "
          "напечатано.||Подробности: PrintFirst_Short: m365P_mPrintKVT нераспознанный TypeInf: "
          "\"НАЛСЧЕТОВ\".",
          BtnOk, 1);
    out = print();
    EXPECT_TRUE(has(out, "2. Ответы на исполнение банком по 365П")) << out;
    EXPECT_TRUE(has(out, "Извещение МИ ФНС России по ЦОД")) << "the sections go on";

    // Only the messages themselves: the answers print nothing, not even the received texts.
    exd->moduleSettings.set(tax_keys::f365P_PrintOnlyOriginMessage, "1");
    exd->moduleSettings.set(tax_keys::fPrintOrigin, "1");
    entry->SZORIGINBUFF1 = "x";
    entry->LORIGINBUFF1LEN = 1;
    // Built here and not through print(), whose empty string would not tell a report without pages
    // from one whose pages hold no text.
    report::Report r;
    mPrintKVT365P(*exd, *entry, r);
    EXPECT_TRUE(r.pages.empty());
}

TEST_F(Print365, ReceivedTextFromTheDosCodePage) {
    if (!test::haveProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext missing";
    // iconv needs UTF-8 input, hence the u8 literal among the one-byte ones.
    auto dos = test::run({"iconv", "-f", "UTF-8", "-t", "CP866"},
                         test::utf8(u8"ТипИнф:ЗАПРОСНО\r\n@@@\r\nНомЗапр:77\r\n"));
    ASSERT_EQ(dos.exitCode, 0);
    exd->moduleSettings.set(tax_keys::fPrintOrigin, "1");
    exd->moduleSettings.set(tax_keys::f365P_PrintOnlyOriginMessage, "1");
    entry->LSUBTYPE = 1;
    entry->SZFILE1 = "ZNO10000000_770020190301_000001.TXT";
    entry->SZBUFF1 = cp866ToCp1251(dos.out);
    // The received bytes stay in the DOS code page, with a zero byte inside. The length adds 4 to
    // the converted text, 1 for the zero and 3 for END, and the print must go by it: the space in
    // " END" below shows the zero replaced and the text after it kept.
    entry->SZORIGINBUFF1 = dos.out + std::string(1, '\0') + "END";
    entry->LORIGINBUFF1LEN = int32_t(dos.out.size() + 4);
    const std::string out = print();
    EXPECT_TRUE(has(out, "Номер запроса: 77")) << out;
    EXPECT_TRUE(has(out, "Файл: ZNO10000000_770020190301_000001.TXT"));
    // The parsed message prints this field as "Номер запроса: 77", so the raw key can come only
    // from the received text.
    EXPECT_TRUE(has(out, "НомЗапр:77")) << "the received text, converted";
    EXPECT_TRUE(has(out, " END"));
}

// The module's receipt print hands entries the move did not mark as 440-P to this print.
TEST_F(Print365, TheHandlerPrintsUnmarkedEntriesAs365P) {
    cEXD_440P h;
    h.PCEXD = exd.get();
    entry->LSUBTYPE = 1;
    entry->SZBUFF1 = "ТипИнф:ЗАПРОСНО\r\n@@@\r\nНомЗапр:77\r\n";
    report::Report r;
    EXPECT_EQ(h.mIntakePrint(15, *entry, r), 0);
    ASSERT_FALSE(r.pages.empty());
    bool found = false;
    // The items are a variant, so get_if passes over those that are not text. The comparison is
    // with the whole text, in code page 1251 and without conversion, because nothing was rendered.
    for (const auto& item : r.pages[0].items)
        if (const auto* t = std::get_if<report::Text>(&item))
            found |= t->text == "Сообщение из налоговой по 365П";
    EXPECT_TRUE(found);
}

} // namespace
} // namespace tq
