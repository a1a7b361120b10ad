// The service-message family on the message frame: the answer rules of the outgoing types, the
// types this library declares, their loaders into the day-wide lists and their lookups.
#include "ufebs/service/ufebs_service.h"

#include "platform/clock.h"
#include "platform/number_text.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_frame.h"
#include "ufebs/core/ed_link.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/core/zk_items.h"
#include "ufebs/incoming/answers.h"
#include "ufebs/service/service_create.h"
#include "ufebs/service/service_records.h"
#include "ufebs/service/service_tables.h"
#include "ufebs/service/service_views.h"
#include "ufebs/service/svc_service.h"
#include "ufebs/workplace/ed_tree.h"
#include "ufebs/workplace/edno_registry.h"
#include "ufebs/workplace/workplace_actions.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <string>

namespace tq {

namespace {

EdAnswerRule byInitial(const char* answer, bool keep = false,
                       EdAnswerText text = EdAnswerText::None) {
    EdAnswerRule r;
    r.answer = answer;
    r.keep = keep;
    r.text = text;
    return r;
}
EdAnswerRule ed201() {
    EdAnswerRule r;
    r.answer = "ED201";
    r.ref = "GEDREFID";
    r.text = EdAnswerText::Ed201;
    return r;
}
EdAnswerRule lastEd208() {
    EdAnswerRule r;
    r.answer = "ED208";
    r.ref = "GEDREFID";
    r.last = true;
    r.text = EdAnswerText::Ed208;
    return r;
}

// The day folder, the type, the day of EDDate, an optional value of the message, EDNo. A value
// enters the name only in its own form (checked by the caller), so the name stays a plain name
// of the day folder whatever the message carried.
std::string dayName(cUFEBC& u, const EdType& t, const void* rec, std::string_view value) {
    const Ymd d = ymdFromDate(edDate(t, rec));
    char day[8], no[16];
    std::snprintf(day, sizeof day, "_%02d_", d.day);
    std::snprintf(no, sizeof no, "%09d", edNo(t, rec));
    std::string name = std::string(u.SZCURRPATH.view()) + t.name + day;
    if (!value.empty())
        name += std::string(value) + "_";
    return name + no + ".xml";
}

// The stop-list entry of a filed ED209, in the list's file order.
void stopEntry(cUFEBC& u, void* added, const EdLoadContext&) {
    const auto& g = *static_cast<const gED209*>(added);
    tqStopBESP e;
    e.SZEDTYPE = "ED209";
    std::string desc;
    u.mGetEDTypeText("ED209", desc);
    e.SZEDDESC = desc;
    e.BIC = g.BIC.view();
    e.NAME = g.SZBANKNAME.view();
    e.STOPPAGEMODE = g.OPERATINGMODECODE.view();
    e.SZSTOPPAGEMODE = g.SZOPERATINGMODECODE.view();
    e.STOPPAGEDATE = g.BEGINDATE;
    e.STOPPAGEENDDATE = g.ENDDATE;
    e.STOPPAGEREASON = g.STOPPAGEREASON.view();
    e.SZSTOPPAGEREASON = g.ANNOTATION.view();
    e.EDNO = g.EDNO;
    e.EDDATE = g.EDDATE;
    e.EDAUTHOR = g.EDAUTHOR.view();
    e.GFILEPOS = g.GFILEPOS;
    auto& items = u.PQSTOPBESP->items();
    auto at = std::upper_bound(items.begin(), items.end(), e.GFILEPOS.ID,
                               [](int32_t id, const tqStopBESP& r) { return id < r.GFILEPOS.ID; });
    items.insert(at, e);
}

// The copies of a filed ED215, dated with the loaded day.
void copiesIn(cUFEBC& u, void* added, const EdLoadContext& at) {
    for (tqEDCopy c : static_cast<const gED215*>(added)->PQEDCOPY) {
        c.GFILEPOS.ID = at.fileId;
        c.ABSTRACTDATE = u.LDATE;
        u.PQEDCOPY->add(c);
    }
}

// The frame's slots for a type this library declares.
template <class T> EdType frameType(const char* name, int number, const EdTable& table) {
    EdType t = edTypeOf<T>(name, number, table);
    const EdTable* tb = &table;
    t.read = [tb](cUFEBC& u, void* rec, tqXML& q, std::size_t& pos, int32_t fileId) {
        return edRead(u, *tb, rec, q, pos, fileId);
    };
    t.load = &edLoadFrame;
    t.release = [](void* rec) {
        *static_cast<T*>(rec) = T{};
        return 0;
    };
    t.defaultFileName = [](cUFEBC& u, const EdType& ty, const void* rec) {
        return edFrameFileName(u, ty, rec);
    };
    return t;
}

// View by reference: the day's messages with the key in view mode (every one, or the first).
EdType::ByRefFn byRef(std::string name, bool every) {
    return [name, every](cUFEBC& u, std::string_view author, int32_t date, int32_t no) {
        const EdType* t = edRegistry().find(name);
        EdDayList* l = u.PQ(name);
        if (!t || !l)
            return 0;
        for (std::size_t i = 1; i <= l->records(); ++i) {
            void* rec = l->at(i);
            if (edNo(*t, rec) != no || edDate(*t, rec) != date || edAuthor(*t, rec) != author)
                continue;
            if (t->view)
                t->view(u, rec, 0);
            if (!every)
                break;
        }
        return 0;
    };
}

} // namespace

std::vector<EdAnswerRule> serviceAnswerRules(std::string_view type, bool* clearUnanswered,
                                             bool* counts) {
    if (clearUnanswered)
        *clearUnanswered = false;
    if (counts)
        *counts = false;
    if (type == "ED202")
        return {byInitial("ED205"), byInitial("ED215"), ed201()};
    if (type == "ED203") {
        if (counts)
            *counts = true;
        return {byInitial("ED215", true, EdAnswerText::Counts),
                byInitial("ED207", true, EdAnswerText::Counts), ed201()};
    }
    if (type == "ED204")
        return {byInitial("ED205", true), ed201()};
    if (type == "ED210") {
        if (clearUnanswered)
            *clearUnanswered = true;
        return {byInitial("ED211"), byInitial("ED217"), byInitial("ED221"), ed201()};
    }
    if (type == "ED218")
        return {byInitial("ED219"), ed201()};
    if (type == "ED220")
        return {byInitial("ED205"), byInitial("ED211"), ed201()};
    if (type == "ED240")
        return {byInitial("ED241"), ed201()};
    if (type == "ED242")
        return {ed201()};
    // The clarifications, the notices on presented payments and the package they answer: the
    // last ED208 on them, else the refusal.
    if (type == "ED243" || type == "ED243_V2" || type == "ED244" || type == "ED244_V2" ||
        type == "ED273" || type == "ED274" || type == "ED276")
        return {lastEd208(), ed201()};
    if (type == "ED373")
        return {byInitial("ED374"), ed201()};
    return {};
}

void applyServiceFamily(EdType& t) {
    bool clear = false, counts = false;
    std::vector<EdAnswerRule> rules = serviceAnswerRules(t.name, &clear, &counts);
    if (!rules.empty() && !t.pending) {
        t.policy.answers = std::move(rules);
        t.policy.clearUnanswered = clear;
        t.policy.replyCounts = counts;
        if (!t.link)
            t.link = [name = t.name](cUFEBC& u) {
                const EdType* ty = edRegistry().find(name);
                return ty ? edLinkFrame(u, *ty) : 0;
            };
    }
    // Types the information packet carries without a date of the loaded day.
    if (t.name == "ED208" || t.name == "ED213" || t.name == "ED245" || t.name == "ED243_V2")
        t.policy.skipDateFlag = true;
    if (t.name == "ED209" && !t.policy.afterLoad)
        t.policy.afterLoad = &stopEntry;
    if (t.name == "ED215" && !t.policy.afterLoad)
        t.policy.afterLoad = &copiesIn;
}

int linkServiceAnswers(cUFEBC& u) {
    std::lock_guard<std::recursive_mutex> g(u.ownerLock());
    // The status notices in key order, as the tree keeps them: where several name one
    // message, the last counts.
    if (EdDayList* l208 = u.PQ("ED208"))
        l208->sortByKey();
    // The tree's order; one index per answer list for the whole run.
    EdLinkCache cache;
    for (const std::string& n : edLinkOrder()) {
        const EdType* t = edRegistry().find(n);
        if (!t || t->pending || !t->link) {
            if (n == "ED999")
                mLinkAnswersED999(u);
            continue;
        }
        if (!t->policy.answers.empty())
            edLinkFrame(u, *t, &cache);
        else
            t->link(u);
    }
    return 0;
}

namespace {

template <class T>
void addFrameType(const char* name, int number, const EdTable& table, bool every,
                  std::vector<EdCarriage> carried) {
    EdType t = frameType<T>(name, number, table);
    t.carriedBy = std::move(carried);
    t.viewByRef = byRef(name, every);
    applyServiceFamily(t);
    edRegistry().add(std::move(t));
}

// Fills slots of a registered type by name (nothing when absent, still a placeholder or
// without a table).
template <class Fn>
void amendBuilt(std::string_view name, Fn&& fn) {
    edRegistry().amend(name, [&](EdType& t) {
        if (t.table)
            fn(t);
    }, true);
}

} // namespace

namespace {

// The field list of a clarification (EDFieldList, EDReestrFieldList): `marked`, only the
// fields marked "*".
ZkItem zkFieldList(const char* xml, const char* label, bool marked) {
    using namespace zk;
    ZkItem l = L(xml, label, {E("FieldNo", U8 | AL), E("FieldValue", U8)}, {"FIELDNO"});
    if (marked) {
        l.whenLabel = "M";
        l.whenValue = "*";
    }
    return l;
}
// The register entries of a clarification (EDReestrInfo).
ZkItem zkReestr() {
    using namespace zk;
    return L(
        "EDReestrInfo", "PQEDREESTRINFO",
        {N("TransactionID", AL), zkFieldList("EDReestrFieldList", "PQEDREESTRFIELDLIST", false)},
        {"TRANSACTIONID"});
}

// The presence bits of a clarification's two lists (its field list and its register): a list
// that was given counts though it holds no entry, and so does the block that holds it.
constexpr uint32_t kRequestLists = 256 | 512;
constexpr uint32_t kAnswerLists = 32768 | 65536;
ZkItem withLists(ZkItem block, uint32_t bits) {
    block.bitsLabel = "F";
    block.bits = bits;
    return block;
}

// The family's types as the operator sees them, the packets that carry them and the normalised
// texts of their protection codes.
void describeServiceTypes() {
    using namespace zk;
    const EdCarriage esid{"PacketESID"}, eid{"PacketEID"};
    // The service packet reads ED243 and ED244 only in the two formats the object knows.
    const EdCarriage esidByFormat{"PacketESID", EdCarry::Carried, [](const cUFEBC& u) {
                                      return u.FED243_V2 == 0 || u.FED243_V2 == 1 ? EdCarry::Carried
                                                                                  : EdCarry::Skip;
                                  }};
    edRegistry().describe({
        {"ED208", "Информация о состоянии ЭС", 0, {esid, eid}},
        {"ED209", "Извещение о режиме обмена/работы счета", 0, {esid}},
        {"ED213", "Запрос акцепта", 0, {esid, eid}},
        {"ED215", "ЭСИД с копией полей ЭПС", 0, {esid}},
        {"ED217", "Информация о кредитах и операциях по счету", 0, {esid}},
        {"ED219", "Выходная форма", 0, {esid}},
        {"ED220", "Запрос ЭС, адресованных участнику", 0, {esid}},
        {"ED221", "Информация по счету с копиями ЭПС", 0, {esid}},
        {"ED222", "Извещение о кассовой операции", 0, {esid}},
        {"ED241", "Информация о переданных/полученных ЭС", 0, {esid}},
        {"ED243",
         "Запрос на получение информации по ЭПС участника",
         1,
         {esidByFormat, eid},
         spec("ED243",
              {A("EDAuthor", AL), D("EDDate", AL), A("EDDefineRequestCode", AL), N("EDNo", AL),
               A("EDReceiver"), ref("OriginalEPD", "GORIGINALEPD"),
               withLists(B("EDDefineRequestInfo", "GEDDEFINEREQUESTINFO",
                           {D("AccDocDate"), A("AccDocNo"), A("PayeeAcc"), A("PayerAcc"), S("Sum"),
                            E("PayerName", U8), E("PayeeName", U8), E("EDDefineRequestText", U8),
                            zkFieldList("EDFieldList", "PQEDFIELDLIST", true), zkReestr()},
                           {"ACCDOCDATE", "SUM", "ACCDOCNO", "PAYERACC", "PAYEEACC", "PAYERNAME",
                            "PAYEENAME", "EDDEFINEREQUESTTEXT", "PQEDFIELDLIST",
                            "PQEDREESTRINFO"}),
                         kRequestLists)})},
        {"ED244",
         "Ответ на запрос участника",
         1,
         {esidByFormat, eid},
         spec("ED244",
              {A("EDAuthor", AL), D("EDDate", AL), A("EDDefineAnswerCode", AL),
               A("EDDefineRequestCode", AL), N("EDNo", AL), A("EDReceiver"),
               ref("OriginalEPD", "GORIGINALEPD"),
               withLists(
                   B("EDDefineAnswerInfo", "GEDDEFINEANSWERINFO",
                     {D("AccDocDate"), A("AccDocNo"), D("EnterDate"), A("PayeeAcc"), A("PayeeBIC"),
                      A("PayeeCorrAcc"), A("PayeeINN"), A("PayerAcc"), A("PayerINN"), S("Sum"),
                      E("PayerLongName", U8), E("PayeeLongName", U8), E("Purpose", U8),
                      E("Address", U8), E("EDDefineAnswerText", U8),
                      zkFieldList("EDFieldList", "PQEDFIELDLIST", true), zkReestr()},
                     {"ACCDOCDATE", "ENTERDATE", "SUM", "ACCDOCNO", "PAYERACC", "PAYEEACC",
                      "PAYERINN", "PAYEEINN", "PAYEECORRACC", "PAYEEBIC", "PAYERLONGNAME",
                      "PAYEELONGNAME", "PURPOSE", "ADDRESS", "EDDEFINEANSWERTEXT", "PQEDFIELDLIST",
                      "PQEDREESTRINFO"}),
                   kAnswerLists),
               ref("InitialED", "GINITIALED")})},
        {"ED245", "Отчет о сообщениях ЭСИС"},
        {"ED273",
         "Сообщение для передачи выставляемых на оплату инкассовых поручений и выставляемых на "
         "оплату платежных требований, предъявленных получателем средств",
         0,
         {eid}},
        {"ED318", "Распоряжение для управления реквизитами получателя", 0, {esid}},
        {"ED319",
         "Подтверждение исполнения распоряжения для управления реквизитами получателя",
         0,
         {esid}},
        {"ED330",
         "Информация о корректировке временного регламента функционирования ЦОиР",
         0,
         {esid}},
        {"ED333", "Извещение о выполнении регламента системы БЭСП", 0, {esid}},
        {"ED373", "Запрос информации об участниках расчетов в системе БЭСП", 0, {esid}},
        {"ED374", "Информация об участниках системы БЭСП", 0, {esid}},
    });
}

} // namespace

void registerUfebsService() {
    describeServiceTypes();
    // The core system's ED374 hand-over carries the offices of the day's directories.
    EdNoRegistry::setDayOffices([](cUFEBC& u) -> std::shared_ptr<const void> {
        return std::make_shared<const std::vector<tqTUInfo>>(svcTUInfo(u));
    });
    // Statements, reports, clarifications, presented payments and the urgent payment system's
    // directory first, on the information messages' declarations.
    registerUfebsServiceB();
    const EdCarriage esid{"PacketESID"}, eid{"PacketEID"};
    addFrameType<gED208>("ED208", 208, tED208(), false, {esid, eid});
    addFrameType<gED209>("ED209", 209, tED209(), false, {esid});
    addFrameType<gED213>("ED213", 213, tED213(), false, {esid, eid});
    addFrameType<gED215>("ED215", 215, tED215(), true, {esid});
    addFrameType<gED245>("ED245", 245, tED245(), false, {});
    amendBuilt("ED204", [](EdType& t) { t.policy.replyOffset = offsetof(gED204, GREPLY); });
    // Values of a received message enter its file name only in their own form.
    amendBuilt("ED211", [](EdType& t) {
        t.defaultFileName = [](cUFEBC& u, const EdType& ty, const void* rec) {
            const std::string_view acc = static_cast<const gED211*>(rec)->ACC.view();
            return dayName(u, ty, rec, digitsOnly(acc, 20) ? acc : std::string_view());
        };
    });
    amendBuilt("ED245", [](EdType& t) {
        t.defaultFileName = [](cUFEBC& u, const EdType& ty, const void* rec) {
            const std::string_view a = edAuthor(ty, rec);
            return dayName(u, ty, rec, digitsOnly(a, 10) ? a : std::string_view());
        };
    });
    // Every type of the family already registered gets its policies (the information library's
    // outgoing types among them).
    for (const auto& t : edRegistry().types())
        if (!t->pending && t->table)
            applyServiceFamily(*t);
    // The second format of a clarification is the same message: it takes its normalised text,
    // so that its protection code is made and checked as the first format's.
    for (const char* n : {"ED243", "ED244"}) {
        const EdType* first = edRegistry().find(n);
        if (!first || !first->zkSpec)
            continue;
        const auto spec = first->zkSpec;
        edRegistry().amend(std::string(n) + "_V2", [&](EdType& t) {
            if (!t.zkSpec)
                t.zkSpec = spec;
        });
    }
    bindServiceViews();
    // The workplace's "ED2*": "База УФЭБС ED2**" over the loaded day.
    workplaceActions().mViewED2xxList = [](cUFEBC& u) { return mViewED2xxList(u); };
}

} // namespace tq
