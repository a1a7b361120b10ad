// ExdHandler349P: what the exchange core asks of the financial-monitoring 349-P handler. The
// regulator library registers an object of this kind for the 349-P slot; the exchange object
// reaches it through its forwarding methods. A service the handler does not offer answers
// EXD_NOT_AVAILABLE.
#pragma once

#include "exchange/core/exd_object.h"
#include "exchange/core/exd_receipt_queues.h"
#include "platform/queue.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

class ExdHandler349P : public ExdObject {
public:
    // Files a received 349-P archive (archive kind 26) or its notice (kind 27) into the list.
    virtual int mScanKVT_ARJ_onType_FSFM349(QAR& /*entry*/, Queue<QAR>& /*qAr*/) {
        return EXD_NOT_AVAILABLE;
    }
    virtual int mScanKVT_ARJ_onType_FSFM349p_Uv(QAR& /*entry*/, Queue<QAR>& /*qAr*/) {
        return EXD_NOT_AVAILABLE;
    }
    // Turns the 349-P archive entries into receipt rows bound to sent records.
    virtual int mMove_qAr_qKVT_FSFM349(Queue<QAR>& /*qAr*/, Queue<QKVT>& /*qKVT*/) {
        return EXD_NOT_AVAILABLE;
    }
    // base + yyyy\mm\dd\ + fileName\ .
    virtual int mGetArhPath(std::string_view /*base*/, int32_t /*date*/,
                            std::string_view /*fileName*/, std::string& /*out*/) {
        return EXD_NOT_AVAILABLE;
    }
    // The 349-P request window of a form; returns when it closes.
    virtual int mFormRunWindow(int32_t formId) { return mOpenFormWindow(formId); }
    // Parses the received 349-P receipts of the receipt list.
    virtual int mRunOver_qKVT(Queue<QKVT>& /*qKVT*/, int32_t /*value1*/, int32_t /*value2*/) {
        return EXD_NOT_AVAILABLE;
    }
    virtual int mSplitFileName(std::string_view /*fileName*/, std::string& /*part1*/,
                               std::string& /*part2*/, std::string& /*part3*/) {
        return EXD_NOT_AVAILABLE;
    }
    // Writes the bank's receipt on a received message.
    virtual int mWriteKVIT(const QAR& /*message*/) { return EXD_NOT_AVAILABLE; }
};

} // namespace tq
