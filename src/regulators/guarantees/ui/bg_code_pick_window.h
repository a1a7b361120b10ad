// "Код": the obligation-kind tree; only codes are picked, headings are not.
#pragma once

#include "platform/ui/kit.h"
#include "regulators/guarantees/bg_lists.h"

#include <string_view>

class QPushButton;

namespace tq::modules::guarantees {

class CodePickWindow : public kit::Window {
public:
    CodePickWindow(Queue<tqListCodeBG>& tree, std::string_view code, QWidget* parent = nullptr);

    // Modal: the position of the code picked, or 0.
    std::size_t pick();

    kit::TreeView* tree() const { return tree_; }
    QPushButton* chooseButton() const { return choose_; }

private:
    void take(std::size_t pos);
    void selected(std::size_t pos);

    Queue<tqListCodeBG>& q_;
    kit::TreeView* tree_ = nullptr;
    QPushButton* choose_ = nullptr;
};

} // namespace tq::modules::guarantees
