#include "formats/zlib/zlibwapi.h"

#include "common/binding_library.h"
#include "platform/fs.h"
#include "platform/ui_port.h"

#include <zlib.h>

#include <cstring>
#include <memory>
#include <string>

namespace tq {

namespace {

// Slots of the function table, in the order the names are resolved. The inflate entries
// (found in every zlib build) read gzip files: gzread hands out what it had and reports a
// clean end when a stream is cut in its trailer after the input was used up, and it reads a
// file that is not gzip at all as its own content.
constexpr const char* kZlibNames[] = {
    "uncompress", "compress2",     "compressBound", "gzclose",      "gzopen",    "gzread",
    "gzwrite",    "inflateInit2_", "inflate",       "inflateReset", "inflateEnd"};
enum {
    kUncompress,
    kCompress2,
    kCompressBound,
    kGzClose,
    kGzOpen,
    kGzRead,
    kGzWrite,
    kInflateInit2,
    kInflate,
    kInflateReset,
    kInflateEnd,
    kNameCount
};

using UncompressFn = int (*)(unsigned char*, unsigned long*, const unsigned char*, unsigned long);
using Compress2Fn = int (*)(unsigned char*, unsigned long*, const unsigned char*, unsigned long,
                            int);
using CompressBoundFn = unsigned long (*)(unsigned long);
using GzOpenFn = void* (*)(const char*, const char*);
using GzReadFn = int (*)(void*, void*, unsigned);
using InflateInit2Fn = int (*)(z_stream*, int, const char*, int);
using InflateFn = int (*)(z_stream*, int);
using InflateEndFn = int (*)(z_stream*);

template <class Fn> Fn zlibAs(void* p) {
    return reinterpret_cast<Fn>(p);
}

} // namespace

// An open gzip file being read: its members are inflated one after the other, each checked
// against its own CRC and length; the data must end exactly at the end of a member.
struct cZLibwAPI::GzReader {
    fs::File file;
    z_stream zs{};
    unsigned char in[1 << 16];
    bool inited = false;
    bool ended = false;  // the last member ended with the file
    bool failed = false; // damaged or cut: every later read fails too
};

cZLibwAPI::cZLibwAPI() = default;

cZLibwAPI::~cZLibwAPI() { mKill(); }

void cZLibwAPI::missing(const char* name) const {
    error("Ошибка библиотеки zlib", "В библиотеке " + DLLNAME.str() + " нет функции " + name +
                                        ": действие не выполнено.||Подробности: Function \"" +
                                        name + "\"wasn't found in " + DLLNAME.str());
}

int cZLibwAPI::mInit() {
    if (INIT)
        return 0;
    if (!DLLHANDLE) {
        DLLHANDLE = openBindingLibrary(DLLNAME, "zlibwapi.dll");
        if (!DLLHANDLE)
            return -1;
        std::memset(FA, 0, sizeof FA);
        for (int i = 0; i < kNameCount; ++i) {
            FA[i] = dyn::getProcAddress(DLLHANDLE, kZlibNames[i]);
            if (!FA[i]) {
                mKill();
                missing(kZlibNames[i]);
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
        missing(kZlibNames[kGzOpen]);
        return nullptr;
    }
    // Gzip files are only ever read here.
    if (!mode || !std::strchr(mode, 'r') || std::strchr(mode, 'w') || std::strchr(mode, 'a') ||
        !FA[kInflateInit2])
        return nullptr;
    auto r = std::make_unique<GzReader>();
    unsigned char magic[2] = {};
    // A file that does not begin as gzip is not opened: a reader that expects a gzip file
    // never gets the bytes as their own content.
    std::size_t got = 0;
    if (!r->file.open(path, fs::Mode::Read) || !r->file.read(magic, 2, got) || got != 2 ||
        magic[0] != 0x1F || magic[1] != 0x8B || !r->file.seek(0))
        return nullptr;
    if (zlibAs<InflateInit2Fn>(FA[kInflateInit2])(&r->zs, 15 + 16, ZLIB_VERSION,
                                                  static_cast<int>(sizeof(z_stream))) != Z_OK)
        return nullptr;
    r->inited = true;
    return r.release();
}

int cZLibwAPI::mGZRead(void* file, void* buffer, unsigned length) {
    if (!FA[kGzRead]) {
        missing(kZlibNames[kGzRead]);
        return -99;
    }
    auto* r = static_cast<GzReader*>(file);
    if (!r || r->failed)
        return -1;
    z_stream& zs = r->zs;
    zs.next_out = static_cast<Bytef*>(buffer);
    zs.avail_out = length;
    while (zs.avail_out > 0 && !r->ended) {
        if (zs.avail_in == 0) {
            std::size_t n = 0;
            if (!r->file.read(r->in, sizeof r->in, n)) {
                r->failed = true;
                return -1;
            }
            if (n == 0) {
                // The file ends inside a member: its header, data or trailer is cut.
                r->failed = true;
                return -1;
            }
            zs.next_in = r->in;
            zs.avail_in = static_cast<uInt>(n);
        }
        const int rc = zlibAs<InflateFn>(FA[kInflate])(&zs, Z_NO_FLUSH);
        if (rc == Z_STREAM_END) {
            // Another member may follow; anything else behind the member is damage.
            if (zs.avail_in == 0) {
                std::size_t n = 0;
                if (!r->file.read(r->in, sizeof r->in, n)) {
                    r->failed = true;
                    return -1;
                }
                zs.next_in = r->in;
                zs.avail_in = static_cast<uInt>(n);
            }
            if (zs.avail_in == 0) {
                r->ended = true;
                break;
            }
            if (zs.next_in[0] != 0x1F || zlibAs<InflateEndFn>(FA[kInflateReset])(&zs) != Z_OK) {
                r->failed = true;
                return -1;
            }
            continue;
        }
        if (rc != Z_OK) {
            r->failed = true;
            return -1;
        }
    }
    return static_cast<int>(length - zs.avail_out);
}

int cZLibwAPI::mGZClose(void* file) {
    if (!FA[kGzClose]) {
        missing(kZlibNames[kGzClose]);
        return -99;
    }
    std::unique_ptr<GzReader> r(static_cast<GzReader*>(file));
    if (!r)
        return Z_STREAM_ERROR;
    if (r->inited && FA[kInflateEnd])
        zlibAs<InflateEndFn>(FA[kInflateEnd])(&r->zs);
    return r->failed ? Z_DATA_ERROR : Z_OK;
}

unsigned long cZLibwAPI::mCompressBound(unsigned long sourceLength) {
    if (!FA[kCompressBound]) {
        missing(kZlibNames[kCompressBound]);
        return static_cast<unsigned long>(-99);
    }
    return zlibAs<CompressBoundFn>(FA[kCompressBound])(sourceLength);
}

int cZLibwAPI::mCompress2(void* target, unsigned long& targetLength, const void* source,
                          unsigned long sourceLength, int level) {
    if (!FA[kCompress2]) {
        missing(kZlibNames[kCompress2]);
        return -99;
    }
    return zlibAs<Compress2Fn>(FA[kCompress2])(static_cast<unsigned char*>(target), &targetLength,
                                               static_cast<const unsigned char*>(source),
                                               sourceLength, level);
}

int cZLibwAPI::mUncompress(void* target, unsigned long& targetLength, const void* source,
                           unsigned long sourceLength) {
    if (!FA[kUncompress]) {
        missing(kZlibNames[kUncompress]);
        return -99;
    }
    return zlibAs<UncompressFn>(FA[kUncompress])(static_cast<unsigned char*>(target), &targetLength,
                                                 static_cast<const unsigned char*>(source),
                                                 sourceLength);
}

} // namespace tq
