// The deal-passport names and receipts: the passport key and bank number of a name, the free
// archive name, the tax service's receipt with its errors and its readable text, the territorial
// office's first receipt with its refusal in either case, and the bank's script that gets each
// value as one argument.
#include "exchange/core/exd.h"
#include "exchange/core/exd_intake_rows.h"
#include "exchange/core/exd_receipt_queues.h"
#include "platform/clock.h"
#include "regulators/customs/customs_numbers.h"
#include "regulators/customs/deal_passports/ps_names.h"
#include "regulators/customs/deal_passports/ps_receipts.h"
#include "regulators/customs/deal_passports/ps_sent_lookup.h"
#include "regulators/form_tabs_fixture.h"
#include "support/scripted_ui.h"

#include <fstream>
#include <unistd.h>

namespace tq::modules::customs {
namespace {

namespace sfs = std::filesystem;

// Both functions return the same code for every row, 0 and 1, even where the key comes out empty,
// so a caller has to look at the string and not at the return value to learn whether there is a
// key.
TEST(PsNames, KeysAndBankNumbers) {
    // A second part of 0000 is dropped from the bank number, so 0001_0000 gives 0001 while
    // 0001_0002 gives 00010002. The fourth row builds its key from 12345678, the 1, and the A, B
    // and C runs of the tail, leaving out the x and y runs.
    struct Case {
        const char* name;
        const char* okud;
        const char* rnko;
    } cases[] = {
        {"PS12345678_0001_0000_1_9.xml", "12345678_1", "0001"},
        {"ps12345678_0001_0002_5_9.xml", "12345678_5", "00010002"},
        {"DC12345678_0001_0000_1_9_0001_0001_20190305_000001.xml", "", "0001"},
        {"dc12345678_0001_0000_1_9_xxxxxxxxxxAAAAyyyBBBBBB_CCCCCC.PdF",
         "12345678_1_AAAABBBBBBCCCCCC", "0001"},
        {"XX12345678_0001_0000_1_9.xml", "", "0001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop so that a value left by one row cannot satisfy the next.
        std::string okud, rnko;
        EXPECT_EQ(mFN2OKUD(c.name, okud), 0);
        EXPECT_EQ(okud, c.okud);
        EXPECT_EQ(mFN2RNKO(c.name, rnko), 1);
        EXPECT_EQ(rnko, c.rnko);
    }
    std::string rnko;
    // This variant takes the bare number, without prefix or extension: 0254 and 0003 are joined
    // into 02540003.
    mFN2RNKO_PS("12345678_0254_0003_1_9", rnko);
    EXPECT_EQ(rnko, "02540003");
}

// The sent list's RNKO correction asks the exchange object, which asks the module's handler.
TEST(PsNames, TheExchangeObjectGetsAPassportsRnkoFromTheModule) {
    cEXD exd;
    std::string rnko;
    // The same question is asked before and after the module is registered: without a handler the
    // result is non-zero. Registering comes first and initHandlers second, and only then is an
    // answer expected.
    EXPECT_NE(exd.mPS_GetRNKOByPS("12345678_0254_0003_1_9", rnko), 0);
    exd.registerModule(psModule());
    exd.modules().initHandlers();
    ASSERT_EQ(exd.mPS_GetRNKOByPS("12345678_0254_0003_1_9", rnko), 0);
    EXPECT_EQ(rnko, "02540003");
    // A number without the bank parts gives -1 and also empties rnko, so the 02540003 of the call
    // before does not linger.
    EXPECT_EQ(exd.mPS_GetRNKOByPS("12345678", rnko), -1);
    EXPECT_EQ(rnko, "");
}

// %ERRS% marks where a test puts its ERR records. NREC is fixed at 20, so the number of records
// put there has to agree with it.
const char* kFnsReceipt =
    "<?xml version=\"1.0\" encoding=\"windows-1251\"?><KVIT><REGN>0254</REGN>"
    "<FILB>0000</FILB><ES>PS12345678_0254_0000_5_9.xml</ES><SIZE_ES>1234</SIZE_ES>"
    "<DATE_ES>05.03.2019</DATE_ES><TIME_ES>10:11:12</TIME_ES><DATE_REZ>06.03.2019</DATE_REZ>"
    "<REZ_ES>1</REZ_ES><DATE_KVIT>07.03.2019</DATE_KVIT><TIME_KVIT>13:14:15</TIME_KVIT>"
    "<OPER>Иванов</OPER><TEL_OPER>123</TEL_OPER><ERRORS_ES><NREC>20</NREC>%ERRS%</ERRORS_ES>"
    "</KVIT>";

TEST(PsReceipts, TaxServiceReceiptWithErrorsAndItsText) {
    std::string errs;
    // Twenty records are more than the parsed structure keeps, which is what the checks on
    // GERR_REC below rely on.
    for (int i = 1; i <= 20; ++i)
        errs += "<ERR><RECID>" + std::to_string(i) + "</RECID><KOD_ERR>E" + std::to_string(i) +
                "</KOD_ERR><NAM_ERR>ошибка</NAM_ERR></ERR>";
    std::string xml = kFnsReceipt;
    // The 6 is the length of the marker %ERRS%. The marker has to be in the text, since replace
    // throws when find returns npos.
    xml.replace(xml.find("%ERRS%"), 6, errs);
    tqFnsPsKvt2 g;
    ASSERT_EQ(mParse_KVT_FNS_PS(xml, g), 0);
    EXPECT_EQ(g.SZREGN.str(), "0254");
    EXPECT_EQ(g.LSIZE_ES, 1234);
    EXPECT_EQ(g.DDATE_ES, dateFromYmd(2019, 3, 5));
    EXPECT_EQ(g.TTIME_KVIT, clockFromHms(13, 14, 15));
    // The count stays at the 20 of the receipt although fewer records are kept, so it must not be
    // used as a bound for walking GERR_REC.
    EXPECT_EQ(g.LERR, 20);
    // REZ_ES is 1 in this receipt, yet the status is -1: a positive REZ_ES does not outweigh the
    // listed errors.
    EXPECT_EQ(g.LSTATUS, -1);
    EXPECT_EQ(g.LTYPE, 1);
    // The array counts from 0, so index 14 is the fifteenth record, E15, and index 15 stays empty
    // although the receipt has a sixteenth.
    EXPECT_EQ(g.GERR_REC[14].SZKOD_ERR.str(), "E15");
    EXPECT_TRUE(g.GERR_REC[15].SZKOD_ERR.empty());
    const std::string text = psReceiptText(g);
    EXPECT_NE(text.find("DATE_REZ  Дата передачи в ФНС: 06.03.2019\r\n"), std::string::npos);
    EXPECT_NE(text.find("ERRORS_ES   Количество ошибок: 20\r\n"), std::string::npos);
    EXPECT_NE(text.find("              15. E15: ошибка\r\n"), std::string::npos);
    EXPECT_NE(text.find("              0. : \r\n"), std::string::npos); // the empty 16th
    EXPECT_NE(text.find("TIME_KVIT Время формирования квитанции: 13:14:15\r\n"), std::string::npos);

    // A text that is no receipt: refused and cleared, and the unknown passport type is shown.
    test::ScriptedUi ui;
    // The answer has to be scripted before the parse, because the box comes up inside that call.
    ui.on("Тип паспорта сделки не распознан", "||Подробности: !!!!!!!|", BtnOk);
    // g still holds the previous receipt on purpose: LTYPE going from 1 to 0 shows that a failed
    // parse clears old values.
    EXPECT_EQ(mParse_KVT_FNS_PS("garbage", g), -1);
    EXPECT_EQ(g.LSTATUS, 1);
    EXPECT_EQ(g.LTYPE, 0);
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
}

struct PsKvt1 : test::FormTabsTest {
    // The first receipt on a transport file holding two passport files.
    std::string receipt(const std::string& result, const std::string& secondFile) {
        return "Файл PSEI_0254_0000_20190305_007.arj\r\n"
               "PS12345678_0254_0000_1_9.xml\r\n" +
               secondFile + "\r\n" + result +
               "\r\n"
               "Дата получения архивного файла уполномоченного банка: 05.03.2019\r\n"
               "Время получения архивного файла уполномоченного банка: 10:11:12\r\n";
    }
    // The entry points straight into the caller's string and copies nothing, so the string must
    // outlive the entry and must not be changed meanwhile. The non-const reference also keeps a
    // temporary from being passed.
    QAR entry(std::string& text) {
        QAR e;
        e.NAME = "kvt1.txt";
        e.PTR = text.data();
        e.LSIZE = static_cast<int32_t>(text.size());
        return e;
    }
};

TEST_F(PsKvt1, FirstReceiptFillsTheEntryAndStartsTheScriptWithPlainArguments) {
    const sfs::path cmd = dir / "cmd";
    sfs::create_directories(cmd);
    exd->mPutIniValue("szCmdPath", fs::fromPosix(cmd.string()));
    const sfs::path out = dir / "argv.txt";
    // The stream is a temporary that closes at the end of the statement, so the script is complete
    // before it is made executable and started. It prints each argument in brackets on its own
    // line, which shows where arguments begin and end, and it appends, so a second run would show
    // as extra lines.
    std::ofstream(cmd / kPsKvt1Script)
        << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done >> '" << out.string()
        << "'\n";
    sfs::permissions(cmd / kPsKvt1Script, sfs::perms::owner_all);

    // The second name carries a shell command. If the line were ever handed to a shell as text,
    // touch would create the file x, which is checked for below.
    std::string text = receipt("Архивный файл принят",
                               "PS87654321_0254_0000_2_9.xml; touch " + (dir / "x").string());
    QAR e = entry(text);
    ASSERT_EQ(mParse_KVT1_PS(*exd, e), 0);
    EXPECT_EQ(e.LTYPE, 13);
    EXPECT_EQ(e.LSUBTYPE, 0);
    // The archive name PSEI_0254_0000_20190305_007 supplies the 007, the bank number 0254 and the
    // date 20190305, while SZDTMR joins the date and time lines of the receipt into
    // 20190305101112.
    EXPECT_EQ(e.SZOKUD.str(), "FTSPS_007");
    EXPECT_EQ(e.SZRNKO.str(), "0254");
    EXPECT_EQ(e.SZDTMO.str(), "20190305");
    EXPECT_EQ(e.SZDTMR.str(), "20190305101112");
    EXPECT_EQ(e.FOK, 1);
    Queue<tqFnsRow>* nodes = rowsOf<tqFnsRow>(e.PQFNS);
    ASSERT_TRUE(nodes);
    // Rows are numbered from 1: the notice itself comes first, and the first passport file is row
    // 2.
    ASSERT_EQ(nodes->records(), 3u);
    EXPECT_EQ((*nodes)[1].STR.str(), "ФТС уведомление");
    EXPECT_EQ((*nodes)[2].SZOKUD.str(), "12345678_1");
    EXPECT_EQ((*nodes)[2].SZFNTR.str(), "PSEI_0254_0000_20190305_007");
    EXPECT_EQ((*nodes)[2].LSTYLE01, 2);
    EXPECT_NE((*nodes)[2].SZORIGINFILE.str().find("2019\\03\\05\\PSEI_0254_0000_20190305_007\\"),
              std::string::npos);
    // The script runs once: the second line is no plain file name.
    for (int i = 0; i < 100 && !sfs::exists(out); ++i)
        usleep(20000);
    // The loop above waits up to two seconds for the output file to appear, but the shell creates
    // it before printf has written to it. The extra tenth of a second lets the script finish and
    // gives an unwanted second run time to show.
    usleep(100000);
    EXPECT_EQ(test::readFile(out),
              "[PS12345678_0254_0000_1_9.xml]\n[PSEI_0254_0000_20190305_007]\n[1]\n");
    EXPECT_FALSE(sfs::exists(dir / "x"));
    // The parse leaves the row queue to the caller, who has to delete it, here and again in each
    // round below.
    delete e.PQFNS;

    // A refusal, whatever the case of its first letter.
    for (const char* refusal : {"не принят", "Не принят", "НЕ ПРИНЯТ"}) {
        SCOPED_TRACE(refusal);
        std::string t = receipt(refusal, "");
        // The text needs its own variable, since the entry reads from it for as long as it is
        // used.
        QAR r = entry(t);
        mParse_KVT1_PS(*exd, r);
        EXPECT_EQ(r.FOK, -1);
        EXPECT_EQ((*rowsOf<tqFnsRow>(r.PQFNS))[1].LSTYLE01, 3);
        delete r.PQFNS;
    }
}

TEST_F(PsKvt1, FreeArchiveNamesSkipThoseTaken) {
    exd->SZBANKREGN = "0254";
    exd->SZNUMFIL = "0000";
    const int32_t date = dateFromYmd(2019, 3, 5);
    for (int i = 1; i <= 5; ++i) {
        // One digit after "00" gives the three-digit numbers 001 to 005. Each archive lies in a
        // folder of its own name, and the search is given the parent folder.
        const std::string n = "4512u1_0254_0000_20190305_00" + std::to_string(i);
        sfs::create_directories(dir / "arc" / n);
        test::writeFile(dir / "arc" / n / (n + ".arj"), "x");
    }
    std::string name;
    // The counter goes in as the number to start from and comes back as the one used: five names
    // are taken, so 1 becomes 6.
    int32_t counter = 1;
    EXPECT_EQ(
        mGetNewArjName(*exd, "4512u1", date, fs::fromPosix((dir / "arc").string()), name, counter),
        1);
    EXPECT_EQ(name, "4512u1_0254_0000_20190305_006");
    EXPECT_EQ(counter, 6);
    // 1000 is one past the last number that three digits can hold, so no name is given and the
    // result is 0.
    counter = 1000;
    EXPECT_EQ(
        mGetNewArjName(*exd, "4512u1", date, fs::fromPosix((dir / "arc").string()), name, counter),
        0);
}

} // namespace
} // namespace tq::modules::customs

namespace tq::modules::customs {
namespace {

struct PsSentLookup : test::FormTabsTest {
    // DTMO is cut from the first eight digits of dtmf, and the tied text repeats dtmf, so the
    // record that was picked can be told by either.
    int32_t sent(const char* dtmf, const char* dtmr, const char* rnko = "0254") {
        ZN_EXDSent s;
        s.OKUD = "12345678_1";
        s.RNKO = rnko;
        s.DTMO = std::string(dtmf).substr(0, 8);
        s.DTMF = dtmf;
        s.DTMR = dtmr;
        s.szTIED1 = std::string("tied ") + dtmf;
        return exd->journal().mAdd_EXDSent_Rec(s);
    }
    // Counts log lines, not occurrences within a line. The log builds up over the whole test, so
    // the texts searched for carry a record number or date to stay distinct.
    int logged(std::string_view part) const {
        int n = 0;
        for (const tqLog& l : exd->logLines())
            n += l.SZSTR.view().find(part) != std::string_view::npos;
        return n;
    }
};

TEST_F(PsSentLookup, TheOneReportOrTheAnsweredOneOfTheDay) {
    // One report: taken whatever its dates.
    const int32_t only = sent("20190301101010", "");
    // Same key but another bank number, 0255. Were the bank number ignored, there would be two
    // candidates and the single-report rule would not apply.
    sent("20190305101010", "20190306", "0255");
    // dtm works both ways: it goes in as the moment of the receipt and comes back as the DTMR of
    // the record found, here empty because that record has none.
    std::string dtm = "20190305120000", dtmo, tied;
    EXPECT_EQ(mGetSentID_FNS_PS(*exd, "12345678_1", dtm, dtmo, tied, "0254"), only);
    EXPECT_EQ(dtm, "");
    EXPECT_EQ(dtmo, "20190301");
    EXPECT_EQ(tied, "tied 20190301101010");

    // Two of the receipt's day: the first not yet answered by customs, the second answered.
    const int32_t waiting = sent("20190305090000", "");
    const int32_t answered = sent("20190305100000", "20190305150000");
    // The first lookup emptied dtm, so it has to be set again before the next one.
    dtm = "20190305120000";
    EXPECT_EQ(mGetSentID_FNS_PS(*exd, "12345678_1", dtm, dtmo, tied, "0254"), answered);
    EXPECT_EQ(dtm, "20190305150000");
    // The waiting record is logged as found too, though the answered one is returned, so a log
    // line of this kind does not mean the record was chosen.
    EXPECT_EQ(logged("Запись найдена (ID = " + std::to_string(waiting) + ")"), 1);
    EXPECT_EQ(logged("+ПС ФНС: ID_Sent найден (" + std::to_string(answered) + ")"), 1);

    // None of the receipt's day.
    dtm = "20190310120000";
    // With nothing found the result is 0 and dtm keeps its value, unlike after a hit.
    EXPECT_EQ(mGetSentID_FNS_PS(*exd, "12345678_1", dtm, dtmo, tied, "0254"), 0);
    EXPECT_EQ(dtm, "20190310120000");
    // The three records are those of bank 0254; the one of 0255 is not counted.
    EXPECT_EQ(logged("DTMF[1:8] = \"20190310\" (20190310120000) Записей (3)"), 1);
}

} // namespace
} // namespace tq::modules::customs
