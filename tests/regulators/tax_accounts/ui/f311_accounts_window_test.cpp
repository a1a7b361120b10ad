// The accounts window on a journal: the form's messages listed with the account in its groups
// and the holder in the status line; F4 completes a message sent without its account through
// the set-account window.
#include "exchange/core/exd_journal.h"
#include "exchange/core/journal_fixture.h"
#include "platform/clock.h"
#include "regulators/tax_accounts/f311_accounts_windows.h"
#include "regulators/tax_accounts/ui/f311_accounts_window.h"
#include "support/test_env.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace tq {
namespace {

using namespace modules::tax_accounts;

// Drives the 311-P accounts window without an operator, over two journal records dated today: one
// whose szStr already carries the account and holder, and one with an empty szStr but with saved
// receipt texts. The window must list both, then a queued lambda works the set-account window
// while setAccount() is still running. The outcome is checked in the window's own queue and again
// in the record read back from the journal. The window binding outlives the window object, so it
// is made before use and dropped at the end.
struct AccountsWindow : test::JournalFixture {};

TEST_F(AccountsWindow, ListsTheMessagesAndSetsAMissingAccount) {
    ASSERT_EQ(exd->journal().mOpenFiles(), 1);
    ZN_EXDList f;
    f.szName = "311-П Счета";
    f.lType = 6;
    std::string err;
    const int32_t form = exd->journal().mAdd_EXDList(f, err);
    const Ymd now = ymdFromDate(today());
    char dtmo[16];
    std::snprintf(dtmo, sizeof dtmo, "%04d%02d%02d", now.year, now.month, now.day);
    // DTMO is today's date and DTMF adds the fixed time 101010, so the creation column can be
    // checked as 10:10:10 whatever day the test runs.
    auto sent = [&](const char* okud, const char* str, const char* file) {
        ZN_EXDSent s;
        s.ID_List = form;
        s.OKUD = okud;
        s.DTMO = dtmo;
        s.DTMF = std::string(dtmo) + "101010";
        s.szStr = str;
        s.szKVT1_FN = file;
        return exd->journal().mAdd_EXDSent_Rec(s);
    };
    sent("00000002_100", "||40702810900000000001|ООО \"Ромашка\"", "SBC01_x.xml");
    const int32_t bare = sent("00000001_100", "", "SBC21_y.xml");
    // The account and holder of this message stand only in this kind 3 text, so the szStr expected
    // at the end can come from nowhere else.
    exd->journal().mSaveKVTFileInDB_Short(
        bare, 3, "НомСооб:1234000000000001,100\r\nНомСч:40702810900000000002\r\nНаимНП:ИП\r\n",
        "m.txt");
    exd->journal().mSaveKVTFileInDB_Short(bare, 1, "Файл AN0001.arj\r\n", "k.txt");

    bindF311AccountsWindow();
    F311AccountsWindow w(*exd, form);
    ASSERT_TRUE(w.opened());
    ASSERT_EQ(w.shown().records(), 2u);
    // The twenty digits are shown in groups of 5, 3, 1, 6 and 5. The queue and select() count from
    // 1, while the model's rows count from 0.
    EXPECT_EQ(w.shown()[1].SZACCOUNT.str(), "40702.810.9.000000.00001");
    EXPECT_EQ(w.shown()[2].SZACCOUNT.str(), "");
    {
        // The answers stand under their groups; the time of creation reads yyyy.mm.dd hh:mm:ss.
        QAbstractItemModel* m = w.list().model();
        EXPECT_EQ(m->headerData(7, Qt::Horizontal).toString(), u"МЦИ\nВремя"_qs);
        EXPECT_EQ(m->headerData(10, Qt::Horizontal).toString(), u"Ответ ФНС\nОтвет"_qs);
        EXPECT_EQ(m->headerData(14, Qt::Horizontal).toString(), u"Ответ ФСС\nОтвет"_qs);
        const std::string d(dtmo);
        EXPECT_EQ(m->index(0, 6).data().toString(),
                  QString::fromStdString(d.substr(0, 4) + "." + d.substr(4, 2) + "." +
                                         d.substr(6, 2) + " 10:10:10"));
    }
    w.list().select(1);
    EXPECT_EQ(w.statusField(1), qs("ООО \"Ромашка\""));
    w.resize(1100, 400);
    w.grab().save(QString::fromStdString(test::binaryDir() + "/f311_accounts.png"));

    w.list().select(2);
    bool shown = false;
    // The lambda must be queued before setAccount(), because it runs from the event loop inside
    // that call. If no set-account window is visible then, shown stays false and the check after
    // the call fails.
    QTimer::singleShot(0, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* s = dynamic_cast<F311SetAccountWindow*>(top); s && s->isVisible()) {
                shown = true;
                s->grab().save(QString::fromStdString(test::binaryDir() + "/f311_set_account.png"));
                // An account that is not 20 digits is refused and nothing is written.
                kit::Entry* account = s->findChildren<kit::Entry*>().front();
                // The text the window filled in is kept and put back after the 19-digit number is
                // refused, so the test never supplies a valid account itself.
                const QString typed = account->text();
                account->setText(QStringLiteral("4070281090000000000"));
                ui.on("Счет", "Счет: номер счета - 20 цифр", BtnOk, 1);
                EXPECT_EQ(s->yes(), -1);
                account->setText(typed);
                EXPECT_EQ(s->yes(), 0) << ui.transcript();
            }
    });
    w.setAccount();
    EXPECT_TRUE(shown);
    EXPECT_EQ(w.shown()[2].SZACCOUNT.str(), "40702.810.9.000000.00002");
    ZN_EXDSent rec;
    exd->journal().mGet_EXDSent_ByID(rec, bare);
    EXPECT_EQ(rec.szStr.str(), "||40702810900000000002|ИП");

    // The form editor's "Счета" reaches the bound window.
    EXPECT_EQ(mF311_AccountsWindow(*exd, form), 0);
    // The call above leaves a second accounts window open. It is closed here, and w is skipped
    // because it belongs to the test.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (dynamic_cast<F311AccountsWindow*>(top) && top != &w)
            top->close();
    F311AccountsWindows::bind(nullptr);
}

} // namespace
} // namespace tq
