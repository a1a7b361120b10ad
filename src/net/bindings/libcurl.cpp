/*
 * Loads libcurl at run time, calls it through a table of resolved addresses and collects what a
 * transfer delivers. mInit fills FA in the order of kEntryNames, and each wrapper finds its
 * address by name through slot before calling it with a CallProc helper. During curl_easy_perform
 * libcurl calls the static callbacks, which copy each block into the header, body or debug queue
 * of the object passed as user pointer. mInit therefore has to come before a transfer, and mKill
 * after its handles are cleaned up.
 */
#include "net/bindings/libcurl.h"

#include "common/binding_library.h"
#include "common/callproc.h"
#include "platform/clock.h"
#include "platform/ui_port.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace tq {

// A name's position here is also its index in FA. Every name is required: a library that lacks
// just one makes mInit fail, even if no wrapper uses that entry.
const char* const cLibCurl::kEntryNames[cLibCurl::kEntries] = {
    "curl_easy_cleanup",      "curl_easy_duphandle",   "curl_easy_escape",
    "curl_easy_getinfo",      "curl_easy_init",        "curl_easy_pause",
    "curl_easy_perform",      "curl_easy_recv",        "curl_easy_reset",
    "curl_easy_send",         "curl_easy_setopt",      "curl_easy_strerror",
    "curl_easy_unescape",     "curl_escape",           "curl_formadd",
    "curl_formfree",          "curl_formget",          "curl_free",
    "curl_getdate",           "curl_getenv",           "curl_global_cleanup",
    "curl_global_init",       "curl_global_init_mem",  "curl_maprintf",
    "curl_mfprintf",          "curl_mprintf",          "curl_msnprintf",
    "curl_msprintf",          "curl_multi_add_handle", "curl_multi_assign",
    "curl_multi_cleanup",     "curl_multi_fdset",      "curl_multi_info_read",
    "curl_multi_init",        "curl_multi_perform",    "curl_multi_remove_handle",
    "curl_multi_setopt",      "curl_multi_socket",     "curl_multi_socket_action",
    "curl_multi_socket_all",  "curl_multi_strerror",   "curl_multi_timeout",
    "curl_multi_wait",        "curl_mvaprintf",        "curl_mvfprintf",
    "curl_mvprintf",          "curl_mvsnprintf",       "curl_mvsprintf",
    "curl_pushheader_byname", "curl_pushheader_bynum", "curl_share_cleanup",
    "curl_share_init",        "curl_share_setopt",     "curl_share_strerror",
    "curl_slist_append",      "curl_slist_free_all",   "curl_unescape",
    "curl_version",           "curl_version_info"};

namespace {

// Lies outside libcurl's own result codes, which are not negative. The wrappers that return an
// address use it too, so their callers must test for -99 as well as 0.
constexpr int kMissing = -99;

void missingEntry(const char* entry, const cstring<255>& dll) {
    error("Ошибка библиотеки libcurl", "В библиотеке " + dll.str() + " нет функции " + entry +
                                           ": действие не выполнено.||Подробности: Function \"" +
                                           entry + "\"wasn't found in " + dll.str());
}

void stamp(int32_t& date, int32_t& time) {
    date = today();
    time = clockNow();
}

} // namespace

// Returns null with a message when the entry is known but unresolved, as after mKill, and null
// without a message when the name is not in the table.
const void* cLibCurl::slot(const char* name) {
    for (int i = 0; i < kEntries; ++i)
        if (std::strcmp(kEntryNames[i], name) == 0) {
            if (!FA[static_cast<std::size_t>(i)])
                missingEntry(name, DLLNAME);
            return FA[static_cast<std::size_t>(i)];
        }
    return nullptr;
}

// A loaded DLLHANDLE marks the object as ready, so a repeated call changes nothing. A failed call
// leaves the handle null and can be tried again.
int cLibCurl::mInit() {
    if (DLLHANDLE)
        return 0;
    DLLHANDLE = openBindingLibrary(DLLNAME, "libcurl.dll");
    if (!DLLHANDLE)
        return -1;
    FA.fill(nullptr);
    for (int i = 0; i < kEntries; ++i) {
        FA[static_cast<std::size_t>(i)] = dyn::getProcAddress(DLLHANDLE, kEntryNames[i]);
        if (!FA[static_cast<std::size_t>(i)]) {
            // The addresses resolved so far point into the library being unloaded, so FA is
            // cleared along with the handle.
            dyn::freeLibrary(DLLHANDLE);
            DLLHANDLE = nullptr;
            FA.fill(nullptr);
            missingEntry(kEntryNames[i], DLLNAME);
            return -2;
        }
    }
    // Created only when absent, so an existing queue keeps its pieces.
    if (!PCIO)
        PCIO = std::make_unique<tcIO>();
    if (!PQHEADER)
        PQHEADER = std::make_unique<Queue<CurlPiece>>();
    if (!PQBODY)
        PQBODY = std::make_unique<Queue<CurlPiece>>();
    if (!PQDEBUG)
        PQDEBUG = std::make_unique<Queue<CurlDebugPiece>>();
    return 0;
}

// Curl handles must be cleaned up before this: afterwards curl_easy_cleanup finds no entry and
// returns -99. The pieces hold raw calloc buffers, so the queues pass through mFreeQueue before
// they are destroyed.
int cLibCurl::mKill() {
    if (DLLHANDLE) {
        dyn::freeLibrary(DLLHANDLE);
        DLLHANDLE = nullptr;
    }
    FA.fill(nullptr);
    if (PQHEADER)
        mFreeQueue(*PQHEADER);
    if (PQBODY)
        mFreeQueue(*PQBODY);
    if (PQDEBUG)
        mFreeQueue(*PQDEBUG);
    PQHEADER.reset();
    PQBODY.reset();
    PQDEBUG.reset();
    PCIO.reset();
    return 0;
}

int cLibCurl::curl_global_init(long flags) {
    const void* fn = slot("curl_global_init");
    return fn ? CallProc1(fn, flags) : kMissing;
}
int cLibCurl::curl_global_cleanup() {
    const void* fn = slot("curl_global_cleanup");
    if (!fn)
        return kMissing;
    // libcurl's function returns nothing, so the 0 below only says that the call was made.
    CallProc0(fn);
    return 0;
}
intptr_t cLibCurl::curl_easy_init() {
    const void* fn = slot("curl_easy_init");
    return fn ? CallProcPtr(fn) : kMissing;
}
// The value carries either a number or an address cast to intptr_t, as the callback setters below
// do.
int cLibCurl::curl_easy_setopt(intptr_t handle, int option, intptr_t value) {
    const void* fn = slot("curl_easy_setopt");
    return fn ? CallProc3(fn, handle, option, value) : kMissing;
}
int cLibCurl::curl_easy_perform(intptr_t handle) {
    const void* fn = slot("curl_easy_perform");
    return fn ? CallProc1(fn, handle) : kMissing;
}
// The result is the address of a text that belongs to libcurl; the caller must not free it.
intptr_t cLibCurl::curl_easy_strerror(int code) {
    const void* fn = slot("curl_easy_strerror");
    return fn ? CallProcPtr(fn, static_cast<CallArg>(code)) : kMissing;
}
int cLibCurl::curl_easy_cleanup(intptr_t handle) {
    const void* fn = slot("curl_easy_cleanup");
    if (!fn)
        return kMissing;
    CallProc1(fn, handle);
    return 0;
}

// Sets the function only. The matching user pointer needs its own curl_easy_setopt call with the
// address of this cLibCurl, because the callback casts it back without a check; this holds for all
// three setters.
int cLibCurl::mSetHeaderFunction(intptr_t handle) {
    return curl_easy_setopt(handle, 20079, reinterpret_cast<intptr_t>(&HeaderCallback));
}
int cLibCurl::mSetWriteFunction(intptr_t handle) {
    return curl_easy_setopt(handle, 20011, reinterpret_cast<intptr_t>(&BodyCallback));
}
int cLibCurl::mSetDebugFunction(intptr_t handle) {
    return curl_easy_setopt(handle, 20094, reinterpret_cast<intptr_t>(&DebugCallback));
}

// Copies the block, since libcurl's buffer is valid only during the callback and has no closing
// zero. For the five bytes "ab", zero, "cd", LSIZE is 5, SIZE is 6 and SZBUFF holds "ab", while
// PTR keeps all five.
std::size_t cLibCurl::addPiece(Queue<CurlPiece>* q, const char* data, std::size_t count) {
    CurlPiece p;
    stamp(p.LDATE, p.LTIME);
    p.LSIZE = static_cast<int32_t>(count);
    p.PTR = static_cast<char*>(std::calloc(count + 1, 1));
    if (!p.PTR)
        return 0; // libcurl ends the transfer: nothing is lost silently
    std::memcpy(p.PTR, data, count);
    p.SIZE = static_cast<int32_t>(count + 1);
    p.SZBUFF = std::string_view(p.PTR); // up to the first zero byte
    q->add(p);
    return count;
}

// libcurl aborts the transfer unless the returned count equals the bytes it handed over. Without
// an object or a queue the data is dropped, but n is still returned so that the transfer goes on.
std::size_t cLibCurl::HeaderCallback(char* data, std::size_t size, std::size_t count, void* user) {
    std::size_t n = size * count;
    if (n == 0)
        return 0;
    auto* self = static_cast<cLibCurl*>(user);
    if (!self)
        return n;
    if (!self->PQHEADER) {
        message("Ошибка загрузки", "Приемник ответа не задан: данные отброшены.||Подробности: "
                            "pqHeader &= NULL",
                Icon::Error, BtnOk, BtnOk);
        return n;
    }
    return addPiece(self->PQHEADER.get(), data, n);
}

std::size_t cLibCurl::BodyCallback(char* data, std::size_t size, std::size_t count, void* user) {
    std::size_t n = size * count;
    if (n == 0)
        return 0;
    auto* self = static_cast<cLibCurl*>(user);
    if (!self)
        return n;
    if (!self->PQBODY) {
        message("Ошибка загрузки", "Приемник ответа не задан: данные отброшены.||Подробности: "
                            "pqBody &= NULL",
                Icon::Error, BtnOk, BtnOk);
        return n;
    }
    // Running total of body bytes, raised before the copy is made. Neither mInit nor mKill resets
    // it, so it carries over from one transfer to the next unless the owner clears it.
    self->LSIZEBODY += static_cast<int32_t>(n);
    return addPiece(self->PQBODY.get(), data, n);
}

// Returns 0 on every path, as libcurl expects, so a failed allocation loses only this trace piece
// and does not stop the transfer, unlike in addPiece.
int cLibCurl::DebugCallback(void*, int type, char* data, std::size_t size, void* user) {
    auto* self = static_cast<cLibCurl*>(user);
    if (size == 0 || !self)
        return 0;
    if (!self->PQDEBUG) {
        message("Ошибка загрузки", "Приемник ответа не задан: данные отброшены.||Подробности: "
                            "pqDebug &= NULL",
                Icon::Error, BtnOk, BtnOk);
        return 0;
    }
    // Indexed by libcurl's info type, so the order must stay. Type 2 gives "=> header"; type 7
    // falls outside the range test and gives "7 - unknown".
    static const char* const names[] = {"Info",    "<= header", "=> header", "<= data",
                                        "=> data", "<= SSL",    "=> SSL"};
    CurlDebugPiece p;
    p.SZTYPE =
        type >= 0 && type <= 6 ? std::string(names[type]) : std::to_string(type) + " - unknown";
    stamp(p.LDATE, p.LTIME);
    p.LSIZE = static_cast<int32_t>(size);
    // SSL blocks are binary and would be cut at their first zero byte as text, so they are stored
    // as Base64.
    if (type == 5 || type == 6) {
        // One byte gives 3 here, but its Base64 text takes 4 characters and a zero, so the
        // capacity becomes 5. For 100 bytes 201 stands, as 137 would do.
        std::size_t cap = 2 * size + 1;
        if (cap < 4 * ((size + 2) / 3) + 1)
            cap = 4 * ((size + 2) / 3) + 1; // short blocks need more than twice their size
        p.PTR = static_cast<char*>(std::calloc(cap, 1));
        if (!p.PTR)
            return 0;
        if (!self->PCIO)
            self->PCIO = std::make_unique<tcIO>();
        self->PCIO->mEncodeBase64(data, size, p.PTR, cap);
        // Here SIZE is the buffer's capacity, not the length of the encoded text; LSIZE still
        // holds the raw byte count.
        p.SIZE = static_cast<int32_t>(cap);
    } else {
        p.PTR = static_cast<char*>(std::calloc(size + 1, 1));
        if (!p.PTR)
            return 0;
        std::memcpy(p.PTR, data, size);
        p.SIZE = static_cast<int32_t>(size + 1);
    }
    p.SZBUFF = std::string_view(p.PTR);
    self->PQDEBUG->add(p);
    return 0;
}

} // namespace tq
