/*
 * Prepares the ED244 answer to an ED243 request and hands its message text over for sending. One
 * tqED244Answer carries all the state: mCreateED244 picks the format, start clears the structure
 * and fills it from a stored request or a client-bank query, preset adds date, author and a
 * reserved number, and the bound window gets the result. createV1 and createV2 turn the same
 * structure into text, pass it to the hand-over and register the number once that returns 1. The
 * first format is written as text by hand, the second through the registered type's table and
 * writer. fromPayment stands apart: it fills a second-format record straight from a payment,
 * without the window.
 */
#include "ufebs/workplace/ed244_answer.h"

#include "common/xml.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_frame.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/core/ufebs_day.h"
#include "ufebs/incoming/day_services.h"
#include "ufebs/incoming/transport_out.h"
#include "ufebs/workplace/day_instances.h"
#include "ufebs/workplace/edno_registry.h"
#include "ufebs/workplace/workplace_text.h"
#include "ufebs/workplace/workplace_tools.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace tq {

namespace {

// Label and description are both plain character pointers, so swapping them still compiles. The
// description is what codeText returns for a code.
tqED244Code code(const char* c, const char* label, const char* desc) {
    tqED244Code e;
    e.CODE = c;
    e.SZCODESHORT = label; // the label field keeps its first 30 characters
    e.SZCODE = desc;
    return e;
}

// Orders by the code as text. The codes are two digits with a leading zero, so text order is also
// number order: "09" comes before "10", and "99" ends the list.
std::vector<tqED244Code> sorted(std::vector<tqED244Code> v) {
    std::sort(v.begin(), v.end(), [](const tqED244Code& a, const tqED244Code& b) {
        return a.CODE.view() < b.CODE.view();
    });
    return v;
}

// ---- Values of registered types by label ------------------------------------------------------

using wp::field;

// Exact, case-sensitive match on the label. The result points into the table itself and is nullptr
// for an unknown label.
const EdField* fieldOf(const EdTable& t, std::string_view label) {
    for (const EdField& f : t.fields)
        if (label == f.label)
            return &f;
    return nullptr;
}

// Appends a row to a repeated block of the record (`path` names the list).
bool appendRow(const EdTable& t, void* rec, std::string_view path,
               const std::vector<std::pair<const char*, std::string>>& values) {
    // Walks one path step per call. For "GEDDEFINEANSWERINFO/PQEDFIELDLIST" the first call finds
    // the block before the slash and calls itself with "PQEDFIELDLIST"; with no slash left, substr
    // takes the whole path as the list's label.
    const std::size_t slash = path.find('/');
    const EdField* f = fieldOf(t, path.substr(0, slash));
    if (!f)
        return false;
    // Offsets count from the start of the enclosing record or block, so the address found here
    // becomes the base for the nested table in the next step.
    char* p = static_cast<char*>(rec) + f->offset;
    if (slash != std::string_view::npos)
        return f->kind == EdKind::Block && f->nested &&
               appendRow(*f->nested, p, path.substr(slash + 1), values);
    // The last step must be a list that also has a table for its rows, since the labels in
    // `values` are looked up in that row table and not in the record's.
    if (f->kind != EdKind::List || !f->list || !f->nested)
        return false;
    // A cleared row appended at the end, filled in place.
    void* row = f->list->emplace(p, 0);
    for (const auto& [label, value] : values)
        edSetValue(*f->nested, row, label, value);
    return true;
}

// The new outgoing file of an answer, through the message frame's hand-over.
int handOver(cUFEBC& u, std::string& text, const tqED244Answer& a) {
    int32_t no = a.EDNO;
    // A registered hand-over function takes precedence; TransportOut is used only when there is
    // none. Both get the same number, date, author and type, and createV1 and createV2 take a
    // result of 1 as sent.
    if (EdHandOverFn f = edHandOver())
        return f(u, text, no, a.EDDATE, a.EDAUTHOR.view(), "ED244");
    return TransportOut(u).mNewMessageFile(text, no, a.EDDATE, a.EDAUTHOR.view(), "ED244");
}

std::string num(int64_t v) {
    return std::to_string(v);
}

// Escapes for the first format's own text.
std::string attr(std::string_view s) {
    // For values that land between double quotes; element content goes through text() instead.
    return cXML::escape(s, cXML::kEscAttr);
}
std::string text(std::string_view s) {
    return cXML::escape(s, cXML::kEscText);
}
std::string stripped(std::string_view s) {
    std::string o(s);
    // Replaces each character on its own, so the length stays the same and a CR LF pair becomes
    // two spaces.
    for (char& c : o)
        if (c == '\r' || c == '\n')
            c = ' ';
    return o;
}

// Writes the reference whatever its number is. Callers in the first format test EDNO for 0
// beforehand to leave the element out.
std::string refLine(const char* name, const gEDRef& r) {
    return std::string(" <") + name + " EDNo=\"" + num(r.EDNO) + "\" EDDate=\"" +
           edDateText(r.EDDATE) + "\" EDAuthor=\"" + attr(r.EDAUTHOR.view()) + "\"/>\r\n";
}

// The request of the day list of a format with this key (nullptr when none).
const void* findRequest(cUFEBC& u, int ver, std::string_view author, int32_t date, int32_t no,
                        const EdType** type) {
    // The two formats are kept in separate day lists, so a request of one format is not found
    // under the other. The caller must hold the owner lock for as long as it uses the returned
    // record, because the pointer leads into the day list.
    const char* const name = ver == 2 ? "ED243_V2" : "ED243";
    const EdType* t = edRegistry().find(name);
    EdDayList* l = u.PQ(name);
    if (!t || !l)
        return nullptr;
    // Day list positions start at 1, so the last valid one equals records().
    for (std::size_t i = 1; i <= l->records(); ++i) {
        const void* rec = l->at(i);
        // Number, date and author together identify a message; the number alone is not enough.
        // `type` is set only on a hit, so it may be used only after a non-null result.
        if (edNo(*t, rec) == no && edDate(*t, rec) == date && edAuthor(*t, rec) == author) {
            *type = t;
            return rec;
        }
    }
    return nullptr;
}

// `block` is the path prefix: "GORIGINALEPD" reads "GORIGINALEPD/EDNO" and its two neighbours. The
// values are copied, so the result outlives the lock on the day list.
gEDRef refIn(const EdType& t, const void* rec, const char* block) {
    gEDRef r;
    const std::string b(block);
    r.EDNO = wp::whole(field(t, rec, b + "/EDNO"));
    r.EDDATE = wp::whole(field(t, rec, b + "/EDDATE"));
    r.EDAUTHOR = field(t, rec, b + "/EDAUTHOR");
    return r;
}

} // namespace

// ---- Code lists ---------------------------------------------------------------------------------

const std::vector<tqED244Code>& Ed244Answer::requestCodes(int ver) {
    // Built once, on the first call, and kept until the program ends, so callers may hold the
    // returned reference and pointers into it.
    static const std::vector<tqED244Code> v1 = sorted({
        code("00", "00-Без запроса", "Направление получателю информации без исходного запроса"),
        code("01", "01-Счет получателя",
             "Уточните номер банковского (лицевого) счета получателя, поскольку указанный в "
             "расчетном документе банковский (лицевой) счет получателя отсутствует"),
        code("02", "02-Счет и получатель",
             "Уточните номер банковского (лицевого) счета получателя и наименование получателя, "
             "поскольку банковский (лицевой) счет с номером, указанным в расчетном документе, "
             "открыт клиенту с другим наименованием"),
        code("03", "03-дубликат",
             "Подтвердите отсутствие дублирования расчетного документа с указанными реквизитами"),
        code("04", "04-Плательщик", "Подтвердите наименование плательщика"),
        code("05", "05-Получатель", "Подтвердите наименование получателя"),
        code("06", "06-Физ.лицо",
             "Предоставьте информацию о клиенте кредитной организации - физическом лице, "
             "являющемся плательщиком по расчетному документу с указанными реквизитами: ИНН либо "
             "адрес места жительства (регистрации) или места пребывания"),
        code("07", "07-Назначение платежа", "Подтвердите назначение платежа"),
        code("08", "08-Налоговые поля",
             "Подтвердите значение поля (полей) расчетного документа с указанным номером "
             "(номерами). Номер поля может принимать значения: 60, 61, 101 - 110"),
    });
    // This list has no "00" entry, so codeText resolves that code through the code dictionary in
    // the second format.
    static const std::vector<tqED244Code> v2 = sorted({
        code("01", "01-Счет получателя",
             "Уточните номер банковского (лицевого)счета получателя средств, поскольку указанный в "
             "распоряжении банковский (лицевой) счет получателя средств отсутствует"),
        code("02", "02-Счет и получатель",
             "Уточните номер банковского (лицевого) счета и наименование получателя средств, "
             "поскольку банковский (лицевой) счет с номером, указанным в распоряжении, открыт "
             "клиенту с другим наименованием"),
        code("03", "03-дубликат",
             "Подтвердите отсутствие дублирования распоряжения с указанными реквизитами"),
        code("04", "04-Плательщик", "Подтвердите наименование плательщика"),
        code("05", "05-Получатель", "Подтвердите наименование получателя средств"),
        code("06", "06-Физ.лицо",
             "Предоставьте информацию о клиенте кредитной организации – физическом лице, "
             "являющемся плательщиком по распоряжению с указанными реквизитами: ИНН либо адрес "
             "места жительства (регистрации) или места пребывания"),
        code("07", "07-Назначение платежа", "Подтвердите назначение платежа"),
        code("08", "08-Налоговые поля",
             "Подтвердите значение поля (полей) расчетного документа с указанным номером "
             "(номерами). Номер поля может принимать значения: 60, 61, 101 – 110"),
        code("09", "09-Реквизиты",
             "Уточните (дополните) реквизиты, ошибочно указанные (отсутствующие) в ранее "
             "направленном распоряжении (в том числе в соответствии с требованиями статьи 7.2 "
             "Федерального закона N 115-ФЗ)"),
        code("10", "10-Возврат",
             "Просим вернуть ошибочно перечисленную сумму с указанием пояснений о причине просьбы "
             "о возврате денежных средств"),
        code("11", "11-Зачисление",
             "Просим информировать о зачислении денежных средств получателю средств"),
        code("12", "12-Запись реестра",
             "Подтвердите значение реквизитов в записи реестра с номером из платежного поручения "
             "на общую сумму с реестром"),
        code("13", "13-Запись реестра",
             "Уточните (дополните) ошибочно указанные (отсутствующие) реквизиты записи в реестре "
             "из ранее направленного платежного поручения на общую сумму с реестром"),
        code("14", "14-Запрос информации, связанной с операциями с использованием платежных карт",
             ""),
        code("99", "99-Прочие",
             "Запрос, для которого не представляется возможным использование иных установленных "
             "кодов запроса"),
    });
    // Any `ver` other than 2 gets the first format's list.
    return ver == 2 ? v2 : v1;
}

// Answer codes are numbered independently of request codes: request "01" asks for the payee's
// account, while answer "01" announces a return. A code therefore means nothing without knowing
// which list it belongs to, which is why codeText takes the `answer` flag.
const std::vector<tqED244Code>& Ed244Answer::answerCodes(int ver) {
    static const std::vector<tqED244Code> v1 = sorted({
        code("01", "01-Возврат",
             "Правильность реквизитов получателя либо отсутствие дублирования расчётного "
             "документа не могут быть подтверждены, сумма расчётного документа с указанными "
             "реквизитами подлежит возврату"),
        code("02", "02-Уточнение", "Направляем правильные значения реквизитов получателя"),
        code("03", "03-Недубликат",
             "Подтверждаем отсутствие дублирования по расчетному документу с указанными "
             "реквизитами"),
        code("04", "04-Уточнение", "Подтвержденное (уточненное) наименование плательщика"),
        code("05", "05-Уточнение", "Подтвержденное (уточненное) наименование получателя"),
        code("06", "06-Ф\\л",
             "Сообщаем информацию о плательщике – физическом лице: ИНН либо адрес места "
             "жительства (регистрации) или места пребывания"),
        code("07", "07-Уточнение", "Подтвержденное (уточненное) назначение платежа"),
        code("08", "08-Уточнение полей",
             "Сообщаем значение поля (полей) расчётного документа с указанным номером (номерами). "
             "Номер поля может принимать значения: 60, 61, 101 - 110"),
    });
    static const std::vector<tqED244Code> v2 = sorted({
        code("01", "01-Возврат",
             "Правильность реквизитов получателя средств либо отсутствие дублирования "
             "распоряжения не могут быть подтверждены, сумма распоряжения с указанными "
             "реквизитами подлежит возврату"),
        code("02", "02-Реквизиты Получателя",
             "Направляем правильные значения реквизитов получателя средств"),
        code("03", "03-Нет дублирования",
             "Подтверждаем отсутствие дублирования по распоряжению с указанными реквизитами"),
        code("04", "04-Плательщик", "Подтвержденное (уточненное) наименование плательщика"),
        code("05", "05-Получатель", "Подтвержденное (уточненное) наименование получателя средств"),
        code("06", "06-Инфо плательщика",
             "Сообщаем информацию о плательщике: ИНН либо адрес места жительства (регистрации) "
             "или места пребывания"),
        code("07", "07-Назначение", "Подтвержденное (уточненное) назначение платежа"),
        code("08", "08-Поля р/д",
             "Сообщаем значение поля (полей) расчетного документа с указанным номером "
             "(номерами). Номер поля может принимать значения: 60, 61, 101 – 110"),
        code("09", "09-Зачисление",
             "Подтверждение зачисления денежных средств на счет получателя средств"),
        code("10", "10-Счет закрыт",
             "Указанный в распоряжении номер банковского счета получателя средств закрыт. По "
             "просьбе получателя средств сообщаем новые банковские реквизиты данного получателя "
             "средств"),
        code("11", "11-Уточнение реквизитов",
             "Сообщаем уточненные (дополненные) значения реквизита (реквизитов) распоряжения с "
             "указанным номером (номерами)"),
        code("12", "12-Уточнение реестра",
             "Сообщаем уточненные (дополненные) значения реквизитов записи реестра с указанным "
             "номером из платежного поручения на общую сумму с реестром"),
        code("13", "13-Невозврат",
             "Сумма не возвращена по причине отсутствия согласия получателя средств после "
             "зачисления денежных средств получателю средств"),
        code("14", "14-На возврат",
             "Сумма будет возвращена до зачисления денежных средств получателю средств"),
        code("15", "15-Возврат от получателя",
             "Сумма будет возвращена (получено согласие получателя средств о возврате суммы)"),
        code("16", "16-П/К",
             "Информация по запросу, связанному с операциями с использованием платежных карт"),
        code("99", "99-Прочее",
             "Ответ, для которого не представляется возможным использование иных установленных "
             "кодов ответа"),
    });
    return ver == 2 ? v2 : v1;
}

// Filters the first format's answers down to those that fit the request. For "03" that gives "01"
// and "03", for "05" only "05", and for a code outside "00" to "08" an empty list. The result
// keeps the code order of answerCodes.
std::vector<tqED244Code> Ed244Answer::offeredAnswers(std::string_view request) {
    std::vector<tqED244Code> out;
    for (const tqED244Code& c : answerCodes(1)) {
        const std::string_view a = c.CODE.view();
        // "00" means there was no request to match, so every answer is offered. None of the
        // branches below tests for "00", and this value stands.
        bool offered = request == "00";
        if (request == "01")
            offered = a == "01" || a == "02";
        else if (request == "02")
            offered = a == "01" || a == "02";
        else if (request == "03")
            offered = a == "01" || a == "03";
        else if (request >= "04" && request <= "08" && request.size() == 2)
            offered = a == request;
        if (offered)
            out.push_back(c);
    }
    return out;
}

// Maps a pair of codes to the number of the details page, which textV1 uses to choose what it
// writes. Request "02" with answer "02" gives 2; request "01" with answer "03" do not belong
// together and give 0, meaning no details. The pairs must agree with those in offeredAnswers.
int Ed244Answer::tabOf(std::string_view request, std::string_view answer) {
    const int a = answer.size() == 2 ? wp::whole(answer) : 0;
    if (request == "00")
        return a >= 1 && a <= 8 ? a : 0;
    if (request == "01" || request == "02")
        return a == 1 || a == 2 ? a : 0;
    if (request == "03")
        return a == 1 || a == 3 ? a : 0;
    // These requests have one fitting answer, so the page follows the request and the answer code
    // is not looked at. The comparison is textual and "041" would also lie between "04" and "08";
    // the size test keeps such a code from yielding a page number above 8.
    if (request.size() == 2 && request >= "04" && request <= "08")
        return wp::whole(request);
    return 0;
}

const char* Ed244Answer::tabName(int tab) {
    // Slot 0 is a filler that lets the page number from tabOf serve directly as the index. A new
    // page needs an entry here, a wider bound below and a case in textV1.
    static const char* const names[] = {"",
                                        "Возврат",
                                        "Уточнение",
                                        "Отсутствие дубликата",
                                        "Уточнение плательщика",
                                        "Уточнение получателя",
                                        "Данные пр Физ.лицу",
                                        "Уточнение назначения",
                                        "Уточнение полей"};
    return tab >= 1 && tab <= 8 ? names[tab] : "";
}

// Looks in the built-in list first and asks the day's code dictionary only for a code the list
// lacks.
std::string Ed244Answer::codeText(cUFEBC& u, int ver, bool answer, std::string_view c) {
    for (const tqED244Code& e : answer ? answerCodes(ver) : requestCodes(ver))
        if (e.CODE.view() == c)
            return e.SZCODE.str();
    std::string out;
    // The dictionary name is put together from the direction and the format, for example
    // "EDDefineAnswerCode_v2" for a second-format answer. Without a code there is nothing to look
    // up and the text stays empty.
    if (!c.empty())
        u.mGetCodeText(std::string(answer ? "EDDefineAnswerCode" : "EDDefineRequestCode") +
                           (ver == 2 ? "_v2" : ""),
                       c, out);
    return out;
}

// ---- Start and presets
// ----------------------------------------------------------------------------

int Ed244Answer::start(cUFEBC& u, int ver, std::string_view author, int32_t date, int query,
                       int32_t no, tqED244Answer& a) {
    // Everything the caller had in `a` is dropped here, so start has to run before preset. A
    // non-zero `no` takes precedence over `query`. The only failure reported is -2, for a request
    // that is not in the day; a client-bank query that brings nothing still ends in 0.
    a = tqED244Answer{};
    if (no != 0) {
        const EdType* t = nullptr;
        std::string code;
        {
            // The lock covers both the search and the copying, because `rec` points into the day
            // list. By the end of this block all that is needed has been copied, and the payment
            // lookup below runs after this lock is released.
            std::lock_guard<std::recursive_mutex> g(u.ownerLock());
            const void* rec = findRequest(u, ver, author, date, no, &t);
            if (!rec)
                return -2;
            a.GINITIALED.EDNO = no;
            a.GINITIALED.EDDATE = date;
            a.GINITIALED.EDAUTHOR = author;
            a.GORIGINALEPD = refIn(*t, rec, "GORIGINALEPD");
            code = field(*t, rec, "EDDEFINEREQUESTCODE");
        }
        // Needs GORIGINALEPD, which was filled from the request just above. When the payment is
        // not in the day its details stay empty, and the answer can still be made.
        readPayment(u, a);
        a.EDDEFINEREQUESTCODE = code;
        a.SZEDDEFINEREQUESTCODE = codeText(u, ver, false, code);
    } else if (query) {
        // The answer has just been cleared, so the query goes out with an empty payment reference
        // and takes over whatever reference comes back.
        clientBankQuery(u, ver, a);
    }
    return 0;
}

void Ed244Answer::preset(cUFEBC& u, int ver, tqED244Answer& a) {
    // Own date and author come first because the defaults below copy them. References that start
    // has already filled keep their values; only missing parts are completed.
    a.EDDATE = u.LDATE;
    a.EDAUTHOR = u.SZCODE.view();
    if (a.GINITIALED.EDDATE == 0)
        a.GINITIALED.EDDATE = a.EDDATE;
    if (wp::whole(a.GORIGINALEPD.EDAUTHOR.view()) == 0)
        a.GORIGINALEPD.EDAUTHOR = a.EDAUTHOR.view();
    if (a.GORIGINALEPD.EDDATE == 0)
        a.GORIGINALEPD.EDDATE = a.EDDATE;
    // Takes a number out of the free ones. From here on it must either go out with a message or be
    // given back, which mCreateED244 does when the window's result is not 1.
    a.EDNO = EdNoRegistry::mGetFreeEDNo_TU(u);
    // Only the second format fills the receiver in advance. textV1 falls back to the request's
    // author by itself when it writes the text.
    if (ver == 2)
        receiverRule(u, a, nullptr);
}

// Finds the payment by GORIGINALEPD and overwrites all the payment details of the answer. On -1
// nothing in `a` has been changed.
int Ed244Answer::readPayment(cUFEBC& u, tqED244Answer& a) {
    tqED1__ p;
    if (DayInstances(u).mFindED_ByRefInDay(a.GORIGINALEPD.EDAUTHOR.view(), a.GORIGINALEPD.EDDATE,
                                           a.GORIGINALEPD.EDNO, 0, p) != 0)
        return -1;
    a.ACCDOCDATE = p.ACCDOCDATE;
    // The answer keeps the document number as text. textV1 reads it back as a number and leaves
    // the attribute out when that number is 0.
    a.ACCDOCNO = num(p.ACCDOCNO);
    a.SUM = p.SUM;
    a.PAYERACC = p.PAYERPERSONALACC.view();
    a.PAYEEACC = p.PAYEEPERSONALACC.view();
    a.PAYERLONGNAME = p.PAYERNAME.view();
    a.PAYEELONGNAME = p.PAYEENAME.view();
    a.PURPOSE = p.PURPOSE.view();
    a.PAYERINN = p.PAYERINN.view();
    a.PAYEEINN = p.PAYEEINN.view();
    a.PAYEEBIC = p.PAYEEBANKBIC.view();
    return 0;
}

// Returns 1 only when the reference to the request was rewritten. With 0 either the payment is not
// in the day, or the request already comes from the payee's bank and only the payment details were
// refreshed.
int Ed244Answer::paymentPicked(cUFEBC& u, tqED244Answer& a) {
    tqED1__ p;
    if (DayInstances(u).mFindED_ByRefInDay(a.GORIGINALEPD.EDAUTHOR.view(), a.GORIGINALEPD.EDDATE,
                                           a.GORIGINALEPD.EDNO, 0, p) != 0)
        return 0;
    readPayment(u, a);
    const std::string_view bic = p.PAYEEBANKBIC.view();
    // The bank part of an author code is the BIC without its first two digits: "041234567" gives
    // "1234567", and adding "000" makes the ten-digit author "1234567000".
    const std::string bank(bic.size() >= 9 ? bic.substr(2, 7) : std::string_view());
    // Compares only the first seven characters, so authors that differ just in their last three
    // count as the same bank and the request's number and date are kept.
    if (a.GINITIALED.EDAUTHOR.view().substr(0, 7) == bank)
        return 0;
    // The old number belonged to another bank's request. With 0 textV1 writes no InitialED
    // element.
    a.GINITIALED.EDNO = 0;
    a.GINITIALED.EDDATE = p.EDDATE;
    a.GINITIALED.EDAUTHOR = bank + "000";
    return 1;
}

void Ed244Answer::receiverRule(cUFEBC& u, tqED244Answer& a, std::string* name) {
    // Fills the receiver only while it is empty, so one already chosen survives repeated calls.
    if (!a.GINITIALED.EDAUTHOR.empty() && a.EDRECEIVER.empty())
        a.EDRECEIVER = a.GINITIALED.EDAUTHOR.view();
    // A caller that does not show the name passes nullptr and saves the lookup. The name is
    // cleared first so that the previous receiver's name cannot remain.
    if (name) {
        name->clear();
        if (!a.EDRECEIVER.empty())
            DayServices::mGetNameByUIS(u, a.EDRECEIVER.view(), *name);
    }
}

// Fills the answer from the client-bank import, whose arguments are passed as pointers and serve
// for input and output alike. Returns 1 with data taken over; on 0 the answer is untouched, since
// everything is exchanged through local variables.
int Ed244Answer::clientBankQuery(cUFEBC& u, int ver, tqED244Answer& a) {
    int32_t queryDate = u.LDATE;
    // Room for two characters of code and ten of author, each with a terminating zero. The copy
    // below is limited to ten for that reason, and the zero fill supplies the terminator.
    char codeBuf[3] = {};
    char author[11] = {};
    std::memcpy(author, a.GORIGINALEPD.EDAUTHOR.view().data(),
                std::min<std::size_t>(10, a.GORIGINALEPD.EDAUTHOR.view().size()));
    int32_t date = a.GORIGINALEPD.EDDATE;
    int32_t no = a.GORIGINALEPD.EDNO;
    std::vector<char> result(2048, '\0');
    int32_t mode = 2, zero1 = 0, zero2 = 0;
    // The call identifies its arguments by position alone, so the order of these pointers must not
    // change.
    const int r = WorkplaceTools::mMBK_ED243_Import(
        u, {&queryDate, codeBuf, author, &date, &no, result.data(), &mode, &zero1, &zero2});
    if (r <= 0)
        return 0;
    // Forces an end within the 2048 characters, because the text is read below up to its first
    // zero.
    result.back() = '\0';
    a.GORIGINALEPD.EDAUTHOR = std::string_view(author, strnlen(author, sizeof author));
    a.GORIGINALEPD.EDDATE = date;
    a.GORIGINALEPD.EDNO = no;
    const std::string code(codeBuf, strnlen(codeBuf, sizeof codeBuf));
    // Without a numbered request, its date follows that of the payment just received.
    if (a.GINITIALED.EDNO == 0)
        a.GINITIALED.EDDATE = a.GORIGINALEPD.EDDATE;
    // The import brings a single code, which serves as both request and answer code.
    a.EDDEFINEANSWERCODE = code;
    a.EDDEFINEREQUESTCODE = code;
    // Up to eight parts of at most 699 characters.
    std::vector<std::string> parts;
    std::string_view rest(result.data());
    // Empty pieces are kept, so positions do not shift: "a|b||d" gives "a", "b", "" and "d". An
    // overlong piece is cut, but the reading continues after its bar, so the tail does not spill
    // into the next part.
    while (parts.size() < 8) {
        const std::size_t bar = rest.find('|');
        parts.emplace_back(rest.substr(0, std::min<std::size_t>(bar, 699)));
        if (bar == std::string_view::npos)
            break;
        rest.remove_prefix(bar + 1);
    }
    // Short replies are filled up with empty parts, which allows the fixed indexes below.
    parts.resize(8);
    // Builds the author code from the BIC as paymentPicked does. The inner limit matters because
    // substr throws when its start lies beyond the end, as it would for a one-character part.
    a.GINITIALED.EDAUTHOR =
        parts[0].empty() ? std::string()
                         : parts[0].substr(std::min<std::size_t>(2, parts[0].size()), 7) + "000";
    a.PAYEEACC = parts[1];
    a.PAYEEINN = parts[2];
    a.PAYEELONGNAME = parts[4];
    a.PURPOSE = parts[5];
    if (ver == 2) {
        // textV2 clears every detail whose bit is not set in F, so each part that arrived must
        // also be ticked or it would not reach the message.
        for (const auto& [bit, value] :
             {std::pair{bPayeeAcc, &parts[1]}, std::pair{bPayeeINN, &parts[2]},
              std::pair{bPayeeLongName, &parts[4]}, std::pair{bPurpose, &parts[5]}})
            if (!value->empty())
                a.F |= bit;
        // The second format carries this part as a row of the field list, under number 103, and
        // switches both codes to "08". Any earlier rows are dropped. The first format puts the
        // same part into PAYEEKPP below.
        if (!parts[3].empty()) {
            a.FIELDS.free();
            tqED244Field f;
            f.FIELDNO = "103";
            f.FIELDVALUE = parts[3];
            // textV2 sends only rows marked with an asterisk here.
            f.M = "*";
            f.FFIELDVALUE = "*";
            a.FIELDS.add(f);
            a.EDDEFINEANSWERCODE = "08";
            a.EDDEFINEREQUESTCODE = "08";
        }
        receiverRule(u, a, nullptr);
    } else {
        // Page 8 of textV1 writes its attributes from GACCDOCADDINFO, while pages 2 and 3 take
        // PAYEEINN from the answer itself, so the INN has to be in both places.
        a.GACCDOCADDINFO.PAYEEINN = parts[2];
        a.GACCDOCADDINFO.PAYEEKPP = parts[3];
    }
    // Looked up only now, because the field 103 branch may have replaced the codes.
    a.SZEDDEFINEREQUESTCODE = codeText(u, ver, false, a.EDDEFINEREQUESTCODE.view());
    a.SZEDDEFINEANSWERCODE = codeText(u, ver, true, a.EDDEFINEANSWERCODE.view());
    a.FROMCLIENTBANK = true;
    return 1;
}

// ---- First format
// ---------------------------------------------------------------------------------

std::string Ed244Answer::textV1(const tqED244Answer& a) {
    std::string s = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n";
    // The schema requires the receiver: the one set, else the request's author, as the second
    // format takes it.
    const std::string_view receiver =
        !a.EDRECEIVER.empty() ? a.EDRECEIVER.view() : a.GINITIALED.EDAUTHOR.view();
    s += "<ED244 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"" + num(a.EDNO) + "\" EDDate=\"" +
         edDateText(a.EDDATE) + "\" EDAuthor=\"" + attr(a.EDAUTHOR.view()) + "\"" +
         (receiver.empty() ? std::string() : " EDReceiver=\"" + attr(receiver) + "\"") +
         " EDDefineRequestCode=\"" + attr(a.EDDEFINEREQUESTCODE.view()) +
         "\" EDDefineAnswerCode=\"" + attr(a.EDDEFINEANSWERCODE.view()) + "\">\r\n";
    if (a.GORIGINALEPD.EDNO != 0)
        s += refLine("OriginalEPD", a.GORIGINALEPD);
    // A pair of codes that does not fit gives 0, and the message then has no EDDefineAnswerInfo at
    // all.
    const int tab = tabOf(a.EDDEFINEREQUESTCODE.view(), a.EDDEFINEANSWERCODE.view());
    if (tab) {
        // Attributes and child elements are gathered apart because all attributes must be inside
        // the opening tag, which is put together after the switch. Empty values are skipped in
        // both.
        std::string attrs, children;
        auto at = [&](const char* name, std::string_view v) {
            if (!v.empty())
                attrs += std::string(" ") + name + "=\"" + attr(v) + "\"";
        };
        auto child = [&](const char* name, std::string_view v, bool strip) {
            if (!v.empty())
                children += std::string("  <") + name + ">" + text(strip ? stripped(v) : v) + "</" +
                            name + ">\r\n";
        };
        // Passing through a number drops leading zeros, so "007" is written as "7", and a number
        // of 0 leaves the attribute out.
        const int32_t docNo = wp::whole(a.ACCDOCNO.view());
        const std::string no = docNo != 0 ? num(docNo) : std::string();
        const std::string date = a.ACCDOCDATE ? edDateText(a.ACCDOCDATE) : std::string();
        // Written as the stored whole number without a decimal point: 150050 becomes "150050". A
        // zero sum is left out.
        const std::string sum = a.SUM.v != 0 ? num(a.SUM.v) : std::string();
        switch (tab) {
        case 1:
            at("AccDocNo", no), at("AccDocDate", date), at("PayerAcc", a.PAYERACC.view()),
                at("PayeeAcc", a.PAYEEACC.view()), at("Sum", sum);
            child("PayerLongName", a.PAYERLONGNAME.view(), true);
            child("PayeeLongName", a.PAYEELONGNAME.view(), true);
            break;
        case 2:
            at("PayeeAcc", a.PAYEEACC.view()), at("PayeeINN", a.PAYEEINN.view());
            child("PayeeLongName", a.PAYEELONGNAME.view(), true);
            break;
        // The fullest page: it adds both INNs to the attributes of page 1. The names keep their
        // line breaks here, unlike on the other pages.
        case 3:
            at("AccDocNo", no), at("AccDocDate", date), at("PayerAcc", a.PAYERACC.view()),
                at("PayerINN", a.PAYERINN.view()), at("PayeeAcc", a.PAYEEACC.view()),
                at("PayeeINN", a.PAYEEINN.view()), at("Sum", sum);
            child("PayerLongName", a.PAYERLONGNAME.view(), false);
            child("PayeeLongName", a.PAYEELONGNAME.view(), false);
            break;
        case 4:
            child("PayerLongName", a.PAYERLONGNAME.view(), true);
            break;
        case 5:
            child("PayeeLongName", a.PAYEELONGNAME.view(), true);
            break;
        case 6:
            at("PayerINN", a.PAYERINN.view());
            child("Address", a.ADDRESS.view(), true);
            break;
        case 7:
            child("Purpose", a.PURPOSE.view(), true);
            break;
        // The only page that reads GACCDOCADDINFO. Everything goes into a single element whose
        // attributes appear only when filled; the element itself is written in any case.
        case 8: {
            const gAccDocAddInfo& d = a.GACCDOCADDINFO;
            std::string e = "  <AccDocAddInfo";
            for (const auto& [name, v] :
                 {std::pair{"PayerINN", d.PAYERINN.view()},
                  std::pair{"PayerKPP", d.PAYERKPP.view()},
                  std::pair{"PayeeINN", d.PAYEEINN.view()},
                  std::pair{"PayeeKPP", d.PAYEEKPP.view()},
                  std::pair{"DrawerStatus", d.DRAWERSTATUS.view()}, std::pair{"CBC", d.CBC.view()},
                  std::pair{"OKATO", d.OKATO.view()}, std::pair{"PaytReason", d.PAYTREASON.view()},
                  std::pair{"TaxPeriod", d.TAXPERIOD.view()}, std::pair{"DocNo", d.DOCNO.view()},
                  std::pair{"DocDate", d.DOCDATE.view()},
                  std::pair{"TaxPaytKind", d.TAXPAYTKIND.view()}})
                if (!v.empty())
                    e += std::string(" ") + name + "=\"" + attr(v) + "\"";
            children += e + " />\r\n";
            break;
        }
        default:
            break;
        }
        s += " <EDDefineAnswerInfo" + attrs + ">\r\n" + children + " </EDDefineAnswerInfo>\r\n";
    }
    // The number 0 marks an answer without a request.
    if (a.GINITIALED.EDNO != 0)
        s += refLine("InitialED", a.GINITIALED);
    s += "</ED244>";
    return s;
}

int Ed244Answer::createV1(cUFEBC& u, tqED244Answer& a) {
    {
        // Held for the duplicate check only; the text and the hand-over run after it is released.
        // Without a loaded list the check is skipped.
        std::lock_guard<std::recursive_mutex> g(u.ownerLock());
        if (u.PQED && u.PQED->find(a.EDAUTHOR.view(), a.EDDATE, a.EDNO, 0)) {
            message("", "ED с номерм " + num(a.EDNO) + " уже существует");
            return 0;
        }
    }
    // An account entered as a bare "0" counts as not given. It must be cleared before textV1,
    // which leaves out only empty values. The change stays in the caller's answer.
    if (a.PAYEEACC.view() == "0")
        a.PAYEEACC.clear();
    if (a.PAYERACC.view() == "0")
        a.PAYERACC.clear();
    std::string t = textV1(a);
    const int r = handOver(u, t, a);
    // The number handed out stays taken once its message went out.
    if (r == 1)
        EdNoRegistry::mAddED2List(u, a.EDAUTHOR.view(), a.EDDATE, a.EDNO);
    return r;
}

// ---- Second format
// ---------------------------------------------------------------------------------

std::string Ed244Answer::textV2(cUFEBC& u, tqED244Answer& a) {
    // The details not ticked are not part of the answer.
    auto keep = [&](int32_t bit) { return (a.F & bit) != 0; };
    // The clearing works on the caller's structure, so after this call the details without a tick
    // are gone from the answer as well, not just from the message.
    if (!keep(bAccDocDate))
        a.ACCDOCDATE = 0;
    if (!keep(bAccDocNo))
        a.ACCDOCNO.clear();
    if (!keep(bPayerAcc))
        a.PAYERACC.clear();
    if (!keep(bPayeeAcc))
        a.PAYEEACC.clear();
    if (!keep(bPayerINN))
        a.PAYERINN.clear();
    if (!keep(bPayeeINN))
        a.PAYEEINN.clear();
    if (!keep(bSum))
        a.SUM.v = 0;
    if (!keep(bEnterDate))
        a.ENTERDATE = 0;
    if (!keep(bPayeeCorrAcc))
        a.PAYEECORRACC.clear();
    if (!keep(bPayeeBIC))
        a.PAYEEBIC.clear();
    if (!keep(bPayerLongName))
        a.PAYERLONGNAME.clear();
    if (!keep(bPayeeLongName))
        a.PAYEELONGNAME.clear();
    if (!keep(bPurpose))
        a.PURPOSE.clear();
    if (!keep(bAddress))
        a.ADDRESS.clear();
    if (!keep(bAnswerText))
        a.EDDEFINEANSWERTEXT.clear();
    // This bit is not taken from the caller: it is set again further down, depending on whether
    // the answer has field rows.
    a.F &= ~bFieldList;
    if (a.EDRECEIVER.empty() && !a.GINITIALED.EDAUTHOR.empty())
        a.EDRECEIVER = a.GINITIALED.EDAUTHOR.view();

    const EdType* t = edRegistry().find("ED244_V2");
    // An empty text is this method's sign of failure, and createV2 turns it into 0 without handing
    // anything over.
    if (!t || !t->table || !t->write || !t->make)
        return {};
    // `rec` owns the record and must stay alive to the end; `r` is only a view of it.
    EdAny rec = edRegistry().make("ED244_V2");
    void* r = rec.rec.get();
    const EdTable& tb = *t->table;
    auto set = [&](const char* path, const std::string& v) { edSetValue(tb, r, path, v); };
    set("EDNO", num(a.EDNO));
    set("EDDATE", num(a.EDDATE));
    set("EDAUTHOR", a.EDAUTHOR.str());
    set("EDRECEIVER", a.EDRECEIVER.str());
    set("EDDEFINEREQUESTCODE", a.EDDEFINEREQUESTCODE.str());
    set("EDDEFINEANSWERCODE", a.EDDEFINEANSWERCODE.str());
    // Both references are always set, even with a number of 0, unlike in textV1, which leaves such
    // a reference out.
    for (const auto& [block, ref] :
         {std::pair{"GORIGINALEPD", &a.GORIGINALEPD}, std::pair{"GINITIALED", &a.GINITIALED}}) {
        const std::string b(block);
        set((b + "/EDNO").c_str(), num(ref->EDNO));
        set((b + "/EDDATE").c_str(), num(ref->EDDATE));
        set((b + "/EDAUTHOR").c_str(), ref->EDAUTHOR.str());
    }
    const std::string i = "GEDDEFINEANSWERINFO/";
    // Adds the block's prefix, so seti("SUM", ...) sets "GEDDEFINEANSWERINFO/SUM". The labels must
    // match the type's table exactly.
    auto seti = [&](const char* label, const std::string& v) { set((i + label).c_str(), v); };
    seti("ACCDOCDATE", num(a.ACCDOCDATE));
    seti("ACCDOCNO", a.ACCDOCNO.str());
    seti("PAYERACC", a.PAYERACC.str());
    seti("PAYEEACC", a.PAYEEACC.str());
    seti("PAYERINN", a.PAYERINN.str());
    seti("PAYEEINN", a.PAYEEINN.str());
    seti("SUM", num(a.SUM.v));
    seti("ENTERDATE", num(a.ENTERDATE));
    seti("PAYEECORRACC", a.PAYEECORRACC.str());
    seti("PAYEEBIC", a.PAYEEBIC.str());
    seti("PAYERLONGNAME", a.PAYERLONGNAME.str());
    seti("PAYEELONGNAME", a.PAYEELONGNAME.str());
    seti("PURPOSE", a.PURPOSE.str());
    seti("ADDRESS", a.ADDRESS.str());
    seti("EDDEFINEANSWERTEXT", a.EDDEFINEANSWERTEXT.str());
    if (!a.FIELDS.empty()) {
        a.F |= bFieldList;
        // Rows without the mark stay in the answer but are not copied into the record.
        for (const tqED244Field& f : a.FIELDS)
            if (f.M.view() == "*")
                appendRow(tb, r, "GEDDEFINEANSWERINFO/PQEDFIELDLIST",
                          {{"FIELDNO", f.FIELDNO.str()}, {"FIELDVALUE", f.FIELDVALUE.str()}});
    }
    // Has to come after the field list, which may still have added its bit to F.
    seti("F", num(a.F));
    std::string out;
    // A writer result of 0 discards whatever it had already put into the text.
    if (t->write(u, r, out, 0) == 0)
        out.clear();
    // Has to follow the writer, which still needs the record's contents.
    if (t->release)
        t->release(r);
    return out;
}

int Ed244Answer::createV2(cUFEBC& u, tqED244Answer& a) {
    std::string t = textV2(u, a);
    // Nothing was handed over, so the number is not registered as used either. It is registered
    // only after a hand-over result of 1.
    if (t.empty())
        return 0;
    const int r = handOver(u, t, a);
    if (r == 1)
        EdNoRegistry::mAddED2List(u, a.EDAUTHOR.view(), a.EDDATE, a.EDNO);
    return r;
}

// ---- The answer of a payment view ---------------------------------------------------------------

int Ed244Answer::fromPayment(cUFEBC& u, const EdAny& payment, std::string_view code) {
    const EdType* t = edRegistry().find("ED244_V2");
    // Needs a payment whose type has a table, and a second-format type that can be made. Checked
    // before a number is taken, so this way out reserves nothing.
    if (!payment || !payment.type->table || !t || !t->table || !t->make)
        return UFEBS_NOT_AVAILABLE;
    const EdType& pt = *payment.type;
    const void* p = payment.rec.get();
    const bool ed101 = pt.name == "ED101";
    EdAny rec = edRegistry().make("ED244_V2");
    void* r = rec.rec.get();
    const EdTable& tb = *t->table;
    auto set = [&](const std::string& path, const std::string& v) { edSetValue(tb, r, path, v); };
    set("EDDEFINEANSWERCODE", std::string(code));
    set("EDDATE", num(u.LDATE));
    set("EDNO", num(EdNoRegistry::mGetFreeEDNo_TU(u)));
    set("EDAUTHOR", u.SZCODE.str());
    set("EDRECEIVER", std::string(edAuthor(pt, p)));
    set("GORIGINALEPD/EDNO", num(edNo(pt, p)));
    set("GORIGINALEPD/EDDATE", num(edDate(pt, p)));
    set("GORIGINALEPD/EDAUTHOR", std::string(edAuthor(pt, p)));
    set("EDDEFINEREQUESTCODE", "00");
    set("GEDDEFINEANSWERINFO/ACCDOCDATE", field(pt, p, "GACCDOC/ACCDOCDATE"));
    set("GEDDEFINEANSWERINFO/ACCDOCNO", field(pt, p, "GACCDOC/ACCDOCNO"));
    set("GEDDEFINEANSWERINFO/SUM", field(pt, p, "SUM"));
    // The accounts are copied only from an ED101; for other payment types they stay unset, and the
    // F value written next differs accordingly.
    if (ed101) {
        set("GEDDEFINEANSWERINFO/PAYERACC", field(pt, p, "GPAYER/PERSONALACC"));
        set("GEDDEFINEANSWERINFO/PAYEEACC", field(pt, p, "GPAYEE/PERSONALACC"));
    }
    set("GEDDEFINEANSWERINFO/F", ed101 ? "79" : "67");
    // The filled record goes to mCreateED244File, not through handOver, and that call's result is
    // passed on unchanged. Its request code is "00" and GINITIALED stays unset, since no request
    // preceded it.
    return u.mCreateED244File(r, {});
}

// ---- The entry
// ---------------------------------------------------------------------------------------

int mCreateED244(cUFEBC& u, std::string_view author, int32_t date, int query, int32_t no) {
    // Setting 0 selects the first format and 1 the second. Any other value ends the call with 0
    // before anything is read or reserved.
    const int ver = u.FED243_V2 == 0 ? 1 : u.FED243_V2 == 1 ? 2 : 0;
    if (ver == 0)
        return 0;
    tqED244Answer a;
    // Leaves before preset, so there is no number to give back for a request that was not found.
    if (Ed244Answer::start(u, ver, author, date, query, no, a) == -2)
        return -2;
    Ed244Answer::preset(u, ver, a);
    Ed244Windows* w = Ed244Windows::bound();
    // Without a bound window the result is 0, and the number reserved by preset is released right
    // below.
    const int r = w ? w->answerWindow(u, ver, a) : 0;
    // The number reserved for a dialog left without an answer is free again.
    if (r != 1)
        EdNoRegistry::mReleaseEDNo(u, a.EDNO);
    // Callers learn the window's result only in the second format. In the first they get 0 even
    // when an answer was sent.
    return ver == 2 ? r : 0;
}

} // namespace tq
