// The binding's windows: the crypto workplace and the certificate lookups that show one.
#include "crypto/cryptoapi/crypt32.h"
#include "crypto/cryptoapi/crypto_workplace.h"
#include "crypto/cryptoapi/hash_self_test.h"
#include "platform/ui_port.h"

namespace tq {

using namespace capi;

namespace {}

// Folders and lists are read before the window opens and the selection is saved after it closes,
// so the window works on a filled w and its last choice reaches the profile. With no windows
// bound, both halves still run. The result speaks of the save alone: 0 when written, -1 when not,
// whatever happened to files meanwhile.
int cCrypt32::mWorkplace(std::string_view base, int mode) {
    CryptoWorkplace w(*this, base, mode);
    w.open();
    if (Crypt32Windows* windows = Crypt32Windows::bound())
        windows->workplace(w);
    return w.saveChoice() ? 0 : -1;
}

// The result is 0 with or without a bound window, so a caller cannot learn the outcome of the test
// from it.
int cCrypt32::mTestHash() {
    HashSelfTest t(*this);
    if (Crypt32Windows* windows = Crypt32Windows::bound())
        windows->testHash(t);
    return 0;
}

// Mode 0 means the "Crypt32" profile section. The base is a relative path, so a folder without its
// own profile entry becomes, for example, Work\CryptoAPI32\ToCrypt\.
int cCrypt32::mRunCryptoAPI32() {
    return mWorkplace("Work\\CryptoAPI32\\", 0);
}

// The context stays the caller's and is not freed here. A null one returns 0 without a window, and
// so does every other path, so the result does not tell whether anything was shown.
int cCrypt32::mViewCert(Cert ctx) {
    if (!ctx)
        return 0;
    if (Crypt32Windows* windows = Crypt32Windows::bound())
        windows->viewCert(*this, ctx);
    return 0;
}

// kind 1 takes search as a serial number, any other kind as text within the subject. -1 means that
// the library did not initialise or the store did not open; a certificate that is not found still
// gives 0, so the result is no test of existence.
int cCrypt32::mFindAndViewCert(std::string_view search, std::string_view server, bool show,
                               int kind, int locationType, std::string_view store) {
    if (mInit() != 0)
        return -1;
    // 2 selects the local machine; any other value, 0 included, falls to the current user.
    uint32_t location = locationType == 2 ? kLocalMachine : kCurrentUser;
    // Server "srv" with store "MY" gives \\srv\MY; without a server the store name stands alone.
    // The serial number search takes the two parts separately and does not use this path.
    std::string path = server.empty() ? std::string(store)
                                      : "\\\\" + std::string(server) + "\\" + std::string(store);
    Cert found = nullptr;
    if (kind == 1) {
        found = mFindCertBySN(kProvSystemRegistryA, location, search, server, store);
    } else {
        // kOpenExisting makes a misspelt store name fail here instead of creating an empty store
        // under that name.
        void* h =
            mCertOpenStore(kProvSystemRegistryA, 0, 0, location | kOpenExisting, path.c_str());
        if (!h) {
            message(
                "Ошибка СКЗИ",
                "Хранилище сертификатов " + path +
                    " не открыто: сертификат не найден.||Подробности: Error open System Store " +
                    path + " Код:" + std::to_string(capi::lastError()));
            return -1;
        }
        // The search call needs a null-terminated string, which a string_view does not promise,
        // hence the copy.
        std::string text(search);
        if (Cert c = mCertFindCertificateInStore(h, kEncoding, 0, kFindSubjectStrA, text.c_str(),
                                                 nullptr)) {
            // Duplicating adds a reference and freeing c drops the first one, so found owns
            // exactly one. That reference keeps the context valid after the store is closed below.
            found = mCertDuplicateCertificateContext(c);
            mCertFreeCertificateContext(c);
        } else {
            message("Сертификат не найден",
                    "Сертификат \"" + text +
                        "\" не найден в хранилище: проверьте выбор сертификата.||Подробности: Не "
                        "найден !" +
                        text + "!|Location = " + std::to_string(locationType));
        }
        mCertCloseStore(h, 0);
    }
    if (found) {
        if (show)
            mViewCert(found);
        // Released whether or not it was shown: both ways of searching leave one reference to give
        // back.
        mCertFreeCertificateContext(found);
    }
    return 0;
}

} // namespace tq

namespace tq {

// Two tables serve two separate runs of ids, 1 to 30 and 64 to 85. Names are found by position, so
// inserting or dropping one shifts all the names after it, and the bounds below must follow the
// table sizes.
std::string cCrypt32::propName(uint32_t id) {
    static const char* const low[] = {"KEY_PROV_HANDLE_PROP_ID",
                                      "KEY_PROV_INFO_PROP_ID",
                                      "SHA1_HASH_PROP_ID",
                                      "MD5_HASH_PROP_ID",
                                      "KEY_CONTEXT_PROP_ID",
                                      "KEY_SPEC_PROP_ID",
                                      "IE30_RESERVED_PROP_ID",
                                      "PUBKEY_HASH_RESERVED_PROP_ID",
                                      "ENHKEY_USAGE_PROP_ID",
                                      "NEXT_UPDATE_LOCATION_PROP_ID",
                                      "FRIENDLY_NAME_PROP_ID",
                                      "PVK_FILE_PROP_ID",
                                      "DESCRIPTION_PROP_ID",
                                      "ACCESS_STATE_PROP_ID",
                                      "SIGNATURE_HASH_PROP_ID",
                                      "SMART_CARD_DATA_PROP_ID",
                                      "EFS_PROP_ID",
                                      "FORTEZZA_DATA_PROP_ID",
                                      "ARCHIVED_PROP_ID",
                                      "KEY_IDENTIFIER_PROP_ID",
                                      "AUTO_ENROLL_PROP_ID",
                                      "PUBKEY_ALG_PARA_PROP_ID",
                                      "CROSS_CERT_DIST_POINTS_PROP_ID",
                                      "ISSUER_PUBLIC_KEY_MD5_HASH_PROP_ID",
                                      "SUBJECT_PUBLIC_KEY_MD5_HASH_PROP_ID",
                                      "ENROLLMENT_PROP_ID",
                                      "DATE_STAMP_PROP_ID",
                                      "ISSUER_SERIAL_NUMBER_MD5_HASH_PROP_ID",
                                      "SUBJECT_NAME_MD5_HASH_PROP_ID",
                                      "EXTENDED_ERROR_INFO_PROP_ID"};
    static const char* const high[] = {"RENEWAL_PROP_ID",
                                       "ARCHIVED_KEY_HASH_PROP_ID",
                                       "AUTO_ENROLL_RETRY_PROP_ID",
                                       "AIA_URL_RETRIEVED_PROP_ID",
                                       "AUTHORITY_INFO_ACCESS_PROP_ID",
                                       "BACKED_UP_PROP_ID",
                                       "OCSP_RESPONSE_PROP_ID",
                                       "REQUEST_ORIGINATOR_PROP_ID",
                                       "SOURCE_LOCATION_PROP_ID",
                                       "SOURCE_URL_PROP_ID",
                                       "NEW_KEY_PROP_ID",
                                       "OCSP_CACHE_PREFIX_PROP_ID",
                                       "SMART_CARD_ROOT_INFO_PROP_ID",
                                       "NO_AUTO_EXPIRE_CHECK_PROP_ID",
                                       "NCRYPT_KEY_HANDLE_PROP_ID",
                                       "HCRYPTPROV_OR_NCRYPT_KEY_HANDLE_PROP_ID",
                                       "SUBJECT_INFO_ACCESS_PROP_ID",
                                       "CA_OCSP_AUTHORITY_INFO_ACCESS_PROP_ID",
                                       "CA_DISABLE_CRL_PROP_ID",
                                       "ROOT_PROGRAM_CERT_POLICIES_PROP_ID",
                                       "ROOT_PROGRAM_NAME_CONSTRAINTS_PROP_ID",
                                       "FIRST_RESERVED_PROP_ID"};
    // Id 3 reads low[2], SHA1_HASH_PROP_ID; id 64 reads high[0], RENEWAL_PROP_ID. Ids 0, 40 or 86
    // belong to neither run and come back as digits.
    if (id >= 1 && id <= 30)
        return low[id - 1];
    if (id >= 64 && id <= 85)
        return high[id - 64];
    return std::to_string(id);
}

// Type 4 reads names[3], SIMPLE_DISPLAY; 0 and anything above 8 come back as digits.
std::string cCrypt32::nameTypeName(uint32_t type) {
    static const char* const names[] = {
        "EMAIL", "RDN", "ATTR", "SIMPLE_DISPLAY", "FRIENDLY_DISPLAY", "DNS", "URL", "UPN"};
    return type >= 1 && type <= 8 ? names[type - 1] : std::to_string(type);
}

// Builds a two-level list: a level 1 heading, then level 2 rows carrying the numeric id and the
// value. The queue is emptied first, so it can be reused between certificates, and g is left
// filled for the caller.
void cCrypt32::mCertViewList(Cert ctx, GCMI& g, Queue<tqCertProp>& q) {
    q.free();
    mGetCertInfo(ctx, g);
    auto line = [&](std::string_view s, int level, uint32_t id, std::string_view desc) {
        tqCertProp p;
        p.STR = s;
        p.LEVEL = level;
        p.ID = static_cast<int32_t>(id);
        p.SZDESC = desc;
        q.add(p);
    };
    line("Свойства", 1, 0, "");
    // mGetCertInfo read every property (SHA-1 last when the store had not computed it yet).
    for (int32_t i = 0; i < g.AL; ++i)
        line(propName(static_cast<uint32_t>(g.AGPROP[i].PROPID)), 2,
             static_cast<uint32_t>(g.AGPROP[i].PROPID), g.AGPROP[i].SZHEX.view());
    line("NameStr", 1, 0, "");
    // Types beyond the eight named ones are asked for too; one that yields text is listed under
    // its number.
    for (uint32_t t = 1; t <= 255; ++t) {
        // The returned length counts the terminating null, so 1 means an empty name and gets no
        // row.
        std::string s;
        if (mCertGetNameStringA(ctx, t, 0, s) > 1 && !s.empty())
            line(nameTypeName(t), 2, t, s);
    }
}

} // namespace tq
