// The library behind "cabinet.dll". The program only ever sets up a cabinet-creation
// context as a trial: creating and destroying a context work (through the caller's
// callbacks, as the real library does); every operation that would read or write a cabinet
// fails honestly.
#include "formats/cabinet/cabinet_api.h"
#include "platform/dyn.h"

#include <cstring>
#include <fcntl.h>
#include <mutex>

namespace tq::cabinet {

namespace {

constexpr int32_t kErrOpenFile = 1;
constexpr int32_t kErrAllocFail = 4;
constexpr int32_t kErrTempFile = 5;
constexpr int32_t kErrNotSupported = 9;

// What has to survive between FCICreate and FCIDestroy: the caller's callbacks with their pv, and
// the handle and name of the scratch file. The block itself comes from the caller's alloc, so it
// must go back through the caller's free.
struct Context {
    AllocFn alloc;
    FreeFn free;
    OpenFn open;
    CloseFn close;
    DeleteFn del;
    void* pv;
    intptr_t temp;
    char tempName[256];
};

// The caller may pass no record. type is set to 0 because no C runtime errno is passed on.
void setError(ErrorRecord* e, int32_t code) {
    if (e) {
        e->code = code;
        e->type = 0;
        e->hasError = 1;
    }
}

const char* GetDllVersion() { return "5.0.0.1 TQ"; }

// Works in three steps: allocate the context, have the caller name a scratch file, have the caller
// open it. A failing step gives the context's memory back, records its own error code and returns
// null.
void* FCICreate(ErrorRecord* erf, FilePlacedFn placed, AllocFn alloc, FreeFn free, OpenFn open,
                ReadWriteFn read, ReadWriteFn write, CloseFn close, SeekFn seek, DeleteFn del,
                GetTempFileFn temp, CabParams* params, void* pv) {
    // All callbacks are demanded, even placed, read, write and seek, which are not called here.
    // erf and pv may be null.
    if (!placed || !alloc || !free || !open || !read || !write || !close || !seek || !del ||
        !temp || !params) {
        setError(erf, kErrNotSupported);
        return nullptr;
    }
    auto* ctx = static_cast<Context*>(alloc(sizeof(Context)));
    if (!ctx) {
        setError(erf, kErrAllocFail);
        return nullptr;
    }
    // Also makes tempName an empty text before the temp callback sees it; that callback may read
    // the buffer as well as fill it.
    std::memset(ctx, 0, sizeof *ctx);
    ctx->alloc = alloc;
    ctx->free = free;
    ctx->open = open;
    ctx->close = close;
    ctx->del = del;
    ctx->pv = pv;
    // The context's scratch file, named and opened through the caller.
    if (!temp(ctx->tempName, sizeof ctx->tempName, pv)) {
        free(ctx);
        setError(erf, kErrTempFile);
        return nullptr;
    }
    int err = 0;
    ctx->temp = open(ctx->tempName, O_RDWR | O_CREAT | O_TRUNC, 0600, &err, pv);
    if (ctx->temp == -1) {
        free(ctx);
        setError(erf, kErrOpenFile);
        return nullptr;
    }
    if (erf)
        *erf = ErrorRecord{};
    return ctx;
}

// Undoes FCICreate in reverse. The file is closed before it is deleted, because Windows normally
// refuses to delete an open file. A null context gives 0, a released one 1.
int FCIDestroy(void* context) {
    auto* ctx = static_cast<Context*>(context);
    if (!ctx)
        return 0;
    int err = 0;
    ctx->close(ctx->temp, &err, ctx->pv);
    ctx->del(ctx->tempName, &err, ctx->pv);
    // Read out first, since the pointer is stored in the very block that the call releases.
    FreeFn free = ctx->free;
    free(ctx);
    return 1;
}

// Reading and writing cabinets: not available.
int notSupported() { return 0; }
// A null context tells the caller of FDICreate that none was made.
void* noContext() { return nullptr; }
long notImplemented() { return -1; }

} // namespace

// May be called from several threads; call_once lets one of them register while the others wait.
// The names have to cover those in kEntries, because cCAB::mInit gives up with -2 at the first one
// it cannot find.
void registerStandIn() {
    static std::once_flag once;
    std::call_once(once, [] {
        dyn::registerStandIn(
            "cabinet.dll",
            {dyn::standInEntry("GetDllVersion", GetDllVersion),
             dyn::standInEntry("DllGetVersion", notImplemented), dyn::standInEntry("Extract", notImplemented),
             dyn::standInEntry("DeleteExtractedFiles", notImplemented),
             dyn::standInEntry("FCICreate", FCICreate), dyn::standInEntry("FCIAddFile", notSupported),
             dyn::standInEntry("FCIFlushFolder", notSupported),
             dyn::standInEntry("FCIFlushCabinet", notSupported), dyn::standInEntry("FCIDestroy", FCIDestroy),
             dyn::standInEntry("FDICreate", noContext), dyn::standInEntry("FDIIsCabinet", notSupported),
             dyn::standInEntry("FDICopy", notSupported), dyn::standInEntry("FDIDestroy", notSupported),
             dyn::standInEntry("FDITruncateCabinet", notSupported)});
    });
}

} // namespace tq::cabinet
