/*
 * Looks up the texts of system error codes by three routes: directly in cMisc, through failureText
 * for a failed platform call, and through the errtext command of the tool. The texts are compared
 * exactly, trailing blanks included. A change of wording or padding in the lookup therefore fails
 * here.
 */
#include "common/misc.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(MiscTest, ErrorTexts) {
    tq::cMisc m;
    // The rows cover four forms of answer: number and name, number with UNKNOWN ERROR, a bare
    // ERROR CODE for codes without an entry, and storage codes whose text carries no number.
    struct Case {
        int32_t code;
        const char* text;
    } cases[] = {
        {2, "2: FILE NOT FOUND"},
        {3, "3: PATH NOT FOUND"},
        {5, "5: ACCESS DENIED"},
        {14, "14: OUT OF MEMORY"},
        {35, "35: UNKNOWN ERROR"},
        {71, "71: REQ NOT ACCEPTED"},
        {112, "112: DISK FULL"},
        {122, "122: INSUFFICIENT BUFFER"},
        {161, "161: ERROR_BAD_PATHNAME: The specified path is invalid."},
        {170, "170: BUSY     "},
        {183, "183: ALREADY EXISTS"},
        {230, "230: BAD PIPE "},
        {1066, "1066: ERROR SERVICE SPECIFIC ERROR"},
        {1338, "1338: INVALID SECURITY DESCRIPTOR"},
        {1445, "1445: NON MDI-CHILD WINDOW"},
        {1450, "1450: ERROR_NO_SYSTEM_RESOURCES|Insufficient system resources exist to complete "
               "the requested service"},
        {2404, "2404: DEVICE IN USE"},
        // The names filled with blanks to nine characters after ": ".
        {212, "212: LOCKED   "},
        {232, "232: NO DATA  "},
        {998, "998: NOACCESS "},
        {1008, "1008: NO TOKEN "},
        {1009, "1009: BADDB    "},
        {1010, "1010: BADKEY   "},
        {1011, "1011: CANTOPEN "},
        {1012, "1012: CANTREAD "},
        {1119, "1119: IRQ BUSY "},
        {1156, "1156: DDE FAIL "},
        {1237, "1237: RETRY    "},
        {1246, "1246: CONTINUE "},
        {37, "37: UNKNOWN ERROR"},
        {115, "115: UNKNOWN ERROR"},
        {116, "116: UNKNOWN ERROR"},
        {0, "ERROR CODE 0"},
        {-1, "ERROR CODE -1"},
        {80, "ERROR CODE 80"},
        {90, "ERROR CODE 90"},
        {99, "ERROR CODE 99"},
        {163, "ERROR CODE 163"},
        {static_cast<int32_t>(0x80030002u), "STG_E_FILENOTFOUND: %1 could not be found."},
        {0x00030200, "STG_S_CONVERTED: The underlying file was converted to compound file format."},
        {static_cast<int32_t>(0x80070005u), "ERROR CODE -2147024891"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m.mGetErrorText(c.code), c.text) << c.code;
    // A failed call of the platform layer reads its code the same way, a code past 2^31 as the
    // negative number the message has always shown.
    EXPECT_EQ(tq::failureText(tq::Status(2)), "2: FILE NOT FOUND");
    // 0x80070005 is 2147942405, and as a signed 32-bit number 2147942405 - 4294967296 =
    // -2147024891.
    EXPECT_EQ(tq::failureText(tq::Status(0x80070005u)), "ERROR CODE -2147024891");
    // This code adds advice for the operator after the name, so the whole text is pinned,
    // separators included.
    EXPECT_EQ(
        m.mGetErrorText(32),
        "32: SHARING VIOLATION||Файл занят другим приложением.|Закройте его и попробуйте еще раз.");
}

TEST(MiscTest, TheToolGivesTheSameTexts) {
    // The tool ends the text with one line feed, which the comparison includes.
    auto r = tq::test::tqtool({"errtext", "5"});
    EXPECT_EQ(r.out, "5: ACCESS DENIED\n");
    // Codes can also be given in hexadecimal, here one past 2^31 that must still find its storage
    // text. %1 stays in the output because nothing is substituted for it.
    r = tq::test::tqtool({"errtext", "0x80030050"});
    EXPECT_EQ(r.out, "STG_E_FILEALREADYEXISTS: %1 already exists.\n");
}

} // namespace
