// The deal-passport and credit-history tabs of the form window: their lists show each entry in
// the colour of its state; the deal-passport popup (on a message row only) prints the order and
// clears errors; the credit-history tab shows the folder and mask it listed.
#include "exchange/core/exd_journal.h"
#include "exchange/engine/ui/exchange_engine_windows.h"
#include "exchange/engine/ui/form_run_window.h"
#include "formats/ui/window_steps.h"
#include "regulators/customs/ckki_list.h"
#include "regulators/customs/customs_setting_keys.h"
#include "regulators/customs/fts_ps_list.h"
#include "regulators/customs/gtd_lists.h"
#include "platform/clock.h"
#include "support/test_env.h"
#include "regulators/form_tabs_fixture.h"
#include "support/when_modal.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

namespace tq {
namespace modules::customs {
// Declared by hand instead of through a header, so the namespace and signature here must match the
// definition or the test does not link.
void setupWindows();
}
namespace {

using test::FormTabsTest;
namespace sfs = std::filesystem;

// Picks a list by the heading of one of its columns, counted from 0. The column count is checked
// first, so narrower lists are passed over. The first match in child order wins, and with no match
// the result is null, which callers assert on before use.
kit::ListView* listWithHeading(QWidget* w, int column, const QString& heading) {
    for (kit::ListView* v : w->findChildren<kit::ListView*>())
        if (v->model()->columnCount() > column &&
            v->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString() == heading)
            return v;
    return nullptr;
}

// Rows count from 0 here, while `select` and `current` on the list count from 1: the entry chosen
// with `select(2)` is row 1. A cell without a foreground colour gives an invalid QColor, which
// equals none of the expected colours.
QColor colour(kit::ListView* v, int row, int column = 0) {
    return v->model()->data(v->model()->index(row, column), Qt::ForegroundRole).value<QColor>();
}

// Opens the popup of the list's current row and takes its entry `pick` (from 0, separators
// counted); the entries it offered, empty when no popup opened.
QStringList popupOf(kit::ListView* v, int pick) {
    QStringList entries;
    // A timer of this call only: a popup that never opens leaves nothing pending behind.
    QTimer timer;
    timer.setSingleShot(true);
    // The timer is armed before the popup is requested because a popup run modally keeps the emit
    // below from returning; this handler then runs inside the popup's own event loop and is what
    // ends it.
    QObject::connect(&timer, &QTimer::timeout, v, [&] {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<QMenu*>(t); m && m->isVisible()) {
                for (QAction* a : m->actions())
                    entries << (a->isSeparator() ? u"-"_qs : a->text());
                // `pick` is used unchecked, so it must be below the number of entries, separators
                // included.
                m->setActiveAction(m->actions()[pick]);
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                // `sendEvent` delivers the key synchronously, so the action has been triggered
                // before the visibility test that follows. A menu still open after Enter is closed
                // by hand, otherwise the emit would stay blocked.
                QApplication::sendEvent(m, &enter);
                if (m->isVisible())
                    m->close();
            }
    });
    timer.start(50);
    emit v->customContextMenuRequested(QPoint(5, 5));
    // With no popup the emit returns at once, and leaving the function destroys the timer, so
    // `entries` comes back empty.
    QApplication::processEvents();
    return entries;
}

TEST_F(FormTabsTest, DealPassportTabColoursMessagesAndClearsAnErrorFromItsPopup) {
    setupExchangeEngineWindows();
    modules::customs::setupWindows();
    const int32_t id = addForm(13, "PS", "13", {step(33, "*.xml"), step(35, "")});
    // Kept outside the callback so that the popup entries can be compared after the window has
    // closed.
    QStringList onFolder, onMessage;
    // Without this flag the test would pass even if the window never opened and none of the checks
    // in the callback ran.
    bool seen = false;
    // Registered before `mFormRunWindow` is called, since control comes back from that call only
    // once the callback has rejected the window.
    test::whenOpen<FormRunWindow>([&](FormRunWindow* w) {
        seen = true;
        ASSERT_TRUE(test::until([&] { return w->nextButton()->isEnabled(); })) << ui.transcript();
        cExdFtsPsList& l = w->formRun().part<cExdFtsPsList>();
        // Replaces the source of the list, so the refresh below shows exactly these two entries
        // and needs no files on disk.
        l.handler.fill = [](cExdFormRun&, Queue<tqFtsPs>& list) {
            tqFtsPs folder, red;
            folder.SZFN = "PS";
            folder.LLEVEL = 1;
            // Style 5 on the folder is what the bold font check on row 0 relies on; style 1 on the
            // message gives the red on row 1.
            folder.LSTYLE01 = 5;
            red.SZFN = "PS1.xml";
            red.LLEVEL = 2;
            red.SZERROR = "Нет паспорта";
            red.LSTYLE01 = red.LSTYLE02 = red.LSTYLE03 = red.LSTYLE04 = 1;
            red.LSTYLE05 = red.LSTYLE06 = red.LSTYLE07 = 1;
            list.add(folder);
            list.add(red);
            return 0;
        };
        kit::ListView* messages = listWithHeading(w, 2, u"ПС"_qs);
        ASSERT_NE(messages, nullptr);
        // The tab's own refresh button (every module tab has one).
        QPushButton* refresh = nullptr;
        // Climbs from the list outwards and stops at the first ancestor holding such a button.
        // Searching from the window down could find the button of another tab.
        for (QWidget* p = messages->parentWidget(); p && !refresh; p = p->parentWidget())
            refresh = test::buttonOf(p, "Обновить");
        ASSERT_NE(refresh, nullptr);
        refresh->click();
        ASSERT_EQ(messages->model()->rowCount(), 2);
        EXPECT_EQ(colour(messages, 1), QColor(255, 0, 0));
        EXPECT_TRUE(messages->model()->data(messages->model()->index(0, 0), Qt::FontRole)
                        .value<QFont>()
                        .bold());
        messages->select(1);
        onFolder = popupOf(messages, 0);
        messages->select(2);
        // Index 2 because the separator counts: 0 is the print entry, 1 the separator, 2 the
        // clearing of one error.
        onMessage = popupOf(messages, 2); // "Снять ошибку"
        EXPECT_EQ(colour(messages, 1), QColor(0, 128, 0));
        // `qFTS` counts from 1, so this is the same entry as model row 1; after the popup action
        // it also carries the mark.
        EXPECT_EQ(l.qFTS[2].M.str(), "*");
        w->reject();
    });
    EXPECT_EQ(exd->PCENGINE->mFormRunWindow(id), 0);
    EXPECT_TRUE(seen);
    // The popup was requested on the folder row too, and must not have opened there.
    EXPECT_TRUE(onFolder.isEmpty()) << onFolder.join(u'|').toStdString();
    EXPECT_EQ(onMessage,
              (QStringList{u"Печать Распоряжения списком"_qs, u"-"_qs, u"Снять ошибку"_qs,
                           u"Снять все ошибки"_qs, u"-"_qs, u"Просмотр ошибки"_qs}));
}

TEST_F(FormTabsTest, CreditHistoryTabShowsItsMaskAndItsReadRequestsGreen) {
    setupExchangeEngineWindows();
    modules::customs::setupWindows();
    // The name has to fit the `K*.xml` mask of the step below, or the list stays empty.
    test::writeFile(dir / "req" / "K05_1.xml",
                    "<?xml version=\"1.0\" encoding=\"windows-1251\"?><R><CreateDate>15.01.2024"
                    "</CreateDate><Name>Иванов</Name></R>");
    const int32_t id = addForm(14, "CKKI", "14", {step(39, "K*.xml"), step(35, "")});
    ZN_EXDList f;
    // The record is read, changed in one field and written back, so the other fields set by
    // `addForm` are kept.
    exd->journal().mGet_EXDList_rec(f, id);
    f.szFN = win(dir / "req");
    std::string error;
    exd->journal().mPut_EXDList(f, error);
    bool seen = false;
    test::whenOpen<FormRunWindow>([&](FormRunWindow* w) {
        seen = true;
        ASSERT_TRUE(test::until([&] { return w->nextButton()->isEnabled(); })) << ui.transcript();
        auto* mask = w->findChild<QLabel*>(u"CkkiMask"_qs);
        ASSERT_NE(mask, nullptr);
        EXPECT_EQ(fromQs(mask->text()), win(dir / "req") + "\\K*.xml");
        kit::ListView* requests = listWithHeading(w, 2, u"Тр.файл"_qs);
        ASSERT_NE(requests, nullptr);
        ASSERT_EQ(requests->model()->rowCount(), 1);
        EXPECT_EQ(colour(requests, 0, 3), QColor(0, 128, 0));
        // Nothing was selected by the test: the first row becomes current by itself, and `current`
        // counts from 1.
        EXPECT_EQ(requests->current(), 1u);
        w->reject();
    });
    EXPECT_EQ(exd->PCENGINE->mFormRunWindow(id), 0);
    EXPECT_TRUE(seen);
}

// The KESDT archives of the day, in the "ARJ only" mode: listed with their attributes, and the
// members of the archive the operator moves the cursor to are checked at once.
TEST_F(FormTabsTest, KesdtArchivesShowTheMembersOfTheOneUnderTheCursor) {
    setupExchangeEngineWindows();
    modules::customs::setupWindows();
    // The folder and the archive names are both built from today's date; for 15 January 2024 they
    // are `2024/01/15` and `KESDT_1234_0000_20240115_001.ARJ`.
    const Ymd d = ymdFromDate(today());
    char day[16];
    std::snprintf(day, sizeof day, "%04d%02d%02d", d.year, d.month, d.day);
    exd->moduleSettings.set(customs_keys::szFTS_406FZ_SavePath, win(dir / "gtd"));
    exd->moduleSettings.set(customs_keys::szCopyFTS_406FZ_toVK, win(dir / "vk"));
    exd->moduleSettings.set(customs_keys::lTypePOVK, "1");
    exd->mPutIniValue("TBSVK_KESDT_SubPath", "");
    exd->mPutIniValue("szNumFil", "0");
    char folder[32];
    std::snprintf(folder, sizeof folder, "%04d/%02d/%02d", d.year, d.month, d.day);
    const sfs::path kesdt = dir / "vk" / folder;
    sfs::create_directories(kesdt);
    // The name comes to 50 characters: 2 + 26 + 10 + 12.
    const std::string member =
        std::string("DT") + std::string(26, 'x') + "1234_0001_" + "ESDT12345678";
    test::writeFile(dir / "req" / member, "data");
    std::vector<std::string> names;
    for (const char* n : {"_001.ARJ", "_002.ARJ"}) {
        names.push_back(std::string("KESDT_1234_0000_") + day + n);
        // `-e` stores the member without its path, so the archive holds the bare file name.
        auto r = test::run({"/usr/bin/arj", "a", "-e", (kesdt / names.back()).string(),
                            (dir / "req" / member).string()});
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    }
    const int32_t id = addForm(18, "GTD", "18", {step(43, "*.xml"), step(35, "")});
    bool seen = false;
    test::whenOpen<FormRunWindow>([&](FormRunWindow* w) {
        seen = true;
        ASSERT_TRUE(test::until([&] { return w->nextButton()->isEnabled(); })) << ui.transcript();
        cExdGtdLists& g = w->formRun().part<cExdGtdLists>();
        QComboBox* mode = nullptr;
        // The mode box is recognised by its three items and the text of the third, so a changed
        // item list breaks this search.
        for (QComboBox* c : w->findChildren<QComboBox*>())
            if (c->count() == 3 && c->itemText(2) == u"Только ARJ:"_qs)
                mode = c;
        ASSERT_NE(mode, nullptr);
        mode->setCurrentIndex(2);
        kit::ListView* archives = listWithHeading(w, 6, u"Полный путь"_qs);
        ASSERT_NE(archives, nullptr);
        EXPECT_EQ(archives->model()->headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(),
                  u"Аттриб"_qs);
        ASSERT_EQ(archives->model()->rowCount(), 2) << g.SZMASKGTD_ARJ;
        archives->select(2);
        QApplication::processEvents();
        // Counted from 1, in step with `select(2)`: the second archive.
        EXPECT_EQ(g.arjCurrent, 2u);
        // Each archive was packed with a single member, so both the count and the member list must
        // show one.
        EXPECT_EQ(g.LUNARJCOUNT, 1);
        kit::ListView* members = listWithHeading(w, 3, u"Статус"_qs);
        ASSERT_NE(members, nullptr);
        EXPECT_EQ(members->model()->rowCount(), 1);
        w->reject();
    });
    EXPECT_EQ(exd->PCENGINE->mFormRunWindow(id), 0);
    EXPECT_TRUE(seen);
}

} // namespace
} // namespace tq
