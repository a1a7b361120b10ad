// The 390-P message reader: decisions with their payer and accounts, notices and receipts with
// their check results, the errors a read lists, values longer than the tag queue's short field.
#include "platform/clock.h"
#include "regulators/customs/fts390/fts390_message.h"
#include "support/hostile_xml.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <cstring>
#include <tuple>
#include <vector>

namespace tq::modules::customs {
namespace {

const std::string kHead = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>";

std::string decision(const std::string& obstoyat, const std::string& extra) {
    return kHead +
           "<РешПриост xmlns=\"urn:x\" ИдРеш=\"ID-1\" ВерсПрог=\"1.0\" ТелОтпр=\"123\" "
           "ДолжнОтпр=\"инспектор\" ФамОтпр=\"Петров\">"
           "<Решение НомРешПр=\"10\" ДатаРешПр=\"05.03.2019\" Обстоят=\"" +
           obstoyat +
           "\" СумВзыск=\"  1500.00\" СпецЗван=\"советник &amp; ко\">"
           "<СведТО КодТО=\"10100000\" НаименТО=\"Таможня &lt;Н&gt;\" НаселПункт=\"Москва\"/>"
           "<ФИОРук Фамилия=\"Иванов\" Имя=\"Иван\" Отчество=\"Иванович\"/>"
           "<Банк БИК=\"044525225\" НаимБ=\"Банк\" НомФ=\"0\"/>"
           "<СведПл><ПлатФЛ ИННФЛ=\"771234567859\"><ФИОФЛ Фамилия=\"Сидоров\" Имя=\"Пётр\" "
           "Отчество=\"Ильич\"/></ПлатФЛ>"
           "<АдресПлат Индекс=\"101000\" КодРегиона=\"77\" Город=\"Москва\" Дом=\"1\"/></СведПл>"
           "<Счет НомСч=\"40702810200000000001\" ВидСч=\"1\"/>"
           "<Счет ВидСч=\"2\"/>"
           "<Счет НомСч=\"40702810800000000003\" ВидСч=\"3\"/>" +
           extra + "</Решение></РешПриост>";
}

TEST(Fts390Message, SuspensionDecisionWithPayerAndAccounts) {
    test::ScriptedUi ui;
    cEXD_FTS390p h;
    gFTS390p_File g;
    const std::string longText(600, 'Ж');
    ASSERT_EQ(mParseXML(h, decision(longText, ""), g), 0);
    EXPECT_EQ(g.SZTIPINF.str(), "РешПриост");
    EXPECT_EQ(g.GTPO.GHEADER.SZIDRESH.str(), "ID-1");
    EXPECT_EQ(g.GTPO.GHEADER.SZXMLNS.str(), "urn:x");
    EXPECT_EQ(g.GTPO.GHEADER.SZFAMOTPR.str(), "Петров");
    const tqResheniePriost& r = g.GTPO.GRESHENIE_TPO;
    EXPECT_EQ(r.SZNOMRESHPR.str(), "10");
    // Received whole, not cut at the tag queue's 254 characters.
    EXPECT_EQ(r.SZOBSTOJAT.str(), longText);
    EXPECT_EQ(r.SZSUMVZYSK.str(), "  1500.00");
    EXPECT_EQ(r.FSZSUMVZYSK.str(), "1500.00");
    EXPECT_EQ(r.SZSPECZVAN.str(), "советник & ко");
    EXPECT_EQ(r.GSVEDTO.SZNAIMENTO.str(), "Таможня <Н>");
    EXPECT_EQ(r.GFIORUK.SZOTCHESTVO.str(), "Иванович");
    EXPECT_EQ(r.GBANK.SZBIK.str(), "044525225");
    EXPECT_EQ(r.GSVEDPL.FPL, 2);
    EXPECT_EQ(r.GSVEDPL.GPLATFL.SZINNFL.str(), "771234567859");
    EXPECT_EQ(r.GSVEDPL.GPLATFL.GFIOFL.SZFAMILIA.str(), "Сидоров");
    EXPECT_TRUE(r.GSVEDPL.GPLATUL.SZINNUL.empty());
    EXPECT_EQ(r.GSVEDPL.GADRESPLAT.SZGOROD.str(), "Москва");
    // The account without a number is not kept; the others keep their order.
    ASSERT_EQ(r.PQSCHET.size(), 2u);
    EXPECT_EQ(r.PQSCHET[0].SZNOMSCH.str(), "40702810200000000001");
    EXPECT_EQ(r.PQSCHET[1].SZVIDSCH.str(), "3");
    EXPECT_TRUE(g.errors.empty());

    // Read again into the same group: the old accounts go, an unknown block is listed tag by tag.
    ASSERT_EQ(mParseXML(h, decision("x", "<Подпись Алг=\"1\"><Значение/></Подпись>"), g), 0);
    EXPECT_EQ(g.GTPO.GRESHENIE_TPO.PQSCHET.size(), 2u);
    ASSERT_EQ(g.errors.size(), 3u);
    EXPECT_EQ(g.errors[0], "Обработка Решение. Тэг не обработан: \"Подпись\"");
    EXPECT_EQ(g.errors[2], "Обработка Решение. Тэг не обработан: \"Значение\"");
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();
}

TEST(Fts390Message, CancellationKinds) {
    cEXD_FTS390p h;
    gFTS390p_File g;
    const auto read = [&](const char* kind) {
        mParseXML(h,
                  kHead + "<РешОтмена ИдРеш=\"R\"><Решение НомРешОт=\"7\" ВидРеш=\"" + kind +
                      "\"><СведПл><ПлатЮЛ ИННЮЛ=\"7701234560\" НаимЮЛ=\"ООО &quot;Ромашка&quot;\" "
                      "КППЮЛ=\"770101001\"/></СведПл></Решение></РешОтмена>",
                  g);
    };
    read("1");
    EXPECT_EQ(g.SZTIPINF.str(), "РешОтмена");
    EXPECT_EQ(g.GTOO.GRESHENIE_TOO.SZNOMRESHOT.str(), "7");
    EXPECT_EQ(g.GTOO.GRESHENIE_TOO.SZVIDRESH_DESC.str().size(), 101u);
    EXPECT_EQ(g.GTOO.GRESHENIE_TOO.GSVEDPL.FPL, 1);
    EXPECT_EQ(g.GTOO.GRESHENIE_TOO.GSVEDPL.GPLATUL.SZNAIMUL.str(), "ООО \"Ромашка\"");
    read("2");
    EXPECT_EQ(g.GTOO.GRESHENIE_TOO.SZVIDRESH.str(), "2");
    // A kind outside the list is no cancellation the bank can act on.
    read("3");
    EXPECT_TRUE(g.SZTIPINF.empty());
    EXPECT_TRUE(g.GTOO.GRESHENIE_TOO.SZVIDRESH.empty());
    ASSERT_FALSE(g.errors.empty());
    EXPECT_NE(g.errors.back().find("ВидРеш"), std::string::npos) << g.errors.back();
}

// Every value of a decision is held to its format when read: a value that breaks it refuses
// the whole message, naming the field, and nothing of it is kept; the valid control passes.
TEST(Fts390Message, ValuesOutOfTheirFormatRefuseTheDecision) {
    test::ScriptedUi ui;
    cEXD_FTS390p h;
    gFTS390p_File g;
    const std::string valid = decision("x", "");
    ASSERT_EQ(mParseXML(h, valid, g), 0);
    ASSERT_EQ(g.SZTIPINF.str(), "РешПриост") << (g.errors.empty() ? "" : g.errors.back());
    struct Case {
        const char* from;
        std::string to;
        const char* field;
    };
    const std::vector<Case> cases = {
        {"ДатаРешПр=\"05.03.2019\"", "ДатаРешПр=\"31.02.2019\"", "ДатаРешПр"},
        {"ДатаРешПр=\"05.03.2019\"", "ДатаРешПр=\"5.3.2019\"", "ДатаРешПр"},
        {"ДатаРешПр=\"05.03.2019\"", "ДатаРешПр=\"05.03.2019\" ДатаТреб=\"1x2x2019\"",
         "ДатаТреб"},
        {"ИННФЛ=\"771234567859\"", "ИННФЛ=\"7701\"", "ИННФЛ"},
        {"ИННФЛ=\"771234567859\"", "ИННФЛ=\"771234567850\"", "ИННФЛ"},
        {"ИННФЛ=\"771234567859\"", "ИННФЛ=\"7701234560\"", "ИННФЛ"},
        {"БИК=\"044525225\"", "БИК=\"SABRRUMMXXXX\"", "БИК"},
        {"БИК=\"044525225\"", "БИК=\"SABRRUMM\"", "БИК"},
        {"НомСч=\"40702810200000000001\"", "НомСч=\"40702810000000000001\"", "НомСч"},
        {"НомСч=\"40702810200000000001\"", "НомСч=\"4070281020000000000\"", "НомСч"},
        {"КодРегиона=\"77\"", "КодРегиона=\"7\"", "КодРегиона"},
        {"Индекс=\"101000\"", "Индекс=\"10100\"", "Индекс"},
        // Longer than the field: refused, never cut.
        {"НомРешПр=\"10\"", "НомРешПр=\"" + std::string(31, '1') + "\"", "НомРешПр"},
        {"Фамилия=\"Иванов\"", "Фамилия=\"" + std::string(61, 'И') + "\"", "Фамилия"},
        {"Обстоят=\"x\"", "Обстоят=\"" + std::string(1001, 'x') + "\"", "Обстоят"},
        {"НаимБ=\"Банк\"", "НаимБ=\"" + std::string(161, 'Б') + "\"", "НаимБ"},
        // A second message after the first one in the same file.
        {"</Решение></РешПриост>", "</Решение><РешОтмена/></РешПриост>",
         "РешОтмена"},
    };
    for (const Case& c : cases) {
        std::string t = valid;
        const std::size_t at = t.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        t.replace(at, std::strlen(c.from), c.to);
        EXPECT_EQ(mParseXML(h, t, g), 0);
        EXPECT_TRUE(g.SZTIPINF.empty()) << c.to;
        EXPECT_TRUE(g.GTPO.GRESHENIE_TPO.PQSCHET.empty()) << c.to;
        EXPECT_TRUE(g.GTPO.GRESHENIE_TPO.GBANK.SZBIK.empty()) << c.to;
        ASSERT_FALSE(g.errors.empty()) << c.to;
        EXPECT_NE(g.errors.back().find(c.field), std::string::npos) << g.errors.back();
    }
    // An organisation's INN and KPP in a cancellation.
    const std::string cancel = kHead + "<РешОтмена ИдРеш=\"R\"><Решение НомРешОт=\"7\" "
                                       "ВидРеш=\"1\" ДатаРешОт=\"01.04.2019\"><СведПл><ПлатЮЛ "
                                       "ИННЮЛ=\"7701234560\" КППЮЛ=\"770101001\"/></СведПл>"
                                       "</Решение></РешОтмена>";
    ASSERT_EQ(mParseXML(h, cancel, g), 0);
    ASSERT_EQ(g.SZTIPINF.str(), "РешОтмена");
    for (const auto& [from, to, field] :
         std::vector<std::tuple<std::string, std::string, std::string>>{
             {"ИННЮЛ=\"7701234560\"", "ИННЮЛ=\"771234567859\"", "ИННЮЛ"},
             {"ИННЮЛ=\"7701234560\"", "ИННЮЛ=\"7701234561\"", "ИННЮЛ"},
             {"КППЮЛ=\"770101001\"", "КППЮЛ=\"7701010011\"", "КППЮЛ"},
             {"ДатаРешОт=\"01.04.2019\"", "ДатаРешОт=\"2019-04-01\"", "ДатаРешОт"}}) {
        std::string t = cancel;
        t.replace(t.find(from), from.size(), to);
        mParseXML(h, t, g);
        EXPECT_TRUE(g.SZTIPINF.empty()) << to;
        ASSERT_FALSE(g.errors.empty()) << to;
        EXPECT_NE(g.errors.back().find(field), std::string::npos) << g.errors.back();
    }
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();
}

TEST(Fts390Message, NoticesAndReceiptsCarryTheirCheckResults) {
    cEXD_FTS390p h;
    gFTS390p_File g;
    // The notice inside an unknown root is still found.
    mParseXML(h,
              kHead +
                  "<Пакет><Извещение ИдИзв=\"I1\" ИмяФайла=\"AFT_0254_FTS0000_20190506_00001.arj\""
                  " КодРезПроверки=\"01\" ДатаВремяПроверки=\"2019-05-06T10:11:12\" "
                  "Пояснение=\"ок\"/></Пакет>",
              g);
    EXPECT_EQ(g.SZTIPINF.str(), "Извещение");
    EXPECT_EQ(g.GIZV.SZIMAFAILA.str(), "AFT_0254_FTS0000_20190506_00001.arj");
    EXPECT_EQ(g.GIZV.LDATE, dateFromYmd(2019, 5, 6));
    EXPECT_EQ(g.GIZV.LTIME, clockFromHms(10, 11, 12));
    EXPECT_EQ(g.GIZV.FOK, 1);
    EXPECT_EQ(g.GIZV.SZKODREZPROVERKI_DESC.str(), "Положительный результат проверки");

    mParseXML(h,
              kHead + "<Квитанция ИдКвит=\"K1\" ИмяФайла=\"PB1_X.xml\" КодРезПроверки=\"02\" "
                      "ДатаВремяПроверки=\"2019-05-06T10:11:12\"/>",
              g);
    EXPECT_EQ(g.SZTIPINF.str(), "Квитанция");
    EXPECT_EQ(g.GKVT.FOK, 0);
    EXPECT_EQ(g.GKVT.SZREZULTAT.str(), "02 Наименование файла не уникально");

    mParseXML(h, kHead + "<Подтверждение ИдПодтв=\"P\"/>", g);
    EXPECT_EQ(g.SZTIPINF.str(), "Подтверждение");
    EXPECT_TRUE(g.GPB.SZIDPODTV.empty());

    mParseXML(h, "not xml at all", g);
    EXPECT_TRUE(g.SZTIPINF.empty());
}

// A message is read whole or not at all: every damaged form of a valid decision leaves the kind
// empty and the group cleared, with the reason in the error list, as text that is no XML does.
TEST(Fts390Message, DamagedMessagesAreRefusedWhole) {
    test::ScriptedUi ui;
    cEXD_FTS390p h;
    gFTS390p_File g;
    const std::string valid = decision("x", "");
    ASSERT_EQ(mParseXML(h, valid, g), 0);
    ASSERT_EQ(g.SZTIPINF.str(), "РешПриост");
    ASSERT_EQ(g.GTPO.GRESHENIE_TPO.PQSCHET.size(), 2u);
    const auto refused = [&](const std::string& name, const std::string& text) {
        EXPECT_EQ(mParseXML(h, text, g), 0) << name;
        EXPECT_TRUE(g.SZTIPINF.empty()) << name;
        EXPECT_TRUE(g.GTPO.GHEADER.SZIDRESH.empty()) << name;
        EXPECT_TRUE(g.GTPO.GRESHENIE_TPO.SZNOMRESHPR.empty()) << name;
        EXPECT_TRUE(g.GTPO.GRESHENIE_TPO.GBANK.SZBIK.empty()) << name;
        EXPECT_TRUE(g.GTPO.GRESHENIE_TPO.PQSCHET.empty()) << name;
        EXPECT_FALSE(g.errors.empty()) << name;
    };
    for (const test::HostileCase& c : test::hostileVariants(valid))
        refused(c.name, c.text);
    const auto swap = [&](const std::string& from, const std::string& to) {
        std::string t = valid;
        const std::size_t at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return t.replace(at, from.size(), to);
    };
    // Values the format allows once, twice: the bank's BIK as an attribute and as a child.
    refused("two BIKs", swap("НомФ=\"0\"/>", "НомФ=\"0\"><БИК>044525999</БИК></Банк>"));
    refused("two numbers", swap("<Счет ВидСч=\"2\"/>", "<НомРешПр>11</НомРешПр>"));
    // Sums only as digits with at most two of kopecks, no sign, no exponent.
    for (const char* sum : {"15e300", "-1500.00", "+5", "1500.001", "1,5", "0x10", "1 500"})
        refused(std::string("sum ") + sum, swap("СумВзыск=\"  1500.00\"", std::string("СумВзыск=\"") + sum + "\""));
    // A trailing run of NULs (a buffer's room) ends the text as it always did.
    ASSERT_EQ(mParseXML(h, valid + std::string(8, '\0'), g), 0);
    EXPECT_EQ(g.SZTIPINF.str(), "РешПриост");

    // A notice or receipt whose check time is no real time, or whose result code stands twice.
    const auto notice = [](const std::string& kind, const std::string& attrs) {
        return kHead + "<" + kind + " ИмяФайла=\"F.arj\" КодРезПроверки=\"01\" " + attrs + "/>";
    };
    ASSERT_EQ(mParseXML(h, notice("Извещение", "ДатаВремяПроверки=\"2019-02-28T23:59:59\""), g), 0);
    EXPECT_EQ(g.SZTIPINF.str(), "Извещение");
    for (const char* when : {"2019-02-30T10:00:00", "2019-05-06T25:61:99", "2019-13-01T10:00:00",
                             "2019-05-06T10:11", "bad"})
        for (const char* kind : {"Извещение", "Квитанция"}) {
            mParseXML(h, notice(kind, std::string("ДатаВремяПроверки=\"") + when + "\""), g);
            EXPECT_TRUE(g.SZTIPINF.empty()) << kind << " " << when;
            EXPECT_EQ(g.GKVT.FOK + g.GIZV.FOK, 0) << kind << " " << when;
        }
    mParseXML(h,
              kHead + "<Квитанция ИмяФайла=\"F.arj\" КодРезПроверки=\"02\">"
                      "<КодРезПроверки>01</КодРезПроверки></Квитанция>",
              g);
    EXPECT_TRUE(g.SZTIPINF.empty());
    EXPECT_EQ(g.GKVT.FOK, 0);
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();
}

// Mutations of a valid decision: the reader never takes one that is not well-formed XML.
TEST(Fts390Message, MutatedMessagesAreNeverTakenWhenNotWellFormed) {
    if (!test::haveProgram("xmllint"))
        GTEST_SKIP() << "xmllint is not installed";
    test::ScriptedUi ui;
    ui.allowAll();
    cEXD_FTS390p h;
    gFTS390p_File g;
    const test::FuzzFigures f =
        test::fuzzXml(decision("x", ""), 3000, 390, [&](const std::string& t) {
            mParseXML(h, t, g);
            return !g.SZTIPINF.empty();
        });
    EXPECT_EQ(f.rounds, 3000);
    EXPECT_GT(f.accepted, 0);
    EXPECT_EQ(f.falseSuccesses, 0) << f.firstFalse;
    RecordProperty("accepted", f.accepted);
}

// The same decision as the customs write it in UTF-8 and as iconv gives it in windows-1251:
// both well-formed to xmllint, both read alike; fts390-read prints what was read.
TEST(Fts390Message, Utf8AndWindows1251DecisionsReadAlike) {
    if (!test::haveProgram("iconv") || !test::haveProgram("xmllint"))
        GTEST_SKIP() << "iconv or xmllint missing";
    test::TempDir dir;
    const std::string body = decision(std::string(300, 'Ю'), "");
    const std::string utf8Head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    auto u =
        test::run({"iconv", "-f", "CP1251", "-t", "UTF-8"}, utf8Head + body.substr(kHead.size()));
    ASSERT_EQ(u.exitCode, 0);
    auto back = test::run({"iconv", "-f", "UTF-8", "-t", "CP1251"}, u.out);
    ASSERT_EQ(back.exitCode, 0);
    test::writeFile(dir.path() / "u.xml", u.out);
    test::writeFile(dir.path() / "w.xml", kHead + back.out.substr(utf8Head.size()));
    for (const char* f : {"u.xml", "w.xml"}) {
        SCOPED_TRACE(f);
        auto lint = test::run({"xmllint", "--noout", (dir.path() / f).string()});
        EXPECT_EQ(lint.exitCode, 0) << lint.err;
        auto r = test::tqtool({"fts390-read", (dir.path() / f).string()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto shown = test::run({"iconv", "-f", "CP1251", "-t", "UTF-8"}, r.out);
        EXPECT_NE(shown.out.find("SZOBSTOJAT=" + test::utf8(u8"Ю") + test::utf8(u8"Ю")),
                  std::string::npos)
            << shown.out;
        EXPECT_NE(r.out.find("SZNOMSCH=40702810800000000003\n"), std::string::npos);
        EXPECT_NE(r.out.find("SZINNFL=771234567859\n"), std::string::npos);
        const std::string obst = r.out.substr(r.out.find("SZOBSTOJAT=") + 11, 301);
        EXPECT_EQ(obst, std::string(300, 'Ю') + "\n");
    }
    auto none = test::tqtool({"fts390-read", (dir.path() / "missing.xml").string()});
    EXPECT_NE(none.exitCode, 0);
}

TEST(Fts390Message, NewIdentifiers) {
    std::string a, b;
    EXPECT_EQ(mNewGUID(a), 1);
    mNewGUID(b);
    ASSERT_EQ(a.size(), 36u);
    EXPECT_EQ(a[8], '-');
    EXPECT_EQ(a[23], '-');
    EXPECT_NE(a, b);
    gFTS390p_File g;
    g.SZTIPINF = "Подтверждение";
    mSetNewID(g);
    EXPECT_EQ(g.GPB.SZIDPODTV.str().size(), 36u);
    EXPECT_TRUE(g.GPB.SZXMLNS.empty());
}

} // namespace
} // namespace tq::modules::customs
