// cCrypt32: the binding of CryptoAPI ("Crypt32.dll", "AdvApi32.dll", "CryptUI.dll"):
// certificate stores and certificate information, PKCS#7 signing, verification,
// encryption and decryption, hashing, the DER reader's CryptoAPI copy and the crypto
// workplace's operations.
//
// Blocks travel as std::string and grow as needed: no call writes into a buffer the caller
// sized by guess. Verification checks every signature of a message against the trust of the
// certificate stores (cryptoapi_api.h) and hands the signer's certificate back.
#pragma once

#include "crypto/cryptoapi/cert_records.h"
#include "crypto/cryptoapi/crypt32_windows.h"
#include "crypto/der/der_reader.h"
#include "platform/crypto/cryptoapi_api.h"
#include "platform/dyn.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"

#include <string>
#include <string_view>

namespace tq {

class cCrypt32 {
public:
    using Cert = const capi::CertContext*;

    cCrypt32();
    ~cCrypt32();
    cCrypt32(const cCrypt32&) = delete;
    cCrypt32& operator=(const cCrypt32&) = delete;

    // 0 ready, -1 a library cannot be loaded, -2 an entry point is missing.
    int mInit();
    int mKill();

    // ---- Wrappers (-99 and the missing-entry message when an entry is not resolved) ----------
    void* mCertOpenStore(intptr_t provider, uint32_t encoding, intptr_t hProv, uint32_t flags,
                         const void* para);
    int mCertCloseStore(void* store, uint32_t flags);
    Cert mCertEnumCertificatesInStore(void* store, Cert previous);
    Cert mCertFindCertificateInStore(void* store, uint32_t encoding, uint32_t findFlags,
                                     uint32_t findType, const void* para, Cert previous);
    Cert mCertDuplicateCertificateContext(Cert ctx);
    int mCertFreeCertificateContext(Cert ctx);
    int mCertGetNameStringA(Cert ctx, uint32_t type, uint32_t flags, std::string& out);
    int mCertNameToStrA(const capi::CryptBlob* name, uint32_t strType, std::string& out);
    // The property's bytes; false when the certificate has none (last error says why).
    bool mCertGetCertificateContextProperty(Cert ctx, uint32_t propId, std::string& value);
    uint32_t mCertEnumCertificateContextProperties(Cert ctx, uint32_t previous);
    const char* mCertAlgIdToOID(uint32_t algId);
    const capi::OidInfo* mCryptFindOIDInfo(uint32_t keyType, const void* key, uint32_t group);
    int mCryptAcquireCertificatePrivateKey(Cert ctx, intptr_t& hProv);
    int mCryptSetProvParam(intptr_t hProv, uint32_t param, std::string_view value);
    int mCryptReleaseContext(intptr_t hProv);
    int mCryptUIDlgViewContext(Cert ctx);

    // ---- Utilities -------------------------------------------------------------------------
    static std::string mGetErrorText(uint32_t code);
    static std::string mEncodeBase64(std::string_view bytes);
    // Styles 0-4 (separators), order 0 last byte first, 1 first byte first.
    static std::string mBuff2Hex(std::string_view bytes, int style, int order);
    // A certificate as text, made in-process.
    static std::string mCertUtilDump(std::string_view der);

    // ---- Certificates (certificate information and stores) ----------------------------------
    int mGetCertInfo(Cert ctx, GCMI& g);
    int mListCertStore(Queue<tqCertList>& q, uint32_t provider, uint32_t location,
                       std::string_view server, bool onlyWithKey, std::string_view store);
    int mListCertMY(Queue<tqCertList>& q);
    int mListCertAddressBook(Queue<tqCertList>& q);
    // The certificate with that serial number; 0 when none, or when two certificates of the
    // store share it (two issuers may use the same serial: the caller must not get the
    // wrong one; the message names the store and the serial).
    Cert mFindCertBySN(uint32_t provider, uint32_t location, std::string_view serial,
                       std::string_view server, std::string_view store);
    // The certificate with that issuer and serial number, or that SHA-1 thumbprint.
    Cert mFindCertByIssuerSN(std::string_view store, std::string_view issuerX500,
                             std::string_view serial);

    // ---- PKCS#7 (1 success, 0 failure after its message) -------------------------------------
    // A refusal shows one box: what was not signed (the file, when one is named), what to
    // check, and the library's words as its detail line.
    int mCryptSignMessage(Cert cert, std::string_view data, bool detached, std::string& signature,
                          std::string_view fileName = {});
    int mSignFile(Cert cert, std::string_view fileName, bool detached, std::string& signature);
    int mSignFileAttached(Cert cert, std::string_view fileName, std::string& signature);
    int mSignFileDetached(Cert cert, std::string_view fileName, std::string& signature);
    int mEncryptBuff(Cert sender, Cert recipient, std::string_view data, std::string& result);
    int mEncryptFile(Cert sender, Cert recipient, std::string_view fileName, std::string& result);
    // 0 written, -1 failed, -2 overwrite declined, -3 old file not deleted.
    int mEncryptFile2File(Cert sender, Cert recipient, std::string_view out, std::string_view in);
    // Flags: 1 also verify the signature inside and hand back the signed content, 2 show the
    // signer's certificate.
    int mDecryptBuff(std::string_view data, std::string& result, int flags);
    int mDecryptFile(std::string_view fileName, std::string& result, int flags);
    int mDecryptFile2File(std::string_view in, int flags, std::string_view out);
    // Non-zero when every signature is valid and trusted; the signer's certificate (the
    // caller frees it) and its information.
    int mCryptVerifyDetachedMessageSignature(std::string_view signature, std::string_view data,
                                             Cert* signer);
    // The signer-certificate lookup of attached verification: "AddressBook" by issuer and
    // serial number.
    static const capi::CertContext* mGetSignerCert(void* object, uint32_t encoding,
                                                   capi::CertInfo* signerId, void* store);
    // The digest OID that belongs to a public-key algorithm OID (empty when unknown).
    static std::string digestOidFor(std::string_view publicKeyOid);
    // Hashing with a provider of type 80: 0x801E (GOST R 34.11-94), 0x800C (SHA-256) ...
    int mHash(uint32_t algId, std::string_view data, std::string& digest);
    // The hash self-test window; 0 when it has closed.
    int mTestHash();

    // ---- Certificate windows ----------------------------------------------------------------
    // The view window of a certificate; 0 after it closes (a context of 0 opens nothing).
    int mViewCert(Cert ctx);
    // What the view window shows: the certificate's information and its property list (the
    // properties, then the name strings).
    void mCertViewList(Cert ctx, GCMI& g, Queue<tqCertProp>& q);
    // The name of a property identifier and of a name-string type.
    static std::string propName(uint32_t id);
    static std::string nameTypeName(uint32_t type);
    // Finds a certificate by serial number (kind 1) or subject text (kind 0) in a store of the
    // current user (location type 1) or the machine (2) and shows it; -1 when the store cannot
    // be opened in the subject-text search.
    int mFindAndViewCert(std::string_view search, std::string_view server, bool show, int kind,
                         int locationType, std::string_view store);

    // ---- DER (the binding's copy of the reader) -----------------------------------------------
    int mDERList(std::string_view title, const uint8_t* buffer, std::size_t size);
    int mViewDERFile(std::string_view fileName);

    // ---- The crypto workplace ---------------------------------------------------------------
    // The workplace window on a base folder; mode 0 profile "Crypt32" (with the acknowledgement
    // file), 1 profile "CBR_Nadzor". 0 when the window has closed.
    int mWorkplace(std::string_view base, int mode);
    int mRunCryptoAPI32();

    // ---- Fields ------------------------------------------------------------------------------
    cstring<255> INIFILE;
    uint8_t INITED = 0;
    cstring<255> DLLNAME, DLLNAMEADVAPI, DLLNAMECRYPTUI;
    dyn::Handle DLLHANDLE = nullptr, DLLHANDLEADVAPI = nullptr, DLLHANDLECRYPTUI = nullptr;
    int32_t FBMPSTRING = 0;
    Queue<QOID>* PQOID = nullptr;
    DerReader der;
    cstring<64> SZHASHALG;
    // The zip object and its two-file operation, handed over before the workplace opens.
    void* PPCBSZIP = nullptr;
    int (*PFBSZIP_ENZIP2FILES)(void*, const char*, const char*, const char*, int) = nullptr;
    // The owner's XML viewer, for the sample files of the hash self-test.
    void* PPCXML = nullptr;
    int (*PFXML_VIEWFILE)(void*, const char*) = nullptr;

private:
    struct Table;
    Table* fa_;
    void missing(const char* entry, const char* library) const;
};

} // namespace tq
