#include "regulators/customs/control_statements/divbk_handler.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_intake_service.h"
#include "formats/arj/unarj.h"
#include "regulators/customs/control_statements/vbk_intake.h"
#include "regulators/customs/control_statements/vbk_names.h"

namespace tq::modules::customs {

namespace {

// An entry's received archive walked by one of the intakes.
int vbkScanEntry(cEXD& exd, QAR& entry, int (*scan)(ExdIntakeService&, QAR&, const Queue<qArjList>&)) {
    const std::unique_ptr<ExdIntakeService> made = exd.newIntake();
    if (!made)
        return 0;
    ExdIntakeService& in = *made;
    Queue<qArjList> list;
    if (!entry.PTR || entry.LSIZE <= 0 ||
        in.arj().mARJ_ListBuff(entry.PTR, uint32_t(entry.LSIZE), list) != 0)
        return 0;
    return scan(in, entry, list);
}

} // namespace

int cEXD_DIVBK::mScanKVT_ARJ_onType_DIVBK_KVIT(QAR& entry, Queue<QAR>&) {
    return PCEXD ? vbkScanEntry(*PCEXD, entry, customs::mScanKVT_ARJ_onType_DIVBK_KVIT) : 0;
}

int cEXD_DIVBK::mScanKVT_ARJ_onType_DIVBK_Uv(QAR& entry, Queue<QAR>&) {
    return PCEXD ? vbkScanEntry(*PCEXD, entry, customs::mScanKVT_ARJ_onType_DIVBK_Uv) : 0;
}

int cEXD_DIVBK::mDIVBK_GetUKUD_From_FN(std::string_view fileName, std::string& RNKO,
                                       std::string& DTMO, std::string& OKUD) {
    return customs::mDIVBK_GetUKUD_From_FN(PCEXD, fileName, RNKO, DTMO, OKUD);
}

int cEXD_DIVBK::mGetOKUD_RNKO_From_FN(std::string_view fileName, std::string& OKUD,
                                      std::string& RNKO) {
    return mVBK_GetOKUD_From_FN(fileName, RNKO, OKUD);
}

int cEXD_DIVBK::mMove_qAr_qKVT_DIVBK(const QAR& entry, Queue<QKVT>& qKVT, int32_t number) {
    return PCEXD ? customs::mMove_qAr_qKVT_DIVBK(*PCEXD, entry, qKVT, number, times_) : 0;
}

int cEXD_DIVBK::mRunOver_Curr_qKVT_FromList(Queue<QKVT>& qKVT, std::size_t pos, int32_t value1,
                                            int32_t, int32_t) {
    return PCEXD ? customs::mRunOver_Curr_qKVT_FromList(*PCEXD, qKVT, pos, value1, times_) : 0;
}

int cEXD_DIVBK::mIntakeMove(int32_t formType, Queue<QAR>& qAr, Queue<QKVT>& qKVT) {
    if (formType != 31)
        return ExdIntakeHandler::mIntakeMove(formType, qAr, qKVT);
    return PCEXD ? customs::mUKVBKMove_qAr_qKVT(*PCEXD, qAr, qKVT) : -1;
}

int cEXD_DIVBK::mIntakeParse(int32_t formType, Queue<QKVT>& qKVT, Queue<tqKvtTransfer>& transfers,
                             int32_t print, Queue<QAR>& qAr) {
    if (formType != 31)
        return ExdIntakeHandler::mIntakeParse(formType, qKVT, transfers, print, qAr);
    return PCEXD ? customs::mRunOver_UKVBK(*PCEXD, qKVT, transfers, print) : -1;
}

} // namespace tq::modules::customs
