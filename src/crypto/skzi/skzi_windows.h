// SkziWindows: how the register of cryptographic means reaches its windows (the five list
// windows, the record windows and the serial-number import). The crypto windows library
// binds one at start-up (SkziWindows::bind); unbound, every window call returns 0 and
// shows nothing.
//
// A list window asked with `select` true offers "Выбрать" and returns the identifier of the
// row chosen (0 when left with "Выход"); otherwise it returns 0.
#pragma once

#include <cstdint>

#include "platform/bound_windows.h"

namespace tq {

class cSKZI_DB;
class SkziImport;

class SkziWindows : public BoundWindows<SkziWindows> {
public:
    virtual ~SkziWindows() = default;
    virtual int32_t browseProduct(cSKZI_DB& db, int32_t id, int32_t activeOnly, bool select) = 0;
    virtual int32_t browseClient(cSKZI_DB& db, int32_t id, int32_t kind, int32_t activeOnly,
                                 bool select) = 0;
    virtual int32_t browseStatus(cSKZI_DB& db) = 0;
    virtual int32_t browseAct(cSKZI_DB& db, int32_t kind) = 0;
    virtual int32_t browseSN(cSKZI_DB& db) = 0;
    // Record windows: 1 when the operator confirmed and the record was saved, else 0.
    virtual int32_t editProduct(cSKZI_DB& db, int32_t id, int32_t action) = 0;
    virtual int32_t editClient(cSKZI_DB& db, int32_t id, int32_t kind, int32_t action) = 0;
    virtual int32_t editStatus(cSKZI_DB& db, int32_t id, int32_t action, int32_t idAct,
                               int32_t idSN) = 0;
    virtual int32_t editAct(cSKZI_DB& db, int32_t id, int32_t kind, int32_t action) = 0;
    virtual int32_t editSN(cSKZI_DB& db, int32_t id, int32_t action, int32_t idProduct,
                           int32_t idAct) = 0;
    // The import window on its prepared state, until it closes.
    virtual void importSN(cSKZI_DB& db, SkziImport& imp) = 0;
};

} // namespace tq
