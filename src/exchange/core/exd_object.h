// ExdObject: what the exchange object holds of a sub-object that a higher subsystem builds (a
// regulator handler, a binding of the archive or crypto subsystems). The exchange core never
// includes those subsystems: the program registers a maker for each such object at start-up
// and cEXD::mInit creates the objects through them. A handler whose subsystem has not
// registered one is created as this plain object: it holds its back reference and its
// initialisation flag, and the services it would offer answer EXD_NOT_AVAILABLE.
#pragma once

#include "platform/not_available.h"

#include <cstdint>

namespace tq {

class cEXD;

// The result of a service whose subsystem is not part of this program (nothing registered).
inline constexpr int EXD_NOT_AVAILABLE = kNotAvailable;

class ExdObject {
public:
    virtual ~ExdObject() = default;
    // The object's own initialisation: 0 when it is usable (or was already initialised).
    virtual int mInit() {
        FINIT = 1;
        return 0;
    }

    // Opens the dedicated window of a form of the handler's type.
    virtual int mOpenFormWindow(int32_t /*formId*/) { return EXD_NOT_AVAILABLE; }

    cEXD* PCEXD = nullptr; // back reference, set by cEXD::mInit after mInit
    int32_t FINIT = 0;
};

} // namespace tq
