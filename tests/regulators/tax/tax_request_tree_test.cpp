// The request tree over a journal holding the tax office's 440-P messages and 365-P texts, the
// bank's files in reply and their receipts: client, office, request, document and reply rows,
// replies bound only by their exact key, the states of the replies and the live state of the
// receipt queue.
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_receipt_queues.h"
#include "exchange/engine/engine_fixture.h"
#include "platform/clock.h"
#include "regulators/tax/tax_request_tree.h"
#include "regulators/tax/fns440_valid_docs.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <fstream>
#include <sstream>

namespace tq {
namespace {

using namespace modules::tax;

struct RequestTree : test::EngineFixture {
    int32_t form = 0;
    void SetUp() override {
        test::EngineFixture::SetUp();
        form = addForm(15, "440", "", {});
    }
    int32_t sent(const char* okud, const char* dtmo, int32_t status = 0) {
        const int32_t id = exd->journal().mAdd_EXDSent_Short(form, 0, 0, "Подписал",
                                                             "20240301101112", dtmo, "1234", okud);
        EXPECT_GT(id, 0);
        if (status != 0)
            exd->journal().mUpdate_EXDSent_Str(id, "20240302090000", status, "", "", "", "", "",
                                               "");
        return id;
    }
    void text(int32_t id, int32_t kind, const std::string& body, const char* name) {
        exd->journal().mSaveKVTFileInDB_Short(id, kind, body, name);
    }
    // The tree as "level text | status" lines.
    static std::vector<std::string> lines(const cExd440PRequestTree& t) {
        std::vector<std::string> out;
        for (const tq440pTreeRow& r : t.tree())
            out.push_back(std::to_string(r.LLEVEL) + " " + r.SZSTR.str() + " | " +
                          r.SZSTATUS.str());
        return out;
    }
};

const std::string kPayer440 = "<СвПл><ПлЮЛ ИННЮЛ=\"7701000000\" КПП=\"770101001\" "
                              "НаимЮЛ=\"Ромашка\"/></СвПл>";
const std::string kRpo440 = test::fns440::file(
    "РЕШНОПРИОС",
    "<РЕШНОПРИОС НомРешПр=\"1\" ДатаРешПр=\"2024-01-31\" КодОснов=\"03\" Обстоят=\"Неуплата\" "
    "БИК=\"044525000\" НаимБ=\"Банк\" НомФ=\"0\">" +
        test::fns440::kNo + kPayer440 + "<Счет НомСч=\"40702810000000000001\" ВидСч=\"1\"/>" +
        test::fns440::kHead + "</РЕШНОПРИОС>");
const std::string kZsv440 =
    test::fns440::file("ЗАПНОВЫПИС", test::fns440::zsv("77", "<ПоВсем>1</ПоВсем>", kPayer440));

std::string text365(const std::string& typeInf, const std::string& doc) {
    return "ИдФайл:X\r\nТипИнф:" + typeInf + "\r\n@@@\r\n" + doc + "===\r\n";
}

TEST_F(RequestTree, DocumentsRepliesAndTheirStates) {
    test::ScriptedUi ui;
    // A 440-P decision (kept as kind 24) and the bank's confirmation of it; a file whose key
    // only begins with the decision's is another's.
    const int32_t rpo = sent("__RPO17701000001", "20240131");
    text(rpo, 24, kRpo440, "RPO11234567_770120240131_000001");
    const int32_t pb1 = sent("1_RPO17701000001", "20240131");
    text(pb1, 3, "<x/>", "PB1_RPO11234567_770120240131_000001.xml");
    sent("1_RPO177010000012", "20240131");
    // 365-P: a suspension and its cancellation on one decision, and the bank's reply refused
    // by the office.
    const int32_t p = sent("__P17720000123", "20240301");
    text(p, 6,
         text365("РЕШЕНПРИОСТ", "НомРешПр:5\r\nДатаРешПр:01.03.2024\r\nНаимНО:ИФНС № 20\r\n"
                                "ИНННП:7720000007\r\nНаимНП:Астра\r\nСумВзыск:1234.50\r\n"),
         "RPO10001234_772020240301_000123.txt");
    const int32_t o = sent("__P17720000124", "20240302");
    text(o, 6,
         text365("РЕШЕНОТМЕНА", "НомРешПр:5\r\nДатаРешПр:01.03.2024\r\nНаимНО:ИФНС № 20\r\n"
                                "ИНННП:7720000007\r\nНаимНП:Астра\r\n"),
         "ROO10001234_772020240302_000124.txt");
    const int32_t reply = sent("2_P17720000123", "20240303", -1);
    text(reply, 3, "ИдФайл:Y\r\nТипИнф:ОСТАТКИ\r\n@@@\r\n===\r\n",
         "BOS20001234_772020240303_000123.txt");
    text(reply, 1, "IZV.TXT\r\n11;Ошибка в имени@@@\r\n", "IZV.TXT");
    // A document whose text was never stored, and one outside the period.
    sent("__ZSN17701000009", "20240301");
    const int32_t late = sent("__P17720000999", "20240501");
    text(late, 6, text365("ЗАПРОСНО", "НомЗапр:9\r\nИНННП:1\r\n"),
         "ZNO10001234_772020240501_000999.txt");

    cExd440PRequestTree t(*exd, form);
    t.from = dateFromYmd(2024, 1, 1);
    t.to = dateFromYmd(2024, 3, 31);
    ui.allowAll();
    ASSERT_EQ(t.load(), 0);
    const std::vector<std::string> expected = {
        "1 Астра | 7720000007",           "2 7720 ИФНС № 20 | ",
        "3 № 5 от 01.03.24 | ",           "4 Приостановление | 1,234.50",
        "5 Остатки (повтор 2) | Ошибки!", "4 Отмена | ",
        "1 Ромашка | 7701000000",         "2 7701 ИФНС № 1 | ",
        "3 № 1 от 31.01.24 | ",           "4 Приостановление | ",
        "5 Получено банком | Создано",
    };
    EXPECT_EQ(lines(t), expected);
    // The one box: the document without its text.
    ASSERT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    EXPECT_NE(ui.boxes()[0].text.find("не найдено "), std::string::npos);

    // The refused reply names its error; the 440-P message is viewed as a 440-P message.
    const tq440pTreeRow& refused = t.tree()[5];
    EXPECT_EQ(refused.LERR, 1);
    EXPECT_EQ(refused.SZERR.str(), "11:Ошибка в имени, ");
    EXPECT_EQ(refused.LSTYLE_SZSTATUS, 4);
    EXPECT_EQ(t.viewOf(10).kind, cExd440PRequestTree::View::Message440);
    EXPECT_EQ(t.viewOf(10).text, kRpo440);
    EXPECT_EQ(t.viewOf(4).kind, cExd440PRequestTree::View::Document);
    EXPECT_EQ(t.viewOf(2).kind, cExd440PRequestTree::View::TaxOffice);
    EXPECT_EQ(t.viewOf(5).kind, cExd440PRequestTree::View::Document); // not a "PB" file

    // The search finds a client whatever the case; its position is its row.
    Queue<tq440pTreeClient> found;
    t.findClients("ромаш", found);
    ASSERT_EQ(found.records(), 1u);
    EXPECT_EQ(found[1].PTR, 7);

    // A receipt queue that holds the bank's confirmation shows its live state.
    Queue<QKVT> live;
    auto k = std::make_unique<QKVT>();
    k->ID_LIST = form;
    k->SZOKUD = "1_RPO17701000001";
    k->FOK1 = 1;
    k->FOK2 = 0;
    k->SZFILE1 = "IZVTUB_1";
    live.add(*k);
    exd->PQKVT = &live;
    ASSERT_EQ(t.load(), 0);
    exd->PQKVT = nullptr;
    EXPECT_EQ(t.tree()[11].SZSTATUS.str(), "Принято ТУ БР");
    EXPECT_EQ(t.tree()[11].SZFN1.str(), "IZVTUB_1");

    // An empty period: an empty tree.
    t.from = t.to = dateFromYmd(2023, 1, 1);
    ASSERT_EQ(t.load(), 0);
    EXPECT_TRUE(t.tree().empty());
}

// A document whose text its reader refuses is left out of the tree and the load fails: one box
// names each file and why (the field and the rule), beside a control of each kind that is
// taken. The 440-P messages are held to the tax service's schema: xmllint refuses each mutation
// the tree refuses.
TEST_F(RequestTree, RefusedTextsAreToldAndLeftOut) {
    test::ScriptedUi ui;
    ui.allowAll();
    const std::string good365 = "НомРешПр:5\r\nДатаРешПр:01.03.2024\r\nИНННП:7720000007\r\n"
                                "НаимНП:Астра\r\nСумВзыск:1234.50\r\n";
    struct Case {
        const char* what;
        std::string text;
        bool is440;
        const char* why; // what the box says of the file
    };
    auto in365 = [&](const std::string& from, const std::string& to) {
        std::string t = text365("РЕШЕНПРИОСТ", good365);
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    auto in440 = [&](const std::string& from, const std::string& to) {
        std::string t = kRpo440;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    const Case cases[] = {
        {"control 365", text365("РЕШЕНПРИОСТ", good365), false, nullptr},
        {"control 440", kRpo440, true, nullptr},
        {"no such day", in365("01.03.2024", "30.02.2024"), false, "ДатаРешПр"},
        {"date form", in365("01.03.2024", "2024-03-01"), false, "ДатаРешПр"},
        {"INN check digit", in365("7720000007", "7720000000"), false, "ИНННП"},
        {"INN of 4 digits", in365("7720000007", "7720"), false, "ИНННП"},
        {"number too long", in365("НомРешПр:5", "НомРешПр:1234567"), false, "НомРешПр"},
        {"sum not a number", in365("1234.50", "12x4.50"), false, "СумВзыск"},
        {"key given twice", in365("НаимНП:Астра", "НаимНП:Астра\r\nНаимНП:Береза"), false,
         "НаимНП"},
        {"kind given twice", in365("ТипИнф:РЕШЕНПРИОСТ", "ТипИнф:РЕШЕНПРИОСТ\r\nТипИнф:ОСТАТКИ"),
         false, "ТипИнф"},
        {"440 date", in440("2024-01-31", "2024-13-31"), true, "схеме"},
        {"440 BIK", in440("БИК=\"044525000\"", "БИК=\"04452500\""), true, "схеме"},
        {"440 cut", kRpo440.substr(0, kRpo440.size() / 2), true, "не прочитан"},
    };
    int32_t n = 0;
    for (const Case& c : cases) {
        ++n;
        const std::string okud = std::string("__P177200001") + char('0' + n / 10) + char('0' + n % 10);
        const int32_t id = sent(okud.c_str(), "20240301");
        const std::string name = std::string(c.is440 ? "RPO1_" : "RPO0_") + std::to_string(n);
        text(id, c.is440 ? 24 : 6, c.text, name.c_str());
        if (c.is440 && c.why && std::string(c.why) == "схеме") {
            EXPECT_FALSE(test::fns440::keepsSchemaQuietly(c.text, "РЕШНОПРИОС")) << c.what;
        }
        if (c.is440 && !c.why) {
            EXPECT_TRUE(test::fns440::keepsSchema(c.text, "РЕШНОПРИОС"));
        }
    }
    cExd440PRequestTree t(*exd, form);
    t.from = dateFromYmd(2024, 1, 1);
    t.to = dateFromYmd(2024, 3, 31);
    EXPECT_EQ(t.load(), -1);
    // The two controls only.
    int documents = 0;
    for (const tq440pTreeRow& r : t.tree())
        documents += r.LLEVEL == 4;
    EXPECT_EQ(documents, 2);
    std::string box;
    for (const auto& b : ui.boxes())
        if (b.caption == "Документы не прочитаны")
            box = b.text;
    ASSERT_FALSE(box.empty()) << ui.transcript();
    n = 0;
    for (const Case& c : cases) {
        ++n;
        SCOPED_TRACE(c.what);
        const std::string file = std::string("Файл ") + (c.is440 ? "RPO1_" : "RPO0_") +
                                 std::to_string(n) + " не прочитан: ";
        const std::size_t at = box.find(file);
        if (!c.why) {
            EXPECT_EQ(at, std::string::npos);
            continue;
        }
        ASSERT_NE(at, std::string::npos) << box;
        const std::string line = box.substr(at, box.find('|', at) - at);
        EXPECT_NE(line.find(c.why), std::string::npos) << line;
    }
}

// Replies to one document come in the order of their keys, also where the keys part only past
// their first sixteen characters; the journal holds them in another order.
TEST_F(RequestTree, RepliesComeInTheOrderOfTheirWholeKeys) {
    test::ScriptedUi ui;
    ui.allowAll();
    const int32_t doc = sent("__ZSV17701000002", "20240201");
    text(doc, 24,
         kZsv440,
         "ZSV11234567_770120240201_000002.xml");
    for (const char* part : {"-2", "-10", "-1", "-01"})
        sent((std::string("2_ZSV17701000002") + part).c_str(), "20240202", 2);
    cExd440PRequestTree t(*exd, form);
    t.from = dateFromYmd(2024, 2, 1);
    t.to = dateFromYmd(2024, 2, 29);
    ASSERT_EQ(t.load(), 0);
    std::vector<std::string> replies;
    for (const tq440pTreeRow& r : t.tree())
        if (r.LLEVEL == 5)
            replies.push_back(r.SZDESCR.str());
    const std::vector<std::string> expected = {"ZSV17701000002-01  2_", "ZSV17701000002-1  2_",
                                               "ZSV17701000002-10  2_", "ZSV17701000002-2  2_"};
    EXPECT_EQ(replies, expected);
}

// Every field of every row, the clients, what each row views and the boxes of one load over a
// journal holding each kind of document and reply the tree knows, compared with the tree the
// journal gave when the fixture was written. A difference is written beside the test binary.
TEST_F(RequestTree, EveryRowOfAFullJournalAsItWas) {
    test::ScriptedUi ui;
    ui.allowAll();
    const std::string office = "НаимНО:ИФНС № 20\r\nИНННП:7720000007\r\nНаимНП:Общество с "
                               "ограниченной ответственностью \"Астра\"\r\n";
    const int32_t gf = exd->journal().mAdd_EXDGF_Short("AFN_0001234_MIFNS00_20240301_00001.ARJ",
                                                       dateFromYmd(2024, 3, 1), 15);
    auto doc = [&](const char* okud, const char* dtmo, int kind, const std::string& body,
                   const char* name) {
        const int32_t id = sent(okud, dtmo);
        exd->journal().mUpdate_EXDSent_ID_GF(id, gf);
        text(id, kind, body, name);
        return id;
    };
    auto reply = [&](const char* okud, int32_t status, const std::string& body, const char* name) {
        const int32_t id = sent(okud, "20240305", status);
        if (!body.empty())
            text(id, 3, body, name);
        return id;
    };
    // 440-P: a decision and a request for statements; a claim shown under its kind.
    doc("__RPO17701000001", "20240131", 24, kRpo440, "RPO11234567_770120240131_000001.xml");
    reply("1_RPO17701000001", 2, "<x/>", "PB1_RPO11234567_770120240131_000001.xml");
    doc("__ZSV17701000002", "20240201", 24,
        kZsv440,
        "ZSV11234567_770120240201_000002.xml");
    reply("2_ZSV17701000002-01", 2, "<x/>", "BVS11234567_770120240201_000002_01.xml");
    doc("__TRG17701000003", "20240202", 24,
        test::fns440::file("ТРЕБНОУПБГ", test::fns440::trg("3")),
        "TRG11234567_770120240202_000003.xml");
    // A record of another form inside the period holding texts: not in the tree.
    const int32_t other = addForm(15, "441", "", {});
    const int32_t foreign = exd->journal().mAdd_EXDSent_Short(other, 0, 0, "", "20240301101112",
                                                              "20240301", "1234", "__P1772000099");
    text(foreign, 6, text365("РЕШЕНПРИОСТ", "НомРешПр:9\r\nИНННП:7790000000\r\n"), "RPO_x.txt");

    // 365-P: every kind the tree names, an unknown kind and a text longer than its column.
    doc("__P17720000123", "20240301", 6,
        text365("РЕШЕНПРИОСТ", "НомРешПр:5\r\nДатаРешПр:01.03.2024\r\n" + office +
                                   "СумВзыск:1234.50\r\nНомСч:40702810000000000001\r\n" +
                                   std::string(300, 'x') + ":y\r\n"),
        "RPO10001234_772020240301_000123.txt");
    doc("__P17720000124", "20240302", 6,
        text365("РЕШЕНОТМЕНА", "НомРешПр:5\r\nДатаРешПр:01.03.2024\r\n" + office),
        "ROO10001234_772020240302_000124.txt");
    doc("__P17720000125", "20240302", 6,
        text365("ПОРУЧЕНИЕНО", "НомПоруч:77\r\nДатаПоруч:02.03.2024\r\nИНННП:7720000007\r\n"
                               "Плательщ:ИП Иванов\r\nСумПоруч:150000\r\n"),
        "PNO10001234_772020240302_000125.txt");
    for (const char* kind : {"1", "2", "3", "9"}) {
        const std::string okud = std::string("__Z1772000013") + kind;
        doc(okud.c_str(), "20240303", 6,
            text365("ЗАПРОСНО", std::string("НомЗапр:1") + kind + "\r\nДатаЗапр:03.03.2024\r\n" +
                                    "ВидЗапр:" + kind +
                                    "\r\nИНННП:7730000006\r\nНаимНП:Берёза\r\n"),
            (std::string("ZNO10001234_773020240303_00013") + kind + ".txt").c_str());
    }
    doc("__B17730000140", "20240303", 6,
        text365("ОСТАТКИ", "НомЗапр:40\r\nДатаЗапр:03.03.2024\r\nИНННП:7730000006\r\n"),
        "BOS10001234_773020240303_000140.txt");
    doc("__Q17730000141", "20240303", 6, text365("НЕЧТО", "НомЗапр:41\r\n"),
        "QQQ10001234_773020240303_000141.txt");
    // No number in the text: the name's number and date.
    doc("__P17740000150", "20240304", 6, text365("РЕШЕНПРИОСТ", "ИНННП:7740000005\r\n"),
        "RPO10001234_774020240304_000150.txt");
    // A paper suspension: the bank's file itself (kind 3) under a "2_B" key.
    doc("2_BOS17740000151", "20240304", 3,
        text365("ОСТАТКИ", "НомЗапр:51\r\nДатаЗапр:04.03.2024\r\nИНННП:7740000005\r\n"),
        "BOS20001234_774020240304_000151.txt");
    // A document with both a 365-P text and a 440-P message: the 365-P text is taken; a second
    // text of a kind: the first is kept.
    const int32_t both = doc("__P17740000152", "20240304", 6,
                             text365("ЗАПРОСНО", "НомЗапр:52\r\nИНННП:7740000005\r\n"),
                             "ZNO10001234_774020240304_000152.txt");
    text(both, 24, kRpo440, "RPO11234567_770120240131_000001.xml");
    text(both, 6, text365("ЗАПРОСНО", "НомЗапр:99\r\nИНННП:7740000005\r\n"), "ZNO_second.txt");

    // 365-P texts read line by line as the 365-P reader reads them: a service part ended by
    // "===", marks and skipped lines inside the document, blanks after a key, a blank name (the
    // entrepreneur's then), a line after the end; a text with no end of its service part, its
    // last line unchecked.
    doc("__Z17750000160", "20240305", 6,
        "ИдФайл:X\r\nТипИнф:ЗАПРОСНО\r\n===\r\nНомЗапр:61 \r\nВидЗапр:2x\r\n"
        "###\r\nИНННП :7750000004\r\nНаимНП:  \r\nФИОИП:Петров П.П.\r\n@@@\r\nТипИнф:ОСТАТКИ\r\n"
        "ДатаЗапр:05.03.2024\r\n===\r\nНаимНП:после конца\r\n  ",
        "ZNO10001234_775020240305_000160.txt");
    doc("__P17750000161", "20240305", 6,
        "ИдФайл:X\r\nТипИнф:РЕШЕНПРИОСТ  \r\nНомРешПр:7\r\nИНННП:1",
        "RPO10001234_775020240305_000161.txt");
    doc("__P17750000162", "20240305", 6,
        text365("ПОРУЧЕНИЕНО", "НомПоруч:62\r\nИНННП:7750000004\r\nСумПоруч:150000\r\n"
                               "Плательщ:\r\nФИОИП:Не берётся\r\n"),
        "PNO10001234_775020240305_000162.txt");
    doc("__P17750000163", "20240305", 6,
        text365("РЕШЕНОТМЕНА", "НомРешПр:63\r\nИНННП:7750000004\r\nНаимНП:Вяз\r\nФИОИП:Иванов\r\n"
                               "ДатаРешПр:29.02.2024\r\n"),
        "ROO10001234_775020240305_000163.txt");
    // The bank's replies to the 365-P suspension: every name and state the tree tells apart.
    reply("2_P17720000123A", -1, "ИдФайл:Y\r\nТипИнф:ОСТАТКИ\r\n@@@\r\n===\r\n",
          "BOS20001234_772020240303_000123.txt");
    const int32_t refused =
        reply("2_P17720000123B", -2, "ИдФайл:Y\r\n===\r\n", "BV120001234_772020240303_000123.txt");
    text(refused, 2, "IZV.TXT\r\n22;Не принят@@@\r\n", "KWT_REFUSED.TXT");
    const int32_t notice =
        reply("2_P17720000123C", 0, "ИдФайл:Y\r\n===\r\n", "BV010201234_772020240303_000123.txt");
    text(notice, 1, "IZV.TXT\r\n11;Ошибка@@@\r\n", "IZV_NOTICE.TXT");
    reply("2_P17720000123D", 5, "<Файл ТипИнф=\"КВТНОПРИНТ\"/>",
          "PB2_RPO10001234_772020240301_000123.xml");
    reply("2_P17720000123E", 0, "ИдФайл:Y\r\n===\r\n", "OTHER_000123.txt");
    reply("3_P17720000123", 2, "IZV.TXT\r\n33;Принят@@@\r\n", "KWT_000123.txt");
    reply("9_P17720000123", 2, "", "");
    reply("1_P17720000125", 0, "ИдФайл:Y\r\n===\r\n", "PB1_PNO.txt");
    reply("1_Z17720000125", 0, "", "");
    // The live receipt queue answers one of the replies still being sent.
    Queue<QKVT> live;
    auto k = std::make_unique<QKVT>();
    k->ID_LIST = form;
    k->SZOKUD = "2_P17720000123E";
    k->FOK1 = 1;
    k->FOK2 = -1;
    k->SZFILE1 = "IZVTUB_2";
    k->SZRESULTAT1 = "Ошибка ФНС";
    k->SZDTMR = "20240306101010";
    k->SZBUFF1 = "текст извещения";
    live.add(*k);
    exd->PQKVT = &live;

    cExd440PRequestTree t(*exd, form);
    t.from = dateFromYmd(2024, 1, 1);
    t.to = dateFromYmd(2024, 3, 31);
    ASSERT_EQ(t.load(), 0) << ui.transcript();
    exd->PQKVT = nullptr;

    std::ostringstream out;
    const RecordDesc& rows = descriptor<tq440pTreeRow>();
    auto target = [&](const char* what, const cExd440PRequestTree::ViewTarget& v) {
        out << "  " << what << " " << int(v.kind) << " [" << v.text << "]\n";
    };
    for (std::size_t pos = 1; pos <= t.tree().records(); ++pos) {
        const tq440pTreeRow& r = t.tree()[pos];
        out << "row " << pos << "\n";
        for (const FieldDesc& f : rows.fields) {
            const std::string v = f.ops.get(reinterpret_cast<const char*>(&r) + f.cppOffset);
            if (!v.empty() && v != "0")
                out << "  " << f.label << "=" << v << "\n";
        }
        out << "  text [" << r.text << "]\n  notice [" << r.notice << "]\n  receipt [" << r.receipt
            << "]\n  is440 " << r.is440 << "\n";
        target("view", t.viewOf(pos));
        target("receipt", t.receiptOf(pos));
        target("bank", t.bankFileOf(pos));
        out << "  status " << t.statusText(pos) << "\n";
    }
    for (const tq440pTreeClient& c : t.clients())
        out << "client " << c.SZINN.view() << " " << c.SZCLIENT.view() << " " << c.PTR << "\n";
    for (const auto& b : ui.boxes())
        out << "box " << b.text << "\n";

    const std::string fixture = test::sourceDir() + "/tests/regulators/tax/data/request_tree.txt";
    std::ifstream in(fixture, std::ios::binary);
    const std::string want((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (out.str() != want) {
        const std::string got = test::binaryDir() + "/request_tree.actual.txt";
        std::ofstream(got, std::ios::binary) << out.str();
        ADD_FAILURE() << "the tree differs from " << fixture << "; it is written to " << got;
    }
}

} // namespace
} // namespace tq
