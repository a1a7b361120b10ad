// "Выбор": the code picker over the rows of one code list; "Выбор", Enter, a double click or
// the popup's "Выбрать" choose the selected row.
#pragma once

#include "platform/queue.h"
#include "platform/ui/kit.h"
#include "ufebs/core/ufebs_codes.h"

namespace tq {

class CodePickWindow : public kit::Window {
    Q_OBJECT
public:
    CodePickWindow(Queue<tqListCode>& rows, std::size_t current, QWidget* parent = nullptr);
    kit::ListView* rows() const { return list_; }
    // The chosen row after run() (0 none).
    std::size_t chosen() const { return chosen_; }
    void choose();

private:
    Queue<tqListCode>& rows_;
    kit::ListView* list_ = nullptr;
    std::size_t chosen_ = 0;
};

} // namespace tq
