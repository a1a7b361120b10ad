// "Распоряжение об отправке ФТС" over a list of transport files and passport files: only the
// marked files, each transport file with the count of its marked files (0 for one without),
// read back from the printed PDF by pdftotext; no marked file prints nothing and says so.
#include "exchange/core/journal_fixture.h"
#include "regulators/customs/deal_passports/ps_send_order.h"
#include "regulators/customs/fts_ps_list.h"
#include "regulators/tax/ui/tax_pdf.h"
#include "support/scripted_ui.h"

#include <gtest/gtest.h>

namespace tq {
namespace {

using namespace modules::customs;

tqFtsPs row(int level, const char* name, const char* mark = "") {
    tqFtsPs r;
    r.LLEVEL = level;
    r.SZFN = name;
    r.M = mark;
    r.SZOPER = level == 2 ? "Открытие 01.02.2019" : "";
    r.SZDATE = level == 2 ? "20190304" : "";
    r.SZCLIENT = level == 2 ? "Ромашка" : "";
    return r;
}

struct PsSendOrder : test::JournalFixture {};

TEST_F(PsSendOrder, MarkedFilesUnderTheirTransportFileWithTheirCount) {
    if (!test::haveProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext missing";
    Queue<tqFtsPs> list;
    list.add(row(1, "PSEI_20190305_001"));
    list.add(row(2, "PS00000001_1234_0000_1_9.xml", "*"));
    list.add(row(2, "PS00000002_1234_0000_1_9.xml"));
    list.add(row(2, "PS00000003_1234_0000_1_9.xml", "*"));
    list.add(row(-1, "PSKR_20190305_001"));
    list.add(row(-2, "PS00000004_1234_0000_5_9.xml"));
    const std::vector<PsOrderRow> rows = psSendOrderRows(list);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].count, 2);
    EXPECT_EQ(rows[3].count, 0);

    const std::string text = test::pdfText(psSendOrderReport(rows), dir.path());
    auto at = [&](const char8_t* s) { return text.find(test::utf8(s)); };
    EXPECT_NE(at(u8"Распоряжение об отправке в ФТС"), std::string::npos) << text;
    const std::size_t first = at(u8"Транспортный файл: PSEI_20190305_001");
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_NE(text.find(test::utf8(u8"Кол-во: 002"), first), std::string::npos) << text;
    EXPECT_NE(text.find(test::utf8(u8"Кол-во: 000")), std::string::npos) << text;
    EXPECT_NE(text.find("PS00000003_1234_0000_1_9.xml"), std::string::npos);
    EXPECT_EQ(text.find("PS00000002_1234_0000_1_9.xml"), std::string::npos) << "not marked";
    EXPECT_NE(at(u8"Ромашка"), std::string::npos);
    EXPECT_NE(at(u8"Главный бухгалтер:"), std::string::npos);
}

TEST_F(PsSendOrder, NothingMarkedSaysSo) {
    Queue<tqFtsPs> list;
    list.add(row(2, "PS00000002_1234_0000_1_9.xml"));
    test::ScriptedUi ui;
    ui.on("", "Нет отмеченных записей для печати", BtnOk);
    EXPECT_EQ(mPrintSendOrder(*exd, list), 0);
    EXPECT_EQ(ui.boxes().size(), 1u);
}

} // namespace
} // namespace tq
