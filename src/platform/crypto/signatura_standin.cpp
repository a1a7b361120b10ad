// Our Signatura library "spki1.dll" over OpenSSL CMS with the GOST engine (signatura_api.h).
//
// Everything the library hands out (find results, verification, signer and recipient
// descriptions, result blobs) lives in an arena registered under the address the caller
// holds, and is freed by the matching free entry; an address that was not handed out is
// ignored. Contexts are numbered handles; their stores are read from the folders when an
// operation needs them, so imports are seen at once.
#define OPENSSL_SUPPRESS_DEPRECATED

#include "platform/crypto/signatura_api.h"

#include "platform/base64.h"
#include "platform/codepage.h"
#include "platform/crypto/cryptoapi_api.h"
#include "platform/crypto/gost.h"
#include "platform/dyn.h"
#include "platform/fs.h"

#include <openssl/pem.h> // before cms.h: its PEM functions are declared only after it

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

namespace tq::spki {

namespace {

// Also keeps the casts to int and int32_t in range: 256 << 20 is 268435456, well below INT_MAX, so
// a length that passed this check fits the OpenSSL calls and the LEN fields.
constexpr std::size_t kMaxData = 256u << 20; // a message or its data
constexpr std::size_t kMaxObject = 4u << 20; // an imported file, a store file
// readStore counts a file once its extension and size fit, so other files in the folder don't use
// up the limit.
constexpr std::size_t kMaxStoreFiles = 4096; // files of a store folder looked at
// Bounds both the list a caller gives encryptMem and the list encryptedInfoMem finds inside a
// message.
constexpr int32_t kMaxRecipients = 1024;

// ---- Arenas -----------------------------------------------------------------------------------
struct Arena {
    // Must stay a deque: appending leaves the existing strings where they are, so pointers already
    // handed out stay good. A vector would move short strings, whose characters lie inside the
    // string object itself.
    std::deque<std::string> texts;
    // The outer deque keeps each inner vector in place, but the inner one may still move its
    // elements while it grows. It has to be filled completely before its data() goes into a
    // record.
    std::deque<std::vector<Policy>> policies;
    std::deque<std::vector<const char*>> oids;
    std::deque<std::vector<Extension>> extensions;
    // Handed to the caller as one plain array, so it is sized once, before its address is given
    // out. The same goes for signs, signers and recipients.
    std::vector<CertRecord> records;
    // A deque because SignerInfo::ID points at single elements while signedInfoMem is still
    // appending more.
    std::deque<CertId> ids;
    std::vector<SignEntry> signs;
    std::vector<SignerInfo> signers;
    std::vector<CertId> recipients;

    // Copies the text into the arena; the pointer lives exactly as long as the arena, and does not
    // depend on the OpenSSL object the text was read from.
    const char* text(std::string s) {
        texts.push_back(std::move(s));
        return texts.back().c_str();
    }
    // Empty input gives LEN 0 with a non-null BUF, so readers have to go by LEN.
    Blob blob(std::string s) {
        texts.push_back(std::move(s));
        Blob b;
        b.LEN = static_cast<int32_t>(texts.back().size());
        b.BUF = reinterpret_cast<uint8_t*>(texts.back().data());
        return b;
    }
};

// Guards the arenas, the blocks, the contexts and the handle counter. It is not recursive:
// context(), keepArena(), dropArena() and giveBlock() take it themselves and must not be called
// while it is held.
std::mutex gMutex;
std::map<const void*, std::unique_ptr<Arena>> gArenas; // by the address the caller holds
std::map<void*, std::size_t> gBlocks;                  // result blobs (malloc)

// The key is an address inside the arena's own data. Moving the unique_ptr leaves the Arena object
// where it is, so the pointers in the result structure stay good.
void keepArena(const void* key, std::unique_ptr<Arena> a) {
    std::lock_guard lock(gMutex);
    gArenas[key] = std::move(a);
}
// Null is accepted because results without entries carry a null pointer and have no registered
// arena.
void dropArena(const void* key) {
    if (!key)
        return;
    // Declared before the lock so that it is destroyed after it: the arena, which may hold many
    // records, is freed once the mutex has been released.
    std::unique_ptr<Arena> gone;
    std::lock_guard lock(gMutex);
    auto it = gArenas.find(key);
    if (it != gArenas.end()) {
        gone = std::move(it->second);
        gArenas.erase(it);
    }
}

// A result blob: library memory, one zero byte past the end.
bool giveBlock(const std::string& bytes, Blob* out) {
    // The extra byte also makes an empty result a real allocation, so the caller gets a non-null
    // address it can pass to freeMem. The memory comes from calloc because freeMem releases it
    // with free.
    auto* p = static_cast<uint8_t*>(std::calloc(bytes.size() + 1, 1));
    if (!p)
        return false;
    std::memcpy(p, bytes.data(), bytes.size());
    {
        // Registered before the address is given out; freeMem refuses an address that is not in
        // this map.
        std::lock_guard lock(gMutex);
        gBlocks[p] = bytes.size();
    }
    out->LEN = static_cast<int32_t>(bytes.size());
    out->BUF = p;
    return true;
}

// ---- Contexts ---------------------------------------------------------------------------------
struct Context {
    std::string pse;   // folder of the personal store, program path ending in "\"
    std::string local; // folder of the local store
    // Cleared by initializeEx according to the flags. ownKey then returns null, while work that
    // needs certificates alone goes on.
    bool keyAccess = true;
    // Used to open key.pem and to write the key of a new certificate request.
    std::string pin;
};

// Shared pointers, so a call already running keeps its context even if another thread closes the
// handle meanwhile.
std::map<int32_t, std::shared_ptr<Context>> gContexts;
// The last handle given out. It is raised before use, so the first handle is 1 and 0 is never a
// valid one.
int32_t gNextHandle = 0;

// Returns null for an unknown or closed handle, which the entry points report as kErrContext.
std::shared_ptr<Context> context(int32_t h) {
    std::lock_guard lock(gMutex);
    auto it = gContexts.find(h);
    return it == gContexts.end() ? nullptr : it->second;
}

// A colon in second place counts as a drive, so "C:\keys" and also "C:keys" are absolute, while
// "keys\a" is not.
bool isAbsolute(std::string_view p) {
    return (!p.empty() && (p[0] == '\\' || p[0] == '/')) || (p.size() >= 2 && p[1] == ':');
}

// The folder a store URL names: the path itself when it is a folder, else the folder of the
// file; relative paths under the crypto root.
bool storeFolder(const char* url, std::string_view prefix, std::string& folder) {
    // The prefix is compared without regard to case and must be there; a bare path without it is
    // refused, and so is a prefix with nothing after it.
    if (!url || !startsNoCase1251(url, prefix))
        return false;
    std::string path(url + prefix.size());
    if (path.empty())
        return false;
    if (!isAbsolute(path)) {
        path = fs::withBackslash(capi::cryptoRoot()) + path;
    }
    // Anything that is not an existing folder is taken for a file name. The URL of a folder that
    // does not exist yet therefore yields the folder above it.
    if (!fs::isDir(path))
        path = fs::folderOf(path);
    // Exactly one backslash is put back below, because the users of pse and local append bare file
    // names such as "cert.pem" to them. A path with nothing left is refused.
    path = fs::withoutSeparators(path, fs::kSeparators);
    if (path.empty())
        return false;
    folder = path + "\\";
    return true;
}

// The size is checked before reading, so an oversized file is not loaded. The caller can't tell a
// missing file from one that is too large or unreadable.
bool readSmall(const std::string& path, std::string& out) {
    fs::Info info;
    if (!fs::stat(path, info).ok() || info.size > kMaxObject)
        return false;
    return fs::readAll(path, out).ok();
}

// Read from the disk on each call, so a certificate just installed by importFile is used by the
// next operation. Null means missing, too large or not a certificate.
gost::Cert ownCert(const Context& c) {
    std::string b;
    if (!readSmall(c.pse + "cert.pem", b))
        return nullptr;
    return gost::certFromBytes(b);
}

// Null has several causes: key access switched off for the context, no readable key.pem, or a key
// that does not open with the context's PIN. Callers can't tell them apart.
gost::Pkey ownKey(const Context& c) {
    std::string b;
    if (!c.keyAccess || !readSmall(c.pse + "key.pem", b))
        return nullptr;
    return gost::keyFromPem(b, c.pin);
}

// Owns the objects. Code that takes raw pointers from it, as findCert and verifyMem do, must keep
// the owners alive until it has finished with them.
struct StoreContent {
    std::vector<gost::Cert> certs;
    std::vector<gost::Crl> crls;
};

// The extensions in the list must be given in lower case, since only the name is lowered: "CA.CER"
// matches ".cer".
bool hasExt(std::string_view name, std::initializer_list<const char*> exts) {
    std::string l = lower1251(name);
    for (const char* e : exts) {
        std::size_t n = std::strlen(e);
        // The name must be longer than the extension, so a file called just ".cer" does not match.
        if (l.size() > n && l.compare(l.size() - n, n, e) == 0)
            return true;
    }
    return false;
}

std::string der(X509* x) {
    return gost::certToDer(x);
}

// Two certificates are the same when their DER encodings are equal, whatever form the files had.
// The first one added stays, so the order of calls decides the position; null is ignored.
void addUnique(std::vector<gost::Cert>& to, gost::Cert x) {
    if (!x)
        return;
    std::string d = der(x.get());
    for (const auto& c : to)
        if (der(c.get()) == d)
            return;
    to.push_back(std::move(x));
}

// The local store's certificates and lists; the working certificate comes first when
// `withOwn` is set.
StoreContent readStore(const Context& c, bool withOwn) {
    StoreContent s;
    // Added before the folder is read, so that a copy of the working certificate in the local
    // store is the one dropped as a duplicate.
    if (withOwn)
        addUnique(s.certs, ownCert(c));
    std::vector<fs::Entry> entries;
    // An unreadable or missing local folder is not an error: the result then holds at most the
    // working certificate.
    if (!fs::list(c.local, entries).ok())
        return s;
    std::size_t looked = 0;
    for (const auto& e : entries) {
        if (e.info.attrib & fs::AttrDirectory || e.info.size > kMaxObject)
            continue;
        // The .crl extension settles the type. The other extensions don't, so those files are
        // tried as a certificate first and as a revocation list second.
        bool crl = hasExt(e.name, {".crl"});
        if (!crl && !hasExt(e.name, {".pem", ".cer", ".crt", ".der"}))
            continue;
        if (++looked > kMaxStoreFiles)
            break;
        std::string b;
        // A file that can't be read or parsed is passed over, so one broken file does not make the
        // whole store unusable.
        if (!fs::readAll(c.local + e.name, b).ok())
            continue;
        if (crl) {
            if (gost::Crl l = gost::crlFromBytes(b))
                s.crls.push_back(std::move(l));
        } else if (gost::Cert x = gost::certFromBytes(b)) {
            addUnique(s.certs, std::move(x));
        } else if (gost::Crl l = gost::crlFromBytes(b)) {
            s.crls.push_back(std::move(l));
        }
    }
    return s;
}

// ---- Certificate records ------------------------------------------------------------------------
std::string utf8Of(const ASN1_STRING* s) {
    // OpenSSL converts from whichever ASN.1 string type the field uses and allocates the buffer,
    // which must be freed here. A negative length means failure and gives an empty text.
    unsigned char* u = nullptr;
    int n = ASN1_STRING_to_UTF8(&u, s);
    if (n < 0)
        return {};
    std::string r(reinterpret_cast<char*>(u), static_cast<std::size_t>(n));
    OPENSSL_free(u);
    return utf8ToCp1251(r);
}

// Gives the label before "=" in a name. matches() compares whole names as text, so changing a
// label here stops callers' stored issuer and subject texts from matching.
std::string keyOf(int nid, const ASN1_OBJECT* obj) {
    switch (nid) {
    case NID_pkcs9_emailAddress:
        return "E";
    case NID_title:
        return "T";
    case NID_stateOrProvinceName:
        return "ST";
    default:
        break;
    }
    // Types OpenSSL knows get its short name, such as CN, O or OU; unknown ones fall through to
    // the dotted number.
    if (nid != NID_undef)
        if (const char* sn = OBJ_nid2sn(nid))
            return sn;
    char buf[80];
    OBJ_obj2txt(buf, sizeof buf, obj, 1);
    return buf;
}

// "CN=..., O=..., C=RU": the most specific part first.
std::string dnText(const X509_NAME* name) {
    std::string out;
    // Runs from the last entry to the first: a name encoded as C=RU, O=Bank, CN=Ivanov is shown as
    // "CN=Ivanov, O=Bank, C=RU".
    for (int i = X509_NAME_entry_count(name) - 1; i >= 0; --i) {
        const X509_NAME_ENTRY* e = X509_NAME_get_entry(name, i);
        const ASN1_OBJECT* o = X509_NAME_ENTRY_get_object(e);
        if (!out.empty())
            out += ", ";
        out += keyOf(OBJ_obj2nid(o), o) + "=" + utf8Of(X509_NAME_ENTRY_get_data(e));
    }
    return out;
}

// Two upper-case digits per byte, leading zeros kept: the bytes 0A F3 give "0AF3".
std::string hexOf(const unsigned char* p, std::size_t n) {
    static const char* d = "0123456789ABCDEF";
    std::string s;
    for (std::size_t i = 0; i < n; ++i) {
        s += d[p[i] >> 4];
        s += d[p[i] & 15];
    }
    return s;
}

// Goes through a BIGNUM because serial numbers may be far longer than a machine integer. Returns
// an empty text if the conversion fails.
std::string serialText(const ASN1_INTEGER* serial) {
    BIGNUM* bn = ASN1_INTEGER_to_BN(serial, nullptr);
    if (!bn)
        return {};
    char* h = BN_bn2hex(bn);
    std::string s = h ? h : "";
    OPENSSL_free(h);
    BN_free(bn);
    return s;
}

// Seconds since 1970 in UTC, hence timegm and not mktime. A missing or unreadable time gives 0.
int32_t seconds(const ASN1_TIME* t) {
    struct tm tm {};
    if (!t || ASN1_TIME_to_tm(t, &tm) != 1)
        return 0;
    long long s = timegm(&tm);
    // The field has 32 bits, so a date after January 2038 is held at 2147483647 and does not wrap
    // round to a negative time.
    return static_cast<int32_t>(std::clamp<long long>(s, INT_MIN, INT_MAX));
}

std::string oidText(const ASN1_OBJECT* o) {
    char buf[128];
    int n = OBJ_obj2txt(buf, sizeof buf, o, 1);
    return n > 0 ? std::string(buf) : std::string();
}

uint32_t keyUsage(X509* x) {
    uint32_t u = X509_get_key_usage(x);
    // OpenSSL returns this value when the certificate has no key usage extension. Here that counts
    // as no usage at all, so a search asking for a usage bit does not find such a certificate.
    if (u == UINT32_MAX)
        return 0;
    uint32_t r = 0;
    // OpenSSL's bits and the library's are separate sets of constants, so each bit is translated
    // on its own and the value is not passed through.
    const std::pair<uint32_t, uint32_t> map[] = {{KU_DIGITAL_SIGNATURE, kUsageDigitalSignature},
                                                 {KU_NON_REPUDIATION, kUsageNonRepudiation},
                                                 {KU_KEY_ENCIPHERMENT, kUsageKeyEncipherment},
                                                 {KU_DATA_ENCIPHERMENT, kUsageDataEncipherment},
                                                 {KU_KEY_CERT_SIGN, kUsageCertSign},
                                                 {KU_CRL_SIGN, kUsageCrlSign},
                                                 {KU_ENCIPHER_ONLY, kUsageEncipherOnly},
                                                 {KU_DECIPHER_ONLY, kUsageDecipherOnly}};
    for (auto [from, to] : map)
        if (u & from)
            r |= to;
    return r;
}

// Copies the names of one alternative-name extension into the arena. Fields without a matching
// name keep their defaults, and when a kind occurs more than once the last one wins.
void altName(Arena& a, X509* x, int nid, AltName& out) {
    auto* names = static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(x, nid, nullptr, nullptr));
    if (!names)
        return;
    for (int i = 0; i < sk_GENERAL_NAME_num(names); ++i) {
        const GENERAL_NAME* g = sk_GENERAL_NAME_value(names, i);
        switch (g->type) {
        case GEN_EMAIL:
            out.EMAILADDRESS = a.text(utf8Of(g->d.rfc822Name));
            break;
        case GEN_DNS:
            out.DNS = a.text(utf8Of(g->d.dNSName));
            break;
        case GEN_URI:
            out.URI = a.text(utf8Of(g->d.uniformResourceIdentifier));
            break;
        case GEN_IPADD:
            if (g->d.iPAddress->length == 4) {
                const unsigned char* p = g->d.iPAddress->data;
                out.IP = a.text(std::to_string(p[0]) + "." + std::to_string(p[1]) + "." +
                                std::to_string(p[2]) + "." + std::to_string(p[3]));
            } else {
                out.IP = a.text(
                    hexOf(g->d.iPAddress->data, static_cast<std::size_t>(g->d.iPAddress->length)));
            }
            break;
        case GEN_DIRNAME:
            for (int k = 0; k < X509_NAME_entry_count(g->d.directoryName); ++k) {
                const X509_NAME_ENTRY* e = X509_NAME_get_entry(g->d.directoryName, k);
                const char* v = a.text(utf8Of(X509_NAME_ENTRY_get_data(e)));
                switch (OBJ_obj2nid(X509_NAME_ENTRY_get_object(e))) {
                case NID_organizationName:
                    out.ORGANIZATIONNAME = v;
                    break;
                case NID_registeredAddress:
                    out.REGISTREDADDRESS = v;
                    break;
                case NID_surname:
                    out.SURNAME = v;
                    break;
                case NID_businessCategory:
                    out.BUSINESSCATEGORY = v;
                    break;
                case NID_telephoneNumber:
                    out.TELEPHONENUMBER = v;
                    break;
                case NID_description:
                    out.DESCRIPTION = v;
                    break;
                case NID_postalAddress:
                    out.PHYSICALDELIVERY = v;
                    break;
                default:
                    break;
                }
            }
            break;
        default:
            break;
        }
    }
    // Frees the decoded copy; the texts in `out` stay good because they were copied into the
    // arena.
    GENERAL_NAMES_free(names);
}

void policies(Arena& a, X509* x, CertRecord& r) {
    auto* ps = static_cast<CERTIFICATEPOLICIES*>(
        X509_get_ext_d2i(x, NID_certificate_policies, nullptr, nullptr));
    if (!ps)
        return;
    // A list of its own for this record. It is filled to the end before its address is taken
    // below, because growing it could move the elements.
    a.policies.emplace_back();
    auto& v = a.policies.back();
    // At most 64 policies are copied, and POLICY_NUM is taken from the copied list, so count and
    // array agree.
    for (int i = 0; i < sk_POLICYINFO_num(ps) && i < 64; ++i) {
        const POLICYINFO* pi = sk_POLICYINFO_value(ps, i);
        Policy p;
        p.OID = a.text(oidText(pi->policyid));
        for (int q = 0; pi->qualifiers && q < sk_POLICYQUALINFO_num(pi->qualifiers); ++q) {
            const POLICYQUALINFO* qi = sk_POLICYQUALINFO_value(pi->qualifiers, q);
            // Only user notices have a place in the record; other qualifiers, such as the address
            // of a practice statement, are skipped. With several notices the later one overwrites
            // the fields it carries.
            if (OBJ_obj2nid(qi->pqualid) != NID_id_qt_unotice || !qi->d.usernotice)
                continue;
            const USERNOTICE* un = qi->d.usernotice;
            if (un->exptext)
                p.TEXT = a.text(utf8Of(un->exptext));
            if (un->noticeref) {
                if (un->noticeref->organization)
                    p.ORGNAME = a.text(utf8Of(un->noticeref->organization));
                // The record has room for one number, so the first of the notice's list is taken.
                if (sk_ASN1_INTEGER_num(un->noticeref->noticenos) > 0)
                    p.NOTICE_NUM = static_cast<int32_t>(
                        ASN1_INTEGER_get(sk_ASN1_INTEGER_value(un->noticeref->noticenos, 0)));
            }
        }
        v.push_back(p);
    }
    CERTIFICATEPOLICIES_free(ps);
    r.POLICY_NUM = static_cast<int32_t>(v.size());
    r.PPOLICIES = v.empty() ? nullptr : v.data();
}

// An absent extension and one that can't be decoded both give an empty list. In matches() such a
// certificate fails any usage that is asked for.
std::vector<std::string> extKeyUsages(X509* x) {
    std::vector<std::string> out;
    auto* eku =
        static_cast<EXTENDED_KEY_USAGE*>(X509_get_ext_d2i(x, NID_ext_key_usage, nullptr, nullptr));
    if (!eku)
        return out;
    for (int i = 0; i < sk_ASN1_OBJECT_num(eku); ++i)
        out.push_back(oidText(sk_ASN1_OBJECT_value(eku, i)));
    EXTENDED_KEY_USAGE_free(eku);
    return out;
}

// The GOST R 34.11-2012 digest, 256 bits, over the complete DER encoding. The same value
// identifies a certificate in records, in signer ids and in search templates, so the three have to
// stay in step.
std::string certHash(X509* x) {
    std::string h;
    gost::digest("md_gost12_256", der(x), h);
    return h;
}

// Everything the record points to is copied into the arena. The certificate may be freed
// afterwards, but the record must not be used once the arena is gone.
void fillRecord(Arena& a, X509* x, CertRecord& r) {
    r = CertRecord{};
    // Sets the low 19 field bits for every record, whether or not the certificate has the
    // extensions behind them; a missing part shows as a null pointer or a zero count.
    r.FIELDS = 0x7FFFF;
    r.ISSUER = a.text(dnText(X509_get_issuer_name(x)));
    r.SUBJECT = a.text(dnText(X509_get_subject_name(x)));
    r.SERIALNUMBER = a.text(serialText(X509_get0_serialNumber(x)));
    ASN1_OBJECT* alg = nullptr;
    // The algorithm object belongs to the certificate's public key and must not be freed here.
    if (X509_PUBKEY_get0_param(&alg, nullptr, nullptr, nullptr, X509_get_X509_PUBKEY(x)) && alg)
        r.ALGORITHM = a.text(oidText(alg));
    r.NOTBEFORE = seconds(X509_get0_notBefore(x));
    r.NOTAFTER = seconds(X509_get0_notAfter(x));
    r.KEYUSAGE = keyUsage(x);
    // The private key's period starts out as the certificate's own. The extension may give just
    // one of the two bounds, so each is replaced separately.
    r.NOTBEFOREPRIVATE = r.NOTBEFORE;
    r.NOTAFTERPRIVATE = r.NOTAFTER;
    if (auto* pu = static_cast<PKEY_USAGE_PERIOD*>(
            X509_get_ext_d2i(x, NID_private_key_usage_period, nullptr, nullptr))) {
        if (pu->notBefore)
            r.NOTBEFOREPRIVATE = seconds(pu->notBefore);
        if (pu->notAfter)
            r.NOTAFTERPRIVATE = seconds(pu->notAfter);
        PKEY_USAGE_PERIOD_free(pu);
    }
    altName(a, x, NID_issuer_alt_name, r.ISSUERALTNAME);
    altName(a, x, NID_subject_alt_name, r.SUBJECTALTNAME);
    if (const ASN1_OCTET_STRING* ski = X509_get0_subject_key_id(x))
        r.KEYID = a.text(hexOf(ski->data, static_cast<std::size_t>(ski->length)));
    policies(a, x, r);
    std::vector<std::string> eku = extKeyUsages(x);
    if (!eku.empty()) {
        a.oids.emplace_back();
        // The list is filled completely before PEXTKEYUSAGE takes its address, since push_back may
        // move the elements.
        for (auto& o : eku)
            a.oids.back().push_back(a.text(o));
        r.EXTKEYUSAGE_NUM = static_cast<int32_t>(eku.size());
        r.PEXTKEYUSAGE = a.oids.back().data();
    }
    int n = X509_get_ext_count(x);
    if (n > 0) {
        a.extensions.emplace_back();
        auto& v = a.extensions.back();
        // No more than 64 extensions are copied; the count set below comes from the list and not
        // from n.
        for (int i = 0; i < n && i < 64; ++i) {
            X509_EXTENSION* e = X509_get_ext(x, i);
            const ASN1_OCTET_STRING* d = X509_EXTENSION_get_data(e);
            Extension ext;
            ext.OID = a.text(oidText(X509_EXTENSION_get_object(e)));
            ext.CRITICAL = X509_EXTENSION_get_critical(e) ? 1 : 0;
            Blob b = a.blob(std::string(reinterpret_cast<const char*>(d->data),
                                        static_cast<std::size_t>(d->length)));
            ext.LEN = b.LEN;
            ext.DATA = b.BUF;
            // The first byte of the value is its DER tag, for example 0x30 for a SEQUENCE. An
            // empty value gives 0.
            ext.TYPE = b.LEN > 0 ? b.BUF[0] : 0;
            v.push_back(ext);
        }
        r.EXTENSION_NUM = static_cast<int32_t>(v.size());
        r.PEXTENSIONS = v.data();
    }
    // The encoding a caller passes back in EncryptParam to name a recipient; encryptMem reads it
    // from there.
    r.CERTENCODED = a.blob(der(x));
    r.CERTHASH = a.blob(certHash(x));
}

// The template's criteria (FIELDS) against one certificate.
bool matches(X509* x, const CertRecord& t) {
    // For issuer, serial number and subject, a set flag with a null text is ignored and not
    // treated as a mismatch. Names must agree byte for byte with dnText, including order and ", "
    // separators.
    if (t.FIELDS & kFieldIssuer && t.ISSUER && dnText(X509_get_issuer_name(x)) != t.ISSUER)
        return false;
    // Hexadecimal digits may come in either case, so "0a1f" finds 0A1F.
    if (t.FIELDS & kFieldSerial && t.SERIALNUMBER &&
        !equalNoCase1251(serialText(X509_get0_serialNumber(x)), t.SERIALNUMBER))
        return false;
    if (t.FIELDS & kFieldSubject && t.SUBJECT && dnText(X509_get_subject_name(x)) != t.SUBJECT)
        return false;
    // All the bits asked for must be present, and further ones do no harm: a certificate with bits
    // 101 satisfies a request for 001 but not one for 011.
    if (t.FIELDS & kFieldKeyUsage && (keyUsage(x) & t.KEYUSAGE) != t.KEYUSAGE)
        return false;
    if (t.FIELDS & kFieldExtKeyUsage) {
        std::vector<std::string> have = extKeyUsages(x);
        // The count comes from the caller, so the clamp limits how far its array is read. A count
        // of zero or less sets no condition; a positive count with a null array matches nothing.
        int n = std::clamp(t.EXTKEYUSAGE_NUM, 0, 64);
        for (int i = 0; i < n; ++i) {
            const char* want = t.PEXTKEYUSAGE ? t.PEXTKEYUSAGE[i] : nullptr;
            if (!want || std::find(have.begin(), have.end(), want) == have.end())
                return false;
        }
    }
    if (t.FIELDS & kFieldCertHash) {
        // Unlike the text criteria, a hash that is asked for but not given rules out every
        // certificate.
        if (!t.CERTHASH.BUF || t.CERTHASH.LEN <= 0)
            return false;
        std::string want(reinterpret_cast<const char*>(t.CERTHASH.BUF),
                         static_cast<std::size_t>(t.CERTHASH.LEN));
        if (certHash(x) != want)
            return false;
    }
    return true;
}

// Reduces each unusable blob (null, no buffer, length not positive, over the limit) to an empty
// view, so callers need one test. The view points into the caller's buffer and owns nothing.
std::string_view bytesOf(const Blob* b) {
    if (!b || !b->BUF || b->LEN <= 0 || static_cast<std::size_t>(b->LEN) > kMaxData)
        return {};
    return {reinterpret_cast<const char*>(b->BUF), static_cast<std::size_t>(b->LEN)};
}

using CmsPtr = std::unique_ptr<CMS_ContentInfo, decltype(&CMS_ContentInfo_free)>;

// Tries plain DER first, then a PEM "CMS" block, then a PEM "PKCS7" block. Null means that none of
// them fitted, or that the input was empty or too large.
CmsPtr readCms(std::string_view bytes) {
    CmsPtr none(nullptr, &CMS_ContentInfo_free);
    if (bytes.empty() || bytes.size() > kMaxData)
        return none;
    BIO* in = BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size()));
    CMS_ContentInfo* c = d2i_CMS_bio(in, nullptr);
    // The failed DER attempt has already consumed part of the input, so the BIO is rewound before
    // the PEM reader gets it.
    if (!c) {
        (void)BIO_reset(in);
        c = PEM_read_bio_CMS(in, nullptr, nullptr, nullptr);
        if (!c) {
            BIO_free(in);
            // Reading starts again from the beginning on a fresh BIO, as the PEM attempt ran
            // through the first one.
            BIO* in2 = BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size()));
            PKCS7* p7 = PEM_read_bio_PKCS7(in2, nullptr, nullptr, nullptr);
            BIO_free(in2);
            if (p7) {
                // A PEM "PKCS7" block: the same DER.
                unsigned char* d = nullptr;
                int n = i2d_PKCS7(p7, &d);
                PKCS7_free(p7);
                if (n > 0) {
                    BIO* b = BIO_new_mem_buf(d, n);
                    c = d2i_CMS_bio(b, nullptr);
                    BIO_free(b);
                }
                OPENSSL_free(d);
            }
            // The attempts that failed left entries in the thread's OpenSSL error queue; left
            // there, they could be mistaken for errors of a later operation.
            ERR_clear_error();
            return CmsPtr(c, &CMS_ContentInfo_free);
        }
    }
    BIO_free(in);
    ERR_clear_error();
    return CmsPtr(c, &CMS_ContentInfo_free);
}

// TYPE tells the reader which part of ID is filled: 2 for the certificate hash here, 0 for issuer
// and serial number, 1 for the key identifier.
void idOfCert(Arena& a, X509* x, CertId& id) {
    id.TYPE = 2;
    id.ID.GCERTHASH = a.blob(certHash(x));
}

void idOfIssuerSerial(Arena& a, const gost::IssuerSerial& is, CertId& id) {
    id.TYPE = 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(is.issuerDer.data());
    // An issuer that can't be decoded gives an empty text, so the recipient still has its place in
    // the list. d2i moves p, not the string's own pointer.
    X509_NAME* n = d2i_X509_NAME(nullptr, &p, static_cast<long>(is.issuerDer.size()));
    id.ID.GIAS.ISSUER = a.text(n ? dnText(n) : std::string());
    X509_NAME_free(n);
    id.ID.GIAS.SERIALNUMBER =
        a.text(hexOf(reinterpret_cast<const unsigned char*>(is.serial.data()), is.serial.size()));
    // Serial numbers are shown without leading zeros, as in certificate records.
    std::string s = id.ID.GIAS.SERIALNUMBER;
    std::size_t nz = s.find_first_not_of('0');
    if (nz != std::string::npos && nz > 0)
        id.ID.GIAS.SERIALNUMBER = a.text(s.substr(nz));
}

// Secret keys and their folder are for the owner only.
bool writePrivate(const std::string& path, std::string_view data) {
    std::string folder = fs::folderOf(path, fs::kBackslash);
    ::chmod(fs::toPosix(folder).c_str(), 0700);
    // The folder's mode is set before the key is written, because the file's own mode can be set
    // only once the file exists. If that last step fails the call reports failure, although the
    // file is there.
    if (!fs::writeAtomic(path, data).ok())
        return false;
    return ::chmod(fs::toPosix(path).c_str(), 0600) == 0;
}

// Compares the encoded public keys, so it shows whether a private key belongs to a certificate
// without making a test signature. A missing certificate key or a null key counts as different.
bool samePublicKey(X509* x, EVP_PKEY* key) {
    gost::Pkey pub = gost::certPublicKey(x);
    return pub && key && gost::publicKeyDer(pub.get()) == gost::publicKeyDer(key);
}

// The first 10 bytes of the digest, so 20 hexadecimal digits. The name depends on the content
// alone: importing the same object again writes the same file and adds no second one.
std::string hashName(const std::string& derBytes) {
    std::string h;
    gost::digest("md_gost12_256", derBytes, h);
    return hexOf(reinterpret_cast<const unsigned char*>(h.data()),
                 std::min<std::size_t>(h.size(), 10));
}

// Parses the message again and writes it out as PEM. An empty result means failure, which
// exportFile has to check.
std::string pemOfCms(const std::string& derBytes) {
    CmsPtr c = readCms(derBytes);
    if (!c)
        return {};
    BIO* o = BIO_new(BIO_s_mem());
    std::string out;
    if (PEM_write_bio_CMS(o, c.get()) == 1) {
        char* p = nullptr;
        long n = BIO_get_mem_data(o, &p);
        // The memory still belongs to the BIO, so it is copied before the BIO is freed.
        out.assign(p, static_cast<std::size_t>(n));
    }
    BIO_free(o);
    return out;
}

// ---- Entry points ---------------------------------------------------------------------------
int32_t initializeEx(int32_t /*version*/, const LocalParam* p, int32_t* ctx) {
    if (!p || !ctx || p->SIZE < sizeof(uint32_t) * 2)
        return kErrParam;
    if (!gost::init())
        return kErrNotSupported;
    auto c = std::make_shared<Context>();
    // Both folders must be given, each with its own prefix; the context is registered after they
    // have been accepted, so a failure leaves no handle behind.
    if (!storeFolder(p->PSE, "pse://signed/", c->pse) ||
        !storeFolder(p->LOCALSTORE, "file://", c->local))
        return kErrParam;
    // The personal store must exist already. The local one is not checked: readStore takes a
    // missing folder as empty, and addToStore tries to create it.
    if (!fs::isDir(c->pse))
        return kErrStore;
    // Any of the top four flag bits makes the context work without the secret key: signing and
    // decrypting then end in kErrNoKey.
    c->keyAccess = (p->FLAG & 0xF0000000u) == 0;
    if (p->PINCODE)
        c->pin = p->PINCODE;
    std::lock_guard lock(gMutex);
    // Handles run from 1 to INT32_MAX - 1 and then start again at 1. Numbers still in use are
    // skipped, so a long-lived context is not replaced after the wrap.
    do {
        gNextHandle = gNextHandle >= INT32_MAX - 1 ? 1 : gNextHandle + 1;
    } while (gContexts.count(gNextHandle));
    gContexts[gNextHandle] = std::move(c);
    *ctx = gNextHandle;
    return kOk;
}

// Results and blobs already handed out are not tied to the context; they stay good until their own
// free entries are called.
int32_t uninitialize(int32_t ctx) {
    std::lock_guard lock(gMutex);
    return gContexts.erase(ctx) ? kOk : kErrContext;
}

const char* errorText(int32_t code) {
    switch (code) {
    case kOk:
        return "Успешно";
    case kErrParam:
        return "Неверный параметр";
    case kErrContext:
        return "Контекст не найден";
    case kErrStore:
        return "Справочник недоступен";
    case kErrNoOwnCert:
        return "Нет рабочего сертификата";
    case kErrNoKey:
        return "Секретный ключ недоступен";
    case kErrNotSupported:
        return "Операция не поддерживается";
    case kErrSign:
        return "Ошибка формирования подписи";
    case kErrBadSignature:
        return "Подпись неверна";
    case kErrUntrusted:
        return "Сертификат подписавшего не доверен или отозван";
    case kErrNoRecipient:
        return "Не задан ни один получатель";
    case kErrEncrypt:
        return "Ошибка шифрования";
    case kErrDecrypt:
        return "Ошибка расшифрования";
    case kErrFormat:
        return "Неверный формат объекта";
    case kErrFile:
        return "Ошибка чтения или записи файла";
    case kErrKeyMismatch:
        return "Сертификат не соответствует ключу запроса";
    case kErrTooLarge:
        return "Слишком большой объект";
    default:
        return "Неизвестная ошибка";
    }
}

int32_t getErrorText(int32_t code, char* buf, int32_t size) {
    if (!buf || size <= 0)
        return kErrParam;
    std::string t = std::string(errorText(code)) + " (" + std::to_string(code) + ")";
    // One byte is kept for the closing zero: with size 5, four characters are copied. A shortened
    // text still counts as success.
    std::size_t n = std::min<std::size_t>(t.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buf, t.data(), n);
    buf[n] = 0;
    return kOk;
}

int32_t findCert(int32_t ctx, const FindParam* p, FindResult* r) {
    if (!p || !r)
        return kErrParam;
    // Cleared before anything can fail, so the caller may pass the result to freeFindResult after
    // an error too.
    r->NUM = 0;
    r->PCERT = nullptr;
    auto c = context(ctx);
    if (!c)
        return kErrContext;
    std::vector<gost::Cert> found;
    // With this flag the search covers the working certificate alone and does not read the local
    // store; the template still applies to it.
    if (p->FLAG == 1) {
        if (gost::Cert x = ownCert(*c))
            found.push_back(std::move(x));
    } else {
        found = std::move(readStore(*c, true).certs);
    }
    auto a = std::make_unique<Arena>();
    // Plain pointers into `found`, which therefore must not change until the records have been
    // filled.
    std::vector<X509*> hits;
    for (auto& x : found)
        if (matches(x.get(), p->GCERTTEMPLATE))
            hits.push_back(x.get());
    // Finding nothing is success with NUM 0 and a null array, not an error.
    if (hits.empty())
        return kOk;
    // Sized once: the array's address becomes both the caller's pointer and the key of the arena,
    // so it must not move afterwards.
    a->records.resize(hits.size());
    for (std::size_t i = 0; i < hits.size(); ++i)
        fillRecord(*a, hits[i], a->records[i]);
    r->NUM = static_cast<int32_t>(hits.size());
    r->PCERT = a->records.data();
    keepArena(r->PCERT, std::move(a));
    return kOk;
}

int32_t freeFindResult(FindResult* r) {
    if (!r)
        return kErrParam;
    // PCERT must still be the address findCert returned, as the arena is looked up by it. It is
    // set to null below, so a second call does nothing.
    dropArena(r->PCERT);
    r->NUM = 0;
    r->PCERT = nullptr;
    return kOk;
}

int32_t freeCert(int32_t /*ctx*/, CertRecord* /*cert*/) {
    // Records belong to their find result; a single one is never handed out on its own.
    return kOk;
}

int32_t signMem(int32_t ctx, const SignParam* p, const Blob* data, void* /*reserved*/, Blob* out) {
    // A null buffer is accepted when the length is 0, so empty data can be signed; encryptMem
    // applies the same rule.
    if (!p || !data || !out || (data->LEN > 0 && !data->BUF) || data->LEN < 0)
        return kErrParam;
    if (static_cast<std::size_t>(data->LEN) > kMaxData)
        return kErrTooLarge;
    auto c = context(ctx);
    if (!c)
        return kErrContext;
    if ((p->FLAG & 1) == 0)
        return kErrNotSupported; // the vendor's own signature form
    gost::Cert own = ownCert(*c);
    if (!own)
        return kErrNoOwnCert;
    gost::Pkey key = ownKey(*c);
    // A key that does not belong to the certificate is reported as no key: a signature made with
    // it could not be checked with the certificate that goes with it.
    if (!key || !samePublicKey(own.get(), key.get()))
        return kErrNoKey;
    std::string sig;
    std::string_view in(reinterpret_cast<const char*>(data->BUF),
                        static_cast<std::size_t>(data->LEN));
    if (!gost::cmsSign(own.get(), key.get(), in, true, sig, nullptr, std::time(nullptr)))
        return kErrSign;
    return giveBlock(sig, out) ? kOk : kErrSign;
}

int32_t encryptMem(int32_t ctx, const EncryptParam* p, const Blob* data, Blob* out) {
    if (!p || !data || !out || data->LEN < 0 || (data->LEN > 0 && !data->BUF))
        return kErrParam;
    if (static_cast<std::size_t>(data->LEN) > kMaxData)
        return kErrTooLarge;
    if (!context(ctx))
        return kErrContext;
    if ((p->FLAG & 1) == 0)
        return kErrNotSupported;
    if (p->RECEIVER_NUM <= 0 || !p->PRECEIVERS)
        return kErrNoRecipient;
    if (p->RECEIVER_NUM > kMaxRecipients)
        return kErrParam;
    std::vector<gost::Cert> certs;
    std::vector<X509*> rs;
    for (int32_t i = 0; i < p->RECEIVER_NUM; ++i) {
        // One unreadable certificate fails the whole call. Skipping it would produce a message
        // that one of the intended recipients can't open, without anyone being told.
        gost::Cert x = gost::certFromBytes(bytesOf(&p->PRECEIVERS[i].CERTENCODED));
        if (!x)
            return kErrParam;
        // Taken before the move below leaves x empty. The pointer stays good while `certs` grows,
        // because the vector moves the owners and not the X509 objects.
        rs.push_back(x.get());
        certs.push_back(std::move(x));
    }
    std::string enc;
    std::string_view in(reinterpret_cast<const char*>(data->BUF),
                        static_cast<std::size_t>(data->LEN));
    if (!gost::cmsEncrypt(rs, in, enc))
        return kErrEncrypt;
    return giveBlock(enc, out) ? kOk : kErrEncrypt;
}

int32_t encryptedInfoMem(int32_t ctx, const Blob* in, EncryptedInfoResult* r) {
    if (!in || !r)
        return kErrParam;
    *r = EncryptedInfoResult{};
    if (!context(ctx))
        return kErrContext;
    std::vector<gost::IssuerSerial> rs;
    // The count comes from the message itself, so it is limited before an array of that size is
    // built.
    if (!gost::cmsRecipients(bytesOf(in), rs) ||
        rs.size() > static_cast<std::size_t>(kMaxRecipients))
        return kErrFormat;
    auto a = std::make_unique<Arena>();
    a->recipients.resize(rs.size());
    for (std::size_t i = 0; i < rs.size(); ++i)
        idOfIssuerSerial(*a, rs[i], a->recipients[i]);
    r->TYPE = 1;
    r->RECIPIENTS_NUM = static_cast<int32_t>(rs.size());
    r->RECIPIENTS = a->recipients.empty() ? nullptr : a->recipients.data();
    // Without recipients there is no address to register the arena under; it is freed on return
    // and the caller gets a null pointer.
    if (r->RECIPIENTS)
        keepArena(r->RECIPIENTS, std::move(a));
    return kOk;
}

int32_t decryptMem(int32_t ctx, const DecryptParam* p, const Blob* in, Blob* out,
                   CertRecord* /*area*/) {
    if (!p || !in || !out)
        return kErrParam;
    auto c = context(ctx);
    if (!c)
        return kErrContext;
    // Checked before the certificate and key are read, so an empty or oversized message is a
    // parameter error even when the key is unavailable.
    std::string_view msg = bytesOf(in);
    if (msg.empty())
        return kErrParam;
    gost::Cert own = ownCert(*c);
    if (!own)
        return kErrNoOwnCert;
    gost::Pkey key = ownKey(*c);
    if (!key)
        return kErrNoKey;
    std::string plain;
    if (!gost::cmsDecrypt(msg, own.get(), key.get(), plain))
        return kErrDecrypt;
    // The decrypted data goes out with a zero byte after it that LEN does not count; the caller
    // releases it through freeMem.
    return giveBlock(plain, out) ? kOk : kErrDecrypt;
}

int32_t verifyMem(int32_t ctx, const VerifyParam* p, const Blob* data, const Blob* sig,
                  void* /*reserved*/, VerifyResult* r) {
    if (!p || !data || !sig || !r)
        return kErrParam;
    *r = VerifyResult{};
    auto c = context(ctx);
    if (!c)
        return kErrContext;
    std::string_view s = bytesOf(sig);
    // Empty data with a null buffer is allowed, whereas an empty signature is a parameter error.
    if (s.empty() || data->LEN < 0 || (data->LEN > 0 && !data->BUF) ||
        static_cast<std::size_t>(data->LEN) > kMaxData)
        return kErrParam;
    if (!gost::isSignedData(s))
        return kErrFormat;
    StoreContent store = readStore(*c, true);
    gost::Trust trust;
    // Every certificate of the local store and the working one are passed as trust anchors, so
    // importing a certificate widens what verification accepts. Trust holds plain pointers, so
    // `store` must outlive the cmsVerify call.
    for (auto& x : store.certs)
        trust.anchors.push_back(x.get());
    for (auto& l : store.crls)
        trust.crls.push_back(l.get());
    std::string_view content(reinterpret_cast<const char*>(data->BUF),
                             static_cast<std::size_t>(data->LEN));
    gost::Verified v;
    bool ok = gost::cmsVerify(s, &content, trust, v);
    auto a = std::make_unique<Arena>();
    // The signers are described before the outcome is looked at, so the caller can learn who
    // signed even when verification fails, and has to free the result in that case too.
    a->signs.resize(v.signerCerts.size());
    for (std::size_t i = 0; i < v.signerCerts.size(); ++i)
        idOfCert(*a, v.signerCerts[i].get(), a->signs[i].SIGNER);
    r->SIGN_NUM = static_cast<int32_t>(a->signs.size());
    r->PSIGNS = a->signs.empty() ? nullptr : a->signs.data();
    if (r->PSIGNS)
        keepArena(r->PSIGNS, std::move(a));
    if (ok)
        return kOk;
    // A chain or revocation failure is an untrusted signer; anything else a bad signature.
    const std::string& why = v.why;
    // The choice rests on the wording of the reason text: one that contains "revoked" gives
    // kErrUntrusted, one without any of these phrases kErrBadSignature. If the wording changes,
    // the returned code changes with it.
    if (why.find("certificate verify") != std::string::npos ||
        why.find("Verify error") != std::string::npos || why.find("revoked") != std::string::npos ||
        why.find("issuer certificate") != std::string::npos)
        return kErrUntrusted;
    return kErrBadSignature;
}

int32_t signedInfoMem(int32_t ctx, const Blob* sig, SignedInfoResult* r) {
    if (!sig || !r)
        return kErrParam;
    *r = SignedInfoResult{};
    if (!context(ctx))
        return kErrContext;
    // This entry describes the message and does not verify it: the names and times it returns are
    // what the message claims.
    CmsPtr cms = readCms(bytesOf(sig));
    if (!cms || OBJ_obj2nid(CMS_get0_type(cms.get())) != NID_pkcs7_signed)
        return kErrFormat;
    STACK_OF(CMS_SignerInfo)* infos = CMS_get0_SignerInfos(cms.get());
    // This stack is a copy owned here and freed below, while the signer infos belong to the
    // message and must not be freed.
    STACK_OF(X509)* certs = CMS_get1_certs(cms.get());
    auto a = std::make_unique<Arena>();
    // At most 256 signers are described; SIGN_NUM is the same limited number, so it fits the
    // array.
    int n = infos ? std::min(sk_CMS_SignerInfo_num(infos), 256) : 0;
    a->signers.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        CMS_SignerInfo* si = sk_CMS_SignerInfo_value(infos, i);
        a->ids.emplace_back();
        // The reference stays good while later signers append their own ids, because the container
        // is a deque.
        CertId& id = a->ids.back();
        X509* signer = nullptr;
        for (int k = 0; certs && k < sk_X509_num(certs); ++k)
            if (CMS_SignerInfo_cert_cmp(si, sk_X509_value(certs, k)) == 0)
                signer = sk_X509_value(certs, k);
        if (signer) {
            idOfCert(*a, signer, id);
        } else {
            // Without the certificate in the message, what remains is the id the signer wrote:
            // either issuer and serial number or a key identifier. OpenSSL fills in the one that
            // applies, and the pointers belong to the signer info.
            ASN1_OCTET_STRING* keyid = nullptr;
            X509_NAME* issuer = nullptr;
            ASN1_INTEGER* serial = nullptr;
            if (CMS_SignerInfo_get0_signer_id(si, &keyid, &issuer, &serial) == 1 && issuer) {
                id.TYPE = 0;
                id.ID.GIAS.ISSUER = a->text(dnText(issuer));
                id.ID.GIAS.SERIALNUMBER = a->text(serialText(serial));
            } else if (keyid) {
                id.TYPE = 1;
                id.ID.KEYID = a->text(hexOf(keyid->data, static_cast<std::size_t>(keyid->length)));
            }
        }
        // The signing time is an optional signed attribute; without it TIME keeps its default.
        int at = CMS_signed_get_attr_by_NID(si, NID_pkcs9_signingTime, -1);
        if (at >= 0) {
            X509_ATTRIBUTE* attr = CMS_signed_get_attr(si, at);
            ASN1_TYPE* t = X509_ATTRIBUTE_get0_type(attr, 0);
            if (t && (t->type == V_ASN1_UTCTIME || t->type == V_ASN1_GENERALIZEDTIME))
                a->signers[static_cast<std::size_t>(i)].TIME = seconds(t->value.utctime);
        }
        a->signers[static_cast<std::size_t>(i)].ID = &id;
    }
    sk_X509_pop_free(certs, X509_free);
    r->TYPE = 1;
    r->SIGN_NUM = n;
    r->PINFOS = n ? a->signers.data() : nullptr;
    // The arena is registered under the address of the signer array, but it also owns the ids and
    // texts those entries point to, so one free call releases everything.
    if (r->PINFOS)
        keepArena(r->PINFOS, std::move(a));
    return kOk;
}

int32_t freeVerifyResult(int32_t /*ctx*/, VerifyResult* r) {
    if (!r)
        return kErrParam;
    // Works by the address verifyMem returned, so PSIGNS must not be changed by the caller. The
    // reset makes a second call harmless.
    dropArena(r->PSIGNS);
    *r = VerifyResult{};
    return kOk;
}

int32_t freeSignedInfoResult(int32_t /*ctx*/, SignedInfoResult* r) {
    if (!r)
        return kErrParam;
    dropArena(r->PINFOS);
    *r = SignedInfoResult{};
    return kOk;
}

int32_t freeEncryptedInfoResult(int32_t /*ctx*/, EncryptedInfoResult* r) {
    if (!r)
        return kErrParam;
    dropArena(r->RECIPIENTS);
    *r = EncryptedInfoResult{};
    return kOk;
}

int32_t freeMem(int32_t /*ctx*/, void* mem) {
    if (!mem)
        return kOk;
    std::lock_guard lock(gMutex);
    // The map decides whether an address is ours: memory from elsewhere, or a block already freed,
    // is not passed to free() but answered with kErrParam.
    auto it = gBlocks.find(mem);
    if (it == gBlocks.end())
        return kErrParam;
    gBlocks.erase(it);
    std::free(mem);
    return kOk;
}

int32_t encodeMem(char* out, const uint8_t* in, int32_t len) {
    // There is no size for `out`, so the caller must provide room for the whole text and its
    // closing zero: 10 bytes become 16 characters of padded Base64 and need at least 17. The
    // return value does not count the zero.
    if (!out || len < 0 || (len > 0 && !in) || static_cast<std::size_t>(len) > kMaxData)
        return -1;
    const std::string text = encodeBase64(
        std::string_view(reinterpret_cast<const char*>(in), static_cast<std::size_t>(len)));
    std::memcpy(out, text.data(), text.size());
    out[text.size()] = 0;
    return static_cast<int32_t>(text.size());
}

int32_t decodeMem(uint8_t* out, const char* in, int32_t len) {
    if (!out || !in || len < 0)
        return -1;
    // Blanks, line ends and NULs are passed over; anything else outside the alphabet, or data
    // after the padding, is not Base64.
    std::string bytes;
    // The set of skipped characters is given with its length, 5, because its last member is a NUL,
    // at which a plain C string would end.
    if (!decodeBase64(std::string_view(in, static_cast<std::size_t>(len)), bytes,
                      {.skip = std::string_view(" \r\n\t\0", 5),
                       .foreignAsZero = false,
                       .pad = Base64Rules::Pad::End}))
        return -1;
    // No closing zero is written, and the caller has to go by the returned length. Four characters
    // carry at most three bytes, so a buffer of `len` bytes is enough.
    std::memcpy(out, bytes.data(), bytes.size());
    return static_cast<int32_t>(bytes.size());
}

int32_t addToStore(const Context& c, const std::string& derBytes, const char* ext) {
    (void)fs::createFolders(c.local);
    // The extension matters later: readStore takes a .crl file as a revocation list only. If the
    // folder could not be created, the write fails and reports it.
    return fs::writeAtomic(c.local + hashName(derBytes) + ext, derBytes).ok() ? kOk : kErrFile;
}

// OpenSSL allocates the encoding, so it is copied and freed here. An empty string means the list
// could not be encoded.
std::string crlDer(X509_CRL* l) {
    unsigned char* d = nullptr;
    int n = i2d_X509_CRL(l, &d);
    std::string s = n > 0 ? std::string(reinterpret_cast<char*>(d), static_cast<std::size_t>(n))
                          : std::string();
    OPENSSL_free(d);
    return s;
}

int32_t importFile(int32_t ctx, const ImportParam* p, const char* file) {
    if (!p || !file || !*file)
        return kErrParam;
    auto c = context(ctx);
    if (!c)
        return kErrContext;
    std::string bytes;
    fs::Info info;
    // Size and readability are checked apart, so that the caller learns whether the file is
    // missing or merely too large.
    if (!fs::stat(file, info).ok())
        return kErrFile;
    if (info.size > kMaxObject)
        return kErrTooLarge;
    if (!fs::readAll(file, bytes).ok())
        return kErrFile;
    // The display option is masked out, as it does not change what is imported.
    switch (p->FLAG & ~kOptionShow) {
    case kImportCert: {
        gost::Cert x = gost::certFromBytes(bytes);
        // Stored as DER whatever form the file had, so a PEM and a DER copy of one certificate get
        // the same name and end up as one file.
        return x ? addToStore(*c, der(x.get()), ".cer") : kErrFormat;
    }
    case kImportCrl: {
        gost::Crl l = gost::crlFromBytes(bytes);
        return l ? addToStore(*c, crlDer(l.get()), ".crl") : kErrFormat;
    }
    case kImportOwnCert: {
        gost::Cert x = gost::certFromBytes(bytes);
        if (!x)
            return kErrFormat;
        std::string reqKey;
        // Two cases are possible: the certificate answers a request made by exportFile, whose key
        // waits in request.key, or it is a new certificate for the key in use. The waiting key is
        // tried first.
        if (readSmall(c->pse + "request.key", reqKey)) {
            gost::Pkey k = gost::keyFromPem(reqKey);
            if (k && samePublicKey(x.get(), k.get())) {
                // The key goes in before the certificate and request.key is removed last, so if a
                // write fails the waiting key is still there and the import can be repeated.
                if (!writePrivate(c->pse + "key.pem", reqKey) ||
                    !fs::writeAtomic(c->pse + "cert.pem", gost::certToPem(x.get())).ok())
                    return kErrFile;
                (void)fs::removeFile(c->pse + "request.key");
                return kOk;
            }
        }
        gost::Pkey k = ownKey(*c);
        // A key that can't be opened, or key access switched off, also ends here as a mismatch, as
        // nothing shows that the certificate belongs to it.
        if (!k || !samePublicKey(x.get(), k.get()))
            return kErrKeyMismatch;
        return fs::writeAtomic(c->pse + "cert.pem", gost::certToPem(x.get())).ok() ? kOk : kErrFile;
    }
    case kImportPkcs7: {
        CmsPtr cms = readCms(bytes);
        if (!cms)
            return kErrFormat;
        STACK_OF(X509)* certs = CMS_get1_certs(cms.get());
        STACK_OF(X509_CRL)* crls = CMS_get1_crls(cms.get());
        int n = 0;
        int32_t rc = kOk;
        // Stops at the first object that can't be written; those stored before it stay. n counts
        // the objects of both loops, so a message that carries neither certificates nor lists is
        // reported as a format error.
        for (int i = 0; certs && i < sk_X509_num(certs) && rc == kOk; ++i, ++n)
            rc = addToStore(*c, der(sk_X509_value(certs, i)), ".cer");
        for (int i = 0; crls && i < sk_X509_CRL_num(crls) && rc == kOk; ++i, ++n)
            rc = addToStore(*c, crlDer(sk_X509_CRL_value(crls, i)), ".crl");
        sk_X509_pop_free(certs, X509_free);
        sk_X509_CRL_pop_free(crls, X509_CRL_free);
        return rc != kOk ? rc : n ? kOk : kErrFormat;
    }
    default:
        return kErrNotSupported; // the registration centre's updates among them
    }
}

int32_t exportFile(int32_t ctx, const ImportParam* p, const char* file) {
    if (!p || !file || !*file)
        return kErrParam;
    auto c = context(ctx);
    if (!c)
        return kErrContext;
    bool asDer = p->FLAG & kOptionDer;
    // Read here but checked inside each case, so an unknown operation gives kErrNotSupported even
    // when there is no working certificate.
    gost::Cert own = ownCert(*c);
    switch (p->FLAG & ~(kOptionShow | kOptionDer | kOptionGost2012)) {
    case kExportRequest: {
        if (!own)
            return kErrNoOwnCert;
        // A new key pair for each request. The key in use is not touched until importFile installs
        // the certificate issued for the new one.
        gost::Pkey key = gost::generateKey(256);
        if (!key)
            return kErrSign;
        X509_REQ* req = X509_REQ_new();
        // The value 0 stands for version 1 of the request format. The subject is copied from the
        // working certificate, so the request asks for the same name, and it is signed with the
        // new key to prove possession of it.
        bool ok = req && X509_REQ_set_version(req, 0) &&
                  X509_REQ_set_subject_name(req, X509_get_subject_name(own.get())) &&
                  X509_REQ_set_pubkey(req, key.get()) &&
                  X509_REQ_sign(req, key.get(),
                                EVP_get_digestbyname(gost::keyDigestName(key.get()).c_str())) > 0;
        std::string out;
        if (ok) {
            BIO* o = BIO_new(BIO_s_mem());
            ok = asDer ? i2d_X509_REQ_bio(o, req) == 1 : PEM_write_bio_X509_REQ(o, req) == 1;
            char* d = nullptr;
            long n = BIO_get_mem_data(o, &d);
            // Copied while the BIO still owns the memory; o is freed on the next line.
            out.assign(d, static_cast<std::size_t>(n));
            BIO_free(o);
        }
        X509_REQ_free(req);
        ERR_clear_error();
        if (!ok)
            return kErrSign;
        // The key is saved before the request file is written, so no request is given out whose
        // key has been lost. It takes the place of an earlier request's key, and a certificate for
        // that earlier request then no longer finds its key.
        if (!writePrivate(c->pse + "request.key", gost::keyToPem(key.get(), c->pin)))
            return kErrFile;
        return fs::writeAtomic(file, out).ok() ? kOk : kErrFile;
    }
    case kExportRevocation: {
        if (!own)
            return kErrNoOwnCert;
        // The demand for revocation is signed with the very key it concerns, so it can be made
        // only while that key is still usable.
        gost::Pkey key = ownKey(*c);
        if (!key)
            return kErrNoKey;
        std::string text =
            "Запрос на отзыв сертификата\r\nИздатель: " + dnText(X509_get_issuer_name(own.get())) +
            "\r\nСерийный номер: " + serialText(X509_get0_serialNumber(own.get())) + "\r\n";
        std::string sig;
        if (!gost::cmsSign(own.get(), key.get(), text, false, sig, nullptr, std::time(nullptr)))
            return kErrSign;
        std::string out = asDer ? sig : pemOfCms(sig);
        // Covers the PEM conversion, which reports failure through an empty text.
        if (out.empty())
            return kErrSign;
        return fs::writeAtomic(file, out).ok() ? kOk : kErrFile;
    }
    default:
        return kErrNotSupported;
    }
}

// Takes no parameters and looks at none, because it is registered under many names whose parameter
// lists differ.
int32_t unsupported() {
    return kErrNotSupported;
}

// Nothing thrown inside (memory running out) leaves the library: the call fails instead.
template <auto F> struct Guard;
// Takes the parameter types from the entry itself, so `call` has exactly its signature and can be
// registered in its place.
template <class... A, int32_t (*F)(A...)> struct Guard<F> {
    static int32_t call(A... a) {
        try {
            return F(a...);
        } catch (...) {
            return kErrTooLarge;
        }
    }
};

// Each entry gets its own wrapper function. The address loses its type here, so whoever looks it
// up by name has to cast it back to the right signature.
template <auto F> std::pair<std::string, void*> entry(const char* name) {
    return {name, reinterpret_cast<void*>(&Guard<F>::call)};
}

} // namespace

void registerStandIn() {
    static std::once_flag once;
    // Repeated calls, also from several threads, register the library once.
    std::call_once(once, [] {
        // The result is not looked at here, because initializeEx calls it again and reports a
        // failure to the caller.
        gost::init();
        std::vector<std::pair<std::string, void*>> e = {
            entry<initializeEx>("VCERT_InitializeEx"),
            entry<uninitialize>("VCERT_Uninitialize"),
            entry<getErrorText>("VCERT_GetErrorText"),
            entry<findCert>("VCERT_FindCert"),
            entry<freeFindResult>("VCERT_FreeFindResult"),
            entry<freeCert>("VCERT_FreeCert"),
            entry<signMem>("VCERT_SignMem"),
            entry<encryptMem>("VCERT_EncryptMem"),
            entry<encryptedInfoMem>("VCERT_EncryptedInfoMem"),
            entry<decryptMem>("VCERT_DecryptMem"),
            entry<verifyMem>("VCERT_VerifyMem"),
            entry<signedInfoMem>("VCERT_SignedInfoMem"),
            entry<freeVerifyResult>("VCERT_FreeVerifyResult"),
            entry<freeSignedInfoResult>("VCERT_FreeSignedInfoResult"),
            entry<freeEncryptedInfoResult>("VCERT_FreeEncryptedInfoResult"),
            entry<freeMem>("VCERT_FreeMem"),
            entry<encodeMem>("VCERT_EncodeMem"),
            entry<decodeMem>("VCERT_DecodeMem"),
            entry<importFile>("VCERT_ImportFile"),
            entry<exportFile>("VCERT_ExportFile")};
        // Entries the binding requires but never calls: they report that they are not
        // available rather than pretend success.
        for (const char* name : {"VCERT_AddCRL",
                                 "VCERT_AddCertificate",
                                 "VCERT_AllocMem",
                                 "VCERT_AttachSignFile",
                                 "VCERT_AttachSignMem",
                                 "VCERT_CopyCert",
                                 "VCERT_Ctrl",
                                 "VCERT_DecryptAndVerifyFile",
                                 "VCERT_DecryptAndVerifyMem",
                                 "VCERT_DecryptFile",
                                 "VCERT_DetachSignFile",
                                 "VCERT_DetachSignMem",
                                 "VCERT_DuplicateContext",
                                 "VCERT_EncryptFile",
                                 "VCERT_EncryptedInfoFile",
                                 "VCERT_ExportMem",
                                 "VCERT_FreeCertId",
                                 "VCERT_FreeDecryptResult",
                                 "VCERT_GenRandom",
                                 "VCERT_HashFile",
                                 "VCERT_HashMem",
                                 "VCERT_ImportMem",
                                 "VCERT_Initialize",
                                 "VCERT_Match",
                                 "VCERT_ParseCert",
                                 "VCERT_ReallocMem",
                                 "VCERT_SetAuthData",
                                 "VCERT_ShowCertificate",
                                 "VCERT_SignAndEncryptFile",
                                 "VCERT_SignAndEncryptMem",
                                 "VCERT_SignFile",
                                 "VCERT_SignHashMem",
                                 "VCERT_SignedInfoFile",
                                 "VCERT_UpdateCRLs",
                                 "VCERT_VerifyAndSignFile",
                                 "VCERT_VerifyAndSignMem",
                                 "VCERT_VerifyCert",
                                 "VCERT_VerifyFile",
                                 "VCERT_VerifyHashMem"})
            e.emplace_back(name, reinterpret_cast<void*>(&unsupported));
        // Runs after both groups have been added, so the working entries and the unavailable ones
        // are registered together under one library name.
        dyn::registerStandIn("spki1.dll", e);
    });
}

} // namespace tq::spki
