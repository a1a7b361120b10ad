// A storage (folder) of a structured storage file, as the OLE library hands it out.
#pragma once

#include "formats/xls/ole_enum.h"
#include "formats/xls/ole_stream.h"

#include <cstdint>

namespace tq::ole {

// Each call that creates or opens something hands the new object back through out, and the caller
// then owns it until its own Release. The returned int32_t is one of the status codes in
// ole_api.h.
class OleStorage {
public:
    virtual int32_t CreateStream(const char16_t* name, uint32_t mode, uint32_t reserved1,
                                 uint32_t reserved2, OleStream** out) = 0;
    virtual int32_t OpenStream(const char16_t* name, void* reserved1, uint32_t mode,
                               uint32_t reserved2, OleStream** out) = 0;
    virtual int32_t OpenStorage(const char16_t* name, OleStorage* priority, uint32_t mode,
                                char16_t** exclude, uint32_t reserved, OleStorage** out) = 0;
    virtual int32_t EnumElements(uint32_t reserved1, void* reserved2, uint32_t reserved3,
                                 OleEnum** out) = 0;
    virtual int32_t Commit(uint32_t flags) = 0;
    virtual uint32_t Release() = 0;

protected:
    // Protected, so a holder cannot delete through this interface; Release is the one way to give
    // a storage up.
    virtual ~OleStorage() = default;
};

} // namespace tq::ole
