/*
 * Turns the loaded day into a tree of groups, sessions and documents, and keeps the day's sums,
 * links and file marks in step with it. mBuildTree runs the whole sequence under the day's owner
 * lock: it prepares paths and directions, has buildTreeRows collect and order the rows, then
 * derives the other views and checks from them. ED206 confirmations place payments first, and
 * payments left without one are placed by status or statement. Positions in the day's lists serve
 * as links between records and rows, so those lists must not be reordered once rows are being
 * made. The last functions convert rows between the two row layouts.
 */
#include "ufebs/workplace/ed_tree.h"

#include "platform/clock.h"
#include "platform/in_place_order.h"
#include "platform/prefetch.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/answers.h"
#include "ufebs/incoming/day_base.h"
#include "ufebs/incoming/day_tree_rows.h"
#include "ufebs/incoming/payment_status.h"
#include "ufebs/incoming/rnp_status.h"
#include "ufebs/workplace/workplace_text.h"

#include <algorithm>
#include <utility>
#include <cstring>
#include <map>
#include <mutex>
#include <numeric>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace tq {

using wp::dmy;
using wp::Key;
using wp::keyOf;

// The lock covers both the creation and mInit, so two threads asking for the tree first get the
// same object. The object is held by the day object and the reference stays valid as long as the
// day keeps it; the lock itself is released on return.
cED_Tree& edTree(cUFEBC& u) {
    std::lock_guard<std::recursive_mutex> g(u.ownerLock());
    if (!u.PCED_TREE)
        u.PCED_TREE = std::make_shared<cED_Tree>();
    // Runs on each request; after the first one FINIT makes it return at once.
    u.PCED_TREE->mInit(u);
    return *u.PCED_TREE;
}

// Returns 1 on the call that initialises the tree and 0 on later ones, which change nothing.
int cED_Tree::mInit(cUFEBC& owner) {
    if (FINIT)
        return 0;
    // An owner that was set before is kept, so the argument only fills an empty pointer.
    if (!PCUFEBC)
        PCUFEBC = &owner;
    FINIT = 1;
    return 1;
}

// Returns 1 when the tree has an owner, else shows the message and returns 0. Methods that use
// PCUFEBC without this call, such as dayRefs and the two sorts, need the owner set beforehand.
int cED_Tree::mCheck() {
    if (PCUFEBC)
        return 1;
    message("Дерево документов не открыто",
            "Дерево документов не открыто: день УФЭБС не загружен.||Подробности: ED_Tree pcUFEBC "
            "&= NULL");
    return 0;
}

// The tests run from special to general. With maxRace 7, session 7 gives "Текущий сеанс" and
// session 3 gives "Рейс 3"; session 8 gives "НОП" with ed206Names and "Рейс 8" without it.
std::string sessionTitle(int32_t session, int32_t maxRace, bool ed206Names) {
    if (ed206Names && session == 8)
        return "НОП";
    if (ed206Names && session == 9)
        return "БЭСП";
    if (session == maxRace)
        return "Текущий сеанс";
    return "Рейс " + std::to_string(session);
}

// The first packet with the reference wins. An empty text means that no packet matched.
std::string cED_Tree::mGetPacketEPDSystemCode(const gEDRef& packet) const {
    // Only a packet the bank sent or received.
    const std::string_view own = PCUFEBC->SZCODE.view();
    for (const gPacket& p : *PCUFEBC->PQPEPD)
        if (p.EDNO == packet.EDNO && p.EDDATE == packet.EDDATE &&
            p.EDAUTHOR.view() == packet.EDAUTHOR.view() &&
            (p.EDAUTHOR.view() == own || p.EDRECEIVER.view() == own))
            return p.SYSTEMCODE.str();
    return {};
}

namespace {

// The eight style columns take one value. TreeBuilder passes the group number, so the style of a
// row it makes equals its STAT.
void setStyles(tqURow& r, int s) {
    r.LSTYLE1 = r.LSTYLE2 = r.LSTYLE3 = r.LSTYLE4 = r.LSTYLE5 = r.LSTYLE6 = r.LSTYLE7 = r.LSTYLE8 =
        s;
}

// The columns of a payment (position in PQED1__) on a row, by the row's direction (2: the
// client is the payee; 1: the payer), as the day tree's payment rows show them.
void fillFromPayment(cUFEBC& u, std::size_t pos, tqURow& row) {
    // The position counts from one, as in dayRefs. A position without a record leaves the row as
    // it was.
    const tqED1__* e = u.PQED1__->get(pos);
    if (!e)
        return;
    // The direction must be on the row before this call. With a direction other than 1 or 2 the
    // party columns stay untouched while the rest are still filled.
    if (row.DC == 2 || row.DC == 1)
        partyTextsInto(*e, row.DC == 2, row);
    row.SZDEST = e->PURPOSE.view();
    row.SZTRIP = e->SZTRIP.view();
    row.EDTYPE = e->ED_TYPE;
    row.PEPD_EDNO = e->GPARENT_REF.EDNO;
    row.PEPD_EDDATE = e->GPARENT_REF.EDDATE;
    row.PEPD_EDAUTHOR = e->GPARENT_REF.EDAUTHOR.view();
    // The link is a position, not a key, so it holds only while PQED1__ keeps its order.
    // buildTreeRows sorts that list before it makes the first row.
    row.EDPTR = static_cast<int32_t>(pos);
    row.SYSTEMCODE = e->SYSTEMCODE.view();
    // The code becomes a short mark: "01" gives "Ноп", "02" nothing, "05" a text starting with
    // "Сроч", and an unlisted one is shown after a question mark, so "07" reads "? 07". For "05"
    // the row's own author, date and number are read, so they too must be set before the call.
    const std::string_view code = e->SYSTEMCODE.view();
    if (code == "01")
        row.SZSYSTEMCODE = "Ноп";
    else if (code == "02")
        row.SZSYSTEMCODE.clear();
    else if (code == "05")
        // A received urgent payment shows how its request was answered.
        row.SZSYSTEMCODE =
            "Сроч" + (row.DC == 2 ? DayTreeRows::urgentAnswerMark(u, row.EDAUTHOR.view(),
                                                                  row.EDDATE, row.EDNO)
                                  : std::string());
    else
        row.SZSYSTEMCODE = "? " + std::string(code);
    // The columns are narrow and keep the leading digits: document number 123456 shows as "1234".
    row.NDOC = std::to_string(e->ACCDOCNO).substr(0, 4);
    row.OCH = std::to_string(e->PRIORITY).substr(0, 2);
}

// The groups and sessions of a tree being built (qNode_Unique) and its rows, kept in arrival
// order; the rows are put in key order once at the end (a stable sort gives the order the
// sorted insert of every row would give).
struct TreeBuilder {
    cUFEBC& u;
    std::vector<tqURow>& rows;
    // Each entry is a group number with a session key, or with an empty key for the group's own
    // row. The rejected branch takes this list to see which nodes exist.
    std::vector<std::pair<int32_t, std::string>> nodes; // shared with the rejected branch
    // The nodes made, by group and session key (the group's own node under an empty key).
    std::unordered_set<std::string> seen;
    // One buffer reused for each lookup, so a document of a known session does not build a new
    // string.
    std::string probe;

    // Tests and marks in one step: the first call for a pair returns true, later ones false. The
    // group goes in as a fixed number of raw bytes before the text, so group 1 with key "12"
    // cannot be confused with group 11 with key "2".
    bool fresh(int32_t group, std::string_view key) {
        probe.assign(reinterpret_cast<const char*>(&group), sizeof group);
        probe.append(key);
        if (seen.count(probe))
            return false;
        seen.insert(probe);
        return true;
    }
    // The header and session texts are asked only for a node not made yet.
    template <class Header, class SessionText>
    void add(int32_t group, Header header, std::string_view key, SessionText sessionText,
             int32_t session, tqURow&& doc, std::string_view sessionDest = {}) {
        // The empty key stands for the group itself, so callers must pass a non-empty session key;
        // an empty one would count as already made and get no session row.
        if (fresh(group, {})) {
            nodes.emplace_back(group, "");
            tqURow h;
            // The header keeps the session number it was created with. Since rows are ordered by
            // session before level, that number must not exceed the sessions of its documents.
            h.STR = header();
            h.LEVEL = 1;
            h.STAT = group;
            setStyles(h, group);
            push(std::move(h));
        }
        if (fresh(group, key)) {
            nodes.emplace_back(group, std::string(key));
            tqURow s;
            s.STR = sessionText();
            // push stores the level without its sign in ULEVEL, so sorting and totals treat this
            // row as level 2.
            s.LEVEL = -2;
            // The session row carries the same number as its documents, which keeps them together
            // in the sort; its lower level then puts it above them.
            s.LSESSIONID = session;
            s.STAT = group;
            s.SZDEST = sessionDest;
            setStyles(s, group);
            push(std::move(s));
        }
        // Level, group, session and styles are set here for the document, whatever the caller left
        // in them; callers fill only the content.
        doc.LEVEL = 3;
        doc.STAT = group;
        doc.LSESSIONID = session;
        setStyles(doc, group);
        push(std::move(doc));
    }
    // Rows of the rejected branch come here directly and keep the level, group and styles they
    // arrive with. ULEVEL is worked out again for them as well.
    void push(tqURow&& r) {
        r.ULEVEL = r.LEVEL < 0 ? -r.LEVEL : r.LEVEL;
        rows.push_back(std::move(r));
    }
    // The rows are large: their order is worked out on positions, then they move once.
    void order() {
        // Each element names the row that belongs at that place, so only small numbers are
        // exchanged during the sort.
        std::vector<uint32_t> at(rows.size());
        std::iota(at.begin(), at.end(), 0u);
        std::stable_sort(at.begin(), at.end(), [&](uint32_t x, uint32_t y) {
            const tqURow& a = rows[x];
            const tqURow& b = rows[y];
            if (a.STAT != b.STAT)
                return a.STAT < b.STAT;
            if (a.LSESSIONID != b.LSESSIONID)
                return a.LSESSIONID < b.LSESSIONID;
            if (a.ULEVEL != b.ULEVEL)
                return a.ULEVEL < b.ULEVEL;
            // Larger amounts come first within a session, and equal amounts keep their arrival
            // order. Group 1, session 3 with amounts 200 and 500 ends as session row, 500, 200.
            return a.RSUM.v > b.RSUM.v;
        });
        putInOrder(rows, at);
    }
};

// A value of a record of a registered type by its member path, as text.
using wp::field;

// The statement entries put in order: by direction and amount first when `byAmount`, then by
// the statement's file and the document each refers to (author, date, number); entries equal
// in all of these keep the order they had. Each sort of the build is stable, so the entries
// always end in the order the two sorts of the build would leave them in one after the other.
// The keys are sorted apart from the entries (a statement brings up to a few hundred thousand
// of them), then each entry is moved once, cycle by cycle, into its place.
void transInfoOrder(std::vector<tqTransInfo>& rows, bool byAmount) {
    // Holds just what the comparison needs, plus the entry's old position, which later tells where
    // to fetch it from.
    struct SortKey {
        int64_t sum;
        int32_t file, date, no;
        uint32_t at;
        uint8_t dc;
        char author[sizeof(gEDRef::EDAUTHOR)];
    };
    const std::size_t n = rows.size();
    // An empty list or a single entry is already in order.
    if (n < 2)
        return;
    std::vector<SortKey> keys(n);
    for (std::size_t i = 0; i < n; ++i) {
        const tqTransInfo& e = rows[i];
        SortKey& k = keys[i];
        // Without byAmount the amount and direction are zero in all keys, so those comparisons tie
        // and the file decides. One comparison thus serves both orders.
        k.sum = byAmount ? e.SUM.v : 0;
        k.dc = byAmount ? e.DC : 0;
        k.file = e.GFILEPOS.ID;
        k.date = e.GEDREFID.EDDATE;
        k.no = e.GEDREFID.EDNO;
        k.at = static_cast<uint32_t>(i);
        // Zero after the text: compared whole, the bytes order as the texts do.
        const std::string_view a = e.GEDREFID.EDAUTHOR.view();
        std::memset(k.author, 0, sizeof k.author);
        std::memcpy(k.author, a.data(), std::min(a.size(), sizeof k.author));
    }
    std::sort(keys.begin(), keys.end(), [](const SortKey& x, const SortKey& y) {
        if (x.dc != y.dc)
            return x.dc < y.dc;
        if (x.sum != y.sum)
            return x.sum < y.sum;
        if (x.file != y.file)
            return x.file < y.file;
        if (const int c = std::memcmp(x.author, y.author, sizeof x.author); c != 0)
            return c < 0;
        if (x.date != y.date)
            return x.date < y.date;
        if (x.no != y.no)
            return x.no < y.no;
        // The old position settles the last tie. No two keys are then equal, and the unstable
        // std::sort gives the result of a stable one.
        return x.at < y.at;
    });
    // Marks the places that already hold their final entry, so a finished cycle is not walked
    // again from another of its places.
    std::vector<char> placed(n, 0);
    for (std::size_t start = 0; start < n; ++start) {
        // Skips places filled by an earlier cycle and entries that were in the right place from
        // the start.
        if (placed[start] || keys[start].at == start)
            continue;
        // Taking out the first entry frees one place, and each move then frees the next. With old
        // positions 2, 0, 1, place 0 takes entry 2, place 2 takes entry 1, and place 1 gets the
        // held entry 0.
        tqTransInfo held = std::move(rows[start]);
        std::size_t to = start;
        std::size_t from = keys[to].at;
        for (;;) {
            placed[to] = 1;
            // The cycle is back at its start, whose entry was moved out first, so the held copy
            // goes in here.
            if (from == start) {
                rows[to] = std::move(held);
                break;
            }
            // The entries of a cycle lie anywhere in the list: the next one is fetched while
            // this one moves.
            const std::size_t next = keys[from].at;
            prefetchBytes(&rows[next], sizeof(tqTransInfo));
            __builtin_prefetch(&keys[next]);
            rows[to] = std::move(rows[from]);
            to = from;
            from = next;
        }
    }
}

} // namespace

// Puts the statement entries in file and document order, which the session search and the checks
// of mBuildTree work with. Positions of entries taken before the call no longer apply.
int cED_Tree::mSortTransInfoByFile() {
    transInfoOrder(PCUFEBC->PQTRANSINFO->items(), false);
    return 0;
}

// Sorts by direction, amount, then file and document. mBuildTree calls it after the checks,
// because it replaces the file order they use.
int cED_Tree::mSortTransInfo() {
    transInfoOrder(PCUFEBC->PQTRANSINFO->items(), true);
    return 0;
}

// Returns 0 both after a full build and when there is no owner, in which case mCheck has shown its
// message. The steps depend on each other's results, so their order is part of the method.
int cED_Tree::mBuildTree() {
    if (!mCheck())
        return 0;
    cUFEBC& u = *PCUFEBC;
    // Held to the end, because the build sorts and rewrites the day's lists in place. The mutex is
    // recursive, so a thread that already holds it can enter again.
    std::lock_guard<std::recursive_mutex> g(u.ownerLock());
    u.mTrace("Построение дерева - начало", 0);
    // Documents without a known session are put into this one, so it needs a positive value before
    // buildTreeRows reads it.
    if (u.MAXRACE <= 0)
        u.MAXRACE = 7;

    // File names of the day's queues from the file list.
    std::unordered_map<int32_t, const tqDayFile*> files;
    // emplace keeps the first file when an ID occurs twice. The map points into PQFILES, so files
    // must not be added or removed while it is in use.
    for (const tqDayFile& f : *u.PQFILES)
        files.emplace(f.ID, &f);
    // An unknown ID gives an empty path, which the loops below take as "leave the row's path
    // alone".
    auto pathOf = [&](int32_t id) -> std::string_view {
        auto it = files.find(id);
        return it == files.end() ? std::string_view() : it->second->SZFILE.view();
    };
    // The rows of one file (the payments of a packet, the entries of a statement) share its
    // path: one text of the rows' shared kind per file.
    auto sharePaths = [&](auto& rows, auto& paths) {
        // Rows with file ID 0 belong to no file and are passed over.
        for (auto& e : rows)
            if (e.GFILEPOS.ID) {
                // The path is looked up once per ID. A failed lookup is remembered as an empty
                // text, so it is not repeated for the file's other rows either.
                auto [at, fresh] = paths.try_emplace(e.GFILEPOS.ID);
                if (fresh)
                    at->second = pathOf(e.GFILEPOS.ID);
                if (!at->second.empty())
                    e.GFILEPOS.SZFN = at->second;
            }
    };
    {
        // The two payment lists share one map, so the rows of one file in both lists get the same
        // text.
        std::unordered_map<int32_t, decltype(gFilePosRow::SZFN)> paths;
        sharePaths(*u.PQED1__, paths);
        sharePaths(*u.PQED11_, paths);
    }
    {
        // The statement entries get a map of their own with the text type named here, because
        // sharePaths assigns the map's value straight to the row.
        std::unordered_map<int32_t, stext<255>> paths;
        sharePaths(*u.PQTRANSINFO, paths);
    }
    for (tqEDInfo& e : *u.PQEDINFO)
        if (e.GFILEPOS.ID)
            if (auto p = pathOf(e.GFILEPOS.ID); !p.empty())
                e.GFILEPOS.SZFN = p;
    for (tqEDCopy& e : *u.PQEDCOPY)
        if (e.GFILEPOS.ID)
            if (auto p = pathOf(e.GFILEPOS.ID); !p.empty())
                e.GFILEPOS.SZFN = p;

    // The statement entries by statement and the document each refers to: the sessions and
    // the checks below find them in this order.
    mSortTransInfoByFile();

    // Direction of the payments.
    if (!u.SZCODE.empty())
        for (tqED1__& e : *u.PQED1__)
            e.FDC = e.PAYERBANKBIC.view() != u.SZBIC.view() ? 2 : 1;

    // The tree.
    std::vector<tqURow> rows;
    // Needs the paths and directions set above: payments without a confirmation are placed by FDC.
    // The rows grow in a local list, so PQU holds the earlier tree until the new one is complete.
    buildTreeRows(rows);
    PQU.items() = std::move(rows);

    // "Поступления/Списания", then "по Клиентам" from the tree.
    buildSV();
    // Reads the finished rows, totals included, so it has to follow the filling of PQU.
    AccountTree::buildFrom(PQU.items(), PQACC);

    // The sessions of the bank's statements.
    {
        std::string race;
        if (auto* l211 = u.PQof<gED211>("ED211"))
            for (const gED211& s : *l211) {
                // The session as the statement writes it ("01").
                const std::string_view session = wp::trimmed(s.SZINQUIRYSESSION.view());
                // A session that is blank or reads as zero, such as "00", is not listed.
                if (session.empty() || edParseWhole(session) == 0)
                    continue;
                // When the bank's own account is known, statements of other accounts are left out;
                // when it is empty, the statements of all accounts count.
                if (!u.SZCORRACC.empty() && s.ACC.view() != u.SZCORRACC.view())
                    continue;
                race += (race.empty() ? "" : ",") + std::string(session);
            }
        // Statements with sessions "01" and "03" give "01,03". The joined text is cut to 63
        // characters.
        u.SZRACE = race.substr(0, 63);
    }

    // 10, 11. Packet answers and "PEPD"; "по Банкам".
    buildPEPD();
    buildNOP();

    // 12. The checks against the statements.
    mCheckTotals();
    mCheckFinalStatement();

    // 13. The order the windows and the print opened from the day show: the statement entries
    // by direction (debits first), then amount.
    mSortTransInfo();

    // 14. The file list's marks.
    for (tqDayFile& f : *u.PQFILES) {
        // A file marked with an error keeps the style it has.
        if (f.ISERROR)
            continue;
        // Style 2 marks the bank's own files and 1 those of other authors. Without an own code the
        // two cannot be told apart and the style is 0.
        const int style = u.SZCODE.empty() ? 0 : f.EDAUTHOR.view() != u.SZCODE.view() ? 1 : 2;
        u.mSetFileRowStyle(&f, style);
    }

    // 15, 16. Answer links, the SED list.
    runLinks();
    mFillListSED();
    // The cached positions belong to this build. Dropping them makes a later dayRefs call work
    // them out again from the lists as they are then.
    refs_ = DayRefs{};
    u.mTrace("Построение дерева - завершение", 0);
    return 0;
}

// Links the payments and ED206 records of the day by position. The result is a reference to the
// cached member, so a later rebuild changes it under a caller that still holds it.
const cED_Tree::DayRefs& cED_Tree::dayRefs(bool again) {
    cUFEBC& u = *PCUFEBC;
    const std::vector<gED206>* l206 = u.PQof<gED206>("ED206");
    const std::size_t n206 = l206 ? l206->size() : 0;
    const std::vector<tqED1__>& pays = std::as_const(*u.PQED1__).items();
    // Equal sizes are taken to mean that nothing changed. A new order of the same records does not
    // show in the sizes, so the caller has to pass `again` after a sort.
    if (!again && refs_.firstPay.size() == pays.size() && refs_.payOf206.size() == n206)
        return refs_;
    // The first payment per reference (the keys view the payments' own authors).
    std::unordered_map<wp::RefKey, uint32_t, wp::RefKeyHash> payments;
    payments.reserve(pays.size());
    refs_.firstPay.assign(pays.size(), 0);
    for (std::size_t i = 0; i < pays.size(); ++i) {
        const tqED1__& e = pays[i];
        // emplace leaves an existing key alone, so duplicates all lead to the first payment. If
        // the payments at positions 2 and 5 share a reference, both get 2.
        refs_.firstPay[i] =
            payments.emplace(wp::refKeyOf(e.EDAUTHOR.view(), e.EDDATE, e.EDNO), i + 1)
                .first->second;
    }
    // Positions count from one, so 0 is free to mean that the confirmation's payment is not in the
    // day.
    refs_.payOf206.assign(n206, 0);
    for (std::size_t i = 0; i < n206; ++i)
        if (auto it = payments.find(wp::refKeyOf((*l206)[i].GEDREFID)); it != payments.end())
            refs_.payOf206[i] = it->second;
    return refs_;
}

// Expects an owner, a positive MAXRACE and an empty `rows`. Besides the rows, it writes sessions,
// directions and references back into the payments and ED206 records, and later steps of the same
// pass read them.
void cED_Tree::buildTreeRows(std::vector<tqURow>& rows) {
    cUFEBC& u = *PCUFEBC;
    const int32_t maxRace = u.MAXRACE;
    TreeBuilder tb{u, rows, {}, {}};
    // A row for each payment and each debit or credit confirmation, and a few group and
    // session rows: sized once, not grown row by row.
    const EdDayList* l206day = u.PQ("ED206");
    // The ED206 list may be absent and then counts as empty. The figure is an estimate, and the
    // vector still grows if it is exceeded.
    rows.reserve(u.PQED1__->records() * 3 / 2 + (l206day ? l206day->records() : 0) + 64);

    // The payments by reference; the statement totals, kept apart before the tree's
    // group totals replace them.
    u.PQED1__->sortBy([](const tqED1__& a, const tqED1__& b) {
        return std::tie(a.EDAUTHOR, a.EDDATE, a.EDNO) < std::tie(b.EDAUTHOR, b.EDDATE, b.EDNO);
    });
    // Rebuilt by force because the sort just moved the payments. From here on PQED1__ must keep
    // its order, since payOf206 and the rows' EDPTR hold positions in it.
    const DayRefs& refs = dayRefs(true);
    DayBase(u).mED211_Turnover();
    STMTCREDIT = u.SUM[1];
    STMTDEBIT = u.SUM[2];

    // Every payment starts without a session.
    for (tqED1__& e : *u.PQED1__) {
        // A negative session means "not placed yet", and both payment passes test for it. Sessions
        // left by an earlier build are cleared here, along with their trip text.
        if (e.LSESSIONID >= 0) {
            e.LSESSIONID = -1;
            e.SZTRIP.clear();
        }
        // A number left in this reference would hide the payment from the pass for payments
        // without a confirmation.
        e.GED206 = gEDRef{};
    }

    // The sessions of the ED206 (kept beside the list: the record has no room for them).
    std::vector<gED206> none206;
    // With no ED206 list the reference binds to the empty local vector, so the loops need no null
    // test. Otherwise it is the day's own list, and changes to `s` below stay in the day.
    std::vector<gED206>& l206 = u.PQof<gED206>("ED206") ? *u.PQof<gED206>("ED206") : none206;
    // Indexed like l206. For that reason l206 is never sorted itself; the orders below are kept as
    // separate lists of positions.
    std::vector<int32_t> session206(l206.size(), 0);
    std::vector<ctext<64>> trip206(l206.size()); // "run в hh:mm:ss", never cut
    wp::RefIndex trans; // transfer entries by the document they refer to
    const std::vector<tqTransInfo>& transRows = std::as_const(*u.PQTRANSINFO).items();
    trans.reserve(transRows.size());
    for (std::size_t i = 0; i < transRows.size(); ++i)
        trans.add(wp::refKeyOf(transRows[i].GEDREFID), i);
    for (std::size_t i = 0; i < l206.size(); ++i) {
        gED206& s = l206[i];
        // The confirmation's own session goes first. Only a blank one is looked up among the
        // statement entries that refer to the same document.
        if (!wp::trimmed(s.SESSIONID.view()).empty()) {
            session206[i] = wp::whole(s.SESSIONID.view());
            continue;
        }
        trans.each(wp::refKeyOf(s.GEDREFID), [&](std::size_t at) {
            const tqTransInfo& t = transRows[at];
            const int32_t run = wp::whole(t.INQUIRYSESSION.view());
            if (run == 0) {
                u.mTrace("Построение. Пропускаем pqTransInfo.InquirySession = " +
                             std::string(wp::trimmed(t.INQUIRYSESSION.view())),
                         0);
                return false;
            }
            session206[i] = run;
            // The record gets the session as well, because its text is the key of the tree's
            // session node below.
            s.SESSIONID = std::to_string(run).substr(0, 3);
            trip206[i] = std::to_string(run) + " в " + wp::hms(s.TRANSTIME);
            return true;
        });
    }

    // One ED206 per payment: the latest with a session 1-7, else the earliest. The sorts
    // below read the confirmations' keys from one compact list, not from the records.
    struct Key206 {
        int32_t transDate, transTime, date, no;
        char author[sizeof(gEDRef::EDAUTHOR)]; // zero after the text: compared whole, as texts
    };
    std::vector<Key206> key206(l206.size());
    for (std::size_t i = 0; i < l206.size(); ++i) {
        const gED206& s = l206[i];
        Key206& k = key206[i];
        k.transDate = s.TRANSDATE;
        k.transTime = s.TRANSTIME;
        k.date = s.GEDREFID.EDDATE;
        k.no = s.GEDREFID.EDNO;
        const std::string_view a = s.GEDREFID.EDAUTHOR.view();
        std::memset(k.author, 0, sizeof k.author);
        std::memcpy(k.author, a.data(), std::min(a.size(), sizeof k.author));
    }
    auto refLess = [](const Key206& x, const Key206& y) {
        // Groups confirmations by the payment they refer to. It compares the same three values
        // that the walk below uses to see where one payment ends.
        if (const int c = std::memcmp(x.author, y.author, sizeof x.author); c != 0)
            return c < 0;
        return x.date != y.date ? x.date < y.date : x.no < y.no;
    };
    std::vector<std::size_t> order(l206.size());
    std::iota(order.begin(), order.end(), 0);
    // Ordered by time of transfer, then reference. The sort is stable, so of two confirmations
    // equal in all keys the later in the list is met first when the order is walked backwards.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const Key206& x = key206[a];
        const Key206& y = key206[b];
        if (x.transDate != y.transDate)
            return x.transDate < y.transDate;
        if (x.transTime != y.transTime)
            return x.transTime < y.transTime;
        return refLess(x, y);
    });
    // Walked from the latest, the ED206 of each payment in turn; the first stays while its
    // session is 1-7, else the next replaces it. The walk's order kept within each payment.
    std::vector<char> isChosen(l206.size(), 0);
    {
        // An ED206 debited on another day than the loaded one is never the payment's.
        std::vector<uint32_t> walk;
        walk.reserve(order.size());
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            const gED206& s = l206[*it];
            const int32_t debit = s.GPROCESSINGDETAILS.DEBITDATE;
            if (debit != 0 && debit != u.LDATE) {
                u.mTrace("Текущая дата " + dmy(u.LDATE) +
                             " не равна q206.gProcessingDetails.DebitDate " + dmy(debit, " ") +
                             ". Пропускаем EDAuthor = " + s.GEDREFID.EDAUTHOR.str() +
                             " EDDate = " + dmy(s.GEDREFID.EDDATE) +
                             " EDNo = " + std::to_string(s.GEDREFID.EDNO),
                         4);
                continue;
            }
            walk.push_back(static_cast<uint32_t>(*it));
        }
        // Compares the reference only. Being stable, it brings the confirmations of one payment
        // together and leaves them latest first.
        std::stable_sort(walk.begin(), walk.end(),
                         [&](uint32_t a, uint32_t b) { return refLess(key206[a], key206[b]); });
        // Each turn handles one payment: `from` is its latest confirmation and `to` stops at the
        // first one of the next payment.
        for (std::size_t from = 0; from < walk.size();) {
            const gEDRef& k = l206[walk[from]].GEDREFID;
            std::size_t at = walk[from], to = from + 1;
            for (; to < walk.size(); ++to) {
                const gEDRef& n = l206[walk[to]].GEDREFID;
                if (n.EDAUTHOR.view() != k.EDAUTHOR.view() || n.EDDATE != k.EDDATE ||
                    n.EDNO != k.EDNO)
                    break;
                // With sessions 8, 3, 5 from latest to earliest, 8 gives way to 3, and 3 stays.
                // With 9, 0, 8 none fits the range, so the last one looked at, the earliest, is
                // taken.
                if (session206[at] < 1 || session206[at] > 7)
                    at = walk[to];
            }
            isChosen[at] = 1;
            from = to;
        }
    }

    // The ED206 rows: credits first, then by session and amount.
    std::vector<std::size_t> rowsOrder;
    {
        struct RowKey {
            int32_t dc, session;
            int64_t sum;
            uint32_t at;
        };
        std::vector<RowKey> keys;
        keys.reserve(l206.size());
        for (std::size_t i = 0; i < l206.size(); ++i)
            keys.push_back({l206[i].DC, session206[i], l206[i].SUM.v, static_cast<uint32_t>(i)});
        std::sort(keys.begin(), keys.end(), [](const RowKey& a, const RowKey& b) {
            if (a.dc != b.dc)
                return a.dc > b.dc;
            if (a.session != b.session)
                return a.session < b.session;
            // The position breaks the last tie, so the result does not depend on how std::sort
            // treats equal keys. This arrival order shows later between rows of one session with
            // equal amounts.
            return a.sum != b.sum ? a.sum < b.sum : a.at < b.at;
        });
        rowsOrder.reserve(keys.size());
        for (const RowKey& k : keys)
            rowsOrder.push_back(k.at);
    }
    for (std::size_t i : rowsOrder) {
        if (!isChosen[i])
            continue;
        gED206& s = l206[i];
        const wp::RefKey pk = wp::refKeyOf(s.GEDREFID);
        // Zero means no payment in the day. The confirmation still gets a row then, only without
        // the payment's columns.
        const std::size_t payPos = refs.payOf206[i];
        tqED1__* pay = payPos ? &(*u.PQED1__)[payPos] : nullptr;
        if (!pay) {
            u.mTrace("Не найден ED1** по EDAuthor = " + std::string(pk.author) + " EDDate = " +
                         dmy(s.GEDREFID.EDDATE) + " EDNo = " + std::to_string(s.GEDREFID.EDNO),
                     4);
        } else {
            // Must come before the session is chosen, because the code decides between sessions 8
            // and 9 below. A code the payment already has is kept.
            if (pay->SYSTEMCODE.empty())
                pay->SYSTEMCODE = mGetPacketEPDSystemCode(pay->GPARENT_REF);
            // A non-zero number here marks the payment as confirmed and keeps it out of the later
            // pass, so it does not appear twice.
            pay->GED206.EDNO = s.EDNO;
            pay->GED206.EDDATE = s.EDDATE;
            pay->GED206.EDAUTHOR = s.EDAUTHOR.view();
            // The direction of the confirmation overrides the one derived from the payer's bank; a
            // zero leaves the derived one.
            if (s.DC)
                pay->FDC = s.DC;
            // All sessions were reset at the start, so a session found here was given earlier in
            // this loop and the payment already has its row.
            if (pay->LSESSIONID >= 0) {
                u.mTrace("self.pcUFEBC.pqED1__.lSessionID > -1", 0);
                continue;
            }
            if (session206[i] != 0) {
                pay->LSESSIONID = session206[i];
                pay->SZSESSIONID = std::to_string(session206[i]).substr(0, 3);
                pay->SZTRIP = trip206[i].empty() ? std::to_string(session206[i]) : trip206[i].str();
            } else {
                const std::string_view code = pay->SYSTEMCODE.view();
                // Sessions 8 and 9 are the ones sessionTitle names "НОП" and "БЭСП". With another
                // code the session stays 0 and becomes maxRace further down.
                const int32_t run = code == "01" ? 8 : code == "05" ? 9 : 0;
                if (run) {
                    session206[i] = run;
                    s.SESSIONID = std::to_string(run);
                    pay->LSESSIONID = run;
                    pay->SZSESSIONID = std::to_string(run);
                }
            }
        }
        if (s.DC != 1 && s.DC != 2) {
            // A direction the day does not know is left out rather than guessed.
            u.mTrace("ED206 EDNo = " + std::to_string(s.EDNO) + " DC = " + std::to_string(s.DC) +
                         ". Пропускаем",
                     4);
            continue;
        }
        // The numbers cross over: direction 1 goes to group 2, "Списано", and direction 2 to group
        // 1, "Поступило".
        const int32_t group = s.DC == 1 ? 2 : 1;
        // Number and text are both set, as one is used for sorting and the other as node key. With
        // maxRace 7 the document lands in session 7 under "Текущий сеанс".
        if (session206[i] == 0) {
            session206[i] = maxRace;
            s.SESSIONID = std::to_string(maxRace);
            if (pay && pay->LSESSIONID < 0) {
                pay->LSESSIONID = maxRace;
                pay->SZSESSIONID = std::to_string(maxRace);
            }
        }
        const int32_t run = session206[i];
        tqURow doc;
        doc.DC = s.DC;
        doc.STR = s.GACCDOC.ACCDOCNO.view();
        // The row carries the reference of the payment, not of the confirmation. Direction and
        // reference are set before fillFromPayment because it reads them.
        doc.EDNO = s.GEDREFID.EDNO;
        doc.EDDATE = s.GEDREFID.EDDATE;
        doc.EDAUTHOR = s.GEDREFID.EDAUTHOR.view();
        doc.RSUM = s.SUM;
        doc.LDATE = s.GACCDOC.ACCDOCDATE;
        // The row keeps two files apart: this one brought the confirmation, and ID_FILE1 brought
        // the payment.
        doc.ID_FILE2 = s.GFILEPOS.ID;
        if (pay) {
            doc.ID_FILE1 = pay->GFILEPOS.ID;
            fillFromPayment(u, payPos, doc);
        }
        // Follows fillFromPayment, which copies the payment's trip text, so that a row without a
        // payment gets a trip too.
        doc.SZTRIP = trip206[i].empty() ? std::to_string(run) : trip206[i].str();
        tb.add(
            group, [&] { return std::string(group == 1 ? "Поступило" : "Списано"); },
            s.SESSIONID.view(), [&] { return sessionTitle(run, maxRace, true); }, run,
            std::move(doc));
    }

    // Cash notices (ED222), read through their type's table.
    if (const EdType* t222 = edRegistry().find("ED222"))
        if (EdDayList* l222 = u.PQ("ED222")) {
            struct Cash {
                std::size_t pos;
                int32_t session;
            };
            std::map<Key, Cash> cash;
            // The map finds notices about the same document, while this list keeps the order in
            // which the documents were first met.
            std::vector<Key> cashOrder;
            auto* l211 = u.PQof<gED211>("ED211");
            for (std::size_t p = 1; p <= l222->records(); ++p) {
                const void* r = l222->at(p);
                const Key k = keyOf(field(*t222, r, "GEDREFID/EDAUTHOR"),
                                    wp::whole(field(*t222, r, "GEDREFID/EDDATE")),
                                    wp::whole(field(*t222, r, "GEDREFID/EDNO")));
                // emplace changes nothing when the document is already known, so its first notice
                // stays until a later one finds a statement.
                auto [at, added] =
                    cash.emplace(k, Cash{p, wp::whole(field(*t222, r, "SESSIONID"))});
                if (added)
                    cashOrder.push_back(k);
                // The session is settled, so further notices about this document are ignored.
                if (at->second.session != 0)
                    continue;
                const int32_t fid = edFileId(*t222, r);
                if (!u.dayFile(fid)) {
                    u.mTrace("Построение. Не найден файл с ID = " + std::to_string(fid) +
                                 " в списке файлов",
                             4);
                    continue;
                }
                // A notice without a session takes it from the ED211 that came in the same file.
                // If there is none, the session stays 0 and the next notice about the document is
                // tried.
                const gED211* st = nullptr;
                if (l211)
                    for (const gED211& s : *l211)
                        if (s.GFILEPOS.ID == fid) {
                            st = &s;
                            break;
                        }
                if (!st) {
                    u.mTrace("Построение. Не найден файл с ID = " + std::to_string(fid) +
                                 " в списке ED211",
                             0);
                    continue;
                }
                at->second.session = st->INQUIRYSESSION;
                // The row will show the notice whose statement was found, not the first one met.
                at->second.pos = p;
            }
            for (const Key& k : cashOrder) {
                const Cash& c = cash[k];
                const void* r = l222->at(c.pos);
                if (!r) {
                    message("Дерево документов",
                            "Документ ED222 не прочитан из списка дня и пропущен.||Подробности: "
                            "Error() get(self.pcUFEBC.pq222,qED222_Unique.RecPtr) ");
                    continue;
                }
                // A cash document whose session stayed unknown goes to session 4, which is titled
                // "Касса".
                const int32_t run = c.session == 0 ? 4 : c.session;
                const std::string dc(wp::trimmed(field(*t222, r, "CASHDC")));
                if (dc != "1" && dc != "2") {
                    u.mTrace("ED222 EDNo = " + field(*t222, r, "EDNO") + " CashDC = " + dc +
                                 ". Пропускаем",
                             4);
                    continue;
                }
                // Here code 1 leads to group 1 and code 2 to group 2, the reverse of the ED206
                // rows.
                const int32_t group = dc == "1" ? 1 : 2;
                tqURow doc;
                doc.DC = group;
                doc.STR = field(*t222, r, "CASHDOCNO");
                doc.EDNO = edNo(*t222, r);
                doc.EDDATE = edDate(*t222, r);
                doc.EDAUTHOR = edAuthor(*t222, r);
                // The amount is read as a whole number; an empty text gives 0.
                doc.RSUM.v = std::atoll(field(*t222, r, "SUM").c_str());
                doc.LDATE = wp::whole(field(*t222, r, "CASHDOCDATE"));
                doc.SZACCCLIENT = field(*t222, r, "CASHACC");
                std::string name;
                // The client's side of a cash document is the bank itself, found by its own BIC.
                // `name` is emptied before the second lookup, so the bank's name cannot carry over
                // to the other side.
                u.mGetBankNameByBIC(u.SZBIC.view(), name);
                doc.SZNAMECLIENT = name;
                name.clear();
                const std::string bic = field(*t222, r, "BIC");
                u.mGetBankNameByBIC(bic, name);
                doc.SZNAMECA = name;
                doc.SZACCCA = field(*t222, r, "CORRACC");
                doc.SZCORRCA = field(*t222, r, "CORRACC");
                doc.SZBICCA = bic;
                const std::string info = field(*t222, r, "REFDOCINFO");
                doc.SZDEST = info.empty()
                                 ? std::string("Извещение о дебете/кредите для кассовых документов")
                                 : info;
                doc.EDTYPE = 222;
                // The position is in the ED222 list, not in PQED1__. EDTYPE tells which list a
                // row's EDPTR belongs to.
                doc.EDPTR = static_cast<int32_t>(c.pos);
                doc.SZTRIP = std::to_string(run);
                tb.add(
                    group, [&] { return std::string(group == 1 ? "Поступило" : "Списано"); },
                    std::to_string(run),
                    [&] { return run == 4 ? std::string("Касса") : "Рейс " + std::to_string(run); },
                    run, std::move(doc));
            }
        }

    // Payments without ED206.
    PaymentStatus status(u);
    status.index();
    for (std::size_t pos = 1; pos <= u.PQED1__->records(); ++pos) {
        tqED1__& e = (*u.PQED1__)[pos];
        // Confirmed payments were dealt with in the ED206 pass.
        if (e.GED206.EDNO != 0)
            continue;
        const std::string ref = " EDAuthor = " + e.EDAUTHOR.str() + " EDDate = " + dmy(e.EDDATE) +
                                " EDNo = " + std::to_string(e.EDNO);
        // A payment credited on another day is left out, while a zero date counts as belonging to
        // this day.
        if (e.LCREDITDATE != 0 && e.LCREDITDATE != u.LDATE) {
            u.mTrace("Текущая дата " + dmy(u.LDATE) +
                         " не равна qED1__.gProcessingDetails.lCreditDate " +
                         dmy(e.LCREDITDATE, " ") + ". Пропускаем" + ref,
                     4);
            continue;
        }
        if (e.LSESSIONID >= 0) {
            u.mTrace("pqED1__.lSessionID = " + std::to_string(e.LSESSIONID) + ".  " + ref, 0);
            continue;
        }
        std::string diag, run, title, code;
        const int found = status.mGetPaymentStatus(e.EDAUTHOR.view(), e.EDDATE, e.GFILEPOS.ID, diag,
                                                   run, title, code, e.EDNO);
        int32_t session = wp::whole(run);
        // A payment leaves this point in one of three ways: with a status it goes to the group of
        // its code, without one a debit is handled here, and a credit goes on below as received.
        if (!found && e.FDC != 2) {
            // Of the debits with neither status nor ED206, only types 103 and 104 get a row; the
            // rest are traced and left out.
            if (e.ED_TYPE != 103 && e.ED_TYPE != 104) {
                u.mTrace("На Плат.документ не найдено ED206 для" + ref, 4);
                continue;
            }
            // The session is sought in the payment, then in the statement entries that refer to
            // it, then taken as maxRace. If the payment has 0 and an entry says 3, the row goes to
            // session 3.
            session = e.SESSIONID;
            if (session == 0)
                trans.each(wp::refKeyOf(e.EDAUTHOR.view(), e.EDDATE, e.EDNO),
                           [&](std::size_t at) {
                               session = wp::whole(transRows[at].INQUIRYSESSION.view());
                               return session != 0;
                           });
            if (session == 0)
                session = maxRace;
            tqURow doc;
            doc.DC = 1;
            doc.STR = std::to_string(e.ACCDOCNO);
            doc.EDNO = e.EDNO;
            doc.EDDATE = e.EDDATE;
            doc.EDAUTHOR = e.EDAUTHOR.view();
            doc.RSUM = e.SUM;
            doc.LDATE = e.ACCDOCDATE;
            fillFromPayment(u, pos, doc);
            // These rows share the "Списано" group with the ED206 rows. An existing session node
            // is reused and keeps the title it was made with.
            tb.add(
                2, [] { return std::string("Списано"); }, std::to_string(session),
                [&] { return sessionTitle(session, maxRace, false); }, session, std::move(doc));
            continue;
        }
        if (!found) {
            std::string r;
            // A received payment without a status may still be named in a statement, which then
            // gives the session; otherwise it goes to maxRace.
            if (status.mFindED211Session(e.EDAUTHOR.view(), e.EDDATE, r, e.EDNO)) {
                session = wp::whole(r);
                u.mTrace("Документ найден в ED211 (рейс " + std::to_string(session) + ")" + ref, 0);
            } else {
                session = maxRace;
            }
            // Leads to group 1 in the table below, so the payment counts as received.
            code = "00";
        }
        // Maps status codes to groups, whose numbers also set their order in the tree. Code "19"
        // gives group 12, for example; a code missing from the table puts no row in the tree.
        static const std::map<std::string, int32_t> groups = {
            {"00", 1}, {"01", 3},  {"02", 4},  {"04", 5},  {"06", 6},  {"08", 7}, {"09", 8},
            {"10", 9}, {"11", 10}, {"15", 11}, {"19", 12}, {"20", 13}, {"21", 14}};
        auto git = groups.find(std::string(wp::trimmed(code)));
        if (git == groups.end())
            continue;
        const int32_t group = git->second;
        if (session == 0)
            session = maxRace;
        std::string header = group == 1 ? std::string("Поступило") : title;
        if (group == 12) {
            header = "К списанию (прошел контроль)";
            std::string c;
            int32_t ctrl = 0;
            std::string run205;
            // The trip text is stored in the payment, so this has to come before fillFromPayment
            // copies it to the row. Session 5 with a control time reads like "в 5 в 10:15:00", and
            // without one "в 5".
            if (RnpStatus::mFindED205_ByRef(u, e.EDAUTHOR.view(), e.EDDATE, e.EDNO, c, ctrl,
                                            run205))
                e.SZTRIP = ("в " + std::to_string(session) + " в " + wp::hms(ctrl)).substr(0, 30);
            else
                e.SZTRIP = "в " + std::to_string(session);
        }
        e.ERRORDIAGNOSTIC = diag;
        tqURow doc;
        doc.DC = e.FDC;
        doc.STR = std::to_string(e.ACCDOCNO);
        doc.EDNO = e.EDNO;
        doc.EDDATE = e.EDDATE;
        doc.EDAUTHOR = e.EDAUTHOR.view();
        doc.RSUM = e.SUM;
        doc.LDATE = e.ACCDOCDATE;
        fillFromPayment(u, pos, doc);
        doc.ERRORDIAGNOSTIC = diag;
        // The header text is used only if the group has no row yet, so the first payment of a
        // group names it.
        tb.add(
            group, [&] { return header; }, std::to_string(session),
            [&] { return sessionTitle(session, maxRace, false); }, session, std::move(doc));
    }

    // Payments refused by an ED201, with the nodes met so far.
    {
        // Runs after the other payment passes, so that `nodes` already lists their groups and
        // sessions. The rows come complete in the other layout and are pushed as they are, without
        // add.
        std::vector<tqTreeRow> rejected;
        DayTreeRows::mAddRejectedBranch(u, rejected, tb.nodes);
        for (const tqTreeRow& r : rejected)
            tb.push(uRowOf(r));
    }

    // Copies the day's notices carried that are not in the day registry.
    {
        // The author is compared as a number, so leading zeros make no difference. Only the first
        // copy of a message gets a row.
        std::set<std::tuple<int64_t, int32_t, int32_t>> seenCopies;
        const EdType* t215 = edRegistry().find("ED215");
        EdDayList* l215 = u.PQ("ED215");
        // Remembers the file last looked up, so that neighbouring copies from one file search the
        // ED215 list once.
        int32_t lastFile = -1;
        const void* last215 = nullptr;
        for (std::size_t p = 1; p <= u.PQEDCOPY->records(); ++p) {
            const tqEDCopy& c = (*u.PQEDCOPY)[p];
            if (c.ABSTRACTDATE != 0 && c.ABSTRACTDATE != u.LDATE)
                continue;
            if (u.PQED->find(c.EDAUTHOR.view(), c.EDDATE, c.EDNO))
                continue;
            if (!seenCopies.insert({std::atoll(c.EDAUTHOR.str().c_str()), c.EDDATE, c.EDNO}).second)
                continue;
            if (c.GFILEPOS.ID != lastFile) {
                lastFile = c.GFILEPOS.ID;
                last215 = nullptr;
                if (t215 && l215)
                    for (std::size_t i = 1; i <= l215->records(); ++i)
                        if (edFileId(*t215, l215->at(i)) == c.GFILEPOS.ID) {
                            last215 = l215->at(i);
                            break;
                        }
            }
            // Without an ED215 from the same file the code is 0 and its text is empty; the copy is
            // still shown, under key "0".
            const int32_t code = last215 ? wp::whole(field(*t215, last215, "STATUSCODE")) : 0;
            const std::string codeText = last215 ? field(*t215, last215, "SZSTATUSCODE") : "";
            tqURow doc;
            // Copies are shown as incoming, so the payee is the client and the payer the other
            // side. The columns are filled by hand because a copy has no record in PQED1__.
            doc.DC = 2;
            doc.STR = c.ACCDOCNO.view();
            doc.EDNO = c.EDNO;
            doc.EDDATE = c.EDDATE;
            doc.EDAUTHOR = c.EDAUTHOR.view();
            doc.RSUM = c.SUM;
            doc.LDATE = c.ACCDOCDATE;
            doc.SZACCCLIENT = c.PAYEEPERSONALACC.view();
            doc.SZNAMECLIENT = c.PAYEENAME.view();
            doc.SZNAMECA = c.PAYERNAME.view();
            doc.SZACCCA = c.PAYERPERSONALACC.view();
            doc.SZBICCA = c.PAYERBANKBIC.view();
            doc.SZCORRCA = c.PAYERBANKCORRESPACC.view();
            doc.SZDEST = c.PURPOSE.view();
            const std::string_view ty = c.ED_TYPE.view();
            // The letters are cut off before the number is read: "ED101" gives 101, and a plain
            // "101" gives the same.
            doc.EDTYPE = wp::whole(ty.size() > 2 && ty[0] == 'E' ? ty.substr(2) : ty);
            doc.NDOC = c.ACCDOCNO.view().substr(0, 4);
            doc.OCH = std::to_string(c.PRIORITY).substr(0, 2);
            // This position is in PQEDCOPY.
            doc.EDPTR = static_cast<int32_t>(p);
            // In this group the status code takes the place of the session, so copies are gathered
            // by status. Number 99 puts the group behind groups 1 to 14.
            tb.add(
                99, [] { return std::string("В МЦИ"); }, std::to_string(code),
                [&] { return codeText; }, code, std::move(doc), codeText);
        }
    }

    tb.order();

    // Totals, from the last row to the first.
    u.SUM[4] = u.SUM[0];
    for (edsum& s : RQSUM)
        s = edsum{};
    std::map<int32_t, int32_t> endTimes;
    // When several statements have the same session number, the first one gives the end time.
    if (auto* l211 = u.PQof<gED211>("ED211"))
        for (const gED211& s : *l211)
            endTimes.emplace(s.INQUIRYSESSION, s.ENDTIME);
    int64_t groupSum = 0, sessionSum = 0;
    int32_t groupCount = 0, sessionCount = 0;
    // Depends on the sorted order: read backwards, the documents come before the session and group
    // rows above them, so both sums are ready when a header is reached. Sessions with 100 and 50,
    // and with 30, give 30, then 150, then 180 for the group.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        tqURow& r = *it;
        if (r.ULEVEL == 3) {
            groupSum += r.RSUM.v;
            sessionSum += r.RSUM.v;
            ++groupCount;
            ++sessionCount;
        } else if (r.ULEVEL == 2) {
            r.RSUM.v = sessionSum;
            r.SZNAMECLIENT = "Кол-во: " + std::to_string(sessionCount);
            if (auto e = endTimes.find(r.LSESSIONID); e != endTimes.end())
                r.SZNAMECA = wp::hms(e->second);
            // Only the session's counters start again here; the group's run on until the group
            // row.
            sessionSum = 0;
            sessionCount = 0;
        } else if (r.ULEVEL == 1) {
            r.RSUM.v = groupSum;
            r.SZNAMECLIENT = "Кол-во: " + std::to_string(groupCount);
            // The bounds protect the array. Group 99 lies outside them and enters only SUM[4].
            if (r.STAT >= 0 && r.STAT < 31)
                RQSUM[r.STAT].v = groupSum;
            // The tree's totals for groups 1 and 2 take over the places of the statement totals,
            // which were saved in STMTCREDIT and STMTDEBIT for that reason.
            if (r.STAT == 1) {
                u.SUM[1].v = groupSum;
                u.SUM[4].v += groupSum;
            } else if (r.STAT == 2) {
                u.SUM[2].v = groupSum;
                u.SUM[4].v -= groupSum;
            } else if (r.STAT == 12) {
                u.SUM[4].v -= groupSum;
            } else if (r.STAT == 99) {
                u.SUM[4].v += groupSum;
            }
            groupSum = 0;
            groupCount = 0;
        }
    }
}

// Built once on first use and shared by reference. runLinks goes through it from front to back, so
// a type's place here decides when its answers are linked.
const std::vector<std::string>& edLinkOrder() {
    static const std::vector<std::string> order = {
        "ED202",    "ED203", "ED204",    "ED210", "ED218", "ED220", "ED240", "ED242", "ED243",
        "ED243_V2", "ED244", "ED244_V2", "ED273", "ED274", "ED276", "ED373", "ED501", "ED503",
        "ED540",    "ED542", "ED573",    "ED599", "ED801", "ED804", "ED806", "ED799", "ED999"};
    return order;
}

// Links the answers type by type through the registry, after sorting the ED208 list by key.
void cED_Tree::runLinks() {
    cUFEBC& u = *PCUFEBC;
    // The status notices in key order: where several name one message, the last counts.
    if (EdDayList* l208 = u.PQ("ED208"))
        l208->sortByKey();
    for (const std::string& t : edLinkOrder()) {
        const int r = edRegistry().link(u, t);
        // ED999 has its own linking method to fall back on when the registry has none available.
        // For the other types the result is not acted upon.
        if (r == UFEBS_NOT_AVAILABLE && t == "ED999")
            mLinkAnswersED999(u);
    }
}

namespace {

// Both directions walk this one list of the columns the two layouts share, `copy(ours,
// theirs)` taking each pair; `U` and `T` carry the constness of the side read.
template <class U, class T, class Copy> void walkTreeRowColumns(U& r, T& t, Copy copy) {
    // A column added to both layouts needs one line in this list and is then carried both ways.
    // ID_FILE1 and ID_FILE2 are not in it, so a converted row keeps the defaults there.
    copy(r.STR, t.STR);
    copy(r.LEVEL, t.LEVEL);
    copy(r.ULEVEL, t.ULEVEL);
    // The named style columns count from one and the array from zero, so each index is one lower
    // than the name.
    copy(r.LSTYLE1, t.LSTYLE[0]);
    copy(r.LSTYLE2, t.LSTYLE[1]);
    copy(r.LSTYLE3, t.LSTYLE[2]);
    copy(r.LSTYLE4, t.LSTYLE[3]);
    copy(r.LSTYLE5, t.LSTYLE[4]);
    copy(r.LSTYLE6, t.LSTYLE[5]);
    copy(r.LSTYLE7, t.LSTYLE[6]);
    copy(r.LSTYLE8, t.LSTYLE[7]);
    copy(r.SZSYSTEMCODE, t.SZSYSTEMCODE);
    copy(r.LDATE, t.LDATE);
    copy(r.RSUM, t.RSUM);
    copy(r.SZACCCLIENT, t.SZACCCLIENT);
    copy(r.SZNAMECLIENT, t.SZNAMECLIENT);
    copy(r.SZNAMECA, t.SZNAMECA);
    copy(r.SZDEST, t.SZDEST);
    copy(r.SZTRIP, t.SZTRIP);
    copy(r.EDNO, t.EDNO);
    copy(r.EDDATE, t.EDDATE);
    copy(r.EDAUTHOR, t.EDAUTHOR);
    copy(r.DC, t.DC);
    copy(r.LSESSIONID, t.LSESSIONID);
    copy(r.EDTYPE, t.EDTYPE);
    copy(r.EDPTR, t.EDPTR);
    copy(r.STAT, t.STAT);
    copy(r.SZBICCA, t.SZBICCA);
    copy(r.SZCORRCA, t.SZCORRCA);
    copy(r.SZACCCA, t.SZACCCA);
    // The reference to the packet is three flat columns on one side and one nested reference on
    // the other.
    copy(r.PEPD_EDNO, t.GPEPD_REF.EDNO);
    copy(r.PEPD_EDDATE, t.GPEPD_REF.EDDATE);
    copy(r.PEPD_EDAUTHOR, t.GPEPD_REF.EDAUTHOR);
    copy(r.ERRORDIAGNOSTIC, t.ERRORDIAGNOSTIC);
    copy(r.SYSTEMCODE, t.SYSTEMCODE);
    copy(r.NDOC, t.NDOC);
    copy(r.OCH, t.OCH);
}

// One column from `from` to `to`: texts by their characters (the widths differ, the shorter
// cuts), numbers and sums as they are.
template <class To, class From> void copyTreeColumn(To& to, const From& from) {
    // Decided at compile time for each column: a type with view() is copied as text, the others by
    // plain assignment.
    if constexpr (requires { from.view(); })
        to = from.view();
    else
        to = from;
}

} // namespace

// With `credit` the client is the payee and the other side the payer, and without it the reverse.
// BIC and correspondent account are filled for the other side only.
void partyTextsInto(const tqED1__& e, bool credit, tqURow& row) {
    row.SZACCCLIENT = (credit ? e.PAYEEPERSONALACC : e.PAYERPERSONALACC).view();
    row.SZNAMECLIENT = (credit ? e.PAYEENAME : e.PAYERNAME).view();
    row.SZNAMECA = (credit ? e.PAYERNAME : e.PAYEENAME).view();
    row.SZACCCA = (credit ? e.PAYERPERSONALACC : e.PAYEEPERSONALACC).view();
    row.SZBICCA = (credit ? e.PAYERBANKBIC : e.PAYEEBANKBIC).view();
    row.SZCORRCA = (credit ? e.PAYERBANKCORRESPACC : e.PAYEEBANKCORRESPACC).view();
}

tqURow uRowOf(const tqTreeRow& t) {
    tqURow r;
    // The walk passes each pair in the same order, and the lambda alone decides which side is
    // written.
    walkTreeRowColumns(r, t, [](auto& ours, const auto& theirs) { copyTreeColumn(ours, theirs); });
    return r;
}

// The reverse of uRowOf. A text longer than the target column is cut, so a row converted there and
// back may come out shorter.
tqTreeRow treeRowOf(const tqURow& r) {
    tqTreeRow t;
    walkTreeRowColumns(r, t, [](const auto& ours, auto& theirs) { copyTreeColumn(theirs, ours); });
    return t;
}

} // namespace tq
