// The payment register road: the day's sent items with their notes, and the sending of one
// register against the stand-in encoder and transport client of tests/data/ufebs_rnp (each
// records its folder and arguments; the client takes the outgoing file and delivers staged
// answers one run at a time), driven tick by tick as the window's timer drives it.
#include "common/crc32.h"
#include "common/tqxml.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fixed_clock.h"
#include "platform/fs.h"
#include "shell/program.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/answers.h"
#include "ufebs/incoming/day_base.h"
#include "ufebs/incoming/rnp_exchange.h"
#include "ufebs/incoming/rnp_reports.h"
#include "ufebs/incoming/rnp_sent_list.h"
#include "ufebs/incoming/rnp_status.h"
#include "ufebs/incoming/rnp_windows.h"
#include "ufebs/payments/ed1xx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace tq {
namespace {

namespace fsys = std::filesystem;

// The constructor runs during static initialisation, so the document types are assembled before
// any test body creates, reads or looks up a record.
struct RnpRegistered {
    RnpRegistered() { assembleUfebsTypes(); }
};
const RnpRegistered rnpRegistered;

const char* kBic = "044525999";
// The digits after the leading 04 of 044525999, then 000: 4525999 + 000. The settings written by
// Road carry just the BIC, so a register is recognised as the bank's own by this derived value.
const char* kUis = "4525999000"; // the bank's participant code from its BIC
const char* kCentre = "4583001999";

// The day shared by the sample documents and by Road's clock. A register dated otherwise makes the
// exchange ask whether to go on, so the helpers default to the same date.
int32_t day5() {
    return edParseDate("2026-03-05");
}

// Builds one reference element. By default it points at a document of the bank itself, even inside
// an answer written by the centre, so a caller picks the target by the number alone; 0 stands for
// an answer that refers to nothing.
std::string rnpRef(const char* element, int no, const char* author = kUis,
                   const char* date = "2026-03-05") {
    return std::string("<") + element + " EDNo=\"" + std::to_string(no) + "\" EDDate=\"" + date +
           "\" EDAuthor=\"" + author + "\"/>";
}

// Writes a register with `count` payments numbered from 500. The header total is taken as given
// and not added up from the items, which are 100 each, so callers keep the two in step themselves:
// 2 with "200", 3 with "300". The author and date go to the header and to each payment alike.
std::string registerXml(int no, int count, const std::string& sum, const char* author = kUis,
                        const char* date = "2026-03-05") {
    std::string items;
    for (int i = 0; i < count; ++i)
        items += "<ED101 EDNo=\"" + std::to_string(500 + i) + "\" EDDate=\"" + date +
                 "\" EDAuthor=\"" + author +
                 "\" TransKind=\"01\" Priority=\"5\" SystemCode=\"02\" Sum=\"100\">"
                 "<AccDoc AccDocNo=\"1\" AccDocDate=\"2026-03-05\"/>"
                 "<Payer PersonalAcc=\"40702810100000001234\"><Name>A</Name>"
                 "<Bank BIC=\"044525999\" CorrespAcc=\"30101810400000000999\"/></Payer>"
                 "<Payee PersonalAcc=\"40702810500000005678\"><Name>B</Name>"
                 "<Bank BIC=\"044030653\" CorrespAcc=\"30101810500000000653\"/></Payee>"
                 "<Purpose>P</Purpose></ED101>";
    return std::string("<?xml version=\"1.0\" encoding=\"windows-1251\"?>"
                       "<PacketEPD xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"") +
           std::to_string(no) + "\" EDDate=\"" + date + "\" EDAuthor=\"" + author +
           "\" EDQuantity=\"" + std::to_string(count) + "\" Sum=\"" + sum +
           "\" SystemCode=\"02\">" + items + "</PacketEPD>";
}

// A status answer standing alone in its file. `initial` puts a second reference, to document 9,
// before the usual one; that is what makes the exchange take it for an answer to a request even
// when `refNo` is our register.
std::string ed205(int no, const char* code, int refNo, bool initial = false) {
    return std::string("<ED205 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"") + std::to_string(no) +
           "\" EDDate=\"2026-03-05\" EDAuthor=\"" + kCentre + "\" StatusStateCode=\"" + code +
           "\">" + (initial ? rnpRef("InitialED", 9) : "") + rnpRef("EDRefID", refNo) + "</ED205>";
}
// A refusal of the packet as a whole, which ends the exchange in status 5. The refusal of a single
// payment is built inside esid and carries another control code, so the two can be told apart in
// the log.
std::string ed201(int no, int refNo) {
    return std::string("<ED201 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"") + std::to_string(no) +
           "\" EDDate=\"2026-03-05\" EDAuthor=\"" + kCentre +
           "\" CtrlCode=\"0102\"><Annotation>bad packet</Annotation>" + rnpRef("EDRefID", refNo) +
           "</ED201>";
}
// A PacketESID answering the register `refNo` with ED205 status codes and ED201 items.
std::string esid(int no, int refNo, const std::vector<std::string>& codes) {
    std::string items;
    // One counter numbers the items of both kinds, so no two items of an answer share a number:
    // {"19", "201"} gives 900 and 901.
    int n = 900;
    for (const std::string& c : codes) {
        // "201" is a marker of this helper and not a status: it yields an ED201 on payment 501.
        // Other values become the status code of an ED205 on payment 500. {"19", "19"} therefore
        // names the same payment twice and is still counted as two positive answers, because the
        // count goes by items.
        if (c == "201")
            items += std::string("<ED201 EDNo=\"") + std::to_string(n++) +
                     "\" EDDate=\"2026-03-05\" EDAuthor=\"" + kCentre +
                     "\" CtrlCode=\"0103\"><Annotation>no account</Annotation>" +
                     rnpRef("EDRefID", 501) + "</ED201>";
        else
            items += std::string("<ED205 EDNo=\"") + std::to_string(n++) +
                     "\" EDDate=\"2026-03-05\" EDAuthor=\"" + kCentre + "\" StatusStateCode=\"" +
                     c + "\">" + rnpRef("EDRefID", 500) + "</ED205>";
    }
    // The register is named by the outer reference and the payments by the inner ones, so whether
    // the packet is ours depends on `refNo` alone.
    return std::string("<PacketESID xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"") + std::to_string(no) +
           "\" EDDate=\"2026-03-05\" EDAuthor=\"" + kCentre + "\">" +
           rnpRef("InitialPacketED", refNo) + items + "</PacketESID>";
}

// Confirms the packet (or runs `onPacket`) and runs the sent list as its window does.
class Windows : public RnpWindows {
public:
    // bind hands back the windows in force before, and the destructor puts them back. With two
    // Roads alive in a test the later one receives the calls, and since locals are destroyed in
    // reverse order the earlier binding returns correctly.
    Windows() : previous_(RnpWindows::bind(this)) {}
    ~Windows() override { RnpWindows::bind(previous_); }
    // Answers 1, which lets the sending go on. The head is copied before the hook runs, so
    // `packets` shows what the exchange passed in and not what the hook did.
    int viewPacketEPD(cUFEBC&, gPacket& head, std::vector<tqED1__>& payments) override {
        packets.push_back(head);
        paymentCount = payments.size();
        // This is the moment between the checks of the file and its encoding; a hook that rewrites
        // the register here imitates a change made while the window is open.
        if (onPacket)
            onPacket();
        return 1;
    }
    int viewPacket(cUFEBC& u, gPacket& head, std::vector<tqED1__>& payments,
                   std::vector<tqED2>&) override {
        // The head is passed by reference, so what the hook sets in it (the result of the code
        // check, a new file name) goes back to the exchange. It runs before the copy in
        // viewPacketEPD, so here `packets` does hold the altered head.
        if (onV2Packet)
            onV2Packet(head);
        return viewPacketEPD(u, head, payments);
    }
    int confirmSentList(RnpSentList& l) override {
        lists++;
        // Row and day counts are taken before warnAtOpen and next, so they are known to the test
        // even when the list then refuses the register.
        sentRows = l.LQRNP.size();
        dayCount = l.DAYCOUNT;
        l.warnAtOpen();
        // The list itself decides: next() gives false when it refuses the register or the question
        // is answered No, and the 0 returned then stops the opening.
        return l.next() ? 1 : 0;
    }
    void sendRNP(cUFEBC&, int32_t) override {}
    int sendRNPFile(cUFEBC&, std::string_view, int) override { return 0; }
    void viewRNPList(cUFEBC&) override {}
    void viewRNP(cUFEBC&, int32_t, int32_t, std::string_view) override {}
    std::vector<gPacket> packets;
    std::size_t paymentCount = 0, sentRows = 0;
    int lists = 0;
    int64_t dayCount = 0;
    std::function<void()> onPacket;
    std::function<void(gPacket&)> onV2Packet;

private:
    RnpWindows* previous_;
};

// A start folder with a blank in its name, the settings, the encoder's and the client's
// folders with the stand-in programs, the mailbox and a register of the core system.
struct Road {
    // Members are initialised in the order written here, and the paths below are built from this
    // folder, so it must stay first. It is also destroyed last, after the windows are unbound and
    // the other members are gone.
    test::TempDir root;
    fsys::path work = root / "work dir";
    test::StartFolder start{(root / "work dir").string()};
    // `day` is what the path mask in the settings gives for 5 March, with the day of the month in
    // place of its last part. The constructor does not create this folder.
    fsys::path kbr = work / "astra kbr", svk = work / "astra svk", day = work / "day" / "05";
    // Inside the box, "s" holds what is to go out and "r" what has come in. The folder name equals
    // the default mailbox code.
    fsys::path box = svk / "MailBox" / "BOX01";
    fsys::path in = work / "to mci";
    fsys::path reg = in / "RNP_260305_01.xml";
    test::ScriptedUi ui;
    FixedClock clock{epochFromLocal(day5(), clockFromHms(10, 0, 0))};
    Windows windows;
    cUFEBC u;
    // Number of the last staged client run; step raises it before use, so the first stage folder
    // is 1.
    int stepCount = 0;

    explicit Road(const char* cbr = "3", const char* code = "BOX01") {
        // Set first, so that whatever the program dates from here on falls on 5 March at 10:00 and
        // matches the sample documents.
        setClock(&clock);
        for (const fsys::path& p : {kbr / "in", kbr / "rnp", box / "s", box / "r", in})
            fsys::create_directories(p);
        const std::string data = tq::test::sourceDir() + "/tests/data/ufebs_rnp/";
        // The folders are written with the blanks in their names unquoted, so each of them has to
        // travel through the settings and the program calls as one piece.
        const std::string ini =
            std::string("[UFEBC]\r\nCBR_App=") + cbr + "\r\nTRS_App=3\r\nBIC=" + kBic +
            "\r\nAstraSVKCode=" + code + "\r\nAstraKBRPath=" + kbr.string() +
            "/\r\nAstraKBRInPath=" + (kbr / "in").string() +
            "/\r\nAstraKBRRNPPath=" + (kbr / "rnp").string() +
            "/\r\nAstraKBRRPPPath=" + (kbr / "rpp").string() +
            "/\r\nAstraSVKPath_Prom=" + svk.string() + "/\r\nPathMask=" + (work / "day").string() +
            "/ДД/\r\nCBR3Program=" + data + "fake_astrakbr.sh\r\nTRS3Program=" + data +
            "fake_astrac.sh\r\n";
        test::writeFile(work / "zn_UFEBC.ini", ini);
        // The name of the settings file has to be in place before mReadINI, which takes the
        // settings from it.
        u.INIFILE = (work / "zn_UFEBC.ini").string();
        u.mInit();
        u.mReadINI();
        // The register most tests send: number 42, two payments, total 200. base() relies on that
        // number.
        test::writeFile(reg, registerXml(42, 2, "200"));
    }
    // The body runs before the members are destroyed, so the global clock pointer is cleared while
    // `clock` still exists. It is cleared and not set back to a former clock.
    ~Road() { setClock(nullptr); }

    // Answers the client delivers at its next runs, one step per run.
    Road& step(const std::vector<std::pair<std::string, std::string>>& rFiles,
               const std::vector<std::string>& sFiles = {}) {
        // Run n of the client delivers folder stage/n: "r" holds the answers to bring in, "s"
        // names files to put back among the outgoing ones. A step with nothing in it still uses up
        // a run, which is how a test delays an event by one run.
        const fsys::path s = svk / "stage" / std::to_string(++stepCount);
        fsys::create_directories(s / "r");
        fsys::create_directories(s / "s");
        for (const auto& [name, text] : rFiles)
            test::writeFile(s / "r" / name, text);
        for (const std::string& name : sFiles)
            test::writeFile(s / "s" / name, "again");
        // Returned so that steps can be chained in the order of the runs.
        return *this;
    }
    // Runs the window's timer until it stops (or `ticks` steps).
    void run(RnpExchange& x, int ticks = 10) {
        // A timer of 0 means the exchange has finished or stopped, so the loop ends without a
        // further tick. The limit keeps a test finite when the expected answer does not arrive.
        for (int i = 0; i < ticks && x.timer() > 0; ++i) {
            // The time is moved before the tick and counted from 10:00, not from the last value:
            // the first tick sees plus 30, the second plus 60, and a second call of run starts
            // again at plus 30.
            clock.set(epochFromLocal(day5(), clockFromHms(10, 0, 0)) + (i + 1) * 30);
            x.tick();
        }
    }
    // Participant code, two digits of the day, nine digits of the number: 4525999000 + 05 +
    // 000000042. It fits just the register numbered 42 and dated the 5th.
    std::string base() const { return std::string(kUis) + "05000000042"; }
};

// Recovers the course of the exchange from its log. A line counts only when it equals a status
// text as a whole, and the order of the log is kept, so a status that was skipped, repeated or out
// of turn shows up in the comparison.
std::vector<int> statuses(const RnpExchange& x) {
    std::vector<int> v;
    for (const tqRnpLog& l : x.QLOG)
        for (int s = 0; s <= 5; ++s)
            if (l.STR.view() == RnpExchange::statusText(s))
                v.push_back(s);
    return v;
}
// Looks for a part of a line; a negative `style` accepts any. In the checks below 1 goes with good
// news, 2 with errors and 3 with a mix of both.
bool rnpLogHas(const RnpExchange& x, const std::string& part, int style = -1) {
    return std::any_of(x.QLOG.begin(), x.QLOG.end(), [&](const tqRnpLog& l) {
        return l.STR.str().find(part) != std::string::npos && (style < 0 || l.LSTYLE1 == style);
    });
}
// Sorted because a directory is listed in no fixed order. A missing folder gives the same empty
// list as an empty one, so an empty result does not show that the folder exists.
std::vector<std::string> rnpEntries(const fsys::path& p) {
    std::vector<std::string> v;
    if (fsys::exists(p))
        for (const auto& e : fsys::directory_iterator(p))
            v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
}

// ---- Sent items -------------------------------------------------------------------------------

TEST(RnpStatus, ListsTheBanksRegistersAndUrgentPaymentsThatPassedControlByFileTime) {
    cUFEBC u;
    u.mInit();
    u.SZCODE = kUis;
    // The times run against the order of the file numbers, so neither the numbers nor the order of
    // adding can pass for the order by time. The expected sequence is 1000 (payment 10), 2000
    // (payment 11), 3000 (the register).
    auto file = [&](int32_t id, int32_t time) {
        tqDayFile f;
        f.ID = id;
        f.TIME = time;
        u.PQFILES->add(f);
    };
    file(1, 3000);
    file(2, 1000);
    file(3, 2000);
    file(4, 500);
    gPacket ours;
    ours.ED_TYPE = "PacketEPD";
    ours.EDNO = 42;
    ours.EDDATE = day5();
    ours.EDAUTHOR = kUis;
    ours.EDQUANTITY = 2;
    ours.SUM.v = 200;
    ours.GFILEPOS.ID = 1;
    u.PQPEPD->add(ours);
    // This copy differs from ours in the author alone and the next one in the type alone, so each
    // of them tests a single condition of the selection.
    gPacket received = ours;
    received.EDAUTHOR = kCentre; // a register someone else wrote: not ours
    u.PQPEPD->add(received);
    gPacket esid = ours;
    esid.ED_TYPE = "PacketESID";
    u.PQPEPD->add(esid);

    // Each payment carries its own session "3", used when the status answer brings none. `fdc` is
    // 1 for a sent payment and 2 for a received one, and `file` ties it to one of the times above.
    auto payment = [&](int no, const char* system, int fdc, int32_t file) {
        tqED1__ e;
        e.ED_TYPE = 101;
        e.EDNO = no;
        e.EDDATE = day5();
        e.EDAUTHOR = kUis;
        e.SYSTEMCODE = system;
        e.FDC = fdc;
        e.SUM.v = 12345;
        e.SZSESSIONID = "3";
        e.GFILEPOS.ID = file;
        u.PQED1__->add(e);
    };
    payment(10, "05", 1, 2); // ED205 "19" and ED206: listed with the debit note
    payment(11, "05", 1, 3); // ED205 "19" only
    payment(12, "05", 1, 4); // ED205 "31": not listed
    payment(13, "05", 1, 4); // no ED205: not listed
    payment(14, "01", 1, 4); // not urgent
    payment(15, "05", 2, 4); // received
    auto* l205 = u.PQof<gED205>("ED205");
    auto* l206 = u.PQof<gED206>("ED206");
    ASSERT_TRUE(l205 && l206);
    // Payments 14 and 15 also get a "19", so what keeps them off the list is the system code or
    // the direction and not a missing answer; 13 is the one without any. The first element spells
    // out std::tuple because the type of the list is deduced from it.
    for (auto [no, code, session] : {std::tuple{10, "19", "7"},
                                     {11, "19", ""},
                                     {12, "31", ""},
                                     {14, "19", ""},
                                     {15, "19", ""}}) {
        gED205 a;
        a.STATUSSTATECODE = code;
        a.CTRLTIME = clockFromHms(9, 1, 2);
        a.SZSESSIONID = session;
        a.GEDREFID.EDNO = no;
        a.GEDREFID.EDDATE = day5();
        a.GEDREFID.EDAUTHOR = kUis;
        l205->push_back(a);
    }
    // One debit note, for payment 10. Its time, 11:05:09, must appear at the front of that row's
    // text, while payment 11 keeps the plain wording.
    gED206 d;
    d.TRANSTIME = clockFromHms(11, 5, 9);
    d.GEDREFID.EDNO = 10;
    d.GEDREFID.EDDATE = day5();
    d.GEDREFID.EDAUTHOR = kUis;
    l206->push_back(d);

    // The list starts with three blank rows. If the call added to them instead of replacing them,
    // the size would be 6 and the first rows would be empty.
    std::vector<gPacket> list(3);
    EXPECT_EQ(RnpStatus::mRNP_Status(u, list), 0);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].ED_TYPE.str(), "ED101 (БЭСП)");
    EXPECT_EQ(list[0].EDNO, 10);
    EXPECT_EQ(list[0].EDCREATIONTIME, 1000);
    EXPECT_EQ(list[0].EDQUANTITY, 1);
    EXPECT_EQ(list[0].SUM.v, 12345);
    EXPECT_EQ(list[0].CTRLCODE.str(), "19");
    EXPECT_EQ(list[0].SESSIONID.str(), "7");
    EXPECT_EQ(list[0].ANNOTATION.str(), "Списано (11:05:09 ED206). ЭПС прошел контроль, рейс: 7");
    EXPECT_EQ(list[1].EDNO, 11);
    EXPECT_EQ(list[1].SESSIONID.str(), "3"); // the payment's own run when the answer has none
    EXPECT_EQ(list[1].ANNOTATION.str(), "ЭПС прошел контроль, рейс: 3");
    EXPECT_EQ(list[2].ED_TYPE.str(), "PacketEPD");
    EXPECT_EQ(list[2].EDAUTHOR.str(), kUis);
    EXPECT_EQ(list[2].EDCREATIONTIME, 3000);
    int64_t count = 0, sum = 0;
    RnpStatus::totals(list, count, sum);
    // Two payments in the register plus one for each urgent payment gives 4; the sum is 200 +
    // 12345 + 12345 = 24890.
    EXPECT_EQ(count, 4);
    EXPECT_EQ(sum, 200 + 2 * 12345);

    const auto regs = RnpStatus::mDayRegisters(u);
    ASSERT_EQ(regs.size(), 2u); // PacketEPD only, ordered by author
    // Author 4525999000 sorts before 4583001999, so the bank's own register comes first with
    // direction 2 and the foreign one second with 1. Urgent payments, which mRNP_Status does list,
    // are absent here.
    EXPECT_EQ(regs[0].INOUT, 2);
    EXPECT_EQ(regs[1].INOUT, 1);
}

TEST(RnpReports, TheFinalStatementsEndTimeIsRead) {
    test::TempDir dir;
    cUFEBC u;
    u.mInit();
    auto* l = u.PQof<gED211>("ED211");
    ASSERT_TRUE(l);
    int n = 0;
    // The latest time of all belongs to the one statement of kind "1", and the first of kind "0"
    // ends earlier than the second. The expected 18:45:10 is thus neither the first value nor the
    // overall maximum.
    for (const char* s :
         {"AbstractKind=\"0\" EndTime=\"17:00:00\"", "AbstractKind=\"0\" EndTime=\"18:45:10\"",
          "AbstractKind=\"1\" EndTime=\"19:00:00\""}) {
        const fsys::path f = dir / ("s" + std::to_string(++n) + ".xml");
        test::writeFile(f, std::string("<ED211 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"") +
                               std::to_string(n) + "\" EDDate=\"2026-03-05\" EDAuthor=\"" +
                               kCentre + "\" " + s + "/>");
        tqXML q;
        DayBase(u).mXML_LoadFile(q, f.string());
        std::size_t pos = u.mXML_FindTag("ED211", q, 1);
        // The record goes the way of a real file: loaded, its tag found, read through the
        // registry. The cast further down is valid because the registry was asked for this very
        // type.
        EdAny a = edRegistry().make("ED211");
        ASSERT_EQ(edRegistry().read(u, a, q, pos, 0), 0);
        l->push_back(*static_cast<const gED211*>(a.rec.get()));
    }
    EXPECT_EQ((*l)[0].ENDTIME, clockFromHms(17, 0, 0));
    EXPECT_EQ(RnpReports::finalStatementTime(u), clockFromHms(18, 45, 10));
    l->clear();
    // With no statements the time is 0, which callers have to take as "none yet".
    EXPECT_EQ(RnpReports::finalStatementTime(u), 0);
}

// ---- Sending ----------------------------------------------------------------------------------

TEST(RnpExchange, BaseNameIsTheParticipantCodeTheDayAndTheNumber) {
    // The day fills two digits and the number is padded to nine, so 42 becomes 000000042 while
    // 123456789 goes in as it is. Month and year take no part: 21 March contributes just 21.
    EXPECT_EQ(RnpExchange::baseName("4525999000", day5(), 42), "452599900005000000042");
    EXPECT_EQ(RnpExchange::baseName("4525999000", edParseDate("2026-03-21"), 123456789),
              "452599900021123456789");
}

TEST(RnpExchange, TheClientSettingsNameTheParticipant) {
    Road r;
    std::string ini = test::readFile(r.work / "zn_UFEBC.ini");
    // The settings were already read when Road was built, so this section counts only because the
    // exchange reads the file itself. The code found here takes the place of the one derived from
    // the BIC.
    test::writeFile(r.work / "zn_UFEBC.ini", ini + "[CBR]\r\nUis=4525111000\r\n");
    RnpExchange x(r.u, r.reg.string(), false);
    ASSERT_TRUE(x.open()) << r.ui.transcript();
    EXPECT_EQ(x.SZBASE, "452511100005000000042");
    // The name is turned into a POSIX path first, since filename() on this platform splits at
    // forward slashes alone.
    EXPECT_EQ(fsys::path(fs::toPosix(x.SZOUTFILE)).filename(), "452511100005000000042.ubf");
    EXPECT_TRUE(fsys::exists(r.box / "s" / "452511100005000000042.ubf"));
}

TEST(RnpExchange, AnswersDriveTheStatusToTheEndAndTheDayTakesEveryFile) {
    struct Case {
        const char* name;
        // Outer index is the client run, inner list the files that run delivers; `statuses` is the
        // full sequence expected in the log, from the first line to the last.
        std::vector<std::vector<std::pair<std::string, std::string>>> steps;
        std::vector<int> statuses;
    };
    // Both orders of the two answers end in 4 but pass through different middle states: the
    // packet's answer first gives 2, the accepting ED205 first gives 3. Any other ED205 code on
    // the packet, such as "31", ends in 5, as an ED201 does.
    const Case cases[] = {
        {"esid then ed205",
         {{{"a1.ed", esid(7, 42, {"19", "19"})}, {"z.ed", ed205(3, "30", 41)}},
          {{"a2.ed", ed205(8, "30", 42)}}},
         {0, 1, 2, 4}},
        {"ed205 then esid",
         {{{"a1.ed", ed205(8, "30", 42)}, {"z.ed", ed205(3, "30", 41)}},
          {{"a2.ed", esid(7, 42, {"19", "19"})}}},
         {0, 1, 3, 4}},
        {"ed201 on the packet", {{{"a1.ed", ed201(9, 42)}}}, {0, 1, 5}},
        {"ed205 of another code", {{{"a1.ed", ed205(8, "31", 42)}}}, {0, 1, 5}},
    };
    for (const Case& c : cases) {
        Road r;
        for (const auto& s : c.steps)
            r.step(s);
        RnpExchange x(r.u, r.reg.string(), false);
        ASSERT_TRUE(x.open()) << c.name << r.ui.transcript();
        // Opening has already encoded the register and put it in the mailbox; the short wait leads
        // to the first run of the client.
        EXPECT_EQ(x.timer(), 10) << c.name;
        r.run(x);
        EXPECT_EQ(statuses(x), c.statuses) << c.name;
        EXPECT_EQ(x.timer(), 0) << c.name;
        // Zero also for a register the centre refused: the result tells whether the exchange
        // itself worked, and the verdict is in the status.
        EXPECT_EQ(x.result(), 0) << c.name;
        // The encoder got the checked bytes under the base name, from its own folder.
        const std::string kbrLog = test::readFile(r.kbr / "kbr.log");
        // Up to the first "--" stands one call: the working folder, then one argument per line.
        // The file argument holds blanks and must arrive on a single line, which shows it was not
        // split on the way.
        EXPECT_EQ(kbrLog.substr(0, kbrLog.find("--")), r.kbr.string() + "\nR\n/D05.03.2026\n/F" +
                                                           (r.kbr / "in").string() + "/" +
                                                           r.base() + ".xml\n")
            << c.name;
        // The client ran in its folder with the mailbox code only.
        const std::string clientLog = test::readFile(r.svk / "client.log");
        // Just the first line is compared, as the client adds to its log at each run.
        EXPECT_EQ(clientLog.substr(0, clientLog.find('\n')), r.svk.string() + "|BOX01") << c.name;
        if (c.statuses.back() == 4) {
            EXPECT_FALSE(fsys::exists(r.reg)) << c.name;
            // The register is filed byte for byte under the name it was chosen by, not under the
            // base name used for the mailbox.
            EXPECT_EQ(test::readFile(r.day / "RNP_260305_01.xml"), registerXml(42, 2, "200"));
            EXPECT_TRUE(fsys::exists(r.day / (r.base() + ".ubf"))) << c.name;
            EXPECT_TRUE(fsys::exists(r.day / "a1.ed")) << c.name;
            EXPECT_TRUE(fsys::exists(r.day / "a2.ed")) << c.name;
            // Besides the raw answer the day folder gets its text under a name made of the type,
            // the day and the answer's own number, here 7 and, for the ED205, 8.
            EXPECT_TRUE(fsys::exists(r.day / "PESID_05_000000007.xml")) << c.name;
            EXPECT_TRUE(fsys::exists(r.day / "ED205_05_000000008.xml")) << c.name;
            // The answer to another register stays for its own exchange.
            EXPECT_EQ(rnpEntries(r.box / "r"), std::vector<std::string>{"z.ed"}) << c.name;
            EXPECT_FALSE(fsys::exists(r.day / "z.ed")) << c.name;
            EXPECT_FALSE(fsys::exists(r.kbr / "in" / (r.base() + ".xml"))) << c.name;
            EXPECT_FALSE(fsys::exists(r.kbr / "rnp" / (r.base() + ".ubf"))) << c.name;
            EXPECT_TRUE(rnpLogHas(x, "++ Положительный статус на 2 отправленных EPD", 1));
            EXPECT_TRUE(rnpLogHas(x, "++ Пакет (PEPD) принят ED205.StatusStateCode = 30", 1));
        } else {
            // Refused: nothing is filed, the answers stay in the mailbox.
            EXPECT_TRUE(fsys::exists(r.reg)) << c.name;
            EXPECT_FALSE(fsys::exists(r.day / "RNP_260305_01.xml")) << c.name;
            EXPECT_EQ(rnpEntries(r.box / "r"), std::vector<std::string>{"a1.ed"}) << c.name;
        }
        // The hand-over is remembered in the day folder.
        EXPECT_EQ(test::readFile(r.day / "rnp_sent.lst").substr(0, 25),
                  std::string(kUis) + ";2026-03-05;42;")
            << c.name;
    }
}

TEST(RnpExchange, AnswerAnalysisCountsErrorsAndSkipsWhatIsNotOurs) {
    Road r;
    // All seven files arrive in one run and each must end in its own way. The last name is an
    // ordinary file name on this platform, but its backslashes would act as separators once the
    // program turns it into a path.
    r.step({{"x.txt", ed205(1, "30", 42)},          // skipped by its name
            {"o123.txt", ed205(2, "30", 42, true)}, // ours, but an answer to a request
            {"X.ED", esid(7, 42, {"19", "201"})},   // one error, one positive
            {"b.ed", ed205(3, "30", 41)},           // another register
            {"c.ed", ed205(4, "30", 0)},            // no reference
            {"d.ed", "<ED999 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"1\"/>"},
            {"x\\..\\up.ed", ed205(5, "30", 42)}}); // would climb out of the day folder
    RnpExchange x(r.u, r.reg.string(), false);
    ASSERT_TRUE(x.open()) << r.ui.transcript();
    // One tick is enough for the client's run, the mailbox scan and the analysis. The register
    // still reaches status 2, because the packet's answer was found although one of its items is
    // an error.
    x.tick();
    EXPECT_EQ(statuses(x), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(rnpLogHas(x, "Во входной папке найдено 7 новых файлов"));
    EXPECT_TRUE(rnpLogHas(x, "Имя файла отклонено: x\\..\\up.ed", 2));
    EXPECT_TRUE(rnpLogHas(x, "Файл пропущен по расширению "));
    EXPECT_TRUE(rnpLogHas(x, "x.txt"));
    EXPECT_TRUE(rnpLogHas(x, "Найден одиночный ED205 на наш РНП, но это ответ на наш запрос"));
    EXPECT_TRUE(rnpLogHas(x, "  - Ошибка на EPD ED201.CtrlCode = 0103 no account", 2));
    // The answer held one "19" and one "201", hence one positive and one error, shown in the mixed
    // style.
    EXPECT_TRUE(rnpLogHas(x,
                          "  __ !! Ошибки на 1 отправленных EPD. Положительный статус на 1 "
                          "отправленных EPD",
                          3));
    EXPECT_TRUE(rnpLogHas(x, "Найден одиночный ED205, но это ответ не на наш РНП"));
    EXPECT_TRUE(rnpLogHas(x, "Найден одиночный ED205, но это не ответный: ED205.EDRefID.EDNo = 0"));
    EXPECT_TRUE(rnpLogHas(x, "Содержимое нами не ожидается"));
    // Skipped and refused files are kept in the list as well, so that each has a recorded outcome.
    ASSERT_EQ(x.QINFILES.size(), 7u);
    auto status = [&](const char* fn) {
        for (const tqRnpInFile& f : x.QINFILES)
            if (f.SZFN.view() == fn)
                return f.LSTATUS;
        // A value outside the statuses used, so a name missing from the list cannot be mistaken
        // for the -1 of a refused name.
        return -100;
    };
    EXPECT_EQ(status("x.txt"), 0);
    // This file was read although it ends in .txt, as x.txt does, so the extension alone does not
    // decide.
    EXPECT_EQ(status("o123.txt"), 1);
    // The file arrived as X.ED and is looked up in lower case: names are folded before they are
    // stored.
    EXPECT_EQ(status("x.ed"), 11);
    EXPECT_EQ(status("b.ed"), 3);
    EXPECT_EQ(status("c.ed"), 2);
    EXPECT_EQ(status("d.ed"), 1);
    EXPECT_EQ(status("x\\..\\up.ed"), -1);
    // Still waiting for the ED205 on the packet, now with the long pause in place of the short one
    // after opening.
    EXPECT_EQ(x.timer(), 3000);
}

TEST(RnpExchange, AFileBackInTheOutgoingMailboxStopsTheWork) {
    {
        // The client hands the register back after it was taken.
        Road r;
        // The empty first run takes the register away, which gives status 1; the second puts a
        // file of the same name back among the outgoing ones.
        r.step({}).step({}, {r.base() + ".ubf"});
        RnpExchange x(r.u, r.reg.string(), false);
        ASSERT_TRUE(x.open());
        r.run(x);
        EXPECT_EQ(statuses(x), (std::vector<int>{0, 1}));
        EXPECT_TRUE(rnpLogHas(x, "Работа прервана!"));
        EXPECT_EQ(x.timer(), 0);
    }
    {
        // Already sent, yet the file is still waiting.
        Road r;
        test::writeFile(r.box / "s" / (r.base() + ".ubf"), "x");
        // The third argument says the register was sent earlier: nothing is encoded and the log
        // starts at status 1, so any file still in the outgoing folder contradicts it.
        RnpExchange x(r.u, r.reg.string(), true);
        ASSERT_TRUE(x.open());
        EXPECT_FALSE(fsys::exists(r.kbr / "kbr.log")); // nothing encrypted
        r.run(x);
        EXPECT_EQ(statuses(x), (std::vector<int>{1}));
        EXPECT_TRUE(rnpLogHas(x, "Файла на отправку быть не должно: "));
        EXPECT_TRUE(rnpLogHas(x, "Работа прервана!"));
        // The stop comes before the client is started, otherwise the leftover file would go out.
        EXPECT_FALSE(fsys::exists(r.svk / "client.log"));
    }
    {
        // A client that does not take the file: the window waits 5 seconds and tries again.
        Road r;
        test::writeFile(r.svk / "hold", "");
        RnpExchange x(r.u, r.reg.string(), false);
        ASSERT_TRUE(x.open());
        // tick returns the next wait. 500 goes with the five seconds in the message, so the timer
        // counts hundredths of a second. The status stays 0 as long as the file has not been
        // taken.
        EXPECT_EQ(x.tick(), 500);
        EXPECT_TRUE(rnpLogHas(x, "Пауза 5 сек. и попытка отправить файл "));
        EXPECT_EQ(x.STATUS, 0);
    }
}

TEST(RnpExchange, ASentRegisterIsRefusedAndTheSameCountAndSumIsAsked) {
    Road r;
    r.step({{"a1.ed", esid(7, 42, {"19", "19"})}});
    {
        RnpExchange x(r.u, r.reg.string(), false);
        ASSERT_TRUE(x.open());
        EXPECT_EQ(r.windows.sentRows, 0u);
        // A single tick hands the register over and brings the answer, but the exchange is dropped
        // before the end, so the register is neither filed nor removed and the answer stays in the
        // mailbox.
        r.run(x, 1);
    }
    // Handed over, not yet filed: the day's sent list refuses it by its key.
    for (const std::string& text : {registerXml(42, 2, "200"), registerXml(42, 2, "200") + " "}) {
        test::writeFile(r.reg, text);
        r.ui.clear();
        r.ui.on("Внимание!",
                "Реестр № 42 за 2026-03-05 уже был отправлен! Отправитель " + std::string(kUis),
                BtnOk, 1);
        RnpExchange x(r.u, r.reg.string(), false);
        EXPECT_FALSE(x.open());
        EXPECT_EQ(x.result(), -1);
        // Exactly one box means the register was refused outright, with no question that could
        // have let it through.
        EXPECT_EQ(r.ui.boxes().size(), 1u) << r.ui.transcript();
    }
    {
        // Waiting again for its answers sends nothing and is let through.
        test::writeFile(r.reg, registerXml(42, 2, "200"));
        r.ui.clear();
        RnpExchange x(r.u, r.reg.string(), true);
        EXPECT_TRUE(x.open()) << r.ui.transcript();
        // The first look into the mailbox finds the answer the first run left there.
        EXPECT_EQ(statuses(x), (std::vector<int>{1, 2}));
        EXPECT_EQ(x.timer(), 10);
    }
    // Number, count and sum all differ from register 42, so neither the refusal nor the question
    // may appear.
    test::writeFile(r.reg, registerXml(43, 3, "300")); // another register goes
    r.ui.clear();
    {
        RnpExchange x(r.u, r.reg.string(), false);
        EXPECT_TRUE(x.open()) << r.ui.transcript();
    }

    // A register of the day written by the bank with the same count and sum: warned, asked.
    Road s;
    // Number 41 differs from the 42 about to be sent, while two payments and a total of 200 are
    // the same, so the likeness leads to a warning and a question but not to a refusal.
    test::writeFile(s.day / "PEPD_05_000000041.xml", registerXml(41, 2, "200"));
    // No comes first because it sends nothing and leaves the day as it was for the second pass.
    for (unsigned answer : {BtnNo, BtnYes}) {
        s.ui.clear();
        s.ui.on("Внимание!", "||Проведите дополнительный контроль!", BtnOk, 1);
        s.ui.on("Внимание!", "||Доп. контроль пройден?||Отправлять?", answer, 1);
        RnpExchange x(s.u, s.reg.string(), false);
        EXPECT_EQ(x.open(), answer == BtnYes) << s.ui.transcript();
        EXPECT_EQ(s.ui.boxes().size(), 2u) << s.ui.transcript();
        EXPECT_EQ(s.windows.sentRows, 1u);
        // The list has one row, register 41 with two payments, and the day count is 4: the two of
        // the register being sent are in it.
        EXPECT_EQ(s.windows.dayCount, 4);
        EXPECT_EQ(x.result(), answer == BtnYes ? 0 : -1);
    }
    // The same number in the day's registers is refused even with another count and sum.
    test::writeFile(s.day / "PEPD_05_000000042.xml", registerXml(42, 1, "100"));
    test::writeFile(s.reg, registerXml(42, 2, "200"));
    s.ui.clear();
    s.ui.on("Внимание!", "уже был отправлен!", BtnOk, 1);
    RnpExchange x(s.u, s.reg.string(), false);
    EXPECT_FALSE(x.open());
    EXPECT_EQ(x.result(), -1);
}

TEST(RnpExchange, AFileChangedAfterItsChecksIsNeverEncrypted) {
    // Both routes take the same precaution, so both are run with the same change.
    for (const char* cbr : {"3", "2"}) {
        Road r(cbr);
        // 900 in place of 200 keeps the length of the file, so the change shows in the content
        // hash and not in the size.
        r.windows.onPacket = [&] { test::writeFile(r.reg, registerXml(42, 2, "900")); };
        r.ui.on("Внимание!", "Файл был изменен! (хэши не совпадают)! HashFile1 = ", BtnOk, 1);
        r.ui.on("Внимание!", "Класс ISVK не запущен!", BtnOk); // route "2" without a facade
        RnpExchange x(r.u, r.reg.string(), false);
        // The window still opens and shows its log; the failure lies in the result, and the timer
        // at 0 means no tick will carry the work further.
        ASSERT_TRUE(x.open()) << cbr;
        EXPECT_EQ(x.result(), -1) << cbr;
        EXPECT_EQ(x.timer(), 0) << cbr;
        EXPECT_TRUE(rnpEntries(r.box / "s").empty()) << cbr;
        EXPECT_TRUE(rnpEntries(r.kbr / "in").empty()) << cbr;
        EXPECT_FALSE(fsys::exists(r.kbr / "kbr.log")) << cbr;
        // Not remembered as sent either, so the register can be chosen again later.
        EXPECT_FALSE(fsys::exists(r.day / "rnp_sent.lst")) << cbr;
    }
}

// A facade that wraps the bytes it gets.
class Envelopes : public IsvkFacade {
public:
    bool base64Decode(std::string_view, std::string&) override { return false; }
    int setBic(std::string_view) override { return 1; }
    int createZK(std::string_view, std::string&, int32_t, int32_t) override { return 0; }
    int profileVZ(int32_t) override { return 0; }
    int createEnvelope(std::string_view name, int32_t, int32_t, const IsvkDocInfo& doc,
                       std::string_view data, std::string& envelope, std::string& trace) override {
        // Name, document data and bytes are copied, since the views passed in need not outlive the
        // call.
        names.push_back(std::string(name));
        docs.push_back(doc);
        got = std::string(data);
        trace = "client line 1\nclient line 2\n";
        // The wrapping is visible text, so a test can tell the bytes that went in from those
        // written to the mailbox. Returning 0 reports success.
        envelope = "<Envelope>" + got + "</Envelope>";
        return 0;
    }
    void resetContexts() override { ++resets; }
    std::vector<std::string> names;
    std::vector<IsvkDocInfo> docs;
    std::string got;
    int resets = 0;
};

TEST(RnpExchange, TheTransportServerRouteWrapsTheCheckedBytes) {
    Road r("2");
    Envelopes e;
    // The facade is held by a bare pointer and has to be set before open, because the envelope is
    // made there. It is cleared at the end, as `e` is destroyed before `r`.
    r.u.PCISVK = &e;
    RnpExchange x(r.u, r.reg.string(), false);
    ASSERT_TRUE(x.open()) << r.ui.transcript();
    EXPECT_EQ(x.result(), 0);
    EXPECT_EQ(e.got, registerXml(42, 2, "200"));
    EXPECT_EQ(e.resets, 1);
    ASSERT_EQ(e.docs.size(), 1u);
    // The facade is given the mailbox name ending in .ubf, not the name the register was chosen
    // by.
    EXPECT_EQ(e.names[0], r.base() + ".ubf");
    EXPECT_EQ(e.docs[0].DOCTYPE, "PacketEPD");
    EXPECT_EQ(e.docs[0].EDNO, 42);
    EXPECT_EQ(e.docs[0].EDDATE, day5());
    EXPECT_EQ(e.docs[0].EDAUTHOR, kUis);
    EXPECT_TRUE(rnpLogHas(x, "client line 2"));
    EXPECT_EQ(test::readFile(r.box / "s" / (r.base() + ".ubf")),
              "<Envelope>" + registerXml(42, 2, "200") + "</Envelope>");
    // The hash taken at the checks and the one taken before encoding agree; had they differed,
    // nothing would have been wrapped.
    EXPECT_EQ(x.HASHFILE1, x.HASHFILE2);
    r.u.PCISVK = nullptr;
}

TEST(RnpExchange, RefusalsBeforeSending) {
    {
        // No packet in the file.
        Road r;
        test::writeFile(r.reg, "<ED101/>");
        r.ui.on("Внимание!", "В файле не обнаружен пакет РНП", BtnOk, 1);
        RnpExchange x(r.u, r.reg.string(), false);
        EXPECT_FALSE(x.open());
        // A file without a packet has its own code, distinct from the -1 of a refusal or a failed
        // step.
        EXPECT_EQ(x.result(), -99);
    }
    {
        // Another day: asked, and No stops it.
        Road r;
        // One day behind the fixed clock. The question names both dates, and No ends the opening
        // before anything is encoded.
        test::writeFile(r.reg, registerXml(42, 2, "200", kUis, "2026-03-04"));
        r.ui.on("Внимание!",
                "!!! Дата в файле 04.03.2026 не совпадает с текущей 05.03.2026||Продолжать?", BtnNo,
                1);
        RnpExchange x(r.u, r.reg.string(), false);
        EXPECT_FALSE(x.open());
        EXPECT_EQ(x.result(), -1);
    }
    {
        // The encoder fails: its exit text is shown and the window waits without a timer.
        Road r;
        test::writeFile(r.kbr / "fail", "");
        r.ui.on("Внимание!", "Konva \"5\" - ошибки при вызове криптографической функции;", BtnOk,
                1);
        RnpExchange x(r.u, r.reg.string(), false);
        EXPECT_TRUE(x.open());
        EXPECT_EQ(x.result(), -1);
        EXPECT_EQ(x.timer(), 0);
        EXPECT_TRUE(rnpEntries(r.box / "s").empty());
    }
    {
        // A mailbox code that is no plain name never reaches the client.
        for (const char* code : {"-rf", "..", "a b", "a;b"}) {
            Road r("3", code);
            r.ui.on("Внимание!", "Код абонента AstraSVK отклонен: " + std::string(code), BtnOk, 1);
            RnpExchange x(r.u, r.reg.string(), false);
            EXPECT_FALSE(x.open()) << code;
            EXPECT_EQ(x.result(), -1) << code;
            EXPECT_FALSE(fsys::exists(r.kbr / "kbr.log")) << code;
            EXPECT_FALSE(fsys::exists(r.svk / "client.log")) << code;
        }
    }
}

TEST(RnpExchange, ToolRunsTheRoadHeadless) {
    Road r;
    r.step({{"a1.ed", esid(7, 42, {"19"})}}).step({{"a2.ed", ed205(8, "30", 42)}});
    // The tool is given its day by --date. Without it the date in the register would be compared
    // with another one.
    const auto res = test::tqtool(
        {"rnp-send", "--ini", r.u.INIFILE.str(), "--date", "2026-03-05", r.reg.string()});
    EXPECT_EQ(res.exitCode, 0) << res.err;
    EXPECT_NE(res.out.find(test::utf8(u8"Статус 2 - получили только")), std::string::npos);
    // The last nine characters are "status 4" and the line end, so the status has to be the final
    // thing printed. An output shorter than that would make substr throw.
    EXPECT_EQ(res.out.substr(res.out.size() - 9), "status 4\n") << res.out;
    EXPECT_TRUE(fsys::exists(r.day / "RNP_260305_01.xml"));

    // The same register again: refused from the day's sent list.
    test::writeFile(r.reg, registerXml(42, 2, "200"));
    const auto again = test::tqtool(
        {"rnp-send", "--ini", r.u.INIFILE.str(), "--date", "2026-03-05", r.reg.string()});
    // 2 stands for a register that was not sent, as against 0 for status 4 and 3 for a refusal by
    // the centre.
    EXPECT_EQ(again.exitCode, 2);
    EXPECT_NE(again.err.find(test::utf8(u8"уже был отправлен!")), std::string::npos) << again.err;

    // Refused by the centre: the log ends in status 5 and the tool says so.
    Road refused;
    refused.step({{"a1.ed", ed201(9, 42)}});
    const auto five = test::tqtool({"rnp-send", "--ini", refused.u.INIFILE.str(), "--date",
                                    "2026-03-05", refused.reg.string()});
    EXPECT_EQ(five.exitCode, 3) << five.err;
    EXPECT_NE(five.out.find(test::utf8(u8"  - Ошибка на пакет ED201.CtrlCode = 0102 bad packet")),
              std::string::npos)
        << five.out;
    EXPECT_EQ(five.out.substr(five.out.size() - 9), "status 5\n");
}

// ---- The protected circuit's sending register -------------------------------------------------

// The envelope facade that also opens the mailbox's answers as they are.
class V2Facade : public Envelopes {
public:
    int openTransportFile(std::string_view path, int32_t, int32_t& kind, std::string& buffer,
                          std::string&) override {
        // The answer's bytes go into the buffer unchanged, so the samples need no envelope. A file
        // that cannot be read gives -1.
        kind = 1;
        // The mailbox path as the program names it.
        return fs::readAll(path, buffer) ? 0 : -1;
    }
};

// Works as statuses does, but the extra argument selects the status texts of this circuit.
std::vector<int> statusesV2(const RnpExchange& x) {
    std::vector<int> v;
    for (const tqRnpLog& l : x.QLOG)
        for (int s = 0; s <= 5; ++s)
            if (l.STR.view() == RnpExchange::statusText(s, true))
                v.push_back(s);
    return v;
}

TEST(RnpExchangeV2, TheAcceptingEd205FirstIsStatusTwoAndThePacketFirstIsThree) {
    struct Case {
        const char* name;
        std::vector<std::vector<std::pair<std::string, std::string>>> steps;
        std::vector<int> statuses;
    };
    // The same answers as on the other road, with the middle states exchanged: here the packet's
    // answer first gives 3 and the accepting ED205 first gives 2. Code that reads a status number
    // must know which circuit it belongs to.
    const Case cases[] = {
        {"esid then ed205",
         {{{"a1.ed", esid(7, 42, {"19", "19"})}}, {{"a2.ed", ed205(8, "30", 42)}}},
         {0, 1, 3, 4}},
        {"ed205 then esid",
         {{{"a1.ed", ed205(8, "30", 42)}}, {{"a2.ed", esid(7, 42, {"19", "19"})}}},
         {0, 1, 2, 4}},
        {"ed201 on the packet", {{{"a1.ed", ed201(9, 42)}}}, {0, 1, 5}},
    };
    for (const Case& c : cases) {
        Road r("2");
        V2Facade f;
        r.u.PCISVK = &f;
        for (const auto& s : c.steps)
            r.step(s);
        // The fourth argument selects the protected circuit. It goes with route "2" and a facade,
        // which both wraps the register and opens the answers.
        RnpExchange x(r.u, r.reg.string(), false, true);
        ASSERT_TRUE(x.open()) << c.name << r.ui.transcript();
        r.run(x);
        std::string logText;
        for (const tqRnpLog& l : x.QLOG)
            logText += l.STR.str() + "\n";
        // The log is held in code page 1251 and is converted only to be readable when the check
        // fails.
        EXPECT_EQ(statusesV2(x), c.statuses) << c.name << "\n" << cp1251ToUtf8(logText);
        ASSERT_EQ(f.docs.size(), 1u) << c.name;
        EXPECT_EQ(f.docs[0].DOCTYPE, "PacketEPD") << c.name;
        // The packet window put no authentication code into the head, so none may be passed on.
        EXPECT_EQ(f.docs[0].SZKA, "") << c.name;
        if (c.statuses.back() == 4) {
            EXPECT_TRUE(fsys::exists(r.day / "RNP_260305_01.xml")) << c.name;
            EXPECT_TRUE(fsys::exists(r.day / "PESID_05_000000007.xml")) << c.name;
            EXPECT_TRUE(fsys::exists(r.day / "ED205_05_000000008.xml")) << c.name;
            EXPECT_TRUE(fsys::exists(r.day / (r.base() + ".ubf"))) << c.name;
        } else {
            EXPECT_TRUE(fsys::exists(r.reg)) << c.name;
            EXPECT_EQ(rnpEntries(r.box / "r"), std::vector<std::string>{"a1.ed"}) << c.name;
        }
        r.u.PCISVK = nullptr;
    }
}

TEST(RnpExchangeV2, ARegisterWhoseAuthenticationCodeFailedIsNeverSent) {
    Road r("2");
    V2Facade f;
    r.u.PCISVK = &f;
    // The flag says a code is present and the result 0 that its check failed. The code itself is
    // filled in too, so it is the result and not an empty value that has to stop the sending.
    r.windows.onV2Packet = [](gPacket& h) {
        h.FKA = 1;
        h.FKA_RESULT = 0;
        h.SZKA_BASE64 = "QUJD";
        h.GRSTR = "<PacketEPD/>";
    };
    r.ui.on("Внимание!", "Внимание!||Отрицательный результат проверки КА||Реестр не отправлен.",
            BtnOk, 1);
    RnpExchange x(r.u, r.reg.string(), false, true);
    EXPECT_FALSE(x.open());
    EXPECT_EQ(x.result(), -1);
    // The facade was not called at all: the refusal comes before the envelope, not after it.
    EXPECT_TRUE(f.docs.empty());
    EXPECT_TRUE(rnpEntries(r.box / "s").empty());
    EXPECT_TRUE(rnpLogHas(x, "Отрицательный результат проверки КА", 2));

    // A verified code goes along with the text it was checked over.
    Road ok("2");
    V2Facade g;
    ok.u.PCISVK = &g;
    // The same head with result 1. Its text differs from the file on purpose, to show which of the
    // two is sent.
    ok.windows.onV2Packet = [](gPacket& h) {
        h.FKA = 1;
        h.FKA_RESULT = 1;
        h.SZKA_BASE64 = "QUJD";
        h.GRSTR = "<PacketEPD>carried</PacketEPD>";
    };
    RnpExchange y(ok.u, ok.reg.string(), false, true);
    ASSERT_TRUE(y.open()) << ok.ui.transcript();
    ASSERT_EQ(g.docs.size(), 1u);
    EXPECT_EQ(g.docs[0].SZKA, "QUJD");
    // What goes out is the text the code was verified over. Sending the file's own bytes would
    // part the code from the text it belongs to.
    EXPECT_EQ(g.got, "<PacketEPD>carried</PacketEPD>");
    EXPECT_EQ(rnpEntries(ok.box / "s"), std::vector<std::string>{ok.base() + ".ubf"});
    r.u.PCISVK = nullptr;
    ok.u.PCISVK = nullptr;
}

TEST(RnpExchangeV2, ARegisterWrittenAnewIsSentAndTheChosenOneKeptAsOrigin) {
    Road r("2");
    V2Facade f;
    r.u.PCISVK = &f;
    const fsys::path fresh = r.in / "PEPD_20260305_000000042.xml";
    // The trailing comment makes the new text differ from the chosen register while the packet
    // stays the same.
    const std::string freshText = registerXml(42, 2, "200") + "<!-- coded -->";
    // Writes the new file during the window and reports it through the head. Changing the register
    // without that report is refused as a mismatch of hashes.
    r.windows.onV2Packet = [&](gPacket& h) {
        test::writeFile(fresh, freshText);
        h.SZFN_NEW = fresh.string();
        h.FCHANGED = 1;
    };
    r.step({{"a1.ed", ed205(8, "30", 42)}}).step({{"a2.ed", esid(7, 42, {"19", "19"})}});
    RnpExchange x(r.u, r.reg.string(), false, true);
    ASSERT_TRUE(x.open()) << r.ui.transcript();
    EXPECT_EQ(f.got, freshText);
    EXPECT_TRUE(rnpLogHas(x, "ЗК проставлен!"));
    // The hash is taken anew from the written file; compared with that of the chosen one, the
    // accepted change would look like tampering.
    EXPECT_TRUE(rnpLogHas(x, "Hash пересчитан "));
    r.run(x);
    EXPECT_EQ(x.STATUS, 4);
    // Two files are filed: the chosen register with .Origin added to its name, and the sent one
    // under its own name. The chosen one is then gone from the folder it came from.
    EXPECT_EQ(test::readFile(r.day / "RNP_260305_01.xml.Origin"), registerXml(42, 2, "200"));
    EXPECT_EQ(test::readFile(r.day / "PEPD_20260305_000000042.xml"), freshText);
    EXPECT_FALSE(fsys::exists(r.reg));
    r.u.PCISVK = nullptr;
}

TEST(RnpExchangeV2, ToolRunsTheProtectedRoadAndRefusesAFileWithoutAPacket) {
    // Built with route "3", so the register must be turned down on this circuit; the staged
    // answers stay unused, as the client has nothing to carry.
    Road r;
    r.step({{"a1.ed", esid(7, 42, {"19"})}}).step({{"a2.ed", ed205(8, "30", 42)}});
    // Encryption kind 3 is not carried on this circuit: the register is not sent.
    const auto res = test::tqtool(
        {"rnp-send", "--ini", r.u.INIFILE.str(), "--date", "2026-03-05", r.reg.string(), "--v2"});
    EXPECT_EQ(res.exitCode, 2) << res.err;
    EXPECT_NE(res.err.find("Enconding_Konva_AstraKBR"), std::string::npos) << res.err;
    EXPECT_TRUE(rnpEntries(r.box / "s").empty());
    test::writeFile(r.reg, "<ED101/>");
    const auto none = test::tqtool(
        {"rnp-send", "--ini", r.u.INIFILE.str(), "--date", "2026-03-05", r.reg.string(), "--v2"});
    // The same exit code as above: the tool does not tell a file without a packet from a register
    // that was not sent.
    EXPECT_EQ(none.exitCode, 2);
}

} // namespace
} // namespace tq
