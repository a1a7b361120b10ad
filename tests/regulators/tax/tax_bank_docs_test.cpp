// The bank's 440-P documents as xmllint reads them, their names, and the readers of the
// confirmation, the request, the receipt and the office's notice.
#include "common/xml.h"
#include "platform/clock.h"
#include "regulators/tax/tax_check_results.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace tq {
namespace {

using namespace modules::tax;
namespace sfs = std::filesystem;

class BankDocs : public ::testing::Test {
protected:
    test::TempDir dir;
    test::ScriptedUi ui;
    P440Bank bank{(dir / "TQ_440P.ini").string(), "0012"};

    void SetUp() override {
        test::writeFile(dir / "TQ_440P.ini",
                        "[BUV]\r\nTelOtpr=8-495-1234567\r\nDoljOtpr=Главный \"специалист\"\r\n"
                        "FamOtpr=Иванов\r\n");
    }
    G440PHeader head(std::string_view type) {
        G440PHeader h;
        mInitHeader(bank, h);
        h.SZTIPINF = type;
        return h;
    }
    // xmllint's reading (its parser takes a non-ASCII name after a leading "/" for an error:
    // the expressions start with "//" or "/*") of an XPath expression over a file (UTF-8 in and out).
    std::string xpath(const std::string& file, const char8_t* expr) {
        auto r = test::run({"xmllint", "--xpath", test::utf8(expr), file});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        if (!r.out.empty() && r.out.back() == '\n')
            r.out.pop_back();
        return r.out;
    }
    static tq440PRezultat rez(std::string_view code, std::string_view expl = {},
                              std::string_view rekv = {}, std::string_view value = {}) {
        tq440PRezultat r;
        r.SZKODREZPROVERKI = code;
        r.SZPOYASNENIA = expl;
        r.SZKODREKV = rekv;
        r.SZZNACHREKV = value;
        return r;
    }
    static tqXML parse(const std::string& text) {
        cXML x;
        tqXML q;
        x.mBuff2XML(q, "Задание", text, "t.xml");
        return q;
    }
};

TEST_F(BankDocs, HeaderTakesTheSenderFromTheSettingsAndANewIdentifier) {
    G440PHeader a = head("ПОДБНПРИНТ"), b = head("ПОДБНПРИНТ");
    EXPECT_EQ(a.SZIDES.size(), 36u);
    EXPECT_NE(a.SZIDES.view(), b.SZIDES.view());
    for (std::size_t i : {8u, 13u, 18u, 23u})
        EXPECT_EQ(a.SZIDES.view()[i], '-');
    EXPECT_EQ(a.SZVERSPROG.view(), "TQ_EXD 3.6");
    EXPECT_EQ(a.SZVERSFORM.view(), "3.00");
    EXPECT_EQ(a.SZFAMOTPR.view(), "Иванов");
    EXPECT_EQ(a.SZDOLJOTPR.view(), "Главный \"специалист\"");
}

// A confirmation with results is valid XML whose values xmllint reads back as written: the
// quotes and ampersands escaped, an explanation of blanks left out, a code alone allowed.
TEST_F(BankDocs, ConfirmationReadsBackThroughXmllintAndOurReader) {
    GPB pb;
    pb.LPB = 1;
    pb.SZIMAFAILA = "RPO10123456_123420190301_000001";
    pb.SZDATAVREMYAPROVERKI = "2019-03-01T10:15:00";
    pb.PQREZULTAT.emplace();
    pb.PQREZULTAT->add(rez("07", "Сумма <0> & \"счет\"", "Счет", "40702'810"));
    pb.PQREZULTAT->add(rez("01", "   "));
    std::string name = "kept?";
    G440PHeader h = head("ПОДБНПРИНТ");
    ASSERT_EQ(mCreateXML(bank, h, &pb, name, dir.str()), 0);
    const std::string file = (dir / "PB1_RPO10123456_123420190301_000001.xml").string();
    EXPECT_EQ(name, file);
    ASSERT_TRUE(sfs::exists(file));
    EXPECT_EQ(test::run({"xmllint", "--noout", file}).exitCode, 0);
    EXPECT_EQ(xpath(file, u8"string(//ПОДБНПРИНТ/Результат[1]/@Пояснение)"),
              test::utf8(u8"Сумма <0> & \"счет\""));
    EXPECT_EQ(xpath(file, u8"string(//ПОДБНПРИНТ/Результат[1]/@ЗначРекв)"), "40702'810");
    EXPECT_EQ(xpath(file, u8"count(//Результат[2]/@*)"), "1");
    EXPECT_EQ(xpath(file, u8"string(/*/@ДолжнОтпр)"), test::utf8(u8"Главный \"специалист\""));

    const std::string text = test::readFile(file);
    EXPECT_TRUE(text.starts_with("<?xml version=\"1.0\" encoding=\"Windows-1251\"?>\r\n<Файл "));
    EXPECT_TRUE(text.ends_with("</Файл>\r\n"));
    EXPECT_NE(text.find("\r\n  <Результат  КодРезПроверки=\"01\" />\r\n"), std::string::npos);

    tqXML q = parse(text);
    std::size_t pos = q.find("ПОДБНПРИНТ");
    GPB back;
    P440Errors errors;
    ASSERT_EQ(mXML_PB(q, pos, back, &errors), 0);
    EXPECT_EQ(back.SZIMAFAILA.view(), pb.SZIMAFAILA.view());
    ASSERT_TRUE(back.PQREZULTAT);
    ASSERT_EQ(back.PQREZULTAT->records(), 2u);
    EXPECT_EQ((*back.PQREZULTAT)[1].SZPOYASNENIA.view(), "Сумма <0> & \"счет\"");
    EXPECT_EQ(back.SZCODE.view(), "07");
    EXPECT_EQ(back.SZREZULTAT.view(), "Неверное значение реквизита");
    EXPECT_EQ(back.FOK, 0);
    EXPECT_EQ(pos, q.records() + 1) << "an element to the queue's end leaves the position past it";
    EXPECT_TRUE(errors.empty());
}

TEST_F(BankDocs, ConfirmationNamesAndRefusals) {
    struct Case {
        int lpb;
        const char* numFil;
        const char* confirmed;
        const char* file; // "" nothing written
        int rc;
    } cases[] = {
        {1, "0012", "A.xml", "PB1_A.xml.xml", 0},
        {2, "12", "A.xml", "PB2_A.xml_0012.xml", 0},
        {2, "", "A.xml", "PB2_A.xml_0000.xml", 0},
        {3, "12", "A.xml", "", 0},
        {1, "12", "..\\x.xml", "", -1},
        {1, "12", "A~y4~.xml", "", -1},
        {1, "12", "../x.xml", "", -1},
    };
    ui.allowAll();
    for (const Case& c : cases) {
        test::TempDir out;
        GPB pb;
        pb.LPB = c.lpb;
        pb.SZIMAFAILA = c.confirmed;
        std::string name = "x";
        P440Bank b{bank.iniFile, c.numFil};
        EXPECT_EQ(mCreateXML(b, head("ПОДБНПРИНТ"), &pb, name, (out / "pb").string()), c.rc)
            << c.confirmed;
        EXPECT_EQ(name.empty(), !*c.file) << c.confirmed;
        std::size_t files = 0;
        if (sfs::exists(out.path()))
            for (auto& e : sfs::recursive_directory_iterator(out.path()))
                files += e.is_regular_file();
        EXPECT_EQ(files, *c.file ? 1u : 0u) << c.confirmed;
        if (*c.file) {
            EXPECT_TRUE(sfs::exists(out / "pb" / c.file)) << c.file;
            // Written with no result: no "Результат" line at all.
            EXPECT_EQ(test::readFile(out / "pb" / c.file).find("Результат"), std::string::npos);
        }
    }
}

TEST_F(BankDocs, AnUnknownTypeIsRefusedWithNothingWritten) {
    GPB pb;
    pb.LPB = 1;
    pb.SZIMAFAILA = "A.xml";
    std::string name = "keep";
    ui.on("", "Программа не создает КВТНОПРИНТ", BtnOk, 1);
    EXPECT_EQ(mCreateXML(bank, head("КВТНОПРИНТ"), &pb, name, dir.str()), -1);
    EXPECT_EQ(name, "keep");
    EXPECT_FALSE(sfs::exists(dir / "PB1_A.xml.xml"));
}

// The request is written under its given name; the path is shown; our reader takes back the
// bank block and the representative.
TEST_F(BankDocs, RequestForAReceipt) {
    GBZ1 bz;
    bz.SZFILENAME = "BOS10123456_123420190301_000001.xml";
    bz.SZDATESENT = "2019-03-01";
    bz.GSVBANK.SZREGNOM = "1234";
    bz.GSVBANK.SZNOMFIL = "0";
    bz.GSVBANK.SZBIK = "044000001";
    bz.GSVBANK.SZNAIMBANK = "ООО \"Банк & Ко\"";
    bz.GSVBANK.SZINNBANK = "7700000001";
    bz.GSVBANK.SZKPPBANK = "770001001";
    bz.GPREDB.SZDOLJNOST = "Председатель";
    bz.GPREDB.GFIO.SZFAMILIA = "Петров";
    bz.GPREDB.GFIO.SZIMY = "Петр";
    bz.GPREDB.GFIO.SZOTCHESTVO = "Петрович";
    std::string name = "BZ1_0001.xml";
    ui.on("", "BZ1_0001.xml", BtnOk, 1);
    ASSERT_EQ(mCreateXML(bank, head("ЗПРБНКВИТН"), &bz, name, dir.str()), 0);
    EXPECT_EQ(name, "BZ1_0001.xml");
    const std::string file = (dir / "BZ1_0001.xml").string();
    EXPECT_EQ(test::run({"xmllint", "--noout", file}).exitCode, 0);
    EXPECT_EQ(xpath(file, u8"string(//СвБанк/@НаимБанк)"), test::utf8(u8"ООО \"Банк & Ко\""));
    EXPECT_EQ(xpath(file, u8"string(//ПредБанка/ФИО/@Отчество)"), test::utf8(u8"Петрович"));

    tqXML q = parse(test::readFile(file));
    std::size_t pos = q.find("ЗПРБНКВИТН");
    GBZ1 back;
    ASSERT_EQ(mXML_BZ1(q, pos, back, nullptr), 0);
    EXPECT_EQ(back.SZFILENAME.view(), bz.SZFILENAME.view());
    EXPECT_EQ(back.GSVBANK.SZNAIMBANK.view(), bz.GSVBANK.SZNAIMBANK.view());
    EXPECT_EQ(back.GSVBANK.SZKPPBANK.view(), "770001001");
    EXPECT_EQ(back.GPREDB.GFIO.SZOTCHESTVO.view(), "Петрович");
    EXPECT_EQ(back.GPREDB.SZDOLJNOST.view(), "Председатель");

    std::string bad = "..\\up.xml";
    ui.on("", "не принято", BtnOk, 1);
    EXPECT_EQ(mCreateXML(bank, head("ЗПРБНКВИТН"), &bz, bad, (dir / "in").string()), -1);
    EXPECT_FALSE(sfs::exists(dir / "up.xml"));
}

// The notice by event code: 11 and 12 carry their agreement date and conditions, 12 the new
// bank block too, 13 neither; names number on within a date.
TEST_F(BankDocs, ExchangeNoticeByEventCode) {
    struct Case {
        const char* code;
        const char8_t* expr;
        const char* want;
    } cases[] = {
        {"11", u8"concat(//УВЕБНОБМЕН/@ДатаЗаклДог,'|',//@КодУсл,'|',count(//СвБанкНов))",
         "2019-02-01|101|0"},
        {"12", u8"concat(//УВЕБНОБМЕН/@ДатаДопСогл,'|',//@КодУсл,'|',//СвБанкНов/@РегНом)",
         "2019-02-15|101|4321"},
        {"13", u8"concat(count(//@ДатаЗаклДог|//@ДатаДопСогл|//@КодУсл),'|',count(//СвБанкНов))",
         "0|0"},
    };
    int n = 0;
    for (const Case& c : cases) {
        GBUV buv;
        buv.SZDATAUVED = "2019-03-01";
        buv.SZDATASOB = "2019-03-04";
        buv.SZKODSOB = c.code;
        buv.SZDATAZAKLDOG = "2019-02-01";
        buv.SZDATADOPSOGL = "2019-02-15";
        buv.SZKODUSL = "101";
        buv.GSVBANK.SZBIK = "044000001";
        buv.GSVBANK.SZREGNOM = "1234";
        buv.GSVBANKNOV.SZREGNOM = "4321";
        buv.PQFILIALS.emplace();
        tq440PFilial f;
        f.SZNOMFIL = "12";
        f.SZBIK = "044000012";
        f.SZNAIMFIL = "Филиал <Северный>";
        buv.PQFILIALS->add(f);
        std::string name;
        ASSERT_EQ(mCreateXML(bank, head("УВЕБНОБМЕН"), &buv, name, dir.str()), 0);
        const std::string want =
            (dir / ("BUV14000001_20190301_00000" + std::to_string(++n) + ".xml")).string();
        EXPECT_EQ(name, want);
        EXPECT_EQ(test::run({"xmllint", "--noout", name}).exitCode, 0);
        EXPECT_EQ(xpath(name, c.expr), c.want) << c.code;
        EXPECT_EQ(xpath(name, u8"string(//Филиалы/@НаимФил)"),
                  test::utf8(u8"Филиал <Северный>"));
    }
}

// Receipts and notices: positive only when every result is "01"; the text of a negative
// one from its first result.
TEST_F(BankDocs, ReceiptAndNoticeResults) {
    auto receipt = [&](const std::string& results) {
        tqXML q = parse("<Файл><КВТНОПРИНТ ИмяФайла=\"A.xml\">" + results +
                        "</КВТНОПРИНТ><Хвост/></Файл>");
        std::size_t pos = q.find("КВТНОПРИНТ");
        GKWT g;
        P440Errors errors;
        EXPECT_EQ(mXML_KWT(q, pos, g, &errors), 0);
        EXPECT_EQ(q.name(pos + 1), "Хвост");
        return std::make_pair(std::move(g), errors.records());
    };
    auto [both, e1] = receipt("<Результат КодРезПроверки=\"01\"/><Результат "
                              "КодРезПроверки=\"01\"/>");
    EXPECT_EQ(both.FOK, 1);
    auto [mixed, e2] = receipt("<Результат КодРезПроверки=\"01\" Пояснение=\"ок\"/>"
                               "<Результат КодРезПроверки=\"07\"/>");
    EXPECT_EQ(mixed.FOK, 0);
    EXPECT_EQ(mixed.SZREZULTAT.view(), "01 Положительный результат проверки ок");
    auto [only7, e3] = receipt("<Результат КодРезПроверки=\"07\"/><Результат Пояснение=\"x\"/>");
    EXPECT_EQ(only7.FOK, 0);
    EXPECT_EQ(only7.SZCODE.view(), "07");
    EXPECT_EQ(only7.SZREZULTAT.view(), "Неверное значение реквизита");
    EXPECT_EQ(only7.PQREZULTAT->records(), 1u) << "a result without a code is not kept";
    auto [none, e4] = receipt("<Лишний/>");
    EXPECT_EQ(none.FOK, 0);
    EXPECT_EQ(none.SZREZULTAT.view(), "Отсутствует блок Результат");
    EXPECT_EQ(e4, 1u);

    tqXML q = parse("<Файл><ИЗВЦБКОНТР ИмяФайла=\"B.xml\" КодРезПроверки=\"15\" "
                    "ДатаВремяПроверки=\"2019-03-01T10:15:00\"/></Файл>");
    std::size_t pos = q.find("ИЗВЦБКОНТР");
    GIZV izv;
    ASSERT_EQ(mXML_IZV(q, pos, izv, nullptr), 0);
    EXPECT_EQ(izv.LDATE, dateFromYmd(2019, 3, 1));
    EXPECT_EQ(izv.LTIME, clockFromHms(10, 15, 0));
    EXPECT_TRUE(izv.SZKODREZPROVERKI_DESC.empty());
    EXPECT_EQ(izv.FOK, 0);
    EXPECT_EQ(pos, q.records() + 1);

    pos = q.find("ИЗВЦБКОНТР");
    ui.on("", "Ожидаем КВТНОПРИНТ", BtnOk, 1);
    GKWT wrong;
    EXPECT_EQ(mXML_KWT(q, pos, wrong, nullptr), -2);
    pos = q.records() + 1;
    EXPECT_EQ(mXML_KWT(q, pos, wrong, nullptr), -1);
}

TEST_F(BankDocs, ConfirmationIsPositiveOnlyWithOneResult) {
    for (auto [results, fok] : {std::pair{"<Результат КодРезПроверки=\"01\"/>", 1},
                                {"<Результат КодРезПроверки=\"01\"/><Результат "
                                 "КодРезПроверки=\"01\"/>",
                                 0},
                                {"", 0}}) {
        tqXML q = parse(std::string("<Файл><ПОДБНПРИНТ ИмяФайла=\"A\">") + results +
                        "</ПОДБНПРИНТ></Файл>");
        std::size_t pos = q.find("ПОДБНПРИНТ");
        GPB g;
        ASSERT_EQ(mXML_PB(q, pos, g, nullptr), 0);
        EXPECT_EQ(g.FOK, fok) << results;
    }
}

} // namespace
} // namespace tq
