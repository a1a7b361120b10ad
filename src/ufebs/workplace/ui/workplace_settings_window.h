// "Настройка": the workplace's settings of the payment-system half - the bank, the exchange
// folders and masks, the encryption and transport kinds, the Astra client's folders and
// connection codes per contour, the reference books and the core-system folders. Edits go
// into the UFEBS object when a field is left; "Сохранить" writes [UFEBC] and hands the
// transport server its default login when none is set.
#pragma once

#include "platform/ui/kit.h"
#include "ufebs/workplace/workplace_settings.h"

class QComboBox;

namespace tq {

class cUFEBC;

class WorkplaceSettingsWindow : public kit::Window {
    Q_OBJECT
public:
    explicit WorkplaceSettingsWindow(cUFEBC& u, QWidget* parent = nullptr);
    // "Сохранить".
    void save();
    QComboBox* encryption() const { return cbr_; }
    QComboBox* transport() const { return trs_; }

private:
    void folderLookup(kit::Form& f, const char* label, const char* title);
    void apply();
    cUFEBC& u_;
    WorkplaceSettings settings_;
    tqUfebsSettings rec_;
    QComboBox* cbr_ = nullptr;
    QComboBox* trs_ = nullptr;
};

} // namespace tq
