// The ODBC client against the SQLite ODBC driver through unixODBC, registered in a private
// odbcinst.ini so that the machine's own settings play no part.
#include "formats/odbc.h"
#include "platform/codepage.h"
#include "platform/dyn.h"
#include "support/odbc_env.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using tq::cODBC;

// Every test in this fixture works on one database file in one temporary folder, so tables outlive
// the test that made them. A test therefore drops its table before creating it, which lets the
// tests run in any order or be repeated.
class Odbc : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite. The path in db has to be set before
    // useOdbcFiles, because the TQTEST entry embeds it; a connection by source name and one by
    // connStr() then reach the same file.
    static void SetUpTestSuite() {
        dir = new tq::test::TempDir;
        db = (dir->path() / "bank.db").string();
        tq::test::useOdbcFiles(
            *dir, "[TQTEST]\nDescription=Test source\nDriver=SQLite3\nDatabase=" + db + "\n");
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    // Runs before each test body, so a machine without the driver reports skips rather than
    // failures. The OdbcLibrary test below is outside the fixture and runs even there.
    void SetUp() override {
        if (!fs::exists(tq::test::kSqliteOdbcDriver))
            GTEST_SKIP() << "the SQLite ODBC driver is not installed";
    }
    static std::string connStr() { return "DRIVER={SQLite3};Database=" + db; }
    // What SQLite itself holds, through Python, as UTF-8.
    static std::string sqlite(const std::string& sql) {
        // The path and the statement travel as separate arguments, so quotes in them need no
        // escaping. Columns are joined with '|' and each row ends in a newline, which is why a
        // count of four reads back as "4\n".
        auto r = tq::test::run({"/usr/bin/python3", "-c",
                                "import sqlite3, sys\n"
                                "for row in sqlite3.connect(sys.argv[1]).execute(sys.argv[2]):\n"
                                "    print('|'.join(str(v) for v in row))\n",
                                db, sql});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r.out;
    }

    // A pointer, so that the folder's lifetime ends in TearDownTestSuite and not at program exit.
    static tq::test::TempDir* dir;
    static std::string db;
};
tq::test::TempDir* Odbc::dir = nullptr;
std::string Odbc::db;

TEST_F(Odbc, BoundValuesArriveAsDataNeverAsSql) {
    cODBC c;
    c.CONNSTR = connStr();
    ASSERT_EQ(c.mConnect(), 1);
    ASSERT_EQ(c.mExecSQL("drop table if exists msg"), 0);
    ASSERT_EQ(c.mExecSQL("create table msg(id integer, body text)"), 0);
    // The second text would close the literal and drop the table if it were spliced into the
    // statement; the third mixes both kinds of quote, and the last is empty.
    const std::vector<std::string> bodies = {"Решение о приостановлении", "x'); drop table msg; --",
                                             "кавычки \" и ' внутри", ""};
    // Ids start at 1: bodies[0] is stored under id 1, and the reading loop below uses the same
    // shift.
    for (std::size_t i = 0; i < bodies.size(); ++i)
        ASSERT_EQ(c.mExecSQLParams("insert into msg values(?, ?)",
                                   {std::to_string(i + 1), bodies[i]}, 0, nullptr),
                  0);
    // The data source holds the texts in its own code page (UTF-8 for SQLite).
    EXPECT_EQ(sqlite("select body from msg where id = 1"),
              tq::cp1251ToUtf8("Решение о приостановлении\n"));
    // Four rows prove both that the table survived the second text and that the empty one was
    // stored as a row.
    EXPECT_EQ(sqlite("select count(*) from msg"), "4\n");
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        // Filled beforehand so that the empty body of id 4 has to overwrite it; a call that left
        // the buffer alone would fail the comparison.
        char out[100] = "untouched";
        ASSERT_EQ(c.mExecSQLParams("select body from msg where id = ?", {std::to_string(i + 1)},
                                   sizeof out, out),
                  0);
        EXPECT_EQ(std::string(out), bodies[i]);
    }
    c.mDisconnect();
}

TEST_F(Odbc, ValueIsColumnOneOfTheLastRowCutToTheBuffer) {
    cODBC c;
    c.CONNSTR = connStr();
    ASSERT_EQ(c.mConnect(), 1);
    // Kept to show that the second mConnect leaves the same environment handle in place instead of
    // allocating another.
    void* env = c.HENV;
    // A second connect reuses what stands.
    ASSERT_EQ(c.mConnect(), 1);
    EXPECT_EQ(c.HENV, env);
    ASSERT_EQ(c.mExecSQL("drop table if exists r"), 0);
    ASSERT_EQ(c.mExecSQL("create table r(n integer, t text)"), 0);
    ASSERT_EQ(c.mExecSQL("insert into r values(1, 'first'), (2, 'second'), (3, 'третья строка')"),
              0);
    char out[10] = "keep";
    // No columns: the buffer keeps what it held.
    ASSERT_EQ(c.mExecSQLValue("update r set n = n where 0", sizeof out, out), 0);
    EXPECT_STREQ(out, "keep");
    ASSERT_EQ(c.mExecSQLValue("select n from r order by n", sizeof out, out), 0);
    // The query yields 1, 2, 3 and each row replaces the one before, so the last remains.
    EXPECT_STREQ(out, "3");
    // Longer than the capacity minus two: cut, the terminator in the last byte.
    ASSERT_EQ(c.mExecSQLValue("select t from r where n = 3", sizeof out, out), 0);
    // With 10 bytes of room, 10 - 2 = 8 characters survive: six letters, the space and one more
    // letter, at one byte each.
    EXPECT_EQ(std::string(out), "третья с");
    // A NULL value empties the buffer, unlike a statement without columns, which leaves it as it
    // was.
    ASSERT_EQ(c.mExecSQLValue("select null", sizeof out, out), 0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(c.mDisconnect(), 0);
    EXPECT_EQ(c.HENV, nullptr);
    EXPECT_EQ(c.BCONNECTED, 0);
}

TEST_F(Odbc, DataSourceListAndConnectByNameWithoutUser) {
    cODBC c;
    tq::Queue<tq::tqODBCSource> q;
    ASSERT_GE(c.mListSources(q), 1);
    // Queue positions count from 1 and 0 means not found, so the check has to come before q[at].
    std::size_t at = q.findIf([](const tq::tqODBCSource& s) { return s.SOURCE == "TQTEST"; });
    ASSERT_NE(at, 0u);
    EXPECT_EQ(q[at].DRIVER.view(), "SQLite3");
    c.SOURCENAME = "TQTEST";
    c.PASS = "ignored"; // no user name: connect without either
    ASSERT_EQ(c.mConnect(), 1);
    char out[20] = {};
    ASSERT_EQ(c.mExecSQLValue("select 40 + 2", sizeof out, out), 0);
    EXPECT_STREQ(out, "42");
}

TEST_F(Odbc, FailuresShowTheDiagnosticsAndNeverThePassword) {
    tq::test::ScriptedUi ui;
    ui.on("", "", tq::BtnOk);
    cODBC c;
    c.SOURCENAME = "NOSUCHSOURCE";
    c.USERNAME = "operator";
    c.PASS = "s3cr3t-pass";
    EXPECT_EQ(c.mConnect(), 0);
    EXPECT_EQ(c.HENV, nullptr);
    EXPECT_EQ(c.HDBC, nullptr);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].caption, "Ошибка базы данных");
    // rfind with position 0 can match only at the start, so a result of 0 means that the text
    // begins with this message; the driver's own details after it may vary.
    EXPECT_EQ(ui.boxes()[0].text.rfind("Источник данных ODBC \"NOSUCHSOURCE\" не найден.|Проверьте "
                                       "имя источника данных в настройках",
                                       0),
              0u)
        << ui.transcript();
    EXPECT_NE(ui.boxes()[0].text.find("Подробности: ODBC error "), std::string::npos);
    EXPECT_NE(ui.boxes()[0].text.find("SqlState = IM002"), std::string::npos) << ui.transcript();
    // Looks for just the first part of the password, so a shortened copy in any box would be
    // caught too.
    EXPECT_EQ(ui.transcript().find("s3cr3t"), std::string::npos);

    // A statement without a connection (no login window to ask): -98, a box, failure.
    ui.clear();
    EXPECT_EQ(c.mExecDirect("select 1"), cODBC::kNoStatement);
    EXPECT_EQ(c.mExecSQL("select 1"), 1);
    // One box for the two calls together, not one for each.
    EXPECT_EQ(ui.boxes().size(), 1u);

    // Broken SQL on a working connection.
    ui.clear();
    // A separate client, since c still carries the source name that can't be found.
    cODBC ok;
    ok.CONNSTR = connStr();
    ASSERT_EQ(ok.mConnect(), 1);
    EXPECT_EQ(ok.mExecSQL("select * from no_such_table"), 1);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_NE(ui.boxes()[0].text.find("no such table"), std::string::npos);
}

TEST_F(Odbc, ProcedureNamesMustBeIdentifiers) {
    struct Case {
        const char* name;
        bool ok;
    };
    // A name may have parts joined by a dot, but no part may be empty, as in "dbo." and ".p". A
    // leading digit, punctuation and Cyrillic letters are refused.
    for (const Case& k :
         {Case{"p_440_in", true}, Case{"dbo.p440", true}, Case{"_x1", true}, Case{"1abc", false},
          Case{"p; drop table msg", false}, Case{"", false}, Case{"dbo.", false}, Case{".p", false},
          Case{"p(1)", false}, Case{"p--", false}, Case{"проц", false}}) {
        EXPECT_EQ(cODBC::isIdentifier(k.name), k.ok) << k.name;
    }
    tq::test::ScriptedUi ui;
    ui.on("Ошибка базы данных",
          " недопустимо: процедура не вызвана.||Подробности: Procedure name is not an identifier",
          tq::BtnOk, 1);
    cODBC c;
    char out[10] = {};
    // This client has no connection settings, yet the single box is about the name: the check
    // comes before any attempt to connect.
    EXPECT_EQ(c.mCallProc("p; drop table msg", {"1"}, sizeof out, out), 1);
    EXPECT_EQ(ui.boxes().size(), 1u);
}

TEST(OdbcLibrary, MissingLibraryAndMissingEntriesAreReportedEachTime) {
    tq::test::ScriptedUi ui;
    ui.on("Ошибка библиотеки ODBC",
          "Библиотека nosuch.dll не загружена: обращение к базе данных не выполнено.||Подробности: "
          "ODBC dll not loaded|nosuch.dll",
          tq::BtnOk);
    cODBC c;
    c.DLLNAME = "nosuch.dll";
    EXPECT_EQ(c.mInit(), -1);
    EXPECT_EQ(c.mConnect(), -1);
    EXPECT_EQ(c.mExecSQL("select 1"), 1);
    // Three calls, three boxes: a failed load is reported again on every attempt, not only the
    // first.
    EXPECT_EQ(ui.boxes().size(), 3u);
    EXPECT_EQ(c.mDisconnect(), 0);

    // A library without the entry points: each wrapper names what it misses.
    ui.clear();
    // The library counts as loaded but has no functions, so mInit returns 0 and mConnect returns
    // 0, where a library that can't be loaded gives -1 for both.
    tq::dyn::registerStandIn("empty_odbc.dll", {});
    ui.on("Ошибка библиотеки ODBC",
          "В библиотеке empty_odbc.dll нет функции SQLAllocEnv: обращение к базе данных не "
          "выполнено.||Подробности: Function \"SQLAllocEnv\"|wasn't found in empty_odbc.dll",
          tq::BtnOk);
    ui.on("Ошибка библиотеки ODBC",
          "В библиотеке empty_odbc.dll нет функции SQLError: обращение к базе данных не "
          "выполнено.||Подробности: Function \"SQLError\"|wasn't found in empty_odbc.dll",
          tq::BtnOk);
    ui.on("Ошибка библиотеки ODBC",
          "В библиотеке empty_odbc.dll нет функции SQLFetch: обращение к базе данных не "
          "выполнено.||Подробности: Function \"SQLFetch\"|wasn't found in empty_odbc.dll",
          tq::BtnOk);
    cODBC d;
    d.DLLNAME = "empty_odbc.dll";
    EXPECT_EQ(d.mInit(), 0);
    EXPECT_EQ(d.mConnect(), 0);
    // The null statement handle does no harm here, because the lookup of SQLFetch fails before
    // there is anything to call.
    EXPECT_EQ(d.mSQLFetch(nullptr), cODBC::kNoEntry);
}

} // namespace
