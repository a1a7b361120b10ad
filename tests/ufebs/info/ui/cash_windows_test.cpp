// The information messages' windows offscreen: the cash order's creation window driven to
// "Сохранить" (the order leaves as a file), its view with the recall, the ED802 account tree,
// a request's send mode with its answer group hidden, and a creation form.
#include "platform/clock.h"
#include "platform/ui/qt_text.h"
#include "shell/program.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/info/ed462.h"
#include "ufebs/info/ed8xx.h"
#include "ufebs/info/info_view.h"
#include "ufebs/info/ui/ed462_edit_window.h"
#include "ufebs/info/ui/info_form_window.h"
#include "ufebs/info/ui/info_view_window.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace tq {
namespace {

namespace fsys = std::filesystem;

struct Registered {
    Registered() { assembleUfebsTypes(); }
};
const Registered registered;

// Screenshots go where TQ_SHOTS points (kept for review), else into the test's folder.
void shot(QWidget& w, const test::TempDir& tmp, const std::string& name) {
    const char* dir = std::getenv("TQ_SHOTS");
    const fsys::path p = dir ? fsys::path(dir) / name : tmp / name;
    EXPECT_TRUE(w.grab().save(QString::fromStdString(p.string())));
}

QPushButton* buttonText(QWidget& w, const std::string& text) {
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (fromQs(b->text()) == text)
            return b;
    return nullptr;
}

struct Bank {
    test::TempDir tmp;
    cUFEBC u;
    test::ScriptedUi ui;
    Bank() {
        ui.allowAll();
        u.mInit();
        u.LDATE = dateFromYmd(2026, 3, 5);
        u.SZCODE = "4525999000";
        u.SZBIC = "044525999";
        u.SZCURRPATH = tmp.str() + "/";
    }
};

TEST(InfoCashWindows, TheCashOrderIsEditedAndSavedIntoTheRecord) {
    Bank b;
    gED462 r;
    Ed462Choices c;
    mED462Defaults(b.u, r, c);
    c.operationTypes = {{"1", "1 Сдача"}, {"2", "2 Получение"}};
    Ed462EditWindow w(b.u, r, c);
    w.show();
    shot(w, b.tmp, "ed462_create.png");
    ASSERT_EQ(w.list(0)->rowCount(), 1);
    EXPECT_EQ(fromQs(w.list(1)->item(0, 0)->text()), "36");
    // The operation kind turns the cash symbols.
    w.setOperationType(1);
    EXPECT_EQ(fromQs(w.list(1)->item(0, 0)->text()), "71");
    for (QLineEdit* e : w.findChildren<QLineEdit*>())
        if (fromQs(e->toolTip()).find("Номер первичного") != std::string::npos)
            e->setText(QStringLiteral("77"));
    w.save();
    EXPECT_EQ(w.result(), 1);
    EXPECT_EQ(r.GREQUEST.DOCNO.str(), "77");
    EXPECT_EQ(r.PQCASHINFO.at(0).CASHCODE.str(), "71");
    EXPECT_EQ(r.GREQUEST.SUM.v, 1000000000);
}

TEST(InfoCashWindows, TheOrderViewOffersTheRecallOnlyOnTheBanksOwnOrder) {
    Bank b;
    for (const char* author : {"4525999000", "4525000000"}) {
        gED462 r;
        r.EDNO = 17, r.EDDATE = b.u.LDATE, r.EDAUTHOR = author;
        r.GREQUEST.NAMECLIENT = "Банк";
        gCash c;
        c.CASHTYPE = "1", c.SUM.v = 100;
        r.PQCASH.push_back(c);
        InfoViewModel m;
        // The model as the type builds it, through a window that only records it.
        struct Keep : InfoCashWindows {
            InfoViewModel* seen = nullptr;
            InfoViewModel copy;
            int view(cUFEBC&, InfoViewModel& m) override {
                copy = m;
                return 0;
            }
            int form(cUFEBC&, InfoFormModel&) override { return 0; }
            int editED462(cUFEBC&, gED462&, Ed462Choices&) override { return 0; }
        } keep;
        InfoCashWindows* before = setInfoCashWindows(&keep);
        EdAny a = edRegistry().make("ED462");
        *static_cast<gED462*>(a.rec.get()) = r;
        edRegistry().view(b.u, a, 0);
        setInfoCashWindows(before);
        InfoViewWindow w(keep.copy);
        w.show();
        const bool own = std::string(author) == "4525999000";
        EXPECT_EQ(buttonText(w, "ED464 - Отозвать заявку") != nullptr, own) << author;
        EXPECT_EQ(w.lists().size(), 3u);
        if (own)
            shot(w, b.tmp, "ed462_view.png");
    }
}

TEST(InfoCashWindows, TheSendModeHidesTheAnswerAndAsksWithoutAVerifiedCode) {
    Bank b;
    gED806 r;
    r.EDNO = 3, r.EDDATE = b.u.LDATE, r.EDAUTHOR = "4525999000", r.REQUESTCODE = "PROF";
    r.GREPLY.TYPE = 808;
    r.GREPLY.ANNOTATION = "Получен ответ ED808";
    const EdType& t = *edRegistry().find("ED806");
    for (int mode : {0, 2}) {
        InfoViewModel m = infoViewModel(b.u, t, &r, mode, r.GFILEPOS, &r.GSIGVALUE, true);
        m.answerCaption = "Ответ";
        m.answer = {{"Тип ED:", "808"}, {"Описание:", r.GREPLY.ANNOTATION.str()}};
        m.askBeforeAccept = mode == 2;
        InfoViewWindow w(m);
        w.show();
        ASSERT_NE(w.answer(), nullptr);
        EXPECT_EQ(w.answer()->isVisibleTo(&w), mode != 2);
        if (mode == 2) {
            ASSERT_NE(w.acceptButton(), nullptr);
            EXPECT_EQ(fromQs(w.acceptButton()->text()), "В МЦИ");
            shot(w, b.tmp, "ed806_send.png");
            b.ui.clear();
            b.ui.on("Внимание!", "ЗК не верен! Продолжать?", BtnNo, 1);
            w.accept();
            EXPECT_EQ(b.ui.boxes().size(), 1u);
        } else {
            shot(w, b.tmp, "ed806_view.png");
        }
    }
}

TEST(InfoCashWindows, TheEd802TreeShowsTheAccountWithItsQueues) {
    Bank b;
    gED802 r;
    r.EDNO = 1, r.EDDATE = b.u.LDATE, r.EDAUTHOR = "4583001999";
    gAccount802 a;
    a.BIC = "044525999", a.ACCOUNT = "30101810400000000999", a.SPECIALMODEINDICATOR = "1";
    a.GLIQUIDITYINFO.BALANCE.v = -50000;
    a.GLIQUIDITYINFO.NETAVAILABLELIQUIDITY.v = 20000;
    gQueuedGroup g;
    g.GROUPCODE = "1", g.AMOUNT.v = 10000, g.CNT = 2;
    gByAccount by;
    by.BIC = "044525000", by.ACCOUNT = "1", by.CNT = 2, by.AMOUNT.v = 10000;
    g.PQBYACCOUNT.push_back(by);
    a.GCREDITQUEUEDPAYMENTS.PQQUEUEDGROUP.push_back(g);
    g.AMOUNT.v = 3000;
    a.GDEBITQUEUEDPAYMENTS.PQQUEUEDGROUP.push_back(g);
    r.PQACCOUNT.push_back(a);
    InfoViewModel m;
    m.title = "ED802";
    m.fields = {{"EDNo:", "1"}};
    m.tables.push_back(ed802Tree(b.u, r));
    InfoViewWindow w(m);
    w.show();
    shot(w, b.tmp, "ed802_tree.png");
    ASSERT_EQ(w.lists().size(), 1u);
    QTreeWidget* t = w.lists()[0];
    ASSERT_EQ(t->topLevelItemCount(), 1);
    EXPECT_EQ(fromQs(t->topLevelItem(0)->text(3)), "270.00");
    EXPECT_GT(t->topLevelItem(0)->childCount(), 2);
}

TEST(InfoCashWindows, ARequestFormTakesItsFieldsBack) {
    Bank b;
    std::string code = "PROF", uid = "4525999000";
    InfoFormModel m;
    m.title = "Создание ED806";
    m.rows = {{InfoFormRow::Drop,
               "Вид запроса информации.:",
               &code,
               {},
               {{"FIRR", "FIRR - Запрос полного Справочника БИК"},
                {"PROF", "PROF - Запрос Профиля Участника"}}},
              {InfoFormRow::Edit, "УИС Профиля Участника:", &uid, {}, {}, 10}};
    InfoFormWindow w(m);
    w.show();
    shot(w, b.tmp, "ed806_create.png");
    w.findChildren<QComboBox*>().at(0)->setCurrentIndex(0);
    w.findChildren<QLineEdit*>().at(0)->setText(QStringLiteral("4525000000"));
    w.create();
    EXPECT_EQ(code, "FIRR");
    EXPECT_EQ(uid, "4525000000");
}

} // namespace
} // namespace tq
