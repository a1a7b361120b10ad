// cODBC: one connection to an ODBC data source and the statements run on it - above all the
// stored procedures of the bank's remote-banking system that take the 440-P hand-over.
//
// The driver manager ("odbc32.dll", unixODBC behind it) is loaded at run time and every entry
// point is looked up by name; nothing here calls a function it has not looked up. Text inside
// is CP1251; statements, values and names go to the data source in its own code page and
// its answers come back in CP1251.
//
// Values never become SQL text: a statement that carries values goes through mExecSQLParams
// (SQLPrepare and bound parameters), a procedure call through mCallProc, whose name must be
// an identifier. The password is never logged or shown.
#pragma once

#include "formats/odbc_windows.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

// One data source of the driver manager.
struct tqODBCSource {
    cstring<33> SOURCE;
    cstring<512> DRIVER;
};
TQ_RECORD(tqODBCSource, TQ_FIELD(SOURCE).name("Источник"), TQ_FIELD(DRIVER).name("Драйвер"))

class cODBC;

class cODBC {
public:
    // ODBC results the client passes on, and its own.
    static constexpr int kSuccess = 0;
    static constexpr int kSuccessWithInfo = 1;
    static constexpr int kNoData = 100;
    static constexpr int kError = -1;
    static constexpr int kNoStatement = -98;
    static constexpr int kNoEntry = -99;
    // How many entry points the function table holds.
    static constexpr std::size_t kEntries = 78;

    cODBC();
    ~cODBC();
    cODBC(const cODBC&) = delete;
    cODBC& operator=(const cODBC&) = delete;

    int mInit();
    int mKill();
    // 1 connected; 0 a step failed (box shown, handles freed); -1 no driver manager.
    int mConnect();
    int mDisconnect();
    // Runs the statement and leaves column 1 of its last row in `result` (cut to capacity,
    // NUL-terminated). 0 success; 1 failure (box shown).
    int mExecSQLValue(std::string_view sql, std::size_t capacity, char* result);
    int mExecSQL(std::string_view sql);
    // The same for a statement with "?" markers and one text value per marker.
    int mExecSQLParams(std::string_view sql, const std::vector<std::string>& params,
                       std::size_t capacity, char* result);
    // Calls a stored procedure with text arguments ("{call NAME(?,...)}"). The name must be
    // an identifier (dotted parts allowed); anything else is refused with a box and 1.
    int mCallProc(std::string_view procName, const std::vector<std::string>& params,
                  std::size_t capacity, char* result);
    static bool isIdentifier(std::string_view name);

    int mShowError();
    int mLogin();
    int mListSources(Queue<tqODBCSource>& q);
    int mExecDirect(std::string_view sql);
    int mBindCol(int column, char* buffer, std::size_t capacity);
    int mFetch();

    // Wrappers of the entry points: the ODBC function's result, or -99 (with a box) when the
    // driver manager lacks it.
    int16_t mSQLAllocEnv(void** env);
    int16_t mSQLAllocConnect(void* env, void** dbc);
    int16_t mSQLSetConnectOption(void* dbc, uint16_t option, uintptr_t value);
    int16_t mSQLConnect(void* dbc, std::string_view dsn, const char* user, const char* pass);
    int16_t mSQLDriverConnect(void* dbc, std::string_view connStr);
    int16_t mSQLAllocStmt(void* dbc, void** stmt);
    int16_t mSQLFreeStmt(void* stmt, uint16_t option);
    int16_t mSQLExecDirect(void* stmt, std::string_view sql);
    int16_t mSQLPrepare(void* stmt, std::string_view sql);
    int16_t mSQLBindParameter(void* stmt, uint16_t number, char* value, intptr_t* length);
    int16_t mSQLExecute(void* stmt);
    int16_t mSQLNumResultCols(void* stmt, int16_t* columns);
    int16_t mSQLBindCol(void* stmt, uint16_t column, char* buffer, intptr_t capacity,
                        intptr_t* indicator);
    int16_t mSQLFetch(void* stmt);
    int16_t mSQLError(void* env, void* dbc, void* stmt, char* state, int32_t* native, char* msg,
                      int16_t capacity, int16_t* length);
    int16_t mSQLDataSources(void* env, uint16_t direction, char* name, int16_t nameCap, char* desc,
                            int16_t descCap);
    int16_t mSQLGetInfo(void* dbc, uint16_t info, char* buffer, int16_t capacity);
    int16_t mSQLDisconnect(void* dbc);
    int16_t mSQLFreeConnect(void* dbc);
    int16_t mSQLFreeEnv(void* env);

    // Fields.
    std::array<void*, kEntries> FA{};
    cstring<255> DLLNAME;
    void* DLLHANDLE = nullptr;
    cstring<255> INIFILE;
    int32_t USERS = 0;
    void* HENV = nullptr;
    void* HDBC = nullptr;
    void* HSTMT = nullptr;
    int32_t BCONNECTED = 0;
    cstring<31> SOURCENAME;
    cstring<121> DRIVERNAME;
    cstring<31> USERNAME;
    cstring<31> PASS;
    // A full connection string ("DRIVER={SQLite3};Database=..."); when set it is used in
    // place of the data-source name (user name and password are added when given).
    std::string CONNSTR;
    // The data source's code page: 1251, 65001 (UTF-8), or 0 to take it from the driver
    // (SQLite drivers speak UTF-8, the rest CP1251).
    int32_t CODEPAGE = 0;
    std::string SZSQL;

private:
    void* slot(std::size_t i);
    bool resolved(std::size_t i);
    std::string toSource(std::string_view cp1251) const;
    std::string fromSource(std::string_view text) const;
    int run(bool prepared, std::string_view sql, const std::vector<std::string>* params,
            std::size_t capacity, char* result);
    int32_t effectiveCodePage_ = 1251;
};

} // namespace tq
