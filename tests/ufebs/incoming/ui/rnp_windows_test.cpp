// The register road's windows offscreen: the sending window driven through its timer against
// the stand-in encoder and transport client, the register list, "Список отправок", the
// register view, the printer choice, the bank list, and the two statement prints rendered to
// PDF and read back with pdftotext.
#include "platform/clock.h"
#include "platform/fixed_clock.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/report_render.h"
#include "shell/program.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "platform/picture.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/answers.h"
#include "ufebs/incoming/rnp_exchange.h"
#include "ufebs/incoming/rnp_register_list.h"
#include "ufebs/incoming/rnp_reports.h"
#include "ufebs/incoming/rnp_sent_list.h"
#include "ufebs/incoming/rnp_view.h"
#include "ufebs/incoming/rnp_windows.h"
#include "ufebs/incoming/ui/bank_list_window.h"
#include "ufebs/incoming/ui/packet_window.h"
#include "ufebs/incoming/ui/rnp_list_window.h"
#include "ufebs/incoming/ui/rnp_send_window.h"
#include "ufebs/incoming/ui/rnp_sent_window.h"
#include "ufebs/incoming/ui/rnp_table.h"
#include "ufebs/incoming/ui/rnp_view_window.h"
#include "ufebs/incoming/ui/ufebs_incoming_windows.h"
#include "ufebs/incoming/ui/ufebs_print_setup_window.h"
#include "ufebs/payments/ed1xx.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

namespace tq {
namespace {

namespace fsys = std::filesystem;

// Takes an outgoing register from the file list through sending to the printed statements, with
// real windows but no user. Folder lays out a temporary work tree and an ini file whose programs
// are two shell scripts, so the exchange works on real files. Confirming takes the place of the
// program's windows where a single window is under test; elsewhere rnpWhenOpen queues the clicks
// before the call that waits on a window. The register view and sent-list tests use the day that
// registersDay fills in memory. Prints are rendered to PDF and searched as text.
const char* kUis = "4525999000";

// The fixed clock, the registers and the payments stand on this date, and the names RNP_260305_*
// spell it as yymmdd. Changing it means changing those names and the dates in the XML.
int32_t day5() {
    return dateFromYmd(2026, 3, 5);
}

// The timer fires only once an event loop runs, normally that of the window the caller opens next,
// so the action is queued first. act is copied into the timer because the parameter is gone by
// then. If no visible window of type W exists at that moment, the test fails instead of waiting.
template <class W> void rnpWhenOpen(std::function<void(W*)> act) {
    QTimer::singleShot(0, [act] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<W*>(w); v && v->isVisible()) {
                act(v);
                return;
            }
        ADD_FAILURE() << "no window";
    });
}

// Returns straight after the click, since the click may close this window or open others.
void rnpWindowsPress(QWidget* w, const char* text) {
    for (auto* b : w->findChildren<QPushButton*>())
        if (b->text() == qs(text)) {
            b->click();
            return;
        }
    ADD_FAILURE() << "no button " << text;
}

// Two payments of 100, numbered 500 and 501, agree with the header's EDQuantity 2 and Sum 200; a
// change to one side needs the other changed too. The text is pure ASCII, so it is valid under the
// declared windows-1251 without conversion.
std::string registerXml(int no) {
    std::string items;
    for (int i = 0; i < 2; ++i)
        items += "<ED101 EDNo=\"" + std::to_string(500 + i) +
                 "\" EDDate=\"2026-03-05\" EDAuthor=\"4525999000\" TransKind=\"01\" "
                 "Priority=\"5\" SystemCode=\"02\" Sum=\"100\"><AccDoc AccDocNo=\"1\" "
                 "AccDocDate=\"2026-03-05\"/><Payer PersonalAcc=\"40702810100000001234\">"
                 "<Name>A</Name><Bank BIC=\"044525999\"/></Payer><Payee "
                 "PersonalAcc=\"40702810500000005678\"><Name>B</Name><Bank "
                 "BIC=\"044030653\"/></Payee><Purpose>P</Purpose></ED101>";
    return "<?xml version=\"1.0\" encoding=\"windows-1251\"?><PacketEPD "
           "xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"" +
           std::to_string(no) +
           "\" EDDate=\"2026-03-05\" EDAuthor=\"4525999000\" EDQuantity=\"2\" Sum=\"200\" "
           "SystemCode=\"02\">" +
           items + "</PacketEPD>";
}

// Confirms the packet and the sent list without windows, so the sending window is the one
// under test.
class Confirming : public RnpWindows {
public:
    // bind() hands back the object bound before, and the destructor binds that one again, so a
    // test leaves the binding as it found it.
    Confirming() : previous_(RnpWindows::bind(this)) {}
    ~Confirming() override { RnpWindows::bind(previous_); }
    int viewPacketEPD(cUFEBC&, gPacket&, std::vector<tqED1__>&) override { return 1; }
    int confirmSentList(RnpSentList&) override { return 1; }
    void sendRNP(cUFEBC&, int32_t) override {}
    // The name arrives as a view, so it is stored as a string of its own that stays valid after
    // the call.
    int sendRNPFile(cUFEBC&, std::string_view f, int) override {
        sent.push_back(std::string(f));
        return 0;
    }
    void viewRNPList(cUFEBC&) override {}
    void viewRNP(cUFEBC&, int32_t, int32_t, std::string_view) override {}
    std::vector<std::string> sent;

private:
    RnpWindows* previous_;
};

// Members are initialised in the order of declaration and the later ones are built from the
// earlier: root gives work, and work gives the exchange folders. The names "work dir" and "to mci"
// contain blanks, so the paths handed on do too.
struct Folder {
    test::TempDir root;
    fsys::path work = root / "work dir";
    test::StartFolder start{(root / "work dir").string()};
    fsys::path kbr = work / "kbr", svk = work / "svk", box = svk / "MailBox" / "BOX01";
    fsys::path in = work / "to mci";
    FixedClock clock{epochFromLocal(day5(), clockFromHms(10, 0, 0))};
    cUFEBC u;
    Folder() {
        assembleUfebsTypes();
        setClock(&clock);
        for (const fsys::path& p :
             {kbr / "in", kbr / "rnp", box / "s", box / "r", in, work / "besp"})
            fsys::create_directories(p);
        const std::string data = tq::test::sourceDir() + "/tests/data/ufebs_rnp/";
        // In the masks ГГММДД is the date as yymmdd and РР the two-digit number of the file, so
        // RNP_260305_01.xml in the folder "to mci" fits the first one. The two program settings
        // lead to scripts in the test data.
        test::writeFile(work / "zn_UFEBC.ini",
                        "[UFEBC]\r\nCBR_App=3\r\nTRS_App=3\r\nBIC=044525999\r\n"
                        "AstraSVKCode=BOX01\r\nAstraKBRPath=" +
                            kbr.string() + "/\r\nAstraKBRInPath=" + (kbr / "in").string() +
                            "/\r\nAstraKBRRNPPath=" + (kbr / "rnp").string() +
                            "/\r\nAstraSVKPath_Prom=" + svk.string() + "/\r\nPathMask=" +
                            (work / "day").string() + "/\r\nMaskFileRNP=" + in.string() +
                            "/RNP_ГГММДД_РР.xml\r\nMaskFileBESP=" + (work / "besp").string() +
                            "/BESP_ГГММДД_РР.xml\r\nCBR3Program=" + data +
                            "fake_astrakbr.sh\r\nTRS3Program=" + data + "fake_astrac.sh\r\n");
        u.INIFILE = (work / "zn_UFEBC.ini").string();
        u.mInit();
        u.mReadINI();
    }
    // The global clock points at a member of this object, so it is released here: a destructor's
    // body runs before the members are destroyed.
    ~Folder() { setClock(nullptr); }
};

TEST(RnpWindows, SendingWindowRunsTheExchangeOnItsTimer) {
    Folder f;
    Confirming c;
    const fsys::path reg = f.in / "RNP_260305_01.xml";
    test::writeFile(reg, registerXml(42));
    fsys::create_directories(f.svk / "stage" / "1" / "r");
    fsys::create_directories(f.svk / "stage" / "2" / "r");
    // This answer refers to register 42 as a packet and gives its payment 500 the code 19. The one
    // below is a single ED205 with code 30 that refers to the register itself. The numbers, date
    // and author must agree with registerXml(42).
    test::writeFile(f.svk / "stage" / "1" / "r" / "a1.ed",
                    "<PacketESID xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"7\" EDDate=\"2026-03-05\" "
                    "EDAuthor=\"4583001999\"><InitialPacketED EDNo=\"42\" EDDate=\"2026-03-05\" "
                    "EDAuthor=\"4525999000\"/><ED205 EDNo=\"8\" EDDate=\"2026-03-05\" "
                    "EDAuthor=\"4583001999\" StatusStateCode=\"19\"><EDRefID EDNo=\"500\" "
                    "EDDate=\"2026-03-05\" EDAuthor=\"4525999000\"/></ED205></PacketESID>");
    test::writeFile(f.svk / "stage" / "2" / "r" / "a2.ed",
                    "<ED205 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"9\" EDDate=\"2026-03-05\" "
                    "EDAuthor=\"4583001999\" StatusStateCode=\"30\"><EDRefID EDNo=\"42\" "
                    "EDDate=\"2026-03-05\" EDAuthor=\"4525999000\"/></ED205>");
    RnpExchange x(f.u, reg.string(), false);
    RnpSendWindow w(x);
    w.show();
    ASSERT_TRUE(x.open());
    w.arm();
    EXPECT_TRUE(w.timer().isActive());
    EXPECT_EQ(w.timer().interval(), 100); // 10 hundredths
    int steps = 0;
    // The ticks are called by hand, so the test does not wait out the 30 seconds between them. The
    // limit of five turns an exchange that never ends into a failed check below instead of a hang.
    while (w.timer().isActive() && steps++ < 5) {
        w.onTimer();
        if (w.timer().isActive()) {
            EXPECT_EQ(w.timer().interval(), 30000);
        }
    }
    EXPECT_FALSE(w.timer().isActive());
    EXPECT_EQ(x.STATUS, 4);
    RnpTable* log = w.log();
    // Row r of the table shows QLOG[r]. The date check below indexes the log by table row, so a
    // difference in length stops the test.
    ASSERT_EQ(log->rowCount(), static_cast<int>(x.QLOG.size()));
    int green = -1;
    for (int r = 0; r < log->rowCount(); ++r)
        if (log->cell(r, 2).find("++ Положительный статус на 1") != std::string::npos)
            green = r;
    ASSERT_GE(green, 0);
    EXPECT_TRUE(log->item(green, 2)->font().bold());
    EXPECT_EQ(log->item(green, 2)->foreground().color(), QColor(0, 128, 0));
    log->setCurrentCell(green, 0);
    EXPECT_EQ(fromQs(w.fullText()->text()), log->cell(green, 2));
    // Each line's date is dd.mm.yy.
    EXPECT_EQ(log->cell(green, 0), dateText(x.QLOG[static_cast<std::size_t>(green)].DATE, "@d05."));
    EXPECT_EQ(log->cell(green, 0).size(), 8u);
    EXPECT_TRUE(fsys::exists(f.work / "day" / "RNP_260305_01.xml"));
    w.grab().save(QString::fromStdString((f.root / "rnp_send.png").string()));
    rnpWindowsPress(&w, "Выход");
}

// The whole road through the program's own windows: the packet confirmed, "Дальше" in the
// list of sent items, then the sending window until the register is handed over.
TEST(RnpWindows, TheProgramsWindowsSendARegister) {
    Folder f;
    // No Confirming here: the program's own windows are bound, and all three have to be answered
    // in turn.
    setupUfebsIncomingWindows();
    const fsys::path reg = f.in / "RNP_260305_01.xml";
    test::writeFile(reg, registerXml(42));
    test::ScriptedUi ui;
    ui.allowAll();
    bool packet = false, list = false;
    int logRows = 0;
    // Each further action is queued just before the click that leads to its window, so it is
    // already waiting when that window appears.
    rnpWhenOpen<PacketWindow>([&](PacketWindow* p) {
        packet = true;
        rnpWhenOpen<RnpSentWindow>([&](RnpSentWindow* s) {
            list = true;
            rnpWhenOpen<RnpSendWindow>([&](RnpSendWindow* w) {
                w->onTimer(); // the client takes the register
                logRows = w->log()->rowCount();
                rnpWindowsPress(w, "Выход");
            });
            rnpWindowsPress(s, "Дальше");
        });
        rnpWindowsPress(p, "В МЦИ");
    });
    EXPECT_EQ(mSendRNPFile(f.u, reg.string(), 0), 0) << ui.transcript();
    EXPECT_TRUE(packet);
    EXPECT_TRUE(list);
    EXPECT_GT(logRows, 10);
    EXPECT_TRUE(fsys::exists(f.work / "day" / "rnp_sent.lst"));
    // The mailbox's outgoing folder is empty again, so the register was taken from it and not
    // merely written there.
    EXPECT_TRUE(fsys::is_empty(f.box / "s"));
}

TEST(RnpWindows, RegisterListSendsDeletesAndMovesFiles) {
    Folder f;
    Confirming c;
    test::writeFile(f.in / "RNP_260305_01.xml", registerXml(42));
    test::writeFile(f.in / "RNP_260305_02.xml", registerXml(43));
    test::writeFile(f.in / "RNP_260304_01.xml", registerXml(44));
    test::writeFile(f.in / "other.xml", "x");
    // Two of the four files are listed: RNP_260304_01.xml fits the mask but belongs to another
    // day, and other.xml does not fit the mask.
    RnpRegisterList l(f.u, day5());
    ASSERT_TRUE(l.usable());
    RnpListWindow w(l);
    w.show();
    ASSERT_EQ(w.table()->rowCount(), 2);
    EXPECT_EQ(w.table()->cell(0, 0), "RNP_260305_01.xml");
    auto head = [&w](int c) { return fromQs(w.table()->horizontalHeaderItem(c)->text()); };
    EXPECT_EQ(head(1), "Дата создания\nДень");
    EXPECT_EQ(head(2), "Дата создания\nВремя");
    w.table()->selectRow(1);
    // Sending goes through the bound windows, so Confirming notes the path and no exchange starts.
    w.sendSelected();
    ASSERT_EQ(c.sent.size(), 1u);
    EXPECT_EQ(fsys::path(c.sent[0]).filename(), "RNP_260305_02.xml");

    test::ScriptedUi ui;
    ui.on("Внимание!", "Вы уверены, удаляя файл ", BtnYes, 1);
    ui.on("Внимание!", "Переместить файл ", BtnYes, 1);
    w.table()->selectRow(0);
    w.removeSelected();
    EXPECT_FALSE(fsys::exists(f.in / "RNP_260305_01.xml"));
    ASSERT_EQ(w.table()->rowCount(), 1);
    // After the deletion the second file has moved up to row 0, so the same index now names
    // RNP_260305_02.xml. It keeps that name in the other folder, though the mask there begins with
    // BESP.
    w.table()->selectRow(0);
    w.moveSelected();
    EXPECT_TRUE(fsys::exists(f.work / "besp" / "RNP_260305_02.xml"));
    EXPECT_EQ(w.table()->rowCount(), 0);
    EXPECT_EQ(ui.boxes().size(), 2u);
    EXPECT_NE(ui.boxes()[1].text.find("в папку для БЭСПа ("), std::string::npos);

    // A new date is enough to fill the list again, now with the one file of 4 March that the steps
    // above left alone.
    w.date()->setDate(QDate(2026, 3, 4));
    EXPECT_EQ(w.table()->rowCount(), 1);
    rnpWindowsPress(&w, "Отмена");
}

// A day with the bank's register 42 (two payments of 10.25 and 0.50) and a register 42 of
// another author whose payment must not show.
void registersDay(cUFEBC& u) {
    u.SZCODE = kUis;
    auto packet = [&](const char* author, int32_t count, int64_t sum) {
        gPacket p;
        p.ED_TYPE = "PacketEPD";
        p.EDNO = 42;
        p.EDDATE = day5();
        p.EDAUTHOR = author;
        p.EDQUANTITY = count;
        p.SUM.v = sum;
        p.CTRLCODE = "30";
        u.PQPEPD->add(p);
    };
    // The header agrees with the payments below: 1025 + 50 = 1075 in hundredths, shown as 10.75.
    packet(kUis, 2, 1075);
    packet("4583001999", 1, 999);
    auto pay = [&](int no, int64_t sum, const char* parent, const char* acc) {
        tqED1__ e;
        e.ED_TYPE = 101;
        e.EDNO = no;
        e.EDDATE = day5();
        e.EDAUTHOR = parent;
        e.SUM.v = sum;
        // Document numbers run against the payment numbers, 99 for payment 1 and 98 for payment 2,
        // so the two sort orders start with different rows.
        e.ACCDOCNO = 100 - no;
        e.PAYERPERSONALACC = acc;
        // Number, date and author together name the parent register. Payment 3 has the same number
        // and date, so only the author keeps it out.
        e.GPARENT_REF.EDNO = 42;
        e.GPARENT_REF.EDDATE = day5();
        e.GPARENT_REF.EDAUTHOR = parent;
        u.PQED1__->add(e);
    };
    // The ninth character would put X before Y, while the rest of the account puts the ending 01
    // before 02. Sorting without that character therefore starts with payment 2.
    pay(1, 1025, kUis, "40702810X00000000002");
    pay(2, 50, kUis, "40702810Y00000000001");
    pay(3, 999, "4583001999", "40702810100000000003");
}

TEST(RnpWindows, RegisterViewCountsItsOwnPaymentsAndSorts) {
    // The key drops the ninth character, here the 9 after 40702810, and keeps the other nineteen.
    EXPECT_EQ(RnpView::accountKey("40702810900000001234"), "4070281000000001234");
    cUFEBC u;
    u.mInit();
    registersDay(u);
    RnpView v(u, 42, day5(), kUis);
    ASSERT_TRUE(v.found());
    EXPECT_EQ(v.COUNT, 2);
    EXPECT_EQ(v.SUM, 1075);
    EXPECT_FALSE(RnpView(u, 41, day5(), kUis).found());
    RnpViewWindow w(u, v);
    w.show();
    ASSERT_EQ(w.table()->rowCount(), 2);
    // The payment's reference stands under "EDRef"; the button without an action says why.
    EXPECT_EQ(fromQs(w.table()->horizontalHeaderItem(1)->text()), "EDRef\nEDNo");
    EXPECT_EQ(fromQs(w.table()->horizontalHeaderItem(3)->text()), "EDRef\nEDAuthor");
    QPushButton* again = nullptr;
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->text() == qs("Оновить"))
            again = b;
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->isEnabled());
    EXPECT_FALSE(again->toolTip().isEmpty());
    EXPECT_NE(fromQs(w.findChild<QLabel*>(QStringLiteral("counts"))->text()).find("10.75 / 10.75"),
              std::string::npos);
    // Payment 2 comes first by sum, by account and by document number (98 before 99). The final
    // sort by number must bring payment 1 back to the top, which an order left over from before
    // would not do.
    w.sortBy(RnpView::BySum);
    EXPECT_EQ(w.table()->cell(0, 6), "0.50");
    w.sortBy(RnpView::ByAccount); // the 9th character does not count
    EXPECT_EQ(w.table()->cell(0, 1), "2");
    w.sortBy(RnpView::ByDocNo);
    EXPECT_EQ(w.table()->cell(0, 1), "2");
    w.sortBy(RnpView::ByEDNo);
    EXPECT_EQ(w.table()->cell(0, 1), "1");
    rnpWindowsPress(&w, "Выход");
}

TEST(RnpWindows, SentListAsksBeforeARegisterOfTheSameCountAndSum) {
    cUFEBC u;
    u.mInit();
    registersDay(u);
    gPacket reg;
    reg.EDNO = 43;
    reg.EDDATE = day5();
    reg.EDQUANTITY = 2;
    reg.SUM.v = 1075;
    RnpSentList l(u, reg);
    // The totals include the register about to go: 2 + 2 payments and 1075 + 1075. The other
    // author's register, one payment of 9.99, is left out.
    EXPECT_EQ(l.DAYCOUNT, 4);
    EXPECT_EQ(l.DAYSUM, 2150);
    test::ScriptedUi ui;
    // The warning is scripted once and the question twice, first No and then Yes. Three boxes in
    // all mean that the second attempt asks again without repeating the warning.
    ui.on("Внимание!", "Проведите дополнительный контроль!", BtnOk, 1);
    ui.on("Внимание!", "Доп. контроль пройден?||Отправлять?", BtnNo, 1);
    ui.on("Внимание!", "Доп. контроль пройден?||Отправлять?", BtnYes, 1);
    RnpSentWindow w(l);
    w.show();
    // The register's lines under their prompts.
    std::set<std::string> lines;
    for (QLabel* label : w.findChildren<QLabel*>())
        lines.insert(fromQs(label->text()));
    EXPECT_TRUE(lines.count("№ Реестра: 43")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(lines.count("Документов в реестре на отравку: 2  10.75"))
        << ::testing::PrintToString(lines);
    ASSERT_EQ(w.table()->rowCount(), 1);
    EXPECT_EQ(w.table()->cell(0, 0), "PacketEPD");
    w.next(); // No: stays open
    EXPECT_TRUE(w.isVisible());
    w.next();
    EXPECT_EQ(w.result(), 1);
    EXPECT_EQ(ui.boxes().size(), 3u) << ui.transcript();

    // The headings of "Кол-во" and "Сумма" carry the day's totals under the groups; the
    // author, receiver, signature, session and namespace columns are hidden.
    auto head = [&w](int c) { return fromQs(w.table()->horizontalHeaderItem(c)->text()); };
    // The heading leaves out the register in hand: 4 payments less its 2 gives 2.
    EXPECT_EQ(head(6), "Кол-во\n" + std::to_string(l.DAYCOUNT - reg.EDQUANTITY));
    EXPECT_EQ(head(9), "InitialPacketED\nEDNo");
    EXPECT_EQ(head(16), "Ответ МЦИ\nCtrlCode");
    for (const int hidden : {3, 5, 8, 12, 15})
        EXPECT_TRUE(w.table()->isColumnHidden(hidden)) << hidden;

    // Without a register the window lists the day in LDATE, so the date is set before the window
    // is built.
    u.LDATE = day5();
    RnpSentWindow view(u);
    view.show();
    EXPECT_EQ(view.table()->rowCount(), 1);
    // The day as dd.mm.yyyy with its weekday.
    std::string dayText;
    for (QLabel* label : view.findChildren<QLabel*>())
        if (fromQs(label->text()).rfind("Дата: ", 0) == 0)
            dayText = fromQs(label->text());
    EXPECT_EQ(dayText.rfind("Дата: " + dateText(day5()) + " ", 0), 0u) << dayText;
    // Enter opens the register as a double click does.
    bool opened = false;
    rnpWhenOpen<RnpViewWindow>([&](RnpViewWindow* v) {
        opened = true;
        rnpWindowsPress(v, "Выход");
    });
    view.table()->setFocus();
    view.table()->setCurrentCell(0, 0);
    QTest::keyClick(view.table(), Qt::Key_Return);
    // Gives the zero-delay action its turn, if the key press has not done so already, before
    // opened is checked.
    QApplication::processEvents();
    EXPECT_TRUE(opened) << ui.transcript();
    rnpWindowsPress(&view, "Выход");
}

TEST(RnpWindows, PrintSetupAnswersPrintOrNot) {
    // Both buttons are tried with the same entries. Only "Печать" gives 1, but copies() and
    // preview() report the entered 3 and 0 after "Выход" as well, so the result alone tells
    // whether to print.
    for (const char* b : {"Печать", "Выход"}) {
        int result = -1;
        rnpWhenOpen<UfebsPrintSetupWindow>([&](UfebsPrintSetupWindow* w) {
            w->findChild<QSpinBox*>()->setValue(3);
            w->findChild<QCheckBox*>()->setChecked(false);
            rnpWindowsPress(w, b);
        });
        UfebsPrintSetupWindow w("Выписка", "", 1, 1);
        result = w.run();
        EXPECT_EQ(result, std::string(b) == "Печать" ? 1 : 0);
        EXPECT_EQ(w.copies(), 3);
        EXPECT_EQ(w.preview(), 0);
    }
}

// Blanks are removed because the column spacing of pdftotext varies with the layout. A wanted text
// that contains blanks must go through withoutSpace() too, or it would never match.
std::string pdfText(const report::Report& r, const fsys::path& p) {
    EXPECT_TRUE(kit::savePdf(r, p.string()));
    const auto t = test::run({"pdftotext", "-layout", p.string(), "-"});
    EXPECT_EQ(t.exitCode, 0) << t.err;
    return test::withoutSpace(t.out);
}

TEST(RnpWindows, StatementPrintsRenderToPdf) {
    if (!test::haveProgram("pdftotext"))
        GTEST_SKIP() << "no pdftotext";
    assembleUfebsTypes();
    test::TempDir dir;
    cUFEBC u;
    u.mInit();
    u.LDATE = day5();
    u.SZBIC = "044525999";
    // The statement prints SUM[0] as the opening balance, 1000.00, and SUM[3] as the closing one,
    // 2500.00. The closing figure is not worked out from the rows, which would give 1000.00 +
    // 420.00 - 50.00 = 1370.00.
    u.SUM[0].v = 100000;
    u.SUM[3].v = 250000;
    std::vector<tqTreeRow> pqu;
    auto row = [](int level, int stat, int dc, int64_t sum, const char* ndoc) {
        tqTreeRow t;
        t.LEVEL = level;
        t.STAT = stat;
        t.DC = dc;
        t.RSUM.v = sum;
        t.NDOC = ndoc;
        t.LDATE = dateFromYmd(2026, 3, 5);
        t.SZACCCLIENT = "40702810100000001234";
        t.SZNAMECLIENT = "ООО \"Ромашка\" и партнеры";
        t.SZBICCA = "044030653";
        return t;
    };
    // Only this row and the next count: level 3 with DC 2, the debit side. 100.00 + 250.50 gives
    // the expected 350.50 for 2 documents. The smaller stands first, so the order check below
    // holds only if the print sorts.
    pqu.push_back(row(3, 99, 2, 10000, "11"));
    pqu.push_back(row(3, 99, 2, 25050, "12"));
    pqu.push_back(row(3, 99, 1, 77700, "13")); // credit: not expected here
    pqu.push_back(row(2, 99, 2, 88800, "14")); // not a row of an expected payment
    RnpReports::Day d;
    d.SZRACE = "1,2";
    d.PRINTDATE = day5();
    d.PRINTTIME = clockFromHms(12, 30, 0);
    report::Report r;
    ASSERT_TRUE(RnpReports::mPrint_MCI(u, pqu, d, r));
    const std::string t = pdfText(r, dir / "mci.pdf");
    const std::string u8 =
        test::withoutSpace(test::utf8(u8"Ожидаемые  платежи по корсчету за: 05.03.2026"));
    EXPECT_NE(t.find(u8), std::string::npos) << t;
    EXPECT_NE(t.find(test::withoutSpace(test::utf8(u8"итог по дебетовым документам: 2  350.50"))),
              std::string::npos)
        << t;
    EXPECT_NE(t.find(test::utf8(u8"Ромашка")), std::string::npos);
    EXPECT_EQ(t.find(test::utf8(u8"партнеры")), std::string::npos); // only the quoted name
    EXPECT_LT(t.find("250.50"), t.find("100.00"));                  // larger sums first
    EXPECT_EQ(t.find("777.00"), std::string::npos);

    // Nothing expected: the message, no pages.
    test::ScriptedUi ui;
    ui.on("Внимание!", "mPrint_MCI - пусто", BtnOk, 1);
    // The one row handed over is the credit, so the selection leaves nothing to print and the call
    // returns 0.
    EXPECT_EQ(RnpReports::printExpected(u, {pqu[2]}, d), 0);
    EXPECT_EQ(ui.boxes().size(), 1u);

    // Level 1 rows open a group and level 2 rows are its documents. The credits, DC 1, come to
    // 300.00 + 120.00 = 420.00 and the debit, DC 2, to 50.00; the level 1 rows are not counted.
    std::vector<tqTreeRow> pqsv{row(1, 1, 1, 0, ""), row(2, 1, 1, 30000, "21"),
                                row(2, 1, 1, 12000, "22"), row(1, 2, 2, 0, ""),
                                row(2, 2, 2, 5000, "23")};
    auto* statements = u.PQof<gED211>("ED211");
    ASSERT_TRUE(statements);
    // The printed time comes from kind 0: 18:45 is taken over the earlier 17:00, and the still
    // later 19:00 is passed over because its kind is 1.
    for (auto [kind, end] : {std::pair{0, clockFromHms(17, 0, 0)},
                             {1, clockFromHms(19, 0, 0)},
                             {0, clockFromHms(18, 45, 0)}}) {
        gED211 s211;
        s211.ABSTRACTKIND = kind;
        s211.ENDTIME = end;
        statements->push_back(s211);
    }
    report::Report s;
    ASSERT_TRUE(RnpReports::mPrintStatement(u, pqsv, d, s));
    const std::string st = pdfText(s, dir / "st.pdf");
    for (const char* part :
         {"Окончательная выписка: 18.45", "Входящий остаток: 1000.00", "Кредитовых документов: 2",
          "Дебетовых документов: 1", "итог по кредитовым документам: 2  420.00",
          "итог по дебетовым документам: 1  50.00", "Исходящий остаток: 2500.00"})
        EXPECT_NE(st.find(test::withoutSpace(cp1251ToUtf8(part))), std::string::npos)
            << cp1251ToUtf8(part) << "\n"
            << st;
}

TEST(RnpWindows, BankListShowsTheDirectory) {
    cUFEBC u;
    u.mInit();
    // The path names no directory file, so the window must be built with its nine columns, take a
    // reload and close without one.
    u.SZBANKRF = "/nonexistent/bnkseek.dbf";
    test::ScriptedUi ui;
    ui.allowAll();
    BankListWindow w(u);
    w.show();
    EXPECT_EQ(w.table()->columnCount(), 9);
    EXPECT_EQ(fromQs(w.table()->horizontalHeaderItem(0)->text()), "БИК");
    w.reload();
    rnpWindowsPress(&w, "Выход");
}

} // namespace
} // namespace tq
