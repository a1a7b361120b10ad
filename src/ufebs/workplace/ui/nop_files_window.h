// "НОП 2 АБС": the documents of a НОП session by pair of files; F8 loads the payment's file,
// F9 the ED206's into the core banking system, Enter shows a document.
#pragma once

#include "platform/queue.h"
#include "platform/ui/kit.h"
#include "ufebs/workplace/nop_files.h"

namespace tq {

class cUFEBC;

class NopFilesWindow : public kit::Window {
    Q_OBJECT
public:
    NopFilesWindow(cUFEBC& u, Queue<tqNopFileRow>& rows, std::size_t current,
                   QWidget* parent = nullptr);
    kit::TreeView* rows() const { return tree_; }
    // F8 (1) and F9 (2) on the current row.
    void toABS(int which);

private:
    cUFEBC& u_;
    Queue<tqNopFileRow>& rows_;
    kit::TreeView* tree_ = nullptr;
};

} // namespace tq
