// The sending windows offscreen: "v2 Выбор БЭСП на отправку" on a folder of three files, the
// sending view "v2 Просмотр EPD" with its protection-code marks and the refusal of a code that
// does not verify, the v2 register sending window, and the ED108 window's check, request view
// and view-only rule. Screenshots go to $TQ_SCREENSHOTS when set.
#include "platform/clock.h"
#include "platform/ui/qt_text.h"
#include "shell/program.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/answers.h"
#include "ufebs/incoming/packet_zk.h"
#include "ufebs/incoming/payment_list.h"
#include "ufebs/incoming/rnp_exchange.h"
#include "ufebs/incoming/ui/ed999_window.h"
#include "ufebs/incoming/ui/packet_window.h"
#include "ufebs/incoming/ui/rnp_send_window.h"
#include "ufebs/info/ed2xx.h"
#include "ufebs/payments/besp_sending.h"
#include "ufebs/payments/payment_records.h"
#include "ufebs/payments/ui/besp_window.h"
#include "ufebs/payments/ui/ed108_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace tq {
namespace {

namespace fsys = std::filesystem;

// grab() renders the widget itself, so this also works for a window that was not shown.
void sendingWindowsShot(QWidget* w, const std::string& name) {
    if (const char* dir = std::getenv("TQ_SCREENSHOTS"))
        w->grab().save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
}
// Asks whether the button was created, not whether it can be seen, so it serves windows that are
// never shown. A button that exists but is hidden counts as present.
bool hasButton(QWidget* w, const char* text) {
    for (auto* b : w->findChildren<QPushButton*>())
        if (b->text() == qs(text))
            return true;
    return false;
}
// Clicks without asking for visibility, so a test can drive a window it has not shown. As click()
// is synchronous, the effects can be checked on the next statement.
bool sendingWindowsPress(QWidget* w, const char* text) {
    for (auto* b : w->findChildren<QPushButton*>())
        if (b->text() == qs(text)) {
            b->click();
            return true;
        }
    return false;
}
// A cell without an item reads as an empty string, so comparing with a mark fails cleanly instead
// of dereferencing null.
std::string sendingWindowsCell(QTableWidget* t, int row, int col) {
    QTableWidgetItem* i = t->item(row, col);
    return i ? fromQs(i->text()) : std::string();
}

// The loaded day of these tests and the date of the records built here. It must agree with the
// "2026-03-05" passed as text to ed101.
int32_t day5() {
    return dateFromYmd(2026, 3, 5);
}

// Builds a payment in which only the number, date, system code and kind vary, so a difference
// between files in the list comes from those. The arguments go into the attributes unescaped and
// must hold no quotes or markup.
std::string ed101(int no, const char* date, const char* system, const char* kind) {
    return std::string("<?xml version=\"1.0\" encoding=\"windows-1251\"?>"
                       "<ED101 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"") +
           std::to_string(no) + "\" EDDate=\"" + date + "\" EDAuthor=\"4525999000\" PaytKind=\"" +
           kind + "\" TransKind=\"01\" Priority=\"5\" SystemCode=\"" + system +
           "\" Sum=\"300000\"><AccDoc AccDocNo=\"12\" AccDocDate=\"2026-03-05\"/>"
           "<Payer PersonalAcc=\"40702810100000001234\"><Name>ООО Плательщик</Name>"
           "<Bank BIC=\"044525999\" CorrespAcc=\"30101810400000000999\"/></Payer>"
           "<Payee PersonalAcc=\"40702810500000005678\"><Name>ООО Получатель</Name>"
           "<Bank BIC=\"044030653\" CorrespAcc=\"30101810500000000653\"/></Payee>"
           "<Purpose>Оплата</Purpose></ED101>";
}

// A predictable client: it makes the code "MADE" and accepts that code alone. A record's code thus
// picks its outcome: "MADE" verifies, an empty one gets computed, and "BAD" fails. Profile variant
// 3 is what switches the protected views on.
class ZkFacade : public IsvkFacade {
public:
    bool base64Decode(std::string_view, std::string&) override { return false; }
    int setBic(std::string_view) override { return 1; }
    int createZK(std::string_view, std::string& code, int32_t, int32_t) override {
        code = "MADE";
        return 1;
    }
    int checkZK(std::string_view, std::string_view code, int32_t) override {
        return code == "MADE" ? 1 : 0;
    }
    int profileVZ(int32_t) override { return 3; }
};

// An engine configured from an ini file in its own temporary folder. root is declared first
// because the ini text, its path and the current folder are all built from it.
struct Prepared {
    test::TempDir root;
    cUFEBC u;
    Prepared() {
        assembleUfebsTypes();
        // Written before mReadINI, which takes its settings from it. The BESP mask points at a
        // besp subfolder that does not exist yet; the test that needs it creates it.
        test::writeFile(root.str() + "/zn_UFEBC.ini",
                        "[UFEBC]\r\nCBR_App=2\r\nTRS_App=0\r\nBIC=044525999\r\nMaskFileBESP=" +
                            root.str() + "/besp/*.xml\r\n");
        u.INIFILE = root.str() + "/zn_UFEBC.ini";
        u.mInit();
        u.mReadINI();
        // Set after mInit and mReadINI, so that neither can replace the test's day and folder.
        u.LDATE = day5();
        u.SZCURRPATH = root.str() + "/";
    }
};

// The probe in send mode under the third variant: its code is checked, a code that does not
// verify is said in red and sending it asks first.
TEST(SendingWindows, ProbeChecksItsCodeAndAsksBeforeSendingABadOne) {
    Prepared s;
    ZkFacade facade;
    // The engine holds a plain pointer to a local that is destroyed before s, so the test sets it
    // back to null at the end.
    s.u.PCISVK = &facade;
    s.u.ID_CERT = 1;
    test::ScriptedUi ui;
    ui.allowAll();
    gED999 r;
    r.EDNO = 17;
    r.EDDATE = day5();
    r.EDAUTHOR = "4525999000";
    r.GSIGVALUE.SZDATA = "MADE";
    {
        // The verdict is there straight after construction, without show(). That is why the bad
        // code below gets a new window instead of a change under this one.
        Ed999Window w(s.u, r, 2);
        EXPECT_EQ(fromQs(w.checkLine()->text()), "Подпись верна");
        EXPECT_TRUE(hasButton(&w, "Прохождение ED"));
    }
    r.GSIGVALUE.SZDATA = "BAD";
    Ed999Window w(s.u, r, 2);
    w.show();
    EXPECT_EQ(fromQs(w.checkLine()->text()), "Подпись НЕ верна");
    EXPECT_NE(w.checkLine()->styleSheet().indexOf(QStringLiteral("red")), -1);
    sendingWindowsShot(&w, "ed999_send");
    // A second script placed over the permissive one, so that its count holds just the questions
    // asked on sending.
    test::ScriptedUi asks;
    // Answering No must leave the window open; the same press answered Yes sends and closes it.
    // Two presses therefore make two boxes.
    asks.on("Внимание!", "ЗК не верен! Продолжать?", BtnNo, 1);
    ASSERT_TRUE(sendingWindowsPress(&w, "В МЦИ"));
    EXPECT_TRUE(w.isVisible());
    asks.on("Внимание!", "ЗК не верен! Продолжать?", BtnYes, 1);
    ASSERT_TRUE(sendingWindowsPress(&w, "В МЦИ"));
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(asks.boxes().size(), 2u) << asks.transcript();
    s.u.PCISVK = nullptr;
}

// The plain register view in send mode offers the urgent test switch as the protected one
// does: the test circuit, the third variant, a packet not sent as urgent and without its own
// authentication code.
TEST(SendingWindows, PlainRegisterViewOffersTheUrgentTestSwitch) {
    Prepared s;
    ZkFacade facade;
    s.u.PCISVK = &facade;
    s.u.ID_CERT = 1;
    test::ScriptedUi ui;
    ui.allowAll();
    std::vector<tqED1__> pays;
    std::vector<tqED2> others;
    // Both rounds build the same packet and change only the test circuit flag, so the switch
    // appearing in the second round can come from nothing else.
    for (const bool test : {false, true}) {
        s.u.FSVK_TEST = test ? 1 : 0;
        gPacket head;
        head.ED_TYPE = "PacketEPD";
        head.EDNO = 5;
        head.EDDATE = day5();
        head.EDAUTHOR = "4525999000";
        head.SYSTEMCODE = "02";
        head.GFILEPOS.SZFN = s.root.str() + "/RNP.xml";
        // The last two arguments are left at their defaults, which gives the plain view and not
        // the protected one.
        PacketWindow w(s.u, head, pays, others, 2);
        bool urgent = false;
        // Collects over all check boxes, so the place of the switch in the window does not matter.
        for (QCheckBox* c : w.findChildren<QCheckBox*>())
            urgent = urgent || fromQs(c->text()) == "Отправить как \"Срочно\"";
        EXPECT_EQ(urgent, test);
    }
    s.u.FSVK_TEST = 0;
    s.u.PCISVK = nullptr;
}

TEST(SendingWindows, BespListShowsEachFileWithItsPaymentsAndProblems) {
    Prepared s;
    // The folder must exist before the files are written, and the files before open() reads the
    // mask from the ini.
    fsys::create_directories(s.root.str() + "/besp");
    test::writeFile(s.root.str() + "/besp/a.xml", ed101(11, "2026-03-05", "05", "4"));
    // Differs from a.xml in its number and its date, the day before the loaded one; c.xml has the
    // right date but another system code and kind. These are the two files with problems to show.
    test::writeFile(s.root.str() + "/besp/b.xml", ed101(12, "2026-03-04", "05", "4"));
    test::writeFile(s.root.str() + "/besp/c.xml", ed101(13, "2026-03-05", "01", "1"));
    test::ScriptedUi ui;
    BespSending b(s.u, day5());
    ASSERT_EQ(b.open(), 0);
    BespWindow w(b);
    w.show();
    EXPECT_EQ(fromQs(w.windowTitle()), "v2 Выбор БЭСП на отправку");
    // ASSERT, since the checks below dereference the items of rows 3 and 4, which would be null in
    // a shorter list.
    ASSERT_EQ(w.list()->rowCount(), 6);
    EXPECT_EQ(sendingWindowsCell(w.list(), 0, 0), "a.xml");
    EXPECT_EQ(sendingWindowsCell(w.list(), 1, 0), "    БЭСП");
    EXPECT_EQ(w.list()->item(3, 0)->foreground().color(), QColor(Qt::red));
    EXPECT_EQ(w.list()->item(4, 0)->foreground().color(), QColor(Qt::red));
    w.list()->setCurrentCell(3, 0);
    sendingWindowsShot(&w, "besp");
    // Refused dates never open the window.
    ui.on("", "Неверная дата", BtnOk, 1);
    // The date is refused before any window comes up, so the call returns -1 at once and needs no
    // handler to close anything.
    EXPECT_EQ(mSendBESP(s.u, dateFromYmd(2011, 12, 31)), -1);
}

// Makes a list row around a full ED101 record. kop is the sum in kopecks, and sig is the stored
// code that decides which mark the row gets.
tqED1__ payment(cUFEBC& u, int32_t no, int64_t kop, const char* sig) {
    EdAny a = edRegistry().make("ED101");
    auto& g = *static_cast<gED101*>(a.rec.get());
    g.EDNO = no;
    g.EDDATE = day5();
    g.EDAUTHOR = "4525999000";
    g.SUM.v = kop;
    g.PRIORITY = 5;
    g.GACCDOC.ACCDOCNO = std::to_string(no);
    g.GACCDOC.ACCDOCDATE = day5();
    g.GPAYER.PERSONALACC = "40702810100000001234";
    g.GPAYER.GBANK.BIC = "044525999";
    g.GPAYEE.PERSONALACC = "40702810500000005678";
    g.GPAYEE.GBANK.BIC = "044030653";
    g.SYSTEMCODE = "02";
    g.GSIGVALUE.SZDATA = sig;
    tqED1__ e;
    e.ED_TYPE = 101;
    e.SZBUFFER = a;
    // Comes last: the row's columns are filled from the record, so the fields and the buffer must
    // be set by then.
    PaymentList::mEPD_FillListRow(u, e, gEDRef{});
    return e;
}

TEST(SendingWindows, V2EpdViewMarksTheCodesAndKeepsABadOneFromLeaving) {
    Prepared s;
    ZkFacade facade;
    s.u.PCISVK = &facade;
    s.u.ID_CERT = 1;
    test::ScriptedUi ui;
    ui.allowAll();
    // One payment for each outcome: a code that verifies, none yet, and one that fails.
    std::vector<tqED1__> pays = {payment(s.u, 1, 1000, "MADE"), payment(s.u, 2, 700, ""),
                                 payment(s.u, 3, 200, "BAD")};
    std::vector<tqED2> others;
    gPacket head;
    head.ED_TYPE = "PacketEPD";
    head.EDNO = 42;
    head.EDDATE = day5();
    head.EDAUTHOR = "4525999000";
    head.EDQUANTITY = 3;
    // Agrees with the rows, 1000 + 700 + 200 = 1900, as the quantity of 3 does, so the refusal
    // below is not owed to wrong totals.
    head.SUM.v = 1900;
    head.SYSTEMCODE = "02";
    head.GFILEPOS.SZFN = s.root.str() + "/RNP.xml";
    {
        // Send mode 2 with the last argument true gives the protected view; without it the same
        // class shows the plain one.
        PacketWindow w(s.u, head, pays, others, 2, nullptr, true);
        w.show();
        EXPECT_EQ(fromQs(w.windowTitle()), "v2 Просмотр EPD");
        // The row is looked up by its label, so its position is free. If the label is absent, vz
        // stays false and the check fails.
        bool vz = false;
        for (int r = 0; r < w.header()->rowCount(); ++r)
            if (sendingWindowsCell(w.header(), r, 0) == "Вариант защиты")
                vz = sendingWindowsCell(w.header(), r, 1) == "3";
        EXPECT_TRUE(vz);
        EXPECT_EQ(sendingWindowsCell(w.rows(), 0, 17), "=ЗК");
        // Only the beginning is compared, because what follows the prefix is not fixed. This row
        // had no code, so the view computed one, which the plus sign tells apart from the "=" of a
        // stored code that verified.
        EXPECT_EQ(sendingWindowsCell(w.rows(), 1, 17).rfind("+ЗК в ", 0), 0u);
        EXPECT_EQ(sendingWindowsCell(w.rows(), 2, 17), "-ЗК !!");
        EXPECT_EQ(w.rows()->item(2, 17)->foreground().color(), QColor(Qt::red));
        sendingWindowsShot(&w, "v2_epd");
        // Empties the record of boxes, so that the text found next was said by this click and not
        // while the window was built.
        ui.clear();
        w.acceptButton()->click();
        EXPECT_NE(ui.transcript().find(test::utf8(u8"Пакет не может быть отправлен")),
                  std::string::npos)
            << ui.transcript();
        EXPECT_TRUE(w.isVisible());
        // The refused sending must also leave the header unmarked, not just keep the window open.
        EXPECT_EQ(head.FCHANGED, 0);
    }
    s.u.PCISVK = nullptr;
}

// A message of a service packet with its protection code ("" none).
template <class T> tqED2 item(const char* type, int32_t no, const char* sig) {
    // T must be the record class registered under type, since the cast below is unchecked:
    // item<gED202> goes with "ED202".
    EdAny a = edRegistry().make(type);
    auto& g = *static_cast<T*>(a.rec.get());
    g.EDNO = no;
    g.EDDATE = day5();
    g.EDAUTHOR = "4525999000";
    g.GSIGVALUE.SZDATA = sig;
    tqED2 e;
    // Skips the two letters, so "ED202" gives 202. Number, date and author are written to the row
    // as well as to the record, and the two must agree.
    e.ED_TYPE = std::atoi(type + 2);
    e.SZEDTYPE = type;
    e.EDNO = no;
    e.EDDATE = day5();
    e.EDAUTHOR = "4525999000";
    e.SZBUFFER = a;
    return e;
}
// A row with no record in its buffer, enough for a type the packet should not carry: it is named
// in a message and gets no mark. For 240 the type text becomes "ED240".
tqED2 bare(int type, int32_t no) {
    tqED2 e;
    e.ED_TYPE = type;
    e.SZEDTYPE = "ED" + std::to_string(type);
    e.EDNO = no;
    e.EDDATE = day5();
    e.EDAUTHOR = "4525999000";
    return e;
}
// Reads the headings from left to right, so one comparison checks their number, order and text.
// Each column must have a header item, as it is dereferenced.
std::vector<std::string> heads(QTableWidget* t) {
    std::vector<std::string> h;
    for (int c = 0; c < t->columnCount(); ++c)
        h.push_back(fromQs(t->horizontalHeaderItem(c)->text()));
    return h;
}

// The v2 service packets in send mode with variant 3: every protected message gets its mark
// (verified green, computed blue, failed red), a type the kind should not carry is said once
// and left unmarked, and the columns are the family's.
TEST(SendingWindows, V2EsidAndEidViewsMarkEveryMessage) {
    Prepared s;
    ZkFacade facade;
    s.u.PCISVK = &facade;
    s.u.ID_CERT = 1;
    test::ScriptedUi ui;
    ui.allowAll();
    // Shared by both kinds of packet below. The \n splits a heading in two lines and is part of
    // the compared text.
    const std::vector<std::string> columns = {"Тип ED\nID",    "Тип ED\nОписание", "EDRef\nEDNo",
                                              "EDRef\nEDDate", "EDRef\nEDAuthor",  "ЗК"};
    std::vector<tqED1__> none;
    {
        // Rows 0 to 2 are the three outcomes of the code, and row 3 is a type that does not belong
        // in a PacketESID.
        std::vector<tqED2> items = {item<gED202>("ED202", 1, "MADE"), item<gED202>("ED202", 2, ""),
                                    item<gED202>("ED202", 3, "BAD"), bare(240, 4)};
        gPacket head;
        head.ED_TYPE = "PacketESID";
        head.EDNO = 51;
        head.EDDATE = day5();
        head.EDAUTHOR = "4525999000";
        head.EDQUANTITY = 4;
        head.GFILEPOS.SZFN = s.root.str() + "/PESID.xml";
        PacketWindow w(s.u, head, none, items, 2, nullptr, true);
        w.show();
        EXPECT_EQ(fromQs(w.windowTitle()), "v2 Просмотр PESID");
        EXPECT_EQ(heads(w.rows()), columns);
        // Guards the item() dereferences that follow.
        ASSERT_EQ(w.rows()->rowCount(), 4);
        EXPECT_EQ(cell(w.rows(), 0, 0), "ED202");
        EXPECT_EQ(cell(w.rows(), 0, 2), "1");
        EXPECT_EQ(cell(w.rows(), 0, 5), "=ЗК");
        EXPECT_EQ(w.rows()->item(0, 5)->foreground().color(), QColor(0, 128, 0));
        EXPECT_EQ(cell(w.rows(), 1, 5).rfind("+ЗК в ", 0), 0u);
        EXPECT_EQ(w.rows()->item(1, 5)->foreground().color(), QColor(Qt::blue));
        EXPECT_EQ(cell(w.rows(), 2, 5), "-ЗК !!");
        EXPECT_EQ(w.rows()->item(2, 5)->foreground().color(), QColor(Qt::red));
        EXPECT_TRUE(w.rows()->item(2, 5)->font().bold());
        EXPECT_EQ(cell(w.rows(), 3, 5), "");
        // Counts the "BAD" row alone; the unwelcome type is reported but is not a failed code.
        EXPECT_EQ(w.zkFailures(), 1);
        const std::string said = test::utf8(u8"Тип 240 не должен появлятся в PacketESID от КО");
        const std::string t = ui.transcript();
        ASSERT_NE(t.find(said), std::string::npos) << t;
        // Searches again from one character past the first hit. Finding nothing proves that the
        // message was said once.
        EXPECT_EQ(t.find(said, t.find(said) + 1), std::string::npos) << t;
        // The computed code is written back into the caller's row, not only shown: this item
        // started with an empty one.
        EXPECT_EQ(PacketZk::sigValue(items[1].SZBUFFER), "MADE");
        shot(&w, "v2_pesid");
    }
    {
        // The unwelcome type stands in the middle, which shows that the marking skips it and still
        // reaches the row after it.
        std::vector<tqED2> items = {item<gED274>("ED274", 7, ""), bare(208, 8),
                                    item<gED274>("ED274", 9, "MADE")};
        gPacket head;
        head.ED_TYPE = "PacketEID";
        head.EDNO = 52;
        head.EDDATE = day5();
        head.EDAUTHOR = "4525999000";
        head.EDQUANTITY = 3;
        head.GFILEPOS.SZFN = s.root.str() + "/PEID.xml";
        // Drops what the PacketESID part said, so that the message about type 208 is looked for in
        // this window's output only.
        ui.clear();
        PacketWindow w(s.u, head, none, items, 2, nullptr, true);
        w.show();
        EXPECT_EQ(fromQs(w.windowTitle()), "v2 Просмотр PacketEID");
        EXPECT_EQ(heads(w.rows()), columns);
        ASSERT_EQ(w.rows()->rowCount(), 3);
        EXPECT_EQ(cell(w.rows(), 0, 5).rfind("+ЗК в ", 0), 0u);
        EXPECT_EQ(cell(w.rows(), 1, 5), "");
        EXPECT_EQ(cell(w.rows(), 2, 5), "=ЗК");
        EXPECT_EQ(w.zkFailures(), 0);
        EXPECT_NE(
            ui.transcript().find(test::utf8(u8"Тип 208 не должен появлятся в PacketEID от КО")),
            std::string::npos)
            << ui.transcript();
        EXPECT_TRUE(hasButton(&w, "Печать"));
        shot(&w, "v2_peid");
    }
    s.u.PCISVK = nullptr;
}

// The client's window for the packet's authentication code: the send view under variant 3 has
// the button; it hands the client the header's code, and does nothing without one.
class KaFacade : public ZkFacade {
public:
    // Records each request, copying the code since a string_view need not outlive the call. asked
    // and profiles grow together, so the same index in both belongs to one request.
    int signedInfoKA(std::string_view code, int32_t profile, IsvkSignedInfo& info) override {
        asked.emplace_back(code);
        profiles.push_back(profile);
        info.SIGNED_INFO_RESULT_SIGN_NUM = 1;
        return 1;
    }
    int showSignedInfo(const IsvkSignedInfo& info) override {
        // Adds the number that signedInfoKA put in info. A total of 1 therefore shows that the
        // same information was passed on, and that it was displayed once.
        shown += info.SIGNED_INFO_RESULT_SIGN_NUM;
        return 0;
    }
    // Reads a field where the base class has a constant, so one client can play another variant
    // between windows.
    int profileVZ(int32_t) override { return vz; }
    std::vector<std::string> asked;
    std::vector<int32_t> profiles;
    int shown = 0;
    int vz = 3;
};

TEST(SendingWindows, V2EpdViewShowsThePacketsAuthenticationCode) {
    Prepared s;
    KaFacade facade;
    s.u.PCISVK = &facade;
    // Differs from the 1 used in the other tests and from the variant 3, so the profile checked
    // below can only have come from here.
    s.u.ID_CERT = 4;
    test::ScriptedUi ui;
    ui.allowAll();
    std::vector<tqED1__> pays = {payment(s.u, 1, 1000, "MADE")};
    std::vector<tqED2> others;
    gPacket head;
    head.ED_TYPE = "PacketEPD";
    head.EDNO = 43;
    head.EDDATE = day5();
    head.EDAUTHOR = "4525999000";
    head.EDQUANTITY = 1;
    head.SUM.v = 1000;
    head.SYSTEMCODE = "02";
    head.FKA = 1;
    head.FKA_RESULT = 1;
    head.SZKA_BASE64 = "S0EtY29kZQ==";
    head.GFILEPOS.SZFN = s.root.str() + "/RNP.xml";
    {
        PacketWindow w(s.u, head, pays, others, 2, nullptr, true);
        w.show();
        ASSERT_TRUE(press(&w, "Просмотр КА"));
        // ASSERT, because the next checks index the first request.
        ASSERT_EQ(facade.asked.size(), 1u);
        EXPECT_EQ(facade.asked[0], "S0EtY29kZQ==");
        EXPECT_EQ(facade.profiles[0], 4);
        EXPECT_EQ(facade.shown, 1);
        shot(&w, "v2_epd_ka");
        // A header without a code asks the client nothing.
        head.SZKA_BASE64 = "";
        ASSERT_TRUE(press(&w, "Просмотр КА"));
        EXPECT_EQ(facade.asked.size(), 1u);
    }
    // Without variant 3, and outside the send mode, there is no such button.
    facade.vz = 2;
    {
        PacketWindow w(s.u, head, pays, others, 2, nullptr, true);
        EXPECT_FALSE(hasButton(&w, "Просмотр КА"));
    }
    facade.vz = 3;
    {
        // The variant is back at 3, so the mode, 0 instead of 2, is the one thing that keeps the
        // button away.
        PacketWindow w(s.u, head, pays, others, 0, nullptr, true);
        EXPECT_FALSE(hasButton(&w, "Просмотр КА"));
    }
    s.u.PCISVK = nullptr;
    // Without a client the code cannot be shown, and that is said.
    head.SZKA_BASE64 = "S0EtY29kZQ==";
    ui.clear();
    EXPECT_EQ(PacketZk::viewKA(s.u, head), 0);
    EXPECT_NE(ui.transcript().find("self.pcISVK &= NULL"), std::string::npos) << ui.transcript();
}

TEST(SendingWindows, V2RegisterSendingWindowIsTitledAsSuch) {
    Prepared s;
    test::ScriptedUi ui;
    ui.allowAll();
    // The path names a file that is not there. The window is built and titled before open() is
    // tried, so the title does not depend on a register having been read.
    RnpExchange x(s.u, s.root.str() + "/none.xml", false, true);
    RnpSendWindow w(x);
    w.show();
    EXPECT_EQ(fromQs(w.windowTitle()), "V2 Отправка Реестра направленный платежей");
    EXPECT_FALSE(x.open());
    sendingWindowsShot(&w, "rnp_v2_send");
}

TEST(SendingWindows, Ed108ChecksShowsItsRequestAndFollowsTheViewOnlyRule) {
    Prepared s;
    test::ScriptedUi ui;
    ui.allowAll();
    gED108 r;
    r.EDNO = 108;
    r.EDDATE = day5();
    r.EDAUTHOR = "4525999000";
    // The key of the request this order answers. No such message was loaded into the day, so
    // "Просмотр Запроса" has to report that the record was not found.
    r.GINITIALED.EDNO = 5;
    r.GINITIALED.EDDATE = day5();
    r.GINITIALED.EDAUTHOR = "4525999000";
    {
        // Not shown at any point: both helpers used here work on hidden buttons.
        Ed108Window w(s.u, r, 0, {}, {});
        EXPECT_TRUE(hasButton(&w, "Проверить"));
        EXPECT_TRUE(hasButton(&w, "Просмотр Запроса"));
        EXPECT_TRUE(hasButton(&w, "Создать ED243"));
        // The request is looked up by its key in the day.
        EXPECT_TRUE(sendingWindowsPress(&w, "Просмотр Запроса"));
        EXPECT_NE(ui.transcript().find(test::utf8(u8"Запись не найдена")), std::string::npos)
            << ui.transcript();
        // Needed for the count below: the one box allowed must come from "Проверить", not from the
        // lookup before it.
        ui.clear();
        EXPECT_TRUE(sendingWindowsPress(&w, "Проверить"));
        // The checks' answer under a caption that says what was done, never the bare result
        // number over "OK".
        ASSERT_EQ(ui.boxes().size(), 1u) << ui.transcript();
        EXPECT_EQ(ui.boxes()[0].caption, "Проверка документа");
        EXPECT_EQ(ui.boxes()[0].text.rfind("Проверка ", 0), 0u) << ui.transcript();
        // The code with its normalised text: none here.
        ui.clear();
        EXPECT_TRUE(sendingWindowsPress(&w, "SigValue"));
        EXPECT_NE(ui.transcript().find(test::utf8(u8"ЗК не найдено")), std::string::npos)
            << ui.transcript();
    }
    // Set before a second window is built from the same record in the same mode. "Создать ED243"
    // was present in the first one, so its absence here comes from this flag.
    s.u.FVIEWMODE = 1;
    Ed108Window w(s.u, r, 0, {}, {});
    EXPECT_FALSE(hasButton(&w, "Создать ED243"));
}

} // namespace
} // namespace tq
