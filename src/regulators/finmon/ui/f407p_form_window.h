// The 407-P message window: the message folders as a tree with their checks, the run log,
// "Печать" of a message's order, "Заявка", and "Дальше" sending the chosen message after its
// confirmation; all the work is the form model's.
#pragma once

#include "platform/ui/kit.h"
#include "regulators/finmon/f407p_form.h"

class QLabel;

namespace tq::modules::finmon {

// The value the window edits: the report date.
struct tqF407PEdit {
    int32_t LDATE = 0;
};
TQ_RECORD(tqF407PEdit, TQ_FIELD(LDATE))

class F407PFormWindow : public kit::Window {
    Q_OBJECT
public:
    explicit F407PFormWindow(cF407PFormModel& model, QWidget* parent = nullptr);
    ~F407PFormWindow() override;

    // "Обновить", "Печать", "Дальше" (the chosen message confirmed in its own window).
    void refresh();
    void print();
    void next();
    kit::TreeView& tree() const { return *tree_; }

private:
    void shown();
    void dateChanged();

    cF407PFormModel& model_;
    tqF407PEdit edit_;
    kit::TreeView* tree_ = nullptr;
    kit::ListView* trace_ = nullptr;
    kit::Entry* dateEntry_ = nullptr;
    QLabel* weekday_ = nullptr;
};

// Configures a tree over the message lines: the columns, the styles and Enter opening a file.
void f407pColumns(kit::TreeView& tree, cF407PFormModel& model);

} // namespace tq::modules::finmon
