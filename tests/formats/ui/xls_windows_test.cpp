// The export window "Запрос в Excel!" over a queue written to a real workbook: an empty name is
// refused, the workbook is written and read back by xlrd, then opened and printed.
#include "formats/ui/formats_windows.h"
#include "formats/ui/xls_export_window.h"
#include "formats/xls/cxls.h"
#include "formats/xls/xlrun.h"
#include "formats/ui/window_steps.h"

#include "platform/codepage.h"
#include "platform/printers.h"
#include "platform/record.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace tq::xlsui {

// One row of the exported queue. Its three fields become columns 0, 1 and 2 of the sheet, matching
// the three widths passed to the export and the three cells per row read back at the end.
struct Client {
    int32_t ID = 0;
    cstring<41> NAME;
    decimal<15, 2> SUM;
};
TQ_RECORD(Client, TQ_FIELD(ID), TQ_FIELD(NAME).name("Наименование"), TQ_FIELD(SUM))

} // namespace tq::xlsui

using namespace tq;

namespace {

// Swaps the print program for the life of a scope. `old` is filled in the initialiser list, before
// the body sets the new program, and the destructor puts it back even when a failed ASSERT leaves
// the test early.
struct PrintProgram {
    explicit PrintProgram(std::string p) : old(printers::printProgram()) {
        printers::setPrintProgram(std::move(p));
    }
    ~PrintProgram() { printers::setPrintProgram(old); }
    std::string old;
};

} // namespace

TEST(XlsWindows, ExportWindowWritesOpensAndPrintsTheWorkbook) {
    test::TempDir dir;
    test::ScriptedUi ui;
    setupFormatsWindows();
    // The print program records what it was asked to print.
    const std::string printed = (dir / "printed.txt").string();
    // printf repeats its format for each argument, so every argument lands on its own line: "--"
    // and a path give two lines.
    test::writeFile(dir / "lp", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + printed + "'\n");
    std::filesystem::permissions(dir / "lp", std::filesystem::perms::owner_all);
    PrintProgram lp((dir / "lp").string());

    Queue<xlsui::Client> q;
    const char* names[] = {"ООО \"Ромашка\"", "ИП Иванов И.И.", "АО Банк"};
    for (int i = 0; i < 3; ++i) {
        xlsui::Client c;
        c.ID = i + 1;
        c.NAME = names[i];
        // `v` holds the amount in hundredths: 123456 is 1234.56, and the third row's 370368 is
        // 3703.68.
        c.SUM.v = (i + 1) * 123456;
        q.add(c);
    }
    XlsQueue<xlsui::Client> view(q);
    cXLS x;
    char fileName[256];
    // The buffer works both ways: it carries the proposed name into the window and the operator's
    // name back out.
    copyCut(fileName, sizeof fileName, (dir / "proposed.xls").string());
    const std::string chosen = (dir / "clients.xls").string();

    bool seen = false;
    // Must be set up before the export call, which blocks while the window is open. The steps run
    // inside that call, so the locals captured by reference are still alive.
    test::whenOpen<XlsExportWindow>([&](XlsExportWindow* w) {
        seen = true;
        EXPECT_EQ(w->windowTitle(), u"Запрос в Excel!"_qs);
        bool prompt = false;
        for (QLabel* l : w->findChildren<QLabel*>())
            prompt |= l->text() == u"Экспорт в файл (Excel97)"_qs;
        EXPECT_TRUE(prompt);
        EXPECT_EQ(w->fileEntry()->text(), qs((dir / "proposed.xls").string()));
        // One less than the 256-byte buffer, leaving room for the terminating zero.
        EXPECT_EQ(w->fileEntry()->maxLength(), 255);
        EXPECT_EQ(w->saveButton()->toolTip(), u"Сохранить в Excel файле"_qs);
        test::screenshot(w, "xls_export_window");

        // No name: a beep, nothing written.
        w->fileEntry()->clear();
        w->saveButton()->click();
        EXPECT_EQ(ui.beeps, 1);
        EXPECT_FALSE(std::filesystem::exists(dir / "proposed.xls"));

        // The operator's name is written, then opened and printed; "Run Excel" before
        // "Сохранить" says that there is no file yet.
        w->fileEntry()->setFocus();
        QTest::keyClicks(w->fileEntry(), qs(chosen));
        // The answer is registered before the click, because click() runs the button's handler at
        // once.
        ui.on("Запрос в Excel!", "Файла " + chosen + " еще нет: нажмите \"Сохранить\"", BtnOk, 1);
        w->runButton()->click();
        EXPECT_TRUE(ui.opened.empty());
        w->saveButton()->click();
        EXPECT_EQ(w->lastResult(), 0);
        EXPECT_TRUE(std::filesystem::exists(chosen));
        EXPECT_TRUE(w->runButton()->isEnabled());
        EXPECT_TRUE(w->printButton()->isEnabled());
        w->runButton()->click();
        w->printButton()->click();
        test::buttonOf(w, "Выход")->click();
    });
    EXPECT_EQ(xlRun::iWriteFromQueue(&x, fileName, sizeof fileName, view, 0, nullptr,
                                     "2800,11000,3000", 0, "Клиенты"),
              0);
    // Without this check, an export that returned without showing its window would skip every
    // expectation in the steps unnoticed.
    EXPECT_TRUE(seen);
    EXPECT_EQ(std::string(fileName), chosen) << "the caller's buffer holds the operator's name";
    // Exactly one entry: the early "Run Excel" click added nothing.
    EXPECT_EQ(ui.opened, std::vector<std::string>{chosen});
    EXPECT_EQ(test::readFile(printed), "--\n" + chosen + "\n");
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();

    // What xlrd reads from the workbook the window wrote.
    test::RunResult r =
        test::run({"/usr/bin/python3", "-c",
                   "import sys, xlrd\n"
                   "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                   "print(s.name)\n"
                   "for r in range(3, s.nrows): print(int(s.cell(r, 0).value), s.cell(r, 1).value, "
                   "s.cell(r, 2).value)\n",
                   chosen});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Data starts at row 3, below the title, a blank row and the column headings. The literals are
    // CP1251 while python prints UTF-8, hence the conversion.
    EXPECT_EQ(r.out, cp1251ToUtf8("Клиенты\n"
                                  "1 ООО \"Ромашка\" 1234.56\n"
                                  "2 ИП Иванов И.И. 2469.12\n"
                                  "3 АО Банк 3703.68\n"));
}
