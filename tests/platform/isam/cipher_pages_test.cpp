#include "platform/isam/cipher_vfs.h"
#include "platform/isam/isam_file.h"

#include "isam_records.h"
#include "support/test_env.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace tq;
using namespace tq::isam;
using tq::test::Doc;

namespace {

using Bytes = std::vector<unsigned char>;

constexpr std::size_t kPage = kCipherPageSize;

// AES-256-XTS of one unit by OpenSSL.
Bytes opensslXts(const unsigned char* key, const unsigned char* iv, const Bytes& in, bool encrypt) {
    Bytes out(in.size());
    EVP_CIPHER_CTX* c = EVP_CIPHER_CTX_new();
    int n = 0;
    EXPECT_EQ(EVP_CipherInit_ex(c, EVP_aes_256_xts(), nullptr, key, iv, encrypt ? 1 : 0), 1);
    EXPECT_EQ(EVP_CipherUpdate(c, out.data(), &n, in.data(), static_cast<int>(in.size())), 1);
    EXPECT_EQ(n, static_cast<int>(in.size()));
    EVP_CIPHER_CTX_free(c);
    return out;
}

// The key of a file's owner password, made the way the file layer documents it.
Bytes fileKey(const std::string& password) {
    static const char salt[] = "TQ_EXD data file key 1";
    Bytes k(64);
    EXPECT_EQ(PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                                reinterpret_cast<const unsigned char*>(salt), sizeof salt - 1,
                                20000, EVP_sha256(), 64, k.data()),
              1);
    return k;
}

// The little-endian tweak of a unit at `offset`.
Bytes tweakAt(std::size_t offset) {
    Bytes t(16, 0);
    for (int i = 0; i < 8; ++i)
        t[i] = static_cast<unsigned char>(static_cast<unsigned long long>(offset) >> (8 * i));
    return t;
}

std::string decryptUnit(const Bytes& key, const std::string& bytes, std::size_t at) {
    const Bytes unit(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                     bytes.begin() + static_cast<std::ptrdiff_t>(at + kPage));
    const Bytes plain = opensslXts(key.data(), tweakAt(at).data(), unit, false);
    return std::string(plain.begin(), plain.end());
}

// A database file decrypted by OpenSSL alone: every page, its place in the file its tweak.
std::string decryptDatabase(const Bytes& key, const std::string& bytes) {
    std::string plain;
    for (std::size_t at = 0; at + kPage <= bytes.size(); at += kPage)
        plain += decryptUnit(key, bytes, at);
    return plain;
}

// A write-ahead log decrypted by OpenSSL alone: its header and the frames' headers as they
// are, each frame's page by the place of that page in the log.
std::string decryptLog(const Bytes& key, const std::string& bytes) {
    constexpr std::size_t kHeader = 32, kFrameHeader = 24;
    std::string plain = bytes.substr(0, kHeader);
    for (std::size_t at = kHeader; at + kFrameHeader + kPage <= bytes.size();
         at += kFrameHeader + kPage)
        plain += bytes.substr(at, kFrameHeader) + decryptUnit(key, bytes, at + kFrameHeader);
    return plain;
}

int binaryCompare(void*, int na, const void* a, int nb, const void* b) {
    const int c = std::memcmp(a, b, static_cast<std::size_t>(std::min(na, nb)));
    return c ? c : na - nb;
}

// The records of a plain copy of a data file, read by SQLite alone, and the name of record 1.
int64_t rowsBySqlite(const std::string& path, std::string& firstName) {
    sqlite3* db = nullptr;
    int64_t rows = -1;
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK) {
        // The file's own collation of key texts: any order will do for reading the rows.
        sqlite3_create_collation(db, "TQNC", SQLITE_UTF8, nullptr, binaryCompare);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM rec", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            rows = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT NAME FROM rec WHERE ID=1", -1, &st, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            firstName = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return rows;
}

Doc doc(int32_t id) {
    Doc d;
    d.ID = id;
    d.GRP = id % 7;
    d.NAME = "Запись " + std::to_string(id);
    d.DAY = "20240101";
    d.CHECK = id * 7;
    return d;
}

// The stored form of an encrypted file, read without the layer: OpenSSL alone, given the key
// the owner password makes, turns the file and its log back into a database SQLite reads with
// every record, the ones still in the log among them.
TEST(CipherPages, OpensslAloneTurnsAnEncryptedFileAndItsLogIntoTheDatabase) {
    test::TempDir dir;
    const std::string path = (dir / "secret.sqlite").string();
    const Bytes key = fileKey("owner-1");
    IsamFile f(test::docTable());
    ASSERT_EQ(f.create(path, "owner-1"), Ok);
    ASSERT_EQ(f.begin(), Ok);
    for (int i = 1; i <= 3000; ++i)
        ASSERT_EQ(f.add(&(const Doc&)doc(i)), Ok);
    ASSERT_EQ(f.commit(), Ok);
    for (int i = 3001; i <= 3050; ++i)
        ASSERT_EQ(f.add(&(const Doc&)doc(i)), Ok);

    // Open: the latest commits are in the log.
    const std::string wal = test::readFile(dir / "secret.sqlite-wal");
    ASSERT_GT(wal.size(), 32u + 24u + kPage);
    test::writeFile(dir / "open.sqlite", decryptDatabase(key, test::readFile(path)));
    test::writeFile(dir / "open.sqlite-wal", decryptLog(key, wal));
    std::string name;
    EXPECT_EQ(rowsBySqlite((dir / "open.sqlite").string(), name), 3050);
    EXPECT_EQ(name, "Запись 1");

    // Closed: everything is in the file, which begins as every SQLite database does.
    ASSERT_EQ(f.close(), Ok);
    const std::string plain = decryptDatabase(key, test::readFile(path));
    EXPECT_EQ(plain.compare(0, 16, std::string("SQLite format 3\0", 16)), 0);
    test::writeFile(dir / "closed.sqlite", plain);
    name.clear();
    EXPECT_EQ(rowsBySqlite((dir / "closed.sqlite").string(), name), 3050);
    EXPECT_EQ(name, "Запись 1");
}

} // namespace
