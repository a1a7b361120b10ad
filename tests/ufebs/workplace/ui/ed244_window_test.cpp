// The two ED244 answer dialogs offscreen: the first format's tab follows the codes and its
// answer is handed over; the second format sends the details ticked. A grab of each is saved.
#include "../test_types.h"
#include "platform/clock.h"
#include "platform/ui/entry.h"
#include "platform/ui/qt_text.h"
#include "shell/program.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "ufebs/core/ed_frame.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/workplace/ed244_answer.h"
#include "ufebs/workplace/ui/ed244_answer_window.h"
#include "ufebs/workplace/workplace.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include <algorithm>

#include <gtest/gtest.h>

namespace tq {
namespace {

const char* kOwn = "4525225000";

std::string gText;
int capture(cUFEBC&, std::string& text, int32_t&, int32_t, std::string_view, std::string_view) {
    gText = text;
    return 1;
}

struct Day {
    cUFEBC u;
    EdHandOverFn previous;
    Day() {
        static const bool once = [] {
            assembleUfebsTypes();
            test::registerWorkplaceTestTypes();
            registerUfebsWorkplace();
            return true;
        }();
        (void)once;
        u.mInit();
        u.SZCODE = kOwn;
        u.LDATE = dateFromYmd(2024, 3, 15);
        u.LMINEDNO_TU = 1;
        u.LMAXEDNO_TU = 1000;
        previous = setEdHandOver(&capture);
        gText.clear();
    }
    ~Day() { setEdHandOver(previous); }
};

// A first-format answer to request 9 about payment 5, with the request's date and the payment
// asked about, which the schema requires.
void presetFirstFormat(Day& d, tqED244Answer& a) {
    Ed244Answer::preset(d.u, 1, a);
    a.GINITIALED.EDNO = 9;
    a.GINITIALED.EDAUTHOR = "4525000000";
    a.GINITIALED.EDDATE = dateFromYmd(2024, 3, 15);
    a.GORIGINALEPD.EDNO = 5;
    a.GORIGINALEPD.EDDATE = dateFromYmd(2024, 3, 14);
    a.GORIGINALEPD.EDAUTHOR = "4525000000";
}

TEST(Ed244AnswerWindow, FirstFormatTabFollowsTheCodesAndHandsOver) {
    Day d;
    test::ScriptedUi ui;
    tqED244Answer a;
    presetFirstFormat(d, a);
    Ed244AnswerWindow w(d.u, 1, a);
    EXPECT_EQ(w.visibleTab(), "");
    w.chooseRequest("03");
    // The last answer offered for 03 is highlighted: its tab shows.
    EXPECT_EQ(w.visibleTab(), "Отсутствие дубликата");
    w.chooseAnswer("01");
    EXPECT_EQ(w.visibleTab(), "Возврат");
    // Its payer's and payee's rows stand under the two groups' titles.
    {
        QTabWidget* sheet = nullptr;
        for (QTabWidget* t : w.findChildren<QTabWidget*>())
            for (int i = 0; i < t->count(); ++i)
                if (t->tabText(i) == qs("Возврат"))
                    sheet = t;
        ASSERT_NE(sheet, nullptr);
        std::vector<std::string> texts;
        for (QLabel* l : sheet->widget(sheet->currentIndex())->findChildren<QLabel*>())
            texts.push_back(fromQs(l->text()));
        for (const char* t : {"Плательщик", "Получатель", "Счет", "Наименование"})
            EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
    }
    w.chooseRequest("05");
    EXPECT_EQ(w.visibleTab(), "Уточнение получателя");
    w.form().PAYEELONGNAME = "ООО Ромашка";
    w.loadAll();
    w.show();
    EXPECT_TRUE(w.grab().save(QString::fromStdString(test::binaryDir() + "/ed244_v1.png")));
    EXPECT_EQ(w.create(), 1);
    EXPECT_NE(gText.find("EDDefineRequestCode=\"05\" EDDefineAnswerCode=\"05\""), std::string::npos)
        << gText;
    EXPECT_NE(gText.find("<PayeeLongName>ООО Ромашка</PayeeLongName>"), std::string::npos);
    EXPECT_NE(gText.find("<InitialED EDNo=\"9\""), std::string::npos);
}

// The answer's INN and KPP keep their rules: a wrong one is refused with the field and the
// rule and nothing is handed over; right ones go into the answer.
TEST(Ed244AnswerWindow, FieldsAnswerRefusesAWrongInnOrKpp) {
    Day d;
    test::ScriptedUi ui;
    tqED244Answer a;
    presetFirstFormat(d, a);
    Ed244AnswerWindow w(d.u, 1, a);
    w.chooseRequest("08");
    w.chooseAnswer("08");
    ASSERT_EQ(w.visibleTab(), "Уточнение полей");
    auto entry = [&w](const char* field) -> kit::Entry* {
        const int at = descriptor<tqED244Form>().indexOf(field);
        for (kit::Entry* e : w.findChildren<kit::Entry*>())
            if (e->ref().index == at)
                return e;
        return nullptr;
    };
    const struct {
        const char* field;
        const char* typed;
        const char* caption;
        const char* said;
    } wrong[] = {
        {"AD_PAYERINN", "7707083890", "ИНН Плательщика", "ИНН Плательщика: неверное контрольное число ИНН"},
        {"AD_PAYEEINN", "77070838931", "ИНН Получателя", "ИНН Получателя: ИНН - 10 цифр"},
        {"AD_PAYERKPP", "77360100", "КПП Плательщика", "КПП Плательщика: КПП - 9 знаков"},
    };
    for (const auto& c : wrong) {
        kit::Entry* e = entry(c.field);
        ASSERT_NE(e, nullptr) << c.field;
        e->setText(qs(c.typed));
        ui.on(c.caption, c.said, BtnOk, 1);
        EXPECT_EQ(w.create(), 0) << c.field;
        EXPECT_TRUE(gText.empty()) << c.field;
        e->setText(QString());
    }
    entry("AD_PAYERINN")->setText(QStringLiteral("7707083893"));
    entry("AD_PAYERKPP")->setText(QStringLiteral("773601001"));
    // The answer's date reads dd.mm.yy; its number must lie in the day's range to the office.
    EXPECT_EQ(fromQs(entry("EDDATE")->text()), "15.03.24");
    const QString no = entry("EDNO")->text();
    entry("EDNO")->setText(QStringLiteral("1001"));
    ui.on("", "EDNo: номер должен быть от 1 до 1000, введено 1001", BtnOk, 1);
    EXPECT_EQ(w.create(), 0);
    EXPECT_TRUE(gText.empty());
    entry("EDNO")->setText(no);
    // In the first format the request's number is held to the range as well.
    QLineEdit* requestNo = nullptr;
    for (QLineEdit* e : w.findChildren<QLineEdit*>())
        if (e->text() == QStringLiteral("9"))
            requestNo = e;
    ASSERT_NE(requestNo, nullptr);
    requestNo->setText(QStringLiteral("2000"));
    ui.on("Исх.запрос", "EDNo: номер должен быть от 1 до 1000, введено 2000", BtnOk, 1);
    EXPECT_EQ(w.create(), 0);
    EXPECT_TRUE(gText.empty());
    requestNo->setText(QStringLiteral("9"));
    EXPECT_EQ(w.create(), 1) << ui.transcript();
    EXPECT_NE(gText.find("PayerINN=\"7707083893\" PayerKPP=\"773601001\""), std::string::npos)
        << gText;
    EXPECT_EQ(ui.boxes().size(), std::size(wrong) + 2) << ui.transcript();
}

TEST(Ed244AnswerWindow, SecondFormatSendsTheTickedDetails) {
    Day d;
    test::ScriptedUi ui;
    ui.allowAll();
    tqED244Answer a;
    Ed244Answer::preset(d.u, 2, a);
    a.GINITIALED.EDNO = 9;
    a.GINITIALED.EDAUTHOR = "4525000000";
    // The request's date and the payment asked about, which the schema requires.
    a.GINITIALED.EDDATE = dateFromYmd(2024, 3, 15);
    a.GORIGINALEPD.EDNO = 5;
    a.GORIGINALEPD.EDDATE = dateFromYmd(2024, 3, 14);
    a.GORIGINALEPD.EDAUTHOR = "4525000000";
    a.PAYERLONGNAME = "не отправляется";
    a.PURPOSE = "Оплата по счету 15";
    Ed244AnswerWindow w(d.u, 2, a);
    w.chooseRequest("07");
    w.chooseAnswer("07");
    ASSERT_TRUE(w.detailBox(Ed244Answer::bPurpose));
    w.detailBox(Ed244Answer::bPurpose)->setChecked(true);
    w.show();
    EXPECT_TRUE(w.grab().save(QString::fromStdString(test::binaryDir() + "/ed244_v2.png")));
    // The payer's and the payee's check boxes stand under their groups' titles.
    std::vector<std::string> labels;
    for (QWidget* c : w.findChildren<QWidget*>())
        if (auto* l = qobject_cast<QLabel*>(c); l && (l->text() == qs("Плательщик") ||
                                                     l->text() == qs("Получатель")))
            labels.push_back(fromQs(l->text()));
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "Плательщик"), 1);
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "Получатель"), 1);
    EXPECT_EQ(fromQs(w.detailBox(Ed244Answer::bPayerINN)->text()), "ИНН:");
    EXPECT_EQ(fromQs(w.detailBox(Ed244Answer::bPayeeAcc)->text()), "Счет:");
    // The referenced payment's number lies in the day's range too.
    QLineEdit* paymentNo = nullptr;
    for (QLineEdit* e : w.findChildren<QLineEdit*>())
        if (e->text() == QStringLiteral("5"))
            paymentNo = e;
    ASSERT_NE(paymentNo, nullptr);
    paymentNo->setText(QStringLiteral("1001"));
    ui.on("Исх. EPD", "EDNo: номер должен быть от 1 до 1000, введено 1001", BtnOk, 1);
    EXPECT_EQ(w.create(), 0);
    EXPECT_TRUE(gText.empty());
    paymentNo->setText(QStringLiteral("5"));
    EXPECT_EQ(w.create(), 1);
    EXPECT_NE(gText.find("<Purpose>Оплата по счету 15</Purpose>"), std::string::npos) << gText;
    EXPECT_EQ(gText.find("не отправляется"), std::string::npos);
    EXPECT_NE(gText.find("EDReceiver=\"4525000000\""), std::string::npos);
}

} // namespace
} // namespace tq
