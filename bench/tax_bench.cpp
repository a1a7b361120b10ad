// The tax service's 440-P messages and the request tree:
// - 10,000 messages (decisions, requests and orders) read by the tag queue and the element
//   readers, beside pugixml parsing the same texts in the same run;
// - the request tree over 100,000 sent records of one form and their stored texts, beside the
//   journal reads the load cannot leave out (the sent records with their texts, and the sent
//   records alone), the floor of any load (those reads and the window's rows written once) and
//   one indexed SQLite query returning the same rows (each record joined to its texts, every
//   field the tree reads, with the journal's page cache), the load and the query also in
//   alternate passes;
// - the 365-P browser's local index of 100,000 files built (bulk add, then its key), beside raw
//   SQLite building the same table and key.
#include "bench_count.h"
#include "bench_exchange.h"
#include "bench_pairs.h"
#include "common/xml.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/journal_records.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/huge_pages.h"
#include "platform/isam/isam_file.h"
#include "regulators/tax/fns440_file.h"
#include "regulators/tax/fns440_schema.h"
#include "regulators/tax/tax_365p_index.h"
#include "regulators/tax/tax_request_tree.h"
#include "support/scripted_ui.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

namespace sfs = std::filesystem;
using namespace tq::modules::tax;

// ---- 440-P messages ---------------------------------------------------------------------------

constexpr int kMessages = 10000;

// A client's INN: an organisation's ten digits, the last its control digit (the weighted sum of
// the nine before it modulo 11, then modulo 10), as the readers hold it.
std::string clientInn(int client) {
    char b[16];
    std::snprintf(b, sizeof b, "77%07d", client);
    constexpr int kWeights[] = {2, 4, 10, 3, 5, 9, 4, 6, 8};
    int sum = 0;
    for (int i = 0; i < 9; ++i)
        sum += (b[i] - '0') * kWeights[i];
    return b + std::to_string(sum % 11 % 10);
}

// A message of the tax service as its schemas have it: a decision to suspend operations on an
// account, a request on balances or a collection order, each with its own ИдЭС and number and
// of one of 1,000 payers.
std::string message(int n) {
    char id[40];
    std::snprintf(id, sizeof id, "0F8FAD5B-D9CB-469F-A165-%012X", unsigned(n));
    const std::string no = std::to_string(n + 1), inn = clientInn(n % 1000);
    auto file = [&](const char* document, const char* version, const std::string& body) {
        return "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<Файл ИдЭС=\"" +
               std::string(id) + "\" ТипИнф=\"" + document +
               "\" ВерсПрог=\"АИС Налог-3\" ТелОтпр=\"123\" ДолжнОтпр=\"Инспектор\" "
               "ФамОтпр=\"Иванов\" ВерсФорм=\"" +
               version + "\">" + body + "</Файл>\r\n";
    };
    const std::string office = "<СвНО КодНО=\"7701\" НаимНО=\"ИФНС № 1 по г. Москве\"/>";
    const std::string bank = "<СвБанк РегНом=\"1481\" НомФил=\"0\" БИК=\"044525225\" "
                             "НаимБанк=\"ПАО Банк\" ИННБанк=\"7707083893\" "
                             "КППБанк=\"773601001\"/>";
    const std::string payer = "<СвПл><ПлЮЛ ИННЮЛ=\"" + inn +
                              "\" КПП=\"770101001\" НаимЮЛ=\"ООО Ромашка " + no + "\"/></СвПл>";
    const std::string head = "<Руководитель КласЧин=\"советник\"><ФИО Фамилия=\"Петров\" "
                             "Имя=\"Петр\"/></Руководитель>";
    switch (n % 3) {
    case 0:
        return file("РЕШНОПРИОС", "3.01",
                    "<РЕШНОПРИОС НомРешПр=\"" + no +
                        "\" ДатаРешПр=\"2024-01-31\" КодОснов=\"03\" Обстоят=\"Неуплата\" "
                        "БИК=\"044525225\" НаимБ=\"ПАО Банк\" НомФ=\"0\">" +
                        office + payer +
                        "<Счет НомСч=\"40702810000000000001\" ВидСч=\"расчетный\"/>" + head +
                        "</РЕШНОПРИОС>");
    case 1:
        return file("ЗАПНООСТАТ", "3.00",
                    "<ЗАПНООСТАТ НомЗапр=\"" + no +
                        "\" ДатаЗапр=\"2024-03-05\" КодОснов=\"0100\" ВидЗапр=\"2\" "
                        "ОсновЗапр=\"Статья 86\" ДатаПоСост=\"2024-03-01\" ТипЗапр=\"1\">" +
                        office + bank + payer + "<ПоВсем>1</ПоВсем>" + head + "</ЗАПНООСТАТ>");
    default:
        return file("ПОРУЧСЧЕТН", "3.01",
                    "<ПОРУЧСЧЕТН НомПоруч=\"" + no +
                        "\" ДатаПоруч=\"2024-01-31\" СумПлат=\"150000\" Статус=\"04\" "
                        "ИНННП=\"" +
                        inn +
                        "\" КППНП=\"770101001\" Плательщ=\"ООО Ромашка\" "
                        "НомСчПл=\"40702810000000000001\" БанкПл=\"ПАО Банк\" "
                        "БИКБПл=\"044525225\" НомФ=\"0\" БанкПол=\"ГУ Банка России\" "
                        "БИКБПол=\"024501901\" ИННПол=\"7727406020\" Получ=\"УФК по г. Москве\" "
                        "ВидОп=\"06\" ОчерПл=\"3\" КодПл=\"0\" НазнПл=\"Налог\" "
                        "КБК=\"18210102010011000110\" ОКТМО=\"45000000\" КодОсн=\"ТР\" "
                        "СрокУплТр=\"0\" НомТреб=\"0\" ДатаТреб=\"0\"/>");
    }
}

const std::vector<std::string>& messages() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> v;
        v.reserve(kMessages);
        for (int n = 0; n < kMessages; ++n)
            v.push_back(message(n));
        return v;
    }();
    return all;
}

void BM_Fns440Read(benchmark::State& state) {
    std::size_t documents = 0, tagErrors = 0;
    for (auto _ : state) {
        documents = tagErrors = 0;
        for (const std::string& m : messages()) {
            gFile g;
            std::vector<std::string> errors;
            mBuff2gFile(m, g, errors);
            documents += g.as<GRPO>() || g.as<GZSO>() || g.as<GPNO>();
            tagErrors += errors.size();
        }
    }
    // Every name of the texts is one the readers take.
    if (tqbench::countIs(state, "documents", documents, kMessages))
        tqbench::countIs(state, "tag errors", tagErrors, 0);
}
BENCHMARK(BM_Fns440Read)->Unit(benchmark::kMillisecond);

// The tag queue alone: the reader's share of the read above.
void BM_Fns440TagQueue(benchmark::State& state) {
    std::size_t files = 0;
    for (auto _ : state) {
        files = 0;
        for (const std::string& m : messages()) {
            tq::cXML xml;
            xml.FXML = 1;
            tq::tqXML q;
            xml.mBuff2XMLKept(q, {}, m, {});
            files += tqbench::countNamed(q, "Файл");
        }
    }
    tqbench::countIs(state, "documents", files, kMessages);
}
BENCHMARK(BM_Fns440TagQueue)->Unit(benchmark::kMillisecond);

// What any reader over the tag queue must do besides the parse: look at every entry's name and
// copy every value out of the queue (here all of one message into one buffer, its room reused).
void BM_Fns440TagQueueValues(benchmark::State& state) {
    std::size_t files = 0, bytes = 0;
    std::string values;
    for (auto _ : state) {
        files = bytes = 0;
        for (const std::string& m : messages()) {
            tq::cXML xml;
            xml.FXML = 1;
            tq::tqXML q;
            xml.mBuff2XMLKept(q, {}, m, {});
            values.clear();
            for (std::size_t i = 1; i <= q.records(); ++i) {
                files += q.name(i) == "Файл";
                values += q[i].value();
            }
            bytes += values.size();
            benchmark::DoNotOptimize(values.data());
        }
    }
    if (tqbench::countIs(state, "documents", files, kMessages))
        state.counters["value bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Fns440TagQueueValues)->Unit(benchmark::kMillisecond);

// The schema check alone: the read's share above after the parse, each text parsed just
// before (untimed) as the read parses it, its file held to its schema and its text to the
// mixed-text rule; every one kept.
void BM_Fns440SchemaCheck(benchmark::State& state) {
    std::size_t kept = 0;
    for (auto _ : state) {
        kept = 0;
        std::chrono::steady_clock::duration spent{};
        for (const std::string& m : messages()) {
            tq::cXML xml;
            xml.FXML = 1;
            tq::tqXML q;
            xml.mBuff2XMLKept(q, {}, m, {});
            const std::size_t file = q.find("Файл");
            const auto begun = std::chrono::steady_clock::now();
            kept += file && xsd::check(q, file).empty() && xsd::mixedText(m).empty();
            spent += std::chrono::steady_clock::now() - begun;
        }
        state.SetIterationTime(std::chrono::duration<double>(spent).count());
    }
    tqbench::countIs(state, "documents kept", kept, kMessages);
}
BENCHMARK(BM_Fns440SchemaCheck)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_Fns440Pugixml(benchmark::State& state) {
    std::size_t documents = 0;
    for (auto _ : state) {
        documents = 0;
        for (const std::string& m : messages()) {
            pugi::xml_document doc;
            if (doc.load_buffer(m.data(), m.size(), pugi::parse_default, pugi::encoding_latin1))
                documents += doc.first_child().first_child() ? 1 : 0;
        }
    }
    tqbench::countIs(state, "documents", documents, kMessages);
}
BENCHMARK(BM_Fns440Pugixml)->Unit(benchmark::kMillisecond);

// ---- The request tree -------------------------------------------------------------------------

constexpr int kRequests = 50000; // and as many files of the bank in reply
constexpr int kClients = 1000;

const sfs::path& folder() {
    return tqbench::scratchFolder("tq_bench_tax_");
}

std::string key(const char* head, int n) {
    char b[32];
    std::snprintf(b, sizeof b, "%sP1772%07d", head, n);
    return b;
}

std::string text365(int n) {
    char b[256];
    std::snprintf(
        b, sizeof b,
        "ИдФайл:RPO\r\nТипИнф:РЕШЕНПРИОСТ\r\n@@@\r\nНомРешПр:%d\r\nДатаРешПр:01.03.2024\r\n"
        "НаимНО:ИФНС\r\nИНННП:%s\r\nНаимНП:Клиент %d\r\nСумВзыск:100.00\r\n===\r\n",
        n, clientInn(n % kClients).c_str(), n % kClients);
    return b;
}

struct Tree {
    tq::cEXD exd;
    int32_t form = 0;
};

Tree& tree() {
    static Tree* t = [] {
        auto* x = new Tree;
        sfs::current_path(folder());
        tqbench::setUpExchange(x->exd, folder());
        x->exd.journal().mOpenFiles();
        tq::ZN_EXDList f;
        f.lType = 15;
        f.szName = "440";
        std::string error;
        x->form = x->exd.journal().mAdd_EXDList(f, error);
        for (int n = 0; n < kRequests; ++n) {
            const int32_t doc = x->exd.journal().mAdd_EXDSent_Short(
                x->form, 0, 0, "", "20240301101010", "20240301", "1234", key("__", n));
            x->exd.journal().mSaveKVTFileInDB_Short(
                doc, 6, text365(n), "RPO10001234_772020240301_" + std::to_string(n));
            const int32_t reply = x->exd.journal().mAdd_EXDSent_Short(
                x->form, 0, 0, "", "20240302101010", "20240302", "1234", key("1_", n));
            x->exd.journal().mSaveKVTFileInDB_Short(reply, 3, "PB1 " + std::to_string(n),
                                                    "PB1_" + std::to_string(n) + ".txt");
        }
        return x;
    }();
    return *t;
}

// The window's load of the period's tree: the documents and the replies it shows.
void loadTree(Tree& t, std::size_t& documents, std::size_t& replies) {
    cExd440PRequestTree rt(t.exd, t.form);
    rt.from = tq::dateFromYmd(2024, 3, 1);
    rt.to = tq::dateFromYmd(2024, 3, 31);
    rt.load();
    documents = replies = 0;
    for (const tq440pTreeRow& r : rt.tree()) {
        documents += std::abs(r.LLEVEL) == 4;
        replies += std::abs(r.LLEVEL) == 5;
    }
}

// Whether the load showed every document and every reply.
bool loadedAll(benchmark::State& state, std::size_t documents, std::size_t replies) {
    return tqbench::countIs(state, "documents", documents, kRequests) &&
           tqbench::countIs(state, "replies", replies, kRequests);
}

void BM_RequestTreeLoad(benchmark::State& state) {
    Tree& t = tree();
    tq::test::ScriptedUi ui;
    ui.allowAll();
    std::size_t documents = 0, replies = 0;
    for (auto _ : state)
        loadTree(t, documents, replies);
    loadedAll(state, documents, replies);
}
BENCHMARK(BM_RequestTreeLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

// The fields of the sent records and of the stored texts the tree shows, which the load reads.
constexpr std::string_view kTreeSentFields[] = {
    "ID",      "ID_GF",   "lStatus",   "OKUD",     "DTMO", "DTMF", "DTMR", "DTMG", "szSignBy",
    "szTIED1", "szTIED2", "szKVT1_FN", "szKVT2_FN"};
constexpr std::string_view kTreeKvtFields[] = {"lTypeKVT", "szKVT"};

// The period's sent records, each visited where the journal reads it, and then their stored
// texts, both with the fields the load reads: what the load reads. Counts what was read.
void readJournal(Tree& t, std::size_t& records, std::size_t& texts) {
    int32_t lo = 0, hi = 0;
    records = texts = 0;
    t.exd.journal().mForEachSent_ByList_inDateRange(t.form, tq::dateFromYmd(2024, 3, 1),
                                                    tq::dateFromYmd(2024, 3, 31),
                                                    [&](const tq::ZN_EXDSent& s) {
                                                        lo = lo == 0 ? s.ID : std::min(lo, s.ID);
                                                        hi = std::max(hi, s.ID);
                                                        ++records;
                                                    },
                                                    kTreeSentFields);
    t.exd.journal().mForEachKVT_BySentRangeStored(
        lo, hi,
        [&](const tq::ZN_EXDKvt&, std::string_view text) {
            benchmark::DoNotOptimize(text.data());
            ++texts;
        },
        kTreeKvtFields);
}

// The part of the load no tree can leave out: the period's sent records and their stored texts
// read from the journal, as the load reads them.
void BM_RequestTreeJournalRead(benchmark::State& state) {
    Tree& t = tree();
    std::size_t records = 0, texts = 0;
    for (auto _ : state)
        readJournal(t, records, texts);
    if (tqbench::countIs(state, "records", records, 2 * kRequests))
        tqbench::countIs(state, "texts", texts, 2 * kRequests);
}
BENCHMARK(BM_RequestTreeJournalRead)->Unit(benchmark::kMillisecond)->Iterations(3);

// The first read of any load, even one that took every column the tree shows from the sent
// records alone: the period's sent records listed by the journal, no text read.
void BM_RequestTreeSentList(benchmark::State& state) {
    Tree& t = tree();
    std::size_t records = 0;
    for (auto _ : state) {
        records = 0;
        t.exd.journal().mForEachSent_ByList_inDateRange(t.form, tq::dateFromYmd(2024, 3, 1),
                                                        tq::dateFromYmd(2024, 3, 31),
                                                        [&](const tq::ZN_EXDSent& s) {
                                                            benchmark::DoNotOptimize(s.ID);
                                                            ++records;
                                                        });
    }
    tqbench::countIs(state, "records", records, 2 * kRequests);
}
BENCHMARK(BM_RequestTreeSentList)->Unit(benchmark::kMillisecond)->Iterations(3);

// What any load of this tree must do, whatever it keeps between the reads: the journal read
// above, and the window's 150,000 rows (a client, an office and a request on each document
// here, the document and its reply) written once into room taken for them at once.
void BM_RequestTreeFloor(benchmark::State& state) {
    Tree& t = tree();
    std::size_t records = 0, texts = 0, rows = 0;
    for (auto _ : state) {
        readJournal(t, records, texts);
        std::vector<tq440pTreeRow> tree;
        tree.reserve(kClients + 3 * std::size_t(kRequests));
        tq::adviseHugePages(tree.data(), tree.capacity() * sizeof(tq440pTreeRow));
        for (std::size_t n = 0; n < tree.capacity(); ++n)
            benchmark::DoNotOptimize(tree.emplace_back().LLEVEL = 1);
        rows = tree.size();
    }
    if (tqbench::countIs(state, "records", records, 2 * kRequests) &&
        tqbench::countIs(state, "texts", texts, 2 * kRequests))
        tqbench::countIs(state, "rows", rows, kClients + 3 * std::size_t(kRequests));
}
BENCHMARK(BM_RequestTreeFloor)->Unit(benchmark::kMillisecond)->Iterations(3);

sqlite3* sqliteTree() {
    static sqlite3* db = [] {
        sqlite3* d = nullptr;
        sqlite3_open((folder() / "tree.sqlite").string().c_str(), &d);
        // The journal's page cache, and every field of a sent record that the tree reads.
        const std::string cache = "pragma cache_size=-" + std::to_string(tq::isam::kPageCacheKib);
        sqlite3_exec(d, cache.c_str(), nullptr, nullptr, nullptr);
        sqlite3_exec(d,
                     "pragma journal_mode=wal; create table sent(id integer primary key, id_list "
                     "int, okud text, dtmo text, dtmf text, status int, id_gf int, dtmr text, "
                     "dtmg text, sign_by text, tied1 text, tied2 text, kvt1_fn text, kvt2_fn "
                     "text); create index sent_list on sent(id_list, dtmo); create table kvt(id "
                     "integer primary key, id_sent int, kind int, name text, body text); create "
                     "index kvt_sent on kvt(id_sent, kind);"
                     "begin;",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt *s = nullptr, *k = nullptr;
        sqlite3_prepare_v2(d, "insert into sent values(?,1,?,?,?,0,0,'','','','','','','')", -1,
                           &s, nullptr);
        sqlite3_prepare_v2(d, "insert into kvt(id_sent, kind, name, body) values(?,?,?,?)", -1, &k,
                           nullptr);
        int id = 0;
        auto add = [&](const std::string& okud, const char* dtmo, int kind, const std::string& name,
                       const std::string& body) {
            ++id;
            sqlite3_bind_int(s, 1, id);
            sqlite3_bind_text(s, 2, okud.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(s, 3, dtmo, -1, SQLITE_STATIC);
            sqlite3_bind_text(s, 4, "20240301101010", -1, SQLITE_STATIC);
            sqlite3_step(s);
            sqlite3_reset(s);
            sqlite3_bind_int(k, 1, id);
            sqlite3_bind_int(k, 2, kind);
            sqlite3_bind_text(k, 3, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(k, 4, body.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(k);
            sqlite3_reset(k);
        };
        for (int n = 0; n < kRequests; ++n) {
            add(key("__", n), "20240301", 6, "RPO10001234_772020240301_" + std::to_string(n),
                text365(n));
            add(key("1_", n), "20240302", 3, "PB1_" + std::to_string(n) + ".txt",
                "PB1 " + std::to_string(n));
        }
        sqlite3_finalize(s);
        sqlite3_finalize(k);
        sqlite3_exec(d, "commit;", nullptr, nullptr, nullptr);
        return d;
    }();
    return db;
}

// The same period's records and texts by one indexed query: the rows it gave.
std::size_t querySqlite(sqlite3* d) {
    std::size_t rows = 0;
    sqlite3_stmt* q = nullptr;
    // What the tree reads: the sent record's fields it shows, the text's kind and the text.
    sqlite3_prepare_v2(d,
                       "select s.id, s.id_gf, s.status, s.okud, s.dtmo, s.dtmf, s.dtmr, s.dtmg, "
                       "s.sign_by, s.tied1, s.tied2, s.kvt1_fn, s.kvt2_fn, k.kind, k.body "
                       "from sent s join kvt k on k.id_sent = s.id where s.id_list = 1 and "
                       "s.dtmo between '20240301' and '20240331' order by s.okud",
                       -1, &q, nullptr);
    const int columns = sqlite3_column_count(q);
    while (sqlite3_step(q) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            benchmark::DoNotOptimize(sqlite3_column_text(q, c));
            benchmark::DoNotOptimize(sqlite3_column_bytes(q, c));
        }
        ++rows;
    }
    sqlite3_finalize(q);
    return rows;
}

void BM_RequestTreeSqlite(benchmark::State& state) {
    sqlite3* d = sqliteTree();
    std::size_t rows = 0;
    for (auto _ : state)
        rows = querySqlite(d);
    tqbench::countIs(state, "rows", rows, 2 * kRequests);
}
BENCHMARK(BM_RequestTreeSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);

// The two above in alternate passes: the tree's load over the query, pass by pass.
void BM_RequestTreeOverSqlite(benchmark::State& state) {
    Tree& t = tree();
    sqlite3* d = sqliteTree();
    tq::test::ScriptedUi ui;
    ui.allowAll();
    std::size_t documents = 0, replies = 0, rows = 0;
    tqbench::alternatePasses(
        state, "tree", [&] { loadTree(t, documents, replies); }, "sqlite",
        [&] { rows = querySqlite(d); }, "tree_over_sqlite");
    if (loadedAll(state, documents, replies))
        tqbench::countIs(state, "rows", rows, 2 * kRequests);
}
BENCHMARK(BM_RequestTreeOverSqlite)->Unit(benchmark::kMillisecond)->Iterations(10);

// ---- The 365-P browser's index ---------------------------------------------------------------

constexpr int kIndexed = 100000;

// A file's name and the first part of its text, as recognition keeps them.
std::string indexedName(int n) {
    return "RPO10001234_7720" + std::to_string(20240000 + n % 10000) + "_" + std::to_string(n) +
           ".txt";
}
std::string indexedHead(int n) {
    std::string t = text365(n);
    while (t.size() < cExd365PIndex::kHead)
        t += "Операция:" + std::to_string(n) + ";01.03.2024;100.00;40702810000000000001\r\n";
    t.resize(cExd365PIndex::kHead);
    return t;
}

tq::cEXD& indexExchange() {
    static tq::cEXD* e = [] {
        auto* x = new tq::cEXD;
        sfs::create_directories(folder() / "ix");
        tqbench::setUpExchange(*x, folder() / "ix");
        return x;
    }();
    return *e;
}

void BM_Fns365IndexBuild(benchmark::State& state) {
    tq::cEXD& exd = indexExchange();
    tq::test::ScriptedUi ui;
    auto rec = std::make_unique<tq365pLX>();
    int failed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new file each time, wherever the program's folders put it.
        const std::string file = tq::fs::toPosix(cExd365PIndex::path("044525000"));
        for (const char* suffix : {"", "-wal", "-shm"})
            sfs::remove(file + suffix);
        state.ResumeTiming();
        cExd365PIndex index(exd);
        failed += index.open("044525000") != 0 || index.beginAppend() != 0;
        for (int n = 0; n < kIndexed; ++n) {
            rec->SZFN = indexedName(n);
            rec->LDATE = 80000 + n % 365;
            rec->LTIME = n;
            rec->LSIZE = 2047;
            rec->SZBUFF = indexedHead(n);
            failed += index.append(*rec) != 0;
        }
        failed += index.endAppend() != 0;
    }
    cExd365PIndex index(exd);
    const int records = index.open("044525000") == 0 && !failed ? index.load() : -1;
    tqbench::countIs(state, "records", std::size_t(std::max(records, 0)), kIndexed);
}
BENCHMARK(BM_Fns365IndexBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same records into raw SQLite with the settings the index's file layer gives its files (the
// same page cache, WAL, every commit synced), the key built once after the bulk add. Every call
// is checked: a failed one fails the benchmark.
void BM_Fns365IndexSqlite(benchmark::State& state) {
    const std::string file = (folder() / "lx_raw.sqlite").string();
    const std::string settings = "pragma cache_size=-" + std::to_string(tq::isam::kPageCacheKib) +
                                 "; pragma journal_mode=wal; pragma synchronous=full;";
    bool ok = true;
    for (auto _ : state) {
        state.PauseTiming();
        for (const char* suffix : {"", "-wal", "-shm"})
            sfs::remove(file + suffix);
        state.ResumeTiming();
        sqlite3* d = nullptr;
        ok = sqlite3_open(file.c_str(), &d) == SQLITE_OK && ok;
        ok = sqlite3_exec(d,
                          (settings + " create table lx(fn text not null, ldate int, ltime int, "
                                      "lsize int, buff text not null); begin;")
                              .c_str(),
                          nullptr, nullptr, nullptr) == SQLITE_OK &&
             ok;
        sqlite3_stmt* s = nullptr;
        ok = sqlite3_prepare_v2(d, "insert into lx values(?,?,?,?,?)", -1, &s, nullptr) ==
                 SQLITE_OK &&
             ok;
        for (int n = 0; ok && n < kIndexed; ++n) {
            const std::string name = indexedName(n), head = indexedHead(n);
            sqlite3_bind_text(s, 1, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(s, 2, 80000 + n % 365);
            sqlite3_bind_int(s, 3, n);
            sqlite3_bind_int(s, 4, 2047);
            sqlite3_bind_text(s, 5, head.c_str(), -1, SQLITE_TRANSIENT);
            ok = sqlite3_step(s) == SQLITE_DONE;
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
        // The key on the name, without regard to case, built once after the bulk add.
        ok = sqlite3_exec(d, "commit; create index lx_fn on lx(fn collate nocase);", nullptr,
                          nullptr, nullptr) == SQLITE_OK &&
             ok;
        ok = sqlite3_close(d) == SQLITE_OK && ok;
    }
    if (!ok) {
        state.SkipWithError("a call of raw SQLite failed");
        return;
    }
    sqlite3* d = nullptr;
    sqlite3_open(file.c_str(), &d);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(d, "select count(*) from lx indexed by lx_fn where fn > ''", -1, &q,
                       nullptr);
    const int records = q && sqlite3_step(q) == SQLITE_ROW ? sqlite3_column_int(q, 0) : 0;
    sqlite3_finalize(q);
    sqlite3_close(d);
    tqbench::countIs(state, "records", std::size_t(records), kIndexed);
}
BENCHMARK(BM_Fns365IndexSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace bench

BENCHMARK_MAIN();
