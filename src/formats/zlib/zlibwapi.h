// cZLibwAPI: zlib loaded by name at run time ("zlibwapi.dll"): gzip files read, memory blocks
// compressed and uncompressed. zlib's own results are passed through unchanged.
#pragma once

#include "platform/dyn.h"
#include "platform/fixed_text.h"

#include <cstdint>
#include <string_view>

namespace tq {

class cZLibwAPI {
public:
    cZLibwAPI();
    ~cZLibwAPI();
    cZLibwAPI(const cZLibwAPI&) = delete;
    cZLibwAPI& operator=(const cZLibwAPI&) = delete;

    // 0, -1 (library not loaded), -2 (an entry point missing).
    int mInit();
    int mKill();

    // Each wrapper returns -99 (or a null file) after a message when its entry is missing.
    // Gzip files are read only: null when the file cannot be opened for reading or does not
    // begin as gzip.
    void* mGZOpen(std::string_view path, const char* mode);
    // Bytes read (fewer than asked only at the end of the data); -1 on a read error, among
    // them a member cut short in its header, data or trailer, a member failing its CRC or
    // length, and bytes after the last member.
    int mGZRead(void* file, void* buffer, unsigned length);
    int mGZClose(void* file);
    unsigned long mCompressBound(unsigned long sourceLength);
    int mCompress2(void* target, unsigned long& targetLength, const void* source,
                   unsigned long sourceLength, int level);
    int mUncompress(void* target, unsigned long& targetLength, const void* source,
                    unsigned long sourceLength);

    uint8_t INIT = 0;
    void* FA[171] = {};
    cstring<255> DLLNAME;
    uint8_t DLLLOADED = 0;
    dyn::Handle DLLHANDLE = nullptr;

private:
    struct GzReader;
    void missing(const char* name) const;
};

} // namespace tq
