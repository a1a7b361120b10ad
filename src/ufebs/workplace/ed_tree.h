// cED_Tree: the day tree of one UFEBS object and the lists the workplace shows beside it.
//
// mBuildTree turns the loaded day into the tree "По рейсам" (groups by outcome, sessions,
// documents), "Поступления/Списания", "PEPD", "по Банкам", "по Клиентам", the day's totals and
// session list, and marks the day's payments (direction, session, confirming ED206). It then
// reconciles the payments with the final statement, runs the answer links of every type in
// the order the day needs (ED202, ED203, ED204 first, then the other service types, then the
// ED5xx types) and rebuilds the SED list. The statement tree, the GIS GMP list and "На оплату"
// are rebuilt by their own operations after a load.
//
// The object lives in the UFEBS object it shows (PCED_TREE, made by edTree()); its lists stay
// until the next build. Everything runs under the object's owner lock.
#pragma once

#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "ufebs/core/ufebs_blocks.h"
#include "ufebs/core/ufebs_day.h"
#include "ufebs/incoming/account_tree.h"
#include "ufebs/workplace/sv_list.h"
#include "ufebs/workplace/workplace_rows.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

class cUFEBC;
struct tqTreeRow;

// A day index read once and kept (PQINDEXFILES): rereads when the file's size or time changed.
struct tqIndexFile {
    int32_t DATE = 0;
    std::string SZFN;
    int64_t LSIZE = 0;
    int32_t LDATE = 0;
    int32_t LTIME = 0;
    std::vector<tqEDDay> PQEDINDEX;
};

class cED_Tree {
public:
    int32_t FINIT = 0;
    cUFEBC* PCUFEBC = nullptr;

    // 0 when initialised before; otherwise takes the owner (when none yet) and returns 1.
    int mInit(cUFEBC& owner);
    // 1 with an owner; otherwise "ED_Tree pcUFEBC &= NULL" and 0.
    int mCheck();

    // The whole build (always 0).
    int mBuildTree();
    // The statement tree "Выписки" from the day's ED211 (0).
    int mBuildStatementTree();
    // "ГИС-ГМП": the bank's payments into budget accounts under a counting first row; the
    // number of payment rows.
    int mFillListGISGMP();
    // "На оплату": ED113, ED114 and the messages about them (0).
    int mFillList113_114();
    // "СЭД": probes, deposit requests, overnight notices with their answers (0).
    int mFillListSED();
    // The system code of a payment's packet ("" when the packet is not in the day).
    std::string mGetPacketEPDSystemCode(const gEDRef& packet) const;

    // The day's statement entries (PQTRANSINFO) by statement file, then the document each refers
    // to (author, date, number); the build sorts them so before the tree (0).
    int mSortTransInfoByFile();
    // The same entries by direction (DC: debits first), then amount (SUM), both ascending, then
    // as mSortTransInfoByFile; entries equal in every key keep their order. The build ends with
    // this order, which the statement windows and print opened from the day show (0).
    int mSortTransInfo();

    // The two checks against the statements, run by the build after the tree.
    int mCheckTotals();
    int mCheckFinalStatement();

    // ---- The lists --------------------------------------------------------------------------
    Queue<tqURow> PQU;      // "По рейсам"
    SvList PQSV; // "Поступления/Списания" (its full rows: PQSV.rows())
    Queue<tqURow> QGISGMP;  // "ГИС-ГМП"
    Queue<tqVIP> PQVIP;     // "Выписки"
    Queue<tqNOP> PQNOP;     // "по Банкам"
    Queue<tqACC> PQACC;     // "по Клиентам"
    Queue<tqPEPDRow> PQRNP; // "PEPD": the day's payment packets with their answers
    Queue<tqPEPDRow> LQRNP; // "РНП (отправленные)"
    Queue<tq113_114> PQ113_114;
    Queue<tqSED> PQSED;

    // ---- Results of the build ------------------------------------------------------------
    edsum RQSUM[31]; // the total of each group code up to 31 (index = code)
    // The statement turnovers (credit, debit) as the statements give them, kept before the
    // tree's group totals replace SUM 2 and 3: the totals check compares these.
    edsum STMTCREDIT, STMTDEBIT;

    // ---- The day's settings the load sets --------------------------------------------------
    int32_t FSKIPWRITINGINDEX = 0; // "Не создавать индекс"
    int32_t FNORUNHIDE_UNUSEDTAB = 0;

    // The index files read.
    std::vector<tqIndexFile> PQINDEXFILES;

private:
    // The day's references, worked out once per build over the payments in their key order:
    // for each payment (by position) the first payment of its reference, for each ED206 the
    // payment it confirms (both 1-based, 0 none). Emptied when the build ends.
    struct DayRefs {
        std::vector<uint32_t> firstPay;
        std::vector<uint32_t> payOf206;
    };
    DayRefs refs_;
    // refs_ of the day as it stands (again when the lists' sizes changed since).
    const DayRefs& dayRefs(bool again = false);

    void buildTreeRows(std::vector<tqURow>& rows);
    void buildSV();
    void buildPEPD();
    void buildNOP();
    void runLinks();
};

// The types whose answers the tree's build links, in the order it links them (the registry's
// names: the second format's clarifications are "ED243_V2" and "ED244_V2").
const std::vector<std::string>& edLinkOrder();

// The day tree of an object, made and initialised on first use.
cED_Tree& edTree(cUFEBC& u);

// The session text of a tree node: "Текущий сеанс" for the last session of the day, "НОП" and
// "БЭСП" for the ED206 sessions 8 and 9, else "Рейс " + number.
std::string sessionTitle(int32_t session, int32_t maxRace, bool ed206Names);

// A payment's parties on a row of the day's lists: the client's and the other party's account,
// name, bank and correspondent account, the payee being the client of a credit.
void partyTextsInto(const tqED1__& e, bool credit, tqURow& row);

// A tree row in the layout of the incoming helpers and back (the branches they build, the
// statement prints): the columns both layouts carry.
tqURow uRowOf(const tqTreeRow& t);
tqTreeRow treeRowOf(const tqURow& r);

} // namespace tq
