// "Выбранное сообщение по 407П": the lines of the one message about to go out; "Создать"
// closes the window with 1, "Отмена" with 0.
#pragma once

#include "platform/ui/kit.h"
#include "regulators/finmon/f407p_form.h"

namespace tq::modules::finmon {

class F407PSendWindow : public kit::Window {
    Q_OBJECT
public:
    F407PSendWindow(cF407PFormModel& model, Queue<tqF407PRow>& lines, QWidget* parent = nullptr);
    ~F407PSendWindow() override;
    kit::TreeView& tree() const { return *tree_; }

private:
    kit::TreeView* tree_ = nullptr;
};

} // namespace tq::modules::finmon
