/*
 * Ties the ED799 probe request to the message engine: one field table drives the writing, and
 * registration gathers writer, view, creation and answer linking into a single type entry as
 * callbacks. Creation looks that entry up by name and returns 0 when it is not found. The day's
 * rows are made apart from this, by appending to a list the caller owns.
 */
#include "ufebs/info/ed7xx.h"

#include "ufebs/core/ed_engine.h"
#include "ufebs/info/info_frame.h"

namespace tq {

const EdTable& tED799() {
    using T = gED799;
    static const EdTable t = infoTable<T>(
        "ED799", {infoNsRow(offsetof(T, XMLNS), sizeof(T::XMLNS)),
                  ED_ROW(T, EDNO, "EDNo", Whole).F(), ED_ROW(T, EDDATE, "EDDate", Date).F(),
                  ED_ROW(T, EDAUTHOR, "EDAuthor", Text).F().then(&infoAuthorName<T>),
                  ED_ROW(T, CREATIONDATETIME, "CreationDateTime", Text),
                  ED_ROW(T, GSIGVALUE, "SigValue", SigValue), INFO_REPLY_ROW(T)});
    return t;
}

int mED799_2_XML(cUFEBC& u, std::string& buf, int level, gED799& r) {
    r.XMLNS = "urn:cbr-ru:ed:v2.0";
    edWriteMessage(u, tED799(), &r, buf, level);
    return 1;
}

int mCreateED799(cUFEBC& u) {
    const EdType* t = edRegistry().find("ED799");
    if (!t)
        return 0;
    gED799 r;
    r.EDDATE = u.LDATE;
    r.EDAUTHOR = u.SZCODE.view();
    r.XMLNS = "urn:cbr-ru:ed:v2.0";
    return infoCreate(u, *t, &r, "Создание ED799", true);
}

int mLinkAnswersED799(cUFEBC& u) {
    return infoLinkED201<gED799>(u, "ED799");
}

int mFillListED7xx(cUFEBC& u, std::vector<tq8Row>& list) {
    auto* l = u.PQof<gED799>("ED799");
    // No ED799 list still counts as done: nothing is appended and rows already in the caller's
    // list stay.
    if (!l)
        return 1;
    std::string desc;
    u.mGetEDTypeText("ED799", desc);
    for (const gED799& m : *l) {
        tq8Row row;
        row.EDNO = m.EDNO;
        row.EDDATE = m.EDDATE;
        row.EDAUTHOR = m.EDAUTHOR.view();
        row.SZTYPE = "ED799";
        row.SZTYPE_DESC = desc;
        row.LFILE = m.GFILEPOS.ID;
        list.push_back(row);
    }
    return 1;
}

namespace {

// r is the stored record itself, so infoReplyGroup gets its real GREPLY and not a copy.
int viewED799(cUFEBC& u, void* rec, int mode) {
    auto& r = *static_cast<gED799*>(rec);
    return edFrameView(u, *edRegistry().find("ED799"), rec, mode, [&u, &r](EdFrameModel& m) {
        EdFrameGroup& g = m.group();
        infoIdentityRows(g, r);
        g.row("CreationDateTime:", r.CREATIONDATETIME.str());
        infoReplyGroup(u, m, r.GREPLY);
    });
}

} // namespace

void registerUfebsInfoED7xx() {
    EdPolicy p;
    p.guard = "ED7xx pcUFEBC &= NULL";
    p.receiver = EdReceiverRule::None;
    p.link = EdLinkRule::Ed201;
    p.zk = true;
    EdType t = infoType<gED799>("ED799", 799, tED799(), p, true);
    t.write = [](cUFEBC& u, const void* rec, std::string& out, int level) {
        // The writer sets XMLNS on the record it is given, so the const record is copied first.
        gED799 r = *static_cast<const gED799*>(rec);
        return mED799_2_XML(u, out, level, r);
    };
    t.view = &viewED799;
    t.create = [](cUFEBC& u, const EdAny*) { return mCreateED799(u); };
    t.link = &mLinkAnswersED799;
    infoRegister(std::move(t));
}

} // namespace tq
