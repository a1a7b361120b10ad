// The FNS 211 request list of a form run: its archive names and numbers.
#include "platform/codepage.h"
#include "support/refused_journal.h"
#include "regulators/form_tabs_fixture.h"
#include "regulators/tax_accounts/fns211_list.h"
#include "regulators/tax_accounts/fns211_requests.h"
#include "regulators/tax_accounts/tax_accounts_setting_keys.h"

namespace tq {
namespace {

namespace sfs = std::filesystem;
using test::FormTabsTest;

// The bank's identity and the tax service's signing and encryption keys of the request sending.
void sendingKeys(FormTabsTest& t) {
    t.exd->SZBANKBIC = "044534567";
    t.exd->moduleSettings.set(tax_accounts_keys::szFNS211SavePath, t.win(t.dir / "fns"));
    t.exd->SZBASEDIRFNS = t.keys("0001ABCDEF");
    t.exd->SZVERBASIGNFNS = "0001ABCDEF01";
    t.exd->SZFNSPATH = t.keys("0001ABCDEF");
    t.exd->SZFNSCODEBY = "0001ABCDEF";
    t.exd->SZFNSCODEFOR = "0002ABCDEF";
    t.exd->FLOWREGISTERTRNFILE = 0;
}

TEST_F(FormTabsTest, Fns211ArchiveNamesAndNumbers) {
    const int32_t date = dateFromYmd(2019, 3, 5);
    exd->SZBANKBIC = "044534567";
    EXPECT_EQ(cExdFns211List::name(exd->SZBANKBIC.view(), date, 3), "Z3456719030503");
    exd->moduleSettings.set(tax_accounts_keys::szFNS211SavePath, win(dir / "fns"));
    for (const char* n : {"Z3456719030501", "Z3456719030502"}) {
        sfs::create_directories(dir / "fns/2019/03/05" / n);
        test::writeFile(dir / "fns/2019/03/05" / n / (std::string(n) + ".ARJ"), "x");
    }
    auto run = open(20, {step(47, "*.xml")}, date);
    run->mRunSteps();
    EXPECT_EQ(run->shownTab, "ФНС 211 Запрос");
    cExdFns211List& l = run->part<cExdFns211List>();
    EXPECT_EQ(l.LFNS211_N_TRFILE, 3);
    EXPECT_EQ(l.SZFNS211_TRFILE, "Z3456719030503");
    EXPECT_EQ(exd->SZNSEND.str(), "03");
    ui.on("Номер отправки не принят", "Должно быть в пределах от 1 до 99", BtnOk, 1);
    l.setNumber(*run, 100);
    EXPECT_EQ(l.LFNS211_N_TRFILE, 1);
    EXPECT_EQ(l.SZFNS211_WARNING, "Транспортный файл с таким именем уже был!");
    l.setNumber(*run, 7);
    EXPECT_EQ(l.SZFNS211_WARNING, "");
    EXPECT_EQ(ui.boxes().size(), 1u);

    // Errors cleared: ready rows stay as they are and everything counts as ready.
    l.qFNS211_List.free();
    tqFns211 ok, bad;
    ok.LSTYLE01 = 3;
    ok.M = "*";
    bad.LSTYLE01 = 1;
    bad.LSTYLE05 = 1;
    l.qFNS211_List.add(ok);
    l.qFNS211_List.add(bad);
    l.qFNS211_List.add(bad);
    l.CountFns211List();
    EXPECT_EQ(l.LFNS211_OK, 1);
    l.ClearFns211Error(2);
    EXPECT_EQ(l.qFNS211_List[2].LSTYLE05, 3);
    EXPECT_EQ(l.qFNS211_List[2].M.str(), "*");
    EXPECT_EQ(l.LFNS211_OK, 2);
    l.ClearAllFns211Errors();
    EXPECT_EQ(l.LFNS211_OK, 3);
}

// Key and value lines: numbered from 1, split at the first colon only, a line without one all
// key, an empty line kept, a line past 4,047 characters in pieces.
TEST(Fns211Text, KeyValueLines) {
    Queue<modules::tax_accounts::tqKeyValue> q;
    const std::string longLine = "Прим:" + std::string(5000, 'x');
    modules::tax_accounts::mText2KeyValues(q, "@@@\r\nНомСч:40817:810\r\n\r\nКОДИБ:\r\n" + longLine);
    struct Want {
        int32_t line;
        const char* key;
        std::string value;
    };
    const Want want[] = {{1, "@@@", ""},
                         {2, "НомСч", "40817:810"},
                         {3, "", ""},
                         {4, "КОДИБ", ""},
                         {5, "Прим", std::string(2048, 'x')}};
    ASSERT_EQ(q.records(), std::size(want) + 1);
    for (std::size_t i = 0; i < std::size(want); ++i) {
        EXPECT_EQ(q[i + 1].LLINE, want[i].line) << i;
        EXPECT_EQ(q[i + 1].SZKEY.str(), want[i].key) << i;
        EXPECT_EQ(q[i + 1].SZVALUE.str(), want[i].value) << i;
    }
    // The rest of the long line: 958 characters without a colon, the key keeps 64.
    EXPECT_EQ(q[6].LLINE, 6);
    EXPECT_EQ(q[6].SZKEY.str(), std::string(64, 'x'));
    EXPECT_EQ(q[6].SZVALUE.str(), "");
}

// The request files of the step's mask: read from the DOS code page with their names, account
// and foreign bank; one whose copy lies below the day's archive folder is listed as sent.
TEST_F(FormTabsTest, Fns211RequestsAreListedAndThoseSentStayUnmarked) {
    const int32_t date = dateFromYmd(2019, 3, 5);
    exd->SZBANKBIC = "044534567";
    exd->moduleSettings.set(tax_accounts_keys::szFNS211SavePath, win(dir / "fns"));
    const std::string first = "ZAV14534567_996520190305_000001.txt";
    const std::string second = "ZAV14534567_996520190305_000002.txt";
    test::writeFile(dir / "req" / first,
                    cp1251ToCp866("@@@\r\nНаимНП:ООО Ромашка\r\nФИОНП:Иванов\r\nНомСч:ACC1\r\n"
                                  "КодОКСМ:276\r\nКОДИБ:DEUTDEFF\r\nНаимИБ:Deutsche Bank\r\n"));
    test::writeFile(dir / "req" / second, cp1251ToCp866("ФИОНП:Петров Петр\r\n"));
    test::writeFile(dir / "fns/2019/03/05/Z3456719030501" / second, "sent");
    ZN_EXDStep s = step(47, win(dir / "req") + "\\ZAV1*.txt");
    auto run = open(20, {s}, date);
    run->form.lDOS = 1;
    run->mRunSteps();
    cExdFns211List& l = run->part<cExdFns211List>();
    ASSERT_EQ(l.qFNS211_List.records(), 2u);
    const tqFns211& a = l.qFNS211_List[1];
    EXPECT_EQ(a.SZFN.str(), first);
    EXPECT_EQ(a.M.str(), "*");
    EXPECT_EQ(a.SZNAME.str(), "ООО Ромашка");
    EXPECT_EQ(a.SZACC.str(), "ACC1");
    EXPECT_EQ(a.SZSWIFT.str(), "DEUTDEFF");
    EXPECT_EQ(a.SZCOUNTRYCODE.str(), "276");
    EXPECT_EQ(a.SZBANK.str(), "Deutsche Bank");
    EXPECT_EQ(a.OKUD.str(), "Z000001");
    EXPECT_EQ(a.DTMO.str(), "20190305");
    EXPECT_EQ(a.LSTYLE01, 3);
    const tqFns211& b = l.qFNS211_List[2];
    EXPECT_EQ(b.SZNAME.str(), "Петров Петр");
    EXPECT_EQ(b.M.str(), "");
    EXPECT_EQ(b.LSTYLE10, 2);
    EXPECT_EQ(b.LERROR, 1);
    EXPECT_NE(b.SZERROR.str().find(" Файл уже отправлен. См. "), std::string::npos);
    EXPECT_EQ(l.LFNS211_OK, 1);
}

// Step 48 sends the marked requests: signed, encrypted, packed into the signed archive of the
// day's number, wrapped into "FNS211.NN" (read back by the arj tool), journaled one sent record
// each; a second sending of that number is refused and journals nothing more.
TEST_F(FormTabsTest, Fns211RequestsAreSentAsOneTransportArchive) {
    const int32_t date = dateFromYmd(2019, 3, 5);
    sendingKeys(*this);
    const std::string a = "ZAV14534567_996520190305_000001.txt";
    const std::string b = "ZAV14534567_996520190305_000002.txt";
    test::writeFile(dir / "req" / a, "НаимНП:ООО\r\n");
    test::writeFile(dir / "req" / b, "ФИОНП:Петров\r\n");
    auto run =
        open(20, {step(47, win(dir / "req") + "\\ZAV1*.txt"), step(48, win(dir / "out"))}, date);
    run->mRunSteps();
    ASSERT_EQ(run->part<cExdFns211List>().qFNS211_List.records(), 2u);
    run->mRunSteps();
    const sfs::path transport = dir / "out" / "FNS211.01";
    ASSERT_TRUE(sfs::exists(transport)) << ui.transcript();
    test::RunResult l = test::run({"arj", "l", transport.string()});
    EXPECT_EQ(l.exitCode, 0) << l.out;
    EXPECT_NE(l.out.find("Z3456719030501.ARJ"), std::string::npos) << l.out;
    EXPECT_NE(l.out.find("1 file"), std::string::npos) << l.out;
    const sfs::path folder = dir / "fns/2019/03/05/Z3456719030501";
    EXPECT_TRUE(sfs::exists(folder / "Z3456719030501.ARJ"));
    EXPECT_TRUE(sfs::exists(folder / (a + ".signed")));
    EXPECT_TRUE(sfs::exists(folder / (b + ".enc")));
    EXPECT_EQ(test::readFile(folder / a), "НаимНП:ООО\r\n");
    EXPECT_EQ(test::tqtool({"verba-check", (dir / "base").string(),
                            (folder / "Z3456719030501.ARJ").string()})
                  .exitCode,
              0);
    Queue<ZN_EXDSent> sent;
    exd->journal().mFill_qSent_OfForm(run->form.ID, sent);
    ASSERT_EQ(sent.records(), 2u);
    EXPECT_GT(sent[1].ID_GF, 0);
    std::string text, file;
    exd->journal().mGetKVTFileFromDB_Short(sent[1].ID, 3, text, file);
    EXPECT_EQ(file, a);

    // The same number again: the archive is there, nothing is sent or journaled.
    run->part<cExdFns211List>().LFNS211_N_TRFILE = 1;
    run->part<cExdFns211List>().RefreshFns211List(*run);
    ui.on("Запросы не отправлены", "В выходной папке для транспорта уже есть такой файл", BtnOk, 1);
    cExdFns211List& list = run->part<cExdFns211List>();
    for (tqFns211& e : list.qFNS211_List)
        e.M = "*";
    EXPECT_EQ(modules::tax_accounts::mFNS211_MakeArchive(*run, list.qFNS211_List,
                                                         win(folder / "Z3456719030501.ARJ"),
                                                         win(dir / "out" / "FNS211.01")),
              -1);
    exd->journal().mFill_qSent_OfForm(run->form.ID, sent);
    EXPECT_EQ(sent.records(), 2u);
}

// The journal takes the sent records before the transport file is placed: a journal that
// refuses them leaves no "FNS211.NN" for the transport and no group file; the next sending
// with the journal back goes out once, with one record a request.
TEST_F(FormTabsTest, Fns211RequestsRefusedByTheJournalAreNotHandedOver) {
    const int32_t date = dateFromYmd(2019, 3, 5);
    sendingKeys(*this);
    test::writeFile(dir / "req" / "ZAV14534567_996520190305_000001.txt", "НаимНП:ООО\r\n");
    test::writeFile(dir / "req" / "ZAV14534567_996520190305_000002.txt", "ФИОНП:Петров\r\n");
    auto run =
        open(20, {step(47, win(dir / "req") + "\\ZAV1*.txt"), step(48, win(dir / "out"))}, date);
    run->mRunSteps();
    ASSERT_EQ(run->part<cExdFns211List>().qFNS211_List.records(), 2u);
    auto transports = [&] {
        std::vector<std::string> out;
        if (sfs::exists(dir / "out"))
            for (const auto& e : sfs::directory_iterator(dir / "out"))
                out.push_back(e.path().filename().string());
        return out;
    };
    {
        test::RefusedJournal refused(exd->journal(), "px_EXDSent");
        ui.on("", "", BtnOk);
        run->mRunSteps();
        EXPECT_TRUE(transports().empty()) << ui.transcript();
        ASSERT_FALSE(ui.boxes().empty());
        EXPECT_EQ(ui.boxes().back().caption, "Запросы не отправлены") << ui.transcript();
    }
    EXPECT_EQ(exd->journal().mGet_ID_GF_szGF_Type_Short("Z3456719030501.ARJ", 9), 0)
        << "the group file of the refused sending is taken back";

    auto again =
        open(20, {step(47, win(dir / "req") + "\\ZAV1*.txt"), step(48, win(dir / "out"))}, date);
    again->mRunSteps();
    again->mRunSteps();
    EXPECT_EQ(transports(), std::vector<std::string>{"FNS211.02"}) << ui.transcript();
    Queue<ZN_EXDSent> sent;
    exd->journal().mFill_qSent_OfForm(again->form.ID, sent);
    EXPECT_EQ(sent.records(), 2u);
}

// Requests the bank's system writes in the DOS code page (iconv): listed with their names read
// back, sent into "FNS211.01", and the kept copy is the file as given, which iconv reads back
// into the original text.
TEST_F(FormTabsTest, Fns211RequestsInTheDosCodePageRoundTrip) {
    if (!test::haveProgram("iconv") || !test::haveProgram("arj"))
        GTEST_SKIP() << "iconv or arj missing";
    const int32_t date = dateFromYmd(2019, 3, 5);
    sendingKeys(*this);
    const std::string name = "ZAV14534567_996520190305_000001.txt";
    const std::string utf8 = test::utf8(u8"@@@\r\nНаимНП:ООО \"Ёлка\" № 5\r\nФИОНП:Щукин Эдуард\r\n"
                                        u8"НомСч:40702810000000000001\r\n");
    test::RunResult dos = test::run({"iconv", "-f", "UTF-8", "-t", "CP866"}, utf8);
    ASSERT_EQ(dos.exitCode, 0) << dos.err;
    test::writeFile(dir / "req" / name, dos.out);
    auto run =
        open(20, {step(47, win(dir / "req") + "\\ZAV1*.txt"), step(48, win(dir / "out"))}, date);
    run->form.lDOS = 1;
    run->mRunSteps();
    cExdFns211List& l = run->part<cExdFns211List>();
    ASSERT_EQ(l.qFNS211_List.records(), 1u);
    EXPECT_EQ(l.qFNS211_List[1].SZNAME.str(), "ООО \"Ёлка\" № 5");
    EXPECT_EQ(l.qFNS211_List[1].SZACC.str(), "40702810000000000001");
    run->mRunSteps();
    const sfs::path transport = dir / "out" / "FNS211.01";
    ASSERT_TRUE(sfs::exists(transport)) << ui.transcript();
    test::RunResult listed = test::run({"arj", "l", transport.string()});
    EXPECT_NE(listed.out.find("Z3456719030501.ARJ"), std::string::npos) << listed.out;
    const sfs::path kept = dir / "fns/2019/03/05/Z3456719030501" / name;
    EXPECT_EQ(test::readFile(kept), dos.out);
    test::RunResult back = test::run({"iconv", "-f", "CP866", "-t", "UTF-8", kept.string()});
    ASSERT_EQ(back.exitCode, 0) << back.err;
    EXPECT_EQ(back.out, utf8);
}

} // namespace
} // namespace tq
