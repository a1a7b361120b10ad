/*
 * Runs SQL through an ODBC library loaded at run time, calling its functions through a table of
 * entry points. mInit loads the library and fills FA, mConnect opens the environment, connection
 * and statement handles in that order, and run() executes a statement and fetches its first
 * column. Text goes out through toSource and comes back through fromSource, under the code page
 * that mConnect sets. mShowError reads diagnostics from the handles, so it has to run before
 * mDisconnect frees them. mKill disconnects, then unloads the library.
 */
#include "formats/odbc.h"

#include "formats/odbc_library.h"
#include "platform/codepage.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace tq {

namespace {

// The entry points the function table holds, in slot order.
constexpr const char* kNames[cODBC::kEntries] = {
    "SQLAllocConnect",     "SQLAllocEnv",         "SQLAllocHandle",    "SQLAllocStmt",
    "SQLBindCol",          "SQLBindParameter",    "SQLBrowseConnect",  "SQLBulkOperations",
    "SQLCancel",           "SQLCloseCursor",      "SQLColAttribute",   "SQLColAttributes",
    "SQLColumnPrivileges", "SQLColumns",          "SQLConnect",        "SQLCopyDesc",
    "SQLDataSources",      "SQLDescribeCol",      "SQLDescribeParam",  "SQLDisconnect",
    "SQLDriverConnect",    "SQLDrivers",          "SQLEndTran",        "SQLError",
    "SQLExecDirect",       "SQLExecute",          "SQLExtendedFetch",  "SQLFetch",
    "SQLFetchScroll",      "SQLForeignKeys",      "SQLFreeConnect",    "SQLFreeEnv",
    "SQLFreeHandle",       "SQLFreeStmt",         "SQLGetConnectAttr", "SQLGetConnectOption",
    "SQLGetCursorName",    "SQLGetData",          "SQLGetDescField",   "SQLGetDescRec",
    "SQLGetDiagField",     "SQLGetDiagRec",       "SQLGetEnvAttr",     "SQLGetFunctions",
    "SQLGetInfo",          "SQLGetStmtAttr",      "SQLGetStmtOption",  "SQLGetTypeInfo",
    "SQLMoreResults",      "SQLNativeSql",        "SQLNumParams",      "SQLNumResultCols",
    "SQLParamData",        "SQLParamOptions",     "SQLPrepare",        "SQLPrimaryKeys",
    "SQLProcedureColumns", "SQLProcedures",       "SQLPutData",        "SQLRowCount",
    "SQLSetConnectAttr",   "SQLSetConnectOption", "SQLSetCursorName",  "SQLSetDescField",
    "SQLSetDescRec",       "SQLSetEnvAttr",       "SQLSetParam",       "SQLSetPos",
    "SQLSetScrollOptions", "SQLSetStmtAttr",      "SQLSetStmtOption",  "SQLSpecialColumns",
    "SQLStatistics",       "SQLTablePrivileges",  "SQLTables",         "SQLTransact",
    "SQLGetDiagRecA",      "SQLConnectA",
};

// An unknown name gives kEntries, one past the last slot, which slot() and resolved() both treat
// as having no function.
constexpr std::size_t indexOf(std::string_view name) {
    for (std::size_t i = 0; i < cODBC::kEntries; ++i)
        if (name == kNames[i])
            return i;
    return cODBC::kEntries;
}

#define TQ_SLOT(fn) (indexOf(#fn))
// Calls an entry through the table, cast to the type that the ODBC headers declare for that
// function, so arguments are checked as in a direct call. If the entry is absent, resolved() tells
// the operator and the expression yields kNoEntry without evaluating the arguments. It works only
// inside cODBC methods, because it uses their slot() and resolved().
#define TQ_CALL(fn, ...)                                                                           \
    (resolved(TQ_SLOT(fn)) ? reinterpret_cast<decltype(&::fn)>(slot(TQ_SLOT(fn)))(__VA_ARGS__)     \
                           : int16_t(kNoEntry))

// ODBC declares its input strings as non-const. The pointer lives only as long as the string, so
// callers keep the string in a local variable during the call.
SQLCHAR* uc(const std::string& s) {
    return reinterpret_cast<SQLCHAR*>(const_cast<char*>(s.c_str()));
}

// A value inside braces of a connection string: "}" doubled, so a password cannot end the
// attribute and add others.
std::string braced(std::string_view v) {
    // For example, "a}b" becomes "{a}}b}".
    std::string o = "{";
    for (char c : v) {
        o += c;
        if (c == '}')
            o += '}';
    }
    return o + "}";
}

} // namespace

cODBC::cODBC() = default;
cODBC::~cODBC() {
    mKill();
}

void* cODBC::slot(std::size_t i) {
    return i < kEntries ? FA[i] : nullptr;
}

bool cODBC::resolved(std::size_t i) {
    if (i < kEntries && FA[i])
        return true;
    const std::string name = i < kEntries ? kNames[i] : "?";
    message("Ошибка библиотеки ODBC",
            "В библиотеке " + DLLNAME.str() + " нет функции " + name +
                ": обращение к базе данных не выполнено.||Подробности: Function \"" + name +
                "\"|wasn't found in " + DLLNAME.str(),
            Icon::Question, BtnOk, BtnOk);
    return false;
}

std::string cODBC::toSource(std::string_view s) const {
    // 65001 is the Windows number for UTF-8. Under any other code page the bytes pass through
    // unchanged.
    return effectiveCodePage_ == 65001 ? cp1251ToUtf8(s) : std::string(s);
}

std::string cODBC::fromSource(std::string_view s) const {
    return effectiveCodePage_ == 65001 ? utf8ToCp1251(s) : std::string(s);
}

int cODBC::mInit() {
    // A loaded library is kept, so the public methods can call this first each time at no cost.
    if (DLLHANDLE)
        return 0;
    if (DLLNAME.empty())
        DLLNAME = "odbc32.dll";
    DLLHANDLE = odbclib::load(DLLNAME.view());
    if (!DLLHANDLE) {
        message("Ошибка библиотеки ODBC",
                "Библиотека " + DLLNAME.str() +
                    " не загружена: обращение к базе данных не выполнено.||Подробности: ODBC dll "
                    "not loaded|" +
                    DLLNAME.str(),
                Icon::Question, BtnOk, BtnOk);
        return -1;
    }
    HSTMT = nullptr;
    HDBC = nullptr;
    FA.fill(nullptr);
    // An entry the library lacks stays null and does not fail the loading. It is reported when
    // something calls it.
    for (std::size_t i = 0; i < kEntries; ++i)
        FA[i] = odbclib::entry(DLLHANDLE, kNames[i]);
    return 0;
}

int cODBC::mKill() {
    if (DLLHANDLE) {
        // Disconnecting goes through the function table, so it must come before the table is
        // cleared and the library unloaded.
        mDisconnect();
        FA.fill(nullptr);
        odbclib::unload(DLLHANDLE);
        DLLHANDLE = nullptr;
    }
    return 0;
}

// ---- Wrappers ---------------------------------------------------------------------------

int16_t cODBC::mSQLAllocEnv(void** env) {
    return TQ_CALL(SQLAllocEnv, reinterpret_cast<SQLHENV*>(env));
}
int16_t cODBC::mSQLAllocConnect(void* env, void** dbc) {
    return TQ_CALL(SQLAllocConnect, env, reinterpret_cast<SQLHDBC*>(dbc));
}
int16_t cODBC::mSQLSetConnectOption(void* dbc, uint16_t option, uintptr_t value) {
    return TQ_CALL(SQLSetConnectOption, dbc, option, SQLULEN(value));
}
int16_t cODBC::mSQLConnect(void* dbc, std::string_view dsn, const char* user, const char* pass) {
    // The converted copies must outlive the call. A null user or password stays a null pointer for
    // the driver, which differs from passing an empty string.
    std::string d = toSource(dsn), u = user ? toSource(user) : "", p = pass ? toSource(pass) : "";
    return TQ_CALL(SQLConnect, dbc, uc(d), SQL_NTS, user ? uc(u) : nullptr, SQL_NTS,
                   pass ? uc(p) : nullptr, SQL_NTS);
}
int16_t cODBC::mSQLDriverConnect(void* dbc, std::string_view connStr) {
    std::string c = toSource(connStr);
    SQLCHAR out[1024];
    SQLSMALLINT outLen = 0;
    // SQL_DRIVER_NOPROMPT keeps the driver from opening a dialog, so the string must hold all that
    // is needed to connect.
    int16_t rc = TQ_CALL(SQLDriverConnect, dbc, nullptr, uc(c), SQL_NTS, out,
                         SQLSMALLINT(sizeof out), &outLen, SQL_DRIVER_NOPROMPT);
    // The completed string may carry the password: it goes nowhere.
    std::fill(c.begin(), c.end(), '\0');
    std::memset(out, 0, sizeof out);
    return rc;
}
int16_t cODBC::mSQLAllocStmt(void* dbc, void** stmt) {
    return TQ_CALL(SQLAllocStmt, dbc, reinterpret_cast<SQLHSTMT*>(stmt));
}
int16_t cODBC::mSQLFreeStmt(void* stmt, uint16_t option) {
    return TQ_CALL(SQLFreeStmt, stmt, option);
}
int16_t cODBC::mSQLExecDirect(void* stmt, std::string_view sql) {
    std::string s = toSource(sql);
    return TQ_CALL(SQLExecDirect, stmt, uc(s), SQL_NTS);
}
int16_t cODBC::mSQLPrepare(void* stmt, std::string_view sql) {
    std::string s = toSource(sql);
    return TQ_CALL(SQLPrepare, stmt, uc(s), SQL_NTS);
}
// The driver keeps both pointers and reads them at execution, so value and length must stay alive
// and in place until then. On entry *length holds the byte count: "abc" gives a column size of 3
// and a buffer length of 4 with the closing zero.
int16_t cODBC::mSQLBindParameter(void* stmt, uint16_t number, char* value, intptr_t* length) {
    // An empty value is declared with size 1, because a character column size of 0 can be refused.
    SQLULEN size = std::max<SQLULEN>(1, SQLULEN(*length));
    return TQ_CALL(SQLBindParameter, stmt, number, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, size,
                   0, value, SQLLEN(*length + 1), reinterpret_cast<SQLLEN*>(length));
}
int16_t cODBC::mSQLExecute(void* stmt) {
    return TQ_CALL(SQLExecute, stmt);
}
int16_t cODBC::mSQLNumResultCols(void* stmt, int16_t* columns) {
    return TQ_CALL(SQLNumResultCols, stmt, columns);
}
// The driver writes to buffer and indicator at each later fetch, so both must live until the
// column is unbound.
int16_t cODBC::mSQLBindCol(void* stmt, uint16_t column, char* buffer, intptr_t capacity,
                           intptr_t* indicator) {
    return TQ_CALL(SQLBindCol, stmt, column, SQL_C_CHAR, buffer, SQLLEN(capacity),
                   reinterpret_cast<SQLLEN*>(indicator));
}
int16_t cODBC::mSQLFetch(void* stmt) {
    return TQ_CALL(SQLFetch, stmt);
}
int16_t cODBC::mSQLError(void* env, void* dbc, void* stmt, char* state, int32_t* native, char* msg,
                         int16_t capacity, int16_t* length) {
    // The native code goes through a local of ODBC's own integer type, and *native becomes 0 when
    // the entry is absent.
    SQLINTEGER n = 0;
    int16_t rc = TQ_CALL(SQLError, env, dbc, stmt, reinterpret_cast<SQLCHAR*>(state), &n,
                         reinterpret_cast<SQLCHAR*>(msg), capacity, length);
    *native = int32_t(n);
    return rc;
}
int16_t cODBC::mSQLDataSources(void* env, uint16_t direction, char* name, int16_t nameCap,
                               char* desc, int16_t descCap) {
    SQLSMALLINT l1 = 0, l2 = 0;
    return TQ_CALL(SQLDataSources, env, direction, reinterpret_cast<SQLCHAR*>(name), nameCap, &l1,
                   reinterpret_cast<SQLCHAR*>(desc), descCap, &l2);
}
int16_t cODBC::mSQLGetInfo(void* dbc, uint16_t info, char* buffer, int16_t capacity) {
    SQLSMALLINT len = 0;
    return TQ_CALL(SQLGetInfo, dbc, info, buffer, capacity, &len);
}
int16_t cODBC::mSQLDisconnect(void* dbc) {
    return TQ_CALL(SQLDisconnect, dbc);
}
int16_t cODBC::mSQLFreeConnect(void* dbc) {
    return TQ_CALL(SQLFreeConnect, dbc);
}
int16_t cODBC::mSQLFreeEnv(void* env) {
    return TQ_CALL(SQLFreeEnv, env);
}

// ---- Connection -------------------------------------------------------------------------

int cODBC::mConnect() {
    if (mInit() != 0)
        return -1;
    bool ok = true;
    if (!HENV && mSQLAllocEnv(&HENV) != SQL_SUCCESS) {
        mShowError();
        ok = false;
    }
    if (ok && !HDBC && mSQLAllocConnect(HENV, &HDBC) != SQL_SUCCESS) {
        mShowError();
        ok = false;
    }
    if (ok && !BCONNECTED) {
        // The login timeout, in seconds, affects only a connection made after it is set.
        mSQLSetConnectOption(HDBC, SQL_LOGIN_TIMEOUT, 30);
        // Chosen before connecting, because the connection string and names are converted with it.
        // A CODEPAGE of 0 starts as 1251 and may change once the driver is known.
        effectiveCodePage_ = CODEPAGE == 65001 ? 65001 : 1251;
        int16_t rc;
        if (!CONNSTR.empty()) {
            std::string c = CONNSTR;
            // The credentials are added in braces, so user "bob" with password "a}b" adds
            // ";UID={bob};PWD={a}}b}".
            if (!USERNAME.empty())
                c += ";UID=" + braced(USERNAME.view()) + ";PWD=" + braced(PASS.view());
            rc = mSQLDriverConnect(HDBC, c);
            // This copy holds the password in clear, so it is overwritten as soon as the call
            // returns.
            std::fill(c.begin(), c.end(), '\0');
        } else if (!USERNAME.empty()) {
            rc = mSQLConnect(HDBC, SOURCENAME.view(), USERNAME.c_str(), PASS.c_str());
        } else {
            // With no user name, null pointers leave the credentials to the data source's own
            // settings.
            rc = mSQLConnect(HDBC, SOURCENAME.view(), nullptr, nullptr);
        }
        if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) {
            mShowError();
            ok = false;
        } else {
            // Set before the statement is allocated: if that fails, mDisconnect sees the flag and
            // closes the session before freeing its handle.
            BCONNECTED = 1;
            // Only a CODEPAGE of 0 lets the driver decide: a driver name containing "sqlite", in
            // any letter case, switches the texts to UTF-8. An explicit code page is left alone.
            if (CODEPAGE == 0) {
                char name[256] = {};
                if (mSQLGetInfo(HDBC, SQL_DRIVER_NAME, name, sizeof name) >= 0 &&
                    lower1251(name).find("sqlite") != std::string::npos)
                    effectiveCodePage_ = 65001;
            }
        }
    }
    if (ok && !HSTMT) {
        int16_t rc = mSQLAllocStmt(HDBC, &HSTMT);
        if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) {
            // Cleared first, so that mShowError asks the connection for the reason and mDisconnect
            // does not free a handle that was never allocated.
            HSTMT = nullptr;
            mShowError();
            ok = false;
        }
    }
    if (!ok) {
        // One failed step releases everything, the environment included, so the next attempt
        // starts from the beginning.
        mDisconnect();
        return 0;
    }
    BCONNECTED = 1;
    return 1;
}

// Handles are freed from child to parent, statement, connection, environment, since ODBC refuses
// to free a parent still in use. Each is set to null afterwards, which makes a second call
// harmless and lets mConnect allocate it anew.
int cODBC::mDisconnect() {
    if (HSTMT) {
        mSQLFreeStmt(HSTMT, SQL_DROP);
        HSTMT = nullptr;
    }
    if (HDBC) {
        if (BCONNECTED)
            mSQLDisconnect(HDBC);
        mSQLFreeConnect(HDBC);
        HDBC = nullptr;
    }
    if (HENV) {
        mSQLFreeEnv(HENV);
        HENV = nullptr;
    }
    BCONNECTED = 0;
    return 0;
}

// Shows one diagnostic record, taken from the most specific handle that is not null: statement,
// then connection, then environment. It returns the result of the diagnostic call itself, not that
// of the call that failed.
int cODBC::mShowError() {
    char state[32] = {}, msg[256] = {};
    int32_t native = 0;
    int16_t len = 0;
    int16_t rc = mSQLError(HENV, HDBC, HSTMT, state, &native, msg, 255, &len);
    // resolved() has already told the operator that the function is absent.
    if (rc == kNoEntry)
        return rc;
    // The operator reads what failed and what to check; the driver's lines follow for the
    // administrator ("ODBC error" with the diagnostic call's result heads them).
    const std::string st(state);
    std::string head;
    // IM002 is the driver manager's state for an unknown data source name. The other two tests
    // compare the two-character class at the start: "28000" is a refused login and "08001" a
    // failed connection. An empty or different state gets the general text.
    if (st == "IM002")
        head = "Источник данных ODBC \"" + std::string(trimRight(SOURCENAME.view())) +
               "\" не найден.|Проверьте имя источника данных в настройках программы и его "
               "описание в odbc.ini (odbcinst.ini - для драйвера).";
    else if (st.rfind("28", 0) == 0)
        head = "База данных не приняла имя пользователя или пароль.|Проверьте их и повторите.";
    else if (st.rfind("08", 0) == 0)
        head = "Нет связи с базой данных.|Проверьте, что сервер базы данных доступен, и "
               "повторите.";
    else
        head = "Обращение к базе данных через ODBC не выполнено.|Проверьте источник данных, "
               "имя пользователя и пароль в настройках.";
    message("Ошибка базы данных",
            head + "||Подробности: ODBC error " + std::to_string(rc) + "|SqlState = " + st +
                "|NativeError = " + std::to_string(native) + "|ErrorMsg =" + fromSource(msg),
            Icon::Question, BtnOk, BtnOk);
    return rc;
}

int cODBC::mLogin() {
    if (mInit() != 0)
        return 0;
    if (BCONNECTED)
        return 1;
    // By the time the window opens, the library is loaded and the environment exists.
    if (!HENV && mSQLAllocEnv(&HENV) != SQL_SUCCESS)
        return 0;
    OdbcWindows* w = OdbcWindows::bound();
    // With no window to ask in, the login is a cancelled one.
    return w ? w->loginWindow(*this) : 0;
}

// Fills the queue with the data sources known to the driver manager and returns their number, or
// -1 when the library or the environment is not available.
int cODBC::mListSources(Queue<tqODBCSource>& q) {
    if (mInit() != 0)
        return -1;
    if (!HENV && mSQLAllocEnv(&HENV) != SQL_SUCCESS) {
        mShowError();
        return -1;
    }
    // Emptied only after the checks above, so a return of -1 leaves the caller's queue as it was.
    q.free();
    uint16_t direction = SQL_FETCH_FIRST;
    for (;;) {
        // A new record for each source, so no text of the one before remains in it.
        tqODBCSource e;
        int16_t rc = mSQLDataSources(HENV, direction, e.SOURCE.data(), 33, e.DRIVER.data(), 512);
        // The end of the list arrives as SQL_NO_DATA, which ends the loop like any error.
        if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO)
            break;
        e.SOURCE = fromSource(e.SOURCE.view());
        e.DRIVER = fromSource(e.DRIVER.view());
        q.add(e);
        direction = SQL_FETCH_NEXT;
    }
    return int(q.records());
}

// ---- Statements -------------------------------------------------------------------------

int cODBC::mExecDirect(std::string_view sql) {
    if (!HSTMT)
        return kNoStatement;
    // The statement handle is reused. An open cursor from the previous query would make the new
    // one fail, and old column bindings may point to buffers that no longer exist. Callers
    // therefore bind with mBindCol after this call, then fetch.
    mSQLFreeStmt(HSTMT, SQL_CLOSE);
    mSQLFreeStmt(HSTMT, SQL_UNBIND);
    return mSQLExecDirect(HSTMT, sql);
}

int cODBC::mBindCol(int column, char* buffer, std::size_t capacity) {
    if (!HSTMT)
        return kNoStatement;
    // The driver is told one byte less than the buffer holds and counts its closing zero within
    // that: capacity 255 passes 254, which leaves 253 bytes of text.
    return mSQLBindCol(HSTMT, uint16_t(column), buffer, intptr_t(capacity) - 1, nullptr);
}

int cODBC::mFetch() {
    return HSTMT ? mSQLFetch(HSTMT) : kNoStatement;
}

// Executes sql directly, or prepares it and binds params when prepared is true; params must then
// not be null. Returns 1 when the statement did not run and 0 when it did. The first column of
// each row is copied to result, so the last row's value remains; with no rows, result is left
// untouched.
int cODBC::run(bool prepared, std::string_view sql, const std::vector<std::string>* params,
               std::size_t capacity, char* result) {
    if (mInit() != 0)
        return 1;
    if (!HSTMT && mLogin() != 0)
        return 1;
    int rc;
    // Declared outside the branch that fills them, these hold the bound values and lengths, which
    // the driver reads during mSQLExecute.
    std::vector<std::string> values;
    std::vector<intptr_t> lengths;
    if (!prepared) {
        rc = mExecDirect(sql);
    } else if (!HSTMT) {
        rc = kNoStatement;
    } else {
        mSQLFreeStmt(HSTMT, SQL_CLOSE);
        mSQLFreeStmt(HSTMT, SQL_UNBIND);
        // Parameter bindings of an earlier run point to that run's local vectors, which are gone,
        // so they are dropped before new ones are made.
        mSQLFreeStmt(HSTMT, SQL_RESET_PARAMS);
        rc = mSQLPrepare(HSTMT, sql);
        if (rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO) {
            // No element may move after it is bound. A short string keeps its characters inside
            // the string object, so a growing vector would leave the driver with stale addresses.
            // The lengths are sized in advance for the same reason.
            values.reserve(params->size());
            lengths.resize(params->size());
            for (std::size_t i = 0;
                 i < params->size() && (rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO); ++i) {
                values.push_back(toSource((*params)[i]));
                lengths[i] = intptr_t(values[i].size());
                // ODBC numbers parameters from 1. A refused binding ends the loop with its code in
                // rc, and the statement is then not executed.
                rc = mSQLBindParameter(HSTMT, uint16_t(i + 1), values[i].data(), &lengths[i]);
            }
            if (rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO)
                rc = mSQLExecute(HSTMT);
        }
    }
    // Success with information, and "no rows" of a searched update, are statements that ran:
    // calling them failures invites running them again.
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO && rc != SQL_NO_DATA) {
        mShowError();
        return 1;
    }
    int16_t cols = 0;
    // An update or insert has no result columns and skips the fetching.
    if (mSQLNumResultCols(HSTMT, &cols) == SQL_SUCCESS && cols > 0 && capacity > 1 && result) {
        // Room for the data source's own text of capacity - 2 characters.
        std::size_t room = (effectiveCodePage_ == 65001 ? 2 : 1) * (capacity - 1);
        std::vector<char> buf(room + 1, '\0');
        intptr_t ind = 0;
        if (mSQLBindCol(HSTMT, 1, buf.data(), intptr_t(room), &ind) == SQL_SUCCESS) {
            for (;;) {
                int16_t f = mSQLFetch(HSTMT);
                if (f != SQL_SUCCESS && f != SQL_SUCCESS_WITH_INFO) {
                    if (f == SQL_ERROR)
                        mShowError();
                    break;
                }
                // The indicator is checked first because a NULL leaves the buffer alone, which may
                // still hold the text of the previous row.
                std::string v = ind == SQL_NULL_DATA ? std::string() : fromSource(buf.data());
                copyCut(result, capacity - 1, v);
            }
        }
        // The column is bound to buf and ind, which end with this block, so it must be unbound
        // before leaving.
        mSQLFreeStmt(HSTMT, SQL_CLOSE);
        mSQLFreeStmt(HSTMT, SQL_UNBIND);
    }
    return 0;
}

int cODBC::mExecSQLValue(std::string_view sql, std::size_t capacity, char* result) {
    return run(false, sql, nullptr, capacity, result);
}

int cODBC::mExecSQL(std::string_view sql) {
    // Receives a first column that the caller has not asked for; its content is dropped.
    char buf[255] = {};
    return mExecSQLValue(sql, sizeof buf, buf);
}

int cODBC::mExecSQLParams(std::string_view sql, const std::vector<std::string>& params,
                          std::size_t capacity, char* result) {
    return run(true, sql, &params, capacity, result);
}

// Accepts ASCII names with parts joined by dots, up to 128 characters in all. "dbo.Proc_1" passes;
// "1a", "a..b" and "a." do not.
bool cODBC::isIdentifier(std::string_view name) {
    if (name.empty() || name.size() > 128)
        return false;
    // True at the beginning of each part, where neither a digit nor another dot may stand.
    bool start = true;
    for (char c : name) {
        bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        bool digit = c >= '0' && c <= '9';
        if (c == '.') {
            if (start)
                return false;
            start = true;
        } else if (letter || (digit && !start)) {
            start = false;
        } else {
            return false;
        }
    }
    // Still true here if the name ended with a dot, which is refused.
    return !start;
}

int cODBC::mCallProc(std::string_view procName, const std::vector<std::string>& params,
                     std::size_t capacity, char* result) {
    // A procedure name cannot be bound as a parameter and becomes part of the SQL text, so it is
    // checked before anything is sent.
    if (!isIdentifier(procName)) {
        message("Ошибка базы данных",
                "Имя процедуры " + std::string(procName) +
                    " недопустимо: процедура не вызвана.||Подробности: Procedure name is not an "
                    "identifier|" +
                    std::string(procName),
                Icon::Error, BtnOk, BtnOk);
        return 1;
    }
    // Uses the ODBC call escape with one marker per value: two parameters for "p" give "{call
    // p(?,?)}", none gives "{call p()}". The values themselves are bound and never enter the text.
    std::string sql = "{call " + std::string(procName) + "(";
    for (std::size_t i = 0; i < params.size(); ++i)
        sql += i ? ",?" : "?";
    sql += ")}";
    return mExecSQLParams(sql, params, capacity, result);
}

} // namespace tq
