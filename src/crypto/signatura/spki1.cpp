/*
 * Loads the Signatura library on request, keeps the address of each entry point in FA and forwards
 * calls to it. mInit comes first: it opens the library and fills the slots by walking kNames, all
 * or none. A wrapper finds its slot by entry name, casts the address to the matching function type
 * and returns the library's answer. mKill, which the destructor also runs, releases the library
 * and empties the slots; until mInit succeeds again each wrapper then returns -99. DLLHANDLE and
 * FA are shared without a lock, so mInit and mKill must not overlap a call.
 */
#include "crypto/signatura/spki1.h"

#include "common/binding_library.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <cstring>

namespace tq {

// The wrappers look their entry up by name, so the order here may change freely. The list and
// kEntries must change together: fewer names than kEntries would leave null pointers at the end
// for index and mInit to read, and kEntries may not exceed the 78 slots of FA. Names without a
// wrapper, such as VCERT_HashMem, are still required when the library loads.
const char* const cSPKI1::kNames[kEntries] = {"VCERT_AddCRL",
                                              "VCERT_AddCertificate",
                                              "VCERT_AllocMem",
                                              "VCERT_AttachSignFile",
                                              "VCERT_AttachSignMem",
                                              "VCERT_CopyCert",
                                              "VCERT_Ctrl",
                                              "VCERT_DecodeMem",
                                              "VCERT_DecryptAndVerifyFile",
                                              "VCERT_DecryptAndVerifyMem",
                                              "VCERT_DecryptFile",
                                              "VCERT_DecryptMem",
                                              "VCERT_DetachSignFile",
                                              "VCERT_DetachSignMem",
                                              "VCERT_DuplicateContext",
                                              "VCERT_EncodeMem",
                                              "VCERT_EncryptFile",
                                              "VCERT_EncryptMem",
                                              "VCERT_EncryptedInfoFile",
                                              "VCERT_EncryptedInfoMem",
                                              "VCERT_ExportFile",
                                              "VCERT_ExportMem",
                                              "VCERT_FindCert",
                                              "VCERT_FreeCert",
                                              "VCERT_FreeCertId",
                                              "VCERT_FreeDecryptResult",
                                              "VCERT_FreeEncryptedInfoResult",
                                              "VCERT_FreeFindResult",
                                              "VCERT_FreeMem",
                                              "VCERT_FreeSignedInfoResult",
                                              "VCERT_FreeVerifyResult",
                                              "VCERT_GenRandom",
                                              "VCERT_GetErrorText",
                                              "VCERT_HashFile",
                                              "VCERT_HashMem",
                                              "VCERT_ImportFile",
                                              "VCERT_ImportMem",
                                              "VCERT_Initialize",
                                              "VCERT_InitializeEx",
                                              "VCERT_Match",
                                              "VCERT_ParseCert",
                                              "VCERT_ReallocMem",
                                              "VCERT_SetAuthData",
                                              "VCERT_ShowCertificate",
                                              "VCERT_SignAndEncryptFile",
                                              "VCERT_SignAndEncryptMem",
                                              "VCERT_SignFile",
                                              "VCERT_SignHashMem",
                                              "VCERT_SignMem",
                                              "VCERT_SignedInfoFile",
                                              "VCERT_SignedInfoMem",
                                              "VCERT_Uninitialize",
                                              "VCERT_UpdateCRLs",
                                              "VCERT_VerifyAndSignFile",
                                              "VCERT_VerifyAndSignMem",
                                              "VCERT_VerifyCert",
                                              "VCERT_VerifyFile",
                                              "VCERT_VerifyHashMem",
                                              "VCERT_VerifyMem"};

namespace {

// Finds a name by a plain scan and whole-string comparison, -1 when it is not listed. It compares
// by hand because strcmp is not usable in a constexpr function.
constexpr int index(const char* name) {
    for (int i = 0; i < cSPKI1::kEntries; ++i) {
        const char* a = cSPKI1::kNames[i];
        const char* b = name;
        while (*a && *a == *b) {
            ++a;
            ++b;
        }
        // Both strings must end together, so a listed name that is only a prefix does not match.
        // Looking for "VCERT_InitializeEx", slot 37 ("VCERT_Initialize") stops at its end against
        // 'E' and is passed over, and slot 38 is returned.
        if (*a == *b)
            return i;
    }
    return -1;
}

} // namespace

cSPKI1::~cSPKI1() {
    mKill();
}

// Changes no state, so the box comes up again at each call whose entry is not resolved.
void cSPKI1::missing(const char* entry) const {
    message("Ошибка библиотеки СКЗИ", "В библиотеке " + DLLNAME.str() + " нет функции " + entry +
                                          ": действие не выполнено.||Подробности: Function \"" +
                                          entry + "\"wasn't found in " + DLLNAME.str());
}

int cSPKI1::mInit() {
    // The handle alone marks the loaded state. It is set back to null on each failure below, so a
    // later mInit starts from the beginning.
    if (DLLHANDLE)
        return 0;
    spki::registerStandIn();
    DLLHANDLE = openBindingLibrary(DLLNAME, "spki1.dll");
    if (!DLLHANDLE)
        return -1;
    FA.fill(nullptr);
    // One absent entry rejects the whole library, so after a 0 result the slots below kEntries are
    // all non-null and the wrappers need no further setup.
    for (int i = 0; i < kEntries; ++i) {
        // The cut to 80 characters changes no present name: the longest,
        // "VCERT_FreeEncryptedInfoResult", has 29.
        std::string name(trim(kNames[i]).substr(0, 80));
        FA[i] = dyn::getProcAddress(DLLHANDLE, name);
        if (!FA[i]) {
            dyn::freeLibrary(DLLHANDLE);
            DLLHANDLE = nullptr;
            // Addresses resolved before the failing one point into the library just released, so
            // they go too. A slot left filled would pass the check in slot and be called.
            FA.fill(nullptr);
            // The message comes after the cleanup, so the object is already back in its unloaded
            // state while the box is up.
            missing(kNames[i]);
            return -2;
        }
    }
    return 0;
}

// Can be called at any time and repeatedly: without a handle it only clears the slots. It closes
// no library context, so the callers must finish with theirs first.
int cSPKI1::mKill() {
    if (DLLHANDLE)
        dyn::freeLibrary(DLLHANDLE);
    DLLHANDLE = nullptr;
    FA.fill(nullptr);
    return 0;
}

// The gate in front of each library call. A negative index comes from a name that is not in kNames
// and is reported as "?", because kNames[-1] must not be read. Before mInit, or after a failed
// one, each slot is null, so any call ends here with a message.
void* cSPKI1::slot(int i) {
    if (i < 0 || !FA[i]) {
        missing(i < 0 ? "?" : kNames[i]);
        return nullptr;
    }
    return FA[i];
}

// When the entry is not resolved, the call brings up the missing-entry message and leaves the
// buffer zeroed, so the result is an empty string.
std::string cSPKI1::mGetErrorText(int32_t code) {
    char buf[256] = {};
    // 255 is passed for a 256-byte buffer, and the last byte is set to 0 afterwards, so the text
    // is terminated even if the library fills all it was offered.
    mVCERT_GetErrorText(code, buf, 255);
    buf[255] = 0;
    return std::string(trimRight(buf));
}

// Body of each wrapper. Name is the entry without its "VCERT_" prefix and Fn the function type in
// spki. The cast is unchecked: if Fn differs from the real signature, the compiler says nothing
// and the call passes its arguments wrongly. Both paths return, so nothing placed after the macro
// in a wrapper would run. Example: Name SignMem looks up "VCERT_SignMem", slot 48.
#define TQ_SPKI_CALL(Name, Fn, ...)                                                                \
    do {                                                                                           \
        void* p = slot(index("VCERT_" #Name));                                                     \
        if (!p)                                                                                    \
            return -99;                                                                            \
        return reinterpret_cast<spki::Fn>(p)(__VA_ARGS__);                                         \
    } while (0)

int32_t cSPKI1::mVCERT_InitializeEx(int32_t version, const spki::LocalParam* param, int32_t* ctx) {
    TQ_SPKI_CALL(InitializeEx, InitializeExFn, version, param, ctx);
}
// Has to be called while the library is still loaded. After mKill this returns -99 and the context
// never reaches the library.
int32_t cSPKI1::mVCERT_Uninitialize(int32_t ctx) {
    TQ_SPKI_CALL(Uninitialize, UninitializeFn, ctx);
}
int32_t cSPKI1::mVCERT_GetErrorText(int32_t code, char* buf, int32_t size) {
    TQ_SPKI_CALL(GetErrorText, GetErrorTextFn, code, buf, size);
}
int32_t cSPKI1::mVCERT_FindCert(int32_t ctx, const spki::FindParam* param,
                                spki::FindResult* result) {
    TQ_SPKI_CALL(FindCert, FindCertFn, ctx, param, result);
}
// Unlike the other release wrappers it takes no context.
int32_t cSPKI1::mVCERT_FreeFindResult(spki::FindResult* result) {
    TQ_SPKI_CALL(FreeFindResult, FreeFindResultFn, result);
}
int32_t cSPKI1::mVCERT_FreeCert(int32_t ctx, spki::CertRecord* cert) {
    TQ_SPKI_CALL(FreeCert, FreeCertFn, ctx, cert);
}
int32_t cSPKI1::mVCERT_SignMem(int32_t ctx, const spki::SignParam* param, const spki::Blob* data,
                               void* reserved, spki::Blob* out) {
    TQ_SPKI_CALL(SignMem, SignMemFn, ctx, param, data, reserved, out);
}
int32_t cSPKI1::mVCERT_EncryptMem(int32_t ctx, const spki::EncryptParam* param,
                                  const spki::Blob* data, spki::Blob* out) {
    TQ_SPKI_CALL(EncryptMem, EncryptMemFn, ctx, param, data, out);
}
int32_t cSPKI1::mVCERT_EncryptedInfoMem(int32_t ctx, const spki::Blob* in,
                                        spki::EncryptedInfoResult* result) {
    TQ_SPKI_CALL(EncryptedInfoMem, EncryptedInfoMemFn, ctx, in, result);
}
int32_t cSPKI1::mVCERT_DecryptMem(int32_t ctx, const spki::DecryptParam* param,
                                  const spki::Blob* in, spki::Blob* out, spki::CertRecord* area) {
    TQ_SPKI_CALL(DecryptMem, DecryptMemFn, ctx, param, in, out, area);
}
int32_t cSPKI1::mVCERT_VerifyMem(int32_t ctx, const spki::VerifyParam* param,
                                 const spki::Blob* data, const spki::Blob* signature,
                                 void* reserved, spki::VerifyResult* result) {
    TQ_SPKI_CALL(VerifyMem, VerifyMemFn, ctx, param, data, signature, reserved, result);
}
int32_t cSPKI1::mVCERT_SignedInfoMem(int32_t ctx, const spki::Blob* signature,
                                     spki::SignedInfoResult* result) {
    TQ_SPKI_CALL(SignedInfoMem, SignedInfoMemFn, ctx, signature, result);
}
// As with the other release wrappers, -99 means that the library was not called and nothing was
// released.
int32_t cSPKI1::mVCERT_FreeVerifyResult(int32_t ctx, spki::VerifyResult* result) {
    TQ_SPKI_CALL(FreeVerifyResult, FreeVerifyResultFn, ctx, result);
}
int32_t cSPKI1::mVCERT_FreeSignedInfoResult(int32_t ctx, spki::SignedInfoResult* result) {
    TQ_SPKI_CALL(FreeSignedInfoResult, FreeSignedInfoResultFn, ctx, result);
}
int32_t cSPKI1::mVCERT_FreeEncryptedInfoResult(int32_t ctx, spki::EncryptedInfoResult* result) {
    TQ_SPKI_CALL(FreeEncryptedInfoResult, FreeEncryptedInfoResultFn, ctx, result);
}
int32_t cSPKI1::mVCERT_FreeMem(int32_t ctx, void* mem) {
    TQ_SPKI_CALL(FreeMem, FreeMemFn, ctx, mem);
}
// Takes no context. len is the only length that reaches the library, so enough room in out is for
// the caller to ensure before the call.
int32_t cSPKI1::mVCERT_EncodeMem(char* out, const uint8_t* in, int32_t len) {
    TQ_SPKI_CALL(EncodeMem, EncodeMemFn, out, in, len);
}
int32_t cSPKI1::mVCERT_DecodeMem(uint8_t* out, const char* in, int32_t len) {
    TQ_SPKI_CALL(DecodeMem, DecodeMemFn, out, in, len);
}
int32_t cSPKI1::mVCERT_ImportFile(int32_t ctx, const spki::ImportParam* param, const char* file) {
    TQ_SPKI_CALL(ImportFile, ImportFileFn, ctx, param, file);
}
int32_t cSPKI1::mVCERT_ExportFile(int32_t ctx, const spki::ImportParam* param, const char* file) {
    TQ_SPKI_CALL(ExportFile, ExportFileFn, ctx, param, file);
}

#undef TQ_SPKI_CALL

} // namespace tq
