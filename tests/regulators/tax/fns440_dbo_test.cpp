// The hand-over to the remote-banking system against a real PostgreSQL server through psqlODBC:
// the test starts a cluster of its own in a private folder (as the postgres user when run as
// root), creates the stored procedure recording its arguments, hands over messages whose texts
// hold "'); --", reads the rows back byte-equal and stops the cluster. A hand-over that cannot
// connect keeps the messages pending; the next one hands them over first.
#include "exchange/core/exd.h"
#include "exchange/engine/formats/exd_odbc_ext.h"
#include "platform/codepage.h"
#include "platform/ini.h"
#include "regulators/tax/fns440_dbo.h"
#include "support/odbc_env.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <cstdlib>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace tq {
namespace {

namespace sfs = std::filesystem;
using namespace modules::tax;

const char* const kPgBin = "/usr/lib/postgresql/15/bin/";
const char* const kPsqlOdbc = "/usr/lib/x86_64-linux-gnu/odbc/psqlodbca.so";

int freePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(s);
    return port;
}

// A PostgreSQL cluster of the test's own.
class Cluster {
public:
    explicit Cluster(const test::TempDir& dir) : dir_(dir), port_(std::to_string(freePort())) {
        if (::geteuid() == 0)
            test::run({"chown", "-R", "postgres", dir.str()});
        ok_ = pg({std::string(kPgBin) + "initdb", "-D", data(), "-A", "trust", "-U", "tq", "-E",
                  "UTF8", "--no-sync"})
                  .exitCode == 0;
        ok_ = ok_ && pg({std::string(kPgBin) + "pg_ctl", "-D", data(), "-l",
                         (dir.path() / "pg.log").string(), "-w", "-o",
                         "-p " + port_ + " -k " + dir.str() + " -c listen_addresses=127.0.0.1",
                         "start"})
                             .exitCode == 0;
        started_ = ok_;
    }
    ~Cluster() {
        if (started_)
            pg({std::string(kPgBin) + "pg_ctl", "-D", data(), "-m", "immediate", "-w", "stop"});
    }
    bool ok() const { return ok_; }
    const std::string& port() const { return port_; }
    test::RunResult sql(const std::string& utf8Sql) {
        return test::run({std::string(kPgBin) + "psql", "-h", "127.0.0.1", "-p", port_, "-U", "tq",
                          "-d", "postgres", "-v", "ON_ERROR_STOP=1", "-At", "-c", utf8Sql});
    }

private:
    std::string data() const { return (dir_.path() / "data").string(); }
    // The server a command starts keeps no end of the test's pipes open.
    test::RunResult pg(std::vector<std::string> argv) {
        if (::geteuid() == 0)
            argv.insert(argv.begin(), {"runuser", "-u", "postgres", "--"});
        std::string line = "exec";
        for (const std::string& a : argv)
            line += " '" + a + "'";
        test::RunResult r;
        r.exitCode = std::system((line + " </dev/null >/dev/null 2>&1").c_str());
        return r;
    }
    const test::TempDir& dir_;
    std::string port_;
    bool ok_ = false, started_ = false;
};

// Without the connection settings nothing is tried: the operator is told which ones are
// missing and the messages wait for the next run.
TEST(Fns440Dbo, MissingSettingsAreToldAndTheMessagesWait) {
    test::TempDir dir;
    test::StartFolder start(dir.str());
    test::useOdbcFiles(dir, "");
    const std::string ini = (dir.path() / "TQ_EXD.ini").string();
    ASSERT_TRUE(ini::putString(ini, "ODBC_Ext", "User", "tq"));
    test::ScriptedUi ui;
    ui.on("Передача в ДБО не выполнена",
          "(раздел ODBC_Ext: Source, User, Pass). Сообщения будут переданы при следующем "
          "разборе.||Подробности: Exit self.pcEXD.mODBC_Ext_Load_Settings",
          BtnOk, 1);
    cEXD exd;
    exd.INIFILE = ini;
    registerExdOdbc(exd);
    std::vector<tqDboMessage> q{{"7701000000", "440П Отмена НО (7701) Лютик", "", "тело",
                                 "ROO1.xml", 1}};
    EXPECT_EQ(mAddMessagesDBO(exd, q), 0);
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    EXPECT_TRUE(sfs::exists(fs::toPosix(dboPendingFile())));
}

TEST(Fns440Dbo, HandsOverThroughTheBoundProcedureCall) {
    if (!sfs::exists(std::string(kPgBin) + "initdb") || !sfs::exists(kPsqlOdbc))
        GTEST_SKIP() << "PostgreSQL or psqlODBC is not installed";
    test::TempDir dir;
    Cluster pg(dir);
    ASSERT_TRUE(pg.ok()) << test::readFile(dir.path() / "pg.log");
    const test::RunResult created = pg.sql(
        "create table calls(n serial, args text[]);"
        "create function tq_exd_sp(a text) returns table(r text) language sql as "
        "$$ insert into calls(args) values (array[a]) returning 'ok1'::text $$;"
        "create function tq_exd_sp(a text, b text, c text, d text, e text, f text) "
        "returns table(r text) language sql as "
        "$$ insert into calls(args) values (array[a, b, c, d, e, f]);"
        "   select v from (values (1, 'first'), (2, 'ok ' || b || ' ' || repeat('x', 40))) t(k, v)"
        "   order by k $$;");
    ASSERT_EQ(created.exitCode, 0) << created.err;

    test::StartFolder start(dir.str());
    // RBS is the cluster; DOWN is a port no server listens on.
    auto dsn = [](const std::string& name, const std::string& port) {
        return "[" + name + "]\nDriver=PostgreSQL\nServername=127.0.0.1\nPort=" + port +
               "\nDatabase=postgres\nConnSettings=SET client_encoding TO 'WIN1251'\n";
    };
    test::useOdbcFiles(dir, dsn("RBS", pg.port()) + dsn("DOWN", std::to_string(freePort())));
    test::writeFile(dir.path() / "odbcinst.ini",
                    test::readFile(dir.path() / "odbcinst.ini") +
                        "[PostgreSQL]\nDescription=psqlODBC\nDriver=" + kPsqlOdbc + "\n");
    const std::string ini = (dir.path() / "TQ_EXD.ini").string();
    ASSERT_TRUE(ini::putString(ini, "ODBC_Ext", "Source", "DOWN"));
    ASSERT_TRUE(ini::putString(ini, "ODBC_Ext", "User", "tq"));
    ASSERT_TRUE(ini::putString((dir.path() / "TQ_EXD.secrets").string(), "ODBC_Ext", "Pass", "x"));
    test::ScriptedUi ui;
    ui.allowAll();
    cEXD exd;
    exd.INIFILE = ini;
    registerExdOdbc(exd);

    const tqDboMessage first{"7701000000", "440П Приостановление НО (7701) Ромашка'); --", "",
                             "Решение о приостановлении\r\nКлиент: Ромашка'); drop table calls; --\r\n",
                             "RPO1.xml", 1};
    const tqDboMessage second{"7702000000", "440П Отмена НО (7701) Лютик", "", "тело", "ROO1.xml", 2};
    // No server at that port: nothing is handed over, the message waits.
    std::vector<tqDboMessage> q{first};
    EXPECT_EQ(mAddMessagesDBO(exd, q), 0);
    EXPECT_TRUE(sfs::exists(fs::toPosix(dboPendingFile())));
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().caption, "Нет соединения с базой ДБО") << ui.transcript();
    EXPECT_NE(ui.boxes().back().text.find("||Подробности: Exit self.pcEXD.mConnect"),
              std::string::npos)
        << ui.transcript();

    // The next hand-over passes the waiting message first, then the new one.
    ASSERT_TRUE(ini::putString(ini, "ODBC_Ext", "Source", "RBS"));
    q = {second};
    EXPECT_EQ(mAddMessagesDBO(exd, q), 2) << ui.transcript();
    EXPECT_FALSE(sfs::exists(fs::toPosix(dboPendingFile())));
    const test::RunResult rows = pg.sql(
        "select array_to_string(args, '|') from calls order by n");
    ASSERT_EQ(rows.exitCode, 0) << rows.err;
    auto row = [](const tqDboMessage& m) {
        return "2|" + m.SZINN + "|" + m.SZREF + "|" + m.SZSUBJECT + "|" + m.SZBODY + "|tq";
    };
    EXPECT_EQ(rows.out, cp1251ToUtf8("1\n" + row(first) + "\n" + row(second) + "\n"));
    EXPECT_EQ(ui.transcript().find("x\""), std::string::npos);
    // Each call logs the procedure's answer: the first column of its last row, 30 characters.
    std::string log;
    for (const tqLog& e : exd.logLines())
        log += e.SZSTR.str() + "\n";
    for (const tqDboMessage& m : {first, second})
        EXPECT_NE(log.find("fns440 TQ_EXD_SP с INN = \"" + m.SZINN + "\"  вернул " +
                           ("ok " + m.SZINN + " " + std::string(40, 'x')).substr(0, 30) + "\n"),
                  std::string::npos)
            << log;
}

} // namespace
} // namespace tq
