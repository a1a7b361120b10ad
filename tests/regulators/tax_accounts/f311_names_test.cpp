// The account message names and bodies, the account kind, and the tax-office classifier
// written by python3-dbf in CP866.
#include "formats/arj/arj_list.h"
#include "regulators/tax_accounts/f311_names.h"
#include "regulators/tax_accounts/tax_accounts_handler.h"
#include "regulators/tax_accounts/tax_offices.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace tq {
namespace {

using namespace modules::tax_accounts;

// Name parsing is checked from three sides: the struct the parser returns, the keys the receipt
// binding hands back, and the lines the tool prints. The later tests cover message bodies, account
// kinds, archive letters and the tax-office classifier. The classifier is built as a real DBF by a
// separate program, loaded from disk, then searched both through the class and through the tool.
// Lists are passed in by the caller and filled on demand, so the order of loading and lookup
// matters within a test.
TEST(F311Names, GrammarKeysAndTexts) {
    struct Case {
        const char* name;
        const char* okud;
        const char* rnko;
        const char* rnko2;
        const char* dtmo;
        const char* type;
        const char* tes;
        const char* mm;
        const char* ext;
        int xml;
        bool date;
    } cases[] = {
        {"SBC01234567_123420190515_02540000_100.XML", "_100", "0254", "254", "20190515", "ю/л",
         "ю/л", "первичное", "xml", 1, true},
        {"d:\\in\\SFC10234567_123420190515_025400120001_277.xml", "0001_277", "02540012", "25412",
         "20190515", "ф/л", "ИП", "отменяющее", "xml", 1, true},
        {"SKD20234567_123420190515_02540000_901.xml.arj", "_901", "0254", "254", "20190515", "КЭСП",
         "", "корректирующее", "xml.arj", 0, true},
        {"XYZ2", "_", "", "", "", "?XYZ", "", "корректирующее", "", 0, false},
        // A name after a drive's colon alone; a date with a letter in it is no date.
        {"c:SBC01234567_123420190515_02540000_100.xml", "_100", "0254", "254", "20190515", "ю/л",
         "ю/л", "первичное", "xml", 1, true},
        {"SBC01234567_12342019O515_02540000_100.xml", "_100", "0254", "254", "2019O515", "ю/л",
         "ю/л", "первичное", "xml", 1, false},
    };
    for (const Case& c : cases) {
        G311P_FN_V2 g = mF311_ParseFileName(c.name);
        // OKUD joins the four digits after the branch number to the closing code: 0001 and 277
        // give "0001_277". Without those digits it starts with the underscore, and a name with
        // neither part leaves "_" alone.
        EXPECT_EQ(g.OKUD.str(), c.okud) << c.name;
        EXPECT_EQ(g.RNKO.str(), c.rnko) << c.name;
        // The short number drops leading zeros from both halves, so 0254 and 0012 give "25412".
        // The long form keeps them as "02540012", and a branch of 0000 is left out of both.
        EXPECT_EQ(g.RNKO2.str(), c.rnko2) << c.name;
        EXPECT_EQ(g.DTMO.str(), c.dtmo) << c.name;
        EXPECT_EQ(g.SZTYPE_DESC.str(), c.type) << c.name;
        EXPECT_EQ(g.SZTES_DESC.str(), c.tes) << c.name;
        // The last two digits of the closing code choose this text: 00 is первичное, 77 is
        // отменяющее, and 01 or no digits at all fall to корректирующее.
        EXPECT_EQ(g.SZMM_DESC.str(), c.mm) << c.name;
        EXPECT_EQ(g.SZEXT.str(), c.ext) << c.name;
        EXPECT_EQ(g.FXML, c.xml) << c.name;
        // DTMO keeps the eight characters as written even when they form no date; only LDATE stays
        // zero then.
        EXPECT_EQ(g.LDATE != 0, c.date) << c.name;
    }
    // Every part of one name, with the texts of its codes.
    const G311P_FN_V2 g = mF311_ParseFileName("SBC12234567_123420190515_025400120001_277.Xml");
    // Joined into one string, a shifted boundary between neighbouring parts shows at once. The
    // extension comes back in lower case although the name has "Xml".
    EXPECT_EQ(std::string(g.SZFN.view()) + "|" + std::string(g.SZEXT.view()) + "|" +
                  std::string(g.SZTYPE.view()) + "|" + std::string(g.SZVES.view()) + "|" +
                  std::string(g.SZVES_DESC.view()) + "|" + std::string(g.SZPES.view()) + "|" +
                  std::string(g.SZPES_DESC.view()) + "|" + std::string(g.SZBIC.view()) + "|" +
                  std::string(g.SZNNALOG.view()) + "|" + std::string(g.SZDATE.view()) + "|" +
                  std::string(g.SZREGN.view()) + "|" + std::string(g.SZNBRANCH.view()) + "|" +
                  std::string(g.SZNN.view()) + "|" + std::string(g.SZTES.view()) + "|" +
                  std::string(g.SZMM.view()) + "|" + std::to_string(g.FXML),
              "SBC12234567_123420190515_025400120001_277|xml|SBC|1|изменение|2|исправление|"
              "234567|1234|20190515|0254|0012|0001|2|77|1");
    EXPECT_EQ(g.LDATE, dateFromYmd(2019, 5, 15));

    // The receipt binding reads the same keys, the second reading with the short bank number.
    cExdTaxAccountsHandler h;
    std::string okud, rnko, dtmo;
    // The third argument picks the reading: 2 gives the short bank number, 1 the full one. This
    // name is used because its non-zero branch makes the two differ.
    ASSERT_EQ(h.mIntakeParseName(6, cases[1].name, 2, okud, rnko, dtmo), 0);
    EXPECT_EQ(okud + "|" + rnko + "|" + dtmo, "0001_277|25412|20190515");
    ASSERT_EQ(h.mIntakeParseName(6, cases[1].name, 1, okud, rnko, dtmo), 0);
    EXPECT_EQ(rnko, "02540012");

    // The tool prints the same and fails on a name without a date.
    auto r = test::tqtool({"f311-name", "SBC01234567_123420190515_02540000_100.xml", "XYZ2"});
    // One bad name makes the exit code 1, yet the lines of both names are still printed.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "_100\t0254\t254\t20190515\tю/л\tю/л\tпервичное\n"
                     "_\t\t\t\t?XYZ\t\tкорректирующее\n");
}

TEST(F311Names, BodiesAccountKindsAndArchiveLetters) {
    GF311_ACC g;
    mF311_ParseXML("<?xml version=\"1.0\" encoding=\"windows-1251\"?><Файл ВерсФорм=\"5.01\">"
                   "<Док><СвНП><НаимОрг>ООО &quot;Ромашка&quot;</НаимОрг></СвНП>"
                   "<Счет НомСч=\"40702810000000000001\" ВидСч=\"01\"/>"
                   "<ФИО Фамилия=\"Иванов\" Имя=\"Иван\" Отчество=\"Иванович\"/></Док></Файл>",
                   g);
    EXPECT_EQ(g.SZVER.str(), "5.01");
    EXPECT_EQ(g.SZNUMACC.str(), "40702810000000000001");
    EXPECT_EQ(g.SZVIDSH.str(), "01");
    // The body holds an organisation's name before the person's; the result is the person's three
    // name parts joined by spaces.
    EXPECT_EQ(g.SZNAMEACC.str(), "Иванов Иван Иванович");
    // The same struct is filled again, so these values must replace those of the XML body. The
    // line without a colon is passed over, entities are decoded, and the last line counts without
    // a line break.
    mF311_ParseTXT("ВерсФорм:3.00\r\nбез двоеточия\r\nНаимНП:ЗАО &quot;Лес&quot;\r\nНомСч:408", g);
    EXPECT_EQ(g.SZNAMEACC.str(), "ЗАО \"Лес\"");
    EXPECT_EQ(g.SZNUMACC.str(), "408");
    EXPECT_EQ(g.SZVER.str(), "3.00");

    Queue<tq311Bal> empty;
    test::TempDir dir;
    test::StartFolder start(dir.str() + "/");
    // No list file exists under the start folder yet, so these kinds come from the built-in rules.
    for (auto [acc, kind] : std::initializer_list<std::pair<const char*, int>>{
             {"42301810", 1}, {"41001810", 2}, {"42501", 2}, {"42601", 1}, {"40701", 1}})
        EXPECT_EQ(mF311_AccountKind(empty, acc), kind) << acc;
    std::filesystem::create_directories(dir / "data");
    // Trailing spaces, a blank line and a repeated number must reduce to a single record.
    test::writeFile(dir / "data/TF2_311p.lst", "40817  \r\n\r\n40817\r\n");
    Queue<tq311Bal> list;
    EXPECT_EQ(mF311_AccountKind(list, "40817810000"), 2);
    EXPECT_EQ(list.records(), 1u);
    EXPECT_EQ(mF311_AccountKind(list, "4081"), 1);
    // The same account gave 2 above without a file; once the file is read, its numbers alone
    // decide. "4081" also gives 1, being shorter than the listed "40817".
    EXPECT_EQ(mF311_AccountKind(list, "41001810"), 1);

    EXPECT_EQ(mF311_ArchiveTypeByLetter("S123.arj"), 8);
    // The letter is matched with its case: a small "s" is not recognised and gives 0.
    EXPECT_EQ(mF311_ArchiveTypeByLetter("s123.arj"), 0);
    EXPECT_EQ(mF311_ArchiveTypeByLetter("P1"), 9);
    EXPECT_EQ(mF311_ArchiveTypeByLetter("U1"), 5);
    Queue<qArjList> l;
    qArjList e;
    e.SZFN = "A.ARJ";
    e.LEVEL = 1;
    l.add(e);
    e.SZFN = "m1.xml";
    // The archive's own row has level 1 and its member's row level -2; each name must reach its
    // own output.
    e.LEVEL = -2;
    l.add(e);
    std::string arch, member;
    mF311_ArjNames(l, arch, member);
    EXPECT_EQ(arch, "A.ARJ");
    EXPECT_EQ(member, "m1.xml");
}

TEST(TaxOffices, ClassifierFromPythonDbfKeepsOpenOfficesOnly) {
    test::TempDir dir;
    const std::string dbfPath = (dir / "SOUN1.dbf").string();
    auto r = test::run({"/usr/bin/python3", "-c", test::utf8(u8R"(
import dbf, sys
t = dbf.Table(sys.argv[1], 'KOD C(4); VID C(2); NAIMK C(120); NAIM C(250); SPRO_U C(5); '
              'SPRO_F C(5); INN C(10); KPP C(9); ADRES C(128); TEL C(64); EMAIL C(64); '
              'DATAK C(10); COMENT C(250)', codepage='cp866')
t.open(dbf.READ_WRITE)
rows = [('7701', '10', 'ИФНС России № 1 по г.Москве', 'Инспекция № 1', '1', '', '7701000001',
         '770101001', 'г. Москва, ул. Тверская, 1', '8-495', 'i1@nalog.ru', '', 'основная'),
        ('7702', '36', 'Закрытая по виду', 'x', '1', '1', '', '', '', '', '', '', ''),
        ('7703', '10', 'Закрытая по дате', 'x', '1', '1', '', '', '', '', '', '01.01.2020', ''),
        ('7704', '10', 'Без справок', 'x', '', '', '', '', '', '', '', '', ''),
        ('0101', '10', 'Первая', 'x', '', '2', '', '', '', '', '', '', '')]
for row in rows:
    t.append(row)
t.close()
)"),
                        dbfPath});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    cTaxOffices o;
    {
        // The classifier loads under the status window: its name and path, then the steps.
        test::ScriptedUi ui;
        ASSERT_EQ(o.mLoadTaxOffices(0, dbfPath), 0);
        const std::vector<std::string> shown = {
            "open: Загрузка справочника налоговых SOUN", "text1: " + dbfPath, "text2: Обработка",
            "text2: Сортировка", "close: "};
        EXPECT_EQ(ui.statusLog, shown);
    }
    // Of five rows two remain. 7702 falls out by its kind 36, 7703 by its closing date, and 7704
    // because both SPRO_U and SPRO_F are empty; 0101 shows that one of the two is enough.
    ASSERT_EQ(o.list().records(), 2u);
    // Records count from 1, and this row was appended last, so its place proves the sort.
    EXPECT_EQ(o.list()[1].KOD.str(), "0101"); // sorted by code
    tqNO n;
    EXPECT_EQ(o.find("7702", n, dbfPath), -1);
    // A blank code has its own result, -2, apart from -1 for a code that is not in the list.
    EXPECT_EQ(o.find(" ", n, dbfPath), -2);
    r = test::tqtool({"soun", "7701", "--dbf", dbfPath});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "7701\t10\tИФНС России № 1 по г.Москве\tИнспекция № 1\t7701000001\t770101001\t"
                     "г. Москва, ул. Тверская, 1\t8-495\ti1@nalog.ru\tосновная\n");
    EXPECT_NE(test::tqtool({"soun", "7703", "--dbf", dbfPath}).exitCode, 0);

    // Starting values that no parse below would give, so an untouched output can be told from a
    // written one.
    int32_t date = 5, time = 6;
    // Ten digits are neither a date (8) nor a date with time (14), so the date is left as it was.
    cTaxOffices::mStr2DateTime("2019051712", date, time);
    EXPECT_EQ(date, 5);
    cTaxOffices::mStr2DateTime("20190517", date, time);
    EXPECT_EQ(date, dateFromYmd(2019, 5, 17));
    // A date alone resets the time to 0 rather than leaving the earlier 6.
    EXPECT_EQ(time, 0);
    cTaxOffices::mStr2DateTime("20190517103015", date, time);
    EXPECT_EQ(time, clockFromHms(10, 30, 15));
    std::string shown = "БИК 044525225, 044525225";
    // Each run of the given digits becomes zeros of the same length: 04 followed by 4525225 turns
    // into 04 followed by 0000000, at both places.
    cTaxOffices::mMaskBankDigits(shown, "4525225");
    EXPECT_EQ(shown, "БИК 040000000, 040000000");
}

// A missing classifier is told once in a run, its page's address left on the clipboard; later
// lookups stay silent and find nothing.
TEST(TaxOffices, AMissingClassifierIsToldOnce) {
    test::TempDir dir;
    const std::string missing = (dir / "SOUN1.dbf").string();
    test::ScriptedUi ui;
    ui.on("Справочник налоговых не найден",
          "Не найден справичник налоговых|" + missing + "||Скачать можно здесь (Soun_DBF.arj) ",
          BtnOk, 1);
    cTaxOffices o;
    EXPECT_EQ(o.mLoadTaxOffices(0, missing), -1);
    // A different first argument does not bring the message back; the box count below covers this
    // call and the lookup too.
    EXPECT_EQ(o.mLoadTaxOffices(1, missing), -1);
    tqNO n;
    EXPECT_EQ(o.find("7701", n, missing), -1);
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    // Needed before the next check, since an empty string would be found in any text.
    EXPECT_FALSE(ui.clipboard().empty());
    EXPECT_NE(ui.boxes()[0].text.find(ui.clipboard()), std::string::npos);
}

} // namespace
} // namespace tq
