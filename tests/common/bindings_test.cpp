// The run-time bindings of the device-notification and UUID entries.
#include "common/callproc.h"
#include "common/rpcrt4.h"
#include "common/tcio.h"
#include "common/user32.h"

#include "platform/dyn.h"
#include "platform/uuid.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sys/stat.h>

using tq::test::ScriptedUi;
using tq::test::TempDir;

namespace {

// A real library without the entries the bindings want, in an extension folder.
struct ForeignLibrary {
    // The file is copied as tq_dyntest.so while the tests ask for tq_dyntest.dll, so the loader
    // has to map the name to a file in this folder. `dir` is declared last but is still
    // constructed before this body runs, so the copy has a place to go.
    ForeignLibrary() {
        std::filesystem::copy_file(tq::test::dyntestLibrary(), dir / "tq_dyntest.so");
        ::chmod((dir / "tq_dyntest.so").c_str(), 0755);
        // The extension folder is a process-wide setting, not a property of this object, which is
        // why the destructor has to undo it.
        tq::dyn::setExtensionFolder(dir.str());
    }
    // The body runs before `dir` is destroyed, so the loader stops pointing at the folder while it
    // still exists, and later tests start without it.
    ~ForeignLibrary() { tq::dyn::setExtensionFolder({}); }
    TempDir dir;
};

} // namespace

// Covers the whole life of the binding: load, repeated load, calls, release, repeated release. No
// step may show a message box, which the last line checks.
TEST(User32, BindsBothEntriesOnceAndTheyReportFailure) {
    ScriptedUi ui;
    tq::cUser32 u;
    ASSERT_EQ(u.mInit(), 0);
    EXPECT_EQ(u.DLLNAME.view(), "user32.dll");
    ASSERT_NE(u.FA[0], nullptr);
    ASSERT_NE(u.FA[1], nullptr);
    EXPECT_EQ(u.FA[2], nullptr);
    auto* handle = u.DLLHANDLE;
    EXPECT_EQ(u.mInit(), 0);
    EXPECT_EQ(u.DLLHANDLE, handle); // not loaded again
    // 0 is how both Windows entries report failure (no handle, FALSE). It also proves that the
    // slots are bound, because an empty slot would give -99999.
    EXPECT_EQ(tq::CallProc3(u.FA[0], 1, 2, 0), 0);
    EXPECT_EQ(tq::CallProc1(u.FA[1], 1), 0);

    EXPECT_EQ(u.mKill(), 0);
    EXPECT_EQ(u.DLLHANDLE, nullptr);
    EXPECT_EQ(u.FA[0], nullptr);
    // mKill has cleared the slot, so the call is answered with the unavailable result and does not
    // jump to a released address.
    EXPECT_EQ(tq::CallProc3(u.FA[0], 1, 2, 0), -99999);
    EXPECT_EQ(u.mKill(), 0); // nothing loaded: nothing done
    // With no library loaded the lookup fails with -1 and stays silent.
    EXPECT_EQ(u.mGetProc(1, "RegisterDeviceNotificationA"), -1);
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();
}

TEST(User32, MissingLibraryOrEntryIsReportedOnce) {
    ForeignLibrary lib;
    ScriptedUi ui;
    ui.on("Ошибка библиотеки user32",
          "В библиотеке tq_dyntest.dll нет функции RegisterDeviceNotificationA: действие не "
          "выполнено.||Подробности: Function \"RegisterDeviceNotificationA\"wasn't found in "
          "tq_dyntest.dll",
          tq::BtnOk, 1);
    tq::cUser32 u;
    u.DLLNAME = "tq_dyntest.dll";
    // -2 means that the library loaded but lacks an entry, -1 further down that it did not load at
    // all. After -2 the handle is null again, so a half-bound library is not kept.
    EXPECT_EQ(u.mInit(), -2);
    EXPECT_EQ(u.DLLHANDLE, nullptr);
    EXPECT_EQ(u.FA[0], nullptr);
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();

    // Drops the first box, so the count of 2 at the end covers the two failed loads of `gone`
    // alone.
    ui.clear();
    ui.on("Ошибка загрузки библиотеки",
          "Библиотека tq_nowhere.dll не загружена: действие не выполнено.||Подробности: Dll not "
          "loaded|tq_nowhere.dll",
          tq::BtnOk, 2);
    tq::cUser32 gone;
    gone.DLLNAME = "tq_nowhere.dll";
    EXPECT_EQ(gone.mInit(), -1);
    // A later call tries to load again.
    EXPECT_EQ(gone.mInit(), -1);
    EXPECT_EQ(ui.boxes().size(), 2u) << ui.transcript();
}

TEST(Rpcrt4, UuidsThroughTheBinding) {
    ScriptedUi ui;
    ui.on("Ошибка библиотеки rpcrt4",
          "В библиотеке rpcrt4.dll нет функции UuidCreate: действие не выполнено.||Подробности: "
          "Function \"UuidCreate\"wasn't found in rpcrt4.dll",
          tq::BtnOk, 1);
    tq::cRPCRT4 r;
    uint8_t u[16];
    // The 0xAB pattern shows whether the call wrote to the buffer: a call before mInit must leave
    // the 16 bytes as they were.
    std::memset(u, 0xAB, sizeof u);
    EXPECT_EQ(r.mUuidCreate(u), -99); // before mInit
    for (uint8_t b : u)
        EXPECT_EQ(b, 0xAB);
    EXPECT_EQ(ui.boxes().size(), 1u);

    ASSERT_EQ(r.mInit(), 0);
    EXPECT_EQ(r.mInit(), 0);
    uint8_t a[16] = {}, b[16] = {};
    EXPECT_EQ(r.mUuidCreate(a), 0);
    EXPECT_EQ(r.mUuidCreate(b), 0);
    EXPECT_NE(std::memcmp(a, b, 16), 0);
    // The UUID's third group is a 16-bit number stored low byte first in bytes 6 and 7, so the
    // version sits in the high half of byte 7. 4 marks a random UUID.
    EXPECT_EQ(a[7] >> 4, 4);

    EXPECT_EQ(r.mKill(), 0);
    EXPECT_EQ(r.DLLHANDLE, nullptr);
    EXPECT_EQ(r.FA[0], nullptr);
    EXPECT_EQ(r.mInit(), 0); // loads again
    EXPECT_EQ(r.mUuidCreate(a), 0);
}

TEST(Rpcrt4, NoUuidIsReportedAsAFailedCallWithZeroBytes) {
    ScriptedUi ui;
    tq::cRPCRT4 r;
    // The binding has to be loaded first: unbound, mUuidCreate would also return a nonzero value
    // (-99) without asking the source replaced below.
    ASSERT_EQ(r.mInit(), 0);
    auto previous = tq::setUuidSource([](uint8_t*) { return false; });
    uint8_t u[16];
    std::memset(u, 0xAB, sizeof u);
    EXPECT_NE(r.mUuidCreate(u), 0);
    // The source is shared by the whole process, so it is put back before the bytes are checked.
    // The EXPECT above does not leave the test, so a failure there still reaches this line.
    tq::setUuidSource(previous);
    for (uint8_t b : u)
        EXPECT_EQ(b, 0);
}

TEST(Rpcrt4, LibraryWithoutTheEntryIsReleased) {
    ForeignLibrary lib;
    ScriptedUi ui;
    ui.on("Ошибка библиотеки rpcrt4",
          "||Подробности: Function \"UuidCreate\"wasn't found in tq_dyntest.dll", tq::BtnOk, 1);
    ui.on("Ошибка загрузки библиотеки", "||Подробности: Dll not loaded|tq_nowhere.dll", tq::BtnOk,
          1);
    tq::cRPCRT4 r;
    r.DLLNAME = "tq_dyntest.dll";
    EXPECT_EQ(r.mInit(), -2);
    EXPECT_EQ(r.DLLHANDLE, nullptr);
    tq::cRPCRT4 gone;
    gone.DLLNAME = "tq_nowhere.dll";
    EXPECT_EQ(gone.mInit(), -1);
    EXPECT_EQ(ui.boxes().size(), 2u) << ui.transcript();
}

// tcIO creates its binding in mInit and drops it in mKill. A second mInit must keep the same
// object, or pointers taken after the first would go stale.
TEST(Rpcrt4, TcioHoldsItsOwnBinding) {
    ScriptedUi ui;
    tq::tcIO io;
    EXPECT_EQ(io.mInit(), 0);
    ASSERT_NE(io.PCRPCRT4, nullptr);
    auto* first = io.PCRPCRT4;
    EXPECT_EQ(io.mInit(), 0);
    EXPECT_EQ(io.PCRPCRT4, first);
    uint8_t u[16] = {};
    EXPECT_EQ(io.PCRPCRT4->mUuidCreate(u), 0);
    EXPECT_EQ(io.mKill(), 0);
    EXPECT_EQ(io.PCRPCRT4, nullptr);
}
