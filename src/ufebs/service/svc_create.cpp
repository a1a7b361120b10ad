// What the operator creates from the service messages: the answer to a recall (ED276), the
// return or acceptance notice on a presented payment (ED274) and the clarification request of
// the second format (ED243 v2). Each goes through the creation frame: number, protection code,
// writer, hand-over and the day registry.
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_frame.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/core/ufebs_codes.h"
#include "ufebs/incoming/day_services.h"
#include "ufebs/info/info_frame.h"
#include "ufebs/service/svc_ed243_form.h"
#include "ufebs/service/svc_service.h"

#include <string>
#include <utility>
#include <vector>

namespace tq {

namespace {

std::vector<std::pair<std::string, std::string>> codeRows(cUFEBC& u, std::string_view list) {
    std::vector<std::pair<std::string, std::string>> rows;
    u.mInit();
    for (const tqListCode& c : *u.PQLISTCODE)
        if (c.SZTYPE.view() == list)
            rows.emplace_back(c.SZCODE.str(), c.SZDESC.str());
    return rows;
}

bool dayLoaded(cUFEBC& u, std::string_view method) {
    if (u.LDATE != 0)
        return true;
    message(method, "День не загружен", Icon::Warning);
    return false;
}

// An EDNo the operator typed that the day already holds for the bank is refused.
bool numberFree(cUFEBC& u, int32_t no) {
    if (no == 0 || !u.PQED || !u.PQED->find(u.SZCODE.view(), u.LDATE, no, 0))
        return true;
    message("", "ED с номерм " + std::to_string(no) + " уже существует", Icon::Warning);
    return false;
}

} // namespace

int svcAnswerED275(cUFEBC& u, const gED275& recall, int infoCode) {
    if (!dayLoaded(u, "ED276 ответ") || (infoCode != 1 && infoCode != 2))
        return 0;
    const EdType* t = edRegistry().find("ED276");
    if (!t)
        return 0;
    gED276 r;
    r.EDDATE = u.LDATE;
    r.EDAUTHOR = u.SZCODE.view();
    r.EDRECEIVER = recall.EDAUTHOR.view();
    r.GINITIALED.EDNO = recall.EDNO;
    r.GINITIALED.EDDATE = recall.EDDATE;
    r.GINITIALED.EDAUTHOR = recall.EDAUTHOR.view();
    r.GEDREFID = recall.GEDREFID;
    r.INFOCODE = std::to_string(infoCode);
    std::string text;
    u.mGetCodeText("InfoCode_ED276", r.INFOCODE.view(), text);
    r.SZINFOCODE = text;
    return infoCreate(u, *t, &r, "ED276 ответ", true);
}

int svcAnswerED275(cUFEBC& u, const gED275& recall) {
    if (!dayLoaded(u, "ED276 ответ"))
        return 0;
    SvcWindows* w = SvcWindows::bound();
    const int code = w ? w->pickED276Answer() : 0;
    return code ? svcAnswerED275(u, recall, code) : 0;
}

int svcCreateED274(cUFEBC& u, const gEDRef& payment) {
    if (!dayLoaded(u, "Создание ED274"))
        return 0;
    const EdType* t = edRegistry().find("ED274");
    if (!t)
        return 0;
    const tqED1__* pay = nullptr;
    for (const tqED1__& p : *u.PQED11_)
        if (p.EDNO == payment.EDNO && p.EDDATE == payment.EDDATE &&
            p.EDAUTHOR.view() == payment.EDAUTHOR.view()) {
            pay = &p;
            break;
        }
    if (!pay) {
        message("", "Файл не найден у ED11", Icon::Warning);
        return 0;
    }
    const gED273* package = nullptr;
    if (auto* l = u.PQof<gED273>("ED273"))
        for (const gED273& p : *l)
            if (p.GFILEPOS.ID == pay->GFILEPOS.ID) {
                package = &p;
                break;
            }
    if (!package) {
        message("", "ED273 платежа EDNo=" + std::to_string(payment.EDNO) + " не найден в дне",
                Icon::Warning);
        return 0;
    }
    gED274 r;
    r.EDDATE = u.LDATE;
    r.EDAUTHOR = u.SZCODE.view();
    r.EDRECEIVER = payment.EDAUTHOR.view();
    std::string s;
    DayServices::mGetNameByUIS(u, r.EDAUTHOR.view(), s);
    r.SZEDAUTHOR = s;
    DayServices::mGetNameByUIS(u, r.EDRECEIVER.view(), s);
    r.SZEDRECEIVER = s;
    r.INFOCODE = "6";
    u.mGetCodeText("InfoCode", "6", s);
    r.SZINFOCODE = s;
    r.ANNOTATION = "Находится в очереди неисполненных распоряжений.";
    r.SUMPT = pay->SUM;
    r.GEDREFID = payment;
    r.GINITIALED.EDNO = package->EDNO;
    r.GINITIALED.EDDATE = package->EDDATE;
    r.GINITIALED.EDAUTHOR = package->EDAUTHOR.view();
    r.EDNO = infoFreeEDNo(u);
    SvcWindows* w = SvcWindows::bound();
    if (!w)
        return 0;
    const auto codes = codeRows(u, "InfoCode");
    while (w->editED274(u, r, codes) == 1) {
        if (r.ANNOTATION.empty()) {
            message("Создание ED274",
                    "Не заполнено поле \"Annotation\".||Подробности: gED274.Annotation пусто",
                    Icon::Warning);
            continue;
        }
        if (!numberFree(u, r.EDNO))
            continue;
        u.mGetCodeText("InfoCode", r.INFOCODE.view(), s);
        r.SZINFOCODE = s;
        // An InitialED whose author is shorter than six characters names no package: it is
        // left out of the notice.
        if (trim(r.GINITIALED.EDAUTHOR.view()).size() < 6)
            r.GINITIALED = gEDRef{};
        if (const int h = infoCreate(u, *t, &r, "Создание ED274", true))
            return h;
    }
    return 0;
}

int svcCreateED243v2(cUFEBC& u, const gED243_v2* from,
                     const std::vector<std::pair<std::string, std::string>>* fields) {
    if (u.LDATE == 0) {
        message("", "День не загружен", Icon::Warning);
        return 1;
    }
    const EdType* t = edRegistry().find("ED243_V2");
    SvcWindows* w = SvcWindows::bound();
    if (!t || !w)
        return 0;
    Ed243v2Form f(u, from, codeRows(u, "EDDefineRequestCode_v2"), fields);
    while (w->editED243v2(u, f) == 1) {
        // The window refuses a taken number or a missing code itself; a form filled without
        // it is held to the same.
        if (const std::string why = f.fix(); !why.empty()) {
            message("", why, Icon::Warning);
            continue;
        }
        if (const int h = infoCreate(u, *t, &f.REC, "Создание ED243 v2", true))
            return h;
    }
    return 0;
}

} // namespace tq
