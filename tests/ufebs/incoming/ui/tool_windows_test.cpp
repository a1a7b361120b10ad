// The pick windows, the tool windows and the PacketEID print, opened offscreen on the sample
// day and driven; the print rendered to PDF and read back with pdftotext.
#include "platform/clock.h"
#include "platform/ui/list_view.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/report_preview.h"
#include "platform/ui/report_render.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/abs_load.h"
#include "ufebs/incoming/day_base.h"
#include "ufebs/incoming/day_counts.h"
#include "ufebs/incoming/day_files.h"
#include "ufebs/incoming/ed_of_day_pick.h"
#include "ufebs/incoming/epd_pick.h"
#include "ufebs/incoming/incoming.h"
#include "ufebs/incoming/packet_eid_print.h"
#include "ufebs/incoming/pepd_pick.h"
#include "ufebs/incoming/tool_windows.h"
#include "ufebs/incoming/ui/abs_load_window.h"
#include "ufebs/incoming/ui/code_list_window.h"
#include "ufebs/incoming/ui/day_counts_window.h"
#include "ufebs/incoming/ui/day_files_window.h"
#include "ufebs/incoming/ui/ed_of_day_pick_window.h"
#include "ufebs/incoming/ui/epd_pick_window.h"
#include "ufebs/incoming/ui/loaded_sample_day.h"
#include "ufebs/incoming/ui/pepd_pick_window.h"
#include "ufebs/incoming/ui/type_tabs_qt.h"
#include "ufebs/incoming/ui/ufebs_incoming_windows.h"
#include "ufebs/incoming/ui/ufebs_print_setup_window.h"
#include "ufebs/incoming/workplace_services.h"
#include "ufebs/payments/ed1xx.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace tq {
namespace {

// Runs the pick windows, the tool windows and the packet print on one loaded sample day and
// compares what a window shows with the day's queues and with what the opening call returns. The
// calls block while their window is up, so a test first queues a callback, then makes the call;
// the callback runs in the window's event loop, fills locals and closes the window, and the checks
// follow. Callbacks must be queued directly before the call they serve. The tab and PDF tests open
// no blocking window and check their results directly.
const char* kCbr = "4583001999";

int32_t toolWindowsDay() {
    return test::sampleDayDate();
}

using ToolWindowsSampleDay = test::LoadedSampleDay;

// Looks once, with no retry: a zero-delay shot fires when the event loop next runs, which is after
// the blocking call has shown its window. If an event loop runs in between, the look comes too
// early and the test fails.
template <class W> void toolWhenOpen(std::function<void(W*)> act) {
    QTimer::singleShot(0, [act] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<W*>(w); v && v->isVisible()) {
                act(v);
                return;
            }
        ADD_FAILURE() << "the window did not open";
    });
}

// Finds a button by its exact caption; a missing one records a failure and yields null.
QPushButton* buttonOf(QWidget* w, const char* text) {
    for (auto* b : w->findChildren<QPushButton*>())
        if (b->text() == qs(text))
            return b;
    ADD_FAILURE() << "no button " << text;
    return nullptr;
}

TEST(PickWindows, SearchSortAndPickAPayment) {
    ToolWindowsSampleDay s;
    gEDRef ref;
    ref.EDDATE = toolWindowsDay();
    std::string key;
    int rows = 0;
    bool pickShown = false;
    toolWhenOpen<EpdPickWindow>([&](EpdPickWindow* w) {
        pickShown = w->pickButton()->isVisible();
        // With true as second argument the boxes are those of the sort order: ticking EDNo and
        // then the sum gives the key EDNo,DocSum.
        w->check("EDNo", true)->setChecked(true);
        w->check("Сумма док", true)->setChecked(true);
        buttonOf(w, "Поиск")->click();
        key = fromQs(w->sortKey()->text());
        rows = w->rows()->rowCount();
        w->grab().save(QString::fromStdString((s.dir / "epd_pick.png").string()));
        // Table rows count from 0, so this is the second of the five rows; sorted by EDNo it is
        // the payment with number 2, which ref must hold afterwards.
        w->rows()->setCurrentCell(1, 0);
        buttonOf(w, "Выбрать")->click();
    });
    EXPECT_EQ(EpdPick::mPickEPD(s.u, s.u.PQED1__.get(), ref, 1), 1);
    EXPECT_TRUE(pickShown);
    EXPECT_EQ(key, "EDNo,DocSum");
    EXPECT_EQ(rows, 5);
    EXPECT_EQ(ref.EDNO, 2);
    EXPECT_EQ(ref.EDAUTHOR.str(), kCbr);

    // Search only: no "Выбрать", the menu's pick does nothing, the result is 0.
    bool hidden = false;
    toolWhenOpen<EpdPickWindow>([&](EpdPickWindow* w) {
        hidden = !w->pickButton()->isVisible();
        buttonOf(w, "Поиск")->click();
        w->menuItem(1, 0);
        EXPECT_TRUE(w->isVisible());
        w->menuItem(3, 0); // "Установить фильтр по" the first row's sender
        EXPECT_EQ(fromQs(w->senderEdit()->text()), kCbr);
        // The menu's filter has to do both: fill in the sender and tick the box that puts the
        // filter to use.
        EXPECT_TRUE(w->check("Отправитель:")->isChecked());
        buttonOf(w, "Выход")->click();
    });
    EXPECT_EQ(EpdPick::mSearchEPD(s.u, s.u.PQED1__.get()), 0);
    EXPECT_TRUE(hidden);
}

TEST(PickWindows, AnotherDayReadsNotLoadedWithoutAWorkplace) {
    ToolWindowsSampleDay s;
    gEDRef ref;
    std::string status;
    // Starts at -1 so that the 0 expected below can come from the table alone, not from a callback
    // that never ran.
    int rows = -1;
    toolWhenOpen<EpdPickWindow>([&](EpdPickWindow* w) {
        w->dateEdit()->setText(qs("06.03.2026"));
        // setText does not emit editingFinished, the signal a user's leaving the field would give,
        // so the test emits it to make the window take the new date.
        emit w->dateEdit()->editingFinished();
        status = fromQs(w->status()->text());
        buttonOf(w, "Поиск")->click();
        rows = w->rows()->rowCount();
        buttonOf(w, "Выход")->click();
    });
    EXPECT_EQ(EpdPick::mPickEPD(s.u, s.u.PQED1__.get(), ref, 2), 0);
    EXPECT_EQ(status, "НЕ загружен");
    EXPECT_EQ(rows, 0);
}

TEST(PickWindows, EdOfDayAndPaymentPackets) {
    ToolWindowsSampleDay s;
    gEDRef ref;
    int rows = 0;
    toolWhenOpen<EdOfDayPickWindow>([&](EdOfDayPickWindow* w) {
        rows = w->rows()->rowCount();
        w->pickRow(0);
    });
    EXPECT_EQ(EdOfDayPick::mSelectEDOfDay(s.u, ref, 0, "ED20"), 1);
    EXPECT_GT(rows, 3);
    EXPECT_NE(ref.EDNO, 0);

    gEDRef packet;
    int hiddenColumns = 0, packetRows = 0;
    std::string heads;
    toolWhenOpen<PepdPickWindow>([&](PepdPickWindow* w) {
        packetRows = w->rows()->rowCount();
        for (int c = 0; c < w->rows()->columnCount(); ++c) {
            hiddenColumns += w->rows()->isColumnHidden(c);
            // An empty caption leaves a doubled slash in the string, as after SigValue; hidden
            // columns are included too.
            heads += fromQs(w->rows()->horizontalHeaderItem(c)->text()) + "/";
        }
        w->pickRow(0);
    });
    EXPECT_EQ(PepdPick::mSelectPEPD(s.u, packet, 0), 1);
    EXPECT_EQ(packetRows, static_cast<int>(s.u.PQPEPD->records()));
    EXPECT_EQ(hiddenColumns, 1);
    // The reference, system code, answer and file columns stand under their groups.
    EXPECT_EQ(heads, "ED_Type/EDNo/EDDate/EDAuthor/CreatTime/EDReceiver/EDQuantity/Sum/SigValue//"
                     "InitialPacketED\nEDNo/InitialPacketED\nEDDate/InitialPacketED\nEDAuthor/"
                     "SystemCode\nCode/SystemCode\nОписание/XMLNS/Ответ МЦИ\nCtrlCode/"
                     "Ответ МЦИ\nCtrlTime/Ответ МЦИ\nAnnotation/Ответ МЦИ\nErrorDiagnostic/"
                     "Файл\nID/Файл\nPos1/Файл\nPos2/Файл\nИмя/");
    EXPECT_EQ(packet.EDNO, s.u.PQPEPD->items()[0].EDNO);
    // Own only: the sample's packets all come from the Bank of Russia, so none is listed, and
    // the compact column set hides eight columns.
    whenOpen<PepdPickWindow>([&](PepdPickWindow* w) {
        packetRows = w->rows()->rowCount();
        hiddenColumns = 0;
        for (int c = 0; c < w->rows()->columnCount(); ++c)
            hiddenColumns += w->rows()->isColumnHidden(c);
        buttonOf(w, "Выход")->click();
    });
    EXPECT_EQ(PepdPick::mSelectPEPD(s.u, packet, 1), 0);
    EXPECT_EQ(packetRows, 0);
    EXPECT_EQ(hiddenColumns, 8);
}

TEST(ToolWindows, CodeListsCountsDayFilesAndTheLoadWindow) {
    ToolWindowsSampleDay s;
    // Emptied first so that row 2 of the list is surely the second code added here.
    s.u.PQLISTCODE->free();
    for (auto [type, code, desc, full] :
         {std::tuple{"Error", "0101", "Короткий", "Полный текст ошибки"},
          std::tuple{"Error", "0102", "Второй", "Второй полный"}}) {
        tqListCode c;
        c.SZTYPE = type;
        c.SZCODE = code;
        c.SZDESC = desc;
        c.SZFULLDESC = full;
        s.u.PQLISTCODE->add(c);
    }
    std::string full;
    toolWhenOpen<CodeListWindow>([&](CodeListWindow* w) {
        // The list counts rows from 1, so 2 is the code 0102. The full text follows the selection
        // at once and can be read on the next line.
        w->list()->select(2);
        full = fromQs(w->full()->toPlainText());
        buttonOf(w, "Выход")->click();
    });
    WorkplaceServices::mViewListCodes(s.u);
    EXPECT_EQ(full, "Второй полный");

    int counts = 0;
    toolWhenOpen<DayCountsWindow>([&](DayCountsWindow* w) {
        counts = w->rows()->rowCount();
        buttonOf(w, "Выход")->click();
    });
    EXPECT_EQ(DayCounts::mViewDayCounts(s.u), 0);
    EXPECT_EQ(counts, static_cast<int>(s.u.PQLISTED->records()));
    // Guards the equality above, which an empty day would also meet with 0 and 0.
    EXPECT_GT(counts, 5);

    std::size_t files = 0, tags = 0, all = 0;
    std::string mask;
    // The window works on this object, so the callback can read files and tags from it while the
    // window is open.
    DayFiles d(s.u);
    toolWhenOpen<DayFilesWindow>([&](DayFilesWindow* w) {
        w->dateEdit()->setText(qs("05.03.2026"));
        w->reload();
        files = d.files.records();
        mask = fromQs(w->fileMasks()->text());
        w->parseRow(1);
        // Taken before the XML press, which fills the same tags again for the whole list.
        tags = d.tags.records();
        buttonOf(w, "XML")->click();
        // The XML button starts work that goes on after the click returns; without this wait the
        // count below could be read too early.
        w->waitWork();
        all = d.tags.records();
        w->grab().save(QString::fromStdString((s.dir / "day_files.png").string()));
        buttonOf(w, "Выход")->click();
    });
    d.refresh();
    ToolWindows::bound()->viewDayFiles(d);
    EXPECT_EQ(files, 17u);
    EXPECT_EQ(mask, "*.xml");
    EXPECT_GT(tags, 3u);
    // Every file under one root: more entries than the one file gave.
    EXPECT_GT(all, tags * 5);

    // /bin/true ignores its arguments and succeeds, so the command line can be started for real
    // without effect.
    s.u.SZRUNLOADINABSXML = "/bin/true";
    std::string line, title;
    toolWhenOpen<AbsLoadWindow>([&](AbsLoadWindow* w) {
        title = fromQs(w->windowTitle());
        w->sessionEdit()->setText(qs("1"));
        w->dateEdit()->setText(qs("05.03.2019"));
        // take puts the fields into the command line: session 1 becomes 01, and 05.03.2019 becomes
        // 05 03 19, day, month and two-digit year.
        w->take();
        line = fromQs(w->command()->text());
        buttonOf(w, "Запуск")->click();
        EXPECT_TRUE(w->isVisible());
        buttonOf(w, "Выход")->click();
    });
    EXPECT_EQ(AbsLoad::mRunLoadInABS(s.u, 0, 0), 0);
    EXPECT_EQ(line, "/bin/true 01 05 03 19");
    EXPECT_EQ(title, "Запуск импорта XML в АБС");
}

TEST(ToolWindows, TypeTabsOfAWindow) {
    ToolWindowsSampleDay s;
    for (const char* t : {"ED206", "ED318", "ED101"}) {
        tqEDType e;
        e.SZTYPE = t;
        s.u.PQEDTYPE->add(e);
    }
    QWidget w;
    auto* tabs = new QTabWidget(&w);
    QLabel* counts[3];
    const char* labels[] = {"ED206 Подтверждения", "ED318 Выписки", "ED101 Платежи"};
    for (int i = 0; i < 3; ++i) {
        auto* page = new QWidget;
        // The count label is created before the caption label, because the count is written to the
        // control that precedes the caption. The question mark shows whether anything was written.
        counts[i] = new QLabel(qs("?"), page);
        new QLabel(qs(labels[i]), page);
        tabs->addTab(page, qs(labels[i]));
    }
    EXPECT_EQ(TypeTabsQt::apply(s.u, &w), 0);
    // The day holds ED206 (shown, with its count on the control before its label) and no
    // ED318 (hidden).
    EXPECT_TRUE(tabs->isTabVisible(0));
    EXPECT_NE(fromQs(counts[0]->text()), "?");
    EXPECT_FALSE(tabs->isTabVisible(1));
    EXPECT_EQ(fromQs(counts[1]->text()), "?");
}

TEST(ToolWindows, PacketEidPrintReadBackFromPdf) {
    if (!test::haveProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext is not installed";
    ToolWindowsSampleDay s;
    const gPacket* eid = nullptr;
    // There is no break, so the last PacketEID of the day is taken; the pointer stays good because
    // the test does not change the queue afterwards.
    for (const gPacket& p : *s.u.PQPEPD)
        if (p.ED_TYPE.view() == "PacketEID")
            eid = &p;
    ASSERT_NE(eid, nullptr);
    // A copy, so the extra payment added below does not get into the day's own queue.
    std::vector<tqED1__> items = s.u.PQED11_->items();
    tqED1__ stranger = items.front();
    stranger.GFILEPOS.ID = 999; // another file: neither printed nor counted
    // Sums are held in hundredths: this one would print as 1234567.89, the text that must be
    // absent from the page.
    stranger.SUM.v = 123456789;
    items.push_back(stranger);
    const report::Report r = PacketEidPrint::build(s.u, *eid, items);
    const std::string pdf = (s.dir / "eid.pdf").string();
    ASSERT_TRUE(kit::savePdf(r, pdf));
    // -layout keeps the columns of a line together, and the final dash sends the text to standard
    // output.
    const auto t = test::run({"pdftotext", "-layout", pdf, "-"});
    ASSERT_EQ(t.exitCode, 0) << t.err;
    const std::string text = t.out;
    EXPECT_NE(text.find(test::utf8(u8"Пакет PacketEID")), std::string::npos) << text;
    EXPECT_NE(text.find(test::utf8(u8"Количество: 2")), std::string::npos) << text;
    // With the other file's payment let in, the count would be 3 and the total 1234967.89.
    EXPECT_NE(text.find(test::utf8(u8"Итого: 400.00")), std::string::npos) << text;
    EXPECT_NE(text.find("ED113"), std::string::npos);
    EXPECT_NE(text.find("ED114"), std::string::npos);
    EXPECT_EQ(text.find("1234567.89"), std::string::npos);
    EXPECT_NE(text.find(test::utf8(u8"Файл получен:")), std::string::npos) << text;
    EXPECT_NE(text.find("PEID_05_000000300.xml"), std::string::npos);
}

TEST(ToolWindows, PacketWindowPrintsThroughTheSetupAndThePreview) {
    ToolWindowsSampleDay s;
    gPacket eid;
    for (const gPacket& p : *s.u.PQPEPD)
        if (p.ED_TYPE.view() == "PacketEID")
            eid = p;
    const std::vector<tqED1__> items = s.u.PQED11_->items();
    // Cancelled in the setup: nothing follows.
    bool setupShown = false;
    toolWhenOpen<UfebsPrintSetupWindow>([&](UfebsPrintSetupWindow* w) {
        for (QLabel* l : w->findChildren<QLabel*>())
            setupShown = setupShown || fromQs(l->text()) == "Пакет PacketEID";
        buttonOf(w, "Выход")->click();
    });
    EXPECT_EQ(PacketEidPrint::mPrintPacketEID(s.u, eid, items), 0);
    EXPECT_TRUE(setupShown);
    // With the preview: the pages are shown, and closing without printing prints nothing.
    int pages = 0;
    toolWhenOpen<UfebsPrintSetupWindow>([&](UfebsPrintSetupWindow* w) {
        // findChild without a name gives the first check box found, so this relies on the preview
        // choice being that one.
        w->findChild<QCheckBox*>()->setChecked(true);
        // Queued before the press, because the setup's callback is the last test code to run
        // before the preview opens.
        toolWhenOpen<kit::ReportPreviewWindow>([&](kit::ReportPreviewWindow* p) {
            pages = p->total();
            p->closeWith(2);
        });
        buttonOf(w, "Печать")->click();
    });
    EXPECT_EQ(PacketEidPrint::mPrintPacketEID(s.u, eid, items), 0);
    EXPECT_EQ(pages, 1);
}

} // namespace
} // namespace tq
