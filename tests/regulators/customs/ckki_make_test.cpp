// The CKKI requests sent by the form run's step 40 with the Verba-OW stand-in: each request
// alone in its transport file, readable by the arj tool, decrypted and checked with the
// recipient's keys; a request whose transport name is taken in the sending folder is neither
// sent, moved nor journaled, and the others go on.
#include "exchange/core/exd_journal.h"
#include "exchange/engine/crypto/exd_verba_crypto.h"
#include "regulators/customs/ckki_list.h"
#include "regulators/form_tabs_fixture.h"
#include "support/refused_journal.h"

namespace tq {
namespace {

namespace sfs = std::filesystem;
using test::FormTabsTest;

TEST_F(FormTabsTest, CkkiRequestsGoOutEachInItsOwnTransportFile) {
    const int32_t date = dateFromYmd(2019, 3, 5);
    exd->SZCKKI_SAVEPATH = win(dir / "ckki"); // no closing separator: one is added
    const std::string a = "<Req><CreateDate>01.03.2019</CreateDate><Name>Иванов</Name></Req>";
    test::writeFile(dir / "req" / "R04a.xml", a);
    test::writeFile(dir / "req" / "R04b.xml", "<Req><Name>Петров</Name></Req>");
    test::writeFile(dir / "send" / "CKKI.002", "an earlier request not yet sent");
    ui.on("Запрос ЦККИ не отправлен", "Транспортный Файл не записан в выходную папку", BtnOk, 1);
    auto run = open(14, {step(39, "R*.xml"), step(40, win(dir / "send"))}, date);
    ASSERT_EQ(run->mRunSteps(), cExdFormRun::State::Paused);
    ASSERT_EQ(run->part<cExdCkkiList>().QFILES39.records(), 2u);
    run->mRunSteps();
    EXPECT_FALSE(run->failed()) << shown(run->trace);
    const std::string trace = shown(run->trace);

    // The first request: one member, encrypted for the recipient over the bank's signature.
    const sfs::path sent = dir / "send" / "CKKI.001";
    const sfs::path kept = dir / "ckki/2019/03/05/CKKI.001/CKKI.001";
    ASSERT_TRUE(sfs::exists(sent)) << trace;
    EXPECT_EQ(test::readFile(sent), test::readFile(kept));
    auto t = test::run({"arj", "t", sent.string()});
    EXPECT_EQ(t.exitCode, 0) << t.out;
    const sfs::path x = dir / "x";
    sfs::create_directories(x);
    ASSERT_EQ(test::run({"arj", "e", "-y", sent.string(), x.string() + "/", "R04a.xml"}).exitCode,
              0);
    const sfs::path member = x / "R04a.xml";
    EXPECT_NE(test::readFile(member), a) << "the request travels encrypted";
    auto d =
        test::tqtool({"verba-decrypt", (dir / "base").string(), "0002ABCDEF01", member.string()});
    ASSERT_EQ(d.exitCode, 0) << d.out << d.err;
    EXPECT_TRUE(test::readFile(member).starts_with(a));
    auto c = test::tqtool({"verba-check", (dir / "base").string(), member.string()});
    EXPECT_EQ(c.exitCode, 0) << c.out << c.err;

    EXPECT_FALSE(sfs::exists(dir / "req" / "R04a.xml"));
    EXPECT_EQ(test::readFile(dir / "ckki/2019/03/05/CKKI.001/R04a.xml"), a);

    // The second: its transport name is taken; nothing of it goes.
    EXPECT_EQ(test::readFile(dir / "send" / "CKKI.002"), "an earlier request not yet sent");
    EXPECT_FALSE(sfs::exists(dir / "ckki/2019/03/05/CKKI.002/CKKI.002"));
    EXPECT_TRUE(sfs::exists(dir / "req" / "R04b.xml"));
    Queue<ZN_EXDSent> all;
    exd->journal().mFill_qSent_ByList_inDateRange(run->form.ID, 0, INT32_MAX, all);
    std::vector<std::string> okuds;
    for (const ZN_EXDSent& s : all)
        okuds.push_back(s.OKUD.str());
    EXPECT_EQ(okuds, std::vector<std::string>{"R04a"});
    EXPECT_EQ(all[1].ID_GF, 0);
}

// The sent record is journaled before the transport file is placed: a journal that refuses it
// leaves no "CKKI.NNN" for the transport and the request where it was.
TEST_F(FormTabsTest, ACkkiRequestTheJournalRefusesIsNotSent) {
    const int32_t date = dateFromYmd(2019, 3, 5);
    exd->SZCKKI_SAVEPATH = win(dir / "ckki");
    test::writeFile(dir / "req" / "R04a.xml", "<Req><Name>Иванов</Name></Req>");
    auto run = open(14, {step(39, "R*.xml"), step(40, win(dir / "send"))}, date);
    ASSERT_EQ(run->mRunSteps(), cExdFormRun::State::Paused);
    {
        test::RefusedJournal refused(exd->journal(), "px_EXDSent");
        ui.on("Ошибка открытия журнала", "", BtnOk);
        ui.on("Запрос ЦККИ не отправлен", "", BtnOk);
        run->mRunSteps();
    }
    EXPECT_TRUE(!sfs::exists(dir / "send") || sfs::is_empty(dir / "send")) << shown(run->trace);
    EXPECT_TRUE(sfs::exists(dir / "req" / "R04a.xml"));
    EXPECT_FALSE(sfs::exists(dir / "ckki/2019/03/05/CKKI.001/CKKI.001"));
    bool told = false;
    for (const test::Box& b : ui.boxes())
        told = told || b.text.find("Запись об отправке не добавлена в журнал") != std::string::npos;
    EXPECT_TRUE(told) << ui.transcript();
}

// A request the provider does not sign is shown with the provider's error and the method, and
// does not go out.
TEST_F(FormTabsTest, ARequestNotSignedShowsTheProvidersError) {
    struct Failing : cExdVerbaCrypto {
        int mSignMemEx(std::string&, std::string_view) override { return 17; }
    };
    delete exd->PCCRYPTO;
    exd->PCCRYPTO = new Failing;
    exd->PCCRYPTO->PCEXD = exd.get();
    (void)exd->PCCRYPTO->mInit();
    const int32_t date = dateFromYmd(2019, 3, 5);
    exd->SZCKKI_SAVEPATH = win(dir / "ckki");
    test::writeFile(dir / "req" / "R04a.xml", "<Req><Name>Иванов</Name></Req>");
    ui.on("Ошибка подписи файла", "Файл R04a.xml не подписан ключом ", BtnOk, 1);
    ui.on("Ошибка подписи файла", "|ErrorCode = 17|", BtnOk);
    ui.on("Ошибка подписи файла", "|mCKKI.SignMemEx", BtnOk);
    ui.allowAll();
    auto run = open(14, {step(39, "R*.xml"), step(40, win(dir / "send"))}, date);
    ASSERT_EQ(run->mRunSteps(), cExdFormRun::State::Paused);
    run->mRunSteps();
    bool shown = false;
    for (const test::Box& b : ui.boxes())
        shown = shown || (b.caption == "Ошибка подписи файла" &&
                          b.text.find("|ErrorCode = 17|") != std::string::npos &&
                          b.text.ends_with("|mCKKI.SignMemEx"));
    EXPECT_TRUE(shown) << ui.transcript();
    EXPECT_FALSE(sfs::exists(dir / "send" / "CKKI.001"));
    EXPECT_TRUE(sfs::exists(dir / "req" / "R04a.xml"));
}

} // namespace
} // namespace tq
