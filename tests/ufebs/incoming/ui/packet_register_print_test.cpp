// The register "Пакет ЕПД" of the sample day's payment packet: rendered to PDF and read back by
// pdftotext (header, answer, every payment's row with its mark, the totals), for the bank's
// own packet and a received one; and reached from the packet window's "Печать".
#include "platform/ui/qt_text.h"
#include "platform/ui/report_preview.h"
#include "platform/ui/report_render.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/packet_register_print.h"
#include "ufebs/incoming/packet_views.h"
#include "ufebs/incoming/ui/loaded_sample_day.h"
#include "ufebs/incoming/ui/packet_window.h"
#include "ufebs/incoming/ui/ufebs_print_setup_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace tq {
namespace {

// Checks what a user reads in the payment packet's windows and in its printed register, on a
// loaded sample day. RegisterDay picks packet 100 and its payments out of the day; a test edits
// those copies, then either searches the rendered report or opens the window through
// PacketViews::view. That call holds the test until the window closes, so registerWhenOpen queues
// the clicks beforehand on a zero-delay timer that fires inside the window's event loop. Results
// leave the queued actions through locals captured by reference and are checked after the call
// returns.
template <class W> void registerWhenOpen(std::function<void(W*)> act) {
    QTimer::singleShot(0, [act] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<W*>(w); v && v->isVisible()) {
                act(v);
                return;
            }
        ADD_FAILURE() << "the window did not open";
    });
}

// mkpath() creates the folder with its parents when missing. A picture that cannot be written
// fails the test, but nothing compares its contents.
void registerShot(QWidget* w, const char* name) {
    const QString dir = QString::fromStdString(test::binaryDir() + "/screenshots");
    QDir().mkpath(dir);
    EXPECT_TRUE(w->grab().save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png")));
}

QPushButton* registerButton(QWidget* w, const char* text) {
    for (auto* b : w->findChildren<QPushButton*>())
        if (b->text() == qs(text))
            return b;
    ADD_FAILURE() << "no button " << text;
    return nullptr;
}

// The base class is constructed first, so the day is already loaded when the constructor searches
// it. A test can give head and items another author, status or answer without editing the entries
// held in u.
struct RegisterDay : test::LoadedSampleDay {
    gPacket head;
    std::vector<tqED1__> items;
    RegisterDay() {
        for (const gPacket& p : *u.PQPEPD)
            if (p.ED_TYPE.view() == "PacketEPD" && p.EDNO == 100) {
                head = p;
                break;
            }
        // A payment belongs to the packet when both carry the same GFILEPOS.ID, so head has to be
        // found before this loop.
        for (const tqED1__& e : *u.PQED1__)
            if (e.GFILEPOS.ID == head.GFILEPOS.ID)
                items.push_back(e);
    }
    // The -layout switch keeps a printed row on one text line, which the row checks depend on, and
    // the final dash sends the text to standard output. The checks are EXPECT because a function
    // that returns a value cannot hold a fatal assertion.
    std::string pdfText(const report::Report& r, const char* name) {
        const std::string pdf = (dir / name).string();
        EXPECT_TRUE(kit::savePdf(r, pdf));
        const auto t = test::run({"pdftotext", "-layout", pdf, "-"});
        EXPECT_EQ(t.exitCode, 0) << t.err;
        return t.out;
    }
};

// pdftotext answers in UTF-8, so the wanted text is converted from code page 1251 before the
// search.
bool has(const std::string& text, const char* cp1251) {
    return text.find(cp1251ToUtf8(cp1251)) != std::string::npos;
}

TEST(PacketRegisterPrint, OwnPacketPrintsEveryRowTheAnswerAndTheRejected) {
    if (!test::haveProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext is not installed";
    RegisterDay s;
    ASSERT_EQ(s.head.EDNO, 100);
    ASSERT_EQ(s.items.size(), 4u);
    // The bank's own packet, answered with an error; the statuses of the day's answers.
    s.head.EDAUTHOR = "4525999000";
    s.head.CTRLCODE = "13";
    // Hundredths of a second since midnight, plus one: 3600000 + 90000 + 3000 + 1 = 3693001,
    // printed as 10:15:30.
    s.head.CTRLTIME = 10 * 360000 + 15 * 6000 + 30 * 100 + 1;
    s.head.ANNOTATION = "Пакет &quot;отвергнут&quot;";
    s.head.ERRORDIAGNOSTIC = "Неверная сумма";
    // Status 1 prints a plus, 3 a minus and 0 a blank. The second and fourth payments are the
    // rejected ones, so 1500.00 + 200.00 gives the 1,700.00 of the rejected line, while the total
    // of 4700.00 still counts all four.
    const int statuses[] = {1, 3, 0, 3};
    for (std::size_t i = 0; i < s.items.size(); ++i)
        s.items[i].MCI_STATUS = statuses[i];
    const report::Report r = PacketRegisterPrint::build(s.u, s.head, s.items);
    ASSERT_EQ(r.title, "Пакет ЕПД");
    const std::string text = s.pdfText(r, "own.pdf");
    for (const char* want :
         {"Файл:", "PEPD_05_000000100.xml", "Номер пакета:", "РНП: реестр направленных платежей",
          "05.03.2026", "Четверг", "Отправитель:", "4525999000", "Получатель:",
          "Признак системы обработки:", "Количество:", "4700.00",
          "Отбраковано: кол-во: 2 на сумму:1,700.00", "Результат отправки:",
          "код возврата: 0013", "время: 10:15:30", "Пакет \"отвергнут\"", "Описание ошибки:",
          "Неверная сумма", "Плательшик", "Назначение", "ООО \"Ромашка\"", "АО Лютик",
          "Оплата по счету 1", "Требование"})
        EXPECT_TRUE(has(text, want)) << want << "\n" << text;
    // One row per payment: its mark, type, nine-digit number, document, date and amount.
    struct Row {
        const char* mark;
        const char* type;
        const char* no;
        const char* sum;
    };
    const Row rows[] = {{"+", "101", "000000001", "1500.00"},
                        {"-", "101", "000000002", "1500.00"},
                        {"", "101", "000000003", "1500.00"},
                        {"-", "103", "000000004", "200.00"}};
    for (const Row& row : rows) {
        const std::size_t at = text.find(row.no);
        ASSERT_NE(at, std::string::npos) << row.no << "\n" << text;
        // Cuts out the whole line around the number. On the first line rfind() gives npos, and
        // npos + 1 wraps to 0, the start of the text.
        const std::size_t bol = text.rfind('\n', at) + 1;
        const std::string line = text.substr(bol, text.find('\n', at) - bol);
        EXPECT_NE(line.find(row.type), std::string::npos) << line;
        EXPECT_NE(line.find("05.03.26"), std::string::npos) << line;
        EXPECT_NE(line.find(row.sum), std::string::npos) << line;
        // The mark stands left of the type. Searching only there keeps a plus or minus elsewhere
        // in the line from satisfying the check.
        const std::string lead(line.substr(0, line.find(row.type)));
        if (*row.mark)
            EXPECT_NE(lead.find(row.mark), std::string::npos) << line;
        else // a blank mark, also after a rejected row
            EXPECT_EQ(lead.find_first_not_of(' '), std::string::npos) << line;
    }
}

TEST(PacketRegisterPrint, ReceivedPacketHasNoRejectedLineAndOwnWithoutRejectsNeither) {
    if (!test::haveProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext is not installed";
    RegisterDay s;
    // All payments are rejected, yet the packet's author is another than the bank, so the register
    // is headed as received and has no rejected line: the status alone does not bring it.
    for (tqED1__& e : s.items)
        e.MCI_STATUS = 3;
    std::string text = s.pdfText(PacketRegisterPrint::build(s.u, s.head, s.items), "in.pdf");
    EXPECT_TRUE(has(text, "РПП: реестр принятых платежей")) << text;
    EXPECT_FALSE(has(text, "Отбраковано")) << text;
    EXPECT_FALSE(has(text, "Результат отправки:")) << text;
    EXPECT_FALSE(has(text, "Описание ошибки:")) << text;
    // Under the bank's own code the same packet becomes an outgoing register. With no payment at
    // status 3 the rejected line is left out, not printed with a zero.
    s.head.EDAUTHOR = "4525999000";
    for (tqED1__& e : s.items)
        e.MCI_STATUS = 1;
    text = s.pdfText(PacketRegisterPrint::build(s.u, s.head, s.items), "own.pdf");
    EXPECT_TRUE(has(text, "РНП: реестр направленных платежей")) << text;
    EXPECT_FALSE(has(text, "Отбраковано")) << text;
}

// A register longer than a page goes on with the head on the next one.
TEST(PacketRegisterPrint, LongRegisterGoesOnOverPages) {
    RegisterDay s;
    std::vector<tqED1__> many;
    // The four payments repeated thirty times fill more than one page. The report's items are
    // examined directly, so this test needs no pdftotext.
    for (int i = 0; i < 120; ++i)
        many.push_back(s.items[static_cast<std::size_t>(i) % s.items.size()]);
    const report::Report r = PacketRegisterPrint::build(s.u, s.head, many);
    ASSERT_GE(r.pages.size(), 2u);
    EXPECT_TRUE(r.landscape(1));
    int heads = 0;
    // get_if() yields null for items that are not text. Exactly one column heading on the second
    // page shows that the head is printed again there, once.
    for (const auto& item : r.pages[1].items)
        if (const auto* t = std::get_if<report::Text>(&item))
            heads += t->text == "Плательшик";
    EXPECT_EQ(heads, 1);
}

// "Печать" of the payment packet window: the print setup titled "Пакет ЕПД", then the preview.
TEST(PacketRegisterPrint, PacketWindowPrintGoesThroughTheSetupAndThePreview) {
    RegisterDay s;
    bool setupShown = false;
    int pages = 0;
    // Each further action is queued before the click that leads to its window; queued later, it
    // would leave that window open with nothing to press its buttons. The last click, "Выход",
    // closes the packet window and lets view() return.
    registerWhenOpen<PacketWindow>([&](PacketWindow* w) {
        registerShot(w, "h75_packet_epd_window");
        registerWhenOpen<UfebsPrintSetupWindow>([&](UfebsPrintSetupWindow* p) {
            for (QLabel* l : p->findChildren<QLabel*>())
                setupShown = setupShown || fromQs(l->text()) == "Пакет ЕПД";
            p->findChild<QCheckBox*>()->setChecked(true);
            registerWhenOpen<kit::ReportPreviewWindow>([&](kit::ReportPreviewWindow* v) {
                pages = v->total();
                registerShot(v, "h75_register_preview");
                v->closeWith(2);
            });
            registerButton(p, "Печать")->click();
        });
        registerButton(w, "Печать")->click();
        registerButton(w, "Выход")->click();
    });
    std::vector<tqED2> others;
    PacketViews::view(s.u, s.head, s.items, others, 0);
    EXPECT_TRUE(setupShown);
    EXPECT_EQ(pages, 1);
}

// Looks a value up by its label, so the tests do not depend on the row order. A label without a
// value cell gives an empty string and a missing label gives "?", which tells an empty row from an
// absent one.
std::string headerValue(PacketWindow* w, const char* label) {
    QTableWidget* t = w->header();
    for (int r = 0; r < t->rowCount(); ++r)
        if (t->item(r, 0) && fromQs(t->item(r, 0)->text()) == label)
            return t->item(r, 1) ? fromQs(t->item(r, 1)->text()) : std::string();
    return "?";
}

// The packet windows' headers as each kind lays them out; the payment packet's answer in its
// group "Ответ", shown only when the packet was answered.
TEST(PacketRegisterPrint, PacketHeadersAndTheAnswerGroup) {
    RegisterDay s;
    s.head.CTRLCODE = "0013";
    s.head.CTRLTIME = 9 * 360000 + 5 * 6000 + 1;
    s.head.ANNOTATION = "Отвергнут";
    s.head.ERRORDIAGNOSTIC = "Неверная сумма";
    std::vector<tqED2> others;
    std::map<std::string, std::string> epd;
    bool replyShown = false;
    std::vector<std::string> replyTexts;
    registerWhenOpen<PacketWindow>([&](PacketWindow* w) {
        for (const char* l : {"№ пакета:", "Дата:", "Отправитель:", "Получатель:", "Количество:",
                              "Общая сумма:", "Признак системы обработки:", "XMLNS:"})
            epd[l] = headerValue(w, l);
        // Visibility has to be read while the window is open; after view() returns it would say
        // nothing about the group.
        replyShown = w->reply() && w->reply()->isVisible();
        if (w->reply())
            for (auto* e : w->reply()->findChildren<QLineEdit*>())
                replyTexts.push_back(fromQs(e->text()));
        registerShot(w, "h75_packet_epd_answer");
        registerButton(w, "Выход")->click();
    });
    PacketViews::view(s.u, s.head, s.items, others, 0);
    EXPECT_EQ(epd["№ пакета:"], "100");
    EXPECT_EQ(epd["Дата:"], "05.03.2026  Четверг");
    EXPECT_EQ(epd["Отправитель:"], "4583001999");
    EXPECT_EQ(epd["Количество:"], "4");
    EXPECT_EQ(epd["Общая сумма:"], "4700.00");
    EXPECT_EQ(epd["Признак системы обработки:"].substr(0, 2), "02");
    EXPECT_EQ(epd["XMLNS:"], "urn:cbr-ru:ed:v2.0");
    EXPECT_TRUE(replyShown);
    EXPECT_EQ(replyTexts, (std::vector<std::string>{"0013", "09:05:00", "Отвергнут",
                                                    "Неверная сумма"}));
    // Without an answer there is no group; a PacketEID names its author and its receiver.
    s.head.CTRLCODE = "";
    // Neither null nor a real widget: the later comparison with nullptr passes only if the action
    // ran and stored null. It must not be dereferenced.
    QWidget* reply = reinterpret_cast<QWidget*>(1);
    registerWhenOpen<PacketWindow>([&](PacketWindow* w) {
        reply = w->reply();
        registerButton(w, "Выход")->click();
    });
    // The answer's time, annotation and error text are still filled in; the empty CTRLCODE alone
    // makes the group disappear.
    PacketViews::view(s.u, s.head, s.items, others, 0);
    EXPECT_EQ(reply, nullptr);
    gPacket eid;
    for (const gPacket& p : *s.u.PQPEPD)
        if (p.ED_TYPE.view() == "PacketEID")
            eid = p;
    eid.SZEDAUTHOR = "Банк России";
    std::string author, created;
    registerWhenOpen<PacketWindow>([&](PacketWindow* w) {
        author = headerValue(w, "Отправитель:");
        created = headerValue(w, "Время содания:");
        registerButton(w, "Выход")->click();
    });
    std::vector<tqED1__> none;
    PacketViews::view(s.u, eid, none, others, 0);
    EXPECT_EQ(author, "4583001999  Банк России");
    EXPECT_NE(created, "?");
}

// Nothing happens on an object that was never initialised.
// Beside the date of a payment packet: the changed mark and, when sending, the protection
// variant of the key set; below the list: the error text of the payment the cursor is on.
TEST(PacketRegisterPrint, TheHeaderShowsTheChangedMarkTheVariantAndThePaymentsError) {
    RegisterDay s;
    ASSERT_EQ(s.items.size(), 4u);
    std::vector<tqED2> others;
    std::string total, picked, back;
    registerWhenOpen<PacketWindow>([&](PacketWindow* w) {
        // The error is put on payment 1 of the window's own check object, which is also table row
        // 1. Moving the cursor there must show the text, moving back to row 0 must clear it, and
        // the total must stay.
        w->check()->QED1[1].ED.MCI_ERROR_STR = "Неверный счет";
        total = headerValue(w, "Общая сумма:");
        w->rows()->setCurrentCell(1, 0);
        picked = headerValue(w, "Общая сумма:") + "|" + fromQs(w->errorText()->text());
        w->rows()->setCurrentCell(0, 0);
        back = headerValue(w, "Общая сумма:") + "|" + fromQs(w->errorText()->text());
        registerButton(w, "Выход")->click();
    });
    PacketViews::view(s.u, s.head, s.items, others, 0);
    EXPECT_EQ(total, "4700.00");
    EXPECT_EQ(picked, "4700.00|Неверный счет");
    EXPECT_EQ(back, "4700.00|");

    // Sending on the test circuit: every amount made one rouble marks the packet changed.
    s.u.FSVK_TEST = 1;
    // Asked after the test circuit is switched on, so that it matches what the window shows under
    // the same setting.
    const std::string variant = std::to_string(s.u.mGetProfileVZ());
    std::string before, after, sum;
    registerWhenOpen<PacketWindow>([&](PacketWindow* w) {
        before = headerValue(w, "Дата:");
        for (auto* c : w->findChildren<QCheckBox*>())
            if (c->text() == qs("Все суммы по 1 руб"))
                c->setChecked(true);
        after = headerValue(w, "Дата:");
        sum = headerValue(w, "Общая сумма:");
        registerShot(w, "h75_packet_epd_changed");
        registerButton(w, "Выход")->click();
    });
    test::ScriptedUi ui;
    ui.allowAll();
    PacketViews::view(s.u, s.head, s.items, others, 2);
    EXPECT_EQ(before, "05.03.2026  Четверг  " + variant);
    EXPECT_EQ(after, "05.03.2026  Четверг  Изменен  " + variant);
    // Four payments at one rouble give 4.00. Only the first four characters are compared, so text
    // after the sum does not matter.
    EXPECT_EQ(sum.substr(0, 4), "4.00") << sum;
}

// mInit() is not called on this object, so the print has to return 0 and cannot count on a loaded
// day.
TEST(PacketRegisterPrint, NothingBeforeTheObjectIsInitialised) {
    cUFEBC u;
    gPacket head;
    EXPECT_EQ(PacketRegisterPrint::mPrintRegister(u, head, {}), 0);
}

} // namespace
} // namespace tq
