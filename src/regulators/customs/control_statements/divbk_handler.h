// The handler object of the bank control statement exchange (module "divbk"): the exchange
// object's forwarders reach the statement stream's names, intake, move and filing through it,
// and the receipt intake moves and files the request stream (form type 31) through it.
#pragma once

#include "exchange/core/exd_handler_divbk.h"
#include "exchange/core/exd_intake_handler.h"
#include "regulators/customs/control_statements/vbk_filing.h"

namespace tq::modules::customs {

class cEXD_DIVBK : public ExdHandlerDIVBK, public ExdIntakeHandler {
public:
    int mInit() override {
        FINIT = 1;
        return 0;
    }

    // ---- ExdHandlerDIVBK ----
    int mScanKVT_ARJ_onType_DIVBK_KVIT(QAR& entry, Queue<QAR>& qAr) override;
    int mScanKVT_ARJ_onType_DIVBK_Uv(QAR& entry, Queue<QAR>& qAr) override;
    int mDIVBK_GetUKUD_From_FN(std::string_view fileName, std::string& RNKO, std::string& DTMO,
                               std::string& OKUD) override;
    int mGetOKUD_RNKO_From_FN(std::string_view fileName, std::string& OKUD,
                              std::string& RNKO) override;
    int mMove_qAr_qKVT_DIVBK(const QAR& entry, Queue<QKVT>& qKVT, int32_t number) override;
    int mRunOver_Curr_qKVT_FromList(Queue<QKVT>& qKVT, std::size_t pos, int32_t value1,
                                    int32_t value2, int32_t value3) override;

    // ---- ExdIntakeHandler (form type 31) ----
    int mIntakeMove(int32_t formType, Queue<QAR>& qAr, Queue<QKVT>& qKVT) override;
    int mIntakeParse(int32_t formType, Queue<QKVT>& qKVT, Queue<tqKvtTransfer>& transfers,
                     int32_t print, Queue<QAR>& qAr) override;

private:
    // The nested archives' dates and times the move noted for the filing of the same run.
    VbkMemberTimes times_;
};

} // namespace tq::modules::customs
