// gost: the GOST primitives every cryptographic stand-in is built on (GOST R 34.10-2012,
// GOST R 34.11-2012 and 34.11-94, GOST 28147-89), over OpenSSL 3 with the GOST engine.
//
// OpenSSL is set up from a private configuration of ours, built in memory (configText()),
// never from the system's openssl.cnf: it loads the GOST engine from OpenSSL's engine folder
// and makes it the default for its algorithms. Signatures go through the engine (its
// provider cannot sign). Content encryption uses GOST 28147-89 in CFB mode: the Kuznyechik
// and Magma ACPKM modes of this engine version return wrong data past the first blocks
// while reporting success, so they are not used.
//
// Byte strings travel as std::string. Functions return false (and a reason when asked)
// instead of throwing.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <openssl/types.h>

namespace tq::gost {

struct PkeyFree {
    void operator()(EVP_PKEY* p) const;
};
struct CertFree {
    void operator()(X509* p) const;
};
struct CrlFree {
    void operator()(X509_CRL* p) const;
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;
using Crl = std::unique_ptr<X509_CRL, CrlFree>;

// Sets OpenSSL up once per process; false (with the reason) when the engine cannot be had.
bool init(std::string* why = nullptr);
// The configuration init() loads; tests hand it to the openssl tool as OPENSSL_CONF.
std::string configText();
// OpenSSL's error queue as one line (and emptied).
std::string lastError();

// ---- Keys and certificates -------------------------------------------------------------------
// A new GOST R 34.10-2012 key of 256 or 512 bits (parameter set A).
Pkey generateKey(int bits = 256);
// A self-signed certificate (version 3) for the key; names are UTF-8.
Cert selfSignedCert(EVP_PKEY* key, std::string_view commonName, std::string_view organisation,
                    int days, long serial);
// PKCS#8 PEM, encrypted with the password when one is given.
std::string keyToPem(EVP_PKEY* key, std::string_view password = {});
Pkey keyFromPem(std::string_view pem, std::string_view password = {});
std::string certToPem(X509* cert);
std::string certToDer(X509* cert);
// DER or PEM.
Cert certFromBytes(std::string_view bytes);
Crl crlFromBytes(std::string_view bytes);
// The public key as SubjectPublicKeyInfo DER, and back.
std::string publicKeyDer(EVP_PKEY* key);
Pkey publicKeyFromDer(std::string_view der);
Pkey certPublicKey(X509* cert);

// ---- Digests, signatures, ciphers ------------------------------------------------------------
// Digest names as OpenSSL knows them: "md_gost12_256", "md_gost12_512", "md_gost94",
// "SHA256", "SHA1".
bool digest(std::string_view name, std::string_view data, std::string& out);
// HMAC with GOST R 34.11-2012 (256).
bool hmac(std::string_view key, std::string_view data, std::string& out);
// A raw signature with the key's own digest (GOST R 34.11-2012 of its size).
bool sign(EVP_PKEY* key, std::string_view data, std::string& signature);
bool verify(EVP_PKEY* key, std::string_view data, std::string_view signature);
// The same over `data` followed by `tail`, without joining them in memory.
bool verify(EVP_PKEY* key, std::string_view data, std::string_view tail,
            std::string_view signature);
// The shared key of two GOST R 34.10-2012 keys (VKO) with an 8-byte user keying material.
bool agree(EVP_PKEY* own, EVP_PKEY* peer, std::string_view ukm, std::string& kek);
// GOST 28147-89 in CFB mode (32-byte key, 8-byte IV); the output has the input's length.
bool gost89(bool encrypt, std::string_view key, std::string_view iv, std::string_view in,
            std::string& out);
bool randomBytes(std::size_t n, std::string& out);

// ---- CMS (PKCS#7) ------------------------------------------------------------------------------
// Signed data with the signing time (now, or the one given in seconds since 1970), the
// signer's certificate and the digest that belongs to the key; detached leaves the content
// out. DER.
// The digest runs over the caller's bytes where they lie; the content is copied once, into the
// message.
bool cmsSign(X509* signer, EVP_PKEY* key, std::string_view data, bool detached, std::string& out,
             std::string* why = nullptr, long long signingTime = -1);
// The size of the message cmsSign makes of `data`, found without hashing the content (the
// attributes are signed, so a key that cannot sign fails here too).
bool cmsSignedSize(X509* signer, EVP_PKEY* key, std::string_view data, bool detached,
                   std::size_t& size, std::string* why = nullptr, long long signingTime = -1);
// cmsSign straight into the caller's buffer of `capacity` bytes; `size` is the message's size
// (also when the buffer is too small: nothing is written then).
enum class SignInto { Written, TooSmall, Failed };
SignInto cmsSignInto(X509* signer, EVP_PKEY* key, std::string_view data, bool detached, char* out,
                     std::size_t capacity, std::size_t& size, std::string* why = nullptr,
                     long long signingTime = -1);
// The name of the digest that belongs to a key ("md_gost12_256" ...).
std::string keyDigestName(EVP_PKEY* key);

// What a verification trusts: anchors (and correspondents trusted one by one), intermediate
// certificates, revocation lists. With CRLs present every certificate of the chain must be
// covered by one.
struct Trust {
    std::vector<X509*> anchors;
    std::vector<X509*> intermediates;
    std::vector<X509_CRL*> crls;
};

struct Verified {
    int signers = 0;
    std::vector<Cert> signerCerts; // in the message's order
    std::string content;           // the signed content (attached messages)
    std::string why;               // the failure
};

// True only when the message holds at least one signature and every signature is valid and
// its certificate chains to the trust. `content` is the detached content, or null. The content
// is hashed where it lies, and an attached one is copied out once, after it proved good.
bool cmsVerify(std::string_view message, const std::string_view* content, const Trust& trust,
               Verified& result);

// Enveloped data for the recipients, content encrypted with GOST 28147-89. DER.
bool cmsEncrypt(const std::vector<X509*>& recipients, std::string_view data, std::string& out,
                std::string* why = nullptr);
bool cmsDecrypt(std::string_view message, X509* cert, EVP_PKEY* key, std::string& out,
                std::string* why = nullptr);
// The recipients of an enveloped message as issuer name (DER) and serial number (big-endian).
struct IssuerSerial {
    std::string issuerDer;
    std::string serial;
};
bool cmsRecipients(std::string_view message, std::vector<IssuerSerial>& out);
bool cmsSigners(std::string_view message, std::vector<IssuerSerial>& out);
bool isSignedData(std::string_view message);

// A certificate as readable text (the tool's "x509 -text" form).
std::string certText(X509* cert);

// A certificate's issuer name (DER) and serial number (big-endian bytes).
IssuerSerial issuerSerial(X509* cert);

} // namespace tq::gost
