// VerbaWindows: how the Verba-OW binding reaches its windows (loading keys into a slot, the
// key window, the slots and key files window, the key import window). The crypto windows
// library binds one at start-up (VerbaWindows::bind); unbound, the binding does its
// work on its current settings and shows no window.
#pragma once

#include <string>
#include <vector>

#include "platform/bound_windows.h"

namespace tq {

class tcWBotho;

class VerbaWindows : public BoundWindows<VerbaWindows> {
public:
    virtual ~VerbaWindows() = default;
    // "Загрузка ключей в слот": true when the operator chose "Загрузить" (the carrier is then
    // in SZKEY_DEV and the folder in SZVDPATH), false when the window was left otherwise.
    virtual bool loadInSlot(tcWBotho& w) = 0;
    // The key window ("Верба - ОW") until it closes.
    virtual void viewKeys(tcWBotho& w) = 0;
    // The slots and key files of the folders ("Верба - OW") until it closes.
    virtual void viewSlotsAndDirs(tcWBotho& w, const std::vector<std::string>& folders) = 0;
    // "Импорт ключа ...": the result of the last import (1 added, 0 none).
    virtual int importKey(tcWBotho& w, std::string& baseDir, int kind) = 0;
};

} // namespace tq
