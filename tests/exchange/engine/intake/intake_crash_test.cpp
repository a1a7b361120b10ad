// The intake through the test-support tool under kills, a full disk and a second intake: two
// reports with their receipt pairs in the receive folder; whatever the run before did, after
// the next full run every receipt is in the archive folder (whole), in the month's zip and once
// in the receipt journal, none is left in the receive folder, and no temporary file stays.
#include "../engine_fixture.h"
#include "exchange/core/exd_journal.h"
#include "platform/codepage.h"
#include "support/crash_env.h"
#include "support/powercut.h"

#include <cstdlib>
#include <map>
#include <thread>

namespace tq::test {
namespace {

struct IntakeCrashTest : EngineFixture {
    sfs::path in, snap, arh;
    std::string ini;
    std::vector<std::pair<int32_t, std::string>> reports; // sent ID, OKUD
    std::map<std::string, std::string> originals;         // receipt name -> bytes

    void SetUp() override {
        EngineFixture::SetUp();
        ui.allowAll();
        in = dir / "in";
        snap = dir / "snap";
        ini = (dir / "TQ_EXD.ini").string();
        sfs::create_directories(in);
    }
    void TearDown() override {
        exd->journal().mCloseFiles();
        EngineFixture::TearDown();
    }
    // The two reports and their signed receipts, filed into `archive`; the state kept for
    // restore().
    void prepare(const sfs::path& archive) {
        arh = archive;
        const int32_t formId = addForm(1, "F101", "101", {}, "Отчет 101");
        ZN_EXDList f;
        exd->journal().mGet_EXDList_rec(f, formId);
        f.lCountKVT = 2;
        f.lStatus = 1;
        std::string err;
        ASSERT_EQ(exd->journal().mPut_EXDList(f, err), 0) << err;
        for (auto [k, v] : std::initializer_list<std::pair<const char*, std::string>>{
                 {"szTransportType", "2"},
                 {"szPSD_Receive", fs::fromPosix(in.string())},
                 {"szCryPath", keys("0001ABCDEF")},
                 {"szAstraArc", fs::fromPosix(arh.string()) + "\\~y4~\\"},
                 {"fSkipZIPKVT", "0"}})
            exd->mPutIniValue(k, v);
        int n = 0;
        for (const char* okud : {"0409101", "0409102"}) {
            ++n;
            ZN_EXDSent s;
            s.ID_List = formId;
            s.OKUD = okud;
            s.RNKO = "1234";
            s.DTMO = "20240101";
            s.DTMF = "20240102103000";
            const int32_t id = exd->journal().mAdd_EXDSent_Rec(s);
            ASSERT_GT(id, 0);
            reports.emplace_back(id, okud);
            for (auto [k, tied, result] :
                 {std::tuple{1, "ИЭД1", "ПОДЛИННОСТЬ ПОДТВЕРЖДЕНА"}, {2, "ИЭД2", "0 принят"}}) {
                const std::string name = "r" + std::to_string(n) + std::to_string(k) + ".txt";
                writeFile(in / name,
                          cp1251ToCp866(std::string("OKUD: ") + okud +
                                        "\r\nRNKO: 1234\r\nDTMO: 20240101\r\nDTMF: "
                                        "202401021030\r\nTIED: " +
                                        tied + "\r\nRESULTAT: " + result +
                                        "\r\nНомер ОЭС: 12/34\r\n"));
                ASSERT_EQ(tqtool({"verba-sign", (dir / "base").string(), "0002ABCDEF01",
                                  (in / name).string()})
                              .exitCode,
                          0);
                originals[name] = readFile(in / name);
            }
        }
        exd->journal().mCloseFiles();
        sfs::create_directories(snap);
        sfs::copy(dir / "data", snap / "data", sfs::copy_options::recursive);
        sfs::copy(in, snap / "in", sfs::copy_options::recursive);
    }
    void restore() {
        exd->journal().mCloseFiles();
        for (const auto& e : sfs::directory_iterator(dir / "data"))
            sfs::remove_all(e.path());
        sfs::remove_all(in);
        for (const auto& e : sfs::directory_iterator(arh))
            sfs::remove_all(e.path());
        sfs::copy(snap / "data", dir / "data", sfs::copy_options::recursive);
        sfs::copy(snap / "in", in, sfs::copy_options::recursive);
    }
    std::vector<std::string> intake() const {
        // TQ_TQTOOL names another build of the tool, as for tqtool().
        const char* other = std::getenv("TQ_TQTOOL");
        return {other && *other ? std::string(other) : tqtoolPath(), "intake", "--ini", ini,
                "--run-over"};
    }
    // Every receipt filed once, whole, and nothing left over; `context` names the round.
    void expectAllFiledOnce(const std::string& context, bool zipWhole = true) {
        ASSERT_EQ(exd->journal().mOpenFiles(), 1) << context;
        std::map<std::pair<int32_t, int32_t>, int> stored;
        exd->journal().mForEachKVT_BySentRange(
            reports.front().first, reports.back().first,
            [&](const ZN_EXDKvt& k, std::string&&) { ++stored[{k.ID_Sent, k.lTypeKVT}]; });
        for (auto [id, okud] : reports) {
            ZN_EXDSent s;
            exd->journal().mGet_EXDSent_ByID(s, id);
            EXPECT_EQ(s.lStatus, 2) << context << " " << okud;
            EXPECT_EQ((stored[{id, 1}]), 1) << context << " " << okud;
            EXPECT_EQ((stored[{id, 2}]), 1) << context << " " << okud;
        }
        exd->journal().mCloseFiles();
        for (const auto& [name, bytes] : originals) {
            EXPECT_FALSE(sfs::exists(in / name)) << context << " " << name;
            EXPECT_EQ(readFile(arh / "2024" / name), bytes) << context << " " << name;
        }
        if (zipWhole && haveProgram("unzip")) {
            RunResult z = run({"unzip", "-l", (arh / "2024" / "KVT_2401.zip").string()});
            EXPECT_EQ(z.exitCode, 0) << context << " " << z.err;
            int n = 0;
            for (auto [id, okud] : reports) {
                ++n;
                for (int k : {1, 2}) {
                    const std::string member = okud + "/20240101/r" + std::to_string(n) +
                                               std::to_string(k) + ".txt";
                    EXPECT_NE(z.out.find(member), std::string::npos) << context << " " << z.out;
                }
            }
        }
        EXPECT_EQ(temporariesUnder(arh), std::vector<std::string>{}) << context;
        EXPECT_EQ(temporariesUnder(dir / "data"), std::vector<std::string>{}) << context;
        EXPECT_FALSE(sfs::exists(journalDir() / "TQ_EXD.moves")) << context;
    }
    // Kill rounds: the intake killed at sampled calls of each system call that writes, syncs,
    // renames or removes, then run again. The number of rounds.
    int killRounds(int perCall) {
        const std::vector<std::string> calls{"write", "fsync", "rename", "renameat2", "unlink"};
        restore();
        const auto counts = countCalls(intake(), calls);
        int rounds = 0, killed = 0;
        for (const auto& [call, count] : counts)
            for (int n : killPoints(count, perCall)) {
                restore();
                const std::string context = call + " #" + std::to_string(n);
                RunResult cut = runKilledAt(intake(), call, n);
                EXPECT_TRUE(cut.exitCode == -1 || cut.exitCode == 0) << context << " " << cut.err;
                killed += cut.exitCode == -1;
                RunResult next = run(intake());
                EXPECT_EQ(next.exitCode, 0) << context << " " << next.err;
                expectAllFiledOnce(context);
                ++rounds;
                if (HasFailure())
                    return killed;
            }
        RecordProperty("rounds", rounds);
        RecordProperty("killed", killed);
        return killed;
    }
};

TEST_F(IntakeCrashTest, KilledIntakeIsFinishedByTheNextRun) {
    if (std::string why = faultInjectionMissing(); !why.empty())
        GTEST_SKIP() << why;
    sfs::create_directories(dir / "arh");
    prepare(dir / "arh");
    EXPECT_GT(killRounds(3), 0);
}

// The archive on another file system: each move is a copy, a sync, a rename and an unlink.
TEST_F(IntakeCrashTest, KilledIntakeAcrossFileSystemsIsFinishedByTheNextRun) {
    if (std::string why = faultInjectionMissing(); !why.empty())
        GTEST_SKIP() << why;
    ScratchFileSystem other(dir.path());
    if (!other.ok())
        GTEST_SKIP() << other.why();
    prepare(other.path());
    EXPECT_GT(killRounds(3), 0);
}

// The power cut before each of the intake's writes, syncs, renames and removals (sampled): the
// disk keeps only what was synced. The next run files every receipt once, whole, in the zip,
// and none is left in the receive folder nor lost with its journal rows.
TEST_F(IntakeCrashTest, PowerCutIntakeIsFinishedByTheNextRun) {
    if (std::string why = PowerCut::missing(); !why.empty())
        GTEST_SKIP() << why;
    sfs::create_directories(dir / "arh");
    prepare(dir / "arh");
    PowerCut cut(dir.path(), {dir / "data", in, arh});
    restore();
    cut.snapshot();
    const int points = cut.points(intake());
    ASSERT_GT(points, 0);
    int rounds = 0, cuts = 0;
    int lost = 0; // rounds after which something was lost, doubled or left
    for (int n : killPoints(points, 24)) {
        const int failedBefore =
            ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
        restore();
        cut.snapshot();
        const std::string context = "cut #" + std::to_string(n) + " of " + std::to_string(points);
        cuts += cut.cutAt(intake(), n) == 99;
        cut.rebuild();
        RunResult next = run(intake());
        EXPECT_EQ(next.exitCode, 0) << context << " " << next.err;
        expectAllFiledOnce(context);
        ++rounds;
        lost += ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count() >
                failedBefore;
    }
    RecordProperty("points", points);
    RecordProperty("rounds", rounds);
    RecordProperty("lost", lost);
    std::printf("power cut: %d points, %d rounds, %d with losses\n", points, rounds, lost);
    EXPECT_GT(cuts, 0);
}

// Two intakes at once on one journal and one receive folder: the second waits for the first's
// save pass and files nothing twice; the month's zip keeps every member.
TEST_F(IntakeCrashTest, TwoIntakesAtOnceLoseAndDoubleNothing) {
    sfs::create_directories(dir / "arh");
    prepare(dir / "arh");
    // TQ_INTAKE_ROUNDS: more rounds, for a run by hand.
    const char* more = std::getenv("TQ_INTAKE_ROUNDS");
    const int rounds = more && std::atoi(more) > 0 ? std::atoi(more) : 3;
    for (int round = 0; round < rounds; ++round) {
        restore();
        RunResult a, b;
        std::thread other([&] { b = run(intake()); });
        a = run(intake());
        other.join();
        EXPECT_EQ(a.exitCode, 0) << a.err;
        EXPECT_EQ(b.exitCode, 0) << b.err;
        EXPECT_EQ(run(intake()).exitCode, 0);
        expectAllFiledOnce("round " + std::to_string(round));
    }
}

// The archive's disk full, or with room for a few pages only: no part of a receipt is ever
// there, a receipt is whole where it came or in the archive, and the run fails; with room
// again the next run files the rest, once. (A receipt moved while the zip could not be
// written is not in the zip.)
TEST_F(IntakeCrashTest, FullArchiveDiskKeepsTheReceiptsWhole) {
    ScratchFileSystem archive(dir.path(), 1024 * 1024);
    if (!archive.ok())
        GTEST_SKIP() << archive.why();
    prepare(archive.path());
    int inPart = 0; // rounds that moved some receipts and not others
    for (std::size_t pages : {0, 1, 2, 3}) {
        const std::string context = std::to_string(pages) + " pages free";
        restore();
        sfs::create_directories(archive.path() / "2024");
        archive.fill(pages * 4096);
        RunResult full = run(intake());
        EXPECT_NE(full.exitCode, 0) << context << cp1251ToUtf8(full.out);
        int moved = 0;
        for (const auto& [name, bytes] : originals) {
            const bool here = sfs::exists(in / name), there = sfs::exists(arh / "2024" / name);
            moved += there;
            EXPECT_NE(here, there) << context << " " << name;
            EXPECT_EQ(readFile(here ? in / name : arh / "2024" / name), bytes)
                << context << " " << name;
        }
        inPart += moved > 0 && moved < int(originals.size());
        EXPECT_EQ(temporariesUnder(archive.path()), std::vector<std::string>{}) << context;
        archive.release();
        RunResult next = run(intake());
        EXPECT_EQ(next.exitCode, 0) << context << next.err << cp1251ToUtf8(next.out);
        expectAllFiledOnce(context, pages == 0);
    }
    RecordProperty("moved_in_part", inPart);
}

// The journal's disk full: the receipts whose journal writes failed stay in the receive
// folder and the run fails; with room again the next run files them.
struct IntakeFullDiskTest : IntakeCrashTest {
    std::unique_ptr<ScratchFileSystem> small;
    void SetUp() override {
        // The journal is made on a small file system of its own.
        small = ScratchFileSystem::on(dir / "data", 4 * 1024 * 1024);
        IntakeCrashTest::SetUp();
    }
    void TearDown() override {
        IntakeCrashTest::TearDown();
        small.reset();
    }
};

TEST_F(IntakeFullDiskTest, ReceiptsStayForTheNextRun) {
    if (!small->ok())
        GTEST_SKIP() << small->why();
    sfs::create_directories(dir / "arh");
    prepare(dir / "arh");
    // Filled to a few levels: the journal does not open, or opens and takes some writes.
    int refusedWrites = 0;
    for (std::size_t leave : {0, 16, 48, 96, 160, 256, 512}) {
        restore();
        small->fill(leave * 1024);
        const std::string context = std::to_string(leave) + " KB free";
        RunResult full = run(intake());
        if (full.out.find("Ошибка записи в журнал") != std::string::npos) {
            ++refusedWrites;
            EXPECT_NE(full.exitCode, 0) << context;
        }
        // Whatever the run did, a receipt left the receive folder only for the archive.
        if (full.exitCode != 0) {
            for (const auto& [name, bytes] : originals)
                EXPECT_TRUE(readFile(in / name) == bytes ||
                            readFile(arh / "2024" / name) == bytes)
                    << context << " " << name;
        }
        small->release();
        RunResult next = run(intake());
        EXPECT_EQ(next.exitCode, 0) << context << next.err << cp1251ToUtf8(next.out);
        expectAllFiledOnce(context);
    }
    EXPECT_GT(refusedWrites, 0);
}

} // namespace
} // namespace tq::test
