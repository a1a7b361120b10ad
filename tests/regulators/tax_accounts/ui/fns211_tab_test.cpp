// The tab "ФНС 211 Запрос" of the form window: its list shows each request in the colour of its
// state, the folder and mask it was filled from, and its popup offers the order print and the
// clearing of errors.
#include "exchange/engine/ui/exchange_engine_windows.h"
#include "exchange/engine/ui/form_run_window.h"
#include "formats/ui/window_steps.h"
#include "regulators/form_tabs_fixture.h"
#include "regulators/tax_accounts/fns211_list.h"
#include "support/when_modal.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

namespace tq {
namespace modules::tax_accounts {
// One test drives the tab inside the form run window: it swaps the list's filler for two made-up
// requests, refreshes, and reads the colours back through the view's model. The steps run in a
// callback registered before the window opens, because control returns to the test body only once
// the callback has closed the window. What the callback and the popup's timer see is kept in the
// locals seen and entries, checked at the end.
void setupWindows();
}
namespace {

using test::FormTabsTest;

TEST_F(FormTabsTest, Fns211TabColoursItsRequestsAndClearsErrorsFromItsPopup) {
    setupExchangeEngineWindows();
    modules::tax_accounts::setupWindows();
    const std::string mask = win(dir / "req") + "\\ZAV*.txt";
    const int32_t id = addForm(20, "FNS211", "211", {step(47, mask), step(35, "")});
    QStringList entries;
    bool seen = false;
    test::whenOpen<FormRunWindow>([&](FormRunWindow* w) {
        seen = true;
        // A failed ASSERT leaves only this lambda, not the test; seen, set above, tells just that
        // the window opened.
        ASSERT_TRUE(test::until([&] { return w->nextButton()->isEnabled(); })) << ui.transcript();
        cExdFns211List& l = w->formRun().part<cExdFns211List>();
        // Replaced before the refresh click below, so the click lists exactly these two rows.
        // Style 3 in all the cells is expected to read green, style 1 red.
        l.filler = [](cExdFormRun&, int32_t, std::string_view, Queue<tqFns211>& list) {
            tqFns211 ready, error;
            ready.M = "*";
            ready.SZFN = "ZAV1.txt";
            ready.LSTYLE01 = ready.LSTYLE02 = ready.LSTYLE03 = ready.LSTYLE04 = 3;
            ready.LSTYLE05 = ready.LSTYLE06 = ready.LSTYLE07 = ready.LSTYLE08 = 3;
            error.SZFN = "ZAV2.txt";
            error.SZERROR = "Нет счета";
            error.LSTYLE01 = error.LSTYLE02 = error.LSTYLE03 = error.LSTYLE04 = 1;
            error.LSTYLE05 = error.LSTYLE06 = error.LSTYLE07 = error.LSTYLE08 = 1;
            list.add(ready);
            list.add(error);
            return 0;
        };
        QPushButton* refresh = nullptr;
        QPushButton* print = nullptr;
        for (QPushButton* b : w->findChildren<QPushButton*>()) {
            if (b->toolTip() == u"Обновить список файлов по маске"_qs)
                refresh = b;
            if (b->text() == u"Печать"_qs && b->toolTip() == u"Печать распоряжения"_qs)
                print = b;
        }
        ASSERT_TRUE(refresh && print);
        refresh->click();
        auto* shownMask = w->findChild<QLabel*>(u"Fns211Mask"_qs);
        ASSERT_NE(shownMask, nullptr);
        EXPECT_EQ(fromQs(shownMask->text()), mask);
        kit::ListView* requests = nullptr;
        // Found by its column 7 heading; the count is tested first so that narrower lists are
        // passed over.
        for (kit::ListView* v : w->findChildren<kit::ListView*>())
            if (v->model()->columnCount() > 7 &&
                v->model()->headerData(7, Qt::Horizontal, Qt::DisplayRole).toString() ==
                    u"Код BIC"_qs)
                requests = v;
        ASSERT_NE(requests, nullptr);
        ASSERT_EQ(requests->model()->rowCount(), 2);
        auto colour = [&](int row) {
            return requests->model()
                ->data(requests->model()->index(row, 1), Qt::ForegroundRole)
                .value<QColor>();
        };
        EXPECT_EQ(colour(0), QColor(0, 128, 0));
        EXPECT_EQ(colour(1), QColor(255, 0, 0));
        // The popup's "Снять все ошибки" makes both ready.
        requests->select(2);
        // Armed before the menu request, since the popup holds the emit below until it closes; the
        // timer fires while the popup is open.
        QTimer::singleShot(50, requests, [&] {
            QMenu* m = nullptr;
            for (QWidget* t : QApplication::topLevelWidgets())
                if (auto* menu = qobject_cast<QMenu*>(t); menu && menu->isVisible())
                    m = menu;
            ASSERT_NE(m, nullptr);
            for (QAction* a : m->actions())
                entries << (a->isSeparator() ? u"-"_qs : a->text());
            // Separators count as actions: 0 print, 1 separator, 2 clear one, 3 clear all.
            m->setActiveAction(m->actions()[3]);
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(m, &enter);
            // A popup left open would keep the emit below from returning.
            if (m->isVisible())
                m->close();
        });
        emit requests->customContextMenuRequested(QPoint(5, 5));
        // One request was ready from the start and the cleared one joins it, giving 2.
        EXPECT_EQ(l.LFNS211_OK, 2);
        EXPECT_EQ(colour(1), QColor(0, 128, 0));
        // Ends the window, which lets mFormRunWindow below return.
        w->reject();
    });
    EXPECT_EQ(exd->PCENGINE->mFormRunWindow(id), 0);
    EXPECT_TRUE(seen);
    EXPECT_EQ(entries, (QStringList{u"Печать распоряжения"_qs, u"-"_qs, u"Снять ошибку"_qs,
                                    u"Снять все ошибки"_qs, u"-"_qs, u"Просмотр ошибки"_qs}));
}

} // namespace
} // namespace tq
