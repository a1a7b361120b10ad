// The bank's receipts on customs declarations going out through the form run's steps 43 and 44
// with the Verba-OW stand-in: the marked receipts signed (verba-check reads them), packed into
// the receipt archive that travels in the transport file (both read by the arj tool), recorded
// with the archive's group file and moved; a transport name already taken sends, records and
// moves nothing.
#include "support/refused_journal.h"
#include "common/crc32.h"
#include "exchange/core/exd_journal.h"
#include "regulators/customs/customs_setting_keys.h"
#include "regulators/customs/declarations/gtd_make.h"
#include "regulators/customs/gtd_group_dummy.h"
#include "regulators/customs/gtd_lists.h"
#include "regulators/form_tabs_fixture.h"

namespace tq {
namespace {

namespace sfs = std::filesystem;

std::string receipt(int n) {
    return "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<KVIT_ESDT_BNK>\r\n <N_ESDT>" +
           std::to_string(n) +
           "</N_ESDT>\r\n <D_ESDT>01/06/2020</D_ESDT>\r\n <SND_ESDT_REGN_B>1234</SND_ESDT_REGN_B>"
           "\r\n <SND_ESDT_FIL_B>0000</SND_ESDT_FIL_B>\r\n <DATE_KVIT_ESDT_BNK>01/06/2020"
           "</DATE_KVIT_ESDT_BNK>\r\n <TIME_KVIT_ESDT_BNK>10:00:00</TIME_KVIT_ESDT_BNK>\r\n"
           " <OPER>0</OPER>\r\n</KVIT_ESDT_BNK>\r\n";
}

// A receipt's name: its key stands in characters 1 to 2 and 39 to 50.
std::string receiptName(int n) {
    std::string s = "FT_1234_0000_20200601_1_10702000_00000";
    s.resize(38, '_');
    return s + "00000000000" + std::to_string(n) + ".xml";
}

struct GtdMake : test::FormTabsTest {
    const int32_t date = dateFromYmd(2020, 6, 1);
    void SetUp() override {
        FormTabsTest::SetUp();
        const std::string bank = keys("0001ABCDEF");
        for (auto [k, v] : std::initializer_list<std::pair<const char*, std::string>>{
                 {"szVerbaPathFTS", bank},
                 {"szVerbaSignFTS", "0001ABCDEF01"},
                 {"szFTSPath", bank},
                 {"szFTSVDisk", "K:"}})
            exd->mPutIniValue(k, v);
        loadRunSettings(*exd);
        exd->moduleSettings.set(customs_keys::szFTS_406FZ_SavePath, win(dir / "gtd"));
        exd->moduleSettings.set(customs_keys::szCopyFTS_406FZ_toVK, win(dir / "vk"));
        exd->moduleSettings.set(customs_keys::lTypePOVK, "0");
        for (int n = 1; n <= 4; ++n)
            test::writeFile(dir / "req" / receiptName(n), receipt(n));
        sfs::create_directories(dir / "send");
    }
    // The run paused on its tab, with the fourth receipt unmarked.
    std::unique_ptr<cExdFormRun> prepared() {
        auto run =
            open(17, {step(43, "FT*.xml"), step(44, win(dir / "send"), "FTS.g~NSend2~")}, date);
        run->mRunSteps();
        cExdGtdLists& g = run->part<cExdGtdLists>();
        EXPECT_EQ(g.L33_OK_GTD, 4);
        g.QFTS_GTD[4].M = "";
        return run;
    }
    std::vector<std::string> arjList(const sfs::path& file) {
        test::RunResult r = test::run({"arj", "l", file.string()});
        EXPECT_EQ(r.exitCode, 0) << r.out;
        std::vector<std::string> names;
        for (int n = 1; n <= 4; ++n)
            if (r.out.find(receiptName(n)) != std::string::npos)
                names.push_back(receiptName(n));
        return names;
    }
};

TEST_F(GtdMake, MarkedReceiptsGoOutInTheBanksArchive) {
    if (!test::haveProgram("arj"))
        GTEST_SKIP() << "arj missing";
    auto run = prepared();
    run->mRunSteps();
    EXPECT_FALSE(run->failed()) << shown(run->trace);
    EXPECT_NE(traceText(run->trace).find(" Подпись проверена: 0001ABCDEF01"), std::string::npos)
        << shown(run->trace);
    const std::string archive = "KESDT_1234_0_20200601_001";
    const sfs::path sent = dir / "send" / "FTS.g01";
    ASSERT_TRUE(sfs::exists(sent)) << shown(run->trace);
    const sfs::path folder = dir / "gtd" / "2020" / "06" / "01" / archive;
    EXPECT_EQ(test::readFile(sent), test::readFile(folder / "FTS.g01"));
    test::RunResult l = test::run({"arj", "l", sent.string()});
    EXPECT_NE(l.out.find(archive + ".ARJ"), std::string::npos) << l.out;
    // The archive as built, before its signature, is the currency-control software's copy.
    const sfs::path vkCopy = dir / "vk" / "2020" / "06" / "01" / (archive + ".ARJ");
    EXPECT_EQ(arjList(vkCopy),
              (std::vector<std::string>{receiptName(1), receiptName(2), receiptName(3)}));
    EXPECT_EQ(test::run({"arj", "t", vkCopy.string()}).exitCode, 0);
    auto check = test::tqtool(
        {"verba-check", (dir / "base").string(), (folder / (archive + ".ARJ")).string()});
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(sfs::exists(dir / "req" / receiptName(n)));
        EXPECT_EQ(test::readFile(folder / receiptName(n)), receipt(n));
        auto c = test::tqtool({"verba-check", (dir / "base").string(),
                               (folder / (receiptName(n) + ".signed")).string()});
        EXPECT_EQ(c.exitCode, 0) << c.out << c.err;
        EXPECT_TRUE(sfs::exists(dir / "vk" / "2020" / "06" / "01" / receiptName(n)));
    }
    EXPECT_TRUE(sfs::exists(dir / "req" / receiptName(4)));

    std::string reserve;
    const int32_t gf = exd->journal().mGet_ID_GF_szGF_Type(archive + ".ARJ", 8, reserve);
    ASSERT_GT(gf, 0);
    const GGTD_DUMMY g = mGF_Dummy2Group(reserve);
    EXPECT_EQ(g.LDATEREPORT, date);
    EXPECT_EQ(g.LCOUNT, 3);
    EXPECT_EQ(g.LSIZEARJ, int32_t(sfs::file_size(vkCopy)));
    Queue<ZN_EXDSent> q;
    exd->journal().mFill_qSent_By_ID_GF(gf, q);
    ASSERT_EQ(q.records(), 3u);
    EXPECT_EQ(q[1].OKUD.str(), "FT000000000001");
    EXPECT_EQ(q[1].RNKO.str(), "12340000");
    EXPECT_EQ(q[1].DTMO.str(), "20200601");
    std::string text, fn;
    exd->journal().mGetKVTFileFromDB_Short(q[1].ID, 9, text, fn);
    EXPECT_EQ(fn, receiptName(1));
    // The receipt as listed and its control sum, not the signed block.
    EXPECT_EQ(text, receipt(1));
    EXPECT_EQ(uint32_t(q[1].lCtrlSum), Crc32NoFinalXor(receipt(1).data(), uint32_t(receipt(1).size())));
}

TEST_F(GtdMake, ATakenTransportNameSendsNothing) {
    test::writeFile(dir / "send" / "FTS.g01", "an earlier transport not yet sent");
    ui.on("", "В выходной папке уже существует файл", BtnOk, 1);
    auto run = prepared();
    run->mRunSteps();
    EXPECT_TRUE(run->failed());
    EXPECT_EQ(test::readFile(dir / "send" / "FTS.g01"), "an earlier transport not yet sent");
    for (int n = 1; n <= 4; ++n)
        EXPECT_TRUE(sfs::exists(dir / "req" / receiptName(n)));
    std::string reserve;
    EXPECT_EQ(exd->journal().mGet_ID_GF_szGF_Type("KESDT_1234_0_20200601_001.ARJ", 8, reserve), 0);
    Queue<ZN_EXDSent> q;
    exd->journal().mFill_qSent_ByList_inDateRange(run->form.ID, 0, INT32_MAX, q);
    EXPECT_TRUE(q.empty());
}

// The archive's group file and sent records are journaled before its transport file is
// placed: a journal that refuses them leaves nothing for the transport and the receipts where
// they were, and no group file stays behind.
TEST_F(GtdMake, AnArchiveTheJournalRefusesSendsNothing) {
    auto run = prepared();
    {
        test::RefusedJournal refused(exd->journal(), "px_EXDSent");
        ui.on("", "", BtnOk);
        run->mRunSteps();
    }
    EXPECT_TRUE(run->failed());
    EXPECT_TRUE(sfs::is_empty(dir / "send")) << shown(run->trace);
    for (int n = 1; n <= 4; ++n)
        EXPECT_TRUE(sfs::exists(dir / "req" / receiptName(n)));
    std::string reserve;
    EXPECT_EQ(exd->journal().mGet_ID_GF_szGF_Type("KESDT_1234_0_20200601_001.ARJ", 8, reserve), 0);
}

// A receipt archive the currency-control software built goes out signed as it is: its receipts
// are recorded (one sent before is tied to the archive instead), and the same archive is not
// taken twice.
TEST_F(GtdMake, AReadyArchiveIsSignedAndItsReceiptsRecorded) {
    if (!test::haveProgram("arj"))
        GTEST_SKIP() << "arj missing";
    exd->moduleSettings.set(customs_keys::lTypePOVK, "1");
    exd->mPutIniValue("TBSVK_KESDT_SubPath", "");
    const std::string name = "KESDT_1234_0000_20200601_001.ARJ";
    const sfs::path kesdt = dir / "vk" / "2020" / "06" / "01";
    sfs::create_directories(kesdt);
    for (int n = 1; n <= 2; ++n) {
        const sfs::path f = dir / "ready" / receiptName(n);
        test::verbaSigned(dir / "base", f, receipt(n), "0001ABCDEF01");
        ASSERT_EQ(test::run({"arj", "a", "-e", (kesdt / name).string(), f.string()}).exitCode, 0);
    }
    for (int n = 1; n <= 4; ++n)
        sfs::remove(dir / "req" / receiptName(n));
    auto run = open(17, {step(43, "FT*.xml"), step(44, win(dir / "send"), "FTS.g~NSend2~")}, date);
    const int32_t before = exd->journal().mAdd_EXDSent_Short(
        run->form.ID, 1, 0, "", "20200601100000", "20200601", "12340000", "FT000000000001");
    run->mRunSteps();
    cExdGtdLists& g = run->part<cExdGtdLists>();
    g.SwitchGtdMode(*run, 2);
    ASSERT_EQ(g.QGTD_ARJ.records(), 1u) << g.SZMASKGTD_ARJ;
    g.arjCurrent = 1;
    g.CheckGtdArjMembers(*run, 1);
    run->mRunSteps();
    EXPECT_FALSE(run->failed()) << shown(run->trace);
    const sfs::path sent = dir / "send" / "FTS.g01";
    ASSERT_TRUE(sfs::exists(sent)) << shown(run->trace);
    test::RunResult l = test::run({"arj", "l", sent.string()});
    EXPECT_NE(l.out.find(name), std::string::npos) << l.out;
    const sfs::path kept =
        dir / "gtd" / "2020" / "06" / "01" / "KESDT_1234_0000_20200601_001" / name;
    auto check = test::tqtool({"verba-check", (dir / "base").string(), kept.string()});
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;

    std::string reserve;
    const int32_t gf = exd->journal().mGet_ID_GF_szGF_Type(name, 8, reserve);
    ASSERT_GT(gf, 0);
    EXPECT_EQ(mGF_Dummy2Group(reserve).LCOUNT, 2);
    Queue<ZN_EXDSent> q;
    exd->journal().mFill_qSent_By_ID_GF(gf, q);
    ASSERT_EQ(q.records(), 2u);
    EXPECT_EQ(q[1].ID, before) << "the receipt sent before is tied, not recorded again";
    std::string text, fn;
    exd->journal().mGetKVTFileFromDB_Short(q[2].ID, 9, text, fn);
    EXPECT_EQ(text, receipt(2));
    EXPECT_EQ(fn, receiptName(2));

    // A ready archive with a receipt too large to record: the receipts before it are recorded,
    // and the box says in words why the rest is not.
    const std::string big = "KESDT_1234_0000_20200601_002.ARJ";
    {
        const sfs::path f1 = dir / "ready2" / receiptName(3), f2 = dir / "ready2" / receiptName(4);
        test::verbaSigned(dir / "base", f1, receipt(3), "0001ABCDEF01");
        std::string large = receipt(4);
        large.insert(large.rfind("</KVIT_ESDT_BNK>"), "<!--" + std::string(5000, 'x') + "-->");
        test::verbaSigned(dir / "base", f2, large, "0001ABCDEF01");
        for (const sfs::path& f : {f1, f2})
            ASSERT_EQ(test::run({"arj", "a", "-e", (kesdt / big).string(), f.string()}).exitCode,
                      0);
    }
    ui.on("Квитанции архива записаны не все",
          "Квитанция " + receiptName(4) +
              " больше 4048 байт: запись квитанций архива прервана.||Подробности: Буфер слишком "
              "мал|надо ",
          BtnOk, 1);
    EXPECT_EQ(mFTS_GTD_SendArchive(*run, win(kesdt / big), win(dir / "send"), "FTS.g02"), 0);
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    const int32_t gf2 = exd->journal().mGet_ID_GF_szGF_Type(big, 8, reserve);
    ASSERT_GT(gf2, 0);
    Queue<ZN_EXDSent> q2;
    exd->journal().mFill_qSent_By_ID_GF(gf2, q2);
    EXPECT_EQ(q2.records(), 1u);

    // The same archive again: its group file is there, nothing more goes.
    sfs::remove(sent);
    ui.on("", "гр файл уже есть :" + name, BtnOk, 1);
    EXPECT_EQ(mFTS_GTD_SendArchive(*run, win(kesdt / name), win(dir / "send"), "FTS.g01"), 0);
    EXPECT_FALSE(sfs::exists(sent));
}

} // namespace
} // namespace tq
