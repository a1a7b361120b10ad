// The guarantee file: the writer's layout and sections, the reader, a new guarantee's defaults.
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "regulators/guarantees/cexd_bg.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tq::modules::guarantees {
namespace {

const std::filesystem::path kData = TQ_BG_DATA;

// Looks for a UTF-8 fragment in the bytes of a document. Record fields are compared with plain
// literals instead, so the two kinds of text must not be mixed in one check.
bool has(const std::string& text, const char8_t* utf8) {
    return text.find(test::utf8(utf8)) != std::string::npos;
}

// The example read and written back is the same file, and xmllint takes it.
TEST(GarantXml, ExampleRoundTripIsByteIdentical) {
    test::TempDir dir;
    // The folders a/b do not exist beforehand; the write has to create them.
    const std::string out = dir.str() + "/a/b/out.xml";
    auto r = test::tqtool({"bg-write", (kData / "guarantee.xml").string(), out});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // A byte comparison also covers attribute order, indentation and line ends, which an XML
    // comparison would let pass.
    EXPECT_EQ(test::readFile(out), test::readFile(kData / "guarantee.xml"));
    EXPECT_EQ(test::run({"xmllint", "--noout", out}).exitCode, 0);
}

TEST(GarantXml, ReadsEveryGroupWithEntitiesResolved) {
    cEXD_BG bg;
    gGarant g;
    // mLoad_gGarant answers 0 for a file it accepts and -1 for one it refuses.
    ASSERT_EQ(bg.mLoad_gGarant(g, fs::fromPosix((kData / "guarantee.xml").string())), 0);
    // An empty UNKNOWN means that the reader passed over no name in the example.
    EXPECT_TRUE(bg.UNKNOWN.empty());
    EXPECT_EQ(g.GGARANTSVED.SZNAIMGARANT.str(), "АО \"Банк & Ко\"");
    EXPECT_EQ(g.GSVEDENIAPRINCIPAL.SZNAIMPRINCIPAL.str(), "ООО <Импорт>");
    // The amount is held as a whole number of hundredths: 2500000.50 in the file becomes
    // 250000050.
    EXPECT_EQ(g.SZSUMMA.v, 250000050);
    EXPECT_EQ(g.LDATAGARANT, dateFromYmd(2026, 5, 12));
    EXPECT_EQ(g.GGARANTSVED.GLICENCE.LDATALIC, dateFromYmd(2001, 2, 3));
    // The stamps list is optional and may be absent altogether, so its presence is asserted before
    // it is dereferenced.
    ASSERT_TRUE(g.PQSVEDENIAMARKI);
    ASSERT_EQ(g.PQSVEDENIAMARKI->size(), 2u);
    EXPECT_EQ((*g.PQSVEDENIAMARKI)[0].GREKVOBYAZAT.SZNOMOBYAZAT.str(), "10000000/010526/0000001");
    // The second record has no obligation number of its own. It must read as empty and not take
    // over the number of the first.
    EXPECT_EQ((*g.PQSVEDENIAMARKI)[1].GREKVOBYAZAT.SZNOMOBYAZAT.str(), "");
    EXPECT_EQ((*g.PQSVEDENIAMARKI)[1].GZAYAVMARKI.SZNOMZAYAVMARK.str(), "З-2");
    EXPECT_EQ(g.GSVEDENIAPODPISANT.SZFIO2.str(), "Петров П.П.");
}

// A record with one thing set, written; what the document then carries.
struct SectionCase {
    const char* what;
    void (*set)(gGarant&);
    const char8_t* present; // nullptr: nothing asked
    const char8_t* absent;
};

// The common starting record: paper kind, resident principal, and one record in each of the goods
// and stamps lists. As both lists are filled, a section missing from the text was left out by the
// writer's rules and not for want of data.
void base(gGarant& g) {
    g.SZVIDGARANT = "0";
    g.SZTIPGARANT = "0";
    g.SZVIDOBYAZT = "010080";
    g.GSVEDENIAPRINCIPAL.SZPRIZNAKREZ = "1";
    // emplace creates the optional list, dropping any earlier one, and push_back then adds a blank
    // record for the next line to fill.
    g.PQSVEDENIATOVAR.emplace().push_back({});
    g.PQSVEDENIATOVAR->back().SZINFOTOVAR = "Товар";
    g.PQSVEDENIAMARKI.emplace().push_back({});
    g.PQSVEDENIAMARKI->back().LSROKOBYAZAT = dateFromYmd(2026, 1, 2);
}

TEST(GarantXml, SectionsFollowTheirRules) {
    // Each row changes the base record through set and names a fragment that must appear, one that
    // must not, or both. The fragments include line ends and indentation, so a change of layout
    // fails these rows too.
    const SectionCase cases[] = {
        {"electronic kind never carries signers",
         [](gGarant& g) {
             g.SZVIDGARANT = "1";
             // A signer's name is filled in on purpose: for kind "1" the section must be missing
             // even though there is something to write.
             g.GSVEDENIAPODPISANT.SZFIO1 = "Иванов";
         },
         nullptr, u8"СведенияПодписант"},
        {"paper kind without names carries no signers", [](gGarant&) {}, nullptr,
         u8"СведенияПодписант"},
        {"only the second signer",
         [](gGarant& g) {
             g.GSVEDENIAPODPISANT.SZFIO2 = "Петров";
             // A post without a name for the first signer. The first signer's attributes are left
             // out altogether, while the named second signer gets all of his, the empty ones
             // included.
             g.GSVEDENIAPODPISANT.SZPOST1 = "Директор";
         },
         u8"<СведенияПодписант\r\n     ФИО2=\"Петров\"\r\n     Должность2=\"\"\r\n     "
         u8"ПолномДок2=\"\"\r\n     />",
         u8"Должность1"},
        {"neither resident group for another sign",
         [](gGarant& g) { g.GSVEDENIAPRINCIPAL.SZPRIZNAKREZ = "2"; }, nullptr, u8"<ПринципалРез"},
        {"non-resident group", [](gGarant& g) { g.GSVEDENIAPRINCIPAL.SZPRIZNAKREZ = "0"; },
         u8"<ПринципалНерез\r\n       />", u8"<ПринципалРез"},
        {"general security without goods for 060100",
         [](gGarant& g) {
             g.SZTIPGARANT = "1";
             // The type is the same "1" as in the next row, and the goods record is still in
             // place. Only the obligation code differs: 060100 drops the goods section and 200000
             // keeps it.
             g.SZVIDOBYAZT = "060100";
         },
         nullptr, u8"<СведенияТовар"},
        {"general security with goods for 200000",
         [](gGarant& g) {
             g.SZTIPGARANT = "1";
             g.SZVIDOBYAZT = "200000";
         },
         u8"<СведенияТовар\r\n     ИнфоТовар=\"Товар\"", u8"<СведенияМарки"},
        {"stamps for alcohol", [](gGarant& g) { g.SZVIDOBYAZT = "080200"; },
         u8"<СведенияМарки\r\n     СрокОбязат=\"2026-01-02\"", u8"<РеквОбязат"},
        {"re-issue sign 0 is written, an empty one not",
         [](gGarant& g) { g.SZPRIZNPEREOFORM = "0"; }, u8"ПризнПереоформ=\"0\"", u8"БКИ="},
        {"quotes and ampersands become entities",
         [](gGarant& g) { g.GGARANTSVED.SZNAIMGARANT = "\"A\" & 'B' &amp;"; },
         u8"НаимГарант=\"&quot;A&quot; &amp; &apos;B&apos; &amp;amp;\"", nullptr},
    };
    for (const SectionCase& c : cases) {
        // A fresh record for each row, so nothing set by one case reaches the next. set must run
        // after base, because it overrides base's values.
        gGarant g;
        base(g);
        c.set(g);
        // documentText needs no object and writes no file. It escapes the value exactly as held,
        // so a field that already contains &amp; comes out as &amp;amp; and reads back unchanged.
        const std::string text = cEXD_BG::documentText(g);
        if (c.present) {
            EXPECT_TRUE(has(text, c.present)) << c.what << "\n" << text;
        }
        if (c.absent) {
            EXPECT_FALSE(has(text, c.absent)) << c.what << "\n" << text;
        }
    }
}

class GarantRead : public ::testing::Test {
protected:
    // Puts an XML declaration before the body, writes it to a file and returns the result of the
    // load. Every call uses the same bg and g, so a test that reads twice does not start from a
    // blank record.
    int read(const char8_t* body) {
        const std::string path = dir.str() + "/g.xml";
        test::writeFile(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" + test::utf8(body));
        return bg.mLoad_gGarant(g, fs::fromPosix(path));
    }
    test::TempDir dir;
    cEXD_BG bg;
    gGarant g;
};

// An unknown name is reported and passed over; everything after it is still read.
TEST_F(GarantRead, UnknownNamesAreSkippedAndReadingGoesOn) {
    ASSERT_EQ(read(u8"<Гарантия ВидГарант=\"0\" Лишний=\"1\">"
                   u8"<СведенияГарант НаимГарант=\"Банк\" Чужой=\"x\" ИННГарант=\"7701000001\">"
                   u8"<Неведомый><ИННГарант>1</ИННГарант></Неведомый><Лицензия НомЛиц=\"9\"/>"
                   u8"</СведенияГарант><СведенияБенефициар КодТО=\"10000000\"/></Гарантия>"),
              0);
    EXPECT_EQ(g.SZVIDGARANT.str(), "0");
    // The unknown element holds an ИННГарант of its own with the value 1. It is passed over with
    // its whole content, so the value read from the attribute stands.
    EXPECT_EQ(g.GGARANTSVED.SZINNGARANT.str(), "7701000001");
    EXPECT_EQ(g.GGARANTSVED.GLICENCE.SZNOMLIC.str(), "9");
    EXPECT_EQ(g.GSVEDENIABENE.SZKODTO.str(), "10000000");
    // One entry for each unknown name, in document order, starting with the enclosing element.
    // Attributes and elements are reported alike, and nothing inside a skipped element is reported
    // separately.
    const std::vector<std::string> want{"Гарантия Тэг не обрабатывается Лишний",
                                        "СведенияГарант Тэг не обрабатывается Чужой",
                                        "СведенияГарант Тэг не обрабатывается Неведомый"};
    EXPECT_EQ(bg.UNKNOWN, want);
}

TEST_F(GarantRead, CodesKeepEntitiesBlankListRecordsAreDropped) {
    ASSERT_EQ(read(u8"<Гарантия ВидОбязат=\"&amp;1\" НомерГарант=\"&amp;1\">"
                   u8"<СведенияТовар ИнфоТовар=\"\"/><СведенияТовар ИнфоТовар=\"Чай\"/>"
                   u8"<СведенияМарки СрокОбязат=\"\" НаимОбязат=\"x\"/></Гарантия>"),
              0);
    // Both attributes hold the same text in the file. The code field keeps the entity as written,
    // while the number field gets it resolved to "&1".
    EXPECT_EQ(g.SZVIDOBYAZT.str(), "&amp;1");
    EXPECT_EQ(g.SZNOMERGARANT.str(), "&1");
    ASSERT_TRUE(g.PQSVEDENIATOVAR);
    // The goods record with an empty ИнфоТовар is dropped, so the second one in the file becomes
    // the first in the list.
    ASSERT_EQ(g.PQSVEDENIATOVAR->size(), 1u);
    EXPECT_EQ((*g.PQSVEDENIATOVAR)[0].SZINFOTOVAR.str(), "Чай");
    ASSERT_TRUE(g.PQSVEDENIAMARKI);
    // The stamps record has a name but no date, and the blank date alone gets it dropped. The list
    // itself still exists, only empty.
    EXPECT_TRUE(g.PQSVEDENIAMARKI->empty());
}

// A file cut short, a file of another root or no file: the record is not one to save.
TEST_F(GarantRead, DamagedFilesAreRefused) {
    // The text ends inside an attribute value. The next call is well-formed XML with a foreign
    // root, and the last one names a file that does not exist; all three give the same -1.
    EXPECT_EQ(read(u8"<Гарантия ВидГарант=\"0\"><СведенияГарант НаимГарант=\"Б"), -1);
    EXPECT_EQ(read(u8"<Другое a=\"1\"/>"), -1);
    EXPECT_EQ(bg.mLoad_gGarant(g, fs::fromPosix(dir.str() + "/none.xml")), -1);
}

// A long value is read back whole, not cut at the tag list's width.
TEST_F(GarantRead, LongValuesAreReadWhole) {
    gGarant w;
    base(w);
    w.SZXMLVERSION = "1.0"; // as a new record has it: the reader takes only a real declaration
    // With this obligation code the stamps section is written. If the writer left it out, there
    // would be no long value to read back.
    w.SZVIDOBYAZT = "080100";
    (*w.PQSVEDENIAMARKI)[0].SZNAIMOBYAZAT = std::string(340, 'Ж');
    // A separate object does the writing, so the fixture's reader can know the value only from the
    // file.
    cEXD_BG writer;
    const std::string path = fs::fromPosix(dir.str() + "/long.xml");
    // The two results differ in meaning: mSave_gGarant answers 1 on success, mLoad_gGarant 0.
    ASSERT_EQ(writer.mSave_gGarant(w, path), 1);
    ASSERT_EQ(bg.mLoad_gGarant(g, path), 0);
    ASSERT_EQ(g.PQSVEDENIAMARKI->size(), 1u);
    EXPECT_EQ((*g.PQSVEDENIAMARKI)[0].SZNAIMOBYAZAT.str(), std::string(340, 'Ж'));
}

// A value its field cannot hold as it stands refuses the whole file with the field named, and
// nothing is written back: a date or an amount that is none is never written as "" or 0.00, a
// long text never cut, a section that stands twice never replaces the first.
TEST(GarantXml, AValueItsFieldCannotHoldRefusesTheFileAndNothingIsWritten) {
    test::TempDir dir;
    // Each row damages one place in this accepted file, so a refusal can come only from that
    // change.
    const std::string good = test::readFile(kData / "guarantee.xml");
    // from is replaced by to, and message is a part of the expected error, or nullptr where only
    // the refusal matters. Example of a control digit: for the INN 7701000001 the weights 2, 4,
    // 10, 3, 5, 9, 4, 6, 8 give 14 + 28 + 3 = 45, which leaves 1 when divided by 11. The last
    // digit must therefore be 1, and 7701000000 is refused.
    struct Case {
        const char* what;
        const char8_t* from;
        // A string and not a literal, because some values are put together at run time, such as a
        // name of 255 letters for a field that takes 254.
        std::string to;
        const char8_t* message;
    } cases[] = {
        {"impossible date", u8"ДатаВыдачи=\"2026-05-12\"", test::utf8(u8"ДатаВыдачи=\"2026-02-30\""),
         u8"Значение Гарантия/ДатаВыдачи не дата (ГГГГ-ММ-ДД): \"2026-02-30\""},
        {"date of another picture", u8"ДатаЛиц=\"2001-02-03\"", test::utf8(u8"ДатаЛиц=\"03.02.2001\""),
         u8"Значение Лицензия/ДатаЛиц не дата"},
        {"letter in the amount", u8"Сумма=\"2500000.50\"", test::utf8(u8"Сумма=\"12a\""),
         u8"Значение Гарантия/Сумма не сумма"},
        {"23 digits", u8"Сумма=\"2500000.50\"",
         test::utf8(u8"Сумма=\"12345678901234567890123\""), u8"Значение Гарантия/Сумма не сумма"},
        {"three decimals", u8"Сумма=\"2500000.50\"", test::utf8(u8"Сумма=\"1.505\""),
         u8"Значение Гарантия/Сумма не сумма"},
        {"negative amount", u8"Сумма=\"2500000.50\"", test::utf8(u8"Сумма=\"-5.00\""),
         u8"Значение Гарантия/Сумма не сумма"},
        {"name beyond its field", u8"НаимПринципал=\"ООО &lt;Импорт&gt;\"",
         test::utf8(u8"НаимПринципал=\"") + std::string(255, 'N') + "\"",
         u8"Значение СведенияПринципал/НаимПринципал длиннее 254 знаков"},
        {"INN beyond its field", u8"ИННГарант=\"7701000001\"",
         test::utf8(u8"ИННГарант=\"770100000012345\""),
         u8"Значение СведенияГарант/ИННГарант длиннее 14 знаков"},
        {"INN of the guarantor with a wrong control digit", u8"ИННГарант=\"7701000001\"",
         test::utf8(u8"ИННГарант=\"7701000000\""),
         u8"СведенияГарант/ИННГарант: неверное контрольное число ИНН"},
        {"INN of the guarantor of a person's length", u8"ИННГарант=\"7701000001\"",
         test::utf8(u8"ИННГарант=\"771234567859\""), u8"СведенияГарант/ИННГарант: ИНН организации"},
        {"OGRN with a wrong control digit", u8"ОГРН=\"1027700000008\"",
         test::utf8(u8"ОГРН=\"1027700000000\""), u8"СведенияГарант/ОГРН: неверное контрольное"},
        {"SWIFT BIC as the BIK", u8"БИК=\"044525000\"", test::utf8(u8"БИК=\"SABRRUMMXXXX\""),
         u8"/БИК: БИК - 9 цифр"},
        {"principal's INN of 4 digits", u8"ПринципалИНН=\"7702000004\"",
         test::utf8(u8"ПринципалИНН=\"7702\""), u8"ПринципалРез/ПринципалИНН: ИНН"},
        {"account of 19 digits", u8"НомРасчСчет=\"40702810000000000001\"",
         test::utf8(u8"НомРасчСчет=\"4070281000000000000\""), u8"ПринципалРез/НомРасчСчет"},
        {"guarantor's correspondent account with a wrong key",
         u8"НомКорСчет=\"30101810900000000000\"",
         test::utf8(u8"НомКорСчет=\"30101810000000000000\""),
         u8"СведенияГарант/НомКорСчет: неверный ключ счета при БИК 044525000"},
        {"principal's account with a wrong key against its BIK", u8"НомРасчСчет=\"40702810000000000001\"",
         test::utf8(u8"БИК=\"044525225\" НомРасчСчет=\"40702810000000000001\""),
         u8"ПринципалРез/НомРасчСчет: неверный ключ счета при БИК 044525225"},
        {"KPP of 10 characters", u8"КПП=\"770201001\"", test::utf8(u8"КПП=\"7702010011\""),
         u8"ПринципалРез/КПП: КПП"},
        {"second beneficiary section", u8"<СведенияТовар",
         test::utf8(u8"<СведенияБенефициар КодТО=\"10702000\" НаимТО=\"Другая\" />\r\n   "
                    u8"<СведенияТовар"),
         u8"Раздел СведенияБенефициар в Гарантия повторен"},
        {"second licence", u8"</СведенияГарант>",
         test::utf8(u8"<Лицензия НомЛиц=\"5\" ДатаЛиц=\"\"/></СведенияГарант>"),
         u8"Раздел Лицензия в СведенияГарант повторен"},
        // Not XML at all: the parser refuses it before any value is looked at.
        {"control character by reference", u8"НаимТО=\"ФТС России\"",
         test::utf8(u8"НаимТО=\"ФТС&#1;России\""), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = good;
        const std::string from = test::utf8(c.from);
        const std::size_t at = text.find(from);
        // Stops at a row whose text is no longer in the example. Without it, replace would be
        // called with npos and throw. Only the first occurrence is replaced, so from must be
        // distinctive enough to hit the intended attribute.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, from.size(), c.to);
        const std::string in = dir.str() + "/in.xml", out = dir.str() + "/out.xml";
        test::writeFile(in, text);
        auto r = test::tqtool({"bg-write", in, out});
        EXPECT_EQ(r.exitCode, 1);
        if (c.message) {
            EXPECT_NE(r.err.find(test::utf8(c.message)), std::string::npos) << r.err;
        }
        // The refusal must come before the output is opened: not even an empty file may be left
        // behind.
        EXPECT_FALSE(std::filesystem::exists(out));
        cEXD_BG bg;
        gGarant g;
        // The same file is loaded directly as well, which shows that the reader itself refuses it
        // and not only the command-line tool.
        EXPECT_EQ(bg.mLoad_gGarant(g, fs::fromPosix(in)), -1);
    }
}

// A TAB, CR or LF given by reference in a value is written back as its reference: xmllint reads
// the value written as the one read, where raw they would read as blanks.
TEST(GarantXml, LineBreaksInAValueAreWrittenAsReferences) {
    test::TempDir dir;
    std::string text = test::readFile(kData / "guarantee.xml");
    const std::string from = test::utf8(u8"НаимГарантСокр=\"Банк\"");
    text.replace(text.find(from), from.size(),
                 test::utf8(u8"НаимГарантСокр=\"Банк&#13;&#10;Ко&#9;1\""));
    const std::string in = dir.str() + "/in.xml", out = dir.str() + "/out.xml";
    test::writeFile(in, text);
    auto r = test::tqtool({"bg-write", in, out});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The references must come back in the same decimal form and place, since the whole file is
    // compared.
    EXPECT_EQ(test::readFile(out), text);
    auto lint = test::run({"xmllint", "--xpath",
                           test::utf8(u8"string(//*[local-name()='СведенияГарант']/"
                                      u8"@НаимГарантСокр)"),
                           out});
    ASSERT_EQ(lint.exitCode, 0) << lint.err;
    // xmllint ends its output with a line feed of its own, which is cut off before comparing. The
    // value ends in "1", so the cut takes nothing from it.
    EXPECT_EQ(lint.out.substr(0, lint.out.find_last_not_of('\n') + 1),
              test::utf8(u8"Банк\r\nКо\t1"));
    cEXD_BG bg;
    gGarant g;
    ASSERT_EQ(bg.mLoad_gGarant(g, fs::fromPosix(out)), 0);
    EXPECT_EQ(g.GGARANTSVED.SZNAIMGARANTSOKR.str(), "Банк\r\nКо\t1");
}

// A record built without a declaration (no version) is written with the version a new one gets:
// xmllint takes the file and the reader reads it back whole.
TEST(GarantXml, ARecordWithoutAVersionIsWrittenAsXml) {
    test::TempDir dir;
    cEXD_BG bg;
    gGarant g;
    ASSERT_EQ(bg.mLoad_gGarant(g, fs::fromPosix((kData / "guarantee.xml").string())), 0);
    // Clearing the version imitates a record built in memory; the rest still comes from the
    // example, so the file stays acceptable to the reader.
    g.SZXMLVERSION = "";
    const std::string out = dir.str() + "/out.xml";
    ASSERT_EQ(bg.mSave_gGarant(g, fs::fromPosix(out)), 1);
    // The first 20 characters are the declaration up to and including the blank after the version.
    EXPECT_EQ(test::readFile(out).substr(0, 20), "<?xml version=\"1.0\" ");
    EXPECT_EQ(test::run({"xmllint", "--noout", out}).exitCode, 0);
    gGarant back;
    ASSERT_EQ(bg.mLoad_gGarant(back, fs::fromPosix(out)), 0) << bg.REFUSED;
    EXPECT_EQ(back.SZXMLVERSION.str(), "1.0");
    EXPECT_EQ(back.SZNOMERGARANT.str(), g.SZNOMERGARANT.str());
    bg.mFree_gGarant(g);
    bg.mFree_gGarant(back);
}

TEST(GarantNew, DefaultsOfANewGuarantee) {
    test::TempDir dir;
    cEXD_BG bg;
    bg.LISTS.SPR = fs::fromPosix(dir.str()) + "\\";
    tqKTAM office;
    office.CODE = "10000000";
    office.NAMT = "ФТС России";
    // The office has to be in the list before mNew_gGarant runs: the beneficiary's name checked
    // below comes from this record.
    bg.LISTS.PQKTAM.add(office);
    gGarantSved bank;
    bank.SZINNGARANT = "7701000000";
    // Hands over the bank's details for mNew_gGarant to use; the INN set above turns up in the
    // middle of the new guarantee's number.
    bg.mIniGarantSved(bank, 0);
    gSvedeniaPodpisant signers;
    signers.SZFIO1 = "Иванов";
    // A signer is handed over in the same way, yet the new guarantee must start with an empty
    // signer name and no signers section.
    bg.mIniPodpisant(signers, 0);
    gGarant g;
    bg.mNew_gGarant(g);
    // 36 characters is the length of a UUID in text form: 32 hexadecimal digits and 4 hyphens. The
    // next check wants the letters in lower case.
    EXPECT_EQ(g.SZIDDOCUM.str().size(), 36u);
    EXPECT_EQ(g.SZIDDOCUM.str(), lower1251(g.SZIDDOCUM.str()));
    EXPECT_TRUE(g.SZNOMERGARANT.str().starts_with("БГ_7701000000_"));
    // The number ends in the current date and time, so only its prefix and length can be checked.
    EXPECT_EQ(g.SZNOMERGARANT.str().size(), std::string("БГ_7701000000_20260101_101010").size());
    // Dates are day counts, so adding 30 means thirty days.
    EXPECT_EQ(g.LSROKDEIST, g.LDATAGARANT + 30);
    EXPECT_EQ(g.GSVEDENIABENE.SZNAIMTO.str(), "ФТС России");
    EXPECT_TRUE(g.GSVEDENIAPODPISANT.SZFIO1.str().empty());
    const std::string text = cEXD_BG::documentText(g);
    for (const char8_t* s :
         {u8"Сумма=\"1500000.00\"", u8"ВидОбязат=\"010080\"", u8"СрокОплата=\"7\""})
        EXPECT_TRUE(has(text, s)) << test::utf8(s);
    // Values and lists that a new guarantee leaves empty must not appear in the document even as
    // empty attributes or sections.
    for (const char8_t* s : {u8"ПризнПереоформ", u8"НомПредГарант", u8"БКИ", u8"СведенияПодписант",
                             u8"СведенияТовар", u8"СведенияМарки"})
        EXPECT_FALSE(has(text, s)) << test::utf8(s);
    EXPECT_TRUE(text.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                 "<!-- Generated by TQ_EXD -->\r\n <"));
}

} // namespace
} // namespace tq::modules::guarantees
