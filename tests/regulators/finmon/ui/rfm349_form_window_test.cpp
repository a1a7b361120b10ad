// The 349-P form window on a real folder: its archive and files listed, "Печать" without and
// with a row, and "Дальше" running the build and closing the window; the form's window reached
// from the exchange object as "Запуск" reaches it.
#include "../rfm349_form_fixture.h"
#include "exchange/core/exd.h"
#include "regulators/finmon/finmon_windows.h"
#include "regulators/finmon/ui/rfm349_form_window.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTimer>

namespace tq {
namespace {

namespace sfs = std::filesystem;
using namespace modules::finmon;
using test::Rfm349Form;

TEST_F(Rfm349Form, WindowListsTheArchiveAndRunsTheBuild) {
    const int32_t id = form(kind349());
    for (int n = 1; n <= 3; ++n)
        receipt(n);
    cRfm349FormModel model(*exd, kind349(), id, date);
    ASSERT_TRUE(model.load());
    Rfm349FormWindow w(model);
    ASSERT_EQ(model.rows.records(), 4u);
    w.tree().select(2);
    w.grab().save(QString::fromStdString(test::binaryDir() + "/rfm349_form.png"));

    test::ScriptedUi ui;
    ui.on("", "Сообщение не выбрано!", BtnOk);
    ui.on("", "RFM349p печать распоряжения - заглушка", BtnOk);
    model.print(0);
    w.tree().select(1);
    w.print();
    ASSERT_EQ(ui.boxes().size(), 2u) << ui.transcript();
    EXPECT_EQ(ui.boxes()[0].text, "Сообщение не выбрано!");
    // No order is printed for these messages, and the box says so in words.
    EXPECT_EQ(ui.boxes()[1].caption, "Распоряжение не напечатано");
    EXPECT_EQ(ui.boxes()[1].text,
              "Для сообщений этой формы распоряжение на отправку не печатается.||Подробности: "
              "RFM349p печать распоряжения - заглушка");

    w.next();
    EXPECT_TRUE(sfs::exists(dir / "out" / "fsfm349.001"));
    EXPECT_TRUE(model.rows.empty());
}

TEST_F(Rfm349Form, The550WindowHasNoKomitaMode) {
    const int32_t id = form(kind550());
    test::writeFile(dir / "req" / "Uv_1234_0000_CB_ES550P_20240115_001.xml", "<KVIT/>");
    cRfm349FormModel model(*exd, kind550(), id, date);
    ASSERT_TRUE(model.load());
    Rfm349FormWindow w(model);
    ASSERT_EQ(model.rows.records(), 2u);
    EXPECT_EQ(w.findChild<QWidget*>(u"Komita"_qs), nullptr);
    // A file's date with the year in two digits.
    const QString day = w.tree().model()->cellText(2, 1).trimmed();
    EXPECT_TRUE(QRegularExpression(u"^\\d\\d\\.\\d\\d\\.\\d\\d$"_qs).match(day).hasMatch())
        << day.toStdString();
    w.grab().save(QString::fromStdString(test::binaryDir() + "/fsfm550_form.png"));
}

// The FM443 window is titled "Дата отчета", its form's name in the field "Форма".
TEST_F(Rfm349Form, TheFm443WindowIsTitledByTheReportDate) {
    const int32_t id = form(kind443());
    cRfm349FormModel model(*exd, kind443(), id, date);
    ASSERT_TRUE(model.load());
    Rfm349FormWindow w(model);
    EXPECT_EQ(w.windowTitle(), u"Дата отчета"_qs);
    cRfm349FormModel other(*exd, kind349(), form(kind349()), date);
    ASSERT_TRUE(other.load());
    Rfm349FormWindow w349(other);
    EXPECT_EQ(w349.windowTitle().toStdString(), cp1251ToUtf8(other.formName()));
}

TEST_F(Rfm349Form, RunOfTheFormOpensItsWindow) {
    const int32_t id = form(kind349());
    receipt(1);
    struct Bound : FinmonWindows {
        int mRfm349FormRunWindow(cRfm349FormModel& model) override {
            Rfm349FormWindow w(model);
            rows = model.rows.records();
            QTimer::singleShot(0, [&w] { w.closeWith(0); });
            return w.run();
        }
        int mF407PFormRunWindow(cF407PFormModel&) override { return 0; }
        int mFz115OperationsWindow(cFz115Operations&) override { return 0; }
        std::size_t rows = 0;
    } bound;
    FinmonWindows* before = FinmonWindows::bind(&bound);
    EXPECT_EQ(exd->mRFM349_FormRunWindow(id), 0);
    FinmonWindows::bind(before);
    EXPECT_EQ(bound.rows, 2u);
}

} // namespace
} // namespace tq
