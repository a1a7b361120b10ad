// The window "ZIP ответы Нотариуса": the answer archives of the answers folder with their
// members, and the button that takes them out under the answers' names.
#pragma once

#include "notary/notarius.h"
#include "platform/ui/kit.h"

#include <string>

namespace tq {

class ZipAnswersWindow : public kit::Window {
public:
    ZipAnswersWindow(cNotarius& n, std::string folder, QWidget* parent = nullptr);

    void refill();
    void extract();
    Queue<tqNotaryRow>& rows() { return tree_; }
    kit::TreeView* view() const { return view_; }

private:
    cNotarius& n_;
    std::string folder_;
    Queue<tqNotaryRow> tree_;
    kit::TreeView* view_ = nullptr;
};

} // namespace tq
