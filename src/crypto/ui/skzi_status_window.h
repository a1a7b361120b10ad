// The status-period record window ("  Status").
#pragma once

#include "crypto/skzi/skzi_db.h"
#include "crypto/ui/skzi_record_window.h"

namespace tq {

class SkziStatusWindow : public SkziRecordWindow {
    Q_OBJECT
public:
    // `idAct`, `idSN`: what a new record gets.
    SkziStatusWindow(cSKZI_DB& db, int32_t id, int32_t action, int32_t idAct, int32_t idSN,
                     QWidget* parent = nullptr);
    const ZN_SKZIStatus& record() const { return rec_; }

protected:
    int32_t save() override;

private:
    cSKZI_DB& db_;
    ZN_SKZIStatus rec_;
};

} // namespace tq
