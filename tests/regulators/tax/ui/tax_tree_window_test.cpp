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
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace tq {
namespace {

using namespace modules::tax;

// Adds only a form record to the journal fixture: the tree is built from journal records, so no
// folders or steps are set up.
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
    // Both records share the form, the time stamp and the number 1234. Only the code and the day
    // differ, so these two alone tell the document from its reply.
    auto sent = [&](const char* okud, const char* dtmo) {
        return exd->journal().mAdd_EXDSent_Short(form, 0, 0, "", "20240301101112", dtmo, "1234",
                                                 okud);
    };
    // The two codes differ in their first two characters, "__" for the document and "2_" for the
    // reply. The common rest, P17720000123, is what ties them together.
    const int32_t doc = sent("__P17720000123", "20240301");
    // The text is lines of name and value parted by a colon. ИНННП and НаимНП come back later as
    // the client in "Sent2", and НаимНП is also what the search finds.
    exd->journal().mSaveKVTFileInDB_Short(
        doc, 6,
        "ТипИнф:РЕШЕНПРИОСТ\r\n@@@\r\nНомРешПр:5\r\nДатаРешПр:01.03.2024\r\nНаимНО:ИФНС № 20\r\n"
        "ИНННП:7720000007\r\nНаимНП:Астра\r\n===\r\n",
        "RPO10001234_772020240301_000123.txt");
    // The reply's file name holds the whole name of the document it answers, so the bank's code
    // stands in it twice.
    const int32_t reply = sent("2_P17720000123", "20240302");
    exd->journal().mSaveKVTFileInDB_Short(reply, 3, "x",
                                          "PB10001234_RPO10001234_772020240301_000123.txt");
    // These seven digits are the ones that the masking looks for in the file names.
    ASSERT_EQ(exd->mPutIniValue("szFNSBankCode7", "0001234"), 0);

    cExd440PRequestTree model(*exd, form);
    TaxTreeWindow w(model);
    w.resize(900, 400);
    // The first date field gets 1 March and the other 31 March, so both records, of 1 and 2 March,
    // fall inside the period.
    for (QDateEdit* d : w.findChildren<QDateEdit*>())
        d->setDate(qDate(dateFromYmd(2024, 3, d == w.findChildren<QDateEdit*>().front() ? 1 : 31)));
    w.load();
    // Two of the five rows are the document (4) and its reply (5); the rows above them are the
    // levels they hang under, with the client in row 1.
    ASSERT_EQ(model.tree().records(), 5u) << ui.transcript();
    w.grab().save(QString::fromStdString(test::binaryDir() + "/tax_tree_window.png"));

    // The columns, the two groups heading their first columns.
    QStringList heads;
    for (int c = 0; c < w.tree().model()->columnCount(); ++c)
        heads << w.tree().model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(heads.join(QLatin1Char('|')),
              QStringLiteral("Наименование|Статус|Прием/отправка: Дата|Время|Файл|Статус|"
                             "Ответ ФНС: Дата|Время|Файл|Статус|Файл-выполнение банком|Буфер"));

    // A leading "~" stands for a greyed entry. The rows go from a heading level to the document
    // and the reply, and the menu grows with them.
    EXPECT_EQ(w.popupText(2), "Просмотр налоговой");
    EXPECT_EQ(w.popupText(4), "Просмотр Сообщения из Налоговой|Печать|Просмотр налоговой");
    // The reply has no receipt of the tax service yet: its two middle entries are greyed.
    EXPECT_EQ(w.popupText(5), "~Просмотр Сообщения из Налоговой|~Просмотр Извещения от ФНС|"
                              "~Просмотр Исполнения Банком|Печать|Просмотр налоговой");

    // A lower-case piece of "Астра" is enough, so the search takes part of a name and ignores case
    // in Cyrillic too.
    w.search("астр");
    ASSERT_EQ(w.found().model()->rowCount(), 1);
    // Selecting the only hit moves the tree to row 1, the client, and not to one of its documents.
    w.found().select(1);
    EXPECT_EQ(w.tree().current(), 1u);

    w.show();
    w.activateWindow();
    w.tree().setFocus();
    // A shortcut reaches its widget only in an active window with the focus set, so the test waits
    // for activation before pressing the key.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w.tree(), Qt::Key_D, Qt::ControlModifier);
    // Both places with 0001234 now read 4567890: PB10001234_RPO10001234 became
    // PB14567890_RPO14567890, while the date and number are untouched.
    EXPECT_EQ(model.tree()[5].SZFN.str(), "PB14567890_RPO14567890_772020240301_000123.txt");

    // "..." shows the hidden pages; "Sent2" lists the document taken into the tree, "EXDSent"
    // both sent records of the period with every field, the document's marked as used.
    QTabWidget* sheet = w.findChild<QTabWidget*>();
    ASSERT_NE(sheet, nullptr);
    // Gives the page only while its tab is visible. A hidden tab yields null quietly, which the
    // first two checks want; a name that no tab has also fails the test, so a misspelt name can't
    // pass for a hidden page.
    auto page = [&](const char* name) -> QWidget* {
        for (int i = 0; i < sheet->count(); ++i)
            if (sheet->tabText(i) == qs(name))
                return sheet->isTabVisible(i) ? sheet->widget(i) : nullptr;
        ADD_FAILURE() << name;
        return nullptr;
    };
    EXPECT_EQ(page("Sent2"), nullptr);
    EXPECT_EQ(page("EXDSent"), nullptr);
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->text() == qs("..."))
            b->click();
    QWidget* docs = page("Sent2");
    QWidget* sentPage = page("EXDSent");
    ASSERT_NE(docs, nullptr);
    ASSERT_NE(sentPage, nullptr);
    const kit::ListView* dl = docs->findChild<kit::ListView*>();
    const kit::ListView* sl = sentPage->findChild<kit::ListView*>();
    ASSERT_NE(dl, nullptr);
    ASSERT_NE(sl, nullptr);
    auto heading = [](const kit::ListView* l, int col) {
        return l->model()->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString();
    };
    // Trims the text, so padding in a cell does not matter to the comparisons.
    auto cell = [](const kit::ListView* l, int row, int col) {
        return l->model()->index(row, col).data().toString().trimmed();
    };
    // One row, since the reply is not a document of its own. The last column checked holds the
    // journal id that mAdd_EXDSent_Short returned.
    ASSERT_EQ(dl->model()->rowCount(), 1);
    EXPECT_EQ(heading(dl, 0), qs("SZINN"));
    EXPECT_EQ(cell(dl, 0, 0), qs("7720000007"));
    EXPECT_EQ(cell(dl, 0, 1), qs("Астра"));
    EXPECT_EQ(cell(dl, 0, 5), qs("5"));
    EXPECT_EQ(cell(dl, 0, 11), qs("RPO10001234_772020240301_000123.txt"));
    EXPECT_EQ(cell(dl, 0, 14), QString::number(doc));
    ASSERT_EQ(sl->model()->rowCount(), 2);
    EXPECT_EQ(sl->model()->columnCount(), 23);
    EXPECT_EQ(heading(sl, 22), qs("FUSED"));
    // The order of the records is not assumed: each row is recognised by the id in column 0 and
    // compared with the values for that record. The code is split over columns 20 and 21, where
    // the document's "__" shows as "0_" and the reply's "2_" stays.
    for (int r = 0; r < 2; ++r) {
        const bool isDoc = cell(sl, r, 0) == QString::number(doc);
        EXPECT_EQ(cell(sl, r, 3), qs(isDoc ? "__P17720000123" : "2_P17720000123"));
        EXPECT_EQ(cell(sl, r, 20), qs("P17720000123"));
        EXPECT_EQ(cell(sl, r, 21), qs(isDoc ? "0_" : "2_"));
        EXPECT_EQ(cell(sl, r, 22), qs(isDoc ? "1" : "0"));
        EXPECT_EQ(cell(sl, r, 5), qs(isDoc ? "20240301" : "20240302"));
    }
    w.grab().save(QString::fromStdString(test::binaryDir() + "/tax_tree_window_sent.png"));
}

} // namespace
} // namespace tq
