// The guarantor defaults file and the principal directory workbook, which xlrd reads back.
#include "exchange/core/exd.h"
#include "platform/clock.h"
#include "platform/ini.h"
#include "platform/fs.h"
#include "regulators/guarantees/bg_windows.h"
#include "regulators/guarantees/cexd_bg.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace tq::modules::guarantees {
namespace {

// The spr folder is not created here. The tests read files from it right after a save, so the save
// itself has to make the folder.
class BgDefaults : public ::testing::Test {
protected:
    void SetUp() override { bg.LISTS.SPR = fs::fromPosix(dir.str() + "/spr") + "\\"; }
    test::TempDir dir;
    cEXD_BG bg;
};

TEST_F(BgDefaults, GuarantorGroupRoundTripsAndAMissingFileEmptiesIt) {
    // Mode 0 writes the group to the ini file and mode 1 reads it back into the record passed in.
    gGarantSved g;
    g.SZINNGARANT = "7701000000";
    g.GADRESSGARANT.SZNASELPUNKT = "Москва";
    g.GLICENCE.LDATALIC = dateFromYmd(2001, 2, 3);
    bg.mIniGarantSved(g, 0);
    const std::string ini = test::readFile(dir.path() / "spr" / "tq_exd_gr.ini");
    EXPECT_NE(ini.find("LDATALIC=2001-02-03"), std::string::npos) << ini;
    // The address group's name is absent from the file, yet its SZNASELPUNKT comes back below, so
    // nested fields are stored without the group's name.
    EXPECT_EQ(ini.find("GADRESSGARANT"), std::string::npos) << ini;
    gGarantSved back;
    bg.mIniGarantSved(back, 1);
    EXPECT_EQ(back.SZINNGARANT.str(), "7701000000");
    EXPECT_EQ(back.GADRESSGARANT.SZNASELPUNKT.str(), "Москва");
    EXPECT_EQ(back.GLICENCE.LDATALIC, g.GLICENCE.LDATALIC);

    // The record still holds the values of the read above. Reading from a folder that does not
    // exist must blank them, or one guarantor's data would show up as another's defaults.
    cEXD_BG other;
    other.LISTS.SPR = fs::fromPosix(dir.str() + "/none") + "\\";
    other.mIniGarantSved(back, 1);
    EXPECT_EQ(back.SZINNGARANT.str(), "");
    EXPECT_EQ(back.GLICENCE.LDATALIC, 0);
}

// Both the resident and the non-resident INN are filled whatever the flag says, so that a test can
// see which of the two the code clears.
gSvedeniaPrincipal principal(const char* shortName, const char* rez, const char* inn) {
    gSvedeniaPrincipal p;
    p.SZTIPPRINCIPAL = "1";
    p.SZNAIMPRINCIPALSOKR = shortName;
    p.SZPRIZNAKREZ = rez;
    p.GPRINCIPALREZ.SZPRINCIPALINN = inn;
    p.GPRINCIPALNEREZ.SZ_PRINCIPALINN = "999";
    p.GDOCUMENT.LDATADOC = dateFromYmd(2020, 1, 31);
    return p;
}

TEST_F(BgDefaults, PrincipalDirectoryReplacesByShortNameAndReadsInXlrd) {
    gSvedeniaPrincipal a = principal("Ромашка", "1", "7702000000");
    ASSERT_EQ(bg.mPrincipals(a, 0), 1);
    EXPECT_EQ(a.GPRINCIPALNEREZ.SZ_PRINCIPALINN.str(), ""); // resident: the other group cleared
    gSvedeniaPrincipal b = principal("Астра", "0", "1");
    ASSERT_EQ(bg.mPrincipals(b, 0), 1);
    // Same short name as the first record with another INN: the row is replaced, which is why two
    // records are expected below and not three.
    gSvedeniaPrincipal a2 = principal("Ромашка", "1", "7703000000");
    ASSERT_EQ(bg.mPrincipals(a2, 0), 1);

    // A second object loads the directory from disk, so the checks cover the saved workbook and
    // not the rows still in the first object's memory.
    cEXD_BG fresh;
    fresh.LISTS.SPR = bg.LISTS.SPR;
    fresh.mLoadPrincipals();
    ASSERT_EQ(fresh.PQPRINCIPALS.records(), 2u);
    EXPECT_EQ(fresh.PQPRINCIPALS[1].SZNAIMPRINCIPALSOKR.str(), "Астра");
    EXPECT_EQ(fresh.PQPRINCIPALS[1].group().GPRINCIPALREZ.SZPRINCIPALINN.str(), ""); // non-resident
    EXPECT_EQ(fresh.PQPRINCIPALS[2].group().GPRINCIPALREZ.SZPRINCIPALINN.str(), "7703000000");
    EXPECT_EQ(fresh.PQPRINCIPALS[2].group().GDOCUMENT.LDATADOC, dateFromYmd(2020, 1, 31));

    const std::string out =
        test::python("import sys, xlrd\n"
                     "s = xlrd.open_workbook(sys.argv[1]).sheet_by_name('Principals')\n"
                     "print(s.ncols)\n"
                     "for r in range(s.nrows): print('|'.join(str(v) for v in s.row_values(r)))\n",
                     {(dir.path() / "spr" / "tq_exd_sp.xls").string()});
    // The script prints the column count before the rows, so the output has to start with 29.
    EXPECT_TRUE(out.starts_with("29\n")) << out;
    EXPECT_NE(out.find(test::utf8(u8"Рез_ПринципалИНН")), std::string::npos) << out;
    // The date has to be a text cell: a native date cell would reach xlrd's row_values as a serial
    // number and print as a float.
    EXPECT_NE(out.find("31.01.2020"), std::string::npos) << out;
    // Empty fields are cells holding one space. The INN is text too, as a numeric cell would print
    // as 7703000000.0.
    EXPECT_NE(out.find(test::utf8(u8"|Ромашка| |1| |7703000000|")), std::string::npos) << out;
}

TEST_F(BgDefaults, PickingTakesTheRowAndClearsTheOtherGroup) {
    gSvedeniaPrincipal a = principal("Ромашка", "0", "7702000000");
    a.GPRINCIPALNEREZ.SZ_KPP = "1";
    ASSERT_EQ(bg.mPrincipals(a, 0), 1);
    gSvedeniaPrincipal into = principal("Другой", "1", "5");
    EXPECT_EQ(bg.mPrincipals(into, 1), 0); // no pick window: nothing picked
    EXPECT_EQ(into.SZNAIMPRINCIPALSOKR.str(), "Другой");
    // Stands in for the pick window and answers row 1; rows are counted from one, as in the queue.
    struct First : BgWindows {
        std::size_t pickPrincipal(cEXD_BG&) override { return 1; }
        std::size_t pickCode(List, cEXD_BG&, std::string_view) override { return 0; }
    } first;
    // bind returns the windows bound before. They are put back straight after the call, because
    // first is a local object and must not stay bound once the test ends.
    BgWindows* before = BgWindows::bind(&first);
    EXPECT_EQ(bg.mPrincipals(into, 1), 1);
    BgWindows::bind(before);
    EXPECT_EQ(into.SZNAIMPRINCIPALSOKR.str(), "Ромашка");
    EXPECT_EQ(into.GPRINCIPALNEREZ.SZ_KPP.str(), "1");
    // The "5" that was in the target is gone: the picked row is a non-resident's, so the resident
    // group is emptied and not left over from the earlier record.
    EXPECT_EQ(into.GPRINCIPALREZ.SZPRINCIPALINN.str(), "");
}

TEST_F(BgDefaults, SettingsGoToSectionEXDWithTheirDefaults) {
    cEXD exd;
    exd.INIFILE = (dir.path() / "TQ_EXD.ini").string();
    bg.PCEXD = &exd;
    // Neither start value is a default, so the checks below prove that both are overwritten when
    // the ini file has no such keys.
    int32_t sign = 7;
    std::string sn = "x";
    ASSERT_EQ(bg.mGetSettings(sign, sn), 0);
    EXPECT_EQ(sign, 0);
    EXPECT_EQ(sn, "");
    // Seventy characters go in and 64 are stored, so the serial number is cut without an error and
    // the call still returns 0.
    ASSERT_EQ(bg.mPutSettings(1, std::string(70, 'A')), 0);
    EXPECT_EQ(ini::getString(exd.INIFILE.view(), "EXD", "f545Sign"), "1");
    EXPECT_EQ(ini::getString(exd.INIFILE.view(), "EXD", "545CertSN"), std::string(64, 'A'));
    ASSERT_EQ(bg.mGetSettings(sign, sn), 0);
    EXPECT_EQ(sign, 1);
    EXPECT_EQ(sn, std::string(64, 'A'));
}

TEST_F(BgDefaults, ASecondInitKeepsTheListsAndRefillsAReleasedOne) {
    bg.mInit();
    const std::size_t codes = bg.LISTS.PQLISTCODEBG.records();
    const std::size_t docs = bg.LISTS.PQLISTDOC.records();
    ASSERT_GT(codes, 0u);
    ASSERT_GT(docs, 0u);
    EXPECT_TRUE(bg.LISTS.PQLISTL.empty());
    // One record fewer but not empty: the second init must leave such a list alone. Only a list
    // emptied by free, as below, is filled again.
    bg.LISTS.PQLISTDOC.del(1);
    bg.mInit();
    EXPECT_EQ(bg.LISTS.PQLISTCODEBG.records(), codes);
    EXPECT_EQ(bg.LISTS.PQLISTDOC.records(), docs - 1); // kept as it was
    bg.LISTS.PQLISTCODEBG.free();
    bg.LISTS.PQLISTDOC.free();
    bg.mInit();
    EXPECT_EQ(bg.LISTS.PQLISTCODEBG.records(), codes);
    EXPECT_EQ(bg.LISTS.PQLISTDOC.records(), docs);
}

} // namespace
} // namespace tq::modules::guarantees
