/*
 * Turns one session of the day tree into a two-level list, with a row per pair of files and the
 * documents of that pair below it. build only reads the tree and fills the output; mNOP2ABS runs
 * it under the owner's lock, then shows a message or the window with the lock released. toABS is
 * the separate step that sends a single file on for the loaded day.
 */
#include "ufebs/workplace/nop_files.h"

#include "platform/ui_port.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/workplace/ed_tree.h"
#include "ufebs/workplace/workplace_tools.h"
#include "ufebs/workplace/workplace_windows.h"

#include <cstdlib>
#include <mutex>

namespace tq {

namespace {

constexpr int32_t kNopSession = 8;

// Returns a pointer into the day's file queue, so it is good only while that queue is unchanged.
// An unknown file gives null, and the group row then keeps blank names.
const tqDayFile* fileById(cUFEBC& u, int32_t id) {
    if (!u.PQFILES || id == 0)
        return nullptr;
    for (const tqDayFile& f : *u.PQFILES)
        if (f.ID == id)
            return &f;
    return nullptr;
}

} // namespace

NopFiles::Result NopFiles::build(cUFEBC& u, const Queue<tqURow>& tree, std::size_t pos,
                                 Queue<tqNopFileRow>& out) {
    out.free();
    const tqURow* at = tree.get(pos);
    if (!at || at->LSESSIONID != kNopSession)
        return NotNop;
    std::size_t session = pos;
    // The sign of LEVEL is ignored here and below. The walk may stop at pos itself when that is
    // already a level 2 row, and it ends at 0 when there is none.
    while (session >= 1 && std::abs(tree[session].LEVEL) != 2)
        --session;
    if (session == 0)
        return NoSession;
    if (tree[session].LSESSIONID != kNopSession)
        return SessionNotNop;
    // The session's documents are the unbroken run of level 3 rows; the first row of another level
    // ends it.
    for (std::size_t i = session + 1; i <= tree.records() && std::abs(tree[i].LEVEL) == 3; ++i) {
        const tqURow& d = tree[i];
        std::size_t g = out.findIf([&](const tqNopFileRow& r) {
            return r.LLEVEL == 1 && r.ID_FILE1 == d.ID_FILE1 && r.ID_FILE2 == d.ID_FILE2;
        });
        if (g == 0) {
            tqNopFileRow grp;
            grp.LLEVEL = 1;
            grp.ID_FILE1 = d.ID_FILE1;
            grp.ID_FILE2 = d.ID_FILE2;
            if (const tqDayFile* f = fileById(u, d.ID_FILE1)) {
                grp.SZSTR = f->SZFN.view();
                grp.SZFILE1 = f->SZFILE.view();
            }
            if (const tqDayFile* f = fileById(u, d.ID_FILE2)) {
                grp.SZDESC = f->SZFN.view();
                grp.SZFILE2 = f->SZFILE.view();
            }
            g = out.add(grp);
        }
        // The group is reached by its 1-based index, and its sum grows with each document: 100 and
        // then 250 give 350.
        out[g].RSUM.v += d.RSUM.v;
        tqNopFileRow doc;
        doc.SZSTR = d.SZNAMECLIENT.view();
        doc.LLEVEL = 2;
        doc.ID_FILE1 = d.ID_FILE1;
        doc.ID_FILE2 = d.ID_FILE2;
        doc.RSUM = d.RSUM;
        doc.SZDESC = d.SZDEST.view();
        // The tree position is stored before sorting, so the row can still be traced to its
        // document afterwards. Group rows keep 0.
        doc.RECPTR = static_cast<int32_t>(i);
        out.add(doc);
    }
    // Documents were appended in tree order, possibly far from their group. Comparing the level
    // last puts the group row (3, 9, level 1) ahead of its documents (3, 9, level 2).
    out.sortBy([](const tqNopFileRow& a, const tqNopFileRow& b) {
        if (a.ID_FILE1 != b.ID_FILE1)
            return a.ID_FILE1 < b.ID_FILE1;
        if (a.ID_FILE2 != b.ID_FILE2)
            return a.ID_FILE2 < b.ID_FILE2;
        return a.LLEVEL < b.LLEVEL;
    });
    return Built;
}

int NopFiles::mNOP2ABS(cUFEBC& u, std::size_t pos) {
    Queue<tqNopFileRow> rows;
    Result r;
    {
        std::lock_guard<std::recursive_mutex> g(u.ownerLock());
        r = build(u, edTree(u).PQU, pos, rows);
    }
    switch (r) {
    case NotNop:
        message("", "Только для НОПиков", Icon::Warning);
        return 0;
    case SessionNotNop:
        message("", "Уровень2: Только для НОПиков", Icon::Warning);
        return 0;
    case NoSession:
        return 0;
    case Built:
        break;
    }
    if (WorkplaceWindows* w = WorkplaceWindows::bound()) {
        // If pos is the session row, no document matches and current is 0.
        const std::size_t current = rows.findIf(
            [pos](const tqNopFileRow& x) { return x.RECPTR == static_cast<int32_t>(pos); });
        w->nopFilesWindow(u, rows, current);
    }
    return 0;
}

int NopFiles::toABS(cUFEBC& u, std::string_view file) {
    return WorkplaceTools::mMakeXML2ABSCmd(u, file, 0, u.LDATE);
}

} // namespace tq
