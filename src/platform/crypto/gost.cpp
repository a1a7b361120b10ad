/*
 * Puts OpenSSL's EVP, X.509 and CMS calls, with the GOST engine loaded beneath them, behind
 * functions that take string views and give back owned handles, strings or a success flag. Engine
 * set-up happens once, in init, and the functions that need the engine ask for its remembered
 * outcome first. CMS signing builds a SignedMessage around the caller's own bytes and then
 * measures or encodes it. Decryption first re-encodes the parsed message and walks that DER with
 * DerIn, and only an accepted shape goes on to CMS_decrypt. OpenSSL's error queue is state shared
 * by all calls on a thread, so failures are mostly drained into text or cleared before returning.
 */
#define OPENSSL_SUPPRESS_DEPRECATED // the GOST engine is reached through the ENGINE API

#include "platform/crypto/gost.h"

#include <openssl/pem.h> // before cms.h: its PEM functions are declared only after it

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/conf.h>
#include <openssl/crypto.h>
#include <openssl/engine.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <climits>
#include <mutex>

namespace tq::gost {

// The deleters drop one reference rather than destroy outright: a key still held by a certificate
// or a context lives on after its handle is gone.
void PkeyFree::operator()(EVP_PKEY* p) const {
    EVP_PKEY_free(p);
}
void CertFree::operator()(X509* p) const {
    X509_free(p);
}
void CrlFree::operator()(X509_CRL* p) const {
    X509_CRL_free(p);
}

namespace {

struct BioFree {
    // BIO_free releases a single BIO, not a chain, which is enough because the BIOs owned here are
    // not pushed onto one another.
    void operator()(BIO* b) const { BIO_free(b); }
};
using Bio = std::unique_ptr<BIO, BioFree>;
struct CmsFree {
    void operator()(CMS_ContentInfo* c) const { CMS_ContentInfo_free(c); }
};
using Cms = std::unique_ptr<CMS_ContentInfo, CmsFree>;

// Inputs larger than this are refused before OpenSSL sees them (its lengths are int).
constexpr std::size_t kMaxInput = INT_MAX / 2;

// The BIO reads the caller's bytes in place and owns nothing, so the viewed buffer must outlive
// it. The length must fit an int.
Bio memIn(std::string_view s) {
    // OpenSSL refuses a null buffer even when it is empty.
    return Bio(BIO_new_mem_buf(s.data() ? s.data() : "", static_cast<int>(s.size())));
}

// The pointer handed out by BIO_get_mem_data belongs to the BIO, hence the copy. An empty BIO
// gives an empty string.
std::string memOut(BIO* b) {
    char* p = nullptr;
    long n = BIO_get_mem_data(b, &p);
    return n > 0 ? std::string(p, static_cast<std::size_t>(n)) : std::string();
}

// Both branches leave the error queue empty, so a later failure does not report this one's errors.
// With nothing queued, "signing failed" becomes "signing failed: unknown error".
void setWhy(std::string* why, std::string_view what) {
    if (why)
        *why = std::string(what) + ": " + lastError();
    else
        ERR_clear_error();
}

// On failure the result is null and OpenSSL's errors stay queued: the caller either turns them
// into text or clears them.
Cms readCms(std::string_view message) {
    if (message.empty() || message.size() > kMaxInput)
        return nullptr;
    // Parsed where it lies (a BIO would first read the whole message into a buffer of its own).
    auto* p = reinterpret_cast<const unsigned char*>(message.data());
    // d2i moves the pointer it is given past what it has read, so it gets the local p.
    return Cms(d2i_CMS_ContentInfo(nullptr, &p, static_cast<long>(message.size())));
}

bool ready(std::string* why) {
    if (init(why))
        return true;
    return false;
}

std::string engineFolder() {
    const char* dir = OpenSSL_version(OPENSSL_ENGINES_DIR);
    // "ENGINESDIR: "/usr/lib/x86_64-linux-gnu/engines-3""
    std::string s = dir ? dir : "";
    // In the sample above the quotes stand at 12 and 48, so the path is the 35 characters from 13
    // on (48 - 12 - 1).
    auto a = s.find('"'), b = s.rfind('"');
    if (a != std::string::npos && b > a)
        return s.substr(a + 1, b - a - 1);
    // With fewer than two quotes there is nothing to cut out and the text is used as it is.
    return s;
}

} // namespace

// Each value names the next section to read: openssl_conf leads to tq_openssl, its engines entry
// to tq_engines, and gost there to tq_gost. default_algorithms = ALL makes the engine the default
// for what it implements, which is why the calls below can pass a null engine and still reach it.
std::string configText() {
    return "openssl_conf = tq_openssl\n"
           "[tq_openssl]\n"
           "engines = tq_engines\n"
           "[tq_engines]\n"
           "gost = tq_gost\n"
           "[tq_gost]\n"
           "engine_id = gost\n"
           "dynamic_path = " +
           engineFolder() +
           "/gost.so\n"
           "default_algorithms = ALL\n";
}

// The first call decides for the life of the process: a failed load is not tried again, and later
// callers get the same stored text. Threads arriving during the first call wait in call_once, so
// ok and failure are read only after they have been written.
bool init(std::string* why) {
    static std::once_flag once;
    static bool ok = false;
    static std::string failure;
    std::call_once(once, [] {
        // The system's configuration is never read; ours is loaded from memory.
        OPENSSL_init_crypto(OPENSSL_INIT_NO_LOAD_CONFIG | OPENSSL_INIT_ADD_ALL_CIPHERS |
                                OPENSSL_INIT_ADD_ALL_DIGESTS,
                            nullptr);
        // The engines section is handled by a built-in configuration module and dynamic_path by
        // the built-in dynamic engine, so both must be registered before CONF_modules_load acts on
        // the text.
        OPENSSL_load_builtin_modules();
        ENGINE_load_builtin_engines();
        CONF* conf = NCONF_new(nullptr);
        std::string text = configText();
        Bio in = memIn(text);
        long line = 0;
        if (!conf || NCONF_load_bio(conf, in.get(), &line) <= 0 ||
            CONF_modules_load(conf, nullptr, 0) <= 0) {
            failure = "GOST engine configuration not loaded: " + lastError();
        } else if (!EVP_get_digestbyname("md_gost12_256") || !EVP_get_cipherbyname("gost89")) {
            // A configuration that loads without error does not yet show that the algorithms can
            // be found, so one digest and one cipher used below are looked up by name before ok is
            // set.
            failure = "GOST engine not available: " + lastError();
        } else {
            ok = true;
        }
        // Reached on every branch; NCONF_free accepts the null left by a failed NCONF_new.
        NCONF_free(conf);
    });
    // On success why is left untouched.
    if (!ok && why)
        *why = failure;
    return ok;
}

// Empties the queue, oldest error first, joining the entries with "; ". Because reading removes
// them, a second call in a row returns "unknown error"; read it once, and before any
// ERR_clear_error.
std::string lastError() {
    std::string out;
    unsigned long e;
    char buf[256];
    while ((e = ERR_get_error()) != 0) {
        // Cuts a long text to the buffer and always ends it with a zero, so appending buf is well
        // defined.
        ERR_error_string_n(e, buf, sizeof buf);
        if (!out.empty())
            out += "; ";
        out += buf;
    }
    return out.empty() ? "unknown error" : out;
}

// ---- Keys and certificates ---------------------------------------------------------------------

Pkey generateKey(int bits) {
    if (!ready(nullptr))
        return nullptr;
    // Only 512 selects the long key; any other value of bits gives a 256-bit one.
    int nid = bits == 512 ? NID_id_GostR3410_2012_512 : NID_id_GostR3410_2012_256;
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(nid, nullptr);
    EVP_PKEY* key = nullptr;
    // The parameter set is part of what a GOST key is generated from, so it has to be set after
    // keygen_init and before keygen. If any step fails, key stays null and so does the result.
    if (ctx && EVP_PKEY_keygen_init(ctx) > 0 && EVP_PKEY_CTX_ctrl_str(ctx, "paramset", "A") > 0)
        EVP_PKEY_keygen(ctx, &key);
    EVP_PKEY_CTX_free(ctx);
    ERR_clear_error();
    return Pkey(key);
}

Cert selfSignedCert(EVP_PKEY* key, std::string_view commonName, std::string_view organisation,
                    int days, long serial) {
    if (!key || !ready(nullptr))
        return nullptr;
    Cert x(X509_new());
    // The version field counts from zero: 2 means X.509 version 3, the one that allows the
    // extensions added below.
    X509_set_version(x.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x.get()), serial);
    X509_NAME* name = X509_get_subject_name(x.get());
    // Empty values are left out of the name. The arguments -1 and 0 append the entry at the end as
    // a component of its own.
    auto add = [&](const char* field, std::string_view v) {
        if (!v.empty())
            X509_NAME_add_entry_by_txt(name, field, MBSTRING_UTF8,
                                       reinterpret_cast<const unsigned char*>(v.data()),
                                       static_cast<int>(v.size()), -1, 0);
    };
    add("CN", commonName);
    add("O", organisation);
    // The issuer is a copy of the subject, so it is taken only after both entries are in; copied
    // earlier, the two names would differ and the certificate would no longer be self-issued.
    X509_set_issuer_name(x.get(), name);
    // Validity starts an hour back, so a peer whose clock runs up to an hour slow accepts the
    // certificate at once. With days = 365 it ends 31,536,000 seconds from now.
    X509_gmtime_adj(X509_getm_notBefore(x.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x.get()), static_cast<long>(days) * 86400);
    // Must come before the extensions: the subject key identifier "hash" is computed from the key
    // already stored in the certificate.
    X509_set_pubkey(x.get(), key);
    X509V3_CTX v3;
    // The certificate is named as both issuer and subject, since it signs itself; the extension
    // builder reads the public key through this context.
    X509V3_set_ctx(&v3, x.get(), x.get(), nullptr, nullptr, 0);
    for (auto [n, v] : {std::pair{NID_basic_constraints, "critical,CA:TRUE"},
                        std::pair{NID_key_usage, "digitalSignature,keyEncipherment,keyCertSign"},
                        std::pair{NID_subject_key_identifier, "hash"}}) {
        if (X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &v3, n, v)) {
            // X509_add_ext stores a copy, so the extension built here is still ours to free.
            X509_add_ext(x.get(), ext, -1);
            X509_EXTENSION_free(ext);
        }
    }
    // The bound of 300 only has to separate 256-bit keys from 512-bit ones; the digest must have
    // the key's size.
    const EVP_MD* md =
        EVP_get_digestbyname(EVP_PKEY_get_bits(key) > 300 ? "md_gost12_512" : "md_gost12_256");
    // Signing comes last because the signature covers the name, dates, key and extensions set
    // above; a field changed afterwards would invalidate it.
    if (X509_sign(x.get(), key, md) <= 0) {
        ERR_clear_error();
        return nullptr;
    }
    return x;
}

// An empty password writes the key unencrypted; any other encrypts it with AES-256-CBC. The
// password goes in with its length, so the view needs no terminating zero.
std::string keyToPem(EVP_PKEY* key, std::string_view password) {
    Bio out(BIO_new(BIO_s_mem()));
    const EVP_CIPHER* cipher = password.empty() ? nullptr : EVP_aes_256_cbc();
    if (!key ||
        PEM_write_bio_PKCS8PrivateKey(out.get(), key, cipher, password.data(),
                                      static_cast<int>(password.size()), nullptr, nullptr) <= 0) {
        ERR_clear_error();
        return {};
    }
    return memOut(out.get());
}

Pkey keyFromPem(std::string_view pem, std::string_view password) {
    if (!ready(nullptr) || pem.empty() || pem.size() > kMaxInput)
        return nullptr;
    Bio in = memIn(pem);
    // With no callback, OpenSSL reads the last argument as a zero-terminated password, which a
    // string_view does not promise, hence the copy. Its data() is not null even when empty, so
    // OpenSSL does not fall back to asking for a password on the terminal.
    std::string pw(password);
    EVP_PKEY* key = PEM_read_bio_PrivateKey(in.get(), nullptr, nullptr, pw.data());
    ERR_clear_error();
    return Pkey(key);
}

std::string certToPem(X509* cert) {
    Bio out(BIO_new(BIO_s_mem()));
    if (!cert || PEM_write_bio_X509(out.get(), cert) <= 0)
        return {};
    return memOut(out.get());
}

std::string certToDer(X509* cert) {
    // Given a null pointer, i2d allocates the buffer itself; it must be copied out and released
    // with OPENSSL_free. publicKeyDer and nameDer follow the same pattern.
    unsigned char* p = nullptr;
    int n = cert ? i2d_X509(cert, &p) : -1;
    if (n <= 0)
        return {};
    std::string s(reinterpret_cast<char*>(p), static_cast<std::size_t>(n));
    OPENSSL_free(p);
    return s;
}

namespace {

// An object of a PEM or DER text (certificate, CRL), or nullptr when it is neither.
template <class T>
T* fromPemOrDer(std::string_view bytes, T* (*pem)(BIO*, T**, pem_password_cb*, void*),
                T* (*der)(T**, const unsigned char**, long)) {
    if (!ready(nullptr) || bytes.empty() || bytes.size() > kMaxInput)
        return nullptr;
    T* x = nullptr;
    // The marker may stand anywhere, because PEM allows text before it. Only the first matching
    // object is read from a PEM text holding several.
    if (bytes.find("-----BEGIN") != std::string_view::npos) {
        Bio in = memIn(bytes);
        x = pem(in.get(), nullptr, nullptr, nullptr);
    } else {
        auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
        x = der(nullptr, &p, static_cast<long>(bytes.size()));
    }
    ERR_clear_error();
    return x;
}

} // namespace

Cert certFromBytes(std::string_view bytes) {
    return Cert(fromPemOrDer<X509>(bytes, PEM_read_bio_X509, d2i_X509));
}

Crl crlFromBytes(std::string_view bytes) {
    return Crl(fromPemOrDer<X509_CRL>(bytes, PEM_read_bio_X509_CRL, d2i_X509_CRL));
}

// Writes the SubjectPublicKeyInfo form, algorithm and parameters included, so publicKeyFromDer can
// rebuild the key from these bytes alone.
std::string publicKeyDer(EVP_PKEY* key) {
    unsigned char* p = nullptr;
    int n = key ? i2d_PUBKEY(key, &p) : -1;
    if (n <= 0) {
        ERR_clear_error();
        return {};
    }
    std::string s(reinterpret_cast<char*>(p), static_cast<std::size_t>(n));
    OPENSSL_free(p);
    return s;
}

Pkey publicKeyFromDer(std::string_view der) {
    if (!ready(nullptr) || der.empty() || der.size() > kMaxInput)
        return nullptr;
    auto* p = reinterpret_cast<const unsigned char*>(der.data());
    EVP_PKEY* k = d2i_PUBKEY(nullptr, &p, static_cast<long>(der.size()));
    ERR_clear_error();
    return Pkey(k);
}

// X509_get_pubkey adds a reference, so the returned key may outlive the certificate.
Pkey certPublicKey(X509* cert) {
    return Pkey(cert ? X509_get_pubkey(cert) : nullptr);
}

// ---- Digests, signatures, ciphers
// ----------------------------------------------------------------

bool digest(std::string_view name, std::string_view data, std::string& out) {
    if (!ready(nullptr))
        return false;
    // The copy supplies the terminating zero OpenSSL expects. Names are not limited to GOST: any
    // digest OpenSSL knows is accepted, and an unknown one gives false.
    const EVP_MD* md = EVP_get_digestbyname(std::string(name).c_str());
    unsigned char buf[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (!md || EVP_Digest(data.data(), data.size(), buf, &n, md, nullptr) <= 0) {
        ERR_clear_error();
        return false;
    }
    // n is the digest's real length, 32 bytes for md_gost12_256 and 64 for md_gost12_512. On
    // failure out keeps its old value.
    out.assign(reinterpret_cast<char*>(buf), n);
    return true;
}

bool hmac(std::string_view key, std::string_view data, std::string& out) {
    if (!ready(nullptr))
        return false;
    // The digest is fixed, so both ends of an exchange get a 32-byte code without naming an
    // algorithm.
    const EVP_MD* md = EVP_get_digestbyname("md_gost12_256");
    unsigned char buf[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (!md || !HMAC(md, key.data(), static_cast<int>(key.size()),
                     reinterpret_cast<const unsigned char*>(data.data()), data.size(), buf, &n)) {
        ERR_clear_error();
        return false;
    }
    out.assign(reinterpret_cast<char*>(buf), n);
    return true;
}

// Signing, verifying and CMS signing all pick their digest through here, so the two sides agree
// without passing a name. A null key yields the 256-bit name instead of failing.
std::string keyDigestName(EVP_PKEY* key) {
    return key && EVP_PKEY_get_bits(key) > 300 ? "md_gost12_512" : "md_gost12_256";
}

namespace {
const EVP_MD* keyDigest(EVP_PKEY* key) {
    return EVP_get_digestbyname(keyDigestName(key).c_str());
}
} // namespace

bool sign(EVP_PKEY* key, std::string_view data, std::string& signature) {
    if (!key || !ready(nullptr))
        return false;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    std::size_t n = 0;
    // The first EVP_DigestSignFinal has no buffer and only reports how much room the signature may
    // need.
    bool ok = ctx && EVP_DigestSignInit(ctx, nullptr, keyDigest(key), nullptr, key) > 0 &&
              EVP_DigestSignUpdate(ctx, data.data(), data.size()) > 0 &&
              EVP_DigestSignFinal(ctx, nullptr, &n) > 0;
    if (ok) {
        signature.assign(n, '\0');
        ok = EVP_DigestSignFinal(ctx, reinterpret_cast<unsigned char*>(signature.data()), &n) > 0;
        // The second call sets n to the bytes really written, which may be fewer than the room
        // asked for. The signature is meaningful only when the function returns true.
        signature.resize(n);
    }
    EVP_MD_CTX_free(ctx);
    ERR_clear_error();
    return ok;
}

bool verify(EVP_PKEY* key, std::string_view data, std::string_view signature) {
    return verify(key, data, {}, signature);
}

// The two parts are hashed one after the other as if joined: "ab" with tail "c" verifies the same
// signature as "abc" with an empty tail. This spares a caller from copying both into one buffer.
bool verify(EVP_PKEY* key, std::string_view data, std::string_view tail,
            std::string_view signature) {
    if (!key || !ready(nullptr))
        return false;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    // VerifyFinal gives 0 for a signature that does not match and may give a negative value on an
    // error, so only exactly 1 counts as good.
    bool ok = ctx && EVP_DigestVerifyInit(ctx, nullptr, keyDigest(key), nullptr, key) > 0 &&
              EVP_DigestVerifyUpdate(ctx, data.data(), data.size()) > 0 &&
              EVP_DigestVerifyUpdate(ctx, tail.data(), tail.size()) > 0 &&
              EVP_DigestVerifyFinal(ctx, reinterpret_cast<const unsigned char*>(signature.data()),
                                    signature.size()) == 1;
    EVP_MD_CTX_free(ctx);
    ERR_clear_error();
    return ok;
}

// Combines our private key with the peer's public key and the 8-byte ukm. The other side reaches
// the same kek from its private key, our public key and the same ukm.
bool agree(EVP_PKEY* own, EVP_PKEY* peer, std::string_view ukm, std::string& kek) {
    if (!own || !peer || ukm.size() != 8 || !ready(nullptr))
        return false;
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(own, nullptr);
    std::size_t n = 0;
    // The order matters: derive_init opens the operation, then the peer and the ukm (passed
    // through the engine's IV control) are set, and only then can the length be asked for.
    bool ok = ctx && EVP_PKEY_derive_init(ctx) > 0 && EVP_PKEY_derive_set_peer(ctx, peer) > 0 &&
              EVP_PKEY_CTX_ctrl(ctx, -1, EVP_PKEY_OP_DERIVE, EVP_PKEY_CTRL_SET_IV, 8,
                                const_cast<char*>(ukm.data())) > 0 &&
              EVP_PKEY_derive(ctx, nullptr, &n) > 0;
    if (ok) {
        kek.assign(n, '\0');
        ok = EVP_PKEY_derive(ctx, reinterpret_cast<unsigned char*>(kek.data()), &n) > 0;
        kek.resize(n);
    }
    EVP_PKEY_CTX_free(ctx);
    ERR_clear_error();
    // Any length but 32 is a failure, because that is the key size gost89 accepts.
    return ok && kek.size() == 32;
}

// The result must be exactly as long as the input, which the last line checks; no padding is added
// or expected. Empty input skips the loop and succeeds with empty output.
bool gost89(bool encrypt, std::string_view key, std::string_view iv, std::string_view in,
            std::string& out) {
    if (key.size() != 32 || iv.size() != 8 || in.size() > kMaxInput || !ready(nullptr))
        return false;
    const EVP_CIPHER* c = EVP_get_cipherbyname("gost89");
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    // The 16 spare bytes give the cipher room beyond the input length; resize cuts them off at the
    // end.
    out.assign(in.size() + 16, '\0');
    int n1 = 0, n2 = 0;
    bool ok =
        c && ctx &&
        EVP_CipherInit_ex(ctx, c, nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                          reinterpret_cast<const unsigned char*>(iv.data()), encrypt ? 1 : 0) > 0;
    // Large inputs go through in pieces: the cipher's lengths are int.
    std::size_t done = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    while (ok && done < in.size()) {
        // A piece is at most 16 MiB (1 << 24 bytes): a 40 MiB input goes through as 16, 16 and 8.
        // The context carries its state across pieces, so the output does not depend on the split.
        // The kMaxInput check keeps the running total n1 within an int.
        int chunk = static_cast<int>(std::min<std::size_t>(in.size() - done, 1 << 24));
        ok = EVP_CipherUpdate(ctx, o + n1, &n2,
                              reinterpret_cast<const unsigned char*>(in.data()) + done, chunk) > 0;
        n1 += n2;
        done += static_cast<std::size_t>(chunk);
    }
    if (ok)
        ok = EVP_CipherFinal_ex(ctx, o + n1, &n2) > 0;
    if (ok)
        out.resize(static_cast<std::size_t>(n1 + n2));
    EVP_CIPHER_CTX_free(ctx);
    ERR_clear_error();
    return ok && out.size() == in.size();
}

// The bytes are usable only when this returns true; on failure out may hold nothing but the zeros
// it was filled with.
bool randomBytes(std::size_t n, std::string& out) {
    out.assign(n, '\0');
    return RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(n)) == 1;
}

// ---- CMS
// -----------------------------------------------------------------------------------------

namespace {

// A signed message under construction whose content octets are lent from the caller's buffer,
// never copied: the digest runs over the caller's bytes as they stand, and the encoder copies
// them once, into the output. The loan ends before the message is freed.
class SignedMessage {
public:
    SignedMessage() = default;
    // lent_ points into cms_, so a copy would end up sharing the loan. Declaring these also rules
    // out moving, and the object stays where it was built.
    SignedMessage(const SignedMessage&) = delete;
    SignedMessage& operator=(const SignedMessage&) = delete;
    // The loan ends by hand: ASN1_STRING_set0 would free the caller's bytes.
    ~SignedMessage() {
        // The destructor's body runs before cms_ is destroyed, so the string is still there to be
        // detached. The caller's buffer must stay alive and unchanged until then.
        if (lent_) {
            lent_->data = nullptr;
            lent_->length = 0;
        }
    }

    // Signs with the signing time given (or now); `hashed` is what the digest runs over: the
    // content, or nothing when only the message's size is wanted (the signature of a GOST key
    // has one size whatever it signs). The content of an attached message is `data`.
    bool build(X509* signer, EVP_PKEY* key, std::string_view data, std::string_view hashed,
               bool detached, long long signingTime, std::string* why) {
        if (!signer || !key || data.size() > kMaxInput) {
            setWhy(why, "no signer or data too large");
            return false;
        }
        // CMS_PARTIAL keeps CMS_sign from finishing at once, leaving room for the signer, the time
        // and the content. CMS_BINARY keeps line endings as they are, so the digest sees the exact
        // bytes.
        unsigned flags = CMS_BINARY | CMS_PARTIAL | (detached ? CMS_DETACHED : 0u);
        cms_.reset(CMS_sign(nullptr, nullptr, nullptr, nullptr, flags));
        CMS_SignerInfo* si =
            cms_ ? CMS_add1_signer(cms_.get(), signer, key, keyDigest(key), flags) : nullptr;
        // A negative time adds nothing here and CMS_final supplies the current one; 0 is a real
        // time, the start of 1970. The attribute has to be in place before CMS_final, since the
        // signature covers it.
        if (si && signingTime >= 0) {
            ASN1_TIME* t = ASN1_TIME_set(nullptr, static_cast<time_t>(signingTime));
            // ASN1_TIME_set chooses the short form up to 2049 and the long one after, so the type
            // is taken from t. The attribute keeps a copy, so t is freed either way.
            bool set = t && CMS_signed_add1_attr_by_NID(si, NID_pkcs9_signingTime, t->type, t, -1);
            ASN1_TIME_free(t);
            if (!set)
                si = nullptr;
        }
        if (si && !detached) {
            // The content counts as read in, so finishing the message leaves it where it is.
            ASN1_OCTET_STRING** pos = CMS_get0_content(cms_.get());
            // Only an existing, still empty content string is lent to; replacing a buffer it
            // already owned would lose that buffer.
            if (pos && *pos && !(*pos)->data) {
                lent_ = *pos;
                lent_->data = reinterpret_cast<unsigned char*>(const_cast<char*>(data.data()));
                lent_->length = static_cast<int>(data.size());
                // With this flag set, CMS_final would put the bytes gathered in its own memory BIO
                // in place of the lent buffer.
                lent_->flags &= ~ASN1_STRING_FLAG_CONT;
            } else {
                si = nullptr;
            }
        }
        // The content goes through the digest into nowhere: an attached message already holds it.
        Bio in = memIn(hashed);
        Bio sink(BIO_new(BIO_s_null()));
        // Earlier failures have set si to null, so they all end here under one message. CMS_final
        // pulls the bytes through the digest and then signs the attributes.
        if (!si || !in || !sink || !CMS_final(cms_.get(), in.get(), sink.get(), flags)) {
            setWhy(why, "signing failed");
            return false;
        }
        return true;
    }

    // The DER size, or 0 when the message cannot be encoded.
    std::size_t size() const {
        // Without an output pointer i2d only measures; nothing is written.
        int n = i2d_CMS_ContentInfo(cms_.get(), nullptr);
        return n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    // Writes the DER of `n` bytes (size()) to `out`.
    bool write(char* out, std::size_t n) const {
        // Does not check the room: out must hold at least n bytes. i2d moves p along, so it gets a
        // copy of the pointer.
        auto* p = reinterpret_cast<unsigned char*>(out);
        return i2d_CMS_ContentInfo(cms_.get(), &p) == static_cast<int>(n);
    }

private:
    Cms cms_;
    // The content string inside cms_ that borrows the caller's bytes; null for a detached message,
    // or when building stopped before the loan.
    ASN1_OCTET_STRING* lent_ = nullptr;
};

} // namespace

// The message is encoded into a string of its own and moved to out at the end, so a failure leaves
// out unchanged.
bool cmsSign(X509* signer, EVP_PKEY* key, std::string_view data, bool detached, std::string& out,
             std::string* why, long long signingTime) {
    if (!ready(why))
        return false;
    SignedMessage m;
    if (!m.build(signer, key, data, data, detached, signingTime, why))
        return false;
    const std::size_t n = m.size();
    std::string der(n, '\0');
    if (n == 0 || !m.write(der.data(), n)) {
        setWhy(why, "encoding failed");
        return false;
    }
    out = std::move(der);
    return true;
}

bool cmsSignedSize(X509* signer, EVP_PKEY* key, std::string_view data, bool detached,
                   std::size_t& size, std::string* why, long long signingTime) {
    size = 0;
    if (!ready(why))
        return false;
    SignedMessage m;
    // Hashing nothing saves a pass over the data, while the content's length still counts because
    // data sits in an attached message. Ask with the signing time to be used later: a date up to
    // 2049 is encoded in 13 characters, a later one in 15.
    if (!m.build(signer, key, data, {}, detached, signingTime, why))
        return false;
    size = m.size();
    if (size == 0) {
        setWhy(why, "encoding failed");
        return false;
    }
    return true;
}

SignInto cmsSignInto(X509* signer, EVP_PKEY* key, std::string_view data, bool detached, char* out,
                     std::size_t capacity, std::size_t& size, std::string* why,
                     long long signingTime) {
    size = 0;
    if (!ready(why))
        return SignInto::Failed;
    SignedMessage m;
    if (!m.build(signer, key, data, data, detached, signingTime, why))
        return SignInto::Failed;
    size = m.size();
    if (size == 0) {
        setWhy(why, "encoding failed");
        return SignInto::Failed;
    }
    // A null out is a way to ask for the size. For a message of 2100 bytes and a capacity of 2048,
    // nothing is written, size becomes 2100 and the caller can retry; the retry signs anew.
    if (!out || capacity < size)
        return SignInto::TooSmall;
    if (!m.write(out, size)) {
        setWhy(why, "encoding failed");
        return SignInto::Failed;
    }
    return SignInto::Written;
}

// A null content means the message carries its own. A non-null pointer to an empty view is
// different: it is a detached signature over zero bytes.
bool cmsVerify(std::string_view message, const std::string_view* content, const Trust& trust,
               Verified& result) {
    result = Verified{};
    if (!ready(&result.why))
        return false;
    Cms cms = readCms(message);
    if (!cms || OBJ_obj2nid(CMS_get0_type(cms.get())) != NID_pkcs7_signed) {
        result.why = "not a signed message";
        ERR_clear_error();
        return false;
    }
    STACK_OF(CMS_SignerInfo)* infos = CMS_get0_SignerInfos(cms.get());
    result.signers = infos ? sk_CMS_SignerInfo_num(infos) : 0;
    if (result.signers <= 0) {
        result.why = "the message holds no signature";
        return false;
    }
    X509_STORE* store = X509_STORE_new();
    // The store takes its own references, so the certificates and CRLs in trust remain the
    // caller's.
    for (X509* a : trust.anchors)
        X509_STORE_add_cert(store, a);
    // Giving even one CRL switches on revocation checking for the whole chain, so a certificate in
    // it without a usable CRL then fails. With none given, revocation is not checked.
    for (X509_CRL* c : trust.crls)
        X509_STORE_add_crl(store, c);
    // Correspondents trusted one by one need no path to a root.
    X509_STORE_set_flags(
        store, X509_V_FLAG_PARTIAL_CHAIN |
                   (trust.crls.empty() ? 0 : X509_V_FLAG_CRL_CHECK | X509_V_FLAG_CRL_CHECK_ALL));
    // Certificates of the exchange carry their own extended usages (the regulators' OIDs), not
    // the e-mail one: the caller checks the usage it expects, the chain check does not.
    X509_STORE_set_purpose(store, X509_PURPOSE_ANY);
    // Intermediates only help to build a path and are not trusted by themselves. The stack borrows
    // them without adding references, so it is later freed alone, not its elements.
    STACK_OF(X509)* untrusted = sk_X509_new_null();
    for (X509* i : trust.intermediates)
        sk_X509_push(untrusted, i);
    // The content is read once, through the digest, where it lies: the caller's buffer or the
    // message's own octets; an attached message's content is copied out only once it is good.
    Bio dcont = content ? memIn(*content) : nullptr;
    unsigned flags = CMS_BINARY | (content ? CMS_DETACHED : 0u);
    // Checks the signature and the chain of each signer and fails if one of them fails. No output
    // BIO is given, so no content leaves the message at this point.
    int ok = CMS_verify(cms.get(), untrusted, store, dcont.get(), nullptr, flags);
    if (ok == 1) {
        if (!content) {
            ASN1_OCTET_STRING** pos = CMS_get0_content(cms.get());
            if (pos && *pos && (*pos)->length > 0)
                result.content.assign(reinterpret_cast<const char*>((*pos)->data),
                                      static_cast<std::size_t>((*pos)->length));
        }
        // The stack is new but its certificates still belong to cms, so each gets a reference of
        // its own before going into result; otherwise they would be gone once cms is freed.
        STACK_OF(X509)* signers = CMS_get0_signers(cms.get());
        for (int i = 0; signers && i < sk_X509_num(signers); ++i) {
            X509* x = sk_X509_value(signers, i);
            X509_up_ref(x);
            result.signerCerts.emplace_back(x);
        }
        sk_X509_free(signers);
        // Success needs one certificate for each signature counted above, so a caller can rely on
        // signerCerts being complete.
        ok = static_cast<int>(result.signerCerts.size()) == result.signers ? 1 : 0;
        if (!ok)
            result.why = "a signer's certificate is missing";
    } else {
        // Has to be read before the queue is cleared below, or the reason would be lost.
        result.why = lastError();
    }
    ERR_clear_error();
    sk_X509_free(untrusted);
    X509_STORE_free(store);
    return ok == 1;
}

// Encrypts once for all recipients, each of whom gets the session key wrapped for the key in their
// certificate. out is assigned only at the end, so a failure leaves it unchanged.
bool cmsEncrypt(const std::vector<X509*>& recipients, std::string_view data, std::string& out,
                std::string* why) {
    if (!ready(why))
        return false;
    if (recipients.empty() || data.size() > kMaxInput) {
        setWhy(why, "no recipient or data too large");
        return false;
    }
    const EVP_CIPHER* cipher = EVP_get_cipherbyname("gost89");
    // CMS_PARTIAL leaves the message open so that recipients can be added before anything is
    // encrypted.
    unsigned flags = CMS_BINARY | CMS_PARTIAL;
    Cms cms(CMS_encrypt(nullptr, nullptr, cipher, flags));
    if (!cms) {
        setWhy(why, "encryption set-up failed");
        return false;
    }
    for (X509* r : recipients) {
        // CMS_KEY_PARAM makes OpenSSL create the recipient's key context now; without it there
        // would be none to fetch on the next line.
        CMS_RecipientInfo* ri = CMS_add1_recipient_cert(cms.get(), r, CMS_KEY_PARAM);
        EVP_PKEY_CTX* pctx = ri ? CMS_RecipientInfo_get0_pkey_ctx(ri) : nullptr;
        // The key transport of a GOST key needs the content cipher on its key context
        // before the message is finished (the engine cannot learn it from the message).
        if (!pctx || EVP_PKEY_CTX_ctrl(pctx, -1, EVP_PKEY_OP_ENCRYPT, EVP_PKEY_CTRL_CIPHER,
                                       EVP_CIPHER_get_nid(cipher), nullptr) <= 0) {
            // One unusable recipient fails the whole message rather than being dropped from it.
            setWhy(why, "recipient not usable");
            return false;
        }
    }
    Bio in = memIn(data);
    // Here the data goes through the cipher and the session key is wrapped for each recipient,
    // using the settings made in the loop.
    if (!CMS_final(cms.get(), in.get(), nullptr, flags)) {
        setWhy(why, "encryption failed");
        return false;
    }
    Bio o(BIO_new(BIO_s_mem()));
    if (i2d_CMS_bio(o.get(), cms.get()) <= 0) {
        setWhy(why, "encoding failed");
        return false;
    }
    out = memOut(o.get());
    return true;
}

namespace {

// The enveloped messages we open are checked field by field before the GOST engine sees them:
// the engine trusts the algorithm parameters it parses (a GOST 28147-89 parameter set whose
// OID or IV has a wrong length crashes it), so only the shapes below reach it. The check runs
// over OpenSSL's own DER re-encoding of the parsed message, so a sender's BER (indefinite
// lengths, a segmented content) is still accepted.
class DerIn {
public:
    // A cursor over DER that copies nothing: the bodies it hands out are views into the same
    // buffer, which must outlive them.
    explicit DerIn(std::string_view s) : s_(s) {}
    bool empty() const { return s_.empty(); }
    // Returns 0 at the end, which is none of the tags looked for here, so testing for an optional
    // element needs no separate end check.
    unsigned char peek() const { return s_.empty() ? 0 : static_cast<unsigned char>(s_[0]); }
    // The next element when its tag is `tag`; its content in `body`.
    bool take(unsigned char tag, std::string_view& body) {
        // On false neither the cursor nor body has changed; both are set only once the whole
        // element is known to fit.
        if (s_.size() < 2 || peek() != tag)
            return false;
        std::size_t at = 1;
        const auto first = static_cast<unsigned char>(s_[at++]);
        std::size_t len = first;
        // From 0x80 up, the low seven bits give the number of length bytes that follow. For 30 82
        // 01 0A, n is 2 and len is 0x01 * 256 + 0x0A = 266; the body starts at 4 and the cursor
        // moves on by 270. A first byte of 0x80 (n = 0) or 0x85 (n = 5) is refused.
        if (first >= 0x80) {
            const std::size_t n = first & 0x7F;
            if (n == 0 || n > 4 || s_.size() - at < n)
                return false; // indefinite or beyond any message we take
            len = 0;
            for (std::size_t i = 0; i < n; ++i)
                len = (len << 8) | static_cast<unsigned char>(s_[at++]);
        }
        // Written as a subtraction so that a huge len cannot overflow a sum; at never exceeds the
        // size here.
        if (s_.size() - at < len)
            return false;
        body = s_.substr(at, len);
        s_.remove_prefix(at + len);
        return true;
    }
    bool skip(unsigned char tag) {
        std::string_view ignored;
        return take(tag, ignored);
    }

private:
    std::string_view s_;
};

// kCtx0 and kPrim0 are the same context tag number 0 and differ only in the constructed bit 0x20,
// so the two must be tested separately.
constexpr unsigned char kSeq = 0x30, kSet = 0x31, kInt = 0x02, kOctets = 0x04, kOid = 0x06,
                        kBits = 0x03, kNull = 0x05, kCtx0 = 0xA0, kCtx1 = 0xA1, kPrim0 = 0x80;

using namespace std::string_view_literals;
// These hold an OID's content without tag and length, as take returns it. The sv suffix keeps the
// full length even where a zero byte occurs, as in the parameter sets below.
constexpr std::string_view kOidEnveloped = "\x2A\x86\x48\x86\xF7\x0D\x01\x07\x03"sv;
constexpr std::string_view kOidGost89 = "\x2A\x85\x03\x02\x02\x15"sv; // 1.2.643.2.2.21
constexpr std::string_view kOidGostArc = "\x2A\x85\x03"sv;            // 1.2.643
// The GOST 28147-89 parameter sets the engine knows: test, CryptoPro A to D, TC26 Z.
constexpr std::string_view kParamSets[] = {
    "\x2A\x85\x03\x02\x02\x1F\x00"sv, "\x2A\x85\x03\x02\x02\x1F\x01"sv,
    "\x2A\x85\x03\x02\x02\x1F\x02"sv, "\x2A\x85\x03\x02\x02\x1F\x03"sv,
    "\x2A\x85\x03\x02\x02\x1F\x04"sv, "\x2A\x85\x03\x07\x01\x02\x05\x01\x01"sv};

// An OID's content: at least one sub-identifier, none padded with a leading 0x80, the last
// one ended.
bool wellFormedOid(std::string_view o) {
    // A byte with the high bit set promises another one, so it cannot be the last.
    if (o.empty() || static_cast<unsigned char>(o.back()) >= 0x80)
        return false;
    bool start = true;
    for (char ch : o) {
        const auto c = static_cast<unsigned char>(ch);
        // start marks the first byte of a sub-identifier. 2A 85 03 passes, 2A 80 03 is refused at
        // the 80, and 85 80 03 passes because there the 80 is not at the start.
        if (start && c == 0x80)
            return false;
        start = c < 0x80;
    }
    return true;
}

// A malformed OID has already been stepped over when this returns false, so the caller must give
// up rather than try another reading.
bool takeOid(DerIn& in, std::string_view& oid) {
    return in.take(kOid, oid) && wellFormedOid(oid);
}

// Compares the whole content, length included: an OID that merely begins like a known one does not
// match.
bool knownParamSet(std::string_view oid) {
    for (std::string_view p : kParamSets)
        if (oid == p)
            return true;
    return false;
}

bool takeOctets(DerIn& in, std::size_t size) {
    std::string_view b;
    return in.take(kOctets, b) && b.size() == size;
}

// AlgorithmIdentifier: a well-formed OID, then nothing, NULL or a sequence of well-formed OIDs
// (the parameters of a GOST public key).
bool soundKeyAlgorithm(std::string_view body, std::string_view& oid) {
    DerIn a(body);
    if (!takeOid(a, oid))
        return false;
    if (a.peek() == kNull) {
        // NULL carries no content, so a non-empty body is refused.
        std::string_view n;
        if (!a.take(kNull, n) || !n.empty())
            return false;
    } else if (a.peek() == kSeq) {
        std::string_view ps;
        if (!a.take(kSeq, ps))
            return false;
        DerIn p(ps);
        std::string_view o;
        while (!p.empty())
            if (!takeOid(p, o))
                return false;
    }
    // Parameters of any other kind are left unread above, so this test refuses them along with
    // trailing bytes.
    return a.empty();
}

// GostR3410-KeyTransport: the encrypted session key (32 bytes, an optional mask, a 4-byte
// MAC) and the transport parameters (a known parameter set, the sender's ephemeral public
// key, an 8-byte UKM).
bool soundGostKeyTransport(std::string_view encryptedKey) {
    // Each nested level gets its own cursor and must be used up completely, so an extra element at
    // any depth is refused.
    DerIn top(encryptedKey);
    std::string_view kt, ek;
    if (!top.take(kSeq, kt) || !top.empty())
        return false;
    DerIn t(kt);
    if (!t.take(kSeq, ek))
        return false;
    DerIn k(ek);
    if (!takeOctets(k, 32) || (k.peek() == kPrim0 && !k.skip(kPrim0)) || !takeOctets(k, 4) ||
        !k.empty())
        return false;
    // The transport parameters may be missing as a whole, and so may the ephemeral key within
    // them; whatever is present must have the exact shape.
    if (t.peek() == kCtx0) {
        std::string_view tp, oid;
        if (!t.take(kCtx0, tp))
            return false;
        DerIn p(tp);
        if (!takeOid(p, oid) || !knownParamSet(oid))
            return false;
        if (p.peek() == kCtx0) {
            std::string_view spki, alg, bits, keyOid;
            if (!p.take(kCtx0, spki))
                return false;
            DerIn s(spki);
            if (!s.take(kSeq, alg) || !soundKeyAlgorithm(alg, keyOid) || !s.take(kBits, bits) ||
                !s.empty())
                return false;
            // No unused bits, and the point as an octet string of 64 or 128 bytes.
            if (bits.empty() || bits[0] != 0)
                return false;
            // bits[0] is the count of unused bits, so the octet string starts at 1. A 64-byte
            // point makes bits 67 bytes long (00 04 40 and the point), a 128-byte one 132 (00 04
            // 81 80 and the point).
            DerIn b(bits.substr(1));
            std::string_view point;
            if (!b.take(kOctets, point) || !b.empty() ||
                (point.size() != 64 && point.size() != 128))
                return false;
        }
        if (!takeOctets(p, 8) || !p.empty())
            return false;
    }
    return t.empty();
}

// KeyTransRecipientInfo; a GOST key's encrypted key is checked as GostR3410-KeyTransport.
// Other kinds of recipient are not ours to open.
bool soundRecipient(std::string_view body) {
    DerIn r(body);
    std::string_view alg, oid, encryptedKey;
    if (!r.skip(kInt))
        return false;
    // The recipient is named by issuer and serial (a sequence) or by key identifier (primitive tag
    // 0); either is stepped over without looking inside.
    if (!(r.peek() == kSeq ? r.skip(kSeq) : r.skip(kPrim0)))
        return false;
    if (!r.take(kSeq, alg) || !soundKeyAlgorithm(alg, oid) || !r.take(kOctets, encryptedKey) ||
        !r.empty())
        return false;
    // An OID shorter than the prefix simply compares unequal. A recipient whose algorithm lies
    // outside the arc passes without the GOST check.
    return oid.substr(0, kOidGostArc.size()) != kOidGostArc || soundGostKeyTransport(encryptedKey);
}

// EncryptedContentInfo with GOST 28147-89: an 8-byte IV and a known parameter set.
bool soundContent(std::string_view body) {
    DerIn c(body);
    std::string_view type, alg, cipher, params, paramSet;
    if (!takeOid(c, type) || !c.take(kSeq, alg))
        return false;
    DerIn a(alg);
    if (!takeOid(a, cipher) || cipher != kOidGost89 || !a.take(kSeq, params) || !a.empty())
        return false;
    DerIn p(params);
    if (!takeOctets(p, 8) || !takeOid(p, paramSet) || !knownParamSet(paramSet) || !p.empty())
        return false;
    // The ciphertext is optional and may be primitive or constructed. The result of skip can be
    // ignored: if it fails, the cursor stays put and the test below refuses the message.
    if (c.peek() == kPrim0 || c.peek() == kCtx0)
        (void)c.skip(c.peek());
    return c.empty();
}

bool soundEnveloped(std::string_view der) {
    DerIn top(der);
    std::string_view ci, type, wrapped, ed, ris, eci;
    if (!top.take(kSeq, ci) || !top.empty())
        return false;
    DerIn c(ci);
    if (!takeOid(c, type) || type != kOidEnveloped || !c.take(kCtx0, wrapped) || !c.empty())
        return false;
    DerIn w(wrapped);
    if (!w.take(kSeq, ed) || !w.empty())
        return false;
    DerIn e(ed);
    // Steps over the version and the optional originator information to reach the set of
    // recipients.
    if (!e.skip(kInt) || (e.peek() == kCtx0 && !e.skip(kCtx0)) || !e.take(kSet, ris))
        return false;
    DerIn r(ris);
    int count = 0;
    for (std::string_view ri; !r.empty(); ++count)
        if (!r.take(kSeq, ri) || !soundRecipient(ri))
            return false;
    if (count == 0 || !e.take(kSeq, eci) || !soundContent(eci))
        return false;
    // The optional unprotected attributes are skipped unread.
    if (e.peek() == kCtx1 && !e.skip(kCtx1))
        return false;
    return e.empty();
}

} // namespace

// Parses, checks the shape and only then decrypts; the check has to stay ahead of CMS_decrypt. out
// is assigned only on success.
bool cmsDecrypt(std::string_view message, X509* cert, EVP_PKEY* key, std::string& out,
                std::string* why) {
    if (!ready(why))
        return false;
    Cms cms = readCms(message);
    if (!cms || OBJ_obj2nid(CMS_get0_type(cms.get())) != NID_pkcs7_enveloped) {
        setWhy(why, "not an enveloped message");
        return false;
    }
    {
        Bio der(BIO_new(BIO_s_mem()));
        // The re-encoded string is a temporary that lives until the whole condition is evaluated,
        // long enough for the views soundEnveloped takes into it.
        if (!der || i2d_CMS_bio(der.get(), cms.get()) <= 0 || !soundEnveloped(memOut(der.get()))) {
            // Our own check queues no OpenSSL error, so setWhy would add "unknown error"; a fixed
            // text is given instead.
            ERR_clear_error();
            if (why)
                *why = "malformed enveloped message or unknown algorithm parameters";
            return false;
        }
    }
    Bio o(BIO_new(BIO_s_mem()));
    // The certificate picks out the matching recipient; when it is null, OpenSSL tries the key on
    // the recipients in turn.
    if (!key || CMS_decrypt(cms.get(), key, cert, nullptr, o.get(), CMS_BINARY) != 1) {
        setWhy(why, "decryption failed");
        return false;
    }
    out = memOut(o.get());
    return true;
}

namespace {
// The DER form lets names be compared as plain bytes; a missing name gives an empty string.
std::string nameDer(const X509_NAME* name) {
    unsigned char* p = nullptr;
    int n = name ? i2d_X509_NAME(name, &p) : -1;
    if (n <= 0)
        return {};
    std::string s(reinterpret_cast<char*>(p), static_cast<std::size_t>(n));
    OPENSSL_free(p);
    return s;
}
// The magnitude, most significant byte first and without padding: 266 becomes 01 0A, and 255,
// stored in DER as 00 FF, becomes FF.
std::string serialBytes(const ASN1_INTEGER* serial) {
    if (!serial)
        return {};
    BIGNUM* bn = ASN1_INTEGER_to_BN(serial, nullptr);
    std::string s(static_cast<std::size_t>(BN_num_bytes(bn)), '\0');
    BN_bn2bin(bn, reinterpret_cast<unsigned char*>(s.data()));
    BN_free(bn);
    // Zero has no bytes as a BIGNUM, so it is written as one zero byte; an empty string is thus
    // left to mean that there was no serial.
    if (s.empty())
        s.assign(1, '\0');
    return s;
}
} // namespace

std::string certText(X509* cert) {
    Bio out(BIO_new(BIO_s_mem()));
    // Taking ESC_MSB out of the flags lets non-ASCII letters in names appear as UTF-8 instead of
    // escaped bytes.
    if (!cert || X509_print_ex(out.get(), cert, XN_FLAG_ONELINE & ~ASN1_STRFLGS_ESC_MSB, 0) <= 0) {
        ERR_clear_error();
        return {};
    }
    return memOut(out.get());
}

// Built with the same helpers as the entries of cmsRecipients and cmsSigners, so a certificate can
// be matched to a message by comparing both fields byte for byte.
IssuerSerial issuerSerial(X509* cert) {
    if (!cert)
        return {};
    return {nameDer(X509_get_issuer_name(cert)), serialBytes(X509_get0_serialNumber(cert))};
}

// Needs neither a key nor the engine, as it only parses, so it can tell which key to use before
// cmsDecrypt is called.
bool cmsRecipients(std::string_view message, std::vector<IssuerSerial>& out) {
    out.clear();
    Cms cms = readCms(message);
    if (!cms || OBJ_obj2nid(CMS_get0_type(cms.get())) != NID_pkcs7_enveloped) {
        ERR_clear_error();
        return false;
    }
    STACK_OF(CMS_RecipientInfo)* ris = CMS_get0_RecipientInfos(cms.get());
    for (int i = 0; ris && i < sk_CMS_RecipientInfo_num(ris); ++i) {
        CMS_RecipientInfo* ri = sk_CMS_RecipientInfo_value(ris, i);
        ASN1_OCTET_STRING* keyid = nullptr;
        X509_NAME* issuer = nullptr;
        ASN1_INTEGER* sno = nullptr;
        // Recipients of other kinds, or named by key identifier, are passed over, so the list may
        // be shorter than the message's own, even empty, with true returned. The get0 pointers
        // belong to cms; the helpers copy from them.
        if (CMS_RecipientInfo_type(ri) == CMS_RECIPINFO_TRANS &&
            CMS_RecipientInfo_ktri_get0_signer_id(ri, &keyid, &issuer, &sno) == 1 && issuer)
            out.push_back({nameDer(issuer), serialBytes(sno)});
    }
    return true;
}

// Lists the signers the message claims; no signature is checked, which is the work of cmsVerify.
bool cmsSigners(std::string_view message, std::vector<IssuerSerial>& out) {
    out.clear();
    Cms cms = readCms(message);
    if (!cms || OBJ_obj2nid(CMS_get0_type(cms.get())) != NID_pkcs7_signed) {
        ERR_clear_error();
        return false;
    }
    STACK_OF(CMS_SignerInfo)* infos = CMS_get0_SignerInfos(cms.get());
    for (int i = 0; infos && i < sk_CMS_SignerInfo_num(infos); ++i) {
        ASN1_OCTET_STRING* keyid = nullptr;
        X509_NAME* issuer = nullptr;
        ASN1_INTEGER* sno = nullptr;
        // A signer named by key identifier leaves issuer null and is left out of the list.
        if (CMS_SignerInfo_get0_signer_id(sk_CMS_SignerInfo_value(infos, i), &keyid, &issuer,
                                          &sno) == 1 &&
            issuer)
            out.push_back({nameDer(issuer), serialBytes(sno)});
    }
    return true;
}

// Tells only the type of the message and verifies nothing. Since "no" is an ordinary answer, the
// errors of a failed parse are cleared.
bool isSignedData(std::string_view message) {
    Cms cms = readCms(message);
    bool yes = cms && OBJ_obj2nid(CMS_get0_type(cms.get())) == NID_pkcs7_signed;
    ERR_clear_error();
    return yes;
}

} // namespace tq::gost
