// The 407-P message window on a real message folder: its tree and a screenshot, "Дальше"
// confirmed in the send window ("Отмена" sends nothing, "Создать" the whole message), the order
// rendered to PDF and read back by pdftotext, and the window reached as "Запуск" reaches it.
#include "../f407p_form_fixture.h"
#include "exchange/core/exd.h"
#include "platform/printers.h"
#include "platform/ui/report_preview.h"
#include "platform/ui/report_render.h"
#include "regulators/finmon/finmon_windows.h"
#include "regulators/finmon/ui/f407p_form_window.h"
#include "regulators/finmon/ui/f407p_send_window.h"
#include "regulators/finmon/ui/fz115_operations_window.h"
#include "regulators/finmon/ui/rfm349_form_window.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "support/when_modal.h"

#include <QComboBox>

#include <QApplication>
#include <QTimer>

namespace tq {
namespace {

using namespace modules::finmon;
using test::F407PForm;
using test::inc;

// Answers the send window when it comes up: 1 "Создать", 0 "Отмена"; the lines it showed.
void answerSendWindow(int answer, std::size_t& lines) {
    QTimer::singleShot(0, [answer, &lines] {
        auto* w = qobject_cast<F407PSendWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        lines = std::size_t(w->tree().model()->rowCount());
        w->grab().save(QString::fromStdString(test::binaryDir() + "/f407p_send.png"));
        w->closeWith(answer);
    });
}

TEST_F(F407PForm, WindowSendsTheChosenMessageAfterConfirmation) {
    message(folder1);
    test::writeFile(dir / "req" / folder1 / inc("12", "003", "pdf"), "0123456789");
    test::ScriptedUi ui;
    ui.allowAll();
    cF407PFormModel model(*exd, id, date);
    ASSERT_TRUE(model.load());
    F407PFormWindow w(model);
    ASSERT_EQ(model.rows.records(), 6u);
    // The message tree shows the file, its date, time, size and description, nothing more.
    QAbstractItemModel* m = w.tree().model();
    ASSERT_EQ(m->columnCount(), 5);
    EXPECT_EQ(m->headerData(4, Qt::Horizontal).toString(), u"Описание"_qs);
    w.tree().select(2);
    w.grab().save(QString::fromStdString(test::binaryDir() + "/f407p_form.png"));

    std::size_t shown = 0;
    w.tree().select(5);
    answerSendWindow(0, shown);
    w.next();
    EXPECT_EQ(shown, 1u); // the folder line, its message and attachments below it
    EXPECT_FALSE(sfs::exists(dir / "out" / "fsfm407p.01000arj"));
    EXPECT_EQ(model.rows.records(), 6u);

    w.tree().select(5);
    answerSendWindow(1, shown);
    w.next();
    EXPECT_TRUE(sfs::exists(dir / "out" / "fsfm407p.01000arj")) << ui.transcript();
    EXPECT_TRUE(model.rows.empty());
}

TEST_F(F407PForm, OrderPrintsToPdf) {
    if (!test::haveProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext missing";
    message(folder1);
    test::ScriptedUi ui;
    ui.allowAll();
    cF407PFormModel model(*exd, id, date);
    ASSERT_TRUE(model.load());
    ASSERT_GE(model.rows.records(), 2u);
    const report::Report r = cEXD_407P::mF407P_OrderReport(
        model.rows[2].DI, dateFromYmd(2026, 12, 18), clockFromHms(7, 5, 3));
    const std::string pdf = (dir / "order.pdf").string();
    ASSERT_TRUE(kit::savePdf(r, fs::fromPosix(pdf)));
    test::RunResult t = test::run({"pdftotext", "-layout", pdf, "-"});
    ASSERT_EQ(t.exitCode, 0) << t.err;
    for (const std::string& want :
         {std::string("Распоряжение об отправе эл. сообщения по 407П 16.01.2024"),
          std::string("Распечатано:"), std::string("18.12.2026 07:05:03"),
          std::string("Первичное направление"), inc("91", "004", "xml"),
          std::string("досье клиента - бенефициара"), std::string("Петров Петр Петрович")}) {
        const std::string u = cp1251ToUtf8(want);
        EXPECT_NE(t.out.find(u), std::string::npos) << u << "\n" << t.out;
    }
}

TEST_F(F407PForm, RunOfTheFormOpensItsWindow) {
    message(folder1);
    test::ScriptedUi ui;
    ui.allowAll();
    struct Bound : FinmonWindows {
        int mRfm349FormRunWindow(cRfm349FormModel&) override { return 0; }
        int mFz115OperationsWindow(cFz115Operations&) override { return 0; }
        int mF407PFormRunWindow(cF407PFormModel& model) override {
            F407PFormWindow w(model);
            rows = model.rows.records();
            QTimer::singleShot(0, [&w] { w.closeWith(0); });
            return w.run();
        }
        std::size_t rows = 0;
    } bound;
    FinmonWindows* before = FinmonWindows::bind(&bound);
    auto* h = exd->modules().handler<cEXD_407P>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->mF407P_FormRunWindow(id), 0);
    FinmonWindows::bind(before);
    EXPECT_EQ(bound.rows, 6u);
}

// The 550-P list's popup: "Заявка" asks for the mail-address request of the 550-P exchange
// and closes the window once it was made.
TEST_F(F407PForm, PopupOf550ListAsksForTheMailRequest) {
    const int32_t id550 = form(kind550());
    test::writeFile(dir / "req" / "Uv_1234_0000_CB_ES550P_20240115_001.xml", "<KVIT/>");
    cRfm349FormModel model(*exd, kind550(), id550, date);
    ASSERT_TRUE(model.load());
    Rfm349FormWindow w(model);
    w.show();
    w.tree().select(2);
    w.popup550(4);
    ASSERT_EQ(preview.requests.size(), 1u);
    EXPECT_EQ(preview.requests[0].substr(0, 2), "3|");
    EXPECT_FALSE(w.isVisible());
}

// The operations browse opens from the frame's 375-P entry as the module registers it, with
// no form of type 4 it says so and opens nothing; over a form it shows its window, and in a run
// without a display (nothing bound) it reads the form and shows nothing, not even a box.
TEST_F(F407PForm, OperationsBrowseOpensFromItsMenuEntry) {
    struct Bound : FinmonWindows {
        int mRfm349FormRunWindow(cRfm349FormModel&) override { return 0; }
        int mF407PFormRunWindow(cF407PFormModel&) override { return 0; }
        int mFz115OperationsWindow(cFz115Operations& model) override {
            Fz115OperationsWindow w(model);
            w.load();
            w.grab().save(QString::fromStdString(test::binaryDir() + "/fz115_operations.png"));
            // The two checks and their descriptions stand under their groups.
            QAbstractItemModel* m = w.tree().model();
            const QString heads[] = {u"Обязательный контроль\nОК"_qs,
                                     u"Обязательный контроль\nОписание"_qs,
                                     u"Подозрение\nПО"_qs, u"Подозрение\nОписание"_qs};
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(m->headerData(10 + c, Qt::Horizontal).toString(), heads[c]) << c;
            opened = true;
            QTimer::singleShot(0, [&w] { w.closeWith(0); });
            return w.run();
        }
        bool opened = false;
    } bound;
    FinmonWindows* before = FinmonWindows::bind(&bound);
    test::ScriptedUi ui;
    ui.on("Сведения об операции", "Тип формы \"Росфинмониторинг\" не найден", BtnOk);
    EXPECT_EQ(mFZ115_OperationsWindow(*exd), 0);
    EXPECT_FALSE(bound.opened);
    addForm(4, "fz115", "1", {step(7, "", win(dir / "fsfm") + "\\~FileName~")}, "ФСФМ");
    ui.allowAll();
    std::size_t from = ui.boxes().size();
    EXPECT_EQ(mFZ115_OperationsWindow(*exd), 0);
    EXPECT_TRUE(bound.opened);
    // What the browse itself says on reading the form, in the order it said it.
    auto said = [&ui](std::size_t from) {
        std::vector<std::string> texts;
        const auto boxes = ui.boxes();
        for (std::size_t i = from; i < boxes.size(); ++i)
            texts.push_back(boxes[i].text);
        return texts;
    };
    const std::vector<std::string> withWindow = said(from);
    FinmonWindows::bind(nullptr);
    from = ui.boxes().size();
    EXPECT_EQ(mFZ115_OperationsWindow(*exd), 0);
    EXPECT_EQ(said(from), withWindow);
    FinmonWindows::bind(before);
}

// "Загрузить" over a period that ends before it starts says so, names both dates and loads
// nothing: the rows shown stay as they were.
TEST_F(F407PForm, OperationsRefuseAPeriodEndingBeforeItStarts) {
    test::ScriptedUi ui;
    cFz115Operations m(*exd);
    m.rows.addDay("16.01.2024");
    const std::size_t rows = m.rows.records();
    m.dateFrom = dateFromYmd(2026, 12, 30);
    m.dateTo = dateFromYmd(2026, 12, 28);
    Fz115OperationsWindow w(m);
    w.show();
    ui.on("по", "Дата \"С\" (30.12.2026) не может быть позже даты \"по\" (28.12.2026)", BtnOk, 1);
    w.load();
    EXPECT_EQ(m.rows.records(), rows);
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
}

// The browse's printer list and "Предпросмотр": without the preview a record's certificate goes
// straight to the chosen printer (the print program is a script that keeps what it was given);
// with it the pages are shown first and printed only when the operator prints there.
TEST_F(F407PForm, OperationsCertificatesGoToTheChosenPrinterAfterThePreviewWhenAsked) {
    if (!test::haveProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext missing";
    const std::filesystem::path args = dir / "lp.args", printed = dir / "printed.pdf";
    const auto lp =
        test::writeScript(dir, "lp",
                          "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"" + args.string() +
                              "\"; last=\"$a\"; done\ncp \"$last\" \"" + printed.string() + "\"\n");
    const std::string before = printers::printProgram();
    printers::setPrintProgram(lp.string());
    struct Bound : FinmonWindows {
        int mRfm349FormRunWindow(cRfm349FormModel&) override { return 0; }
        int mF407PFormRunWindow(cF407PFormModel&) override { return 0; }
        int mFz115OperationsWindow(cFz115Operations&) override { return 0; }
        int mPrintReport(const report::Report& r, std::string_view printer,
                         int32_t preview) override {
            return printCertificates(r, printer, preview);
        }
    } bound;
    FinmonWindows* was = FinmonWindows::bind(&bound);

    cFz115Operations m(*exd);
    const uint32_t kind = m.rows.addKind(m.kindOf("1001", "0", "0"));
    m.rows.addDay("16.01.2024");
    m.rows.addFile("25000016.dbf", "25000016.dbf");
    for (int n : {7, 8}) {
        tqFz115OpRow v;
        v.NUMB_P = n;
        v.DATA = dateFromYmd(2024, 1, 10);
        v.DESCR_1 = "запись";
        m.rows.addRecord(v, kind);
    }
    m.printer = "office";
    Fz115OperationsWindow w(m);
    w.show();
    w.tree().refresh();
    // The chosen printer stands in the list; the preview is on to begin with.
    EXPECT_EQ(fromQs(w.printers()->currentText()), "office");
    EXPECT_TRUE(w.preview()->isChecked());
    w.grab().save(QString::fromStdString(test::binaryDir() + "/fz115_operations_print.png"));
    auto pages = [&] {
        test::RunResult t = test::run({"pdftotext", printed.string(), "-"});
        EXPECT_EQ(t.exitCode, 0) << t.err;
        EXPECT_NE(t.out.find(cp1251ToUtf8("Сведения об операции")), std::string::npos) << t.out;
        return std::count(t.out.begin(), t.out.end(), '\f');
    };

    // Off: "Печать текущей записи" prints the one page on "office" without a preview.
    w.preview()->setChecked(false);
    w.tree().select(4);
    w.menuItem(1);
    EXPECT_EQ(test::readFile(args).substr(0, 13), "-d\noffice\n--\n");
    EXPECT_EQ(pages(), 1);
    EXPECT_EQ(m.preview, 0);

    // On: the file's two pages are shown; closed without printing, nothing is printed.
    std::filesystem::remove(args);
    std::filesystem::remove(printed);
    w.preview()->setChecked(true);
    int shown = 0;
    test::whenModal<kit::ReportPreviewWindow>([&](kit::ReportPreviewWindow* p) {
        shown = p->total();
        p->closeWith(2);
    });
    w.menuItem(2);
    EXPECT_EQ(shown, 2);
    EXPECT_FALSE(std::filesystem::exists(args));
    // Printed from the preview, they go to the chosen printer.
    test::whenModal<kit::ReportPreviewWindow>([](kit::ReportPreviewWindow* p) { p->closeWith(1); });
    w.menuItem(4);
    ASSERT_TRUE(std::filesystem::exists(args));
    EXPECT_EQ(test::readFile(args).substr(0, 13), "-d\noffice\n--\n");
    EXPECT_EQ(pages(), 2);

    FinmonWindows::bind(was);
    printers::setPrintProgram(before);
}

} // namespace
} // namespace tq
