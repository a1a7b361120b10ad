// The key window ("Верба - ОW"): the driver slots and the encryption and signature keys of the
// public-key directory, with the slot actions of the right button.
#pragma once

#include "crypto/verba/wbotho.h"
#include "platform/ui/kit.h"

namespace tq {

class VerbaKeysWindow : public kit::Window {
    Q_OBJECT
public:
    explicit VerbaKeysWindow(tcWBotho& w, QWidget* parent = nullptr);
    kit::ListView& slotList() const { return *slots_; }
    kit::ListView& cryptList() const { return *crypt_; }
    kit::ListView& signList() const { return *sign_; }
    // Rereads the slots and the directory.
    void refresh();
    // An item of the slot list's right-button menu ("Обновить|-|Ключи на носителе...|
    // Загрузить в слот с носителя...|-|Очистить слот|Очистить все слоты"), 1-based.
    void contextItem(int item);

    struct Dirs {
        cstring<255> SZSECRETDIR, SZBASEDIR;
    };

private:
    tcWBotho& w_;
    Dirs dirs_;
    kit::ListView* slots_;
    kit::ListView* crypt_;
    kit::ListView* sign_;
};

TQ_RECORD(VerbaKeysWindow::Dirs, TQ_FIELD(SZSECRETDIR), TQ_FIELD(SZBASEDIR))

// The slot list's columns, shared with the slots and key files window.
kit::ListView& verbaSlotColumns(kit::ListView& l);

} // namespace tq
