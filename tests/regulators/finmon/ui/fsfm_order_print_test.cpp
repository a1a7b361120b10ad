// The sending orders of the 115-FZ files printed with their widest rows: every value of every
// column reaches the PDF (read back by pdftotext), none is lost past the page's right edge.
#include "../rfm349_form_fixture.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/report_order_sheet.h"
#include "platform/text_trim.h"
#include "platform/ui/report_render.h"
#include "regulators/finmon/fsfm_order.h"
#include "support/test_env.h"
#include "support/when_modal.h"
#include "exchange/engine/ui/exchange_engine_windows.h"
#include "exchange/engine/ui/form_run_window.h"
#include "formats/dbf.h"
#include "formats/ui/window_steps.h"
#include "exchange/engine/form/file_select.h"
#include "regulators/finmon/finmon_windows.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace tq {
namespace {

using namespace modules::finmon;
using test::Rfm349Form;

} // namespace
namespace modules::finmon {
void setupWindows();
}
namespace {

// The PDF of the report as pdftotext reads it back (UTF-8).
std::string printed(const report::Report& r, const sfs::path& pdf) {
    EXPECT_TRUE(kit::savePdf(r, fs::fromPosix(pdf.string())));
    test::RunResult t = test::run({"pdftotext", "-layout", pdf.string(), "-"});
    EXPECT_EQ(t.exitCode, 0) << t.err;
    return t.out;
}

// The text with every run of blanks and line ends made one blank: a value that goes on in the
// next line is found whole.
std::string collapsed(const std::string& text) {
    std::string out;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\n' || c == '\f' || c == '\r';
        if (!blank)
            out += c;
        else if (!out.empty() && out.back() != ' ')
            out += ' ';
    }
    return out;
}

TEST_F(Rfm349Form, SendingOrdersPrintEveryColumnOfTheirWidestRows) {
    if (!test::haveProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext missing";
    const int32_t date = dateFromYmd(2026, 12, 28);
    // Each column filled to the width it prints in.
    Queue<tq321Row> ops;
    tq321Row o;
    o.NUMB_P = 12345678;
    o.DATE_P = date;
    o.NUM_PAY_D = 987654321;
    o.DATE_PAY_D = dateFromYmd(2026, 12, 27);
    o.NAMEU0 = "ООО Плательщик Длинное Имя 001";
    o.NAMEU3 = "ООО Получатель Длинное Имя 002";
    o.SUME.v = 150000000000025;
    o.DOP_V = "ДОПКОД7890";
    o.VO = "6001";
    ops.add(o);
    Queue<tqFz115Refuse> refusals;
    tqFz115Refuse f;
    f.NUMB_P = 12345678;
    f.DATE_P = date;
    f.LACTION = 1;
    f.SZACTION = "Отказ операции";
    f.PART = 11;
    f.SZPART = "Основание отказа пункт 11 ст7";
    f.NAMEU = "ООО Клиент Очень Длинное Имя 3";
    f.SUM.v = 99999999999999;
    f.CURREN = "840";
    f.DESCR = "Оплата по договору 12345 от 01";
    f.PRIM = "Дополнительные сведения по отказу в конце строки";
    refusals.add(f);
    Queue<tqFz115Check> checks;
    tqFz115Check c;
    c.NUMB_P = 12345678;
    c.LDATE_P = date;
    c.ACTION = 2;
    c.SZACTION = "Проверка завершена";
    c.LDATE_PP = dateFromYmd(2025, 12, 26);
    c.LDATE_TP = dateFromYmd(2026, 12, 25);
    c.KOL11 = 1234567;
    c.KOL12 = 7654321;
    c.DESCR = "Описание проверки в самом конце строки отчета";
    checks.add(c);

    const struct {
        const char* name;
        report::Report r;
        std::vector<std::string> values;
    } cases[] = {
        {"321-P",
         fsfmOrder321(*exd, ops, date, "28.12.2026 10:15"),
         {"12345678", "28.12.2026", "987654321", "27.12.2026", "ООО Плательщик Длинное Имя 001",
          "ООО Получатель Длинное Имя 002", "1500000000000.25", "ДОПКОД7890", "6001",
          "Код вида операции", "DopV"}},
        {"3041-U",
         fsfmOrderRefuse(*exd, refusals, date, "28.12.2026 10:15"),
         {"12345678", "28.12.2026", "Отказ операции", "11 Основание отказа пункт 11",
          "ООО Клиент Очень Длинное Имя 3", "999999999999.99", "840",
          "Оплата по договору 12345 от 01", "Дополнительные сведения по отказу в конце строки",
          "Дополнительная информация"}},
        {"3063-U",
         fsfmOrderCheck(*exd, checks, date, "28.12.2026 10:15"),
         {"12345678", "28.12.2026", "2 Проверка завершена", "26.12.2025", "25.12.2026",
          "1234567", "7654321", "Описание проверки в самом конце строки отчета", "Описание"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        ASSERT_FALSE(k.r.pages.empty());
        // Lines wider than A4 portrait turn the pages.
        EXPECT_TRUE(k.r.landscape(0));
        const std::string text = collapsed(printed(k.r, dir / (std::string(k.name) + ".pdf")));
        for (const std::string& v : k.values) {
            const std::string u = cp1251ToUtf8(v);
            EXPECT_NE(text.find(u), std::string::npos) << u << "\n" << text;
        }
    }
}

// Values longer than their column are printed whole: the number of ten digits in its column,
// a long party name going on in its column on the next line.
TEST_F(Rfm349Form, TheOrderCutsNoValueLongerThanItsColumn) {
    if (!test::haveProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext missing";
    const int32_t date = dateFromYmd(2026, 12, 28);
    Queue<tq321Row> ops;
    tq321Row o;
    o.NUMB_P = 1234567890;
    o.DATE_P = date;
    o.NUM_PAY_D = 1;
    o.DATE_PAY_D = date;
    const std::string payer = "Общество с ограниченной ответственностью Плательщик";
    const std::string payee = "Акционерное общество Получатель средств по договору";
    o.NAMEU0 = payer;
    o.NAMEU3 = payee;
    o.SUME.v = 100;
    o.VO = "6001";
    ops.add(o);
    const std::string text =
        collapsed(printed(fsfmOrder321(*exd, ops, date, "28.12.2026 10:15"), dir / "long.pdf"));
    for (const std::string& v : {std::string("1234567890"), payer.substr(0, 30), payer.substr(30),
                                 payee.substr(0, 30), payee.substr(30)}) {
        const std::string u = cp1251ToUtf8(std::string(trim(v)));
        EXPECT_NE(text.find(u), std::string::npos) << u << "\n" << text;
    }
}

// A sheet turns its pages and makes its font smaller for its widest line, the lines before it
// laid out again; a line too wide even for the smallest font goes on in the next line. Every
// word reaches the PDF.
TEST(OrderSheet, LaysItsPagesOutForItsWidestLine) {
    if (!test::haveProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext missing";
    test::TempDir dir;
    const struct {
        std::size_t widest;
        bool landscape;
        int points;
    } layouts[] = {{60, false, 10}, {81, false, 10}, {130, true, 9}, {150, true, 8},
                   {400, true, 7}};
    for (const auto& l : layouts) {
        SCOPED_TRACE(l.widest);
        report::Report r;
        report::OrderSheet sheet(r);
        std::string line;
        for (int i = 0; line.size() < l.widest; ++i)
            line += "слово" + std::to_string(i) + " ";
        line.resize(l.widest - 6);
        line += " КОНЕЦ";
        sheet.heading("Заголовок", 1000);
        for (int i = 0; i < 70; ++i)
            sheet.lines("Строка до " + std::to_string(i));
        sheet.lines(line);
        sheet.lines("Строка после");
        EXPECT_EQ(sheet.landscape(), l.landscape);
        EXPECT_EQ(sheet.points(), l.points);
        ASSERT_GE(r.pages.size(), 2u);
        for (std::size_t p = 0; p < r.pages.size(); ++p)
            EXPECT_EQ(r.landscape(p), l.landscape) << p;
        const std::string text = collapsed(printed(r, dir.path() / "wide.pdf"));
        for (const char* want : {"Заголовок", "Строка до 0", "Строка до 69", "слово0 слово1",
                                 " КОНЕЦ", "Строка после"})
            EXPECT_NE(text.find(cp1251ToUtf8(want)), std::string::npos) << want << "\n" << text;
        // The wide line whole, whichever lines it went on in.
        EXPECT_NE(text.find(cp1251ToUtf8(line)), std::string::npos) << text;
    }
}

// The form window prints the sending order of its file from both 115-FZ tabs: the print button
// of the chosen file's "DBF" records, and the popup of the list of files to send (its first
// entry). The order of a file without records is refused with the order's own box, which shows
// the order was asked for that file.
TEST_F(Rfm349Form, TheFormWindowPrintsTheOrderOfItsFile) {
    setupExchangeEngineWindows();
    setupWindows();
    sfs::create_directories(dir / "in");
    Queue<tqDbfFz115> none;
    ASSERT_EQ(cDBF().mQueue2DBF((dir / "in" / "CB_b00b.dbf").string(), none, cDBF::kLabelNames),
              0);
    const std::string folder = win(dir / "in") + "\\";
    const int32_t id = addForm(4, "FZ115", "115", {step(15, folder + "*.dbf"), step(35, "")});
    ui.on("Распоряжение не напечатано", "records(pqDBF_FSFM) = 0", BtnOk);
    bool seen = false;
    test::whenOpen<FormRunWindow>([&](FormRunWindow* w) {
        seen = true;
        ASSERT_TRUE(test::until([&] { return w->nextButton()->isEnabled(); })) << ui.transcript();
        QPushButton* print = nullptr;
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->text() == u"Печать"_qs && b->toolTip() == u"Печать распоряжения"_qs)
                print = b;
        ASSERT_NE(print, nullptr);
        print->click();
        EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
        w->reject();
    });
    EXPECT_EQ(exd->PCENGINE->mFormRunWindow(id), 0);
    EXPECT_TRUE(seen);

    // The list of files to send: the cursor on its first file, the popup's entries.
    const int32_t listId = addForm(4, "FZ115", "115", {step(49, "*.dbf"), step(35, "")});
    ZN_EXDList f;
    exd->journal().mGet_EXDList_rec(f, listId);
    f.szFN = win(dir / "in");
    std::string error;
    exd->journal().mPut_EXDList(f, error);
    ui.clear();
    ui.on("Распоряжение не напечатано", "records(pqDBF_FSFM) = 0", BtnOk);
    QStringList entries;
    seen = false;
    test::whenOpen<FormRunWindow>([&](FormRunWindow* w) {
        seen = true;
        ASSERT_TRUE(test::until([&] { return w->nextButton()->isEnabled(); })) << ui.transcript();
        kit::ListView* files = nullptr;
        for (kit::ListView* l : w->findChildren<kit::ListView*>())
            if (l->model()->columnCount() > 4 &&
                l->model()->headerData(4, Qt::Horizontal, Qt::DisplayRole).toString() == u"Тр.файл"_qs)
                files = l;
        ASSERT_NE(files, nullptr);
        EXPECT_EQ(files->current(), 1u);
        // A file to send shows green and bold.
        const QModelIndex type = files->model()->index(0, 2);
        EXPECT_EQ(files->model()->data(type, Qt::ForegroundRole).value<QColor>(), QColor(0, 128, 0));
        EXPECT_TRUE(files->model()->data(type, Qt::FontRole).value<QFont>().bold());
        QTimer::singleShot(50, files, [&] {
            QMenu* m = nullptr;
            for (QWidget* t : QApplication::topLevelWidgets())
                if (auto* menu = qobject_cast<QMenu*>(t); menu && menu->isVisible())
                    m = menu;
            ASSERT_NE(m, nullptr);
            for (QAction* a : m->actions())
                entries << (a->isSeparator() ? u"-"_qs : a->text());
            m->setActiveAction(m->actions()[0]);
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(m, &enter);
            if (m->isVisible())
                m->close();
        });
        emit files->customContextMenuRequested(QPoint(5, 5));
        EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
        w->reject();
    });
    EXPECT_EQ(exd->PCENGINE->mFormRunWindow(listId), 0);
    EXPECT_TRUE(seen);
    EXPECT_EQ(entries, (QStringList{u"Печать распоряжения"_qs, u"-"_qs, u"Просмотр DBF"_qs}));
}

} // namespace
} // namespace tq
