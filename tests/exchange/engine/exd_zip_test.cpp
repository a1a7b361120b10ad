// Zip copies of received files through the exchange object, read back by Python's zipfile.
#include "exchange/core/exd.h"
#include "exchange/core/exd_zip.h"
#include "exchange/engine/formats/exd_zip_impl.h"
#include "platform/fs.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace {

TEST(ExdZip, CopiesGoIntoOneArchiveThatPythonReads) {
    tq::test::TempDir dir;
    tq::test::ScriptedUi ui;
    tq::cEXD exd;
    exd.INIFILE = (dir.path() / "TQ_EXD.ini").string();
    tq::registerExdZip(exd);
    std::string a = (dir.path() / "a.txt").string(), b = (dir.path() / "b.xml").string();
    ASSERT_TRUE(tq::fs::writeAll(a, "first file"));
    ASSERT_TRUE(tq::fs::writeAll(b, "<second/>"));
    std::string zip = (dir.path() / "kvt.zip").string();
    // The padded archive path must reach the same file as the plain path in the next call, because
    // Python opens the path without the spaces and must find both entries there.
    EXPECT_EQ(exd.mAddFileToZip(zip + "   ", "2024\\a.txt", a), 1);
    EXPECT_EQ(exd.mAddFileToZip(zip, "b.xml", b), 1);
    auto r = tq::test::run({"/usr/bin/python3", "-c",
                            "import zipfile, sys\n"
                            "z = zipfile.ZipFile(sys.argv[1])\n"
                            "for n in sorted(z.namelist()): print(n, z.read(n).decode())\n",
                            zip});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("b.xml <second/>"), std::string::npos) << r.out;
    // Matching from "a.txt" on accepts the entry whether or not its name keeps the 2024 folder,
    // and whichever separator it has.
    EXPECT_NE(r.out.find("a.txt first file"), std::string::npos) << r.out;

    // An archive that cannot be written: 0, and the log says so.
    ui.allowAll();
    // Counted just before the failing call, so that growth can be put down to it.
    std::size_t lines = exd.logRecords();
    // /proc takes no new folders or files, even from root, so the write fails under whatever
    // account runs the test.
    EXPECT_EQ(exd.mAddFileToZip("/proc/no/such/kvt.zip", "a.txt", a), 0);
    EXPECT_GT(exd.logRecords(), lines);
}

} // namespace
