// The supplier or client record window ("  Client").
#pragma once

#include "crypto/skzi/skzi_db.h"
#include "crypto/ui/skzi_record_window.h"

namespace tq {

class SkziClientWindow : public SkziRecordWindow {
    Q_OBJECT
public:
    SkziClientWindow(cSKZI_DB& db, int32_t id, int32_t kind, int32_t action,
                     QWidget* parent = nullptr);
    const ZN_SKZIClient& record() const { return rec_; }

protected:
    int32_t save() override;

private:
    // Held by reference, so the database object must outlive the window.
    cSKZI_DB& db_;
    // The copy the fields are bound to; the database sees changes only through save().
    ZN_SKZIClient rec_;
};

} // namespace tq
