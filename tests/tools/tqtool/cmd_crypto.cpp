// Cryptography subcommands: GOST keys and certificates, CMS messages, the Verba-OW
// stand-in, DER dumps.
#include "tool.h"

#include "crypto/der/der.h"
#include "crypto/verba/wbotho.h"
#include "platform/crypto/gost.h"
#include "platform/fs.h"

#include <cstdio>

namespace tqtool {

namespace {

using namespace tq;

bool writeFile(const std::string& path, const std::string& bytes) {
    return writeFileBytes(path, bytes);
}

// `what` is program text (it may hold a path argument).
int fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", shown(what).c_str());
    // The result is fixed at 1, so a handler can end with "return fail(...)", while derDump stores
    // it and goes on printing.
    return 1;
}

// A random positive serial number, as a certification authority gives them.
long serial() {
    std::string r;
    gost::randomBytes(4, r);
    long v = 0;
    // The four bytes are joined with the first one highest. Without the cast a byte such as 0x80
    // could be sign-extended, and the OR would then overwrite the bytes already gathered.
    for (char c : r)
        v = (v << 8) | static_cast<unsigned char>(c);
    // The mask drops bit 31, so the number is not negative, and the OR sets bit 24, so it is never
    // zero and needs four bytes. Bytes 00 00 00 05 give 0x01000005; FF 00 00 01 give 0x7F000001.
    return (v & 0x7FFFFFFF) | 0x1000000;
}

int gostKeygen(const Args& a) {
    if (a.size() != 1)
        return usageError("gost-keygen");
    std::string why;
    if (!gost::init(&why))
        return fail(why);
    gost::Pkey key = gost::generateKey(256);
    // The last part of the folder's path goes into the certificate's name. With no slash in the
    // path, find_last_of gives npos, npos + 1 wraps to 0, and the whole argument is used. A failed
    // key skips the certificate, so the one check below covers both.
    gost::Cert cert =
        key ? gost::selfSignedCert(key.get(),
                                   "TQ test " + shown(a[0].substr(a[0].find_last_of('/') + 1)),
                                   "TQ", 365, serial())
            : nullptr;
    if (!cert)
        return fail("key or certificate not made: " + gost::lastError());
    (void)tq::fs::createFolders(a[0]);
    // The key is written first, and a failure there leaves cert.pem unwritten. A folder that could
    // not be created also shows up here, since the result of createFolders is dropped.
    return writeFile(a[0] + "/key.pem", gost::keyToPem(key.get())) &&
                   writeFile(a[0] + "/cert.pem", gost::certToPem(cert.get()))
               ? 0
               : fail("cannot write " + a[0]);
}

// Reads the pair that gostKeygen writes. False covers both a file that cannot be read and one that
// does not parse, so the callers give one message for either.
bool loadKeyDir(const std::string& dir, gost::Pkey& key, gost::Cert& cert) {
    std::string k, c;
    if (!readFileBytes(dir + "/key.pem", k) || !readFileBytes(dir + "/cert.pem", c))
        return false;
    key = gost::keyFromPem(k);
    cert = gost::certFromBytes(c);
    return key && cert;
}

int cmsSign(const Args& a) {
    if (a.size() < 3 || a.size() > 4 || (a.size() == 4 && a[3] != "--detached"))
        return usageError("cms-sign");
    gost::Pkey key;
    gost::Cert cert;
    std::string data, out, why;
    if (!loadKeyDir(a[0], key, cert) || !readFileBytes(a[1], data))
        return fail("cannot read the key folder or the input");
    // The check at the top has already proved that a fourth argument is "--detached", so the count
    // alone serves as the detached flag.
    if (!gost::cmsSign(cert.get(), key.get(), data, a.size() == 4, out, &why))
        return fail(why);
    return writeFile(a[2], out) ? 0 : fail("cannot write " + a[2]);
}

// After the signature file come option and value pairs in either order, and --trust is required.
// Signers' subjects are printed only once the whole verification has succeeded.
int cmsVerify(const Args& a) {
    std::string sig, content, trustPem;
    bool haveContent = false;
    std::string trustFile;
    if (a.empty())
        return usageError("cms-verify");
    for (std::size_t i = 1; i + 1 < a.size(); i += 2) {
        if (a[i] == "--content") {
            if (!readFileBytes(a[i + 1], content))
                return fail("cannot read " + a[i + 1]);
            // Kept apart from the text itself, so that an empty content file is still passed on as
            // content and not taken for a missing option.
            haveContent = true;
        } else if (a[i] == "--trust")
            trustFile = a[i + 1];
        else
            return usageError("cms-verify");
    }
    // The signature plus whole pairs makes an odd count. "SIG --trust F" is 3 and passes; "SIG
    // --trust F --content" is 4 and is refused here, because the loop stops before an option that
    // lacks its value.
    if (trustFile.empty() || a.size() % 2 == 0)
        return usageError("cms-verify");
    if (!readFileBytes(a[0], sig))
        return fail("cannot read " + a[0]);
    if (!readFileBytes(trustFile, trustPem))
        return fail("cannot read " + trustFile);
    gost::Cert anchor = gost::certFromBytes(trustPem);
    if (!anchor)
        return fail("no trusted certificate in " + trustFile);
    gost::Trust trust;
    // The list receives the pointer held by anchor, so anchor has to stay alive until cmsVerify
    // has returned.
    trust.anchors.push_back(anchor.get());
    gost::Verified v;
    std::string_view cv(content);
    if (!gost::cmsVerify(sig, haveContent ? &cv : nullptr, trust, v))
        return fail("verification failed: " + v.why);
    for (auto& c : v.signerCerts) {
        X509* x = c.get();
        std::string text = gost::certText(x);
        std::size_t s = text.find("Subject: ");
        // "Subject: " is 9 characters long. Found at 10 with the line ending at 30, it gives 11
        // characters from position 19. When no line end follows, the length is huge and substr
        // stops at the end of the text.
        std::printf("%s\n", s == std::string::npos
                                ? "?"
                                : text.substr(s + 9, text.find('\n', s) - s - 9).c_str());
    }
    return 0;
}

int cmsEncrypt(const Args& a) {
    if (a.size() != 3)
        return usageError("cms-encrypt");
    std::string pem, data, out, why;
    if (!readFileBytes(a[0], pem) || !readFileBytes(a[1], data))
        return fail("cannot read the certificate or the input");
    gost::Cert cert = gost::certFromBytes(pem);
    // The certificate is tested first, so cmsEncrypt is never called with a null recipient.
    if (!cert || !gost::cmsEncrypt({cert.get()}, data, out, &why))
        return fail("encryption failed: " + why);
    return writeFile(a[2], out) ? 0 : fail("cannot write " + a[2]);
}

int cmsDecrypt(const Args& a) {
    if (a.size() != 3)
        return usageError("cms-decrypt");
    gost::Pkey key;
    gost::Cert cert;
    std::string data, out, why;
    if (!loadKeyDir(a[0], key, cert) || !readFileBytes(a[1], data))
        return fail("cannot read the key folder or the input");
    if (!gost::cmsDecrypt(data, cert.get(), key.get(), out, &why))
        return fail(why);
    return writeFile(a[2], out) ? 0 : fail("cannot write " + a[2]);
}

// Prints one row per element: offset, depth, header length, content size and identifier byte.
// Damage or trailing bytes turn the exit code to 1, but the elements that were read are still
// printed.
int derDump(const Args& a) {
    if (a.size() != 1)
        return usageError("der-dump");
    std::string data;
    if (!readFileBytes(a[0], data))
        return fail("cannot read " + a[0]);
    cDER der;
    der.mInit();
    Queue<QDER> tree;
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
    der.mDER2Queue(tree, "", bytes, data.size());
    if (tree.empty())
        return fail("no element at the start of " + a[0]);
    int rc = 0;
    if (der.reader.stopped())
        rc = fail("the structure is damaged: an element runs past the one holding it, its "
                  "length cannot be read, or it nests too deep");
    uint32_t length = 0;
    int count = 0;
    // The total size is one identifier byte, the length bytes and the content. For 30 03 02 01 05
    // 00 that is 1 + 1 + 3 = 5 of 6 bytes, so 1 byte is reported as left over. The sum is made in
    // 64 bits, as a length near the 32-bit limit would wrap.
    if (data.size() >= 2 && DerReader::mDERGetLen(bytes + 1, data.size() - 1, length, count) == 0 &&
        1 + static_cast<uint64_t>(count) + length < data.size())
        rc = fail(std::to_string(data.size() - 1 - static_cast<std::size_t>(count) - length) +
                  " bytes after the element");
    for (const QDER& e : tree) {
        uint8_t id = static_cast<uint8_t>(data[static_cast<std::size_t>(e.LPOS)]);
        int header = 1;
        // An element whose identifier is the last byte of the data has no length byte to look at,
        // and its header stays 1.
        if (e.LPOS + 1 < static_cast<int>(data.size())) {
            auto l = static_cast<uint8_t>(data[static_cast<std::size_t>(e.LPOS) + 1]);
            // A length byte below 0x80 is the length itself, giving a header of 2. Otherwise its
            // low seven bits count the bytes that follow: 0x82 gives 1 + 1 + 2 = 4.
            header += l < 0x80 ? 1 : 1 + (l & 0x7F);
        }
        std::printf("%d %d %d %d %u\n", e.LPOS, e.LLEVEL - 1, header, e.LSIZE, id);
    }
    return rc;
}

// ---- Verba-OW ----------------------------------------------------------------------------------
// DIR is the public-key base; each subscriber's carrier is DIR/carriers/<encryption id>.

std::string carrier(const std::string& dir, const std::string& id) {
    // The first 10 characters of the 12-character subscriber id name the folder, so ids that
    // differ only in the last two share a carrier.
    return dir + "\\carriers\\" + id.substr(0, 10) + "\\";
}

// Maps the subscriber's carrier to K: and loads its key from there. The caller must have run mInit
// on w. An earlier K: is removed first so that the key cannot come from another carrier; having
// none to remove is no error, and E_REDEFINE counts as loaded.
bool loadCarrier(tcWBotho& w, const std::string& dir, const std::string& id) {
    (void)fs::removeDrive("K:", "");
    if (!fs::defineDrive("K:", carrier(dir, id)))
        return false;
    int rc = w.mInitKey("K:", "");
    return rc == 0 || rc == verba::E_REDEFINE;
}

int verbaKeygen(const Args& a) {
    if ((a.size() != 2 && a.size() != 3) || a[1].size() != 12)
        return usageError("verba-keygen");
    tcWBotho w;
    if (w.mInit() != 0)
        return fail("the Verba stand-in cannot start");
    (void)fs::createFolders(carrier(a[0], a[1]));
    (void)fs::defineDrive("K:", carrier(a[0], a[1]));
    std::string sig, enc;
    // The owner's name: the one given, else the subscriber's.
    const std::string owner = a.size() == 3 ? a[2] : "Банк, Абонент " + a[1];
    // K: is mapped directly and not through loadCarrier, because the new carrier holds no key to
    // load yet. The call fills in sig and enc, which are then added to the public-key base so that
    // the other commands can find them.
    int rc = w.mGenKeys("K:", 62, a[1], sig, enc, owner);
    if (rc != 0)
        return fail("GenKeys: " + std::to_string(rc));
    const std::string& base = a[0];
    if (w.mAddOpenKey(base, enc, 'E') != 0 || w.mAddOpenKey(base, sig, 'S') != 0)
        return fail("AddOpenKey failed");
    return 0;
}

int verbaSign(const Args& a) {
    if (a.size() != 3)
        return usageError("verba-sign");
    tcWBotho w;
    std::string data;
    if (w.mInit() != 0 || !loadCarrier(w, a[0], a[1]) || !readFileBytes(a[2], data))
        return fail("cannot load the key or read the file");
    w.SZBASEDIR = a[0];
    w.SZSECRETDIR = w.SZBASEDIR.str();
    w.mSignInitOnce();
    // Signs the buffer in place under the full 12-character id; the result then replaces FILE.
    int rc = w.mSignMemEx(data, a[1]);
    if (rc != 0)
        return fail("SignMemEx: " + std::to_string(rc) + " " + tcWBotho::mGetErrorText(rc));
    return writeFile(a[2], data) ? 0 : fail("cannot write " + a[2]);
}

// No carrier is loaded, as only the public-key base is consulted. Every signature gets a line with
// its id and status, and success takes at least one signature and status 0 for all of them.
int verbaCheck(const Args& a) {
    // verba-check DIR FILE [--detached SIG]: the signature SIG (binary) made over FILE.
    const bool detached = a.size() == 4 && a[2] == "--detached";
    if (a.size() != 2 && !detached)
        return usageError("verba-check");
    tcWBotho w;
    std::string data, signature;
    if (w.mInit() != 0 || !readFileBytes(a[1], data))
        return fail("cannot read " + a[1]);
    if (detached && !readFileBytes(a[3], signature))
        return fail("cannot read " + a[3]);
    w.SZBASEDIR = a[0];
    w.SZSECRETDIR = w.SZBASEDIR.str();
    w.mSignInitOnce();
    std::vector<verba::SignCheck> r;
    int rc = detached ? w.mCheckMemSeparate(data, signature, r) : w.mCheckMemSign(data, r);
    if (rc != 0)
        return fail("check_mem_sign: " + std::to_string(rc));
    bool ok = !r.empty();
    for (const auto& c : r) {
        std::printf("%s %d\n", c.id, c.status);
        ok = ok && c.status == 0;
    }
    if (r.empty())
        return fail("no signature in " + a[1]);
    return ok ? 0 : fail("a signature of " + a[1] + " is not valid");
}

int verbaEncrypt(const Args& a) {
    if (a.size() < 4)
        return usageError("verba-encrypt");
    tcWBotho w;
    std::string from = a[1];
    if (w.mInit() != 0 || !loadCarrier(w, a[0], from))
        return fail("cannot load the sender's key");
    w.SZBASEDIR = a[0];
    w.SZSECRETDIR = w.SZBASEDIR.str();
    w.mCryptoInitOnce();
    std::vector<std::string> keys;
    // Recipients run from the third argument to the last but one. With five arguments, 2 and 3 are
    // recipients and 4 is the file. A key that cannot be extracted ends the command before the
    // file is encrypted.
    for (std::size_t i = 2; i + 1 < a.size(); ++i) {
        std::string k;
        if (int rc = w.mExtractKey(w.SZBASEDIR.view(), a[i].substr(0, 10), k))
            return fail("ExtractKey " + a[i] + ": " + std::to_string(rc));
        keys.push_back(k);
    }
    std::string file = a.back();
    // Source and target are the same path, so the encrypted form replaces the file.
    int rc = w.mEnCryptFileEx(file, file, from.substr(0, 10), keys);
    return rc == 0 ? 0 : fail("EnCryptFileEx: " + std::to_string(rc));
}

int verbaDecrypt(const Args& a) {
    if (a.size() != 3)
        return usageError("verba-decrypt");
    tcWBotho w;
    if (w.mInit() != 0 || !loadCarrier(w, a[0], a[1]))
        return fail("cannot load the key");
    w.SZBASEDIR = a[0];
    w.SZSECRETDIR = w.SZBASEDIR.str();
    w.mCryptoInitOnce();
    std::string file = a[2], sender, key;
    // The sender is not an argument: its id is read from the encrypted file, and that id selects
    // the public key taken from the base. The recipient's own secret key comes from the carrier
    // loaded above.
    if (int rc = w.mGetFileSenderID(file, sender))
        return fail("GetFileSenderID: " + std::to_string(rc));
    if (int rc = w.mExtractKey(w.SZBASEDIR.view(), sender, key))
        return fail("ExtractKey: " + std::to_string(rc));
    int rc = w.mDeCryptFileEx(file, file, a[1].substr(0, 10), key);
    return rc == 0
               ? 0
               : fail("DeCryptFileEx: " + std::to_string(rc) + " " + tcWBotho::mGetErrorText(rc));
}

// The first string is also what each handler passes to usageError, so the two have to be renamed
// together.
const Register cryptoCmd1{"gost-keygen", "gost-keygen DIR", gostKeygen};
const Register cryptoCmd2{"cms-sign", "cms-sign KEYDIR IN OUT [--detached]", cmsSign};
const Register cryptoCmd3{"cms-verify", "cms-verify SIG [--content FILE] --trust CERT.pem",
                          cmsVerify};
const Register cryptoCmd4{"cms-encrypt", "cms-encrypt CERT.pem IN OUT", cmsEncrypt};
const Register cryptoCmd5{"cms-decrypt", "cms-decrypt KEYDIR IN OUT", cmsDecrypt};
const Register cryptoCmd6{"der-dump", "der-dump FILE", derDump};
const Register cryptoCmd7{"verba-keygen", "verba-keygen DIR ID [OWNER]", verbaKeygen};
const Register cryptoCmd8{"verba-sign", "verba-sign DIR ID FILE", verbaSign};
const Register cryptoCmd9{"verba-check", "verba-check DIR FILE [--detached SIG]", verbaCheck};
const Register cryptoCmd10{"verba-encrypt", "verba-encrypt DIR FROM TO... FILE", verbaEncrypt};
const Register cryptoCmd11{"verba-decrypt", "verba-decrypt DIR ID FILE", verbaDecrypt};

} // namespace

} // namespace tqtool
