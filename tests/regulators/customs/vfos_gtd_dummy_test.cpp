// The currency-violation message reader and the text form of a declaration archive's figures.
#include "platform/clock.h"
#include "platform/picture.h"
#include "regulators/customs/cexd_vf.h"
#include "regulators/customs/gtd_group_dummy.h"
#include "support/hostile_xml.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <malloc.h>
#include <string>
#include <utility>
#include <vector>

namespace tq {
namespace {

gVFOS read(const std::string& text, int* rc = nullptr) {
    gVFOS g;
    const int r = cEXD_VF::mBuff2VFOS(text.data(), text.size(), g);
    if (rc)
        *rc = r;
    return g;
}

const char* kMessage =
    "<?xml version=\"1.0\" encoding=\"windows-1251\"?>"
    "<СообщВалютНарушения>"
    "<СлужЧасть ВерсияФормата=\"1.00\"><ВерсПрог>TQ 2.1</ВерсПрог>"
    "<ИнфБанк><НаименованиеУБ>Банк</НаименованиеУБ><РегНомУБ>1234</РегНомУБ>"
    "<НомФилиал>7</НомФилиал><ОКАТОКО>45</ОКАТОКО></ИнфБанк>"
    "<ДатаСообщения>10.01.2020</ДатаСообщения>"
    "<ФИОИсполнитель><Фам>Иванова</Фам><Имя>Анна</Имя><Отч>Петровна</Отч></ФИОИсполнитель>"
    "</СлужЧасть>"
    "<ИнфЧасть><ТипКлиента>1</ТипКлиента>"
    "<СведЮЛ><НаимЮЛ>ООО Ромашка</НаимЮЛ><ИННЮЛ>7701234560</ИННЮЛ><КППЮЛ>770101001</КППЮЛ>"
    "<ОГРНЮЛ>1027700132195</ОГРНЮЛ>"
    "<АдрЮЛ><КодОКСМ>643</КодОКСМ><Индекс>101000</Индекс>"
    "<Пункт>Москва</Пункт><Дом>5</Дом></АдрЮЛ></СведЮЛ>"
    "<СведВыявНаруш><НомерЗаписи>1</НомерЗаписи><КодВал>840</КодВал>"
    "<СумОперации>1500.25</СумОперации>"
    "<Комментарий>x</Комментарий><КодОперации>11100</КодОперации>"
    "<НормативныйАкт><НаимНормАкт>Закон</НаимНормАкт><Пункт>5</Пункт><Статья>"
    "<Пункт>6</Пункт></Статья><Пункт>7</Пункт></НормативныйАкт></СведВыявНаруш>"
    "<СведВыявНаруш><НомерЗаписи>2</НомерЗаписи><ДатаНарушения>01.01.2020</ДатаНарушения>"
    "</СведВыявНаруш>"
    "</ИнфЧасть>"
    "</СообщВалютНарушения>";

TEST(VfosReader, ReadsPartsViolationsAndLeavesUnnamedFieldsEmpty) {
    test::ScriptedUi ui;
    int rc = 1;
    gVFOS g = read(kMessage, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();
    const gVFOS_SLUZHCHASTJ& s = g.GVFOS_SLUZHCHASTJ;
    // An attribute reads as an element.
    EXPECT_EQ(s.SZVFOS_VERSIJAFORMATA.str(), "1.00");
    EXPECT_EQ(s.SZVFOS_TIPINF.str(), "");
    EXPECT_EQ(s.SZVFOS_VERSPROG.str(), "TQ 2.1");
    EXPECT_EQ(s.GVFOS_INFBANK.SZVFOS_REGNOMUB.str(), "1234");
    EXPECT_EQ(s.GVFOS_INFBANK.SZVFOS_OKATOKO.str(), "45");
    EXPECT_EQ(s.GVFOS_INFBANK.SZVFOS_NOMFILIAL.str(), "");
    EXPECT_EQ(s.GVFOS_FIOISPOLNITELJ.SZVFOS_OTCH.str(), "Петровна");
    ASSERT_TRUE(g.PQVFOS_INFCHASTJ);
    ASSERT_EQ(g.PQVFOS_INFCHASTJ->size(), 1u);
    const gVFOS_INFCHASTJ& p = g.PQVFOS_INFCHASTJ->front();
    EXPECT_EQ(p.GVFOS_SVEDJUL.get().SZVFOS_NAIMJUL.str(), "ООО Ромашка");
    EXPECT_EQ(p.GVFOS_SVEDJUL.get().SZVFOS_INNJUL.str(), "7701234560");
    ASSERT_TRUE(p.GVFOS_SVEDJUL.get().GVFOS_ADRJUL.given());
    EXPECT_FALSE(p.GVFOS_SVEDJUL.get().GVFOS_ADRREGJUL.given());
    const gVFOS_ADR& a = p.GVFOS_SVEDJUL.get().GVFOS_ADRJUL.get();
    EXPECT_EQ(a.SZVFOS_PUNKT.str(), "Москва");
    EXPECT_EQ(a.SZVFOS_KODOKSM.str(), "643");
    EXPECT_EQ(a.SZVFOS_INDEX.str(), "");
    ASSERT_TRUE(p.PQVFOS_SVEDVYJAVNARUSH);
    ASSERT_EQ(p.PQVFOS_SVEDVYJAVNARUSH->size(), 2u);
    const gVFOS_SVEDVYJAVNARUSH& v = (*p.PQVFOS_SVEDVYJAVNARUSH)[0];
    EXPECT_EQ(v.SZVFOS_NOMERZAPISI.str(), "1");
    EXPECT_EQ(v.SZVFOS_KODVAL.str(), "840");
    EXPECT_EQ(v.GVFOS_NORMATIVNYJAKT.SZVFOS_NAIMNORMAKT.str(), "Закон");
    EXPECT_EQ(v.GVFOS_NORMATIVNYJAKT.SZVFOS_PUNKT.str(), "5, 6, 7");
    EXPECT_EQ(v.SZVFOS_COMMENT.str(), "");
    EXPECT_EQ(v.SZVFOS_CODEPOPERATION.str(), "");
    EXPECT_EQ((*p.PQVFOS_SVEDVYJAVNARUSH)[1].SZVFOS_NOMERZAPISI.str(), "2");

    EXPECT_EQ(cEXD_VF::mFreeVFOS(g), 0);
    EXPECT_FALSE(g.PQVFOS_INFCHASTJ);
}

// Every value is held to its format: a value that breaks it, a part or violation the bank
// cannot name, a second service part, or another document refuses the whole message, naming
// the field; nothing of it is kept and vfos-read fails on it.
TEST(VfosReader, ValuesOutOfTheirFormatRefuseTheMessage) {
    test::ScriptedUi ui;
    const std::string valid = kMessage;
    struct Case {
        std::string from, to, named;
    };
    const std::vector<Case> cases = {
        {"<ИННЮЛ>7701234560</ИННЮЛ>", "<ИННЮЛ>7701234567890123</ИННЮЛ>", "ИННЮЛ"},
        {"<ИННЮЛ>7701234560</ИННЮЛ>", "<ИННЮЛ>7701234561</ИННЮЛ>", "ИННЮЛ"},
        {"<ИННЮЛ>7701234560</ИННЮЛ>", "<ИННЮЛ>771234567859</ИННЮЛ>", "ИННЮЛ"},
        {"<КППЮЛ>770101001</КППЮЛ>", "<КППЮЛ>77010100</КППЮЛ>", "КППЮЛ"},
        {"<ОГРНЮЛ>1027700132195</ОГРНЮЛ>", "<ОГРНЮЛ>1027700132196</ОГРНЮЛ>", "ОГРНЮЛ"},
        {"<ДатаНарушения>01.01.2020</ДатаНарушения>", "<ДатаНарушения>1x2x2019</ДатаНарушения>",
         "ДатаНарушения"},
        {"<ДатаСообщения>10.01.2020</ДатаСообщения>", "<ДатаСообщения>30.02.2020</ДатаСообщения>",
         "ДатаСообщения"},
        {"<КодВал>840</КодВал>", "<КодВал>USD</КодВал>", "КодВал"},
        {"<СумОперации>1500.25</СумОперации>", "<СумОперации>-15e3</СумОперации>", "СумОперации"},
        {"<РегНомУБ>1234</РегНомУБ>", "<РегНомУБ>12345</РегНомУБ>", "РегНомУБ"},
        {"<НаимЮЛ>ООО Ромашка</НаимЮЛ>", "<НаимЮЛ>" + std::string(501, 'R') + "</НаимЮЛ>", "НаимЮЛ"},
        {"<Фам>Иванова</Фам>", "<Фам>" + std::string(101, 'I') + "</Фам>", "Фам"},
        {"<СлужЧасть ", "<СлужЧасть><ТипИнф>ОТЧЕТ</ТипИнф></СлужЧасть><СлужЧасть ", "СлужЧасть"},
        {"<ИнфЧасть>", "<ИнфЧасть><ПризнакКлиента>1</ПризнакКлиента></ИнфЧасть><ИнфЧасть>",
         "ТипКлиента"},
        {"<СведВыявНаруш><НомерЗаписи>2</НомерЗаписи>", "<СведВыявНаруш>", "НомерЗаписи"},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        std::string t = valid;
        const std::size_t at = t.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        t.replace(at, c.from.size(), c.to);
        gVFOS g;
        std::string why;
        EXPECT_EQ(cEXD_VF::mBuff2VFOS(t.data(), t.size(), g, &why), -1) << c.to;
        EXPECT_NE(why.find(c.named), std::string::npos) << why;
        EXPECT_FALSE(g.PQVFOS_INFCHASTJ) << c.to;
        EXPECT_TRUE(g.GVFOS_SLUZHCHASTJ.SZVFOS_VERSPROG.empty()) << c.to;
        test::writeFile(dir / "bad.xml", t);
        const auto r = test::tqtool({"vfos-read", (dir / "bad.xml").string()});
        EXPECT_EQ(r.exitCode, 1) << c.to;
    }
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();
}

TEST(VfosReader, LongTextsAndJoinedPointsAreRefusedNotCut) {
    test::ScriptedUi ui;
    std::string points;
    for (int i = 0; i < 40; ++i)
        points += "<Пункт>" + std::to_string(100 + i) + "</Пункт>";
    const auto message = [](const std::string& name, const std::string& points) {
        return "<СообщВалютНарушения><ИнфЧасть><ТипКлиента>2</ТипКлиента><СведВыявНаруш>"
               "<НомерЗаписи>1</НомерЗаписи><НормативныйАкт><НаимНормАкт>" +
               name + "</НаимНормАкт>" + points +
               "</НормативныйАкт></СведВыявНаруш></ИнфЧасть></СообщВалютНарушения>";
    };
    // The longest name the field holds is kept whole.
    const std::string name(20000, 'N');
    gVFOS g = read(message(name, "<Пункт>1</Пункт>"));
    ASSERT_TRUE(g.PQVFOS_INFCHASTJ);
    EXPECT_EQ(g.PQVFOS_INFCHASTJ->front().PQVFOS_SVEDVYJAVNARUSH->front()
                  .GVFOS_NORMATIVNYJAKT.SZVFOS_NAIMNORMAKT.str(),
              name);
    for (const auto& [text, field] : std::vector<std::pair<std::string, std::string>>{
             {message(name + "N", ""), "НаимНормАкт"}, {message("Закон", points), "Пункт"}}) {
        gVFOS bad;
        std::string why;
        EXPECT_EQ(cEXD_VF::mBuff2VFOS(text.data(), text.size(), bad, &why), -1) << field;
        EXPECT_NE(why.find(field), std::string::npos) << why;
        EXPECT_FALSE(bad.PQVFOS_INFCHASTJ);
    }
}

TEST(VfosReader, AnotherDocumentIsNoEmptyMessage) {
    test::ScriptedUi ui;
    gVFOS g;
    std::string why;
    const std::string other = "<?xml version=\"1.0\"?><Другое><Вложенный/></Другое>";
    EXPECT_EQ(cEXD_VF::mBuff2VFOS(other.data(), other.size(), g, &why), -1);
    EXPECT_NE(why.find("Другое"), std::string::npos) << why;
    EXPECT_FALSE(g.PQVFOS_INFCHASTJ);
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();
    // An empty text is no message.
    EXPECT_EQ(cEXD_VF::mBuff2VFOS("", 0, g), -1);
    EXPECT_FALSE(g.PQVFOS_INFCHASTJ);
}

// A message is read whole or not at all: each damaged form of a valid one, and one that gives a
// value of the format twice, is refused with its reason and nothing of it is kept; vfos-read
// fails on it.
TEST(VfosReader, DamagedMessagesAreRefusedWhole) {
    test::ScriptedUi ui;
    int rc = 1;
    const std::string valid = kMessage;
    gVFOS ok = read(valid, &rc);
    ASSERT_EQ(rc, 0);
    ASSERT_TRUE(ok.PQVFOS_INFCHASTJ);
    cEXD_VF::mFreeVFOS(ok);
    std::vector<test::HostileCase> cases = test::hostileVariants(
        // The root with an attribute, for the cases that damage one.
        std::string(kMessage).replace(valid.find("<СообщВалютНарушения>"),
                                      std::string("<СообщВалютНарушения>").size(),
                                      "<СообщВалютНарушения Версия=\"1\">"));
    const auto swap = [&](const std::string& from, const std::string& to) {
        std::string t = valid;
        return t.replace(t.find(from), from.size(), to);
    };
    cases.push_back({"two towns", swap("<Пункт>Москва</Пункт>", "<Пункт>Тверь</Пункт><Пункт>Москва</Пункт>")});
    cases.push_back({"two currencies", swap("<КодВал>840</КодВал>", "<КодВал>840</КодВал><КодВал>978</КодВал>")});
    cases.push_back({"two names", swap("<ФИОИсполнитель>", "<ФИОИсполнитель><Фам>Петрова</Фам>")});
    test::TempDir dir;
    for (const test::HostileCase& c : cases) {
        gVFOS g;
        g.GVFOS_SLUZHCHASTJ.SZVFOS_VERSPROG = "prior";
        std::string why;
        EXPECT_EQ(cEXD_VF::mBuff2VFOS(c.text.data(), c.text.size(), g, &why), -1) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
        EXPECT_FALSE(g.PQVFOS_INFCHASTJ) << c.name;
        const std::filesystem::path file = dir / "bad.xml";
        test::writeFile(file, c.text);
        const auto r = test::tqtool({"vfos-read", file.string()});
        EXPECT_EQ(r.exitCode, 1) << c.name;
        EXPECT_TRUE(r.out.empty()) << c.name << r.out;
    }
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();
}

// Mutations of a valid message: the reader never takes one that is not well-formed XML.
TEST(VfosReader, MutatedMessagesAreNeverTakenWhenNotWellFormed) {
    test::ScriptedUi ui;
    ui.allowAll();
    const test::FuzzFigures f = test::fuzzXml(kMessage, 3000, 4498, [](const std::string& t) {
        gVFOS g;
        const int rc = cEXD_VF::mBuff2VFOS(t.data(), t.size(), g);
        cEXD_VF::mFreeVFOS(g);
        return rc == 0;
    });
    EXPECT_EQ(f.rounds, 3000);
    EXPECT_GT(f.accepted, 0);
    EXPECT_EQ(f.falseSuccesses, 0) << f.firstFalse;
    RecordProperty("accepted", f.accepted);
}

// A message of 50,000 violations is read as the parser goes, run after run of its entries, into
// records sized to what they hold: a violation whose legal act is named in a few words costs
// no more than its XML, far less than the 20,000 characters its field allows. A value given twice
// near the end still refuses the whole message.
TEST(VfosReader, ManyViolationsAreReadInOrderAndCostWhatTheyHold) {
    const auto message = [](const std::string& last) {
        std::string text = "<?xml version=\"1.0\" encoding=\"windows-1251\"?><СообщВалютНарушения>"
                           "<ИнфЧасть><ТипКлиента>1</ТипКлиента>";
        for (int i = 1; i <= 50000; ++i)
            text += "<СведВыявНаруш><НомерЗаписи>" + std::to_string(i) +
                    "</НомерЗаписи><ДатаНарушения>01.03.2019</ДатаНарушения><НормативныйАкт>"
                    "<НаимНормАкт>Закон " + std::to_string(i) +
                    "</НаимНормАкт><Пункт>2</Пункт></НормативныйАкт>" + (i == 49999 ? last : "") +
                    "</СведВыявНаруш>";
        return text + "</ИнфЧасть></СообщВалютНарушения>";
    };
    const std::string text = message("");
    gVFOS g;
    ASSERT_EQ(cEXD_VF::mBuff2VFOS(text.data(), text.size(), g), 0);
    ASSERT_TRUE(g.PQVFOS_INFCHASTJ);
    ASSERT_EQ(g.PQVFOS_INFCHASTJ->size(), 1u);
    const auto& list = *g.PQVFOS_INFCHASTJ->front().PQVFOS_SVEDVYJAVNARUSH;
    ASSERT_EQ(list.size(), 50000u);
    int wrong = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const gVFOS_SVEDVYJAVNARUSH& v = list[i];
        wrong += v.SZVFOS_NOMERZAPISI.str() != std::to_string(i + 1) ||
                 v.SZVFOS_DATANARUSHENIJA.str() != "01.03.2019" ||
                 v.GVFOS_NORMATIVNYJAKT.SZVFOS_NAIMNORMAKT.str() != "Закон " + std::to_string(i + 1) ||
                 v.GVFOS_NORMATIVNYJAKT.SZVFOS_PUNKT.str() != "2";
    }
    EXPECT_EQ(wrong, 0);
    // The record itself is no larger than the XML of such a violation.
    EXPECT_LE(sizeof(gVFOS_SVEDVYJAVNARUSH), std::size_t(320));
    cEXD_VF::mFreeVFOS(g);

    const std::string twice = message("<ДатаДоговор>01.01.2019</ДатаДоговор>"
                                      "<ДатаДоговор>02.01.2019</ДатаДоговор>");
    gVFOS bad;
    std::string why;
    EXPECT_EQ(cEXD_VF::mBuff2VFOS(twice.data(), twice.size(), bad, &why), -1);
    EXPECT_EQ(why, "Тэг СведВыявНаруш/ДатаДоговор повторён");
    EXPECT_FALSE(bad.PQVFOS_INFCHASTJ);
}

// A message of many small information parts costs no more than twice its text once read: the
// client blocks and addresses a part does not give take no room (they took a kilobyte a part).
TEST(VfosReader, ManySmallPartsCostLessThanTwiceTheirText) {
    std::string text = "<?xml version=\"1.0\" encoding=\"windows-1251\"?><СообщВалютНарушения>";
    for (int i = 0; i < 100000; ++i)
        text += "<ИнфЧасть><ТипКлиента>1</ТипКлиента></ИнфЧасть>";
    text += "</СообщВалютНарушения>";
    const std::size_t before = mallinfo2().uordblks + mallinfo2().hblkhd;
    gVFOS g;
    ASSERT_EQ(cEXD_VF::mBuff2VFOS(text.data(), text.size(), g), 0);
    const std::size_t after = mallinfo2().uordblks + mallinfo2().hblkhd;
    ASSERT_TRUE(g.PQVFOS_INFCHASTJ);
    EXPECT_EQ(g.PQVFOS_INFCHASTJ->size(), 100000u);
    EXPECT_LT(after - before, 2 * text.size()) << "held " << after - before << " for "
                                               << text.size();
    EXPECT_FALSE(g.PQVFOS_INFCHASTJ->front().GVFOS_SVEDJUL.given());
    cEXD_VF::mFreeVFOS(g);
}

// A wide field keeps a short text in place and a long one on the heap: each value, cut to the
// field as a cstring is, survives a copy, a move and an assignment of its own part, whichever
// way it goes between the two.
TEST(VfosReader, WideFieldsHoldTheirTextsWhateverTheirLength) {
    const std::string longText(300, 'L');
    struct Case {
        const char* name;
        std::string value;
        std::string held;
    } cases[] = {
        {"empty", "", ""},
        {"15 bytes stay in place", std::string(15, 'a'), std::string(15, 'a')},
        {"16 bytes go to the heap", std::string(16, 'b'), std::string(16, 'b')},
        {"cut to the field", longText, longText.substr(0, 100)},
        {"a NUL ends it", std::string("ab\0cd", 5), "ab"},
        {"a NUL after 20 bytes", std::string(20, 'c') + std::string("\0d", 2), std::string(20, 'c')},
    };
    for (const Case& c : cases) {
        for (const std::string& before : {std::string(), std::string("short"), longText}) {
            vcstring<101> f(before);
            f = c.value;
            EXPECT_EQ(f.str(), c.held) << c.name << " over " << before.size();
            EXPECT_EQ(std::string(f.c_str()), c.held) << c.name;
            EXPECT_EQ(f.size(), c.held.size()) << c.name;
            EXPECT_EQ(f.empty(), c.held.empty()) << c.name;
            vcstring<101> copy = f;
            vcstring<101> assigned(before);
            assigned = f;
            EXPECT_EQ(copy.str(), c.held) << c.name;
            EXPECT_EQ(assigned.str(), c.held) << c.name;
            vcstring<101> moved = std::move(copy);
            EXPECT_EQ(moved.str(), c.held) << c.name;
            EXPECT_TRUE(copy.empty()) << c.name;
            assigned = std::move(moved);
            EXPECT_EQ(assigned.str(), c.held) << c.name;
            // A part of its own text.
            f = f.view().substr(c.held.empty() ? 0 : 1);
            EXPECT_EQ(f.str(), c.held.empty() ? "" : c.held.substr(1)) << c.name;
        }
    }
}

// The message as another program writes it (UTF-8, checked well-formed by xmllint) read by the
// test tool's "vfos-read".
TEST(VfosReader, ToolReadsAUtf8MessageThatXmllintAccepts) {
    test::TempDir dir;
    const std::filesystem::path file = dir / "vfos.xml";
    test::writeFile(file, test::utf8(
        u8"<?xml version=\"1.0\" encoding=\"utf-8\"?><СообщВалютНарушения>"
        u8"<СлужЧасть ВерсияФормата=\"1.00\"><ИнфБанк><РегНомУБ>1234</РегНомУБ></ИнфБанк>"
        u8"</СлужЧасть><ИнфЧасть><ТипКлиента>1</ТипКлиента><СведЮЛ><НаимЮЛ>ООО Ромашка"
        u8"</НаимЮЛ></СведЮЛ><СведВыявНаруш><НомерЗаписи>1</НомерЗаписи><НормативныйАкт>"
        u8"<Пункт>5</Пункт><Пункт>6</Пункт></НормативныйАкт></СведВыявНаруш></ИнфЧасть>"
        u8"</СообщВалютНарушения>"));
    ASSERT_EQ(test::run({"xmllint", "--noout", file.string()}).exitCode, 0);
    auto r = test::tqtool({"vfos-read", file.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("version: 1.00\nbank: 1234"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("client 1: ООО Ромашка\n  violation 1"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("points 5, 6"), std::string::npos) << r.out;
    EXPECT_NE(test::tqtool({"vfos-read", (dir / "none.xml").string()}).exitCode, 0);
}

TEST(GtdGroupDummy, FixedTextRoundTrips) {
    GGTD_DUMMY g;
    g.LDATEREPORT = dateFromYmd(2019, 3, 2);
    g.LDATEARJ = dateFromYmd(2019, 3, 1);
    g.LTIMEARJ = std::stoi(deformatPicture("@t04", "10:05:00"));
    g.LSIZEARJ = 1234;
    g.LCOUNT = 5;
    g.LRESULT = 1;
    const std::string text = mGF_Group2Dummy(g);
    ASSERT_EQ(text.size(), 97u) << text;
    EXPECT_EQ(text.substr(0, 31), "02.03.2019|01.03.2019|10:05:00|");
    EXPECT_EQ(text.substr(31, 11), "       1234");
    EXPECT_EQ(text.substr(95), "1|");
    for (std::size_t bar : {11, 22, 31, 43, 55, 66, 75, 86, 95, 97})
        EXPECT_EQ(text[bar - 1], '|') << bar;
    EXPECT_EQ(mGF_Dummy2Group(text), g);

    // Every figure set: each comes back from its own place.
    GGTD_DUMMY all{dateFromYmd(2024, 12, 31), dateFromYmd(2024, 12, 30),
                   std::stoi(deformatPicture("@t04", "23:59:59")), 2147483647, 50,
                   dateFromYmd(2025, 1, 2), std::stoi(deformatPicture("@t04", "00:00:01")),
                   dateFromYmd(2025, 1, 3), std::stoi(deformatPicture("@t04", "12:00:00")), 0};
    const std::string t2 = mGF_Group2Dummy(all);
    ASSERT_EQ(t2.size(), 97u) << t2;
    EXPECT_EQ(mGF_Dummy2Group(t2), all);
    // A short or damaged text reads what stands in its places and zeros the rest.
    GGTD_DUMMY part = mGF_Dummy2Group(t2.substr(0, 30));
    EXPECT_EQ(part.LDATEREPORT, all.LDATEREPORT);
    EXPECT_EQ(part.LSIZEARJ, 0);
    EXPECT_EQ(mGF_Dummy2Group("xx|yy").LDATEREPORT, 0);
}

} // namespace
} // namespace tq
