/*
 * Builds one export button for each name cEXD lists and lets a caller find a button by its
 * caption.
 */
#include "exchange/core/ui/tps2txt_window.h"
#include "exchange/core/exd.h"

#include <QPushButton>

namespace tq {

Tps2TxtWindow::Tps2TxtWindow(cEXD& exd, QWidget* parent) : kit::Window("TPS2TXT", parent) {
    moveOnWithEnter();
    for (const std::string& name : cEXD::mTps2Txt_Names()) {
        auto* b = new QPushButton(qs(name), this);
        // The name is captured by value because the loop's reference ends with its pass, while exd
        // is held by reference and must outlive the window.
        connect(b, &QPushButton::clicked, this, [&exd, name] { exd.mTps2Txt_Export(name); });
        add(b);
        buttons_.push_back(b);
    }
    button("Выход", [this] { closeWith(0); });
}

QPushButton* Tps2TxtWindow::exportButton(std::string_view name) const {
    for (QPushButton* b : buttons_)
        if (b->text() == qs(name))
            return b;
    return nullptr;
}

} // namespace tq
