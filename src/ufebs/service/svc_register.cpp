// The service types in the registry: readers, loaders, windows by the message frame, views by
// reference, linkings, file names, creations and prints.
#include "common/tqxml.h"
#include "platform/number_text.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_frame.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/core/ufebs_hooks.h"
#include "ufebs/core/ufebs_workplace.h"
#include "ufebs/incoming/answers.h"
#include "ufebs/incoming/day_services.h"
#include "ufebs/incoming/payment_list.h"
#include "ufebs/incoming/rnp_reports.h"
#include "ufebs/info/info_frame.h"
#include "ufebs/info/info_windows.h"
#include "ufebs/service/service_views.h"
#include "ufebs/service/svc_service.h"
#include "ufebs/workplace/day_instances.h"
#include "ufebs/workplace/ed244_answer.h"
#include "ufebs/workplace/ed274_report.h"
#include "ufebs/workplace/ed_tree.h"
#include "ufebs/workplace/pnu_list.h"
#include "ufebs/workplace/workplace_actions.h"
#include "ufebs/workplace/workplace_lists.h"
#include "ufebs/workplace/workplace_pickers.h"
#include "ufebs/workplace/workplace_tools.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <tuple>

namespace tq {

namespace {

// Binds the service message types to the registry, so that a message can be read, filed in the
// day, shown, printed and answered through its type's entry. registerUfebsServiceB does the
// wiring: it registers the received types built by svcType and amends the entries of the types
// declared with their writers. The fill functions turn a record into the rows, lists and buttons
// of an EdFrameModel, and frameView wraps each of them as the view function of a type. Buttons and
// list openers run after the fill has returned, so what they need of the record is captured by
// value or held by a shared pointer. The closing functions rebuild the ED273 package behind an
// ED274 from the day's own rows.
std::string codeAnd(std::string_view code, std::string_view text) {
    return std::string(code) + (text.empty() ? "" : "  " + std::string(text));
}
// Puts the common key rows at the head of a window. The EDReceiver row is added only when the
// record type has that member, which is decided at compile time, so one template serves ED243
// without a receiver and ED241 with one. requestHead and clarifyAnswerHead later find the rows by
// the exact labels "EDAuthor:" and "EDReceiver:"; a label changed here must be changed there too.
template <class R> void keyRows(EdFrameGroup& g, const R& r) {
    g.row("XMLNS:", r.XMLNS.str())
        .row("EDNo:", std::to_string(r.EDNO))
        .row("EDDate:", dateText(r.EDDATE))
        .row("EDAuthor:", r.EDAUTHOR.str());
    if constexpr (requires { r.EDRECEIVER; })
        g.row("EDReceiver:", r.EDRECEIVER.str());
}

// Builds a group with a message key and a button that opens the message. The EDAuthor row has to
// stay the last row, because namedRefGroup rewrites the group's last row to add the author's name.
// The group is returned so that callers can go on with it.
EdFrameGroup& refGroup(cUFEBC& u, EdFrameModel& m, const std::string& title, const gEDRef& ref,
                       const std::string& button = "Просмотр", const std::string& hint = {}) {
    return m.group(title)
        .row("EDNo:", wholeOrBlank(ref.EDNO))
        .row("EDDate:", dateText(ref.EDDATE))
        .row("EDAuthor:", ref.EDAUTHOR.str())
        .button(button, edRefAction(u, ref), hint);
}

// The same with the display name of the message's author beside it.
void namedRefGroup(cUFEBC& u, EdFrameModel& m, const std::string& title, const gEDRef& ref,
                   const std::string& hint) {
    EdFrameGroup& g = refGroup(u, m, title, ref, "Просмотр", hint);
    // This relies on refGroup adding the author last. The directory is asked for a name only when
    // the author is not empty; with an empty author codeAnd gets two empty texts and the cell
    // stays empty.
    g.rows.back().value =
        codeAnd(ref.EDAUTHOR.view(),
                ref.EDAUTHOR.empty() ? std::string() : DayServices::nameByUIS(u, ref.EDAUTHOR.view()));
}

void partInfo(EdFrameModel& m, const gPartInfo& p) {
    m.group("PartInfo")
        .row("PartNo:", wholeOrBlank(p.PARTNO))
        .row("PartQuantity:", wholeOrBlank(p.PARTQUANTITY))
        .row("PartAggregateID:", p.PARTAGGREGATEID.str());
}

// The second argument of group marks the answer as hidden while a message is being sent (mode 2),
// the same flag that answerLine passes as !whileSending. The button acts on the key of the linked
// answer, not on the key of the message shown.
void replyGroup(cUFEBC& u, EdFrameModel& m, const gReply& r, const std::string& hint = {},
                const std::string& button = "Просмотр") {
    m.group("Ответ EDRefID", true)
        .row("EDType:", wholeOrBlank(r.TYPE))
        .row("Annotation:", r.ANNOTATION.str())
        .row("EDNo:", wholeOrBlank(r.GEDREF.EDNO))
        .row("EDDate:", dateText(r.GEDREF.EDDATE))
        .row("EDAuthor:", r.GEDREF.EDAUTHOR.str())
        .button(button, edRefAction(u, r.GEDREF), hint);
}

// "Прохождение ED" of a clarification request: the message's history, through the workplace.
void historyButton(cUFEBC& u, EdFrameModel& m, const std::string& type, const gEDRef& key,
                   const std::string& hint = "Прохождение ED") {
    // The workplace is looked up when the button is pressed, not when the window is built, and
    // with none bound the press does nothing. Type and key are captured by value because the
    // caller's arguments are gone by then.
    m.buttons.push_back({"Прохождение ED", hint, [&u, type, key] {
                             if (UfebsWorkplace* w = UfebsWorkplace::bound())
                                 w->history(u, type, key.EDAUTHOR.view(), key.EDDATE, key.EDNO);
                         }});
}

// "Ответ:": the notice linked to the message (its type and annotation, the button that shows
// it) and "..." with the message's history; hidden and disabled with the answer in mode 2
// unless `whileSending`.
void answerLine(cUFEBC& u, EdFrameModel& m, const gReply& reply, const std::string& type,
                const gEDRef& key, const std::string& answerHint = {},
                const std::string& historyHint = "Прохождение ED", bool whileSending = false) {
    // The flag is inverted on the way: group expects "hide while sending", the caller says "show
    // while sending". ED273 and the clarification answers pass true and keep the line in mode 2;
    // ED274, ED275's answer ED276 and other callers with the default lose it there.
    m.group("Ответ:", !whileSending)
        .row("EDType:", wholeOrBlank(reply.TYPE))
        .row("Annotation:", reply.ANNOTATION.str())
        .button("Ответ:", edRefAction(u, reply.GEDREF), answerHint)
        .button(
            "...",
            [&u, type, key] {
                if (UfebsWorkplace* w = UfebsWorkplace::bound())
                    w->history(u, type, key.EDAUTHOR.view(), key.EDDATE, key.EDNO);
            },
            historyHint);
}


// Copies the three key fields of a record into a gEDRef, which is what the references, history and
// print functions take. It works for any record with EDNO, EDDATE and EDAUTHOR, payment rows
// (tqED1__) included, and the result does not depend on the record's lifetime.
template <class R> gEDRef keyOf(const R& r) {
    gEDRef k;
    k.EDNO = r.EDNO;
    k.EDDATE = r.EDDATE;
    k.EDAUTHOR = r.EDAUTHOR.view();
    return k;
}

// The window of a type through the frame, its own groups from `fill`.
template <class R>
EdType::ViewFn frameView(const char* name, void (*fill)(cUFEBC&, R&, EdFrameModel&)) {
    // The returned function outlives this call, so it keeps the name as a string of its own
    // instead of the caller's pointer.
    const std::string n = name;
    return [n, fill](cUFEBC& u, void* rec, int mode) {
        // The type is looked up at each opening and not once here. In registerUfebsServiceB
        // frameView is evaluated as an argument of reg, before the type is registered, so a
        // pointer taken at that moment would not find the entry.
        const EdType* t = edRegistry().find(n);
        if (!t)
            return UFEBS_NOT_AVAILABLE;
        // The record arrives untyped. R must be the record type registered under this name; the
        // template argument and the name at the call of frameView have to agree, since the
        // compiler cannot compare them.
        R& r = edRecord<R>(rec);
        return edFrameView(u, *t, rec, mode, [&](EdFrameModel& m) {
            // A message of the day shows the file it was loaded from.
            if (m.fileName.empty() && m.fileId != 0)
                if (const tqDayFile* f = u.dayFile(m.fileId))
                    m.fileName = f->SZFILE.str();
            // The fill runs after the file name is settled, because fill221, fill222 and fill273
            // read m.fileName for their lists, buttons and hints.
            fill(u, r, m);
            // This can only take the protection-code part away: a model that came without it stays
            // without it, whatever serviceShowsZK answers.
            m.hasSig = m.hasSig && serviceShowsZK(n);
        });
    };
}

// ---- Windows ------------------------------------------------------------------------------

void fill217(cUFEBC& u, gED217& r, EdFrameModel& m) {
    // Shows the intraday credit message with its operations as a two-level tree. The record holds
    // operations and documents in two flat lists, and the tree is put together here by matching
    // the operation's ID with the document's ID_CREDITINFO.
    EdFrameGroup& g = m.group();
    keyRows(g, r);
    g.row("InfoDate:", dateText(r.INFODATE))
        .row("BIC:", r.BIC.str())
        .row("CorrespAcc:", r.CORRESPACC.str());
    m.group("PartInfo")
        .row("No:", wholeOrBlank(r.GPARTINFO.PARTNO))
        .row("Quantity:", wholeOrBlank(r.GPARTINFO.PARTQUANTITY))
        .row("AggregateID:", r.GPARTINFO.PARTAGGREGATEID.str());
    refGroup(u, m, "InitialED", r.GINITIALED, "InitialED:");
    // The credit tree: each operation, then its own documents (same number, same message).
    EdFrameGroup& tree = m.group("Предоставление/погашение внутридневного кредита");
    // The column groups head their first column.
    tree.list.heads = {"Реквизиты расчетного документа и его сумма",
                       "CreditLimit: Sum",
                       "Session: CashDocNo",
                       "EndTime",
                       "DebtBefore",
                       "DebtAfter",
                       "Файл: ID",
                       "Имя"};
    // A tree: each operation a node, its settlement documents under it.
    for (const tqCreditInfo& c : r.PQCREDITINFO) {
        // Operation and document rows both carry eight cells for the eight heads, but share
        // columns with different contents: the second holds an operation's credit limit or a
        // document's sum, the third a session or a cash document number. That is why some heads
        // name two things.
        tree.list.rows.push_back({c.SZCREDITOPERATION.str(), c.CREDITLIMIT.textOrBlank(),
                                  c.SESSIONID.str(), edTimeText(c.ENDTIME),
                                  c.DEBTBEFORE.textOrBlank(), c.DEBTAFTER.textOrBlank(),
                                  std::to_string(c.GFILEPOS.ID), r.GFILEPOS.SZFN.str()});
        // levels runs parallel to rows, one entry for each row in the same order. A row pushed
        // without its level would shift the nesting of the rows after it.
        tree.list.levels.push_back(1);
        for (const tqAccDocInfo& d : r.PQACCDOCINFO) {
            // The documents of the whole message are scanned for each operation. With operations 1
            // and 2 and documents tagged 1, 2, 1, the tree reads operation 1, its two documents,
            // operation 2, its one document. The operations therefore need distinct IDs within a
            // message.
            if (d.ID_CREDITINFO != c.ID)
                continue;
            // The document has no columns of its own for number, date and kind, so they are joined
            // into the text of the first cell. A zero date is written as a blank instead of being
            // formatted.
            std::string s = "AccDocNo=" + d.ACCDOCNO.str() +
                            ", AccDocDate=" + (d.ACCDOCDATE ? dateText(d.ACCDOCDATE) : " ") + " " +
                            d.SZPAYTKIND.str();
            tree.list.rows.push_back({s, d.SUM.textOrBlank(), d.CASHDOCNO.str(), "", "", "",
                                      std::to_string(d.GFILEPOS.ID), r.GFILEPOS.SZFN.str()});
            tree.list.levels.push_back(2);
        }
    }
    // A message without operations shows no empty tree. The group is removed as the last group of
    // the last tab, so this has to stay directly behind the building of the tree: a group added in
    // between would be removed in its place. The reference tree must not be used after this.
    if (tree.list.rows.empty())
        m.tabs.back().groups.pop_back();
}

// The record of ED218 keeps bare codes, so their texts are looked up while the window is built,
// unlike ED219 and ED220, whose records carry the texts beside the codes.
void fill218(cUFEBC& u, gED218& r, EdFrameModel& m) {
    EdFrameGroup& g = m.group();
    keyRows(g, r);
    std::string id, making;
    u.mGetReportIDText(r.REPORTID.view(), id);
    u.mGetCodeText("MakingStatusCode", r.MAKINGSTATUSCODE.view(), making);
    // The report's description is cut to its first 63 bytes. substr from position 0 accepts a
    // shorter or empty text, and codeAnd then shows the code alone if nothing is left.
    g.row("ReportID:", codeAnd(r.REPORTID.view(), id.substr(0, 63)))
        .row("ReportDate:", edDateText(r.REPORTDATE))
        .row("MakingStatusCode:", codeAnd(r.MAKINGSTATUSCODE.view(), making));
    replyGroup(u, m, r.GREPLY);
}

// Shows a report twice, cut into rows on one tab and whole on the other. Both come from a single
// call of svcReportText, which finds the text through the record, as the record itself keeps just
// its place in the file or a short text. In the other modes both tabs stand with no text.
void fill219(cUFEBC& u, gED219& r, EdFrameModel& m) {
    EdFrameGroup& g = m.group();
    keyRows(g, r);
    g.row("ReportID:", codeAnd(r.REPORTID.view(), r.SZDESC.view()))
        .row("ReportDate:", edDateText(r.REPORTDATE))
        .row("", std::to_string(r.P_PTR1) + " " + std::to_string(r.P_PTR2));
    partInfo(m, r.GPARTINFO);
    refGroup(u, m, "InitialED", r.GINITIALED, "InitialED:");
    // The report's text, read from the file only in view mode.
    const std::string text = m.mode == 0 ? svcReportText(u, r) : std::string();
    m.tab("Таблица");
    EdFrameGroup& rows = m.group();
    rows.list.heads = {"Строки"};
    rows.list.fixedPitch = true; // the form's columns line up as the report lays them out
    // Cuts the text at CR LF pairs; a lone LF does not end a row. For the four characters A, CR,
    // LF, B the first round finds the break at 1 and goes on at 3, the second finds none, takes B
    // and sets at to 6, which ends the loop. A text that ends with a break gets no empty row
    // behind it, and an empty text gives no rows.
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos)
            end = text.size();
        rows.list.rows.push_back({text.substr(at, end - at)});
        at = end + 2;
    }
    // The same text whole, as it came.
    m.tab("Текст");
    m.group().textBox(text);
    // The button may be pressed long after this function has returned, so it works on its own copy
    // of the record and not on the reference r.
    const gED219 copy = r;
    m.buttons.push_back({"Печать", "Печать", [&u, copy] {
                             // Printing is offered for form 0401318 alone, since svcPrintReport318
                             // splits the text into that form's statement and invoice. For another
                             // form the message names its number and nothing is printed.
                             if (copy.REPORTID.view() != "0401318") {
                                 message("", "Загрушка (печать этого отчета " +
                                                 copy.REPORTID.str() + " пока не поддерживается)");
                                 return;
                             }
                             // The text is fetched again instead of capturing the one shown, which
                             // is empty when the window was opened in a mode other than 0.
                             svcPrintReport318(u, svcReportText(u, copy));
                         }});
}

void fill220(cUFEBC& u, gED220& r, EdFrameModel& m) {
    EdFrameGroup& g = m.group();
    keyRows(g, r);
    g.row("InquiryPeriodCode:", codeAnd(r.INQUIRYPERIODCODE.view(), r.SZINQUIRYPERIODCODE.view()))
        .row("EDTypeCode:", codeAnd(r.EDTYPECODE.view(), r.SZEDTYPECODE.view()))
        .row("InquiryDate:", edDateText(r.INQUIRYDATE));
    replyGroup(u, m, r.GREPLY);
}

// Shows an account statement with its copies and brief copies. Each of the two lists is prepared
// in two orders at once: rows for the sort switch on and rowsOff for off, so switching needs no
// access to the record. The sorting works on pointers into r, which serve only while this function
// runs; cells and openers take copies.
void fill221(cUFEBC& u, gED221& r, EdFrameModel& m) {
    EdFrameGroup& g = m.group();
    keyRows(g, r);
    g.row("Acc:", r.ACC.str(), "Номер счета, по которому формируется ЭСИД  [1]")
        .row("AbstractDate:", dateText(r.ABSTRACTDATE), "Дата, на которую формируется выписка [1]")
        .row("EndTime:", edTimeText(r.ENDTIME),
             "Конец периода формирования выписки. Реквизит содержит: конец периода формирования "
             "промежуточной и свернутой выписки; время, на которое формируется окончательная "
             "выписка или отчет об остатке на счете [1]")
        .row("TransDate:", dateText(r.TRANSDATE), "Дата совершения операций по счету [1]")
        .row("EnterBal:", r.ENTERBAL.textOrBlank(),
             "Входящий остаток на счете участника (дебетовый остаток - отрицательный, кредитовый - "
             "положительный)   [1]")
        .row("CreditQuantity:", wholeOrBlank(r.CREDITQUANTITY),
             "Количество документов по кредиту счета участников (если больше нуля)  Целое, до 9 "
             "разрядов.    [0..1]")
        .row("CreditSum:", r.CREDITSUM.textOrBlank(),
             "Общая сумма документов по кредиту счета участников (если больше нуля)[0..1]")
        .row("DebetQuantity:", wholeOrBlank(r.DEBETQUANTITY),
             "Количество электронных документов в пакете ЭД или ЭСИД. Количество документов по "
             "дебету счета участников (если больше нуля)[0..1]")
        .row("DebetSum:", r.DEBETSUM.textOrBlank(),
             "Общая сумма документов по дебету счета участников (если больше нуля)[0..1]")
        .row("OutBal:", r.OUTBAL.textOrBlank(),
             "Исходящий остаток на счете участника (дебетовый остаток - отрицательный, кредитовый "
             "- положительный)  [1]")
        .row("ExcludedEDQuantity:", wholeOrBlank(r.EXCLUDEDEDQUANTITY),
             "Количество исключенных документов по счету участников (если больше нуля)    Целое, "
             "до 9 разрядов.    [0..1]")
        .row("ExcludedEDSum:", r.EXCLUDEDEDSUM.textOrBlank(),
             "Общая сумма исключенных документов по счету участников (если больше нуля) [0..1]")
        .row("CreditLimitSum:", r.CREDITLIMITSUM.textOrBlank(),
             "Сумма лимита внутридневного кредита (если больше нуля) [0..1]")
        .row("ReservedSum:", r.RESERVEDSUM.textOrBlank(),
             "Сумма забронированных средств (если больше нуля)  [0..1]");
    partInfo(m, r.GPARTINFO);
    refGroup(u, m, "InitialED", r.GINITIALED, "InitialED:");
    // "Сортировка по сумме" is on when the window opens; off, the copies go by author, date and
    // number and the brief copies keep their order. The column groups head their first column.
    const std::string file = m.fileName.empty() ? r.GFILEPOS.SZFN.str() : m.fileName;
    // A copy that names a file of its own shows that one; otherwise the statement's file stands
    // in, which is the window's file name or, failing that, the record's.
    auto fileOf = [&file](const gFilePos& p) {
        return p.SZFN.empty() ? file : p.SZFN.str();
    };
    std::vector<const tqEDCopy*> bySum, byKey;
    for (const tqEDCopy& c : r.PQEDCOPY)
        bySum.push_back(&c);
    // byKey is taken before bySum is sorted, so both start in the order of the message, and the
    // stable sorts below keep that order among equal entries.
    byKey = bySum;
    // Largest sum first. For sums 100, 300, 100 the order becomes 300, then the first 100, then
    // the last one, because a stable sort does not swap equal elements.
    std::stable_sort(bySum.begin(), bySum.end(),
                     [](const tqEDCopy* a, const tqEDCopy* b) { return a->SUM.v > b->SUM.v; });
    std::stable_sort(byKey.begin(), byKey.end(), [](const tqEDCopy* a, const tqEDCopy* b) {
        // The tuples compare author, then date, then number. The author is compared as text, so
        // its characters decide and not a numeric value.
        return std::tuple(a->EDAUTHOR.view(), a->EDDATE, a->EDNO) <
               std::tuple(b->EDAUTHOR.view(), b->EDDATE, b->EDNO);
    });
    m.tab("EDCopy");
    EdFrameGroup& c = m.group();
    c.list.heads = {"Тип",   "EDRef: EDNo", "EDDate",     "EDAuthor",   "CtrlCode: Code",
                    "Описание", "№",        "Дата",       "Сумма",      "Получатель",
                    "Плательщик", "Назначение", "Файл: ID", "Имя"};
    c.list.sortSwitch = "Сортировка по сумме";
    // Builds the fourteen cells in the order of the fourteen heads above; the payee comes before
    // the payer in both. Both orders of the list use this one function, so a row reads the same
    // whichever way the switch stands.
    auto copyRow = [&](const tqEDCopy* e) {
        return std::vector<std::string>{e->ED_TYPE.str(),      wholeOrBlank(e->EDNO),
                                        dateText(e->EDDATE),   e->EDAUTHOR.str(),
                                        e->CTRLCODE.str(),     e->SZCTRLCODE.str(),
                                        e->ACCDOCNO.str(),     dateText(e->ACCDOCDATE),
                                        e->SUM.textOrBlank(),  e->PAYEENAME.str(),
                                        e->PAYERNAME.str(),    e->PURPOSE.str(),
                                        std::to_string(e->GFILEPOS.ID), fileOf(e->GFILEPOS)};
    };
    for (const tqEDCopy* e : bySum)
        c.list.rows.push_back(copyRow(e));
    for (const tqEDCopy* e : byKey)
        c.list.rowsOff.push_back(copyRow(e));
    // Enter or a double click: the copied payment in the view window of its type.
    auto opener = [&u](const std::vector<const tqEDCopy*>& order) {
        // The opener receives a row's position, not its key. It therefore holds the messages in
        // the very order in which the rows were added, and has to be made from the same pointer
        // vector as they were. The message handles and control texts are copied because the
        // pointers lead into a record that may be gone when a row is opened.
        std::vector<std::pair<EdAny, std::string>> held;
        for (const tqEDCopy* e : order)
            held.emplace_back(e->SZBUFFER, e->SZCTRLCODE.str());
        return [&u, held](std::size_t i) {
            if (i < held.size())
                serviceOpenCopy(u, held[i].first, held[i].second, true);
        };
    };
    // open belongs to rows and openOff to rowsOff. Exchanging the two would open a different
    // payment from the one selected whenever the two orders differ.
    c.list.open = opener(bySum);
    c.list.openOff = opener(byKey);
    std::vector<const tqEDCopyBrf*> brf, given;
    for (const tqEDCopyBrf& b : r.PQEDCOPYBRF)
        brf.push_back(&b);
    // The order of the message is saved before brf is sorted by sum; it is what the list shows
    // with the switch off.
    given = brf;
    std::stable_sort(brf.begin(), brf.end(), [](const tqEDCopyBrf* a, const tqEDCopyBrf* b) {
        return a->SUM.v > b->SUM.v;
    });
    m.tab("EDCopyBrf");
    EdFrameGroup& b = m.group();
    b.list.heads = {"CtrlCode: Code", "Описание", "Сумма", "EDRefID: EDNo", "EDDate",
                    "EDAuthor",       "Файл: ID", "Имя"};
    b.list.sortSwitch = "Сортировка по сумме";
    // The brief copies are shown with eight cells for eight heads. The key shown is the one of the
    // referenced message (GEDREFID), and no open action is set for this list.
    auto brfRow = [&](const tqEDCopyBrf* e) {
        return std::vector<std::string>{e->CTRLCODE.str(), e->SZCTRLCODE.str(),
                                        e->SUM.textOrBlank(), wholeOrBlank(e->GEDREFID.EDNO),
                                        dateText(e->GEDREFID.EDDATE), e->GEDREFID.EDAUTHOR.str(),
                                        std::to_string(e->GFILEPOS.ID), fileOf(e->GFILEPOS)};
    };
    for (const tqEDCopyBrf* e : brf)
        b.list.rows.push_back(brfRow(e));
    for (const tqEDCopyBrf* e : given)
        b.list.rowsOff.push_back(brfRow(e));
}

// Shows the cash notice with two references: the payment it concerns (GEDREFID) and the message it
// answers (GINITIALED). Both use the standard button of refGroup.
void fill222(cUFEBC& u, gED222& r, EdFrameModel& m) {
    EdFrameGroup& g = m.group();
    keyRows(g, r);
    g.row("БИК УБР (BIC):", codeAnd(r.BIC.view(), r.SZBANKNAME.view()))
        .row("№ касс.документа (CashDocNo):", r.CASHDOCNO.str())
        .row("Дата касс. документа (CashDocDate):", dateText(r.CASHDOCDATE))
        .row("Лицевой счет кассы 20202 (CashAcc):", r.CASHACC.str())
        .row("Признак д\\к к л\\с кассы (CashDC):", r.CASHDC.str())
        .row("Общая сумма документа (Sum):", r.SUM.textOrBlank())
        .row("Счет, корр-щий со счетом кассы (CorrAcc):", r.CORRACC.str())
        .row("Содержание операции", r.REFDOCINFO.str());
    refGroup(u, m, "Идентификаторы исходного ЭПС - EDRefID", r.GEDREFID);
    refGroup(u, m, "Идентификаторы исходного ЭСИС. - ED", r.GINITIALED);
    // Written out here instead of calling sessionGroup, because this window has its own labels and
    // hints and leaves a zero settlement time empty without formatting it.
    m.group("Session  Тип и номер рейса (или время исполнения).")
        .row("SessionType:", r.GSESSION.SESSIONTYPE.str(), "Тип рейса")
        .row("SessionID:", r.GSESSION.SESSIONID.str(), "Номер рейса")
        .row("SettlementTime:",
             r.GSESSION.SETTLEMENTTIME ? edTimeText(r.GSESSION.SETTLEMENTTIME) : std::string(),
             "Время исполнения распоряжения");
    // The file the window shows (a message of the day: the file it was loaded from).
    const std::string file = m.fileName.empty() ? r.GFILEPOS.SZFN.str() : m.fileName;
    m.buttons.push_back({"в АБС", "Выгрузка в АБС", [&u, file] {
                             // The file name was fixed when the window was built, while u.LDATE is
                             // read at the press, so the date handed over is that of the day
                             // loaded at that moment.
                             WorkplaceTools::mMakeXML2ABSCmd(u, file, 0, u.LDATE);
                         }});
}

// Shared by the requests ED240 and ED242, whose windows label the session alike.
void sessionGroup(EdFrameModel& m, const gSession& s) {
    m.group("Session Тип и номер рейса в котором произошло исполнение распоряжения")
        .row("Тип рейса:", s.SESSIONTYPE.str())
        .row("Номер рейса:", s.SESSIONID.str())
        .row("Время исполнения распоряжения:", edTimeText(s.SETTLEMENTTIME));
}

void fill240(cUFEBC& u, gED240& r, EdFrameModel& m) {
    EdFrameGroup& g = m.group();
    keyRows(g, r);
    g.row("Тип запроса информации:",
          codeAnd(r.EXCHANGETYPECODE.view(), r.SZEXCHANGETYPECODE.view()))
        .row("Тип ЭС:", r.EDTYPENO.str())
        .row("SessionID:", r.SESSIONID.str())
        .row("Дата, за которую запрашивается ЭС:", dateText(r.INQUIRYDATE))
        .row("ARMNo:", r.ARMNO.str(),
             "Номер АРМ. \r\nМожет быть заполнен последними двумя знаками полей \r\nTo(From) "
             "служебных конвертов переданных(полученных) ЭС\r\n(ARMNo)");
    sessionGroup(m, r.GSESSION);
    m.group("Диапазон времени, в который сообщения были получены из АС ППС/отправлены в АС ППС.")
        .row("Начало диапазона времени:", r.GTIMEFROMTO.TIMEFROM.str())
        .row("Конец диапазона времени:", r.GTIMEFROMTO.TIMETO.str());
    replyGroup(u, m, r.GREPLY);
}

// Shows the list of messages that answers an inquiry. Each row holds two keys: the message's own
// in the first three columns and the one it refers to in columns seven to nine.
void fill241(cUFEBC& u, gED241& r, EdFrameModel& m) {
    EdFrameGroup& g = m.group();
    keyRows(g, r);
    partInfo(m, r.GPARTINFO);
    refGroup(u, m, "InitialED", r.GINITIALED, "InitialED:");
    EdFrameGroup& l = m.group("EDRequisiteList");
    l.list.heads = {"EDNo",
                    "EDDate",
                    "EDAuthor",
                    "EDTypeNo",
                    "TransportFileName",
                    "EDProcessingTime",
                    "EDRef EDNo",
                    "EDRef EDDate",
                    "EDRef EDAuthor",
                    "Файл ID",
                    "Файл Pos1",
                    "Файл Pos2",
                    "Файл Имя"};
    // Thirteen cells for the thirteen heads above, in the same order; a column added to one has to
    // be added to the other at the same place.
    for (const tqEDRequisiteList& e : r.PQEDREQUISITELIST)
        l.list.rows.push_back({wholeOrBlank(e.EDNO), dateText(e.EDDATE), e.EDAUTHOR.str(),
                               e.EDTYPENO.str(), e.TRANSPORTFILENAME.str(),
                               edTimeText(e.EDPROCESSINGTIME), wholeOrBlank(e.GEDREFID.EDNO),
                               dateText(e.GEDREFID.EDDATE), e.GEDREFID.EDAUTHOR.str(),
                               std::to_string(e.GFILEPOS.ID), wholeOrBlank(e.GFILEPOS.POS1),
                               wholeOrBlank(e.GFILEPOS.POS2), e.GFILEPOS.SZFN.str()});
    // Enter or a double click opens the message the row names.
    const std::vector<tqEDRequisiteList> rows = r.PQEDREQUISITELIST;
    // A row opens by the message's own key, not by the EDRef key shown further right. The list is
    // copied for it, and a position outside the list is ignored.
    l.list.open = [&u, rows](std::size_t i) {
        if (i < rows.size())
            u.mViewED_ByRef(rows[i].EDAUTHOR.view(), rows[i].EDDATE, rows[i].EDNO);
    };
}

void fill242(cUFEBC& u, gED242& r, EdFrameModel& m) {
    EdFrameGroup& g = m.group();
    keyRows(g, r);
    std::string code, system;
    u.mGetCodeText("RepeatReceptInqCode", r.REPEATRECEPTINQCODE.view(), code);
    g.row("RepeatReceptInqCode:", codeAnd(r.REPEATRECEPTINQCODE.view(), code))
        .row("EDTypeNo:", r.EDTYPENO.str())
        .row("ARMNo:", r.ARMNO.str(),
             "Номер АРМ. \r\nМожет быть заполнен последними двумя знаками полей To(From) "
             "служебных конвертов переданных(полученных) ЭС\r\n(ARMNo)");
    sessionGroup(m, r.GSESSION);
    refGroup(u, m, "Идентификаторы ЭС. - EDRefID", r.GEDREFID);
}

// The direction of a clarification: the line its reader settled, else the bank's own ("в") or
// another's ("из").
// A name the reader could not know yet (the participants' directory came later in the day) is
// looked up when shown.
template <class R> std::string direction(cUFEBC& u, const R& r, const char* what) {
    // Works for both formats. The counterpart of the bank's own message is its receiver where the
    // record has one, and otherwise the author of the payment concerned; the counterpart of
    // another bank's message is its author. An own first-format request about a payment of bank X
    // therefore reads "Запрос в" and the name of X.
    const bool own = r.EDAUTHOR.view() == u.SZCODE.view();
    std::string other;
    if constexpr (requires { r.EDRECEIVER; })
        other = own ? r.EDRECEIVER.str() : r.EDAUTHOR.str();
    else
        other = own ? r.GORIGINALEPD.EDAUTHOR.str() : r.EDAUTHOR.str();
    // SZOPER is filled by clarifyDirection when a message is read without error. A record that did
    // not pass that way, or whose read reported a bad value, has it empty, and the line is
    // composed below from the keys alone.
    if (!r.SZOPER.empty())
        return r.SZOPER.str() + " " + (r.SZBANK.empty() ? DayServices::nameByUIS(u, other) : r.SZBANK.str());
    return std::string(what) + (own ? " в " : " из ") + DayServices::nameByUIS(u, other);
}

// The clarification request's head in both formats: the key with the author's (and the
// receiver's) display name, the direction, the bank of the payment's author, the request code,
// the payment (shown in the day of its date) and the answer, each with "Просмотр ЭД".
template <class R> void requestHead(cUFEBC& u, EdFrameModel& m, const R& r) {
    // Serves gED243 and gED243_v2, which share the member names used here. The parts that differ
    // between the formats, details and field lists, are added by the callers on tabs of their own.
    auto named = [&u](const std::string& uis) {
        return codeAnd(uis, uis.empty() ? std::string() : DayServices::nameByUIS(u, uis));
    };
    EdFrameGroup& g = m.group();
    keyRows(g, r);
    // Adds names to rows that keyRows has already made. Going by label and not by position keeps
    // this right both with and without an EDReceiver row, and it has to run while the cells still
    // hold the bare code, since that cell is the key of the name lookup.
    for (EdFrameRow& row : g.rows)
        if (row.label == "EDAuthor:" || row.label == "EDReceiver:")
            row.value = named(row.value);
    const gEDRef epd = r.GORIGINALEPD;
    const std::string epdAuthor = epd.EDAUTHOR.str();
    g.row("", direction(u, r, "Запрос"))
        .row("Запрос в ", epdAuthor.empty() ? std::string() : DayServices::nameByUIS(u, epdAuthor))
        .row("RequestCode", codeAnd(r.EDDEFINEREQUESTCODE.view(), r.SZEDDEFINEREQUESTCODE.view()),
             "Код запроса");
    m.group("Идентификаторы исходного ЭПС - OriginalEPD")
        .row("EDNo:", wholeOrBlank(epd.EDNO))
        .row("EDDate:", dateText(epd.EDDATE))
        .row("EDAuthor:", named(epdAuthor))
        .button("Просмотр ЭД", [&u, epd] {
            // A zero number means the request names no payment, and the button then does nothing.
            // The payment is sought through DayInstances with its own date, which may be another
            // day than the loaded one.
            if (epd.EDNO != 0)
                DayInstances(u).mViewEDInDay(epd.EDAUTHOR.view(), epd.EDDATE, epd.EDNO);
        });
    replyGroup(u, m, r.GREPLY, {}, "Просмотр ЭД");
}

// A field list with each number's name beside it (the record keeps the bare number); `always`,
// its tab stands even when the message has no field.
void fieldList(EdFrameModel& m, const std::string& tab, const std::vector<tqEDFieldList>& rows,
               bool always = false) {
    // The second-format request passes always and keeps its tab even when empty; the second-format
    // answer does not, so its tab appears with the first field.
    if (rows.empty() && !always)
        return;
    m.tab(tab);
    EdFrameGroup& g = m.group();
    g.list.heads = {"FieldNo", "FieldValue"};
    for (const tqEDFieldList& f : rows) {
        // mGetEPDFieldName changes the string it is given from a number into a number with a name,
        // so it gets a copy and the record keeps the bare number.
        std::string named = f.FIELDNO.str();
        PnuList::mGetEPDFieldName(0, named);
        g.list.rows.push_back({named, f.FIELDVALUE.str()});
    }
}
// Shows the register entries with their fields as a two-level list; with no entries there is no
// tab at all. An entry's row has the transaction number in the first cell and an empty second
// cell, so that entry and field rows have the same width.
void reestrList(EdFrameModel& m, const std::string& tab, const std::vector<tqEDReestrInfo>& rows) {
    if (rows.empty())
        return;
    m.tab(tab);
    EdFrameGroup& g = m.group();
    g.list.heads = {"TransactionID/FieldNo", "FieldValue"};
    // A tree: each register entry, its fields under it, each number with its field's name.
    for (const tqEDReestrInfo& e : rows) {
        g.list.rows.push_back({std::to_string(e.TRANSACTIONID), ""});
        g.list.levels.push_back(1);
        for (const tqEDFieldList& f : e.PQEDREESTRFIELDLIST) {
            // Trailing blanks are cut before the name is looked up, so the lookup sees the number
            // alone.
            std::string named = std::string(trimRight(f.FIELDNO.view()));
            PnuList::mGetEPDFieldName(0, named);
            g.list.rows.push_back({named, std::string(trimRight(f.FIELDVALUE.view()))});
            g.list.levels.push_back(2);
        }
    }
}

// "Список": the ED501 banks at the request's author, or at the payment's author when the
// request is the bank's own.
void clarifyContacts(cUFEBC& u, std::string_view author, std::string_view epdAuthor,
                     EdFrameModel& m, std::string_view initialAuthor = {},
                     const char* hint = "Список банков, работающих с ED243") {
    // A participant's first seven characters behind "04" make its BIC: from the author 4583001999
    // comes 4583001 and so 044583001. If that is the bank's own BIC, the request is its own and
    // the payment's author is tried next. substr from 0 accepts an author that is shorter or
    // empty.
    std::string bic = "04" + std::string(author.substr(0, 7));
    if (bic == u.SZBIC.view())
        bic = "04" + std::string(epdAuthor.substr(0, 7));
    // The third choice exists for answers, which pass the author of the request they answer;
    // requests leave it empty and stop at the payment's author. It is reached when both the answer
    // and the payment come from the bank itself.
    if (bic == u.SZBIC.view() && !initialAuthor.empty())
        bic = "04" + std::string(initialAuthor.substr(0, 7));
    m.buttons.push_back({"Список", hint, [&u, bic] {
                             WorkplacePickers::mED501Contacts(u, bic, 0);
                         }});
}

// Another participant wrote the request: its first seven characters are not the bank's BIC
// (characters 3 to 9).
bool clarifyFromOther(cUFEBC& u, std::string_view author) {
    // With the bank's BIC 044583001 characters 3 to 9 are 4583001, so the author 4583001999 counts
    // as the bank itself and any other beginning as another participant. The length is tested
    // first: with a BIC shorter than nine characters the author counts as another participant, and
    // substr is not asked for a position past the end.
    const std::string_view bic = u.SZBIC.view();
    return bic.size() < 9 || author.substr(0, 7) != bic.substr(2, 7);
}

// "Ответить" and "Клиенту" of a request another participant wrote, in the view mode; the
// view-only workplace answers nothing.
void clarifyAnswerButtons(cUFEBC& u, const gEDRef& key, std::function<void()> toClient,
                          EdFrameModel& m) {
    // Without these buttons the window is complete for a request of the bank's own and for the
    // processing and sending modes, so the function simply leaves.
    if (m.mode != 0 || !clarifyFromOther(u, key.EDAUTHOR.view()))
        return;
    // The view-only setting drops the answer alone; the request to the client below is offered
    // there as well.
    if (u.FVIEWMODE == 0) {
        const std::string author = key.EDAUTHOR.str();
        const int32_t date = key.EDDATE, no = key.EDNO;
        m.buttons.push_back({"Ответить", "Написать ответ ED244\nNB!:\nТолько, если текущим днем!",
                             [&u, author, date, no] { mCreateED244(u, author, date, 0, no); }});
    }
    m.buttons.push_back({"Клиенту",
                         "Создать запрос клиенту об уточнении в ДБО\n(в систему Клиент-Банк)",
                         std::move(toClient)});
}

// Shows a first-format request. Its buttons are added in the order in which they appear in the
// code, the shared ones through helpers that decide for themselves whether a button belongs in the
// window.
void fill243(cUFEBC& u, gED243& r, EdFrameModel& m) {
    requestHead(u, m, r);
    historyButton(u, m, "ED243", keyOf(r));
    clarifyContacts(u, r.EDAUTHOR.view(), r.GORIGINALEPD.EDAUTHOR.view(), m);
    const gED243 copy = r;
    m.buttons.push_back({"Печать", "", [&u, copy] {
                             RnpReports::print(svcPrintED243Pages(u, copy), "Печать ED243");
                         }});
    // The hand-over gets the address and size of the button's own copy of the record. That copy
    // lives as long as the button's function, so the address is good for the length of the call.
    clarifyAnswerButtons(u, keyOf(r),
                         [&u, copy] { WorkplaceTools::mABS_ED243(u, &copy, sizeof copy); }, m);
    // The request code picks the one tab shown: the payment's details for 03 and 06, the
    // fields asked for under 08; the other codes show the head alone.
    const std::string_view code = r.EDDEFINEREQUESTCODE.view();
    const auto& q = r.GEDDEFINEREQUESTINFO;
    if (code == "03" || code == "06") {
        m.tab("Отсутствие дубликата");
        m.group()
            .row("Номер р/д", q.ACCDOCNO.str())
            .row("Дата выписки р/д", dateText(q.ACCDOCDATE))
            .row("Счет Получателя", q.ACC.str())
            .row("Сумма", q.SUM.textOrBlank())
            .row("Наименование получателя", q.NAME.str());
    } else if (code == "08") {
        // The fields asked for: ticked ("1") or not.
        m.tab("Значение полей");
        EdFrameGroup& f = m.group("Шаблон для запроса полей - FieldQueryMask");
        const gFieldQueryMask& k = q.GFIELDQUERYMASK;
        // Pairs each label with a pointer to its mark in the record. The table is used up within
        // this branch, so the pointers do not outlive the record.
        const std::pair<const char*, const cstring<2>*> fields[] = {
            {"Поле 60 - ИНН плательщика", &k.FIELD60},
            {"Поле 61 - ИНН получателя", &k.FIELD61},
            {"Поле 101 - Статус составителя р\\д", &k.FIELD101},
            {"Поле 102 - КПП плательщика", &k.FIELD102},
            {"Поле 103 - КПП получателя", &k.FIELD103},
            {"Поле 104 - КБК", &k.FIELD104},
            {"Поле 105 - ОКАТО", &k.FIELD105},
            {"Поле 106 - Основание налог. пл.", &k.FIELD106},
            {"Поле 107 - Налоговый период", &k.FIELD107},
            {"Поле 108 - Номер н\\д", &k.FIELD108},
            {"Поле 109 - Дата н\\д", &k.FIELD109},
            {"Поле 110 - Тип н\\пл.", &k.FIELD110}};
        // Only the exact value "1" ticks a box; an empty mark or another character shows it
        // unticked. checkBox applies to the row added just before it.
        for (const auto& [label, value] : fields)
            f.row(label, value->view() == "1" ? "1" : "").checkBox();
    }
}

// Shows a second-format request. The details all stand on one tab whatever the request code, and
// the presence bits, not the code, decide which are lit.
void fill243v2(cUFEBC& u, gED243_v2& r, EdFrameModel& m) {
    requestHead(u, m, r);
    historyButton(u, m, "ED243", keyOf(r));
    const auto& q = r.GEDDEFINEREQUESTINFO;
    m.tab("Реквизиты, поясняющие запрос");
    // A detail whose presence bit is off is greyed.
    const auto on = [&q](int bit) { return (q.F & bit) != 0; };
    const char* const account = "Номер банковского (лицевого) счета плательщика или получателя";
    const char* const name = "Наименование плательщика или получателя";
    // offUnless applies to the row added just before it, so each call has to follow its own row
    // directly. The rows stand in the order of the window, not of the bits.
    m.group()
        .row("Дата выписки р/д", dateText(q.ACCDOCDATE), "Дата выписки расчетного документа")
        .offUnless(on(1))
        .row("Номер р/д", q.ACCDOCNO.str(), "Номер расчетного документа")
        .offUnless(on(2))
        .row("Счет Плательщика:", q.PAYERACC.str(), account)
        .offUnless(on(4))
        .row("Наименование плательщика", q.PAYERNAME.str(), name)
        .offUnless(on(32))
        .row("Счет Получателя", q.PAYEEACC.str(), account)
        .offUnless(on(8))
        .row("Сумма", q.SUM.textOrBlank(), "Сумма")
        .offUnless(on(16))
        .row("Наименование получателя", q.PAYEENAME.str(), name)
        .offUnless(on(64))
        .row("Текст запроса / Пояснения к запросу", q.EDDEFINEREQUESTTEXT.str())
        .offUnless(on(128));
    fieldList(m, "Список уточняемых реквизитов", q.PQEDFIELDLIST, true);
    reestrList(m, "Список уточняемых реквизитов реестра", q.PQEDREESTRINFO);
    const gED243_v2 copy = r;
    // The sending view shows the print, the hand-over and the bank list disabled, each saying
    // why; the answer and the client's request stay hidden there.
    if (m.mode == 2) {
        const char* const why = "Только при просмотре запроса, не при отправке";
        for (const char* b : {"Печать", "в АБС", "Список"})
            m.buttons.push_back({b, "", {}, {}, why});
        // Leaving here keeps the working versions of the same three buttons, added below, from
        // standing beside the disabled ones.
        return;
    }
    m.buttons.push_back({"Печать", "", [&u, copy] {
                             RnpReports::print(svcPrintED243v2Pages(u, copy), "Печать ED243");
                         }});
    const std::string file = r.GFILEPOS.SZFN.str();
    m.buttons.push_back({"в АБС", "Выгрузка в АБС", [&u, file] {
                             WorkplaceTools::mMakeXML2ABSCmd(u, file, 0, u.LDATE);
                         }});
    clarifyContacts(u, r.EDAUTHOR.view(), r.GORIGINALEPD.EDAUTHOR.view(), m);
    clarifyAnswerButtons(
        u, keyOf(r), [&u, copy] { WorkplaceTools::mABS_ED243_v2(u, &copy, sizeof copy); }, m);
}

// The clarification answer's head: its key with the author's (and receiver's) display name, the
// name of the request's author, the direction, the request and answer codes, the answer line
// (visible while sending too) and the two references, the payment shown in its own day.
template <class R>
void clarifyAnswerHead(cUFEBC& u, EdFrameModel& m, const R& r, const std::string& requestText) {
    // Serves both answer formats. The request code's text is a parameter because only the first
    // format keeps it in the record; the second looks it up in its own code list before the call.
    EdFrameGroup& g = m.group();
    keyRows(g, r);
    // Runs while the group holds nothing but the key rows, and adds the display name to the bare
    // code in the cell.
    for (EdFrameRow& row : g.rows)
        if (row.label == "EDAuthor:" || row.label == "EDReceiver:")
            row.value = codeAnd(row.value,
                                row.value.empty() ? std::string() : DayServices::nameByUIS(u, row.value));
    // The receiver's name is taken from the author of the answered request, so this row also works
    // for the first format, whose record has no receiver field.
    g.row("Получатель:", DayServices::nameByUIS(u, r.GINITIALED.EDAUTHOR.view()))
        .row("", direction(u, r, "Ответ"))
        .row("Код запроса", codeAnd(r.EDDEFINEREQUESTCODE.view(), requestText))
        .row("Код ответа", codeAnd(r.EDDEFINEANSWERCODE.view(), r.SZEDDEFINEANSWERCODE.view()));
    answerLine(u, m, r.GREPLY, "ED244", keyOf(r), "Просмотр ответа сервера СВК",
               "Просмотр прохождения ЭД", true);
    const gEDRef epd = r.GORIGINALEPD;
    m.group("Идентификаторы исходного ЭПС - OriginalEPD")
        .row("No:", wholeOrBlank(epd.EDNO))
        .row("Date:", dateText(epd.EDDATE))
        .row("Author:", epd.EDAUTHOR.str())
        .button("Просмотр", [&u, epd] {
            if (epd.EDNO != 0)
                DayInstances(u).mViewEDInDay(epd.EDAUTHOR.view(), epd.EDDATE, epd.EDNO);
        });
    m.group("Идентификаторы исходного ЭСИД InitialED")
        .row("No:", wholeOrBlank(r.GINITIALED.EDNO))
        .row("Date:", dateText(r.GINITIALED.EDDATE))
        .row("Author:", r.GINITIALED.EDAUTHOR.str())
        .button("Просмотр", edRefAction(u, r.GINITIALED));
}

// Shows a first-format answer. One page is chosen by the answer code: 01 to 07 explain the payment
// with different sets of rows, 08 gives the clarified tax fields. With another code there is no
// such page and the head stands alone.
void fill244(cUFEBC& u, gED244& r, EdFrameModel& m) {
    clarifyAnswerHead(u, m, r, r.SZEDDEFINEREQUESTCODE.str());
    // The details the answer code gives, on the one page of that code.
    const auto& a = r.GEDDEFINEANSWERINFO;
    const std::string_view code = r.EDDEFINEANSWERCODE.view();
    // Date, number and sum are common to the pages of codes 01, 03 and 05. The function refers to
    // the record and is used only while the window is being built.
    auto docRows = [&a](EdFrameGroup& g) {
        g.row("Дата", dateText(a.ACCDOCDATE))
            .row("Номер р/д", a.ACCDOCNO.str())
            .row("Сумма", a.SUM.textOrBlank());
    };
    if (code == "01" || code == "03") {
        m.tab("Реквизиты, поясняющие ответ");
        docRows(m.group());
        // Codes 01 and 03 share this page: 03 adds the ИНН of the payer and of the payee, 01 shows
        // account and name only.
        EdFrameGroup& payer = m.group("Плательщик").row("Счет", a.PAYERACC.str());
        if (code == "03")
            payer.row("ИНН", a.PAYERINN.str());
        payer.row("Наименование", a.PAYERLONGNAME.str());
        EdFrameGroup& payee = m.group("Получатель");
        if (code == "03")
            payee.row("ИНН", a.PAYEEINN.str());
        payee.row("Счет", a.PAYEEACC.str()).row("Наименование", a.PAYEELONGNAME.str());
    } else if (code == "02") {
        m.tab("Реквизиты, поясняющие ответ");
        m.group("Получатель")
            .row("ИНН", a.PAYEEINN.str())
            .row("Счет", a.PAYEEACC.str())
            .row("Наименование", a.PAYEELONGNAME.str());
    } else if (code == "04") {
        m.tab("Реквизиты, поясняющие ответ");
        m.group().row("Наименование плательщика:", a.PAYERLONGNAME.str());
    } else if (code == "05") {
        m.tab("Реквизиты, поясняющие ответ");
        EdFrameGroup& g = m.group();
        docRows(g);
        g.row("Счет", a.PAYEEACC.str()).row("Наименование получателя:", a.PAYEELONGNAME.str());
    } else if (code == "06") {
        m.tab("Реквизиты, поясняющие ответ");
        m.group()
            .row("ИНН плательщика:", a.PAYERINN.str())
            .row("Адрес места жительства (регистрации) или места пребывания:", a.ADDRESS.str());
    } else if (code == "07") {
        m.tab("Реквизиты, поясняющие ответ");
        m.group()
            .row("Наименование получателя:", a.PAYEELONGNAME.str())
            .row("Назначение платежа:", a.PURPOSE.str());
    } else if (code == "08") {
        const gAccDocAddInfo& t = a.GACCDOCADDINFO;
        m.tab("Уточнение полей");
        m.group()
            .row("ИНН плательщика:", t.PAYERINN.str())
            .row("КПП плательщика:", t.PAYERKPP.str())
            .row("ИНН получателя:", t.PAYEEINN.str())
            .row("КПП получателя:", t.PAYEEKPP.str())
            .row("Статус составителя:", t.DRAWERSTATUS.str());
        m.group("Налоговые поля")
            .row("КБК:", t.CBC.str())
            .row("ОКАТО", t.OKATO.str())
            .row("Основание платежа:", t.PAYTREASON.str())
            .row("Нал.период", t.TAXPERIOD.str())
            .row("Номер документа:", t.DOCNO.str())
            .row("Дата документа:", t.DOCDATE.str())
            .row("Тип", t.TAXPAYTKIND.str());
    }
    // frameView has found this same entry before calling the fill, so the pointer the print button
    // dereferences later is not null. The first and second format each print with their own entry
    // and one common function.
    const EdType* t = edRegistry().find("ED244");
    const gED244 copy = r;
    m.buttons.push_back({"Печать", "", [&u, t, copy] {
                             RnpReports::print(svcPrintED244Pages(u, *t, &copy), "Печать ED244");
                         }});
    // Passes three candidates for the bank list: the answer's author, the payment's author and the
    // request's author. For an answer of the bank to a request about its own payment, the third is
    // the one that leads to the other bank.
    clarifyContacts(u, r.EDAUTHOR.view(), r.GORIGINALEPD.EDAUTHOR.view(), m,
                    r.GINITIALED.EDAUTHOR.view(), "Список банков, работающих с ED501");
}

// Shows a second-format answer, built like fill243v2: one page of details lit by presence bits,
// then the field lists, each of which gets its tab only when it has rows.
void fill244v2(cUFEBC& u, gED244_v2& r, EdFrameModel& m) {
    std::string requestText;
    u.mGetCodeText("EDDefineRequestCode_v2", r.EDDEFINEREQUESTCODE.view(), requestText);
    clarifyAnswerHead(u, m, r, requestText);
    const auto& a = r.GEDDEFINEANSWERINFO;
    // A detail whose presence bit is off is greyed.
    const auto on = [&a](int bit) { return (a.F & bit) != 0; };
    m.tab("Реквизиты, поясняющие ответ");
    m.group()
        .row("Дата выписки р/д", dateText(a.ACCDOCDATE))
        .offUnless(on(1))
        .row("Номер р/д", a.ACCDOCNO.str())
        .offUnless(on(2))
        .row("Дата зачисления:", dateText(a.ENTERDATE))
        .offUnless(on(128))
        .row("Сумма:", a.SUM.textOrBlank())
        .offUnless(on(64));
    m.group("Плательщик")
        .row("Счет:", a.PAYERACC.str())
        .offUnless(on(4))
        .row("ИНН:", a.PAYERINN.str())
        .offUnless(on(16))
        .row("Наименование:", a.PAYERLONGNAME.str())
        .offUnless(on(1024));
    m.group("Получатель")
        .row("Счет:", a.PAYEEACC.str())
        .offUnless(on(8))
        .row("ИНН:", a.PAYEEINN.str())
        .offUnless(on(32))
        .row("Наименование:", a.PAYEELONGNAME.str())
        .offUnless(on(2048))
        .row("БИК банка:", a.PAYEEBIC.str())
        .offUnless(on(512))
        .row("К/С:", a.PAYEECORRACC.str())
        .offUnless(on(256));
    m.group()
        .row("Назначение платежа:", a.PURPOSE.str())
        .offUnless(on(4096))
        .row("Адрес:", a.ADDRESS.str())
        .offUnless(on(8192))
        .row("Текст ответа", a.EDDEFINEANSWERTEXT.str())
        .offUnless(on(16384));
    fieldList(m, "Список уточняемых реквизитов", a.PQEDFIELDLIST);
    reestrList(m, "Список уточняемых реквизитов реестра", a.PQEDREESTRINFO);
    const EdType* t = edRegistry().find("ED244_V2");
    const gED244_v2 copy = r;
    // The sending view shows these three disabled.
    if (m.mode == 2) {
        for (const char* b : {"Печать", "в АБС", "Список"}) {
            // The button is made without an action and carries the reason in off, which is what
            // disables it.
            EdFrameButton off{b, "", {}, {}};
            off.off = "Недоступно при отправке сообщения";
            m.buttons.push_back(std::move(off));
        }
        // The working buttons below are for the other modes; without this return they would be
        // added next to the disabled ones.
        return;
    }
    m.buttons.push_back({"Печать", "", [&u, t, copy] {
                             RnpReports::print(svcPrintED244Pages(u, *t, &copy), "Печать ED244");
                         }});
    const std::string file = r.GFILEPOS.SZFN.str();
    m.buttons.push_back({"в АБС", "Выгрузка в АБС", [&u, file] {
                             WorkplaceTools::mMakeXML2ABSCmd(u, file, 0, u.LDATE);
                         }});
    clarifyContacts(u, r.EDAUTHOR.view(), r.GORIGINALEPD.EDAUTHOR.view(), m,
                    r.GINITIALED.EDAUTHOR.view(), "Список банков, работающих с ED501");
}

// Lists the payments of a package in two orders, as fill221 does for its copies, but keeps whole
// sorted rows instead of pointers. Cells and openers use the same two vectors, so position i in
// the window is position i in the vector.
void paymentList(cUFEBC& u, EdFrameModel& m, const std::vector<tqED1__>& rows) {
    // "Сортировка по сумме" is on when the window opens: the largest first; off, the rows go by
    // EDAuthor, EDDate and EDNo.
    auto bySum = std::make_shared<std::vector<tqED1__>>(rows);
    std::stable_sort(bySum->begin(), bySum->end(),
                     [](const tqED1__& a, const tqED1__& b) { return a.SUM.v > b.SUM.v; });
    auto byKey = std::make_shared<std::vector<tqED1__>>(rows);
    // Author as text first, then date, then number. The date decides only between equal authors
    // and the number only between equal dates, which keeps the comparison consistent, as the sort
    // requires.
    std::stable_sort(byKey->begin(), byKey->end(), [](const tqED1__& a, const tqED1__& b) {
        const int c = a.EDAUTHOR.view().compare(b.EDAUTHOR.view());
        if (c != 0)
            return c < 0;
        return a.EDDATE != b.EDDATE ? a.EDDATE < b.EDDATE : a.EDNO < b.EDNO;
    });
    EdFrameGroup& g = m.group();
    g.list.sortSwitch = "Сортировка по сумме";
    // The column groups head their first column.
    g.list.heads = {"Тип",   "EDRef: EDNo", "EDDate",     "EDAuthor",   "№",        "Дата",
                    "Сумма", "Получатель",  "Плательщик", "Назначение", "Файл: ID", "Имя"};
    // Twelve cells for the twelve heads, with the payee before the payer in both.
    auto cells = [](const tqED1__& e) {
        return std::vector<std::string>{
            std::to_string(e.ED_TYPE),  wholeOrBlank(e.EDNO),         dateText(e.EDDATE),
            e.EDAUTHOR.str(),           wholeOrBlank(e.ACCDOCNO),     dateText(e.ACCDOCDATE),
            e.SUM.textOrBlank(),        e.PAYEENAME.str(),            e.PAYERNAME.str(),
            e.PURPOSE.str(),            std::to_string(e.GFILEPOS.ID), e.GFILEPOS.SZFN.str()};
    };
    for (const tqED1__& e : *bySum)
        g.list.rows.push_back(cells(e));
    for (const tqED1__& e : *byKey)
        g.list.rowsOff.push_back(cells(e));
    // Enter or a double click shows the payment in its own window.
    auto open = [&u](const std::shared_ptr<std::vector<tqED1__>>& list) {
        // Makes one opener for each order; the captured pointer fixes which of the two vectors the
        // row's position refers to.
        return [&u, list](std::size_t i) {
            if (i >= list->size())
                return;
            const tqED1__& e = (*list)[i];
            // A row that holds its message is shown directly, without a search in the day. A row
            // without it has just its key, and the payment is then sought by reference.
            if (e.SZBUFFER)
                edRegistry().view(u, e.SZBUFFER, 0);
            else
                u.mViewED11x_ByRef(e.EDAUTHOR.view(), e.EDDATE, e.EDNO);
        };
    };
    g.list.open = open(bySum);
    g.list.openOff = open(byKey);
}

// Shows a package of presented payments. Unlike most windows here it does not use keyRows, since
// its head has Russian labels and the names of sender and receiver from the record.
void fill273(cUFEBC& u, gED273& r, EdFrameModel& m) {
    m.group()
        .row("XMLNS:", r.XMLNS.str())
        .row("№ пакета:", std::to_string(r.EDNO))
        .row("Дата:", dateText(r.EDDATE) + "  " + infoWeekday(r.EDDATE))
        .row("Отправитель:", codeAnd(r.EDAUTHOR.view(), r.SZEDAUTHOR.view()))
        .row("Получатель:", codeAnd(r.EDRECEIVER.view(), r.SZEDRECEIVER.view()));
    // The package's window keeps its own title; sent again, it shows its answer still and
    // names the file it sends.
    m.title = "Просмотр ED273";
    answerLine(u, m, r.GREPLY, "ED273", keyOf(r), {}, "Прохождение ED", true);
    // Sent again without a protection-code test.
    if (m.mode == 2) {
        m.acceptHint = "Отправить файл: " + m.fileName;
        // The status text, its bad mark and the condition for accepting are reset together. If one
        // were left, the window would still show or apply a part of the test that does not take
        // place here.
        m.status.clear();
        m.statusBad = false;
        m.mayAccept = {};
    }
    paymentList(u, m, r.PAYMENTS);
    // The whole record is copied, payments included, because the print goes through r.PAYMENTS for
    // its count, its total and its lines.
    const gED273 copy = r;
    m.buttons.push_back(
        {"Печать", "", [&u, copy] { RnpReports::print(svcPrintED273Pages(u, copy), "ED273"); }});
}

// Shows the notice on one payment of a package with two references: the package it came in
// (GINITIALED) and the single payment (GEDREFID).
void fill274(cUFEBC& u, gED274& r, EdFrameModel& m) {
    EdFrameGroup& g = m.group();
    infoIdentityRows(g, r);
    g.row("InfoCode:", codeAnd(r.INFOCODE.view(), r.SZINFOCODE.view()))
        .multiLine()
        .row("SumPT:", r.SUMPT.textOrBlank(), "Сумма, предъявленная к акцепту")
        .caption("Сумма, предъявленная к акцепту")
        .row("AcptSum:", r.ACPTSUM.textOrBlank(),
             "Сумма акцепта. \r\nУказывается при частичном акцепте платежного требования")
        .caption("Сумма акцепта. Указывается при частичном акцепте платежного требования")
        .row("AcptDate:", dateText(r.ACPTDATE),
             "Дата поступления заявления об акцепте (отказе от акцепта).")
        .caption("Дата поступления заявления об акцепте (отказе от акцепта).")
        .row("Annotation:", r.ANNOTATION.str())
        .multiLine();
    answerLine(u, m, r.GREPLY, "ED274", keyOf(r));
    EdFrameGroup& initial = m.group("Идентификаторы исходного запроса ЭСИД - InitialED");
    initial.row("EDNo:", wholeOrBlank(r.GINITIALED.EDNO))
        .row("EDDate:", dateText(r.GINITIALED.EDDATE))
        .row("EDAuthor:", r.GINITIALED.EDAUTHOR.str());
    initial.check = "Загружать опердень";
    initial.checkHint =
        "Если надо, то загружать день,\r\nа не брать из кэша\r\nТолько, если надо печатать документ";
    // The check box and the button share this flag: the window writes it, the button reads it. It
    // is on the heap because both outlive this function, and it starts unticked, so the package is
    // first sought among what the day already holds.
    initial.checked = std::make_shared<bool>(false);
    {
        const gED274 copy = r;
        std::shared_ptr<bool> load = initial.checked;
        // load is dereferenced at the press and not captured as a value, so the state of the check
        // box at that moment counts.
        initial.button(
            "Просмотр", [&u, copy, load] { svcViewInitialED274(u, copy, *load); },
            "Просмотр ED273 - исходного пакета");
    }
    const gEDRef ref = r.GEDREFID;
    m.group("Идентификаторы исходного ЭПС (пакета ЭПС) - EDRefID ")
        .row("EDNo:", wholeOrBlank(ref.EDNO))
        .row("EDDate:", dateText(ref.EDDATE))
        .row("EDAuthor:", ref.EDAUTHOR.str())
        .button(
            "Просмотр",
            [&u, ref] {
                if (ref.EDNO != 0)
                    DayInstances(u).mViewEDInDay(ref.EDAUTHOR.view(), ref.EDDATE, ref.EDNO);
            },
            "Просмотр  ED113 или ED114");
    // Ed274Report prints by key, so the button needs no copy of the whole record.
    const gEDRef key = keyOf(r);
    m.buttons.push_back({"Печать", "", [&u, key] {
                             Ed274Report::mPrintED274(u, key.EDNO, key.EDDATE, key.EDAUTHOR.view());
                         }});
}

// Shows a recall. The names of both banks and the text of the recall kind are not in the record
// and are looked up by BIC and code as the window is built.
void fill275(cUFEBC& u, gED275& r, EdFrameModel& m) {
    EdFrameGroup& g = m.group();
    infoIdentityRows(g, r);
    std::string kind, payer, payee;
    u.mGetCodeText("TransKind", r.TRANSKIND.view(), kind);
    u.mGetBankNameByBIC(r.PAYERBIC.view(), payer);
    u.mGetBankNameByBIC(r.PAYEEBIC.view(), payee);
    g.row("TransKind:", codeAnd(r.TRANSKIND.view(), kind))
        .row("Sum:", r.SUM.textOrBlank())
        .row("PayerPersonalAcc:", r.PAYERPERSONALACC.str())
        .row("PayerBIC:", codeAnd(r.PAYERBIC.view(), payer))
        .row("PayerCorrespAcc:", r.PAYERCORRESPACC.str())
        .row("PayeePersonalAcc:", r.PAYEEPERSONALACC.str())
        .row("PayeeBIC:", codeAnd(r.PAYEEBIC.view(), payee))
        .row("PayeeCorrespAcc:", r.PAYEECORRESPACC.str());
    namedRefGroup(u, m, "Идентификаторы исходного ЭПС - EDRefID ", r.GEDREFID,
                  "Просмотр  ED113 или ED114");
    const gEDRef key = keyOf(r);
    m.buttons.push_back(
        {"Печать", "", [&u, key] { RnpReports::print(svcPrintED27_Pages(u, {key}), "ED27_"); }});
    // The answer is given from the recall as it is viewed, never while a file is processed or
    // a message is sent.
    // Once answered the recall's window closes with the hand-over's result, so that no second
    // answer is sent for it; a menu left without a choice leaves the window open.
    if (m.mode == 0) {
        const gED275 copy = r;
        EdFrameButton answer{"ED276 ответ", "Обработать файл", {}, {}};
        // The result decides what happens to the window: -1 leaves it open, the result of
        // svcAnswerED275 closes it. Code 0 stands both for a menu left without a choice and for no
        // windows being bound, and in neither case is an answer made.
        answer.closing = [&u, copy] {
            SvcWindows* w = SvcWindows::bound();
            const int code = w ? w->pickED276Answer() : 0;
            return code ? svcAnswerED275(u, copy, code) : -1;
        };
        m.buttons.push_back(std::move(answer));
    }
}

// Shows the answer to a recall. The first reference leads to the recall itself (GINITIALED), the
// second to the payment it concerned (GEDREFID).
void fill276(cUFEBC& u, gED276& r, EdFrameModel& m) {
    EdFrameGroup& g = m.group();
    infoIdentityRows(g, r);
    g.row("InfoCode:", codeAnd(r.INFOCODE.view(), r.SZINFOCODE.view()));
    answerLine(u, m, r.GREPLY, "ED276", keyOf(r));
    namedRefGroup(u, m, "Идентификаторы исходного ED275 - InitialED ", r.GINITIALED,
                  "Просмотр  ED275");
    namedRefGroup(u, m, "Идентификаторы исходного ЭПС - EDRefID ", r.GEDREFID,
                  "Просмотр  ED113 или ED114");
    const gEDRef key = keyOf(r);
    m.buttons.push_back(
        {"Печать", "", [&u, key] { RnpReports::print(svcPrintED27_Pages(u, {key}), "ED27_"); }});
}

void fill330(cUFEBC&, gED330& r, EdFrameModel& m) {
    EdFrameGroup& g = m.group();
    keyRows(g, r);
    g.row("SystemRs:", r.SYSTEMRS.str());
    m.group("PartInfo -  Информация о части")
        .row("PartNo:", wholeOrBlank(r.GPARTINFO.PARTNO))
        .row("PartQuantity:", wholeOrBlank(r.GPARTINFO.PARTQUANTITY))
        .row("PartAggregateID:", r.GPARTINFO.PARTAGGREGATEID.str());
    m.group().row("", r.CORRECTIONDESCRIPTION.str()).multiLine();
}

void fill333(cUFEBC&, gED333& r, EdFrameModel& m) {
    EdFrameGroup& g = m.group();
    keyRows(g, r);
    g.row("Код процесса:", r.PROCESSCODE.str())
        .row("Описание процесса:", r.PROCESSDESCRIPTION.str());
}

void fill373(cUFEBC& u, gED373& r, EdFrameModel& m) {
    EdFrameGroup& g = m.group();
    keyRows(g, r);
    g.row("DictionRequest:", codeAnd(r.DICTIONREQUEST.view(), r.SZDICTIONREQUEST.view()))
        .row("TUCode:", r.TUCODE.str())
        .row("Participation:", codeAnd(r.PARTICIPATION.view(), r.SZPARTICIPATION.view()))
        .row("OURBIC:", r.OURBIC.str())
        .row("BIC:", r.BIC.str(),
             "БИК КО. \r\nМожет заполняться при запросе информации по КО, являющейся ПУР или АУР "
             "системы БЭСП")
        .row("RegistrationMode:", codeAnd(r.REGISTRATIONMODE.view(), r.SZREGISTRATIONMODE.view()))
        .row("MemberType:", codeAnd(r.MEMBERTYPE.view(), r.SZMEMBERTYPE.view()))
        .row("DisconnectionMode:",
             codeAnd(r.DISCONNECTIONMODE.view(), r.SZDISCONNECTIONMODE.view()))
        .row("StoppageMode:", codeAnd(r.STOPPAGEMODE.view(), r.SZSTOPPAGEMODE.view()));
    replyGroup(u, m, r.GREPLY);
}

// Shows the participants' directory as one wide tree of offices, participants and their BIC and
// account rows. All rows have the full number of columns; the kinds differ only in which cells
// they fill.
void fill374(cUFEBC& u, gED374& r, EdFrameModel& m) {
    EdFrameGroup& g = m.group();
    keyRows(g, r);
    g.row("DictionMode:", codeAnd(r.DICTIONMODE.view(), r.SZDICTIONMODE.view()), "Вид справочника");
    partInfo(m, r.GPARTINFO);
    refGroup(u, m, "InitialED:", r.GINITIALED, "InitialED:");
    // The directory: offices, their participants, each participant's BIC and account rows -
    // all of this message alone. Every coded column is its code, then its text.
    EdFrameGroup& t = m.group("ТУ");
    t.list.heads = {"ТУ",
                    "Код",
                    "Участие / Категория уч-ка",
                    "БИК ОУР",
                    "БИК ОС",
                    "БИК КО",
                    "UIS",
                    "Головной",
                    "Код",
                    "Вид регистрации",
                    "Дата рег",
                    "Дата иск",
                    "Код",
                    "Вид Ограничения участия",
                    "Дата огр",
                    "Дата снят",
                    "Код",
                    "Причина введения огр",
                    "Доп текст",
                    "Код",
                    "Проведение на осн.ЭПС",
                    "Код",
                    "Направление ЭПС",
                    "Код",
                    "Участия в ин.плат.системе",
                    "Код",
                    "UrgentPayments",
                    "Код",
                    "CrossPayments",
                    "Код",
                    "SuspendedMode",
                    "Код",
                    "SWIFTMode",
                    "Код",
                    "LimitedMode",
                    "ID_Parent",
                    "ID",
                    "ID_File",
                    "Описание"};
    // The width is taken from the heads, 39 at present. The last four columns are the three
    // identifiers and the description, and node addresses them from the end, so columns inserted
    // before them do not disturb it.
    const std::size_t columns = t.list.heads.size();
    auto id = [](int32_t v) { return v ? std::to_string(v) : std::string(); };
    // A row of the given node text, code and code text; the rest empty but the identifiers and
    // the description.
    auto node = [&](std::string text, std::string code, std::string codeText, int32_t parent,
                    int32_t own, int32_t file, std::string desc) {
        // The row starts with empty cells in the full width. With 39 columns the text, code and
        // code text go to positions 0 to 2, the identifiers to 35, 36 and 37 and the description
        // to 38; a zero identifier stays blank.
        std::vector<std::string> row(columns);
        row[0] = std::move(text);
        row[1] = std::move(code);
        row[2] = std::move(codeText);
        row[columns - 4] = id(parent);
        row[columns - 3] = id(own);
        row[columns - 2] = id(file);
        row[columns - 1] = std::move(desc);
        return row;
    };
    for (const tqTUInfo& o : r.PQTUINFO) {
        // An office is a top node shown collapsed; its participants, then their BIC and
        // account rows, below it.
        t.list.rows.push_back(node("ТУ " + o.TUCODE.str() + " " + o.NAME.str(),
                                   o.PARTICIPATION.str(), o.SZPARTICIPATION.str(), o.ID_PARENT,
                                   o.ID, o.ID_FILE, ""));
        t.list.levels.push_back(-1);
        for (const tqCustomerInfo& c : o.CUSTOMERS) {
            const gAdditionalConditions& a = c.GADDITIONALCONDITIONS;
            // A participant starts as a plain node and gets its middle columns below. Its
            // additional text appears twice, in its own column and again as the description at the
            // end.
            std::vector<std::string> row =
                node(c.NAME.str(), c.MEMBERTYPE.str(), c.SZMEMBERTYPE.str(), c.ID_PARENT,
                     c.ID, c.ID_FILE, c.REASONADDTEXT.str());
            const std::string cells[] = {c.OURBIC.str(),
                                         c.OCBIC.str(),
                                         c.BIC.str(),
                                         c.UIS.str(),
                                         c.PARENTBIC.str(),
                                         c.REGISTRATIONMODE.str(),
                                         c.SZREGISTRATIONMODE.str(),
                                         dateText(c.REGISTRATIONDATE),
                                         dateText(c.EXCEPTIONDATE),
                                         c.STOPPAGEMODE.str(),
                                         c.SZSTOPPAGEMODE.str(),
                                         dateText(c.STOPPAGEDATE),
                                         dateText(c.STOPPAGEENDDATE),
                                         c.STOPPAGEREASON.str(),
                                         c.SZSTOPPAGEREASON.str(),
                                         c.REASONADDTEXT.str(),
                                         c.EXECPAYEEPAYTS.str(),
                                         c.SZEXECPAYEEPAYTS.str(),
                                         c.DISPATCHPAYEEPAYTS.str(),
                                         c.SZDISPATCHPAYEEPAYTS.str(),
                                         c.FOREIGNPAYTSSYSTEMMODE.str(),
                                         c.SZFOREIGNPAYTSSYSTEMMODE.str(),
                                         a.URGENTPAYMENTS.str(),
                                         a.SZURGENTPAYMENTS.str(),
                                         a.CROSSPAYMENTS.str(),
                                         a.SZCROSSPAYMENTS.str(),
                                         a.SUSPENDEDMODE.str(),
                                         a.SZSUSPENDEDMODE.str(),
                                         a.SWIFTMODE.str(),
                                         a.SZSWIFTMODE.str(),
                                         a.LIMITEDMODE.str(),
                                         a.SZLIMITEDMODE.str()};
            // The 32 cells fill positions 3 to 34 and end exactly before the identifiers that
            // begin at 35. A cell added to or taken from the array needs the same change in the
            // heads; with one cell more and no new head the last one would overwrite ID_Parent.
            for (std::size_t k = 0; k < std::size(cells); ++k)
                row[3 + k] = cells[k];
            t.list.rows.push_back(std::move(row));
            t.list.levels.push_back(2);
            // This loop and the two after it add rows without levels. The resize behind them
            // catches up in one step and gives each missing entry level 3, which works because
            // rows and levels are of equal length when the loops begin.
            for (const tqListBIC& b : c.BICS)
                t.list.rows.push_back(
                    node(b.BIC.str(), "", "", b.ID_PARENT, 0, b.ID_FILE,
                         "Информация о БИК ПУР, в отношении которых применяется двусторонний "
                         "лимит."));
            for (const tqListAcc& x : c.ACCS)
                t.list.rows.push_back(node(x.ACC.str(), "", "", x.ID_PARENT, 0,
                                           x.ID_FILE,
                                           "Список счетов. Заполняется для ОУР и АУР-клиента, гн "
                                           "явлвющегося КО"));
            for (const tqListAccBrf& x : c.ACCBRFS)
                t.list.rows.push_back(node(x.ACCBRF.str(), "", "", x.ID_PARENT, 0,
                                           x.ID_FILE,
                                           "Балансовый счет ОУР или балансовый счет АУР – "
                                           "структурного подразделения Банка России."));
            // Its BIC and account rows are the participant's children.
            t.list.levels.resize(t.list.rows.size(), 3);
        }
    }
    const int32_t fileId = r.GFILEPOS.ID;
    const int mode = edParseWhole(r.DICTIONMODE.view());
    // The hand-over: the file, the directory's kind, the loaded day, the directory's offices
    // (each with its participants) and the day's participants list; the window holds the
    // record while its buttons can run.
    m.buttons.push_back({"в АБС", "Выгрузка в АБС", [&u, fileId, mode] {
                             // The bank's extension is asked for at the press, so one loaded after
                             // the window was opened is found too. A missing extension and one
                             // without this function are told apart, because the user gets a
                             // different message for each.
                             auto hooks = ufebsHooks();
                             if (!hooks) {
                                 message("Выгрузка в АБС не выполнена",
                                         "Расширение банка для работы с АБС не загружено: "
                                         "справочник не выгружен в АБС.||Подробности: Не задан "
                                         "класс для запуска",
                                         Icon::Warning);
                                 return;
                             }
                             if (!hooks->provides(UfebsHooks::Proc::Abs)) {
                                 message("Выгрузка в АБС не выполнена",
                                         "Расширение банка не умеет работать с АБС: справочник "
                                         "не выгружен в АБС.||Подробности: Не задана функция "
                                         "для запуска",
                                         Icon::Warning);
                                 return;
                             }
                             // The offices of every directory of the day, as the
                             // participants are.
                             const std::vector<tqTUInfo> offices = svcTUInfo(u);
                             // The extension receives this block as bare memory, so the order and
                             // types of its members are part of the agreement with it. offices is
                             // a local copy that lives until the call has returned; customers
                             // points straight into the workplace's list.
                             struct {
                                 int32_t fileId, code, date;
                                 const void* offices;
                                 const void* customers;
                             } block{fileId, mode, u.LDATE, &offices,
                                     &workplaceLists(u).PQCUSTOMERINFO};
                             hooks->abs(374, &block);
                         }});
}

// ---- Readers with more than the table -----------------------------------------------------

// ED219: the report's text is not kept; where it stands in the parsed file is.
int readED219(cUFEBC& u, void* rec, tqXML& q, std::size_t& pos, int32_t fileId) {
    // Reads the message through the common frame and then walks its elements once more to note the
    // place of ReportContent, from which svcReportText can later fetch a long text.
    const EdType* t = edRegistry().find("ED219");
    // edReadFrame moves pos on, so the beginning of the message is remembered first; the search
    // below needs both ends.
    const std::size_t start = pos;
    const int r = edReadFrame(u, *t, rec, q, pos, fileId);
    // A bad value in some field does not stop here: the report's place is still noted and the code
    // is returned at the end. The other negative results leave at once.
    if (r < 0 && r != kEdBadValue)
        return r;
    gED219& g = edRecord<gED219>(rec);
    const int L = q.level(start);
    // Only direct children of the message count, that is elements one level below it: with the
    // message at level 2, a ReportContent at level 3 is taken and one at level 4 is passed over.
    // pos itself is included in the range, and has ends the walk if the file is shorter.
    for (std::size_t p = start + 1; p <= pos && q.has(p); ++p)
        if (q.level(p) == L + 1 && q.kind(p) == XmlKind::Element && q.name(p) == "ReportContent") {
            const tqXMLEntry e = q[p];
            g.P_PTR1 = static_cast<int32_t>(e.POS1());
            g.P_PTR2 = static_cast<int32_t>(e.POS2());
            // With a known place the text is read from the file, so the short copy is dropped. If
            // the place is 0, REPORTSHORT stays and is the only source of the text.
            if (g.P_PTR1 != 0)
                g.REPORTSHORT = "";
        }
    return r;
}

// ---- Loaders with more than the frame -----------------------------------------------------

// ED273: the package, then each of its payments into the information packets' payment list
// (a payment already in the day is not taken twice).
int loadED273(cUFEBC& u, const EdAny& msg, const EdLoadContext& at) {
    // The payments are read from the message after its load: it is copied, never moved.
    EdLoadContext copied = at;
    copied.take = false;
    // If the package itself is not taken, none of its payments is loaded either, so the day does
    // not get payments without their package.
    if (edLoadFrame(u, msg, copied) != 0)
        return -1;
    const gED273& g = *static_cast<const gED273*>(msg.rec.get());
    for (const tqED1__& p : g.PAYMENTS) {
        if (!p.SZBUFFER)
            continue;
        // The day's row is made from a copy; the package's own row in the day's record stays as it
        // was read. c.row points to this copy, which lives until loadPayment has returned.
        tqED1__ row = p;
        row.GFILEPOS.ID = at.fileId;
        // Each payment gets a fresh context derived from the caller's and not from copied, so the
        // setting of take made for the package does not carry over to it.
        EdLoadContext c = at;
        c.packetKind = "PacketEID";
        c.checkDate = false;
        c.row = &row;
        PaymentList::loadPayment(u, p.SZBUFFER, c);
    }
    return 0;
}

template <class T>
EdType svcType(const char* name, int number, const EdTable& table, bool skipDate) {
    // Builds a type's entry from its name, number and field table. skipDate becomes the policy's
    // skipDateFlag; loaders, prints and hooks beyond the standard are set by the caller before the
    // entry is registered.
    EdPolicy p;
    p.skipDateFlag = skipDate;
    return infoType<T>(name, number, table, std::move(p), true);
}

// The direction line of a clarification request or answer, settled when it is read: the text,
// and the display name of the counterpart bank.
template <class R> void clarifyDirection(cUFEBC& u, R& r, const char* text, std::string_view bank) {
    // If the participants' directory does not know the bank yet, SZBANK stays without a name, and
    // direction looks it up again when the message is shown.
    r.SZOPER = text;
    std::string name;
    DayServices::mGetNameByUIS(u, bank, name);
    r.SZBANK = name;
}

bool clarifyOwn(cUFEBC& u, std::string_view author) {
    // The first ten characters of the bank's code are compared with the whole author, so an author
    // of another length does not match a full code.
    return author == u.SZCODE.view().substr(0, 10);
}

// A request: another bank's comes from it, the bank's own goes to its receiver (the first
// format names none: the payment's author).
void directionED243(cUFEBC& u, void* added) {
    // The registry passes the record untyped; this function may be bound only to ED243. It also
    // sets FINOUT, 1 for the bank's own request and 2 for another bank's, a field the second
    // format's variant does not set.
    auto& r = *static_cast<gED243*>(added);
    const bool own = clarifyOwn(u, r.EDAUTHOR.view());
    r.FINOUT = own ? 1 : 2;
    clarifyDirection(u, r, own ? "Запрос в" : "Запрос из",
                     own ? r.GORIGINALEPD.EDAUTHOR.view() : r.EDAUTHOR.view());
}
void directionED243v2(cUFEBC& u, void* added) {
    auto& r = *static_cast<gED243_v2*>(added);
    const bool own = clarifyOwn(u, r.EDAUTHOR.view());
    clarifyDirection(u, r, own ? "Запрос в" : "Запрос из",
                     own ? r.EDRECEIVER.view() : r.EDAUTHOR.view());
}
// An answer: another bank's comes from it; the bank's own goes to its receiver, or in the first
// format to the payment's author (another bank's payment) or the request's author.
void directionED244(cUFEBC& u, void* added) {
    auto& r = *static_cast<gED244*>(added);
    // Another bank's answer is settled from its author alone, so the function leaves before
    // looking at the payment.
    if (!clarifyOwn(u, r.EDAUTHOR.view())) {
        r.FINOUT = 2;
        clarifyDirection(u, r, "Ответ из", r.EDAUTHOR.view());
        return;
    }
    // For the bank's own answer the payment decides. If bank X wrote the payment, the answer goes
    // "в" X with FINOUT 2; if the payment is the bank's own, it goes to the author of the request
    // with FINOUT 1.
    const bool otherPayment = !clarifyOwn(u, r.GORIGINALEPD.EDAUTHOR.view());
    r.FINOUT = otherPayment ? 2 : 1;
    clarifyDirection(u, r, "Ответ в",
                     otherPayment ? r.GORIGINALEPD.EDAUTHOR.view() : r.GINITIALED.EDAUTHOR.view());
}
void directionED244v2(cUFEBC& u, void* added) {
    auto& r = *static_cast<gED244_v2*>(added);
    // The second format names its receiver, so the payment's author plays no part here.
    const bool own = clarifyOwn(u, r.EDAUTHOR.view());
    clarifyDirection(u, r, own ? "Ответ в" : "Ответ из",
                     own ? r.EDRECEIVER.view() : r.EDAUTHOR.view());
}

// A type declared with its writer is also read into the day and opened by reference; its answers
// are linked by the family's rules (applyServiceFamily).
void setLoad(const char* name, bool skipDate) {
    // Adds to an existing entry what reading into the day needs: the frame's loader, the date
    // policy and the opening by reference. View, print and the other members are left as they are.
    edRegistry().amend(name, [&](EdType& t) {
        t.load = &edLoadFrame;
        t.policy.skipDateFlag = skipDate;
        const std::string n = name;
        // Keeps the name and finds the entry at each call, so the entry in force at that time is
        // used; without one the result is 0.
        t.viewByRef = [n](cUFEBC& u, std::string_view author, int32_t date, int32_t no) {
            const EdType* me = edRegistry().find(n);
            return me ? edViewByRef(u, *me, author, date, no, false) : 0;
        };
    }, true);
}

const std::vector<tqEDRequisiteList>* requisites(cUFEBC& u) {
    // The caller gets a pointer, so the list has to outlive the call. It is kept for each thread
    // and filled anew every time: a pointer from an earlier call on the same thread shows the new
    // contents, and references to its rows must not be kept across calls.
    thread_local std::vector<tqEDRequisiteList> list;
    list = svcRequisiteList(u);
    return &list;
}

} // namespace

// Order matters within this function: ED219, ED243 and ED244 are registered before the parts that
// amend them, and the second clarification formats take their packets from the entries of the
// first.
void registerUfebsServiceB() {
    // "Вед+счет" of the workplace: the day's report 0401318.
    workplaceActions().mViewReport318 = [](cUFEBC& u) { return svcViewReport318(u); };
    workplaceActions().mHasReport318 = [](cUFEBC& u) {
        // The day's lists may be changed by another thread, so the lock is held while the report
        // is looked for. A report with number 0 stands for none.
        std::lock_guard<std::recursive_mutex> g(u.ownerLock());
        return svcReport318(u).EDNO != 0 ? 1 : 0;
    };
    // Received types: the frame's loader, their own windows.
    auto reg = [](EdType t, EdType::ViewFn view) {
        // The view is put into the entry before it is handed over; after the move t is spent,
        // which is why additions made later go through amend.
        t.view = std::move(view);
        infoRegister(std::move(t));
    };
    reg(svcType<gED217>("ED217", 217, tED217(), false), frameView<gED217>("ED217", &fill217));
    {
        EdType t = svcType<gED219>("ED219", 219, tED219(), false);
        // Set before reg, since the entry is moved away there.
        t.defaultFileName = &svcReportFileName;
        reg(std::move(t), frameView<gED219>("ED219", &fill219));
        // The reader notes the report's place in the file.
        edRegistry().amend("ED219", [](EdType& me) { me.read = &readED219; });
    }
    {
        EdType t = svcType<gED220>("ED220", 220, tED220(), false);
        reg(std::move(t), frameView<gED220>("ED220", &fill220));
    }
    {
        EdType t = svcType<gED221>("ED221", 221, tED221(), false);
        // The copies of a filed statement join the day's copy lists with the statement's date.
        t.policy.afterLoad = [](cUFEBC& u, void* added, const EdLoadContext& at) {
            const auto& g = *static_cast<const gED221*>(added);
            // Taken by value on purpose: file and statement date are added to the day's copy,
            // while the statement's own list stays as read.
            for (tqEDCopy c : g.PQEDCOPY) {
                c.GFILEPOS.ID = at.fileId;
                c.ABSTRACTDATE = g.ABSTRACTDATE;
                u.PQEDCOPY->add(c);
            }
            for (tqEDCopyBrf c : g.PQEDCOPYBRF) {
                c.GFILEPOS.ID = at.fileId;
                c.ABSTRACTDATE = g.ABSTRACTDATE;
                // A brief copy in the day's list also gets the key of its statement, which ties it
                // to the statement once it stands among those of others.
                c.GEDPARENTID.EDNO = g.EDNO;
                c.GEDPARENTID.EDDATE = g.EDDATE;
                c.GEDPARENTID.EDAUTHOR = g.EDAUTHOR.view();
                u.PQEDCOPYBRF->add(c);
            }
        };
        reg(std::move(t), frameView<gED221>("ED221", &fill221));
    }
    reg(svcType<gED222>("ED222", 222, tED222(), false), frameView<gED222>("ED222", &fill222));
    reg(svcType<gED241>("ED241", 241, tED241(), false), frameView<gED241>("ED241", &fill241));
    {
        EdType t = svcType<gED243>("ED243", 243, tED243(), false);
        t.defaultFileName = &svcClarificationFileName;
        reg(std::move(t), frameView<gED243>("ED243", &fill243));
    }
    {
        EdType t = svcType<gED244>("ED244", 244, tED244(), false);
        t.defaultFileName = &svcClarificationFileName;
        t.print = [](cUFEBC& u, const void* rec) {
            return RnpReports::print(svcPrintED244Pages(u, *edRegistry().find("ED244"), rec),
                                     "Печать ED244");
        };
        reg(std::move(t), frameView<gED244>("ED244", &fill244));
    }
    {
        EdType t = svcType<gED273>("ED273", 273, tED273(), true);
        t.load = &loadED273;
        // The workplace reads an ED273 of another day by its table; its payments it gets here.
        Ed274Report::setPackagePayments(
            [](const void* rec) { return &static_cast<const gED273*>(rec)->PAYMENTS; });
        t.print = [](cUFEBC& u, const void* rec) {
            return RnpReports::print(svcPrintED273Pages(u, *static_cast<const gED273*>(rec)),
                                     "ED273");
        };
        reg(std::move(t), frameView<gED273>("ED273", &fill273));
    }
    // ED318 and ED319 have no window: in its place the default name is worked out, and only
    // the silent processing (mode 3) files the message.
    for (const char* n : {"ED318", "ED319"}) {
        // The fifth character tells the two names apart: "ED318" ends in 8 and gives number 318
        // with its table, "ED319" gives 319. Both use the same record type.
        EdType t =
            svcType<gED318>(n, n[4] == '8' ? 318 : 319, n[4] == '8' ? tED318() : tED319(), false);
        const std::string nm = n;
        t.view = [nm](cUFEBC& u, void* rec, int mode) {
            if (mode == 0)
                return 0;
            auto& r = edRecord<gED318>(rec);
            // A name the record already has is kept; only an empty one is replaced by the default.
            if (r.GFILEPOS.SZFN.empty())
                r.GFILEPOS.SZFN = edFrameFileName(u, *edRegistry().find(nm), rec);
            // Only the silent processing files the message; processed with viewing, the file
            // stays where it came.
            return mode == 3 ? 1 : 0;
        };
        infoRegister(std::move(t));
        // ED319 is never looked up by its key: the lookup says it has no view.
        if (nm == "ED319")
            edRegistry().amend("ED319", [](EdType& r) { r.viewByRef = nullptr; });
    }
    reg(svcType<gED330>("ED330", 330, tED330(), false), frameView<gED330>("ED330", &fill330));
    reg(svcType<gED333>("ED333", 333, tED333(), false), frameView<gED333>("ED333", &fill333));
    {
        EdType t = svcType<gED373>("ED373", 373, tED373(), false);
        reg(std::move(t), frameView<gED373>("ED373", &fill373));
    }
    {
        EdType t = svcType<gED374>("ED374", 374, tED374(), false);
        // A filed directory's stopped participants join the day's stop list; the workplace's
        // participant lists are made again with it.
        t.policy.afterLoad = [](cUFEBC& u, void* added, const EdLoadContext&) {
            svcStopEntries(u, *static_cast<const gED374*>(added));
            svcWorkplaceLists(u);
        };
        // The directory changes the day's participant and stop lists: it is taken only from
        // the Bank of Russia's own systems.
        t.load = [](cUFEBC& u, const EdAny& msg, const EdLoadContext& at) {
            // The author is tested before the frame's loader runs, so a refused directory enters
            // neither the day nor, through afterLoad, the stop and participant lists. The refusal
            // is written to the trace and reported as -1.
            const std::string_view a = static_cast<const gED374*>(msg.rec.get())->EDAUTHOR.view();
            if (a != "4583001999" && a != u.SZUISSED.view() && a != u.SZUISCOS.view()) {
                u.mTrace("ED374 EDAuthor=" + std::string(a) +
                             " не является УИС Банка России. Справочник не загружен.",
                         2);
                return -1;
            }
            return edLoadFrame(u, msg, at);
        };
        // The day's list refresh makes them again from the directories the day holds.
        t.dayRows = [](cUFEBC& u) {
            svcWorkplaceLists(u);
            return 0;
        };
        reg(std::move(t), frameView<gED374>("ED374", &fill374));
    }

    // The requests and answers declared with their writers: loaders and windows.
    for (const char* n : {"ED202", "ED203", "ED210", "ED214"})
        setLoad(n, false);
    // The second argument is the skipDateFlag of the type's policy: clear for the requests up to
    // ED242, set for the second clarification formats and for ED274 to ED276.
    setLoad("ED218", false);
    setLoad("ED240", false);
    setLoad("ED242", false);
    setLoad("ED243_V2", true);
    setLoad("ED244_V2", true);
    // Both formats of the clarifications settle their direction line once read.
    for (auto [n, direction] :
         {std::pair{"ED243", &directionED243}, std::pair{"ED243_V2", &directionED243v2},
          std::pair{"ED244", &directionED244}, std::pair{"ED244_V2", &directionED244v2}})
        edRegistry().amend(n, [&](EdType& t) {
            if (!t.read)
                return;
            // The reader in force is captured before t.read is replaced, so the new one calls the
            // old and not itself. Running this loop twice for a type would wrap it twice and
            // settle the line twice.
            t.read = [read = t.read, direction](cUFEBC& u, void* rec, tqXML& q,
                                                std::size_t& pos, int32_t fileId) {
                const int rc = read(u, rec, q, pos, fileId);
                // The direction is settled only for a message read without error. Otherwise SZOPER
                // stays empty and the window composes the line itself.
                if (rc == 0)
                    direction(u, rec);
                return rc;
            };
        });
    setLoad("ED274", true);
    setLoad("ED275", true);
    setLoad("ED276", true);
    // Replaces the view alone, so the loader given by setLoad above stays in force.
    auto bind = [](const char* n, EdType::ViewFn v) {
        edRegistry().amend(n, [&](EdType& t) {
            t.view = std::move(v);
        });
    };
    bind("ED218", frameView<gED218>("ED218", &fill218));
    bind("ED240", frameView<gED240>("ED240", &fill240));
    bind("ED242", frameView<gED242>("ED242", &fill242));
    bind("ED243_V2", frameView<gED243_v2>("ED243_V2", &fill243v2));
    bind("ED244_V2", frameView<gED244_v2>("ED244_V2", &fill244v2));
    bind("ED274", frameView<gED274>("ED274", &fill274));
    bind("ED275", frameView<gED275>("ED275", &fill275));
    bind("ED276", frameView<gED276>("ED276", &fill276));
    // Both formats travel in the same packets.
    for (const char* n : {"ED243_V2", "ED244_V2"})
        edRegistry().amend(n, [&](EdType& t) {
            t.defaultFileName = &svcClarificationFileName;
            // The first five characters of "ED243_V2" are "ED243", the name of the first format.
            // Its packets are taken over only if the second format has none of its own.
            const EdType* first = edRegistry().find(std::string_view(n).substr(0, 5));
            if (t.carriedBy.empty() && first)
                t.carriedBy = first->carriedBy;
        });
    edRegistry().amend("ED244_V2", [&](EdType& t) {
        t.print = [](cUFEBC& u, const void* rec) {
            return RnpReports::print(svcPrintED244Pages(u, *edRegistry().find("ED244_V2"), rec),
                                     "Печать ED244");
        };
    });
    edRegistry().amend("ED243_V2", [&](EdType& t) {
        t.print = [](cUFEBC& u, const void* rec) {
            return RnpReports::print(svcPrintED243v2Pages(u, *static_cast<const gED243_v2*>(rec)),
                                     "Печать ED243");
        };
        t.create = [](cUFEBC& u, const EdAny* from) {
            // A request is handed over only if it is there and of this very type. With nothing, an
            // empty message or another type the pointer is null, and the creation starts without a
            // model; casting another type's record would read foreign memory.
            const gED243_v2* r = from && *from && from->type->name == "ED243_V2"
                                     ? static_cast<const gED243_v2*>(from->rec.get())
                                     : nullptr;
            return svcCreateED243v2(u, r);
        };
    });
    edRegistry().amend("ED274", [&](EdType& t) {
        // The print keeps a pointer to the registry's own entry to read the key through its
        // fields, so the entry has to stay at its address after the registration.
        const EdType* me = &t;
        t.print = [me](cUFEBC& u, const void* rec) {
            return Ed274Report::mPrintED274(u, edNo(*me, rec), edDate(*me, rec),
                                            edAuthor(*me, rec));
        };
    });
    for (const char* n : {"ED275", "ED276"})
        edRegistry().amend(n, [&](EdType& t) {
            const EdType* me = &t;
            t.print = [me](cUFEBC& u, const void* rec) {
                // Only the key is taken from the record. svcPrintED27_Pages finds the message with
                // that key in the day's ED276 and ED275 lists and prints what the day holds.
                gEDRef k;
                k.EDNO = edNo(*me, rec);
                k.EDDATE = edDate(*me, rec);
                k.EDAUTHOR = edAuthor(*me, rec);
                return RnpReports::print(svcPrintED27_Pages(u, {k}), "ED27_");
            };
        });
    // The recalls and their results on "На оплату" get the payments they concern once the tab's
    // rows are made (the list is made anew on each refresh of the day's lists).
    edRegistry().amend("ED275", [&](EdType& t) {
        // One hook on ED275 is enough for both kinds: svcLinkED27_ToED11_ goes through the whole
        // list and completes the rows of ED275 and of ED276.
        t.dayRows = [](cUFEBC& u) { return svcLinkED27_ToED11_(u, edTree(u).PQ113_114); };
    });
    // "Ответить" on a payment of a package: the return or acceptance notice.
    edRegistry().amend("ED274", [&](EdType& t) {
        t.create = [](cUFEBC& u, const EdAny* from) {
            if (!from || !*from)
                return 0;
            const EdType& ft = *from->type;
            // from may be of any type. Its key is read through the fields of its own entry, so the
            // creation needs to know nothing of the record's layout.
            gEDRef pay;
            pay.EDNO = edNo(ft, from->rec.get());
            pay.EDDATE = edDate(ft, from->rec.get());
            pay.EDAUTHOR = edAuthor(ft, from->rec.get());
            return svcCreateED274(u, pay);
        };
    });
    edRegistry().amend("ED276", [&](EdType& t) {
        t.create = [](cUFEBC& u, const EdAny* from) {
            if (!from || !*from)
                return 0;
            // A recall comes with its full record and is answered as it is. Any other type serves
            // only as the carrier of a key, by which the recall is sought in the loaded day below.
            if (from->type->name == "ED275")
                return svcAnswerED275(u, *static_cast<const gED275*>(from->rec.get()));
            // A recall named by its key: the day's.
            const EdType& ft = *from->type;
            if (auto* l = u.PQof<gED275>("ED275"))
                for (const gED275& r : *l)
                    if (r.EDNO == edNo(ft, from->rec.get()) &&
                        r.EDDATE == edDate(ft, from->rec.get()) &&
                        r.EDAUTHOR.view() == edAuthor(ft, from->rec.get()))
                        return svcAnswerED275(u, r);
            message("", "ED275 не найдено в текущем дне.|Загрузите день и попробуйте еще раз.",
                    Icon::Warning);
            return 0;
        };
    });
    // The ED242 list creation reads the day's ED241 requisites.
    setEd241ListSource(&requisites);
}

// ---- "Просмотр ED273 - исходного пакета" of an ED274 ----------------------------------------

namespace {

// The payment an ED274 of the day answers: its own copy, else the day's ED113/ED114 it names.
const tqED1__* initialOrderOf(cUFEBC& u, const gED274& e) {
    // The notice's own copy is preferred, but only with both a number and its message, because
    // svcInitialED274Rows makes its row from the message. The result points into e or into the
    // day's list and is good only while that stays unchanged.
    if (e.GED11_.EDNO != 0 && e.GED11_.SZBUFFER)
        return &e.GED11_;
    if (u.PQED11_)
        for (const tqED1__& p : *u.PQED11_)
            if (p.SZBUFFER && sameEdRef(keyOf(p), e.GEDREFID))
                return &p;
    return nullptr;
}

} // namespace

// Rebuilds the payments of a package from the notices of the day: every ED274 row on the workplace
// that names the same package contributes the payment it answers. Payments without such a notice
// do not appear, and the result is empty when the day has no ED274 list or the notice names no
// package.
std::vector<tqED1__> svcInitialED274Rows(cUFEBC& u, const gED274& r) {
    std::vector<tqED1__> rows;
    EdDayList* l = u.PQ("ED274");
    if (!l || r.GINITIALED.EDNO == 0)
        return rows;
    for (const tq113_114& row : edTree(u).PQ113_114) {
        // PTR counts from 1, as at() does, so with three records the values 1 to 3 are good; 0 and
        // values past the end are skipped. The lower bound is tested first, before the value is
        // turned into an unsigned one.
        if (row.SZTYPE.view() != "274" || row.PTR < 1 ||
            static_cast<std::size_t>(row.PTR) > l->records())
            continue;
        const auto& e = *static_cast<const gED274*>(l->at(static_cast<std::size_t>(row.PTR)));
        if (!sameEdRef(e.GINITIALED, r.GINITIALED))
            continue;
        const tqED1__* p = initialOrderOf(u, e);
        if (!p || (p->ED_TYPE != 113 && p->ED_TYPE != 114))
            continue;
        // Type and message are set first because the row is filled from them. File position and
        // parent type follow after the filling, so that the values given here are the ones that
        // stay.
        tqED1__ made;
        made.ED_TYPE = p->ED_TYPE;
        made.SZBUFFER = p->SZBUFFER;
        PaymentList::mEPD_FillListRow(u, made, r.GINITIALED);
        made.GFILEPOS = p->GFILEPOS;
        made.SZPARENT_EDTYPE = "ED273";
        rows.push_back(std::move(made));
    }
    return rows;
}

// Opens the package behind a notice. With loadDay it goes by reference at once; otherwise it tries
// to show the package from what the day holds and falls back to the reference whenever the
// payments, the type's view or the package itself is not found. A notice without a package returns
// 0.
int svcViewInitialED274(cUFEBC& u, const gED274& r, bool loadDay) {
    const gEDRef& ref = r.GINITIALED;
    if (ref.EDNO == 0)
        return 0;
    auto byRef = [&] { return u.mViewED_ByRef(ref.EDAUTHOR.view(), ref.EDDATE, ref.EDNO); };
    if (loadDay)
        return byRef();
    // Gathered before the package is looked for, as a package without any known payment is better
    // opened by reference.
    std::vector<tqED1__> rows = svcInitialED274Rows(u, r);
    const EdType* t = edRegistry().find("ED273");
    EdDayList* l = u.PQ("ED273");
    if (rows.empty() || !t || !t->view || !l)
        return byRef();
    // The records count from 1, so the last one, records(), is included.
    for (std::size_t i = 1; i <= l->records(); ++i) {
        const auto& p = *static_cast<const gED273*>(l->at(i));
        if (!sameEdRef(keyOf(p), ref))
            continue;
        // The payments are replaced in a copy, so the package filed in the day keeps its own list.
        // The copy is local, and the buttons and openers made by fill273 hold data of their own.
        gED273 shown = p;
        shown.PAYMENTS = std::move(rows);
        return t->view(u, &shown, 0);
    }
    return byRef();
}

} // namespace tq
