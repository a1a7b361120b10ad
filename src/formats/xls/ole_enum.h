// An enumeration of the elements of a storage, as the OLE library hands it out.
#pragma once

#include <cstdint>

namespace tq::ole {

// The element statistics record the enumerator fills. The name block is allocated by the
// library and freed with its task allocator (CoTaskMemFree).
struct StatStg {
    char16_t* pwcsName = nullptr;
    uint32_t type = 0;
    uint32_t cbSizeLow = 0;
    uint32_t cbSizeHigh = 0;
    uint32_t reserved[15] = {};
};

class OleEnum {
public:
    virtual int32_t Next(uint32_t count, StatStg* out, uint32_t* fetched) = 0;
    virtual int32_t Reset() = 0;
    virtual uint32_t Release() = 0;

protected:
    virtual ~OleEnum() = default;
};

} // namespace tq::ole
