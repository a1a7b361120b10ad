/*
 * Lets the operator pick a carrier and a folder, which load writes into the tcWBotho object; the
 * window itself loads no key.
 */
#include "crypto/ui/verba_load_slot_window.h"

#include <QComboBox>

namespace tq {

VerbaLoadSlotWindow::VerbaLoadSlotWindow(tcWBotho& w, QWidget* parent)
    : kit::Window("Загрузка ключей в слот", parent), w_(w) {
    std::vector<std::string> devices;
    int current = 0;
    for (const qVerbaDev& d : w.PQKEYDEV) {
        // A saved carrier that is not in the list leaves 0, the first entry.
        if (d.DEV == w.SZKEY_DEV)
            current = static_cast<int>(devices.size());
        devices.push_back(d.DEV.str());
    }
    device_ = drop("Устройство", devices, current);
    v_.SZVDPATH = w.SZVDPATH.str();
    folder_ = entry("Как виртуальный диск к:", kit::field(v_, "SZVDPATH"), "@s255", 160);
    button("Загрузить", [this] { load(); });
    button("Выход", [this] { closeWith(0); });
    setListStyle(this, 10);
    enter2Tab(this);
}

void VerbaLoadSlotWindow::load() {
    // A refused field keeps the window open and the binding unchanged.
    if (!storeAll())
        return;
    w_.SZKEY_DEV = fromQs(device_->currentText());
    w_.SZVDPATH = v_.SZVDPATH.str();
    closeWith(1);
}

} // namespace tq
