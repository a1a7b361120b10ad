// The product record window ("  Product").
#pragma once

#include "crypto/skzi/skzi_db.h"
#include "crypto/ui/skzi_record_window.h"

namespace tq {

class SkziProductWindow : public SkziRecordWindow {
    Q_OBJECT
public:
    SkziProductWindow(cSKZI_DB& db, int32_t id, int32_t action, QWidget* parent = nullptr);
    const ZN_SKZIProduct& record() const { return rec_; }

protected:
    int32_t save() override;

private:
    cSKZI_DB& db_;
    // The entries are bound to this member, so typed values land here before save() reads them.
    ZN_SKZIProduct rec_;
    // Kept so that save() can put the date refusal on this entry.
    kit::Entry* until_ = nullptr; // "по"
};

} // namespace tq
