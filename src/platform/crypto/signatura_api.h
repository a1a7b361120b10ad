// The entry points of "spki1.dll" (Signatura, prefix VCERT_) as the Signatura binding calls
// them, and the parameter and result groups they exchange.
//
// On Linux the library is our stand-in (signatura_standin.cpp) over OpenSSL CMS with the GOST
// engine (gost.h). Groups keep the field order and meaning callers rely on; addresses are the
// machine's own pointers, so a group is larger here than the vendor's 32-bit layout (a
// certificate record is not 204 bytes). Texts are zero-terminated CP1251.
//
// What the stand-in does:
//   - A context (VCERT_InitializeEx) is opened over a personal store "pse://signed/<path>" and
//     a local store "file://<path>". Each path names a folder, or a file (local.pse,
//     local.gdbm) whose folder is meant; relative paths resolve under the crypto root. The
//     personal store folder holds the working certificate "cert.pem" and its PKCS#8 key
//     "key.pem" (unencrypted, or encrypted with PINCODE); the local store folder holds others'
//     certificates (*.pem, *.cer, *.crt, *.der) and revocation lists (*.crl), PEM or DER.
//   - Signatures and encryption are PKCS#7 (CMS, DER): detached signed data with the signer's
//     certificate (sign FLAG 3), enveloped data with GOST 28147-89 content encryption
//     (encrypt FLAG 1). The vendor's own non-PKCS#7 forms (sign FLAG 2, encrypt FLAG 0) are
//     not available here: kErrNotSupported.
//   - A signature verifies only when it is valid and its signer's certificate is the working
//     certificate or one of the local store, or is issued by one of them, and no revocation
//     list of the store revokes it (with lists present, every certificate of the path must be
//     covered by one).
//   - Import: certificates (kind 2), revocation lists (4), the own new certificate (8, its key
//     is the one the last key-pair request made), PKCS#7 objects (32: their certificates and
//     lists); the registration centre's updates (16) are not available. Export: a key-pair
//     request (kind 4, PKCS#10 with a new GOST R 34.10-2012 key kept in the personal store as
//     "request.key"), a revocation request (kind 8: PKCS#7 signed data by the working key whose
//     content names the working certificate's issuer and serial number). PEM unless option 2
//     (DER) is set. Option 1 (the library's own interface) shows nothing here.
//   - Base64 without line breaks; decoding skips blanks and line ends.
#pragma once

#include <cstdint>
#include <string>

namespace tq::spki {

struct Blob {
    int32_t LEN = 0;
    uint8_t* BUF = nullptr;
};

struct LocalParam { // GLOCAL_PARAM
    uint32_t SIZE = 24;
    uint32_t FLAG = 0;
    const char* PSE = nullptr;
    const char* LOCALSTORE = nullptr;
    const char* LDAP = nullptr;
    const char* PINCODE = nullptr;
};

struct SignParam {
    uint32_t FLAG = 0; // 2, or 3 for PKCS#7
    void* PMYCERT = nullptr;
};

struct AltName {
    const char* EMAILADDRESS = nullptr;
    const char* DNS = nullptr;
    const char* URI = nullptr;
    const char* IP = nullptr;
    const char* ORGANIZATIONNAME = nullptr;
    const char* REGISTREDADDRESS = nullptr;
    const char* SURNAME = nullptr;
    const char* BUSINESSCATEGORY = nullptr;
    const char* TELEPHONENUMBER = nullptr;
    const char* DESCRIPTION = nullptr;
    const char* ACCOUNT_NUMBER = nullptr;
    const char* BANK_ID = nullptr;
    const char* PHYSICALDELIVERY = nullptr;
    const char* EXCHANGE_ADDRESS = nullptr;
};

struct Policy {
    const char* OID = nullptr;
    const char* ORGNAME = nullptr;
    int32_t NOTICE_NUM = 0;
    const char* TEXT = nullptr;
};

struct Extension {
    const char* OID = nullptr;
    int32_t TYPE = 0; // the ASN.1 tag of the extension's value
    int32_t CRITICAL = 0;
    int32_t LEN = 0;
    uint8_t* DATA = nullptr;
};

struct CertRecord {
    uint32_t FIELDS = 0;
    const char* ISSUER = nullptr;
    const char* SERIALNUMBER = nullptr;
    const char* SUBJECT = nullptr;
    const char* ALGORITHM = nullptr;
    int32_t NOTBEFORE = 0; // seconds since 1970
    int32_t NOTAFTER = 0;
    const char* ISSUERUID = nullptr;
    const char* SUBJECTUID = nullptr;
    uint32_t KEYUSAGE = 0;
    int32_t NOTBEFOREPRIVATE = 0;
    int32_t NOTAFTERPRIVATE = 0;
    AltName ISSUERALTNAME;
    AltName SUBJECTALTNAME;
    const char* KEYID = nullptr;
    int32_t POLICY_NUM = 0;
    Policy* PPOLICIES = nullptr;
    int32_t EXTKEYUSAGE_NUM = 0;
    const char** PEXTKEYUSAGE = nullptr;
    int32_t EXTENSION_NUM = 0;
    Extension* PEXTENSIONS = nullptr;
    Blob CERTENCODED;
    Blob CERTHASH; // GOST R 34.11-2012 (256) of the encoded certificate
};

// FIELDS bits: the criteria a template sets.
inline constexpr uint32_t kFieldIssuer = 0x1;
inline constexpr uint32_t kFieldSerial = 0x2;
inline constexpr uint32_t kFieldSubject = 0x4;
inline constexpr uint32_t kFieldKeyUsage = 0x100;
inline constexpr uint32_t kFieldExtKeyUsage = 0x400;
inline constexpr uint32_t kFieldCertHash = 0x20000;

// KEYUSAGE bits, bit 0 first.
inline constexpr uint32_t kUsageDigitalSignature = 0x1;
inline constexpr uint32_t kUsageNonRepudiation = 0x2;
inline constexpr uint32_t kUsageKeyEncipherment = 0x4;
inline constexpr uint32_t kUsageDataEncipherment = 0x8;
inline constexpr uint32_t kUsageCertSign = 0x10;
inline constexpr uint32_t kUsageCrlSign = 0x20;
inline constexpr uint32_t kUsageEncipherOnly = 0x40;
inline constexpr uint32_t kUsageDecipherOnly = 0x80;

struct EncryptParam {
    uint32_t FLAG = 0; // 0, or 1 for PKCS#7
    void* PMYCERT = nullptr;
    int32_t RECEIVER_NUM = 0;
    CertRecord* PRECEIVERS = nullptr;
};

struct FindParam {
    uint32_t FLAG = 0; // 1 the context's own certificate, 2 the local store
    void* PMYCERT = nullptr;
    CertRecord GCERTTEMPLATE;
    uint32_t INFO = 0;
};

struct FindResult {
    int32_t NUM = 0;
    CertRecord* PCERT = nullptr;
};

struct ImportParam { // also export
    uint32_t FLAG = 0;
    void* PMYCERT = nullptr;
};

// Object kinds and options of import and export.
inline constexpr uint32_t kImportCert = 2;
inline constexpr uint32_t kImportCrl = 4;
inline constexpr uint32_t kImportOwnCert = 8;
inline constexpr uint32_t kImportUpdate = 16;
inline constexpr uint32_t kImportPkcs7 = 32;
inline constexpr uint32_t kExportRequest = 4;
inline constexpr uint32_t kExportRevocation = 8;
inline constexpr uint32_t kOptionShow = 1;
inline constexpr uint32_t kOptionDer = 2;
inline constexpr uint32_t kOptionGost2012 = 256;

struct VerifyParam {
    uint32_t FLAG = 0;
    void* PMYCERT = nullptr;
    uint32_t KEYUSAGE = 0;
    int32_t POLICY_NUM = 0;
    Policy* PPOLICIES = nullptr;
    int32_t EXTKEYUSAGE_NUM = 0;
    const char** PEXTKEYUSAGE = nullptr;
    int32_t EXTENSION_NUM = 0;
    Extension* PEXTENSIONS = nullptr;
    int32_t NSIGNTODELETE = 0;
    int32_t MINSIGNS = 0;
    uint32_t INFO = 0;
};

// A certificate identifier; TYPE 0 issuer and serial, 1 key identifier, 2 certificate hash.
struct CertId {
    int32_t TYPE = 0;
    struct Ias {
        const char* ISSUER = nullptr;
        const char* SERIALNUMBER = nullptr;
    };
    union Id {
        Ias GIAS;
        const char* KEYID;
        Blob GCERTHASH;
        Id() : GIAS() {}
    } ID;
};

// One signature of a verification (the library's own entry).
struct SignEntry {
    int32_t STATUS = 0; // 0 valid
    int32_t TIME = 0;
    CertId SIGNER;
};

struct VerifyResult {
    int32_t SIGN_NUM = 0;
    SignEntry* PSIGNS = nullptr;
};

struct SignerInfo {
    int32_t TIME = 0; // signing time, seconds since 1970 (0 when the signature names none)
    CertId* ID = nullptr;
};

struct SignedInfoResult {
    int32_t TYPE = 0;
    int32_t SIGN_NUM = 0;
    SignerInfo* PINFOS = nullptr;
};

struct EncryptedInfoResult {
    int32_t TYPE = 0;
    int32_t RECIPIENTS_NUM = 0;
    CertId* RECIPIENTS = nullptr;
    CertId SENDER;
};

struct DecryptParam {
    uint32_t FLAG = 0;
    CertId* PMYCERT = nullptr;
    uint32_t INFO = 0;
};

// ---- Result codes (VCERT_GetErrorText gives their texts)
inline constexpr int32_t kOk = 0;
inline constexpr int32_t kErrParam = 1;        // a missing or malformed argument
inline constexpr int32_t kErrContext = 2;      // no such context
inline constexpr int32_t kErrStore = 3;        // a store cannot be read
inline constexpr int32_t kErrNoOwnCert = 4;    // the personal store holds no working cert
inline constexpr int32_t kErrNoKey = 5;        // no private key, wrong PIN, or no key access
inline constexpr int32_t kErrNotSupported = 6; // not available in this library
inline constexpr int32_t kErrSign = 7;         // signing failed
inline constexpr int32_t kErrBadSignature = 8; // the signature does not verify
inline constexpr int32_t kErrUntrusted = 9;    // signer not trusted, or revoked
inline constexpr int32_t kErrNoRecipient = 10; // encryption without a recipient
inline constexpr int32_t kErrEncrypt = 11;     // encryption failed
inline constexpr int32_t kErrDecrypt = 12;     // not for this key, or damaged
inline constexpr int32_t kErrFormat = 13;      // not a message or object of the kind expected
inline constexpr int32_t kErrFile = 14;        // a file cannot be read or written
inline constexpr int32_t kErrKeyMismatch = 15; // the new certificate is not for the request key
inline constexpr int32_t kErrTooLarge = 16;    // input beyond the library's limits

// ---- Entry points (context handles are 32-bit, 0 = none)
using InitializeExFn = int32_t (*)(int32_t version, const LocalParam* param, int32_t* ctx);
using UninitializeFn = int32_t (*)(int32_t ctx);
using GetErrorTextFn = int32_t (*)(int32_t code, char* buf, int32_t size);
using FindCertFn = int32_t (*)(int32_t ctx, const FindParam* param, FindResult* result);
using FreeFindResultFn = int32_t (*)(FindResult* result);
using FreeCertFn = int32_t (*)(int32_t ctx, CertRecord* cert);
using SignMemFn = int32_t (*)(int32_t ctx, const SignParam* param, const Blob* data, void* reserved,
                              Blob* out);
using EncryptMemFn = int32_t (*)(int32_t ctx, const EncryptParam* param, const Blob* data,
                                 Blob* out);
using EncryptedInfoMemFn = int32_t (*)(int32_t ctx, const Blob* in, EncryptedInfoResult* result);
using DecryptMemFn = int32_t (*)(int32_t ctx, const DecryptParam* param, const Blob* in, Blob* out,
                                 CertRecord* area);
using VerifyMemFn = int32_t (*)(int32_t ctx, const VerifyParam* param, const Blob* data,
                                const Blob* signature, void* reserved, VerifyResult* result);
using SignedInfoMemFn = int32_t (*)(int32_t ctx, const Blob* signature, SignedInfoResult* result);
using FreeVerifyResultFn = int32_t (*)(int32_t ctx, VerifyResult* result);
using FreeSignedInfoResultFn = int32_t (*)(int32_t ctx, SignedInfoResult* result);
using FreeEncryptedInfoResultFn = int32_t (*)(int32_t ctx, EncryptedInfoResult* result);
using FreeMemFn = int32_t (*)(int32_t ctx, void* mem);
using EncodeMemFn = int32_t (*)(char* out, const uint8_t* in, int32_t len);
using DecodeMemFn = int32_t (*)(uint8_t* out, const char* in, int32_t len);
using ImportFileFn = int32_t (*)(int32_t ctx, const ImportParam* param, const char* file);
using ExportFileFn = int32_t (*)(int32_t ctx, const ImportParam* param, const char* file);

// The length of the Base64 text of n bytes as VCERT_EncodeMem writes it (without the zero
// that ends it).
inline int64_t encodedLength(int64_t n) {
    return n < 0 ? -1 : (n + 2) / 3 * 4;
}

// Registers "spki1.dll" (safe to call again).
void registerStandIn();

} // namespace tq::spki
