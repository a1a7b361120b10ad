// The family's own lists and directory messages: the counterparty list file (checked with iconv
// and cat -A), the MT names, the service directory ED574 with its request ED573, the SWIFT BIC
// search, the change request ED512, the correction notice ED530 and the day list.
#include "common/tqxml.h"
#include "common/xml.h"
#include "platform/fs.h"
#include "shell/program.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "ufebs/core/ed_frame.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/financial/ed5xx.h"
#include "ufebs/financial/fin_family.h"
#include "ufebs/financial/fin_type.h"
#include "ufebs/workplace/workplace_actions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace tq {
namespace {

using test::TempDir;

// Feeds ED5xx messages as text through the XML parser and the registry's read, load and link
// steps, then checks the lists, searches and texts built from the records. The tests share one
// fixture, which gives each of them a fresh cUFEBC and its own start folder, so the counterparty
// list files under spr/SPFS do not pass from one test to the next. The message types must be
// assembled before anything is read. Expected message boxes are scripted before the call that
// opens them.
const int32_t kFinDirectoryDay = 81527; // 15 March 2024

struct FinDirectoryAssembled {
    FinDirectoryAssembled() { assembleUfebs(); }
};

class Directory : public ::testing::Test {
protected:
    // The static object runs the assembly once for the process, even if the suite is set up again
    // in a repeated run.
    static void SetUpTestSuite() { static FinDirectoryAssembled once; }
    void SetUp() override {
        u.mInit();
        u.LDATE = kFinDirectoryDay;
        // This is the bank's own code. The sample messages use it as receiver or as author of the
        // request, which makes them incoming or outgoing for this bank.
        u.SZCODE = "4525999000";
        start = std::make_unique<test::StartFolder>(dir.str());
    }
    // Parses the text into the fixture's q, finds the element of the asked type and lets the
    // registry read it. The parsed content of an earlier call is replaced. The registry's code
    // goes to result when the caller passes one; otherwise the caller judges by the returned
    // record.
    EdAny read(const std::string& type, const std::string& text, int* result = nullptr) {
        q = tqXML();
        EXPECT_GE(u.PCXML->mBuff2XML(q, "t", text, "t.xml"), 0);
        EdAny a = edRegistry().make(type);
        std::size_t pos = 1;
        // Steps over whatever stands before the message's element. The has() test ends the search
        // when no such element exists.
        while (q.has(pos) && !(q.kind(pos) == XmlKind::Element && q.name(pos) == type))
            ++pos;
        const int r = edRegistry().read(u, a, q, pos, 1);
        if (result)
            *result = r;
        return a;
    }
    // Members are destroyed in reverse order, so the start folder object goes before the temporary
    // folder it was made from. Keep dir declared first.
    TempDir dir;
    std::unique_ptr<test::StartFolder> start;
    cUFEBC u;
    tqXML q;
};

TEST_F(Directory, TheCounterpartyListKeepsOneRowPerKeyInItsFileOfTheCircuit) {
    test::ScriptedUi ui;
    cED5xx& x = ed5xx(u);
    // Nothing has been saved yet, so there is no file to load.
    EXPECT_EQ(x.mLoadListCA(x.PQCA, 1), -1);
    EXPECT_EQ(x.mAddListCA(x.PQCA, "ED503", "MT103,", "Банк А", "BANKRUMM", "4525000000"), 0);
    EXPECT_EQ(x.mAddListCA(x.PQCA, "ED501", "", "Банк А", "", "4525000000"), 0);
    // The same key again: one row with the new name and MT list.
    EXPECT_EQ(x.mAddListCA(x.PQCA, "ED503", "MT103,MT202,", "Банк Б", "BANKRUMM", "4525000000"), 0);
    ui.on("", "Этот банк не дал вам право слать себе ED503", BtnOk, 1);
    // An ED503 row needs at least one message type. The refusal shows the scripted box and leaves
    // the list at two rows.
    EXPECT_EQ(x.mAddListCA(x.PQCA, "ED503", "", "Банк В", "BANKRUMX", "4525000001"), -1);
    ASSERT_EQ(x.PQCA.records(), 2u);
    const auto file = dir / "spr" / "SPFS" / "ListCA.txt";
    ASSERT_TRUE(std::filesystem::exists(file));
    // cat -A makes the separators visible: TAB as ^I, CR as ^M and the line end as $.
    const auto cat = test::run({"cat", "-A", file.string()});
    // Five TAB-ended fields a line, CR LF, rows in key order.
    const auto lines = cat.out;
    // The second row starts two characters on, past the $ and its line break.
    const std::size_t second = lines.find("$\n") + 2;
    EXPECT_EQ(lines.rfind("ED501^I4525000000^I^I", 0), 0u) << lines;
    // The ED501 row has no message types, but its empty last field still ends with a TAB, hence
    // two in a row after the name.
    EXPECT_NE(lines.find("^I^I^M$\n"), std::string::npos) << lines;
    EXPECT_EQ(lines.substr(second, 27), "ED503^I4525000000^IBANKRUMM") << lines;
    EXPECT_NE(lines.find("^IMT103,MT202,^I^M$\n", second), std::string::npos) << lines;
    // The name is checked separately, because cat -A does not show Cyrillic bytes as letters.
    const auto conv = test::run({"iconv", "-f", "CP1251", "-t", "UTF-8", file.string()});
    EXPECT_NE(conv.out.find(test::utf8(u8"Банк Б")), std::string::npos) << conv.out;
    // The selection highlights the row of the UIS and SWIFT BIC given.
    const auto rows = cED5xx::listCAOf(x.PQCA, "ED503");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(cED5xx::listCAHighlight(rows, "ED503", "4525000000", "BANKRUMM"), 0);
    // The test circuit has a list of its own.
    u.FSVK_TEST = 1;
    EXPECT_EQ(x.mLoadListCA(x.PQCA, 1), -1);
    // Back to the production list before the failing save below, which is aimed at that list's
    // folder.
    u.FSVK_TEST = 0;
    // A save that cannot replace the file keeps the list and the old file.
    std::filesystem::permissions(file.parent_path(), std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::owner_exec);
    // Root may write in spite of the folder's permissions, so the failure cannot be brought about
    // for that user.
    if (::geteuid() != 0) {
        ui.on("", "не сохранен", BtnOk, 1);
        EXPECT_EQ(x.mAddListCA(x.PQCA, "ED501", "", "Банк Г", "", "4525000002"), -1);
        // The row that could not be saved must not stay in memory either, or list and file would
        // differ.
        EXPECT_EQ(x.PQCA.records(), 2u);
    }
    // The write permission is given back so that the temporary folder's content can be removed.
    std::filesystem::permissions(file.parent_path(), std::filesystem::perms::owner_all);
}

// Nothing stored in the list can carry its separators or be other than it claims: a name's TAB
// or line break never makes a second, forged row, and an identifier not of its type is refused.
TEST_F(Directory, TheCounterpartyListRefusesForgedRowsAndFalseIdentifiers) {
    test::ScriptedUi ui;
    // The refusals may open boxes; their texts are not the subject here, so they are not scripted
    // one by one.
    ui.allowAll();
    cED5xx& x = ed5xx(u);
    struct Case {
        const char* what;
        std::string type, mt, name, swift, uis;
        int rc;
    };
    // Only the first case is accepted, since a name is free text and can be cleaned. The others
    // carry a false identifier, message type list or message type and must add nothing.
    const Case cases[] = {
        {"tab and line break in the name", "ED501", "", "Банк\tED501\t1\t2\tMT103,\r\nX", "",
         "4525000000", 0},
        {"UIS that climbs folders", "ED501", "", "Банк", "", "../../../x", -1},
        {"UIS of 11 digits", "ED501", "", "Банк", "", "45250000001", -1},
        {"UIS with a tab", "ED501", "", "Банк", "", "4525\t00000", -1},
        {"SWIFT BIC with a line break", "ED503", "MT103,", "Банк", "BANK\r\nUM", "4525000001", -1},
        {"SWIFT BIC of 500 characters", "ED503", "MT103,", "Банк", std::string(500, 'A'),
         "4525000001", -1},
        {"MT list with a tab", "ED503", "MT103,\tX", "Банк", "BANKRUMM", "4525000001", -1},
        {"unknown type", "ED999", "", "Банк", "", "4525000001", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(x.mAddListCA(x.PQCA, c.type, c.mt, c.name, c.swift, c.uis), c.rc) << c.what;
    const std::string text = test::readFile(dir / "spr" / "SPFS" / "ListCA.txt");
    // One row, five fields, and the name's separators as blanks.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    // Five is one row's worth. Had the name gone in unchanged, its own four TABs and its line
    // break would give nine TABs and two lines.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\t'), 5) << text;
    ASSERT_EQ(x.mLoadListCA(x.PQCA, 1), 0);
    ASSERT_EQ(x.PQCA.records(), 1u);
    EXPECT_EQ(x.PQCA[1].SZUIS.str(), "4525000000");
}

TEST_F(Directory, ListFileLinesAreCutAtTabsAndTrimmed) {
    cED5xx& x = ed5xx(u);
    std::filesystem::create_directories(dir / "spr" / "SPFS");
    // The first line has blanks before its TABs and one field too many; the second stops after the
    // UIS. Neither makes the load fail.
    test::writeFile(dir / "spr" / "SPFS" / "ListCA.txt",
                    "ED503  \t111\tBIC1  \tName\tMT103,\textra\t\r\nED501\t222\r\n");
    ASSERT_EQ(x.mLoadListCA(x.PQCA, 1), 0);
    ASSERT_EQ(x.PQCA.records(), 2u);
    // Rows are counted from 1 and stand in key order, not file order: the file's second line comes
    // first.
    EXPECT_EQ(x.PQCA[1].SZEDTYPE.str(), "ED501");
    EXPECT_TRUE(x.PQCA[1].SZNAME.empty());
    EXPECT_EQ(x.PQCA[2].SZEDTYPE.str(), "ED503");
    EXPECT_EQ(x.PQCA[2].SZSWIFTBIC.str(), "BIC1");
    EXPECT_EQ(x.PQCA[2].SZEDLIST.str(), "MT103,");
}

// The workplace's contour switch reads the counterparty list of the contour it switches to:
// the test contour's own file, then the production one again.
TEST_F(Directory, TheContourSwitchReadsTheContoursCounterpartyList) {
    cED5xx& x = ed5xx(u);
    std::filesystem::create_directories(dir / "spr" / "SPFS");
    test::writeFile(dir / "spr" / "SPFS" / "ListCA.txt", "ED501\t1111111111\t\tПром\t\r\n");
    test::writeFile(dir / "spr" / "SPFS" / "ListCA_tk.txt", "ED501\t2222222222\t\tТест\t\r\n");
    ASSERT_EQ(x.mLoadListCA(x.PQCA, 0), 0);
    // The switch is a slot that has to be filled, so it is checked before the loop calls it.
    ASSERT_TRUE(workplaceActions().mSwitchContour);
    // Test first, then production: the second pass shows that the switch back reads the file again
    // and does not keep 2222222222.
    for (const int32_t test : {1, 0}) {
        u.FSVK_TEST = test;
        workplaceActions().mSwitchContour(u);
        ASSERT_EQ(x.PQCA.records(), 1u) << test;
        EXPECT_EQ(x.PQCA[1].SZUIS.str(), test ? "2222222222" : "1111111111");
    }
}

// The code is found whatever its case and trailing blanks. A code the table lacks, such as MT1031,
// comes back followed by a blank and no title, which is why a blank at the end means "not found"
// in the loop below.
TEST_F(Directory, MtNamesAreFoundInAnyCase) {
    struct Case {
        const char* code;
        std::string text;
    } cases[] = {
        {"mt103", "MT103 Однократное зачисление клиентских средств"},
        {"MT103   ", "MT103 Однократное зачисление клиентских средств"},
        {"mt199", "MT199 Сообщение в свободном формате"},
        {"99999", "99999 Все"},
        {"MT1031", "MT1031 "},
        {"MT026", "MT026 Target2 Retrieval Request"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cED5xx::mGetMTName(c.code), c.text) << c.code;
    char field[64];
    cED5xx::mGetMTName("MT104", field, sizeof field);
    // The title is longer than the buffer, so it is cut to 63 characters, leaving the last byte
    // for the terminating zero.
    EXPECT_EQ(std::string(field).size(), 63u);
    for (const char* code : {"MT101", "MT256", "MT381", "MT456", "MT586", "MT671", "MT769", "MT824",
                             "MT986", "MT020", "MT090"})
        EXPECT_NE(cED5xx::mGetMTName(code).back(), ' ') << code;
    // The tool fails for a code the table does not hold.
    EXPECT_EQ(test::tqtool({"ufebs-mt", "name", "mt940"}).exitCode, 0);
    EXPECT_NE(test::tqtool({"ufebs-mt", "name", "MT9400"}).exitCode, 0);
}

TEST_F(Directory, MtTitlesAreTheTablesRows) {
    struct Row {
        std::string code;
        std::string title;
    };
    std::vector<Row> rows = {
        {"MT101", "Запрос о переводе средств"},
        {"MT103", "Однократное зачисление клиентских средств"},
        {"MT202", "Обычные переводы финансовых учреждений"},
        {"MT205", "Исполнение межбанковского перевода"},
        {"MT300", "Подтверждение об оплате в иностранной валюте"},
        {"MT320", "Подтверждение долгосрочного кредита / депозита"},
        {"MT700", "Открытие документарного аккредитива"},
        {"MT760", "Гарантия/резервный аккредитив"},
        {"MT900", "Подтверждение списания"},
        {"MT910", "Подтверждение зачисления"},
        {"MT940", "Выписка по счёту клиента"},
        {"MT950", "Выписка"},
        {"MT020", "Запрос из архива (текст и история)"},
        {"MT026", "Target2 Retrieval Request"},
        {"MT070", "Undelivered SSI Update Notification Report Request"},
        {"MT090", "Сообщение \"Пользователь-SWIFT\""},
        {"99999", "Все"},
    };
    // The common group messages of every category carry the same seven titles.
    const std::pair<const char*, const char*> common[] = {
        {"90", "Консультации по Сборам, Процентам и Другим Поправкам"},
        {"91", "Запрос об оплате комиссий, процентов и других расходов"},
        {"92", "Запрос об отмене"},
        {"95", "Запросы"},
        {"96", "Ответы на запросы"},
        {"98", "Собственное сообщение"},
        {"99", "Сообщение в свободном формате"},
    };
    // Nine categories with seven endings add 63 rows to the 17 above; category 1 with ending 90
    // gives MT190.
    for (int category = 1; category <= 9; ++category)
        for (const auto& [tail, title] : common)
            rows.push_back({"MT" + std::to_string(category) + tail, title});
    for (const Row& r : rows)
        EXPECT_EQ(cED5xx::mGetMTName(r.code), r.code + " " + r.title) << r.code;
}

TEST_F(Directory, TheToolAddsAndDumpsTheListAndFailsWhenRefused) {
    const std::string d = dir.str();
    // Without a list file the dump fails and does not print an empty list.
    EXPECT_NE(test::tqtool({"ufebs-listca", "dump", "--start", d}).exitCode, 0);
    EXPECT_EQ(test::tqtool({"ufebs-listca", "add", "--start", d, "ED503", "4525000000", "BANKRUMM",
                            "Bank A & <Co>", "MT103,"})
                  .exitCode,
              0);
    // Refused for its empty list of message types, so the dump below shows the first bank alone.
    EXPECT_NE(test::tqtool({"ufebs-listca", "add", "--start", d, "ED503", "4525000001", "BANKRUMX",
                            "Bank B", ""})
                  .exitCode,
              0);
    const auto dump = test::tqtool({"ufebs-listca", "dump", "--start", d});
    EXPECT_EQ(dump.exitCode, 0);
    // The dump is plain text: & and < stay as they are, and the last field has no TAB after it.
    EXPECT_EQ(dump.out, "ED503\t4525000000\tBANKRUMM\tBank A & <Co>\tMT103,\n");
}

// Some elements are incomplete on purpose: a customer and a sender without a UIS, an exchange
// entry with only a begin date, and a type entry without a number. The checks below count what is
// left once they are dropped.
const char* kED574 =
    "<?xml version=\"1.0\" encoding=\"windows-1251\"?>"
    "<ED574 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"30\" EDDate=\"2024-03-15\" "
    "EDAuthor=\"7777777000\" EDReceiver=\"4525999000\" DictionMode=\"2\">"
    "<InitialED EDNo=\"17\" EDDate=\"2024-03-15\" EDAuthor=\"4525999000\"/>"
    "<COSCustomerInfo UIS=\"4525000000\" BIC=\"044525000\" SWIFTBIC=\"BANKRUMM\" "
    "Name=\"ООО &quot;Банк&quot;\" IsFreeServices=\"1\">"
    "<ESExchangeInfo ServicesCode=\"1\" BeginDate=\"2020-01-01\" EndDate=\"3000-12-31\">"
    "<COSSenderInfo UIS=\"9999999999\" SWIFTBIC=\"ZZZZRUZZZZZ\">"
    "<SWIFTTypeList SWIFTTypeNo=\"MT103\"/><SWIFTTypeList SWIFTTypeNo=\"99999\"/>"
    "<SWIFTTypeList/></COSSenderInfo><COSSenderInfo SWIFTBIC=\"XXXXRUMM\"/></ESExchangeInfo>"
    "<ESExchangeInfo BeginDate=\"2020-01-01\"/></COSCustomerInfo>"
    "<COSCustomerInfo BIC=\"044525002\" Name=\"без УИС\"/>"
    "<COSCustomerInfo UIS=\"4525000001\" BIC=\"044525001\" Name=\"Другой банк\">"
    "<ESExchangeInfo ServicesCode=\"1\" BeginDate=\"2020-01-01\" EndDate=\"3000-12-30\"/>"
    "</COSCustomerInfo></ED574>";

TEST_F(Directory, TheDirectoryIsReadFiledAndLinkedToItsRequest) {
    // Starts at a value other than the expected 0, so the check proves that the read has set it.
    int result = 1;
    EdAny a = read("ED574", kED574, &result);
    EXPECT_EQ(result, 0);
    const auto& r = *static_cast<gED574*>(a.rec.get());
    ASSERT_EQ(r.PQCOSCUSTOMERINFO.size(), 2u);
    const auto& c = r.PQCOSCUSTOMERINFO[0];
    EXPECT_EQ(c.NAME.str(), "ООО \"Банк\"");
    EXPECT_EQ(c.ID, 1);
    // Numbers are given to the kept customers only: the one without a UIS stands between these two
    // and uses up none.
    EXPECT_EQ(r.PQCOSCUSTOMERINFO[1].ID, 2);
    ASSERT_EQ(c.PQESEXCHANGEINFO.size(), 1u);
    // The end date 3000-12-31 is read as 0, while the other customer's 3000-12-30, one day
    // earlier, stays a real date.
    EXPECT_EQ(c.PQESEXCHANGEINFO[0].ENDDATE, 0);
    EXPECT_NE(r.PQCOSCUSTOMERINFO[1].PQESEXCHANGEINFO[0].ENDDATE, 0);
    ASSERT_EQ(c.PQESEXCHANGEINFO[0].PQCOSSENDERINFO.size(), 1u);
    const auto& types = c.PQESEXCHANGEINFO[0].PQCOSSENDERINFO[0].PQSWIFTTYPELIST;
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[1].SZSWIFTTYPENO.str(), "99999 Все");
    EXPECT_TRUE(r.DICTIONREQUEST.empty());
    // Filed once; the day's request ED573 gives it its code on linking.
    EdLoadContext at;
    // The load context gives the file number and the index in which the message is entered.
    at.fileId = 2;
    at.index = u.PQED.get();
    EXPECT_EQ(edRegistry().load(u, a, at), 0);
    // The same message again is refused with -1, so reading a file twice does not file it twice.
    EXPECT_EQ(edRegistry().load(u, a, at), -1);
    // Number, day and author are those in the directory's InitialED element; linking needs them to
    // find the pair.
    gED573 req;
    req.EDNO = 17;
    req.EDDATE = kFinDirectoryDay;
    req.EDAUTHOR = "4525999000";
    req.DICTIONREQUEST = "3";
    u.PQof<gED573>("ED573")->push_back(req);
    // Linking fills both sides: the directory takes code 3 from the request, and the request gets
    // the reply's type, text and number 30. The searches and favourites below depend on that code.
    ASSERT_EQ(edRegistry().link(u, "ED573"), 0);
    const auto& filed = u.PQof<gED574>("ED574")->front();
    EXPECT_EQ(filed.DICTIONREQUEST.str(), "3");
    const auto& linked = u.PQof<gED573>("ED573")->front();
    EXPECT_EQ(linked.GREPLY.TYPE, 574);
    EXPECT_EQ(linked.GREPLY.ANNOTATION.str(), "Получен ответ ED574");
    EXPECT_EQ(linked.GREPLY.GEDREF.EDNO, 30);
    // The SWIFT BIC search takes the linked code-3 directory; names come from its index.
    std::vector<tqCOSCISelect> list;
    mFillSWIFTBICList(u, list, 1, {});
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].UIS.str(), "4525000000");
    // The sender's types are joined by blanks as bare codes, although the record itself holds
    // "99999 Все".
    EXPECT_EQ(list[0].SZDESC.str(), "MT103 99999");
    // The search ignores case and takes the quote literally, so only the first bank matches: the
    // second has no quote after the word.
    mFillSWIFTBICList(u, list, 1, "банк\"");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(mGetNameBySWIFTBIC(u, "BANKRUMM"), "ООО \"Банк\"");
    // The tree, the search and a favourite from a code-3 directory.
    std::vector<tqED574Tree> tree;
    mFillTreeED574(filed, tree);
    // Seven rows: two customers, two exchange entries, one sender and its two message types. The
    // second customer therefore stands at index 5, where the search below finds it.
    ASSERT_EQ(tree.size(), 7u);
    EXPECT_EQ(tree[1].SZSTR.str(), "1. " + tree[1].SZSTR.str().substr(3));
    EXPECT_EQ(tree[4].UIS.str(), "99999");
    std::vector<tqFound574> found;
    // A search text of blanks only counts as empty and finds nothing, where otherwise it could
    // match many rows.
    EXPECT_FALSE(ed574Search(tree, "   ", found));
    EXPECT_TRUE(ed574Search(tree, "другой", found));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].PTR, 5);
    test::ScriptedUi ui;
    ui.on("", "Выберите строку с названием банка", BtnOk, 1);
    // Row 1 lies below a bank and is not one itself. Only rows 0 and 5 carry a bank's name.
    EXPECT_EQ(ed574AddFavourite(u, filed, tree, 1), -1);
    EXPECT_EQ(ed574AddFavourite(u, filed, tree, 0), 0) << ui.transcript();
    EXPECT_EQ(ed574AddFavourite(u, filed, tree, 5), 0);
    const auto& ca = ed5xx(u).PQCA;
    ASSERT_EQ(ca.records(), 2u);
    EXPECT_EQ(ca[2].SZEDTYPE.str(), "ED503");
    // The first bank names a sender with types, so it becomes an ED503 row with each type followed
    // by a comma. The second has no sender and becomes ED501, which sorts first.
    EXPECT_EQ(ca[2].SZEDLIST.str(), "MT103,99999,");
    EXPECT_EQ(ca[1].SZEDTYPE.str(), "ED501");
    // Without the code-3 request the directory refuses.
    gED574 plain = filed;
    // Only the copy loses its code, so the refusal can come from nothing else and the filed
    // directory stays whole for the checks below.
    plain.DICTIONREQUEST = "";
    ui.on("", "Пошлите ED573 с кодом 3.", BtnOk, 1);
    EXPECT_EQ(ed574AddFavourite(u, plain, tree, 0), -1);
    // The day list marks the directory and the request.
    ASSERT_EQ(mFillListED5xx(u), 1);
    // Without this flag the checks inside the loop would be passed over silently if the list held
    // no ED574 row.
    bool seen = false;
    for (const tq8Row& row : u.PQCOS)
        if (row.SZTYPE.view() == "ED574") {
            seen = true;
            EXPECT_EQ(row.SZDESC2.str(), "Записей 2");
            EXPECT_NE(row.SZDESC1.str().find(" (кому мы) ответ на EDNo 17"), std::string::npos)
                << row.SZDESC1.str();
            EXPECT_EQ(row.FINOUT, 1);
            EXPECT_EQ(row.LSTYLE01, 2);
        }
    EXPECT_TRUE(seen);
    // The selection lists what the bank received only.
    const auto sel = ed5xxSelectRows(u);
    // The request ED573 was sent by this bank itself, so it is left out and the directory alone
    // remains.
    ASSERT_EQ(sel.size(), 1u);
    EXPECT_EQ(sel[0].TYPEED.str(), "ED574");
}

TEST_F(Directory, TheRequestAndTheChangeAreWrittenWithEveryValueEscaped) {
    gED573 r;
    r.EDNO = 17;
    r.EDDATE = kFinDirectoryDay;
    // Four characters with a meaning in XML, to show that attribute values are escaped. They also
    // make the author invalid, which the last check of this test uses.
    r.EDAUTHOR = "45&\"<>";
    r.DICTIONREQUEST = "3";
    std::string text;
    mED573_2_XML(u, text, r);
    EXPECT_EQ(text,
              "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
              "<ED573 xmlns=\"urn:cbr-ru:ed:v2.0\"\r\n EDNo=\"17\"\r\n EDDate=\"2024-03-15\"\r\n"
              " EDAuthor=\"45&amp;&quot;&lt;&gt;\"\r\n DictionRequest=\"3\">\r\n</ED573>\r\n");
    gED512 c;
    c.EDNO = 5;
    c.EDDATE = kFinDirectoryDay;
    c.EDAUTHOR = "4525999000";
    // Without the bank's SWIFT BIC only the counteragent "all".
    ed512ReceiveAll(u, c);
    // A second call adds nothing: the entry is already there.
    ed512ReceiveAll(u, c);
    ASSERT_EQ(c.PQCHANGECOSDIRDATAINFO.size(), 1u);
    EXPECT_TRUE(c.PQCHANGECOSDIRDATAINFO[0].PQOURSWIFTBIC.empty());
    u.SZSWIFTBIC = "OURBRUMM";
    // Now that the bank's SWIFT BIC is known, the call completes the existing entry and makes no
    // second one, as the counts after reading back show.
    ed512ReceiveAll(u, c);
    std::string t512;
    mED512_2_XML(u, t512, c);
    EXPECT_NE(t512.find("\r\n   <OURSWIFTBIC SWIFTBIC=\"OURBRUMM\">\r\n    <SenderSWIFTBIC "
                        "UIS=\"9999999999\" SWIFTBIC=\"ZZZZRUZZZZZ\">\r\n     <SWIFTTypeList "
                        "SWIFTTypeNo=\"99999\"/>\r\n"),
              std::string::npos)
        << t512;
    test::writeFile(dir / "a.xml", text);
    test::writeFile(dir / "b.xml", t512);
    // xmllint is optional here; where it is installed, both files must be well-formed.
    if (test::haveProgram("xmllint")) {
        for (const char* f : {"a.xml", "b.xml"})
            EXPECT_EQ(test::run({"xmllint", "--noout", (dir / f).string()}).exitCode, 0) << f;
    }
    // An outside parser must give the author back exactly as set, which shows that the value was
    // escaped once and not twice.
    const auto py = test::run({"/usr/bin/python3", "-c",
                               "import sys,xml.etree.ElementTree as E\n"
                               "print(E.parse(sys.argv[1]).getroot().get('EDAuthor'))",
                               (dir / "a.xml").string()});
    EXPECT_EQ(py.out, "45&\"<>\n") << py.err;
    // Read back equal, the change with its lists.
    EdAny b = read("ED512", t512);
    const auto& rb = *static_cast<gED512*>(b.rec.get());
    ASSERT_EQ(rb.PQCHANGECOSDIRDATAINFO.size(), 1u);
    ASSERT_EQ(rb.PQCHANGECOSDIRDATAINFO[0].PQOURSWIFTBIC.size(), 1u);
    EXPECT_EQ(rb.PQCHANGECOSDIRDATAINFO[0]
                  .PQOURSWIFTBIC[0]
                  .PQSENDERSWIFTBIC[0]
                  .PQSWIFTTYPELIST[0]
                  .SWIFTTYPENO.str(),
              "99999");
    // Read back it is refused: a UIS is ten digits.
    EXPECT_TRUE(read("ED573", text).damaged);
}

TEST_F(Directory, ACorrectionKeepsItsWholeDescription) {
    // Longer than the fixed field can hold. With the unescaped & the text has 301 characters:
    // DESCRIPTION keeps all of them, CORRECTIONDESCRIPTION the first 254.
    const std::string longText(300, 'x');
    const std::string text = "<ED530 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"3\" EDDate=\"2024-03-15\" "
                             "EDAuthor=\"7777777000\" EDReceiver=\"4525999000\">"
                             "<CorrectionDescription>" +
                             longText + "&amp;</CorrectionDescription></ED530>";
    EdAny a = read("ED530", text);
    const auto& r = *static_cast<gED530*>(a.rec.get());
    EXPECT_EQ(r.DESCRIPTION, longText + "&");
    EXPECT_EQ(r.CORRECTIONDESCRIPTION.str(), std::string(254, 'x'));
    EdLoadContext at;
    EXPECT_EQ(edRegistry().load(u, a, at), 0);
    // The filed record is checked too, since filing must carry over the whole text and not just
    // the cut field.
    EXPECT_EQ(u.PQof<gED530>("ED530")->front().DESCRIPTION, longText + "&");
}

} // namespace
} // namespace tq
