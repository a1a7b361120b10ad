// Ed462EditWindow: "Создание ED462" - the cash order with its request, its cash, cash-symbol
// and compiler lists, the person and the note; "Сохранить" takes the edits into the record.
#pragma once

#include "platform/ui/window.h"
#include "ufebs/info/cash_windows.h"
#include "ufebs/info/ed462.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class QComboBox;
class QDateEdit;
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
    // An item of a list's right-click menu: Cash and CashInfo "Добавить|Изменить|Удалить",
    // CreatorInfo "Вставить из списка|-|Добавить|Изменить|Удалить" (separators not counted).
    void menuItem(int list, int item);
    static const char* menuText(int list);
    // "Вставить из списка": none "Список пуст!", one at once, more through "Составители".
    void insertCreatorChoice();
    // Who picks among several compiler choices (the pick window by default): the 0-based
    // choice, -1 when none was taken.
    using CreatorPicker =
        std::function<int(QWidget*, const std::vector<std::pair<std::string, std::string>>&)>;
    void setCreatorPicker(CreatorPicker p) { picker_ = std::move(p); }
    QTableWidget* list(int n) const { return lists_[n]; }

private:
    void showLists();
    bool editCash(gCash& c, bool adding);
    bool editCashInfo(gCashInfo& c, bool adding);
    bool editCreator(gCreatorInfo& c, bool adding);
    cUFEBC& u_;
    gED462& r_;
    Ed462Choices& c_;
    QLineEdit *docNo_, *orgBic_, *nameClient_, *bicPbr_, *namePbr_, *acc_, *sum_;
    QDateEdit *docDate_, *opDate_;
    QComboBox *opType_, *customer_, *note_;
    QTableWidget* lists_[3] = {};
    CreatorPicker picker_;
};

} // namespace tq
