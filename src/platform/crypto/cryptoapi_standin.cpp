// Our CryptoAPI: "Crypt32.dll", "AdvApi32.dll" and "CryptUI.dll" over OpenSSL with the GOST
// engine and certificate stores kept as folders (cryptoapi_api.h).
//
// Contexts are reference-counted heap objects; a store handle holds the certificates read
// from its folder when it was opened. Private keys are read from the store only when a
// signature or a decryption needs them, with the PIN the caller set on the key's provider
// context (kept in memory, never written anywhere).
#define OPENSSL_SUPPRESS_DEPRECATED

#include "platform/crypto/cryptoapi_api.h"

#include "platform/codepage.h"
#include "platform/crypto/gost.h"
#include "platform/dyn.h"
#include "platform/fs.h"

#include <openssl/asn1.h>
#include <openssl/objects.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace tq::capi {

namespace {

// Held while gRoot or the pins() map is read or changed, and while a certificate property is set.
// It is not recursive: storeFolder() goes through cryptoRoot(), which locks it, so code that
// already holds it must not call either of them.
std::mutex gMutex;
std::string gRoot = "crypto\\";

// One code per thread, so a failure in one thread does not overwrite the code another is about to
// read. Nothing here resets it on success, so it has meaning only right after a call that reported
// failure.
thread_local uint32_t gLastError = 0;

void fail(uint32_t code) {
    gLastError = code;
}

// ---- Contexts
// ------------------------------------------------------------------------------------

struct Ctx {
    // impl() casts this address straight back to the whole Ctx, so pub has to stay the first
    // member. Anything placed before it would shift each pointer that callers pass in.
    CertContext pub{}; // first: the address callers hold
    CertInfo info{};
    // Backing bytes for the pointers in pub and info. setBlob() and c_str() hand out addresses
    // inside these strings, so they must not be changed once makeContext() has filled the records.
    // A short string may keep its text inside the object itself, so the Ctx must also stay at one
    // address, which is why it lives on the heap.
    std::string der, serialLe, issuer, subject, spki, oid, sigOid, issuerUid, subjectUid;
    gost::Cert x509;
    std::string keyPath;                   // program path of the PKCS#8 key, empty when none
    std::string container;                 // the key's container name (the file's base name)
    std::map<uint32_t, std::string> props; // properties set by callers
    // Starts at 1: whoever called makeContext() owns that first reference and must pass it on or
    // give it back with release().
    std::atomic<int> refs{1};
};

// Valid only for a CertContext that is the pub member of a Ctx, that is, one produced by
// makeContext(). A record filled in by hand by a caller has no Ctx around it. The const is dropped
// because the reference count and the properties change behind a context that callers see as
// read-only.
Ctx* impl(const CertContext* c) {
    return reinterpret_cast<Ctx*>(const_cast<CertContext*>(c));
}

// i2d_X509_NAME allocates the buffer when given a null pointer, so it is released with
// OPENSSL_free after the copy. An encoding failure gives an empty string, and freeing the null
// pointer is then harmless.
std::string asn1Der(const X509_NAME* name) {
    unsigned char* p = nullptr;
    int n = i2d_X509_NAME(name, &p);
    std::string s = n > 0 ? std::string(reinterpret_cast<char*>(p), n) : std::string();
    OPENSSL_free(p);
    return s;
}

// Converts to the Windows count of 100-nanosecond ticks since 1601, split into two 32-bit halves.
// 11644473600 is the number of seconds from 1601 to 1970. For 1970-01-01 00:00:00, secs is 0 and
// ft is 116444736000000000, giving the high half 0x019DB1DE and the low half 0xD53E8000. A missing
// or unparsable time gives {0, 0}.
FileTime toFileTime(const ASN1_TIME* t) {
    struct tm tmv {};
    if (!t || ASN1_TIME_to_tm(t, &tmv) != 1)
        return {0, 0};
    // timegm reads the fields as UTC, the zone ASN1_TIME_to_tm yields; mktime would shift the
    // result by the local offset.
    long long secs = timegm(&tmv);
    unsigned long long ft = (static_cast<unsigned long long>(secs) + 11644473600ULL) * 10000000ULL;
    return {static_cast<uint32_t>(ft & 0xFFFFFFFF), static_cast<uint32_t>(ft >> 32)};
}

// The blob borrows the string's memory without copying, so the string must outlive the blob and
// keep its contents.
void setBlob(CryptBlob& b, std::string& s) {
    b.cbData = static_cast<uint32_t>(s.size());
    b.pbData = reinterpret_cast<uint8_t*>(s.data());
}

// Builds the Ctx in two stages: first the strings are filled from the parsed certificate, then the
// public records are pointed at them. The order matters, since a string assigned after its address
// was taken could move its text and leave the record pointing at old memory. Returns null when the
// bytes are no certificate; otherwise the caller owns one reference.
Ctx* makeContext(std::string der, void* store, const std::string& keyPath) {
    gost::Cert x = gost::certFromBytes(der);
    if (!x)
        return nullptr;
    auto* c = new Ctx;
    // Encoded again from the parsed certificate, so pbCertEncoded and the SHA-1 property work on
    // DER whatever form the file had.
    c->der = gost::certToDer(x.get());
    c->x509 = std::move(x);
    X509* xc = c->x509.get();
    gost::IssuerSerial is = gost::issuerSerial(xc);
    // CryptoAPI keeps serial numbers with the least significant byte first, while the parsed
    // serial has the most significant first. A serial 01 A2 03 is therefore stored as 03 A2 01.
    // certFindCertificateInStore() compares in this order, and cryptDecryptMessage() walks it
    // backwards.
    c->serialLe.assign(is.serial.rbegin(), is.serial.rend());
    c->issuer = is.issuerDer;
    c->subject = asn1Der(X509_get_subject_name(xc));
    char oid[128] = {};
    const X509_PUBKEY* pk = X509_get_X509_PUBKEY(xc);
    ASN1_OBJECT* alg = nullptr;
    X509_PUBKEY_get0_param(&alg, nullptr, nullptr, nullptr, const_cast<X509_PUBKEY*>(pk));
    // The last argument 1 asks for the dotted form in place of OpenSSL's own name, since callers
    // compare algorithm identifiers as dotted text. The buffer is reused for the signature
    // algorithm below, so the first result is copied out before that.
    OBJ_obj2txt(oid, sizeof oid, alg, 1);
    c->oid = oid;
    OBJ_obj2txt(oid, sizeof oid, X509_get0_tbs_sigalg(xc)->algorithm, 1);
    c->sigOid = oid;
    const ASN1_BIT_STRING *iu = nullptr, *su = nullptr;
    X509_get0_uids(xc, &iu, &su);
    if (iu)
        c->issuerUid.assign(reinterpret_cast<const char*>(iu->data), iu->length);
    if (su)
        c->subjectUid.assign(reinterpret_cast<const char*>(su->data), su->length);
    c->pub.dwCertEncodingType = kEncoding;
    c->pub.pbCertEncoded = reinterpret_cast<uint8_t*>(c->der.data());
    c->pub.cbCertEncoded = static_cast<uint32_t>(c->der.size());
    c->pub.pCertInfo = &c->info;
    c->pub.hCertStore = store;
    CertInfo& i = c->info;
    // X509_get_version counts from zero, so a version 3 certificate gives 2, which is the
    // numbering CryptoAPI uses as well.
    i.dwVersion = static_cast<uint32_t>(X509_get_version(xc));
    setBlob(i.SerialNumber, c->serialLe);
    i.SignatureAlgorithm.pszObjId = c->sigOid.c_str();
    setBlob(i.Issuer, c->issuer);
    setBlob(i.Subject, c->subject);
    i.NotBefore = toFileTime(X509_get0_notBefore(xc));
    i.NotAfter = toFileTime(X509_get0_notAfter(xc));
    i.SubjectPublicKeyInfo.Algorithm.pszObjId = c->oid.c_str();
    i.IssuerUniqueId = {static_cast<uint32_t>(c->issuerUid.size()),
                        reinterpret_cast<uint8_t*>(c->issuerUid.data()), 0};
    i.SubjectUniqueId = {static_cast<uint32_t>(c->subjectUid.size()),
                         reinterpret_cast<uint8_t*>(c->subjectUid.data()), 0};
    c->keyPath = keyPath;
    if (!keyPath.empty()) {
        // Only the last extension is cut: a key file "ivanov.2.key" gives the container
        // "ivanov.2". Adding ".key" to that name again leads back to the file, which is how
        // cryptAcquireContextA() finds a container.
        std::string name = fs::nameOf(keyPath);
        c->container = name.substr(0, name.rfind('.'));
    }
    return c;
}

// Passes null through, so callers can wrap a lookup result without testing it first.
const CertContext* addRef(const CertContext* c) {
    if (c)
        ++impl(c)->refs;
    return c;
}

// Drops one reference and destroys the context with the last one. A null pointer is accepted,
// which lets verify() release a signer it may not have.
void release(const CertContext* c) {
    if (c && --impl(c)->refs == 0)
        delete impl(c);
}

// ---- Stores
// --------------------------------------------------------------------------------------

struct Store {
    std::string folder; // program path with a trailing "\"
    // The store owns one reference to each of these. Enumeration and search add another for the
    // caller, so a context the caller still holds outlives the closing of its store.
    std::vector<const CertContext*> certs;
};

// The test is case-insensitive and needs at least one character before the extension: "Ivanov.CER"
// qualifies, a file named just ".cer" does not.
bool isCertFile(std::string_view name) {
    std::string l = lower1251(name);
    auto ends = [&](const char* e) {
        return l.size() > std::strlen(e) &&
               l.compare(l.size() - std::strlen(e), std::string::npos, e) == 0;
    };
    return ends(".cer") || ends(".pem") || ends(".crt") || ends(".der");
}

// Only the two bits 0x30000 of the location are looked at. With the root "crypto\", the store "MY"
// becomes "crypto\MY\" for the current user and "crypto\LocalMachine\MY\" for the machine. The
// root may be set with or without its trailing backslash.
std::string storeFolder(const std::string& name, uint32_t location) {
    std::string root = cryptoRoot();
    root = fs::withBackslash(root);
    if ((location & 0x30000) == kLocalMachine)
        root += "LocalMachine\\";
    return root + name + "\\";
}

// Reads a store folder; certificates larger than 64 KB or unreadable are skipped.
void loadStore(Store& s) {
    std::vector<fs::Entry> entries;
    // A folder that cannot be listed leaves the store empty and is not reported as an error.
    if (!fs::list(s.folder, entries))
        return;
    for (const auto& e : entries) {
        if (e.info.attrib & 0x10 || !isCertFile(e.name) || e.info.size > 65536)
            continue;
        std::string bytes;
        if (!fs::readAll(s.folder + e.name, bytes))
            continue;
        // A certificate and its key are paired by base name: "ivanov.cer" goes with "ivanov.key"
        // in the same folder. When that file is absent the path is cleared, and an empty keyPath
        // is what the rest of the code takes to mean that there is no private key.
        std::string base = e.name.substr(0, e.name.rfind('.'));
        std::string key = s.folder + base + ".key";
        if (!fs::exists(key))
            key.clear();
        // The address of the store goes into each context as hCertStore, so the Store has to be at
        // its final address before it is loaded. The reference that makeContext() creates passes
        // to the store and is given back in certCloseStore().
        if (Ctx* c = makeContext(bytes, &s, key))
            s.certs.push_back(&c->pub);
    }
}

// The comparison ignores case, so "my" and "MY" name the same system store.
bool isSystemStore(const std::string& name) {
    static const char* const names[] = {
        "MY",         "ROOT",    "CA", "AddressBook", "Trust", "TrustedPeople", "TrustedPublisher",
        "Disallowed", "AuthRoot"};
    const std::string l = lower1251(name);
    return std::any_of(std::begin(names), std::end(names),
                       [&](const char* n) { return lower1251(n) == l; });
}

// Opens a store by name and reads its certificates at once. Later changes in the folder are seen
// only by opening it again. On success the handle belongs to the caller, who gives it back with
// certCloseStore().
void* certOpenStore(intptr_t provider, uint32_t /*encoding*/, intptr_t /*hProv*/, uint32_t flags,
                    const void* para) {
    if ((provider != kProvSystemA && provider != kProvSystemRegistryA) || !para) {
        fail(kErrInvalidArg);
        return nullptr;
    }
    std::string name = static_cast<const char*>(para);
    // The name becomes one folder name below the root, so an empty name or one with a separator or
    // a colon is refused. Otherwise it could lead to a different folder than the one named.
    if (name.rfind("\\\\", 0) == 0 || name.empty() ||
        name.find_first_of("\\/:") != std::string::npos) {
        fail(kErrFileNotFound); // no remote stores here; names are plain
        return nullptr;
    }
    // Allocated before loading because the contexts record the store's address. release() at the
    // end hands over that same object, so the recorded address stays right.
    auto s = std::make_unique<Store>();
    s->folder = storeFolder(name, flags);
    if (!fs::isDir(s->folder)) {
        // The system's own stores always exist: their folders are made on first use, as a
        // fresh workstation has them empty. Any other name must have been created.
        if ((flags & kOpenExisting) && !isSystemStore(name)) {
            fail(kErrFileNotFound);
            return nullptr;
        }
        (void)fs::createFolders(s->folder);
    }
    loadStore(*s);
    return s.release();
}

BOOL certCloseStore(void* store, uint32_t) {
    auto* s = static_cast<Store*>(store);
    if (!s)
        return 1;
    for (const CertContext* c : s->certs)
        release(c);
    delete s;
    return 1;
}

// The caller starts with null and passes back the context from the previous call until null is
// returned. Each call consumes the reference of prev, so a complete loop leaves nothing to free,
// while a caller that stops early still has to free the last context.
const CertContext* certEnumCertificatesInStore(void* store, const CertContext* prev) {
    auto* s = static_cast<Store*>(store);
    if (!s) {
        fail(kErrInvalidArg);
        return nullptr;
    }
    std::size_t next = 0;
    if (prev) {
        // Finding the place of prev takes a scan from the start. A context that does not belong to
        // this store ends the enumeration instead of restarting it, which would loop forever.
        auto it = std::find(s->certs.begin(), s->certs.end(), prev);
        next = it == s->certs.end() ? s->certs.size()
                                    : static_cast<std::size_t>(it - s->certs.begin()) + 1;
        // Released only after its position has been found. If prev is in this store, the store's
        // own reference keeps it alive.
        release(prev);
    }
    if (next >= s->certs.size()) {
        // Also set at the normal end of an enumeration, so this code together with null means that
        // there are no more certificates.
        fail(kErrNotFound);
        return nullptr;
    }
    return addRef(s->certs[next]);
}

// ---- Names
// -----------------------------------------------------------------------------------------

std::string utf8Entry(const X509_NAME_ENTRY* e) {
    unsigned char* u = nullptr;
    int n = ASN1_STRING_to_UTF8(&u, X509_NAME_ENTRY_get_data(e));
    std::string s = n > 0 ? std::string(reinterpret_cast<char*>(u), n) : std::string();
    OPENSSL_free(u);
    return s;
}

// Returns the first attribute of that kind as Windows-1251 text, or an empty string when the name
// has none. The -1 starts the search before the first entry; repeated attributes after the first
// are not looked at.
std::string attrValue(const X509_NAME* name, int nid) {
    int i = X509_NAME_get_index_by_NID(name, nid, -1);
    return i < 0 ? std::string() : utf8ToCp1251(utf8Entry(X509_NAME_get_entry(name, i)));
}

// Writes a distinguished name as "KEY=value" parts joined by a comma and a space, in encoded order
// or, with reverse, from last to first. An attribute outside the table is written by its number,
// for example "OID.1.2.643.100.1=...". certNameToStrA() and the subject search both use this
// function, so a change in its format also changes which substrings a search finds.
std::string x500(const X509_NAME* name, bool reverse) {
    static const std::map<int, const char*> shortNames = {{NID_commonName, "CN"},
                                                          {NID_organizationName, "O"},
                                                          {NID_organizationalUnitName, "OU"},
                                                          {NID_localityName, "L"},
                                                          {NID_stateOrProvinceName, "S"},
                                                          {NID_countryName, "C"},
                                                          {NID_pkcs9_emailAddress, "E"},
                                                          {NID_streetAddress, "STREET"},
                                                          {NID_title, "T"},
                                                          {NID_surname, "SN"},
                                                          {NID_givenName, "G"}};
    std::vector<std::string> parts;
    for (int i = 0; i < X509_NAME_entry_count(name); ++i) {
        const X509_NAME_ENTRY* e = X509_NAME_get_entry(name, i);
        int nid = OBJ_obj2nid(X509_NAME_ENTRY_get_object(e));
        std::string key;
        if (auto it = shortNames.find(nid); it != shortNames.end()) {
            key = it->second;
        } else {
            char oid[128] = {};
            OBJ_obj2txt(oid, sizeof oid, X509_NAME_ENTRY_get_object(e), 1);
            key = std::string("OID.") + oid;
        }
        std::string v = utf8ToCp1251(utf8Entry(e));
        // A value holding a separator or another special character, an empty one, or one with a
        // space at either end is put in quotes so that the parts can be told apart. Inner quotes
        // are doubled: the value A "B" is written as "A ""B""". The empty test comes before
        // front() and back(), which need at least one character.
        if (v.find_first_of(",+=\"<>#;\n") != std::string::npos || v.empty() || v.front() == ' ' ||
            v.back() == ' ') {
            std::string q = "\"";
            for (char ch : v)
                q += ch == '"' ? std::string("\"\"") : std::string(1, ch);
            v = q + "\"";
        }
        parts.push_back(key + "=" + v);
    }
    if (reverse)
        std::reverse(parts.begin(), parts.end());
    std::string out;
    for (const auto& p : parts)
        out += (out.empty() ? "" : ", ") + p;
    return out;
}

// Counts always include the terminating zero. For the text "Ivan", a null buffer or a zero length
// gives 5, the size needed. A buffer of 3 receives "Iv" and a zero, and the result is 3. Text that
// does not fit is cut and no error is set.
uint32_t putText(const std::string& text, char* out, uint32_t cch) {
    if (!out || cch == 0)
        return static_cast<uint32_t>(text.size() + 1);
    std::size_t n = std::min<std::size_t>(text.size(), cch - 1);
    std::memcpy(out, text.data(), n);
    out[n] = 0;
    return static_cast<uint32_t>(n + 1);
}

uint32_t certGetNameStringA(const CertContext* ctx, uint32_t type, uint32_t flags,
                            const void* typePara, char* out, uint32_t cch) {
    // No certificate counts as an empty name: the result is 1, for the terminating zero alone.
    if (!ctx)
        return putText("", out, cch);
    X509* x = impl(ctx)->x509.get();
    const X509_NAME* name =
        (flags & kNameIssuerFlag) ? X509_get_issuer_name(x) : X509_get_subject_name(x);
    std::string text;
    switch (type) {
    case 1: // e-mail
        text = attrValue(name, NID_pkcs9_emailAddress);
        break;
    case 2: // RDN
        text = x500(name, false);
        break;
    case 3: // one attribute, by its OID
        if (typePara) {
            ASN1_OBJECT* o = OBJ_txt2obj(static_cast<const char*>(typePara), 1);
            if (o)
                text = attrValue(name, OBJ_obj2nid(o));
            ASN1_OBJECT_free(o);
        }
        break;
    case 4: // simple display
    case 5: // friendly display
        if (type == 5 && !(flags & kNameIssuerFlag)) {
            // The friendly name is a property stored as UTF-16 bytes, so two bytes make one
            // character. It describes the certificate's own subject, which is why it is skipped
            // when the issuer's name was asked for.
            auto it = impl(ctx)->props.find(kPropFriendlyName);
            if (it != impl(ctx)->props.end()) {
                text = utf16ToCp1251(std::u16string(
                    reinterpret_cast<const char16_t*>(it->second.data()), it->second.size() / 2));
                // The stored property may include its terminating zeros. They are removed so that
                // the returned length counts only the text, and so that a property made of zeros
                // alone falls through to the name attributes below.
                while (!text.empty() && text.back() == 0)
                    text.pop_back();
            }
        }
        // The first attribute that is present wins, in the order common name, unit, organisation,
        // e-mail. Text already taken from the friendly name stops this loop from changing
        // anything.
        for (int nid : {NID_commonName, NID_organizationalUnitName, NID_organizationName,
                        NID_pkcs9_emailAddress})
            if (text.empty())
                text = attrValue(name, nid);
        break;
    default: // DNS, URL, UPN and others: none in these certificates
        break;
    }
    return putText(text, out, cch);
}

uint32_t certNameToStrA(uint32_t, const CryptBlob* blob, uint32_t strType, char* out,
                        uint32_t csz) {
    if (!blob || !blob->pbData)
        return putText("", out, csz);
    // d2i_X509_NAME advances the pointer it is given, so it works on a local copy and the caller's
    // blob stays as it was.
    const unsigned char* p = blob->pbData;
    X509_NAME* name = d2i_X509_NAME(nullptr, &p, blob->cbData);
    if (!name) {
        fail(kErrInvalidArg);
        return putText("", out, csz);
    }
    std::string text = x500(name, (strType & kNameStrReverse) != 0);
    X509_NAME_free(name);
    return putText(text, out, csz);
}

// ---- Properties
// ------------------------------------------------------------------------------------

std::string keyIdentifier(X509* x) {
    const ASN1_OCTET_STRING* ski = X509_get0_subject_key_id(x);
    if (ski)
        return std::string(reinterpret_cast<const char*>(ski->data), ski->length);
    ASN1_BIT_STRING* key = X509_get0_pubkey_bitstr(x);
    std::string out;
    if (key)
        gost::digest("SHA1", std::string_view(reinterpret_cast<char*>(key->data), key->length),
                     out);
    return out;
}

// Lists what propertyValue() can answer: the computed properties, the key record when a key file
// was found, and whatever callers have set. A set keeps the ids sorted and free of duplicates,
// which the enumeration depends on.
std::set<uint32_t> propertyIds(Ctx* c) {
    std::set<uint32_t> ids = {kPropSha1, kPropKeyIdentifier};
    if (!c->keyPath.empty())
        ids.insert(kPropKeyProvInfo);
    for (const auto& [id, v] : c->props)
        ids.insert(id);
    return ids;
}

// Values set by callers come first, then the computed ones. certSetCertificateContextProperty()
// refuses the hash and the key record, so those two are always computed here, while a caller may
// override the key identifier. An empty value is still a value, so absence is told through found.
std::string propertyValue(Ctx* c, uint32_t id, bool& found) {
    found = true;
    if (auto it = c->props.find(id); it != c->props.end())
        return it->second;
    std::string out;
    switch (id) {
    case kPropSha1:
        gost::digest("SHA1", c->der, out);
        return out;
    case kPropKeyIdentifier:
        return keyIdentifier(c->x509.get());
    case kPropKeyProvInfo:
        if (!c->keyPath.empty()) {
            std::u16string container = cp1251ToUtf16(c->container);
            std::u16string prov = u"TQ GOST R 34.10-2012 (OpenSSL)";
            std::size_t head = sizeof(KeyProvInfo);
            // Room for the record and both texts, each with its terminator, at two bytes per
            // character. Filling with zeros supplies the terminators. For the container "ivanov"
            // the name starts right after the record and the provider name 14 bytes later, (6 + 1)
            // * 2.
            out.assign(head + (container.size() + 1 + prov.size() + 1) * 2, '\0');
            // The texts follow the record; their addresses are fixed up by the caller's copy.
            std::memcpy(out.data() + head, container.data(), container.size() * 2);
            std::memcpy(out.data() + head + (container.size() + 1) * 2, prov.data(),
                        prov.size() * 2);
            KeyProvInfo kpi{};
            kpi.dwProvType = kProvGost;
            kpi.dwKeySpec = 1;
            // Offsets now; turned into addresses once copied into the caller's buffer.
            kpi.pwszContainerName = reinterpret_cast<char16_t*>(head);
            kpi.pwszProvName = reinterpret_cast<char16_t*>(head + (container.size() + 1) * 2);
            std::memcpy(out.data(), &kpi, sizeof kpi);
            return out;
        }
        break;
    default:
        break;
    }
    found = false;
    return {};
}

// Follows the size-then-data pattern: with a null buffer it reports the size, with a short one it
// reports the size and fails with kErrMoreData, and nothing is copied in part.
BOOL certGetCertificateContextProperty(const CertContext* ctx, uint32_t id, void* data,
                                       uint32_t* size) {
    if (!ctx || !size) {
        fail(kErrInvalidArg);
        return 0;
    }
    bool found = false;
    std::string v = propertyValue(impl(ctx), id, found);
    if (!found) {
        fail(kErrNotFound);
        return 0;
    }
    if (!data) {
        *size = static_cast<uint32_t>(v.size());
        return 1;
    }
    if (*size < v.size()) {
        *size = static_cast<uint32_t>(v.size());
        fail(kErrMoreData);
        return 0;
    }
    std::memcpy(data, v.data(), v.size());
    *size = static_cast<uint32_t>(v.size());
    // The record arrives with offsets in place of its two pointers. Adding the start of the
    // caller's buffer turns them into addresses, which therefore point into that very buffer: they
    // end with it and are wrong in a copy moved elsewhere.
    if (id == kPropKeyProvInfo) {
        auto* k = static_cast<KeyProvInfo*>(data);
        auto* base = static_cast<char*>(data);
        k->pwszContainerName =
            reinterpret_cast<char16_t*>(base + reinterpret_cast<intptr_t>(k->pwszContainerName));
        k->pwszProvName =
            reinterpret_cast<char16_t*>(base + reinterpret_cast<intptr_t>(k->pwszProvName));
    }
    return 1;
}

// The value is taken as a CryptBlob and its bytes are copied, so the caller may free its own
// afterwards. Null data removes the property. The value belongs to this context in memory and is
// not written to the store's folder.
BOOL certSetCertificateContextProperty(const CertContext* ctx, uint32_t id, uint32_t,
                                       const void* data) {
    if (!ctx || id == kPropKeyProvInfo || id == kPropSha1) {
        fail(kErrInvalidArg);
        return 0;
    }
    std::lock_guard lock(gMutex);
    if (!data) {
        impl(ctx)->props.erase(id);
        return 1;
    }
    const auto* blob = static_cast<const CryptBlob*>(data);
    impl(ctx)->props[id] = std::string(reinterpret_cast<const char*>(blob->pbData), blob->cbData);
    return 1;
}

// Zero both starts and ends the walk: each call returns the smallest id greater than prev. With
// the ids 3 and 20, the calls return 3 for 0, 20 for 3 and 0 for 20. The ids are collected anew
// each time, so a property added during the walk shows up if its id is still ahead.
uint32_t certEnumCertificateContextProperties(const CertContext* ctx, uint32_t prev) {
    if (!ctx)
        return 0;
    std::set<uint32_t> ids = propertyIds(impl(ctx));
    auto it = ids.upper_bound(prev);
    return it == ids.end() ? 0 : *it;
}

// ---- Finding
// ---------------------------------------------------------------------------------------

const CertContext* certFindCertificateInStore(void* store, uint32_t, uint32_t, uint32_t type,
                                              const void* para, const CertContext* prev) {
    auto* s = static_cast<Store*>(store);
    if (!s || !para) {
        fail(kErrInvalidArg);
        return nullptr;
    }
    std::size_t from = 0;
    if (prev) {
        auto it = std::find(s->certs.begin(), s->certs.end(), prev);
        from = it == s->certs.end() ? s->certs.size()
                                    : static_cast<std::size_t>(it - s->certs.begin()) + 1;
        release(prev);
    }
    for (std::size_t i = from; i < s->certs.size(); ++i) {
        Ctx* c = impl(s->certs[i]);
        bool match = false;
        if (type == kFindSubjectStrA) {
            std::string subject = x500(X509_get_subject_name(c->x509.get()), false);
            // A substring test that ignores case, made against the complete text from x500(). The
            // search text may thus be part of any attribute, or include a key such as "CN=".
            match = lower1251(subject).find(lower1251(static_cast<const char*>(para))) !=
                    std::string::npos;
        } else if (type == kFindSha1Hash) {
            const auto* b = static_cast<const CryptBlob*>(para);
            std::string h;
            gost::digest("SHA1", c->der, h);
            match = b->cbData == h.size() && std::memcmp(b->pbData, h.data(), h.size()) == 0;
        } else if (type == kFindSubjectCert) {
            // The issuer must be the same DER bytes and the serial must be in CryptoAPI's byte
            // order. Lengths are compared before memcmp, so it never reads past the shorter of the
            // two. verify() fills such a record for the caller's lookup in the same form.
            const auto* id = static_cast<const CertInfo*>(para);
            match =
                id->Issuer.cbData == c->issuer.size() &&
                std::memcmp(id->Issuer.pbData, c->issuer.data(), c->issuer.size()) == 0 &&
                id->SerialNumber.cbData == c->serialLe.size() &&
                std::memcmp(id->SerialNumber.pbData, c->serialLe.data(), c->serialLe.size()) == 0;
        } else {
            fail(kErrInvalidArg);
            return nullptr;
        }
        if (match)
            return addRef(s->certs[i]);
    }
    fail(kErrNotFound);
    return nullptr;
}

const CertContext* certDuplicateCertificateContext(const CertContext* ctx) {
    return addRef(ctx);
}

BOOL certFreeCertificateContext(const CertContext* ctx) {
    release(ctx);
    return 1;
}

// ---- Algorithms --------------------------------------------------------------------------------

const char* certAlgIdToOID(uint32_t algId) {
    switch (algId) {
    case kAlgGost28147:
        return "1.2.643.2.2.21";
    case kAlgGost3411_94:
        return "1.2.643.2.2.9";
    case kAlgGost3411_2012_256:
        return "1.2.643.7.1.1.2.2";
    case kAlgGost3411_2012_512:
        return "1.2.643.7.1.1.2.3";
    case kAlgSha256:
        return "2.16.840.1.101.3.4.2.1";
    default:
        fail(kErrNotFound);
        return nullptr;
    }
}

// The result points into a static table, so it stays valid for the life of the process and must
// not be freed. Only lookup by dotted identifier, keyType 1, is answered; other key types and
// unknown identifiers give null.
const OidInfo* cryptFindOIDInfo(uint32_t keyType, const void* key, uint32_t) {
    static const OidInfo table[] = {
        {sizeof(OidInfo), "1.2.643.7.1.1.1.1", u"ГОСТ Р 34.10-2012 256 бит", 3, 0, {}},
        {sizeof(OidInfo), "1.2.643.7.1.1.1.2", u"ГОСТ Р 34.10-2012 512 бит", 3, 0, {}},
        {sizeof(OidInfo), "1.2.643.2.2.19", u"ГОСТ Р 34.10-2001", 3, 0, {}},
        {sizeof(OidInfo),
         "1.2.643.7.1.1.2.2",
         u"ГОСТ Р 34.11-2012 256 бит",
         1,
         kAlgGost3411_2012_256,
         {}},
        {sizeof(OidInfo),
         "1.2.643.7.1.1.2.3",
         u"ГОСТ Р 34.11-2012 512 бит",
         1,
         kAlgGost3411_2012_512,
         {}},
        {sizeof(OidInfo), "1.2.643.2.2.9", u"ГОСТ Р 34.11-94", 1, kAlgGost3411_94, {}},
        {sizeof(OidInfo), "1.2.643.2.2.21", u"ГОСТ 28147-89", 2, kAlgGost28147, {}},
    };
    if (keyType != 1 || !key)
        return nullptr;
    for (const OidInfo& i : table)
        if (std::strcmp(i.pszOID, static_cast<const char*>(key)) == 0)
            return &i;
    return nullptr;
}

// The one structure handled is the signing-time attribute, given as a FileTime and encoded as an
// ASN.1 time. cryptSignMessage() decodes that same form from its attributes.
BOOL cryptEncodeObject(uint32_t, const char* structType, const void* value, uint8_t* out,
                       uint32_t* size) {
    if (!structType || !value || !size || std::strcmp(structType, "1.2.840.113549.1.9.5") != 0) {
        fail(kErrInvalidArg);
        return 0;
    }
    const auto* ft = static_cast<const FileTime*>(value);
    unsigned long long t =
        (static_cast<unsigned long long>(ft->dwHighDateTime) << 32) | ft->dwLowDateTime;
    // The reverse of toFileTime(). The division drops fractions of a second, so 116444736009999999
    // becomes 0, the start of 1970. ASN1_TIME_set then picks the encoding by year; here it is the
    // short form of 15 bytes.
    time_t secs = static_cast<time_t>(t / 10000000ULL) - 11644473600LL;
    ASN1_TIME* at = ASN1_TIME_set(nullptr, secs);
    unsigned char* p = nullptr;
    int n = at ? i2d_ASN1_TIME(at, &p) : -1;
    ASN1_TIME_free(at);
    if (n <= 0) {
        fail(kErrInvalidArg);
        return 0;
    }
    std::string der(reinterpret_cast<char*>(p), n);
    OPENSSL_free(p);
    // With a null buffer only the size is reported and the call succeeds; with a short one the
    // size is reported and the call fails.
    bool fits = out && *size >= der.size();
    uint32_t need = static_cast<uint32_t>(der.size());
    if (out && !fits) {
        *size = need;
        fail(kErrMoreData);
        return 0;
    }
    if (out)
        std::memcpy(out, der.data(), der.size());
    *size = need;
    return 1;
}

// ---- Provider contexts, keys and hashes
// ------------------------------------------------------------

struct Prov {
    std::string keyPath; // empty for a verify-only context
    // Also copied into pins() under the key path. Signing and decryption start from a certificate
    // and not from a provider handle, so they look the PIN up there.
    std::string pin;
};
struct Hash {
    std::string algorithm;
    std::string data;
};

// Keyed by path so that a PIN set through one provider context serves each certificate context
// with the same key. Entries stay when the provider context is released. Callers must hold gMutex
// while they use the map.
std::map<std::string, std::string>& pins() { // key path -> PIN, for this process only
    static std::map<std::string, std::string> p;
    return p;
}

// Makes a handle that only remembers the key path; the key file is not opened here. A wrong PIN or
// an unreadable key therefore shows up later, when something is signed or decrypted.
BOOL cryptAcquireCertificatePrivateKey(const CertContext* ctx, uint32_t, void*, intptr_t* hProv,
                                       uint32_t* keySpec, BOOL* callerFree) {
    if (!ctx || !hProv) {
        fail(kErrInvalidArg);
        return 0;
    }
    if (impl(ctx)->keyPath.empty()) {
        fail(kErrNoKey);
        return 0;
    }
    auto* p = new Prov{impl(ctx)->keyPath, {}};
    *hProv = reinterpret_cast<intptr_t>(p);
    if (keySpec)
        *keySpec = 1;
    // Each call allocates its own Prov, so the caller is told that it must give the handle back
    // with cryptReleaseContext().
    if (callerFree)
        *callerFree = 1;
    return 1;
}

BOOL cryptAcquireContextA(intptr_t* hProv, const char* container, const char*, uint32_t provType,
                          uint32_t flags) {
    if (!hProv) {
        fail(kErrInvalidArg);
        return 0;
    }
    if (provType != kProvGost && provType != 24) {
        fail(0x80090014); // NTE_BAD_PROV_TYPE
        return 0;
    }
    // Without a container name the verify flag is required. The resulting Prov has an empty key
    // path, which is enough for hashing, and a PIN set on it goes no further than the Prov itself.
    if ((!container || !*container) && (flags & kVerifyContext)) {
        *hProv = reinterpret_cast<intptr_t>(new Prov{});
        return 1;
    }
    // A named container: the key of that name in "MY".
    std::string key = storeFolder("MY", kCurrentUser) + (container ? container : "") + ".key";
    // The container has to be a plain name, because it becomes a file name in the "MY" folder. The
    // existence check comes last, so it is made only for names that have passed the others.
    if (!container || !*container || std::strpbrk(container, "\\/:") || !fs::exists(key)) {
        fail(kErrBadKeyset);
        return 0;
    }
    *hProv = reinterpret_cast<intptr_t>(new Prov{key, {}});
    return 1;
}

BOOL cryptReleaseContext(intptr_t hProv, uint32_t) {
    delete reinterpret_cast<Prov*>(hProv);
    return 1;
}

// The PIN is read as zero-terminated text, and the key-exchange and signature kinds are treated
// alike. The call stores the PIN without trying it on the key, so success does not mean that it is
// right.
BOOL cryptSetProvParam(intptr_t hProv, uint32_t param, const uint8_t* data, uint32_t) {
    auto* p = reinterpret_cast<Prov*>(hProv);
    if (!p || (param != kKeyExchangePin && param != kSignaturePin) || !data) {
        fail(kErrInvalidArg);
        return 0;
    }
    p->pin = reinterpret_cast<const char*>(data);
    std::lock_guard lock(gMutex);
    if (!p->keyPath.empty())
        pins()[p->keyPath] = p->pin;
    return 1;
}

// The handle stands for an algorithm name and a growing buffer; no hashing happens yet. The name
// goes to gost::digest() later, so it has to be one that function understands.
BOOL cryptCreateHash(intptr_t hProv, uint32_t algId, intptr_t, uint32_t, intptr_t* hHash) {
    const char* name = nullptr;
    switch (algId) {
    case kAlgGost3411_94:
        name = "md_gost94";
        break;
    case kAlgGost3411_2012_256:
        name = "md_gost12_256";
        break;
    case kAlgGost3411_2012_512:
        name = "md_gost12_512";
        break;
    case kAlgSha256:
        name = "SHA256";
        break;
    default:
        break;
    }
    if (!hProv || !hHash || !name) {
        // name tells the two failures apart: an unknown algorithm leaves it null and gives
        // kErrBadAlgId, while a missing handle or output pointer gives kErrInvalidArg.
        fail(name ? kErrInvalidArg : kErrBadAlgId);
        return 0;
    }
    *hHash = reinterpret_cast<intptr_t>(new Hash{name, {}});
    return 1;
}

// Pieces are only appended, so memory grows with the content, and the digest is the same however
// the data was split. A null pointer is accepted when the size is zero.
BOOL cryptHashData(intptr_t hHash, const uint8_t* data, uint32_t size, uint32_t) {
    auto* h = reinterpret_cast<Hash*>(hHash);
    if (!h || (!data && size)) {
        fail(kErrInvalidArg);
        return 0;
    }
    h->data.append(reinterpret_cast<const char*>(data), size);
    return 1;
}

// The digest is worked out anew from the collected data on each call, including calls that ask
// only for a size. Reading it does not close the hash: data added later is included in the next
// result.
BOOL cryptGetHashParam(intptr_t hHash, uint32_t param, uint8_t* data, uint32_t* size, uint32_t) {
    auto* h = reinterpret_cast<Hash*>(hHash);
    std::string value;
    if (!h || !size || !gost::digest(h->algorithm, h->data, value)) {
        fail(kErrInvalidArg);
        return 0;
    }
    if (param == kHashSize) {
        // The digest's length is itself the answer here, returned as a four-byte number. For a
        // 256-bit hash, n is 32 and the size reported to the caller is 4.
        uint32_t n = static_cast<uint32_t>(value.size());
        value.assign(reinterpret_cast<const char*>(&n), 4);
    } else if (param != kHashVal) {
        fail(kErrInvalidArg);
        return 0;
    }
    if (data && *size < value.size()) {
        *size = static_cast<uint32_t>(value.size());
        fail(kErrMoreData);
        return 0;
    }
    if (data)
        std::memcpy(data, value.data(), value.size());
    *size = static_cast<uint32_t>(value.size());
    return 1;
}

BOOL cryptDestroyHash(intptr_t hHash) {
    delete reinterpret_cast<Hash*>(hHash);
    return 1;
}

// Loads the key file on each use and opens it with the PIN remembered for its path, or with an
// empty one when none was set. Callers take null as failure, and tell a certificate without a key
// from a key that could not be opened by looking at keyPath.
gost::Pkey privateKey(const std::string& keyPath) {
    std::string pem, pin;
    if (keyPath.empty() || !fs::readAll(keyPath, pem))
        return nullptr;
    {
        // The lock covers only the lookup, so other threads do not wait while the key is being
        // decoded.
        std::lock_guard lock(gMutex);
        if (auto it = pins().find(keyPath); it != pins().end())
            pin = it->second;
    }
    return gost::keyFromPem(pem, pin);
}

// ---- Messages
// --------------------------------------------------------------------------------------

BOOL putOut(const std::string& result, uint8_t* out, uint32_t* outSize) {
    if (!outSize) {
        fail(kErrInvalidArg);
        return 0;
    }
    if (out && *outSize < result.size()) {
        *outSize = static_cast<uint32_t>(result.size());
        fail(kErrMoreData);
        return 0;
    }
    if (out)
        std::memcpy(out, result.data(), result.size());
    *outSize = static_cast<uint32_t>(result.size());
    return 1;
}

// Callers ask for a message's size first and then for the message: the result of the first
// call is kept (per thread) and handed out by the second when it asks for the same work, so
// an envelope or a decryption is made once.
struct LastResult {
    // Zero means that nothing is kept. Encryption uses 3 and decryption 4, so neither can pick up
    // the other's result.
    int op = 0;
    // The address of the caller's parameter record, compared as an address only and never read
    // through. The second call has to pass the same record as the first to get the kept result.
    const void* key = nullptr;
    std::string input, result;
};
// A single slot: another size query in the same thread replaces what was kept, and a call from a
// different thread finds nothing. In both cases the work is simply done again.
thread_local LastResult gLast;

// Compares the whole input and not just its address, since a caller may reuse a buffer for other
// content. A match empties the slot, so each kept result is handed out once.
bool takeLast(int op, const void* key, std::string_view input, std::string& result) {
    if (gLast.op != op || gLast.key != key || gLast.input != input)
        return false;
    result = std::move(gLast.result);
    gLast = LastResult{};
    return true;
}

void keepLast(int op, const void* key, std::string_view input, const std::string& result) {
    gLast.op = op;
    gLast.key = key;
    gLast.input.assign(input);
    gLast.result = result;
}

// Concatenates the pieces in order. If either array is missing the result is empty, and a count of
// zero gives the same.
std::string joined(uint32_t count, const uint8_t** data, const uint32_t* sizes) {
    std::string all;
    for (uint32_t i = 0; data && sizes && i < count; ++i)
        all.append(reinterpret_cast<const char*>(data[i]), sizes[i]);
    return all;
}

// Only the 512-bit digest is told apart; a key with any other digest name is expected to go with
// the 256-bit one.
std::string expectedDigestOid(EVP_PKEY* key) {
    return gost::keyDigestName(key) == "md_gost12_512" ? "1.2.643.7.1.1.2.3" : "1.2.643.7.1.1.2.2";
}

// Checks are made in order: arguments, private key, digest, then the content. A null out asks only
// for the size. The key is opened in that case as well, so a missing key or a wrong digest is
// reported by the first of the two calls.
BOOL cryptSignMessage(const SignMessagePara* para, BOOL detached, uint32_t count,
                      const uint8_t** data, const uint32_t* sizes, uint8_t* out,
                      uint32_t* outSize) {
    if (!para || !para->pSigningCert || !outSize) {
        fail(kErrInvalidArg);
        return 0;
    }
    Ctx* c = impl(para->pSigningCert);
    gost::Pkey key = privateKey(c->keyPath);
    if (!key) {
        fail(c->keyPath.empty() ? kErrNoKey : kErrBadKeyState);
        return 0;
    }
    // The digest must be the one that belongs to the key.
    if (!para->HashAlgorithm.pszObjId ||
        expectedDigestOid(key.get()) != para->HashAlgorithm.pszObjId) {
        fail(kErrBadAlgId);
        return 0;
    }
    // Stays -1 when the caller gives no readable signing time, and is passed on like that. If the
    // list holds several readable ones, the last is used.
    long long signingTime = -1;
    for (uint32_t i = 0; i < para->cAuthAttr && para->rgAuthAttr; ++i) {
        const CryptAttribute& a = para->rgAuthAttr[i];
        if (a.pszObjId && std::strcmp(a.pszObjId, "1.2.840.113549.1.9.5") == 0 && a.cValue > 0) {
            // A local copy, because d2i_ASN1_TIME moves the pointer past what it has read. A value
            // that does not decode is passed over and does not fail the signing.
            const unsigned char* p = a.rgValue[0].pbData;
            ASN1_TIME* t = d2i_ASN1_TIME(nullptr, &p, a.rgValue[0].cbData);
            struct tm tmv {};
            if (t && ASN1_TIME_to_tm(t, &tmv) == 1)
                signingTime = timegm(&tmv);
            ASN1_TIME_free(t);
        }
    }
    // One piece of content is signed where it lies; several are joined first.
    std::string all;
    std::string_view input;
    if (count == 1 && data && sizes && data[0]) {
        input = std::string_view(reinterpret_cast<const char*>(data[0]), sizes[0]);
    } else {
        all = joined(count, data, sizes);
        input = all;
    }
    // The size is found without hashing the content (a GOST signature has one size), so the
    // content is hashed once, by the call that asks for the message, straight into its buffer.
    std::size_t n = 0;
    if (!out) {
        if (!gost::cmsSignedSize(c->x509.get(), key.get(), input, detached != 0, n, nullptr,
                                 signingTime)) {
            fail(kErrBadKeyState);
            return 0;
        }
        *outSize = static_cast<uint32_t>(n);
        return 1;
    }
    // *outSize goes in as the room available and comes back as the size written, or as the size
    // needed when the buffer is too small. The signature is written straight into the caller's
    // buffer, so nothing is kept through keepLast() here.
    switch (gost::cmsSignInto(c->x509.get(), key.get(), input, detached != 0,
                              reinterpret_cast<char*>(out), *outSize, n, nullptr, signingTime)) {
    case gost::SignInto::Written:
        *outSize = static_cast<uint32_t>(n);
        return 1;
    case gost::SignInto::TooSmall:
        *outSize = static_cast<uint32_t>(n);
        fail(kErrMoreData);
        return 0;
    case gost::SignInto::Failed:
        break;
    }
    fail(kErrBadKeyState);
    return 0;
}

BOOL cryptEncryptMessage(const EncryptMessagePara* para, uint32_t recipientCount,
                         const CertContext** recipients, const uint8_t* data, uint32_t size,
                         uint8_t* out, uint32_t* outSize) {
    if (!para || !recipients || recipientCount == 0 || (!data && size)) {
        fail(kErrInvalidArg);
        return 0;
    }
    const char* alg = para->ContentEncryptionAlgorithm.pszObjId;
    if (!alg || std::strcmp(alg, "1.2.643.2.2.21") != 0) {
        fail(kErrUnknownAlgo); // content is encrypted with GOST 28147-89 only
        return 0;
    }
    // Borrowed pointers: the certificates stay owned by the recipients' contexts, which must live
    // until the call returns.
    std::vector<X509*> certs;
    for (uint32_t i = 0; i < recipientCount; ++i)
        certs.push_back(impl(recipients[i])->x509.get());
    std::string env;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    // Only a call with a buffer looks for a kept envelope. A size query always makes a new one and
    // keeps it for the call that follows. This matters because each encryption uses fresh random
    // values, and the envelope delivered should be the one that was measured.
    if (!(out && takeLast(3, para, input, env))) {
        if (!gost::cmsEncrypt(certs, input, env)) {
            fail(kErrInvalidArg);
            return 0;
        }
    }
    if (!out)
        keepLast(3, para, input, env);
    return putOut(env, out, outSize);
}

// Gathers the certificates of all given stores in order, without adding references, so the result
// is usable only while the stores stay open. Null store handles are skipped.
std::vector<Ctx*> storeCerts(void** stores, uint32_t n) {
    std::vector<Ctx*> out;
    for (uint32_t i = 0; stores && i < n; ++i)
        if (auto* s = static_cast<Store*>(stores[i]))
            for (const CertContext* c : s->certs)
                out.push_back(impl(c));
    return out;
}

// Picks the first certificate in the caller's stores that has a private key and is named as a
// recipient in the message, and uses that one alone. If its key does not open or the decryption
// fails, the call ends there and does not try another certificate.
BOOL cryptDecryptMessage(const DecryptMessagePara* para, const uint8_t* data, uint32_t size,
                         uint8_t* out, uint32_t* outSize, const CertContext** exchangeCert) {
    if (exchangeCert)
        *exchangeCert = nullptr;
    if (!para || !data) {
        fail(kErrInvalidArg);
        return 0;
    }
    std::string_view msg(reinterpret_cast<const char*>(data), size);
    std::vector<gost::IssuerSerial> recips;
    if (!gost::cmsRecipients(msg, recips)) {
        fail(kErrBadMsg);
        return 0;
    }
    for (Ctx* c : storeCerts(para->rghCertStore, para->cCertStore)) {
        if (c->keyPath.empty())
            continue;
        bool named = std::any_of(recips.begin(), recips.end(), [&](const gost::IssuerSerial& r) {
            // The recipient's serial has its most significant byte first and serialLe its least,
            // so one is read forwards and the other backwards. The four-iterator form of
            // std::equal also requires equal lengths.
            return r.issuerDer == c->issuer && std::equal(r.serial.begin(), r.serial.end(),
                                                          c->serialLe.rbegin(), c->serialLe.rend());
        });
        if (!named)
            continue;
        std::string plain;
        if (!(out && takeLast(4, para, msg, plain))) {
            gost::Pkey key = privateKey(c->keyPath);
            if (!key || !gost::cmsDecrypt(msg, c->x509.get(), key.get(), plain)) {
                // A null key means that it could not be read or opened; with a key in hand, the
                // failure is put down to the message.
                fail(key ? kErrBadMsg : kErrBadKeyState);
                return 0;
            }
        }
        if (!out)
            keepLast(4, para, msg, plain);
        BOOL ok = putOut(plain, out, outSize);
        // The caller gets its own reference and must free it. A successful size query returns one
        // as well.
        if (ok && exchangeCert)
            *exchangeCert = addRef(&c->pub);
        return ok;
    }
    fail(0x8009200C); // CRYPT_E_NO_DECRYPT_CERT
    return 0;
}

// The trust of a verification: "ROOT" anchors, correspondents of "AddressBook", "CA"
// intermediates, CRLs found in "ROOT" and "CA".
struct StoreClose {
    void operator()(Store* s) const { certCloseStore(s, 0); }
};

// Owns everything that trust points to. The anchors, intermediates and revocation lists in trust
// are raw pointers into the stores and crls held here, so the set must live until
// gost::cmsVerify() has returned.
struct TrustSet {
    std::vector<std::unique_ptr<Store, StoreClose>> stores;
    std::vector<gost::Crl> crls;
    gost::Trust trust;
};

// Opens a current-user store and files its certificates as anchors or as intermediates. A store
// that cannot be opened adds nothing and does not stop the verification, which then works with
// what the other stores gave.
void addStore(TrustSet& t, const char* name, bool anchors) {
    void* s = certOpenStore(kProvSystemA, kEncoding, 0, kCurrentUser | kOpenExisting, name);
    if (!s)
        return;
    for (const CertContext* c : static_cast<Store*>(s)->certs)
        (anchors ? t.trust.anchors : t.trust.intermediates).push_back(impl(c)->x509.get());
    std::vector<fs::Entry> entries;
    std::string folder = static_cast<Store*>(s)->folder;
    if (fs::list(folder, entries, "*.crl")) {
        for (const auto& e : entries) {
            std::string bytes;
            // Revocation lists can be much larger than certificates, so the limit here is 16 MB (1
            // << 24 bytes) and not the 64 KB of loadStore(). Larger or unreadable files are passed
            // over.
            if (e.info.size < (1u << 24) && fs::readAll(folder + e.name, bytes))
                if (gost::Crl crl = gost::crlFromBytes(bytes)) {
                    // The raw pointer is taken first, because the next line moves ownership into
                    // t.crls.
                    t.trust.crls.push_back(crl.get());
                    t.crls.push_back(std::move(crl));
                }
        }
    }
    // The set takes over the handle here, and StoreClose closes it when the set is destroyed. No
    // return may be added between the successful open and this line, or the store would stay open.
    t.stores.emplace_back(static_cast<Store*>(s));
}

// A signer named by the caller becomes an anchor itself, and "AddressBook" is then left out.
// Without one, each certificate in "AddressBook" is an anchor beside those of "ROOT".
void buildTrust(TrustSet& t, const CertContext* explicitSigner) {
    addStore(t, "ROOT", true);
    addStore(t, "CA", false);
    if (explicitSigner)
        t.trust.anchors.push_back(impl(explicitSigner)->x509.get());
    else
        addStore(t, "AddressBook", true);
}

// Shared by both verification entries. A null content means that the signed data lies inside msg;
// otherwise content is what a detached signature covers. From the lookup onwards this function
// owns one reference in named, so each way out must either release it or hand it to the caller.
BOOL verify(const VerifyMessagePara* para, uint32_t index, std::string_view msg,
            const std::string_view* content, uint8_t* out, uint32_t* outSize,
            const CertContext** signer) {
    if (signer)
        *signer = nullptr;
    if (!para) {
        fail(kErrInvalidArg);
        return 0;
    }
    // The signer named by the caller's lookup, when it gives one.
    const CertContext* named = nullptr;
    if (para->pfnGetSignerCertificate) {
        std::vector<gost::IssuerSerial> ids;
        if (!gost::cmsSigners(msg, ids) || ids.empty()) {
            fail(kErrBadMsg);
            return 0;
        }
        // The lookup receives the issuer and serial of the first signer in CryptoAPI form. The
        // record borrows both strings, so serialLe and ids have to live until the callback
        // returns.
        std::string serialLe(ids[0].serial.rbegin(), ids[0].serial.rend());
        CertInfo id{};
        setBlob(id.Issuer, ids[0].issuerDer);
        setBlob(id.SerialNumber, serialLe);
        named = para->pfnGetSignerCertificate(para->pvGetArg, kEncoding, &id, nullptr);
        if (!named) {
            fail(kErrNotFound);
            return 0;
        }
    }
    TrustSet t;
    buildTrust(t, named);
    gost::Verified v;
    bool ok = gost::cmsVerify(msg, content, t.trust, v);
    if (ok && named) {
        // The certificate in the message must be the one the lookup named.
        ok = gost::certToDer(v.signerCerts[0].get()) == impl(named)->der;
    }
    if (!ok) {
        release(named);
        // No signers found means that the message could not be read as signed data. Otherwise the
        // reason text decides: "certificate verify" is how OpenSSL words a failure of the
        // certificate chain, which becomes kErrUntrusted, and the rest counts as a bad signature.
        fail(v.signers == 0
                 ? kErrBadMsg
                 : (v.why.find("certificate verify") != std::string::npos ? kErrUntrusted
                                                                          : kErrBadSignature));
        return 0;
    }
    if (index >= v.signerCerts.size()) {
        release(named);
        fail(kErrInvalidArg);
        return 0;
    }
    // The content is delivered only after the signature has been accepted. The detached entry
    // passes null for both and skips this step.
    if (out || outSize) {
        if (!putOut(v.content, out, outSize)) {
            release(named);
            return 0;
        }
    }
    if (signer) {
        if (named) {
            *signer = named;
            // The reference obtained from the lookup now belongs to the caller, and clearing named
            // keeps the release below from dropping it.
            named = nullptr;
        } else {
            *signer = &makeContext(gost::certToDer(v.signerCerts[index].get()), nullptr, {})->pub;
        }
    }
    release(named);
    return 1;
}

BOOL cryptVerifyMessageSignature(const VerifyMessagePara* para, uint32_t index,
                                 const uint8_t* signedData, uint32_t signedSize, uint8_t* out,
                                 uint32_t* outSize, const CertContext** signer) {
    if (!signedData) {
        fail(kErrInvalidArg);
        return 0;
    }
    return verify(para, index,
                  std::string_view(reinterpret_cast<const char*>(signedData), signedSize), nullptr,
                  out, outSize, signer);
}

BOOL cryptVerifyDetachedMessageSignature(const VerifyMessagePara* para, uint32_t index,
                                         const uint8_t* signature, uint32_t signatureSize,
                                         uint32_t count, const uint8_t** data,
                                         const uint32_t* sizes, const CertContext** signer) {
    if (!signature) {
        fail(kErrInvalidArg);
        return 0;
    }
    // One piece of content is hashed where it lies; several are joined first.
    std::string all;
    std::string_view content;
    if (count == 1 && data && sizes && data[0]) {
        content = std::string_view(reinterpret_cast<const char*>(data[0]), sizes[0]);
    } else {
        all = joined(count, data, sizes);
        content = all;
    }
    // content is passed by address even when it is empty, because a null pointer would tell
    // verify() to look for the data inside the signature message.
    return verify(para, index,
                  std::string_view(reinterpret_cast<const char*>(signature), signatureSize),
                  &content, nullptr, nullptr, signer);
}

BOOL cryptUIDlgViewContext(uint32_t, const void*, void*, const char16_t*, uint32_t, void*) {
    fail(kErrCallNotImplemented); // no system certificate dialog here
    return 0;
}

// Entries the binding resolves but never calls.
intptr_t notImplemented() {
    fail(kErrCallNotImplemented);
    return 0;
}

} // namespace

// Gives the calling thread's most recent failure code. Reading it does not clear it.
uint32_t lastError() {
    return gLastError;
}

// Returns a copy made under the lock, so the caller's text is not affected by a later
// setCryptoRoot().
std::string cryptoRoot() {
    std::lock_guard lock(gMutex);
    return gRoot;
}

// Applies to stores opened from now on. A store already open keeps the folder it was read from,
// and its contexts keep their key paths.
void setCryptoRoot(std::string_view path) {
    std::lock_guard lock(gMutex);
    gRoot = std::string(path);
}

// Gives an empty string when the bytes do not parse as a certificate. The text comes as UTF-8 and
// is converted to Windows-1251, like the names returned elsewhere here.
std::string certificateDump(std::string_view der) {
    gost::Cert x = gost::certFromBytes(der);
    if (!x)
        return {};
    return utf8ToCp1251(gost::certText(x.get()));
}

// May be called repeatedly and from several threads: the first call does the work and the others
// wait until it is finished. The GOST support is initialised before any entry is registered, so no
// caller can reach these functions ahead of it.
void registerStandIn() {
    static std::once_flag once;
    std::call_once(once, [] {
        gost::init();
        auto stub = reinterpret_cast<void*>(&notImplemented);
        std::vector<std::pair<std::string, void*>> crypt32 = {
            dyn::standInEntry("CertOpenStore", certOpenStore),
            dyn::standInEntry("CertCloseStore", certCloseStore),
            dyn::standInEntry("CertEnumCertificatesInStore", certEnumCertificatesInStore),
            dyn::standInEntry("CertFindCertificateInStore", certFindCertificateInStore),
            dyn::standInEntry("CertDuplicateCertificateContext", certDuplicateCertificateContext),
            dyn::standInEntry("CertFreeCertificateContext", certFreeCertificateContext),
            dyn::standInEntry("CertGetNameStringA", certGetNameStringA),
            dyn::standInEntry("CertNameToStrA", certNameToStrA),
            dyn::standInEntry("CertGetCertificateContextProperty", certGetCertificateContextProperty),
            dyn::standInEntry("CertSetCertificateContextProperty", certSetCertificateContextProperty),
            dyn::standInEntry("CertEnumCertificateContextProperties", certEnumCertificateContextProperties),
            dyn::standInEntry("CertAlgIdToOID", certAlgIdToOID),
            dyn::standInEntry("CryptFindOIDInfo", cryptFindOIDInfo),
            dyn::standInEntry("CryptEncodeObject", cryptEncodeObject),
            dyn::standInEntry("CryptAcquireCertificatePrivateKey", cryptAcquireCertificatePrivateKey),
            dyn::standInEntry("CryptSignMessage", cryptSignMessage),
            dyn::standInEntry("CryptEncryptMessage", cryptEncryptMessage),
            dyn::standInEntry("CryptDecryptMessage", cryptDecryptMessage),
            dyn::standInEntry("CryptVerifyMessageSignature", cryptVerifyMessageSignature),
            dyn::standInEntry("CryptVerifyDetachedMessageSignature", cryptVerifyDetachedMessageSignature)};
        // These names are registered with the stub so that looking them up gives an address. A
        // call to one of them returns zero and sets kErrCallNotImplemented. To implement one, move
        // its name from this list to the table above.
        for (const char* name :
             {"CertOpenSystemStoreA", "CertOIDToAlgId", "CryptDecodeObject",
              "CryptExportPublicKeyInfo", "CryptSignAndEncodeCertificate",
              "CertCreateCertificateContext", "CertAddCertificateContextToStore",
              "CertAddStoreToCollection", "CryptVerifyCertificateSignature",
              "CertCreateSelfSignCertificate", "CertStrToNameA", "CertDeleteCertificateFromStore",
              "CertCompareIntegerBlob", "CertCompareCertificate", "CertCompareCertificateName",
              "CertIsRDNAttrsInCertificateName", "CertComparePublicKeyInfo", "CertCreateContext",
              "CryptDecryptAndVerifyMessageSignature"})
            crypt32.emplace_back(name, stub);
        dyn::registerStandIn("Crypt32.dll", std::move(crypt32));

        std::vector<std::pair<std::string, void*>> advapi = {
            dyn::standInEntry("CryptAcquireContextA", cryptAcquireContextA),
            dyn::standInEntry("CryptReleaseContext", cryptReleaseContext),
            dyn::standInEntry("CryptSetProvParam", cryptSetProvParam),
            dyn::standInEntry("CryptCreateHash", cryptCreateHash),
            dyn::standInEntry("CryptHashData", cryptHashData),
            dyn::standInEntry("CryptGetHashParam", cryptGetHashParam),
            dyn::standInEntry("CryptDestroyHash", cryptDestroyHash)};
        for (const char* name :
             {"CryptEnumProvidersA", "CryptAcquireContextW", "CryptGetProvParam", "CryptDeriveKey",
              "CryptGenKey", "CryptImportKey", "CryptExportKey", "CryptDestroyKey",
              "CryptVerifySignatureA", "CryptGenRandom", "CryptGetKeyParam", "CryptSetKeyParam",
              "CryptGetUserKey"})
            advapi.emplace_back(name, stub);
        dyn::registerStandIn("AdvApi32.dll", std::move(advapi));
        dyn::registerStandIn("CryptUI.dll",
                             {dyn::standInEntry("CryptUIDlgViewContext", cryptUIDlgViewContext)});
    });
}

} // namespace tq::capi
