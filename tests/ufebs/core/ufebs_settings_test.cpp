// The UFEBS settings through the test-support tool.
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace tq {
namespace {

// Runs the tool's ufebs-ini command on a settings file in a temporary folder and checks the
// key=value lines it prints. The helper picks one value out of that output, so the tests can
// compare key by key. Where the tool also writes the file, the test reads the bytes back itself,
// because the output is UTF-8 while the OEM keys in the file are CP866.
std::string line(const std::string& out, const std::string& key) {
    const std::size_t at = out.find("\n" + key + "=");
    // A key counts only at the start of a line: after a line break, or at position 0 for the first
    // line. Without this, asking for BIC could stop inside OwnBIC or SWIFTBIC.
    const std::size_t from =
        at == std::string::npos ? (out.rfind(key + "=", 0) == 0 ? 0 : std::string::npos) : at + 1;
    // A key that was not printed must differ from one printed with an empty value, or the checks
    // against "" would pass for a missing key.
    if (from == std::string::npos)
        return "<missing>";
    const std::size_t eq = from + key.size() + 1;
    // For "A=1\nBIC=044\n" and BIC the break is found at 3, the key starts at 4, the value at 8
    // and ends before 11, giving "044". With no closing line break the length becomes huge and
    // substr stops at the end of the text.
    return out.substr(eq, out.find('\n', eq) - eq);
}

TEST(UfebsSettings, DefaultsOfAFreshFileAndNoBuiltInBankValues) {
    test::TempDir dir;
    const std::string ini = (dir / "zn_UFEBC.ini").string();
    // The file exists but holds nothing, so each value printed comes from the program's defaults.
    test::writeFile(ini, "");
    auto r = test::tqtool({"ufebs-ini", ini});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(line(r.out, "PathMask"), test::utf8(u8"d:\\MCI\\VIP\\vpГГММ\\ДД\\"));
    EXPECT_EQ(line(r.out, "FileMask"), "*.xml");
    EXPECT_EQ(line(r.out, "BnkSeek"), "bnkseek.dbf");
    EXPECT_EQ(line(r.out, "UARMConfig"), "uarm.config");
    EXPECT_EQ(line(r.out, "AntiDropPath"), "Spr\\AntiDrop\\");
    EXPECT_EQ(line(r.out, "CBR_App"), "0");
    EXPECT_EQ(line(r.out, "TRS_App"), "0");
    // Only the name of the command file is checked; the folder in front of it is left open.
    EXPECT_NE(line(r.out, "AstraKBR_CMD_R").find("\\RunKBR_R.cmd"), std::string::npos);
    // Installation values stay empty until the installation sets them.
    EXPECT_EQ(line(r.out, "MaskMathXML2ABS"), "");
    EXPECT_EQ(line(r.out, "SWIFTBIC"), "");
    EXPECT_EQ(line(r.out, "CorrAcc"), "");
}

TEST(UfebsSettings, OemPathsRoundTripAndTheTestCircuitLeavesTheCodeAlone) {
    test::TempDir dir;
    const std::string ini = (dir / "t.ini").string();
    // The OEM keys hold CP866 bytes in the file.
    const std::string path866 = "\x8f\xe3\xe2\xec\\x\\"; // "Путь\x\" in CP866
    // The test path is left out, and the test code and CorrAcc are given empty. The checks below
    // expect them filled from AstraSVKPath, AstraSVKCode and OwnCorrAcc.
    test::writeFile(ini,
                    "[UFEBC]\r\nAstraSVKPath=" + path866 +
                        "\r\nAstraSVKCode=PROD\r\n"
                        "szAstraSVKCode_Test=\r\nSED_Dep_Date=05.03.2024\r\nCorrAcc=\r\n"
                        "OwnBIC=044525225\r\nOwnCorrAcc=30101810400000000225\r\nBIC=044525225\r\n");
    auto r = test::tqtool({"ufebs-ini", ini, "--write"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(line(r.out, "AstraSVKPath"), test::utf8(u8"Путь\\x\\"));
    EXPECT_EQ(line(r.out, "AstraSVKPath_Test"), test::utf8(u8"Путь\\x\\"));
    EXPECT_EQ(line(r.out, "szAstraSVKCode_Test"), "PROD");
    // The tool shows the date as year-month-day, but the file must keep its day.month.year form,
    // which is checked on the written text below.
    EXPECT_EQ(line(r.out, "SED_Dep_Date"), "2024-03-05");
    EXPECT_EQ(line(r.out, "CorrAcc"), "30101810400000000225");
    // The raw bytes are searched, since only they show that the path went back as CP866 and not as
    // the UTF-8 of the output.
    const std::string written = test::readFile(ini);
    EXPECT_NE(written.find("AstraSVKPath=" + path866), std::string::npos);
    EXPECT_NE(written.find("SED_Dep_Date=05.03.2024"), std::string::npos);
    // Read again: the same values.
    auto again = test::tqtool({"ufebs-ini", ini});
    // The whole output is compared, so a key that changed or got lost in writing shows up even if
    // no check above names it.
    EXPECT_EQ(again.out, r.out);

    // The file is replaced by one with the production code alone, so nothing from the first half
    // can fill the test code.
    test::writeFile(ini, "[UFEBC]\r\nAstraSVKCode=PROD\r\n");
    auto t = test::tqtool({"ufebs-ini", ini, "--test", "--write"});
    ASSERT_EQ(t.exitCode, 0);
    EXPECT_EQ(line(t.out, "AstraSVKCode"), "");
    EXPECT_EQ(line(t.out, "szAstraSVKCode_Test"), "");
    // With --test the code is shown empty, yet --write must not put that empty value over the
    // stored one.
    EXPECT_NE(test::readFile(ini).find("AstraSVKCode=PROD"), std::string::npos);
}

// Every key of the section with the default an empty file gives it (the tool shows the texts in
// UTF-8); the installation values (the core system's and the test server's folders, the SWIFT
// BIC) and the keys without a default are empty.
TEST(UfebsSettings, EveryKeyHasItsDefault) {
    test::TempDir dir;
    const std::string ini = (dir / "zn_UFEBC.ini").string();
    test::writeFile(ini, "");
    auto r = test::tqtool({"ufebs-ini", ini});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::pair<const char*, std::string> keys[] = {
        {"fCopyXML2ABS", "0"},
        {"fCopyXML2ABS_Test", "0"},
        {"MaskMathXML2ABS", ""},
        {"MaskMathXML2DBO", "H:\\BIC_RF\\ED807\\"},
        {"MaskMathXML2ABS_Test", ""},
        {"MaskFileRNP", test::utf8(u8"d:\\toMCI\\RNP_ГГММДД_РР.xml")},
        {"MaskFileBESP", test::utf8(u8"d:\\toMCI\\BESP\\BESP_ГГММДД_РР.xml")},
        {"MaskFileED", "d:\\toMCI\\ED\\ED_*.xml"},
        {"AstraSVKCode", ""},
        {"szAstraSVKCode_Test", ""},
        {"szAstraSVKCode_SPFS_Test", ""},
        {"szAstraSVKCode_Prom", ""},
        {"szAstraSVKCode_SPFS_Prom", ""},
        {"MaskFileRNP_Test", test::utf8(u8"d:\\toMCI_Test\\RNP_ГГММДД_РР.xml")},
        {"MaskFileBESP_Test", test::utf8(u8"d:\\toMCI_Test\\BESP\\BESP_ГГММДД_РР.xml")},
        {"MaskFileED_Test", "d:\\toMCI_Test\\ED\\ED_*.xml"},
        {"PathMask", test::utf8(u8"d:\\MCI\\VIP\\vpГГММ\\ДД\\")},
        {"PathMask_Test", test::utf8(u8"d:\\MCI\\SVK_Test\\vpГГММ\\ДД\\")},
        {"BIC", ""},
        {"CorrAcc", ""},
        {"SWIFTBIC", ""},
        {"FileMask", "*.xml"},
        {"BnkSeek", "bnkseek.dbf"},
        {"PNU_Path", ""},
        {"fDOS", "0"},
        {"CBR_App", "0"},
        {"TRS_App", "0"},
        {"szRunLoadInABSXML", ""},
        {"szRunLoadInABSXML_Test", ""},
        {"UARMConfig", "uarm.config"},
        {"AstraKBRPath", ""},
        {"AstraSVKPath", ""},
        {"AstraSVKPath_Test", ""},
        {"AstraSVKPath_Prom", ""},
        {"SED_Dep_Num", ""},
        {"SED_Dep_Date", ""},
        {"SED_Cr_Num", ""},
        {"SED_Cr_Date", ""},
        {"AntiDropPath", "Spr\\AntiDrop\\"},
    };
    // The key is added to the failure text, as the loop's line alone would not tell which entry
    // differs.
    for (const auto& [key, value] : keys)
        EXPECT_EQ(line(r.out, key), value) << key;
    // An empty bank directory key takes the directory's usual place.
    test::writeFile(ini, "[SpravMFO]\r\nBnkSeek=\r\n");
    r = test::tqtool({"ufebs-ini", ini});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // An empty key is not the same as an absent one: the table above gets plain bnkseek.dbf from
    // an empty file, while a key present with no value gives the full path.
    EXPECT_EQ(line(r.out, "BnkSeek"), "\\sprav.mfo\\spr_base\\bnkseek.dbf");
}

} // namespace
} // namespace tq
