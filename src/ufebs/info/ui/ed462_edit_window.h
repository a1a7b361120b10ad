// Ed462EditWindow: "Создание ED462" - the cash order with its request, its cash, cash-symbol
// and compiler lists, the person and the note; "Сохранить" takes the edits into the record.
#pragma once

#include "platform/ui/window.h"
#include "ufebs/info/ed462.h"
#include "ufebs/info/cash_windows.h"

class QComboBox;
class QLineEdit;
class QTableWidget;

namespace tq {

class cUFEBC;

class Ed462EditWindow : public kit::Window {
    Q_OBJECT
public:
    Ed462EditWindow(cUFEBC& u, gED462& r, Ed462Choices& c, QWidget* parent = nullptr);
    // Takes every field into the record and closes with 1.
    void save();
    // Row operations of a list (0 Cash, 1 CashInfo, 2 CreatorInfo) on the selected row.
    void addRow(int list);
    void changeRow(int list);
    void deleteRow(int list);
    void setOperationType(int index);
    QTableWidget* list(int n) const { return lists_[n]; }

private:
    void showLists();
    bool editCash(gCash& c, bool adding);
    bool editCashInfo(gCashInfo& c, bool adding);
    bool editCreator(gCreatorInfo& c, bool adding);
    cUFEBC& u_;
    gED462& r_;
    Ed462Choices& c_;
    QLineEdit *docNo_, *docDate_, *orgBic_, *nameClient_, *bicPbr_, *namePbr_, *opDate_, *acc_,
        *sum_;
    QComboBox *opType_, *customer_, *note_;
    QTableWidget* lists_[3] = {};
};

} // namespace tq
