// The 440-P message reader over real documents: every fixture is first accepted by xmllint, then
// read into the message group; the documents, their lists, the code texts, the amounts and the
// tag errors are checked, and damaged texts must fail whole.
#include "platform/codepage.h"
#include "regulators/tax/fns440_file.h"
#include "support/hostile_xml.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace tq {
namespace {

using namespace modules::tax;

// A file of the tax service around one document (UTF-8, as the service writes them).
std::string file440(const std::string& tipInf, const std::string& body) {
    return test::utf8(u8"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      u8"<Файл xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                      u8"xsi:noNamespaceSchemaLocation=\"x.xsd\" ИдЭС=\"ID-1\" ТипИнф=\"") +
           tipInf +
           test::utf8(u8"\" ВерсПрог=\"Prog 1\" ТелОтпр=\"123\" ДолжнОтпр=\"Инспектор\" "
                      u8"ФамОтпр=\"Иванов\" ВерсФорм=\"2.00\">") +
           body + test::utf8(u8"</Файл>\n");
}

// Reads a text after xmllint has accepted it.
int read(const std::string& text, gFile& g, std::vector<std::string>& errors) {
    if (test::haveProgram("xmllint")) {
        test::TempDir dir;
        test::writeFile(dir / "f.xml", text);
        const test::RunResult r = test::run({"xmllint", "--noout", (dir / "f.xml").string()});
        EXPECT_EQ(r.exitCode, 0) << r.err;
    }
    return mBuff2gFile(text, g, errors);
}

// The document of kind D a text holds, read without a tag error; null otherwise.
template <class D> const D* readWithoutErrors(const std::string& text, gFile& g) {
    std::vector<std::string> errors;
    const int rc = read(text, g, errors);
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0]);
    return rc == 0 && errors.empty() ? g.as<D>() : nullptr;
}

TEST(Fns440Read, DecisionWithListsBlocksAndHeader) {
    const std::string obstoyat(400, 'x');
    const std::string text = file440(
        test::utf8(u8"РЕШНОПРИОС"),
        test::utf8(u8"<РЕШНОПРИОС НомРешПр=\"15\" ДатаРешПр=\"31.01.2019\" КодОснов=\"03\" "
                   u8"БИК=\"044525000\" НаимБ=\"Банк &quot;Тест&quot;\" НомФ=\"0\" "
                   u8"СумВзыск=\"  1500.00\" Обстоят=\"") +
            obstoyat +
            test::utf8(u8"\"><СвНО КодНО=\"7701\" НаимНО=\"ИФНС № 1\"/>"
                       u8"<СвПл><ПлЮЛ ИННЮЛ=\"7701000000\" КПП=\"770101001\" "
                       u8"НаимЮЛ=\"ООО &quot;Ромашка&quot;\"/>"
                       u8"<АдрПлат Индекс=\"101000\" Город=\"Москва\"/></СвПл>"
                       u8"<Счет НомСч=\"40702810000000000001\" ВидСч=\"1\"/>"
                       u8"<Счет НомСч=\"40702810000000000002\"/><Счет ВидСч=\"3\"/>"
                       u8"<КЭСП ИдКЭСП=\"K1\" ВалКЭСП=\"643\"/>"
                       u8"<Руководитель КласЧин=\"советник\"><ФИО Фамилия=\"Петров\"/>"
                       u8"</Руководитель></РЕШНОПРИОС>"));
    gFile g;
    std::vector<std::string> errors;
    ASSERT_EQ(read(text, g, errors), 0);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0]);
    EXPECT_EQ(g.SZIDES, "ID-1");
    EXPECT_EQ(g.SZTIPINF, "РЕШНОПРИОС");
    EXPECT_EQ(g.SZDOLJOTPR, "Инспектор");
    EXPECT_EQ(g.SZVERSFORM, "2.00");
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
    ASSERT_EQ(d->PQSCHET.size(), 2u); // the account without a number is not kept
    EXPECT_EQ(d->PQSCHET[1].SZNOMSCH, "40702810000000000002");
    ASSERT_EQ(d->PQKESP.size(), 1u);
    EXPECT_EQ(d->gRUKNO.gFIO.SZFAMILIA, "Петров");
    EXPECT_TRUE(d->gRUKNO.gFIO.SZIMY.empty());

    mFree_gFile(g);
    EXPECT_TRUE(g.as<GRPO>()->PQSCHET.empty());

    // A second read into the same group starts from a cleared group.
    ASSERT_EQ(read(file440(test::utf8(u8"ЗАПНООСТАТ"),
                           test::utf8(u8"<ЗАПНООСТАТ НомЗапр=\"2\" ПоВсем=\"1\"/>")),
                   g, errors),
              0);
    EXPECT_EQ(g.as<GRPO>(), nullptr);
    ASSERT_NE(g.as<GZSO>(), nullptr);
    EXPECT_EQ(g.as<GZSO>()->SZPOVSEM, "1");
    EXPECT_TRUE(g.as<GZSO>()->PQPOUKAZANNYM.empty());
}

TEST(Fns440Read, TagErrorsAndHeaderAsElements) {
    const std::string text = test::utf8(
        u8"<?xml version=\"1.0\" encoding=\"windows-1251\"?>"
        u8"<Пакет><Файл Лишний=\"1\"><ИдЭС>B</ИдЭС><ТипИнф>ТРЕБНОУПБГ</ТипИнф>"
        u8"<Прочее><П1>1</П1><П2>2</П2></Прочее>"
        u8"<УВЕБНОБМЕН НомУвед=\"1\"/>"
        u8"<ТРЕБНОУПБГ НомТреб=\"7\" НомБГ=\"BG\" ДатаБГ=\"01.01.2019\" НомТребУпл=\"T\" "
        u8"ДатаТребУпл=\"02.01.2019\" СуммаПлат=\" 100 \"><СвБанк РегНом=\"1\"/></ТРЕБНОУПБГ>"
        u8"</Файл></Пакет>");
    // The fixture is written in CP1251, as it declares.
    std::string cp;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            cp += char(c);
            ++i;
            continue;
        }
        const unsigned cpnt = ((c & 0x1F) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F);
        cp += char(cpnt == 0x401 ? 0xA8 : cpnt == 0x451 ? 0xB8 : cpnt - 0x410 + 0xC0);
        i += 2;
    }
    gFile g;
    std::vector<std::string> errors;
    ASSERT_EQ(read(cp, g, errors), 0);
    EXPECT_EQ(g.SZIDES, "B");
    EXPECT_EQ(g.SZTIPINF, "ТРЕБНОУПБГ");
    const GTRG* d = g.as<GTRG>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->SZNOMBG, "BG");
    EXPECT_EQ(d->SZDATATREBUPL, "02.01.2019");
    EXPECT_EQ(d->SZSUMMAPLAT, " 100 ");
    EXPECT_EQ(d->FSZSUMMAPLAT, "100");
    EXPECT_EQ(d->gSVBANK.SZREGNOM, "1");
    const std::vector<std::string> expected = {
        "Обработка Файл. Тэг не обработан: \"Лишний\"",
        "Обработка Файл. Тэг не обработан: \"Прочее\"",
        "Обработка Файл. Тэг не обработан: \"П1\"",
        "Обработка Файл. Тэг не обработан: \"П2\"",
        "Обработка Файл. Тэг не обработан: \"УВЕБНОБМЕН\"",
        "Обработка Файл. Тэг не обработан: \"НомУвед\"",
    };
    EXPECT_EQ(errors, expected);
}

TEST(Fns440Read, DocumentIsTheElementReadNotTheDeclaredType) {
    gFile g;
    std::vector<std::string> errors;
    ASSERT_EQ(read(file440(test::utf8(u8"ПОРУЧСЧЕТН"),
                           test::utf8(u8"<РЕШНООТПОР НомРеш=\"1\" НомОтмРеш=\"9\">"
                                      u8"<ВозобнПоруч НомПоруч=\"11\" ВидПоруч=\"2\" "
                                      u8"СумПлат=\" 100 \"/></РЕШНООТПОР>")),
                   g, errors),
              0);
    EXPECT_EQ(g.SZTIPINF, "ПОРУЧСЧЕТН");
    EXPECT_EQ(g.as<GPNO>(), nullptr);
    const GAPO* d = g.as<GAPO>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->SZNOMOTMRESH, "9");
    ASSERT_EQ(d->PQVOZOBNPORUCH.size(), 1u);
    EXPECT_EQ(d->PQVOZOBNPORUCH[0].FSZSUMPLAT, "100");
    EXPECT_EQ(d->PQVOZOBNPORUCH[0].SZVIDPORUCH_DESC, "на перевод электронных денежных средств");
    mFree_gFile(g); // releases the lists of the document actually held
    EXPECT_TRUE(g.as<GAPO>()->PQVOZOBNPORUCH.empty());
}

// A block met twice in its element holds the second one alone; a block read into a fresh
// record and names longer than the reader's quick key (noNamespaceSchemaLocation) are read too.
TEST(Fns440Read, BlockReadAgainHoldsTheLastOnly) {
    gFile g;
    const GRPO* d = readWithoutErrors<GRPO>(
        file440(test::utf8(u8"РЕШНОПРИОС"),
                test::utf8(u8"<РЕШНОПРИОС НомРешПр=\"1\"><СвНО КодНО=\"7701\" НаимНО=\"ИФНС № 1\"/>"
                           u8"<СвПл><ПлЮЛ ИННЮЛ=\"1\" КПП=\"2\" НаимЮЛ=\"А\"/><ПлЮЛ ИННЮЛ=\"3\"/>"
                           u8"</СвПл><СвНО КодНО=\"7702\"/></РЕШНОПРИОС>")),
        g);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->gSVNO.SZKODNO, "7702");
    EXPECT_EQ(d->gSVNO.SZNAIMNO, "");
    EXPECT_EQ(d->gSVPL.FPL, 2);
    EXPECT_EQ(d->gSVPL.gPLUL.SZINNUL, "3");
    EXPECT_EQ(d->gSVPL.gPLUL.SZKPP, "");
    EXPECT_EQ(d->gSVPL.gPLUL.SZNAIMUL, "");
}

// A group read again keeps nothing of the first read: fields the second text leaves out are
// empty, and a value shorter than the one a field held before (both longer than any text kept
// in place, one with entities) is whole and alone.
TEST(Fns440Read, GroupReadAgainKeepsNothingOfTheFirst) {
    const std::string first(400, 'x');
    const std::string second = std::string(300, 'y') + "\"&";
    const std::string secondXml = std::string(300, 'y') + "&quot;&amp;";
    gFile g;
    const GRPO* d = readWithoutErrors<GRPO>(
        file440(test::utf8(u8"РЕШНОПРИОС"),
                test::utf8(u8"<РЕШНОПРИОС НомРешПр=\"1\" Обстоят=\"") + first +
                    test::utf8(u8"\"><СвНО КодНО=\"7701\" НаимНО=\"ИФНС № 1 по г. Москве\"/>"
                               u8"<Счет НомСч=\"40702810000000000001\"/>"
                               u8"<Счет НомСч=\"40702810000000000002\"/></РЕШНОПРИОС>")),
        g);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->SZOBSTOJAT, first);
    EXPECT_EQ(g.SZFAMOTPR, "Иванов");
    d = readWithoutErrors<GRPO>(
        test::utf8(u8"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Файл ИдЭС=\"ID-2\">"
                   u8"<РЕШНОПРИОС Обстоят=\"") +
            secondXml +
            test::utf8(u8"\"><Счет НомСч=\"40702810000000000003\"/></РЕШНОПРИОС></Файл>\n"),
        g);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(g.SZIDES, "ID-2");
    const gFile& h = g;
    for (const std::string* f :
         {&h.SZTIPINF, &h.SZVERSPROG, &h.SZTELOTPR, &h.SZDOLJOTPR, &h.SZFAMOTPR, &h.SZVERSFORM,
          &d->SZNOMRESHPR, &d->gSVNO.SZKODNO, &d->gSVNO.SZNAIMNO})
        EXPECT_TRUE(f->empty()) << *f;
    EXPECT_EQ(d->SZOBSTOJAT, second);
    ASSERT_EQ(d->PQSCHET.size(), 1u);
    EXPECT_EQ(d->PQSCHET[0].SZNOMSCH, "40702810000000000003");
}

TEST(Fns440Read, Requests) {
    gFile g;
    std::vector<std::string> errors;
    ASSERT_EQ(read(file440(test::utf8(u8"ЗАПНОВЫПИС"),
                           test::utf8(u8"<ЗАПНОВЫПИС НомЗапр=\"5\" ВидЗапр=\"3\" ТипЗапр=\"3\" "
                                      u8"ОсновЗапр=\"a &lt; b\">"
                                      u8"<ЗаПериод ДатаНач=\"01.01.2019\" ДатаКон=\"31.01.2019\"/>"
                                      u8"<ПоУказанным НомСч=\"1\"/><ПоУказанным/>"
                                      u8"<ПоУказанным НомСч=\"2\"/><ПоУказанным НомСч=\"3\"/>"
                                      u8"<СвБанк БИК=\"1\"/><УБР БИК=\"2\" КПП=\"x\"/>"
                                      u8"</ЗАПНОВЫПИС>")),
                   g, errors),
              0);
    const GZSV* d = g.as<GZSV>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->SZVIDZAPRDESC, mVidZapr2Desc("3"));
    EXPECT_EQ(d->SZTIPZAPRDESC.rfind("Запрос в вышеуказанный филиал банка", 0), 0u);
    EXPECT_EQ(d->SZOSNOVZAPR, "a < b");
    EXPECT_EQ(d->gZAPERIOD.SZDATAKON, "31.01.2019");
    ASSERT_EQ(d->PQPOUKAZANNYM.size(), 3u);
    EXPECT_EQ(d->PQPOUKAZANNYM[2].SZNOMSCH, "3");
    EXPECT_EQ(d->FSVBANK, 2);
    EXPECT_EQ(d->gSVBANK.SZBIK, "1");
    EXPECT_EQ(errors, std::vector<std::string>{"Обработка УБР. Тэг не обработан: \"КПП\""});

    // The request on the existence of accounts has no account lists; codes with a leading zero
    // have no text.
    ASSERT_EQ(read(file440(test::utf8(u8"ЗАПНОНАЛИЧ"),
                           test::utf8(u8"<ЗАПНОНАЛИЧ ВидЗапр=\"01\" ПоВсем=\"1\">"
                                      u8"<ПоУказанным НомСч=\"1\"/></ЗАПНОНАЛИЧ>")),
                   g, errors),
              0);
    ASSERT_NE(g.as<GZSN>(), nullptr);
    EXPECT_TRUE(g.as<GZSN>()->SZVIDZAPRDESC.empty());
    EXPECT_TRUE(g.as<GZSN>()->PQPOUKAZANNYM.empty());
    EXPECT_EQ(errors.size(), 3u); // ПоВсем, ПоУказанным and its НомСч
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
    ASSERT_EQ(read(file440(test::utf8(u8"ПОРУЧСЧЕТН"),
                           test::utf8(u8"<ПОРУЧСЧЕТН НомПоруч=\"77\" СумПлат=\"150000\" "
                                      u8"НомСчПл=\"40702\" Получ=\"УФК &amp; Ко\">"
                                      u8"<ПорВал НомПорВал=\"1\" ДатаПорВал=\"2\" НомВалСч=\"3\"/>"
                                      u8"</ПОРУЧСЧЕТН>")),
                   g, errors),
              0);
    const GPNO* p = g.as<GPNO>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->FSZSUMPLAT, "1,500.00");
    EXPECT_EQ(p->SZPOLUCH, "УФК & Ко");
    EXPECT_EQ(p->gPORVAL.SZNOMVALSCH, "3");
    EXPECT_TRUE(errors.empty());

    ASSERT_EQ(read(file440(test::utf8(u8"ПОРУЧКЭСПН"),
                           test::utf8(u8"<ПОРУЧКЭСПН ИдКЭСП=\"W\" НомСчПл=\"1\"/>")),
                   g, errors),
              0);
    ASSERT_NE(g.as<GPKO>(), nullptr);
    EXPECT_EQ(g.as<GPKO>()->SZIDKESP, "W");
    EXPECT_EQ(errors, std::vector<std::string>{"Обработка ПОРУЧКЭСПН. Тэг не обработан: \"НомСчПл\""});

    // A recall decision takes only its own order element.
    ASSERT_EQ(read(file440(test::utf8(u8"РЕШНОТЗПОР"),
                           test::utf8(u8"<РЕШНОТЗПОР НомРеш=\"1\" Сумма=\" 10 \">"
                                      u8"<ОтозвПоруч НомПоруч=\"1\" СумПлат=\"12345678\"/>"
                                      u8"<ПриостПоруч НомПоруч=\"2\"/></РЕШНОТЗПОР>")),
                   g, errors),
              0);
    const GAPZ* z = g.as<GAPZ>();
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->FSZSUMMA, "10");
    ASSERT_EQ(z->PQOTOZVPORUCH.size(), 1u);
    EXPECT_EQ(z->PQOTOZVPORUCH[0].FSZSUMPLAT, "123,456.78");
    EXPECT_EQ(errors.size(), 2u); // ПриостПоруч and its НомПоруч
}

TEST(Fns440Read, DamagedAndForeignTexts) {
    gFile g;
    std::vector<std::string> errors;
    const std::string whole = file440(test::utf8(u8"ЗАПНОНАЛИЧ"),
                                      test::utf8(u8"<ЗАПНОНАЛИЧ НомЗапр=\"1\"/>"));
    ASSERT_EQ(mBuff2gFile(whole, g, errors), 0);
    ASSERT_NE(g.as<GZSN>(), nullptr);
    // Cut short: a failure, and nothing of it is taken.
    EXPECT_LT(mBuff2gFile(whole.substr(0, whole.size() - 12), g, errors), 0);
    EXPECT_EQ(g.as<GZSN>(), nullptr);
    EXPECT_TRUE(g.SZIDES.empty());
    // No "Файл" at all: an empty group, no errors.
    EXPECT_EQ(mBuff2gFile("<a><b/></a>", g, errors), 0);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(g.doc));
    EXPECT_TRUE(errors.empty());
    // An empty text is no document.
    EXPECT_LT(mBuff2gFile("", g, errors), 0);
    // A second document in the file refuses it, whichever kind it is: it never replaces the
    // first.
    for (const char8_t* second : {u8"<ЗАПНОНАЛИЧ НомЗапр=\"2\"/>", u8"<РЕШНООТМЕН НомРешОт=\"3\"/>"}) {
        const std::string two = file440(test::utf8(u8"ЗАПНОНАЛИЧ"),
                                        test::utf8(u8"<ЗАПНОНАЛИЧ НомЗапр=\"1\"/>") +
                                            test::utf8(second));
        EXPECT_LT(mBuff2gFile(two, g, errors), 0) << test::utf8(second);
        EXPECT_TRUE(std::holds_alternative<std::monostate>(g.doc));
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors.back().find("Второй документ"), std::string::npos) << errors.back();
    }
}

// A text is read whole or not at all: each damaged form of a valid one, and one that gives a
// value of its element twice, fails with the reason among the errors and nothing of it kept.
TEST(Fns440Read, HostileTextsFailWhole) {
    const std::string valid = file440(test::utf8(u8"ЗАПНОНАЛИЧ"),
                                      test::utf8(u8"<ЗАПНОНАЛИЧ НомЗапр=\"1\"/>"));
    gFile g;
    std::vector<std::string> errors;
    ASSERT_EQ(mBuff2gFile(valid, g, errors), 0);
    ASSERT_NE(g.as<GZSN>(), nullptr);
    auto cases = test::hostileVariants(valid);
    cases.push_back({"number twice", file440(test::utf8(u8"ЗАПНОНАЛИЧ"),
                                             test::utf8(u8"<ЗАПНОНАЛИЧ НомЗапр=\"1\">"
                                                        u8"<НомЗапр>2</НомЗапр></ЗАПНОНАЛИЧ>"))});
    cases.push_back({"sender twice", valid.substr(0, valid.find("</")) +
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
    const std::string valid = file440(test::utf8(u8"ЗАПНОНАЛИЧ"),
                                      test::utf8(u8"<ЗАПНОНАЛИЧ НомЗапр=\"1\"/>"));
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
    const std::string head = "<Файл ИдЭС=\"ID-1\" ТипИнф=\"x\" ВерсПрог=\"Prog 1\" ТелОтпр=\"123\" "
                             "ДолжнОтпр=\"Инспектор\" ФамОтпр=\"Иванов\" ВерсФорм=\"2.00\">";
    const std::vector<std::string> bodies = {
        head +
            "<РЕШНОПРИОС НомРешПр=\"15\" ДатаРешПр=\"31.01.2019\" КодОснов=\"03\" "
            "БИК=\"044525000\" НаимБ=\"Банк &quot;Тест&quot;\" НомФ=\"0\" "
            "СумВзыск=\"  1500.00\" Обстоят=\"" +
            longText + "\"><СвНО КодНО=\"7701\" НаимНО=\"" + longEntities +
            "\"/><СвПл><ПлЮЛ ИННЮЛ=\"7701000000\" КПП=\"770101001\" "
            "НаимЮЛ=\"ООО &quot;Ромашка&quot;\"/><АдрПлат Индекс=\"101000\" Город=\"Москва\"/>"
            "</СвПл><Счет НомСч=\"40702810000000000001\" ВидСч=\"1\"/>"
            "<Счет НомСч=\"40702810000000000002\"/><Счет ВидСч=\"3\"/>"
            "<КЭСП ИдКЭСП=\"K1\" ВалКЭСП=\"643\"/><Руководитель КласЧин=\"1\">"
            "<ФИО Фамилия=\"Петров\" Имя=\"Петр\"/></Руководитель><Лишний А=\"1\"/>"
            "</РЕШНОПРИОС></Файл>",
        head +
            "<ЗАПНОВЫПИС НомЗапр=\"5\" ВидЗапр=\"3\" ТипЗапр=\"3\" ОсновЗапр=\"a &lt; b\">"
            "<ЗаПериод ДатаНач=\"01.01.2019\" ДатаКон=\"31.01.2019\"/>"
            "<ПоУказанным НомСч=\"1\"/><ПоУказанным/><ПоУказанным НомСч=\"2\"/>"
            "<СвБанк БИК=\"1\"/><УБР БИК=\"2\" КПП=\"x\"/><СвПл><ПлФЛ ИННФЛ=\"1\">"
            "<ФИО Фамилия=\"" +
            longText + "\"/></ПлФЛ></СвПл></ЗАПНОВЫПИС></Файл>",
        head +
            "<ПОРУЧСЧЕТН НомПоруч=\"7\" ДатаПоруч=\"31.01.2024\" СумПлат=\"100.00\" "
            "Плательщ=\"ООО &quot;Ромашка&quot;\" НомСчПл=\"40702810000000000001\" "
            "НазнПл=\"" +
            longEntities + "\" КБК=\"18210102010011000110\"/></Файл>",
        head + "<ЗАПНОНАЛИЧ НомЗапр=\"1\"/></Файл>"};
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
