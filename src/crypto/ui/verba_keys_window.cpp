/*
 * Shows the driver's key slots and the keys of the public-key directory in three tabs and runs the
 * slot actions of the context menu. The lists are built over queues owned by the tcWBotho object,
 * so an action has the binding change a queue and then refreshes the list that shows it. The
 * constructor fills all three through refresh before it returns.
 */
#include "crypto/ui/verba_keys_window.h"

namespace tq {

kit::ListView& verbaSlotColumns(kit::ListView& l) {
    return l.column("KEYSLOTNUMBER", "Slot", "@n3", 20)
        .column("NUM", "Ключ шифрования|Num", "@s12", 48)
        .column("QSZNUM", "Ключ шифрования|Descr", "@s80", 80)
        .column("SZALIAS", "Ключ шифрования|Alias", "@s120", 120)
        .column("NUMP", "Ключ подписи|Nump", "@s12", 56)
        .column("QSZNUMP", "Ключ подписи|Descr", "@s80", 80)
        .column("SZALIASP", "Ключ подписи|AliasP", "@s120", 120)
        .column("KEYS_STATUS", "Status", "@n6", 28)
        .column("VERSION_HIGH", "Версия|H", "@n3", 16)
        .column("VERSION_LOW", "Версия|L", "@n3", 16);
}

VerbaKeysWindow::VerbaKeysWindow(tcWBotho& w, QWidget* parent)
    : kit::Window("Верба - ОW", parent), w_(w) {
    // The two paths are copied once here; refresh does not renew them, so a folder changed later
    // in the binding is not shown.
    dirs_.SZSECRETDIR = w.SZSECRETDIR.str();
    dirs_.SZBASEDIR = w.SZBASEDIR.str();
    entry("Ключи:", kit::field(dirs_, "SZSECRETDIR"), "@s255", 200)->setReadOnly(true);
    entry("Справочники:", kit::field(dirs_, "SZBASEDIR"), "@s255", 200)->setReadOnly(true);
    slots_ = &verbaSlotColumns(tab("Ключи в слотах").list(w.PQKEYSINSLOT));
    auto keyColumns = [](kit::ListView& l) -> kit::ListView& {
        return l.column("KEY_ID", "Key_ID", "@s13", 56)
            .column("SZALIAS", "Alias", "@s121", 160)
            .column("KEY", "Key", "@s255", 200);
    };
    crypt_ = &keyColumns(tab("Шифрования").list(w.PQCRYPT));
    sign_ = &keyColumns(tab("Подписи").list(w.PQSIGN));
    button("Обновить", [this] {
        refresh();
        slots_->setFocus();
    });
    button("Закрыть", [this] { closeWith(0); });
    slots_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(slots_, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        // Separators take no number: the items count 1 to 5, so clearing one slot is 4. The result
        // 0 runs no action.
        if (int item = kit::popup("Обновить|-|Ключи на носителе...|Загрузить в слот с "
                                  "носителя...|-|Очистить слот|Очистить все слоты",
                                  this, slots_->viewport()->mapToGlobal(at)))
            contextItem(item);
    });
    refresh();
    setListStyle(this, 10);
    enter2Tab(this);
}

void VerbaKeysWindow::refresh() {
    w_.mReadSlots();
    w_.mFillqCryptSign();
    slots_->refresh();
    crypt_->refresh();
    sign_->refresh();
}

void VerbaKeysWindow::contextItem(int item) {
    switch (item) {
    case 1:
        refresh();
        break;
    case 2: {
        std::string e, s;
        w_.mGetFlopKey(e, s, false);
        break;
    }
    case 3:
        w_.mLoadInSlot();
        slots_->refresh();
        break;
    case 4:
        // Positions count from 1, and 0 means no current row, so without a selection no slot is
        // cleared.
        if (std::size_t pos = slots_->current()) {
            w_.mResetKeys(w_.PQKEYSINSLOT[pos].KEYSLOTNUMBER);
            slots_->refresh();
        }
        break;
    case 5:
        // -1 in place of a slot number clears all the slots.
        w_.mResetKeys(-1);
        slots_->refresh();
        break;
    default:
        break;
    }
}

} // namespace tq
