#include "exchange/core/exd_crypto.h"
#include "exchange/core/exd_main_locals.h"
#include "exchange/core/exd_module.h"
#include "journal_fixture.h"
#include "platform/clock.h"
#include "platform/fixed_clock.h"
#include "platform/ini.h"

#include <atomic>
#include <filesystem>
#include <thread>

using namespace tq;
using tq::test::JournalFixture;

namespace {

using Exd = JournalFixture;

TEST_F(Exd, InitRunsOnceAndFillsTheCodeLists) {
    cEXD e;
    e.PICACC = "@s20";
    std::vector<std::thread> t;
    for (int i = 0; i < 4; ++i)
        t.emplace_back([&] { e.mInit(); });
    for (auto& x : t)
        x.join();
    EXPECT_EQ(e.INITED, 1);
    EXPECT_STREQ(e.INIFILE.c_str(), "TQ_EXD.ini");
    EXPECT_STREQ(e.PICACC.c_str(), "@s20");
    std::vector<int32_t> gf;
    for (const tqCode& c : *e.PQTYPEGF)
        gf.push_back(c.ID);
    EXPECT_EQ(gf, (std::vector<int32_t>{0, 1, 2, 3, 6, 8}));
    ASSERT_EQ(e.PQTYPEPERIOD->records(), 11u);
    EXPECT_EQ((*e.PQTYPEPERIOD)[11].ID, 10);
    EXPECT_EQ((*e.PQTYPEPERIOD)[11].LFLAG, 6);
    EXPECT_STREQ(e.SZLOGPATH.c_str(), "log");
    auto* before = e.PQTYPE_GROUP;
    e.mInit();
    EXPECT_EQ(e.PQTYPE_GROUP, before);
}

// A settings handler of the kind the settings subsystem registers.
struct FakeSettings : ExdSettingsHandler {
    int loaded = 0;
    int mLoadSettings() override {
        PCEXD->SZBANKBIC = "044525225";
        return ++loaded, 0;
    }
    int mFillFormTypes() override {
        tqFormType t;
        t.ID = 13;
        t.SZDESC = "ПС";
        PCEXD->PQTYPE->add(t);
        return 0;
    }
};

struct FakeHandler : ExdObject {
    cEXD* ownerAtInit = reinterpret_cast<cEXD*>(1);
    int mInit() override {
        ownerAtInit = PCEXD;
        return ExdObject::mInit();
    }
};

TEST_F(Exd, HandlersAndBindingsComeFromWhatTheProgramRegistered) {
    cEXD bare;
    bare.mInit();
    // Nothing registered: no module handlers, no services, the settings handler is a plain
    // object with its back reference, and every service of a missing subsystem says so.
    EXPECT_EQ(bare.modules().handler<ExdObject>(), nullptr);
    EXPECT_EQ(bare.modules().formTypeHandler(15), nullptr);
    for (ExdObject* h : {static_cast<ExdObject*>(bare.PCEXD_DEF)}) {
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->PCEXD, &bare);
        EXPECT_EQ(h->FINIT, 1);
    }
    EXPECT_EQ(bare.service<FakeHandler>(), nullptr);
    EXPECT_NE(bare.PCXML, nullptr);
    EXPECT_NE(bare.PCQUE, nullptr);
    EXPECT_EQ(bare.mLoadSettings(), EXD_NOT_AVAILABLE);
    std::string data = "x", signer;
    EXPECT_EQ(bare.PCCRYPTO->mSignMemEx(data, "1"), EXD_NOT_AVAILABLE);
    EXPECT_NE(bare.PCCRYPTO->mVerifyMem(data, signer), 0);
    EXPECT_EQ(data, "x");

    cEXD e;
    FakeSettings* settings = nullptr;
    e.registerSettingsHandler([&] {
        auto p = std::make_unique<FakeSettings>();
        settings = p.get();
        return p;
    });
    e.registerModule(ExdModule{.name = "440p",
                               .makeHandler = [] { return std::make_unique<FakeHandler>(); },
                               .formTypes = {{.type = 15}}});
    e.registerService<FakeHandler>([] { return std::make_unique<FakeHandler>(); });
    // Nothing is made before the object's initialisation.
    EXPECT_EQ(e.modules().handler<FakeHandler>(), nullptr);
    EXPECT_EQ(e.service<FakeHandler>(), nullptr);
    EXPECT_EQ(e.mLoadSettings(), 0); // initialises first
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->loaded, 1);
    EXPECT_EQ(e.SZBANKBIC, "044525225");
    ASSERT_EQ(e.PQTYPE->records(), 1u);
    // A handler gets its owner after its own initialisation, a service before it.
    auto* h = e.modules().handler<FakeHandler>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(e.modules().formTypeHandler(15), h);
    EXPECT_EQ(h->ownerAtInit, nullptr);
    EXPECT_EQ(h->PCEXD, &e);
    auto* arj = e.service<FakeHandler>();
    ASSERT_NE(arj, nullptr);
    EXPECT_NE(static_cast<ExdObject*>(arj), static_cast<ExdObject*>(h));
    EXPECT_EQ(arj->ownerAtInit, &e);
}

TEST_F(Exd, SettingsAreReadWithDefaultsAndWrittenToSectionEXD) {
    char out[4];
    exd->mGetIniValue("l440_MaxFileInARJ", "50", "440П максимальное число", out, sizeof out);
    EXPECT_STREQ(out, "50");
    EXPECT_FALSE(std::filesystem::exists(dir / "TQ_EXD.ini"));
    exd->mPutIniValue("szName", "Банк России");
    EXPECT_EQ(ini::getString(exd->INIFILE.view(), "EXD", "szName"), "Банк России");
    exd->mGetIniValue("szName", "", "", out, sizeof out);
    EXPECT_STREQ(out, "Бан"); // cut to the caller's size less one
}

// The bank's own keys are those the object loaded and those the settings file holds now: a
// file rewritten behind the object's back is read again.
TEST_F(Exd, OwnKeysAreTheLoadedAndTheSavedOnes) {
    exd->SZVERBACODE = "0001ABCDEF";
    EXPECT_TRUE(exdBankOwnKey(*exd, "0001ABCDEF01 Банк"));
    EXPECT_FALSE(exdBankOwnKey(*exd, "0002ABCDEF01"));
    EXPECT_FALSE(exdBankOwnKey(*exd, "0001ABC")); // shorter than a subscriber number
    ASSERT_EQ(exd->mPutIniValue("szFTSCodeBy", "0002ABCDEF"), 0);
    EXPECT_TRUE(exdBankOwnKey(*exd, "0002ABCDEF01"));
    ASSERT_TRUE(ini::putString(exd->INIFILE.view(), "EXD", "szFTSCodeBy", "0003ABCDEF").ok());
    EXPECT_FALSE(exdBankOwnKey(*exd, "0002ABCDEF01"));
    EXPECT_TRUE(exdBankOwnKey(*exd, "0003ABCDEF01"));
    EXPECT_TRUE(exdBankOwnKey(*exd, "0001ABCDEF01"));
}

// Another thread (the mail agent) logs while this one reads the log through its copy: every
// line read is whole, the lines come in the order written and none is lost; the copy from a
// count on holds just the lines after it. Under the sanitizers a read of the list without
// the log's lock fails here.
TEST_F(Exd, LogIsReadWhileAnotherThreadWritesIt) {
    constexpr int kLines = 3000;
    exd->mWriteLog("начало", 1);
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < kLines; ++i)
            exd->mWriteLog("строка " + std::to_string(i), 1 + i % 2);
        done = true;
    });
    ExdMainLocals window(*exd);
    std::size_t seen = 1;
    std::size_t bad = 0;
    for (bool last = false; !last;) {
        last = done.load();
        std::vector<tqLog> lines = exd->logLines(seen);
        for (const tqLog& l : lines) {
            const int i = static_cast<int>(seen - 1);
            bad += l.SZSTR.view() != "строка " + std::to_string(i) || l.LSTYLE3 != 1 + i % 2;
            ++seen;
        }
        EXPECT_LE(seen, exd->logRecords());
        (void)window.logBlock(); // the main window's copy to the clipboard
    }
    writer.join();
    EXPECT_EQ(bad, 0u);
    EXPECT_EQ(seen, kLines + 1u);
    EXPECT_EQ(exd->logLines().size(), kLines + 1u);
    EXPECT_TRUE(exd->logLines(kLines + 1).empty());
    EXPECT_EQ(exd->logLines(kLines).front().SZSTR.view(), "строка " + std::to_string(kLines - 1));
    exd->clearLog();
    EXPECT_EQ(exd->logRecords(), 0u);
}

TEST_F(Exd, LogLinesGoToTheDaysFileInCp1251) {
    FixedClock clock(1710500000); // 15 March 2024, in the afternoon UTC
    setClock(&clock);
    exd->mLog("Квитанция найдена   ", 1);
    exd->mLog("    ", 1);
    exd->mLog(std::string(300, 'x'), 2);
    exd->mWriteLog(std::string(300, 'y'), 1);
    setClock(nullptr);
    ASSERT_EQ(exd->logRecords(), 3u);
    EXPECT_EQ(exd->logLines()[1].SZSTR.size(), 254u);
    EXPECT_EQ(exd->logLines()[1].LSTYLE3, 2);
    DateTime now = localFromEpoch(1710500000);
    Ymd d = ymdFromDate(now.date);
    char name[64];
    std::snprintf(name, sizeof name, "TQ_EXD_%04d%02d%02d.log", d.year, d.month, d.day);
    auto file = dir / "EXD_Log" / name;
    ASSERT_TRUE(std::filesystem::exists(file));
    auto r = test::run({"iconv", "-f", "CP1251", "-t", "UTF-8", file.string()});
    ASSERT_EQ(r.exitCode, 0);
    Hms t = hmsFromClock(now.time);
    char head[32];
    std::snprintf(head, sizeof head, "%02d.%02d.%04d %02d.%02d.%02d ", d.day, d.month, d.year,
                  t.hour, t.minute, t.second);
    std::string first = r.out.substr(0, r.out.find("\r\n"));
    EXPECT_EQ(first, std::string(head) + test::utf8(u8"Квитанция найдена"));
    // Three lines: the blank text logged nothing; the direct write keeps its whole text.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 3);
    EXPECT_NE(r.out.find(std::string(300, 'y')), std::string::npos);
    EXPECT_EQ(r.out.find(std::string(255, 'x')), std::string::npos);
}

TEST_F(Exd, RunLogBlockHasItsHeaderAndNumberedLines) {
    Queue<tqRunMsg> q;
    exd->SZLOGPATH = "work\\Log";
    EXPECT_EQ(exd->mQLog2File(q, 7, dateFromYmd(2024, 3, 15), "Форма"), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "work"));
    tqRunMsg m;
    m.DATE = dateFromYmd(2024, 3, 15);
    m.TIME = clockFromHms(9, 5, 7);
    m.LSORT = 3;
    m.SZSTR = "Загружен файл";
    q.add(m);
    ASSERT_EQ(exd->mQLog2File(q, 7, dateFromYmd(2024, 3, 15), "Форма"), 0);
    auto files = std::filesystem::directory_iterator(dir / "work" / "Log");
    std::string text = test::readFile(files->path());
    EXPECT_EQ(text, "=          7 15.03.2024 Форма\r\n15.03.2024 09.05.07 03 Загружен файл\r\n");
}

} // namespace
