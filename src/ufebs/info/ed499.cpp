/*
 * Gives the ED499 probe message its field table, writer, creation and window, and enters them in
 * the type registry. The table drives the XML output, while creation fills a fresh record from the
 * loaded day and hands it over. Creation and the window both look the type up in the registry and
 * dereference the result at once, so registerUfebsInfoProbe() has to run before either of them.
 */
#include "ufebs/info/ed499.h"

#include "platform/ui_port.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_rows.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/core/ufebs_workplace.h"
#include "ufebs/info/info_type.h"
#include "ufebs/info/info_view.h"

#include <cstddef>

namespace tq {

// Built once, on the first call; later calls return the same object, so the reference stays valid
// until the program ends.
const EdTable& tED499() {
    static const EdTable t = [] {
        EdTable x =
            edTable<gED499>("ED499", {
                                         edRow("xmlns", "XMLNS", EdKind::Xmlns,
                                               offsetof(gED499, XMLNS), sizeof(gED499::XMLNS)),
                                         ED_ROW(gED499, EDNO, "EDNo", Whole).F(),
                                         ED_ROW(gED499, EDDATE, "EDDate", Date).F(),
                                         ED_ROW(gED499, EDAUTHOR, "EDAuthor", Text).F(),
                                         // The probe names its receiver even when it is empty.
                                         ED_ROW(gED499, EDRECEIVER, "EDReceiver", Text).F(),
                                         ED_ROW(gED499, GSIGVALUE, "SigValue", SigValue),
                                     });
        // The ID sits in a nested struct, so its distance from the record's start is the sum of
        // two offsets: a GFILEPOS at 400 with ID at 8 inside it would give 408.
        x.fileIdOffset = static_cast<long>(offsetof(gED499, GFILEPOS) + offsetof(gFilePos, ID));
        return x;
    }();
    return t;
}

// Changes the caller's record as well as the buffer: whatever namespace r held is overwritten
// before the table is written out.
int mED499_2_XML(cUFEBC& u, std::string& buf, int level, gED499& r) {
    r.XMLNS = "urn:cbr-ru:ed:v2.0";
    edWriteMessage(u, tED499(), &r, buf, level);
    return 1;
}

// Returns 0 when no day is loaded, since EDDATE is taken from LDATE; otherwise passes on the
// result of the hand-over.
int mCreateED499(cUFEBC& u) {
    if (u.LDATE == 0) {
        message("ED499 не создан", "День не загружен", Icon::None, BtnOk, BtnOk);
        return 0;
    }
    gED499 r;
    r.XMLNS = "urn:cbr-ru:ed:v2.0";
    r.EDNO = infoFreeEDNo(u);
    r.EDDATE = u.LDATE;
    // At most ten characters are kept; a shorter or empty code passes unchanged, as substr from 0
    // cannot go out of range.
    r.EDAUTHOR = u.SZCODE.view().substr(0, 10);
    r.EDRECEIVER = u.SZUISSED.view().substr(0, 10);
    return infoHandOver(u, *edRegistry().find("ED499"), &r, "Создание ED499");
}

namespace {

int viewED499(cUFEBC& u, void* rec, int mode) {
    auto& r = *static_cast<gED499*>(rec);
    const EdType& t = *edRegistry().find("ED499");
    InfoViewModel m = infoViewModel(u, t, rec, mode, r.GFILEPOS, &r.GSIGVALUE, true);
    m.fields = {{"XMLNS:", r.XMLNS.str()},
                {"EDNo:", std::to_string(r.EDNO)},
                {"EDDate:", infoDateDMY(r.EDDATE)},
                {"EDAuthor:", r.EDAUTHOR.str() + " " + DayServices::nameByUIS(u, r.EDAUTHOR.view())},
                {"EDReceiver:", r.EDRECEIVER.str() + " " + DayServices::nameByUIS(u, r.EDRECEIVER.view())}};
    const auto& g = r.GREPLY;
    m.answerCaption = "Ответ 201";
    // A zero EDTYPE shows as blank, whereas a zero EDNo below shows as "0".
    m.answer = {{"EDType:", g.EDTYPE ? std::to_string(g.EDTYPE) : ""},
                {"Annotation:", g.ANNOTATION.str()},
                {"CtrCode:", g.CTRLCODE.str()},
                {"CtrlTime:", edTimeText(g.CTRLTIME)},
                {"EDNo:", std::to_string(g.GEDREF.EDNO)},
                {"EDDate:", infoDateDMY(g.GEDREF.EDDATE)},
                {"EDAuthor:", g.GEDREF.EDAUTHOR.str()}};
    // Both actions hold references to u and to the record, not copies, so the two must outlive
    // every use of the model.
    m.actions.push_back({"Просмотр ED", "Просмотр ответного ED",
                         [&u, &r] { infoViewRef(u, r.GREPLY.GEDREF); }, true});
    // "...": the probe's history of the day, as the other messages' windows show it.
    m.actions.push_back({"...", "Прохождение ED", [&u, &r] {
                             // Without a bound workplace the button does nothing.
                             if (UfebsWorkplace* w = UfebsWorkplace::bound())
                                 w->history(u, "ED499", r.EDAUTHOR.view(), r.EDDATE, r.EDNO);
                         }});
    return infoShow(u, t, rec, r.GFILEPOS, m);
}

} // namespace

void registerUfebsInfoProbe() {
    EdType t = infoType<gED499>({"ED499", 499, &tED499(), false, true, {}});
    t.policy.guard = "ED499 pcUFEBC &= NULL";
    t.write = [](cUFEBC& u, const void* rec, std::string& out, int level) {
        // rec is const and the writer sets XMLNS, so it works on a copy and the stored record
        // keeps its own namespace.
        gED499 r = *static_cast<const gED499*>(rec);
        mED499_2_XML(u, out, level, r);
        return 0;
    };
    t.view = &viewED499;
    t.create = [](cUFEBC& u, const EdAny*) { return mCreateED499(u); };
    // Comes last because t is moved from here; anything set on it afterwards would not reach the
    // registry.
    edRegistry().add(std::move(t));
}

} // namespace tq
