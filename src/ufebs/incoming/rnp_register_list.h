// RnpRegisterList: "Выбор реестра на отправку", the day's register files of the core banking
// system by the register mask, with deleting a file and moving it to the urgent-payment folder.
#pragma once

#include "platform/fixed_text.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tq {

class cUFEBC;

// A row of the list (QFILES).
struct tqRnpFile {
    cstring<256> NAME;
    cstring<13> SHORTNAME;
    int32_t DATE = 0;
    int32_t TIME = 0;
    int32_t SIZE = 0;
    uint8_t ATTRIB = 0;
    cstring<255> SZFNFULL;
};

class RnpRegisterList {
public:
    // Date 0: today.
    RnpRegisterList(cUFEBC& u, int32_t date);
    // False when the encryption setting allows no register (the window does not open).
    bool usable() const { return usable_; }
    // Lists the files of the mask expanded for the date (any run).
    void refresh();
    void setDate(int32_t date);
    // Asks, then deletes; true when deleted.
    bool remove(const tqRnpFile& f);
    // Asks, then moves the file into the urgent-payment folder of the date; true when moved.
    bool moveToBesp(const tqRnpFile& f);
    std::string bespFolder() const;
    // The transport client's flag that no acknowledgement is requested, set at once.
    void setNoAckRequest(bool on);

    cUFEBC& u;
    int32_t LDATE = 0;
    int32_t LVZ = 0;
    int32_t FUBF_WASSENT = 0;
    int32_t FNOREQUESTACK = 0;
    std::string SZMASKFILE;
    std::vector<tqRnpFile> QFILES;
    // The list of the protected circuit ("v2 Выбор реестра на отправку"): its files go to the
    // v2 sending window.
    bool V2 = false;

private:
    bool usable_ = false;
};

} // namespace tq
