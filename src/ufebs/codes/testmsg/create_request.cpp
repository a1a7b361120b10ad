#include "ufebs/codes/testmsg/create_request.h"

#include "platform/ui_port.h"
#include "platform/window_binding.h"
#include "ufebs/codes/testmsg/request_form.h"
#include "ufebs/codes/testmsg/request_windows.h"
#include "ufebs/service/svc_service.h"

namespace tq {

namespace {
constinit WindowBinding<RequestWindows> gWindows;
} // namespace

RequestWindows* setRequestWindows(RequestWindows* w) {
    return gWindows.set(w);
}
RequestWindows* requestWindows() {
    return gWindows.get();
}

int mCreateRequest(cUFEBC& u, gTestEDParams& req) {
    if (u.LDATE == 0) {
        message("", "День не загружен");
        return 1;
    }
    if (req.SZTYPE.view() == "ED243" && u.FED243_V2) {
        // The request group's payment, as the second version's request takes it.
        gED243_v2 from;
        from.GORIGINALEPD = req.GEDREFID;
        const gEDDefineRequestInfo& d = req.GEDDEFINEREQUESTINFO;
        from.GEDDEFINEREQUESTINFO.ACCDOCDATE = d.ACCDOCDATE;
        from.GEDDEFINEREQUESTINFO.ACCDOCNO = d.ACCDOCNO.view();
        from.GEDDEFINEREQUESTINFO.SUM = d.SUM;
        return svcCreateED243v2(u, req.GEDREFID.EDNO ? &from : nullptr);
    }
    RequestForm f(u, req);
    if (f.open() != 0)
        return -1;
    RequestWindows* w = requestWindows();
    if (!w)
        return UFEBS_NOT_AVAILABLE;
    return w->createRequest(f);
}

} // namespace tq
