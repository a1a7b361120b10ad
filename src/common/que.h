// cQUE: the queue utility the exchange object, the UFEBS object and the register of
// cryptographic means hold. It owns a record-layout utility (cGRP) unless its owner hands it one.
#pragma once

#include <cstdint>

namespace tq {

class cGRP;

class cQUE {
public:
    cQUE();
    ~cQUE();
    cQUE(const cQUE&) = delete;
    cQUE& operator=(const cQUE&) = delete;

    // Creates the cGRP when none was handed in (left uninitialised: its methods initialise it on
    // first use) and marks it as ours; 0, or -1 when it cannot be created.
    int mInit();
    // Releases the cGRP when this object created it; one handed in stays with its owner. 0.
    int mKill();

    uint8_t INIT = 0;
    cGRP* PCGRP = nullptr;
    uint8_t BCGRP = 0;
    // For the queue operations of the owners; the utility itself only carries them.
    void* PQTABLES = nullptr;
    void* PFUNCCB = nullptr;
    bool FHIDEEXT = false;
};

} // namespace tq
