// The exchange main window's "Список в Excel" through the workbook writer the program
// registers, read back by python3-xlrd.
#include "exchange/core/exd.h"
#include "exchange/core/exd_main_locals.h"
#include "exchange/engine/formats/exd_xls_impl.h"
#include "platform/codepage.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace {

// Every row of the first sheet, cells joined by "|", with the sheet's name first.
std::string readBack(const std::string& file) {
    // Passing the path as its own argument keeps it out of the script text. Rows whose cells are
    // all empty strings are dropped, so the expected texts say nothing of empty rows; a cell
    // holding a single space still counts as filled.
    auto r = tq::test::run({"/usr/bin/python3", "-c",
                            "import xlrd, sys\n"
                            "b = xlrd.open_workbook(sys.argv[1])\n"
                            "s = b.sheet_by_index(0)\n"
                            "print(s.name)\n"
                            "for i in range(s.nrows):\n"
                            "    v = [str(c) for c in s.row_values(i)]\n"
                            "    if any(v): print('|'.join(v))\n",
                            file});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Python prints UTF-8 while the expected literals are in code page 1251, so the output is
    // converted before it is compared.
    return tq::utf8ToCp1251(r.out);
}

// SZBUFF3 carries the account's fields and SZBUFF2 the error pairs, both as "name:value" lines
// ended by CR LF.
tq::QKVT pfReceipt(const char* file3, std::string buff3, std::string buff2, int32_t fok2 = 0) {
    tq::QKVT k;
    k.SZDESCR = "ПФ: сообщение об открытии счета";
    k.SZFILE3 = file3;
    k.SZBUFF3 = buff3;
    k.SZBUFF2 = buff2;
    k.FOK2 = fok2;
    return k;
}

struct PfWorkbook : ::testing::Test {
    tq::test::TempDir dir;
    tq::test::ScriptedUi ui;
    tq::cEXD exd;
    void SetUp() override {
        exd.INIFILE = (dir.path() / "TQ_EXD.ini").string();
        // The export depends on this registration: without it pfExportToExcel returns
        // EXD_NOT_AVAILABLE, as the last test shows.
        tq::registerExdXls(exd);
    }
};

TEST_F(PfWorkbook, PensionFundReceiptsBecomeRowsUnderTheirHeadings) {
    tq::ExdMainLocals l(exd);
    l.kvt.qKVT.add(pfReceipt("SFR12ABC.xml",
                             "НомСч:40702810000000000001\r\nНаимНП:Общество с ограниченной "
                             "ответственностью Ромашка\r\nИНННП:7701000001\r\nКППНП:770101001\r\n",
                             "КодОшибки:12\r\nКодРекв:ИНН\r\nКодОшибки:14\r\nКодРекв:КПП\r\n"));
    // This receipt has no ИНН, КПП or errors, and its name comes under ФИОИП instead of НаимНП.
    l.kvt.qKVT.add(
        pfReceipt("SFR1.xml", "НомСч:40802810000000000002\r\nФИОИП:Петров П.П.\r\n", ""));
    // Accepted a second time, or not a Pension Fund message: not listed.
    l.kvt.qKVT.add(pfReceipt("SFR01.xml", "НомСч:1\r\n", "", 1));
    tq::QKVT other;
    other.SZDESCR = "Отчет 101";
    l.kvt.qKVT.add(other);

    std::string file = (dir.path() / "ListKVT.xls").string();
    ASSERT_EQ(l.pfExportToExcel(file, 1), 0);
    std::string book = readBack(file);
    // The long legal form is shortened to "ООО", with two spaces left before the name. Error lines
    // pair up: code 12 with ИНН gives "12-ИНН;", code 14 with КПП gives "14-КПП;". SFR12ABC.xml
    // yields "изм. вновь", SFR1.xml yields "изм.".
    EXPECT_EQ(book, "Список всь\n"
                    "|Список всь||||\n" // the sheet's title above the list
                    "Счет|Название|Операция|ИНН|КПП|Ошибки\n"
                    "40702810000000000001|ООО  Ромашка|изм. вновь|7701000001|770101001|"
                    "12-ИНН;14-КПП;\n"
                    "40802810000000000002|Петров П.П.|изм.| | | \n"); // an empty text is a blank
}

TEST_F(PfWorkbook, WithoutPensionFundReceiptsTheHeadingsAreWrittenAlone) {
    tq::ExdMainLocals l(exd);
    std::string file = (dir.path() / "ListKVT.xls").string();
    // An empty list is not an error: the call returns 0 and the file is still written.
    ASSERT_EQ(l.pfExportToExcel(file, 1), 0);
    EXPECT_EQ(readBack(file),
              "Список всь\n|Список всь||||\nСчет|Название|Операция|ИНН|КПП|Ошибки\n");
}

TEST(PfWorkbookUnregistered, WithoutAWriterTheExportIsNotAvailable) {
    tq::test::TempDir dir;
    tq::test::ScriptedUi ui;
    tq::cEXD exd;
    exd.INIFILE = (dir.path() / "TQ_EXD.ini").string();
    tq::ExdMainLocals l(exd);
    std::string file = (dir.path() / "ListKVT.xls").string();
    EXPECT_EQ(l.pfExportToExcel(file, 1), tq::EXD_NOT_AVAILABLE);
}

} // namespace
