// The report preview over the page model: paging, zoom, thumbnails and saving pages.
#include "platform/ui/report_preview.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/report_render.h"
#include "platform/printers.h"
#include "support/scripted_ui.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QSpinBox>
#include <QTemporaryDir>

#include "support/test_env.h"
#include <QProcess>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using namespace tq::kit;

// Builds a report of n pages whose headings carry their own numbers, so a test can tell from the
// text which page came out. Coordinates are thousandths of an inch: the box starts 500 in and ends
// at 500 + 7268 = 7768, which leaves the same 500 on the right of a page 8268 wide.
tq::report::Report pages(int n) {
    tq::report::Report r;
    r.title = "Проба";
    for (int i = 1; i <= n; ++i) {
        tq::report::Page& p = r.addPage();
        p.text(1000, 1000, 6000, 400, "Страница " + std::to_string(i), {"DejaVu Sans", 14, true},
               tq::report::Align::Center);
        p.box(500, 500, 7268, 10693, 20);
        p.line(1000, 1600, 7000, 1600);
    }
    return r;
}

// One window goes through the whole walk, so each step starts from the page and zoom the step
// before left; moving or dropping a step changes the numbers expected after it.
TEST(Preview, TenPagesTwoAcrossTwoDown) {
    tq::report::Report r = pages(10);
    ReportPreviewWindow w(r);
    w.show();
    EXPECT_EQ(w.pageText(), tq::qs("Страница 1 из 10"));
    EXPECT_EQ(w.zoomText(), tq::qs("Без наезда"));
    EXPECT_FALSE(w.canPrevious());

    // Two by two gives four places, and paging moves by that many: 1-4, 5-8, then 9-10 with two
    // places left over.
    w.setLayout(2, 2);
    EXPECT_EQ(w.pageText(), tq::qs("Страницы 1-4 из 10"));
    EXPECT_EQ(w.shownPlaces(), 4);
    w.next();
    EXPECT_EQ(w.pageText(), tq::qs("Страницы 5-8 из 10"));
    EXPECT_TRUE(w.canNext());
    w.next();
    EXPECT_EQ(w.pageText(), tq::qs("Страницы 9-10 из 10"));
    EXPECT_EQ(w.shownPlaces(), 2) << "two places hidden";
    EXPECT_FALSE(w.canNext());
    w.next();
    EXPECT_EQ(w.current(), 9) << "next never passes the last page";

    w.previous();
    EXPECT_EQ(w.pageText(), tq::qs("Страницы 5-8 из 10"));
    // Thumbnails count from the first page shown: with 5-8 on screen the third is 5 + 3 - 1 = 7.
    // The click also zooms to the page width, which leaves a single page in view.
    w.clickThumbnail(3);
    EXPECT_EQ(w.current(), 7);
    EXPECT_EQ(w.zoom(), Zoom::PageWidth);
    EXPECT_EQ(w.pageText(), tq::qs("Страница 7 из 10"));
    EXPECT_EQ(w.zoomText(), tq::qs("Наезд (по ширине страницы)"));
    w.next();
    EXPECT_EQ(w.current(), 8) << "zoomed pages step one by one";
    w.setZoom(Zoom::P200);
    EXPECT_EQ(w.zoomText(), tq::qs("Наезд (200%)"));
    EXPECT_DOUBLE_EQ(w.zoomFactor(), 2.0);
    // Leaving the zoom keeps the current page as the first of the grid, so the range starts at 8
    // and is not moved back to the 5-8 block.
    w.clickZoomed();
    EXPECT_EQ(w.zoom(), Zoom::None);
    EXPECT_EQ(w.pageText(), tq::qs("Страницы 8-10 из 10"));

    // From 8 the first step back gives 4; the second would give 0 and is held at 1.
    w.previous();
    w.previous();
    EXPECT_EQ(w.current(), 1) << "previous stops at the first page";
    // The spin box may start the grid at a page that is no multiple of the layout: 6 shows 6-9.
    w.pageSpin()->setValue(6);
    EXPECT_EQ(w.pageText(), tq::qs("Страницы 6-9 из 10"));
}

// The page fills its area from the first show, before any resize by the operator.
TEST(Preview, ThePageFitsItsAreaWhenFirstShown) {
    tq::report::Report r = pages(3);
    ReportPreviewWindow w(r);
    w.show();
    QApplication::processEvents();
    // The size is read only after the events have run, since the layout settles while they are
    // handled.
    const QSize place = w.placeSize(1);
    EXPECT_GT(place.height(), 400) << place.width() << "x" << place.height();
    EXPECT_GT(place.width(), 250) << place.width() << "x" << place.height();
}

TEST(Preview, OnePageDisablesPagingAndSavingAll) {
    tq::report::Report r = pages(1);
    ReportPreviewWindow w(r);
    EXPECT_EQ(w.pageText(), tq::qs("Страница 1 из 1"));
    EXPECT_FALSE(w.pageSpin()->isEnabled());
    EXPECT_FALSE(w.saveAllAction()->isEnabled());
}

// "Печать" with no printer anywhere says so and keeps the preview; with a printer (a PDF file
// here) it closes for the caller to print.
TEST(Preview, PrintWithoutAPrinterSaysSoAndKeepsThePreview) {
    // With a printer installed the message expected below would not come up, so the test is
    // skipped.
    if (!tq::printers::list().empty())
        GTEST_SKIP() << "the print system offers a printer";
    // The printer is shared by the whole program, so its format and file name are kept here and
    // put back at the end for the tests that follow.
    QPrinter& printer = programPrinter();
    const QPrinter::OutputFormat format = printer.outputFormat();
    const QString file = printer.outputFileName();
    // A printer object that calls itself valid with no printer in the system changes nothing.
    printer.setOutputFormat(QPrinter::NativeFormat);
    tq::report::Report r = pages(1);
    tq::test::ScriptedUi ui;
    ui.on("Печать", "Принтер не найден: в системе не установлен ни один принтер.|Отчет не напечатан.",
          tq::BtnOk, 1);
    {
        ReportPreviewWindow w(r);
        w.show();
        w.print();
        EXPECT_TRUE(w.isVisible());
        EXPECT_NE(w.result(), 1);
        QTemporaryDir dir;
        printer.setOutputFileName(dir.filePath(QStringLiteral("p.pdf")));
        printer.setOutputFormat(QPrinter::PdfFormat);
        w.print();
        EXPECT_EQ(w.result(), 1);
    }
    printer.setOutputFormat(format);
    printer.setOutputFileName(file);
    // One box in all: the first print raised it, and the print to PDF added none.
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
}

// A print that fails says so, with the printer, and the preview stays for another try; the
// pages printed then read back whole.
TEST(Preview, AFailedPrintSaysSoAndThePreviewStays) {
    QPrinter& printer = programPrinter();
    const QPrinter::OutputFormat format = printer.outputFormat();
    const QString file = printer.outputFileName();
    QTemporaryDir dir;
    tq::report::Report r = pages(2);
    tq::test::ScriptedUi ui;
    ui.on("Отчет не напечатан", "Печать не выполнена: принтер \"", tq::BtnOk, 1);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The folder does not exist, so the print cannot open its output and fails. The name still
    // ends in p.pdf, which the check on the message looks for.
    printer.setOutputFileName(dir.filePath(QStringLiteral("no/such/folder/p.pdf")));
    const QString good = dir.filePath(QStringLiteral("p.pdf"));
    bool printed = false;
    // previewAndPrint blocks in the modal window's own event loop, so the steps are queued before
    // the call and run inside it. The second print has to succeed: it closes the window and lets
    // the call return. The locals captured by reference outlive the timer for the same reason.
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<ReportPreviewWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        w->print();
        EXPECT_TRUE(w->isVisible()) << "the preview stays after a failed print";
        EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
        printer.setOutputFileName(good);
        w->print();
    });
    // The callback uses the printer as it is set at the moment of each print, so the file name
    // changed between the two tries turns the failure into a success.
    printed = previewAndPrint(r, [&] { return printReport(r, &printer); });
    printer.setOutputFormat(format);
    printer.setOutputFileName(file);
    EXPECT_TRUE(printed);
    ASSERT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    EXPECT_NE(ui.boxes()[0].text.find("p.pdf"), std::string::npos) << "names the printer";
    QProcess text;
    // The "-" sends the text to standard output. The pdftotext tool must be installed, or the wait
    // below fails the test.
    text.start(QStringLiteral("pdftotext"), {good, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(20000));
    const std::string out = text.readAllStandardOutput().toStdString();
    EXPECT_NE(out.find(tq::test::utf8(u8"Страница 1")), std::string::npos) << out;
    EXPECT_NE(out.find(tq::test::utf8(u8"Страница 2")), std::string::npos) << out;
    // Without the preview a failed print says so too.
    ui.on("Отчет не напечатан", "Печать не выполнена", tq::BtnOk, 1);
    EXPECT_FALSE(printOrSay(r, [] { return false; }));
    EXPECT_EQ(ui.boxes().size(), 2u) << ui.transcript();
}

TEST(Preview, SavesPagesAsPngAndPdf) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    tq::report::Report r = pages(3);
    ReportPreviewWindow w(r);
    tq::test::ScriptedUi ui;
    ui.on("Внимание!", "Файл сохранен в ", tq::BtnOk);

    std::string base = dir.path().toStdString() + "/rep";
    // A base name without an extension gives one PNG per page, rep_p1.png to rep_p3.png; a name
    // ending in .pdf, as below, puts all the pages in one file.
    ASSERT_TRUE(w.saveAllPages(base));
    for (int n = 1; n <= 3; ++n) {
        QImage img(dir.path() + u"/rep_p%1.png"_qs.arg(n));
        ASSERT_FALSE(img.isNull()) << n;
        EXPECT_EQ(img.width(), 1240) << "8.268 inches at 150 dpi";
        EXPECT_EQ(img.pixelColor(img.width() / 2, img.height() / 2), QColor(Qt::white));
        // The frame of the page box is drawn 0.5 inch in.
        EXPECT_EQ(qGray(img.pixel(75, img.height() / 2)), 0);
    }

    w.setPage(2);
    ASSERT_TRUE(w.saveCurrentPage(dir.path().toStdString() + "/one.pdf"));
    EXPECT_EQ(ui.boxes().size(), 1u);
    ASSERT_TRUE(w.saveAllPages(dir.path().toStdString() + "/all.pdf"));
    for (auto [file, count] : {std::pair{"/one.pdf", 1}, std::pair{"/all.pdf", 3}}) {
        QFile f(dir.path() + QString::fromLatin1(file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray pdf = f.readAll();
        EXPECT_TRUE(pdf.startsWith("%PDF")) << file;
        // The newline or space after /Page keeps the /Type /Pages node of the page tree out of the
        // count.
        EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page "), count) << file;
    }

    // A folder that cannot be written stops the saving with the message.
    ui.on("Внимание!", "Выполнение прервано!", tq::BtnOk);
    // Folders cannot be made under /proc, even by root, so the save fails at the first page, and
    // the message names that page's file.
    EXPECT_FALSE(w.saveAllPages("/proc/no/such/rep"));
    EXPECT_EQ(ui.boxes().back().text,
              "Ошибка сохранения в /proc/no/such/rep_p1.png|Выполнение прервано!");
}

} // namespace
