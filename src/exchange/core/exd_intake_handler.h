// ExdIntakeHandler: what receipt intake asks of a regulator's handler for the form types it
// files itself (moving its received items into receipts, parsing and filing its receipts,
// printing its receipt pages). A regulator library's handler object offers it beside its
// other interfaces; intake finds it in the handler's slot. A handler that does not offer a
// service answers EXD_NOT_AVAILABLE, and intake logs it and files nothing in its place.
#pragma once

#include "exchange/core/exd_object.h"
#include "exchange/core/exd_receipt_queues.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"
#include "platform/report.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

// A file the savers queue to be moved after every receipt of a run was handled: LTYPE 1
// moves, 2 copies and then removes the signatures from the copy; the run sets -1 when the
// transfer failed or was refused. Keyed by (SZKVT, LTYPE).
struct tqKvtTransfer {
    cstring<255> SZKVT; // the file name
    int32_t LTYPE = 0;
    cstring<255> SZCURRFN; // source
    cstring<255> SZNEWFN;  // target
};
TQ_RECORD(tqKvtTransfer, TQ_FIELD(SZKVT), TQ_FIELD(LTYPE), TQ_FIELD(SZCURRFN), TQ_FIELD(SZNEWFN))

// Steps of the run over receipts that other handlers carry out for an entry: the mail
// notices and the mail agent (the e-mail handler), the extended save of a report receipt and
// the lone second receipt of a report (the Bank of Russia containers' handler).
enum class IntakeStep { MailCB, Mail311P, Mail365P, MailAgent, SaveExt, RunOverDoubleKVT2 };

class ExdIntakeHandler {
public:
    // One step for an entry (null for MailAgent); flag: the run's print flag.
    virtual int mIntakeStep(IntakeStep /*step*/, QKVT* /*entry*/, int32_t /*flag*/) {
        return EXD_NOT_AVAILABLE;
    }
    // The extended save of a filed receipt, given the run's received items the entry's
    // positions point into.
    virtual int mIntakeSaveExt(QKVT& entry, const Queue<QAR>& /*qAr*/) {
        return mIntakeStep(IntakeStep::SaveExt, &entry, 0);
    }
    virtual ~ExdIntakeHandler() = default;
    // Moves the received items of the form type into receipt entries.
    virtual int mIntakeMove(int32_t /*formType*/, Queue<QAR>& /*qAr*/, Queue<QKVT>& /*qKVT*/) {
        return EXD_NOT_AVAILABLE;
    }
    // Moves one received item (position in qAr) whose form type files item by item.
    virtual int mIntakeMoveItem(int32_t /*formType*/, Queue<QAR>& /*qAr*/, std::size_t /*pos*/,
                                Queue<QKVT>& /*qKVT*/) {
        return EXD_NOT_AVAILABLE;
    }
    // Parses and files the receipts of the form type; transfers it queues go to the list.
    virtual int mIntakeParse(int32_t /*formType*/, Queue<QKVT>& /*qKVT*/,
                             Queue<tqKvtTransfer>& /*transfers*/, int32_t /*print*/,
                             Queue<QAR>& /*qAr*/) {
        return EXD_NOT_AVAILABLE;
    }
    // The binding values of a receipt file's name (311-P: reading 1, or 2 for the second
    // reading with the other bank-code field): 0 when the name was read.
    virtual int mIntakeParseName(int32_t /*formType*/, std::string_view /*name*/,
                                 int32_t /*reading*/, std::string& /*okud*/, std::string& /*rnko*/,
                                 std::string& /*dtmo*/) {
        return EXD_NOT_AVAILABLE;
    }
    // Adds the pages of a receipt entry of the form type to the report.
    virtual int mIntakePrint(int32_t /*formType*/, const QKVT& /*entry*/,
                             report::Report& /*pages*/) {
        return EXD_NOT_AVAILABLE;
    }
};

} // namespace tq
