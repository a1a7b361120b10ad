// tIStream: a stream of a compound file, with the count of bytes moved through it.
#pragma once

#include "formats/xls/ole_api.h"

#include <cstdint>

namespace tq {

class tIStream {
public:
    tIStream() = default;
    ~tIStream() { Kill(); }
    tIStream(const tIStream&) = delete;
    tIStream& operator=(const tIStream&) = delete;

    // Binds the wrapper to a stream it now owns; -1 for a null pointer.
    int Init(ole::OleStream* stream);
    // The wrappers return -1 when unbound, else the library's status (0 success).
    int32_t Write(const void* buffer, uint32_t count, uint32_t* written = nullptr);
    int32_t Read(void* buffer, uint32_t count, uint32_t* read = nullptr);
    int32_t Seek(int64_t offset, uint32_t origin, uint64_t* newPosition = nullptr);
    int32_t Rewind() { return Seek(0, 0, nullptr); }
    int32_t Commit();
    int Kill();

    ole::OleStream* PISTREAM = nullptr;
    uint8_t PAISTREAMINIT = 0;
    // Bytes written and read through this wrapper since it was bound; the writer takes
    // WRITEPOS as the current offset of the stream.
    int64_t WRITEPOS = 0;
    int64_t READPOS = 0;
};

} // namespace tq
