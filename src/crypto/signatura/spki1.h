// cSPKI1: the binding of the Signatura library "spki1.dll" (entry points VCERT_...).
//
// mInit loads the library and resolves all 59 entry points the library must have; the
// wrappers pass the caller's groups through unchanged and return the library's result, or
// -99 (after the missing-entry message) when their entry is not resolved. Contexts and
// library memory belong to the callers (platform/crypto/signatura_api.h).
#pragma once

#include "platform/crypto/signatura_api.h"
#include "platform/dyn.h"
#include "platform/fixed_text.h"

#include <array>
#include <string>

namespace tq {

class cSPKI1 {
public:
    static constexpr int kEntries = 59;

    cSPKI1() = default;
    ~cSPKI1();
    cSPKI1(const cSPKI1&) = delete;
    cSPKI1& operator=(const cSPKI1&) = delete;

    // 0 loaded (also when it already was), -1 the library cannot be loaded, -2 an entry point
    // is missing (the library is released again).
    int mInit();
    int mKill();
    // The library's text for a result code, trailing blanks removed.
    std::string mGetErrorText(int32_t code);

    int32_t mVCERT_InitializeEx(int32_t version, const spki::LocalParam* param, int32_t* ctx);
    int32_t mVCERT_Uninitialize(int32_t ctx);
    int32_t mVCERT_GetErrorText(int32_t code, char* buf, int32_t size);
    int32_t mVCERT_FindCert(int32_t ctx, const spki::FindParam* param, spki::FindResult* result);
    int32_t mVCERT_FreeFindResult(spki::FindResult* result);
    int32_t mVCERT_FreeCert(int32_t ctx, spki::CertRecord* cert);
    int32_t mVCERT_SignMem(int32_t ctx, const spki::SignParam* param, const spki::Blob* data,
                           void* reserved, spki::Blob* out);
    int32_t mVCERT_EncryptMem(int32_t ctx, const spki::EncryptParam* param, const spki::Blob* data,
                              spki::Blob* out);
    int32_t mVCERT_EncryptedInfoMem(int32_t ctx, const spki::Blob* in,
                                    spki::EncryptedInfoResult* result);
    int32_t mVCERT_DecryptMem(int32_t ctx, const spki::DecryptParam* param, const spki::Blob* in,
                              spki::Blob* out, spki::CertRecord* area);
    int32_t mVCERT_VerifyMem(int32_t ctx, const spki::VerifyParam* param, const spki::Blob* data,
                             const spki::Blob* signature, void* reserved,
                             spki::VerifyResult* result);
    int32_t mVCERT_SignedInfoMem(int32_t ctx, const spki::Blob* signature,
                                 spki::SignedInfoResult* result);
    int32_t mVCERT_FreeVerifyResult(int32_t ctx, spki::VerifyResult* result);
    int32_t mVCERT_FreeSignedInfoResult(int32_t ctx, spki::SignedInfoResult* result);
    int32_t mVCERT_FreeEncryptedInfoResult(int32_t ctx, spki::EncryptedInfoResult* result);
    int32_t mVCERT_FreeMem(int32_t ctx, void* mem);
    int32_t mVCERT_EncodeMem(char* out, const uint8_t* in, int32_t len);
    int32_t mVCERT_DecodeMem(uint8_t* out, const char* in, int32_t len);
    int32_t mVCERT_ImportFile(int32_t ctx, const spki::ImportParam* param, const char* file);
    int32_t mVCERT_ExportFile(int32_t ctx, const spki::ImportParam* param, const char* file);

    uint8_t INIT = 0;
    std::array<void*, 78> FA{};
    cstring<255> DLLNAME;
    uint8_t DLLLOADED = 0;
    dyn::Handle DLLHANDLE = nullptr;
    int32_t PHCTX = 0;
    cstring<255> SZLOCALSTORE;
    spki::LocalParam GLOCAL_PARAM;

    // The entry names in the order they are resolved; slot i of FA holds name i.
    static const char* const kNames[kEntries];

private:
    // The slot of an entry, or null after the missing-entry message.
    void* slot(int index);
    void missing(const char* entry) const;
};

} // namespace tq
