#include "platform/dyn.h"

#include "support/test_env.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <set>
#include <sys/stat.h>

using tq::test::TempDir;
namespace fsys = std::filesystem;

namespace {

// The test library copied into a folder of the test's own with the given mode.
void placeLibrary(const TempDir& dir, const std::string& name, mode_t mode) {
    // Overwriting lets one test place the same name again with another mode. The mode is set by
    // chmod after the copy, since chmod sets the exact bits whatever the umask is.
    fsys::copy_file(tq::test::dyntestLibrary(), dir / name, fsys::copy_options::overwrite_existing);
    ::chmod((dir / name).c_str(), mode);
}

// Clears the setting even when an ASSERT leaves the test early. It goes back to empty, not to the
// folder set before, so two must not be nested. Declared after the TempDir, it is destroyed first.
struct ExtensionFolder {
    explicit ExtensionFolder(const std::string& f) { tq::dyn::setExtensionFolder(f); }
    ~ExtensionFolder() { tq::dyn::setExtensionFolder({}); }
};

using Fn2 = intptr_t (*)(intptr_t, intptr_t);

} // namespace

TEST(Dyn, ExtensionLibraryLoadsByItsNameFromTheExtensionFolder) {
    TempDir dir;
    placeLibrary(dir, "tq_dyntest.so", 0755);
    ExtensionFolder ext(dir.str());

    // Capitals, the .DLL ending and two trailing blanks must all lead to tq_dyntest.so.
    tq::dyn::Handle lib = tq::dyn::loadLibrary("TQ_DynTest.DLL  ");
    ASSERT_NE(lib, nullptr) << tq::dyn::lastError();
    auto add = reinterpret_cast<Fn2>(tq::dyn::getProcAddress(lib, "tq_test_add"));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add(40, 2), 42);
    // A pointer-sized argument and result arrive whole.
    intptr_t cell = 0;
    auto store = reinterpret_cast<Fn2>(tq::dyn::getProcAddress(lib, "tq_test_store"));
    ASSERT_NE(store, nullptr);
    // The value needs 45 bits; passed through a 32-bit int it would arrive as 0x56789ABC and the
    // comparison of cell would fail.
    const intptr_t big = static_cast<intptr_t>(0x123456789ABCLL);
    EXPECT_EQ(store(reinterpret_cast<intptr_t>(&cell), big), 1);
    EXPECT_EQ(cell, big);
    EXPECT_EQ(tq::dyn::getProcAddress(lib, "tq_test_missing"), nullptr);
    tq::dyn::freeLibrary(lib);
}

// The two files hold the same bytes under different names. Both stay loaded until the addresses
// are compared: had the first been freed earlier, the second could have been mapped in its place.
TEST(Dyn, TwoExtensionLibrariesAreTwoLibraries) {
    TempDir dir;
    placeLibrary(dir, "tq_one.so", 0755);
    placeLibrary(dir, "tq_two.so", 0755);
    ExtensionFolder ext(dir.str());
    tq::dyn::Handle one = tq::dyn::loadLibrary("tq_one.dll");
    ASSERT_NE(one, nullptr) << tq::dyn::lastError();
    tq::dyn::Handle two = tq::dyn::loadLibrary("tq_two.dll");
    ASSERT_NE(two, nullptr) << tq::dyn::lastError();
    // Separate files loaded separately: each has its own copy of the entry.
    EXPECT_NE(tq::dyn::getProcAddress(one, "tq_test_add"),
              tq::dyn::getProcAddress(two, "tq_test_add"));
    tq::dyn::freeLibrary(two);
    tq::dyn::freeLibrary(one);
}

TEST(Dyn, RefusesWhatItMustNotLoad) {
    TempDir dir;
    ExtensionFolder ext(dir.str());
    // 0775 lets the group write and 0757 lets others write; either is enough for a refusal.
    for (mode_t mode : {0775, 0757}) {
        placeLibrary(dir, "tq_dyntest.so", mode);
        EXPECT_EQ(tq::dyn::loadLibrary("tq_dyntest.dll"), nullptr) << std::oct << mode;
        EXPECT_NE(tq::dyn::lastError().find("writable"), std::string::npos);
    }
    // A copy with an accepted mode now stands in the folder, so the refusals below cannot come
    // from its permissions.
    placeLibrary(dir, "tq_dyntest.so", 0755);
    EXPECT_EQ(tq::dyn::loadLibrary("no_such_ext.dll"), nullptr);
    EXPECT_FALSE(tq::dyn::lastError().empty());
    for (const char* name : {"../tq_dyntest.dll", "sub/tq_dyntest.dll", "C:\\x\\tq_dyntest.dll",
                             ".tq_dyntest.dll", ""})
        EXPECT_EQ(tq::dyn::loadLibrary(name), nullptr) << name;
    // Not a library at all.
    tq::test::writeFile(dir / "junk.so", "not an ELF file");
    ::chmod((dir / "junk.so").c_str(), 0644);
    EXPECT_EQ(tq::dyn::loadLibrary("junk.dll"), nullptr);
    // A null handle is allowed in both calls: the lookup gives null and the release does nothing
    // that fails the test.
    EXPECT_EQ(tq::dyn::getProcAddress(nullptr, "x"), nullptr);
    tq::dyn::freeLibrary(nullptr);
}

TEST(Dyn, DependenciesMapToTheirLinuxLibraries) {
    tq::dyn::Handle z = tq::dyn::loadLibrary("zlibwapi.dll");
    ASSERT_NE(z, nullptr) << tq::dyn::lastError();
    using VersionFn = const char* (*)();
    auto version = reinterpret_cast<VersionFn>(tq::dyn::getProcAddress(z, "zlibVersion"));
    ASSERT_NE(version, nullptr);
    // Calling the entry shows that it is the real zlib; only the major version is compared, so any
    // 1.x will do.
    EXPECT_EQ(std::string(version()).substr(0, 2), "1.");
    tq::dyn::freeLibrary(z);

    tq::dyn::Handle curl = tq::dyn::loadLibrary("LIBCURL.DLL");
    ASSERT_NE(curl, nullptr) << tq::dyn::lastError();
    EXPECT_NE(tq::dyn::getProcAddress(curl, "curl_easy_init"), nullptr);
    tq::dyn::freeLibrary(curl);

    tq::dyn::mapToSystem("tq_zlib_alias.dll", "libz.so.1");
    tq::dyn::Handle alias = tq::dyn::loadLibrary("tq_zlib_alias.dll");
    ASSERT_NE(alias, nullptr);
    EXPECT_NE(tq::dyn::getProcAddress(alias, "inflate"), nullptr);
    tq::dyn::freeLibrary(alias);

    // The missing library is noticed by the load, which returns null and leaves a text in
    // lastError().
    tq::dyn::mapToSystem("tq_gone.dll", "libtq-no-such-library.so.9");
    EXPECT_EQ(tq::dyn::loadLibrary("tq_gone.dll"), nullptr);
    EXPECT_FALSE(tq::dyn::lastError().empty());
}

TEST(Dyn, StandInsAnswerForPlatformLibraries) {
    tq::dyn::Handle user32 = tq::dyn::loadLibrary("USER32.dll");
    ASSERT_NE(user32, nullptr);
    using Reg = intptr_t (*)(intptr_t, intptr_t, intptr_t);
    using Unreg = intptr_t (*)(intptr_t);
    auto reg =
        reinterpret_cast<Reg>(tq::dyn::getProcAddress(user32, "RegisterDeviceNotificationA"));
    auto unreg =
        reinterpret_cast<Unreg>(tq::dyn::getProcAddress(user32, "UnregisterDeviceNotification"));
    ASSERT_NE(reg, nullptr);
    ASSERT_NE(unreg, nullptr);
    EXPECT_EQ(reg(1, 2, 0), 0); // no notifications here: failure, not a fake handle
    EXPECT_EQ(unreg(1), 0);
    EXPECT_EQ(tq::dyn::getProcAddress(user32, "MessageBoxA"), nullptr);
    tq::dyn::freeLibrary(user32);

    // Static, because a member function of a local class cannot use the automatic variables around
    // it.
    static int calls = 0;
    struct Local {
        static intptr_t entry() { return ++calls; }
    };
    // The name is registered in small letters and loaded in capitals below: library names ignore
    // case.
    tq::dyn::registerStandIn("tq_own.dll", {{"Entry", reinterpret_cast<void*>(&Local::entry)}});
    tq::dyn::Handle own = tq::dyn::loadLibrary("TQ_OWN.DLL");
    ASSERT_NE(own, nullptr);
    using Fn0 = intptr_t (*)();
    reinterpret_cast<Fn0>(tq::dyn::getProcAddress(own, "Entry"))();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(tq::dyn::getProcAddress(own, "entry"), nullptr); // entry names keep their case
    tq::dyn::freeLibrary(own);
}

TEST(Dyn, UuidStandInGivesRandomVersion4Uuids) {
    tq::dyn::Handle rpc = tq::dyn::loadLibrary("rpcrt4.dll");
    ASSERT_NE(rpc, nullptr);
    using Fn1 = intptr_t (*)(intptr_t);
    auto create = reinterpret_cast<Fn1>(tq::dyn::getProcAddress(rpc, "UuidCreate"));
    ASSERT_NE(create, nullptr);
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        uint8_t u[16] = {};
        // Status 0 is success, and the UUID is written through the pointer passed as an integer.
        ASSERT_EQ(create(reinterpret_cast<intptr_t>(u)), 0);
        // The structure's third field is little-endian: its high byte (version) is byte 7.
        EXPECT_EQ(u[7] >> 4, 4);
        // The top two bits must be 10, so this byte lies between 0x80 and 0xBF.
        EXPECT_EQ(u[8] & 0xC0, 0x80); // RFC 4122 variant
        // The length is given because a UUID may contain zero bytes, which would otherwise cut the
        // string short.
        seen.insert(std::string(reinterpret_cast<char*>(u), 16));
    }
    EXPECT_EQ(seen.size(), 50u);
    EXPECT_NE(create(0), 0); // no buffer: an error status, no crash
    tq::dyn::freeLibrary(rpc);
}
