// cLibCurl: libcurl loaded at run time by name ("libcurl.dll"; the platform's name table
// maps it to the system's libcurl), its entry points in a table, and what a transfer
// produces (response headers, body, debug information) gathered in three queues by the
// binding's own callbacks.
#pragma once

#include "common/tcio.h"
#include "platform/dyn.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace tq {

// A piece of a response (header or body) as it arrived.
struct CurlPiece {
    int32_t LDATE = 0;
    int32_t LTIME = 0;
    int32_t LSIZE = 0;
    cstring<255> SZBUFF; // the piece as text, up to its first zero byte
    char* PTR = nullptr; // a copy of the piece with a zero byte after it
    int32_t SIZE = 0;    // LSIZE + 1
};

// A piece of libcurl's debug information.
struct CurlDebugPiece {
    int32_t LDATE = 0;
    int32_t LTIME = 0;
    int32_t LSIZE = 0;
    cstring<31> SZTYPE;
    cstring<255> SZBUFF;
    char* PTR = nullptr; // the data (Base64 text for SSL data), a zero byte after it
    int32_t SIZE = 0;
};

class cLibCurl {
public:
    static constexpr int kEntries = 59;
    static const char* const kEntryNames[kEntries];

    cLibCurl() = default;
    ~cLibCurl() { mKill(); }
    cLibCurl(const cLibCurl&) = delete;
    cLibCurl& operator=(const cLibCurl&) = delete;

    // 0 loaded (now or before); -1 library not loaded; -2 an entry point missing.
    int mInit();
    // Releases the library, the queues' copies and PCIO. Returns 0.
    int mKill();

    // Wrappers: the entry's result, or -99 after the missing-entry message.
    int curl_global_init(long flags);
    int curl_global_cleanup();
    intptr_t curl_easy_init();
    int curl_easy_setopt(intptr_t handle, int option, intptr_t value);
    int curl_easy_perform(intptr_t handle);
    intptr_t curl_easy_strerror(int code);
    int curl_easy_cleanup(intptr_t handle);

    // The binding's callbacks as the header (20079), write (20011) and debug (20094)
    // functions; the user sets the matching data options to this object.
    int mSetHeaderFunction(intptr_t handle);
    int mSetWriteFunction(intptr_t handle);
    int mSetDebugFunction(intptr_t handle);

    template <class T> void mFreeQueue(Queue<T>& q) {
        for (auto& r : q)
            std::free(r.PTR);
        q.free();
    }

    // In libcurl's calling convention.
    static std::size_t HeaderCallback(char* data, std::size_t size, std::size_t count, void* user);
    static std::size_t BodyCallback(char* data, std::size_t size, std::size_t count, void* user);
    static int DebugCallback(void* handle, int type, char* data, std::size_t size, void* user);

    uint8_t INIT = 0;
    std::array<void*, kEntries> FA{};
    cstring<255> DLLNAME; // "libcurl.dll" when empty
    uint8_t DLLLOADED = 0;
    dyn::Handle DLLHANDLE = nullptr;
    std::unique_ptr<tcIO> PCIO;
    std::unique_ptr<Queue<CurlPiece>> PQHEADER;
    std::unique_ptr<Queue<CurlPiece>> PQBODY;
    std::unique_ptr<Queue<CurlDebugPiece>> PQDEBUG;
    int32_t LSIZEBODY = 0;

private:
    const void* slot(const char* name);
    static std::size_t addPiece(Queue<CurlPiece>* q, const char* data, std::size_t count);
};

} // namespace tq
