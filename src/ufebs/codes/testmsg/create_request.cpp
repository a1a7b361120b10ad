/*
 * Chooses how a request group becomes a message and returns the result of that route. A loaded day
 * comes first. An ED243 under FED243_V2 is then copied into the second version's record and goes
 * to svcCreateED243v2, while anything else goes through a RequestForm, which has to open before
 * the bound window receives it.
 */
#include "ufebs/codes/testmsg/create_request.h"

#include "platform/ui_port.h"
#include "ufebs/codes/testmsg/request_form.h"
#include "ufebs/codes/testmsg/request_windows.h"
#include "ufebs/service/svc_service.h"

namespace tq {

int mCreateRequest(cUFEBC& u, gTestEDParams& req) {
    if (u.LDATE == 0) {
        message("", "День не загружен");
        return 1;
    }
    // A reference number of 0 means no payment was chosen, so the second version starts with no
    // source record instead of an empty one.
    if (req.SZTYPE.view() == "ED243" && u.FED243_V2) {
        // The request record as the second version's request takes it: the bank asked, the
        // payment, its details and, in the field list, its tax numbers and fields.
        if (req.GEDREFID.EDNO == 0)
            return svcCreateED243v2(u, nullptr);
        gED243_v2 from;
        from.EDRECEIVER = req.EDRECEIVER.view();
        from.GORIGINALEPD = req.GEDREFID;
        const gEDDefineRequestInfoV2Req& d = req.GEDDEFINEREQUESTINFO_V2;
        gEDDefineRequestInfo_v2& q = from.GEDDEFINEREQUESTINFO;
        q.ACCDOCDATE = d.ACCDOCDATE;
        q.ACCDOCNO = d.ACCDOCNO.view();
        q.PAYERACC = d.PAYERACC.view();
        q.PAYEEACC = d.PAYEEACC.view();
        q.SUM = d.SUM;
        q.PAYERNAME = d.PAYERNAME.view();
        q.PAYEENAME = d.PAYEENAME.view();
        const gDepartmentalInfo& g = req.GDI;
        // The tax numbers and KPP codes come from the request itself, the other values from its
        // GDI group. Empty values stay in the list, so it has the same rows for every payment.
        const std::vector<std::pair<std::string, std::string>> fields = {
            {"60 - ИНН Плательщика", req.PAYERINN.str()},
            {"61 - ИНН Получателя", req.PAYEEINN.str()},
            {"101 - Стаус составителя расчетного документа", g.DRAWERSTATUS.str()},
            {"102 - Код постановки на учет (КПП) Плательщика ", req.PAYERKPP.str()},
            {"103 - Код постановки на учет (КПП) Получателя", req.PAYEEKPP.str()},
            {"104 - Код бюджетной классификации", g.CBC.str()},
            {"105 - Код муниципального образования ОКАТО", g.OKATO.str()},
            {"106 - Основание налогового платежа", g.PAYTREASON.str()},
            {"107 - Налоговый период", g.TAXPERIOD.str()},
            {"108 - Номер налогового документа", g.DOCNO.str()},
            {"109 - Дата налогового документа", g.DOCDATE.str()},
            {"110 - Тип налогового платежа", g.TAXPAYTKIND.str()},
        };
        return svcCreateED243v2(u, &from, &fields);
    }
    RequestForm f(u, req);
    // The form opens before the window is looked up, so a type that is not offered gives -1 even
    // where no window is bound.
    if (f.open() != 0)
        return -1;
    RequestWindows* w = RequestWindows::bound();
    if (!w)
        return UFEBS_NOT_AVAILABLE;
    return w->createRequest(f);
}

} // namespace tq
