/*
 * Puts a shell script that logs its arguments in place of the print program, so the command line
 * built for a print job can be compared word for word; a second test reads whatever printer list
 * the machine really has.
 */
#include "platform/printers.h"

#include "support/test_env.h"

#include <gtest/gtest.h>

using tq::test::TempDir;

namespace {
// Declared after the TempDir in a test, it is destroyed first, so the old setting is back before
// the script's folder goes, even when an ASSERT returns early.
struct PrintProgram {
    explicit PrintProgram(std::string p) : saved(tq::printers::printProgram()) {
        tq::printers::setPrintProgram(std::move(p));
    }
    ~PrintProgram() { tq::printers::setPrintProgram(saved); }
    std::string saved;
};
} // namespace

TEST(Printers, PrintFileHandsTheFileToThePrintProgramAsOneArgument) {
    TempDir dir;
    auto out = dir / "lp.args";
    auto lp = tq::test::writeScript(dir, "lp",
                                    "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"" +
                                        out.string() + "\"; done\nexit 0\n");
    PrintProgram pp(lp.string());

    // The blank in the name shows splitting: a path cut there would be logged as two lines.
    auto doc = dir / "-report 1.txt";
    tq::test::writeFile(doc, "text");
    auto r = tq::printers::printFile(doc.string(), "office", 2);
    EXPECT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(tq::test::readFile(out), "-d\noffice\n-n\n2\n--\n" + doc.string() + "\n");

    // The script appends, so the first job's lines must go before the second job; with no printer
    // or count given, neither -d nor -n appears.
    std::filesystem::remove(out);
    tq::printers::printFile(doc.string());
    EXPECT_EQ(tq::test::readFile(out), "--\n" + doc.string() + "\n");
}

TEST(Printers, ListingWorksWithoutAPrintServer) {
    // No scheduler may be running here: the listing is then empty, never a failure.
    auto list = tq::printers::list();
    std::string def = tq::printers::defaultPrinter();
    if (!def.empty()) {
        bool found = false;
        for (const auto& p : list)
            found = found || p.name == def;
        EXPECT_TRUE(found);
    }
}
