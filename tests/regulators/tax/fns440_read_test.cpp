// The 440-P message reader over real documents: every fixture is first accepted by xmllint, then
// read into the message group; the documents, their lists, the code texts, the amounts and the
// tag errors are checked, and damaged texts must fail whole.
#include "platform/codepage.h"
#include "regulators/tax/fns440_file.h"
#include "regulators/tax/fns440_schema.h"
#include "regulators/tax/fns440_valid_docs.h"
#include "support/hostile_xml.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <random>
#include <regex>

namespace tq {
namespace {

using namespace modules::tax;

// A file of the tax service around one document, valid by its schema (UTF-8, as the service
// writes them).
std::string file440(const std::string& document, const std::string& body) {
    return test::fns440::utf8File(document, body);
}

// Reads a text after xmllint has accepted it and held it to its document's schema.
int read(const std::string& text, gFile& g, std::vector<std::string>& errors,
         const std::string& document) {
    if (test::haveProgram("xmllint")) {
        test::TempDir dir;
        test::writeFile(dir / "f.xml", text);
        const test::RunResult r = test::run({"xmllint", "--noout", (dir / "f.xml").string()});
        EXPECT_EQ(r.exitCode, 0) << r.err;
    }
    EXPECT_TRUE(test::fns440::keepsSchema(text, document));
    return mBuff2gFile(text, g, errors);
}

// The document of kind D a text holds, read without a tag error; null otherwise.
template <class D>
const D* readWithoutErrors(const std::string& text, gFile& g, const std::string& document) {
    std::vector<std::string> errors;
    const int rc = read(text, g, errors, document);
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0]);
    return rc == 0 && errors.empty() ? g.as<D>() : nullptr;
}

TEST(Fns440Read, DecisionWithListsBlocksAndHeader) {
    const std::string obstoyat(400, 'x');
    const std::string text = file440(
        "РЕШНОПРИОС",
        "<РЕШНОПРИОС НомРешПр=\"15\" ДатаРешПр=\"2019-01-31\" КодОснов=\"03\" "
        "БИК=\"044525000\" НаимБ=\"Банк &quot;Тест&quot;\" НомФ=\"0\" "
        "СумВзыск=\"  1500.00\" Обстоят=\"" +
            obstoyat +
            "\"><СвНО КодНО=\"7701\" НаимНО=\"ИФНС № 1\"/>"
            "<СвПл><ПлЮЛ ИННЮЛ=\"7701000000\" КПП=\"770101001\" "
            "НаимЮЛ=\"ООО &quot;Ромашка&quot;\"/>"
            "<АдрПлат Индекс=\"101000\" КодРегион=\"77\" Город=\"Москва\"/></СвПл>"
            "<Счет НомСч=\"40702810000000000001\" ВидСч=\"1\"/>"
            "<Счет НомСч=\"40702810000000000002\" ВидСч=\"2\"/>"
            "<Руководитель КласЧин=\"советник\"><ФИО Фамилия=\"Петров\" Имя=\"Петр\"/>"
            "</Руководитель></РЕШНОПРИОС>");
    gFile g;
    std::vector<std::string> errors;
    ASSERT_EQ(read(text, g, errors, "РЕШНОПРИОС"), 0);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0]);
    EXPECT_EQ(g.SZIDES, test::fns440::kId);
    EXPECT_EQ(g.SZTIPINF, "РЕШНОПРИОС");
    EXPECT_EQ(g.SZDOLJOTPR, "Инспектор");
    EXPECT_EQ(g.SZVERSFORM, "3.01");
    const GRPO* d = g.as<GRPO>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->SZNOMRESHPR, "15");
    EXPECT_EQ(d->SZNAIMB, "Банк \"Тест\"");
    EXPECT_EQ(d->SZOBSTOJAT, obstoyat); // longer than the reader's 254: kept whole
    EXPECT_EQ(d->SZKODOSNOV_DESC.size(), mKodOsnov2Desc("03").size());
    EXPECT_GT(d->SZKODOSNOV_DESC.size(), 400u);
    EXPECT_EQ(d->FSZSUMVZYSK, "1500.00");
    EXPECT_EQ(d->gSVNO.SZKODNO, "7701");
    EXPECT_EQ(d->gSVPL.FPL, 2);
    EXPECT_EQ(d->gSVPL.gPLUL.SZNAIMUL, "ООО \"Ромашка\"");
    EXPECT_EQ(d->gSVPL.gADRRF.SZGOROD, "Москва");
    ASSERT_EQ(d->PQSCHET.size(), 2u);
    EXPECT_EQ(d->PQSCHET[1].SZNOMSCH, "40702810000000000002");
    EXPECT_TRUE(d->PQKESP.empty());
    EXPECT_EQ(d->gRUKNO.gFIO.SZFAMILIA, "Петров");
    EXPECT_EQ(d->gRUKNO.gFIO.SZIMY, "Петр");

    mFree_gFile(g);
    EXPECT_TRUE(g.as<GRPO>()->PQSCHET.empty());

    // A second read into the same group starts from a cleared group.
    ASSERT_EQ(read(file440("ЗАПНООСТАТ", test::fns440::zso()), g, errors, "ЗАПНООСТАТ"), 0);
    EXPECT_EQ(g.as<GRPO>(), nullptr);
    ASSERT_NE(g.as<GZSO>(), nullptr);
    EXPECT_EQ(g.as<GZSO>()->SZPOVSEM, "1");
    EXPECT_TRUE(g.as<GZSO>()->PQPOUKAZANNYM.empty());
}

// The tag errors of a document no schema covers (the Bank of Russia's notice): names the reader
// does not take are reported and passed over, header values given as elements are read. A
// document of the tax service's schemas is held to them instead: a name they do not give, a
// header as elements, a "Файл" inside another element, a ТипИнф that names another document or
// a block given twice refuse it whole, naming the element and the rule.
TEST(Fns440Read, TagErrorsOutsideTheSchemasAndSchemaRefusals) {
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?>"
        "<Файл Лишний=\"1\"><ИдЭС>B</ИдЭС><ТипИнф>ИЗВЦБКОНТР</ТипИнф>"
        "<Прочее><П1>1</П1></Прочее>"
        "<ИЗВЦБКОНТР ИмяФайла=\"PB1_X.xml\" КодРезПроверки=\"01\"/></Файл>";
    gFile g;
    std::vector<std::string> errors;
    ASSERT_EQ(mBuff2gFile(text, g, errors), 0);
    EXPECT_EQ(g.SZIDES, "B");
    EXPECT_EQ(g.SZTIPINF, "ИЗВЦБКОНТР");
    ASSERT_NE(g.as<GIZV>(), nullptr);
    const std::vector<std::string> expected = {
        "Обработка Файл. Тэг не обработан: \"Лишний\"",
        "Обработка Файл. Тэг не обработан: \"Прочее\"",
        "Обработка Файл. Тэг не обработан: \"П1\"",
    };
    EXPECT_EQ(errors, expected);

    const std::string valid = test::fns440::file("РЕШНОПРИОС", test::fns440::rpo());
    ASSERT_EQ(mBuff2gFile(valid, g, errors), 0);
    ASSERT_NE(g.as<GRPO>(), nullptr);
    const auto swap = [&](const std::string& from, const std::string& to) {
        std::string t = valid;
        return t.replace(t.find(from), from.size(), to);
    };
    struct Case {
        std::string text, named;
    } cases[] = {
        {swap(" НомФ=\"0\"", " НомФ=\"0\" Лишний=\"1\""), "Атрибут не по схеме: \"Лишний\""},
        {swap("<СвПл>", "<Прочее/><СвПл>"), "Тэг не по схеме: \"Прочее\""},
        {swap(" ФамОтпр=\"Иванов\"", ""), "ФамОтпр: поле должно быть заполнено"},
        {swap("ТипИнф=\"РЕШНОПРИОС\"", "ТипИнф=\"ПОРУЧСЧЕТН\""), "ТипИнф"},
        {swap(test::fns440::kNo, test::fns440::kNo + test::fns440::kNo), "Тэг не по схеме: \"СвНО\""},
        {swap("<Файл ", "<Пакет><Файл ") + "</Пакет>", "не корень"},
        {swap("ВерсФорм=\"3.01\"", "ВерсФорм=\"2.00\""), "ВерсФорм: допустимы коды: 3.00, 3.01"},
        {swap("ДатаРешПр=\"2019-01-31\"", "ДатаРешПр=\"31.01.2019\""), "ДатаРешПр: дата"},
        {swap("ДатаРешПр=\"2019-01-31\"", "ДатаРешПр=\"2019-02-30\""), "ДатаРешПр: дата"},
        {swap("ИННЮЛ=\"7701000000\"", "ИННЮЛ=\"0012345678\""), "ИННЮЛ: не по образцу"},
        {swap("КПП=\"770101001\"", "КПП=\"77010100\""), "КПП: ровно 9 знаков"},
        {swap("БИК=\"044525000\"", "БИК=\"04452500X\""), "БИК: не по образцу"},
        {swap("НомФ=\"0\"", "НомФ=\"12345\""), "НомФ: не более 4 цифр"},
        {swap("НомФ=\"0\"", "НомФ=\"-1\""), "НомФ: число не меньше 0"},
        {swap("КодОснов=\"03\"", "КодОснов=\"09\""), "КодОснов: допустимы коды"},
        {swap("Обстоят=\"Неуплата\"", "Обстоят=\"" + std::string(1001, 'x') + "\""),
         "Обстоят: не более 1000 знаков"},
        {swap("Обстоят=\"Неуплата\"", "Обстоят=\"\""), "Обстоят: поле должно быть заполнено"},
        {swap("ИдЭС=\"" + test::fns440::kId + "\"", "ИдЭС=\"ID-1\""), "ИдЭС"},
        {swap("<СвПл>", "x<СвПл>"), "Текст не по схеме"},
        {swap("xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"", "xmlns:xsi=\"urn:x\""),
         "Атрибут не по схеме: \"xsi:noNamespaceSchemaLocation\""},
        {swap("<Файл ", "<Файл xmlns=\"urn:x\" "), "Пространство имен"},
    };
    for (const Case& c : cases) {
        errors.clear();
        EXPECT_LT(mBuff2gFile(c.text, g, errors), 0) << c.named;
        EXPECT_TRUE(std::holds_alternative<std::monostate>(g.doc)) << c.named;
        ASSERT_EQ(errors.size(), 1u) << c.named;
        EXPECT_NE(errors[0].find(c.named), std::string::npos) << errors[0];
        EXPECT_FALSE(test::fns440::keepsSchemaQuietly(c.text, "РЕШНОПРИОС")) << c.named;
    }
}

// A group read again keeps nothing of the first read: fields the second text leaves out are
// empty, and a value shorter than the one a field held before (both longer than any text kept
// in place, one with entities) is whole and alone.
TEST(Fns440Read, GroupReadAgainKeepsNothingOfTheFirst) {
    const std::string first(400, 'x');
    const std::string second = std::string(300, 'y') + "\"&";
    const std::string secondXml = std::string(300, 'y') + "&quot;&amp;";
    const auto decision = [](const std::string& obstoyat, const std::string& extra,
                             const std::string& accounts) {
        return "<РЕШНОПРИОС НомРешПр=\"1\" ДатаРешПр=\"2019-01-31\" КодОснов=\"03\" "
               "БИК=\"044525000\" НаимБ=\"Банк\" НомФ=\"0\" Обстоят=\"" +
               obstoyat + "\"" + extra + "><СвНО КодНО=\"7701\" НаимНО=\"ИФНС № 1 по г. Москве\"/>" +
               test::fns440::kPayer + accounts +
               "<Руководитель><ФИО Фамилия=\"Петров\" Имя=\"Петр\"/></Руководитель></РЕШНОПРИОС>";
    };
    gFile g;
    const GRPO* d = readWithoutErrors<GRPO>(
        file440("РЕШНОПРИОС",
                decision(first, " СумВзыск=\"10.00\" НомРешВзыск=\"5\"",
                         "<Счет НомСч=\"40702810000000000001\" ВидСч=\"1\"/>"
                         "<Счет НомСч=\"40702810000000000002\" ВидСч=\"1\"/>")),
        g, "РЕШНОПРИОС");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->SZOBSTOJAT, first);
    EXPECT_EQ(d->SZNOMRESHVZYSK, "5");
    d = readWithoutErrors<GRPO>(
        file440("РЕШНОПРИОС",
                decision(secondXml, "", "<Счет НомСч=\"40702810000000000003\" ВидСч=\"1\"/>")),
        g, "РЕШНОПРИОС");
    ASSERT_NE(d, nullptr);
    for (const std::string* f : {&d->SZNOMRESHVZYSK, &d->SZSUMVZYSK, &d->FSZSUMVZYSK})
        EXPECT_TRUE(f->empty()) << *f;
    EXPECT_EQ(d->SZOBSTOJAT, second);
    ASSERT_EQ(d->PQSCHET.size(), 1u);
    EXPECT_EQ(d->PQSCHET[0].SZNOMSCH, "40702810000000000003");
}

TEST(Fns440Read, Requests) {
    gFile g;
    std::vector<std::string> errors;
    ASSERT_EQ(read(file440("ЗАПНОВЫПИС",
                           test::fns440::zsv("5", "<ПоУказанным НомСч=\"1\"/>"
                                                  "<ПоУказанным НомСч=\"2\"/>"
                                                  "<ПоУказанным НомСч=\"3\"/>")),
                   g, errors, "ЗАПНОВЫПИС"),
              0);
    const GZSV* d = g.as<GZSV>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->SZVIDZAPRDESC, mVidZapr2Desc("3"));
    EXPECT_EQ(d->SZTIPZAPRDESC.rfind("Запрос в вышеуказанный филиал банка", 0), 0u);
    EXPECT_EQ(d->SZOSNOVZAPR, "a < b");
    EXPECT_EQ(d->gZAPERIOD.SZDATAKON, "2019-01-31");
    ASSERT_EQ(d->PQPOUKAZANNYM.size(), 3u);
    EXPECT_EQ(d->PQPOUKAZANNYM[2].SZNOMSCH, "3");
    EXPECT_EQ(d->gSVBANK.SZBIK, "044525225");
    EXPECT_TRUE(errors.empty()) << errors[0];

    // The request on the existence of accounts has no account lists.
    ASSERT_EQ(read(file440("ЗАПНОНАЛИЧ", test::fns440::zsn()), g, errors, "ЗАПНОНАЛИЧ"), 0);
    ASSERT_NE(g.as<GZSN>(), nullptr);
    EXPECT_TRUE(g.as<GZSN>()->PQPOUKAZANNYM.empty());
    EXPECT_TRUE(errors.empty()) << errors[0];
}

TEST(Fns440Read, OrdersAndAmounts) {
    struct Case {
        const char* kopecks;
        const char* shown;
    } cases[] = {{"100", "1.00"},          {"0", ""},          {"123456789", "1,234,567.89"},
                 {"150000", "1,500.00"},   {"abc", ""},        {" 5 ", "0.05"},
                 {"12345678", "123,456.78"}, {"", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(fns440Money(c.kopecks), c.shown) << c.kopecks;

    gFile g;
    std::vector<std::string> errors;
    ASSERT_EQ(read(file440("ПОРУЧСЧЕТН", test::fns440::pno()), g, errors, "ПОРУЧСЧЕТН"), 0);
    const GPNO* p = g.as<GPNO>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->FSZSUMPLAT, "1,500.00");
    EXPECT_EQ(p->SZPOLUCH, "УФК & Ко");
    EXPECT_TRUE(errors.empty());

    // A recall decision takes only its own order element.
    ASSERT_EQ(read(file440("РЕШНОТЗПОР",
                           test::fns440::apz(test::fns440::order("ОтозвПоруч", "1", "12345678"),
                                             " Сумма=\" 10 \"")),
                   g, errors, "РЕШНОТЗПОР"),
              0);
    const GAPZ* z = g.as<GAPZ>();
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->FSZSUMMA, "10");
    ASSERT_EQ(z->PQOTOZVPORUCH.size(), 1u);
    EXPECT_EQ(z->PQOTOZVPORUCH[0].FSZSUMPLAT, "123,456.78");
    EXPECT_TRUE(errors.empty());
}

TEST(Fns440Read, DamagedAndForeignTexts) {
    gFile g;
    std::vector<std::string> errors;
    const std::string whole = file440("ЗАПНОНАЛИЧ", test::fns440::zsn());
    ASSERT_EQ(read(whole, g, errors, "ЗАПНОНАЛИЧ"), 0);
    ASSERT_NE(g.as<GZSN>(), nullptr);
    // Cut short: a failure, and nothing of it is taken.
    EXPECT_LT(mBuff2gFile(whole.substr(0, whole.size() - 12), g, errors), 0);
    EXPECT_EQ(g.as<GZSN>(), nullptr);
    EXPECT_TRUE(g.SZIDES.empty());
    // No "Файл" at all: no message, refused with its reason.
    EXPECT_LT(mBuff2gFile("<a><b/></a>", g, errors), 0);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(g.doc));
    EXPECT_EQ(errors, std::vector<std::string>{"Файл не прочитан: нет документа"});
    // An empty text is no document.
    EXPECT_LT(mBuff2gFile("", g, errors), 0);
    // A second document in the file refuses it, whichever kind it is: it never replaces the
    // first.
    for (const std::string& second : {test::fns440::zsn("2"), test::fns440::rpo()}) {
        const std::string two = file440("ЗАПНОНАЛИЧ", test::fns440::zsn() + second);
        EXPECT_LT(mBuff2gFile(two, g, errors), 0) << second;
        EXPECT_TRUE(std::holds_alternative<std::monostate>(g.doc));
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors.back().find("Тэг не по схеме: \"" + second.substr(1, 10) + "\""),
                  std::string::npos)
            << errors.back();
    }
}

// A text is read whole or not at all: each damaged form of a valid one, and one that gives a
// value of its element twice, fails with the reason among the errors and nothing of it kept.
TEST(Fns440Read, HostileTextsFailWhole) {
    const std::string valid = file440("ЗАПНОНАЛИЧ", test::fns440::zsn());
    gFile g;
    std::vector<std::string> errors;
    ASSERT_EQ(mBuff2gFile(valid, g, errors), 0);
    ASSERT_NE(g.as<GZSN>(), nullptr);
    auto cases = test::hostileVariants(valid);
    const std::string zsn = test::fns440::zsn();
    cases.push_back({"number twice", file440("ЗАПНОНАЛИЧ",
                                             zsn.substr(0, zsn.find('>') + 1) +
                                                 "<НомЗапр>2</НомЗапр>" +
                                                 zsn.substr(zsn.find('>') + 1))});
    cases.push_back({"sender twice", valid.substr(0, valid.find("</Файл>")) +
                                         test::utf8(u8"<ФамОтпр>Петров</ФамОтпр></Файл>\n")});
    for (const test::HostileCase& c : cases) {
        errors.clear();
        EXPECT_LT(mBuff2gFile(c.text, g, errors), 0) << c.name;
        EXPECT_TRUE(std::holds_alternative<std::monostate>(g.doc)) << c.name;
        EXPECT_FALSE(errors.empty()) << c.name;
    }
}

// Mutations of a valid text: the reader never takes one that is not well-formed XML.
TEST(Fns440Read, MutatedTextsAreNeverTakenWhenNotWellFormed) {
    if (!test::haveProgram("xmllint"))
        GTEST_SKIP() << "xmllint is not installed";
    test::ScriptedUi ui;
    ui.allowAll();
    const std::string valid = file440("ЗАПНОНАЛИЧ", test::fns440::zsn());
    const test::FuzzFigures f = test::fuzzXml(valid, 3000, 440, [](const std::string& t) {
        gFile g;
        std::vector<std::string> errors;
        const bool taken = mBuff2gFile(t, g, errors) == 0 && !std::holds_alternative<std::monostate>(g.doc);
        mFree_gFile(g);
        return taken;
    });
    EXPECT_EQ(f.rounds, 3000);
    EXPECT_GT(f.accepted, 0);
    EXPECT_EQ(f.falseSuccesses, 0) << f.firstFalse;
    RecordProperty("accepted", f.accepted);
}

// The read takes the usual declaration itself and parses the rest from the encoding it names;
// a declaration of another form is left to the parse. Every text reads the same both ways,
// field by field of every block and list, in windows-1251 and in UTF-8, whatever the case of
// the encoding's name and the quotes: long values (converted to fewer bytes than DATA holds
// or not), entities, tag errors, a damaged text.
TEST(Fns440Read, UsualDeclarationReadsAsOneLeftToTheParse) {
    std::string longText(200, '\xC6'); // "Ж": 200 bytes here, 400 in UTF-8
    std::string longEntities = std::string(150, '\xC6') + "&amp;" + std::string(150, 'x');
    namespace d = test::fns440;
    const std::vector<std::string> bodies = {
        d::fileElement("РЕШНОПРИОС",
                       d::rpo(" СумВзыск=\"  1500.00\"",
                              "<Счет НомСч=\"40702810000000000001\" ВидСч=\"" +
                                  longText.substr(0, 25) + "\"/>")
                           .replace(0, 0, "")),
        d::fileElement("ЗАПНОВЫПИС",
                       d::zsv("5", "<ПоУказанным НомСч=\"1\"/><ПоУказанным НомСч=\"2\"/>",
                              "<СвПл><ПлИП ИННИП=\"770100000001\"><ФИО Фамилия=\"" +
                                  longText.substr(0, 60) + "\" Имя=\"Иван\"/></ПлИП></СвПл>")),
        d::fileElement("ПОРУЧСЧЕТН", d::pno().replace(d::pno().find("НазнПл=\"Налог\""), 14,
                                                      "НазнПл=\"" + longEntities.substr(0, 200) +
                                                          "\"")),
        d::fileElement("ЗАПНОНАЛИЧ", d::zsn()),
        d::fileElement("РЕШНОПРИОС",
                       d::rpo().replace(d::rpo().find("Обстоят=\"Неуплата\""), 18,
                                        "Обстоят=\"" + longText + longEntities + "\""))};
    struct Declaration {
        std::string usual, other; // read by the read itself, left to the parse
    };
    const std::vector<Declaration> declarations = {
        {"<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n",
         "<?xml version=\"1.0\" encoding=\"windows-1251\" standalone=\"yes\"?>\r\n"},
        {"<?xml version='1.0' encoding='WINDOWS-1251' ?>",
         "<?xml  version = '1.0' encoding='WINDOWS-1251' ?>"},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"},
        {"<?xml version=\"1.0\"\tencoding=\"utf-8\"\r\n?>", "<?xml version=\"1.0\"  encoding=\"utf-8\"?>"}};
    struct Read {
        int rc;
        gFile g;
        std::vector<std::string> errors;
    };
    auto readText = [](const std::string& text) {
        Read r;
        r.rc = mBuff2gFile(text, r.g, r.errors);
        return r;
    };
    for (const std::string& body : bodies) {
        std::vector<Read> reads;
        for (const Declaration& d : declarations) {
            const bool utf8 = d.usual.find("tf-8") != std::string::npos ||
                              d.usual.find("TF-8") != std::string::npos;
            const std::string text = utf8 ? cp1251ToUtf8(body) : body;
            SCOPED_TRACE(d.usual + text.substr(0, 80));
            const Read usual = readText(d.usual + text);
            const Read other = readText(d.other + text);
            EXPECT_EQ(usual.rc, 0);
            EXPECT_FALSE(std::holds_alternative<std::monostate>(usual.g.doc));
            EXPECT_EQ(usual.rc, other.rc);
            EXPECT_TRUE(usual.g == other.g);
            EXPECT_EQ(usual.errors, other.errors);
            // Cut short: both fail.
            gFile cut;
            std::vector<std::string> errors;
            EXPECT_LT(mBuff2gFile(d.usual + text.substr(0, text.size() - 9), cut, errors), 0);
            reads.push_back(usual);
        }
        // The same message in either encoding reads the same.
        for (const Read& r : reads) {
            EXPECT_TRUE(r.g == reads[0].g);
            EXPECT_EQ(r.errors, reads[0].errors);
        }
    }
    // A UTF-8 mark after the declaration is not the text's own mark: left to the parse, which
    // finds it as text before the root and refuses the document.
    const std::string marked =
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\xEF\xBB\xBF" + bodies[3];
    const Read read = readText(marked);
    EXPECT_LT(read.rc, 0);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(read.g.doc));
}

} // namespace
} // namespace tq

namespace tq {
namespace {

// The reader's rule table is the one the tax service's schemas make: made again from them, it
// is the same text.
TEST(Fns440Schema, TheRuleTableIsWhatTheSchemasMake) {
    const std::string schemas = test::sourceDir() + "/../shared/xsd/tax";
    if (!std::filesystem::exists(schemas) || !test::haveProgram("python3"))
        GTEST_SKIP() << "the schemas or python3 are not at hand";
    const test::RunResult r =
        test::run({"python3", test::sourceDir() + "/tests/tools/fns440_schema_table.py", schemas,
                   test::sourceDir() + "/src/regulators/tax/fns440_schema_table.cpp", "--check"});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
}

} // namespace
} // namespace tq

namespace tq {
namespace {

using namespace modules::tax;

// A value of a patterned type the schema sets no length for (КППНП) made long in a received
// file: refused by its pattern, in time linear in the file, whatever the value repeats (a run of
// the pattern's alternatives, digits past the pattern's nine, references decoded first).
TEST(Fns440Schema, LongValueOfAPatternedTypeWithoutLengths) {
    const std::string pno = test::fns440::pno();
    const std::string kpp = "КППНП=\"770101001\"";
    const std::size_t at = pno.find(kpp);
    ASSERT_NE(at, std::string::npos);
    constexpr std::size_t kLong = (1u << 20) - 9; // the longest attribute value the parse takes
    struct Case {
        const char* what;
        std::string value;
    } cases[] = {
        {"zeros", std::string(kLong, '0')},
        {"digits after a valid value", "770101001" + std::string(kLong, '1')},
        {"valid values one after another",
         [] {
             std::string v;
             while (v.size() < kLong)
                 v += "770101001";
             return v;
         }()},
        {"references",
         [] {
             std::string v;
             while (v.size() < kLong)
                 v += "&#48;";
             return v;
         }()},
    };
    for (const Case& c : cases) {
        std::string text = test::fns440::file("ПОРУЧСЧЕТН", pno);
        const std::size_t k = text.find(kpp);
        text.replace(k, kpp.size(), "КППНП=\"" + c.value + "\"");
        gFile g;
        std::vector<std::string> errors;
        const auto begun = std::chrono::steady_clock::now();
        EXPECT_LT(mBuff2gFile(text, g, errors), 0) << c.what;
        const auto took = std::chrono::steady_clock::now() - begun;
        EXPECT_TRUE(std::holds_alternative<std::monostate>(g.doc)) << c.what;
        ASSERT_EQ(errors.size(), 1u) << c.what;
        EXPECT_NE(errors[0].find("КППНП: не по образцу "), std::string::npos) << errors[0];
        EXPECT_LT(took, std::chrono::seconds(2)) << c.what;
        RecordProperty(std::string("ms ") + c.what,
                       int(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
    }
}

} // namespace
} // namespace tq

namespace tq {
namespace {

using namespace modules::tax;

// The values of the schemas' patterned types, valid and damaged (and the text of an element of
// text given in a CDATA section), each judged by xmllint against the document's schema beside
// the reader's own check: a value one takes the other takes, and a value the schema refuses is
// refused whole, with the rule it breaks and the value shown.
TEST(Fns440Schema, PatternedValuesAreJudgedAsXmllintJudgesThem) {
    namespace d = test::fns440;
    const std::map<std::string, std::string> documents = {
        {"РЕШНОПРИОС", d::file("РЕШНОПРИОС", d::rpo())},
        {"ЗАПНОНАЛИЧ", d::file("ЗАПНОНАЛИЧ", d::zsn())},
        {"ПОРУЧСЧЕТН", d::file("ПОРУЧСЧЕТН", d::pno())},
        {"ЗАПНОВЫПИС",
         d::file("ЗАПНОВЫПИС", d::zsv("1", "<ПоУказанным НомСч=\"1\"/>",
                                      "<СвПл><ПлИП ИННИП=\"770100000001\"><ФИО Фамилия=\"Иванов\" "
                                      "Имя=\"Иван\"/></ПлИП></СвПл>"))},
        {"ТРЕБНОУПБГ", d::file("ТРЕБНОУПБГ", d::trg())},
        {"ЗАПНООСТАТ", d::file("ЗАПНООСТАТ", d::zso())},
    };
    struct Case {
        const char* document;
        std::string from, to;
        std::string why; // empty: the schema takes the value
    };
    const Case cases[] = {
        {"РЕШНОПРИОС", "КодНО=\"7701\"", "КодНО=\"0100\"", ""},
        {"РЕШНОПРИОС", "КодНО=\"7701\"", "КодНО=\"0400\"", ""},
        {"РЕШНОПРИОС", "КодНО=\"7701\"", "КодНО=\"0000\"",
         "Файл не по схеме: Обработка СвНО. КодНО: не по образцу "
         "(?:([0-9]{1}[1-9]{1}|[1-9]{1}[0-9]{1}){1}([0-9]{2})). Введено \"0000\""},
        {"РЕШНОПРИОС", "КодНО=\"7701\"", "КодНО=\"77А1\"",
         "Файл не по схеме: Обработка СвНО. КодНО: не по образцу "
         "(?:([0-9]{1}[1-9]{1}|[1-9]{1}[0-9]{1}){1}([0-9]{2})). Введено \"77А1\""},
        {"РЕШНОПРИОС", "ИННЮЛ=\"7701000000\"", "ИННЮЛ=\"12345\"", ""},
        {"РЕШНОПРИОС", "ИННЮЛ=\"7701000000\"", "ИННЮЛ=\"1234567890\"", ""},
        {"РЕШНОПРИОС", "ИННЮЛ=\"7701000000\"", "ИННЮЛ=\"0012345678\"",
         "Файл не по схеме: Обработка ПлЮЛ. ИННЮЛ: не по образцу "
         "(?:([0-9]{1}[1-9]{1}|[1-9]{1}[0-9]{1})[0-9]{8})|(?:\\d{5}). Введено \"0012345678\""},
        {"РЕШНОПРИОС", "ИННЮЛ=\"7701000000\"", "ИННЮЛ=\"123456\"",
         "Файл не по схеме: Обработка ПлЮЛ. ИННЮЛ: не по образцу "
         "(?:([0-9]{1}[1-9]{1}|[1-9]{1}[0-9]{1})[0-9]{8})|(?:\\d{5}). Введено \"123456\""},
        {"РЕШНОПРИОС", "ИННЮЛ=\"7701000000\"", "ИННЮЛ=\"77010000 0\"",
         "Файл не по схеме: Обработка ПлЮЛ. ИННЮЛ: не по образцу "
         "(?:([0-9]{1}[1-9]{1}|[1-9]{1}[0-9]{1})[0-9]{8})|(?:\\d{5}). Введено \"77010000 0\""},
        {"РЕШНОПРИОС", "КПП=\"770101001\"", "КПП=\"100101001\"", ""},
        {"РЕШНОПРИОС", "КПП=\"770101001\"", "КПП=\"000101001\"",
         "Файл не по схеме: Обработка ПлЮЛ. КПП: не по образцу "
         "(?:([0-9]{1}[1-9]{1}|[1-9]{1}[0-9]{1})[0-9]{7}). Введено \"000101001\""},
        {"РЕШНОПРИОС", "КПП=\"770101001\"", "КПП=\"0A0101001\"",
         "Файл не по схеме: Обработка ПлЮЛ. КПП: не по образцу "
         "(?:([0-9]{1}[1-9]{1}|[1-9]{1}[0-9]{1})[0-9]{7}). Введено \"0A0101001\""},
        {"РЕШНОПРИОС", "БИК=\"044525000\"", "БИК=\"&#48;44525000\"", ""},
        {"РЕШНОПРИОС", "БИК=\"044525000\"", "БИК=\"04452500З\"",
         "Файл не по схеме: Обработка РЕШНОПРИОС. БИК: не по образцу (?:\\d{9}). Введено "
         "\"04452500З\""},
        {"РЕШНОПРИОС", "БИК=\"044525000\"", "БИК=\"04452500 \"",
         "Файл не по схеме: Обработка РЕШНОПРИОС. БИК: не по образцу (?:\\d{9}). Введено "
         "\"04452500 \""},
        {"РЕШНОПРИОС", "ИдЭС=\"" + d::kId + "\"", "ИдЭС=\"0f8fad5b-d9cb-469f-a165-70867728950e\"",
         ""},
        {"РЕШНОПРИОС", "ИдЭС=\"" + d::kId + "\"", "ИдЭС=\"0F8FAD5B-D9CB-469F-A165-70867728950G\"",
         "Файл не по схеме: Обработка Файл. ИдЭС: не по образцу "
         "(?:[\\da-fA-F]{8}-[\\da-fA-F]{4}-[\\da-fA-F]{4}-[\\da-fA-F]{4}-[\\da-fA-F]{12}). Введено "
         "\"0F8FAD5B-D9CB-469F-A165-70867728950G\""},
        {"РЕШНОПРИОС", "ИдЭС=\"" + d::kId + "\"", "ИдЭС=\"0F8FAD5B_D9CB-469F-A165-70867728950E\"",
         "Файл не по схеме: Обработка Файл. ИдЭС: не по образцу "
         "(?:[\\da-fA-F]{8}-[\\da-fA-F]{4}-[\\da-fA-F]{4}-[\\da-fA-F]{4}-[\\da-fA-F]{12}). Введено "
         "\"0F8FAD5B_D9CB-469F-A165-70867728950E\""},
        {"ЗАПНОНАЛИЧ", "КодОснов=\"0100\"", "КодОснов=\"1111\"", ""},
        {"ЗАПНОНАЛИЧ", "КодОснов=\"0100\"", "КодОснов=\"0102\"",
         "Файл не по схеме: Обработка ЗАПНОНАЛИЧ. КодОснов: не по образцу (?:[0-1]{4}). Введено "
         "\"0102\""},
        {"ЗАПНОНАЛИЧ", "ВидЗапр=\"1\"", "ВидЗапр=\"6\"", ""},
        {"ЗАПНОНАЛИЧ", "ВидЗапр=\"1\"", "ВидЗапр=\"2\"",
         "Файл не по схеме: Обработка ЗАПНОНАЛИЧ. ВидЗапр: допустимы коды: 1, 6. Введено \"2\""},
        {"ЗАПНОНАЛИЧ", "ВидЗапр=\"1\"", "ВидЗапр=\"9\"",
         "Файл не по схеме: Обработка ЗАПНОНАЛИЧ. ВидЗапр: допустимы коды: 1, 6. Введено \"9\""},
        {"ЗАПНОНАЛИЧ", "ИННБанк=\"7707083893\"", "ИННБанк=\"0007083893\"",
         "Файл не по схеме: Обработка СвБанк. ИННБанк: не по образцу "
         "(?:([0-9]{1}[1-9]{1}|[1-9]{1}[0-9]{1})[0-9]{8})|(?:\\d{5}). Введено \"0007083893\""},
        {"ЗАПНОНАЛИЧ", "КППБанк=\"773601001\"", "КППБанк=\"7736010O1\"",
         "Файл не по схеме: Обработка СвБанк. КППБанк: не по образцу "
         "(?:([0-9]{1}[1-9]{1}|[1-9]{1}[0-9]{1})[0-9]{7}). Введено \"7736010O1\""},
        {"ПОРУЧСЧЕТН", "КППНП=\"770101001\"", "КППНП=\"0\"", ""},
        {"ПОРУЧСЧЕТН", "КППНП=\"770101001\"", "КППНП=\"00\"",
         "Файл не по схеме: Обработка ПОРУЧСЧЕТН. КППНП: не по образцу "
         "(?:([0-9]{1}[1-9]{1}|[1-9]{1}[0-9]{1})[0-9]{7})|(?:0). Введено \"00\""},
        {"ПОРУЧСЧЕТН", "КППНП=\"770101001\"", "КППНП=\"\"",
         "Файл не по схеме: Обработка ПОРУЧСЧЕТН. КППНП: не по образцу "
         "(?:([0-9]{1}[1-9]{1}|[1-9]{1}[0-9]{1})[0-9]{7})|(?:0). Введено \"\""},
        {"ПОРУЧСЧЕТН", "КППНП=\"770101001\"", "КППНП=\"770101001 \"",
         "Файл не по схеме: Обработка ПОРУЧСЧЕТН. КППНП: не по образцу "
         "(?:([0-9]{1}[1-9]{1}|[1-9]{1}[0-9]{1})[0-9]{7})|(?:0). Введено \"770101001 \""},
        {"ПОРУЧСЧЕТН", "КППНП=\"770101001\"", "КППНП=\" 770101001\"",
         "Файл не по схеме: Обработка ПОРУЧСЧЕТН. КППНП: не по образцу "
         "(?:([0-9]{1}[1-9]{1}|[1-9]{1}[0-9]{1})[0-9]{7})|(?:0). Введено \" 770101001\""},
        {"ПОРУЧСЧЕТН", "КППНП=\"770101001\"", "КППНП=\"0770101001\"",
         "Файл не по схеме: Обработка ПОРУЧСЧЕТН. КППНП: не по образцу "
         "(?:([0-9]{1}[1-9]{1}|[1-9]{1}[0-9]{1})[0-9]{7})|(?:0). Введено \"0770101001\""},
        {"ПОРУЧСЧЕТН", "КППНП=\"770101001\"", "КППНП=\"007010100\"",
         "Файл не по схеме: Обработка ПОРУЧСЧЕТН. КППНП: не по образцу "
         "(?:([0-9]{1}[1-9]{1}|[1-9]{1}[0-9]{1})[0-9]{7})|(?:0). Введено \"007010100\""},
        {"ПОРУЧСЧЕТН", "КППНП=\"770101001\"", "КППНП=\"770101001770101001\"",
         "Файл не по схеме: Обработка ПОРУЧСЧЕТН. КППНП: не по образцу "
         "(?:([0-9]{1}[1-9]{1}|[1-9]{1}[0-9]{1})[0-9]{7})|(?:0). Введено \"770101001770101001\""},
        {"ПОРУЧСЧЕТН", "ИНННП=\"7701000000\"", "ИНННП=\"12345\"", ""},
        {"ПОРУЧСЧЕТН", "ИНННП=\"7701000000\"", "ИНННП=\"123456789012\"", ""},
        {"ПОРУЧСЧЕТН", "ИНННП=\"7701000000\"", "ИНННП=\"1234a\"",
         "Файл не по схеме: Обработка ПОРУЧСЧЕТН. ИНННП: не по образцу (?:\\d{5,12}). Введено "
         "\"1234a\""},
        {"ПОРУЧСЧЕТН", "КБК=\"18210102010011000110\"", "КБК=\"1821010201001100011A\"",
         "Файл не по схеме: Обработка ПОРУЧСЧЕТН. КБК: не по образцу (?:([0-9]{20})). Введено "
         "\"1821010201001100011A\""},
        {"ПОРУЧСЧЕТН", "ОКТМО=\"45000000\"", "ОКТМО=\"45000000123\"", ""},
        {"ПОРУЧСЧЕТН", "ОКТМО=\"45000000\"", "ОКТМО=\"4500000A\"",
         "Файл не по схеме: Обработка ПОРУЧСЧЕТН. ОКТМО: не по образцу (?:\\d{8,11}). Введено "
         "\"4500000A\""},
        {"ПОРУЧСЧЕТН", "БИКБПл=\"044525225\"", "БИКБПл=\"04452522 \"",
         "Файл не по схеме: Обработка ПОРУЧСЧЕТН. БИКБПл: не по образцу (?:\\d{9}). Введено "
         "\"04452522 \""},
        {"ЗАПНОВЫПИС", "ИННИП=\"770100000001\"", "ИННИП=\"100000000000\"", ""},
        {"ЗАПНОВЫПИС", "ИННИП=\"770100000001\"", "ИННИП=\"007701000001\"",
         "Файл не по схеме: Обработка ПлИП. ИННИП: не по образцу "
         "(?:([0-9]{1}[1-9]{1}|[1-9]{1}[0-9]{1})[0-9]{10}). Введено \"007701000001\""},
        {"ЗАПНООСТАТ", "<ПоВсем>1</ПоВсем>", "<ПоВсем><![CDATA[1]]></ПоВсем>", ""},
        {"ЗАПНООСТАТ", "<ПоВсем>1</ПоВсем>", "<ПоВсем>1<![CDATA[1]]></ПоВсем>",
         "Файл не по схеме: Обработка Файл. Текст не по схеме: \"1\""},
        {"ЗАПНООСТАТ", "<ПоВсем>1</ПоВсем>", "<ПоВсем>2</ПоВсем>",
         "Файл не по схеме: Обработка ПоВсем. ПоВсем: допустимы коды: 1. Введено \"2\""},
        {"ТРЕБНОУПБГ", "КБК=\"18210102010011000110\"", "КБК=\"1821010201001100011X\"",
         "Файл не по схеме: Обработка ТРЕБНОУПБГ. КБК: не по образцу (?:\\d{20}). Введено "
         "\"1821010201001100011X\""},
        {"ТРЕБНОУПБГ", "ИНННО=\"7701000000\"", "ИНННО=\"0000000000\"",
         "Файл не по схеме: Обработка Реквизиты. ИНННО: не по образцу "
         "(?:([0-9]{1}[1-9]{1}|[1-9]{1}[0-9]{1})[0-9]{8})|(?:\\d{5}). Введено \"0000000000\""},
        {"ТРЕБНОУПБГ", "ОКТМО=\"45000000\"", "ОКТМО=\"4500\"",
         "Файл не по схеме: Обработка ТРЕБНОУПБГ. ОКТМО: не менее 8 знаков. Введено \"4500\""},
    };
    for (const Case& c : cases) {
        std::string text = documents.at(c.document);
        const std::size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, c.from.size(), c.to);
        SCOPED_TRACE(c.to);
        gFile g;
        std::vector<std::string> errors;
        const bool taken = mBuff2gFile(text, g, errors) == 0 && errors.empty() &&
                           !std::holds_alternative<std::monostate>(g.doc);
        EXPECT_EQ(d::keepsSchemaQuietly(text, c.document), c.why.empty());
        EXPECT_EQ(taken, c.why.empty());
        if (!c.why.empty()) {
            EXPECT_TRUE(std::holds_alternative<std::monostate>(g.doc));
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0], c.why);
        }
    }
}

} // namespace
} // namespace tq

namespace tq {
namespace {

// Every pattern of the rule table judges values as an ECMAScript engine judges the pattern's own
// text (std::regex, matching whole values): random values of digits mostly, with the letters,
// signs, blanks and Cyrillic bytes the patterns tell apart, of every length up to past the
// longest the patterns take; and values walked through the pattern's automaton, a random byte
// of those it moves on at each step, stopped anywhere (whole and cut short).
TEST(Fns440Schema, PatternsJudgeAsARegexEngine) {
    using namespace modules::tax::xsd;
    const std::string others = "aAfFgGzZ-_ .+\t\xC0\xDF\xB9\x98";
    std::mt19937 random(440);
    for (std::size_t p = 0; p < kPatternCount; ++p) {
        const Pattern& pattern = kPatterns[p];
        const std::regex peer(std::string(pattern.text), std::regex::ECMAScript);
        int taken = 0, refused = 0;
        for (int round = 0; round < 10000; ++round) {
            std::string v(random() % 41, '0');
            for (char& c : v)
                c = random() % 5 ? char('0' + random() % 10) : others[random() % others.size()];
            ASSERT_EQ(matches(pattern, v), std::regex_match(v, peer))
                << pattern.text << " on \"" << v << "\"";
        }
        for (int round = 0; round < 10000; ++round) {
            std::string v;
            std::size_t state = pattern.firstState;
            const std::size_t stop = random() % 41;
            while (v.size() < stop) {
                std::vector<unsigned char> moves;
                for (int b = 0; b < 256; ++b)
                    if (kPatternNext[state * kPatternClassCount + kPatternByteClass[b]] != kNoState)
                        moves.push_back(static_cast<unsigned char>(b));
                if (moves.empty())
                    break;
                const unsigned char b = moves[random() % moves.size()];
                v += char(b);
                state = kPatternNext[state * kPatternClassCount + kPatternByteClass[b]];
            }
            const bool ours = matches(pattern, v);
            ASSERT_EQ(ours, std::regex_match(v, peer)) << pattern.text << " on \"" << v << "\"";
            (ours ? taken : refused)++;
        }
        EXPECT_GT(taken, 0) << pattern.text;
        EXPECT_GT(refused, 0) << pattern.text;
    }
}

} // namespace
} // namespace tq
