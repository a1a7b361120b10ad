// What the information-message types share on top of the message frame (core/ed_frame.h):
// table rows of the identity, the type registration by policy, the creation frame (number,
// protection code, writer, hand-over, registration) and the ED201 answer linking.
#pragma once

#include "platform/picture.h"
#include "ufebs/core/ed_frame.h"
#include "ufebs/core/ed_link.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ed_rows.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/answers.h"
#include "ufebs/incoming/day_services.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace tq {

inline EdRow infoNsRow(std::size_t off, std::size_t cap) {
    return edRow("xmlns", "XMLNS", EdKind::Xmlns, off, cap);
}
template <class T> void infoFileIdAt(EdTable& x) {
    x.fileIdOffset = static_cast<long>(offsetof(T, GFILEPOS) + offsetof(gFilePos, ID));
}
// The display names of EDAuthor and EDReceiver, looked up as they are read.
template <class T> void infoAuthorName(cUFEBC& u, void* rec) {
    auto& r = *static_cast<T*>(rec);
    std::string s;
    DayServices::mGetNameByUIS(u, r.EDAUTHOR.view(), s);
    r.SZEDAUTHOR = s;
}
template <class T> void infoReceiverName(cUFEBC& u, void* rec) {
    auto& r = *static_cast<T*>(rec);
    std::string s;
    DayServices::mGetNameByUIS(u, r.EDRECEIVER.view(), s);
    r.SZEDRECEIVER = s;
}

// The answer group as a row of a table: shown and reachable by path ("GREPLY/TYPE"), never
// read or written. The table is the group's layout: the family's reply, the reply with counts
// (ED203) or the probe's reply with its control code and time (ED799).
const EdTable& tReplyTable(const gReply*);
const EdTable& tReplyTable(const gReplyCounts*);
const EdTable& tReplyTable(const gReply999*);
#define INFO_REPLY_ROW(T)                                                                          \
    ED_BLOCK(T, GREPLY, "GREPLY", tReplyTable(static_cast<const decltype(T::GREPLY)*>(nullptr)))   \
        .noRead()                                                                                  \
        .noWrite()

// A table of a record type: the rows given, the file identifier's place.
template <class T> EdTable infoTable(const char* name, std::initializer_list<EdField> rows) {
    EdTable x = edTable<T>(name, rows);
    infoFileIdAt<T>(x);
    return x;
}

// The type's slots by the frame: reader by its style, the frame's loader where the type is
// loaded into the day, release (the lists are value members: a cleared record), view by
// reference, default file name by the policy.
template <class T>
EdType infoType(std::string name, int number, const EdTable& table, EdPolicy policy, bool loads) {
    EdType t = edTypeOf<T>(std::move(name), number, table);
    t.policy = std::move(policy);
    if (loads)
        t.load = &edLoadFrame;
    t.release = [](void* rec) {
        *static_cast<T*>(rec) = T{};
        return 0;
    };
    t.defaultFileName = &edFrameFileName;
    return t;
}

// Registers the type, its reader going through the registered type (its style and table),
// and its view by reference on its day list. Keeps the day load's carriage and single rule of
// a type the day load named before.
void infoRegister(EdType t);

// The next free EDNo of the bank on the loaded day: the workplace's number from the day's range
// when the workplace set the ranges, else the highest number not yet in the day registry for the
// bank's UIS and the loaded day; 0 when none is free.
int32_t infoFreeEDNo(cUFEBC& u);

// The creation frame after the type's own fields: numbering, protection code, writer at level
// 0, hand-over and registration. `rec` has its fields; EDNo 0 asks for the next free number.
// `preview` false hands over without the preview window. Results: the hand-over's (non-zero
// handed over), 0 when nothing was sent (each refusal said to the operator).
int infoCreate(cUFEBC& u, const EdType& t, void* rec, std::string_view method, bool preview);

// The frame's answer linking: for every message of the type's day list, the first ED201
// whose EDRefID names it fills the answer group; none clears it. 0.
template <class T> int infoLinkED201(cUFEBC& u, std::string_view type) {
    auto* rows = u.PQof<T>(type);
    auto* answers = u.PQof<gED201>("ED201");
    if (!rows)
        return 0;
    for (T& r : *rows) {
        r.GREPLY = {};
        if (!answers)
            continue;
        for (const gED201& a : *answers) {
            if (a.GEDREFID.EDNO != r.EDNO || a.GEDREFID.EDDATE != r.EDDATE ||
                a.GEDREFID.EDAUTHOR.view() != r.EDAUTHOR.view())
                continue;
            r.GREPLY.EDTYPE = 201;
            r.GREPLY.CTRLCODE = a.CTRLCODE.view();
            r.GREPLY.CTRLTIME = a.LCTRLTIME;
            r.GREPLY.ANNOTATION = a.ANNOTATION.view();
            r.GREPLY.GEDREF.EDNO = a.EDNO;
            r.GREPLY.GEDREF.EDDATE = a.EDDATE;
            r.GREPLY.GEDREF.EDAUTHOR = a.EDAUTHOR.view();
            break;
        }
    }
    return 0;
}

// The answer group "Ответ 201" of a view (hidden in mode 2) with its "Просмотр ED" button.
template <class R> void infoReplyGroup(cUFEBC& u, EdFrameModel& m, const R& reply) {
    EdFrameGroup& g = m.group("Ответ 201", true);
    g.row("EDType:", reply.EDTYPE ? std::to_string(reply.EDTYPE) : std::string())
        .row("Annotation:", reply.ANNOTATION.str())
        .row("CtrCode:", reply.CTRLCODE.str())
        .row("CtrlTime:", edTimeText(reply.CTRLTIME))
        .row("EDNo:", std::to_string(reply.GEDREF.EDNO))
        .row("EDDate:", edDateText(reply.GEDREF.EDDATE))
        .row("EDAuthor:", reply.GEDREF.EDAUTHOR.str())
        .button("Просмотр ED", edRefAction(u, reply.GEDREF));
}

// The mode a view of a message that is only received opens in: mode 2 shows it as mode 0, with
// the default file name worked out (when none is set) as processing does; other modes as given.
int infoReceivedMode(cUFEBC& u, const EdType& t, void* rec, int mode);

// The weekday name of a date (tcIO.mDate2Words, format 0).
std::string infoWeekday(int32_t date);
// The identity rows of a view: "XMLNS:", "EDNo:", "EDDate:", "EDAuthor:" with the name,
// "EDReceiver:" with the name (when `receiver`).
template <class R> void infoIdentityRows(EdFrameGroup& g, const R& r) {
    g.row("XMLNS:", r.XMLNS.str())
        .row("EDNo:", std::to_string(r.EDNO))
        .row("EDDate:", dateText(r.EDDATE))
        .row("EDAuthor:", r.EDAUTHOR.str() + "  " + r.SZEDAUTHOR.str());
    if constexpr (requires { r.EDRECEIVER; })
        g.row("EDReceiver:", r.EDRECEIVER.str() + "  " + r.SZEDRECEIVER.str());
}

} // namespace tq
