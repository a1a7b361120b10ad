// The request tree window over a fixture journal: "Загрузить" fills the tree for the period
// chosen, the popup offers what a row's level allows (greyed without the file it needs), the
// client search selects the client's row, and Ctrl+D hides the bank's code in the file names.
#include "exchange/core/exd_journal.h"
#include "exchange/core/journal_fixture.h"
#include "platform/clock.h"
#include "platform/ini.h"
#include "platform/ui/qt_date.h"
#include "regulators/tax/ui/tax_tree_window.h"
#include "support/scripted_ui.h"

#include <QDateEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace tq {
namespace {

using namespace modules::tax;

struct TaxTreeWindowTest : test::JournalFixture {
    int32_t addForm() {
        ZN_EXDList f;
        f.szName = "440";
        f.lType = 15;
        f.lStatus = 1;
        std::string error;
        return exd->journal().mAdd_EXDList(f, error);
    }
};

TEST_F(TaxTreeWindowTest, LoadsSearchesAndMasks) {
    ui.allowAll();
    const int32_t form = addForm();
    ASSERT_GT(form, 0);
    auto sent = [&](const char* okud, const char* dtmo) {
        return exd->journal().mAdd_EXDSent_Short(form, 0, 0, "", "20240301101112", dtmo, "1234",
                                                 okud);
    };
    const int32_t doc = sent("__P17720000123", "20240301");
    exd->journal().mSaveKVTFileInDB_Short(
        doc, 6,
        "ТипИнф:РЕШЕНПРИОСТ\r\n@@@\r\nНомРешПр:5\r\nДатаРешПр:01.03.2024\r\nНаимНО:ИФНС № 20\r\n"
        "ИНННП:7720000000\r\nНаимНП:Астра\r\n===\r\n",
        "RPO10001234_772020240301_000123.txt");
    const int32_t reply = sent("2_P17720000123", "20240302");
    exd->journal().mSaveKVTFileInDB_Short(reply, 3, "x",
                                          "PB10001234_RPO10001234_772020240301_000123.txt");
    ASSERT_EQ(exd->mPutIniValue("szFNSBankCode7", "0001234"), 0);

    cExd440PRequestTree model(*exd, form);
    TaxTreeWindow w(model);
    w.resize(900, 400);
    for (QDateEdit* d : w.findChildren<QDateEdit*>())
        d->setDate(qDate(dateFromYmd(2024, 3, d == w.findChildren<QDateEdit*>().front() ? 1 : 31)));
    w.load();
    ASSERT_EQ(model.tree().records(), 5u) << ui.transcript();
    w.grab().save(QString::fromStdString(test::binaryDir() + "/tax_tree_window.png"));

    EXPECT_EQ(w.popupText(2), "Просмотр налоговой");
    EXPECT_EQ(w.popupText(4), "Просмотр Сообщения из Налоговой|Печать|Просмотр налоговой");
    // The reply has no receipt of the tax service yet: its two middle entries are greyed.
    EXPECT_EQ(w.popupText(5), "~Просмотр Сообщения из Налоговой|~Просмотр Извещения от ФНС|"
                              "~Просмотр Исполнения Банком|Печать|Просмотр налоговой");

    w.search("астр");
    ASSERT_EQ(w.found().model()->rowCount(), 1);
    w.found().select(1);
    EXPECT_EQ(w.tree().current(), 1u);

    w.show();
    w.activateWindow();
    w.tree().setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w.tree(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(model.tree()[5].SZFN.str(), "PB14567890_RPO14567890_772020240301_000123.txt");
}

} // namespace
} // namespace tq
