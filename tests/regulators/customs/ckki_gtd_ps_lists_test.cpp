// The customs module's form-run lists: the CKKI requests with their descriptions, clients, dates
// and transport numbers that skip those the day's archive holds; the KESDT archive names and
// numbers, the archives checked member by member against the sent records; the deal-passport
// list's error clearing.
#include "exchange/core/exd_journal.h"
#include "formats/arj/unarj.h"
#include "regulators/customs/ckki_list.h"
#include "regulators/customs/customs_setting_keys.h"
#include "regulators/customs/fts_ps_list.h"
#include "regulators/customs/gtd_lists.h"
#include "regulators/form_tabs_fixture.h"

namespace tq {
namespace {

namespace sfs = std::filesystem;
using test::FormTabsTest;

// Each test opens a form run with its steps, lets mRunSteps go until a tab is shown, then takes
// that tab's list object with run->part and checks it. What the lists hold depends on what was
// laid down beforehand: request files, day folders of earlier sendings, settings and journal
// records. The later two tests go on to call the list's own methods, changing settings, records or
// rows between calls, so the order of their lines matters.
TEST_F(FormTabsTest, CkkiRequestsAreDescribedAndNumberedPastTheArchive) {
    const int32_t date = dateFromYmd(2019, 3, 5);
    exd->SZCKKI_SAVEPATH = win(dir / "ckki");
    // Number 001 of this day is already taken in the year/month/day archive, so numbering must
    // start at CKKI.002.
    sfs::create_directories(dir / "ckki/2019/03/05/CKKI.001");
    test::writeFile(dir / "ckki/2019/03/05/CKKI.001/CKKI.001", "x");
    // The dates stand before the name here: the row gets 20190203 from CreatePackDate, not
    // CreateDate, and no client.
    test::writeFile(dir / "req" / "R05a.xml",
                    "<?xml version=\"1.0\" encoding=\"windows-1251\"?><Req><CreateDate>01.02.2019"
                    "</CreateDate><CreatePackDate>03.02.2019</CreatePackDate><Name>Иванов</Name>"
                    "</Req>");
    test::writeFile(dir / "req" / "R02b.xml",
                    "<Req><Name>Петров</Name><CreateDate>01.02.2019</CreateDate></Req>");
    test::writeFile(dir / "req" / "R99c.xml", "<Req><LastName>Сидоров</LastName></Req>");
    test::writeFile(dir / "req" / "R03d.xml", "");
    auto run = open(14, {step(39, "R*.xml")}, date);
    run->mRunSteps();
    ASSERT_EQ(run->state(), cExdFormRun::State::Paused);
    EXPECT_EQ(run->shownTab, "ЦККИ");
    const Queue<tqCkkiFile>& q = run->part<cExdCkkiList>().QFILES39;
    ASSERT_EQ(q.records(), 3u) << shown(run->trace); // the empty file is not listed
    EXPECT_EQ(q[1].SZFN.str(), "R02b.xml");
    EXPECT_EQ(q[1].SZDESC.str(), "Изменение кода");
    EXPECT_EQ(q[1].SZCLIENT.str(), "Петров");
    EXPECT_EQ(q[1].DTMO.str(), ""); // the name came before the date
    EXPECT_EQ(q[1].SZTRFN.str(), "CKKI.002");
    EXPECT_EQ(q[2].SZDESC.str(), "Установка доп. кода субъекта");
    EXPECT_EQ(q[2].DTMO.str(), "20190203");
    EXPECT_EQ(q[2].SZCLIENT.str(), "");
    // Numbers follow the listed rows in name order: R02b 002, R05a 003, R99c 004. The empty R03d
    // uses none up.
    EXPECT_EQ(q[2].SZTRFN.str(), "CKKI.003");
    EXPECT_EQ(q[2].ID_NNN, 3);
    // R99 gets no description, but the request is still listed, numbered and marked.
    EXPECT_EQ(q[3].SZDESC.str(), "");
    EXPECT_EQ(q[3].SZCLIENT.str(), "Сидоров");
    EXPECT_EQ(q[3].SZTRFN.str(), "CKKI.004");
    EXPECT_EQ(q[3].OKUD.str(), "R99c");
    EXPECT_EQ(q[3].RNKO.str(), "1234");
    EXPECT_EQ(q[3].M.str(), "*");
    EXPECT_EQ(q[3].LSTYLE07, 3);
    EXPECT_NE(traceText(run->trace).find("ЦККИ . Путь: "), std::string::npos);
}

TEST_F(FormTabsTest, KesdtNumbersAndArchivesCheckedAgainstTheSentRecords) {
    const int32_t date = dateFromYmd(2020, 6, 1);
    exd->moduleSettings.set(customs_keys::szFTS_406FZ_SavePath, win(dir / "gtd"));
    exd->moduleSettings.set(customs_keys::szCopyFTS_406FZ_toVK, win(dir / "vk"));
    exd->moduleSettings.set(customs_keys::lTypePOVK, "0");
    auto run = open(18, {step(43, "*.xml")}, date);
    // No day folder yet: number 1.
    run->mRunSteps();
    EXPECT_EQ(run->shownTab, "ФТС ГТД");
    cExdGtdLists& g = run->part<cExdGtdLists>();
    EXPECT_FALSE(g.modeShown);
    EXPECT_EQ(g.LFTS_N_TRFILE_GTD, 1);
    EXPECT_EQ(g.SZFTS_TRFILE_GTD, "KESDT_1234_0_20200601_001");
    ui.on("", "Должно быть в пределах от 1 до 999", BtnOk, 1);
    // 1000 is out of range, so the box appears and the number stays 1.
    g.setNumber(*run, 1000);
    EXPECT_EQ(g.LFTS_N_TRFILE_GTD, 1);
    g.setNumber(*run, 123);
    // The last two digits of 123.
    EXPECT_EQ(exd->SZNSEND2.str(), "23");

    // Two archives: one known as a group file, one whose member was accepted before.
    const std::string member =
        std::string("DT") + std::string(26, 'x') + "1234_0001_" + "ESDT12345678";
    // 2 + 26 + 10 + 12 characters. 1234 and 0001 start at offsets 28 and 33, the ESDT number at
    // 38; the sent record below carries the same parts as RNKO 12340001 and OKUD DTESDT12345678.
    ASSERT_EQ(member.size(), 50u);
    ZN_EXDSent s;
    s.ID_List = run->form.ID;
    s.OKUD = "DTESDT12345678";
    s.RNKO = "12340001";
    s.DTMO = "20200601";
    s.lStatus = 2;
    s.ID_GF = 7;
    ASSERT_GT(exd->journal().mAdd_EXDSent_Rec(s), 0);
    // The currency-control software of kind 1 keeps its archives in day folders.
    const sfs::path kesdt = dir / "vk" / "2020" / "06" / "01";
    sfs::create_directories(kesdt);
    for (const char* n : {"KESDT_1234_0000_20200601_001.ARJ", "KESDT_1234_0000_20200601_002.ARJ"}) {
        test::writeFile(dir / "req" / member, "data");
        // The -e switch stores the member without its folder path, so the archive holds the bare
        // 50-character name.
        auto r = test::run(
            {"/usr/bin/arj", "a", "-e", (kesdt / n).string(), (dir / "req" / member).string()});
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    }
    // Only the first archive is registered, which is what puts its row in state 1.
    ASSERT_GT(exd->journal().mAdd_EXDGF_Short("KESDT_1234_0000_20200601_001.ARJ", date, 8), 0);
    exd->mPutIniValue("szNumFil", "0");
    g.SwitchGtdMode(*run, 2);
    EXPECT_EQ(g.O406_FZ, 0); // lTypePOVK 0: the mode stays the normal one
    // The setting is read at each switch, so the same call now takes effect.
    exd->moduleSettings.set(customs_keys::lTypePOVK, "1");
    exd->mPutIniValue("TBSVK_KESDT_SubPath", "");
    g.SwitchGtdMode(*run, 2);
    EXPECT_TRUE(g.arjShown);
    ASSERT_EQ(g.QGTD_ARJ.records(), 2u) << g.SZMASKGTD_ARJ;
    EXPECT_EQ(g.QGTD_ARJ[1].LSTATE, 1);
    EXPECT_EQ(g.QGTD_ARJ[1].SZSTATUS.str(), "В базе уже есть");
    g.CheckGtdArjMembers(*run, 2);
    // One archive is unpacked, though both on disk hold this member.
    EXPECT_EQ(g.LUNARJCOUNT, 1);
    ASSERT_EQ(g.QGTD_ARJ_LIST.records(), 1u);
    EXPECT_EQ(g.QGTD_ARJ_LIST[1].LSTATE, 1);
    // State 2 marks an archive with an accepted member inside; state 1 marked an archive that is
    // itself known.
    EXPECT_EQ(g.QGTD_ARJ[2].LSTATE, 2);
    EXPECT_EQ(g.QGTD_ARJ[2].SZSTATUS.str(), "В архиве есть уже приятые сообщения");
}

TEST_F(FormTabsTest, DealPassportErrorsAndAnEmptyExport) {
    auto run = open(13, {step(33, "*.xml"), step(34, "")}, 0);
    ui.on("", "Пусто: records(qFTS) = 0", BtnOk, 1);
    run->mRunSteps();
    EXPECT_EQ(run->shownTab, "ФТС - ПС");
    run->mRunSteps();
    // No passports were listed, so step 34 has nothing to export; its box is the only one over
    // both runs.
    EXPECT_EQ(ui.boxes().size(), 1u);
    cExdFtsPsList& l = run->part<cExdFtsPsList>();
    // The folder and the red row share LSTYLE01 1, so only LLEVEL tells them apart.
    tqFtsPs folder, blue, red;
    folder.LLEVEL = 1;
    folder.LSTYLE01 = 1;
    blue.LLEVEL = 2;
    blue.LSTYLE01 = 2;
    red.LLEVEL = 2;
    red.LSTYLE01 = 1;
    l.qFTS.add(folder);
    l.qFTS.add(blue);
    l.qFTS.add(red);
    // Row 2 has LSTYLE01 2, which does not count as an error, so it gets no mark; row 3, with 1,
    // does.
    l.ClearFtsPsError(2);
    EXPECT_EQ(l.qFTS[2].LSTYLE01, 2);
    EXPECT_EQ(l.qFTS[2].M.str(), "");
    l.ClearFtsPsError(3);
    EXPECT_EQ(l.qFTS[3].LSTYLE07, 3);
    EXPECT_EQ(l.qFTS[3].M.str(), "*");
    l.ClearAllFtsPsErrors();
    EXPECT_EQ(l.qFTS[1].LSTYLE01, 1); // a folder row is left alone
}

} // namespace
} // namespace tq
