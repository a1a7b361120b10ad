/*
 * Registers a SQLite VFS that encrypts database files, write-ahead logs and rollback journals on
 * their way to the default VFS. setFileKey derives a key and keeps it under the database's full
 * path; xOpen looks it up there, copies it into the open file and picks how that file is
 * encrypted, and a file without a key passes through unchanged. Databases and logs are encrypted
 * page by page, journals as a byte stream. Encryption never changes a length or an offset, so
 * sizes, truncation and locks are simply forwarded. A key must therefore be set before the
 * database is opened.
 */
#include "platform/isam/cipher_vfs.h"

#include <openssl/evp.h>
#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace tq::isam {
namespace {

// XTS uses all 64 bytes, as two AES-256 keys; the journal stream takes the first 32.
struct KeyMaterial {
    unsigned char k[64];
};

std::mutex gKeysMutex;
// Keyed by the full path as the real VFS spells it and guarded by gKeysMutex. Open files hold
// their own copy, so a change here affects only files opened later.
std::map<std::string, KeyMaterial> gKeys;
// The default VFS that does the real work. cipherVfsName sets it once, and it must have run before
// anything here uses it.
sqlite3_vfs* gReal = nullptr;

// Frame layout of SQLite's write-ahead log.
constexpr sqlite3_int64 kWalHeader = 32;
constexpr sqlite3_int64 kFrameHeader = 24;

// Decides the treatment of each read and write: Plain is passed on, Database and Wal go by units
// from unitAt, Journal goes through stream at any offset.
enum class FileKind { Plain, Database, Wal, Journal };

// SQLite allocates this memory and hands it back as a sqlite3_file pointer, so `base` must stay
// the first member. xOpen clears it with memset and xClose frees it by hand, so no member may need
// a constructor or destructor.
struct CipherFile {
    sqlite3_file base;
    sqlite3_file* real;
    FileKind kind;
    KeyMaterial key;
    EVP_CIPHER_CTX* enc;
    EVP_CIPHER_CTX* dec;
    // Where writes are encrypted before they go out (grown on demand, freed on close).
    unsigned char* scratch;
    std::size_t scratchSize;
};

unsigned char* scratchFor(CipherFile* f, std::size_t n) {
    if (f->scratchSize < n) {
        // When realloc fails the old block is still valid, so the pointer and size are replaced
        // only after success and xClose can still wipe and free it.
        auto* p = static_cast<unsigned char*>(std::realloc(f->scratch, n));
        if (!p)
            return nullptr;
        f->scratch = p;
        f->scratchSize = n;
    }
    return f->scratch;
}

// Gives the spelling under which SQLite will later name the file to xOpen; a key stored under a
// relative path would not be found there. If the path cannot be resolved, the name is used as
// given.
std::string fullPath(const char* name) {
    std::vector<char> out(static_cast<std::size_t>(gReal->mxPathname) + 1);
    if (gReal->xFullPathname(gReal, name, static_cast<int>(out.size()), out.data()) != SQLITE_OK)
        return name;
    return out.data();
}

bool findKey(const char* dbName, KeyMaterial& key) {
    std::lock_guard lock(gKeysMutex);
    auto it = gKeys.find(dbName);
    if (it == gKeys.end())
        return false;
    // Copied while the lock is held, because setFileKey may erase or replace the entry afterwards.
    key = it->second;
    return true;
}

// One piece of a byte range: either stored as it is or an encrypted unit.
struct Segment {
    sqlite3_int64 unitStart; // first byte of the unit (encrypted) or of the piece (plain)
    sqlite3_int64 unitSize;
    bool encrypted;
};

// The unit that holds byte `off` of a file of the given kind.
Segment unitAt(FileKind kind, sqlite3_int64 off) {
    // Rounds down to a page start for a database. For a log, take p as 4096: a frame is 4120
    // bytes, so offset 4200 gives frame (4200 - 32) / 4120 = 1, starting at 4152. Its header ends
    // at 4176, so 4200 lies in the encrypted page that starts there.
    const sqlite3_int64 p = kCipherPageSize;
    if (kind == FileKind::Database)
        return {off / p * p, p, true};
    // Write-ahead log: a plain header, then frames of a plain header and an encrypted page.
    if (off < kWalHeader)
        return {0, kWalHeader, false};
    sqlite3_int64 frame = (off - kWalHeader) / (kFrameHeader + p);
    sqlite3_int64 start = kWalHeader + frame * (kFrameHeader + p);
    if (off < start + kFrameHeader)
        return {start, kFrameHeader, false};
    return {start + kFrameHeader, p, true};
}

// One unit from `in` to `out` (the same place or apart), its place in the file as its tweak.
bool xts(CipherFile* f, bool encrypt, sqlite3_int64 unitStart, const unsigned char* in,
         unsigned char* out, int n) {
    // The unit's file offset, low byte first, the upper 8 bytes zero: offset 8192 (0x2000) sets
    // tweak[1] to 0x20. Equal pages at different places thus encrypt differently, and a unit can
    // be decrypted only with the offset it was written at.
    unsigned char tweak[16] = {};
    for (int i = 0; i < 8; ++i)
        tweak[i] =
            static_cast<unsigned char>(static_cast<unsigned long long>(unitStart) >> (8 * i));
    EVP_CIPHER_CTX* c = encrypt ? f->enc : f->dec;
    int outl = 0;
    // Without a cipher or key argument the context keeps its key schedule from xOpen and takes
    // only the new tweak. XTS needs the whole unit in one update. The context changes with each
    // call, so one open file must not be used by two threads at once.
    return EVP_CipherInit_ex(c, nullptr, nullptr, nullptr, tweak, encrypt ? 1 : 0) == 1 &&
           EVP_CipherUpdate(c, out, &outl, in, n) == 1 && outl == n;
}
bool xts(CipherFile* f, bool encrypt, sqlite3_int64 unitStart, unsigned char* data, int n) {
    return xts(f, encrypt, unitStart, data, data, n);
}

// Counter-mode stream keyed by file position (rollback journals, written at any offset).
bool stream(CipherFile* f, sqlite3_int64 off, unsigned char* data, int n) {
    unsigned char iv[16] = {};
    // The counter is the number of the 16-byte block, stored high byte first as CTR mode counts
    // it. Offset 100 is block 6 with 4 bytes to pass over, so a read may start anywhere, whatever
    // the pieces the data was written in.
    unsigned long long block = static_cast<unsigned long long>(off) / 16;
    for (int i = 0; i < 8; ++i)
        iv[15 - i] = static_cast<unsigned char>(block >> (8 * i));
    EVP_CIPHER_CTX* c = EVP_CIPHER_CTX_new();
    if (!c)
        return false;
    bool ok = EVP_EncryptInit_ex(c, EVP_aes_256_ctr(), nullptr, f->key.k, iv) == 1;
    unsigned char skip[16];
    int outl = 0;
    int lead = static_cast<int>(off % 16);
    // Uses up the key stream before `off` within its block; the output is thrown away.
    if (ok && lead)
        ok = EVP_EncryptUpdate(c, skip, &outl, skip, lead) == 1;
    // CTR only xors the data with the key stream, so this same call encrypts and decrypts.
    if (ok)
        ok = EVP_EncryptUpdate(c, data, &outl, data, n) == 1;
    EVP_CIPHER_CTX_free(c);
    return ok;
}

int realSize(CipherFile* f, sqlite3_int64& size) {
    return f->real->pMethods->xFileSize(f->real, &size);
}

// The real VFS fills the caller's buffer first, and the bytes are then decrypted in place. A short
// read keeps its code to the end, since SQLite must learn that the file ended early.
int xRead(sqlite3_file* file, void* buf, int amt, sqlite3_int64 off) {
    auto* f = reinterpret_cast<CipherFile*>(file);
    int rc = f->real->pMethods->xRead(f->real, buf, amt, off);
    if (f->kind == FileKind::Plain || (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ))
        return rc;
    auto* out = static_cast<unsigned char*>(buf);
    if (f->kind == FileKind::Journal) {
        // After a short read the tail of the buffer holds zeros that never came from the file;
        // decrypting them would turn them into noise. Reading 100 bytes at 1000 from a file of
        // 1040 leaves 40 to decrypt.
        sqlite3_int64 valid = amt;
        if (rc == SQLITE_IOERR_SHORT_READ) {
            sqlite3_int64 size = 0;
            realSize(f, size);
            valid = size > off ? std::min<sqlite3_int64>(amt, size - off) : 0;
        }
        if (valid > 0 && !stream(f, off, out, static_cast<int>(valid)))
            return SQLITE_IOERR_READ;
        return rc;
    }
    // Stays -1 when the read was complete: no unit then has to be compared with the end of the
    // file.
    sqlite3_int64 size = -1;
    if (rc == SQLITE_IOERR_SHORT_READ)
        realSize(f, size);
    sqlite3_int64 end = off + amt;
    for (sqlite3_int64 pos = off; pos < end;) {
        Segment s = unitAt(f->kind, pos);
        sqlite3_int64 segEnd = s.unitStart + s.unitSize;
        sqlite3_int64 to = std::min(end, segEnd);
        // A unit that runs past the end of the file was not read whole and is left as the real VFS
        // gave it.
        if (s.encrypted && (size < 0 || s.unitStart + s.unitSize <= size)) {
            if (pos == s.unitStart && to == segEnd) {
                if (!xts(f, false, s.unitStart, out + (pos - off), static_cast<int>(s.unitSize)))
                    return SQLITE_IOERR_READ;
            } else {
                // XTS cannot start inside a unit, so the whole unit is read again, decrypted
                // aside, and only the wanted bytes are copied out. SQLite's read of the 100-byte
                // database header takes this way.
                std::vector<unsigned char> unit(static_cast<std::size_t>(s.unitSize));
                int urc = f->real->pMethods->xRead(f->real, unit.data(),
                                                   static_cast<int>(s.unitSize), s.unitStart);
                // Short read is turned into a plain read error, because SQLite takes the short
                // code to mean that the missing bytes are zeros.
                if (urc != SQLITE_OK)
                    return urc == SQLITE_IOERR_SHORT_READ ? SQLITE_IOERR_READ : urc;
                if (!xts(f, false, s.unitStart, unit.data(), static_cast<int>(s.unitSize)))
                    return SQLITE_IOERR_READ;
                std::memcpy(out + (pos - off), unit.data() + (pos - s.unitStart),
                            static_cast<std::size_t>(to - pos));
            }
        }
        pos = to;
    }
    return rc;
}

// The caller's buffer is const and may be SQLite's cached page, so encryption always happens in
// another buffer. Ranges of whole units go out in one write; anything else goes piece by piece.
int xWrite(sqlite3_file* file, const void* buf, int amt, sqlite3_int64 off) {
    auto* f = reinterpret_cast<CipherFile*>(file);
    if (f->kind == FileKind::Plain)
        return f->real->pMethods->xWrite(f->real, buf, amt, off);
    if (f->kind == FileKind::Journal) {
        unsigned char* data = scratchFor(f, static_cast<std::size_t>(amt));
        if (!data)
            return SQLITE_IOERR_NOMEM;
        std::memcpy(data, buf, static_cast<std::size_t>(amt));
        if (!stream(f, off, data, amt))
            return SQLITE_IOERR_WRITE;
        return f->real->pMethods->xWrite(f->real, data, amt, off);
    }
    sqlite3_int64 end = off + amt;
    // A first pass that only sorts the write: `whole` falls when an encrypted page is covered in
    // part, `any` rises when a page is touched at all.
    bool whole = true, any = false;
    for (sqlite3_int64 pos = off; pos < end;) {
        Segment s = unitAt(f->kind, pos);
        sqlite3_int64 segEnd = s.unitStart + s.unitSize;
        if (s.encrypted && (pos != s.unitStart || end < segEnd))
            whole = false;
        any = any || s.encrypted;
        pos = std::min(end, segEnd);
    }
    // The log's own headers are stored as they are.
    if (!any)
        return f->real->pMethods->xWrite(f->real, buf, amt, off);
    if (whole) {
        unsigned char* data = scratchFor(f, static_cast<std::size_t>(amt));
        if (!data)
            return SQLITE_IOERR_NOMEM;
        // Each piece goes over once: the pages encrypted from the caller's bytes, the log's
        // headers copied as they are.
        const auto* from = static_cast<const unsigned char*>(buf);
        for (sqlite3_int64 pos = off; pos < end;) {
            Segment s = unitAt(f->kind, pos);
            const sqlite3_int64 to = std::min(end, s.unitStart + s.unitSize);
            if (!s.encrypted)
                std::memcpy(data + (pos - off), from + (pos - off),
                            static_cast<std::size_t>(to - pos));
            else if (!xts(f, true, s.unitStart, from + (pos - off), data + (pos - off),
                          static_cast<int>(s.unitSize)))
                return SQLITE_IOERR_WRITE;
            pos = to;
        }
        return f->real->pMethods->xWrite(f->real, data, amt, off);
    }
    auto* data = static_cast<const unsigned char*>(buf);
    // A write that covers part of a page: read the page, patch it and write it whole.
    for (sqlite3_int64 pos = off; pos < end;) {
        Segment s = unitAt(f->kind, pos);
        sqlite3_int64 to = std::min(end, s.unitStart + s.unitSize);
        int rc;
        if (!s.encrypted) {
            rc = f->real->pMethods->xWrite(f->real, data + (pos - off), static_cast<int>(to - pos),
                                           pos);
        } else {
            // Starts as zeros, and a unit beyond the end of the file also reads as zeros, so the
            // patched page is written at full size. With p as 4096, writing 100 bytes at 8200
            // patches the unit at 8192 from its byte 8.
            std::vector<unsigned char> unit(static_cast<std::size_t>(s.unitSize), 0);
            // Our own xRead, not the real one: the patch has to go into decrypted bytes.
            int urc = xRead(file, unit.data(), static_cast<int>(s.unitSize), s.unitStart);
            if (urc != SQLITE_OK && urc != SQLITE_IOERR_SHORT_READ)
                return urc;
            std::memcpy(unit.data() + (pos - s.unitStart), data + (pos - off),
                        static_cast<std::size_t>(to - pos));
            if (!xts(f, true, s.unitStart, unit.data(), static_cast<int>(s.unitSize)))
                return SQLITE_IOERR_WRITE;
            rc = f->real->pMethods->xWrite(f->real, unit.data(), static_cast<int>(s.unitSize),
                                           s.unitStart);
        }
        // Pieces before a failing one are already in the file; the error is passed on without
        // undoing them.
        if (rc != SQLITE_OK)
            return rc;
        pos = to;
    }
    return SQLITE_OK;
}

// Also called by xOpen when the cipher contexts cannot be set up, so it accepts null contexts and
// an empty scratch. The key and scratch are wiped before SQLite takes the memory back.
int xClose(sqlite3_file* file) {
    auto* f = reinterpret_cast<CipherFile*>(file);
    int rc = f->real->pMethods ? f->real->pMethods->xClose(f->real) : SQLITE_OK;
    EVP_CIPHER_CTX_free(f->enc);
    EVP_CIPHER_CTX_free(f->dec);
    f->enc = f->dec = nullptr;
    if (f->scratch)
        OPENSSL_cleanse(f->scratch, f->scratchSize);
    std::free(f->scratch);
    f->scratch = nullptr;
    f->scratchSize = 0;
    OPENSSL_cleanse(&f->key, sizeof f->key);
    return rc;
}

// Calls the same method of the real file; it relies on the parameter being named `file`. The ##
// drops the comma when there are no further arguments.
#define FWD(name, ...)                                                                             \
    reinterpret_cast<CipherFile*>(file)->real->pMethods->name(                                     \
        reinterpret_cast<CipherFile*>(file)->real, ##__VA_ARGS__)
int xTruncate(sqlite3_file* file, sqlite3_int64 size) {
    return FWD(xTruncate, size);
}
int xSync(sqlite3_file* file, int flags) {
    return FWD(xSync, flags);
}
int xFileSize(sqlite3_file* file, sqlite3_int64* size) {
    return FWD(xFileSize, size);
}
int xLock(sqlite3_file* file, int l) {
    return FWD(xLock, l);
}
int xUnlock(sqlite3_file* file, int l) {
    return FWD(xUnlock, l);
}
int xCheckReservedLock(sqlite3_file* file, int* out) {
    return FWD(xCheckReservedLock, out);
}
int xFileControl(sqlite3_file* file, int op, void* arg) {
    // Memory mapping would hand SQLite the encrypted bytes.
    auto* f = reinterpret_cast<CipherFile*>(file);
    // Answering a size of 0 reports that mapping is off; the request does not reach the real file.
    if (op == SQLITE_FCNTL_MMAP_SIZE && f->kind != FileKind::Plain) {
        *static_cast<sqlite3_int64*>(arg) = 0;
        return SQLITE_OK;
    }
    return FWD(xFileControl, op, arg);
}
int xSectorSize(sqlite3_file* file) {
    return FWD(xSectorSize);
}
int xDeviceCharacteristics(sqlite3_file* file) {
    return FWD(xDeviceCharacteristics);
}
int xShmMap(sqlite3_file* file, int pg, int sz, int ext, void volatile** pp) {
    return FWD(xShmMap, pg, sz, ext, pp);
}
int xShmLock(sqlite3_file* file, int offset, int n, int flags) {
    return FWD(xShmLock, offset, n, flags);
}
void xShmBarrier(sqlite3_file* file) {
    FWD(xShmBarrier);
}
int xShmUnmap(sqlite3_file* file, int del) {
    return FWD(xShmUnmap, del);
}
// A null pointer with SQLITE_OK tells SQLite that no mapping is available, and it falls back to
// xRead, where the decryption is. The real file's methods may also lack this entry.
int xFetch(sqlite3_file* file, sqlite3_int64 off, int amt, void** pp) {
    auto* f = reinterpret_cast<CipherFile*>(file);
    if (f->kind != FileKind::Plain || !f->real->pMethods->xFetch) {
        *pp = nullptr;
        return SQLITE_OK;
    }
    return FWD(xFetch, off, amt, pp);
}
int xUnfetch(sqlite3_file* file, sqlite3_int64 off, void* p) {
    auto* f = reinterpret_cast<CipherFile*>(file);
    if (f->kind != FileKind::Plain || !f->real->pMethods->xUnfetch)
        return SQLITE_OK;
    return FWD(xUnfetch, off, p);
}
#undef FWD

// The entries must stand in the order of SQLite's structure. Version 3 is what makes SQLite look
// at xFetch and xUnfetch.
const sqlite3_io_methods kMethods = {
    3,
    xClose,
    xRead,
    xWrite,
    xTruncate,
    xSync,
    xFileSize,
    xLock,
    xUnlock,
    xCheckReservedLock,
    xFileControl,
    xSectorSize,
    xDeviceCharacteristics,
    xShmMap,
    xShmLock,
    xShmBarrier,
    xShmUnmap,
    xFetch,
    xUnfetch,
};

int xOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* f = reinterpret_cast<CipherFile*>(file);
    std::memset(f, 0, sizeof *f);
    // The real file's object lies directly behind ours in the one block SQLite allocated, which is
    // why szOsFile is the sum of both.
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    int rc = gReal->xOpen(gReal, name, f->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        // With null methods SQLite does not call xClose for this file.
        f->base.pMethods = nullptr;
        return rc;
    }
    f->kind = FileKind::Plain;
    // Temporary files may come without a name and stay Plain, as do the kinds of file not tested
    // for below.
    if (name) {
        const char* db = nullptr;
        FileKind kind = FileKind::Plain;
        if (flags & SQLITE_OPEN_MAIN_DB) {
            db = name;
            kind = FileKind::Database;
        } else if (flags & SQLITE_OPEN_WAL) {
            // Leads from the log's name back to its database, so the log and the journal find the
            // key stored under the database path.
            db = sqlite3_filename_database(name);
            kind = FileKind::Wal;
        } else if (flags & SQLITE_OPEN_MAIN_JOURNAL) {
            db = sqlite3_filename_database(name);
            kind = FileKind::Journal;
        }
        // `kind` is taken over only when a key is found; a database without one keeps
        // FileKind::Plain.
        if (db && findKey(db, f->key)) {
            f->kind = kind;
            f->enc = EVP_CIPHER_CTX_new();
            f->dec = EVP_CIPHER_CTX_new();
            if (!f->enc || !f->dec ||
                EVP_EncryptInit_ex(f->enc, EVP_aes_256_xts(), nullptr, f->key.k, nullptr) != 1 ||
                EVP_DecryptInit_ex(f->dec, EVP_aes_256_xts(), nullptr, f->key.k, nullptr) != 1) {
                // The real file is already open, so it is closed here along with the contexts; the
                // null methods then keep SQLite from closing it a second time.
                xClose(file);
                f->base.pMethods = nullptr;
                return SQLITE_CANTOPEN;
            }
        }
    }
    f->base.pMethods = &kMethods;
    return SQLITE_OK;
}

// This and the following functions pass gReal instead of the VFS they were called with, since the
// real VFS expects its own object as the first argument.
int xDelete(sqlite3_vfs*, const char* n, int s) {
    return gReal->xDelete(gReal, n, s);
}
int xAccess(sqlite3_vfs*, const char* n, int f, int* o) {
    return gReal->xAccess(gReal, n, f, o);
}
int xFullPathname(sqlite3_vfs*, const char* n, int sz, char* o) {
    return gReal->xFullPathname(gReal, n, sz, o);
}
void* xDlOpen(sqlite3_vfs*, const char* n) {
    return gReal->xDlOpen(gReal, n);
}
void xDlError(sqlite3_vfs*, int n, char* m) {
    gReal->xDlError(gReal, n, m);
}
void (*xDlSym(sqlite3_vfs*, void* h, const char* s))(void) {
    return gReal->xDlSym(gReal, h, s);
}
void xDlClose(sqlite3_vfs*, void* h) {
    gReal->xDlClose(gReal, h);
}
int xRandomness(sqlite3_vfs*, int n, char* o) {
    return gReal->xRandomness(gReal, n, o);
}
int xSleep(sqlite3_vfs*, int us) {
    return gReal->xSleep(gReal, us);
}
int xCurrentTime(sqlite3_vfs*, double* t) {
    return gReal->xCurrentTime(gReal, t);
}
int xGetLastError(sqlite3_vfs*, int n, char* o) {
    return gReal->xGetLastError(gReal, n, o);
}
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) {
    return gReal->xCurrentTimeInt64(gReal, t);
}

// Static because SQLite keeps the pointer after registration instead of copying the structure.
sqlite3_vfs gVfs;

} // namespace

// May be called from several threads and any number of times: call_once lets one do the
// registration while the others wait for it.
const char* cipherVfsName() {
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_initialize();
        gReal = sqlite3_vfs_find(nullptr);
        gVfs = sqlite3_vfs{};
        gVfs.iVersion = 2;
        // SQLite allocates this many bytes for each file: our structure and, behind it, the real
        // one.
        gVfs.szOsFile = static_cast<int>(sizeof(CipherFile)) + gReal->szOsFile;
        gVfs.mxPathname = gReal->mxPathname;
        gVfs.zName = "tq-cipher";
        gVfs.xOpen = xOpen;
        gVfs.xDelete = xDelete;
        gVfs.xAccess = xAccess;
        gVfs.xFullPathname = xFullPathname;
        gVfs.xDlOpen = xDlOpen;
        gVfs.xDlError = xDlError;
        gVfs.xDlSym = xDlSym;
        gVfs.xDlClose = xDlClose;
        gVfs.xRandomness = xRandomness;
        gVfs.xSleep = xSleep;
        gVfs.xCurrentTime = xCurrentTime;
        gVfs.xGetLastError = xGetLastError;
        gVfs.xCurrentTimeInt64 = xCurrentTimeInt64;
        // The 0 leaves the default VFS in place, so a connection gets encryption only when it is
        // opened with this name.
        sqlite3_vfs_register(&gVfs, 0);
    });
    return gVfs.zName;
}

void setFileKey(const std::string& posixPath, std::string_view password) {
    // Has to come first, as fullPath works through gReal.
    cipherVfsName();
    std::string name = fullPath(posixPath.c_str());
    std::lock_guard lock(gKeysMutex);
    // An empty password removes the key, so files opened from now on under this path pass through
    // unchanged.
    if (password.empty()) {
        gKeys.erase(name);
        return;
    }
    static const unsigned char salt[] = "TQ_EXD data file key 1";
    KeyMaterial k{};
    // The salt goes in without its closing zero. Changing the salt, the 20000 rounds, the hash or
    // the length gives another key for the same password, and files already written could no
    // longer be read.
    PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt, sizeof salt - 1,
                      20000, EVP_sha256(), sizeof k.k, k.k);
    gKeys[name] = k;
    // The map holds its own copy by now, so the one on the stack is wiped.
    OPENSSL_cleanse(&k, sizeof k);
}

} // namespace tq::isam
