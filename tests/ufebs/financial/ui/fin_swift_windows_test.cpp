// The SWIFT side's windows offscreen: the ED503 dialog (its test buttons only in the test
// circuit, a test message created and handed over), the record window's checks, the template
// picker and form, and the ED542 dialog's code switch. Screenshots go to FIN_SHOTS when set.
#include "platform/ui/qt_text.h"
#include "shell/program.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_frame.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/financial/ed503_compose.h"
#include "ufebs/financial/fin_swift.h"
#include "ufebs/financial/fin_swift_records.h"
#include "ufebs/financial/ui/fin_swift_dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <tuple>

#include <cstdlib>

namespace tq {
namespace {

// Drives the SWIFT windows offscreen by typing, clicking and pressing Enter, then checks both the
// widgets and the record or variables that each window fills. Day supplies a settings object with
// a fixed date, bank code and number range, while ScriptedUi stands in for message boxes and keeps
// their texts for the tests to read. The ED503 test replaces the hand-over function with take,
// which leaves the message text in handed for the checks that follow. A screenshot is a side
// product: with FIN_SHOTS unset, shot does nothing and the tests run the same.
void shot(QWidget* w, const std::string& name) {
    if (const char* d = std::getenv("FIN_SHOTS"))
        w->grab().save(QString::fromStdString(std::string(d) + "/" + name + ".png"));
}

struct Day {
    cUFEBC u;
    Day() {
        // A static local is initialised once, so assembleUfebs runs for the first Day only; later
        // ones just get a fresh cUFEBC. The quiet ScriptedUi exists only while the lambda runs.
        static bool once = [] {
            test::ScriptedUi quiet;
            quiet.allowAll();
            assembleUfebs();
            return true;
        }();
        (void)once;
        u.mInit();
        u.LDATE = edParseDate("2019-03-05");
        u.SZCODE = "4525000000";
        u.LMINEDNO_COS = 100;
        u.LMAXEDNO_COS = 200;
    }
};

// Outlives the call to take, a free function that has no test object to write to; read it only
// after create() has returned.
std::string handed;
int take(cUFEBC&, std::string& t, int32_t&, int32_t, std::string_view, std::string_view) {
    handed = t;
    return 1;
}

TEST(FinSwiftWindows, TheEd503DialogShowsItsTestButtonsOnlyInTheTestCircuit) {
    Day d;
    test::ScriptedUi ui;
    ui.allowAll();
    for (int circuit : {0, 1}) {
        // Set before the composition and the dialog are built, because the buttons are checked
        // straight after construction.
        d.u.FSVK_TEST = circuit;
        Ed503Composition c(d.u);
        FinSwiftBic b;
        b.UIS = "4525999000";
        b.SWIFTBIC = "XXXXRUMMXXX";
        b.NAME = "Банк получателя";
        b.SZDESC = "MT103 MT199";
        c.open({b});
        c.ED.SENDERSWIFTBIC = "TESTRUMMXXX";
        Ed503Dialog w(d.u, c);
        ASSERT_EQ(w.testButtons().size(), 4u);
        for (QPushButton* t : w.testButtons()) {
            // isVisibleTo tells whether the button would appear once the dialog is shown.
            // isVisible would be false in both circuits here, since show() has not been called
            // yet.
            EXPECT_EQ(t->isVisibleTo(&w), circuit == 1);
            EXPECT_EQ(t->isEnabled(), circuit == 1);
        }
        if (circuit == 0)
            continue;
        // Enter moves from the sender's SWIFT BIC to the receiver, as in every field.
        w.show();
        QApplication::setActiveWindow(&w);
        (void)QTest::qWaitForWindowActive(&w);
        QLineEdit* sender = nullptr;
        // The field is recognised by the name that opens its tooltip, so a changed tooltip ends
        // the test at the assertion below.
        for (QLineEdit* e : w.findChildren<QLineEdit*>())
            if (e->toolTip().startsWith(QStringLiteral("(SenderSWIFTBIC)")))
                sender = e;
        ASSERT_NE(sender, nullptr);
        sender->setFocus();
        QApplication::processEvents();
        QTest::keyClick(sender, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(w.focusWidget(), w.receiver());
        // The receiver typed as a BIC becomes its UIS and the directory fills the rest.
        w.receiver()->setText(QStringLiteral("044525999"));
        // setText does not emit editingFinished, so the signal is raised by hand. 044525999 drops
        // its leading 04 and gains 000, giving 4525999000, the UIS of the one directory row, which
        // then supplies the SWIFT BIC.
        emit w.receiver()->editingFinished();
        EXPECT_EQ(c.ED.ACTUALRECEIVER.str(), "4525999000");
        EXPECT_EQ(c.ED.RECEIVERSWIFTBIC.str(), "XXXXRUMMXXX");
        w.testButtons()[2]->click(); // "Тест3"
        EXPECT_EQ(w.list()->rowCount(), 3);
        shot(&w, "ed503_create");
        // The previous function is put back right after create(), otherwise later tests would hand
        // their messages to take as well.
        EdHandOverFn before = setEdHandOver(&take);
        w.create();
        setEdHandOver(before);
        EXPECT_EQ(w.result, 1);
        EXPECT_NE(handed.find("SWIFTContainerQuantity=\"3\""), std::string::npos);
        EXPECT_NE(handed.find("ActualReceiver=\"4525999000\""), std::string::npos);
    }
}

TEST(FinSwiftWindows, TheRecordWindowAsksForEachMissingValue) {
    test::ScriptedUi ui;
    ui.allowAll();
    tqSWIFTContainer r;
    MtRecordDialog w(r, 1);
    // Nothing has been typed yet, so this save must leave the record untouched.
    w.save();
    EXPECT_TRUE(r.SWIFTDOCUMENT.empty());
    w.type()->setText(QStringLiteral("mt199"));
    w.findChildren<QLineEdit*>()[1]->setText(QStringLiteral("0305101010"));
    w.text()->setPlainText(QStringLiteral("{4:\n:20:X\n-}"));
    shot(&w, "mt_record");
    w.save();
    EXPECT_EQ(w.result(), 1);
    // The box was given bare \n line ends; the record must hold \r\n in both of its text fields.
    EXPECT_EQ(r.SWIFTDOCUMENT, "{4:\r\n:20:X\r\n-}");
    EXPECT_EQ(r.SZSWIFTDOCUMENT.str(), "{4:\r\n:20:X\r\n-}");
}

TEST(FinSwiftWindows, ThePickerHandsItsRowOverAndTheFormShowsMt202Only) {
    test::ScriptedUi ui;
    ui.allowAll();
    MtTemplateFile f;
    f.name = "MT103_XXXXRUMMXXX_4525999000.txt";
    f.path = "c:\\work\\spr\\mt\\" + f.name;
    std::string picked;
    MtTemplatePicker p([&] { return std::vector<MtTemplateFile>{f}; },
                       [&](const MtTemplateFile& x) {
                           picked = x.name;
                           return true;
                       });
    ASSERT_EQ(p.table()->rowCount(), 1);
    p.table()->selectRow(0);
    shot(&p, "mt_templates");
    // Enter on the list picks the row.
    p.show();
    QApplication::setActiveWindow(&p);
    p.table()->setFocus();
    QTest::keyClick(p.table(), Qt::Key_Return);
    EXPECT_EQ(picked, f.name);
    EXPECT_EQ(p.result(), 1);
    int32_t date = edParseDate("2019-03-05");
    int64_t sum = 100000000;
    // The form writes its result into date and sum. The amount counts hundredths: 100000000 is 1
    // 000 000,00.
    MtTemplateForm form(true, date, sum);
    shot(&form, "mt_form");
    // A date or an amount that does not read is refused and neither is taken; right ones are.
    QPushButton* go = nullptr;
    for (QPushButton* b : form.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Продолжить"))
            go = b;
    ASSERT_NE(go, nullptr);
    QList<QLineEdit*> lines = form.findChildren<QLineEdit*>();
    ASSERT_EQ(lines.size(), 2); // Дата, Сумма
    // Each round spoils one field and leaves the other valid: 31.02.2019 has the right shape but
    // is no real day, and the amount is refused when typed with spaces.
    for (const auto& [line, typed, said] :
         {std::tuple{0, "31.02.2019", "Дата: дата в виде дд.мм.гггг"},
          std::tuple{1, "1 000 000,00", "Сумма: сумма - не более 18 цифр"}}) {
        const QString was = lines[line]->text();
        lines[line]->setText(qs(typed));
        const std::size_t boxes = ui.boxes().size();
        go->click();
        ASSERT_EQ(ui.boxes().size(), boxes + 1) << typed;
        EXPECT_NE(ui.boxes().back().text.find(said), std::string::npos) << ui.boxes().back().text;
        EXPECT_EQ(date, edParseDate("2019-03-05"));
        EXPECT_EQ(sum, 100000000);
        // Restored so that the next round is refused for its own field alone.
        lines[line]->setText(was);
    }
    lines[0]->setText(QStringLiteral("06.03.2019"));
    // One digit after the comma counts as tenths: 1500,5 is 1500,50, hence 150050.
    lines[1]->setText(QStringLiteral("1500,5"));
    go->click();
    EXPECT_EQ(form.result(), 1);
    EXPECT_EQ(date, edParseDate("2019-03-06"));
    EXPECT_EQ(sum, 150050);
}

TEST(FinSwiftWindows, TheEd542DialogSwitchesItsFieldsWithTheCode) {
    Day d;
    test::ScriptedUi ui;
    ui.allowAll();
    gED542 r;
    finED542Defaults(d.u, r);
    Ed542Dialog w(d.u, r);
    EXPECT_FALSE(w.edType()->isVisibleTo(&w));
    w.code()->setCurrentIndex(1);
    EXPECT_TRUE(w.edType()->isVisibleTo(&w));
    EXPECT_EQ(w.edType()->text(), QStringLiteral("0503"));
    shot(&w, "ed542_create");
    // Going back to the first code must also empty the type in the record, so that the 0503 shown
    // for the other code does not stay behind.
    w.code()->setCurrentIndex(0);
    EXPECT_TRUE(r.EDTYPENO.empty());
    w.create();
    EXPECT_EQ(r.REPEATRECEPTINQCODE.str(), "1");
}

} // namespace
} // namespace tq
