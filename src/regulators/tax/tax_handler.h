// The 440-P module's handler: what the receipt intake asks of form type 15 besides the moves and
// the parse its kinds declare (the receipt print's pages of an entry).
#pragma once

#include "exchange/core/exd_intake_handler.h"
#include "exchange/core/exd_object.h"

namespace tq::modules::tax {

class cEXD_440P : public ExdObject, public ExdIntakeHandler {
public:
    int mIntakePrint(int32_t formType, const QKVT& entry, report::Report& pages) override;
};

} // namespace tq::modules::tax
