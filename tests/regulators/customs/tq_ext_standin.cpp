// A stand-in for the bank's currency-control database extension: the entry "tq_ext02" and its
// request function over an SQLite database "tbsvk.sqlite" beside the settings file it is opened
// with. It keeps archives and their documents, and notes every open, close and request in the
// table "calls", so that tests read with the sqlite3 module of Python what the program did.
#include "regulators/customs/declarations/tq_ext.h"

#include <sqlite3.h>

#include <cstring>
#include <string>

namespace {

// One open connection, allocated by tq_ext02 and handed to the caller as an intptr_t. The caller
// passes that number back with each request, and the closing call of tq_ext02 closes the database
// and frees the object, so the number is dead after that.
struct Context {
    sqlite3* db = nullptr;
};

// Reads a fixed-size record field that may lack a terminating zero: strnlen stops at size, so a
// 5-byte field holding "12345" gives five characters and one holding "12" gives two.
std::string text(const char* field, std::size_t size) {
    return std::string(field, strnlen(field, size));
}

// Fills a fixed-size record field, the reverse of text(). The size comes from the array type, the
// whole field is zeroed first, and at most N - 1 bytes are copied, so a terminator always remains:
// "S123" in a 4-byte field becomes "S12". A NULL column leaves the field empty.
template <std::size_t N> void put(char (&field)[N], const unsigned char* v) {
    std::memset(field, 0, N);
    if (v)
        std::strncpy(field, reinterpret_cast<const char*>(v), N - 1);
}

// Adds one row to "calls". It needs the table to exist already, which is why tq_ext02 creates the
// schema before its first note. No transaction is opened here, so the row is committed at once and
// a test can read it while the connection is still open.
void note(sqlite3* db, const char* kind, int request) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO calls(kind, request) VALUES(?, ?)", -1, &s, nullptr);
    sqlite3_bind_text(s, 1, kind, -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(s, 2, request);
    sqlite3_step(s);
    sqlite3_finalize(s);
}

// The archive's documents check out when the database holds none of them for another archive.
int documentsCheck(sqlite3* db, const std::string& archive, const tq_ext_doc_list* list) {
    // A request without a document list has nothing to conflict with and passes.
    if (!list)
        return 1;
    for (int i = 0; i < list->count; ++i) {
        sqlite3_stmt* s = nullptr;
        // Rows under the same archive name are not counted, so asking again about an archive
        // already added still passes. With document D stored for archive A, a check for A gives 1
        // and a check for B gives 0.
        sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM docs WHERE szdt = ? AND file_arxib <> ?", -1,
                           &s, nullptr);
        const std::string dt = text(list->docs[i].SZDT, sizeof list->docs[i].SZDT);
        sqlite3_bind_text(s, 1, dt.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, archive.c_str(), -1, SQLITE_TRANSIENT);
        int other = 0;
        if (sqlite3_step(s) == SQLITE_ROW)
            other = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
        if (other)
            return 0;
    }
    return 1;
}

// Answers two independent questions in the caller's record: whether the listed documents are free
// of other archives (FCHECKDT), and what is stored for this archive under this registration
// number.
int32_t find(sqlite3* db, tq_ext_find* f) {
    const std::string archive = text(f->SZARJNAME, sizeof f->SZARJNAME);
    f->FCHECKDT = documentsCheck(db, archive, f->PQDT);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT surrogat, file_arxib, data_arxib, time_arxib, size_arxib, "
                       "kol_arxib, priz_arxib, data_napr FROM arxib WHERE regn = ? AND "
                       "file_arxib = ?",
                       -1, &s, nullptr);
    const std::string regn = text(f->SZREGN, sizeof f->SZREGN);
    sqlite3_bind_text(s, 1, regn.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 2, archive.c_str(), -1, SQLITE_TRANSIENT);
    // With no matching row the output fields keep whatever the caller put there, and the result is
    // still 1; the caller tells "not found" from the record, not from the return value.
    if (sqlite3_step(s) == SQLITE_ROW) {
        put(f->SURROGAT, sqlite3_column_text(s, 0));
        put(f->FILE_ARXIB, sqlite3_column_text(s, 1));
        f->DATA_ARXIB = sqlite3_column_int(s, 2);
        f->TIME_ARXIB = sqlite3_column_int(s, 3);
        f->SIZE_ARXIB = sqlite3_column_int(s, 4);
        f->KOL_ARXIB = sqlite3_column_int(s, 5);
        f->PRIZ_ARXIB = sqlite3_column_int(s, 6);
        f->DATA_NAPR = sqlite3_column_int(s, 7);
    }
    // The text pointers of a row die with the statement, so put() has to copy them before this.
    sqlite3_finalize(s);
    return 1;
}

// Changes one archive found by its surrogate key. Each flag decides whether its column takes the
// new value or keeps the old one; FACCEPT governs two columns, setting priz_arxib to 1 and
// data_napr to the given date.
int32_t update(sqlite3* db, const tq_ext_update* u) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db,
                       "UPDATE arxib SET data_arxib = CASE WHEN ?1 THEN ?2 ELSE data_arxib END, "
                       "time_arxib = CASE WHEN ?3 THEN ?4 ELSE time_arxib END, "
                       "size_arxib = CASE WHEN ?5 THEN ?6 ELSE size_arxib END, "
                       "priz_arxib = CASE WHEN ?7 THEN 1 ELSE priz_arxib END, "
                       "data_napr = CASE WHEN ?7 THEN ?8 ELSE data_napr END WHERE surrogat = ?9",
                       -1, &s, nullptr);
    sqlite3_bind_int(s, 1, u->FDATA);
    sqlite3_bind_int(s, 2, u->DATA_ARXIB);
    sqlite3_bind_int(s, 3, u->FTIME);
    sqlite3_bind_int(s, 4, u->TIME_ARXIB);
    sqlite3_bind_int(s, 5, u->FSIZE);
    sqlite3_bind_int(s, 6, u->SIZE_ARXIB);
    sqlite3_bind_int(s, 7, u->FACCEPT);
    sqlite3_bind_int(s, 8, u->DATA_NAPR);
    const std::string key = text(u->SZSURROGAT, sizeof u->SZSURROGAT);
    sqlite3_bind_text(s, 9, key.c_str(), -1, SQLITE_TRANSIENT);
    // An UPDATE that matches no row also ends in SQLITE_DONE, so the change count is what turns an
    // unknown key into 0.
    const bool ok = sqlite3_step(s) == SQLITE_DONE && sqlite3_changes(db) == 1;
    sqlite3_finalize(s);
    return ok ? 1 : 0;
}

int32_t add(sqlite3* db, const tq_ext_add* a) {
    const std::string archive = text(a->FILE_ARXIB, sizeof a->FILE_ARXIB);
    sqlite3_stmt* s = nullptr;
    // The key is built from the row count: the first archive gets "S1", and with two rows present
    // the next gets "S3". This relies on rows not being deleted, since a repeated key breaks the
    // primary key and the insert fails. A new archive starts with priz_arxib and data_napr at 0.
    sqlite3_prepare_v2(db,
                       "INSERT INTO arxib(surrogat, regn, file_arxib, data_arxib, time_arxib, "
                       "size_arxib, kol_arxib, priz_arxib, data_napr, id_gf, fio) VALUES("
                       "'S' || (SELECT COUNT(*) + 1 FROM arxib), ?, ?, ?, ?, ?, ?, 0, 0, ?, ?)",
                       -1, &s, nullptr);
    const std::string regn = text(a->SZREGN, sizeof a->SZREGN);
    const std::string fio = text(a->SZFIO, sizeof a->SZFIO);
    sqlite3_bind_text(s, 1, regn.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 2, archive.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(s, 3, a->DATA_ARXIB);
    sqlite3_bind_int(s, 4, a->TIME_ARXIB);
    sqlite3_bind_int(s, 5, a->SIZE_ARXIB);
    sqlite3_bind_int(s, 6, a->KOL_ARXIB);
    sqlite3_bind_int(s, 7, a->ID_GF);
    sqlite3_bind_text(s, 8, fio.c_str(), -1, SQLITE_TRANSIENT);
    const bool ok = sqlite3_step(s) == SQLITE_DONE;
    sqlite3_finalize(s);
    // Documents are stored only after their archive row is in, so a refused archive leaves none
    // behind.
    if (!ok)
        return 0;
    // A null list adds the archive alone. The statement handle, already finalized, is reused for
    // each document.
    for (int i = 0; a->PQDT && i < a->PQDT->count; ++i) {
        sqlite3_prepare_v2(db, "INSERT INTO docs(file_arxib, szdt, id_sent) VALUES(?, ?, ?)", -1,
                           &s, nullptr);
        const std::string dt = text(a->PQDT->docs[i].SZDT, sizeof a->PQDT->docs[i].SZDT);
        sqlite3_bind_text(s, 1, archive.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, dt.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(s, 3, a->PQDT->docs[i].ID_SENT);
        sqlite3_step(s);
        sqlite3_finalize(s);
    }
    return 1;
}

// A deal-passport notice: one row of "ps_notice" and one of "ps_notice_files" per file.
int32_t psNotice(sqlite3* db, const tq_ext_ps_notice* n) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO ps_notice(tu, tu_name, regn, fnarj, result, oper, phone, "
                       "date_arj, time_arj, date_uv, time_uv, size_arj, lresult, nrec, ftype) "
                       "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       -1, &s, nullptr);
    // The order here must follow the first seven columns of the INSERT, and texts[3] is also used
    // below as the archive name of the file rows.
    const std::string texts[] = {text(n->SZTU, sizeof n->SZTU),
                                 text(n->SZTU_NAME, sizeof n->SZTU_NAME),
                                 text(n->SZBANKREGN, sizeof n->SZBANKREGN),
                                 text(n->SZFNARJ, sizeof n->SZFNARJ),
                                 text(n->SZRESULT, sizeof n->SZRESULT),
                                 text(n->SZOPER, sizeof n->SZOPER),
                                 text(n->SZPHONE, sizeof n->SZPHONE)};
    // The parameter number runs on through both loops: texts take 1 to 7, integers 8 to 15.
    int at = 1;
    for (const std::string& t : texts)
        sqlite3_bind_text(s, at++, t.data(), int(t.size()), SQLITE_TRANSIENT);
    for (int32_t v : {n->LDATEARJ, n->LTIMEARJ, n->LDATEUV, n->LTIMEUV, n->LSIZEARJ, n->LRESULT,
                      n->NREC, n->FTYPE})
        sqlite3_bind_int(s, at++, v);
    const bool ok = sqlite3_step(s) == SQLITE_DONE;
    sqlite3_finalize(s);
    for (int i = 0; ok && n->PQPS_UV_LIST && i < n->PQPS_UV_LIST->count; ++i) {
        const tq_ext_ps_file& f = n->PQPS_UV_LIST->files[i];
        sqlite3_prepare_v2(db, "INSERT INTO ps_notice_files(fnarj, fnxml, ps) VALUES(?, ?, ?)", -1,
                           &s, nullptr);
        const std::string xml = text(f.SZFNXML, sizeof f.SZFNXML), ps = text(f.SZPS, sizeof f.SZPS);
        sqlite3_bind_text(s, 1, texts[3].c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, xml.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 3, ps.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(s);
        sqlite3_finalize(s);
    }
    return ok ? 1 : 0;
}

// The function tq_ext02 hands out. The number alone decides which record type the untyped pointer
// is cast to, so the two must agree.
int32_t request(intptr_t context, int32_t number, void* record) {
    auto* c = reinterpret_cast<Context*>(context);
    if (!c || !c->db)
        return -1;
    // Noted before the dispatch, so failed and unknown requests also appear in "calls".
    note(c->db, "request", number);
    switch (number) {
    case TQ_EXT_CONNECT:
        return 1;
    case TQ_EXT_FIND_ARCHIVE:
        return find(c->db, static_cast<tq_ext_find*>(record));
    case TQ_EXT_UPDATE_ARCHIVE:
        return update(c->db, static_cast<const tq_ext_update*>(record));
    case TQ_EXT_ADD_ARCHIVE:
        return add(c->db, static_cast<const tq_ext_add*>(record));
    case TQ_EXT_BANK:
        // Every bank is accepted, whatever the record holds.
        static_cast<tq_ext_bank*>(record)->FOK = 1;
        return 1;
    case TQ_EXT_PS_NOTICE:
        return psNotice(c->db, static_cast<const tq_ext_ps_notice*>(record));
    default:
        return 0;
    }
}

} // namespace

// One entry for both opening and closing: a settings path opens, a null path closes. C linkage and
// default visibility keep the plain name "tq_ext02" findable in the built library.
extern "C" __attribute__((visibility("default"))) int32_t
tq_ext02(const char* iniFile, tq_ext_request_fn* fn, intptr_t* context) {
    if (!iniFile) {
        auto* c = reinterpret_cast<Context*>(*context);
        // A zero context is accepted, so closing twice with the same variables succeeds and notes
        // only one "close".
        if (c) {
            // Must come before sqlite3_close, as it writes through that connection.
            note(c->db, "close", 0);
            sqlite3_close(c->db);
            delete c;
        }
        *fn = nullptr;
        *context = 0;
        return 1;
    }
    std::string path = iniFile;
    const std::size_t cut = path.find_last_of("/\\");
    // "/tmp/a/x.ini" gives "/tmp/a/tbsvk.sqlite"; a bare "x.ini" gives "./tbsvk.sqlite".
    path = (cut == std::string::npos ? std::string(".") : path.substr(0, cut)) + "/tbsvk.sqlite";
    auto* c = new Context;
    if (sqlite3_open(path.c_str(), &c->db) != SQLITE_OK) {
        // SQLite normally returns a handle even when opening fails, and it has to be closed too.
        // The caller's fn and context stay untouched on this path.
        sqlite3_close(c->db);
        delete c;
        return -1;
    }
    // Existing tables and their rows are kept, so data prepared by a test or left by an earlier
    // run survives a new open.
    sqlite3_exec(c->db,
                 "CREATE TABLE IF NOT EXISTS arxib(surrogat TEXT PRIMARY KEY, regn TEXT, "
                 "file_arxib TEXT, data_arxib INT, time_arxib INT, size_arxib INT, kol_arxib INT, "
                 "priz_arxib INT, data_napr INT, id_gf INT, fio TEXT);"
                 "CREATE TABLE IF NOT EXISTS docs(file_arxib TEXT, szdt TEXT, id_sent INT);"
                 "CREATE TABLE IF NOT EXISTS calls(kind TEXT, request INT);"
                 "CREATE TABLE IF NOT EXISTS ps_notice(tu TEXT, tu_name TEXT, regn TEXT, "
                 "fnarj TEXT, result TEXT, oper TEXT, phone TEXT, date_arj INT, time_arj INT, "
                 "date_uv INT, time_uv INT, size_arj INT, lresult INT, nrec INT, ftype INT);"
                 "CREATE TABLE IF NOT EXISTS ps_notice_files(fnarj TEXT, fnxml TEXT, ps TEXT);",
                 nullptr, nullptr, nullptr);
    note(c->db, "open", 0);
    *fn = request;
    *context = reinterpret_cast<intptr_t>(c);
    return 1;
}
