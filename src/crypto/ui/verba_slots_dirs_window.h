// The slots and key files window ("Верба - OW"): the driver slots beside the encryption and
// signature key files found in the given folders.
#pragma once

#include "crypto/verba/wbotho.h"
#include "platform/ui/kit.h"

namespace tq {

class VerbaSlotsDirsWindow : public kit::Window {
    Q_OBJECT
public:
    VerbaSlotsDirsWindow(tcWBotho& w, std::vector<std::string> folders, QWidget* parent = nullptr);
    const Queue<qVerbaSlotKeys>& slotRecords() const { return slots_; }
    const Queue<qVerbaKeyExt>& cryptKeys() const { return crypt_; }
    const Queue<qVerbaKeyExt>& signKeys() const { return sign_; }
    // Reads the slots again and scans the folders.
    void refresh();

private:
    tcWBotho& w_;
    std::vector<std::string> folders_;
    Queue<qVerbaSlotKeys> slots_;
    Queue<qVerbaKeyExt> crypt_, sign_;
    kit::ListView* views_[3] = {};
};

// The key-file list's columns (the key itself is not shown), shared with the import window.
kit::ListView& verbaKeyFileColumns(kit::ListView& l);

} // namespace tq
