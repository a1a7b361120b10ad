// A stream of a structured storage file, as the OLE library hands it out.
#pragma once

#include <cstdint>

namespace tq::ole {

class OleStream {
public:
    virtual int32_t Read(void* buffer, uint32_t count, uint32_t* read) = 0;
    virtual int32_t Write(const void* buffer, uint32_t count, uint32_t* written) = 0;
    // origin 0 from the beginning, 1 from the current position, 2 from the end.
    virtual int32_t Seek(int64_t offset, uint32_t origin, uint64_t* newPosition) = 0;
    virtual int32_t Commit(uint32_t flags) = 0;
    virtual uint32_t Release() = 0;

protected:
    virtual ~OleStream() = default;
};

} // namespace tq::ole
