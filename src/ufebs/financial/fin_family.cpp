/*
 * Describes the messages ED530, ED573, ED574, ED512 and ED599 to the common registry, so that
 * generic code can read, write, show, create and link them without knowing their record types.
 * Each registration starts from the field table of its type, attaches the operations that the type
 * supports and, in most cases, a function that fills its row in the day list, and then passes the
 * result to finRegister. The viewers turn a record into a frame model through finView, while ED574
 * brings a window of its own. Registration has to run before any viewer, because they use the
 * registry entry without testing it.
 */
#include "ufebs/financial/fin_family.h"

#include "common/tqxml.h"
#include "ufebs/financial/ed5xx.h"
#include "ufebs/financial/fin_type.h"
#include "ufebs/financial/financial.h"
#include "ufebs/info/info_frame.h"
#include "ufebs/workplace/workplace_actions.h"

#include <cstdlib>

namespace tq {

// ---- ED599 ------------------------------------------------------------------------------------

const EdTable& tED599() {
    using T = gED599;
    // Only the rows common to the family are listed: ED599 adds no attribute of its own, and it
    // has no receiver row.
    static const EdTable t = finTable<T>("ED599", {
                                                      finNsRow<T>(),
                                                      finNoRow<T>(),
                                                      finDateRow<T>(),
                                                      finAuthorRow<T>(),
                                                      finSigRow<T>(),
                                                  });
    return t;
}

// The identity key is the whole content, so the element is closed straight after it. The result is
// 1 on every path.
int mED599_2_XML(cUFEBC&, std::string& out, const gED599& r) {
    FinXml(out).begin("ED599").key(r.EDNO, r.EDDATE, r.EDAUTHOR.view()).close().end("ED599");
    return 1;
}

// Leaves numbering and sending to finCreate, which gets the record as an untyped pointer; it must
// therefore be the record type that belongs to t. A missing or pending type gives 0 and nothing is
// created.
int mCreateED599(cUFEBC& u) {
    const EdType* t = edRegistry().find("ED599");
    if (!t || t->pending)
        return 0;
    gED599 r;
    return finCreate(u, *t, &r, "Создание ED599");
}

// Unlike ED573, this request is matched with ED201 only. The lock covers the whole pass over the
// queues and is recursive, so a caller on the same thread may hold it already.
int mLinkAnswersED599(cUFEBC& u) {
    std::lock_guard<std::recursive_mutex> g(u.ownerLock());
    return infoLinkED201<gED599>(u, "ED599");
}

namespace {

void replyGroup(cUFEBC& u, EdFrameModel& m, const gReply201& reply) {
    // Without an answer the reply is still default, and its zero type and number are shown as
    // empty text instead of "0".
    m.group("Ответ 201", true)
        .row("EDType:", reply.EDTYPE ? std::to_string(reply.EDTYPE) : std::string())
        .row("Annotation:", reply.ANNOTATION.str())
        .row("CtrCode:", reply.CTRLCODE.str())
        .row("CtrlTime:", edTimeText(reply.CTRLTIME))
        .row("EDNo:", reply.GEDREF.EDNO ? std::to_string(reply.GEDREF.EDNO) : std::string())
        .row("EDDate:", dateText(reply.GEDREF.EDDATE))
        .row("EDAuthor:", reply.GEDREF.EDAUTHOR.str())
        .button("Просмотр ED", edRefAction(u, reply.GEDREF), "Просмотр ответного ED");
}

int viewED599(cUFEBC& u, void* rec, int mode) {
    const EdType* t = edRegistry().find("ED599");
    // The record comes untyped from the registry, so the cast is right only while this viewer is
    // attached to the ED599 type. The other viewers depend on the same pairing.
    auto& r = *static_cast<gED599*>(rec);
    return finView(u, *t, rec, mode, [&](EdFrameModel& m) {
        finIdentityRows(m.group(), r);
        replyGroup(u, m, r.GREPLY);
    });
}

void registerED599();

// ---- ED530 ---------------------------------------------------------------------------------

int viewED530(cUFEBC& u, void* rec, int mode) {
    const EdType* t = edRegistry().find("ED530");
    auto& r = *static_cast<gED530*>(rec);
    return finView(u, *t, rec, mode, [&](EdFrameModel& m) {
        finIdentityRows(m.group(), r);
        // The full text collected by the reader in registerED530 is preferred. If it is empty, the
        // shortened field is shown instead.
        m.group("CorrectionDescription")
            .textBox(r.DESCRIPTION.empty() ? r.CORRECTIONDESCRIPTION.str() : r.DESCRIPTION);
    });
}

// Gives the type a viewer but no writer, creation or link function. The reader is extended only
// after finRegister, since amend looks the type up by name in the registry.
void registerED530() {
    EdType t = finType<gED530>("ED530", 530, tED530());
    t.view = &viewED530;
    finSetCosRow("ED530", [](cUFEBC& u, void* rec, FinCosText& o) {
        const auto& r = *static_cast<const gED530*>(rec);
        o.bank = DayServices::nameByUIS(u, r.EDRECEIVER.view());
        o.desc1 = r.CORRECTIONDESCRIPTION.str();
    });
    finRegister(std::move(t));
    // The whole description, however long: the field keeps its first 254 characters.
    edRegistry().amend("ED530", [](EdType& me) {
        // The capture copies the present reader before the assignment replaces it, so the wrapper
        // calls the earlier reader and not itself.
        me.read = [read = me.read](cUFEBC& u, void* rec, tqXML& q, std::size_t& pos,
                                   int32_t fileId) {
            // The reader gets pos by reference and moves it, so the start of the message has to be
            // noted beforehand.
            const std::size_t root = pos;
            const int r = read(u, rec, q, pos, fileId);
            // A bad value in some field still leaves a record worth completing, so the description
            // is collected in that case too. Other failures return at once. The reader's own
            // result is passed on unchanged in every case.
            if (r != 0 && r != kEdBadValue)
                return r;
            // Levels are compared without their sign, and only direct children count: with the
            // root at depth 1, only elements at depth 2 are examined. The scan includes pos itself
            // and stops early if the nodes run out. Should the element occur twice, the later one
            // wins.
            const int L = std::abs(q.level(root));
            for (std::size_t i = root + 1; i <= pos && q.has(i); ++i)
                if (std::abs(q.level(i)) == L + 1 && q.name(i) == "CorrectionDescription")
                    static_cast<gED530*>(rec)->DESCRIPTION = cUFEBC::decodeEntities(q[i].value());
            return r;
        };
    });
}

// ---- ED573 ---------------------------------------------------------------------------------

int viewED573(cUFEBC& u, void* rec, int mode) {
    const EdType* t = edRegistry().find("ED573");
    auto& r = *static_cast<gED573*>(rec);
    return finView(u, *t, rec, mode, [&](EdFrameModel& m) {
        finIdentityRows(m.group(), r);
        m.group().row("DictionRequest:", r.DICTIONREQUEST.str() + "  " + r.SZDICTIONREQUEST.str());
        // Type and annotation come from mLinkAnswersED573, so 574 or 201 appears once an answer
        // has been linked; until then the zero type is shown as empty text.
        m.group("Ответ", true)
            .row("Тип ED:", r.GREPLY.TYPE ? std::to_string(r.GREPLY.TYPE) : std::string())
            .row("Описание:", r.GREPLY.ANNOTATION.str())
            .button("Просмотр", edRefAction(u, r.GREPLY.GEDREF), "Просмотр ответного ED");
    });
}

void registerED573() {
    EdType t = finType<gED573>("ED573", 573, tED573());
    t.write = [](cUFEBC& u, const void* rec, std::string& out, int) {
        return mED573_2_XML(u, out, *static_cast<const gED573*>(rec));
    };
    t.view = &viewED573;
    t.create = [](cUFEBC& u, const EdAny*) { return mCreateED573(u); };
    // The link pass fills GREPLY, which both the viewer and the day list text below read, and it
    // also passes the request code on to the ED574 found.
    t.link = &mLinkAnswersED573;
    finSetCosRow("ED573", [](cUFEBC& u, void* rec, FinCosText& o) {
        // The request has no receiver row in its table, so the bank name is looked up from the
        // value held in u.
        o.bank = DayServices::nameByUIS(u, u.SZUISCOS.view());
        o.desc2 = static_cast<const gED573*>(rec)->GREPLY.ANNOTATION.str();
    });
    finRegister(std::move(t));
}

// ---- ED574 ---------------------------------------------------------------------------------

void registerED574() {
    EdType t = finType<gED574>("ED574", 574, tED574());
    t.view = &mXML_ViewED574;
    finSetCosRow("ED574", [](cUFEBC& u, void* rec, FinCosText& o) {
        const auto& r = *static_cast<const gED574*>(rec);
        o.bank = DayServices::nameByUIS(u, r.EDAUTHOR.view());
        o.desc1 = r.SZDICTIONMODE.str();
        // The request code is known only after mLinkAnswersED573 has copied it; with code 1 or
        // none, nothing is added. For code 3, request number 15 and 240 customers the first text
        // ends in " (кому мы) ответ на EDNo 15" and the second is "Записей 240".
        if (r.DICTIONREQUEST.view() == "2")
            o.desc1 += " (кто нам)";
        else if (r.DICTIONREQUEST.view() == "3")
            o.desc1 += " (кому мы)";
        if (r.GINITIALED.EDNO != 0)
            o.desc1 += " ответ на EDNo " + std::to_string(r.GINITIALED.EDNO);
        if (!r.PQCOSCUSTOMERINFO.empty())
            o.desc2 = "Записей " + std::to_string(r.PQCOSCUSTOMERINFO.size());
    });
    finRegister(std::move(t));
}

// ---- ED512 ---------------------------------------------------------------------------------

int viewED512(cUFEBC& u, void* rec, int mode) {
    const EdType* t = edRegistry().find("ED512");
    auto& r = *static_cast<gED512*>(rec);
    return finView(u, *t, rec, mode, [&](EdFrameModel& m) {
        finIdentityRows(m.group(), r);
        EdFrameGroup& g = m.group("Изменения");
        g.list.heads = {"Название", "Описание"};
        std::vector<tqED512Tree> tree;
        // Uses the same tree as the creation window, here stamped with the id of the stored file.
        mFillTreeED512(r, r.GFILEPOS.ID, tree);
        // Depth is shown by leading blanks, two per level: none at level 1, eight at level 5.
        // Levels must start at 1, because a lower one would become a huge length in the cast to
        // size_t.
        for (const tqED512Tree& x : tree)
            g.list.rows.push_back(
                {std::string(static_cast<std::size_t>(2 * (x.LLEVEL - 1)), ' ') + x.SZSTR.str(),
                 x.SZDESC.str()});
    });
}

// Has no link function and sets no day list text, unlike ED573 and ED599.
void registerED512() {
    EdType t = finType<gED512>("ED512", 512, tED512());
    t.write = [](cUFEBC& u, const void* rec, std::string& out, int) {
        return mED512_2_XML(u, out, *static_cast<const gED512*>(rec));
    };
    t.view = &viewED512;
    t.create = [](cUFEBC& u, const EdAny*) { return mCreateED512(u); };
    finRegister(std::move(t));
}

void registerED599() {
    EdType t = finType<gED599>("ED599", 599, tED599());
    t.write = [](cUFEBC& u, const void* rec, std::string& out, int) {
        return mED599_2_XML(u, out, *static_cast<const gED599*>(rec));
    };
    t.view = &viewED599;
    t.create = [](cUFEBC& u, const EdAny*) { return mCreateED599(u); };
    // Fills the GREPLY whose annotation is shown in the day list and in the reply group of the
    // viewer.
    t.link = &mLinkAnswersED599;
    // The family's day list is rebuilt once per refresh, through the last type of the family.
    t.dayRows = &mFillListED5xx;
    finSetCosRow("ED599", [](cUFEBC& u, void* rec, FinCosText& o) {
        const auto& r = *static_cast<const gED599*>(rec);
        o.bank = DayServices::nameByUIS(u, u.SZUISCOS.view());
        o.desc2 = r.GREPLY.ANNOTATION.str();
    });
    finRegister(std::move(t));
}

} // namespace

// Registers the whole family. ED599 must stay last, because it carries the function that rebuilds
// the shared day list; a further type of the family belongs before it.
void registerFinancialFamily() {
    registerEd5xxMaker();
    registerED530();
    registerED573();
    registerED574();
    registerED512();
    registerED599();
    // The contour switch of the workplace: the counterparty list of the new contour's file.
    workplaceActions().mLoadListCA = [](cUFEBC& u) {
        // Loads into the same PQCA that ed574AddFavourite extends, but with 1 as the second
        // argument where that one passes 0.
        cED5xx& x = ed5xx(u);
        return x.mLoadListCA(x.PQCA, 1);
    };
}

} // namespace tq
