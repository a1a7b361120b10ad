// The 443-P exchange with financial monitoring: the bank's notices on accounts of strategic
// organisations, sent as "fsfm443" transport archives from the FM443 form window (form type
// 23), and the receipts and notices that answer them.
#pragma once

#include "exchange/core/exd_intake_handler.h"
#include "exchange/core/exd_lists.h"
#include "exchange/core/exd_object.h"
#include "platform/queue.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

class ExdIntakeService;
struct QAR;
struct QKVT;
struct qArjList;

namespace modules::finmon {
struct tqRfm349Row;
}

class cEXD_443P : public ExdObject, public ExdIntakeHandler {
public:
    // The form window of a form of type 23; returns when it closes. 0.
    int mFM443_FormRunWindow(int32_t formId);
    int mOpenFormWindow(int32_t formId) override { return mFM443_FormRunWindow(formId); }
    // The outgoing run over the window's list: 0 done (or nothing to do), -1 stopped.
    int mFM443_mRunMake(Queue<tqRunMsg>& trace, Queue<modules::finmon::tqRfm349Row>& list,
                        int32_t date, int32_t formId);
    // The report keys of a message file's name, cleared first: 1 when the name is one of a
    // 443-P message ("S..." of 52 characters, or "SKO443_..." of 36), else 0.
    int mFM443_ParseFileName(std::string_view name, std::string& okud, std::string& dtmo,
                             std::string& rnko);
    // The archive folder of a report date: 1, or 0 (the path empty) without an archive root.
    int mFM443_GetArhPath(int32_t date, std::string& path);

    // The office's notices on the bank's transport archives (archive type 20): each signed
    // notice listed with the sent records of the archive it speaks of. 0.
    int mScanKVT_ARJ_onType_FSFM_443P_Uv(ExdIntakeService& in, QAR& e, const Queue<qArjList>& list);
    // Financial monitoring's receipts (archive type 21): each member a nested archive of signed
    // receipts, each listed with its kind, its errors and the sent record it answers. 0.
    int mScanKVT_ARJ_onType_FSFM_443p_FSFM(ExdIntakeService& in, QAR& e, const Queue<qArjList>& list);
    // The move step of form type 23: the notices need the form; they make no receipt rows. 0.
    int mMove_qAr_qKVT_FM443(Queue<QAR>& qAr, Queue<QKVT>& qKVT);
    int mIntakeMove(int32_t formType, Queue<QAR>& qAr, Queue<QKVT>& qKVT) override;
};

} // namespace tq
