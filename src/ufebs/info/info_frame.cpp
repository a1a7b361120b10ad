/*
 * Shared steps for registering, numbering and sending information messages. infoRegister gives a
 * type its reader and, where the type is loaded, a view by reference; both find the type by name
 * in the registry at call time. infoCreate runs in a fixed order: guard, loaded day, EDNo from
 * infoFreeEDNo when the record has none, writing, hand-over, entry in the day's list. The text is
 * written from the record, so the number must be set first.
 */
#include "ufebs/info/info_frame.h"

#include "common/tcio.h"
#include "platform/clock.h"
#include "platform/picture.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_view.h"
#include "ufebs/info/ed2xx.h"
#include "ufebs/workplace/edno_registry.h"

#include <cstdio>
#include <cstring>

namespace tq {

// The pointer only selects the overload and is never read, so INFO_REPLY_ROW can pass a typed
// null. The static table is built on the first call and shared afterwards.
const EdTable& tReplyTable(const gReply*) {
    using G = gReply;
    static const EdTable t = edTable<G>(
        "GREPLY", {ED_ROW(G, TYPE, "TYPE", Whole), ED_ROW(G, ANNOTATION, "ANNOTATION", Text),
                   ED_BLOCK(G, GEDREF, "GEDREF", tEDRef("GEDREF"))});
    return t;
}

const EdTable& tReplyTable(const gReplyCounts*) {
    using G = gReplyCounts;
    static const EdTable t = edTable<G>(
        "GREPLY", {ED_ROW(G, TYPE, "TYPE", Whole), ED_ROW(G, QUANTITYED, "QUANTITYED", Whole),
                   ED_ROW(G, SUM, "SUM", Amount), ED_ROW(G, ANNOTATION, "ANNOTATION", Text),
                   ED_BLOCK(G, GEDREF, "GEDREF", tEDRef("GEDREF"))});
    return t;
}

const EdTable& tReplyTable(const gReply999*) {
    using G = gReply999;
    static const EdTable t = edTable<G>(
        "GREPLY", {ED_ROW(G, EDTYPE, "EDTYPE", Whole), ED_ROW(G, CTRLCODE, "CTRLCODE", Text),
                   ED_ROW(G, CTRLTIME, "CTRLTIME", Time), ED_ROW(G, ANNOTATION, "ANNOTATION", Text),
                   ED_BLOCK(G, GEDREF, "GEDREF", tEDRef("GEDREF"))});
    return t;
}

void infoRegister(EdType t) {
    const std::string name = t.name;
    // The lambda holds the name, not a pointer to t: t is a local, moved from at the end of this
    // function.
    t.read = [name](cUFEBC& u, void* rec, tqXML& q, std::size_t& pos, int32_t fileId) {
        const EdType* me = edRegistry().find(name);
        return me ? edReadFrame(u, *me, rec, q, pos, fileId) : UFEBS_NOT_AVAILABLE;
    };
    if (!t.viewByRef && t.load)
        t.viewByRef = [name](cUFEBC& u, std::string_view author, int32_t date, int32_t no) {
            const EdType* me = edRegistry().find(name);
            if (!me || !edGuard(*me, &u))
                return 0;
            return edViewByRef(u, *me, author, date, no, false);
        };
    edRegistry().add(std::move(t));
}

int32_t infoFreeEDNo(cUFEBC& u) {
    u.mInit();
    // With the day's number ranges set by the workplace's load, the workplace hands the number
    // out and keeps it reserved until the message is registered.
    if (u.LMAXEDNO_TU > 0)
        return EdNoRegistry::mGetFreeEDNo_TU(u);
    if (!u.PQED)
        return 0;
    const std::string_view author = u.SZCODE.view();
    // Of records() + 1 numbers one at least is free.
    const std::size_t tries = u.PQED->records() + 1;
    int32_t no = 999999999;
    // Counts down from the top. If the author's numbers 999999999 and 999999998 are taken on this
    // day, the third try returns 999999997.
    for (std::size_t i = 0; i < tries && no > 0; ++i, --no)
        if (!u.PQED->find(author, u.LDATE, no, 0))
            return no;
    return 0;
}

int infoCreate(cUFEBC& u, const EdType& t, void* rec, std::string_view method, bool preview) {
    if (!edGuard(t, &u))
        return 0;
    if (u.LDATE == 0) {
        message(method, "День не загружен", Icon::Warning);
        return 0;
    }
    if (edNo(t, rec) == 0 && t.offEDNo >= 0) {
        const int32_t no = infoFreeEDNo(u);
        // No message leaves with EDNo 0.
        if (no == 0) {
            message(method, "Нет свободного номера EDNo: сообщение не создано", Icon::Error);
            return 0;
        }
        // The record is untyped here, so the number goes in through the type's offset; edNo reads
        // it back below.
        std::memcpy(static_cast<char*>(rec) + t.offEDNo, &no, sizeof no);
    }
    std::string buf;
    if (edWriteZK(u, t, rec, buf, 0) != 1 || buf.empty())
        return 0;
    EdHandOverFn handOver = edHandOver();
    if (!handOver)
        return 0;
    u.FENCENV_SKIPPREVIEW = preview ? 0 : 1;
    const int32_t no = edNo(t, rec), date = edDate(t, rec);
    const std::string author(edAuthor(t, rec));
    // A separate copy goes to the hand-over, so the day's list is given the number held in the
    // record whatever happens to this variable.
    int32_t noIo = no;
    const int r = handOver(u, buf, noIo, date, author, t.table ? t.table->name : t.name);
    if (r != 0)
        DayServices::mAddED2List(u, author, date, no);
    return r;
}

std::string infoWeekday(int32_t date) {
    return tcIO().mDate2Words(date, 0);
}

int infoReceivedMode(cUFEBC& u, const EdType& t, void* rec, int mode) {
    if (mode != 2)
        return mode;
    // A name already set is kept; a type without a file position or a name policy still opens in
    // mode 0.
    gFilePos* fp = edFilePos(t, rec);
    if (fp && fp->SZFN.empty() && t.defaultFileName)
        fp->SZFN = t.defaultFileName(u, t, rec);
    return 0;
}

} // namespace tq
