// The 308-P currency-violation file: its header and violations read by identifier, the months
// of its report date, the last record added at UNT, and the dispatch order printed from them.
#include "../../exchange/core/journal_fixture.h"
#include "platform/clock.h"
#include "regulators/cbr_reports/violations_308p.h"
#include "support/report_texts.h"

#include <gtest/gtest.h>

namespace tq::modules::cbr_reports {
namespace {

// Small 308-P messages, built as text with a varying report date and an optional trailer, go to
// mRead308P, and the header and violation queue it fills are checked. Both are passed in by the
// caller and outlive the call, so one test reads into them twice and another hands them on to
// report308P. That function joins them with the lists of files and archive members into the order
// whose text is searched. Each test registers the box for the unknown code before it reads.
struct Read308P : test::JournalFixture {};

// After each + come two digits naming the field, then its value: +077701000001 is field 07 holding
// 7701000001. reportDate becomes field 03 of DTM as day, month and two-digit year; field 04 after
// it announces two violations even when unt is false.
std::string file(std::string_view reportDate, bool unt = true) {
    std::string s = "UNB+НАРУШЕНИЯ+0001'\r\n"
                    "ZGL+Сведения'\r\n"
                    "DTM+0115.06.2026+0210:20:30+03" +
                    std::string(reportDate) +
                    "+042'\r\n"
                    "NAD+011234+02001+03044525999+04АО Банк'\r\n"
                    "STA+01Иванов И.И.+02(495) 123-45-67'\r\n"
                    "UNH+12345'\r\n"
                    "DSI'\r\n"
                    "CES1+01123_7+0210.06.2026+03USD+041000.5+06ООО Клиент+077701000001'\r\n"
                    "CES2+01123_7+02173-ФЗ+0310.12.2003+04ст.23'\r\n"
                    "CES1+01124+0211.06.2026+03EUR+0412.25+99лишнее'\r\n"
                    "CES2+01124+02173-ФЗ+05другое'\r\n";
    if (unt)
        s += "UNT+1'\r\n";
    s += "UNZ+1'\r\n";
    return s;
}

TEST_F(Read308P, HeaderAndViolationsByIdentifier) {
    // An operation code not known: said, and the reading goes on.
    ui.on("Файл 308-П", "Код операции \"99\" не известен", BtnOk, 1);
    Queue<PQ308> q;
    PG308 g;
    ASSERT_EQ(mRead308P(file("150626"), q, g), 0);
    // Field 99 occurs once, so there is one box; field 05 in the last CES2 raises none.
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    EXPECT_EQ(g.OKUD.str(), "308P");
    EXPECT_EQ(g.DATECREATE, dateFromYmd(2026, 6, 15));
    EXPECT_EQ(g.DTMF.str(), "20260615102030");
    // The day is dropped: 15.06.26 gives the first of June, and DTMO is the first of the next
    // month.
    EXPECT_EQ(g.DATEREPORT, dateFromYmd(2026, 6, 1));
    EXPECT_EQ(g.SZDATEREPORT.str(), "июнь  2026 г.");
    EXPECT_EQ(g.DTMO.str(), "20260701");
    EXPECT_EQ(g.RECS, 2);
    EXPECT_EQ(g.RNKO.str(), "1234");
    EXPECT_EQ(g.SZBANKBIC.str(), "044525999");
    EXPECT_EQ(g.SZBANKNAME.str(), "АО Банк");
    EXPECT_EQ(g.SZPERSON.str(), "Иванов И.И.");
    EXPECT_EQ(g.LCTRLSUM, 12345);
    ASSERT_EQ(q.records(), 2u);
    EXPECT_EQ(q[1].ID, 123); // "01123_7": from the third character up to "_"
    EXPECT_EQ(q[1].DDATE, dateFromYmd(2026, 6, 10));
    EXPECT_EQ(q[1].SZVAL.str(), "USD");
    // Held in hundredths: 1000.5 becomes 100050.
    EXPECT_EQ(q[1].RSUM.v, 100050);
    EXPECT_EQ(q[1].SZINN.str(), "7701000001");
    EXPECT_EQ(q[1].SZLAW.str(), "173-ФЗ");
    EXPECT_EQ(q[1].DDATELAW, dateFromYmd(2003, 12, 10));
    EXPECT_EQ(q[1].SZPOINT.str(), "ст.23");
    // With no underscore, the number runs to the end of the field.
    EXPECT_EQ(q[2].ID, 124);
    EXPECT_EQ(q[2].SZLAW.str(), "173-ФЗ");
}

TEST_F(Read308P, DecemberReportsGoToJanuaryAndTheLastRecordNeedsItsTrailer) {
    ui.on("Файл 308-П", "Код операции \"99\" не известен", BtnOk);
    Queue<PQ308> q;
    PG308 g;
    ASSERT_EQ(mRead308P(file("201226", false), q, g), 0);
    EXPECT_EQ(g.DTMO.str(), "20270101");
    EXPECT_EQ(g.DATEREPORT, dateFromYmd(2026, 12, 1));
    EXPECT_EQ(q.records(), 1u); // 124 has no UNT after it
    // Another first line: nothing read, an empty header.
    EXPECT_EQ(mRead308P("UNB+ДРУГОЕ\r\n" + file("150626"), q, g), -1);
    // q still held violation 123 and g the December header, so these checks show that a refused
    // message clears both.
    EXPECT_EQ(q.records(), 0u);
    EXPECT_EQ(g.OKUD.str(), "");
    EXPECT_EQ(g.RECS, 0);
}

TEST_F(Read308P, TheOrderListsViolationsAndTheArchivesOfItsFiles) {
    ui.on("Файл 308-П", "Код операции \"99\" не известен", BtnOk);
    Queue<PQ308> q;
    PG308 g;
    ASSERT_EQ(mRead308P(file("150626"), q, g), 0);
    Queue<PQARJ_CONTENT> content;
    Queue<tqFiles> files;
    std::string t = test::reportTexts(report308P(g, content, files, q));
    EXPECT_NE(t.find("Распоряжение об отправке\n"), std::string::npos) << t;
    EXPECT_NE(t.find("Банк: АО Банк\n"), std::string::npos) << t;
    EXPECT_NE(t.find("Время создания: 15.06.2026 10:20:30\n"), std::string::npos) << t;
    EXPECT_NE(t.find("123    10.06.26 USD          1000.50 ООО Клиент"), std::string::npos) << t;
    EXPECT_NE(t.find("173-ФЗ       10.12.03 ст.23\n"), std::string::npos) << t;
    // Files and members are both still empty, so the heading must not appear.
    EXPECT_EQ(t.find("Список ЭВБК:"), std::string::npos);
    EXPECT_NE(t.find("Исполнитель: Иванов И.И.\n"), std::string::npos) << t;

    tqFiles f;
    f.NAME = "ARH0001.arj";
    f.DATE = dateFromYmd(2026, 6, 16);
    f.SIZE = 2048;
    files.add(f);
    // The first name differs from ARH0001.arj in case and trailing spaces yet must match it; the
    // second has no listed file, so its member stays out.
    for (const char* a : {"arh0001.ARJ  ", "OTHER.arj"}) {
        PQARJ_CONTENT c;
        c.SZARJ = a;
        c.SZFN = std::string("член_") + a;
        content.add(c);
    }
    t = test::reportTexts(report308P(g, content, files, q));
    EXPECT_NE(t.find("Список ЭВБК:\n"), std::string::npos) << t;
    EXPECT_NE(t.find("ARH0001.arj"), std::string::npos) << t;
    // The member's own name is printed with its trailing spaces kept.
    EXPECT_NE(t.find("    член_arh0001.ARJ  \n"), std::string::npos) << t;
    EXPECT_EQ(t.find("член_OTHER"), std::string::npos) << t;
}

} // namespace
} // namespace tq::modules::cbr_reports
