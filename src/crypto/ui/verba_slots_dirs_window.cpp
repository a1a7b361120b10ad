/*
 * Lists the driver's slots beside the key files found in the folders it was given. The window
 * works on its own queues: refresh has the binding reread the slots, takes them over, scans the
 * folders into the two key queues and then redraws the three lists. The constructor calls it once,
 * after the views exist.
 */
#include "crypto/ui/verba_slots_dirs_window.h"

#include "crypto/ui/verba_keys_window.h"

namespace tq {

kit::ListView& verbaKeyFileColumns(kit::ListView& l) {
    return l.column("KEY_ID", "Key_ID", "@s13", 56)
        .column("SZALIAS", "Alias", "@s121", 160)
        .column("SZTYPE", "Алгоритм", "@s30", 60)
        .column("SZDATE", "Дата создания", "@s10", 44)
        .column("SZPATH", "Путь", "@s255", 200);
}

VerbaSlotsDirsWindow::VerbaSlotsDirsWindow(tcWBotho& w, std::vector<std::string> folders,
                                           QWidget* parent)
    : kit::Window("Верба - OW", parent), w_(w), folders_(std::move(folders)) {
    views_[0] = &verbaSlotColumns(tab("Ключи в слотах").list(slots_));
    views_[1] = &verbaKeyFileColumns(tab("Шифрования").list(crypt_));
    views_[2] = &verbaKeyFileColumns(tab("Подписи").list(sign_));
    button("Обновить", [this] { refresh(); });
    button("Закрыть", [this] { closeWith(0); });
    views_[0]->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(views_[0], &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        if (kit::popup("Обновить", this, views_[0]->viewport()->mapToGlobal(at)) == 1)
            refresh();
    });
    // Must follow the three assignments above, since refresh goes through every entry of views_.
    refresh();
    setListStyle(this, 10);
    enter2Tab(this);
}

void VerbaSlotsDirsWindow::refresh() {
    slots_.free();
    w_.mReadSlots();
    slots_ = w_.PQKEYSINSLOT;
    w_.mScanKeyDirsEx(folders_, crypt_, sign_, 0);
    for (kit::ListView* v : views_)
        v->refresh();
}

} // namespace tq
