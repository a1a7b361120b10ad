// The exchange object's small services, default forms and gzip unpacking.
#include "exchange/core/exd_arj_writer.h"
#include "exchange/core/exd_ext_paths.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_module.h"
#include "exchange/core/exd_odbc.h"
#include "exchange/core/exd_zip.h"
#include "journal_fixture.h"

#include "platform/clock.h"
#include "platform/fixed_clock.h"
#include "platform/fs.h"
#include "platform/ini.h"
#include "platform/isam/isam_file.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace tq;
using tq::test::JournalFixture;

namespace {

using Services = JournalFixture;

TEST_F(Services, TransportTabsAndTheAstraCommandLine) {
    struct {
        const char* kind;
        bool known;
        const char* tab;
        bool astra;
    } cases[] = {{"", true, "Astra", true},    {"0", true, "Astra", true},
                 {"1", true, "Rex400", false}, {"2", true, "PSD", false},
                 {"3", true, "UTA", false},    {"7", false, "", false}};
    exd->SZASTRAPATH = "C:\\Astra\\";
    exd->SZASTRAEXE = "AstraKBR.exe";
    exd->SZASTRAUSER = "user1";
    for (const auto& c : cases) {
        // The tab is worked out from the current fields at each call, so changing the kind is
        // enough. An empty kind counts as "0", and an unknown one is reported as such with an
        // empty tab.
        exd->SZTRANSPORTTYPE = c.kind;
        cEXD::TransportTab t = exd->mTransportTab();
        EXPECT_EQ(t.known, c.known) << c.kind;
        EXPECT_EQ(t.tabText, c.tab) << c.kind;
        EXPECT_EQ(t.astraButton, c.astra) << c.kind;
        // A command line is built for Astra alone, although its path, program and user are set for
        // every row.
        EXPECT_EQ(t.commandLine.empty(), !c.astra) << c.kind;
    }
    exd->SZTRANSPORTTYPE = "0";
    EXPECT_EQ(exd->mTransportTab().commandLine, "C:\\Astra\\AstraKBR.exe user1");
    // The parameter takes the place of the user name instead of following it.
    exd->SZASTRAEXE_PARAM = "/auto";
    EXPECT_EQ(exd->mTransportTab().commandLine, "C:\\Astra\\AstraKBR.exe /auto");
}

TEST_F(Services, ToolsCheckNamesAMissingArchiverAndWritesTheToolScripts) {
    // The box is expected once: a missing archiver is reported, but it does not stop the scripts
    // from being written.
    ui.on("Внимание!", "Не найден архиватор", BtnOk);
    // The archiver's path is read from the settings file at each check, so the later changes to it
    // take effect without a new object.
    ASSERT_TRUE(ini::putString(exd->INIFILE.view(), "EXD", "szArjProgram", "/nonexistent/arj"));
    // An existing script is never touched; the others are written, the check going on.
    ASSERT_TRUE(fs::createFolders("tools").ok());
    ASSERT_TRUE(fs::writeAll("tools\\MiFNS.cmd", "mine"));
    EXPECT_EQ(exd->mCheckTools(), 1);
    EXPECT_EQ(ui.boxes().size(), 1u);
    std::string text;
    ASSERT_TRUE(fs::readAll("tools\\MiFNS.cmd", text).ok());
    EXPECT_EQ(text, "mine");
    for (const char* n : {"tools\\fz115.cmd", "tools\\RosFiNad.cmd", "tools\\MiFTS.cmd"}) {
        ASSERT_TRUE(fs::exists(n)) << n;
        const auto perms = std::filesystem::status(fs::toPosix(n)).permissions();
        // The scripts are started directly below, which fails unless the owner may execute them.
        EXPECT_NE(perms & std::filesystem::perms::owner_exec, std::filesystem::perms::none) << n;
        ASSERT_TRUE(fs::readAll(n, text).ok());
        // Despite the .cmd ending these are shell scripts, and the system needs this first line to
        // run them.
        EXPECT_EQ(text.rfind("#!/bin/sh\n", 0), 0u) << n;
    }
    // Run by the system: a missing file is named in the log and nothing is packed.
    const std::string fz = fs::toPosix("tools\\fz115.cmd");
    // The script reports on its output and also in arj.log, and exits with 1 so that its caller
    // can tell.
    auto r = test::run({fz, "none.txt"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "File none.txt is not found\n");
    ASSERT_TRUE(fs::readAll("tools\\arj.log", text).ok());
    EXPECT_EQ(text, "...\nFile none.txt is not found\n");
    r = test::run({fz});
    EXPECT_EQ(r.out, "File is blank\n");
    // Everything from here on, the failing archiver included, runs only where arj is installed.
    if (!fs::exists("/usr/bin/arj"))
        GTEST_SKIP() << "the arj tool is not installed";
    ASSERT_TRUE(ini::putString(exd->INIFILE.view(), "EXD", "szArjProgram", "/usr/bin/arj"));
    EXPECT_EQ(exd->mCheckTools(), 0);
    EXPECT_EQ(ui.boxes().size(), 1u);
    // The scripts pack with the system's arj: one file into its fixed archive, the files of a
    // list into the archive named; what was packed is removed, as the list is.
    (void)fs::removeFile("tools\\fz115.cmd");
    (void)fs::removeFile("tools\\MiFNS.cmd");
    // An existing script is never rewritten, so both had to be removed first to be made again with
    // the new archiver. This also replaces the hand-written one from above.
    exd->mCheckTools();
    ASSERT_TRUE(fs::writeAll("tools\\rep.txt", "report"));
    // A bare name is enough, although the file lies in tools: the script looks for it in its own
    // folder.
    r = test::run({fz, "rep.txt"});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(fs::exists("tools\\fz115.rep"));
    EXPECT_FALSE(fs::exists("tools\\rep.txt"));
    // The archive is listed with arj itself, since the existence of the file alone would not prove
    // what is in it.
    auto list = test::run({"/usr/bin/arj", "l", fs::toPosix("tools\\fz115.rep")});
    EXPECT_NE(list.out.find("rep.txt"), std::string::npos) << list.out;
    ASSERT_TRUE(fs::writeAll("tools\\a.txt", "a"));
    ASSERT_TRUE(fs::writeAll("tools\\b.txt", "b"));
    // The list holds one name per line, again relative to the tools folder.
    ASSERT_TRUE(fs::writeAll("tools\\files.lst", "a.txt\nb.txt\n"));
    r = test::run({fs::toPosix("tools\\MiFNS.cmd"), "out.arj", "files.lst"});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_FALSE(fs::exists("tools\\files.lst"));
    list = test::run({"/usr/bin/arj", "l", fs::toPosix("tools\\out.arj")});
    EXPECT_NE(list.out.find("a.txt"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("b.txt"), std::string::npos) << list.out;

    // An archiver that fails keeps what it was to pack, and the script ends with its failure.
    const std::string failing = (dir / "failing-arj").string();
    test::writeFile(failing, "#!/bin/sh\nexit 7\n");
    std::filesystem::permissions(failing, std::filesystem::perms::owner_all);
    ASSERT_TRUE(ini::putString(exd->INIFILE.view(), "EXD", "szArjProgram", failing));
    for (const char* n : {"tools\\fz115.cmd", "tools\\MiFNS.cmd"})
        (void)fs::removeFile(n);
    // The check returns 0 because the archiver exists; whether it works shows only when a script
    // runs.
    EXPECT_EQ(exd->mCheckTools(), 0);
    ASSERT_TRUE(fs::writeAll("tools\\rep.txt", "report"));
    r = test::run({fz, "rep.txt"});
    EXPECT_EQ(r.exitCode, 7) << r.out << r.err;
    // Sources are removed only after packing succeeded. Removing them regardless would lose the
    // report, as no archive holds it.
    EXPECT_TRUE(fs::exists("tools\\rep.txt"));
    // The earlier run already removed a.txt, which doesn't matter here because the failing
    // archiver never reads the list.
    ASSERT_TRUE(fs::writeAll("tools\\files.lst", "a.txt\n"));
    r = test::run({fs::toPosix("tools\\MiFNS.cmd"), "out2.arj", "files.lst"});
    EXPECT_EQ(r.exitCode, 7) << r.out << r.err;
    EXPECT_TRUE(fs::exists("tools\\files.lst"));
}

TEST_F(Services, FileFactsOfExactlyOneEntry) {
    ASSERT_TRUE(fs::writeAll("a1.txt", "12345"));
    ASSERT_TRUE(fs::writeAll("a2.txt", "x"));
    // The values of -1 show whether a call wrote to its results.
    int32_t date = -1, time = -1, size = -1;
    uint32_t attrib = 0;
    // Two files match the pattern, so there is no single entry to describe: the call returns 0 and
    // leaves the size alone.
    EXPECT_EQ(exd->mGetFileInfo("a?.txt", date, time, size, attrib), 0);
    EXPECT_EQ(size, -1);
    // The name is found regardless of letter case, even on a file system that tells the cases
    // apart.
    EXPECT_EQ(exd->mGetFileInfo("A1.TXT", date, time, size, attrib), 1);
    EXPECT_EQ(size, 5);
    EXPECT_EQ(date, today());
    EXPECT_EQ(exd->mGetFileDateTime("a*.txt", date, time), 0);
    // No match is told apart from several: it returns -1 and sets date and time to zero, so no old
    // value can be taken for a real one.
    EXPECT_EQ(exd->mGetFileDateTime("none.txt", date, time), -1);
    EXPECT_EQ(date, 0);
    EXPECT_EQ(time, 0);
}

TEST_F(Services, AccountControlKey) {
    // Twenty digits and the terminator.
    char out[21];
    // Key 2 for this account at a bank whose BIC ends in 225; its own 9th digit plays no part.
    EXPECT_EQ(exd->mCheckAccountKey("40702810200000000001", "044525225", out, sizeof out), 0);
    EXPECT_STREQ(out, "40702810200000000001");
    // A wrong key gives 1, and the buffer receives the account with the right key, 2 in place of
    // 7.
    EXPECT_EQ(exd->mCheckAccountKey("40702810700000000001", "044525225", out, sizeof out), 1);
    EXPECT_STREQ(out, "40702810200000000001");
    // A BIC ending in 000-002 uses "0" and its 5th and 6th digits.
    EXPECT_EQ(exd->mCheckAccountKey("30101810400000000225", "044525001", out, sizeof out), 0);
}

TEST_F(Services, SentTextParts) {
    struct {
        const char* text;
        const char* parts[4];
    } cases[] = {{"a|b", {"a", "b", "", ""}},
                 {"whole", {"whole", "", "", ""}},
                 {"a|b|c|d|e", {"a", "b", "c", "d"}},
                 {"|x||", {"", "x", "", ""}}};
    for (const auto& c : cases) {
        std::string p[4];
        // The text is cut at each bar into at most four parts. A fifth is dropped rather than
        // joined to the fourth, missing ones are empty, and an empty piece keeps its place.
        EXPECT_EQ(exd->mSplitSentStr(c.text, &p[0], &p[1], &p[2], &p[3]), 0);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(p[i], c.parts[i]) << c.text << " part " << i + 1;
    }
}

TEST_F(Services, ShortOrganisationNames) {
    struct {
        const char* name;
        const char* shortName;
    } cases[] = {
        {"ООО \"Тест2\"", "Тест2"},
        {"ООО \"СК \"Тест3\"", "СК \"Тест3\""},
        {"ООО \"СК \"ПФ Тест4\" лтд\"", "СК \"ПФ Тест4\" лтд"},
        {"ООО \"СК \"ПФ \"Тест5\"\"", "\"СК \"ПФ \"Тест5\"\""},
        {"ОБЩЕСТВО С ОГРАНИЧЕННОЙ ОТВЕТСТВЕННОСТЬЮ \"КОМПАНИЯ \"ПРИМЕР\"", "КОМПАНИЯ \"ПРИМЕР\""},
        {"ОБЩЕСТВО С ОГРАНИЧЕННОЙ ОТВЕТСТВЕННОСТЬЮ Ромашка", " Ромашка"},
        {"OOO Alfa", "Alfa"},
        {"ЗАO Бета", "Бета"},
    };
    // The number of quotes decides. With two or four the outer pair goes, with three only the
    // first, and with five all stay and just the legal form is removed. Without quotes the full
    // legal form leaves its following space behind, while the short one takes it along. The last
    // two rows spell the short form wholly or partly in Latin letters, and it is still recognised.
    for (const auto& c : cases)
        EXPECT_EQ(cEXD::mShortOrgName(c.name), c.shortName) << c.name;
    // A Cyrillic letter takes one byte here, so three letters and the terminator fit.
    char small[4];
    exd->mShortOrgName("ООО \"Тест2\"", small, sizeof small);
    EXPECT_STREQ(small, "Тес");
}

TEST_F(Services, BankIdentityTexts) {
    using B = cEXD::BankIdentity;
    exd->SZBANKREGN = "123";
    struct {
        // Branch 0 is a case of its own: some shapes drop it, others write it as 0000 or as a
        // single 0. The bank number is padded to four digits in all of them, 123 becoming 0123.
        const char* fil;
        B shape;
        const char* text;
    } cases[] = {
        {"0", B::NumFil, "0123"},           {"0", B::NumFil8, "01230000"},
        {"0", B::SlashNumFil, "0123"},      {"0", B::SlashNumFil4, "0123/0000"},
        {"0", B::UnderNumFil, "0123_0"},    {"0", B::SlashNumFilN, "0123/0"},
        {"5", B::NumFil, "01230005"},       {"5", B::NumFil8, "01230005"},
        {"5", B::SlashNumFil, "0123/0005"}, {"5", B::SlashNumFil4, "0123/0005"},
        {"5", B::UnderNumFil, "0123_0005"}, {"5", B::SlashNumFilN, "0123/5"},
    };
    for (const auto& c : cases) {
        exd->SZNUMFIL = c.fil;
        // The two shapes that show a single 0 differ for branch 5: the underscore shape pads it to
        // 0005, the N shape leaves it as 5.
        EXPECT_EQ(exd->mBankIdentity(c.shape), c.text) << c.fil << " " << int(c.shape);
    }
    char out[16];
    // The buffer form must agree with the string form; the branch is still 5 from the last row.
    exd->mBankRegnSlashNumFilN(out, sizeof out);
    EXPECT_STREQ(out, "0123/5");
}

TEST_F(Services, RunMessagesAndTheDedicatedFormWindow) {
    Queue<tqRunMsg> q;
    // Trailing blanks are trimmed before the message is stored.
    exd->mQLog(q, "первая   ");
    exd->mQLogC(q, std::string(300, 'x'));
    ASSERT_EQ(q.records(), 2u);
    EXPECT_EQ(q[1].SZSTR, "первая");
    // A message of 300 characters is cut to the 254 that are kept, without an error.
    EXPECT_EQ(q[2].SZSTR.size(), 254u);
    EXPECT_EQ(q[1].DATE, today());
    // A form type its module sends by type ("not available" while nothing opens its window),
    // and one it does not.
    exd->registerModule(ExdModule{.name = "owner",
                                  .ownedFormTypes = {{15, "440p", nullptr, true, true},
                                                     {24, "fts390p", nullptr, true, false}}});
    // The two registered entries differ in their last flag: 24 has it off and gives 0, while 15
    // has it on and, with no window opened, gives the not-available code.
    EXPECT_EQ(exd->mOpenFormWindowByType(1, 24), 0);
    EXPECT_EQ(exd->mOpenFormWindowByType(1, 15), EXD_NOT_AVAILABLE);
}

// The services made through the registered makers go with the object, each through its own
// destructor.
// The further-copies window: the title suffix of each message kind and the default folder a
// ticked line of an empty folder gets (only kinds 2 and 3 have any).
TEST(ExtPaths, TitleSuffixesAndDefaultFolders) {
    const std::pair<int32_t, const char*> suffixes[] = {{1, " ФТС (364П)- ПС"},
                                                        {2, " ФНС (402П)- ПС"},
                                                        {3, " ФНС Z211 - запрос по счетам"},
                                                        {4, " ФНС 311 - счета"},
                                                        {5, " ФЗ 115"},
                                                        {6, " ФТС 406ФЗ - ГТД"},
                                                        {7, ""}};
    // Kind 7 lies past the last known kind and must give an empty suffix rather than fail.
    for (const auto& [kind, suffix] : suffixes)
        EXPECT_EQ(ExdExtPaths::kindSuffix(kind), suffix) << "kind " << kind;
    struct Row {
        int32_t kind;
        int line; // 1 source, 2 signed, 6 encrypted, 3 transport, 4 XML answers, 5 receipts
        const char* folder;
    };
    // The date marks between tildes are expected unexpanded, so a default folder is a template and
    // not yet a real path.
    const Row rows[] = {
        {2, 4, "ROOT\\IZ_FNS\\PS_KR\\KVIT\\~y4~\\~m2~\\~d2~\\"},
        {2, 5, "ROOT\\IZ_FNS\\PS_KR\\UVEDOML\\~y4~\\~m2~\\~d2~\\"},
        {3, 2, "ROOT\\B_FNS\\Z211\\ZAPROS_KA\\~y4~\\~m2~\\~d2~\\"},
        {3, 6, "ROOT\\B_FNS\\Z211\\ZAPROS_KA\\~y4~\\~m2~\\~d2~\\"},
        {3, 3, "ROOT\\B_FNS\\Z211\\ZAPROS_KA\\~y4~\\~m2~\\~d2~\\"},
        {3, 4, "ROOT\\IZ_FNS\\Z211\\SPR_KVIT\\~y4~\\~m2~\\~d2~\\"},
        {3, 5, "ROOT\\IZ_FNS\\Z211\\UVEDOML\\~y4~\\~m2~\\~d2~\\"},
    };
    // All 36 pairs are tried, not just the seven listed ones. For the other 29 the wanted text
    // stays empty, so a folder offered where none belongs also fails.
    for (int32_t kind = 1; kind <= 6; ++kind)
        for (int line = 1; line <= 6; ++line) {
            std::string want;
            for (const Row& r : rows)
                if (r.kind == kind && r.line == line)
                    want = r.folder;
            EXPECT_EQ(ExdExtPaths::defaultFolder(kind, line, "ROOT"), want)
                << "kind " << kind << ", line " << line;
        }
}

TEST(ExdServiceObjects, GoWithTheObjectThroughTheirDestructors) {
    // The destructors add 1, 10 and 100, so a sum of 111 shows that each ran exactly once; a
    // missed or repeated one would change its own digit.
    int gone = 0;
    struct Zip : ExdZip {
        explicit Zip(int& n) : n_(n) {}
        ~Zip() override { ++n_; }
        int& n_;
    };
    struct Odbc : ExdOdbc {
        explicit Odbc(int& n) : n_(n) {}
        ~Odbc() override { n_ += 10; }
        int& n_;
    };
    struct Arj : ExdArjWriter {
        explicit Arj(int& n) : n_(n) {}
        ~Arj() override { n_ += 100; }
        int& n_;
    };
    {
        // The inner scope ends the object's life before the sum is checked. It takes over the
        // three raw pointers and deletes them, so nothing may delete them here.
        cEXD exd;
        exd.PCZIP = new Zip(gone);
        exd.PCODBC_EXT = new Odbc(gone);
        exd.PCARJ = new Arj(gone);
    }
    EXPECT_EQ(gone, 111);
}

TEST(ReportPeriods, TheDateOfEachKind) {
    // Kind 8 counts from today instead of the given date, so the clock is held at 10 March 2019.
    struct FixedToday : FixedClock {
        FixedToday() : FixedClock(epochFromLocal(dateFromYmd(2019, 3, 10), 1)) {}
    } clock10march;
    setClock(&clock10march);
    auto d = [](int y, int m, int day) { return dateFromYmd(y, m, day); };
    // Kind 5 goes back to the start of a ten-day period: the 20th gives the 11th, the 21st stays.
    // Kind 6 goes back to the 1st or to a multiple of five, but the 31st gives the 25th, not the
    // 30th. Kind 8 turns July 2020 into 28 February 2019, the end of the month before the fixed
    // today.
    struct {
        int32_t date;
        int kind;
        int32_t expect;
    } cases[] = {
        {d(2019, 3, 1), 1, d(2019, 2, 28)},   {d(2019, 1, 1), 1, d(2018, 12, 31)},
        {d(2019, 3, 17), 2, d(2019, 3, 1)},   {d(2019, 5, 15), 3, d(2019, 4, 1)},
        {d(2019, 5, 15), 4, d(2019, 1, 1)},   {d(2019, 5, 20), 5, d(2019, 5, 11)},
        {d(2019, 5, 21), 5, d(2019, 5, 21)},  {d(2019, 5, 10), 5, d(2019, 5, 1)},
        {d(2019, 5, 4), 6, d(2019, 5, 1)},    {d(2019, 5, 19), 6, d(2019, 5, 15)},
        {d(2019, 5, 31), 6, d(2019, 5, 25)},  {d(2019, 5, 5), 6, d(2019, 5, 5)},
        {d(2019, 5, 31), 7, d(2019, 5, 31)},  {d(2020, 7, 7), 8, d(2019, 2, 28)},
        {d(2019, 11, 15), 9, d(2020, 1, 1)},  {d(2019, 2, 15), 9, d(2019, 4, 1)},
        {d(2019, 6, 30), 10, d(2019, 1, 1)},  {d(2019, 7, 1), 10, d(2019, 7, 1)},
        {d(2019, 5, 31), 99, d(2019, 5, 31)}, {d(2019, 5, 31), 0, d(2019, 5, 31)},
    };
    // Kind 9 looks forward to the next quarter, so November crosses into January of the following
    // year. Kind 10 takes the start of the half-year, and 0 or an unknown kind returns the date
    // unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(cEXD::mGetPeriodDate(c.date, c.kind), c.expect) << "kind " << c.kind;
    // The fixed clock is a local object, so it must be withdrawn before it goes out of scope;
    // later tests would otherwise read a dead one.
    setClock(nullptr);
}

// ---- Default forms ---------------------------------------------------------------------------

struct OfferingSettings : ExdSettingsHandler {
    // Stands for the user's answer: when false, no form is added and the handler returns 0.
    bool yes = true;
    bool sameId = false; // both forms under identifier 1: the second cannot be added
    // Counts the offers, which is how the tests tell "asked and refused" from "never asked".
    int asked = 0;
    // The return value is the number of forms put into the queue.
    int mOfferDefaultForms(Queue<ZN_EXDList>& forms) override {
        ++asked;
        if (!yes)
            return 0;
        for (int i = 1; i <= 2; ++i) {
            ZN_EXDList f;
            f.ID = sameId ? 1 : i;
            f.szNumForm = std::to_string(100 + i);
            forms.add(f);
        }
        return 2;
    }
};

struct DefaultForms : JournalFixture {
    OfferingSettings* settings = nullptr;
    void SetUp() override {
        fs::setStartFolder(dir.str());
        exd->INIFILE = (dir / "TQ_EXD.ini").string();
        exd->SZBANKREGN = "1234";
        exd->registerSettingsHandler([this] {
            auto p = std::make_unique<OfferingSettings>();
            // The exchange object owns the handler; this pointer only lets a test change the
            // answers and read the counter.
            settings = p.get();
            return p;
        });
        exd->mInit();
        // The files must be open before a test starts, since the record counts and the added step
        // go straight to them.
        ASSERT_EQ(exd->journal().mOpenFiles(), 1);
    }
    int64_t count(int file) { return exd->journal().file(file)->records(); }
    void addStep() {
        ZN_EXDStep s;
        // No form carries the number 9, as the offered ones get 1 and 2, so this step belongs to
        // nothing.
        s.ID_List = 9;
        ASSERT_GT(exd->journal().addWithNewId(jfSteps, &s), 0);
    }
};

TEST_F(DefaultForms, OnYesTheFormsAreWrittenAndStrayStepsGo) {
    addStep();
    Queue<ZN_EXDList> forms;
    EXPECT_EQ(exd->journal().mFillDefaultForms(forms), 0);
    EXPECT_EQ(settings->asked, 1);
    EXPECT_EQ(count(jfList), 2);
    // The step went together with the writing of the forms; the tests below keep it when nothing
    // is written.
    EXPECT_EQ(count(jfSteps), 0);
    ZN_EXDList f;
    ASSERT_EQ(exd->journal().mGet_EXDList_rec(f, 2), 0);
    // The second form was numbered 100 + 2, so finding it under identifier 2 shows that the
    // offered identifiers were kept.
    EXPECT_EQ(f.szNumForm, "102");
    // A forms file that holds forms is not offered anything.
    EXPECT_EQ(exd->journal().mFillDefaultForms(forms), 0);
    EXPECT_EQ(settings->asked, 1);
}

TEST_F(DefaultForms, NoLeavesTheStepsAndAnUnreadableFileIsNotOffered) {
    addStep();
    settings->yes = false;
    Queue<ZN_EXDList> forms;
    EXPECT_EQ(exd->journal().mFillDefaultForms(forms), 0);
    EXPECT_EQ(count(jfList), 0);
    EXPECT_EQ(count(jfSteps), 1);

    // The file is closed before its content is replaced, so that the next call has to open and
    // check it again.
    exd->journal().mCloseFiles();
    ASSERT_TRUE(fs::writeAll(exd->journal().mJournalPath(jfList), "not a data file"));
    ui.allowAll();
    // A file that can't be read is not taken for an empty one: offering forms then could overwrite
    // what it held. The counter therefore stays at 1.
    EXPECT_NE(exd->journal().mFillDefaultForms(forms), 0);
    EXPECT_EQ(settings->asked, 1);
}

TEST_F(DefaultForms, AFormThatCannotBeAddedLeavesTheFilesAsTheyWereAndSaysSoInRussian) {
    addStep();
    // Both forms come with identifier 1, so the first can be added and the second is refused as a
    // duplicate.
    settings->sameId = true;
    ui.on("Ошибка записи формы", "||Подробности: Error adding dbEXDList ", BtnOk, 1);
    Queue<ZN_EXDList> forms;
    EXPECT_EQ(exd->journal().mFillDefaultForms(forms), -2);
    ASSERT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    const std::string head =
        "Формы по умолчанию не записаны в файл форм.||Подробности: Error adding dbEXDList ";
    EXPECT_EQ(ui.boxes()[0].text.rfind(head, 0), 0u) << ui.transcript();
    EXPECT_GT(ui.boxes()[0].text.size(), head.size()) << "the file's own text follows";
    // The first form is gone again and the stray step is still there: either all forms are written
    // and the steps cleared, or nothing changes.
    EXPECT_EQ(count(jfList), 0);
    EXPECT_EQ(count(jfSteps), 1);
}

// ---- Gzip ------------------------------------------------------------------------------------

struct Gzip : JournalFixture {
    // Gives the same letters for the same length, so a test can build the expected text again
    // instead of keeping it. The division shifts the pattern every 13 characters, which keeps it
    // from being a plain repetition; a length of 0 gives empty text.
    std::string sample(std::size_t n) {
        std::string s;
        for (std::size_t i = 0; i < n; ++i)
            s += char('a' + (i * 7 + i / 13) % 26);
        return s;
    }
    // Packs with the system's gzip.
    std::string gzipped(const std::string& name, const std::string& data) {
        // The plain text goes to a file of its own, so only the packed one bears the requested
        // name.
        std::string plain = (dir / (name + ".src")).string();
        std::ofstream(plain, std::ios::binary) << data;
        std::string packed = (dir / name).string();
        EXPECT_EQ(std::system(("gzip -c '" + plain + "' > '" + packed + "'").c_str()), 0);
        std::string out;
        EXPECT_TRUE(fs::readAll(packed, out));
        return out;
    }
};

TEST_F(Gzip, FilesUnpackInPlaceAndKeepThePackedOne) {
    // An empty file, one of exactly 8192 bytes and one much larger; the empty one must also unpack
    // and not pass for damage.
    for (std::size_t n : {std::size_t(0), std::size_t(8192), std::size_t(300000)}) {
        std::string data = sample(n);
        std::string packed = gzipped("a.dat", data);
        Queue<tqRunMsg> q;
        std::string path = (dir / "a.dat").string();
        ASSERT_EQ(exd->mUnGZipFile(path, q), 0) << n;
        std::string out, kept;
        ASSERT_TRUE(fs::readAll(path, out));
        // The packed bytes move to the same name with .gz added, unchanged, while the plain data
        // takes the original name.
        ASSERT_TRUE(fs::readAll(path + ".gz", kept));
        EXPECT_EQ(out, data);
        EXPECT_EQ(kept, packed);
        ASSERT_EQ(q.records(), 1u);
        EXPECT_EQ(q[1].SZSTR.view().substr(0, 24), "GZip-файл успешно разжат");
    }
}

TEST_F(Gzip, BlocksOfSeveralMembers) {
    // A gzip stream may consist of several members one after another. Stopping after the first
    // would return only the first word.
    std::string block = gzipped("1.gz", "первый ") + gzipped("2.gz", sample(5000));
    EXPECT_EQ(exd->mUnGZipBuff(block), 1);
    EXPECT_EQ(block, "первый " + sample(5000));
}

TEST_F(Gzip, DamageIsAFailureAndTheOriginalStays) {
    ui.allowAll();
    std::string packed = gzipped("b.dat", sample(100000));
    // Half a stream still starts with a valid header, so the damage shows up only while unpacking.
    std::string cut = packed.substr(0, packed.size() / 2);
    std::string path = (dir / "b.dat").string();
    ASSERT_TRUE(fs::writeAll(path, cut));
    Queue<tqRunMsg> q;
    EXPECT_EQ(exd->mUnGZipFile(path, q), -5);
    std::string now;
    ASSERT_TRUE(fs::readAll(path, now));
    EXPECT_EQ(now, cut);
    // The packed file is still under its own name, and no .gz copy is left from the failed
    // attempt.
    EXPECT_FALSE(fs::exists(path + ".gz"));

    std::string block = cut;
    // For a block in memory 0 means a gzip stream that failed to unpack, and -4 text that is not
    // gzip at all. The block is unchanged either way.
    EXPECT_EQ(exd->mUnGZipBuff(block), 0);
    EXPECT_EQ(block, cut);
    block = "plain text";
    EXPECT_EQ(exd->mUnGZipBuff(block), -4);
    EXPECT_EQ(block, "plain text");
    EXPECT_EQ(exd->mUnGZipFile((dir / "none").string(), q), -3);
    // The missing file is also reported in the run's messages, as the last one in the queue.
    EXPECT_EQ(q[q.records()].SZSTR.view().find("mUnGZipFile: Файл не найден"), 0u);
}

TEST_F(Gzip, ABombStopsAtTheCap) {
    ui.allowAll();
    // Four megabytes of zeros against a cap of one megabyte.
    std::string block = gzipped("z.gz", std::string(4 << 20, '\0')); // a few kilobytes
    ASSERT_LT(block.size(), 10000u);
    std::string before = block;
    // The block must come back still packed, not as the first megabyte of output.
    EXPECT_EQ(exd->mUnGZipBuff(block, 1 << 20), 0);
    EXPECT_EQ(block, before);
    EXPECT_EQ(ui.boxes().size(), 1u);

    // A stream whose trailer states more than the cap is refused without inflating; one that
    // states less than it holds is still stopped at the cap.
    block = gzipped("y.gz", sample(1000));
    const std::string small = block;
    // The last four bytes of a gzip stream state the unpacked size, lowest byte first, so a final
    // 0x40 means 0x40000000 bytes.
    block.replace(block.size() - 4, 4, std::string("\0\0\0\x40", 4)); // 1 GB
    EXPECT_EQ(exd->mUnGZipBuff(block), 0);
    EXPECT_EQ(ui.boxes().size(), 2u);
    block = gzipped("z.gz", std::string(4 << 20, '\0'));
    // With 16 bytes stated the early check passes, so only counting the real output can stop it at
    // one megabyte.
    block.replace(block.size() - 4, 4, std::string("\x10\0\0\0", 4)); // 16 bytes
    EXPECT_EQ(exd->mUnGZipBuff(block, 1 << 20), 0);
    // The same stream with its own trailer unpacks, so the refusal above was due to the stated
    // size and nothing else.
    block = small;
    EXPECT_EQ(exd->mUnGZipBuff(block), 1);
    EXPECT_EQ(block, sample(1000));
}

} // namespace
