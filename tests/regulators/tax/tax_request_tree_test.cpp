// The request tree over a journal holding the tax office's 440-P messages and 365-P texts, the
// bank's files in reply and their receipts: client, office, request, document and reply rows,
// replies bound only by their exact key, the states of the replies and the live state of the
// receipt queue.
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_receipt_queues.h"
#include "exchange/engine/engine_fixture.h"
#include "platform/clock.h"
#include "regulators/tax/tax_request_tree.h"
#include "support/scripted_ui.h"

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

const std::string kRpo440 =
    "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
    "<Файл ИдЭС=\"1\" ТипИнф=\"РЕШНОПРИОС\" ВерсФорм=\"3.00\"><РЕШНОПРИОС НомРешПр=\"1\" "
    "ДатаРешПр=\"31.01.2024\"><СвНО КодНО=\"7701\" НаимНО=\"ИФНС № 1\"/><СвПл><ПлЮЛ "
    "ИННЮЛ=\"7701000000\" НаимЮЛ=\"Ромашка\"/></СвПл></РЕШНОПРИОС></Файл>\r\n";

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
                                "ИНННП:7720000000\r\nНаимНП:Астра\r\nСумВзыск:1234.50\r\n"),
         "RPO10001234_772020240301_000123.txt");
    const int32_t o = sent("__P17720000124", "20240302");
    text(o, 6,
         text365("РЕШЕНОТМЕНА", "НомРешПр:5\r\nДатаРешПр:01.03.2024\r\nНаимНО:ИФНС № 20\r\n"
                                "ИНННП:7720000000\r\nНаимНП:Астра\r\n"),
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
        "1 Астра | 7720000000",           "2 7720 ИФНС № 20 | ",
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

} // namespace
} // namespace tq
