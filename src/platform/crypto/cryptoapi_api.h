// The entry points of "Crypt32.dll", "AdvApi32.dll" and "CryptUI.dll" as the CryptoAPI binding
// calls them, and the records they exchange.
//
// On Linux these libraries are our stand-in (cryptoapi_standin.cpp) over OpenSSL with the
// GOST engine. The records carry the fields the binding reads and writes, in the order the
// system's API declares them, so the binding keeps the API's calling shapes; they are our
// own declarations. Texts are CP1251; wide texts (provider and container names, OID names)
// are UTF-16. Failures leave their code in the calling thread's last error (lastError()).
//
// Certificate stores are folders under the crypto root (setCryptoRoot): "MY" holds the
// workstation's certificates with their PKCS#8 keys (a certificate "name.cer" or ".pem" or
// ".crt", its key "name.key"), "AddressBook" the correspondents' certificates, "ROOT" the
// trust anchors, "CA" intermediate certificates; revocation lists ("*.crl") in "ROOT" and
// "CA" are checked when present. The current user's stores are those folders; the local
// machine's are the same names under "LocalMachine". The system's own stores exist always:
// opening one whose folder is missing makes it, empty.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tq::capi {

using BOOL = int32_t;

struct CryptBlob {
    uint32_t cbData;
    uint8_t* pbData;
};

struct FileTime {
    uint32_t dwLowDateTime;
    uint32_t dwHighDateTime;
};

struct AlgorithmId {
    const char* pszObjId;
    CryptBlob Parameters;
};

struct BitBlob {
    uint32_t cbData;
    uint8_t* pbData;
    uint32_t cUnusedBits;
};

struct PublicKeyInfo {
    AlgorithmId Algorithm;
    BitBlob PublicKey;
};

struct CertInfo {
    uint32_t dwVersion;     // 0, 1, 2 for X.509 v1, v2, v3
    CryptBlob SerialNumber; // least significant byte first
    AlgorithmId SignatureAlgorithm;
    CryptBlob Issuer;   // DER name
    FileTime NotBefore; // UTC
    FileTime NotAfter;
    CryptBlob Subject;
    PublicKeyInfo SubjectPublicKeyInfo;
    BitBlob IssuerUniqueId;
    BitBlob SubjectUniqueId;
    uint32_t cExtension;
    void* rgExtension;
};

struct CertContext {
    uint32_t dwCertEncodingType;
    uint8_t* pbCertEncoded;
    uint32_t cbCertEncoded;
    CertInfo* pCertInfo;
    void* hCertStore;
};

struct KeyProvInfo {
    char16_t* pwszContainerName;
    char16_t* pwszProvName;
    uint32_t dwProvType;
    uint32_t dwFlags;
    uint32_t cProvParam;
    void* rgProvParam;
    uint32_t dwKeySpec;
};

struct OidInfo {
    uint32_t cbSize;
    const char* pszOID;
    const char16_t* pwszName;
    uint32_t dwGroupId;
    uint32_t Algid;
    CryptBlob ExtraInfo;
};

struct CryptAttribute {
    const char* pszObjId;
    uint32_t cValue;
    CryptBlob* rgValue;
};

struct SignMessagePara {
    uint32_t cbSize;
    uint32_t dwMsgEncodingType;
    const CertContext* pSigningCert;
    AlgorithmId HashAlgorithm;
    void* pvHashAuxInfo;
    uint32_t cMsgCert;
    const CertContext** rgpMsgCert;
    uint32_t cMsgCrl;
    void** rgpMsgCrl;
    uint32_t cAuthAttr;
    CryptAttribute* rgAuthAttr;
    uint32_t cUnauthAttr;
    CryptAttribute* rgUnauthAttr;
    uint32_t dwFlags;
    uint32_t dwInnerContentType;
};

struct EncryptMessagePara {
    uint32_t cbSize;
    uint32_t dwMsgEncodingType;
    intptr_t hCryptProv;
    AlgorithmId ContentEncryptionAlgorithm;
    void* pvEncryptionAuxInfo;
    uint32_t dwFlags;
    uint32_t dwInnerContentType;
};

struct DecryptMessagePara {
    uint32_t cbSize;
    uint32_t dwMsgAndCertEncodingType;
    uint32_t cCertStore;
    void** rghCertStore;
};

// The signer's certificate for a verification: the signer's issuer and serial number come
// in a CertInfo; the result is a context the verification frees.
using GetSignerCertFn = const CertContext* (*)(void* pvGetArg, uint32_t encodingType,
                                               CertInfo* signerId, void* messageStore);

struct VerifyMessagePara {
    uint32_t cbSize;
    uint32_t dwMsgAndCertEncodingType;
    intptr_t hCryptProv;
    GetSignerCertFn pfnGetSignerCertificate;
    void* pvGetArg;
};

// ---- Constants the binding and the stand-in share
// ------------------------------------------------
inline constexpr uint32_t kEncoding = 0x10001; // X.509 and PKCS#7 ASN.1
inline constexpr uint32_t kProvSystemA = 9;
inline constexpr uint32_t kProvSystemRegistryA = 12;
inline constexpr uint32_t kCurrentUser = 0x10000;
inline constexpr uint32_t kLocalMachine = 0x20000;
inline constexpr uint32_t kOpenExisting = 0x4000;
inline constexpr uint32_t kFindSubjectStrA = 0x70007;
inline constexpr uint32_t kFindSha1Hash = 0x10000;
inline constexpr uint32_t kFindSubjectCert = 0xB0000;
inline constexpr uint32_t kNameIssuerFlag = 1;
inline constexpr uint32_t kX500NameStr = 3;
inline constexpr uint32_t kNameStrReverse = 0x2000000;
inline constexpr uint32_t kPropKeyProvInfo = 2;
inline constexpr uint32_t kPropSha1 = 3;
inline constexpr uint32_t kPropFriendlyName = 11;
inline constexpr uint32_t kPropKeyIdentifier = 20;
inline constexpr uint32_t kProvGost = 80;
inline constexpr uint32_t kVerifyContext = 0xF0000000;
inline constexpr uint32_t kAlgGost3411_94 = 0x801E;
inline constexpr uint32_t kAlgGost3411_2012_256 = 0x8021;
inline constexpr uint32_t kAlgGost3411_2012_512 = 0x8022;
inline constexpr uint32_t kAlgSha256 = 0x800C;
inline constexpr uint32_t kAlgGost28147 = 0x661E;
inline constexpr uint32_t kHashVal = 2;
inline constexpr uint32_t kHashSize = 4;
inline constexpr uint32_t kKeyExchangePin = 32;
inline constexpr uint32_t kSignaturePin = 33;

inline constexpr uint32_t kErrMoreData = 234;
inline constexpr uint32_t kErrFileNotFound = 2;
inline constexpr uint32_t kErrCallNotImplemented = 120;
inline constexpr uint32_t kErrInvalidArg = 0x80070057;
inline constexpr uint32_t kErrBadSignature = 0x80090006;
inline constexpr uint32_t kErrBadAlgId = 0x80090008;
inline constexpr uint32_t kErrNoKey = 0x8009000D;
inline constexpr uint32_t kErrBadKeyset = 0x80090016;
inline constexpr uint32_t kErrBadKeyState = 0x8009000B;
inline constexpr uint32_t kErrNotFound = 0x80092004;
inline constexpr uint32_t kErrUnknownAlgo = 0x80091002;
inline constexpr uint32_t kErrBadMsg = 0x8009200D;    // not a message of the expected kind
inline constexpr uint32_t kErrUntrusted = 0x800B0109; // no path to a trusted root

// ---- Entry points
// --------------------------------------------------------------------------------
using CertOpenStoreFn = void* (*)(intptr_t provider, uint32_t encoding, intptr_t hProv,
                                  uint32_t flags, const void* para);
using CertCloseStoreFn = BOOL (*)(void* store, uint32_t flags);
using CertEnumCertificatesInStoreFn = const CertContext* (*)(void* store,
                                                             const CertContext* previous);
using CertFindCertificateInStoreFn = const CertContext* (*)(void* store, uint32_t encoding,
                                                            uint32_t findFlags, uint32_t findType,
                                                            const void* para,
                                                            const CertContext* previous);
using CertDuplicateCertificateContextFn = const CertContext* (*)(const CertContext* ctx);
using CertFreeCertificateContextFn = BOOL (*)(const CertContext* ctx);
using CertGetNameStringAFn = uint32_t (*)(const CertContext* ctx, uint32_t type, uint32_t flags,
                                          const void* typePara, char* out, uint32_t cch);
using CertNameToStrAFn = uint32_t (*)(uint32_t encoding, const CryptBlob* name, uint32_t strType,
                                      char* out, uint32_t csz);
using CertGetCertificateContextPropertyFn = BOOL (*)(const CertContext* ctx, uint32_t propId,
                                                     void* data, uint32_t* size);
using CertSetCertificateContextPropertyFn = BOOL (*)(const CertContext* ctx, uint32_t propId,
                                                     uint32_t flags, const void* data);
using CertEnumCertificateContextPropertiesFn = uint32_t (*)(const CertContext* ctx,
                                                            uint32_t previous);
using CertAlgIdToOIDFn = const char* (*)(uint32_t algId);
using CryptFindOIDInfoFn = const OidInfo* (*)(uint32_t keyType, const void* key, uint32_t group);
using CryptEncodeObjectFn = BOOL (*)(uint32_t encoding, const char* structType, const void* value,
                                     uint8_t* out, uint32_t* size);
using CryptAcquireCertificatePrivateKeyFn = BOOL (*)(const CertContext* ctx, uint32_t flags,
                                                     void* reserved, intptr_t* hProv,
                                                     uint32_t* keySpec, BOOL* callerFree);
using CryptSignMessageFn = BOOL (*)(const SignMessagePara* para, BOOL detached, uint32_t count,
                                    const uint8_t** data, const uint32_t* sizes, uint8_t* out,
                                    uint32_t* outSize);
using CryptEncryptMessageFn = BOOL (*)(const EncryptMessagePara* para, uint32_t recipientCount,
                                       const CertContext** recipients, const uint8_t* data,
                                       uint32_t size, uint8_t* out, uint32_t* outSize);
using CryptDecryptMessageFn = BOOL (*)(const DecryptMessagePara* para, const uint8_t* data,
                                       uint32_t size, uint8_t* out, uint32_t* outSize,
                                       const CertContext** exchangeCert);
using CryptVerifyMessageSignatureFn = BOOL (*)(const VerifyMessagePara* para, uint32_t signerIndex,
                                               const uint8_t* signedData, uint32_t signedSize,
                                               uint8_t* out, uint32_t* outSize,
                                               const CertContext** signer);
using CryptVerifyDetachedMessageSignatureFn = BOOL (*)(const VerifyMessagePara* para,
                                                       uint32_t signerIndex,
                                                       const uint8_t* signature,
                                                       uint32_t signatureSize, uint32_t count,
                                                       const uint8_t** data, const uint32_t* sizes,
                                                       const CertContext** signer);
using CryptAcquireContextAFn = BOOL (*)(intptr_t* hProv, const char* container,
                                        const char* provider, uint32_t provType, uint32_t flags);
using CryptReleaseContextFn = BOOL (*)(intptr_t hProv, uint32_t flags);
using CryptSetProvParamFn = BOOL (*)(intptr_t hProv, uint32_t param, const uint8_t* data,
                                     uint32_t flags);
using CryptCreateHashFn = BOOL (*)(intptr_t hProv, uint32_t algId, intptr_t hKey, uint32_t flags,
                                   intptr_t* hHash);
using CryptHashDataFn = BOOL (*)(intptr_t hHash, const uint8_t* data, uint32_t size,
                                 uint32_t flags);
using CryptGetHashParamFn = BOOL (*)(intptr_t hHash, uint32_t param, uint8_t* data, uint32_t* size,
                                     uint32_t flags);
using CryptDestroyHashFn = BOOL (*)(intptr_t hHash);
using CryptUIDlgViewContextFn = BOOL (*)(uint32_t contextType, const void* context, void* owner,
                                         const char16_t* title, uint32_t flags, void* reserved);

// The code of the last failure on this thread (the API's GetLastError).
uint32_t lastError();

// The crypto root (a program path); "crypto\" under the start folder unless set.
std::string cryptoRoot();
void setCryptoRoot(std::string_view path);

// Registers "Crypt32.dll", "AdvApi32.dll" and "CryptUI.dll" (safe to call again).
void registerStandIn();

// A certificate as text (the dump the certificate windows show), made in-process.
std::string certificateDump(std::string_view der);

} // namespace tq::capi
