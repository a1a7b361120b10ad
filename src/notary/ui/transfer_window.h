// The window "Отправка списком" on a transfer document of the core banking system: its
// property rows as a list, the document's tag tree, and the list written back into a new
// document shown in a second such window.
#pragma once

#include "notary/notarius.h"
#include "platform/ui/kit.h"

#include <string>

namespace tq {

class TransferWindow : public kit::Window {
public:
    TransferWindow(cNotarius& n, std::string text, QWidget* parent = nullptr);

    // "qL2XML": the list as a new document (4096 bytes at most), shown in a second window.
    std::string rewrite();
    Queue<tqUBSTransfer>& rows() { return rows_; }

private:
    cNotarius& n_;
    std::string text_;
    Queue<tqUBSTransfer> rows_;
};

} // namespace tq
