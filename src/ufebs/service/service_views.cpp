// The windows of the service messages on the message frame.
#include "ufebs/service/service_views.h"

#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "platform/proc.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_link.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/answers.h"
#include "ufebs/incoming/day_services.h"
#include "ufebs/payments/payment_views.h"
#include "ufebs/service/service_create.h"
#include "ufebs/service/service_records.h"
#include "ufebs/workplace/workplace_tools.h"

#include <algorithm>
#include <iterator>
#include <cstdio>
#include <cstring>
#include <functional>

namespace tq {

// Turns service-message records into the rows, lists and buttons of a message window and ties
// those windows to the type registry. bindServiceViews registers a view for each type; when it
// runs, fillFor picks a fill function by type name, or the table-driven fillSent, and hands it to
// the frame. A fill adds groups to the EdFrameModel and leaves closures there for buttons and list
// rows, so whatever they capture by reference must outlive the window. For ED207, ED211 and ED215
// the list rows come from the day's lists in cUFEBC when these are filled, else from the record,
// and pass through ownRows.
std::string sumText(const edsum& s, bool blankZero) {
    return blankZero && s.v == 0 ? std::string() : s.text();
}

namespace {

// Zero prints as "0" by default; with blankZero set, num(0, true) gives an empty string, while
// num(7, true) still gives "7".
std::string num(int32_t v, bool blankZero = false) {
    return blankZero && v == 0 ? std::string() : std::to_string(v);
}
// Pads a message number to nine digits: 42 becomes 000000042. Zero, the default of an unset
// number, gives an empty string instead of nine zeros. Sixteen bytes hold the longest int32_t,
// eleven characters with its sign, and the terminating null.
std::string no9(int32_t v) {
    if (v == 0)
        return {};
    char b[16];
    std::snprintf(b, sizeof b, "%09d", v);
    return b;
}
// A reference counts as missing only when all three parts are empty. One that has just a date is
// still a key, so ownRows compares it and does not fall back to the file.
bool noKey(const gEDRef& a) {
    return a.EDNO == 0 && a.EDDATE == 0 && a.EDAUTHOR.empty();
}

// Rows of a day-wide list that a message carried (its key first, else its file).
template <class Row>
std::vector<const Row*> ownRows(int32_t no, int32_t date, std::string_view author, int32_t fileId,
                                const std::vector<Row>& list) {
    // The result points into the caller's list and copies no rows, so it is good only while that
    // list is neither changed nor destroyed. The order of the list is kept.
    std::vector<const Row*> out;
    for (const Row& r : list) {
        // A row with a parent key is judged by that key alone, even if its file matches. A row
        // without one belongs when its file ID equals the message's: for file 7, a keyless row
        // from file 7 is taken and one from file 8 is not. A message with file ID 0 takes all
        // keyless rows.
        const bool mine = !noKey(r.GEDPARENTID) ? sameEdRef(r.GEDPARENTID, no, date, author)
                                                : fileId == 0 || r.GFILEPOS.ID == fileId;
        if (mine)
            out.push_back(&r);
    }
    return out;
}

void keyGroup(EdFrameModel& m, cUFEBC& u, const std::string& title, const gEDRef& ref,
              const char* button = "Просмотр", bool answer = false) {
    // The rows and the button are built from the same reference, so the button acts on the message
    // whose key is shown above it.
    m.group(title, answer)
        .row("EDNo:", no9(ref.EDNO))
        .row("EDDate:", dateText(ref.EDDATE))
        .row("EDAuthor:", ref.EDAUTHOR.str())
        .button(button, edRefAction(u, ref));
}

// The order of these rows is relied on elsewhere: fill205 reaches the EDNo row by its index.
// Author and receiver arrive as finished text, which lets fill213 and fill245 pass a code joined
// with its name.
void head(EdFrameGroup& g, int32_t no, int32_t date, std::string_view author,
          std::string_view receiver, std::string_view xmlns) {
    g.row("XMLNS:", std::string(xmlns))
        .row("EDNo:", no9(no))
        .row("EDDate:", dateText(date))
        .row("EDAuthor:", std::string(author))
        .row("EDReceiver:", std::string(receiver));
}

// A table's value by its member name, shown: dates dd.mm.yyyy, times hh:mm:ss, amounts with two
// decimals.
std::string shownValue(const EdTable& t, const void* rec, const char* label) {
    // A label the table does not know gives empty text and no error, so a misspelt label shows up
    // only as a blank row.
    const EdField* f = edFieldNamed(t, label);
    if (!f)
        return {};
    const std::string v = edValueText(t, rec, label);
    // The text from edValueText is the raw value. Dates and times are parsed back to whole numbers
    // and formatted for display; kinds without a case here are shown as they are.
    switch (f->kind) {
    case EdKind::Date:
        return dateText(edParseWhole(v));
    case EdKind::Time:
    case EdKind::TimeShift:
        return edTimeText(edParseWhole(v));
    case EdKind::Amount: {
        edsum s;
        // Empty text must not reach std::stoll, which throws on it. It becomes zero, and sumText
        // then leaves a zero amount blank.
        s.v = v.empty() ? 0 : std::stoll(v);
        return sumText(s, true);
    }
    default:
        return v;
    }
}

// Fetches a reference block by member name from a record whose type is known only through its
// table. An unknown label, or one that is not a block, gives an empty reference.
gEDRef refAt(const EdTable& t, const void* rec, const char* label) {
    gEDRef r;
    // Only the field kind is tested, not the block's type, so the label must name a gEDRef member:
    // sizeof r bytes are copied from its offset.
    if (const EdField* f = edFieldNamed(t, label); f && f->kind == EdKind::Block)
        std::memcpy(static_cast<void*>(&r), static_cast<const char*>(rec) + f->offset, sizeof r);
    return r;
}

// ---- The fills of the frame, one per type --------------------------------------------------

void fill201(cUFEBC& u, void* rec, EdFrameModel& m) {
    auto& r = *static_cast<gED201*>(rec);
    // These three texts have their character entities decoded before they are shown; the other
    // members go to the window as stored.
    const std::string ann = cUFEBC::decodeEntities(r.ANNOTATION.view());
    const std::string diag = cUFEBC::decodeEntities(r.ERRORDIAGNOSTIC.view());
    const std::string msg = cUFEBC::decodeEntities(r.MSGID.view());
    auto& g = m.group();
    head(g, r.EDNO, r.EDDATE, r.EDAUTHOR.view(), r.EDRECEIVER.view(), r.XMLNS.view());
    g.row("CtrlCode:", r.CTRLCODE.str())
        .row("Annotation", ann)
        .row("CtrlTime:",
             r.CTRLTIME.str() + "  " + dateText(r.LCTRLDATE) + " " + edTimeText(r.LCTRLTIME))
        .row("MsgID:", msg)
        .textBox(diag);
    // The diagnostic keeps its own layout: a box of several lines in a fixed-pitch font.
    g.rows.back().label = "ErrorDiagnostic:";
    keyGroup(m, u, "EDRefID", r.GEDREFID, "Исходный");
}

void fill204(cUFEBC& u, void* rec, EdFrameModel& m) {
    auto& r = *static_cast<gED204*>(rec);
    auto& g = m.group();
    head(g, r.EDNO, r.EDDATE, r.EDAUTHOR.view(), r.EDRECEIVER.view(), r.XMLNS.view());
    // Code and text are joined in one row. The text is already in the record, so no directory is
    // asked here, unlike the bank name in fill206.
    g.row("Code:", edCodeAndText(r.CODE.view(), r.SZCODE.view()));
    keyGroup(m, u, "Идентификаторы исходного ЭПС (пакета ЭПС) EDRefID", r.GEDREFID);
}

void fill205(cUFEBC& u, void* rec, EdFrameModel& m) {
    auto& r = *static_cast<gED205*>(rec);
    auto& g = m.group();
    head(g, r.EDNO, r.EDDATE, r.EDAUTHOR.view(), r.EDRECEIVER.view(), r.XMLNS.view());
    // Index 1 is the EDNo row, because head puts XMLNS first. If the rows in head are reordered,
    // this hint lands on another row.
    g.rows[1].hint = "Номер ЭС в течение опердня";
    g.row("StatusStateCode:", edCodeAndText(r.STATUSSTATECODE.view(), r.SZSTATUS.view()),
          "Код статуса (состояния) ЭПС (пакета ЭПС)")
        .row("Balance:", sumText(r.BALANCE, true))
        .row("CtrlCode:", r.CTRLCODE.str(), "Код результата контроля ЭС (пакета ЭС)")
        .row("CtrlTime:", dateText(r.CTRLDATE) + " " + edTimeText(r.CTRLTIME),
             "Время проведения контроля ЭС (пакета ЭС)")
        .row("SessionID:", num(r.SESSIONID, true), "Номер рейса (сеанса)")
        .row("ReqSettlementDate:", dateText(r.REQSETTLEMENTDATE))
        .row("Annotation:", r.ANNOTATION.str())
        .row("ErrorDiagnostic:", r.ERRORDIAGNOSTIC.str(), "Детальная диагностика ошибки");
    // From here on the groups are added without testing whether the message carried the block, so
    // their titles appear even when the values are empty. Sums passed with blankZero stay blank in
    // that case.
    const gUnsatisfiedConditions& uc = r.GUNSATISFIEDCONDITIONS;
    m.group("UnsatisfiedConditions - Невыполненные условия исполнения (причина помещения "
            "распоряжения в очередь)")
        .row("QueuingReasonCode:",
             edCodeAndText(uc.QUEUINGREASONCODE.view(), uc.SZQUEUINGREASONCODE.view()),
             "Причина помещения во внутридневную очередь");
    // A settlement time of zero is shown as blank and not as a time of day; the text session
    // number needs no such test.
    m.group("SettleNotEarlier -Исполнить не ранее, чем")
        .row("SessionID", uc.GSETTLENOTEARLIER.SESSIONID.str())
        .row("SettlementTime:", uc.GSETTLENOTEARLIER.SETTLEMENTTIME
                                    ? edTimeText(uc.GSETTLENOTEARLIER.SETTLEMENTTIME)
                                    : std::string());
    const gCancellationDetails& cd = r.GCANCELLATIONDETAILS;
    m.group("CancellationDetails - Информация об аннулировании распоряжения")
        .row("DateTime:", cd.DATETIME.str())
        .row("ReasonCode:", edCodeAndText(cd.REASONCODE.view(), cd.SZREASONCODE.view()));
    const gPartialPaymentInfo& pp = r.GPARTIALPAYMENTINFO;
    m.group("PartialPaymentInfo - При отзыве из очереди не исполненных в срок распоряжений "
            "частично исполненного распоряжения")
        .row("InitialPaymentSum:", sumText(pp.INITIALPAYMENTSUM, true),
             "Сумма первоначального распоряжения")
        .row("DebtSum:", sumText(pp.DEBTSUM, true), "Оставшаяся сумма непогашенной задолженности");
    m.group("Session Тип и номер рейса в котором произошло исполнение распоряжения")
        .row("SessionType:", r.GSESSION.SESSIONTYPE.str(), "Тип рейса")
        .row("SessionID:", r.GSESSION.SESSIONID.str(), "Номер рейса")
        .row("SettlementTime:", r.GSESSION.SZSETTLEMENTTIME.str(), "Время исполнения распоряжения");
    keyGroup(m, u, "Идентификаторы исходного запроса ЭСИД - InitialED", r.GINITIALED);
    keyGroup(m, u, "Идентификаторы исходного ЭПС (пакета ЭПС) - EDRefID", r.GEDREFID);
}

void fill206(cUFEBC& u, void* rec, EdFrameModel& m) {
    auto& r = *static_cast<gED206*>(rec);
    std::string bank;
    // The correspondent bank's name is looked up while the window is being filled and lives only
    // in this local; it is joined to the BIC in the BICCorr row.
    u.mGetBankNameByBIC(r.BICCORR.view(), bank);
    auto& g = m.group();
    // The header rows are written out here instead of calling head, because VDKSum stands between
    // EDNo and EDDate.
    g.row("XMLNS:", r.XMLNS.str())
        .row("EDNo:", no9(r.EDNO))
        .row("VDKSum:", sumText(r.VDKSUM), "Сумма, исполненная за счет лимита ВДК")
        .row("EDDate:", dateText(r.EDDATE))
        .row("EDAuthor:", r.EDAUTHOR.str())
        .row("EDReceiver:", r.EDRECEIVER.str())
        .row("Acc:", r.ACC.str())
        .row("SystemCode:", edCodeAndText(r.SYSTEMCODE.view(), r.SZSYSTEMCODE.view()),
             "Признак системы обработки")
        .row("BICCorr:", edCodeAndText(r.BICCORR.view(), bank))
        .row("Sum", sumText(r.SUM))
        .row("TransDate:", edDateText(r.TRANSDATE))
        .row("TransTime:", edTimeText(r.TRANSTIME))
        .row("CorrAcc:", r.CORRACC.str())
        .row("DC:", num(r.DC))
        .row("VDKCode:", r.VDKCODE.str())
        .row("ActualReceiver:", r.ACTUALRECEIVER.str())
        .row("PaytKind:", edCodeAndText(r.PAYTKIND.view(), r.SZPAYTKIND.view()))
        .row("SessionID:", r.SESSIONID.str());
    m.group("Реквизиты расчетного документа AccDoc")
        .row("AccDocNo:", r.GACCDOC.ACCDOCNO.str())
        .row("AccDocDate:", dateText(r.GACCDOC.ACCDOCDATE));
    keyGroup(m, u, "Идентификаторы исходного ЭПС (пакета ЭПС) - EDRefID", r.GEDREFID);
    const gProcessingDetails& d = r.GPROCESSINGDETAILS;
    m.group("ProcessingDetails")
        .row("DebitDate:", dateText(d.DEBITDATE), "Дата списания со счета в Банке России")
        .row("CreditDate:", dateText(d.CREDITDATE), "Дата зачисления на счет в Банке России");
    m.group("Session - Тип и номер рейса в котором произошло исполнение")
        .row("SessionType:", d.GSESSION.SESSIONTYPE.str())
        .row("SessionID:", d.GSESSION.SESSIONID.str())
        .row("SettlementTime:",
             d.GSESSION.SETTLEMENTTIME ? edTimeText(d.GSESSION.SETTLEMENTTIME) : std::string());
    m.hasSig = false; // a debit or credit confirmation shows no protection code
}

void fill207(cUFEBC& u, void* rec, EdFrameModel& m) {
    auto& r = *static_cast<gED207*>(rec);
    auto& g = m.group();
    head(g, r.EDNO, r.EDDATE, r.EDAUTHOR.view(), r.EDRECEIVER.view(), r.XMLNS.view());
    g.row("StatusCode:", edCodeAndText(r.STATUSCODE.view(), r.SZSTATUSCODE.view()))
        .row("QuantityED:", num(r.QUANTITYED))
        .row("Sum:", sumText(r.SUM))
        .row("EDDayNo:", num(r.EDDAYNO))
        .row("MessageNo:", num(r.MESSAGENO));
    m.group("PartInfo")
        .row("PartNo:", num(r.GPARTINFO.PARTNO, true))
        .row("PartQuantity:", num(r.GPARTINFO.PARTQUANTITY, true))
        .row("PartAggregateID:", r.GPARTINFO.PARTAGGREGATEID.str());
    keyGroup(m, u, "InitialED", r.GINITIALED, "InitialED:");
    // The day's list when the message is of the day, else the message's own rows.
    const bool ofDay = r.GFILEPOS.ID != 0 && u.PQEDINFO && !u.PQEDINFO->items().empty();
    std::vector<const tqEDInfo*> rows = ed207Rows(r, ofDay ? u.PQEDINFO->items() : r.PQEDINFO);
    const std::size_t given = ofDay ? u.PQEDINFO->records() : r.PQEDINFO.size();
    auto& lg = m.group("EDInfo");
    // Shows how many rows belong to this message against the size of the source list: 12 rows
    // picked out of 340 read "12 / 340".
    lg.row("Строк:", std::to_string(rows.size()) + " / " + std::to_string(given));
    // The column groups head their first column.
    lg.list.heads = {"Сумма", "Дата", "EDRef: EDNo", "EDDate", "EDAuthor", "Файл: ID", "Имя"};
    lg.list.sortSwitch = "Сортировка по сумме";
    auto text = [](const tqEDInfo* e) {
        return std::vector<std::string>{sumText(e->SUM),
                                        dateText(e->FILEDATE),
                                        num(e->GEDREFID.EDNO),
                                        dateText(e->GEDREFID.EDDATE),
                                        e->GEDREFID.EDAUTHOR.str(),
                                        num(e->GFILEPOS.ID),
                                        e->GFILEPOS.SZFN.str()};
    };
    // Two orders of the same rows are prepared at once, so the sort switch only has to choose
    // between finished lists. The sort is stable: sums 500, 900, 500 give 900 and then the two
    // 500s in their original order.
    auto bySum = rows, byRef = rows;
    std::stable_sort(bySum.begin(), bySum.end(),
                     [](const tqEDInfo* a, const tqEDInfo* b) { return a->SUM.v > b->SUM.v; });
    // The other order compares author, then date, then number of the referenced message, so
    // messages of one author stay together by day.
    std::stable_sort(byRef.begin(), byRef.end(), [](const tqEDInfo* a, const tqEDInfo* b) {
        return std::tuple(a->GEDREFID.EDAUTHOR.view(), a->GEDREFID.EDDATE, a->GEDREFID.EDNO) <
               std::tuple(b->GEDREFID.EDAUTHOR.view(), b->GEDREFID.EDDATE, b->GEDREFID.EDNO);
    });
    // The rows are written in the same order that the openers below are given. Row i and reference
    // i must stay in step, or a row would open another message.
    for (const tqEDInfo* e : bySum)
        lg.list.rows.push_back(text(e));
    for (const tqEDInfo* e : byRef)
        lg.list.rowsOff.push_back(text(e));
    // Builds the open action for one order. The references are copied out of the rows, so the
    // action does not depend on the list or on the row pointers after the fill has returned.
    auto opener = [&u](std::vector<const tqEDInfo*> order) {
        std::vector<gEDRef> refs;
        for (const tqEDInfo* e : order)
            refs.push_back(e->GEDREFID);
        return [&u, refs](std::size_t i) {
            // The index comes from the list control; one beyond the references is ignored.
            if (i < refs.size())
                edRefAction(u, refs[i])();
        };
    };
    // open belongs to rows and openOff to rowsOff; swapping the two would open the wrong messages
    // without any error.
    lg.list.open = opener(bySum);
    lg.list.openOff = opener(byRef);
}

void fill211(cUFEBC& u, void* rec, EdFrameModel& m) {
    auto& r = *static_cast<gED211*>(rec);
    auto& g = m.group();
    head(g, r.EDNO, r.EDDATE, r.EDAUTHOR.view(), r.EDRECEIVER.view(), r.XMLNS.view());
    // A zero time is shown as blank, so a statement without a begin or end time does not display
    // one.
    auto time = [](int32_t t) { return t ? edTimeText(t) : std::string(); };
    g.row("BIC:", r.BIC.str())
        .row("Acc:", r.ACC.str())
        .row("BeginTime:", time(r.BEGINTIME))
        .row("EndTime:", time(r.ENDTIME))
        .row("ArrestSum:", sumText(r.ARRESTSUM))
        .row("EnterBal:", sumText(r.ENTERBAL))
        .row("debetSum:", sumText(r.DEBETSUM))
        .row("CreditSum:", sumText(r.CREDITSUM))
        .row("OutBal:", sumText(r.OUTBAL))
        .row("AbstractDate:", edDateText(r.ABSTRACTDATE))
        .row("LastMovetDate:", edDateText(r.LASTMOVETDATE))
        .row("AbstractKind:", edCodeAndText(std::to_string(r.ABSTRACTKIND), r.SZABSTRACTKIND.view()))
        .row("InquirySession:", r.SZINQUIRYSESSION.str())
        .row("ReservedSum:", sumText(r.RESERVEDSUM))
        .row("CreditLimitSum:", sumText(r.CREDITLIMITSUM))
        .row("RTGSUnconfirmedED:", sumText(r.RTGSUNCONFIRMEDED))
        .row("RTGSTULiquidity:", sumText(r.RTGSTULIQUIDITY))
        .row("RTGSRedistLiquidCode:", r.RTGSREDISTLIQUIDCODE.str());
    m.group("PartInfo")
        .row("No:", num(r.GPARTINFO.PARTNO, true))
        .row("Quantity:", num(r.GPARTINFO.PARTQUANTITY, true))
        .row("AggregateID:", r.GPARTINFO.PARTAGGREGATEID.str());
    keyGroup(m, u, "InitialED", r.GINITIALED, "InitialED:");
    // The same choice as in fill207: the day's turnover list if the message has a file and the
    // list is filled, else the rows carried in the record.
    const bool ofDay = r.GFILEPOS.ID != 0 && u.PQTRANSINFO && !u.PQTRANSINFO->items().empty();
    const std::vector<tqTransInfo>& list = ofDay ? u.PQTRANSINFO->items() : r.PQTRANSINFO;
    const std::vector<const tqTransInfo*> rows = ed211Rows(r, list);
    const gED211 copy = r;
    // The print button gets its own copy of the statement but only a pointer to the list. That
    // list, whether the day's or the record's, must therefore stay in place while the button can
    // be pressed.
    const std::vector<tqTransInfo>* lp = &list;
    m.buttons.push_back({"Печать", "", [&u, copy, lp] { mPrintED211(u, copy, *lp); }});
    // The print button is added before this test, so a statement with no turnovers can still be
    // printed; it only lacks the table.
    if (rows.empty())
        return;
    auto& lg = m.group("TransInfo");
    // The column groups head their first column; a listed message's own date is dd.mm.yy.
    lg.list.heads = {"AccDocNo",         "AccDocDate",  "BicCorr",
                     "CorrAccBrf",       "DC",          "PayeePersonalAcc",
                     "PayerPersonalAcc", "Sum",         "TransKind",
                     "TurnoverKind",     "CashDocNo",   "RefID: EDNo",
                     "EDDate",           "EDAuthor",    "Файл: ID",
                     "Pos1",             "Pos2",        "Имя"};
    // Accounts grouped 5.3.1.4.7, blank when there is none.
    auto account = [](std::string_view a) {
        return a.empty() ? std::string() : formatPicture("@p#####.###.#.####.#######pb", a);
    };
    // Filled in the same loop as the list rows, one reference for each row, so the row index also
    // selects the message to open.
    std::vector<gEDRef> refs;
    for (const tqTransInfo* e : rows) {
        lg.list.rows.push_back({num(e->ACCDOCNO), dateText(e->ACCDOCDATE), e->BICCORR.str(),
                                e->CORRACCBRF.str(), num(e->DC),
                                account(e->PAYEEPERSONALACC.view()),
                                account(e->PAYERPERSONALACC.view()), sumText(e->SUM, true),
                                num(e->TRANSKIND), num(e->TURNOVERKIND), e->CASHDOCNO.str(),
                                num(e->GEDREFID.EDNO), dateText(e->GEDREFID.EDDATE),
                                e->GEDREFID.EDAUTHOR.str(), num(e->GFILEPOS.ID),
                                num(e->GFILEPOS.POS1), num(e->GFILEPOS.POS2),
                                e->GFILEPOS.SZFN.str()});
        refs.push_back(e->GEDREFID);
    }
    // Compared once, while the window is filled. The flag is captured by value, so a later change
    // of u.LDATE does not affect a window already filled.
    const bool today = r.ABSTRACTDATE == u.LDATE;
    // Rows open their message only when the statement is for the working date. For any other date
    // the user gets a notice, and no message is looked up.
    lg.list.open = [&u, refs, today](std::size_t i) {
        if (i >= refs.size())
            return;
        if (today)
            edRefAction(u, refs[i])();
        else
            message("Документ выписки за другой день", "Заглушка");
    };
}

void fill208(cUFEBC& u, void* rec, EdFrameModel& m) {
    auto& r = *static_cast<gED208*>(rec);
    auto& g = m.group();
    head(g, r.EDNO, r.EDDATE, r.EDAUTHOR.view(), r.EDRECEIVER.view(), r.XMLNS.view());
    // Both texts were stored by the hooks of the ED208 table when the record was read, so nothing
    // is looked up here. The annotation is the last row added, and multiLine follows it.
    g.row("ResultlCode:", edCodeAndText(r.RESULTCODE.view(), r.SZRESULTCODE.view()))
        .row("CtrlCode:", edCodeAndText(r.CTRLCODE.view(), r.SZCTRLCODE.view()))
        .row("Annotation:", r.ANNOTATION.str())
        .multiLine();
    keyGroup(m, u, "Идентификаторы исходного ЭД - EDRefID", r.GEDREFID);
}

void fill209(cUFEBC& u, void* rec, EdFrameModel& m) {
    auto& r = *static_cast<gED209*>(rec);
    auto& g = m.group();
    head(g, r.EDNO, r.EDDATE, r.EDAUTHOR.view(), r.EDRECEIVER.view(), r.XMLNS.view());
    // Only the first two characters of the code are shown, though the member has room for more; a
    // code such as "01AB" appears as "01" with its text. On a shorter or empty code substr takes
    // what there is.
    g.row("OperatingModeCode:",
          edCodeAndText(r.OPERATINGMODECODE.view().substr(0, 2), r.SZOPERATINGMODECODE.view()))
        .row("BeginDate:", edDateText(r.BEGINDATE))
        .row("EndDate:", edDateText(r.ENDDATE))
        .row("BIC:", edCodeAndText(r.BIC.view(), r.SZBANKNAME.view()))
        .row("UIS:", r.UIS.str())
        .row("Acc:", r.ACC.str())
        .row("StoppageReason:", r.STOPPAGEREASON.str())
        .row("Annotation:", r.ANNOTATION.str())
        .multiLine();
    keyGroup(m, u, "Идентификаторы исходного запроса ЭСИД - InitialED", r.GINITIALED);
}

void fill213(cUFEBC& u, void* rec, EdFrameModel& m) {
    auto& r = *static_cast<gED213*>(rec);
    auto& g = m.group();
    // The names were stored beside the codes when the record was read, so each party is shown as
    // code and name in one row.
    head(g, r.EDNO, r.EDDATE, edCodeAndText(r.EDAUTHOR.view(), r.SZEDAUTHOR.view()),
         edCodeAndText(r.EDRECEIVER.view(), r.SZEDRECEIVER.view()), r.XMLNS.view());
    // The inner request is read by member name through its own table, not through a cast. Without
    // it, or without a table for its type, the four groups are left out, but the header and the
    // answer button remain.
    if (r.GED103 && r.GED103.type->table) {
        const EdTable& t = *r.GED103.type->table;
        const void* p = r.GED103.rec.get();
        // v formats a value by its field kind, while text returns it raw. Raw values that need a
        // form are converted where they are used, as the document date is: parsed as a whole
        // number and passed to dateText.
        auto v = [&](const char* path) { return shownValue(t, p, path); };
        auto text = [&](const char* path) { return edValueText(t, p, path); };
        m.group("ED103 пл. требование")
            .row("Поступление в банк:", v("RECEIPTDATE"))
            .row("Списано", v("CHARGEOFFDATE"))
            .row("Оконч.", v("MATURITYDATE"))
            .row("П/п №:", text("GACCDOC/ACCDOCNO"))
            .row("Дата:", dateText(edParseWhole(text("GACCDOC/ACCDOCDATE"))))
            .row("Вид платежа:", text("SZPAYTKIND"))
            .row("Условия оплаты", text("SZPAYTCONDITION"))
            .row("Срок", text("ACPTTERM"))
            .row("Сумма:", sumText(r.RSUM));
        // Each bank with its name from the directory.
        auto bank = [&u](const std::string& bic) {
            // The request carries only the BIC of each bank, so the name is asked for here, once
            // for the payer's bank and once for the payee's.
            std::string name;
            u.mGetBankNameByBIC(bic, name);
            return name;
        };
        m.group("Плательщик")
            .row("Счет:", text("GPAYER/PERSONALACC"))
            .row("ИНН:", text("GPAYER/INN"))
            .row("КПП:", text("GPAYER/KPP"))
            .row("Плат.:", text("GPAYER/NAME"))
            .row("БИК:", text("GPAYER/GBANK/BIC"))
            .row("Счет:", text("GPAYER/GBANK/CORRESPACC"))
            .row("Банк:", bank(text("GPAYER/GBANK/BIC")));
        m.group("Получатель")
            .row("БИК:", text("GPAYEE/GBANK/BIC"))
            .row("Счет:", text("GPAYEE/GBANK/CORRESPACC"))
            .row("Банк:", bank(text("GPAYEE/GBANK/BIC")))
            .row("Счет:", text("GPAYEE/PERSONALACC"))
            .row("ИНН:", text("GPAYEE/INN"))
            .row("КПП:", text("GPAYEE/KPP"))
            .row("Получ.:", text("GPAYEE/NAME"));
        m.group()
            .row("Дата отсылки (вручения) плательщику предусмотренных договором документов",
                 v("DOCDISPATCHDATE"))
            .row("Назначение:", text("PURPOSE"))
            .row("Вид:", text("TRANSKIND"), "Вид операции\nполе 18 (TransKind)")
            .row("УИП:", text("PAYMENTID"),
                 "Уникальный идентификатор платежа\nPaymentID до 25 символов")
            .row("Оч:", text("PRIORITY"), "Очередность платежа\nПоле 21 (Priority)");
    }
    // The answer: an acceptance notice created for this request.
    gEDRef key;
    // The key and the sum are copied into locals and captured by value, so the button does not
    // need the ED213 record to be alive when it is pressed.
    key.EDNO = r.EDNO;
    key.EDDATE = r.EDDATE;
    key.EDAUTHOR = r.EDAUTHOR.view();
    const edsum sum = r.RSUM;
    m.buttons.push_back({"ED214", "Ответить - создать ED214", [&u, key, sum] {
                             // The argument order differs from that of the key: author, date, sum
                             // and then number. The sum is the one taken from the inner request,
                             // zero if there was none.
                             mCreateED214(u, key.EDAUTHOR.view(), key.EDDATE, sum, key.EDNO);
                         }});
}

void fill215(cUFEBC& u, void* rec, EdFrameModel& m) {
    auto& r = *static_cast<gED215*>(rec);
    auto& g = m.group();
    head(g, r.EDNO, r.EDDATE, r.EDAUTHOR.view(), r.EDRECEIVER.view(), r.XMLNS.view());
    // STATUSCODE is printed from its number. The table stores it from either status attribute, so
    // one row serves both forms of the message.
    g.row("StatusCode:", edCodeAndText(std::to_string(r.STATUSCODE), r.SZSTATUSCODE.view()))
        .row("QuantityED:", num(r.QUANTITYED))
        .row("Sum:", sumText(r.SUM));
    m.group("PartInfo")
        .row("PartNo:", num(r.GPARTINFO.PARTNO, true))
        .row("PartQuantity:", num(r.GPARTINFO.PARTQUANTITY, true))
        .row("PartAggregateID:", r.GPARTINFO.PARTAGGREGATEID.str());
    keyGroup(m, u, "InitialED", r.GINITIALED, "InitialED:");
    const bool ofDay = r.GFILEPOS.ID != 0 && u.PQEDCOPY && !u.PQEDCOPY->items().empty();
    // The filter also runs over the record's own copies. These carry the parent's key from the
    // table's final step, so they pass the key test.
    std::vector<const tqEDCopy*> rows = ed215Rows(r, ofDay ? u.PQEDCOPY->items() : r.PQEDCOPY);
    auto& lg = m.group("EDCopy");
    // The column groups head their first column; a listed message's own date is dd.mm.yy.
    lg.list.heads = {"Тип",        "EDRef: EDNo", "EDDate",     "EDAuthor", "CtrlCode: Code",
                     "Описание",   "№",           "Дата",       "Сумма",    "Счет клиента",
                     "Получатель", "Плательщик",  "Назначение", "Файл: ID", "Pos1",
                     "Pos2",       "Имя"};
    lg.list.sortSwitch = "Сортировка по сумме";
    // As in fill207, both orders are sorted in advance. The second one uses the copy's own author,
    // date and number, not the key of the ED215 that carried it.
    auto bySum = rows, byKey = rows;
    std::stable_sort(bySum.begin(), bySum.end(),
                     [](const tqEDCopy* a, const tqEDCopy* b) { return a->SUM.v > b->SUM.v; });
    std::stable_sort(byKey.begin(), byKey.end(), [](const tqEDCopy* a, const tqEDCopy* b) {
        return std::tuple(a->EDAUTHOR.view(), a->EDDATE, a->EDNO) <
               std::tuple(b->EDAUTHOR.view(), b->EDDATE, b->EDNO);
    });
    // One function formats a copy for both lists, so a row looks the same in either order. The
    // number of values must match the column heads above.
    auto text = [](const tqEDCopy* c) {
        return std::vector<std::string>{c->ED_TYPE.str(),    num(c->EDNO),
                                        dateText(c->EDDATE), c->EDAUTHOR.str(),
                                        c->CTRLCODE.str(),   c->SZCTRLCODE.str(),
                                        c->ACCDOCNO.str(),   dateText(c->ACCDOCDATE),
                                        sumText(c->SUM),
                                        formatPicture("@p#####.###.#.####.#######pb",
                                                      c->PAYEEPERSONALACC.view()),
                                        c->PAYEENAME.str(),  c->PAYERNAME.str(),
                                        c->PURPOSE.str(),    num(c->GFILEPOS.ID),
                                        num(c->GFILEPOS.POS1), num(c->GFILEPOS.POS2),
                                        c->GFILEPOS.SZFN.str()};
    };
    // Both lists are written from the sorted orders that are also given to opener below, which
    // keeps row i and copy i together.
    for (const tqEDCopy* c : bySum)
        lg.list.rows.push_back(text(c));
    for (const tqEDCopy* c : byKey)
        lg.list.rowsOff.push_back(text(c));
    // The copied payment in the view window of its type with the copy's control-code text;
    // the copies of the types without such a window here (ED107, ED109) open nothing.
    auto opener = [&u](std::vector<const tqEDCopy*> order) {
        // Each row keeps its payment and control-code text by value, since the action runs later,
        // when the row pointers may no longer hold.
        std::vector<std::pair<EdAny, std::string>> held;
        for (const tqEDCopy* c : order)
            held.emplace_back(c->SZBUFFER, c->SZCTRLCODE.str());
        return [&u, held](std::size_t i) {
            if (i < held.size())
                serviceOpenCopy(u, held[i].first, held[i].second, false);
        };
    };
    lg.list.open = opener(bySum);
    lg.list.openOff = opener(byKey);
}

} // namespace

// Chooses the payment window by type name and casts the untyped record to match, so the type in
// EdAny must be the record's real one. Returns 1 when a window was called and 0 when there is no
// record, no type or no window for it. The result does not tell what happened inside the window.
int serviceOpenCopy(cUFEBC& u, const EdAny& a, const std::string& ctrl, bool alsoEd107And109) {
    if (!a || !a.type)
        return 0;
    void* rec = a.rec.get();
    // ED102, ED110 and ED111 go through the view registered for their type, which takes no
    // control-code text, so ctrl is not shown for them. If no view has been bound, they end in the
    // 0 branch.
    const std::string& n = a.type->name;
    if (n == "ED101")
        PaymentViews::viewED101(u, *static_cast<gED101*>(rec), 0, ctrl);
    else if (n == "ED103")
        PaymentViews::viewED103(u, *static_cast<gED103*>(rec), 0, ctrl);
    else if (n == "ED104")
        PaymentViews::viewED104(u, *static_cast<gED104*>(rec), 0, ctrl);
    else if (n == "ED105")
        PaymentViews::viewED105(u, *static_cast<gED105*>(rec), 0, ctrl);
    else if (n == "ED107" && alsoEd107And109)
        PaymentViews::viewED107(u, *static_cast<gED107*>(rec), 0, ctrl);
    else if (n == "ED108")
        PaymentViews::viewED108(u, *static_cast<gED108*>(rec), 0, ctrl);
    else if (n == "ED109" && alsoEd107And109)
        PaymentViews::viewED109(u, *static_cast<gED109*>(rec), 0, ctrl);
    else if ((n == "ED102" || n == "ED110" || n == "ED111") && a.type->view)
        a.type->view(u, rec, 0);
    else
        return 0;
    return 1;
}

// The hand-over of a received file to the core banking system: the bank's XML2ABS.cmd beside
// the settings file, given the file as one argument (no shell reads it), the session, day,
// month and year. Its exit code; -1 when nothing ran.
int serviceFileToABS(cUFEBC& u, std::string_view file) {
    // The one road of every window: the race proposed from the day's sessions, the window.
    return WorkplaceTools::mMakeXML2ABSCmd(u, file, 0, u.LDATE ? u.LDATE : today());
}

namespace {

void fill245(cUFEBC& u, void* rec, EdFrameModel& m) {
    auto& r = *static_cast<gED245*>(rec);
    // The ED245 record has no members for these names, so they are looked up each time the window
    // is filled.
    std::string an, rn;
    DayServices::mGetNameByUIS(u, r.EDAUTHOR.view(), an);
    DayServices::mGetNameByUIS(u, r.EDRECEIVER.view(), rn);
    auto& g = m.group();
    head(g, r.EDNO, r.EDDATE, edCodeAndText(r.EDAUTHOR.view(), an), edCodeAndText(r.EDRECEIVER.view(), rn),
         r.XMLNS.view());
    g.row("IMQuantity:", r.IMQUANTITY.str(), "Количество ЭСИС в отчете");
    // The nested groups and messages are flattened into one list of rows with levels, and
    // everything below works on that list by index.
    const std::vector<tqED245Tree> tree = mViewED245_Tree(u, r);
    auto& lg = m.group("ЭСИС");
    // The column groups head their first column; a listed message's own date is dd.mm.yy.
    lg.list.heads = {"Группа ЭСИС", "ЭСИС: EDNo", "EDDate",
                     "EDAuthor",    "Описание",   "Пакет ЭСИС: EDNo",
                     "EDDate",      "EDAuthor",   "Сообщение, передавщее ЭСИС: EDNo",
                     "EDDate",      "EDAuthor"};
    std::vector<gEDRef> refs;
    for (const tqED245Tree& t : tree) {
        // Level 2 is a message and level 1 its group. Group rows leave number and date empty
        // instead of showing zeros from their unset key.
        const bool msg = t.LEVEL == 2;
        lg.list.rows.push_back({t.SZSTR, msg ? num(t.GED.EDNO) : "",
                                msg ? dateText(t.GED.EDDATE, "@d05.") : "", t.GED.EDAUTHOR.str(),
                                t.SZEDAUTHOR, num(t.GREFPACKETEID.EDNO, true),
                                dateText(t.GREFPACKETEID.EDDATE), t.GREFPACKETEID.EDAUTHOR.str(),
                                num(t.GREFED273.EDNO, true), dateText(t.GREFED273.EDDATE),
                                t.GREFED273.EDAUTHOR.str()});
        // A group row adds an empty reference and is not skipped, so the indexes of refs still
        // match the rows on screen.
        refs.push_back(msg ? t.GED : gEDRef{});
        // A tree: each message under its group.
        lg.list.levels.push_back(t.LEVEL);
    }
    lg.list.open = [&u, refs](std::size_t i) {
        // The EDNO test makes opening a group row do nothing, as its placeholder has number 0.
        if (i < refs.size() && refs[i].EDNO != 0)
            edRefAction(u, refs[i])();
    };
    // The right button: the row's own message, its packet or its ED273; the last two only when
    // the row names them. A group row shows its empty identity.
    lg.list.popup = [tree](std::size_t i) -> std::string {
        // The closure holds its own copy of the tree, because the local one is gone by the time
        // the menu is asked for.
        if (i >= tree.size())
            return {};
        return ed245PopupText(tree[i]);
    };
    lg.list.onPopup = [&u, tree](std::size_t i, int item) {
        if (i >= tree.size())
            return;
        const tqED245Tree& t = tree[i];
        // Item numbers follow the order of the entries in ed245PopupText: 1 is the message, 2 its
        // packet, and any other value is taken as the ED273. Entries must be reordered in both
        // places together.
        const gEDRef& k = item == 1 ? t.GED : item == 2 ? t.GREFPACKETEID : t.GREFED273;
        u.mViewED_ByRef(k.EDAUTHOR.view(), k.EDDATE, k.EDNO);
    };
    // The name is copied so that the button still has it after the record is gone.
    const std::string file = r.GFILEPOS.SZFN.str();
    m.buttons.push_back({"в АБС", "Выгрузка в АБС", [&u, file] { serviceFileToABS(u, file); }});
}

// The outgoing types declared by the information library: shown by their tables' members.
void fillSent(cUFEBC& u, void* rec, EdFrameModel& m, const EdType& t) {
    // The table is used without a test, so a type shown this way must have one; bindServiceViews
    // binds no type without it.
    const EdTable& tb = *t.table;
    auto v = [&](const char* l) { return shownValue(tb, rec, l); };
    auto& g = m.group();
    // Number, date and author come from the type's own accessors, the rest by label, so the same
    // five rows serve each type shown here.
    g.row("XMLNS:", v("XMLNS"))
        .row("EDNo:", no9(edNo(t, rec)))
        .row("EDDate:", dateText(edDate(t, rec)))
        .row("EDAuthor:", edCodeAndText(edAuthor(t, rec), v("SZEDAUTHOR")))
        .row("EDReceiver:", edCodeAndText(v("EDRECEIVER"), v("SZEDRECEIVER")));
    // Types differ only in the rows added by this chain. A type with no branch still gets the
    // common rows and, if it has one, its answer.
    if (t.name == "ED202") {
        g.row("EDInquiryCode:", edCodeAndText(v("EDINQUIRYCODE"), v("SZEDINQUIRYCODE")));
        // refAt gives an empty reference if the member is not found, so the group is then shown
        // with an empty key.
        keyGroup(m, u, "Исходный EDRefID", refAt(tb, rec, "GEDREFID"));
    } else if (t.name == "ED203") {
        g.row("StatusCode:", edCodeAndText(v("STATUSCODE"), v("SZSTATUSCODE")))
            .row("Номер счета:", v("ACC"),
                 "(Acc) Номер счета, по которому производится запрос. Заполняется, если запрос "
                 "формируется по одному счету")
            .row("GroupInquiryCode:", edCodeAndText(v("GROUPINQUIRYCODE"), v("SZGROUPINQUIRYCODE")));
    } else if (t.name == "ED210") {
        // AbstractDate bypasses v: its raw value is parsed and passed to edDateText, whereas v
        // would format it with dateText.
        g.row("AbstractRequest:", edCodeAndText(v("ABSTRACTREQUEST"), v("SZABSTRACTREQUEST")))
            .row("AbstractDate:", edDateText(edParseWhole(edValueText(tb, rec, "ABSTRACTDATE"))))
            .row("BeginTime:", v("BEGINTIME"))
            .row("EndTime:", v("ENDTIME"))
            .row("Acc:", v("ACC"))
            .row("SessionID:", v("SESSIONID"));
    } else if (t.name == "ED214") {
        g.row("AcptCode:", edCodeAndText(v("ACPTCODE"), v("SZACPTCODE")))
            .row("SumPT:", v("SUMPT"))
            .row("AcptSum:", v("ACPTSUM"))
            .row("Violation:", v("VIOLATION"))
            .multiLine();
        keyGroup(m, u, "Идентификаторы исходного ЭС ED213", refAt(tb, rec, "GINITIALED"));
    }
    // The answer the day's linking found.
    const long off = edReplyOffset(t);
    // The group is shown only for a type that has a reply member, signalled by an offset of zero
    // or more, and whose policy names answers. It appears even if no answer has come yet; its
    // values are then those of the unfilled reply.
    if (off >= 0 && !t.policy.answers.empty()) {
        const gReply rp = edReplyOf(t, rec);
        EdFrameGroup& a = m.group("Ответ EDRefID", true);
        a.row("EDType:", num(rp.TYPE)).row("Annotation:", rp.ANNOTATION.str());
        // The group answer also brings the number of payments and their total.
        if (t.policy.replyCounts) {
            // The reply's place in the record is known only as an offset, so it is read through a
            // cast. This holds only if each type with replyCounts set really keeps a gReplyCounts
            // there.
            const auto& c =
                *reinterpret_cast<const gReplyCounts*>(static_cast<const char*>(rec) + off);
            a.row("QuantityED:", num(c.QUANTITYED)).row("Sum:", sumText(c.SUM, true));
        }
        a.row("EDNo:", no9(rp.GEDREF.EDNO))
            .row("EDDate:", dateText(rp.GEDREF.EDDATE))
            .row("EDAuthor:", rp.GEDREF.EDAUTHOR.str())
            .button("Просмотр", edRefAction(u, rp.GEDREF));
    }
}

using Fill = void (*)(cUFEBC&, void*, EdFrameModel&);

// Maps a type name to its own fill function. A null result is not an error: it tells fillFor to
// use the generic fill. A new fill takes effect only once it is listed here, and its type needs
// binding in bindServiceViews as well.
Fill fillOf(std::string_view type) {
    static const std::pair<const char*, Fill> fills[] = {
        {"ED201", &fill201}, {"ED204", &fill204}, {"ED205", &fill205}, {"ED206", &fill206},
        {"ED207", &fill207}, {"ED208", &fill208}, {"ED209", &fill209}, {"ED211", &fill211},
        {"ED213", &fill213}, {"ED215", &fill215}, {"ED245", &fill245},
    };
    for (const auto& [n, f] : fills)
        if (type == n)
            return f;
    return nullptr;
}

// Wraps the chosen fill in the single signature the frame expects. The closure keeps the record as
// a raw pointer and the session and type by reference, so all three must live as long as the frame
// may call it.
std::function<void(EdFrameModel&)> fillFor(cUFEBC& u, const EdType& t, void* rec) {
    if (Fill f = fillOf(t.name))
        return [&u, rec, f, &t](EdFrameModel& m) {
            f(u, rec, m);
            // The flag can only be cleared here, never set: a fill that has already turned it off,
            // as fill206 does, keeps it off. The generic fill below does not pass through this
            // test.
            m.hasSig = m.hasSig && serviceShowsZK(t.name);
        };
    return [&u, rec, &t](EdFrameModel& m) { fillSent(u, rec, m, t); };
}

} // namespace

// Gives the rows of one ED207 from either source, the day's list or the record's own. The pointers
// lead into the list passed in, so a temporary must not be passed if the result is kept.
std::vector<const tqEDInfo*> ed207Rows(const gED207& r, const std::vector<tqEDInfo>& list) {
    return ownRows(r.EDNO, r.EDDATE, r.EDAUTHOR.view(), r.GFILEPOS.ID, list);
}
// The same filter for statement turnovers. r supplies only the key and the file ID; its own row
// list is read only if the caller passes it as list.
std::vector<const tqTransInfo*> ed211Rows(const gED211& r, const std::vector<tqTransInfo>& list) {
    return ownRows(r.EDNO, r.EDDATE, r.EDAUTHOR.view(), r.GFILEPOS.ID, list);
}
// For copies, the parent key being compared is the one the ED215 table writes into each copy after
// reading.
std::vector<const tqEDCopy*> ed215Rows(const gED215& r, const std::vector<tqEDCopy>& list) {
    return ownRows(r.EDNO, r.EDDATE, r.EDAUTHOR.view(), r.GFILEPOS.ID, list);
}

// Builds a menu of three entries split by "|", with "~" put before an entry whose reference has no
// number. A row with a packet but no ED273 gives "Показать ЭСИС|Пакет ЭСИС|~ED273". The entries
// stay in place in either state, so the item numbers used by fill245 do not shift.
std::string ed245PopupText(const tqED245Tree& row) {
    return std::string("Показать ЭСИС|") + (row.GREFPACKETEID.EDNO != 0 ? "" : "~") +
           "Пакет ЭСИС|" + (row.GREFED273.EDNO != 0 ? "" : "~") + "ED273";
}

// Flattens groups and messages in reading order: a group with two messages gives levels 1, 2, 2.
// The rows are copies, so the tree stays usable after the record is gone. A group without messages
// still gives its own row.
std::vector<tqED245Tree> mViewED245_Tree(cUFEBC& u, const gED245& r) {
    std::vector<tqED245Tree> out;
    for (const tqIMGroupInfo& g : r.PQIMGROUPINFO) {
        tqED245Tree row;
        row.LEVEL = 1;
        // The caption joins type, receiver text and quantity: type "501", text "X" and quantity
        // "2" give "ED501 (X) 2". The quantity is the one stated in the message, not a count of
        // the rows below.
        row.SZSTR = "ED" + g.EDTYPENO.str() + " (" + g.SZRECEIVERTYPECODE.str() + ") " +
                    g.IMGROUPQUANTITY.str();
        out.push_back(row);
        for (const tqIMInfo& i : g.PQIMINFO) {
            tqED245Tree m;
            m.LEVEL = 2;
            m.SZSTR = "ЭСИС";
            m.GED.EDNO = i.EDNO;
            m.GED.EDDATE = i.EDDATE;
            m.GED.EDAUTHOR = i.EDAUTHOR.view();
            // The author's name is not part of the IMInfo record, so it is looked up for each
            // message while the tree is built.
            DayServices::mGetNameByUIS(u, i.EDAUTHOR.view(), m.SZEDAUTHOR);
            m.GREFPACKETEID = i.GREFPACKETEID;
            m.GREFED273 = i.GREFED273;
            out.push_back(m);
        }
    }
    return out;
}

// Lists the types whose window shows no protection code. Any name not listed gives true, including
// one that no part of the library knows, so a new type shows the code until it is added here.
bool serviceShowsZK(std::string_view type) {
    static const char* const none[] = {"ED206", "ED207", "ED208", "ED209", "ED211",
                                       "ED213", "ED215", "ED217", "ED219", "ED220",
                                       "ED221", "ED222", "ED241", "ED243", "ED273",
                                       "ED330", "ED333", "ED373", "ED374"};
    return std::none_of(std::begin(none), std::end(none),
                        [type](const char* n) { return type == n; });
}

// Builds the model with the same fill that the bound view uses, so its content matches what the
// window would show.
EdFrameModel serviceModel(cUFEBC& u, std::string_view type, void* rec, int mode) {
    const EdType* t = edRegistry().find(type);
    // An unknown type name gives a default model, which the caller cannot tell from an error by
    // any return code.
    if (!t)
        return {};
    return edFrameModel(u, *t, rec, mode, fillFor(u, *t, rec));
}

// Types have to be registered before this runs: a name the registry does not find is passed over
// and stays without a view until this is called again.
void bindServiceViews() {
    for (const char* n : {"ED201", "ED202", "ED203", "ED204", "ED205", "ED206", "ED207", "ED208",
                          "ED209", "ED210", "ED211", "ED213", "ED214", "ED215", "ED245"}) {
        const EdType* t = edRegistry().find(n);
        // A type that is still pending or has no field table is skipped as well, since the generic
        // fill reads its values through that table.
        if (!t || t->pending || !t->table)
            continue;
        // The closure keeps the name and looks the type up again on each call, so it does not hold
        // the pointer found during binding.
        edRegistry().bindView(n, [name = std::string(n)](cUFEBC& u, void* rec, int mode) {
            const EdType* ty = edRegistry().find(name);
            return edFrameView(u, *ty, rec, mode, fillFor(u, *ty, rec));
        });
    }
    // Printing is set separately from the view and works on the record without a window. It picks
    // the day's list or the record's own rows as fill211 does.
    edRegistry().amend("ED211", [&](EdType& t) {
        t.print = [](cUFEBC& u, const void* rec) {
            const auto& r = *static_cast<const gED211*>(rec);
            const bool ofDay = r.GFILEPOS.ID != 0 && !u.PQTRANSINFO->items().empty();
            return mPrintED211(u, r, ofDay ? u.PQTRANSINFO->items() : r.PQTRANSINFO);
        };
    });
    edRegistry().amend("ED214", [](EdType& t) {
        t.create = [](cUFEBC& u, const EdAny* from) {
            // When the source is an ED213, the new ED214 takes over its author, date, sum and
            // number, the same values the answer button in fill213 passes. The type name is tested
            // before the cast, because the record itself carries no type.
            if (from && from->type && from->type->name == "ED213") {
                const auto& r = *static_cast<const gED213*>(from->rec.get());
                return mCreateED214(u, r.EDAUTHOR.view(), r.EDDATE, r.RSUM, r.EDNO);
            }
            // Without a source, or with one of another type, the notice starts with an empty
            // author, zero date and number and a default sum.
            return mCreateED214(u, {}, 0, edsum{}, 0);
        };
    }, true);
}

} // namespace tq
