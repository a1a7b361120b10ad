// cCAB: the cabinet library "cabinet.dll", loaded at run time. The program reads and writes
// no cabinet; it loads the library, records its version and offers a trial that sets up a
// cabinet-creation context.
#pragma once

#include "platform/dyn.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"

#include <cstdint>
#include <memory>

namespace tq {

class tcIO;

struct qCAB {
    cstring<255> SZSTR;
    int32_t LLEVEL = 0, PTR = 0, LSIZE = 0, LDATE = 0, LTIME = 0, ATRRIB = 0, LTYPE = 0;
};
TQ_RECORD(qCAB, TQ_FIELD(SZSTR), TQ_FIELD(LLEVEL), TQ_FIELD(PTR), TQ_FIELD(LSIZE),
          TQ_FIELD(LDATE), TQ_FIELD(LTIME), TQ_FIELD(ATRRIB), TQ_FIELD(LTYPE))

struct qCabBuffList {
    int32_t INDEX = 0, CAB_PTR = 0, LCURRPOS = 0;
};
TQ_RECORD(qCabBuffList, TQ_FIELD(INDEX), TQ_FIELD(CAB_PTR), TQ_FIELD(LCURRPOS))

struct gCabinetDllVersionInfo {
    uint32_t CBSTRUCT = 0, DWRESERVED1 = 0, DWRESERVED2 = 0, DWFILEVERSIONMS = 0,
             DWFILEVERSIONLS = 0;
};

class cCAB {
public:
    cCAB();
    ~cCAB();
    cCAB(const cCAB&) = delete;
    cCAB& operator=(const cCAB&) = delete;

    // 0, -1 (library not loaded), -2 (an entry point missing).
    int mInit();
    int mKill();
    // The address of the library's version text; -99 (as an address: null) when missing.
    const char* mGetDllVersion();
    // The trial: sets up a cabinet-creation context and releases it; 0, or -1 when the
    // cabinet parameters could not be prepared.
    int mInitCab();

    uint8_t INIT = 0;
    void* FA[64] = {};
    cstring<255> DLLNAME;
    uint8_t DLLLOADED = 0;
    dyn::Handle DLLHANDLE = nullptr;
    tcIO* PCIO = nullptr;
    Queue<qCAB>* PQCAB = nullptr;
    Queue<qCabBuffList>* PQBUFFLIST = nullptr;
    int32_t FUSE_QCAB = 0;
    cstring<31> SZVER;
    gCabinetDllVersionInfo GCABINETDLLVERSIONINFO;

    // Where the trial's scratch file went (empty when none): for the tests.
    std::string lastTempFile;

private:
    void missing(const char* name) const;
};

} // namespace tq
