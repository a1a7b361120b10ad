/*
 * Builds the request record behind the ED243 v2 dialog, fills it from a payment and settles it
 * before creation. The constructor starts from an empty record or a copy of a request handed over;
 * later edits come through the receiver, payment and mark methods. REC and the CHECK ticks are the
 * shared state: filling a value from a payment also ticks it, and fix() erases what is unticked.
 * fix() therefore comes last, and svcCreateED243v2 goes on to infoCreate only when it returns an
 * empty string.
 */
#include "ufebs/service/svc_ed243_form.h"

#include "platform/text_trim.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/day_services.h"
#include "ufebs/incoming/epd_pick.h"
#include "ufebs/info/info_frame.h"
#include "ufebs/workplace/day_instances.h"
#include "ufebs/workplace/workplace_pickers.h"
#include "ufebs/workplace/workplace_tools.h"

namespace tq {

namespace {

// A value of the payment's own record by its member path ("GDI/CBC"); "" when it has none.
std::string formPaymentValue(const tqED1__& p, std::string_view path) {
    // The order of the tests matters: a.type is followed only once the buffer is known to hold a
    // record, and its table is dereferenced below.
    const EdAny& a = p.SZBUFFER;
    if (!a || !a.type->table)
        return {};
    return edValueText(*a.type->table, a.rec.get(), path);
}

// The tax fields of the field list, after the payer's and the payee's numbers.
std::vector<std::pair<std::string, std::string>> formTaxRows(const tqED1__* p) {
    // A null payment still gives all seven labels, with empty values, so the list keeps its shape
    // when the payment is not found.
    auto v = [p](std::string_view path) { return p ? formPaymentValue(*p, path) : std::string(); };
    return {
        {"104 - Код бюджетной классификации", v("GDI/CBC")},
        {"105 - Код муниципального образования ОКАТО", v("GDI/OKATO")},
        {"106 - Основание налогового платежа", v("GDI/PAYTREASON")},
        {"107 - Налоговый период", v("GDI/TAXPERIOD")},
        {"108 - Номер налогового документа", v("GDI/DOCNO")},
        {"109 - Дата налогового документа", v("GDI/DOCDATE")},
        {"110 - Тип налогового платежа", v("GDI/TAXPAYTKIND")},
    };
}

// EDNO 0 means that no payment is referred to, and the day is not searched. The search reports
// success as 0, and out is used only after true.
bool formFindPayment(cUFEBC& u, const gEDRef& ref, tqED1__& out) {
    return ref.EDNO != 0 && DayInstances(u).mFindED_ByRefInDay(ref.EDAUTHOR.view(), ref.EDDATE,
                                                               ref.EDNO, 1, out) == 0;
}

} // namespace

// fields counts only together with from; without from the constructor leaves the field list alone.
Ed243v2Form::Ed243v2Form(cUFEBC& u, const gED243_v2* from,
                         std::vector<std::pair<std::string, std::string>> codes,
                         const std::vector<std::pair<std::string, std::string>>* fields)
    : u(u), CODES(std::move(codes)) {
    if (from)
        REC = *from;
    // These belong to the copied request, not to the new one. The cleared code makes the operator
    // choose again, since fix() refuses an empty one.
    REC.GREPLY = {};
    REC.GSIGVALUE = {};
    REC.GFILEPOS = {};
    REC.EDDEFINEREQUESTCODE = "";
    REC.EDDATE = u.LDATE;
    // prefill makes the same ten-character cut to recognise the bank's own payment; the two must
    // stay alike.
    REC.EDAUTHOR = u.SZCODE.view().substr(0, 10);
    if (u.LMAXEDNO_TU > 0) {
        MINNO = u.LMINEDNO_TU;
        MAXNO = u.LMAXEDNO_TU;
    }
    // Only a proposal: fix() looks the number up again before creation.
    REC.EDNO = infoFreeEDNo(u);
    if (REC.GORIGINALEPD.EDDATE == 0)
        REC.GORIGINALEPD.EDDATE = u.LDATE;
    DayServices::mGetNameByUIS(u, REC.EDAUTHOR.view(), AUTHORNAME);
    if (from) {
        // A request handed over: the receiver is its own or the payment's author; the field
        // list takes the numbers and the tax fields of the payment when its day has it.
        if (REC.EDRECEIVER.empty())
            REC.EDRECEIVER = REC.GORIGINALEPD.EDAUTHOR.view();
        // Rows passed in take precedence over the payment's values, even when empty. The early
        // return skips the payment lookup, so the name and the ticks are settled here too.
        if (fields) {
            setFields(*fields);
            nameReceiver();
            tickFilled();
            return;
        }
        tqED1__ row;
        // p stays null when the payment is not found. The list gets twelve rows either way, five
        // here and seven from formTaxRows.
        const tqED1__* p = formFindPayment(u, REC.GORIGINALEPD, row) ? &row : nullptr;
        auto v = [p](std::string_view path) { return p ? formPaymentValue(*p, path) : std::string(); };
        std::vector<std::pair<std::string, std::string>> rows = {
            {"60 - ИНН Плательщика", p ? p->PAYERINN.str() : std::string()},
            {"61 - ИНН Получателя", p ? p->PAYEEINN.str() : std::string()},
            {"101 - Стаус составителя расчетного документа", v("GDI/DRAWERSTATUS")},
            {"102 - Код постановки на учет (КПП) Плательщика ", p ? p->PAYERKPP.str() : ""},
            {"103 - Код постановки на учет (КПП) Получателя", p ? p->PAYEEKPP.str() : ""},
        };
        for (auto& r : formTaxRows(p))
            rows.push_back(std::move(r));
        setFields(rows);
    }
    nameReceiver();
    tickFilled();
}

Ed243v2Form::Page Ed243v2Form::pageOf(std::string_view code) {
    if (code == "08" || code == "09" || code == "15")
        return FieldPage;
    if (code == "12" || code == "13")
        return RegisterPage;
    return NoPage;
}

void Ed243v2Form::nameReceiver() {
    // Cleared first, so that an empty receiver does not keep the previous name.
    RECEIVERNAME.clear();
    if (!REC.EDRECEIVER.empty())
        DayServices::mGetNameByUIS(u, REC.EDRECEIVER.view(), RECEIVERNAME);
}

void Ed243v2Form::receiverEntry(std::string_view typed) {
    std::string v(trim(typed));
    // Nine characters with a leading zero are taken as a BIC and converted: 012345678 is looked
    // up, while a ten-character entry is kept as typed. If the lookup yields nothing, the receiver
    // becomes empty.
    if (v.size() == 9 && v[0] == '0') {
        std::string uis;
        WorkplaceTools::mBIC2UIS(v, uis);
        v = uis;
    }
    REC.EDRECEIVER = v;
    // The payment reference follows the receiver, keeping its number and date. prefill sets
    // EDRECEIVER directly instead, because for the bank's own payment the receiver is not the
    // payment's author.
    REC.GORIGINALEPD.EDAUTHOR = REC.EDRECEIVER.view();
    nameReceiver();
}

bool Ed243v2Form::pickReceiver() {
    std::string uis = REC.EDRECEIVER.str();
    if (WorkplacePickers::mSelectReceiverED374(u, REC.EDRECEIVER.capacity - 1, uis) != 1)
        return false;
    receiverEntry(uis);
    return true;
}

bool Ed243v2Form::choosePayment() {
    // The picker works on a copy, so a cancelled choice leaves REC untouched.
    gEDRef ref = REC.GORIGINALEPD;
    // The flags come to 10 for codes 10 and 11, and to 6 for every other code, including none
    // chosen yet.
    const std::string code = REC.EDDEFINEREQUESTCODE.str();
    // 2: the date may change; 8 outgoing only (a request about the bank's own payment), 4
    // incoming only.
    const int flags = 2 | (code == "10" || code == "11" ? 8 : 4);
    if (EpdPick::mPickEPD(u, u.PQED1__.get(), ref, flags) != 1)
        return false;
    REC.GORIGINALEPD = ref;
    nameReceiver();
    // The reference is kept even if the payment cannot be read back; the details, fields and ticks
    // then stay as they were.
    tqED1__ row;
    if (formFindPayment(u, ref, row))
        prefill(row);
    return true;
}

// Replaces the receiver, the payment details and the whole field list, so earlier row marks are
// lost; the request text stays.
void Ed243v2Form::prefill(const tqED1__& p) {
    REC.EDRECEIVER = p.EDAUTHOR.view();
    // The bank's own payment is asked about at the payee's bank.
    if (p.EDAUTHOR.view() == u.SZCODE.view().substr(0, 10)) {
        std::string uis;
        WorkplaceTools::mBIC2UIS(p.PAYEEBANKBIC.view(), uis);
        REC.EDRECEIVER = uis;
    }
    nameReceiver();
    gEDDefineRequestInfo_v2& q = REC.GEDDEFINEREQUESTINFO;
    q.ACCDOCDATE = p.ACCDOCDATE;
    // A zero number becomes empty text, because tickFilled would count "0" as filled.
    q.ACCDOCNO = p.ACCDOCNO ? std::to_string(p.ACCDOCNO) : std::string();
    q.SUM = p.SUM;
    q.PAYERACC = p.PAYERPERSONALACC.view();
    q.PAYEEACC = p.PAYEEPERSONALACC.view();
    q.PAYERNAME = cUFEBC::decodeEntities(p.PAYERNAME.str());
    q.PAYEENAME = cUFEBC::decodeEntities(p.PAYEENAME.str());
    std::vector<std::pair<std::string, std::string>> rows = {
        {"60 - ИНН Плательщика", p.PAYERINN.str()},
        {"61 - ИНН Получателя", p.PAYEEINN.str()},
    };
    // These two types get ten rows in all; the others keep just the two INN rows.
    if (p.ED_TYPE == 101 || p.ED_TYPE == 108) {
        rows.emplace_back("101 - Стаус составителя расчетного документа",
                          formPaymentValue(p, "GDI/DRAWERSTATUS"));
        for (auto& r : formTaxRows(&p))
            rows.push_back(std::move(r));
    }
    setFields(rows);
    tickFilled();
}

void Ed243v2Form::setFields(const std::vector<std::pair<std::string, std::string>>& rows) {
    auto& list = REC.GEDDEFINEREQUESTINFO.PQEDFIELDLIST;
    list.clear();
    for (const auto& [label, value] : rows) {
        tqEDFieldList f;
        f.FIELDNO = label;
        f.FIELDVALUE = value;
        // Records whether the row came with a value. M is the operator's own mark and starts
        // empty, to be set by toggleMark.
        f.FFIELDVALUE = value.empty() ? "" : "*";
        f.M = "";
        list.push_back(f);
    }
}

// Overwrites the operator's ticks, so it is called only after the record has been filled. A zero
// sum or date counts as not filled.
void Ed243v2Form::tickFilled() {
    const gEDDefineRequestInfo_v2& q = REC.GEDDEFINEREQUESTINFO;
    CHECK[AccDocNo] = !q.ACCDOCNO.empty();
    CHECK[AccDocDate] = q.ACCDOCDATE != 0;
    CHECK[PayerAcc] = !q.PAYERACC.empty();
    CHECK[PayerName] = !q.PAYERNAME.empty();
    CHECK[PayeeAcc] = !q.PAYEEACC.empty();
    CHECK[PayeeName] = !q.PAYEENAME.empty();
    CHECK[Sum] = q.SUM.v != 0;
    CHECK[Text] = !q.EDDEFINEREQUESTTEXT.empty();
}

void Ed243v2Form::viewPayment() {
    const gEDRef& r = REC.GORIGINALEPD;
    if (r.EDNO != 0)
        DayInstances(u).mViewEDInDay(r.EDAUTHOR.view(), r.EDDATE, r.EDNO);
}

void Ed243v2Form::toggleMark(std::size_t row) {
    auto& list = REC.GEDDEFINEREQUESTINFO.PQEDFIELDLIST;
    if (row < list.size())
        list[row].M = list[row].M.view() == "*" ? "" : "*";
}

// Returns the reason for refusal, or an empty string when the record is ready. Both refusals come
// before any change to REC, so a refused form keeps its unticked values.
std::string Ed243v2Form::fix() {
    if (REC.EDNO != 0 && u.PQED && u.PQED->find(REC.EDAUTHOR.view(), REC.EDDATE, REC.EDNO, 0))
        return "ED с номерм " + std::to_string(REC.EDNO) + " уже существует";
    if (REC.EDDEFINEREQUESTCODE.empty())
        return "Не выбран код запроса";
    std::string s;
    u.mGetCodeText("EDDefineRequestCode_v2", REC.EDDEFINEREQUESTCODE.view(), s);
    REC.SZEDDEFINEREQUESTCODE = s;
    gEDDefineRequestInfo_v2& q = REC.GEDDEFINEREQUESTINFO;
    // Rebuilt from zero, so no bit survives from a copied request or an earlier call. Ticks on
    // date, number and sum give 1 + 2 + 16 = 19.
    q.F = 0;
    // Sets the bit or clears the value, so that F and the details cannot disagree.
    auto keep = [&](Detail d, int bit, auto clear) {
        if (CHECK[d])
            q.F |= bit;
        else
            clear();
    };
    keep(AccDocDate, 1, [&] { q.ACCDOCDATE = 0; });
    keep(AccDocNo, 2, [&] { q.ACCDOCNO = ""; });
    keep(PayerAcc, 4, [&] { q.PAYERACC = ""; });
    keep(PayeeAcc, 8, [&] { q.PAYEEACC = ""; });
    keep(Sum, 16, [&] { q.SUM = {}; });
    keep(PayerName, 32, [&] { q.PAYERNAME = ""; });
    keep(PayeeName, 64, [&] { q.PAYEENAME = ""; });
    keep(Text, 128, [&] { q.EDDEFINEREQUESTTEXT = ""; });
    // The field list goes with the codes that ask for fields (its marked rows are written);
    // the register list has no input in this dialog.
    const std::string code = REC.EDDEFINEREQUESTCODE.str();
    // With code 08 and a filled list, 19 becomes 275; an empty list sets no bit.
    if ((code == "08" || code == "09") && !q.PQEDFIELDLIST.empty())
        q.F |= 256;
    else
        q.PQEDFIELDLIST.clear();
    q.PQEDREESTRINFO.clear();
    return {};
}

} // namespace tq
