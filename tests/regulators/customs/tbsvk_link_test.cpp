// The link to the currency-control database through the extension library, over a stand-in
// extension that keeps its records in SQLite: opens are shared and counted, requests without a
// link say so, the settings window's test talks to the extension, and the comparison of the
// bank's receipt archives adds and updates the database's records, read back by Python's sqlite3.
#include "exchange/core/exd_journal.h"
#include "exchange/core/journal_fixture.h"
#include "platform/clock.h"
#include "platform/dyn.h"
#include "regulators/customs/deal_passports/ps_notice.h"
#include "regulators/customs/declarations/declarations_module.h"
#include "regulators/customs/declarations/gtd_report.h"
#include "regulators/customs/declarations/tbsvk_link.h"
#include "regulators/customs/declarations/tbsvk_sync.h"
#include "regulators/customs/gtd_group_dummy.h"

#include <filesystem>

namespace tq {
namespace {

namespace sfs = std::filesystem;

// Each test gets an open journal with the declarations module assembled and an extension folder
// that starts empty. A test that needs the library calls installExtension before its first open,
// and sql then looks into the database the extension left in the test's own folder.
struct TbsvkLink : test::JournalFixture {
    void SetUp() override {
        // The base class goes first, because the lines below already use its exchange object and
        // folder.
        test::JournalFixture::SetUp();
        ASSERT_EQ(exd->journal().mOpenFiles(), 1);
        modules::customs::assembleDeclarations(*exd);
        sfs::create_directories(dir / "ext");
        // The mode is set outright so that the umask of the machine does not decide it: the owner
        // may write, the others only read and enter.
        sfs::permissions(dir / "ext", sfs::perms::owner_all | sfs::perms::group_read |
                                          sfs::perms::group_exec | sfs::perms::others_read |
                                          sfs::perms::others_exec);
        // Set even when no library is installed, so that a test without one searches this empty
        // folder and not whatever the machine has.
        dyn::setExtensionFolder((dir / "ext").string());
    }
    void TearDown() override {
        // The open count is static and outlives the test object. A test that stopped at a failed
        // ASSERT may leave the link open, so it is closed down to zero here, before the folder is
        // reset, and the next test starts from a clean count.
        while (cExdTbsvk::openCount() > 0)
            cExdTbsvk::mTBSVK_Close();
        dyn::setExtensionFolder("");
        test::JournalFixture::TearDown();
    }
    void installExtension() {
        // The library is built elsewhere, and TQ_EXT_STANDIN gives its path at compile time. It
        // has to be copied under the name tq_ext.so.
        sfs::copy_file(TQ_EXT_STANDIN, dir / "ext" / "tq_ext.so",
                       sfs::copy_options::overwrite_existing);
        sfs::permissions(dir / "ext" / "tq_ext.so",
                         sfs::perms::owner_all | sfs::perms::group_read | sfs::perms::others_read);
    }
    // What Python's sqlite3 reads from the extension's database: one line a row, "|" between
    // values.
    std::string sql(const std::string& query) {
        // The path and the query travel as separate arguments, so no quoting is needed. Text is
        // decoded from and written back in cp1251, the encoding the expected strings are compared
        // in. The commit makes an UPDATE last; such a query returns an empty string.
        const std::string script =
            "import sqlite3,sys\n"
            "c=sqlite3.connect(sys.argv[1])\n"
            "c.text_factory=lambda b: b.decode('cp1251')\n"
            "for r in c.execute(sys.argv[2]):\n"
            "    sys.stdout.buffer.write(('|'.join(str(v) for v in r)+'\\n').encode('cp1251'))\n"
            "c.commit()\n";
        test::RunResult r =
            test::run({"/usr/bin/python3", "-c", script, (dir / "tbsvk.sqlite").string(), query});
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns a string.
        EXPECT_EQ(r.exitCode, 0) << r.out;
        return r.out;
    }
};

TEST_F(TbsvkLink, WithoutTheLibraryNothingOpensAndRequestsSaySo) {
    ui.on("", "Расширение для работы с ТБСВК MSSQL не найдено!", BtnOk, 1);
    ui.on("", "Точка входа в модуль ТБСВК не задана.", BtnOk, 1);
    // Both steps bring up their own box: the open returns 0 as it finds no library, and the
    // request after it returns -1 as there is no entry point to call.
    EXPECT_EQ(cExdTbsvk::mTBSVK_Open(*exd), 0);
    tq_ext_connect c{};
    EXPECT_EQ(cExdTbsvk::mTBSVK_Call(TQ_EXT_CONNECT, &c), -1);
    EXPECT_EQ(ui.boxes().size(), 2u);
}

// A second caller shares the open link; the last close ends it once.
TEST_F(TbsvkLink, OpensAreSharedAndTheLastCloseEndsTheLink) {
    // Results are read back through Python, so without it the test is skipped and not failed.
    if (!test::haveProgram("/usr/bin/python3"))
        GTEST_SKIP() << "python3 missing";
    installExtension();
    // The count runs 1, 2, 1, 0. The request between the two closes proves that the first close
    // only lowered the count.
    ASSERT_EQ(cExdTbsvk::mTBSVK_Open(*exd), 1);
    EXPECT_EQ(cExdTbsvk::mTBSVK_Open(*exd), 1);
    EXPECT_EQ(cExdTbsvk::openCount(), 2);
    cExdTbsvk::mTBSVK_Close();
    tq_ext_connect c{};
    EXPECT_EQ(cExdTbsvk::mTBSVK_Call(TQ_EXT_CONNECT, &c), 1) << "the first caller still talks";
    cExdTbsvk::mTBSVK_Close();
    EXPECT_EQ(cExdTbsvk::openCount(), 0);
    // Two opens and two closes by the callers reach the extension as one of each, with the connect
    // request, number 1, between them.
    EXPECT_EQ(sql("SELECT kind, request FROM calls"), "open|0\nrequest|1\nclose|0\n");
}

// The settings window's "Тест ТБСВК": open, connect, the bank, close.
TEST_F(TbsvkLink, SettingsTestTalksToTheExtension) {
    if (!test::haveProgram("/usr/bin/python3"))
        GTEST_SKIP() << "python3 missing";
    installExtension();
    ExdActionContext context{*exd};
    // The action is found by its window and its button text, so changing either means changing
    // this call as well.
    EXPECT_EQ(exd->modules().runAction(ExdWindow::Settings, "Тест ТБСВК", context), 0);
    // The order matters as much as the set: connect is request 1 and has to come before request 5,
    // and the close comes last.
    EXPECT_EQ(sql("SELECT kind, request FROM calls"), "open|0\nrequest|1\nrequest|5\nclose|0\n");
    EXPECT_EQ(cExdTbsvk::openCount(), 0);
}

// The office's notice on the bank's deal-passport archive as the office writes it.
constexpr const char* kPsNotice =
    "Территориальное учреждение 45 ГУ Банка России по ЦФО\r\n"
    "Дата получения архивного файла уполномоченного банка: 05.03.2019\r\n"
    "Время получения архивного файла уполномоченного банка: 10:11:12\r\n"
    "Регистрационный номер уполномоченного банка (порядковый номер филиала): 1234/2\r\n"
    "Файл PSEI_1234_0002_001.arj, размер 2048, содержит 2 файла:\r\n"
    "  PS12345678_0001_0000_1_9.xml\r\n"
    "PS87654321_0002_0000_1_1.xml  \r\n"
    "принят\r\n"
    "Дата направления уведомления: 06.03.2019\r\n"
    "Время направления уведомления: 09:30:00\r\n"
    "Телефон 8-495-000-00-00\r\n"
    "Оператор   Петров П.П.  \r\n";

TEST(PsNotice, ReadsTheNoticeAndTheDatabaseNumbers) {
    modules::customs::GPS_UV g;
    // The reader needs only the text and a structure to fill, neither an exchange object nor a
    // link, so this test runs without the fixture.
    modules::customs::mView_PS_Uv_Read(kPsNotice, g);
    EXPECT_EQ(g.SZTU.view(), "45");
    EXPECT_EQ(g.SZTU_NAME.view(), "ГУ Банка России по ЦФО");
    EXPECT_EQ(g.LDATEARJ, dateFromYmd(2019, 3, 5));
    EXPECT_EQ(g.LTIMEARJ, clockFromHms(10, 11, 12));
    EXPECT_EQ(g.SZBANKREGN.view(), "1234/2");
    EXPECT_EQ(g.SZFNARJ.view(), "PSEI_1234_0002_001.arj");
    EXPECT_EQ(g.LSIZEARJ, 2048);
    EXPECT_EQ(g.NREC, 2);
    ASSERT_EQ(g.PQPS_UV_LIST.records(), 2u);
    // File lines lose the spaces around them: the first has two in front and this one two behind.
    // The list counts from 1.
    EXPECT_EQ(g.PQPS_UV_LIST[2].SZFN.view(), "PS87654321_0002_0000_1_1.xml");
    EXPECT_EQ(g.SZRESULT.view(), "принят");
    EXPECT_EQ(g.LRESULT, 1);
    EXPECT_EQ(g.LDATEUV, dateFromYmd(2019, 3, 6));
    EXPECT_EQ(g.LTIMEUV, clockFromHms(9, 30, 0));
    EXPECT_EQ(g.SZPHONE.view(), "8-495-000-00-00");
    // The operator's line has no colon after its label, only spaces, and these are trimmed at both
    // ends of the name.
    EXPECT_EQ(g.SZOPER.view(), "Петров П.П.");

    // Both halves are padded with zeros to four digits and a missing branch becomes 0000: 1234/2
    // gives 1234/0002, 1234 gives 1234/0000 and 12/0003 gives 0012/0003.
    for (auto [in, out] :
         {std::pair{"1234/2", "1234/0002"}, {"1234", "1234/0000"}, {"12/0003", "0012/0003"}})
        EXPECT_EQ(modules::customs::mPS_RegnForTbsvk(in), out) << in;
    // The PS prefix and the extension go, and the underscores become slashes.
    EXPECT_EQ(modules::customs::mPS_NumberOfFile("PS12345678_0001_0000_1_9.xml"),
              "12345678/0001/0000/1/9");
}

TEST(PsNotice, AFileLineNotOfADealPassportEndsTheList) {
    test::ScriptedUi ui;
    ui.on("", "Начало файла д.б. PS|", BtnOk, 1);
    modules::customs::GPS_UV g;
    // The notice announces three files, but readme.txt does not begin with PS and ends the list
    // after one. PS2_2.xml behind it is not taken, while the result line is still found.
    modules::customs::mView_PS_Uv_Read("Файл PSKR_1.arj, размер 10, содержит 3 файла:\r\n"
                                       "PS1_1.xml\r\nreadme.txt\r\nPS2_2.xml\r\nне принят\r\n",
                                       g);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text, "Начало файла д.б. PS|readme.txt");
    EXPECT_EQ(g.PQPS_UV_LIST.records(), 1u);
    EXPECT_EQ(g.SZRESULT.view(), "не принят");
    // A refusal gives 0, where the accepted notice above gave 1.
    EXPECT_EQ(g.LRESULT, 0);

    // Fewer file lines than the count: the list ends, and the box says so in words.
    ui.on("Уведомление ТУ прочитано не полностью",
          "меньше строк с файлами, чем указано (3).||Подробности: get(qReport, loc:i)", BtnOk, 1);
    // The same structure is filled again. One record afterwards, not two, shows that a new read
    // starts its list afresh.
    modules::customs::mView_PS_Uv_Read("Файл PSKR_1.arj, размер 10, содержит 3 файла:\r\n"
                                       "PS1_1.xml",
                                       g);
    ASSERT_EQ(ui.boxes().size(), 2u) << ui.transcript();
    EXPECT_EQ(g.PQPS_UV_LIST.records(), 1u);
}

// Recorded at once (flag 0) through request 6, read back with Python's sqlite3; a notice
// without files is refused before the link is opened.
TEST_F(TbsvkLink, DealPassportNoticeIsRecordedInTheDatabase) {
    if (!test::haveProgram("/usr/bin/python3"))
        GTEST_SKIP() << "python3 missing";
    installExtension();
    EXPECT_EQ(modules::customs::mView_PS_Uv(*exd, kPsNotice, 0), 0);
    // The bank number is stored in the padded form, 1234/0002 for the 1234/2 of the notice, while
    // dates and times go in as plain numbers.
    EXPECT_EQ(sql("SELECT tu, tu_name, regn, fnarj, result, oper, phone, date_arj, time_arj, "
                  "size_arj, lresult, nrec, ftype FROM ps_notice"),
              "45|ГУ Банка России по ЦФО|1234/0002|PSEI_1234_0002_001.arj|принят|Петров П.П.|"
              "8-495-000-00-00|" +
                  std::to_string(dateFromYmd(2019, 3, 5)) + "|" +
                  std::to_string(clockFromHms(10, 11, 12)) + "|2048|1|2|1\n");
    EXPECT_EQ(sql("SELECT fnxml, ps FROM ps_notice_files"),
              "PS12345678_0001_0000_1_9.xml|12345678/0001/0000/1/9\n"
              "PS87654321_0002_0000_1_1.xml|87654321/0002/0000/1/1\n");
    // Recording opens the link for itself and gives it back, so the caller has nothing to close.
    EXPECT_EQ(cExdTbsvk::openCount(), 0);

    ui.on("Уведомление не выгружено в ТБСВК",
          "нет ни одного файла: выгружать в ТБСВК нечего.||Подробности: "
          "gPS_Uv.pqPS_Uv_List - записей нет, выгружать нечего",
          BtnOk, 1);
    EXPECT_EQ(modules::customs::mView_PS_Uv(
                  *exd, "Файл PSKR_1234_0002_002.arj, размер 10, содержит 0 файлов:\r\n", 0),
              0);
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().caption, "Уведомление не выгружено в ТБСВК");
    // Still one notice and one open, both from the first call: the empty notice never reached the
    // extension.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM ps_notice"), "1\n");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM calls WHERE kind = 'open'"), "1\n");
}

struct TbsvkSync : TbsvkLink {
    int32_t form = 0;
    // Builds one archive as the journal keeps it: a group record, then for each receipt a sent
    // record tied to the group and a receipt file named after it. count is stored as given and not
    // derived from receipts, so a caller wanting a consistent archive passes matching values.
    int32_t archive(const char* name, int32_t size, int32_t count,
                    const std::vector<std::string>& receipts) {
        GGTD_DUMMY g;
        g.LDATEREPORT = dateFromYmd(2019, 3, 7);
        g.LDATEARJ = dateFromYmd(2019, 3, 7);
        g.LTIMEARJ = clockFromHms(10, 0, 0);
        g.LSIZEARJ = size;
        g.LCOUNT = count;
        g.LDATEIN = dateFromYmd(2019, 3, 8);
        // The archive's figures do not have fields of their own in this call: mGF_Group2Dummy
        // packs them into one value that is stored with the group.
        const int32_t gf =
            exd->journal().mAdd_EXDGF_Group(name, g.LDATEREPORT, mGF_Group2Dummy(g), 8);
        for (const std::string& r : receipts) {
            const int32_t id = exd->journal().mAdd_EXDSent_Short(form, 1, gf, "", "20190307101010",
                                                                 "20190307", "12340000", "F" + r);
            // The name saved here, T1.xml for T1, is what later appears as szdt in the database,
            // and the OPER element is the source of the name Петров.
            exd->journal().mSaveKVTFileInDB_Short(
                id, 9, "<KVIT_ESDT_BNK><OPER>Петров</OPER></KVIT_ESDT_BNK>", r + ".xml");
        }
        return gf;
    }
    void SetUp() override {
        TbsvkLink::SetUp();
        ZN_EXDList f;
        f.szName = "ГТД";
        f.lType = 17;
        f.lStatus = 1;
        // archive() hangs its records on this form, so the form has to exist before the first
        // archive is built.
        form = exd->journal().addWithNewId(jfList, &f);
        ASSERT_GT(form, 0);
    }
};

TEST_F(TbsvkSync, WithoutAFormOfType17NothingIsListed) {
    ZN_EXDList f;
    exd->journal().mGet_EXDList_rec(f, form);
    // The only form of type 17 becomes type 15, which leaves load() without one to work from.
    f.lType = 15;
    std::string error;
    ASSERT_EQ(exd->journal().mPut_EXDList(f, error), 0) << error;
    cExdTbsvkSync s(*exd);
    EXPECT_FALSE(s.load());
}

// An archive the database does not know is offered for adding and added with its documents;
// one whose size changed is offered for updating, only its size marked, and the update sets
// the size and the acceptance.
TEST_F(TbsvkSync, ComparisonAddsAndUpdatesTheDatabasesRecords) {
    if (!test::haveProgram("/usr/bin/python3"))
        GTEST_SKIP() << "python3 missing";
    installExtension();
    const int32_t gf = archive("KESDT_1234_0000_20190307_001.ARJ", 4000, 2, {"T1", "T2"});
    // A sent record with group 0 belongs to no archive. It is the one counted as incoming below,
    // while the two receipts of the archive are the outgoing ones.
    exd->journal().mAdd_EXDSent_Short(form, 1, 0, "", "20190307101010", "20190307", "12340000",
                                      "DT000001");
    cExdTbsvkSync s(*exd);
    ASSERT_TRUE(s.load());
    EXPECT_EQ(s.bank, "1234/0000");
    ASSERT_EQ(s.QGF.records(), 1u);
    EXPECT_EQ(s.incoming.records(), 1u);
    EXPECT_EQ(s.outgoing.records(), 2u);
    // Before compare() has run the row has no action to offer; the entry changes to adding once
    // the database has been asked.
    EXPECT_EQ(s.popupMenu(1), "~Пропуск|Печать");
    ASSERT_EQ(s.compare(), 0);
    const tqTbsvkArchive& l = s.QGF[1];
    EXPECT_EQ(l.SZSTATUS.str(), "Добавить");
    // The style numbers tell the cases apart: 1 on the fields of an archive to add, 2 on a field
    // that differs, 4 on a count that disagrees and 0 on a field left unmarked.
    EXPECT_EQ(l.LSTYLE_SZARJ, 1);
    EXPECT_EQ(l.LSTYLE_LTIME3, 1);
    EXPECT_EQ(l.SZFIO.str(), "Петров");
    EXPECT_EQ(s.popupMenu(1), "Добавить|Печать");
    EXPECT_EQ(s.act(1), 1);
    // The row is read anew through s and not through l, because act() runs the comparison again
    // and the earlier reference should not be relied on.
    EXPECT_EQ(s.QGF[1].LSTATUS, 0) << "compared again after adding";
    EXPECT_EQ(sql("SELECT regn, file_arxib, size_arxib, kol_arxib, id_gf, fio FROM arxib"),
              "1234/0000|KESDT_1234_0000_20190307_001.ARJ|4000|2|" + std::to_string(gf) +
                  "|Петров\n");
    EXPECT_EQ(sql("SELECT szdt FROM docs ORDER BY szdt"), "T1.xml\nT2.xml\n");

    // The database is changed behind the program's back, to 1 against the 4000 of the journal, so
    // that size alone differs.
    sql("UPDATE arxib SET size_arxib = 1");
    s.compare();
    EXPECT_EQ(s.QGF[1].SZSTATUS.str(), "Изменить");
    EXPECT_EQ(s.QGF[1].LSTYLE_LSIZEARJ, 2);
    EXPECT_EQ(s.QGF[1].LSTYLE_LDATEARJ, 0);
    EXPECT_EQ(s.QGF[1].LSTYLE_SZSTATUS, 2);
    // The flags say which columns the update touches: size and acceptance, but not the archive's
    // date, which agrees on both sides.
    const tq_ext_update u = cExdTbsvkSync::updateOf(s.QGF[1]);
    // The structure is packed (the C interface's layout): its members are compared as values,
    // not bound to references at their unaligned addresses.
    EXPECT_EQ(int32_t{u.FSIZE}, 1);
    EXPECT_EQ(int32_t{u.FDATA}, 0);
    EXPECT_EQ(int32_t{u.FACCEPT}, 1);
    EXPECT_EQ(s.act(1), 1);
    // The size is back to 4000, the acceptance mark is 1, and data_napr holds 8 March, the LDATEIN
    // that archive() put into the group.
    EXPECT_EQ(sql("SELECT size_arxib, priz_arxib, data_napr FROM arxib"),
              "4000|1|" + std::to_string(dateFromYmd(2019, 3, 8)) + "\n");
    EXPECT_EQ(s.QGF[1].LSTATUS, 0);

    // Another count, then documents of another archive: shown, never acted on.
    sql("UPDATE arxib SET kol_arxib = 5");
    s.compare();
    EXPECT_EQ(s.QGF[1].SZSTATUS.str(), "- не TQ_EXD");
    // A status that begins with a dash has no action behind it, so act() returns 0 and leaves the
    // database alone.
    EXPECT_EQ(s.act(1), 0);
    // The count of 5 from the step before is still in place, so both differences stand during this
    // comparison.
    sql("UPDATE docs SET file_arxib = 'OTHER.ARJ'");
    s.compare();
    EXPECT_EQ(s.QGF[1].SZSTATUS.str(), "- ко-во");
    EXPECT_EQ(s.QGF[1].LSTYLE_LCOUNT, 4);
}

// The report on declaration archives: each group file's entry is logged; an outgoing archive of
// the bank and an archive received from customs print their bands into one report; the
// outgoing archive goes to the database when asked, once.
TEST_F(TbsvkSync, GroupFileReportPrintsBothDirectionsAndAddsTheOutgoingArchive) {
    if (!test::haveProgram("/usr/bin/python3"))
        GTEST_SKIP() << "python3 missing";
    installExtension();
    const int32_t out = archive("KESDT_1234_0000_20190307_001.ARJ", 4000, 2, {"T1", "T2"});
    GGTD_DUMMY g;
    g.LCOUNT = 1;
    g.LSIZEARJ = 777;
    // The name begins with ESDT, without the K of the bank's own archive, and that start is what
    // makes the report treat it as received.
    const int32_t in = exd->journal().mAdd_EXDGF_Group("ESDT_1234_0000_20190307_001.ARJ", 1,
                                                       mGF_Group2Dummy(g), 8);
    const std::string dt = "DT_1234_0000_20190307_00001_10702000_0000001.xml";
    const int32_t id = exd->journal().mAdd_EXDSent_Short(form, 1, in, "", "20190307101010",
                                                         "20190307", "12340000", "DT0000001");
    // The quotes are written as XML entities, and the report is expected to print them as plain
    // quotes.
    exd->journal().mSaveKVTFileInDB_Short(
        id, 8,
        "<ESDT_BNK><G092>ООО &quot;Ромашка&quot;</G092><OPER>Сидоров</OPER>"
        "<TEL_OPER>123</TEL_OPER></ESDT_BNK>",
        dt);
    // The name contains ESDT but begins with X. It is reported as an unknown kind, so containing
    // the word is not enough.
    const int32_t other = exd->journal().mAdd_EXDGF_Group("XESDT_1234_0000_20190307_002.ARJ", 1,
                                                          mGF_Group2Dummy(g), 8);
    exd->journal().mAdd_EXDSent_Short(form, 1, other, "", "20190307101010", "20190307", "12340000",
                                      "FX");
    Queue<tqGFPrint> q;
    // The arguments are the group, the report type, whether to send to the database and whether to
    // print. Group 0 and type 2 stand for entries that have to be logged and passed over without
    // stopping the rest.
    auto add = [&q](int32_t id, int32_t type, int32_t ext, int32_t print) {
        tqGFPrint e;
        e.ID = id;
        e.ID_TYPE = type;
        e.FHANDLE_EXT = ext;
        e.FHANDLE_PRINT = print;
        q.add(e);
    };
    add(0, 1, 0, 1);
    add(out, 2, 0, 1);
    add(out, 1, 1, 1);
    add(in, 1, 0, 1);
    add(other, 1, 0, 1);
    // The same archive once more, for the database only. It is already there from the third entry,
    // so this one must end in a log line and not in a second row.
    add(out, 1, 1, 0);
    report::Report pages;
    EXPECT_EQ(mHandle_qID(*exd, q, &pages), 0);
    std::string logged;
    // Each line keeps its own line break, so a text searched for cannot be matched across two
    // entries.
    for (const tqLog& l : exd->logLines())
        logged += l.SZSTR.str() + "\n";
    for (const char* line :
         {"mHandle_qID - ВХОД. Записей: 6", "mHandle_qID - Банк 1234/0000",
          "mHandle_qID. pqID.ID = 0", "mHandle_qID - неизвестный тип 2",
          "mHandle_qID. RepType_FTS_GTD Исходящий архив KESDT_1234_0000_20190307_001.ARJ",
          "mHandle_qID. RepType_FTS_GTD ФИО  Петров",
          "mHandle_qID. RepType_FTS_GTD Запись добавлена. size_arxib = 4000",
          "mHandle_qID. RepType_FTS_GTD TBSVK_KESDT - Surкogat уже есть",
          "mHandle_qID. RepType_FTS_GTD входящий архив ESDT_1234_0000_20190307_001.ARJ",
          "mHandle_qID. RepType_FTS_GTD Вид файла не распознан XESDT_1234_0000_20190307_002.ARJ",
          "mHandle_qID - Завершение"})
        EXPECT_NE(logged.find(line), std::string::npos) << line;
    // One row for the two entries that asked for the database, and none for the received archive,
    // which did not ask.
    EXPECT_EQ(sql("SELECT file_arxib, id_gf FROM arxib"),
              "KESDT_1234_0000_20190307_001.ARJ|" + std::to_string(out) + "\n");
    std::string text;
    // Only text items are gathered. get_if gives null for the other kinds, so lines or boxes on a
    // page are passed over.
    for (const report::Page& p : pages.pages)
        for (const report::Item& i : p.items)
            if (const auto* t = std::get_if<report::Text>(&i))
                text += t->text + "\n";
    EXPECT_EQ(pages.title, "ФТС 406ФЗ");
    for (const char* piece : {"Архивный файл КО:   KESDT_1234_0000_20190307_001.ARJ", "T1.xml",
                              "Размер:        4000", "Архивный файл ФТС:  ESDT_1234",
                              "ООО \"Ромашка\"  новый", "Исполнитель: Сидоров   Сидоров 123"})
        EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
    // The report closes the link it opened, even though some of its entries were not recognised.
    EXPECT_EQ(cExdTbsvk::openCount(), 0);
}

} // namespace
} // namespace tq
