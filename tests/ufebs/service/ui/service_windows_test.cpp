// "База УФЭБС ED2**" and the statement print, offscreen on a generated day.
#include "common/xml.h"
#include "platform/ui/report_render.h"
#include "shell/program.h"
#include "support/caught_frame.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_frame.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/answers.h"
#include "ufebs/incoming/day_base.h"
#include "ufebs/service/service_views.h"
#include "ufebs/service/ufebs_service.h"
#include "ufebs/service/ui/ed2xx_list_window.h"

#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace tq {
namespace {

namespace fsys = std::filesystem;

// Records the frames asked for instead of showing them.
struct Frames : EdFrameWindows {
    std::vector<std::string> titles;
    // Nothing is opened: the title is kept and 0 goes back to the caller, so a test can count and
    // name the frames that were asked for.
    int viewFrame(const EdFrameModel& m) override {
        titles.push_back(m.title);
        return 0;
    }
};

// Builds one loaded day per test: a script writes the day's files into a temporary folder, and the
// constructor then points the program at that folder's INI file and loads the day from it. The
// folder is declared before the program object, so it is destroyed after it and the files outlast
// their reader.
struct Day {
    test::TempDir dir;
    cUFEBC u;
    Day() {
        assembleUfebs();
        const auto r = test::run(
            {"/usr/bin/python3",
             test::sourceDir() + "/tests/data/ufebs_service/make_service_day.py", dir.str()});
        // EXPECT is used because ASSERT returns from the function, which a constructor does not
        // allow. A failed script is therefore recorded and the loading below still runs.
        EXPECT_EQ(r.exitCode, 0) << r.err;
        u.INIFILE = (dir / "zn_UFEBC.ini").string();
        u.mInit();
        u.mReadINI();
        DayBase(u).mLoadDay(edParseDate("2026-03-05"));
        linkServiceAnswers(u);
    }
};

TEST(ServiceDayWindows, DayListHidesEmptyTabsAndOpensARow) {
    test::ScriptedUi ui;
    ui.allowAll();
    Day d;
    Frames frames;
    // bind hands back the previous binding, which is put back after the block. Without that, later
    // tests would call a Frames object that no longer exists.
    EdFrameWindows* before = EdFrameWindows::bind(&frames);
    {
        Ed2xxListWindow w(d.u);
        w.show();
        const QString shot = QString::fromStdString(
            (fsys::path(test::binaryDir()) / "ed2xx_list_window.png").string());
        w.grab().save(shot);
        // A null list stands for a hidden tab, here a type the day has no messages of.
        EXPECT_EQ(w.listOf("ED206"), nullptr);
        QTableWidget* t = w.listOf("ED211");
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->rowCount(), 4);
        // openCurrent takes no row number and works on the current row, so the row has to be
        // chosen first. Rows count from zero: this is the second of the four.
        t->setCurrentCell(1, 0);
        w.openCurrent("ED211");
    }
    EdFrameWindows::bind(before);
    // One title means one frame was opened. ASSERT stops the test here, as the next line would
    // otherwise index an empty vector.
    ASSERT_EQ(frames.titles.size(), 1u);
    EXPECT_EQ(frames.titles[0].substr(0, 5), "ED211");
}

// A message of one type read from a text through the registry.
EdAny readOne(cUFEBC& u, const char* type, const std::string& text) {
    // The text is parsed into a flat queue of nodes counted from 1. The loop steps over the XML
    // declaration and other nodes until it meets the element named like the type, and the registry
    // then fills a new record from that position. If there is no such element, the loop ends one
    // past the last node.
    tqXML q;
    EXPECT_GE(u.PCXML->mBuff2XML(q, "t", text, "t.xml"), 0);
    std::size_t pos = 1;
    while (q.has(pos) && (q.kind(pos) != XmlKind::Element || q.name(pos) != type))
        ++pos;
    EdAny a = edRegistry().make(type);
    EXPECT_EQ(edRegistry().read(u, a, q, pos, 0), 0) << type;
    return a;
}

// The view a type builds for a record, as its window would get it.
EdFrameModel viewModel(cUFEBC& u, const EdAny& a) {
    return test::caughtFrame(u, *a.type, a.rec.get());
}

// Gives the value of the first row with this label, in tab, group and row order, so a repeated
// label further on is not seen. A missing row gives "(none)", which keeps it apart from a row
// shown with an empty value.
std::string shownRow(const EdFrameModel& m, const std::string& label) {
    for (const auto& tab : m.tabs)
        for (const auto& g : tab.groups)
            for (const auto& r : g.rows)
                if (r.label == label)
                    return r.value;
    return "(none)";
}

// Looks for a piece of text in the descriptions of the whole error log. The log keeps what earlier
// steps wrote, so callers empty it just before the read they want to judge.
bool parseErrorOf(cUFEBC& u, const std::string& part) {
    for (const tqUfebsLog& l : *u.PQXMLERROR)
        if (l.SZDESC.str().find(part) != std::string::npos)
            return true;
    return false;
}

// A statement with every attribute: nothing is dropped, the times carry the day's shift from
// UTC, the session stays as written, the decimals are taken as written and the amounts as
// kopecks; the window shows and the print prints what the statement names.
TEST(ServiceDayWindows, StatementKeepsEveryFieldFromReadToPrint) {
    test::ScriptedUi ui;
    ui.allowAll();
    Day d;
    // Three hours in hundredths of a second, 1080000. It is set before the message is read because
    // the reader adds it to the times: 09:00:00 becomes 12:00:00 and 10:15:00 becomes 13:15:00.
    d.u.LTIMESHIFT = 3 * 3600 * 100;
    d.u.PQXMLERROR->free();
    const EdAny a = readOne(
        d.u, "ED211",
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?><ED211 xmlns=\"urn:cbr-ru:ed:v2.0\" "
        "EDNo=\"901\" EDDate=\"2026-03-05\" EDAuthor=\"4583001999\" EDReceiver=\"4525999000\" "
        "AbstractKind=\"1\" InquirySession=\"01\" Acc=\"30101810400000000999\" "
        "EnterBal=\"150000\" DebetSum=\"1100\" CreditSum=\"1200\" OutBal=\"150100\" "
        "ReservedSum=\"300\" CreditLimitSum=\"400\" BIC=\"044583001\" EndTime=\"10:15:00\" "
        "BeginTime=\"09:00:00\" AbstractDate=\"2026-03-05\" TransDate=\"2026-03-05\" "
        "LastMovetDate=\"2026-03-04\" RTGSUnconfirmedED=\"1500\" RTGSTULiquidity=\"250.5\" "
        "RTGSRedistLiquidCode=\"2\" ArrestSum=\"5000\"><PartInfo PartNo=\"1\" "
        "PartQuantity=\"2\" PartAggregateID=\"AGG1\"/><InitialED EDNo=\"210\" "
        "EDDate=\"2026-03-05\" EDAuthor=\"4525999000\"/><TransInfo AccDocNo=\"7\" "
        "AccDocDate=\"2026-03-05\" BICCorr=\"044525225\" DC=\"1\" Sum=\"1100\" "
        "PayerPersonalAcc=\"40702810000000000001\" TransKind=\"1\" TurnoverKind=\"1\"/>"
        "</ED211>");
    EXPECT_FALSE(parseErrorOf(d.u, "ED211")) << "a statement attribute was not taken";
    // The reference points into the record held by the EdAny above, which must stay alive as long
    // as the reference is used.
    const gED211& r = *static_cast<const gED211*>(a.rec.get());
    // The session is kept twice, as text with its leading zero and as the number 1.
    EXPECT_EQ(r.SZINQUIRYSESSION.str(), "01");
    EXPECT_EQ(r.INQUIRYSESSION, 1);
    EXPECT_EQ(r.ENDTIME, edParseTime("10:15:00") + 3 * 3600 * 100);
    EXPECT_EQ(r.BEGINTIME, edParseTime("09:00:00") + 3 * 3600 * 100);
    // The two kinds of amount meet in the same result here: the decimal "1500" reads as 1500.00,
    // and EnterBal "150000" is in kopecks and also reads as 1500.00. Mixing up the rules would
    // give 15.00 or 150000.00.
    EXPECT_EQ(r.RTGSUNCONFIRMEDED.text(), "1500.00");
    EXPECT_EQ(r.RTGSTULIQUIDITY.text(), "250.50");
    EXPECT_EQ(r.ENTERBAL.text(), "1500.00");
    EXPECT_EQ(r.RESERVEDSUM.text(), "3.00");
    EXPECT_EQ(r.CREDITLIMITSUM.text(), "4.00");
    EXPECT_EQ(r.ARRESTSUM.text(), "50.00");
    EXPECT_EQ(r.RTGSREDISTLIQUIDCODE.str(), "2");
    EXPECT_EQ(r.TRANSDATE, edParseDate("2026-03-05"));
    EXPECT_EQ(r.LASTMOVETDATE, edParseDate("2026-03-04"));
    ASSERT_EQ(r.PQTRANSINFO.size(), 1u);
    // The TransInfo element has no session attribute, so its row takes the session of the
    // statement around it.
    EXPECT_EQ(r.PQTRANSINFO[0].INQUIRYSESSION.str(), "01");

    const EdFrameModel m = viewModel(d.u, a);
    const std::pair<const char*, std::string> shown[] = {
        {"BeginTime:", "12:00:00"},     {"EndTime:", "13:15:00"},
        {"ArrestSum:", "50.00"},        {"LastMovetDate:", "2026-03-04"},
        {"InquirySession:", "01"},      {"ReservedSum:", "3.00"},
        {"CreditLimitSum:", "4.00"},    {"RTGSUnconfirmedED:", "1500.00"},
        {"RTGSTULiquidity:", "250.50"}, {"RTGSRedistLiquidCode:", "2"},
    };
    for (const auto& [label, value] : shown)
        EXPECT_EQ(shownRow(m, label), value) << label;

    // The day's sessions read the session as written.
    EdLoadContext at;
    at.fileId = 77;
    at.checkDate = false;
    EdAny copy = a;
    EXPECT_EQ(edRegistry().load(d.u, copy, at), 0);

    // The skip stands after the field and window checks, so those still run on a machine without
    // pdftotext.
    if (!test::haveProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext missing";
    test::TempDir box;
    const std::string pdf = (box / "full211.pdf").string();
    // The statement was read from a text, so its own transaction rows are passed to the report
    // instead of the day's list.
    ASSERT_TRUE(kit::savePdf(ed211Report(d.u, r, r.PQTRANSINFO), pdf));
    const auto txt = test::run({"pdftotext", "-layout", pdf, "-"});
    ASSERT_EQ(txt.exitCode, 0);
    // The print writes the date as 04.03.2026, while the window above shows the same field as
    // 2026-03-04.
    for (const char8_t* want : {u8"Дата последней проводки:", u8"04.03.2026", u8"Сумма ареста",
                                u8"50.00", u8"13:15:00", u8"1500.00"})
        EXPECT_NE(txt.out.find(test::utf8(want)), std::string::npos) << test::utf8(want);
}

// A debit confirmation keeps its intraday-credit fields, its system and payment kind with their
// texts and its processing details; a run only named inside them becomes its run.
TEST(ServiceDayWindows, DebitConfirmationKeepsEveryField) {
    test::ScriptedUi ui;
    ui.allowAll();
    Day d;
    d.u.PQXMLERROR->free();
    // The argument is spliced into the opening tag, so the two messages differ only in whether
    // ED206 has its own SessionID. The nested Session element names run 3 in both.
    auto read206 = [&](const std::string& session) {
        return readOne(
            d.u, "ED206",
            "<ED206 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"61\" EDDate=\"2026-03-05\" "
            "EDAuthor=\"4583001999\" EDReceiver=\"4525999000\" Acc=\"30101810400000000999\" "
            "BICCorr=\"044525225\" Sum=\"123456\" TransDate=\"2026-03-05\" "
            "TransTime=\"10:00:00\" DC=\"1\" VDKCode=\"1\" VDKSum=\"5000\" SystemCode=\"05\" "
            "PaytKind=\"4\" " +
                session +
                "><AccDoc AccDocNo=\"12\" AccDocDate=\"2026-03-05\"/><EDRefID EDNo=\"5\" "
                "EDDate=\"2026-03-05\" EDAuthor=\"4525999000\"/><ProcessingDetails "
                "BusinessScenario=\"LOAN\" DebitDate=\"2026-03-05\" CreditDate=\"2026-03-06\">"
                "<Session SessionType=\"URGN\" SessionID=\"3\"/></ProcessingDetails></ED206>");
    };
    // With no attribute of its own, the message takes run 3 from the nested element. The second
    // message below has SessionID 2, and that wins over the nested 3.
    const EdAny a = read206("");
    EXPECT_FALSE(parseErrorOf(d.u, "ED206")) << "a confirmation attribute was not taken";
    const gED206& r = *static_cast<const gED206*>(a.rec.get());
    EXPECT_EQ(r.SUM.text(), "1234.56");
    EXPECT_EQ(r.VDKCODE.str(), "1");
    EXPECT_EQ(r.VDKSUM.text(), "50.00");
    EXPECT_EQ(r.SYSTEMCODE.str(), "05");
    EXPECT_FALSE(r.SZSYSTEMCODE.empty());
    EXPECT_FALSE(r.SZPAYTKIND.empty());
    EXPECT_EQ(r.SESSIONID.str(), "3");
    EXPECT_EQ(r.LSESSIONID, 3);
    EXPECT_EQ(r.GPROCESSINGDETAILS.CREDITDATE, edParseDate("2026-03-06"));
    EXPECT_EQ(r.GPROCESSINGDETAILS.GSESSION.SESSIONTYPE.str(), "URGN");
    const EdAny ownMessage = read206("SessionID=\"2\""); // holds the record read below
    const gED206& own = *static_cast<const gED206*>(ownMessage.rec.get());
    EXPECT_EQ(own.SESSIONID.str(), "2");
    EXPECT_EQ(own.LSESSIONID, 2);

    const EdFrameModel m = viewModel(d.u, a);
    EXPECT_EQ(shownRow(m, "VDKSum:"), "50.00");
    EXPECT_EQ(shownRow(m, "VDKCode:"), "1");
    // A coded field is shown as the code, a space and its text, so the expected value is put
    // together from the record's own text.
    EXPECT_EQ(shownRow(m, "SystemCode:"), "05 " + r.SZSYSTEMCODE.str());
    EXPECT_EQ(shownRow(m, "PaytKind:"), "4 " + r.SZPAYTKIND.str());
    EXPECT_EQ(shownRow(m, "CreditDate:"), "06.03.2026");
    EXPECT_EQ(shownRow(m, "SessionType:"), "URGN");
}

TEST(ServiceDayWindows, StatementPrintReadsBackFromPdf) {
    if (!test::haveProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext missing";
    test::ScriptedUi ui;
    ui.allowAll();
    Day d;
    const auto& s = *d.u.PQof<gED211>("ED211");
    // The test rests on the generated day holding a statement numbered 833, as the search result
    // is used directly.
    const gED211& r =
        *std::find_if(s.begin(), s.end(), [](const gED211& x) { return x.EDNO == 833; });
    test::TempDir box;
    const std::string pdf = (box / "ed211.pdf").string();
    // The transactions of the whole day are passed, and the report has to pick those of this
    // statement: 11.00 and 12.00 are printed, while 21.00 of the other statement must stay out.
    ASSERT_TRUE(kit::savePdf(ed211Report(d.u, r, d.u.PQTRANSINFO->items()), pdf));
    const auto txt = test::run({"pdftotext", "-layout", pdf, "-"});
    ASSERT_EQ(txt.exitCode, 0);
    for (const char8_t* want : {u8"Дебет", u8"Кредит", u8"Исходящий остаток", u8"11.00", u8"12.00"})
        EXPECT_NE(txt.out.find(test::utf8(want)), std::string::npos) << test::utf8(want);
    // The other statement of the packet has its own row.
    EXPECT_EQ(txt.out.find("21.00"), std::string::npos);
}

} // namespace
} // namespace tq
