// The act record window ("  Акт"): the act with its supplier or client and product chosen
// from drop-down lists or the pickers, its serial numbers ("Лицензии", with the import from a
// workbook) and the status periods that name it ("Список"). An act that still has serial
// numbers cannot be deleted.
#pragma once

#include "crypto/skzi/skzi_db.h"
#include "crypto/ui/skzi_record_window.h"

#include <vector>

class QComboBox;
class QLabel;

namespace tq {

class SkziActWindow : public SkziRecordWindow {
    Q_OBJECT
public:
    SkziActWindow(cSKZI_DB& db, int32_t id, int32_t kind, int32_t action,
                  QWidget* parent = nullptr);
    const ZN_SKZIAct& record() const { return rec_; }
    QComboBox* parties() const { return partyDrop_; }
    QComboBox* products() const { return productDrop_; }
    QPushButton* partyButton() const { return partyButton_; }
    QPushButton* productButton() const { return productButton_; }
    QPushButton* importButton() const { return import_; }
    kit::ListView& snList() { return *snList_; }
    kit::ListView& statusList() { return *fullList_; }
    // The tab "Лицензии" is offered (shown and enabled).
    bool licencesOffered() const;

    void lookupParty();
    void lookupProduct();
    void updateSN(int32_t action);
    void importSN();
    void reloadSN();
    void reloadFull();

protected:
    int32_t save() override;

private:
    void loadParties();
    void loadProducts();
    void highlightParty();
    void highlightProduct();
    void licenceState();

    cSKZI_DB& db_;
    int32_t kind_;
    ZN_SKZIAct rec_;
    Queue<ZN_SKZIClient> qParty_;
    Queue<ZN_SKZIProduct> qProduct_;
    Queue<ZN_SKZISN> qSN_;
    Queue<QSKZIStatusFull> qFull_;
    QComboBox* partyDrop_ = nullptr;
    QComboBox* productDrop_ = nullptr;
    QPushButton* partyButton_ = nullptr;
    QPushButton* productButton_ = nullptr;
    QPushButton* import_ = nullptr;
    kit::ListView* snList_ = nullptr;
    kit::ListView* fullList_ = nullptr;
    QLabel* snCount_ = nullptr;
    QLabel* fullCount_ = nullptr;
    bool filling_ = false;
};

} // namespace tq
