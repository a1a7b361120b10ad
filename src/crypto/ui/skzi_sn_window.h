// The serial-number record window ("  SN") with the status periods of the serial number; a
// serial number that still has status periods cannot be deleted.
#pragma once

#include "crypto/skzi/skzi_db.h"
#include "crypto/ui/skzi_record_window.h"

class QLabel;

namespace tq {

class SkziSNWindow : public SkziRecordWindow {
    Q_OBJECT
public:
    // `idProduct`, `idAct`: what a new record gets.
    SkziSNWindow(cSKZI_DB& db, int32_t id, int32_t action, int32_t idProduct, int32_t idAct,
                 QWidget* parent = nullptr);
    const ZN_SKZISN& record() const { return rec_; }
    kit::ListView& statusList() { return *list_; }
    // "Вставить", "Изменить", "Удалить" of "Статусы".
    void updateStatus(int32_t action);
    void reloadStatus();

protected:
    int32_t save() override;

private:
    cSKZI_DB& db_;
    ZN_SKZISN rec_;
    Queue<ZN_SKZIStatus> qStatus_;
    kit::ListView* list_ = nullptr;
    QLabel* count_ = nullptr;
};

} // namespace tq
