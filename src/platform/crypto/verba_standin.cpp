// Our Verba-OW: "wbotho.dll" over the GOST primitives, with the layouts of verba_api.h.
#include "platform/crypto/verba_api.h"

#include "platform/clock.h"
#include "platform/crypto/gost.h"
#include "platform/dyn.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "platform/text_trim.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unordered_set>
#include <vector>

#include <openssl/evp.h>

namespace tq::verba {

namespace {

// 1 << 30 is 1073741824 bytes, below the int32_t limit of 2147483647, so the size of a file that
// passes this limit can be cast to the 32-bit lengths the entry points use, as getFileSignInfo
// does.
constexpr int64_t kMaxFile = int64_t(1) << 30; // a file larger than this is not read
// Applied both when encrypting and when parsing, so a header that encrypt writes is within what
// parseEncrypted accepts. At the limit the recipient records take 1024 * 48 = 49152 bytes.
constexpr int kMaxRecipients = 1024;
// The number fits the trailer's 2-byte count. signMemEx refuses to go past it and parseSigned
// refuses a larger count, so the two must keep using the same limit.
constexpr int kMaxSignatures = 4096;

// One key taken from a carrier. An empty `key` marks this half of a slot as unused, whatever `id`
// and `alias` hold, so test `key` before trusting the identifier.
struct LoadedKey {
    std::string id, alias;
    gost::Pkey key;
};

// The encryption and signature keys of one subscriber. Either half may be empty; initKey can fill
// the other one later.
struct SlotState {
    int number = 0;
    LoadedKey enc, sig;
};

// The state shared by the entry points, guarded by `m`. The mutex is not recursive: an entry point
// that holds it must not call another one that locks it. Encryption and signing are opened and
// closed separately, but both take their keys from the same slots.
struct Driver {
    std::mutex m;
    std::vector<SlotState> slots;
    std::string cryptBase, signBase;
    bool cryptOpen = false, signOpen = false;
};

Driver& driver() {
    static Driver d;
    return d;
}

// Copies a caller's string or a fixed-width field, stopping at the first zero byte or at `max`,
// whichever comes first. The limit matters for record fields, which need not end in a zero byte. A
// null pointer gives an empty string, which later fails the length or lookup tests.
std::string text(const char* s, std::size_t max = 255) {
    if (!s)
        return {};
    std::string out(s, strnlen(s, max));
    // Only the length of the trimmed text is used, to cut `out` in place.
    out.erase(trimRight(out).size());
    return out;
}

// Writes the low `bytes` bytes of v, lowest first, over characters that must already exist: 300 in
// 2 bytes becomes 0x2C, 0x01. Higher bits are dropped, so the caller keeps v within range.
void putLe(std::string& s, std::size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The inverse of putLe, for up to 4 bytes. The step through unsigned char is needed because a
// plain char of 0x80 or more may be negative and would set all the higher bits of the result.
uint32_t getLe(std::string_view s, std::size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<uint32_t>(static_cast<unsigned char>(s[at + i])) << (8 * i);
    return v;
}

// The size is tested before the read, so an oversized file is not brought into memory. A missing
// file, one over the limit and a failed read all give the same false.
bool readFile(const std::string& path, std::string& out) {
    fs::Info info;
    if (!fs::stat(path, info) || static_cast<int64_t>(info.size) > kMaxFile)
        return false;
    return fs::readAll(path, out).ok();
}

// Secret keys and their folder are for the owner only.
bool writePrivate(const std::string& path, std::string_view data) {
    // The folder is created and narrowed to its owner before the key is written into it; the
    // file's own mode can be set only once the file exists.
    std::string folder = fs::folderOf(path, fs::kBackslash);
    (void)fs::createFolders(folder);
    ::chmod(fs::toPosix(folder).c_str(), 0700);
    if (!fs::writeAtomic(path, data).ok())
        return false;
    // A key file whose mode cannot be set counts as a failed write, although the file is already
    // in place.
    return ::chmod(fs::toPosix(path).c_str(), 0600) == 0;
}

// Accepts one letter and a colon, optionally followed by blanks: "A:" and "b:  " pass. "TM:" fails
// because its second character is not a colon, and "A:\DB1" fails because something other than
// blanks follows the colon.
bool isCarrierDevice(std::string_view device) {
    return device.size() >= 2 && device[1] == ':' &&
           ((device[0] >= 'A' && device[0] <= 'Z') || (device[0] >= 'a' && device[0] <= 'z')) &&
           device.find_first_not_of(' ', 2) == std::string_view::npos;
}

// ---- Key records -------------------------------------------------------------------------------

std::string recordCheck(std::string_view rec) {
    std::string h;
    gost::digest("md_gost12_256", rec.substr(0, 296), h);
    return h.substr(0, 8);
}

// Builds the 304-byte public record of a new key. The result is empty when the key gives no DER or
// one longer than its 150-byte field, and genKeys takes an empty record as failure.
std::string makeRecord(const std::string& id, const std::string& alias, EVP_PKEY* key) {
    std::string rec(kKeyRecord, '\0');
    // At most 12 characters are copied into the 13-byte field, so byte 12 stays zero and ends the
    // identifier.
    std::memcpy(rec.data(), id.data(), std::min<std::size_t>(id.size(), 12));
    rec[13] = 2;
    // The owner is cut to 120 characters and then padded with blanks to exactly 120, because a
    // replacement of another length would shift every field after it.
    std::string a = alias.substr(0, 120);
    a.resize(120, ' ');
    rec.replace(14, 120, a);
    // The date must come out as exactly 10 characters for the offsets below to hold.
    rec.replace(134, 10, dateText(today()));
    std::string der = gost::publicKeyDer(key);
    if (der.empty() || der.size() > 150)
        return {};
    putLe(rec, 144, static_cast<uint32_t>(der.size()), 2);
    rec.replace(146, der.size(), der);
    // The check goes in last, since it covers all the fields before it; a field changed after this
    // line would make recordIntact refuse the record.
    rec.replace(296, 8, recordCheck(rec));
    return rec;
}

// The limit of 13 is the width of the field. The view may lie in the middle of a directory, where
// no zero byte is promised at its end.
std::string recordId(std::string_view rec) {
    return text(rec.data(), 13);
}

// The owner ends at the first zero byte or after 120 characters, and then loses its padding
// blanks.
std::string recordAlias(std::string_view rec) {
    std::string a(rec.substr(14, 120));
    a.resize(strnlen(a.c_str(), a.size()));
    a.erase(trimRight(a).size());
    return a;
}

// A stored length of 0 or over 150 gives an empty string. Since 146 + 150 = 296, a length that
// passes stays clear of the check bytes.
std::string recordKeyDer(std::string_view rec) {
    uint32_t n = getLe(rec, 144, 2);
    return n == 0 || n > 150 ? std::string() : std::string(rec.substr(146, n));
}

// Turns a directory record into the 512-byte form that parseOpenKey reads: tag at 0, identifier at
// 4, type at 17, key length at 18, key at 20, owner at 300. The longest key ends at 20 + 150 = 170
// and the longest owner at 300 + 120 = 420, so the fields cannot overlap and the owner keeps a
// zero byte after it.
std::string openKeyFromRecord(std::string_view rec) {
    std::string k(kOpenKey, '\0');
    k.replace(0, 4, "VOK1");
    std::string id = recordId(rec);
    std::memcpy(k.data() + 4, id.data(), std::min<std::size_t>(id.size(), 12));
    k[17] = rec[13];
    std::string der = recordKeyDer(rec);
    putLe(k, 18, static_cast<uint32_t>(der.size()), 2);
    k.replace(20, der.size(), der);
    std::string alias = recordAlias(rec);
    k.replace(300, alias.size(), alias);
    return k;
}

// A correspondent's public key after parsing. When it comes from parseOpenKey, `key` holds its own
// reference to an object that the table of sharedOpenKey may hold too.
struct OpenKey {
    std::string id, alias;
    gost::Pkey key;
};

// An open key read from its DER once: the checks and decryptions of a run name the same few
// keys, and reading one costs a good part of a check. The key is shared (counted), never
// changed; the table is kept to the end of the process.
gost::Pkey sharedOpenKey(std::string_view der) {
    static std::mutex m;
    // Held through a pointer that is not deleted, so no static destructor frees keys at exit, when
    // OpenSSL may already have cleaned up. The transparent comparison lets find take a string_view
    // without building a string first.
    static auto* keys = new std::map<std::string, gost::Pkey, std::less<>>;
    // Each holder gets a reference of its own, so clearing the table does not free a key that a
    // running check still uses. A null key, or a reference that cannot be taken, gives an empty
    // Pkey.
    auto share = [](EVP_PKEY* k) {
        return k && EVP_PKEY_up_ref(k) == 1 ? gost::Pkey(k) : gost::Pkey();
    };
    {
        std::lock_guard lock(m);
        if (auto it = keys->find(der); it != keys->end())
            return share(it->second.get());
    }
    // The DER is parsed with the lock released. Two threads may then parse the same key at once;
    // emplace keeps the first entry and both results remain usable.
    gost::Pkey k = gost::publicKeyFromDer(der);
    if (!k)
        return k;
    std::lock_guard lock(m);
    // At 256 entries the whole table is dropped; the keys still needed are parsed again at their
    // next use.
    if (keys->size() >= 256)
        keys->clear();
    if (gost::Pkey held = share(k.get()))
        keys->emplace(std::string(der), std::move(held));
    return k;
}

// Reads an open key; `p` must give 512 readable bytes once the tag matches. A null pointer,
// another tag, a key length outside 1-150 or a DER that cannot be read gives false. In the last
// case `id` and `alias` have already been filled, so callers must go by the result or by `key`.
bool parseOpenKey(const uint8_t* p, OpenKey& out) {
    if (!p || std::memcmp(p, "VOK1", 4) != 0)
        return false;
    std::string_view k(reinterpret_cast<const char*>(p), kOpenKey);
    uint32_t n = getLe(k, 18, 2);
    if (n == 0 || n > 150)
        return false;
    out.id = text(k.data() + 4, 13);
    out.alias = text(k.data() + 300, 121);
    out.key = sharedOpenKey(k.substr(20, n));
    return out.key != nullptr;
}

// Key directories are read on every signature check and every decryption; each is read again
// only when its stamp changes (the directory writes below replace the file, a new inode).
std::shared_ptr<const std::string> directoryBytes(const std::string& path) {
    static std::mutex m;
    static std::map<std::string, std::pair<fs::Stamp, std::shared_ptr<const std::string>>> cache;
    std::string posix = fs::toPosix(path);
    // The stamp is taken before the bytes are read. If the file is replaced in between, the older
    // stamp is what gets stored, so the next call sees a difference and reads again; a stamp taken
    // afterwards could tie old bytes to the new file.
    fs::Stamp st = fs::stampOf(posix);
    if (!st.present || static_cast<int64_t>(st.size) > kMaxFile)
        return nullptr;
    {
        std::lock_guard lock(m);
        auto it = cache.find(posix);
        if (it != cache.end() && it->second.first == st)
            return it->second.second;
    }
    auto bytes = std::make_shared<std::string>();
    if (!fs::readAll(path, *bytes))
        return nullptr;
    if (bytes->size() != st.size) // changed while read: used once, not kept
        return bytes;
    std::lock_guard lock(m);
    if (cache.size() > 64)
        cache.clear();
    cache[posix] = {st, bytes};
    return bytes;
}

// The directory that holds a key: 0, ERR_FIND_SPR (no directory), ERR_NO_KEY, ERR_KEY_HEAD.
int16_t findRecord(std::string_view baseDir, const std::string& id, std::string& rec) {
    std::string base = fs::withBackslash(trimRight(baseDir));
    // This test also guards the substr calls below, which need at least 4 characters.
    if (id.size() != 10 && id.size() != 12)
        return E_PARAM;
    std::string series = id.substr(4, 6);
    std::vector<std::string> files;
    if (id.size() == 10) {
        files.push_back(base + "OPENKEY\\" + series + "\\lpub.spr");
        files.push_back(base + "HD1\\" + id.substr(0, 4) + ".pub");
    } else {
        files.push_back(base + "FAXKEY\\" + series + "\\lfax.spr");
    }
    // Tells the two kinds of failure apart: a directory was read but lacks the key, or no
    // directory could be read at all.
    bool anyDir = false;
    for (const auto& f : files) {
        auto held = directoryBytes(f);
        if (!held)
            continue;
        const std::string& bytes = *held;
        anyDir = true;
        // Stepping stops before an incomplete record at the end of the file, so `r` spans a full
        // 304 bytes.
        for (std::size_t at = 0; at + kKeyRecord <= bytes.size(); at += kKeyRecord) {
            std::string_view r(bytes.data() + at, kKeyRecord);
            if (recordId(r) != id)
                continue;
            // The first record with the right identifier decides. If its check does not match, the
            // search ends with ERR_KEY_HEAD and the second file is not tried.
            if (!recordIntact(r))
                return ERR_KEY_HEAD;
            rec.assign(r);
            return ERR_NO;
        }
    }
    return anyDir ? ERR_NO_KEY : ERR_FIND_SPR;
}

// ---- Carriers ----------------------------------------------------------------------------------

struct CarrierKey {
    std::string id, alias, pem;
};

// Reads what carrierText writes: the tag line, header lines, then the PEM from its "-----BEGIN"
// on. A file without the tag, the PEM or an identifier is refused; a missing owner is accepted.
bool readCarrierKey(const std::string& path, CarrierKey& k) {
    std::string bytes;
    if (!readFile(path, bytes) || bytes.rfind("TQ-VERBA-KEY\n", 0) != 0)
        return false;
    std::size_t pem = bytes.find("-----BEGIN");
    if (pem == std::string::npos)
        return false;
    std::size_t at = 0;
    // Only the lines before the PEM are examined. Lines other than ID and ALIAS, such as KIND, are
    // passed over.
    while (at < pem) {
        std::size_t eol = bytes.find('\n', at);
        std::string line = bytes.substr(at, eol - at);
        if (line.rfind("ID ", 0) == 0)
            k.id = line.substr(3);
        else if (line.rfind("ALIAS ", 0) == 0)
            k.alias = line.substr(6);
        at = eol + 1;
    }
    k.pem = bytes.substr(pem);
    return !k.id.empty();
}

// Turns "A:" into "A:\DB1\". verbaKeySet gives it a hard-disk folder instead of a device, which is
// how both sides of the copy get the same layout.
std::string carrierFolder(std::string_view device) {
    return fs::withBackslash(trimRight(device)) + "DB1\\";
}

// The carrier's key of a kind ('E' or 'S'); false when it holds none.
bool carrierKey(std::string_view device, char kind, CarrierKey& k) {
    std::string folder = carrierFolder(device);
    if (kind == 'E')
        return readCarrierKey(folder + "secret.key", k);
    std::vector<fs::Entry> entries;
    if (!fs::list(folder, entries, "*.fsg"))
        return false;
    for (const auto& e : entries)
        if (readCarrierKey(folder + e.name, k))
            return true;
    return false;
}

// The counterpart of readCarrierKey: the tag has to be the very first line, and ID and ALIAS have
// to precede the PEM, or the file cannot be read back.
std::string carrierText(char kind, const std::string& id, const std::string& alias,
                        const std::string& pem) {
    return std::string("TQ-VERBA-KEY\nKIND ") + kind + "\nID " + id + "\nALIAS " + alias + "\n" +
           pem;
}

// ---- Signatures ------------------------------------------------------------------------------

struct SignedLayout {
    int32_t dataLength = 0;
    int count = 0;
};

// Reads the trailer from the end of the block and accepts it only if the sizes add up exactly.
// With 1000 bytes of data and 2 signatures the block must have 1000 + 2 * 87 + 11 = 1185 bytes.
// Callers cut the block at dataLength without further tests, relying on this. On false, `s` may
// already hold values from the rejected trailer.
bool parseSigned(std::string_view block, SignedLayout& s) {
    if (block.size() < static_cast<std::size_t>(kSignTrailer + kSignatureBlock))
        return false;
    std::string_view t = block.substr(block.size() - kSignTrailer);
    if (t.substr(0, 4) != "VOWS" || t[10] != 1)
        return false;
    s.count = static_cast<int>(getLe(t, 4, 2));
    s.dataLength = static_cast<int32_t>(getLe(t, 6, 4));
    // A stored length above 0x7FFFFFFF turns negative in the cast and is refused here.
    if (s.count < 1 || s.count > kMaxSignatures || s.dataLength < 0)
        return false;
    // The sum is made in 64 bits, because a dataLength near the 32-bit limit plus the signature
    // blocks would overflow an int32_t.
    return static_cast<uint64_t>(s.dataLength) + static_cast<uint64_t>(s.count) * kSignatureBlock +
               kSignTrailer ==
           block.size();
}

// Makes one signature block and reports through `rc`; the returned string is empty unless `rc` is
// ERR_NO. The signature covers the data and this block's own head, not the other blocks, so adding
// another signature leaves the earlier ones valid.
std::string signatureBlock(std::string_view data, const LoadedKey& k, int16_t& rc) {
    std::string b(kSignatureBlock, '\0');
    std::memcpy(b.data(), k.id.data(), std::min<std::size_t>(k.id.size(), 12));
    b[13] = 2;
    putLe(b, 14, static_cast<uint32_t>(std::time(nullptr)), 4);
    std::string msg(data);
    // Bytes 0-22 must be complete before this line: the identifier, type and time are signed
    // together with the data, and checkAll verifies exactly the same 23 bytes.
    msg.append(b, 0, 23);
    std::string sig;
    if (!gost::sign(k.key.get(), msg, sig) || sig.size() != 64) {
        rc = E_CONTROL;
        return {};
    }
    b.replace(23, 64, sig);
    rc = ERR_NO;
    return b;
}

// The count and the data length written here are what parseSigned later checks against the total
// size, so both must describe the finished block.
std::string trailer(int count, int32_t dataLength) {
    std::string t(kSignTrailer, '\0');
    t.replace(0, 4, "VOWS");
    putLe(t, 4, static_cast<uint32_t>(count), 2);
    putLe(t, 6, static_cast<uint32_t>(dataLength), 4);
    t[10] = 1;
    return t;
}

// Finds a loaded key by its full identifier; the caller must hold the driver's mutex. The pointer
// leads into the slots vector, so it is valid only until a slot is added or removed, and the lock
// has to be kept as long as the key is in use.
LoadedKey* slotKey(const std::string& id, bool signature) {
    for (auto& s : driver().slots) {
        LoadedKey& k = signature ? s.sig : s.enc;
        if (k.key && k.id == id)
            return &k;
    }
    return nullptr;
}

// Checks every signature of a signed layout; keys from the list given or from the base.
std::vector<SignCheck> checkAll(std::string_view data, std::string_view blocks, int count,
                                const uint8_t* const* keys, int32_t keyCount,
                                const std::string* base) {
    std::vector<OpenKey> given;
    // The caller's keys are parsed once, before the loop over signatures. An entry that cannot be
    // parsed is left out, so a signature that needs it ends with status 2 rather than failing the
    // call.
    for (int32_t i = 0; keys && i < std::min(keyCount, kMaxSignatures); ++i) {
        OpenKey k;
        if (parseOpenKey(keys[i], k))
            given.push_back(std::move(k));
    }
    std::vector<SignCheck> out(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        std::string_view b =
            blocks.substr(static_cast<std::size_t>(i) * kSignatureBlock, kSignatureBlock);
        SignCheck& r = out[static_cast<std::size_t>(i)];
        std::memset(&r, 0, sizeof r);
        std::string id = text(b.data(), 13);
        std::memcpy(r.id, id.data(), std::min<std::size_t>(id.size(), 12));
        r.number = static_cast<uint8_t>(i + 1);
        OpenKey found;
        for (auto& g : given)
            if (g.id == id) {
                found.id = g.id;
                found.alias = g.alias;
                // `found` gets a key object of its own by way of the DER, leaving the entry in
                // `given` usable for a further signature by the same signer.
                found.key = gost::publicKeyFromDer(gost::publicKeyDer(g.key.get()));
                break;
            }
        if (!found.key && base) {
            std::string rec;
            // Whatever the reason findRecord fails for, including a damaged record, the key stays
            // empty and the signature is reported as having no public key.
            if (findRecord(*base, id, rec) == ERR_NO)
                parseOpenKey(reinterpret_cast<const uint8_t*>(openKeyFromRecord(rec).data()),
                             found);
        }
        // At most 120 of the 121 bytes are filled, so the zeroed last byte ends the owner's name.
        std::memcpy(r.alias, found.alias.data(), std::min<std::size_t>(found.alias.size(), 120));
        if (!found.key) {
            r.status = 2;
            continue;
        }
        // The data and the block's head are hashed in turn, not copied together.
        r.status = gost::verify(found.key.get(), data, b.substr(0, 23), b.substr(23, 64)) ? 0 : 1;
    }
    return out;
}

// Copies results into a calloc block that the caller releases through FreeMemory. At least one
// element is allocated, so null means lack of memory and not an empty list. The bytes are copied
// with memcpy, so T must be trivially copyable.
template <class T> T* handOut(const std::vector<T>& v) {
    auto* p = static_cast<T*>(std::calloc(std::max<std::size_t>(v.size(), 1), sizeof(T)));
    if (p && !v.empty())
        std::memcpy(p, v.data(), v.size() * sizeof(T));
    return p;
}

// ---- Entry points
// --------------------------------------------------------------------------------

int32_t cryptoInit(const char* secretDir, const char* baseDir) {
    std::lock_guard lock(driver().m);
    if (!gost::init())
        return E_INIT;
    driver().cryptBase = text(baseDir);
    driver().cryptOpen = true;
    (void)secretDir;
    return ERR_NO;
}

// Only the open flag changes: the loaded keys stay in their slots and can be used again after the
// next CryptoInit.
int16_t cryptoDone() {
    std::lock_guard lock(driver().m);
    driver().cryptOpen = false;
    return ERR_NO;
}

// Opens the signing side and stores the base folder in which checkMemSign and checkMemSeparate
// look for signers' public keys. A later call replaces that folder.
int32_t signInit(const char* secretDir, const char* baseDir) {
    std::lock_guard lock(driver().m);
    if (!gost::init())
        return E_INIT;
    driver().signBase = text(baseDir);
    driver().signOpen = true;
    (void)secretDir;
    return ERR_NO;
}

// Closes the signing side without unloading keys or forgetting the base folder.
int16_t signDone() {
    std::lock_guard lock(driver().m);
    driver().signOpen = false;
    return ERR_NO;
}

int16_t signLogOut() {
    return ERR_NO;
}

// The caller's buffer has room for one more signature block and the trailer.
int16_t signMemEx(uint8_t* data, int32_t* length, const char* signerId) {
    if (!data || !length || *length < 0)
        return E_PARAM;
    std::lock_guard lock(driver().m);
    if (!driver().signOpen)
        return E_INIT;
    LoadedKey* k = slotKey(text(signerId, 13), true);
    if (!k)
        return E_KEY_NOT_FOUND;
    std::string_view block(reinterpret_cast<char*>(data), static_cast<std::size_t>(*length));
    SignedLayout s;
    // Data without a valid trailer is taken as unsigned. `s` is then set afresh, because the
    // failed parse may have left values in it.
    if (!parseSigned(block, s))
        s = {*length, 0};
    if (s.count >= kMaxSignatures)
        return E_MEM_LENGTH;
    int16_t rc;
    // The signature is computed before the buffer is touched, and only over the original data,
    // also when signatures already follow it.
    std::string b = signatureBlock(block.substr(0, static_cast<std::size_t>(s.dataLength)), *k, rc);
    if (rc)
        return rc;
    // This is where the old trailer begins, or the end of the data when there was no signature
    // yet.
    std::size_t at = static_cast<std::size_t>(s.dataLength) +
                     static_cast<std::size_t>(s.count) * kSignatureBlock;
    std::string t = trailer(s.count + 1, s.dataLength);
    std::memcpy(data + at, b.data(), b.size());
    std::memcpy(data + at + b.size(), t.data(), t.size());
    *length = static_cast<int32_t>(at + b.size() + t.size());
    return ERR_NO;
}

// Checks against the public keys in the base folder given to SignInit. ERR_NO means the check was
// carried out, not that the signatures are valid: the caller has to read each `status`, and
// release the results through FreeMemory.
int16_t checkMemSign(const uint8_t* block, int32_t length, int32_t* count, SignCheck** results) {
    if (!block || length < 0 || !count || !results)
        return E_PARAM;
    *count = 0;
    *results = nullptr;
    std::string_view b(reinterpret_cast<const char*>(block), static_cast<std::size_t>(length));
    SignedLayout s;
    if (!parseSigned(b, s))
        return E_MEM_NOT_SIGNED;
    // The folder name is copied under the lock and the lock released before the verification, so
    // reading directories and checking signatures do not hold up other calls.
    std::string base;
    {
        std::lock_guard lock(driver().m);
        if (!driver().signOpen)
            return E_INIT;
        base = driver().signBase;
    }
    auto v =
        checkAll(b.substr(0, s.dataLength), b.substr(s.dataLength), s.count, nullptr, 0, &base);
    *results = handOut(v);
    *count = static_cast<int32_t>(v.size());
    return *results ? ERR_NO : E_NO_MEM;
}

// Only reads the identifiers from the signature blocks and verifies nothing. The 8-byte
// registration field gets the first 4 characters and stays zero after them: "000112345601" gives
// "0001".
std::vector<Signer> signers(std::string_view blocks, int count) {
    std::vector<Signer> v(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        Signer& s = v[static_cast<std::size_t>(i)];
        std::memset(&s, 0, sizeof s);
        std::string id = text(blocks.data() + static_cast<std::size_t>(i) * kSignatureBlock, 13);
        std::memcpy(s.id, id.data(), std::min<std::size_t>(id.size(), 12));
        // The registration number is the key's subscriber number here.
        std::memcpy(s.regNumber, id.data(), std::min<std::size_t>(id.size(), 4));
    }
    return v;
}

// Needs neither SignInit nor a key, as only the layout is read. It names who claims to have
// signed; whether the signatures hold is for the checking calls.
int16_t getMemSignInfo(const uint8_t* block, int32_t length, Signer** list, int32_t* count) {
    if (!block || length < 0 || !list || !count)
        return E_PARAM;
    *list = nullptr;
    *count = 0;
    std::string_view b(reinterpret_cast<const char*>(block), static_cast<std::size_t>(length));
    SignedLayout s;
    if (!parseSigned(b, s))
        return E_MEM_NOT_SIGNED;
    auto v = signers(b.substr(s.dataLength), s.count);
    *list = handOut(v);
    *count = s.count;
    return ERR_NO;
}

// Checks a detached signature against the caller's keys alone. No base folder and no driver state
// are used, so a signer absent from `keys` gets status 2 and SignInit is not needed.
int16_t checkMemSeparateEx(const uint8_t* data, int32_t length, const uint8_t* signature,
                           int32_t signatureLength, const uint8_t* const* keys, int32_t keyCount,
                           int32_t* count, SignCheck** results) {
    if (!data || length < 0 || !signature || signatureLength < 0 || !count || !results)
        return E_PARAM;
    *count = 0;
    *results = nullptr;
    std::string_view sig(reinterpret_cast<const char*>(signature),
                         static_cast<std::size_t>(signatureLength));
    // The signature part of a signed block, or a detached signature: blocks and trailer.
    std::string whole(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
    // Joining the two parts rebuilds the signed block, so the one parser serves both forms.
    whole.append(sig);
    SignedLayout s;
    // The data length in the trailer must also equal the length given; otherwise the border
    // between data and signatures would not lie where `sig` begins.
    if (!parseSigned(whole, s) || s.dataLength != length)
        return E_MEM_NOT_SIGNED;
    auto v =
        checkAll(std::string_view(whole).substr(0, length), sig, s.count, keys, keyCount, nullptr);
    *results = handOut(v);
    *count = s.count;
    return ERR_NO;
}

// Removes all the signatures at once by shortening the length. The bytes after the data stay in
// the buffer unchanged.
int16_t delMemSign(uint8_t* block, int32_t* length, int32_t) {
    if (!block || !length || *length < 0)
        return E_PARAM;
    SignedLayout s;
    if (!parseSigned(
            std::string_view(reinterpret_cast<char*>(block), static_cast<std::size_t>(*length)), s))
        return E_MEM_NOT_SIGNED;
    *length = s.dataLength;
    return ERR_NO;
}

// Writes one signature block and the trailer, 98 bytes in all, to `signature`. With no signer
// named by the caller, the first slot holding a signature key signs, so the order in which keys
// were loaded matters.
int16_t signMemSeparateEx(const uint8_t* data, int32_t length, int32_t* signatureLength,
                          char* signer, uint8_t* signature) {
    if (!data || length < 0 || !signatureLength || !signature)
        return E_PARAM;
    std::lock_guard lock(driver().m);
    if (!driver().signOpen)
        return E_INIT;
    LoadedKey* k = nullptr;
    for (auto& s : driver().slots)
        if (s.sig.key && !k)
            k = &s.sig;
    if (!k)
        return E_KEY_NOT_FOUND;
    int16_t rc;
    std::string b = signatureBlock(
        std::string_view(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length)), *k,
        rc);
    if (rc)
        return rc;
    b += trailer(1, length);
    std::memcpy(signature, b.data(), b.size());
    *signatureLength = static_cast<int32_t>(b.size());
    if (signer) {
        // The text is cut to 254 characters, so with its ending zero it takes at most 255 bytes of
        // the caller's buffer.
        std::string who = (k->id + " " + k->alias).substr(0, 254);
        std::memcpy(signer, who.c_str(), who.size() + 1);
    }
    return ERR_NO;
}

// Like checkMemSeparateEx, but with keys from the SignInit base folder and with an overall verdict
// in the return code.
int16_t checkMemSeparate(const uint8_t* data, int32_t length, int32_t signatureLength,
                         int32_t* count, SignCheck** results, const uint8_t* signature) {
    if (!data || !signature || !count || !results || length < 0 || signatureLength < 0)
        return E_PARAM;
    *count = 0;
    *results = nullptr;
    std::string base;
    {
        std::lock_guard lock(driver().m);
        if (!driver().signOpen)
            return E_INIT;
        base = driver().signBase;
    }
    std::string whole(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
    whole.append(reinterpret_cast<const char*>(signature),
                 static_cast<std::size_t>(signatureLength));
    SignedLayout s;
    if (!parseSigned(whole, s) || s.dataLength != length)
        return E_MEM_NOT_SIGNED;
    auto v = checkAll(std::string_view(whole).substr(0, length),
                      std::string_view(whole).substr(length), s.count, nullptr, 0, &base);
    *results = handOut(v);
    *count = s.count;
    // The first signature that is not valid, in block order, sets the code: E_IMMITO for a wrong
    // signature, E_KEY_NOT_FOUND for an unknown key. The results have already been handed out by
    // then, so the caller must release them in these cases too.
    for (const auto& r : v)
        if (r.status != 0)
            return r.status == 1 ? E_IMMITO : E_KEY_NOT_FOUND;
    return ERR_NO;
}

// ---- Encryption ------------------------------------------------------------------------------

int16_t encrypt(std::string_view plain, const std::string& senderId, const uint8_t* const* keys,
                int32_t n, std::string& out) {
    if (n < 1 || n > kMaxRecipients || !keys || senderId.size() != 10)
        return E_PARAM;
    // Held to the end of the function, because `own` points into the slots and a ResetKeyEx from
    // another thread would remove the key in use.
    std::lock_guard lock(driver().m);
    if (!driver().cryptOpen)
        return E_INIT;
    LoadedKey* own = slotKey(senderId, false);
    if (!own)
        return E_KEY_NOT_FOUND;
    std::string cek, iv;
    if (!gost::randomBytes(32, cek) || !gost::randomBytes(8, iv))
        return E_CONTROL;
    out.assign(kEncryptHeader, '\0');
    out.replace(0, 4, "VOWE");
    out[4] = 1;
    putLe(out, 6, static_cast<uint32_t>(n), 2);
    out.replace(8, 10, senderId);
    out.replace(24, 8, iv);
    for (int32_t i = 0; i < n; ++i) {
        OpenKey r;
        // Each recipient needs a 10-character identifier with the sender's series in characters
        // 4-9. One unsuitable key fails the whole call, so no output leaves out a recipient
        // unnoticed.
        if (!parseOpenKey(keys[i], r) || r.id.size() != 10 || r.id.substr(4) != senderId.substr(4))
            return E_KEY_NOT_FOUND;
        std::string ukm, kek, wrapped, check;
        // `ukm` is fresh for each recipient and serves twice: in the key agreement and as the IV
        // for wrapping the content key. decrypt takes both from the record, so the uses must stay
        // the same there. `check` lets the recipient recognize a wrongly unwrapped key.
        if (!gost::randomBytes(8, ukm) || !gost::agree(own->key.get(), r.key.get(), ukm, kek) ||
            !gost::gost89(true, kek, ukm, cek, wrapped) || !gost::hmac(kek, cek, check))
            return E_CONTROL;
        std::string rec(kRecipientRecord, '\0');
        // The number comes from the first 4 characters: "0012" is stored as 12. Four digits give
        // at most 9999, which fits the 2 bytes.
        putLe(rec, 0, static_cast<uint32_t>(std::atoi(r.id.substr(0, 4).c_str())), 2);
        rec.replace(2, 8, ukm);
        rec.replace(10, 32, wrapped);
        rec.replace(42, 4, check.substr(0, 4));
        out += rec;
    }
    std::string body, macKey, mac;
    // The MAC key is a digest of the content key followed by "MAC", so the content key itself is
    // not used for both encryption and authentication. decrypt derives it in the same way.
    if (!gost::gost89(true, cek, iv, plain, body) ||
        !gost::digest("md_gost12_256", cek + "MAC", macKey))
        return E_CONTROL;
    out += body;
    // Covers everything except bytes 32-63, where the MAC itself goes. decrypt must join the same
    // ranges in the same order, or no MAC would match.
    std::string covered = out.substr(0, 32) + out.substr(kEncryptHeader);
    if (!gost::hmac(macKey, covered, mac))
        return E_CONTROL;
    out.replace(32, 32, mac);
    return ERR_NO;
}

struct EncryptedLayout {
    int count = 0;
    std::string senderId;
};

// Checks the header and that all the recipient records fit. The content's length is not stored:
// what follows the records is the content, so a block that ends right after them is valid and
// empty.
bool parseEncrypted(std::string_view b, EncryptedLayout& e) {
    if (b.size() < static_cast<std::size_t>(kEncryptHeader) || b.substr(0, 4) != "VOWE" ||
        b[4] != 1)
        return false;
    e.count = static_cast<int>(getLe(b, 6, 2));
    e.senderId = text(b.data() + 8, 13);
    return e.count >= 1 && e.count <= kMaxRecipients &&
           b.size() >= static_cast<std::size_t>(kEncryptHeader) +
                           static_cast<std::size_t>(e.count) * kRecipientRecord;
}

// Undoes encrypt for one recipient. The caller supplies the sender's public key; the own secret
// key must already be in a slot. `plain` is written only after both checks below have passed.
int16_t decrypt(std::string_view b, const std::string& ownId, const uint8_t* senderKey,
                std::string& plain) {
    EncryptedLayout e;
    if (!parseEncrypted(b, e))
        return E_FILE_NOT_ENCRYPTED;
    OpenKey sender;
    if (!parseOpenKey(senderKey, sender))
        return E_PARAM;
    std::lock_guard lock(driver().m);
    if (!driver().cryptOpen)
        return E_INIT;
    LoadedKey* own = slotKey(ownId, false);
    if (!own)
        return E_KEY_NOT_FOUND;
    // Converted as in encrypt, so "0012" matches a stored 12 despite the leading zeros.
    uint32_t number = static_cast<uint32_t>(std::atoi(ownId.substr(0, 4).c_str()));
    for (int i = 0; i < e.count; ++i) {
        std::string_view rec = b.substr(
            kEncryptHeader + static_cast<std::size_t>(i) * kRecipientRecord, kRecipientRecord);
        // The first record with the own subscriber number decides: if its checks fail, the call
        // ends and later records are not tried.
        if (getLe(rec, 0, 2) != number)
            continue;
        std::string kek, cek, check, macKey, mac, iv(b.substr(24, 8));
        // The own secret key with the sender's public key gives the same agreed key that the
        // sender got from the opposite halves. A wrong sender key or another key of the same
        // number shows up here, in the 4 check bytes, before the content is touched.
        if (!gost::agree(own->key.get(), sender.key.get(), rec.substr(2, 8), kek) ||
            !gost::gost89(false, kek, rec.substr(2, 8), rec.substr(10, 32), cek) ||
            !gost::hmac(kek, cek, check) || check.substr(0, 4) != rec.substr(42, 4))
            return E_IMMITO;
        std::string covered(b.substr(0, 32));
        covered.append(b.substr(kEncryptHeader));
        // The MAC is compared before decrypting, so altered content, records or header bytes give
        // E_IMMITO and no plain text.
        if (!gost::digest("md_gost12_256", cek + "MAC", macKey) ||
            !gost::hmac(macKey, covered, mac) || mac != b.substr(32, 32))
            return E_IMMITO;
        // The content starts after all the records, not after the own one: with 2 recipients at 64
        // + 96 = 160.
        std::size_t bodyAt = kEncryptHeader + static_cast<std::size_t>(e.count) * kRecipientRecord;
        if (!gost::gost89(false, cek, iv, b.substr(bodyAt), plain))
            return E_CONTROL;
        return ERR_NO;
    }
    return E_KEY_NOT_FOUND;
}

// The caller's output has room for the header and 48 bytes per recipient beyond the data.
int16_t enCryptMemEx(const uint8_t* data, int32_t* length, uint8_t* out, const char* senderId,
                     const uint8_t* const* keys, int32_t n, int32_t) {
    if (!data || !length || *length < 0 || !out)
        return E_PARAM;
    std::string enc;
    int16_t rc = encrypt(
        std::string_view(reinterpret_cast<const char*>(data), static_cast<std::size_t>(*length)),
        text(senderId, 13), keys, n, enc);
    if (rc)
        return rc;
    std::memmove(out, enc.data(), enc.size());
    *length = static_cast<int32_t>(enc.size());
    return ERR_NO;
}

// The output file is written only after the whole encryption has succeeded, so a missing key or an
// unsuitable recipient leaves an existing file as it was.
int16_t enCryptFileEx(const char* in, const char* out, const char* senderId,
                      const uint8_t* const* keys, int32_t n, int32_t) {
    std::string plain, enc;
    if (!in || !readFile(in, plain))
        return E_OPEN_IN_FILE;
    int16_t rc = encrypt(plain, text(senderId, 13), keys, n, enc);
    if (rc)
        return rc;
    return out && fs::writeAtomic(out, enc) ? ERR_NO : E_OPEN_OUT_FILE;
}

// The plain file is written only once decrypt has accepted the MAC, so a damaged input leaves no
// partial output behind.
int16_t deCryptFileEx(const char* in, const char* out, const char* ownId,
                      const uint8_t* senderKey) {
    std::string enc, plain;
    if (!in || !readFile(in, enc))
        return E_OPEN_IN_FILE;
    int16_t rc = decrypt(enc, text(ownId, 13), senderKey, plain);
    if (rc)
        return rc;
    return out && fs::writeAtomic(out, plain) ? ERR_NO : E_OPEN_OUT_FILE;
}

// The plain text replaces the block in place: it is always shorter than the encrypted block.
int16_t deCryptMemEx(uint8_t* block, int32_t* length, const char* ownId, const uint8_t* senderKey) {
    if (!block || !length || *length < 0)
        return E_PARAM;
    std::string plain;
    int16_t rc = decrypt(
        std::string_view(reinterpret_cast<const char*>(block), static_cast<std::size_t>(*length)),
        text(ownId, 13), senderKey, plain);
    // decrypt is shared with the file version and reports the file's error code, which is
    // exchanged here for the memory one. The cast to int gives both arms of the conditional the
    // same type.
    if (rc)
        return rc == E_FILE_NOT_ENCRYPTED ? static_cast<int>(E_MEM_NOT_ENCRYPTED) : rc;
    if (plain.size() > static_cast<std::size_t>(*length))
        return E_CONTROL;
    std::memcpy(block, plain.data(), plain.size());
    *length = static_cast<int32_t>(plain.size());
    return ERR_NO;
}

// Lists the recipients' numbers from the unencrypted records, so no key and no CryptoInit is
// needed. The numbers are released through FreeMemory. `series` may be null; otherwise it needs 7
// bytes, and it becomes empty when the sender's identifier does not have 10 characters.
int16_t cryptKeys(std::string_view b, int32_t* count, uint16_t** numbers, char* series) {
    if (!count || !numbers)
        return E_PARAM;
    *count = 0;
    *numbers = nullptr;
    EncryptedLayout e;
    if (!parseEncrypted(b, e))
        return E_FILE_NOT_ENCRYPTED;
    std::vector<uint16_t> v;
    for (int i = 0; i < e.count; ++i)
        v.push_back(static_cast<uint16_t>(
            getLe(b, kEncryptHeader + static_cast<std::size_t>(i) * kRecipientRecord, 2)));
    *numbers = handOut(v);
    *count = e.count;
    if (series) {
        std::string s = e.senderId.size() == 10 ? e.senderId.substr(4) : std::string();
        std::memcpy(series, s.c_str(), s.size() + 1);
    }
    return ERR_NO;
}

int16_t getCryptKeysF(const char* file, int32_t* count, uint16_t** numbers, char* series) {
    if (!file || !count || !numbers)
        return E_PARAM;
    std::string b;
    if (!readFile(file, b))
        return E_OPEN_IN_FILE;
    return cryptKeys(b, count, numbers, series);
}

int16_t getCryptKeysM(const uint8_t* block, int32_t length, int32_t* count, uint16_t** numbers,
                      char* series) {
    if (!block || length < 0)
        return E_PARAM;
    int16_t rc = cryptKeys(
        std::string_view(reinterpret_cast<const char*>(block), static_cast<std::size_t>(length)),
        count, numbers, series);
    return rc == E_FILE_NOT_ENCRYPTED ? static_cast<int>(E_MEM_NOT_ENCRYPTED) : rc;
}

// Copies the sender named in the header without checking the MAC. The field is read up to 13
// characters, so the caller's buffer needs 14 bytes with the ending zero.
int16_t senderOf(std::string_view b, char* senderId) {
    EncryptedLayout e;
    if (!parseEncrypted(b, e))
        return E_FILE_NOT_ENCRYPTED;
    std::memcpy(senderId, e.senderId.c_str(), e.senderId.size() + 1);
    return ERR_NO;
}

int16_t getFileSenderID(const char* file, char* senderId) {
    std::string b;
    if (!file || !senderId)
        return E_PARAM;
    if (!readFile(file, b))
        return E_OPEN_IN_FILE;
    return senderOf(b, senderId);
}

int16_t getMemSenderID(const uint8_t* block, int32_t length, char* senderId) {
    if (!block || length < 0 || !senderId)
        return E_PARAM;
    int16_t rc = senderOf(
        std::string_view(reinterpret_cast<const char*>(block), static_cast<std::size_t>(length)),
        senderId);
    return rc == E_FILE_NOT_ENCRYPTED ? static_cast<int>(E_MEM_NOT_ENCRYPTED) : rc;
}

// Leaves the parsing and the tests of `list` and `count` to getMemSignInfo, and changes only the
// code for unsigned content to the file's own.
int16_t getFileSignInfo(const char* file, Signer** list, int32_t* count) {
    std::string b;
    if (!file || !readFile(file, b))
        return E_OPEN_IN_FILE;
    int16_t rc = getMemSignInfo(reinterpret_cast<const uint8_t*>(b.data()),
                                static_cast<int32_t>(b.size()), list, count);
    return rc == E_MEM_NOT_SIGNED ? static_cast<int>(E_FILE_NOT_SIGNED) : rc;
}

// Uses the caller's keys alone, like checkMemSeparateEx. ERR_NO says the file was readable and
// signed; the verdict on each signature is in its `status`.
int16_t checkFileSignEx(const char* file, const uint8_t* const* keys, int32_t keyCount,
                        int32_t* count, SignCheck** results) {
    if (!count || !results)
        return E_PARAM;
    *count = 0;
    *results = nullptr;
    std::string b;
    if (!file || !readFile(file, b))
        return E_OPEN_IN_FILE;
    SignedLayout s;
    if (!parseSigned(b, s))
        return E_FILE_NOT_SIGNED;
    std::string_view v(b);
    auto r = checkAll(v.substr(0, s.dataLength), v.substr(s.dataLength), s.count, keys, keyCount,
                      nullptr);
    *results = handOut(r);
    *count = s.count;
    return ERR_NO;
}

// Rewrites the file with the data alone, which removes all the signatures. An unsigned file is
// refused and stays unchanged.
int16_t delSign(const char* file, int32_t) {
    std::string b;
    if (!file || !readFile(file, b))
        return E_OPEN_IN_FILE;
    SignedLayout s;
    if (!parseSigned(b, s))
        return E_FILE_NOT_SIGNED;
    return fs::writeAtomic(file, std::string_view(b).substr(0, s.dataLength)) ? ERR_NO
                                                                              : E_WRITE_FILE;
}

// ---- Keys
// ----------------------------------------------------------------------------------------

int16_t extractKey(const char* baseDir, const char* keyId, uint8_t* openKey) {
    if (!keyId || !openKey)
        return E_PARAM;
    std::string rec;
    int16_t rc = findRecord(text(baseDir), text(keyId, 13), rec);
    if (rc)
        return rc;
    std::string k = openKeyFromRecord(rec);
    std::memcpy(openKey, k.data(), k.size());
    return ERR_NO;
}

// The owner has at most 120 characters, so the caller's buffer needs 121 bytes with the ending
// zero.
int16_t getAlias(const char* baseDir, const char* keyId, char* alias) {
    if (!keyId || !alias)
        return E_PARAM;
    std::string rec;
    int16_t rc = findRecord(text(baseDir), text(keyId, 13), rec);
    if (rc)
        return rc;
    std::string a = recordAlias(rec);
    std::memcpy(alias, a.c_str(), a.size() + 1);
    return ERR_NO;
}

// The lists handed out by this library come from calloc, so they must be released with the same C
// library's free. A null pointer is allowed.
int16_t freeMemory(void* block) {
    std::free(block);
    return ERR_NO;
}

// Reads the identifier from the carrier's file without loading the key into a slot. At most 12
// characters and a zero are written, so `keyId` needs 13 bytes.
int16_t getKeyID(const char* device, char* keyId, int32_t kind) {
    if (!device || !keyId)
        return E_PARAM;
    std::string dev = text(device, 31);
    if (!isCarrierDevice(dev))
        return E_DEVICE;
    CarrierKey k;
    if (!carrierKey(dev, static_cast<char>(kind), k))
        return E_KEY_NOT_FOUND;
    std::string id = k.id.substr(0, 12);
    std::memcpy(keyId, id.c_str(), id.size() + 1);
    return ERR_NO;
}

// Loads a carrier's keys into a slot. An empty `keyId` asks for both keys; a 10-character one
// matches only the encryption key and a 12-character one only the signature key, because whole
// identifiers are compared.
int16_t initKey(const char* device, const char* keyId) {
    std::string dev = text(device, 31), want = text(keyId, 13);
    if (!isCarrierDevice(dev))
        return E_DEVICE;
    CarrierKey e, s;
    // The carrier is read before the driver is locked, so a slow device does not block calls that
    // use keys already loaded.
    bool haveE = carrierKey(dev, 'E', e), haveS = carrierKey(dev, 'S', s);
    if (!want.empty()) {
        haveE = haveE && e.id == want;
        haveS = haveS && s.id == want;
    }
    if (!haveE && !haveS)
        return E_KEY_NOT_FOUND;
    std::lock_guard lock(driver().m);
    // A key already in the driver is not loaded again; the carrier's other key still is (a
    // slot may hold the subscriber's signature key alone, loaded by its number).
    haveE = haveE && !slotKey(e.id, false);
    haveS = haveS && !slotKey(s.id, true);
    if (!haveE && !haveS)
        return E_REDEFINE;
    // The PEM is turned into a key only here. If that fails, the slot's half keeps an empty `key`
    // and so still counts as unused.
    auto load = [](const CarrierKey& c, LoadedKey& into) {
        into.key = gost::keyFromPem(c.pem);
        into.id = c.id;
        into.alias = c.alias;
        return into.key != nullptr;
    };
    // The keys of one subscriber share a slot.
    std::string prefix = haveE ? e.id.substr(0, 10) : s.id.substr(0, 10);
    SlotState* slot = nullptr;
    // The first 10 characters tie the two keys together: signature key "000112345601" joins the
    // slot of encryption key "0001123456".
    for (auto& sl : driver().slots)
        if ((sl.enc.key && sl.enc.id.substr(0, 10) == prefix) ||
            (sl.sig.key && sl.sig.id.substr(0, 10) == prefix))
            slot = &sl;
    if (!slot) {
        if (driver().slots.size() >= static_cast<std::size_t>(kMaxSlots))
            return E_NO_FREE_SLOTS;
        // The new number is one above the highest in use: with slots 1 and 3 loaded it is 4, so a
        // gap left by ResetKeyEx is not filled.
        int number = 1;
        for (const auto& sl : driver().slots)
            number = std::max(number, sl.number + 1);
        driver().slots.push_back({});
        // Taken only after push_back, which may move the slots in memory.
        slot = &driver().slots.back();
        slot->number = number;
    }
    if ((haveE && !load(e, slot->enc)) || (haveS && !load(s, slot->sig)))
        return 39; // E_KEY_NOT_SET
    return ERR_NO;
}

// Removes the whole slot, whichever of its two keys was named: resetting a signature key unloads
// the subscriber's encryption key as well.
int16_t resetKeyEx(const char* keyId, int32_t) {
    std::string id = text(keyId, 13);
    std::lock_guard lock(driver().m);
    auto& slots = driver().slots;
    auto it = std::find_if(slots.begin(), slots.end(), [&](const SlotState& s) {
        return (s.enc.key && s.enc.id == id) || (s.sig.key && s.sig.id == id);
    });
    if (it == slots.end())
        return E_KEY_NOT_FOUND;
    slots.erase(it);
    return ERR_NO;
}

// Fills one record per loaded slot. The number of records is not passed in, so the caller's array
// must have room for kMaxSlots of them.
int16_t getDrvInfo(Slot* slots, int32_t* count) {
    if (!slots || !count)
        return E_PARAM;
    std::lock_guard lock(driver().m);
    *count = 0;
    for (const auto& s : driver().slots) {
        Slot& o = slots[(*count)++];
        std::memset(&o, 0, sizeof o);
        if (s.enc.key)
            std::memcpy(o.NUM, s.enc.id.c_str(), std::min<std::size_t>(s.enc.id.size(), 10));
        if (s.sig.key)
            std::memcpy(o.NUMP, s.sig.id.c_str(), std::min<std::size_t>(s.sig.id.size(), 12));
        // Bit 1 stands for the encryption key and bit 2 for the signature key, so a slot with both
        // reports 3.
        o.KEYS_STATUS = static_cast<int16_t>((s.enc.key ? 1 : 0) | (s.sig.key ? 2 : 0));
        o.VERSION_HIGH = 6;
        o.VERSION_LOW = 0;
        o.KEYSLOTNUMBER = s.number;
    }
    return ERR_NO;
}

// Gives the paths of the series directories that findRecord searches; the two must stay alike, or
// keys added here would not be found there. Any kind other than 'E' selects the signature
// directory.
std::string directoryFile(const std::string& base, const std::string& series, char kind) {
    return kind == 'E' ? fs::withBackslash(trimRight(base)) + "OPENKEY\\" + series + "\\lpub.spr"
                       : fs::withBackslash(trimRight(base)) + "FAXKEY\\" + series + "\\lfax.spr";
}

// Returns the identifiers as consecutive 15-byte entries padded with zeros, so entry i starts at i
// * 15. Records are listed without testing their check bytes, so a listed key may still be refused
// by findRecord. The list is released through FreeMemory.
int16_t sprList(const char* baseDir, const char* series, char** list, int32_t* count,
                int32_t kind) {
    if (!list || !count)
        return E_PARAM;
    *list = nullptr;
    *count = 0;
    std::string b;
    if (!readFile(directoryFile(text(baseDir), text(series, 31), static_cast<char>(kind)), b))
        return ERR_FIND_SPR;
    std::string ids;
    for (std::size_t at = 0; at + kKeyRecord <= b.size(); at += kKeyRecord) {
        std::string id = recordId(std::string_view(b).substr(at, kKeyRecord));
        id.resize(15, '\0');
        ids += id;
    }
    *list = static_cast<char*>(std::calloc(std::max<std::size_t>(ids.size(), 1), 1));
    if (!*list)
        return E_NO_MEM;
    std::memcpy(*list, ids.data(), ids.size());
    *count = static_cast<int32_t>(ids.size() / 15);
    return ERR_NO;
}

// Adds a key record to the directory of its series under `folder`, replacing the record of
// the same identifier.
int16_t putInDirectory(const std::string& folder, std::string_view rec, char kind) {
    std::string id = recordId(rec);
    std::string file = directoryFile(folder, id.substr(4, 6), kind);
    std::string b;
    // A directory that does not exist yet leaves `b` empty, and the new file then starts with this
    // record.
    readFile(file, b);
    // Drops an incomplete record at the end, so 700 bytes become 608. Otherwise an appended record
    // would not start at a multiple of 304 and the readers would miss it.
    b.resize(b.size() / kKeyRecord * kKeyRecord);
    bool replaced = false;
    for (std::size_t at = 0; at < b.size(); at += kKeyRecord)
        if (recordId(std::string_view(b).substr(at, kKeyRecord)) == id) {
            b.replace(at, kKeyRecord, rec);
            replaced = true;
        }
    if (!replaced)
        b.append(rec);
    (void)fs::createFolders(fs::folderOf(file));
    return fs::writeAtomic(file, b) ? ERR_NO : ERR_WRITE_SPR;
}

// Imports a correspondent's record, which must be 304 bytes long. The check bytes and the key
// itself are tested first, so a damaged record does not reach the directory. The caller can show
// keyFingerprint beforehand; nothing here asks for confirmation.
int16_t addOpenKey(const char* folder, const uint8_t* record, char* textOut, int32_t kind) {
    if (!record)
        return E_PARAM;
    std::string_view rec(reinterpret_cast<const char*>(record), kKeyRecord);
    if (!recordIntact(rec) || gost::publicKeyFromDer(recordKeyDer(rec)) == nullptr)
        return ERR_KEY_HEAD;
    std::string id = recordId(rec);
    // The kind must agree with the identifier's length, because findRecord chooses the directory
    // by that length alone.
    if ((kind == 'E' && id.size() != 10) || (kind == 'S' && id.size() != 12) ||
        (kind != 'E' && kind != 'S'))
        return E_PARAM;
    if (int16_t rc = putInDirectory(text(folder), rec, static_cast<char>(kind)))
        return rc;
    if (textOut)
        std::memcpy(textOut, id.c_str(), id.size() + 1);
    return ERR_NO;
}

int16_t signSpr(const char*, const char*, const char*, int32_t) {
    return ERR_UNSUPPORTED; // directory protection codes are not kept by this library
}

// Creates keys on a carrier and returns their public records. Mode 62 makes both keys, 42 only the
// encryption key and 22 only the signature key. Both output pointers are required in every mode,
// each with room for 304 bytes. Files written before a later step fails are not removed.
int16_t genKeys(const char* device, int32_t mode, const char* keyNumber, uint8_t* signaturePublic,
                uint8_t* encryptionPublic, const char* attributes, const char*, int32_t) {
    std::string dev = text(device, 31), num = text(keyNumber, 13), alias = text(attributes);
    if (!isCarrierDevice(dev))
        return E_DEVICE;
    bool enc = mode == 62 || mode == 42, sig = mode == 62 || mode == 22;
    if ((!enc && !sig) || num.size() != 12 || !signaturePublic || !encryptionPublic)
        return E_PARAM;
    std::string folder = carrierFolder(dev);
    std::string encRec, sigRec;
    if (enc) {
        gost::Pkey k = gost::generateKey(256);
        // The encryption key takes the first 10 of the 12 characters, so "000112345601" gives
        // "0001123456"; initKey relies on this to put both keys in one slot.
        encRec = k ? makeRecord(num.substr(0, 10), alias, k.get()) : std::string();
        if (encRec.empty())
            return E_CONTROL;
        // The secret key is stored before its public record is handed out, so the caller does not
        // receive a public key whose secret half was not saved. An earlier secret.key on the
        // carrier is replaced.
        if (!writePrivate(folder + "secret.key",
                          carrierText('E', num.substr(0, 10), alias, gost::keyToPem(k.get()))))
            return E_WRITE_FILE;
        std::memcpy(encryptionPublic, encRec.data(), encRec.size());
    }
    if (sig) {
        gost::Pkey k = gost::generateKey(256);
        sigRec = k ? makeRecord(num, alias, k.get()) : std::string();
        if (sigRec.empty())
            return E_CONTROL;
        // The name joins the subscriber and the last two characters: "000112345601" is kept in
        // "000101.fsg".
        std::string name = num.substr(0, 4) + num.substr(10, 2) + ".fsg";
        if (!writePrivate(folder + name, carrierText('S', num, alias, gost::keyToPem(k.get()))))
            return E_WRITE_FILE;
        std::memcpy(signaturePublic, sigRec.data(), sigRec.size());
    }
    // The carrier is a key folder of its own: the subscriber's number, its own public keys on
    // the hard-disk file and in the directories of its series, where the correspondents' keys
    // are imported later.
    const std::string base = fs::withBackslash(trimRight(dev));
    if (!fs::writeAtomic(folder + "num", num.substr(0, 10) + "\r\n"))
        return E_WRITE_FILE;
    (void)fs::createFolders(base + "HD1\\");
    if (enc && (!fs::writeAtomic(base + "HD1\\" + num.substr(0, 4) + ".pub", encRec) ||
                putInDirectory(base, encRec, 'E') != ERR_NO))
        return E_WRITE_FILE;
    if (sig && putInDirectory(base, sigRec, 'S') != ERR_NO)
        return E_WRITE_FILE;
    return ERR_NO;
}

// Copies the carrier's keys to a folder on the hard disk (same layout, owner only).
int16_t verbaKeySet(const char* device, int32_t, int32_t* mode, const char* hdPath, const char*) {
    std::string dev = text(device, 31), hd = text(hdPath);
    if (!isCarrierDevice(dev) || hd.empty() || !mode)
        return E_PARAM;
    std::string from = carrierFolder(dev), to = carrierFolder(hd);
    // Compared after conversion to real paths, so two spellings of the same folder are recognized
    // and the files are not rewritten onto themselves.
    if (fs::toPosix(from) == fs::toPosix(to))
        return ERR_NO;
    std::vector<fs::Entry> entries;
    if (!fs::list(from, entries))
        return E_KEY_NOT_FOUND;
    for (const auto& e : entries) {
        std::string b;
        // An entry that cannot be read is passed over and the copying goes on; a failed write ends
        // it, leaving the files copied so far.
        if (!(e.info.attrib & 0x10) && readFile(from + e.name, b) && !writePrivate(to + e.name, b))
            return E_WRITE_FILE;
    }
    return ERR_NO;
}

int16_t unsupported() {
    return ERR_UNSUPPORTED;
}

} // namespace

// A record is hashed once: every check and decryption finds its key's record again, and the
// records found intact are kept by their bytes.
bool recordIntact(std::string_view rec) {
    if (rec.size() != static_cast<std::size_t>(kKeyRecord))
        return false;
    static std::mutex m;
    static auto* intact = new std::unordered_set<std::string>;
    const std::string bytes(rec);
    {
        std::lock_guard lock(m);
        if (intact->count(bytes) != 0)
            return true;
    }
    // Hashed with the lock released. Two threads may hash the same record at once, which costs
    // time but gives the same answer.
    if (recordCheck(rec) != rec.substr(296, 8))
        return false;
    std::lock_guard lock(m);
    // Bounds the set at 1024 records, about 300 KB of content; after clearing, records are simply
    // hashed again.
    if (intact->size() >= 1024)
        intact->clear();
    intact->insert(bytes);
    return true;
}

// Covers only the public key, so the same key under another identifier or owner shows the same
// fingerprint. The 32 digest bytes give 64 digits and 15 blanks, 79 characters in all. A record of
// the wrong size or a failed digest gives an empty string.
std::string keyFingerprint(std::string_view rec) {
    if (rec.size() != static_cast<std::size_t>(kKeyRecord))
        return {};
    std::string h;
    if (!gost::digest("md_gost12_256", recordKeyDer(rec), h))
        return {};
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < h.size(); ++i) {
        // A blank goes before every second byte except the first, which makes groups of 4 digits.
        if (i && i % 2 == 0)
            out += ' ';
        // The cast keeps the index within 0-15: byte 0xC3 gives 12 and then 3, "C3", while a
        // negative char would index before the table.
        out += hex[static_cast<unsigned char>(h[i]) >> 4];
        out += hex[static_cast<unsigned char>(h[i]) & 15];
    }
    return out;
}

// Closes both sides as well, so CryptoInit and SignInit are needed again before keys can be used.
// The caches of public keys, directories and intact records are not touched.
void resetDriver() {
    std::lock_guard lock(driver().m);
    driver().slots.clear();
    driver().cryptOpen = driver().signOpen = false;
}

void registerStandIn() {
    // Makes a repeated or simultaneous call register the tables only once; a second caller waits
    // until the first has finished.
    static std::once_flag once;
    std::call_once(once, [] {
        gost::init();
        std::vector<std::pair<std::string, void*>> e = {
            dyn::standInEntry("CryptoInit", cryptoInit),
            dyn::standInEntry("CryptoDone", cryptoDone),
            dyn::standInEntry("SignInit", signInit),
            dyn::standInEntry("SignDone", signDone),
            dyn::standInEntry("SignLogOut", signLogOut),
            dyn::standInEntry("SignMemEx", signMemEx),
            dyn::standInEntry("check_mem_sign", checkMemSign),
            dyn::standInEntry("GetMemSignInfo", getMemSignInfo),
            dyn::standInEntry("CheckMemSeparateEx", checkMemSeparateEx),
            dyn::standInEntry("Del_Mem_Sign", delMemSign),
            dyn::standInEntry("SignMemSeparateEx", signMemSeparateEx),
            dyn::standInEntry("CheckMemSeparate", checkMemSeparate),
            dyn::standInEntry("EnCryptMemEx", enCryptMemEx),
            dyn::standInEntry("EnCryptFileEx", enCryptFileEx),
            dyn::standInEntry("DeCryptFileEx", deCryptFileEx),
            dyn::standInEntry("DeCryptMemEx", deCryptMemEx),
            dyn::standInEntry("GetCryptKeysF", getCryptKeysF),
            dyn::standInEntry("GetCryptKeysM", getCryptKeysM),
            dyn::standInEntry("GetFileSenderID", getFileSenderID),
            dyn::standInEntry("GetMemSenderID", getMemSenderID),
            dyn::standInEntry("GetFileSignInfo", getFileSignInfo),
            dyn::standInEntry("check_file_sign_ex", checkFileSignEx),
            dyn::standInEntry("DelSign", delSign),
            dyn::standInEntry("ExtractKey", extractKey),
            dyn::standInEntry("GetAlias", getAlias),
            dyn::standInEntry("FreeMemory", freeMemory),
            dyn::standInEntry("GetKeyID", getKeyID),
            dyn::standInEntry("InitKey", initKey),
            dyn::standInEntry("ResetKeyEx", resetKeyEx),
            dyn::standInEntry("GetDrvInfo", getDrvInfo),
            dyn::standInEntry("SprList", sprList),
            dyn::standInEntry("AddOpenKey", addOpenKey),
            dyn::standInEntry("SignSpr", signSpr),
            dyn::standInEntry("GenKeys", genKeys),
            dyn::standInEntry("verba_key_set", verbaKeySet)};
        // Entries the binding requires but never calls.
        for (const char* name : {"EnCryptFile",
                                 "DeCryptFile",
                                 "DeCryptMem",
                                 "EnCryptMem",
                                 "Rndm",
                                 "ImitoMemOnPassword",
                                 "ImitoFileOnPassword",
                                 "ImitoFileOnGk",
                                 "ImitoMem",
                                 "ImitoFile",
                                 "EncryptMemOnPassword",
                                 "GetCurrID",
                                 "GetFlopID",
                                 "SignLogIn",
                                 "SignFile",
                                 "check_file_sign",
                                 "SignMem",
                                 "SignMemSeparate",
                                 "SignFileSeparate",
                                 "CheckFileSeparate",
                                 "HashFile",
                                 "HashMem",
                                 "GetID",
                                 "DelOpenKey",
                                 "CheckOpenKey",
                                 "DelKeyByNum",
                                 "DelImitByNum",
                                 "CheckKeyByNum",
                                 "CheckSpr",
                                 "Res2Work",
                                 "CheckKeyHash",
                                 "CheckOpenKeyBuff",
                                 "ResetKey"})
            e.emplace_back(name, reinterpret_cast<void*>(&unsupported));
        // Both library names get the same table and therefore the same driver: keys loaded through
        // one are visible through the other.
        dyn::registerStandIn("wbotho.dll", e);
        dyn::registerStandIn("data\\wbotho_gk.dll", e);
    });
}

} // namespace tq::verba
