// The masks, the account key and the bank directory through the test-support tool, against
// outside peers: an independent account-key rule and a directory written by Python.
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace tq {
namespace {

// Checks the tool's ufebs-mask, ufebs-acckey and ufebs-bankdir commands by their exit codes and
// exact output. Two of the tests need python3, which computes the expected keys or writes the
// directory file, and they are skipped where it is not installed.
std::string u8s(const char8_t* s) {
    return test::utf8(s);
}

TEST(UfebsTools, Masks) {
    auto r =
        test::tqtool({"ufebs-mask", u8s(u8"d:\\toMCI\\RNP_ГГММДД_РР.xml"), "2015-09-28", "01"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // ГГММДД takes the two-digit year, month and day, so 2015-09-28 becomes 150928, and РР takes
    // the given 01.
    EXPECT_EQ(r.out, "d:\\toMCI\\RNP_150928_01.xml\n");
    // ССГГ gives the four-digit year, and --any puts two question marks in place of the number,
    // which makes a search pattern.
    r = test::tqtool({"ufebs-mask", u8s(u8"x_ССГГ_РР"), "2015-09-28", "--any"});
    EXPECT_EQ(r.out, "x_2015_??\n");
    // The date must come as year-month-day; the other order is refused by the exit code.
    EXPECT_NE(test::tqtool({"ufebs-mask", "x", "28.09.2015", "01"}).exitCode, 0);
}

// The control key as the Bank of Russia publishes the rule, written independently.
const char* kPythonKey = R"(
import sys
def key(bic, acc):
    tail = bic[6:9]
    head = ("0" + bic[4:6]) if tail in ("000", "001", "002") else tail
    s = head + acc[:8] + "0" + acc[9:]
    w = "71371371371371371371371"
    total = sum((int(c) * int(k)) % 10 for c, k in zip(s, w))
    return ((total % 10) * 3) % 10
for line in sys.stdin:
    bic, acc = line.split()
    k = key(bic, acc)
    fixed = acc[:8] + str(k) + acc[9:]
    print(fixed + "\t" + ("0" if fixed == acc else "1"))
)";

TEST(UfebsTools, AccountKeyAgreesWithAnIndependentRule) {
    if (!test::haveProgram("/usr/bin/python3"))
        GTEST_SKIP() << "python3 is not installed";
    // The first two accounts differ only in the ninth digit, which the rule ignores. For both, the
    // weighted last digits add up to 43, so the key is 3 * 3 = 9 and the printed account is
    // 40702810938000000001 with a 1 for "changed". BICs ending in 000, 001 or 002 take the other
    // branch: 044525001 puts 025 in front of the account.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"044525225", "40702810438000000001"}, {"044525225", "40702810038000000001"},
        {"044525001", "40702810100000000002"}, {"040349602", "30101810100000000602"},
        {"044525002", "42301810900000012345"}, {"041234000", "40817810500000000007"},
        {"044030653", "40702810555000012345"}, {"049999999", "00000000000000000000"},
    };
    std::string input;
    for (const auto& [bic, acc] : cases)
        input += bic + " " + acc + "\n";
    auto py = test::run({"/usr/bin/python3", "-c", kPythonKey}, input);
    ASSERT_EQ(py.exitCode, 0) << py.err;
    std::string ours;
    // The tool takes one pair a run while Python reads them all at once, so the outputs are joined
    // in the same order before comparing.
    for (const auto& [bic, acc] : cases) {
        auto r = test::tqtool({"ufebs-acckey", bic, acc});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        ours += r.out;
    }
    EXPECT_EQ(ours, py.out);
}

TEST(UfebsTools, BankDirectoryFromADbfWrittenByPython) {
    if (!test::haveProgram("/usr/bin/python3"))
        GTEST_SKIP() << "python3 is not installed";
    test::TempDir dir;
    const std::string dbf = (dir / "bnkseek.dbf").string();
    auto py = test::run(
        {"/usr/bin/python3", tq::test::sourceDir() + "/tests/data/ufebs/make_bnkseek.py", dbf});
    ASSERT_EQ(py.exitCode, 0) << py.err;
    auto r = test::tqtool({"ufebs-bankdir", dbf});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // In BIC order, the deleted bank left out, names from CP866.
    EXPECT_EQ(r.out, u8s(u8"040349602\tКРАСНОДАРСКОЕ ОТДЕЛЕНИЕ\n"
                         u8"044030653\tСЕВЕРО-ЗАПАДНЫЙ БАНК\n"
                         u8"044525225\tПАО СБЕРБАНК\n"));
    r = test::tqtool({"ufebs-bankdir", dbf, "040349602"});
    EXPECT_EQ(r.out, u8s(u8"КРАСНОДАРСКОЕ ОТДЕЛЕНИЕ ст-ца ЕЛИЗАВЕТИНСКАЯ\n"));
    r = test::tqtool({"ufebs-bankdir", dbf, "044030653"});
    EXPECT_EQ(r.out, u8s(u8"СЕВЕРО-ЗАПАДНЫЙ БАНК рп САНКТ-ПЕТЕРБУРГ\n"));
    // An unknown BIC is no failure and prints an empty line; a directory file that does not exist
    // does fail.
    r = test::tqtool({"ufebs-bankdir", dbf, "044525999"});
    EXPECT_EQ(r.out, "\n");
    EXPECT_NE(test::tqtool({"ufebs-bankdir", (dir / "none.dbf").string()}).exitCode, 0);
}

} // namespace
} // namespace tq
