/*
 * Turns certificates into flat records and finds them in system stores. mGetCertInfo converts one
 * context into text, hex, dates and a property table; both finders run it on the certificates they
 * walk and compare its text with what was asked. mListCertStore fills its own shorter rows, and
 * the two preset lists only choose its arguments. Each walk opens a store, lets the enumeration
 * release the previous context and closes the store at the end. A certificate returned by a finder
 * is a separate reference that the caller frees.
 */
#include "crypto/cryptoapi/crypt32.h"

#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace tq {

using namespace capi;

namespace {

// Local date and time (runtime values) of a UTC file time; false when it cannot be had.
bool localDateTime(const FileTime& ft, int32_t& date, int32_t& time) {
    // A file time counts 100 ns steps from 1601, and 116444736000000000 of them lead up to 1970.
    // For example, 116444736010000000 leaves 10000000 steps, which is epoch second 1. Earlier
    // times are refused because the unsigned subtraction would wrap.
    unsigned long long t =
        (static_cast<unsigned long long>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    if (t < 116444736000000000ULL)
        return false;
    DateTime dt =
        localFromEpoch(static_cast<std::time_t>((t - 116444736000000000ULL) / 10000000ULL));
    date = dt.date;
    time = dt.time;
    return date != 0;
}

// With a server the result is a network path: "SRV" and "MY" give \\SRV\MY.
std::string storePath(std::string_view server, std::string_view store) {
    return server.empty() ? std::string(store)
                          : "\\\\" + std::string(server) + "\\" + std::string(store);
}

// Lets a serial typed in groups match: "12 34 56" becomes "123456". Only blanks go, so any other
// separator stays and prevents a match.
std::string noBlanks(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c != ' ')
            out += c;
    return out.substr(0, 64);
}

} // namespace

// Returns 0 with or without a certificate; a null context shows only as a cleared record. The
// reset on entry lets callers reuse one record for many certificates.
int cCrypt32::mGetCertInfo(Cert ctx, GCMI& g) {
    g = GCMI{};
    if (!ctx || !ctx->pCertInfo)
        return 0;
    const CertInfo& i = *ctx->pCertInfo;
    g.SZALGORITHMOID = i.SubjectPublicKeyInfo.Algorithm.pszObjId;
    if (const OidInfo* o = mCryptFindOIDInfo(1, i.SubjectPublicKeyInfo.Algorithm.pszObjId, 0))
        g.SZALGORITHM = utf16ToCp1251(o->pwszName ? o->pwszName : u"");
    // CryptoAPI keeps the serial number with its lowest byte first, so order 0 turns it round:
    // bytes 34 12 read as 12, then 34. The finders compare against exactly this text.
    g.SZSERIALNUMBER =
        mBuff2Hex(std::string_view(reinterpret_cast<const char*>(i.SerialNumber.pbData),
                                   i.SerialNumber.cbData),
                  0, 0);
    g.SZISSUERUNIQUEID = std::string_view(reinterpret_cast<const char*>(i.IssuerUniqueId.pbData),
                                          i.IssuerUniqueId.cbData);
    g.SZSUBJECTUNIQUEID = std::string_view(reinterpret_cast<const char*>(i.SubjectUniqueId.pbData),
                                           i.SubjectUniqueId.cbData);
    std::string s;
    mCertGetNameStringA(ctx, 4, 0, s);
    g.SZFIO = s;
    mCertGetNameStringA(ctx, 4, kNameIssuerFlag, s);
    g.SZCA = s;
    // mGetSignerCert builds its issuer text with the same two flags. Changing them here alone
    // would stop mFindCertByIssuerSN from matching.
    mCertNameToStrA(&i.Subject, kX500NameStr | kNameStrReverse, s);
    g.SZSUBJECT = s;
    mCertNameToStrA(&i.Issuer, kX500NameStr | kNameStrReverse, s);
    g.SZISSUER = s;
    std::string v;
    if (mCertGetCertificateContextProperty(ctx, kPropFriendlyName, v))
        g.SZFN = utf16ToCp1251(
            std::u16string(reinterpret_cast<const char16_t*>(v.data()), v.size() / 2).c_str());
    // The size check ensures that the fixed part of the record is there. Its name pointers lead
    // into the same block, so both names are converted while v still holds it.
    if (mCertGetCertificateContextProperty(ctx, kPropKeyProvInfo, v) &&
        v.size() >= sizeof(KeyProvInfo)) {
        const auto* k = reinterpret_cast<const KeyProvInfo*>(v.data());
        g.SZCONTAINER = utf16ToCp1251(k->pwszContainerName ? k->pwszContainerName : u"");
        g.SZPROVIDER = utf16ToCp1251(k->pwszProvName ? k->pwszProvName : u"");
        g.LPROVTYPE = static_cast<int32_t>(k->dwProvType);
    }
    // Clears date and time together, since a failed conversion may already have written one of
    // them.
    if (!localDateTime(i.NotBefore, g.DDATE1, g.DTIME1))
        g.DDATE1 = g.DTIME1 = 0;
    if (!localDateTime(i.NotAfter, g.DDATE2, g.DTIME2))
        g.DDATE2 = g.DTIME2 = 0;
    // The encoded version counts from zero: 2 means a version 3 certificate and is stored as 3.
    // Values above 2 give 0.
    g.LVERSION = i.dwVersion <= 2 ? static_cast<int32_t>(i.dwVersion) + 1 : 0;
    bool sawSha1 = false;
    // The table takes 32 entries and ignores further identifiers. The slot is claimed before the
    // read, so an unreadable property still appears with its identifier and no hex.
    auto addProp = [&](uint32_t id) {
        if (g.AL >= 32)
            return;
        GCMIProp& p = g.AGPROP[g.AL++];
        p.PROPID = static_cast<int32_t>(id);
        std::string value;
        if (!mCertGetCertificateContextProperty(ctx, id, value)) {
            message("Ошибка СКЗИ", "Свойство сертификата не прочитано.||Подробности: Error "
                                   "CertGetCertificateContextProperty(" +
                                       std::to_string(id) + ")|" +
                                       mGetErrorText(capi::lastError()));
            return;
        }
        p.SZHEX = mBuff2Hex(value, 0, 0);
        if (id == kPropSha1)
            g.HXSHA1_HASH = p.SZHEX.str();
    };
    for (uint32_t id = mCertEnumCertificateContextProperties(ctx, 0); id;
         id = mCertEnumCertificateContextProperties(ctx, id)) {
        sawSha1 = sawSha1 || id == kPropSha1;
        addProp(id);
    }
    // The enumeration lists only properties already attached to the context. Asking for the
    // thumbprint by identifier makes CryptoAPI compute it when it is not there yet.
    if (!sawSha1)
        addProp(kPropSha1);
    return 0;
}

// Empties the queue before anything can fail, so old rows never survive. A result of 0 can mean an
// empty list as well as a store that did not open.
int cCrypt32::mListCertStore(Queue<tqCertList>& q, uint32_t provider, uint32_t location,
                             std::string_view server, bool onlyWithKey, std::string_view store) {
    q.free();
    if (mInit() != 0)
        return 0;
    int type = location == kCurrentUser ? 1 : location == kLocalMachine ? 2 : 0;
    if (type == 0)
        message("Ошибка СКЗИ", "Хранилище сертификатов задано неверно: ожидается хранилище текущего "
                              "пользователя или компьютера.||Подробности: CERT_SYSTEM_STORE задан "
                              "неверно");
    std::string path = storePath(server, store);
    void* h = mCertOpenStore(provider, 0, 0, location | kOpenExisting, path.c_str());
    if (!h) {
        message("Ошибка СКЗИ",
                "Хранилище сертификатов " + path +
                    " не открыто.||Подробности: Error open System Store " + path +
                    " Код:" + std::to_string(capi::lastError()));
        return 0;
    }
    // Each enumeration step frees the context passed to it. The loop body must therefore not free
    // c, and skipping a row with continue leaks nothing.
    for (Cert c = mCertEnumCertificatesInStore(h, nullptr); c;
         c = mCertEnumCertificatesInStore(h, c)) {
        tqCertList r;
        const CertInfo& i = *c->pCertInfo;
        r.SZSERIALNUMBER =
            mBuff2Hex(std::string_view(reinterpret_cast<const char*>(i.SerialNumber.pbData),
                                       i.SerialNumber.cbData),
                      1, 0);
        int32_t t = 0;
        if (!localDateTime(i.NotBefore, r.LDATE1, t))
            r.LDATE1 = 0;
        if (!localDateTime(i.NotAfter, r.LDATE2, t))
            r.LDATE2 = 0;
        std::string s;
        mCertGetNameStringA(c, 4, 0, s);
        r.SZNAME = s;
        mCertGetNameStringA(c, 4, kNameIssuerFlag, s);
        r.SZISSUER = s;
        std::string v;
        if (mCertGetCertificateContextProperty(c, kPropKeyProvInfo, v) &&
            v.size() >= sizeof(KeyProvInfo)) {
            const auto* k = reinterpret_cast<const KeyProvInfo*>(v.data());
            r.SZCONTAINER = utf16ToCp1251(k->pwszContainerName ? k->pwszContainerName : u"");
            r.SZPROVNAME = utf16ToCp1251(k->pwszProvName ? k->pwszProvName : u"");
        }
        // An empty container name is what counts as having no private key here, so this test has
        // to follow the key property read.
        if (onlyWithKey && r.SZCONTAINER.empty())
            continue;
        // The key identifier is a plain byte string, not a number, hence order 1, first byte
        // first.
        if (mCertGetCertificateContextProperty(c, kPropKeyIdentifier, v))
            r.SZIDENTITY = lower1251(mBuff2Hex(v, 1, 1));
        r.SZSTORAGE = store;
        r.LLOCATION = static_cast<int32_t>(location);
        r.LTYPELOCATION = type;
        r.LCERT_STORE_PROV = static_cast<int32_t>(provider);
        r.SZSERVER = server;
        q.add(r);
    }
    mCertCloseStore(h, 0);
    return static_cast<int>(q.records());
}

int cCrypt32::mListCertMY(Queue<tqCertList>& q) {
    return mListCertStore(q, kProvSystemRegistryA, kCurrentUser, "", true, "MY");
}

int cCrypt32::mListCertAddressBook(Queue<tqCertList>& q) {
    return mListCertStore(q, kProvSystemA, kCurrentUser, "", false, "AddressBook");
}

// Goes on after the first match to learn whether the serial is unique in the store. The comparison
// is exact, so letter case must match too.
cCrypt32::Cert cCrypt32::mFindCertBySN(uint32_t provider, uint32_t location,
                                       std::string_view serial, std::string_view server,
                                       std::string_view store) {
    if (mInit() != 0)
        return nullptr;
    std::string want = noBlanks(serial);
    std::string path = storePath(server, store);
    void* h = mCertOpenStore(provider, 0, 0, location | kOpenExisting, path.c_str());
    if (!h)
        return nullptr;
    Cert found = nullptr;
    bool twice = false;
    auto g = std::make_unique<GCMI>();
    for (Cert c = mCertEnumCertificatesInStore(h, nullptr); c;
         c = mCertEnumCertificatesInStore(h, c)) {
        mGetCertInfo(c, *g);
        // The empty check keeps a blank request from matching a certificate whose serial text is
        // empty.
        if (g->SZSERIALNUMBER.view() != want || want.empty())
            continue;
        // Leaving the loop early means that no further enumeration step frees c, so it is freed
        // here; the first match is freed after the store is closed.
        if (found) {
            twice = true;
            mCertFreeCertificateContext(c);
            break;
        }
        // The next enumeration step releases c, so the match needs its own reference, which also
        // outlives closing the store.
        found = mCertDuplicateCertificateContext(c);
    }
    mCertCloseStore(h, 0);
    if (twice) {
        mCertFreeCertificateContext(found);
        message("Ошибка СКЗИ", "Серийный номер " + want + " есть у нескольких сертификатов|Store = " +
                             path + "|Выберите сертификат по издателю");
        return nullptr;
    }
    return found;
}

cCrypt32::Cert cCrypt32::mFindCertByIssuerSN(std::string_view store, std::string_view issuerX500,
                                             std::string_view serial) {
    if (mInit() != 0)
        return nullptr;
    std::string want = noBlanks(serial);
    std::string path(store);
    void* h = mCertOpenStore(kProvSystemA, 0, 0, kCurrentUser | kOpenExisting, path.c_str());
    if (!h)
        return nullptr;
    Cert found = nullptr;
    auto g = std::make_unique<GCMI>();
    for (Cert c = mCertEnumCertificatesInStore(h, nullptr); c;
         c = mCertEnumCertificatesInStore(h, c)) {
        mGetCertInfo(c, *g);
        // Issuer and serial together identify a certificate, so the first match ends the search.
        // The issuer text must have the X.500 form and reversed order that mGetCertInfo produces.
        if (g->SZSERIALNUMBER.view() == want && g->SZISSUER.view() == issuerX500) {
            found = mCertDuplicateCertificateContext(c);
            mCertFreeCertificateContext(c);
            break;
        }
    }
    mCertCloseStore(h, 0);
    return found;
}

} // namespace tq
