// The generic ED view opened offscreen in each mode.
#include "common/xml.h"
#include "platform/ui/qt_text.h"
#include "shell/program.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_view.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/core/ed_frame.h"
#include "ufebs/core/ui/ed_frame_window.h"
#include "ufebs/core/ui/ed_view_window.h"
#include "support/layout_check.h"
#include "ufebs/core/ui/ufebs_core_windows.h"
#include "ufebs/incoming/answers.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace tq {
namespace {

// Presses a button of the window that opens next, once it is up.
void pressWhenOpen(const QString& text) {
    QTimer::singleShot(0, [text] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<EdViewWindow*>(w); v && v->isVisible()) {
                for (auto* b : v->findChildren<QPushButton*>())
                    if (b->text() == text) {
                        b->click();
                        return;
                    }
                v->closeWith(0);
            }
    });
}

TEST(EdViewWindow, EachMode) {
    assembleUfebsTypes();
    setupUfebsCoreWindows();
    cUFEBC u;
    u.SZCURRPATH = "C:\\day\\";
    cXML x;
    x.mInit();
    tqXML q;
    x.mBuff2XML(q, "r",
                "<ED201 EDNo=\"7\" EDDate=\"2024-03-05\" EDAuthor=\"4525000001\" CtrlCode=\"0\">"
                "<Annotation>Оплата &amp; счёт</Annotation></ED201>",
                "t.xml");
    // The generic view itself: every type that has no window of its own yet is shown by it
    // (ED201 has its own now, so the generic view is asked directly).
    EdAny a = edRegistry().make("ED201");
    std::size_t pos = 3;
    ASSERT_EQ(edRegistry().read(u, a, q, pos, 1), 0);

    // Mode 3 opens nothing and names the file.
    EXPECT_EQ(edGenericView(u, *a.type, a.rec.get(), 3), 1);
    const auto* r = static_cast<const gED201*>(a.rec.get());
    EXPECT_EQ(r->GFILEPOS.SZFN.view(), "C:\\day\\ED201_05_000000007.xml");

    pressWhenOpen(u"Закрыть"_qs);
    EXPECT_EQ(edGenericView(u, *a.type, a.rec.get(), 0), 0);
    pressWhenOpen(u"Принять"_qs);
    EXPECT_EQ(edGenericView(u, *a.type, a.rec.get(), 1), 1);
    pressWhenOpen(u"Принять"_qs);
    EXPECT_EQ(edGenericView(u, *a.type, a.rec.get(), 2), 1);
}

TEST(EdViewWindow, ShowsTheTableRowsAndTheAcceptHint) {
    EdViewModel m;
    m.title = "ED101 7 2024-03-05";
    m.rows = {{"Sum", "1.50"}, {"Purpose", "Оплата & счёт"}};
    m.mode = 1;
    m.acceptHint = "Обработать файл:\nсохранить его в C:\\x.xml";
    EdViewWindow w(m);
    EXPECT_EQ(w.windowTitle(), u"ED101 7 2024-03-05"_qs);
    ASSERT_EQ(w.table()->rowCount(), 2);
    EXPECT_EQ(w.table()->item(1, 1)->text(), u"Оплата & счёт"_qs);
    ASSERT_NE(w.acceptButton(), nullptr);
    EXPECT_EQ(w.acceptButton()->toolTip(), qs(m.acceptHint));
    EdViewModel v = m;
    v.mode = 0;
    EdViewWindow w0(v);
    EXPECT_EQ(w0.acceptButton(), nullptr);
}

} // namespace
} // namespace tq

namespace tq {
namespace {

// A message's view shows its values whole in their longest forms, with or without a caption
// beside them and in a group or not: the operator cannot scroll a read-only value.
TEST(EdFrameWindowValues, SumsAccountsDatesAndTheFileNumberShowWhole) {
    const std::vector<std::pair<std::string, std::string>> values = {
        {"Sum", "999999999999999.99"},  {"SumPT", "100.00"},
        {"PayerPersonalAcc", "40702810900000000001"},
        {"EDDate", "28.12.2026"},       {"EDTime", "23:58:48"},
        {"EDAuthor", "4525000000"},     {"BIC", "044525000"}};
    EdFrameModel m;
    m.title = "ED274 Проба";
    m.fileId = 2147483647;
    m.fileName = "C:\\day\\ED274.xml";
    EdFrameGroup plain, boxed;
    boxed.title = "Реквизиты";
    for (const auto& [label, value] : values) {
        plain.rows.push_back({label, value});
        boxed.rows.push_back({label, value});
        // A long caption beside the value takes the room it leaves, never the value's own.
        boxed.rows.back().caption = "Сумма, предъявленная к акцепту, с пояснением в одну строку";
    }
    m.tabs.front().groups = {plain, boxed};
    EdFrameWindow w(m);
    w.show();
    QApplication::processEvents();
    int seen = 0;
    for (QLineEdit* e : w.findChildren<QLineEdit*>()) {
        if (e->text().contains(QLatin1Char('\\')))
            continue; // the file's path takes what the row leaves
        ++seen;
        EXPECT_EQ(test::textCut(e), 0) << fromQs(e->text()) << " in " << e->width() << " px";
    }
    EXPECT_EQ(seen, 2 * static_cast<int>(values.size()) + 1);
    w.close();
}

} // namespace
} // namespace tq
