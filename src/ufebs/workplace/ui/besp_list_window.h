// "Список банков участников БЭСПа": the day's BESP participants (PQLISTBESP, filled by the
// day's ED374 load and only read here), a search by BIC and the save as a workbook.
#pragma once

#include "platform/ui/kit.h"

class QLineEdit;

namespace tq {

class cUFEBC;

class BespListWindow : public kit::Window {
    Q_OBJECT
public:
    explicit BespListWindow(cUFEBC& u, QWidget* parent = nullptr);
    // "БИК для поиска" accepted: the row of the BIC selected, or the message and no selection.
    void find(std::string_view bic);
    kit::ListView* rows() const { return list_; }
    QLineEdit* bicEntry() const { return bic_; }

private:
    cUFEBC& u_;
    kit::ListView* list_ = nullptr;
    QLineEdit* bic_ = nullptr;
};

} // namespace tq
