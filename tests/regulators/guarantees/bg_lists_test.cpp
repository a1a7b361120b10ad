// The reference lists: the built-in obligation tree and document kinds, and the lists read from
// workbooks and tables made by other programs.
#include "platform/fs.h"
#include "regulators/guarantees/bg_lists.h"
#include "regulators/guarantees/bg_windows.h"
#include "regulators/guarantees/cexd_bg.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace tq::modules::guarantees {
namespace {

// Checks the code lists held by cBgLists and the cEXD_BG pickers that work on them. The obligation
// and document lists are there in a fresh object, while the language, country and customs tests
// first write tables or workbooks into a temporary folder that SPR points to and then look names
// up by code. The last test binds its own BgWindows and checks how the index argument and the
// returned row decide what lands in the caller's code and name buffers.
TEST(BgLists, ObligationDescriptionsCarryTheirHeadings) {
    cBgLists l;
    EXPECT_EQ(l.PQLISTCODEBG.records(), 122u);
    // The wanted text runs from the outer heading down to the entry itself: 040310 joins the
    // opening "при определении:", the item "3) ..." and the closing "экспорта;", while 020000 has
    // one part only. An empty or unlisted code gives an empty string. The comparison is exact, so
    // the double space before "таможенную" in the first case has to stay.
    const struct {
        const char* code;
        std::string want;
    } cases[] = {
        {"040310", "Осуществление выпуска товаров при определении: 3) классификационного кода "
                   "товара по единой Товарной номенклатуре внешнеэкономической деятельности "
                   "Евразийского экономического союза (далее - ТН ВЭД ЕАЭС) при помещении "
                   "товаров под  таможенную процедуру: экспорта;"},
        {"020000", "Отсрочка уплаты таможенных пошлин, налогов"},
        {"080100", "Приобретение акцизных марок в отношении: табачной продукции;"},
        {"040496", "Осуществление выпуска товаров при определении: 4) таможенной стоимости "
                   "товаров и (или) страны происхождения товаров, и (или) классификационного "
                   "кода товара по ТН ВЭД ЕАЭС при помещении товаров под таможенную процедуру "
                   "беспошлинной торговли;"},
        {"", ""},
        {"999999", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(l.mDescr_CodeBG(c.code), c.want) << c.code;
    // Headings are never codes.
    for (const tqListCodeBG& e : l.PQLISTCODEBG)
        EXPECT_EQ(e.LFLAG == 1, !e.SZCODE.view().empty()) << e.SZSTR.str();
}

TEST(BgLists, DocumentKindsAreSortedByCode) {
    cBgLists l;
    ASSERT_EQ(l.PQLISTDOC.records(), 14u);
    // Rows are numbered from 1, so with 14 records [14] is the last one and [1] holds the lowest
    // code.
    EXPECT_EQ(l.PQLISTDOC[1].CODE.str(), "03");
    EXPECT_EQ(l.PQLISTDOC[14].CODE.str(), "91");
    EXPECT_EQ(l.documentName("21"), "Паспорт гражданина Российской Федерации");
    EXPECT_EQ(l.documentName("99"), "");
}

// A DBF III table written by a small Python writer: fields (name, type, length), rows in UTF-8
// stored in CP866.
const char* kDbfWriter = R"(
import sys, struct, json
path, fields, rows = sys.argv[1], json.loads(sys.argv[2]), json.loads(sys.argv[3])
reclen = 1 + sum(f[2] for f in fields)
out = bytearray(struct.pack('<BBBBIHH20x', 3, 126, 1, 1, len(rows), 32 + 32 * len(fields) + 1, reclen))
for name, typ, ln in fields:
    out += struct.pack('<11sc4xBB14x', name.encode(), typ.encode(), ln, 0)
out += b'\r'
for r in rows:
    out += b' ' + b''.join(v.encode('cp866').ljust(f[2], b' ')[:f[2]] for v, f in zip(r, fields))
out += b'\x1a'
open(path, 'wb').write(out)
)";

class BgListFiles : public ::testing::Test {
protected:
    // Only sets the folder, in backslash form with a closing backslash. It is still empty here,
    // and each test fills it before its first lookup.
    void SetUp() override { l.SPR = fs::fromPosix(dir.str()) + "\\"; }
    // Declared before l, so it is destroyed after it and the folder outlives the lists that use
    // it.
    test::TempDir dir;
    cBgLists l;
};

TEST_F(BgListFiles, LanguagesAndCountriesFromTables) {
    // Two fields give a header of 32 + 2 * 32 + 1 = 97 bytes and records of 1 + 2 + 40 = 43. The
    // writer pads and cuts after encoding to CP866, where a Cyrillic letter is one byte, so field
    // lengths count letters.
    test::python(kDbfWriter,
                 {dir.str() + "/langs.dbf", R"([["KOD","C",2],["NAME","C",40]])",
                  test::utf8(u8R"([["ru","Русский"],["en","Английский"],["de","Немецкий"]])")});
    // Four rows are written but two records are expected: SU has an END_DATE in the past and the
    // "." row is no country. RU and BY have a blank END_DATE and stay, with BY moved to row 1
    // although it is written last.
    test::python(
        kDbfWriter,
        {dir.str() + "/goslist.dbf",
         R"([["ISO_LAT2","C",2],["ISO_LAT3","C",3],["ISO_DIG","C",3],["ISO_CURR","C",3],
                      ["NAME_RUSH","C",60],["SHORT_NAME","C",40],["NAME_ENGL","C",40],
                      ["BEGIN_DATE","D",8],["END_DATE","D",8]])",
         test::utf8(
             u8R"([["RU","RUS","643","RUB","Российская Федерация","Россия","Russia","19920101","        "],
                      ["SU","SUN","810","SUR","Союз ССР","СССР","USSR","19220101","19911231"],
                      [".","","","","","","","",""],
                      ["BY","BLR","112","BYN","Республика Беларусь","Беларусь","Belarus","19920101","        "]])")});
    // No load is called before this; the lookup itself brings in the table. The rows were written
    // as ru, en, de, so "de" in row 1 below shows they get sorted by code.
    EXPECT_EQ(l.languageName("ru"), "Русский");
    ASSERT_EQ(l.PQLISTL.records(), 3u);
    EXPECT_EQ(l.PQLISTL[1].CODE.str(), "de");
    EXPECT_EQ(l.languageName("xx"), "");
    EXPECT_EQ(l.countryName("BY"), "Беларусь");
    EXPECT_EQ(l.countryName("SU"), ""); // ended
    ASSERT_EQ(l.PQLISTC.records(), 2u);
    EXPECT_EQ(l.PQLISTC[1].ISO_LAT2.str(), "BY");
}

// The customs offices from a workbook gnumeric wrote; the Cyrillic-named one wins.
TEST_F(BgListFiles, CustomsOfficesFromTheWorkbook) {
    ASSERT_TRUE(test::haveProgram("ssconvert"));
    // ssconvert takes the output format from the extension of name. The lambda returns void, as
    // ASSERT_EQ requires, and a failed conversion leaves the lambda, not the test.
    auto book = [&](const char* name, const char8_t* csv) {
        const auto csvPath = dir.path() / "k.csv";
        test::writeFile(csvPath, test::utf8(csv));
        ASSERT_EQ(test::run({"ssconvert", csvPath.string(), (dir.path() / name).string()}).exitCode,
                  0);
    };
    book("KTAM.xls", u8"1,10000000,1,1,1,Латинский,,,,,\n");
    EXPECT_EQ(l.customsName("10000000"), "Латинский");
    // The two names look alike, but this one is in Cyrillic letters, so the Latin KTAM.xls stays
    // beside it in the folder.
    book("КТАМ.xls", u8"1,10000000,1,1,1,ФТС России,Федеральная таможенная служба,,,,\n"
                     u8"2,10702000,2,2,2,Дальневосточное ТУ,,,,,\n");
    // The lookup above has already filled the list from the Latin workbook, so the new one is
    // loaded explicitly. Two records, not three, and the new name for 10000000 show that the
    // earlier row is gone.
    ASSERT_GE(l.mLoad_KTAM(), 0);
    ASSERT_EQ(l.PQKTAM.records(), 2u);
    // NAME_ALL comes from the seventh column. Where that is empty, as for 10702000, customsName
    // gives the sixth.
    EXPECT_EQ(l.PQKTAM[1].NAME_ALL.str(), "Федеральная таможенная служба");
    EXPECT_EQ(l.customsName("10702000"), "Дальневосточное ТУ");
    EXPECT_EQ(l.customsName("1"), "");
}

} // namespace
} // namespace tq::modules::guarantees

namespace tq::modules::guarantees {
namespace {

// The picker given rows by the test in place of the windows.
struct Picks : BgWindows {
    // Row handed back by pickCode, counted from 1; 0 means nothing was picked.
    std::size_t row = 0;
    List asked = List::Doc;
    std::string code;
    std::size_t pickPrincipal(cEXD_BG&) override { return 0; }
    std::size_t pickCode(List list, cEXD_BG&, std::string_view c) override {
        asked = list;
        code = c;
        return row;
    }
};

TEST(BgPickers, LookupsAndPicksSetCodeAndName) {
    cEXD_BG bg;
    tqKTAM office;
    office.CODE = "10702000";
    office.NAMT = "Дальневосточное ТУ";
    bg.LISTS.PQKTAM.add(office);
    char code[9] = "10702000";
    char name[64] = "старое";
    // With -1 the name is refreshed from the code already in the buffer; with 0, further down, the
    // bound BgWindows is asked for a row.
    EXPECT_EQ(bg.mPick_KTAM(code, sizeof code, -1, name, sizeof name), 0);
    EXPECT_STREQ(name, "Дальневосточное ТУ");
    std::strcpy(code, "1");
    bg.mPick_KTAM(code, sizeof code, -1, name, sizeof name);
    EXPECT_STREQ(name, ""); // a code not listed empties the name
    char doc[3] = "21";
    char docName[121] = "";
    bg.mPick_Doc(doc, sizeof doc, -1, docName, sizeof docName);
    EXPECT_STREQ(docName, "Паспорт гражданина Российской Федерации");

    Picks picks;
    // bind returns the previous object, which must be put back at the end because picks is a
    // local. Only EXPECT checks stand in between, so a failed one does not skip that step.
    BgWindows* before = BgWindows::bind(&picks);
    EXPECT_EQ(bg.mPick_Doc(doc, sizeof doc, 0, docName, sizeof docName), 0); // nothing picked
    EXPECT_EQ(picks.code, "21");
    // Row 1 of the document list is code 03, so both buffers change from 21 to it and the call
    // returns 1.
    picks.row = 1;
    EXPECT_EQ(bg.mPick_Doc(doc, sizeof doc, 0, docName, sizeof docName), 1);
    EXPECT_STREQ(doc, "03");
    EXPECT_STREQ(docName, "Свидетельство о рождении");
    // The first entry of the obligation tree is a heading: never picked.
    char kind[8] = "080100";
    EXPECT_EQ(bg.mPick_CodeBG(kind, sizeof kind, 0), 0);
    EXPECT_STREQ(kind, "080100");
    // Row 3 carries a code, so this time the pick succeeds and 010080 replaces 080100.
    picks.row = 3;
    EXPECT_EQ(bg.mPick_CodeBG(kind, sizeof kind, 0), 1);
    EXPECT_STREQ(kind, "010080");
    EXPECT_EQ(picks.asked, BgWindows::List::CodeBG);
    BgWindows::bind(before);
}

} // namespace
} // namespace tq::modules::guarantees
