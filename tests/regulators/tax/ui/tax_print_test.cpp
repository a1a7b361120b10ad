// The prints of the tax office's 440-P documents and of the answers to the bank's messages:
// rendered to PDF and read back with pdftotext; the first line of each document print, the
// request accounts, the types without a print, the entries that print nothing, the page copy,
// and the reply print with and without its request in the journal.
#include "exchange/core/exd_journal.h"
#include "exchange/core/journal_fixture.h"
#include "platform/codepage.h"
#include "platform/ui/report_render.h"
#include "regulators/tax/tax_handler.h"
#include "regulators/tax/tax_print.h"
#include "regulators/tax/tax_setting_keys.h"
#include "regulators/tax/fns440_valid_docs.h"
#include "support/test_env.h"
#include "tax_doc_group.h"
#include "tax_pdf.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace tq::modules::tax {
// Tax documents and journal entries are built in memory, the print functions fill a report::Report
// from them, and the result is judged in two ways: the first text straight from the page model,
// the rest by saving a PDF and searching what pdftotext reads back. mPrint_gFile takes a parsed
// document, while mPrintKVT takes an entry with its XML in SZBUFF1 to SZBUFF3 and goes by its
// sub-type, flags and settings. A return of 0 does not mean that something was printed, so the
// tests look at the pages as well.
void setupWindows();
}

namespace tq {
namespace {

using namespace modules::tax;

using test::docGroup;

// The blocks for a sole trader, a company and a person are all filled, whatever the kind. FPL
// alone selects the one to print (1, 2 and 4 in the cases below), so a wrong choice shows up as
// another payer's name.
GSVPL payerOf(int32_t kind) {
    GSVPL p;
    p.FPL = kind;
    p.gPLIP = {"500100732259", {"Иванов", "Иван", "Иванович"}};
    p.gPLUL = {"7701000001", "770101001", "Общество с ограниченной ответственностью \"Ромашка\""};
    p.gPFL.SZINNFL = "770000000001";
    p.gPFL.gFIO = {"Сидоров", "Сидор", "Сидорович"};
    p.gADRRF.SZGOROD = "Москва";
    return p;
}

// The first text of the first page: the short description line.
std::string firstLine(const report::Report& r) {
    // An empty report gives a readable mismatch in the comparison instead of an access past the
    // end.
    if (r.pages.empty() || r.pages[0].items.empty())
        return "<none>";
    const auto* t = std::get_if<report::Text>(&r.pages[0].items[0]);
    return t ? t->text : "<none>";
}

struct TaxPrint : test::JournalFixture {
    // Each test has its own entry, so flags and texts set in one do not reach another.
    std::unique_ptr<QKVT> entry = std::make_unique<QKVT>();

    // The report as pdftotext reads it (UTF-8).
    std::string pdfText(const report::Report& r) { return test::pdfText(r, dir.path()); }
    void expectAll(const std::string& out, std::initializer_list<const char*> wanted) {
        // The wanted texts are CP1251 literals and pdftotext gives UTF-8, hence the conversion.
        // The search is exact, so a wanted text has to come out on one line with the same spacing.
        // A miss does not end the loop, so all missing texts are reported together.
        for (const char* w : wanted)
            EXPECT_NE(out.find(cp1251ToUtf8(w)), std::string::npos) << w << "\n" << out;
    }
};

TEST_F(TaxPrint, DocumentsPrintTheirLinesAndBands) {
    if (!test::haveProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext missing";
    GTRG trg;
    trg.SZNOMTREB = "17";
    trg.FSZSUMMAPLAT = "150 000.00";
    trg.gSVPL = payerOf(2);
    trg.gSVBANK.SZBIK = "044525000";
    GZSO all;
    all.SZPOVSEM = "1";
    all.gSVPL = payerOf(1);
    GZSV some;
    some.gSVPL = payerOf(4);
    // Three accounts, so that the label before the first and the plain lines after it can be told
    // apart.
    some.PQPOUKAZANNYM = {{"40702810000000000001"}, {"40702810000000000002"},
                          {"40702810000000000003"}};
    GRPO noSum, withSum;
    noSum.gSVPL = payerOf(1);
    noSum.PQSCHET = {{"40702810123450000001", "1"}};
    // Differs from noSum only in the sum, which must appear in brackets in the first line:
    // "Приостановление (1 000.00) Иванов..." against "Приостановление  Иванов..." without one.
    withSum = noSum;
    withSum.FSZSUMVZYSK = "1 000.00";
    GPNO order;
    order.FSZSUMPLAT = "500.00";
    order.SZPLATELSH = "Общество с ограниченной ответственностью \"Ромашка\"";
    // One document with its expected first line and the texts to find in the PDF; an empty list
    // means that only the first line is checked.
    struct Case {
        gFile g;
        std::string first;
        std::vector<const char*> wanted;
    } cases[] = {
        {docGroup("ТРЕБНОУПБГ", trg),
         "Требование  " + cEXD::mShortOrgName(trg.gSVPL.gPLUL.SZNAIMUL),
         {"Требование по БГ", "Налогоплательщик ЮЛ", "Ромашка", "150 000.00",
          "Сведения о банке (филиале банка)", "044525000", "Сообщение из налоговой по 440П"}},
        {docGroup("ЗАПНООСТАТ", all),
         "Запрос о счетах  Иванов Иван Иванович",
         {"Запрос об остатках", "По всем счетам", "Налогоплательщик ИП"}},
        {docGroup("ЗАПНОВЫПИС", some),
         "Запрос выписок  Сидоров Сидор Сидорович",
         {"По указанным счетам: 40702810000000000001", "40702810000000000003",
          "Налогоплательщик ФЛ (полные данные)"}},
        {docGroup("РЕШНОПРИОС", noSum), "Приостановление  Иванов Иван Иванович",
         {"Список счетов", "40702.810.1.23450.000001", "Банк (филиал), исполняющий Решение"}},
        {docGroup("РЕШНОПРИОС", withSum), "Приостановление (1 000.00) Иванов Иван Иванович", {}},
        {docGroup("ПОРУЧСЧЕТН", order),
         "Списание 500.00 " + cEXD::mShortOrgName(order.SZPLATELSH),
         {"Поручение налогового органа", "Поручение на продажу валюты",
          "Номер валютного счета"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.g.SZTIPINF);
        report::Report r;
        ASSERT_EQ(mPrint_gFile(*exd, c.g, *entry, r), 0);
        EXPECT_EQ(firstLine(r), c.first);
        if (c.wanted.empty())
            continue;
        // Every pass writes the same print.pdf in the test's folder, so the text has to be read
        // before the next case is rendered.
        const std::string out = pdfText(r);
        for (const char* w : c.wanted)
            EXPECT_NE(out.find(cp1251ToUtf8(w)), std::string::npos) << w << "\n" << out;
        // "По указанным счетам:" stands before the first account only.
        if (c.g.SZTIPINF == "ЗАПНОВЫПИС") {
            // The second search starts one byte after the first hit, so npos means the label is
            // not repeated. That the label is there at all was checked by the loop above.
            EXPECT_EQ(out.find(cp1251ToUtf8("По указанным счетам:"),
                               out.find(cp1251ToUtf8("По указанным счетам:")) + 1),
                      std::string::npos);
        }
    }
}

TEST_F(TaxPrint, WhatPrintsNothing) {
    report::Report r;
    // The call succeeds and leaves the report without pages; having no print is not an error.
    EXPECT_EQ(mPrint_gFile(*exd, docGroup("ПОДБНПРИНТ", GPB{}), *entry, r), 0);
    EXPECT_TRUE(r.pages.empty()) << "a bank's own document has no print";
    // A document whose type names another element prints nothing either.
    EXPECT_EQ(mPrint_gFile(*exd, docGroup("ЗАПНОВЫПИС", GZSO{}), *entry, r), 0);
    EXPECT_TRUE(r.pages.empty());

    entry->LSUBTYPE = 1;
    entry->SZBUFF1 = test::fns440::file("ТРЕБНОУПБГ", test::fns440::trg("17"));
    // The message is one that could be printed, so only the flag can hold it back: 64 is 1 << 6.
    entry->LFLAG = 64;
    EXPECT_EQ(mPrintKVT(*exd, *entry, r), 0);
    EXPECT_TRUE(r.pages.empty()) << "bit 6 of the flags";
    // The flag is cleared first, so that the unknown sub-type is the only reason left for printing
    // nothing.
    entry->LFLAG = 0;
    entry->LSUBTYPE = 4;
    EXPECT_EQ(mPrintKVT(*exd, *entry, r), 0);
    EXPECT_TRUE(r.pages.empty()) << "no such sub-type";
    entry->LSUBTYPE = 2;
    // Sub-type 2 is a reply and not a message of the tax office, so with this setting on it is
    // passed over.
    exd->moduleSettings.set(tax_keys::f365P_PrintOnlyOriginMessage, "1");
    EXPECT_EQ(mPrintKVT(*exd, *entry, r), 0);
    EXPECT_TRUE(r.pages.empty()) << "only the tax office's messages";
}

// The receipt print reaches the entry's message through the module's handler, with the
// entry's receipt fields in the header; with page copies on, the last page is kept as a picture
// named after the entry's file, and a name that would leave the folder writes nothing.
TEST_F(TaxPrint, ReceiptPrintOfAMessageAndItsPageCopy) {
    if (!test::haveProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext missing";
    setupWindows();
    cEXD_440P h;
    // The handler borrows the fixture's exd; it has to be set before the print is called.
    h.PCEXD = exd.get();
    entry->LSUBTYPE = 1;
    entry->LTYPEREC = 1; // a 440-P entry, as the move marks it
    entry->ID_SENT = 4711;
    entry->SZKVT4 = "AFN_7701_1234_20240101_00001.arj";
    // Stored without separators and printed with them: 20240102 becomes 2024.01.02, and
    // 20240103101112 becomes 2024.01.03 10:11.12, with a dot before the seconds.
    entry->SZDTMO = "20240102";
    entry->SZDTMR = "20240103101112";
    entry->SZFILE1 = "TRG10123456_770120190301_1.xml";
    entry->SZBUFF1 = test::fns440::file("ТРЕБНОУПБГ", test::fns440::trg("17"));
    exd->FPRINTWMFNOW = 1;
    // The folder is kept in the program's own path form and ends in a backslash, so that a file
    // name can be put right behind it.
    exd->moduleSettings.set(tax_keys::szPrintWMFPath,
                            fs::fromPosix((dir / "pages").string()) + "\\");
    ASSERT_TRUE(fs::createFolders(exd->moduleSettings.text(tax_keys::szPrintWMFPath)).ok());
    report::Report r;
    EXPECT_EQ(h.mIntakePrint(15, *entry, r), 0);
    ASSERT_FALSE(r.pages.empty());
    expectAll(pdfText(r), {"4711", "Транспортный файл: AFN_7701_1234_20240101_00001.arj",
                           "Дата сообщения: 2024.01.02", "Время получения: 2024.01.03 10:11.12",
                           "Номер требования: 17", "Налогоплательщик ЮЛ"});
    // The picture's name is the whole of SZFILE1, its .xml included, with .png added.
    const auto copy = dir / "pages" / "TRG10123456_770120190301_1.xml.png";
    ASSERT_TRUE(std::filesystem::exists(copy));
    // Reading the picture back shows that it can be decoded, not merely that a file of that name
    // exists.
    QImage img(QString::fromStdString(copy.string()));
    EXPECT_FALSE(img.isNull());

    // From the pages folder this name leads one level up, into the test's own folder, which is
    // where the check below looks for a stray picture.
    entry->SZFILE1 = "..\\TRG10123456_770120190301_1.xml";
    report::Report r2;
    EXPECT_EQ(mPrintKVT(*exd, *entry, r2), 0);
    EXPECT_FALSE(r2.pages.empty()) << "the print itself goes on";
    EXPECT_FALSE(std::filesystem::exists(dir / "TRG10123456_770120190301_1.xml.png"));
    exd->FPRINTWMFNOW = 0;
}

// The notice and the receipt below both name PB1_X.xml, the same file as the entry's SZFILE3.
const char* kNotice = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>"
                      "<Файл ИдЭС=\"N1\" ТипИнф=\"ИЗВЦБКОНТР\" ВерсФорм=\"3.00\">"
                      "<ИЗВЦБКОНТР ИмяФайла=\"PB1_X.xml\" КодРезПроверки=\"01\"/></Файл>";
const char* kReceipt = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>"
                       "<Файл ИдЭС=\"K1\" ТипИнф=\"КВТНОПРИНТ\">"
                       "<КВТНОПРИНТ ИмяФайла=\"PB1_X.xml\" ДатаВремяПроверки=\"2024-01-04\">"
                       "<Результат КодРезПроверки=\"01\"/></КВТНОПРИНТ></Файл>";
// Two results, one passed and one with an explanation; the explanation "Неверный ИНН" is what the
// test looks for in the print.
const char* kConfirmation =
    "<?xml version=\"1.0\" encoding=\"windows-1251\"?>"
    "<Файл ИдЭС=\"P1\" ТипИнф=\"ПОДБНПРИНТ\"><ПОДБНПРИНТ ИмяФайла=\"TRG_X.xml\">"
    "<Результат КодРезПроверки=\"01\"/>"
    "<Результат КодРезПроверки=\"13\" Пояснение=\"Неверный ИНН\"/></ПОДБНПРИНТ></Файл>";

TEST_F(TaxPrint, ReplyPrintsItsRequestAndItsAnswers) {
    if (!test::haveProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext missing";
    ui.allowAll();
    // The request is found by a key in which the first two digits of the code are masked: the
    // entry's 130017-2 leads to __0017. The code 1234 and the date 20240102 are the same in this
    // record and in the entry.
    const int32_t id = exd->journal().mAdd_EXDSent(0, 0, "TRG.xml", "", 0, "Петров",
                                                   "20240102103000", "20240102", "1234", "__0017");
    ASSERT_GT(id, 0);
    tqKvtExtra none;
    // The order's text is stored under the id of the sent record, which is how the print gets from
    // the record to "Номер Поручения: 77".
    exd->journal().mSaveKVTFileInDB(
        id, 24, none,
        test::fns440::file("ПОРУЧСЧЕТН", test::fns440::pno()),
        "PNO.xml");
    entry->LSUBTYPE = 2;
    // The printed codes keep the tail and change the first two digits: 110017-2 for the notice and
    // 120017-2 for the receipt.
    entry->SZOKUD = "130017-2";
    entry->SZRNKO = "1234";
    entry->SZDTMO = "20240102";
    entry->SZFILE3 = "PB1_X.xml";
    entry->SZBUFF1 = kNotice;
    entry->SZBUFF2 = kReceipt;
    entry->SZBUFF3 = kConfirmation;
    report::Report r;
    ASSERT_EQ(mPrintKVT(*exd, *entry, r), 0);
    const std::string out = pdfText(r);
    expectAll(out, {"1. Ответы на Подтверждение банка по 440П", "Подтверждение банка",
                    "Неверный ИНН", "Поручение налогового органа на списание", "Номер Поручения: 77",
                    "Извещение подразделения Банка России", "Код: 110017-2",
                    "Извещение МИ ФНС России по ЦОД", "Код: 120017-2", "Дата сообщения НО: 2024.01.02"});
    EXPECT_EQ(out.find(cp1251ToUtf8("на сообщение из налоговой:")), std::string::npos)
        << "an order has no header lines";
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();

    // Answers to the execution never show the bank's confirmation; a reply whose request is not
    // in the journal says so and prints without it.
    entry->LSUBTYPE = 3;
    // Its search key is __0099, and the journal holds only the record with __0017.
    entry->SZOKUD = "210099";
    // A new report, so the texts that must be absent cannot come from the first print.
    report::Report r3;
    ASSERT_EQ(mPrintKVT(*exd, *entry, r3), 0);
    const std::string out3 = pdfText(r3);
    expectAll(out3, {"2. Ответы на исполнение банком по 440П", "Код: 210099", "Код: 220099"});
    EXPECT_EQ(out3.find(cp1251ToUtf8("Подтверждение банка")), std::string::npos);
    EXPECT_EQ(out3.find(cp1251ToUtf8("Номер Поручения")), std::string::npos);
    // The first print raised no box, so this one belongs to the failed search; the print itself
    // still returned 0.
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].caption, "Отдадка");
    EXPECT_NE(ui.boxes()[0].text.find("OKUD для поиска = __0099"), std::string::npos);
}

} // namespace
} // namespace tq
