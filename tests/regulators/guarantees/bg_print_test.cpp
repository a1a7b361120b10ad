// The guarantee printout: which bands a record prints and the texts of its coded values.
#include "platform/fs.h"
#include "regulators/guarantees/cexd_bg.h"
#include "support/report_texts.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <functional>

namespace tq::modules::guarantees {
namespace {

// Prints gGarant records with mReport_gGarant, turns the report into one string with reportTexts
// and searches it for texts that must or must not be there. electronicResident builds the base
// record, and the cases change only the fields they are about. The first test prints one record
// per report, the second prints three together to see what carries over from one to the next.
gGarant electronicResident() {
    gGarant g;
    g.SZVIDGARANT = "1";
    g.SZTIPGARANT = "0";
    g.SZNOMERGARANT = "БГ-1";
    g.SZSUMMA.setText("1234567.5");
    g.LDATAGARANT = dateFromYmd(2024, 3, 5);
    g.SZPRIZNPEREOFORM = "0";
    g.SZBKI = "1";
    g.GSVEDENIAPRINCIPAL.SZTIPPRINCIPAL = "1";
    g.GSVEDENIAPRINCIPAL.SZPRIZNAKREZ = "1";
    // The resident and non-resident groups are both filled, with different numbers, as are the
    // document and the signer. A band printed when its flags rule it out therefore shows up by its
    // own text.
    g.GSVEDENIAPRINCIPAL.GPRINCIPALREZ.SZPRINCIPALINN = "7702000000";
    g.GSVEDENIAPRINCIPAL.GPRINCIPALNEREZ.SZ_PRINCIPALINN = "NEREZ-INN";
    g.GSVEDENIAPRINCIPAL.GDOCUMENT.SZNOMERDOC = "DOC-NO";
    g.GSVEDENIAPODPISANT.SZFIO1 = "Иванов";
    return g;
}

TEST(BgPrint, BandsFollowTheRecord) {
    // A searched string that ends in a newline matches only where the printed text ends, which
    // tells a heading from a longer text that starts the same way.
    struct Case {
        const char* what;
        std::function<void(gGarant&)> set;
        std::vector<const char*> present, absent;
    };
    const std::vector<Case> cases = {
        {"electronic, resident legal entity",
         [](gGarant&) {},
         {"Банковская Гарантия\n", "ВидГарант: 1 - в электронном виде", "ДатаВыдачи: 05.03.2024",
          "1,234,567.50", "ПризнПереоформ: 0 - не переоформляется",
          "БКИ: 1 - условие содержится в гарантии", "ПринципалРез\n",
          "ПринципалИНН: 7702000000", "ТипПринципал: 1 - российские юридические лица"},
         {"Уведомление", "ФИО1", "NEREZ-INN", "ПринципалНеРез", "DOC-NO", "СведенияТовар",
          "СведенияМарки"}},
        {"paper, non-resident individual entrepreneur",
         [](gGarant& g) {
             // Kind 0 switches the heading to the notice and brings in the signers, residence 0
             // selects the non-resident group, and principal type 2 prints the document that type
             // 1 leaves out.
             g.SZVIDGARANT = "0";
             g.GSVEDENIAPRINCIPAL.SZTIPPRINCIPAL = "2";
             g.GSVEDENIAPRINCIPAL.SZPRIZNAKREZ = "0";
         },
         {"Уведомление о Банковской Гарантии\n", "ФИО1: Иванов", "ПринципалНеРез\n",
          "ПринципалИНН: NEREZ-INN", "НомерДок: DOC-NO", "ПризнакРез: 0 - нерезидент РФ"},
         {"7702000000", "ПринципалРез\n"}},
        {"a foreign person prints no document; no residence prints neither group",
         [](gGarant& g) {
             g.GSVEDENIAPRINCIPAL.SZTIPPRINCIPAL = "4";
             g.GSVEDENIAPRINCIPAL.SZPRIZNAKREZ = "";
         },
         {"ТипПринципал: 4 - иностранные лица"},
         {"DOC-NO", "NEREZ-INN", "7702000000"}},
        {"empty re-issue and credit history drop their bands",
         [](gGarant& g) {
             g.SZPRIZNPEREOFORM = "";
             g.SZBKI = "";
         },
         {"СоглСумма: "},
         {"ПризнПереоформ", "НомПредГарант", "БКИ"}},
        {"empty goods and stamp lists print their headings",
         [](gGarant& g) {
             // emplace() makes a list that is present but empty, which is enough for its heading.
             // The base record leaves both unset, and the first case expects no heading for them.
             g.PQSVEDENIATOVAR.emplace();
             g.PQSVEDENIAMARKI.emplace();
         },
         {"СведенияТовар\n", "СведенияМарки\n", "НомЗаявМарк"},
         {}},
        {"goods and stamp rows",
         [](gGarant& g) {
             // One default row, of which a single field is filled. In the stamp row the date comes
             // first and the application number last, with " | " between cells.
             g.PQSVEDENIATOVAR.emplace(1);
             (*g.PQSVEDENIATOVAR)[0].SZINFOTOVAR = "Сахар";
             g.PQSVEDENIAMARKI.emplace(1);
             (*g.PQSVEDENIAMARKI)[0].LSROKOBYAZAT = dateFromYmd(2025, 1, 2);
             (*g.PQSVEDENIAMARKI)[0].GZAYAVMARKI.SZNOMZAYAVMARK = "З-7";
         },
         {"Сахар\n", "02.01.2025 | ", " | З-7\n"},
         {}},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        // A new object for every case, since a heading can carry over between records, as the next
        // test shows.
        cEXD_BG bg;
        bg.LISTS.SPR = fs::fromPosix(dir.str()) + "\\";
        std::vector<gGarant> list(1, electronicResident());
        c.set(list[0]);
        const std::string all = test::reportTexts(bg.mReport_gGarant(list));
        for (const char* s : c.present)
            EXPECT_NE(all.find(s), std::string::npos) << c.what << ": " << s << "\n" << all;
        for (const char* s : c.absent)
            EXPECT_EQ(all.find(s), std::string::npos) << c.what << ": " << s << "\n" << all;
    }
}

// Kind 7 comes first and has no heading to reuse, kind 0 sets the notice heading, and kind 9
// prints that one again. The notice is thus found twice and the electronic heading not at all.
TEST(BgPrint, AnUnknownKindKeepsTheHeadingPrintedBefore) {
    test::TempDir dir;
    cEXD_BG bg;
    bg.LISTS.SPR = fs::fromPosix(dir.str()) + "\\";
    std::vector<gGarant> list(3, electronicResident());
    list[0].SZVIDGARANT = "7"; // first: no heading yet
    list[1].SZVIDGARANT = "0";
    list[2].SZVIDGARANT = "9";
    const std::string all = test::reportTexts(bg.mReport_gGarant(list));
    std::size_t first = all.find("Уведомление о Банковской Гарантии\n");
    ASSERT_NE(first, std::string::npos) << all;
    // Searching from first + 1 skips the match already found, so a hit here is the repeated
    // heading of the third record.
    EXPECT_NE(all.find("Уведомление о Банковской Гарантии\n", first + 1), std::string::npos);
    EXPECT_EQ(all.find("Банковская Гарантия\n"), std::string::npos);
    EXPECT_EQ(all.find("ФИО1"), all.rfind("ФИО1")); // only the paper one has signers
}

} // namespace
} // namespace tq::modules::guarantees
