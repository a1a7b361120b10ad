// cEXD: the exchange object. One instance exists for the whole program (gEXD, owned by the
// shell); every exchange window and regulator handler reaches the workstation settings, the
// utility objects and the journal through it.
//
// Start-up gives the object only what the frame and the command line decide (the settings
// file and the automatic-recognition start); everything else is created by mInit on first use.
#pragma once

#include "platform/fixed_text.h"

#include <cstdint>
#include <mutex>

namespace tq {

class cCrypt32;
class cDER;
class tcWBotho;

class cEXD {
public:
    // Runs once (later calls return 0 at once); safe from any thread. Returns 0.
    int mInit();

    // ---- Start-up fields ------------------------------------------------------------------
    uint8_t INITED = 0;
    int32_t DBATYPE = 0;
    cstring<256> INIFILE;   // the workstation settings file
    int32_t FAUTOPARSE = 0; // automatic recognition on at the main window's start
    int32_t FAUTOPARSE2 = 0;
    int32_t TAUTOPARSETIMEFROM = 0; // its time window (clock values; 0 = no limit)
    int32_t TAUTOPARSETIMEUNTIL = 0;
    cstring<256> PICACC; // display picture of 20-digit account numbers

    // ---- Cryptography objects ---------------------------------------------------------------
    // Made by the cryptography library, which sits above the exchange core and registers
    // `pfCryptoInit` at start-up; mInit calls it. The Verba-OW binding is made when first
    // needed (exdWBotho in crypto/exd_crypto.h).
    cCrypt32* PCCRYPT32 = nullptr;
    cDER* PCDER = nullptr;
    tcWBotho* PCWBOTHO = nullptr;
    static inline void (*pfCryptoInit)(cEXD&) = nullptr;

private:
    std::once_flag once_;
};

// The one exchange object of the program.
extern cEXD gEXD;

} // namespace tq
