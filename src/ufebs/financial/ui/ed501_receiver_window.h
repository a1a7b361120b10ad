// The receiver chooser of the letter editor.
#pragma once

#include "platform/ui/window.h"

#include <vector>

class QCheckBox;
class QLineEdit;
class QTreeWidget;

namespace tq {

class Ed501Editor;
struct tqReceiverCandidate;

// "Выбор получателя (Список из ED374 по ТУ вашего банка)".
class Ed501ReceiverWindow : public kit::Window {
public:
    Ed501ReceiverWindow(Ed501Editor& e, QWidget* parent = nullptr);
    void fill();
    void pick();

private:
    Ed501Editor& e_;
    QCheckBox* inName_;
    QLineEdit* search_;
    QTreeWidget* list_;
    std::vector<const tqReceiverCandidate*> rows_;
};

} // namespace tq
