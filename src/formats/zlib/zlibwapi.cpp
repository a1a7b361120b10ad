#include "formats/zlib/zlibwapi.h"

#include "common/binding_library.h"
#include "platform/fs.h"
#include "platform/ui_port.h"

#include <cstring>
#include <string>

namespace tq {

namespace {

// Slots of the function table, in the order the names are resolved.
constexpr const char* kNames[] = {"uncompress", "compress2", "compressBound", "gzclose",
                                  "gzopen",     "gzread",    "gzwrite"};
enum { kUncompress, kCompress2, kCompressBound, kGzClose, kGzOpen, kGzRead, kGzWrite };

using UncompressFn = int (*)(unsigned char*, unsigned long*, const unsigned char*, unsigned long);
using Compress2Fn = int (*)(unsigned char*, unsigned long*, const unsigned char*, unsigned long,
                            int);
using CompressBoundFn = unsigned long (*)(unsigned long);
using GzOpenFn = void* (*)(const char*, const char*);
using GzReadFn = int (*)(void*, void*, unsigned);
using GzCloseFn = int (*)(void*);

template <class Fn>
Fn as(void* p) {
    return reinterpret_cast<Fn>(p);
}

} // namespace

cZLibwAPI::cZLibwAPI() = default;

cZLibwAPI::~cZLibwAPI() { mKill(); }

void cZLibwAPI::missing(const char* name) const {
    error("Error", std::string("Function \"") + name + "\"wasn't found in " + DLLNAME.str());
}

int cZLibwAPI::mInit() {
    if (INIT)
        return 0;
    if (!DLLHANDLE) {
        DLLHANDLE = openBindingLibrary(DLLNAME, "zlibwapi.dll");
        if (!DLLHANDLE)
            return -1;
        std::memset(FA, 0, sizeof FA);
        for (int i = 0; i < 7; ++i) {
            FA[i] = dyn::getProcAddress(DLLHANDLE, kNames[i]);
            if (!FA[i]) {
                mKill();
                missing(kNames[i]);
                return -2;
            }
        }
    }
    INIT = 1;
    return 0;
}

int cZLibwAPI::mKill() {
    if (DLLHANDLE)
        dyn::freeLibrary(DLLHANDLE);
    DLLHANDLE = nullptr;
    std::memset(FA, 0, sizeof FA);
    INIT = 0;
    return 0;
}

void* cZLibwAPI::mGZOpen(std::string_view path, const char* mode) {
    if (!FA[kGzOpen]) {
        missing(kNames[kGzOpen]);
        return nullptr;
    }
    // zlib opens the file itself, as an outside program would: it gets the name on disk.
    return as<GzOpenFn>(FA[kGzOpen])(fs::toPosix(path).c_str(), mode);
}

int cZLibwAPI::mGZRead(void* file, void* buffer, unsigned length) {
    if (!FA[kGzRead]) {
        missing(kNames[kGzRead]);
        return -99;
    }
    return as<GzReadFn>(FA[kGzRead])(file, buffer, length);
}

int cZLibwAPI::mGZClose(void* file) {
    if (!FA[kGzClose]) {
        missing(kNames[kGzClose]);
        return -99;
    }
    return as<GzCloseFn>(FA[kGzClose])(file);
}

unsigned long cZLibwAPI::mCompressBound(unsigned long sourceLength) {
    if (!FA[kCompressBound]) {
        missing(kNames[kCompressBound]);
        return static_cast<unsigned long>(-99);
    }
    return as<CompressBoundFn>(FA[kCompressBound])(sourceLength);
}

int cZLibwAPI::mCompress2(void* target, unsigned long& targetLength, const void* source,
                          unsigned long sourceLength, int level) {
    if (!FA[kCompress2]) {
        missing(kNames[kCompress2]);
        return -99;
    }
    return as<Compress2Fn>(FA[kCompress2])(static_cast<unsigned char*>(target), &targetLength,
                                           static_cast<const unsigned char*>(source),
                                           sourceLength, level);
}

int cZLibwAPI::mUncompress(void* target, unsigned long& targetLength, const void* source,
                           unsigned long sourceLength) {
    if (!FA[kUncompress]) {
        missing(kNames[kUncompress]);
        return -99;
    }
    return as<UncompressFn>(FA[kUncompress])(static_cast<unsigned char*>(target), &targetLength,
                                             static_cast<const unsigned char*>(source),
                                             sourceLength);
}

} // namespace tq
