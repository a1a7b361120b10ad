// ExdHandlerDIVBK: what the exchange core asks of the currency-control department (VBK)
// handler. The regulator library registers an object of this kind for the DIVBK slot; the
// exchange object reaches it through its forwarding methods and its move and run-over steps.
// A service the handler does not offer answers EXD_NOT_AVAILABLE.
#pragma once

#include "exchange/core/exd_object.h"
#include "exchange/core/exd_receipt_queues.h"
#include "platform/queue.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

class ExdHandlerDIVBK : public ExdObject {
public:
    // Files a VBK receipt archive (archive kind 25) or notice archive (kind 24) into the list.
    virtual int mScanKVT_ARJ_onType_DIVBK_KVIT(QAR& /*entry*/, Queue<QAR>& /*qAr*/) {
        return EXD_NOT_AVAILABLE;
    }
    virtual int mScanKVT_ARJ_onType_DIVBK_Uv(QAR& /*entry*/, Queue<QAR>& /*qAr*/) {
        return EXD_NOT_AVAILABLE;
    }
    // The report keys (RNKO 12, DTMO 12, OKUD 30) of a VBK file name.
    virtual int mDIVBK_GetUKUD_From_FN(std::string_view /*fileName*/, std::string& /*RNKO*/,
                                       std::string& /*DTMO*/, std::string& /*OKUD*/) {
        return EXD_NOT_AVAILABLE;
    }
    // Form code and bank number of a 39-character VBK file name.
    virtual int mGetOKUD_RNKO_From_FN(std::string_view /*fileName*/, std::string& /*OKUD*/,
                                      std::string& /*RNKO*/) {
        return EXD_NOT_AVAILABLE;
    }
    // Moves one archive entry (form type 25, form "DIVBK") into the receipt list as receipt
    // number 1 or 2 of its sent record.
    virtual int mMove_qAr_qKVT_DIVBK(const QAR& /*entry*/, Queue<QKVT>& /*qKVT*/,
                                     int32_t /*number*/) {
        return EXD_NOT_AVAILABLE;
    }
    // Processes the receipt at `pos` of the list (sent record, receipt texts, file copies).
    virtual int mRunOver_Curr_qKVT_FromList(Queue<QKVT>& /*qKVT*/, std::size_t /*pos*/,
                                            int32_t /*value1*/, int32_t /*value2*/,
                                            int32_t /*value3*/) {
        return EXD_NOT_AVAILABLE;
    }
};

} // namespace tq
