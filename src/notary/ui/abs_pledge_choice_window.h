// The window "Выбор залога в АБС": the open pledge contracts of the core banking system, one of
// which the operator takes to fill the notification being written.
#pragma once

#include "notary/notarius.h"
#include "platform/ui/kit.h"

namespace tq {

class AbsPledgeChoiceWindow : public kit::Window {
public:
    AbsPledgeChoiceWindow(Queue<tqABSContract>& open, QWidget* parent = nullptr);

    // Modal: the position of the chosen contract in `open`, or 0 when none was taken.
    static std::size_t choose(Queue<tqABSContract>& open, QWidget* parent = nullptr);

    kit::ListView* contracts() const { return list_; }

private:
    Queue<tqABSContract>& open_;
    kit::ListView* list_ = nullptr;
};

} // namespace tq
