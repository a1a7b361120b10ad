// The packet, error and envelope windows opened offscreen on the sample day and driven.
#include "common/tqxml.h"
#include "platform/clock.h"
#include "platform/ui/qt_text.h"
#include "platform/worker_pool.h"
#include "shell/program.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "platform/picture.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/answers.h"
#include "ufebs/incoming/day_base.h"
#include "ufebs/incoming/ed102.h"
#include "ufebs/incoming/envelope.h"
#include "ufebs/incoming/packet_views.h"
#include "ufebs/incoming/ui/check_errors_window.h"
#include "ufebs/incoming/ui/ed102_window.h"
#include "ufebs/incoming/ui/ed999_window.h"
#include "ufebs/incoming/ui/envelope_window.h"
#include "ufebs/incoming/ui/loaded_sample_day.h"
#include "ufebs/incoming/ui/packet_window.h"
#include "ufebs/incoming/ui/ufebs_incoming_windows.h"
#include "ufebs/payments/ed1xx.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>

namespace tq {
namespace {

int32_t day() {
    return test::sampleDayDate();
}

using SampleDay = test::LoadedSampleDay;

// Runs `act` on the first visible window of type W once it is up (after the event loop runs).
template <class W> void whenOpen(std::function<void(W*)> act) {
    // The zero timer fires only from a running event loop, so whenOpen is called before the call
    // that opens the window. That call's own loop then runs `act` while the call is still on the
    // stack, so locals captured by reference are alive. The timer fires once: if no visible W
    // exists at that moment, `act` is never called and nothing is reported here.
    QTimer::singleShot(0, [act] {
        // The active window is preferred, which matters when several windows of type W are visible
        // at once.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<W*>(w); v && v->isVisible() && v->isActiveWindow()) {
                act(v);
                return;
            }
        // With no active match, the first visible window of the type is taken instead.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<W*>(w); v && v->isVisible()) {
                act(v);
                return;
            }
    });
}

// Matches the whole caption and clicks the first such button. click() runs the connected slots
// before it returns, so a box raised by the button is already answered when the next statement
// runs. A missing caption is a non-fatal failure, and the caller carries on.
void press(QWidget* w, const char* text) {
    for (auto* b : w->findChildren<QPushButton*>())
        if (b->text() == qs(text)) {
            b->click();
            return;
        }
    ADD_FAILURE() << "no button " << text;
}

// The labels of a packet window's header, in their order.
std::vector<std::string> headerLabels(PacketWindow* w) {
    // Column 0 of each header row must hold an item, because item() returns null for an unset
    // cell.
    std::vector<std::string> v;
    for (int r = 0; r < w->header()->rowCount(); ++r)
        v.push_back(fromQs(w->header()->item(r, 0)->text()));
    return v;
}

TEST(IncomingWindows, PaymentPacketByReferenceShowsItsPayments) {
    SampleDay s;
    // -1 cannot come from rowCount(), so a callback that never ran fails the comparison with 4
    // instead of passing by chance.
    int rows = -1;
    std::string title;
    std::vector<std::string> labels;
    whenOpen<PacketWindow>([&](PacketWindow* w) {
        rows = w->rows()->rowCount();
        title = fromQs(w->windowTitle());
        labels = headerLabels(w);
        w->grab().save(QString::fromStdString((s.dir / "pepd.png").string()));
        // Closing the window ends the viewing call below, so everything wanted from the window is
        // copied out before this press.
        press(w, "Выход");
    });
    // The callback queued above runs inside this call, and the captured values are ready once it
    // returns.
    PacketViews::viewByRef(s.u, "PacketEPD", "4583001999", day(), 100);
    EXPECT_EQ(rows, 4);
    EXPECT_EQ(title, "Просмотр EPD");
    EXPECT_EQ(labels,
              (std::vector<std::string>{
                  "Файл:", "XMLNS:", "№ пакета:", "Дата:", "Отправитель:", "Получатель:",
                  "Количество:", "Общая сумма:", "Признак системы обработки:", "SessionID", "КА"}));
    // Another kind under that reference: the message, no window.
    test::ScriptedUi ui;
    // The scripted answers are set up only after the first view, so the count of 1 below covers
    // this refusal alone.
    ui.on("Пакет не показан", "не пакет PacketESID", BtnOk);
    PacketViews::viewByRef(s.u, "PacketESID", "4583001999", day(), 100);
    EXPECT_EQ(ui.boxes().size(), 1u);
}

// A packet opened by its reference lists only the messages of its own file, in the order of
// their keys, with the file each came in; the payment packet shows the payments' documents.
TEST(IncomingWindows, PacketsByReferenceListOnlyTheirOwnMessagesInKeyOrder) {
    SampleDay s;
    struct Case {
        const char* kind;
        int32_t no;
    } cases[] = {{"PacketESID", 600}, {"PacketEID", 300}, {"PacketEPD", 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const gPacket* head = nullptr;
        // The scan has no break, so the last packet with this number and type wins. `head` points
        // into the queue itself and relies on the queue staying unchanged for the rest of the
        // pass.
        for (const gPacket& p : *s.u.PQPEPD)
            if (p.EDNO == c.no && p.ED_TYPE.view() == c.kind)
                head = &p;
        ASSERT_NE(head, nullptr);
        // What the packet's file holds.
        std::vector<std::string> own;
        // A std::string makes the later comparisons with literals compare text; comparing the
        // const char* would compare addresses.
        const std::string kind = c.kind;
        // The packet's messages show their dates as dd.mm.yy; the payment packet's check list
        // keeps the message's own form.
        auto key = [&kind](std::string_view a, int32_t d, int32_t n) {
            // The number is padded to nine digits so that text order equals numeric order: 80
            // becomes 000000080 and sorts before 000000300, while unpadded "80" would sort after
            // "300".
            char b[64];
            std::snprintf(b, sizeof b, "%s|%s|%09d", std::string(a).c_str(),
                          (kind == "PacketEPD" ? edDateText(d) : dateText(d, "@d05.")).c_str(), n);
            return std::string(b);
        };
        // Builds the same author|date|number form from the cells' text. The date is taken as
        // displayed, which is why `key` has to format its own date the way each window does.
        auto shownKey = [](const std::string& a, const std::string& d, int32_t n) {
            char b[64];
            std::snprintf(b, sizeof b, "%s|%s|%09d", a.c_str(), d.c_str(), n);
            return std::string(b);
        };
        // The kind decides which queues supply the expected messages: PacketEPD reads PQED1__,
        // PacketESID reads PQED2, and PacketEID reads both PQED11_ and PQED2. The file ID then
        // drops messages that came from other files of the day.
        if (kind != "PacketESID")
            for (const tqED1__& e : kind == "PacketEPD" ? *s.u.PQED1__ : *s.u.PQED11_)
                if (e.GFILEPOS.ID == head->GFILEPOS.ID)
                    own.push_back(key(e.EDAUTHOR.view(), e.EDDATE, e.EDNO));
        if (kind != "PacketEPD")
            for (const tqED2& e : *s.u.PQED2)
                if (e.GFILEPOS.ID == head->GFILEPOS.ID)
                    own.push_back(key(e.EDAUTHOR.view(), e.EDDATE, e.EDNO));
        // Without this, an empty expectation would match an empty window and the comparison would
        // prove nothing.
        ASSERT_FALSE(own.empty());
        std::vector<std::string> shown, heads;
        whenOpen<PacketWindow>([&](PacketWindow* w) {
            QTableWidget* t = w->rows();
            // The headings are collected before the rows are read because `at` searches this list.
            for (int col = 0; col < t->columnCount(); ++col)
                heads.push_back(fromQs(t->horizontalHeaderItem(col)->text()));
            // Columns are found by heading, so the test does not depend on their positions. The
            // heading must exist: an absent one gives heads.size(), which is past the last column.
            auto at = [&](const char* head) {
                return static_cast<int>(std::find(heads.begin(), heads.end(), head) -
                                        heads.begin());
            };
            // The number goes through stoi and is padded again, so a cell reading "300" gives the
            // same 000000300 as the expected key. The file ID is added as a fourth part.
            for (int r = 0; r < t->rowCount(); ++r)
                shown.push_back(shownKey(fromQs(t->item(r, at("EDRef\nEDAuthor"))->text()),
                                         fromQs(t->item(r, at("EDRef\nEDDate"))->text()),
                                         std::stoi(fromQs(t->item(r, at("EDRef\nEDNo"))->text()))) +
                                "|" + fromQs(t->item(r, at("Файл\nID"))->text()));
            w->grab().save(QString::fromStdString((s.dir / (kind + ".png")).string()));
            press(w, "Выход");
        });
        PacketViews::viewByRef(s.u, c.kind, head->EDAUTHOR.view(), head->EDDATE, head->EDNO);
        // For the other two kinds just the expected list is sorted, so the comparison below also
        // proves the window's own row order. For the payment packet both sides are sorted, and
        // only the content is compared.
        if (kind != "PacketEPD") // the payment packet keeps its own order (by amount)
            std::sort(own.begin(), own.end());
        else
            std::sort(shown.begin(), shown.end()), std::sort(own.begin(), own.end());
        // Each expected line ends with the packet's own file ID, so a row showing another file's
        // ID breaks the equality.
        for (std::string& o : own)
            o += "|" + std::to_string(head->GFILEPOS.ID);
        EXPECT_EQ(shown, own);
        if (kind == "PacketEPD")
            for (const char* h : {"№", "Дата", "Сумма", "Получатель", "Плательщик", "Статус",
                                  "Назначение", "Файл\nID", "Файл\nИмя"})
                EXPECT_NE(std::find(heads.begin(), heads.end(), h), heads.end()) << h;
        else // the message's type, its reference and its file under their groups
            for (const char* h : {"Тип ED\nID", "Тип ED\nОписание", "EDRef\nEDNo", "Файл\nИмя"})
                EXPECT_NE(std::find(heads.begin(), heads.end(), h), heads.end()) << h;
    }
}

// Accepting a service packet returns 1 and leaves the file name in the caller's packet. The
// messages are handed over by the caller here, not looked up by reference.
TEST(IncomingWindows, AcceptInModeOneAndItemsOfAServicePacket) {
    SampleDay s;
    // This is a copy, so changing the file name below leaves the day's queue as it was. The index
    // relies on the order of the sample day's packets, which the next line checks.
    gPacket head = s.u.PQPEPD->items()[1];
    ASSERT_EQ(head.ED_TYPE.str(), "PacketESID");
    std::vector<tqED1__> pays;
    std::vector<tqED2> others;
    for (const tqED2& e : *s.u.PQED2)
        if (e.GFILEPOS.ID == head.GFILEPOS.ID)
            others.push_back(e);
    // Cleared so that the name found at the end can only have been set during the viewing call.
    head.GFILEPOS.SZFN.clear();
    int rows = 0;
    std::string title;
    std::vector<std::string> labels;
    whenOpen<PacketWindow>([&](PacketWindow* w) {
        rows = w->rows()->rowCount();
        title = fromQs(w->windowTitle());
        labels = headerLabels(w);
        press(w, "Принять");
    });
    EXPECT_EQ(PacketViews::view(s.u, head, pays, others, 1), 1);
    // The service packet's items: ED201, ED205, ED206 and ED211.
    EXPECT_EQ(rows, 4);
    EXPECT_EQ(title, "Просмотр PESID");
    EXPECT_EQ(labels,
              (std::vector<std::string>{"Файл:", "XMLNS:", "№ пакета:", "Дата:", "Отправитель:",
                                        "Получатель:", "Время содания:", "КА"}));
    // A substring search is used because the name may carry a directory in front.
    EXPECT_NE(head.GFILEPOS.SZFN.str().find("PESID_05_000000200.xml"), std::string::npos);
}

TEST(IncomingWindows, SendModeRunsTheChecksAndAsksBeforeSendingWithErrors) {
    SampleDay s;
    gPacket head = s.u.PQPEPD->items()[0];
    std::vector<tqED1__> pays = s.u.PQED1__->items();
    std::vector<tqED2> others;
    // Only the copied header changes. The mismatch gives one error for each of the four payments,
    // hence the 4 in the expected question and in the error row count.
    head.SYSTEMCODE = "03"; // every payment then fails the system-code check
    test::ScriptedUi ui;
    ui.on("Внимание!", "Были ошибки! 4", BtnNo, 1);
    int errorRows = 0;
    std::string errorsTitle, errorHeads, payee;
    std::vector<std::string> allHeads;
    // The errors window comes up first and the packet window after it closes. The inner whenOpen
    // is therefore queued from this callback: queued at the start, its single shot would fire
    // while no packet window was visible and would be lost.
    whenOpen<CheckErrorsWindow>([&](CheckErrorsWindow* e) {
        errorRows = e->rows()->rowCount();
        for (int c = 0; c < e->rows()->columnCount(); ++c)
            allHeads.push_back(fromQs(e->rows()->horizontalHeaderItem(c)->text()));
        // Column 9 is the payee, "Получатель", counting from 0 in the heading list checked below.
        payee = fromQs(e->rows()->item(0, 9)->text());
        errorsTitle = fromQs(e->windowTitle());
        errorHeads = fromQs(e->rows()->horizontalHeaderItem(0)->text()) + "/" +
                     fromQs(e->rows()->horizontalHeaderItem(1)->text());
        press(e, "Выход");
        whenOpen<PacketWindow>([&](PacketWindow* w) {
            // This press raises the question that the script answers with No. Since the window
            // stays open, the next press still finds its button, and the whole call returns 0.
            press(w, "В МЦИ"); // No: the window stays
            press(w, "Выход");
        });
    });
    EXPECT_EQ(PacketViews::view(s.u, head, pays, others, 2), 0);
    EXPECT_EQ(errorRows, 4);
    EXPECT_EQ(errorsTitle, "Найденные ошибки");
    EXPECT_EQ(errorHeads, "Ошибка\nКод/Ошибка\nОписание");
    // The failed payment as the register's list shows it.
    EXPECT_EQ(allHeads, (std::vector<std::string>{"Ошибка\nКод", "Ошибка\nОписание", "Тип",
                                                  "EDRef\nEDNo", "EDRef\nEDDate",
                                                  "EDRef\nEDAuthor", "№", "Дата", "Сумма",
                                                  "Получатель", "Плательщик", "Назначение"}));
    EXPECT_FALSE(payee.empty());
    EXPECT_EQ(ui.boxes().size(), 1u);
}

// Viewing a register: the refusal text of the current payment stands below the list.
TEST(IncomingWindows, RefusalTextOfTheCurrentPaymentBelowTheList) {
    SampleDay s;
    gPacket head = s.u.PQPEPD->items()[0];
    std::vector<tqED1__> pays = s.u.PQED1__->items();
    std::vector<tqED2> others;
    ASSERT_FALSE(pays.empty());
    // The refusal is tied to the first payment by number, date and author together. It has to be
    // in the day's ED201 queue before the window opens.
    gED201 refused;
    refused.GEDREFID.EDNO = pays[0].EDNO;
    refused.GEDREFID.EDDATE = pays[0].EDDATE;
    refused.GEDREFID.EDAUTHOR = pays[0].EDAUTHOR.view();
    refused.CTRLCODE = "0100";
    refused.ANNOTATION = "Счет получателя закрыт";
    s.u.PQof<gED201>("ED201")->push_back(refused);
    // The dash stays if no row matched, which sets that case apart from a row whose refusal text
    // is empty.
    std::string shown = "-";
    whenOpen<PacketWindow>([&](PacketWindow* w) {
        ASSERT_NE(w->errorText(), nullptr);
        // The row is searched by number and author because the window may order payments
        // differently from the queue.
        for (int r = 0; r < w->rows()->rowCount(); ++r)
            if (fromQs(w->rows()->item(r, 1)->text()) == std::to_string(pays[0].EDNO) &&
                fromQs(w->rows()->item(r, 3)->text()) == pays[0].EDAUTHOR.str()) {
                // Making the row current is what updates the text below the list, and the next
                // line reads it straight away.
                w->rows()->setCurrentCell(r, 0);
                shown = fromQs(w->errorText()->text());
            }
        press(w, "Выход");
    });
    PacketViews::view(s.u, head, pays, others, 0);
    // The code and the annotation are joined with one space: "0100" and "Счет получателя закрыт".
    EXPECT_EQ(shown, "0100 Счет получателя закрыт");
}

// The payment packet window's "Файл:" button opens the source file only where that file is in
// place: viewing shows it; processing (the file not saved yet) and sending hide it, and the
// accept button appears with the caption of its mode.
TEST(IncomingWindows, PaymentPacketFileButtonFollowsTheMode) {
    struct Case {
        int mode;
        bool file;
        const char* accept; // nullptr: no accept button
    };
    const Case cases[] = {{0, true, nullptr}, {1, false, "Принять"}, {2, false, "В МЦИ"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        SampleDay s;
        gPacket head = s.u.PQPEPD->items()[0];
        ASSERT_EQ(head.ED_TYPE.str(), "PacketEPD");
        std::vector<tqED1__> pays = s.u.PQED1__->items();
        std::vector<tqED2> others;
        // Starts as the opposite of the expected value, so the check fails if `look` never runs.
        bool file = !c.file;
        std::vector<std::string> captions;
        auto look = [&](PacketWindow* w) {
            file = false;
            for (auto* b : w->findChildren<QPushButton*>()) {
                // isVisibleTo tells whether the button would show along with its window, so
                // buttons hidden for this mode stay out of the captions.
                if (!b->isVisibleTo(w))
                    continue;
                captions.push_back(fromQs(b->text()));
                file = file || b->text() == qs("Файл:");
            }
            w->grab().save(QString::fromStdString(
                (s.dir / ("pepd_mode" + std::to_string(c.mode) + ".png")).string()));
            press(w, "Выход");
        };
        // A send that finds errors shows them first; the packet window follows.
        whenOpen<CheckErrorsWindow>([&](CheckErrorsWindow* e) {
            press(e, "Выход");
            whenOpen<PacketWindow>(look);
        });
        whenOpen<PacketWindow>(look);
        EXPECT_EQ(PacketViews::view(s.u, head, pays, others, c.mode), 0);
        EXPECT_EQ(file, c.file);
        // The null test comes first because a std::string must not be built from a null pointer;
        // mode 0 stops there.
        const bool accept = c.accept && std::find(captions.begin(), captions.end(),
                                                  std::string(c.accept)) != captions.end();
        EXPECT_EQ(accept, c.accept != nullptr);
        // The captions of the other modes must be absent: mode 0 checks both, mode 1 checks "В
        // МЦИ" and mode 2 checks "Принять".
        for (const char* other : {"Принять", "В МЦИ"})
            if (!c.accept || std::string_view(other) != c.accept) {
                EXPECT_EQ(std::find(captions.begin(), captions.end(), other), captions.end())
                    << other;
            }
    }
}

// The window names an accepted envelope; its receipt text is written once the dispatcher has
// filed it, never by the window.
TEST(IncomingWindows, EnvelopeAcceptedIsNamedAndItsReceiptWrittenWhenFiled) {
    SampleDay s;
    ASSERT_EQ(s.u.PQENVELOPE->records(), 1u);
    gEnvelope env = s.u.PQENVELOPE->items()[0];
    // The trailing slash is needed because the expected names are this path followed directly by
    // the file name.
    s.u.SZCURRPATH = s.dir.str() + "/";
    int rows = 0;
    std::map<std::string, std::string> shown;
    whenOpen<EnvelopeWindow>([&](EnvelopeWindow* w) {
        rows = w->table()->rowCount();
        // The rows are copied into a map by label, so the checks can run after the window is gone.
        // If a label repeats, the last row wins.
        for (int r = 0; r < rows; ++r)
            shown[fromQs(w->table()->item(r, 0)->text())] = fromQs(w->table()->item(r, 1)->text());
        press(w, "Принять");
    });
    EXPECT_EQ(EnvelopeReader::mViewEnvelope(s.u, env, 1), 1);
    EXPECT_GT(rows, 10);
    // The receipt text's file shows beside the envelope's, with the whole sequence and the
    // acknowledgement's namespace.
    EXPECT_EQ(shown["Файл квитанции"], s.dir.str() + "/Receipt_ED_0001.xml_receipt.txt");
    // count() is used because operator[] would insert a missing label and hide its absence.
    for (const char* row :
         {"SequenceNumber", "SequenceDate", "SequenceUIC", "AcknowledgementInfo xmlns"})
        EXPECT_EQ(shown.count(row), 1u) << row;
    EXPECT_EQ(env.SZFN.str(), s.dir.str() + "/Receipt_ED_0001.xml.xml");
    // Accepting has already named the envelope's file, but the receipt must not exist until
    // mWriteReceipt is called on the next line.
    EXPECT_FALSE(std::filesystem::exists(s.dir / "Receipt_ED_0001.xml_receipt.txt"));
    EnvelopeReader::mWriteReceipt(s.u, env);
    EXPECT_TRUE(std::filesystem::exists(s.dir / "Receipt_ED_0001.xml_receipt.txt"));
    // Viewed (not accepted), the window offers its source file instead of "Принять".
    std::vector<std::string> captions;
    whenOpen<EnvelopeWindow>([&](EnvelopeWindow* w) {
        for (auto* b : w->findChildren<QPushButton*>())
            captions.push_back(fromQs(b->text()));
        press(w, "Выход");
    });
    EXPECT_EQ(EnvelopeReader::mViewEnvelope(s.u, env, 0), 0);
    EXPECT_NE(std::find(captions.begin(), captions.end(), "Файл:"), captions.end());
    EXPECT_EQ(std::find(captions.begin(), captions.end(), "Принять"), captions.end());
}

// The load is started on a pool of one thread, and the test looks at the queues, log and lock
// after the pool has finished.
TEST(IncomingWindows, DayLoadRunsOnAWorkerWithTheStatusWindow) {
    SampleDay s;
    test::ScriptedUi ui;
    ui.allowAll();
    // Atomic because the completion callback may run on another thread than the test's. The value
    // -1 means that it was never called.
    std::atomic<int> result{-1};
    {
        WorkerPool pool(1);
        DayBase::startLoad(pool, s.u, day(), [&](int r) { result = r; });
        // Waiting here keeps the checks below from reading the queues while the load still fills
        // them.
        pool.waitAll();
    }
    EXPECT_EQ(result.load(), 0);
    EXPECT_EQ(s.u.PQFILES->records(), 17u);
    EXPECT_FALSE(ui.statusLog.empty());
    // The cash type nobody handles is a line of the load's log: no box, no tag window.
    for (const auto& b : ui.boxes())
        EXPECT_EQ(b.text.find("не прописано в"), std::string::npos) << b.text;
    // The message may land in either queue, and either pointer may be null. Records are numbered
    // from 1, so the loop runs up to and including records().
    bool logged = false;
    for (auto* q : {s.u.PQTRACE.get(), s.u.PQERROR.get()})
        for (std::size_t i = 1; q && i <= q->records(); ++i)
            logged = logged || q->get(i)->SZDESC.view() == "ED283 - не прописано в PacketCash";
    EXPECT_TRUE(logged);
    // Shows that the load has let go of the owner lock. A successful try_lock takes the lock, so
    // it is released again at once.
    EXPECT_TRUE(s.u.ownerLock().try_lock());
    s.u.ownerLock().unlock();
}

} // namespace
} // namespace tq

namespace tq {
namespace {

TEST(IncomingWindows, ProbeWindowInEachMode) {
    SampleDay s;
    auto* probes = s.u.PQof<gED999>("ED999");
    // The single probe of the day (a service packet carries none).
    ASSERT_EQ(probes->size(), 1u);
    // Works on a copy. Its file name is cleared so that the name checked below must come from the
    // call in mode 3.
    gED999 r = probes->front();
    r.GFILEPOS.SZFN.clear();
    s.u.SZCURRPATH = "/day/";
    // No window callback is queued for mode 3: the call returns 1 and names the file from the
    // current path, type, "05" and the number padded to nine digits, so 80 gives 000000080.
    EXPECT_EQ(mViewED999(s.u, r, 3), 1);
    EXPECT_EQ(r.GFILEPOS.SZFN.str(), "/day/ED999_05_000000080.xml");
    int replyRows = -1;
    whenOpen<Ed999Window>([&](Ed999Window* w) {
        // reply() may be null when the window has no answer group; that counts as 0 rows, distinct
        // from the initial -1 of a callback that never ran.
        replyRows = w->reply() ? w->reply()->rowCount() : 0;
        press(w, "Принять");
    });
    EXPECT_EQ(mViewED999(s.u, r, 1), 1);
    EXPECT_EQ(replyRows, 7);
    whenOpen<Ed999Window>([&](Ed999Window* w) {
        replyRows = w->reply() ? w->reply()->rowCount() : 0;
        press(w, "Выход");
    });
    EXPECT_EQ(mViewED999(s.u, r, 2), 0);
    EXPECT_EQ(replyRows, 0) << "no answer group when sending";
}

TEST(IncomingWindows, LetterOfCreditShowsItsPartiesAndTheCallersRun) {
    // No sample day is loaded here, so the types and their windows are registered by hand before
    // the registry is asked to make an ED102 and to view it.
    assembleUfebsTypes();
    setupUfebsIncomingWindows();
    cUFEBC u;
    u.mInit();
    EdAny a = edRegistry().make("ED102");
    ASSERT_TRUE(a);
    // The cast relies on make("ED102") having created a gED102. `g` refers to the record inside
    // `a`, so the fields set here are seen by both the registry's view and the direct call.
    auto& g = *static_cast<gED102*>(a.rec.get());
    g.GPAYER.NAME = "ООО \"Ромашка\"";
    g.GPAYEE.GBANK.BIC = "044525000";
    g.SZDOCCREDITFORM = "Безотзывный,покрытый";
    // Finds a value by its label in column 0. A missing label gives a null QString, which Qt
    // treats as equal to an empty one.
    const auto valueOf = [](QTableWidget* t, const char* field) {
        for (int i = 0; i < t->rowCount(); ++i)
            if (t->item(i, 0)->text() == qs(field))
                return t->item(i, 1)->text();
        return QString();
    };
    // Through the type's view slot (no caller text), then with the caller's diagnostic and run.
    for (const auto& [diag, run] :
         {std::pair<const char*, const char*>{"", ""}, {"Ошибка 7", "3"}}) {
        QString title, payer, bic, form, diagText, runText;
        whenOpen<Ed102Window>([&](Ed102Window* w) {
            title = w->windowTitle();
            payer = valueOf(w->table(), "Плательщик");
            bic = valueOf(w->table(), "БИК банка получателя");
            form = valueOf(w->table(), "Вид аккредитива");
            diagText = valueOf(w->table(), "Диагностика");
            runText = valueOf(w->table(), "Рейс");
            press(w, "Выход");
        });
        // The first pass has an empty diagnostic and goes through the registry; the second hands
        // over "Ошибка 7" and run "3" directly.
        if (*diag == 0)
            EXPECT_EQ(edRegistry().view(u, a, 1), 0);
        else
            EXPECT_EQ(mViewED102(u, g, diag, run), 0);
        EXPECT_EQ(title, qs("Аккредитов"));
        EXPECT_EQ(payer, qs("ООО \"Ромашка\""));
        EXPECT_EQ(bic, qs("044525000"));
        EXPECT_EQ(form, qs("Безотзывный,покрытый"));
        EXPECT_EQ(diagText, qs(diag));
        // The prefix stays even without a run: the first pass expects "Рейс " with its trailing
        // space, the second "Рейс 3".
        EXPECT_EQ(runText, qs(std::string("Рейс ") + run));
    }
}

} // namespace
} // namespace tq
