// "Загрузка ключей в слот": the carrier whose keys go into a driver slot, and the folder
// shown to the library as that carrier.
#pragma once

#include "crypto/verba/wbotho.h"
#include "platform/ui/kit.h"

class QComboBox;

namespace tq {

class VerbaLoadSlotWindow : public kit::Window {
    Q_OBJECT
public:
    explicit VerbaLoadSlotWindow(tcWBotho& w, QWidget* parent = nullptr);
    QComboBox* device() const { return device_; }
    kit::Entry* folder() const { return folder_; }
    // "Загрузить": the chosen carrier and folder into the binding; the window closes with 1.
    void load();

    struct Values {
        cstring<255> SZVDPATH;
    };

private:
    tcWBotho& w_;
    Values v_;
    QComboBox* device_;
    kit::Entry* folder_;
};

TQ_RECORD(VerbaLoadSlotWindow::Values, TQ_FIELD(SZVDPATH))

} // namespace tq
