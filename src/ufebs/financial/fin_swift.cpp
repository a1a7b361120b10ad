// The SWIFT side in the type registry: ED503 envelopes, ED508 notices, ED542 and ED540 requests
// and ED541 answers, with their readers, loaders, windows, views by reference, answer linkings
// and the creations of the three types the bank sends.
#include "ufebs/financial/fin_swift.h"
#include "common/tqxml.h"
#include "platform/number_text.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_frame.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/financial/ed503_compose.h"
#include "ufebs/financial/fin_swift_records.h"
#include "ufebs/financial/fin_swift_windows.h"
#include "ufebs/financial/fin_type.h"
#include "ufebs/financial/financial.h"
#include "ufebs/incoming/answers.h"
#include "ufebs/incoming/day_services.h"
#include "ufebs/info/info_frame.h"
#include "ufebs/workplace/edno_registry.h"

#include <string>

namespace tq {

namespace {

// Copies the three values that identify a message: number, date and author. The linkings below put
// the result for the answering message into GREPLY.GEDREF, and the button of the answer group
// opens that message by it.
template <class R> gEDRef swiftKeyOf(const R& r) {
    gEDRef k;
    k.EDNO = r.EDNO;
    k.EDDATE = r.EDDATE;
    k.EDAUTHOR = r.EDAUTHOR.view();
    return k;
}

// The first ED201 naming the message: its answer; false when there is none.
template <class R> bool ed201Answer(cUFEBC& u, R& r) {
    // A day without an ED201 list gives the same result as a list with no match.
    auto* l = u.PQof<gED201>("ED201");
    if (!l)
        return false;
    // The search stops at the first match, so a second ED201 to the same message has no effect.
    for (const gED201& a : *l)
        if (sameEdRef(a.GEDREFID, r)) {
            // The group is reset only once a match is found. On false it is left as it was, so the
            // callers clear GREPLY before they call.
            r.GREPLY = gFinReply{};
            r.GREPLY.TYPE = 201;
            r.GREPLY.ANNOTATION = a.ANNOTATION.view();
            r.GREPLY.GEDREF = swiftKeyOf(a);
            return true;
        }
    return false;
}

// The answer group of a view: "Ответ:" opens the answer, its text beside it.
void answerGroup(cUFEBC& u, EdFrameModel& m, const gFinReply& reply) {
    // The group is added whether or not an answer was linked; without one the text is blank.
    m.group("Ответ:", true)
        .row("Ответ:", reply.ANNOTATION.str())
        .button("Ответ:", edRefAction(u, reply.GEDREF));
}

// Opens an untitled group and fills it with the common key rows. The fill functions then extend it
// through m.tabs.back().groups.back(), so this call must come before any other group is added.
template <class R> void keyRows(cUFEBC& u, EdFrameModel& m, const R& r) {
    EdFrameGroup& g = m.group();
    g.row("XMLNS:", r.XMLNS.str())
        .row("EDNo:", std::to_string(r.EDNO))
        .row("EDDate:", dateText(r.EDDATE))
        .row("EDAuthor:", r.EDAUTHOR.str() + "  " + r.SZEDAUTHOR.str());
    (void)u;
}

// The window of a type through the frame; `fill` adds the type's own groups.
template <class R>
EdType::ViewFn swiftFrameView(const char* name, void (*fill)(cUFEBC&, R&, EdFrameModel&)) {
    // The name is copied into a string because the returned function outlives this call. The type
    // is looked up by that name on each view: when this function runs during registration, the
    // type is not in the registry yet.
    const std::string n = name;
    return [n, fill](cUFEBC& u, void* rec, int mode) {
        const EdType* t = edRegistry().find(n);
        if (!t)
            return UFEBS_NOT_AVAILABLE;
        // The callback captures locals by reference, so it is valid only until this call returns.
        return finView(u, *t, rec, mode, [&](EdFrameModel& m) {
            // The name comes from the day's file record only when the model has none and a file id
            // is set. An id the day does not know leaves the name blank.
            if (m.fileName.empty() && m.fileId != 0)
                if (const tqDayFile* f = u.dayFile(m.fileId))
                    m.fileName = f->SZFILE.str();
            fill(u, edRecord<R>(rec), m);
        });
    };
}

// ---- Windows ------------------------------------------------------------------------------

void fill503(cUFEBC& u, gED503& r, EdFrameModel& m) {
    keyRows(u, m, r);
    // Continues the group that keyRows has just opened.
    m.tabs.back()
        .groups.back()
        .row("SenderSWIFTBIC:", r.SENDERSWIFTBIC.str() + "  " + r.SZSENDERSWIFTBIC.str(),
             "БИК SWIFT банка-отправителя")
        .row("ActualReceiver", r.ACTUALRECEIVER.str() + "  " + r.SZACTUALRECEIVER.str())
        .row("ReceiverSWIFTBIC", r.RECEIVERSWIFTBIC.str() + "  " + r.SZRECEIVERSWIFTBIC.str(),
             "БИК SWIFT банка-получателя")
        .row("SWIFTContainerQuantity", std::to_string(r.SWIFTCONTAINERQUANTITY),
             "Количество документов собственного формата");
    // A message the bank received has no answer of its own.
    if (r.EDAUTHOR.view() == u.SZCODE.view())
        answerGroup(u, m, r.GREPLY);
    EdFrameGroup& l = m.group("Документ");
    l.list.heads = {"Тип", "Описание", "ID терминальной сессии", "Содержание документа"};
    // Row i of the list is container i; the open handler below depends on that order.
    for (const tqSWIFTContainer& c : r.PQSWIFTCONTAINER)
        l.list.rows.push_back({c.FORMATTYPE.str(), c.SZFORMATTYPE.str(), c.TERMINALSESSIONNUM.str(),
                               c.SZSWIFTDOCUMENT.str()});
    // The handler runs when a row is opened, after this function has returned. It holds a pointer
    // to the record and a reference to u, so both must outlive the window.
    gED503* rec = &r;
    l.list.open = [&u, rec](std::size_t i) {
        if (i >= rec->PQSWIFTCONTAINER.size())
            return;
        // The window gets a local copy of the container, so nothing done there changes the record.
        tqSWIFTContainer c = rec->PQSWIFTCONTAINER[i];
        if (FinSwiftWindows* w = FinSwiftWindows::bound())
            w->editMTRecord(u, c, 4);
    };
}

void fill508(cUFEBC& u, gED508& r, EdFrameModel& m) {
    keyRows(u, m, r);
    m.tabs.back()
        .groups.back()
        .row("EDReceiver:", r.EDRECEIVER.str() + "  " + r.SZEDRECEIVER.str())
        .row("SenderSWIFTBIC:", r.SENDERSWIFTBIC.str() + "  " + r.SZSENDERSWIFTBIC.str());
    m.group("Идентификаторы исходного ЭС - EDRefID")
        .row("EDNo:", wholeOrBlank(r.GEDREFID.EDNO))
        .row("EDDate:", dateText(r.GEDREFID.EDDATE))
        .row("EDAuthor:", r.GEDREFID.EDAUTHOR.str())
        .button("Просмотр", edRefAction(u, r.GEDREFID));
    // A tree: each MT message of the envelope, its SWIFT errors under it.
    EdFrameGroup& l = m.group();
    l.list.heads = {"TerminalSessionNum", "CtrlCode", "Annotation"};
    // The rows and levels vectors grow in step, one level for each row. A document with two errors
    // adds three rows with the levels 1, 2, 2; a row added without its level would shift the tree
    // from there on.
    for (const tqSWIFTDocCtrlInfo& d : r.PQSWIFTDOCCTRLINFO) {
        l.list.rows.push_back(
            {d.TERMINALSESSIONNUM.str(), d.SWIFTCTRLCODE.str(), d.ANNOTATION.str()});
        l.list.levels.push_back(1);
        for (const tqSWIFTErrCodeList& e : d.PQSWIFTERRCODELIST) {
            l.list.rows.push_back({"SWIFT Error", e.SWIFTERRCODE.str(), e.SWIFTERRANNOTATION.str()});
            l.list.levels.push_back(2);
            // Outside mode 3 each SWIFT error is also shown as a message while the model is being
            // filled, so a notice with three errors raises three messages.
            if (m.mode != 3)
                message("Ошибка SWIFT", "Сообщение SWIFT отвергнуто, код ошибки " + e.SWIFTERRCODE.str() +
                                            ":|" + e.SWIFTERRANNOTATION.str());
        }
    }
}

const char* const kArmTip = "ARMNo. Номер АРМ. Может быть заполнен последними двумя знаками "
                            "полей To(From) служебных конвертов переданных(полученных) ЭС";

void fill542(cUFEBC& u, gED542& r, EdFrameModel& m) {
    keyRows(u, m, r);
    m.tabs.back()
        .groups.back()
        .row("Тип запроса:", r.REPEATRECEPTINQCODE.str() + "  " + r.SZREPEATRECEPTINQCODE.str(),
             "RepeatReceptInqCode")
        .row("Тип ЭС:", r.EDTYPENO.str(), "EDTypeNo. Должен быть заполнен для запроса =\"3\"")
        .row("Номер АРМ.:", r.ARMNO.str(), kArmTip);
    // A copy, so that the button's function keeps the key without depending on the record.
    const gEDRef ref = r.GEDREFID;
    m.group("Идентификаторы ЭC. Заполняются для типа запроса 1")
        .row("No:", wholeOrBlank(ref.EDNO))
        .row("EDDate:", edDateText(ref.EDDATE))
        .row("EDAuthor:", ref.EDAUTHOR.str())
        .button(
            "...",
            [&u, ref] {
                // All three parts of the key are needed to find a message. With one missing, as in
                // a request that names no message, the button does nothing.
                if (ref.EDNO != 0 && ref.EDDATE != 0 && !ref.EDAUTHOR.empty())
                    u.mViewED_ByRef(ref.EDAUTHOR.view(), ref.EDDATE, ref.EDNO);
            },
            "Просмотр ЭПС");
    answerGroup(u, m, r.GREPLY);
}

void fill540(cUFEBC& u, gED540& r, EdFrameModel& m) {
    keyRows(u, m, r);
    m.tabs.back()
        .groups.back()
        .row("Тип запроса информации:",
             r.EXCHANGETYPECODE.str() + "  " + r.SZEXCHANGETYPECODE.str(), "ExchangeTypeCode")
        .row("Тип ЭС:", r.EDTYPENO.str(),
             "EDTypeNo. В случае заполнения должен соответствовать типам ЭС Альбома УФЭБС")
        .row("Дата запроса ЭС", dateText(r.INQUIRYDATE),
             "InquiryDate. Дата, за которую запрашивается ЭС (при отсутствии – запрос за "
             "текущую дату). Может быть заполнен датой текущего или вчерашнего ОД")
        .row("Номер АРМ.:", r.ARMNO.str(), kArmTip);
    answerGroup(u, m, r.GREPLY);
}

void fill541(cUFEBC& u, gED541& r, EdFrameModel& m) {
    keyRows(u, m, r);
    m.tabs.back().groups.back().row("EDReceiver:",
                                    r.EDRECEIVER.str() + "  " + r.SZEDRECEIVER.str());
    m.group("Идентификаторы исходного запроса ЭСИД - InitialED")
        .row("EDNo:", wholeOrBlank(r.GINITIALED.EDNO))
        .row("EDDate:", dateText(r.GINITIALED.EDDATE))
        .row("EDAuthor:", r.GINITIALED.EDAUTHOR.str())
        .button("Просмотр", edRefAction(u, r.GINITIALED));
    EdFrameGroup& l = m.group("EDRequisiteList");
    l.list.heads = {"EDNo",
                    "EDDate",
                    "EDAuthor",
                    "EDTypeNo",
                    "TransportFileName",
                    "EDProcessingTime",
                    "EDRef EDNo",
                    "EDRef EDDate",
                    "EDRef EDAuthor"};
    // One row for each requisite entry, in the same order, because the open handler uses the row
    // number as an index into this vector.
    for (const tqEDRequisiteList& e : r.PQEDREQUISITELIST)
        l.list.rows.push_back({std::to_string(e.EDNO), dateText(e.EDDATE), e.EDAUTHOR.str(),
                               e.EDTYPENO.str(), e.TRANSPORTFILENAME.str(),
                               edTimeText(e.EDPROCESSINGTIME), wholeOrBlank(e.GEDREFID.EDNO),
                               dateText(e.GEDREFID.EDDATE), e.GEDREFID.EDAUTHOR.str()});
    gED541* rec = &r;
    l.list.open = [&u, rec](std::size_t i) {
        if (i < rec->PQEDREQUISITELIST.size()) {
            const tqEDRequisiteList& e = rec->PQEDREQUISITELIST[i];
            // Opens the listed message by its own key, not the message in its EDRef columns.
            u.mViewED_ByRef(e.EDAUTHOR.view(), e.EDDATE, e.EDNO);
        }
    };
}

// ---- Creation ---------------------------------------------------------------------------------

bool dayLoaded(cUFEBC& u, std::string_view method) {
    // A zero date means that no day is loaded. The creations check this first because ownKey and
    // the number registry work on the loaded day. The method text is used as the title of the
    // warning.
    if (u.LDATE != 0)
        return true;
    message(method, "День не загружен", Icon::Warning);
    return false;
}

// Gives a new message its number, the loaded day's date and the bank's own code as author. The
// number is taken from the registry here, so a creation that ends without handing the message over
// must return it with mReleaseEDNo.
template <class R> void ownKey(cUFEBC& u, R& r) {
    r.EDNO = EdNoRegistry::mGetFreeEDNo_COS(u);
    r.EDDATE = u.LDATE;
    r.EDAUTHOR = u.SZCODE.view();
    std::string s;
    DayServices::mGetNameByUIS(u, r.EDAUTHOR.view(), s);
    r.SZEDAUTHOR = s;
}

} // namespace

// ---- Linkings -----------------------------------------------------------------------------

std::string finED508AnswerText(const gED508& a) {
    // Makes one line out of the notice. A code "11" with the annotation "Reject" and the errors
    // T13 and T27 gives "11 Reject SWIFT err(2): T13 T27". A document with no code, annotation or
    // errors gives a text starting with "+", and the ED503 row in the day list tests that first
    // character to choose its colour.
    std::string text;
    for (const tqSWIFTDocCtrlInfo& d : a.PQSWIFTDOCCTRLINFO) {
        std::string code(d.SWIFTCTRLCODE.view());
        // Trailing padding is cut first, so that a code of blanks counts as no code.
        code.erase(trimRight(code).size());
        if (!code.empty())
            text = code + " " + d.ANNOTATION.str();
        else if (!d.ANNOTATION.empty())
            text = d.ANNOTATION.str();
        else if (d.PQSWIFTERRCODELIST.empty())
            text = "+ Обработан";
        if (!d.PQSWIFTERRCODELIST.empty()) {
            // The error count and codes follow whatever text is there. With no text before them
            // the result begins with a blank, which the trimming at the end removes.
            text += " SWIFT err(" + std::to_string(d.PQSWIFTERRCODELIST.size()) + "):";
            for (const tqSWIFTErrCodeList& e : d.PQSWIFTERRCODELIST)
                text += " " + e.SWIFTERRCODE.str();
        }
    }
    const std::size_t a0 = text.find_first_not_of(' ');
    // A notice without documents leaves nothing to show, and an empty answer text makes the ED503
    // row red.
    if (a0 == std::string::npos)
        return {};
    return text.substr(a0, text.find_last_not_of(' ') - a0 + 1);
}

// Rebuilds the answer of each ED503 from the lists of the day, so it can be run again after new
// messages arrive. An ED508 that refers to the message takes precedence over an ED201.
int finLinkAnswersED503(cUFEBC& u) {
    auto* l = u.PQof<gED503>("ED503");
    if (!l)
        return 0;
    auto* answers = u.PQof<gED508>("ED508");
    for (gED503& r : *l) {
        // Clearing first drops the result of an earlier run; ed201Answer does not clear the group
        // when it finds nothing.
        r.GREPLY = gFinReply{};
        bool found = false;
        // Without an ED508 list the search goes straight on to the ED201 answers.
        if (answers)
            for (const gED508& a : *answers)
                if (sameEdRef(a.GEDREFID, r)) {
                    r.GREPLY.TYPE = 508;
                    r.GREPLY.ANNOTATION = finED508AnswerText(a);
                    r.GREPLY.GEDREF = swiftKeyOf(a);
                    found = true;
                    // The first notice in list order is the one kept.
                    break;
                }
        if (!found)
            ed201Answer(u, r);
    }
    return 0;
}

// Works like the ED503 linking, but the answer is an ED541 and it names the request in GINITIALED.
// Its text is fixed, since an ED541 carries a list and no result text of its own is used here.
int finLinkAnswersED540(cUFEBC& u) {
    auto* l = u.PQof<gED540>("ED540");
    if (!l)
        return 0;
    auto* answers = u.PQof<gED541>("ED541");
    for (gED540& r : *l) {
        r.GREPLY = gFinReply{};
        bool found = false;
        if (answers)
            for (const gED541& a : *answers)
                if (sameEdRef(a.GINITIALED, r)) {
                    r.GREPLY.TYPE = 541;
                    r.GREPLY.ANNOTATION = "+ Получен ответ";
                    r.GREPLY.GEDREF = swiftKeyOf(a);
                    found = true;
                    break;
                }
        if (!found)
            ed201Answer(u, r);
    }
    return 0;
}

int finLinkAnswersED542(cUFEBC& u) {
    auto* l = u.PQof<gED542>("ED542");
    if (!l)
        return 0;
    // Only an ED201 is looked for, so a linked ED542 has type 201 or stays at the cleared state.
    for (gED542& r : *l) {
        r.GREPLY = gFinReply{};
        ed201Answer(u, r);
    }
    return 0;
}

// ---- Creations ------------------------------------------------------------------------------

int finCreateED503(cUFEBC& u) {
    if (!dayLoaded(u, "Создание ED503"))
        return 0;
    std::vector<FinSwiftBic> bics = finSwiftBicList(u);
    // Without the directory there is no SWIFT BIC to choose from, so the creation stops before a
    // composition is opened.
    if (bics.empty()) {
        message("Создание ED503", "Справочник УИС - SWIFT BIC пуст. Возможно, не получен ED574");
        return 0;
    }
    FinSwiftWindows* w = FinSwiftWindows::bound();
    if (!w)
        return 0;
    Ed503Composition c(u);
    // The list is moved into the composition; bics must not be used after this line.
    c.open(std::move(bics));
    const int r = w->createED503(u, c);
    // Zero from the window means that no message came of it, and the number goes back to the
    // registry. It is read from c.ED after the window has closed, so it is the one the composition
    // holds at the end.
    if (r == 0)
        EdNoRegistry::mReleaseEDNo(u, c.ED.EDNO);
    return r;
}

void finED542Defaults(cUFEBC& u, gED542& r) {
    // The reset must come before ownKey, otherwise it would wipe the key and the number just taken
    // would be lost.
    r = gED542{};
    ownKey(u, r);
    r.REPEATRECEPTINQCODE = "1";
    r.SZREPEATRECEPTINQCODE = finRepeatReceptInqText("1");
    r.EDTYPENO = "0503";
}

// Fits the dependent fields to the request code just chosen. Code 1 clears the type number. Code 3
// fills the type number and the reference date only where they are empty, so values already
// entered survive. Other codes change nothing.
void finED542CodeSwitch(gED542& r) {
    const std::string_view code = r.REPEATRECEPTINQCODE.view();
    if (code == "1") {
        r.EDTYPENO = "";
    } else if (code == "3") {
        if (r.EDTYPENO.empty())
            r.EDTYPENO = "0503";
        if (r.GEDREFID.EDDATE == 0)
            r.GEDREFID.EDDATE = r.EDDATE;
    }
}

int finCreateED542(cUFEBC& u) {
    if (!dayLoaded(u, "Создание ED542"))
        return 0;
    FinSwiftWindows* w = FinSwiftWindows::bound();
    if (!w)
        return 0;
    gED542 r;
    finED542Defaults(u, r);
    // Any result but 1 counts as a cancel, and the number taken by finED542Defaults is given back.
    if (w->createED542(u, r) != 1) {
        EdNoRegistry::mReleaseEDNo(u, r.EDNO);
        return 0;
    }
    // Drops what does not belong to the chosen code before the text is written. The defaults pair
    // code 1 with the type number "0503", and the code switch can put a date into the reference
    // under code 3; neither may reach the message.
    if (r.REPEATRECEPTINQCODE.view() == "1")
        r.EDTYPENO = "";
    else if (r.REPEATRECEPTINQCODE.view() == "3")
        r.GEDREFID = gEDRef{};
    std::string text;
    finWriteED542(u, r, text);
    const int h = finHandOver(u, text, r.EDNO, r.EDDATE, r.EDAUTHOR.view(), "ED542");
    // Zero from the hand-over is a failure. The window is already closed, so the number is
    // released and the entered values are dropped, unlike in finCreateED540.
    if (h == 0)
        EdNoRegistry::mReleaseEDNo(u, r.EDNO);
    return h;
}

void finED540Defaults(cUFEBC& u, gED540& r) {
    // As in finED542Defaults, the record is reset before the key is set.
    r = gED540{};
    ownKey(u, r);
    r.EXCHANGETYPECODE = "1";
    r.SZEXCHANGETYPECODE = finExchangeTypeText("1");
    r.EDTYPENO = "0503";
}

int finCreateED540(cUFEBC& u) {
    if (!dayLoaded(u, "Создание ED540"))
        return 0;
    FinSwiftWindows* w = FinSwiftWindows::bound();
    if (!w)
        return 0;
    gED540 r;
    finED540Defaults(u, r);
    // A failed hand-over keeps the dialog open with the values entered.
    while (w->createED540(u, r) == 1) {
        std::string text;
        finWriteED540(u, r, text);
        // A nonzero result ends the creation and the number stays in use. On zero the loop shows
        // the dialog again with the same record and the same number, so the number must not be
        // released inside the loop.
        if (const int h = finHandOver(u, text, r.EDNO, r.EDDATE, r.EDAUTHOR.view(), "ED540"))
            return h;
    }
    // Reached only when the dialog was left with a result other than 1.
    EdNoRegistry::mReleaseEDNo(u, r.EDNO);
    return 0;
}

// ---- Rows of the day list of financial messages ---------------------------------------------

namespace {

// The ED540 and ED542 rows show this name as the bank, because the author of those requests is the
// bank itself.
std::string centre(cUFEBC& u) {
    return DayServices::nameByUIS(u, u.SZUISCOS.view());
}

void swiftCosRows() {
    finSetCosRow("ED503", [](cUFEBC& u, void* rec, FinCosText& o) {
        // The record is taken as non-const because the names found are stored in it; the next time
        // the row is built, a name already found is not looked up again.
        gED503& r = edRecord<gED503>(rec);
        // The names by SWIFT BIC the reader could not give are looked up in the day's directory.
        if (r.SZSENDERSWIFTBIC.empty())
            r.SZSENDERSWIFTBIC = finNameBySWIFTBIC(u, r.SENDERSWIFTBIC.view());
        if (r.SZRECEIVERSWIFTBIC.empty())
            r.SZRECEIVERSWIFTBIC = finNameBySWIFTBIC(u, r.RECEIVERSWIFTBIC.view());
        // An author other than the bank's own code means a received envelope. The row then shows
        // the sender's name and BIC, otherwise the actual receiver's name and the receiver's BIC.
        const bool received = r.EDAUTHOR.view() != u.SZCODE.view();
        o.bank = received ? r.SZSENDERSWIFTBIC.str() : DayServices::nameByUIS(u, r.ACTUALRECEIVER.view());
        o.desc1 = (received ? r.SENDERSWIFTBIC.str() : r.RECEIVERSWIFTBIC.str()) + ": ";
        // Two containers read as "BIC: type session, type session"; the comma goes before every
        // container but the first.
        for (std::size_t i = 0; i < r.PQSWIFTCONTAINER.size(); ++i)
            o.desc1 += (i ? ", " : "") + r.PQSWIFTCONTAINER[i].FORMATTYPE.str() + " " +
                       r.PQSWIFTCONTAINER[i].TERMINALSESSIONNUM.str();
        o.desc2 = r.GREPLY.ANNOTATION.str();
        // Red unless the answer is good: an ED201, no answer text, or a text that does not start
        // with "+". The test for an empty text must stay before the look at its first character.
        o.red = r.GREPLY.TYPE == 201 || o.desc2.empty() || o.desc2[0] != '+';
    });
    finSetCosRow("ED508", [](cUFEBC& u, void* rec, FinCosText& o) {
        const gED508& r = edRecord<gED508>(rec);
        o.bank = DayServices::nameByUIS(u, r.EDAUTHOR.view());
        o.desc1 = "Ответ на EDNo " + std::to_string(r.GEDREFID.EDNO);
        o.desc2 = "Принят";
    });
    finSetCosRow("ED540", [](cUFEBC& u, void* rec, FinCosText& o) {
        const gED540& r = edRecord<gED540>(rec);
        o.bank = centre(u);
        o.desc1 = r.SZEXCHANGETYPECODE.str();
        o.desc2 = r.GREPLY.ANNOTATION.str();
        // Only an ED201 makes the row red; a request still waiting for its answer stays plain,
        // unlike an ED503.
        o.red = r.GREPLY.TYPE == 201;
    });
    finSetCosRow("ED541", [](cUFEBC& u, void* rec, FinCosText& o) {
        const gED541& r = edRecord<gED541>(rec);
        o.bank = DayServices::nameByUIS(u, r.EDAUTHOR.view());
        o.desc1 = "Ответ на EDNo " + std::to_string(r.GINITIALED.EDNO);
        if (!r.PQEDREQUISITELIST.empty())
            o.desc2 = "Записей " + std::to_string(r.PQEDREQUISITELIST.size());
    });
    finSetCosRow("ED542", [](cUFEBC& u, void* rec, FinCosText& o) {
        const gED542& r = edRecord<gED542>(rec);
        o.bank = centre(u);
        o.desc1 = r.SZREPEATRECEPTINQCODE.str();
        o.desc2 = r.GREPLY.ANNOTATION.str();
        o.red = r.GREPLY.TYPE == 201;
    });
}

} // namespace

// ---- Registration -------------------------------------------------------------------------

void registerFinancialSwift() {
    // Sets the view before the type goes to finRegister, since the type is moved away there.
    auto reg = [](EdType t, EdType::ViewFn view) {
        t.view = std::move(view);
        finRegister(std::move(t));
    };
    {
        EdType t = finType<gED503>("ED503", 503, tED503());
        t.write = [](cUFEBC& u, const void* rec, std::string& out, int) {
            return finWriteED503(u, *static_cast<const gED503*>(rec), out);
        };
        t.link = &finLinkAnswersED503;
        t.create = [](cUFEBC& u, const EdAny*) { return finCreateED503(u); };
        // The type must be registered before the amend below, which finds it by name.
        reg(std::move(t), swiftFrameView<gED503>("ED503", &fill503));
        // The containers' texts are decoded once the envelope is read.
        edRegistry().amend("ED503", [](EdType& me) {
            // The new reader wraps the old one. The capture moves the old function out before the
            // assignment replaces it, so the inner call reaches the original reader and not this
            // one.
            me.read = [read = me.read](cUFEBC& u, void* rec, tqXML& q, std::size_t& pos,
                                       int32_t fileId) {
                // The reader takes pos by reference and may move it, so the start of the envelope
                // is kept for finding the containers afterwards.
                const std::size_t root = pos;
                const int r = read(u, rec, q, pos, fileId);
                // Documents are also decoded when the envelope was read with a bad value; any
                // other error skips them. A failed decoding turns a result of 0 into kEdBadValue,
                // while successful decoding leaves the envelope's own result as it was.
                if ((r == 0 || r == kEdBadValue) &&
                    !finReadSWIFTDocuments(u, edRecord<gED503>(rec), q, root))
                    return kEdBadValue;
                return r;
            };
        });
    }
    // ED508 gets only a view here, with no writer, linking or creation: it serves as an answer,
    // and finLinkAnswersED503 attaches it to its envelope.
    reg(finType<gED508>("ED508", 508, tED508()), swiftFrameView<gED508>("ED508", &fill508));
    {
        EdType t = finType<gED542>("ED542", 542, tED542());
        t.write = [](cUFEBC& u, const void* rec, std::string& out, int) {
            return finWriteED542(u, *static_cast<const gED542*>(rec), out);
        };
        t.link = &finLinkAnswersED542;
        t.create = [](cUFEBC& u, const EdAny*) { return finCreateED542(u); };
        reg(std::move(t), swiftFrameView<gED542>("ED542", &fill542));
    }
    {
        EdType t = finType<gED540>("ED540", 540, tED540());
        t.write = [](cUFEBC& u, const void* rec, std::string& out, int) {
            return finWriteED540(u, *static_cast<const gED540*>(rec), out);
        };
        t.link = &finLinkAnswersED540;
        t.create = [](cUFEBC& u, const EdAny*) { return finCreateED540(u); };
        reg(std::move(t), swiftFrameView<gED540>("ED540", &fill540));
    }
    reg(finType<gED541>("ED541", 541, tED541()), swiftFrameView<gED541>("ED541", &fill541));
    swiftCosRows();
}

} // namespace tq
