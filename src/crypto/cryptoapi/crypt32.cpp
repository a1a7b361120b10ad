/*
 * Loads CryptUI, AdvApi32 and Crypt32 at run time and calls them through a table of function
 * pointers. mInit has to succeed before the wrappers can work: it opens the libraries, fills the
 * table and gives the DER decoder its OID table. A wrapper whose pointer is null shows a message
 * and returns a failure value instead of calling. mHash chains several AdvApi32 calls into one
 * digest, while the DER methods build a tree and pass it to a viewer if one is bound. mKill
 * unloads everything and empties the table, after which mInit can start again.
 */
#include "crypto/cryptoapi/crypt32.h"

#include "common/binding_library.h"
#include "crypto/der/der.h"
#include "crypto/der/der_viewer.h"
#include "platform/base64.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <cstring>
#include <map>

namespace tq {

using namespace capi;

// A null slot means "not resolved", and the wrappers rely on that test. The pointers lead into the
// loaded libraries, so they are good only until mKill. The type is complete only in this source
// file, so the constructor and destructor that allocate and delete it belong here too.
struct cCrypt32::Table {
    CertOpenStoreFn CertOpenStore = nullptr;
    CertCloseStoreFn CertCloseStore = nullptr;
    CertEnumCertificatesInStoreFn CertEnumCertificatesInStore = nullptr;
    CertFindCertificateInStoreFn CertFindCertificateInStore = nullptr;
    CertDuplicateCertificateContextFn CertDuplicateCertificateContext = nullptr;
    CertFreeCertificateContextFn CertFreeCertificateContext = nullptr;
    CertGetNameStringAFn CertGetNameStringA = nullptr;
    CertNameToStrAFn CertNameToStrA = nullptr;
    CertGetCertificateContextPropertyFn CertGetCertificateContextProperty = nullptr;
    CertEnumCertificateContextPropertiesFn CertEnumCertificateContextProperties = nullptr;
    CertAlgIdToOIDFn CertAlgIdToOID = nullptr;
    CryptFindOIDInfoFn CryptFindOIDInfo = nullptr;
    CryptEncodeObjectFn CryptEncodeObject = nullptr;
    CryptAcquireCertificatePrivateKeyFn CryptAcquireCertificatePrivateKey = nullptr;
    CryptSignMessageFn CryptSignMessage = nullptr;
    CryptEncryptMessageFn CryptEncryptMessage = nullptr;
    CryptDecryptMessageFn CryptDecryptMessage = nullptr;
    CryptVerifyMessageSignatureFn CryptVerifyMessageSignature = nullptr;
    CryptVerifyDetachedMessageSignatureFn CryptVerifyDetachedMessageSignature = nullptr;
    CryptAcquireContextAFn CryptAcquireContextA = nullptr;
    CryptReleaseContextFn CryptReleaseContext = nullptr;
    CryptSetProvParamFn CryptSetProvParam = nullptr;
    CryptCreateHashFn CryptCreateHash = nullptr;
    CryptHashDataFn CryptHashData = nullptr;
    CryptGetHashParamFn CryptGetHashParam = nullptr;
    CryptDestroyHashFn CryptDestroyHash = nullptr;
    CryptUIDlgViewContextFn CryptUIDlgViewContext = nullptr;
};

namespace {

// Names that AdvApi32 must export, or mInit fails. The list is wider than Table: CryptGenRandom
// has no slot, yet a library without it is refused. Adding a name therefore raises the demands on
// the library.
const char* const kAdvApiEntries[] = {
    "CryptEnumProvidersA", "CryptAcquireContextA", "CryptAcquireContextW", "CryptGetProvParam",
    "CryptSetProvParam",   "CryptReleaseContext",  "CryptDeriveKey",       "CryptGenKey",
    "CryptImportKey",      "CryptExportKey",       "CryptDestroyKey",      "CryptVerifySignatureA",
    "CryptGenRandom",      "CryptGetKeyParam",     "CryptSetKeyParam",     "CryptGetUserKey",
    "CryptGetHashParam",   "CryptHashData",        "CryptCreateHash",      "CryptDestroyHash"};

// The same requirement for Crypt32. A slot can be filled only from a name listed here, since take
// looks in the map that mInit builds from this list.
const char* const kCrypt32Entries[] = {"CryptEncryptMessage",
                                       "CertOpenSystemStoreA",
                                       "CertEnumCertificatesInStore",
                                       "CertCloseStore",
                                       "CertNameToStrA",
                                       "CertGetCertificateContextProperty",
                                       "CertSetCertificateContextProperty",
                                       "CryptSignMessage",
                                       "CertAlgIdToOID",
                                       "CertOIDToAlgId",
                                       "CertFindCertificateInStore",
                                       "CertFreeCertificateContext",
                                       "CertOpenStore",
                                       "CryptEncodeObject",
                                       "CryptDecodeObject",
                                       "CryptAcquireCertificatePrivateKey",
                                       "CertGetNameStringA",
                                       "CertEnumCertificateContextProperties",
                                       "CertDuplicateCertificateContext",
                                       "CryptFindOIDInfo",
                                       "CryptExportPublicKeyInfo",
                                       "CryptSignAndEncodeCertificate",
                                       "CertCreateCertificateContext",
                                       "CertAddCertificateContextToStore",
                                       "CertAddStoreToCollection",
                                       "CryptVerifyCertificateSignature",
                                       "CertCreateSelfSignCertificate",
                                       "CertStrToNameA",
                                       "CertDeleteCertificateFromStore",
                                       "CertCompareIntegerBlob",
                                       "CertCompareCertificate",
                                       "CertCompareCertificateName",
                                       "CertIsRDNAttrsInCertificateName",
                                       "CertComparePublicKeyInfo",
                                       "CertCreateContext",
                                       "CryptVerifyDetachedMessageSignature",
                                       "CryptDecryptAndVerifyMessageSignature",
                                       "CryptDecryptMessage",
                                       "CryptVerifyMessageSignature"};

// The slot's own type F decides the cast, and nothing compares it with the real signature, so a
// wrong function type in Table shows up only when called. A name absent from the map gives a null
// slot and no message at this point.
template <class F> void take(F& slot, const std::map<std::string, void*>& found, const char* name) {
    auto it = found.find(name);
    slot = it == found.end() ? nullptr : reinterpret_cast<F>(it->second);
}

} // namespace

// Opens no library: the new table has null slots, so wrappers report a missing function until
// mInit has run.
cCrypt32::cCrypt32() : der("Неизвестный тип: "), fa_(new Table) {}

// mKill writes to the table through fa_, so the table can be deleted only after it.
cCrypt32::~cCrypt32() {
    mKill();
    delete fa_;
}

// Only tells the user; the caller decides what follows. mInit carries on without
// CryptUIDlgViewContext but stops for an AdvApi32 or Crypt32 entry, and the wrappers return their
// failure value.
void cCrypt32::missing(const char* entry, const char* library) const {
    message("Ошибка библиотеки CryptoAPI",
            std::string("В библиотеке ") + library + " нет функции " + entry +
                ": действие не выполнено.||Подробности: Function \"" + entry +
                "\"wasn't found in " + library);
}

// Returns 0 on success or when already initialised, -1 when AdvApi32 or Crypt32 can't be opened,
// and -2 when one of their listed entries is absent. INITED stays 0 after a failure, so the next
// call tries again.
int cCrypt32::mInit() {
    if (INITED)
        return 0;
    // Defaults apply only to empty names, so a caller can choose its own before the first mInit.
    if (INIFILE.empty())
        INIFILE = "zn_Crypt32.ini";
    capi::registerStandIn();
    // CryptUI is optional: neither a failed open nor an absent entry ends mInit. The certificate
    // dialog is then unavailable, while stores, hashes and the rest still work.
    if (!DLLHANDLECRYPTUI) {
        if (DLLNAMECRYPTUI.empty())
            DLLNAMECRYPTUI = "CryptUI.dll";
        DLLHANDLECRYPTUI = openBindingLibrary(DLLNAMECRYPTUI, "CryptUI.dll");
        if (DLLHANDLECRYPTUI) {
            fa_->CryptUIDlgViewContext = reinterpret_cast<CryptUIDlgViewContextFn>(
                dyn::getProcAddress(DLLHANDLECRYPTUI, "CryptUIDlgViewContext"));
            if (!fa_->CryptUIDlgViewContext)
                missing("CryptUIDlgViewContext", DLLNAMECRYPTUI.c_str());
        }
    }
    // Takes a library whole or not at all. If the fifth name is absent, four pointers are already
    // in found, but the library is freed and -2 returned, so those four must not be used. Setting
    // h back to null makes a later attempt open the library afresh.
    auto resolve = [&](dyn::Handle& h, cstring<255>& name, const char* def,
                       const char* const* entries, std::size_t n,
                       std::map<std::string, void*>& found) -> int {
        if (!h) {
            h = openBindingLibrary(name, def);
            if (!h)
                return -1;
        }
        for (std::size_t i = 0; i < n; ++i) {
            void* p = dyn::getProcAddress(h, entries[i]);
            if (!p) {
                dyn::freeLibrary(h);
                h = nullptr;
                missing(entries[i], name.c_str());
                return -2;
            }
            found[entries[i]] = p;
        }
        return 0;
    };
    // The maps live for one call only. If Crypt32 fails after AdvApi32 succeeded, the AdvApi32
    // handle stays open and the next mInit reuses it, looking its names up again.
    std::map<std::string, void*> adv, c32;
    if (int rc = resolve(DLLHANDLEADVAPI, DLLNAMEADVAPI, "AdvApi32.dll", kAdvApiEntries,
                         std::size(kAdvApiEntries), adv))
        return rc;
    if (int rc = resolve(DLLHANDLE, DLLNAME, "Crypt32.dll", kCrypt32Entries,
                         std::size(kCrypt32Entries), c32))
        return rc;
    // Slots are filled only after both libraries have resolved in full, so no pointer from a freed
    // library gets into the table.
    Table& t = *fa_;
    take(t.CryptAcquireContextA, adv, "CryptAcquireContextA");
    take(t.CryptReleaseContext, adv, "CryptReleaseContext");
    take(t.CryptSetProvParam, adv, "CryptSetProvParam");
    take(t.CryptCreateHash, adv, "CryptCreateHash");
    take(t.CryptHashData, adv, "CryptHashData");
    take(t.CryptGetHashParam, adv, "CryptGetHashParam");
    take(t.CryptDestroyHash, adv, "CryptDestroyHash");
    take(t.CertOpenStore, c32, "CertOpenStore");
    take(t.CertCloseStore, c32, "CertCloseStore");
    take(t.CertEnumCertificatesInStore, c32, "CertEnumCertificatesInStore");
    take(t.CertFindCertificateInStore, c32, "CertFindCertificateInStore");
    take(t.CertDuplicateCertificateContext, c32, "CertDuplicateCertificateContext");
    take(t.CertFreeCertificateContext, c32, "CertFreeCertificateContext");
    take(t.CertGetNameStringA, c32, "CertGetNameStringA");
    take(t.CertNameToStrA, c32, "CertNameToStrA");
    take(t.CertGetCertificateContextProperty, c32, "CertGetCertificateContextProperty");
    take(t.CertEnumCertificateContextProperties, c32, "CertEnumCertificateContextProperties");
    take(t.CertAlgIdToOID, c32, "CertAlgIdToOID");
    take(t.CryptFindOIDInfo, c32, "CryptFindOIDInfo");
    take(t.CryptEncodeObject, c32, "CryptEncodeObject");
    take(t.CryptAcquireCertificatePrivateKey, c32, "CryptAcquireCertificatePrivateKey");
    take(t.CryptSignMessage, c32, "CryptSignMessage");
    take(t.CryptEncryptMessage, c32, "CryptEncryptMessage");
    take(t.CryptDecryptMessage, c32, "CryptDecryptMessage");
    take(t.CryptVerifyMessageSignature, c32, "CryptVerifyMessageSignature");
    take(t.CryptVerifyDetachedMessageSignature, c32, "CryptVerifyDetachedMessageSignature");
    // A table that is already set is kept rather than loaded again. This object owns it either
    // way, since mKill deletes it, so a table supplied from outside must have been allocated with
    // new.
    if (!PQOID) {
        PQOID = new Queue<QOID>;
        loadOidTable(*PQOID, true);
    }
    // der only borrows the table; mKill takes the pointer back.
    der.PQOID = PQOID;
    // Assigned on each successful initialisation, so another algorithm name has to be set after
    // mInit, not before.
    SZHASHALG = "GOST R 34.11-94";
    // Set last, so that the early returns above leave the object open to another attempt.
    INITED = 1;
    return 0;
}

// Does nothing unless mInit has succeeded, and returns 0 in both cases. Close stores and free
// contexts first: afterwards the slots are null and mCertFreeCertificateContext, for one, can only
// return -99. Library names are kept for the next mInit.
int cCrypt32::mKill() {
    if (!INITED)
        return 0;
    for (dyn::Handle* h : {&DLLHANDLE, &DLLHANDLEADVAPI, &DLLHANDLECRYPTUI}) {
        if (*h)
            dyn::freeLibrary(*h);
        *h = nullptr;
    }
    *fa_ = Table{};
    // der lets go of the table before it is deleted, so it never holds a dangling pointer.
    der.PQOID = nullptr;
    delete PQOID;
    PQOID = nullptr;
    INITED = 0;
    return 0;
}

// ---- Wrappers
// ------------------------------------------------------------------------------------

#define TQ_SLOT(name, lib, fail)                                                                   \
    if (!fa_->name) {                                                                              \
        missing(#name, lib);                                                                       \
        return fail;                                                                               \
    }

// Like the wrappers below, it first uses TQ_SLOT, which shows a message and returns the given
// failure value when the slot is null; otherwise the arguments go through unchanged. Null can thus
// mean a missing function or a store that didn't open. A store obtained here is given back with
// mCertCloseStore.
void* cCrypt32::mCertOpenStore(intptr_t provider, uint32_t encoding, intptr_t hProv, uint32_t flags,
                               const void* para) {
    TQ_SLOT(CertOpenStore, DLLNAME.c_str(), nullptr)
    return fa_->CertOpenStore(provider, encoding, hProv, flags, para);
}

// -99 sets a missing function apart from the API's own 0 for failure. It is non-zero, so a caller
// must not read it as true.
int cCrypt32::mCertCloseStore(void* store, uint32_t flags) {
    TQ_SLOT(CertCloseStore, DLLNAME.c_str(), -99)
    return fa_->CertCloseStore(store, flags);
}

// Start with a null previous, then pass the last result back in. The API frees previous on each
// call, so the caller must not free it too. Duplicate a context that has to outlive the step, and
// free the current one when leaving the loop early.
cCrypt32::Cert cCrypt32::mCertEnumCertificatesInStore(void* store, Cert previous) {
    TQ_SLOT(CertEnumCertificatesInStore, DLLNAME.c_str(), nullptr)
    return fa_->CertEnumCertificatesInStore(store, previous);
}

// Here too the API frees previous, even when nothing more is found. What para must point to
// depends on findType.
cCrypt32::Cert cCrypt32::mCertFindCertificateInStore(void* store, uint32_t encoding,
                                                     uint32_t findFlags, uint32_t findType,
                                                     const void* para, Cert previous) {
    TQ_SLOT(CertFindCertificateInStore, DLLNAME.c_str(), nullptr)
    return fa_->CertFindCertificateInStore(store, encoding, findFlags, findType, para, previous);
}

// Adds a reference to the same context rather than copying the certificate, so each duplicate
// needs its own mCertFreeCertificateContext.
cCrypt32::Cert cCrypt32::mCertDuplicateCertificateContext(Cert ctx) {
    TQ_SLOT(CertDuplicateCertificateContext, DLLNAME.c_str(), nullptr)
    return fa_->CertDuplicateCertificateContext(ctx);
}

// A null context counts as success and gives 1 without a library call. The slot is tested first,
// so before mInit even null gives -99.
int cCrypt32::mCertFreeCertificateContext(Cert ctx) {
    TQ_SLOT(CertFreeCertificateContext, DLLNAME.c_str(), -99)
    return ctx ? fa_->CertFreeCertificateContext(ctx) : 1;
}

// Asks for the length with a null buffer, then fetches the text. The result counts the terminating
// zero: "Test" returns 5 and leaves 4 characters in out. A name the certificate lacks gives 1 and
// an empty out, so 1 doesn't mean one character.
int cCrypt32::mCertGetNameStringA(Cert ctx, uint32_t type, uint32_t flags, std::string& out) {
    TQ_SLOT(CertGetNameStringA, DLLNAME.c_str(), -99)
    uint32_t n = fa_->CertGetNameStringA(ctx, type, flags, nullptr, nullptr, 0);
    out.assign(n, '\0');
    n = fa_->CertGetNameStringA(ctx, type, flags, nullptr, out.data(), n);
    // Drops the terminator. The test for zero matters because n is unsigned: 0 - 1 would ask for
    // 4294967295 characters.
    out.resize(n ? n - 1 : 0);
    return static_cast<int>(n);
}

// Works in the same two steps on an encoded name, with strType choosing the text form. "CN=A"
// returns 5 and leaves 4 characters in out.
int cCrypt32::mCertNameToStrA(const CryptBlob* name, uint32_t strType, std::string& out) {
    TQ_SLOT(CertNameToStrA, DLLNAME.c_str(), -99)
    uint32_t n = fa_->CertNameToStrA(kEncoding, name, strType, nullptr, 0);
    out.assign(n, '\0');
    n = fa_->CertNameToStrA(kEncoding, name, strType, out.data(), n);
    out.resize(n ? n - 1 : 0);
    return static_cast<int>(n);
}

// Returns false both for an absent property and for a missing function. If the size request fails,
// value keeps its old content; if the second call fails, it has already been overwritten, so use
// it only after true.
bool cCrypt32::mCertGetCertificateContextProperty(Cert ctx, uint32_t propId, std::string& value) {
    if (!fa_->CertGetCertificateContextProperty) {
        missing("CertGetCertificateContextProperty", DLLNAME.c_str());
        return false;
    }
    uint32_t n = 0;
    if (!fa_->CertGetCertificateContextProperty(ctx, propId, nullptr, &n))
        return false;
    value.assign(n, '\0');
    if (!fa_->CertGetCertificateContextProperty(ctx, propId, value.data(), &n))
        return false;
    // The second call sets n to the bytes really written. These are raw bytes, so no terminator is
    // removed as it is for names.
    value.resize(n);
    return true;
}

// Pass 0 to get the first property id, then the last id returned; 0 marks the end. A missing
// function gives 0 as well, so a loop simply finishes.
uint32_t cCrypt32::mCertEnumCertificateContextProperties(Cert ctx, uint32_t previous) {
    TQ_SLOT(CertEnumCertificateContextProperties, DLLNAME.c_str(), 0)
    return fa_->CertEnumCertificateContextProperties(ctx, previous);
}

// The text belongs to the library and must not be freed. Null means that no OID matches or that
// the function is missing.
const char* cCrypt32::mCertAlgIdToOID(uint32_t algId) {
    TQ_SLOT(CertAlgIdToOID, DLLNAME.c_str(), nullptr)
    return fa_->CertAlgIdToOID(algId);
}

// keyType decides how key is read, for instance as OID text or as a pointer to an algorithm id.
// The record returned is the library's and must not be freed.
const OidInfo* cCrypt32::mCryptFindOIDInfo(uint32_t keyType, const void* key, uint32_t group) {
    TQ_SLOT(CryptFindOIDInfo, DLLNAME.c_str(), nullptr)
    return fa_->CryptFindOIDInfo(keyType, key, group);
}

// Flags of 0 ask for no caching, so a handle obtained here is the caller's to give back with
// mCryptReleaseContext. The key spec is received but not passed on.
int cCrypt32::mCryptAcquireCertificatePrivateKey(Cert ctx, intptr_t& hProv) {
    TQ_SLOT(CryptAcquireCertificatePrivateKey, DLLNAME.c_str(), -99)
    uint32_t spec = 0;
    BOOL callerFree = 0;
    return fa_->CryptAcquireCertificatePrivateKey(ctx, 0, nullptr, &hProv, &spec, &callerFree);
}

// The API receives a pointer and no length, so text must end in a zero. A string_view may be a
// slice without one; the copy supplies it and lives until the call returns.
int cCrypt32::mCryptSetProvParam(intptr_t hProv, uint32_t param, std::string_view value) {
    TQ_SLOT(CryptSetProvParam, DLLNAMEADVAPI.c_str(), -99)
    std::string v(value);
    return fa_->CryptSetProvParam(hProv, param, reinterpret_cast<const uint8_t*>(v.c_str()), 0);
}

int cCrypt32::mCryptReleaseContext(intptr_t hProv) {
    TQ_SLOT(CryptReleaseContext, DLLNAMEADVAPI.c_str(), -99)
    return fa_->CryptReleaseContext(hProv, 0);
}

// This slot alone can be null after a successful mInit, because CryptUI is optional; the result is
// then -99.
int cCrypt32::mCryptUIDlgViewContext(Cert ctx) {
    TQ_SLOT(CryptUIDlgViewContext, DLLNAMECRYPTUI.c_str(), -99)
    return fa_->CryptUIDlgViewContext(1, ctx, nullptr, nullptr, 0, nullptr);
}

// Returns 1 with the raw digest bytes, or 0. Each call acquires and releases its own provider
// context, so nothing carries over between hashes. The data length is passed as 32 bits, which
// bounds the input.
int cCrypt32::mHash(uint32_t algId, std::string_view data, std::string& digest) {
    // Two slots are enough to test, since mInit fills the AdvApi32 slots together or not at all.
    if (!fa_->CryptAcquireContextA || !fa_->CryptCreateHash) {
        missing("CryptAcquireContextA", DLLNAMEADVAPI.c_str());
        return 0;
    }
    intptr_t prov = 0, hash = 0;
    // kVerifyContext with no container name asks for a temporary context without stored keys, so
    // hashing needs no key container. Failure here returns 0 without a message, unlike the steps
    // below.
    if (!fa_->CryptAcquireContextA(&prov, nullptr, nullptr, kProvGost, kVerifyContext))
        return 0;
    int ok = 0;
    uint32_t n = 0;
    // The steps form one else-if chain so that the first failure skips the rest, shows one message
    // and still reaches the clean-up at the end.
    if (!fa_->CryptCreateHash(prov, algId, 0, 0, &hash)) {
        message("Ошибка вычисления хеша",
                "Хеш не вычислен библиотекой CryptoAPI.||Подробности: Error create hash " +
                    std::to_string(algId));
    } else if (!fa_->CryptHashData(hash, reinterpret_cast<const uint8_t*>(data.data()),
                                   static_cast<uint32_t>(data.size()), 0)) {
        message("Ошибка вычисления хеша",
                "Хеш не вычислен библиотекой CryptoAPI.||Подробности: error CryptHashData ");
    } else if (!fa_->CryptGetHashParam(hash, kHashVal, nullptr, &n, 0)) {
        message("Ошибка вычисления хеша", "Хеш не вычислен библиотекой CryptoAPI.||Подробности: "
                                          "error CryptGetHashParam  HP_HASHVAL get size");
    } else if (n == 0) {
        message("Ошибка вычисления хеша", "Хеш не вычислен библиотекой CryptoAPI.||Подробности: "
                                          "CryptGetHashParam HP_HASHSIZE = 0");
    } else {
        // n now holds the digest size, 32 for a 256-bit hash. The result is binary; mBuff2Hex with
        // order 1 would turn those 32 bytes into 64 digits in the same order.
        digest.assign(n, '\0');
        ok = fa_->CryptGetHashParam(hash, kHashVal, reinterpret_cast<uint8_t*>(digest.data()), &n,
                                    0);
        if (!ok)
            message("Ошибка вычисления хеша",
                    "Хеш не вычислен библиотекой CryptoAPI.||Подробности: error  CryptGetHashParam "
                    "HP_HASHVAL get hash");
    }
    // The hash belongs to the provider context, so it is destroyed before that is released. It is
    // still 0 when creation failed.
    if (hash)
        fa_->CryptDestroyHash(hash);
    fa_->CryptReleaseContext(prov, 0);
    return ok ? 1 : 0;
}

// ---- Utilities
// -----------------------------------------------------------------------------------

std::string cCrypt32::mGetErrorText(uint32_t code) {
    // Built once, on the first call. Keys are unsigned, so a code held as a negative int still
    // matches after conversion: -2146885628 becomes 0x80092004. In each text a bar separates the
    // symbolic name from the explanation.
    static const std::map<uint32_t, const char*> texts = {
        {2, "ERROR_FILE_NOT_FOUND|Не найдена функция кодирования для заданного значения "
            "dwCertEncodingType и lpszStructType"},
        {234, "ERROR_MORE_DATA|Размер буфера недостаточен!"},
        {259, "ERROR_NO_MORE_ITEMS|Данных больше нет."},
        {0x80070057, "E_INVALIDARG|Один или более аргументов неверны."},
        {0x80090006, "NTE_BAD_SIGNATURE|Неверная подпись."},
        {0x80090008, "NTE_BAD_ALGID|Задан неверный алгоритм."},
        {0x80090009, "NTE_BAD_FLAGS|Неверный флаг."},
        {0x8009000B,
         "NTE_BAD_KEY_STATE|Неверное использование ключа (Возможно, неправильный PIN)."},
        {0x8009000D, "NTE_NO_KEY:| Ключ не существует."},
        {0x8009000F, "NTE_EXISTS|Объект уже существует"},
        {0x80090013, "NTE_BAD_PROVIDER|Указан неверный провайдер"},
        {0x80090014, "NTE_BAD_PROV_TYPE|Указан неверный тип провайдера"},
        {0x80090016, "NTE_BAD_KEYSET:| Ключевой контейнер не может быть открыт. Возможно, он не "
                     "существует."},
        {0x80090019, "NTE_KEYSET_NOT_DEF|Keyset не определен."},
        {0x8009001F, "NTE_BAD_KEYSET_PARAM:| Либо Провайдер, либо Контейнер заданы неверно."},
        {0x80090020, "CRYPT_E_Internal_Error|Внутренная ошибка"},
        {0x80090022, "NTE_SILENT_CONTEXT|Пользовательскай интерфейс отключен, а он необходим."},
        {0x80091002, "CRYPT_E_UNKNOWN_ALGO|Неизвестный алгоритм. Возможно, неустановлен "
                     "криптопровайдер."},
        {0x80092004, "CRYPT_E_NOT_FOUND|Объект или свойство не найдено"},
        {0x80092023, "CRYPT_E_INVALID_X500_STRING|Строка содержит неверное X500-имя аттрибута, "
                     "OID или разграничители."},
        {0x8010006B, "CRYPT_E_WRONG_PIN|Введен неправильный PIN-код."},
        {0x8010006E, "CANCELLED_BY_USER:| Отменено пользователем."}};
    auto it = texts.find(code);
    // Unlisted codes are shown in decimal: 5 gives "Error#: 5".
    return it != texts.end() ? it->second : "Error#: " + std::to_string(code);
}

std::string cCrypt32::mEncodeBase64(std::string_view bytes) {
    return encodeBase64(bytes);
}

// Order 0 reads the bytes from last to first, which suits little-endian numbers such as CryptoAPI
// serial numbers; other values keep their order. Bytes 01 02 0A with style 1 and order 0 give "0A
// 02 01". Styles other than 1 to 4 add no separators.
std::string cCrypt32::mBuff2Hex(std::string_view bytes, int style, int order) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    std::size_t n = bytes.size();
    for (std::size_t k = 0; k < n; ++k) {
        // With n = 3 and order 0, k = 0 picks bytes[2]. The unsigned cast keeps bytes from 80 hex
        // up from becoming negative indexes into hex.
        auto b = static_cast<unsigned char>(order == 0 ? bytes[n - 1 - k] : bytes[k]);
        out += hex[b >> 4];
        out += hex[b & 15];
        // Counts the bytes written so far, so separators follow a complete pair or line.
        std::size_t i = k + 1;
        switch (style) {
        case 1:
            out += ' ';
            break;
        case 2:
            if (i % 2 == 0)
                out += ' ';
            break;
        case 3:
            // 16 is tested before 2 because every multiple of 16 is also even: byte 16 ends the
            // line, byte 2 adds a blank. Style 4 does the same with 32.
            out += i % 16 == 0 ? "\r\n" : (i % 2 == 0 ? " " : "");
            break;
        case 4:
            out += i % 32 == 0 ? "\r\n" : (i % 2 == 0 ? " " : "");
            break;
        default:
            break;
        }
    }
    // Separators are added after a byte, so the last one can be left over: "0A 02 01 " is cut from
    // 9 characters to 8. Empty input stays empty.
    out.erase(trimRight(out).size());
    return out;
}

// The parameter hides the member der, so the bytes passed in are dumped and the decoder object
// isn't involved. No library slot is used, so mInit isn't needed.
std::string cCrypt32::mCertUtilDump(std::string_view der) {
    return certificateDump(der);
}

// ---- DER
// -----------------------------------------------------------------------------------------

int cCrypt32::mDERList(std::string_view title, const uint8_t* buffer, std::size_t size) {
    // Comes before decoding because it gives der the OID table. The result isn't tested, so a
    // failed library load doesn't stop the listing.
    mInit();
    Queue<QDER> tree;
    // Copied on each call, so a changed flag takes effect with the next listing.
    der.FBMPSTRING = FBMPSTRING;
    der.mDER2Queue(tree, title, buffer, size);
    // The tree is local and gone after this method, so a viewer must not hold on to it. With no
    // viewer bound, the tree is built and dropped, and the result is still 0.
    if (DerViewer* v = DerViewer::bound())
        v->showTree(title, tree, 16000, true);
    return 0;
}

// Returns 0 only when the file can't be read. 1 says that it was read and passed on, not that its
// content decoded or that a window was shown.
int cCrypt32::mViewDERFile(std::string_view fileName) {
    std::string block;
    if (!mReadAllFile(fileName, block, false))
        return 0;
    // The buffer is passed by pointer, so block has to live until the call returns. The file name
    // doubles as the title.
    mDERList(fileName, reinterpret_cast<const uint8_t*>(block.data()), block.size());
    return 1;
}

} // namespace tq
