// The DBF browser and its record editor on tables written by Python: loading with the
// window's choices, hidden deleted records, sorting, delete and restore into the file, the
// editor's save read back by Python, a read-only browser, and the way in through cDBF.
#include "formats/dbf.h"
#include "formats/ui/dbf_browse_window.h"
#include "formats/ui/dbf_edit_window.h"
#include "formats/ui/formats_windows.h"
#include "formats/ui/window_steps.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

namespace fs = std::filesystem;
using tq::DbfBrowseWindow;
using tq::DbfEditWindow;
using tq::qs;

// Ten records: ID C3, NAME C10 (CP866), SUM N8.2, DAT D8, OK L1, TS T8, CNT I4; records 2,
// 5 and 9 deleted. `extra` more C5 columns X01.. make a wide table.
void writeTable(const fs::path& p, int extra = 0) {
    // Without extras the header takes 32 + 7 * 32 + 1 = 257 bytes and a record 43. Record n is
    // written with i = n - 1: IDs fall from 010 to 001, so sorting by ID reverses the table, and
    // record 4 has ID 007 and SUM 4501.50. TS holds a day number and milliseconds; 3723000 is
    // 01:02:03, and record 1 has a zero time.
    auto r = tq::test::run(
        {"/usr/bin/python3", "-c",
         "import struct, sys\n"
         "extra = int(sys.argv[2])\n"
         "f = [(b'ID', b'C', 3, 0), (b'NAME', b'C', 10, 0), (b'SUM', b'N', 8, 2), "
         "(b'DAT', b'D', 8, 0), (b'OK', b'L', 1, 0), (b'TS', b'T', 8, 0), (b'CNT', b'I', 4, 0)]\n"
         "f += [(b'X%02d' % i, b'C', 5, 0) for i in range(extra)]\n"
         "hl = 32 + 32 * len(f) + 1\n"
         "rl = 1 + sum(x[2] for x in f)\n"
         "h = struct.pack('<BBBBIHH20x', 0x03, 119, 1, 2, 10, hl, rl)\n"
         "d = b''.join(struct.pack('<11sc4xBB14x', n, t, l, p) for n, t, l, p in f)\n"
         "body = b''\n"
         "for i in range(10):\n"
         "    rec = b'*' if i in (1, 4, 8) else b' '\n"
         "    rec += ('%03d' % (10 - i)).encode()\n"
         "    rec += ('\\u0418\\u043c\\u044f %d' % i).encode('cp866').ljust(10)\n"
         "    rec += ('%8.2f' % (i * 1500.5)).encode()\n"
         "    rec += ('201901%02d' % (i + 1)).encode()\n"
         "    rec += b'T' if i % 2 else b'F'\n"
         "    rec += struct.pack('<ii', 2458485 + i, 3723000 if i else 0)\n"
         "    rec += struct.pack('<i', -i)\n"
         "    rec += b''.join(('x%d_%02d' % (i, k)).encode() for k in range(extra))\n"
         "    body += rec\n"
         "open(sys.argv[1], 'wb').write(h + d + b'\\r' + body + b'\\x1a')\n",
         p.string(), std::to_string(extra)});
    ASSERT_EQ(r.exitCode, 0) << r.err;
}

// One record as Python reads it: deletion flag, ID, NAME (from CP866), SUM, DAT, OK, the
// 8 bytes of TS in hex, CNT.
std::string pythonRecord(const fs::path& p, int recN) {
    // recN counts from 1, and the header and record lengths come from the file itself: record 4
    // starts at 257 + 3 * 43 = 386. The slices inside the record are fixed, so they fit the
    // table's first seven fields whatever extra columns follow.
    auto r =
        tq::test::run({"/usr/bin/python3", "-c",
                       "import struct, sys\n"
                       "b = open(sys.argv[1], 'rb').read()\n"
                       "hl, rl = struct.unpack('<HH', b[8:12])\n"
                       "r = b[hl + (int(sys.argv[2]) - 1) * rl:][:rl]\n"
                       "print('|'.join([r[0:1].decode(), r[1:4].decode(), r[4:14].decode('cp866'), "
                       "r[14:22].decode(), r[22:30].decode(), r[30:31].decode(), r[31:39].hex(), "
                       "str(struct.unpack('<i', r[39:43])[0])]))\n",
                       p.string(), std::to_string(recN)});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Python prints UTF-8; the result is turned into CP1251 to be compared with the narrow strings
    // of the tests. The line end is still there and is removed by split.
    return tq::utf8ToCp1251(r.out);
}

std::vector<std::string> split(std::string s) {
    // Only line ends are stripped. The blanks that pad a field stay, since the tests compare the
    // stored width as well.
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
        s.pop_back();
    std::vector<std::string> out;
    std::size_t start = 0;
    // Empty pieces are kept, so a place in the result is always the same field: "a||b" gives three
    // pieces, and an empty string gives one empty piece.
    for (std::size_t bar; (bar = s.find('|', start)) != std::string::npos; start = bar + 1)
        out.push_back(s.substr(start, bar - start));
    out.push_back(s.substr(start));
    return out;
}

// The second pass handles events that were posted while the first was running.
void settle() {
    QApplication::processEvents();
    QApplication::processEvents();
}

// Rows count from 0 and columns from 1, as in the enum below, while the model counts both from 0.
// With no record hidden and no sorting, row 3 is record 4.
QString dbfWindowCell(DbfBrowseWindow& w, int row, int column) {
    auto* m = w.dataList()->model();
    return m->data(m->index(row, column - 1), Qt::DisplayRole).toString();
}

// Members are built in the order they are declared, so dir must stand before table, which takes
// its path from it. Each test has its own folder and a newly written table.
struct DbfWindow : ::testing::Test {
    tq::test::TempDir dir;
    tq::test::ScriptedUi ui;
    fs::path table = dir / "t.dbf";

    void SetUp() override { writeTable(table); }

    // The key presses in the tests go to the list, hence the activation and the focus. The result
    // of the wait is dropped on purpose: a platform that does not activate the window does not
    // fail the test here.
    std::unique_ptr<DbfBrowseWindow> open(int flags = 0) {
        auto w = std::make_unique<DbfBrowseWindow>(table.string(), flags);
        w->show();
        QApplication::setActiveWindow(w.get());
        (void)QTest::qWaitForWindowActive(w.get());
        w->dataList()->setFocus();
        settle();
        return w;
    }
};

// Structure columns of the test table.
enum { cDel = 1, cId, cName, cSum, cDat, cOk, cTsD, cTsT, cCnt };

TEST_F(DbfWindow, LoadsWithItsChoicesHidesDeletedAndSortsKeepingTheRecord) {
    auto w = open();
    EXPECT_EQ(w->accessBox()->currentText(), u"2 ReadWrite"_qs);
    EXPECT_EQ(w->shareBox()->currentText(), u"4 Share ReadWrite"_qs);
    EXPECT_EQ(w->convertBox()->currentText(), u"2 to ANSI"_qs);
    EXPECT_EQ(w->deletedBox()->currentText(), u"2 Show Deleted"_qs);
    EXPECT_FALSE(w->file().loaded()) << "read-write waits for the button";

    w->loadButton()->click();
    settle();
    ASSERT_TRUE(w->file().loaded());
    EXPECT_EQ(w->windowTitle(), u"DBF via CreateFileMappingA"_qs);
    EXPECT_EQ(w->loadedName(), table.string());
    // The pointer is taken once and asked again after later loads, so load has to refill this
    // model and not put another in its place.
    QAbstractItemModel* m = w->dataList()->model();
    ASSERT_EQ(m->rowCount(), 10);
    // Seven fields make nine columns: the deletion mark comes first, and TS is split into a date
    // and a time.
    ASSERT_EQ(m->columnCount(), 9);
    EXPECT_EQ(m->headerData(cTsD - 1, Qt::Horizontal).toString(), u"TS_d"_qs);
    EXPECT_EQ(dbfWindowCell(*w, 1, cDel), u"*"_qs);
    EXPECT_EQ(dbfWindowCell(*w, 3, cName).trimmed(), u"Имя 3"_qs) << "text converted from CP866";
    EXPECT_EQ(dbfWindowCell(*w, 3, cSum), u"4,501.50"_qs) << "a number through its picture";
    EXPECT_EQ(dbfWindowCell(*w, 0, cSum), u"0.00"_qs);
    EXPECT_EQ(dbfWindowCell(*w, 3, cDat), u"2019.01.04"_qs);
    EXPECT_EQ(dbfWindowCell(*w, 3, cTsD), u"04.01.2019"_qs);
    EXPECT_EQ(dbfWindowCell(*w, 3, cTsT), u"01:02:03"_qs);
    EXPECT_EQ(dbfWindowCell(*w, 0, cTsT), QString()) << "a zero time is blank";
    EXPECT_EQ(dbfWindowCell(*w, 3, cCnt), u"-3"_qs);
    EXPECT_EQ(w->statusField(1), qs(table.string()));
    EXPECT_EQ(w->statusField(3), u"Records 10"_qs);
    EXPECT_TRUE(w->statusField(4).startsWith(u"Time "_qs));
    EXPECT_EQ(w->structureList()->model()->rowCount(), 9);
    EXPECT_EQ(w->structureList()->model()->cellText(3, 1), u"NAME"_qs);
    EXPECT_TRUE(w->queueFormatText()->toPlainText().startsWith(u"10L(2)M|~deleted~@s1@"_qs));
    EXPECT_EQ(w->headerValue(1), u"0x03"_qs);
    // The date comes from the header bytes 119, 1, 2: the year counted from 1900, then month and
    // day.
    EXPECT_EQ(w->headerValue(2), u"02.01.2019"_qs);
    EXPECT_EQ(w->headerValue(5), u"8"_qs);
    EXPECT_EQ(w->headerValue(6), u"10"_qs);

    // Row 4 is record 5, one of the three deleted ones, so the status line shows the mark along
    // with the record's number.
    w->selectRow(4);
    EXPECT_EQ(w->statusField(2), u"Deleted"_qs);
    EXPECT_EQ(w->statusField(3), u"Rec № 5 of 10"_qs);
    tq::test::screenshot(w.get(), "dbf_browse");

    // Hidden deleted records: the numbers keep their gaps.
    w->deletedBox()->setCurrentIndex(0);
    ASSERT_EQ(w->load(), 0);
    ASSERT_EQ(m->rowCount(), 7);
    std::vector<int> recs;
    for (const tq::DbfRow& r : w->file().rows())
        recs.push_back(r.RecN);
    EXPECT_EQ(recs, (std::vector<int>{1, 3, 4, 6, 7, 8, 10}));

    // A heading click sorts by its column; the current record stays current.
    w->selectRow(2); // record 4, ID "007"
    w->dataList()->horizontalHeader()->sectionClicked(cId - 1);
    EXPECT_EQ(dbfWindowCell(*w, 0, cId), u"001"_qs);
    ASSERT_GE(w->currentRow(), 0);
    EXPECT_EQ(w->file().rows()[std::size_t(w->currentRow())].RecN, 4);
    EXPECT_EQ(w->dataList()->currentIndex().row(), w->currentRow());
    // "Original order" from the list's own right-click menu.
    QStringList items;
    // The menu holds up the emit below until it is closed, so the timer has to be running before
    // that. It looks every 20 ms for an open popup, and stops itself before pressing a key so that
    // it acts once. It is freed with deleteLater because it is still inside its own signal.
    auto* t = new QTimer;
    t->setInterval(20);
    QObject::connect(t, &QTimer::timeout, [&items, t] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        t->stop();
        t->deleteLater();
        // Separators are left out and disabled items marked. Restore is off because the current
        // record 4 is not deleted.
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                items << a->text() + (a->isEnabled() ? QString() : u" (off)"_qs);
        menu->setActiveAction(menu->actions().last());
        QTest::keyClick(menu, Qt::Key_Return);
    });
    t->start();
    emit w->dataList()->customContextMenuRequested(QPoint(5, 5));
    EXPECT_EQ(items, (QStringList{u"Change Enter"_qs, u"Delete Del"_qs, u"Restore CtrlDel (off)"_qs,
                                  u"Original order"_qs}));
    // Back in file order, row 0 is record 1 with ID 010, and record 4 is current at row 2 again.
    EXPECT_EQ(dbfWindowCell(*w, 0, cId), u"010"_qs);
    EXPECT_EQ(w->currentRow(), 2);

    // Structure only: columns and no rows.
    w->structureOnlyBox()->setChecked(true);
    ASSERT_EQ(w->load(), 0);
    EXPECT_EQ(m->rowCount(), 0);
    EXPECT_EQ(m->columnCount(), 9);
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();
}

TEST_F(DbfWindow, DeleteAndRestoreKeysWriteTheFile) {
    auto w = open();
    w->deletedBox()->setCurrentIndex(0); // "1 No Deleted"
    ASSERT_EQ(w->load(), 0);
    w->selectRow(0);
    w->dataList()->setFocus();
    // In this text a bar parts the items, a tilde marks a disabled one and a minus stands for the
    // separator.
    EXPECT_EQ(w->rowMenu(), "Change Enter|Delete Del|~Restore CtrlDel|-|Original order");
    QTest::keyClick(w->dataList(), Qt::Key_Delete);
    EXPECT_EQ(w->dataList()->model()->rowCount(), 6) << "a deleted row leaves the hidden list";
    EXPECT_EQ(pythonRecord(table, 1).substr(0, 5), "*|010");
    // Record 1 has left the list and record 2 was hidden already, so the current row passes to
    // record 3.
    EXPECT_EQ(w->file().rows()[std::size_t(w->currentRow())].RecN, 3);

    // Shown deleted rows: Ctrl+Delete restores, Delete marks again, both in the file.
    w->deletedBox()->setCurrentIndex(1);
    ASSERT_EQ(w->load(), 0);
    w->selectRow(1); // record 2, deleted
    EXPECT_EQ(w->rowMenu(), "Change Enter|~Delete Del|Restore CtrlDel|-|Original order");
    // The plain Delete has to do nothing on a record already marked; the Ctrl+Delete after it then
    // clears the mark, and the file must show a blank flag.
    QTest::keyClick(w->dataList(), Qt::Key_Delete); // not for a deleted record
    QTest::keyClick(w->dataList(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(pythonRecord(table, 2).substr(0, 1), " ");
    EXPECT_EQ(dbfWindowCell(*w, 1, cDel), u" "_qs);
    EXPECT_EQ(w->statusField(2), QString());
    // Menu items are numbered from 1, so 2 is Delete. With deleted records shown the row stays in
    // the list, which keeps its ten rows.
    w->rowMenuChosen(2); // "Delete Del"
    EXPECT_EQ(pythonRecord(table, 2).substr(0, 1), "*");
    EXPECT_EQ(w->dataList()->model()->rowCount(), 10);
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();
}

TEST_F(DbfWindow, EditorSavesTheRecordAndPythonReadsIt) {
    // Read before the window opens, because TS and CNT are later compared with these stored
    // values.
    std::string before = pythonRecord(table, 4);
    auto w = open();
    ASSERT_EQ(w->load(), 0);
    w->selectRow(3);
    bool seen = false;
    // Set up before the key press, since the editor opens and closes while that press is being
    // handled. The flag shows that the editor really came: without it, checks that never ran would
    // pass unnoticed.
    tq::test::whenOpen<DbfEditWindow>([&](DbfEditWindow* e) {
        seen = true;
        EXPECT_EQ(e->windowTitle(), u"Update Rec № 4"_qs);
        EXPECT_TRUE(e->yesButton()->isVisible());
        auto* del = qobject_cast<QComboBox*>(e->control(cDel));
        auto* ok = qobject_cast<QComboBox*>(e->control(cOk));
        ASSERT_TRUE(del && ok);
        EXPECT_EQ(ok->currentText(), u"T"_qs);
        // An ASSERT inside this lambda leaves the lambda only; the steps after the call still run.
        auto edit = [&](int column, const QString& text) {
            auto* le = qobject_cast<QLineEdit*>(e->control(column));
            ASSERT_TRUE(le) << column;
            le->setText(text);
        };
        EXPECT_EQ(qobject_cast<QLineEdit*>(e->control(cName))->text(), u"Имя 3"_qs);
        edit(cName, u"Новое имя"_qs);
        edit(cSum, u"12.5"_qs);
        edit(cDat, u"2020.03.15"_qs);
        ok->setCurrentText(u"F"_qs);
        tq::test::screenshot(e, "dbf_edit");
        e->yesButton()->click();
    });
    QTest::keyClick(w->dataList(), Qt::Key_Return);
    ASSERT_TRUE(seen);
    std::vector<std::string> was = split(before), now = split(pythonRecord(table, 4));
    ASSERT_EQ(now.size(), 8u);
    // Fields are stored at full width: the name padded on the right to 10, the number set to the
    // right in 8 with the decimals as typed, and the date without its dots.
    EXPECT_EQ(now, (std::vector<std::string>{" ", "007", "Новое имя ", "    12.5", "20200315", "F",
                                             was[6], was[7]}))
        << "the date-time's stored bytes and the whole number stay exactly as they were";
    EXPECT_EQ(dbfWindowCell(*w, 3, cName).trimmed(), u"Новое имя"_qs);

    // Cancel writes nothing.
    std::string file = tq::test::readFile(table);
    tq::test::whenOpen<DbfEditWindow>([&](DbfEditWindow* e) {
        qobject_cast<QLineEdit*>(e->control(cId))->setText(u"999"_qs);
        e->reject();
    });
    w->editCurrent();
    EXPECT_EQ(tq::test::readFile(table), file);
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();
}

TEST_F(DbfWindow, ReadOnlyBrowserOnlyShows) {
    std::string file = tq::test::readFile(table);
    auto w = open(tq::cDBF::kBrowseReadOnly);
    ASSERT_TRUE(w->file().loaded()) << "flag 1 loads at once";
    EXPECT_EQ(w->accessBox()->currentText(), u"1 Read"_qs);
    w->selectRow(0);
    EXPECT_EQ(w->rowMenu(), "View Enter|~Delete Del|~Restore CtrlDel|-|Original order");
    // Each key is tried on a record where it would act in a writable browser: Delete on the live
    // record 1, Ctrl+Delete on the deleted record 2.
    QTest::keyClick(w->dataList(), Qt::Key_Delete);
    w->selectRow(1);
    QTest::keyClick(w->dataList(), Qt::Key_Delete, Qt::ControlModifier);
    bool seen = false;
    tq::test::whenOpen<DbfEditWindow>([&](DbfEditWindow* e) {
        seen = true;
        EXPECT_FALSE(e->yesButton()->isVisible());
        EXPECT_FALSE(e->yesButton()->isEnabled());
        EXPECT_TRUE(qobject_cast<QLineEdit*>(e->control(cName))->isReadOnly());
        EXPECT_FALSE(e->control(cDel)->isEnabled());
        // Called directly, so the refusal must come from save itself and not just from the hidden
        // button.
        EXPECT_FALSE(e->save());
        e->reject();
    });
    w->editCurrent();
    EXPECT_TRUE(seen);
    // The window is destroyed before the file is read, so a write made while closing would be
    // found too.
    w.reset();
    EXPECT_EQ(tq::test::readFile(table), file);
}

TEST_F(DbfWindow, WideTableEditorHasFifteenColumnsPerTab) {
    // Replaces the table from SetUp and has to come before open, which with the read-only flag
    // loads at once.
    writeTable(table, 20); // 1 + 8 + 20 = 29 structure columns
    auto w = open(tq::cDBF::kBrowseReadOnly);
    ASSERT_EQ(w->file().structure().records(), 29u);
    w->selectRow(0);
    DbfEditWindow e(w->file(), 0);
    auto* tabs = e.findChild<QTabWidget*>();
    ASSERT_TRUE(tabs);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), u"Tab 1"_qs);
    EXPECT_EQ(tabs->tabText(1), u"Tab 2"_qs);
    // Columns 1 to 15 belong to the first tab and 16 to 29 to the second, so these two stand on
    // either side of the border. The page is two parents above the control.
    EXPECT_EQ(e.control(15)->parentWidget()->parentWidget(), tabs->widget(0));
    EXPECT_EQ(e.control(16)->parentWidget()->parentWidget(), tabs->widget(1));
    // Column 29 is the last extra one: nine for the basic table plus twenty. In record 1, where i
    // is 0, its text is x0_19.
    EXPECT_EQ(e.controlText(29), u"x0_19"_qs);
}

TEST_F(DbfWindow, StructureMenuWritesTheDevelopersTexts) {
    tq::test::StartFolder start(dir.str());
    // The two texts are expected in this folder below the start folder, so it is made before the
    // menu is used.
    fs::create_directories(dir / "drives" / "c");
    auto w = open(tq::cDBF::kBrowseReadOnly);
    ui.on("Файл сохранен", "||Подробности: Saved to ", tq::BtnOk);
    // Item 1 writes the SELECT text and item 2 the field declarations. One box is expected for
    // each, two in all.
    w->structureMenuChosen(1);
    w->structureMenuChosen(2);
    std::string sql = tq::test::readFile(dir / "drives" / "c" / "zn_DBF2SQL.txt");
    EXPECT_EQ(sql.substr(0, 9), "Select \r\n");
    EXPECT_NE(sql.find("  From " + table.string()), std::string::npos) << sql;
    EXPECT_NE(tq::test::readFile(dir / "drives" / "c" / "zn_DBF2CLW.txt")
                  .find("TQ_FIELD(NAME).name(\"NAME\")"),
              std::string::npos);
    EXPECT_EQ(ui.boxes().size(), 2u);
}

TEST_F(DbfWindow, BrowseThroughTheObjectCopiesTheLoadedNameBack) {
    tq::setupFormatsWindows();
    tq::cDBF dbf;
    // Read-only with a name: loaded at once; the window closes and the name stays.
    tq::cstring<256> name;
    name = table.string();
    bool seen = false;
    // mBrowseDBF returns after the window has closed, so the handler that checks and closes it
    // must be in place before the call.
    tq::test::whenOpen<DbfBrowseWindow>([&](DbfBrowseWindow* w) {
        seen = true;
        EXPECT_EQ(w->dataList()->model()->rowCount(), 10);
        w->reject();
    });
    EXPECT_EQ(dbf.mBrowseDBF(name, tq::cDBF::kBrowseReadOnly), 0);
    EXPECT_TRUE(seen);
    EXPECT_EQ(name.view(), table.string());

    // No name yet: the operator picks one, loads it, and the caller gets it.
    name = "Выберите файл";
    // The answer the scripted interface gives when the file dialog asks. The text in name is no
    // file name, so the window has to start with an empty entry and nothing loaded.
    ui.fileAnswers = {{table.string()}};
    seen = false;
    tq::test::whenOpen<DbfBrowseWindow>([&](DbfBrowseWindow* w) {
        seen = true;
        EXPECT_FALSE(w->file().loaded());
        EXPECT_TRUE(w->nameEntry()->text().isEmpty());
        auto* pick = w->findChild<QPushButton*>(QString(), Qt::FindChildrenRecursively);
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->text() == u"..."_qs)
                pick = b;
        pick->click();
        EXPECT_EQ(w->nameEntry()->text(), qs(table.string()));
        EXPECT_EQ(w->focusWidget(), w->loadButton()) << "a choice leads on to loading";
        w->loadButton()->click();
        EXPECT_EQ(w->dataList()->model()->rowCount(), 10);
        w->reject();
    });
    EXPECT_EQ(dbf.mBrowseDBF(name, 0), 0);
    EXPECT_TRUE(seen);
    // The window was closed with reject, and the name still comes back: what counts is that a
    // table was loaded, not how the window ended.
    EXPECT_EQ(name.view(), table.string());
}

TEST_F(DbfWindow, AFileThatIsNotThereLoadsNothing) {
    ui.on("Ошибка открытия файла DBF", "||Подробности: Couldn't open: ", tq::BtnOk, 1);
    // Flags 0 leave the loading to the caller, so the one expected box belongs to the load call
    // and not to the constructor.
    auto w = std::make_unique<DbfBrowseWindow>((dir / "none.dbf").string(), 0);
    EXPECT_EQ(w->load(), -1);
    EXPECT_EQ(w->dataList()->model()->rowCount(), 0);
    // The loaded name stays empty after a failed load, so it does not repeat the name that was
    // asked for.
    EXPECT_TRUE(w->loadedName().empty());
    EXPECT_EQ(ui.boxes().size(), 1u);
}

} // namespace
