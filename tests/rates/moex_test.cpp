#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fixed_clock.h"
#include "platform/fs.h"
#include "rates/moex.h"
#include "rates/rates_peer.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace tq {
namespace {

using test::PortionTrade;

constexpr const char* kDay = "2026-03-02";

// The clock at hh:mm on the test's day, bound while the object lives.
class At {
public:
    At(int h, int m) : c_(epochFromLocal(dateFromYmd(2026, 3, 2), clockFromHms(h, m, 0))) {
        setClock(&c_);
    }
    ~At() { setClock(nullptr); }
    void set(int h, int m) { c_.set(epochFromLocal(dateFromYmd(2026, 3, 2), clockFromHms(h, m, 0))); }

private:
    FixedClock c_;
};

bool hasEvent(const cMOEX& m, std::string_view text) {
    return std::any_of(m.QEVENTS.begin(), m.QEVENTS.end(),
                       [&](const gMOEXEvent& e) { return e.SZSTR.view() == text; });
}

std::string events(const cMOEX& m) {
    std::string s;
    for (const gMOEXEvent& e : m.QEVENTS)
        s += cp1251ToUtf8(e.SZSTR.view()) + "\n";
    return s;
}

class Moex : public ::testing::Test {
protected:
    void open(const std::string& extra = {}) {
        m.SZINIFILE = peer.writeIni(extra);
        m.mInit();
        m.mOpen();
    }
    test::ScriptedUi ui;
    test::RatesPeer peer{{"/moved=http://127.0.0.1/usd/trades.csv"}};
    cMOEX m;
};

// Three trades of the last five minutes give their mean price to four places, in the rates
// file; the euro, with nothing to fetch, is written as 0.
TEST_F(Moex, ARunFetchesThePortionAndWritesTheMeanOfTheLastFiveMinutes) {
    ASSERT_GT(peer.port, 0);
    At at(12, 0);
    peer.serve("trades.csv", test::portionCsv(kDay, {{1001, "11:50:00", "69.0000"},
                                                    {1002, "11:56:10", "70.10"},
                                                    {1003, "11:58:00", "70.20"},
                                                    {1004, "11:59:59", "70.31"}}));
    open();
    m.mRun();
    EXPECT_EQ(test::readFile(peer.out), "USD:70.2033\r\nEUR:0\r\n") << events(m);
    EXPECT_EQ(m.CUR[0].lastTradeNo, 1004);
    ASSERT_EQ(m.CUR[0].trades.records(), 4u);
    EXPECT_EQ(m.CUR[0].trades[1].DTRADENO.v, 1001); // sorted by number
    EXPECT_TRUE(hasEvent(m, "Курсы выгружены " + peer.out)) << events(m);
    EXPECT_TRUE(hasEvent(m, "Данных нет " + m.mPortionPath(m.CUR[1], 0))) << events(m);
    EXPECT_TRUE(hasEvent(m, "Таймер восстановлен 3"));
    EXPECT_TRUE(m.TIMERON);
    EXPECT_EQ(m.COUNTDOWN, 3);
    // The rates log: the window, the three trades in it, the rate with count and sum.
    ASSERT_EQ(m.QRATESLOG.records(), 5u);
    EXPECT_EQ(m.QRATESLOG[1].SECID.str(), "11:55:00 - 12:00:00");
    EXPECT_EQ(m.QRATESLOG[5].PRICE.str(), "70.2033");
    EXPECT_EQ(m.QRATESLOG[5].QUANTITY.str(), "3");
    EXPECT_EQ(m.QRATESLOG[5].VALUE.str(), "210.61000000");

    // The portion stays on disk: a window opened again picks the day up where it stood.
    cMOEX again;
    again.SZINIFILE = peer.ini;
    again.mOpen();
    EXPECT_EQ(again.CUR[0].trades.records(), 4u);
    EXPECT_EQ(again.CUR[0].lastTradeNo, 1004);
    EXPECT_TRUE(hasEvent(again, "Обработка " + m.mPortionPath(m.CUR[0], 0)));
}

// A request that brings nothing does not move the trade number on: the next run asks for the
// same trade again, so a trade that comes late is not skipped.
TEST_F(Moex, EveryRequestAsksForTheTradeAfterTheHighestHeld) {
    At at(12, 0);
    peer.serve("trades.csv", test::portionCsv(kDay, {{500, "11:59:00", "70.00"}}));
    open();
    m.mRun();
    m.mRun();
    peer.serve("trades.csv.501", test::portionCsv(kDay, {{501, "11:59:30", "71.00"}}));
    m.mRun();
    std::vector<std::string> usd;
    for (const std::string& r : peer.requests())
        if (r.starts_with("/usd/"))
            usd.push_back(r);
    EXPECT_EQ(usd, (std::vector<std::string>{"/usd/trades.csv", "/usd/trades.csv?tradeno=501",
                                             "/usd/trades.csv?tradeno=501"}));
    EXPECT_EQ(m.CUR[0].lastTradeNo, 501);
    EXPECT_EQ(test::readFile(peer.out), "USD:70.5\r\nEUR:0\r\n");
}

// A full portion (ten trades or more) is followed by the next one in the same run.
TEST_F(Moex, AFullPortionIsFollowedByTheNext) {
    At at(12, 0);
    std::vector<PortionTrade> first;
    for (int i = 0; i < 10; ++i)
        first.push_back({100 + i, "11:58:00", "70.00"});
    peer.serve("trades.csv", test::portionCsv(kDay, first));
    peer.serve("trades.csv.110", test::portionCsv(kDay, {{110, "11:59:00", "81.00"}}));
    open();
    m.mRun();
    EXPECT_EQ(m.CUR[0].trades.records(), 11u);
    EXPECT_EQ(test::readFile(peer.out), "USD:71\r\nEUR:0\r\n");
    EXPECT_TRUE(std::filesystem::exists(fs::toPosix(m.mPortionPath(m.CUR[0], 110))));
}

// A portion that repeats trades of the one before counts them once, here and when the day's
// files are read again.
TEST_F(Moex, APortionRepeatingTradesOfTheOneBeforeCountsThemOnce) {
    At at(12, 0);
    std::vector<PortionTrade> first, second;
    for (int i = 0; i < 10; ++i)
        first.push_back({100 + i, "11:58:00", "70.00"});
    for (int i = 5; i < 10; ++i)
        second.push_back({100 + i, "11:58:00", "70.00"});
    second.push_back({110, "11:59:00", "81.00"});
    peer.serve("trades.csv", test::portionCsv(kDay, first));
    peer.serve("trades.csv.110", test::portionCsv(kDay, second));
    open();
    m.mRun();
    EXPECT_EQ(m.CUR[0].trades.records(), 11u);
    EXPECT_EQ(m.REFUSED, 5);
    EXPECT_EQ(test::readFile(peer.out), "USD:71\r\nEUR:0\r\n") << events(m);
    EXPECT_TRUE(hasEvent(m, "---  Сделка 105 отклонена: сделка с этим номером уже получена"))
        << events(m);
    EXPECT_TRUE(hasEvent(m, "---  Отклонено сделок: 5 " + m.mPortionPath(m.CUR[0], 110)));

    cMOEX again;
    again.SZINIFILE = peer.ini;
    again.mOpen();
    EXPECT_EQ(again.CUR[0].trades.records(), 11u);
    EXPECT_EQ(again.REFUSED, 5);
    EXPECT_EQ(again.CUR[0].lastTradeNo, 110);
}

// A service that always answers new trades is asked a bounded number of times and for a
// bounded time; the run says so and the next one goes on after the highest trade held.
TEST(MoexLimits, AServiceThatNeverRunsDryIsAskedBoundedly) {
    At at(12, 0);
    test::RatesPeer peer({}, {std::string("trades.csv=") + kDay});
    std::vector<PortionTrade> first;
    for (int i = 0; i < 10; ++i)
        first.push_back({100 + i, "11:58:00", "70.00"});
    peer.serve("trades.csv", test::portionCsv(kDay, first));
    auto usdRequests = [&] {
        std::size_t n = 0;
        for (const std::string& r : peer.requests())
            n += r.starts_with("/usd/");
        return n;
    };
    struct Case {
        const char* name;
        int32_t portions, seconds;
        const char* event;
    } cases[] = {
        {"by count", 5, 600, "---  Загрузка USD прервана: получено порций 5"},
        {"by time", 1000000, 1, "---  Загрузка USD прервана: прошло секунд 1"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::filesystem::path root(peer.root);
        std::filesystem::remove_all(root);
        const std::size_t before = usdRequests();
        cMOEX m;
        m.SZINIFILE = peer.writeIni();
        m.mOpen();
        m.MAXPORTIONS = k.portions;
        m.MAXSECONDS = k.seconds;
        m.mRun();
        EXPECT_TRUE(hasEvent(m, k.event)) << events(m);
        EXPECT_TRUE(m.CUTSHORT);
        EXPECT_FALSE(m.ERRORSTOP);
        const std::size_t asked = usdRequests() - before;
        if (k.portions == 5)
            EXPECT_EQ(asked, 5u);
        else
            EXPECT_LT(asked, static_cast<std::size_t>(k.portions));
        EXPECT_EQ(m.CUR[0].trades.records(), asked * 10) << events(m);
        EXPECT_EQ(m.CUR[0].lastTradeNo, static_cast<int64_t>(100 + asked * 10 - 1));
        EXPECT_EQ(test::readFile(peer.out), "USD:70\r\nEUR:0\r\n");
    }
}

// Outside its period a currency is not fetched; the rate comes from the trades held, the five
// minutes before the last of them, and an unchanged rate leaves the file alone.
TEST_F(Moex, OutsideThePeriodTheRatesComeFromTheTradesHeld) {
    At at(18, 1);
    peer.serve("trades.csv", test::portionCsv(kDay, {{7, "17:00:00", "60.00"},
                                                    {8, "17:59:00", "70.00"},
                                                    {9, "18:00:00", "72.00"}}));
    open();
    m.mRun();
    ASSERT_EQ(test::readFile(peer.out), "USD:71\r\nEUR:0\r\n") << events(m);
    std::filesystem::remove(peer.out);
    const std::size_t asked = peer.requests().size();
    at.set(18, 10);
    m.mRun();
    EXPECT_EQ(peer.requests().size(), asked);
    EXPECT_TRUE(hasEvent(m, "USD вне границ 18:10 09:55 - 18:05")) << events(m);
    EXPECT_TRUE(hasEvent(m, "EUR вне границ 18:10 09:55 - 15:05"));
    EXPECT_FALSE(std::filesystem::exists(peer.out));
    EXPECT_EQ(m.CUR[0].rate, 710000);
    EXPECT_EQ(m.QRATESLOG[m.QRATESLOG.records() - 3].SECID.str(), "17:55:00 - 18:00:00");
}

// A certificate of a CA the settings do not trust, and a redirection to plain http, stop the
// download: nothing is saved and no trade is taken.
TEST_F(Moex, AnUntrustedPeerOrARedirectToHttpFetchesNothing) {
    At at(12, 0);
    peer.serve("trades.csv", test::portionCsv(kDay, {{1, "11:59:00", "70.00"}}));
    const std::string other = peer.otherCa();
    struct Case {
        const char* name;
        std::function<void(cMOEX&)> set;
        const char* error;
    } cases[] = {
        {"unknown CA", [&](cMOEX& x) { x.SZCAFILE = other; }, "SSL peer certificate"},
        {"redirect to http", [&](cMOEX& x) { x.CUR[0].url = peer.url("/moved"); },
         "Unsupported protocol"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cMOEX one;
        one.SZINIFILE = peer.writeIni();
        one.mOpen();
        c.set(one);
        one.mRun();
        EXPECT_TRUE(one.CUR[0].trades.empty()) << events(one);
        EXPECT_FALSE(std::filesystem::exists(fs::toPosix(one.mPortionPath(one.CUR[0], 0))));
        EXPECT_NE(events(one).find(c.error), std::string::npos) << events(one);
        EXPECT_TRUE(hasEvent(one, "Данных нет " + one.mPortionPath(one.CUR[0], 0)))
            << events(one);
    }
}

// A settings file that cannot be written fails the save and keeps what the operator typed.
TEST_F(Moex, ASaveThatCannotWriteFailsAndKeepsWhatWasTyped) {
    open("Login=user\r\n");
    m.SZINIFILE = peer.dir.str() + "/no/such/folder/zn_moex.ini";
    m.SET.LOGIN = "typed";
    ui.on("Настройки курсов не сохранены", "zn_moex.ini|Код ошибки 3", tq::BtnOk, 1);
    EXPECT_FALSE(m.mSaveSettings());
    EXPECT_EQ(m.SET.LOGIN.str(), "typed");
    m.SZINIFILE = peer.ini;
    EXPECT_TRUE(m.mSaveSettings());
    EXPECT_NE(test::readFile(peer.ini).find("Login=typed"), std::string::npos);
}

// The password moves from the settings file to the secrets file, readable by its owner only.
TEST_F(Moex, APlainPasswordMovesToTheSecretsFile) {
    open("Login=user\r\nPass=s3cret\r\n");
    EXPECT_EQ(m.SET.PASS.str(), "s3cret");
    EXPECT_EQ(test::readFile(peer.ini).find("s3cret"), std::string::npos);
    const std::string secrets = peer.dir.str() + "/TQ_EXD.secrets";
    EXPECT_NE(test::readFile(secrets).find("s3cret"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(secrets.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    m.SET.PASS = "other";
    EXPECT_TRUE(m.mSaveSettings());
    EXPECT_EQ(test::readFile(peer.ini).find("other"), std::string::npos);
    EXPECT_EQ(m.SET.PASS.str(), "other");
}

// The rates log goes to a workbook that xlrd reads back.
TEST_F(Moex, TheRatesLogWorkbookReadsInXlrd) {
    test::StartFolder start(peer.dir.str());
    At at(12, 0);
    peer.serve("trades.csv", test::portionCsv(kDay, {{1, "11:59:00", "70.10"}, {2, "11:59:30", "70.20"}}));
    open();
    m.mRun();
    std::string file;
    ASSERT_EQ(m.mExportLog(2, &file), 0);
    file = fs::toPosix(file);
    EXPECT_EQ(file, peer.dir.str() + "/work/temp/MOEX_RatesLog.xls");
    std::string out = test::python(
        "import sys, xlrd\n"
        "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
        "print(s.name)\n"
        "for r in range(s.nrows): print('|'.join(str(v) for v in s.row_values(r)))\n",
        {file});
    EXPECT_NE(out.find("11:55:00 - 12:00:00"), std::string::npos) << out;
    EXPECT_NE(out.find("70.15"), std::string::npos) << out;
    EXPECT_NE(out.find("140.3"), std::string::npos) << out;
}

// A line of the day that is no trade (its price no positive decimal, its time no time of day,
// its number no number, a field beyond its width) or a trade already held is refused with an
// event line and left out of the rate: beside the three good trades the rate stays 70.2033.
TEST(MoexPortion, LinesThatAreNoTradesAreRefusedAndLeftOutOfTheRate) {
    test::TempDir dir;
    At at(12, 0);
    const std::vector<PortionTrade> good = {
        {1002, "11:56:10", "70.10"}, {1003, "11:58:00", "70.20"}, {1004, "11:59:59", "70.31"}};
    struct Case {
        const char* name;
        PortionTrade bad;
    } cases[] = {
        {"letter O in the price", {1005, "11:59:30", "7O.20"}},
        {"empty price", {1005, "11:59:30", ""}},
        {"negative price", {1005, "11:59:30", "-0.05"}},
        {"zero price", {1005, "11:59:30", "0.0000"}},
        {"signed price", {1005, "11:59:30", "+70.20"}},
        {"exponent", {1005, "11:59:30", "7e1"}},
        {"two points", {1005, "11:59:30", "70.2.0"}},
        {"comma", {1005, "11:59:30", "70,20"}},
        {"more places than the rate keeps", {1005, "11:59:30", "70.200000001"}},
        {"price wider than its field", {1005, "11:59:30", "0000000000000000000000000000070.20"}},
        {"impossible time", {1005, "99:99:99", "70.20"}},
        {"hour 24", {1005, "24:00:00", "70.20"}},
        {"time without seconds", {1005, "11:59", "70.20"}},
        {"empty time", {1005, "", "70.20"}},
        {"number with letters", {0, "11:59:30", "70.20"}},
        {"the same trade twice", {1004, "11:59:59", "70.31"}},
        {"the same number, another price", {1003, "11:59:30", "10.00"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        cMOEX m;
        m.mInit();
        m.WORKDAY = today();
        m.SET.FILEOUT = (dir / "CurRates.txt").string();
        std::filesystem::remove(dir / "CurRates.txt");
        std::vector<PortionTrade> lines = good;
        // A duplicate stands before the trade it repeats: the later line is the one taken.
        lines.insert(k.bad.no == 1003 ? lines.begin() : lines.end(), k.bad);
        std::string csv = test::portionCsv(kDay, lines);
        if (k.bad.no == 0)
            csv.replace(csv.find("\n0;") + 1, 1, "1O05");
        test::writeFile(dir / "p.csv", csv);
        EXPECT_EQ(m.mReadPortion(m.CUR[0], (dir / "p.csv").string()), 3) << events(m);
        EXPECT_EQ(m.CUR[0].trades.records(), 3u);
        EXPECT_EQ(m.CUR[0].lastTradeNo, 1004);
        EXPECT_EQ(m.REFUSED, 1);
        EXPECT_TRUE(hasEvent(m, "---  Отклонено сделок: 1 " + (dir / "p.csv").string()))
            << events(m);
        m.mComputeRates();
        EXPECT_EQ(test::readFile(dir / "CurRates.txt"), "USD:70.2033\r\nEUR:0\r\n") << events(m);
    }
    // The good lines alone are the control: nothing refused.
    cMOEX m;
    m.mInit();
    m.WORKDAY = today();
    test::writeFile(dir / "p.csv", test::portionCsv(kDay, good));
    EXPECT_EQ(m.mReadPortion(m.CUR[0], (dir / "p.csv").string()), 3);
    EXPECT_EQ(m.REFUSED, 0);
    EXPECT_EQ(events(m).find("---"), std::string::npos) << events(m);
}

// A portion counts the trades of its own instrument only: a euro trade inside the dollar's
// portion is refused and leaves the dollar's rate alone (70.2033, not a mean with 80.00).
TEST(MoexPortion, ATradeOfAnotherInstrumentIsNotCounted) {
    test::TempDir dir;
    At at(12, 0);
    const std::vector<PortionTrade> good = {
        {1002, "11:56:10", "70.10"}, {1003, "11:58:00", "70.20"}, {1004, "11:59:59", "70.31"}};
    std::string csv = test::portionCsv(kDay, good);
    std::string eur = test::portionCsv(kDay, {{1005, "11:59:30", "80.00"}});
    eur = eur.substr(eur.rfind("\n", eur.size() - 2) + 1);
    eur.replace(eur.find("USD000000TOD"), 12, "EUR_RUB__TOD");
    test::writeFile(dir / "p.csv", csv + eur);
    cMOEX m;
    m.mInit();
    m.WORKDAY = today();
    m.SET.FILEOUT = (dir / "CurRates.txt").string();
    EXPECT_EQ(m.mReadPortion(m.CUR[0], (dir / "p.csv").string()), 3) << events(m);
    EXPECT_EQ(m.CUR[0].trades.records(), 3u);
    EXPECT_EQ(m.REFUSED, 1);
    EXPECT_TRUE(hasEvent(m, "---  Сделка 1005 отклонена: инструмент \"EUR_RUB__TOD\" не USD000000TOD"))
        << events(m);
    m.mComputeRates();
    EXPECT_EQ(test::readFile(dir / "CurRates.txt"), "USD:70.2033\r\nEUR:0\r\n") << events(m);
}

// A portion of 64 MB of empty lines holds no trade and takes no room for one per line.
TEST(MoexPortion, APortionOfEmptyLinesTakesNoRoom) {
    test::TempDir dir;
    At at(12, 0);
    test::writeFile(dir / "p.csv", std::string(64u << 20, '\n') +
                                       test::portionCsv(kDay, {{1002, "11:56:10", "70.10"}}));
    cMOEX m;
    m.mInit();
    m.WORKDAY = today();
    EXPECT_EQ(m.mReadPortion(m.CUR[0], (dir / "p.csv").string()), 1) << events(m);
    EXPECT_EQ(m.CUR[0].trades.records(), 1u);
    EXPECT_LT(m.CUR[0].trades.items().capacity(), 1000u);
}

// Prices that together pass the largest number leave the rate as it was and say so.
TEST(MoexPortion, ASumOfPricesBeyondTheNumberLeavesTheRate) {
    test::TempDir dir;
    At at(12, 0);
    cMOEX m;
    m.mInit();
    m.WORKDAY = today();
    m.SET.FILEOUT = (dir / "CurRates.txt").string();
    test::writeFile(dir / "p.csv", test::portionCsv(kDay, {{1, "11:59:00", "90000000000"},
                                                           {2, "11:59:10", "90000000000"}}));
    EXPECT_EQ(m.mReadPortion(m.CUR[0], (dir / "p.csv").string()), 2);
    m.mComputeRates();
    EXPECT_EQ(m.CUR[0].rate, 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "CurRates.txt"));
    EXPECT_TRUE(hasEvent(m, "---  Курс USD не рассчитан: сумма цен не помещается в число"))
        << events(m);
}

// A rates file that cannot be replaced (a folder stands under its name) keeps what is there,
// and the event line ends with the system's text for the failure, not a bare code.
TEST(MoexRatesFile, AFailedReplaceSaysWhyInWords) {
    test::TempDir dir;
    cMOEX m;
    m.SET.FILEOUT = dir.str() + "/CurRates.txt";
    ASSERT_TRUE(std::filesystem::create_directory(m.SET.FILEOUT.str()));
    m.CUR[0].written = 702033;
    m.mWriteRatesFile();
    ASSERT_FALSE(m.QEVENTS.empty());
    const std::string line = m.QEVENTS[m.QEVENTS.records()].SZSTR.str();
    const std::string head = "---  Курсы НЕ выгружены " + m.SET.FILEOUT.str() + " ";
    ASSERT_EQ(line.substr(0, head.size()), head) << events(m);
    EXPECT_EQ(line.find("(ошибка"), std::string::npos) << events(m);
    const std::string why = line.substr(head.size());
    EXPECT_NE(why.find_first_not_of("0123456789 "), std::string::npos) << events(m);
    EXPECT_EQ(why.find("ERROR CODE"), std::string::npos) << events(m);
}

TEST(MoexRateText, PlainNotationAtMostFourDecimals) {
    struct {
        int64_t v;
        const char* text;
    } cases[] = {{702033, "70.2033"}, {701000, "70.1"}, {700000, "70"}, {0, "0"}, {5, "0.0005"}};
    for (const auto& c : cases)
        EXPECT_EQ(cMOEX::mRateText(c.v), c.text);
}

} // namespace
} // namespace tq

namespace tq {
namespace {

// The test-support tool runs one run on a given moment and says how it ended.
TEST(MoexTool, RatesRunWritesTheRatesOfItsMoment) {
    test::RatesPeer peer;
    peer.serve("trades.csv", test::portionCsv(kDay, {{1, "11:59:00", "70.10"}, {2, "11:59:30", "70.20"}}));
    const std::string ini = peer.writeIni();
    test::RunResult r = test::tqtool({"rates-run", "--ini", ini, "--now", "2026-03-02T12:00"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(test::readFile(peer.out), "USD:70.15\r\nEUR:0\r\n") << r.out;
    EXPECT_NE(test::tqtool({"rates-run", "--ini", ini, "--now", "2026-02-30T12:00"}).exitCode, 0);
    // A portion with a line refused: the rate of the good trades, an error line, exit 1.
    test::RatesPeer bad;
    bad.serve("trades.csv", test::portionCsv(kDay, {{1, "11:59:00", "70.10"},
                                                    {2, "11:59:10", "-0.05"},
                                                    {3, "11:59:30", "70.20"}}));
    test::RunResult refused =
        test::tqtool({"rates-run", "--ini", bad.writeIni(), "--now", "2026-03-02T12:00"});
    EXPECT_EQ(refused.exitCode, 1) << refused.out;
    EXPECT_EQ(test::readFile(bad.out), "USD:70.15\r\nEUR:0\r\n") << refused.out;
    EXPECT_NE(refused.out.find("---  Сделка 2 отклонена: цена \"-0.05\" не положительное число"),
              std::string::npos)
        << refused.out;
    EXPECT_NE(test::tqtool({"rates-run", "--ini", peer.dir.str() + "/none.ini"}).exitCode, 0);
}

} // namespace
} // namespace tq
