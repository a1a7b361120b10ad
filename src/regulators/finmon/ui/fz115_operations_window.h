// "321-П Сведения об операции": the operation records of the archived 321-P files for a range
// of days, with their classification, and the certificates of the chosen records; all the
// work is the model's.
#pragma once

#include "platform/ui/kit.h"
#include "regulators/finmon/fz115_operations.h"

class QLabel;

namespace tq::modules::finmon {

// The values the window edits: the range of days.
struct tqFz115OpEdit {
    int32_t LDATEFROM = 0, LDATETO = 0;
};
TQ_RECORD(tqFz115OpEdit, TQ_FIELD(LDATEFROM), TQ_FIELD(LDATETO))

class Fz115OperationsWindow : public kit::Window {
    Q_OBJECT
public:
    explicit Fz115OperationsWindow(cFz115Operations& model, QWidget* parent = nullptr);
    ~Fz115OperationsWindow() override;

    // "Загрузить"; an item (1-based) of the list's menu on the current row.
    void load();
    void menuItem(int item);
    kit::TreeView& tree() const { return *tree_; }
    static constexpr const char* kMenuHead =
        "Печать текущей записи\tF4|Печать текущего файла\tF5|Печать текущего дня\tF6|Печать "
        "всего\tF8|-|Открыть файл справочник ";

private:
    void datesChanged();

    cFz115Operations& model_;
    tqFz115OpEdit edit_;
    kit::TreeView* tree_ = nullptr;
    kit::Entry *from_ = nullptr, *to_ = nullptr;
    QLabel *fromWords_ = nullptr, *toWords_ = nullptr;
};

} // namespace tq::modules::finmon
