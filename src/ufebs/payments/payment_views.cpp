#include "ufebs/payments/payment_views.h"

#include "platform/clock.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/core/ufebs_codes.h"
#include "ufebs/core/ufebs_workplace.h"
#include "ufebs/incoming/packet_views.h"
#include "ufebs/incoming/payment_checks.h"
#include "ufebs/incoming/workplace_services.h"
#include "ufebs/payments/payment_records.h"
#include "ufebs/payments/payment_windows.h"
#include "ufebs/workplace/workplace_tools.h"

#include <cstdio>
#include <memory>
#include <mutex>

namespace tq {

namespace {

const char* const kNotInThisVersion = "Функция в этой версии программы недоступна.";

// A message of the type laid over the caller's record (the record stays the caller's).
EdAny over(std::string_view type, void* rec) {
    const EdType* t = edRegistry().find(type);
    if (!t || !rec)
        return {};
    return EdAny{t, std::shared_ptr<void>(rec, [](void*) {})};
}

bool tenDigits(std::string_view s) {
    if (s.size() != 10)
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Modes 1 to 3 want the default file name; mode 3 wants nothing else.
template <class R> int nameModes(cUFEBC& u, const char* type, R& r, int mode, bool& done) {
    done = false;
    if (mode < 1 || mode > 3)
        return 0;
    if (r.GFILEPOS.SZFN.empty() &&
        !PaymentViews::fillFileName(u, type, r.EDDATE, r.EDAUTHOR.view(), r.EDNO,
                                    r.GFILEPOS.SZFN) &&
        mode != 2) {
        done = true;
        return 0;
    }
    if (mode == 3) {
        done = true;
        return 1;
    }
    return 0;
}

} // namespace

int PaymentWindows::viewED101(cUFEBC&, gED101&, int, std::string_view, std::string_view) {
    return UFEBS_NOT_AVAILABLE;
}
int PaymentWindows::viewED103(cUFEBC&, gED103&, int, std::string_view, std::string_view) {
    return UFEBS_NOT_AVAILABLE;
}
int PaymentWindows::viewED104(cUFEBC&, gED104&, int, std::string_view, std::string_view) {
    return UFEBS_NOT_AVAILABLE;
}
int PaymentWindows::viewED105(cUFEBC&, gED105&, int, std::string_view, std::string_view) {
    return UFEBS_NOT_AVAILABLE;
}
int PaymentWindows::viewED107(cUFEBC&, gED107&, int, std::string_view, std::string_view) {
    return UFEBS_NOT_AVAILABLE;
}

bool PaymentViews::fillFileName(cUFEBC& u, std::string_view type, int32_t date,
                                std::string_view author, int32_t no, stext<255>& fn) {
    if (!fn.empty())
        return true;
    const std::string caption = "Просмотр " + std::string(type);
    if (!tenDigits(author)) {
        message(caption,
                "Имя файла не составлено: EDAuthor = \"" + std::string(author.substr(0, 40)) +
                    "\" - не 10 цифр",
                Icon::Warning);
        return false;
    }
    char tail[64];
    std::snprintf(tail, sizeof tail, "_%02d_%.*s_%09d.xml", ymdFromDate(date).day,
                  static_cast<int>(author.size()), author.data(), no);
    const std::string name = std::string(u.SZCURRPATH.view()) + std::string(type) + tail;
    if (name.size() >= fn.capacity) {
        message(caption,
                "Имя файла не составлено: путь длиннее " + std::to_string(fn.capacity - 1) +
                    " символов|" + name,
                Icon::Warning);
        return false;
    }
    fn = name;
    return true;
}

int PaymentViews::viewED101(cUFEBC& u, gED101& r, int mode, std::string_view error,
                            std::string_view session) {
    if (u.mInit() != 0)
        return 0;
    bool done = false;
    const int answer = nameModes(u, "ED101", r, mode, done);
    if (done)
        return answer;
    PaymentWindows* w = PaymentWindows::bound();
    return w ? w->viewED101(u, r, mode, error, session) : UFEBS_NOT_AVAILABLE;
}

int PaymentViews::viewED103(cUFEBC& u, gED103& r, int mode, std::string_view error,
                            std::string_view session) {
    if (u.mInit() != 0)
        return 0;
    bool done = false;
    const int answer = nameModes(u, "ED103", r, mode, done);
    if (done)
        return answer;
    PaymentWindows* w = PaymentWindows::bound();
    return w ? w->viewED103(u, r, mode, error, session) : UFEBS_NOT_AVAILABLE;
}

int PaymentViews::viewED104(cUFEBC& u, gED104& r, int mode, std::string_view error,
                            std::string_view session) {
    if (u.mInit() != 0)
        return 0;
    bool done = false;
    const int answer = nameModes(u, "ED104", r, mode, done);
    if (done)
        return answer;
    PaymentWindows* w = PaymentWindows::bound();
    return w ? w->viewED104(u, r, mode, error, session) : UFEBS_NOT_AVAILABLE;
}

int PaymentViews::viewED105(cUFEBC& u, gED105& r, int mode, std::string_view error,
                            std::string_view session) {
    if (u.mInit() != 0)
        return 0;
    bool done = false;
    const int answer = nameModes(u, "ED105", r, mode, done);
    if (done)
        return answer;
    PaymentWindows* w = PaymentWindows::bound();
    return w ? w->viewED105(u, r, mode, error, session) : UFEBS_NOT_AVAILABLE;
}

int PaymentViews::viewED107(cUFEBC& u, gED107& r, int mode, std::string_view error,
                            std::string_view session) {
    if (u.mInit() != 0)
        return 0;
    bool done = false;
    const int answer = nameModes(u, "ED107", r, mode, done);
    if (done)
        return answer;
    PaymentWindows* w = PaymentWindows::bound();
    return w ? w->viewED107(u, r, mode, error, session) : UFEBS_NOT_AVAILABLE;
}

int PaymentViews::viewED108(cUFEBC& u, gED108& r, int mode, std::string_view error,
                            std::string_view session) {
    if (u.mInit() != 0)
        return 0;
    bool done = false;
    const int answer = nameModes(u, "ED108", r, mode, done);
    if (done)
        return answer;
    PaymentWindows* w = PaymentWindows::bound();
    return w ? w->viewED108(u, r, mode, error, session) : UFEBS_NOT_AVAILABLE;
}

int PaymentViews::viewED109(cUFEBC& u, gED109& r, int mode, std::string_view status,
                            std::string_view session) {
    if (u.mInit() != 0)
        return 0;
    bool done = false;
    const int answer = nameModes(u, "ED109", r, mode, done);
    if (done)
        return answer;
    PaymentWindows* w = PaymentWindows::bound();
    return w ? w->viewED109(u, r, mode, status, session) : UFEBS_NOT_AVAILABLE;
}

int PaymentViews::viewED110(cUFEBC& u, gED110& r, std::string_view session) {
    PaymentWindows* w = PaymentWindows::bound();
    if (!w)
        return UFEBS_NOT_AVAILABLE;
    w->viewED110(u, r, session);
    return 0;
}

int PaymentViews::viewED111(cUFEBC& u, gED111& r, std::string_view session) {
    PaymentWindows* w = PaymentWindows::bound();
    if (!w)
        return UFEBS_NOT_AVAILABLE;
    w->viewED111(u, r, session);
    return 0;
}

int PaymentViews::viewED113(cUFEBC& u, gED103& r) {
    PaymentWindows* w = PaymentWindows::bound();
    if (!w)
        return UFEBS_NOT_AVAILABLE;
    w->viewED113(u, r, r.GFILEPOS.ID);
    return 0;
}

int PaymentViews::viewED114(cUFEBC& u, gED104& r) {
    PaymentWindows* w = PaymentWindows::bound();
    if (!w)
        return UFEBS_NOT_AVAILABLE;
    w->viewED114(u, r, r.GFILEPOS.ID);
    return 0;
}

int PaymentViews::viewED108Reestr(cUFEBC& u, gED108& r) {
    PaymentWindows* w = PaymentWindows::bound();
    if (!w)
        return UFEBS_NOT_AVAILABLE;
    w->viewED108Reestr(u, r);
    return 0;
}

int PaymentViews::viewED108Entry(cUFEBC& u, const tqCTT& e) {
    PaymentWindows* w = PaymentWindows::bound();
    if (!w)
        return UFEBS_NOT_AVAILABLE;
    w->viewED108Entry(u, e);
    return 0;
}

bool PaymentViews::registerTotals(const gED108& r, std::size_t& count, int64_t& total) {
    count = r.PQCREDITTRANSFERTRANSACTIONINFO.size();
    total = 0;
    for (const tqCTT& e : r.PQCREDITTRANSFERTRANSACTIONINFO)
        total += e.TRANSACTIONSUM.v;
    return count != 0;
}

int PaymentViews::checkRegisterSum(const gED108& r) {
    std::size_t count = 0;
    int64_t total = 0;
    if (!registerTotals(r, count, total) || total == r.SUM.v)
        return 0;
    message("",
            "Сумма в ED108 не равно общей сумме реестра|" + r.SUM.text() + "|" +
                formatScaled(total, 2),
            Icon::Warning);
    return 1;
}

int PaymentViews::zkVerdict(cUFEBC& u, std::string_view type, void* rec, std::string& text) {
    text.clear();
    const EdAny a = over(type, rec);
    if (!a)
        return -1;
    const int rc = edRegistry().checkZK(u, a);
    // Only 1 is a valid code; a check that could not be made is never shown as one.
    text = rc == 1 ? "ЗК верен" : rc == 0 ? "ЗК НЕ верен" : "ЗК не проверен";
    return rc == 1 || rc == 0 ? rc : -1;
}

int PaymentViews::history(cUFEBC& u, std::string_view type, std::string_view author, int32_t date,
                          int32_t no) {
    UfebsWorkplace* w = UfebsWorkplace::bound();
    const int rc = w ? w->history(u, type, author, date, no) : kNotAvailable;
    if (rc == kNotAvailable)
        message("Прохождение документа", kNotInThisVersion, Icon::Warning);
    return rc;
}

int PaymentViews::print(cUFEBC& u, std::string_view author, int32_t date, int32_t no) {
    gEDRef ref;
    ref.EDNO = no;
    ref.EDDATE = date;
    ref.EDAUTHOR = author;
    UfebsWorkplace* w = UfebsWorkplace::bound();
    const int rc = w ? w->printED(u, {ref}) : kNotAvailable;
    if (rc == kNotAvailable)
        message("Печать ED", kNotInThisVersion, Icon::Warning);
    return rc;
}

int PaymentViews::answerED274(cUFEBC& u, std::string_view type, void* rec) {
    const EdAny a = over(type, rec);
    const int rc = edRegistry().create(u, "ED274", a ? &a : nullptr);
    if (rc == UFEBS_NOT_AVAILABLE)
        message("Ответить - создать ED274", kNotInThisVersion, Icon::Warning);
    return rc;
}

namespace {

// The request about a payment: the reference to it and its account document and amount; the
// first format also names the payee's account and name, the second both accounts and names,
// the tax numbers and the departmental fields.
template <class R> void fillRequest(cUFEBC& u, const R& r, bool parties, gTestEDParams& p) {
    p.GEDREFID.EDNO = r.EDNO;
    p.GEDREFID.EDDATE = r.EDDATE;
    p.GEDREFID.EDAUTHOR = r.EDAUTHOR.view();
    if (u.FED243_V2 == 0) {
        gEDDefineRequestInfo& d = p.GEDDEFINEREQUESTINFO;
        d.ACCDOCDATE = r.GACCDOC.ACCDOCDATE;
        d.ACCDOCNO = r.GACCDOC.ACCDOCNO.view();
        d.SUM = r.SUM;
        if constexpr (requires { r.GPAYEE; })
            if (parties) {
                d.ACC = r.GPAYEE.PERSONALACC.view();
                d.NAME = r.GPAYEE.NAME.view();
            }
        return;
    }
    if (u.FED243_V2 != 1)
        return;
    gEDDefineRequestInfoV2Req& d = p.GEDDEFINEREQUESTINFO_V2;
    d.ACCDOCDATE = r.GACCDOC.ACCDOCDATE;
    d.ACCDOCNO = r.GACCDOC.ACCDOCNO.view();
    d.SUM = r.SUM;
    if constexpr (requires {
                      r.GPAYEE;
                      r.GDI;
                  })
        if (parties) {
            d.PAYERACC = r.GPAYER.PERSONALACC.view();
            d.PAYERNAME = r.GPAYER.NAME.view();
            d.PAYEEACC = r.GPAYEE.PERSONALACC.view();
            d.PAYEENAME = r.GPAYEE.NAME.view();
            p.PAYERINN = r.GPAYER.INN.view();
            p.PAYEEINN = r.GPAYEE.INN.view();
            p.PAYERKPP = r.GPAYER.KPP.view();
            p.PAYEEKPP = r.GPAYEE.KPP.view();
            p.GDI = r.GDI;
        }
    if constexpr (requires { r.PQCREDITTRANSFERTRANSACTIONINFO; })
        p.PQCREDITTRANSFERTRANSACTIONINFO = &r.PQCREDITTRANSFERTRANSACTIONINFO;
}

// The bank an ED101 is asked about: the payer's bank, or the payee's when the payer's bank is
// the bank itself.
void requestReceiver(cUFEBC& u, const gED101& r, gTestEDParams& p) {
    const std::string_view payerBic = r.GPAYER.GBANK.BIC.view();
    const std::string_view bic =
        !payerBic.empty() && payerBic == u.SZBIC.view() ? r.GPAYEE.GBANK.BIC.view() : payerBic;
    std::string uis;
    if (!bic.empty())
        WorkplaceTools::mBIC2UIS(bic, uis);
    p.EDRECEIVER = uis;
}

} // namespace

int PaymentViews::requestED243(cUFEBC& u, std::string_view type, void* rec) {
    gTestEDParams p;
    p.SZTYPE = "ED243";
    if (rec) {
        if (type == "ED101") {
            fillRequest(u, *static_cast<const gED101*>(rec), true, p);
            requestReceiver(u, *static_cast<const gED101*>(rec), p);
        } else if (type == "ED108")
            fillRequest(u, *static_cast<const gED108*>(rec), true, p);
        else if (type == "ED107")
            fillRequest(u, *static_cast<const gED107*>(rec), false, p);
    }
    const int rc = WorkplaceServices::mSelectTestED(u, p);
    if (rc == UFEBS_NOT_AVAILABLE)
        message("Создать ED243", kNotInThisVersion, Icon::Warning);
    return rc;
}

int PaymentViews::answerED244(cUFEBC& u, std::string_view type, void* rec, std::string_view code) {
    const EdAny a = over(type, rec);
    const int rc = a ? edRegistry().create(u, "ED244", a, code) : edRegistry().create(u, "ED244");
    if (rc == UFEBS_NOT_AVAILABLE)
        message("Создать ED244", kNotInThisVersion, Icon::Warning);
    return rc;
}

int PaymentViews::recallED204(cUFEBC& u, std::string_view type, void* rec) {
    const EdAny a = over(type, rec);
    const int rc = edRegistry().create(u, "ED204", a ? &a : nullptr);
    if (rc == UFEBS_NOT_AVAILABLE)
        message("Создать ED204 отзыв", kNotInThisVersion, Icon::Warning);
    return rc;
}

int PaymentViews::checkPayment(cUFEBC& u, std::string_view type, void* rec, std::string& text) {
    text.clear();
    const EdAny a = over(type, rec);
    if (!a)
        return 0;
    PaymentChecks checks(u);
    checks.mCheckIT_Begin();
    bool checked = false;
    const int rc =
        checks.check(a, edValueText(*a.type->table, a.rec.get(), "SYSTEMCODE"), text, checked);
    return checked ? rc : 0;
}

void PaymentViews::showCheck(int rc, const std::string& text) {
    if (rc == 0)
        message("Проверка документа", "Проверка пройдена: ошибок в документе не найдено.",
                Icon::Information);
    else
        message("Проверка документа",
                "Проверка нашла ошибки в документе:|" + text +
                    "||Подробности: результат проверки " + std::to_string(rc),
                Icon::Question);
}

int PaymentViews::viewInitial(cUFEBC& u, const gEDRef& ref) {
    if (ref.EDNO == 0 || ref.EDDATE == 0) {
        message("Просмотр Запроса", "Исходный ЭПС не указан", Icon::Information);
        return -1;
    }
    return u.mViewED_ByRef(ref.EDAUTHOR.view(), ref.EDDATE, ref.EDNO);
}

bool PaymentViews::openSourceFile(std::string_view file) {
    if (file.empty()) {
        message("Просмотр исходного файла", "Имя исходного файла сообщения не указано",
                Icon::Information);
        return false;
    }
    if (ui().shellOpen(file))
        return true;
    message("Просмотр исходного файла",
            "Файл \"" + std::string(file) +
                "\" открыть не удалось: на этом рабочем месте нет программы, которая его "
                "открывает.",
            Icon::Warning);
    return false;
}

int PaymentViews::viewCarrier(cUFEBC& u, int32_t fileId) {
    if (fileId == 0)
        return -1;
    std::string author;
    int32_t date = 0, no = 0;
    bool ed273 = false, packet = false;
    {
        std::lock_guard<std::recursive_mutex> g(u.ownerLock());
        const EdType* t = edRegistry().find("ED273");
        if (EdDayList* list = t ? u.PQ("ED273") : nullptr)
            for (std::size_t pos = 1; pos <= list->records() && !ed273; ++pos) {
                const void* rec = list->at(pos);
                if (edFileId(*t, rec) != fileId)
                    continue;
                ed273 = true;
                author = edAuthor(*t, rec);
                date = edDate(*t, rec);
                no = edNo(*t, rec);
            }
        if (!ed273 && u.PQPEPD)
            for (const gPacket& p : *u.PQPEPD)
                if (p.GFILEPOS.ID == fileId && p.ED_TYPE.view() == "PacketEID") {
                    packet = true;
                    author = p.EDAUTHOR.str();
                    date = p.EDDATE;
                    no = p.EDNO;
                    break;
                }
    }
    if (ed273)
        return u.mViewED_ByRef(author, date, no) < 0 ? -1 : 0;
    if (packet)
        return PacketViews::viewByRef(u, "PacketEID", author, date, no);
    message("Пакет", "Родительский пакет (ED273 или PacketEID) в списках дня не найден",
            Icon::Warning);
    return -1;
}

} // namespace tq
