// The entry points of "wbotho.dll" (Verba-OW) as the Verba-OW binding calls them, and the
// records they exchange.
//
// On Linux the library is our stand-in (verba_standin.cpp) over the GOST primitives of
// gost.h. It keeps the entry points, their arguments, results and error codes, and the sizes
// callers count on; the layouts of its keys, signatures and encrypted data are ours (below),
// so it cannot read files made by the vendor's library, nor they ours.
//
// Signed data (memory block or file): the data, then one 87-byte block per signature, then
// an 11-byte trailer.
//   signature block: 0-12 signer key identifier (12 characters, zero-padded), 13 key type
//     (2), 14-17 signing time (seconds since 1970, little-endian), 18-22 zero, 23-86 the
//     GOST R 34.10-2012 (256) signature over the data followed by bytes 0-22 of the block.
//   trailer: 0-3 "VOWS", 4-5 number of signatures, 6-9 length of the data, 10 version (1).
// A detached signature is the signature blocks and the trailer without the data.
//
// Encrypted data: a 64-byte header, 48 bytes per recipient, then the content encrypted with
// GOST 28147-89 (CFB), as long as the plain content.
//   header: 0-3 "VOWE", 4 version (1), 5 zero, 6-7 number of recipients, 8-20 sender's
//     encryption key identifier (10 characters, zero-padded), 21-23 zero, 24-31 IV,
//     32-63 HMAC (GOST R 34.11-2012) of bytes 0-31, the recipient records and the
//     encrypted content, under a key derived from the content key.
//   recipient: 0-1 subscriber number, 2-9 user keying material, 10-41 the content key
//     encrypted under the key agreed (VKO GOST R 34.10-2012) between the sender's and the
//     recipient's keys, 42-45 a check of the content key, 46-47 zero.
// Every recipient shares the sender's key series.
//
// Key carriers are folders reached by device name ("A:", "B:": the drive table); readers
// named TM: and SC: do not exist here (E_DEVICE). A carrier holds "DB1\secret.key" (the
// encryption key) and "DB1\<subscriber><code>.fsg" (the signature key): a few header lines
// and the PKCS#8 key, mode 0600 in a 0700 folder. GenKeys also makes the carrier a key folder
// of its own: "DB1\num" (the subscriber's encryption key identifier), "HD1\<subscriber>.pub"
// and the directories of its series (below) with its new public keys, so that the carrier
// serves as the folder correspondents' keys are imported into. Keys loaded into the driver's
// slots stay there for the life of the process.
//
// Public-key directories and key files hold 304-byte records: 0-12 key identifier, 13 type
// (2), 14-133 owner (blank-padded), 134-143 date dd.mm.yyyy, 144-145 length of the public
// key, 146-295 the public key (SubjectPublicKeyInfo DER), 296-303 a check of bytes 0-295
// (GOST R 34.11-2012). An open key (ExtractKey) is 512 bytes: "VOK1", the identifier (13),
// the type, the length of the public key (2) and the key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tq::verba {

#pragma pack(push, 1)
struct SignCheck { // gVerbaSignCheck, 140 bytes
    char id[13];
    char alias[121];
    uint8_t number;
    uint8_t status; // 0 valid, 1 not valid, 2 public key not found
    uint8_t spare[4];
};
struct Signer { // gVerbaSigner, 21 bytes
    char id[13];
    char regNumber[8];
};
struct Slot { // gVerbaSlot, 32 bytes
    char NUM[11];
    char NUMP[13];
    int16_t KEYS_STATUS;
    uint8_t VERSION_HIGH;
    uint8_t VERSION_LOW;
    int32_t KEYSLOTNUMBER;
};
#pragma pack(pop)
static_assert(sizeof(SignCheck) == 140 && sizeof(Signer) == 21 && sizeof(Slot) == 32);

inline constexpr int kSignatureBlock = 87;
inline constexpr int kSignTrailer = 11;
inline constexpr int kEncryptHeader = 64;
inline constexpr int kRecipientRecord = 48;
inline constexpr int kKeyRecord = 304;
inline constexpr int kOpenKey = 512;
inline constexpr int kMaxSlots = 16;

// Error codes of the library (the binding's table has their texts).
enum : int16_t {
    ERR_NO = 0,
    E_NO_MEM = 1,
    E_CONTROL = 2,
    E_IMMITO = 4,
    E_KEY_NOT_FOUND = 6,
    E_PARAM = 7,
    E_INIT = 8,
    E_MEM_LENGTH = 10,
    E_MEM_NOT_ENCRYPTED = 11,
    E_MEM_NOT_SIGNED = 12,
    E_OPEN_IN_FILE = 21,
    E_OPEN_OUT_FILE = 22,
    E_WRITE_FILE = 23,
    E_READ_FILE = 24,
    E_FILE_LENGTH = 26,
    E_FILE_NOT_ENCRYPTED = 29,
    E_FILE_NOT_SIGNED = 30,
    E_DEVICE = 36,
    E_REDEFINE = 37,
    E_NO_FREE_SLOTS = 38,
    ERR_WRITE_SPR = 109,
    ERR_NO_KEY = 117,
    ERR_KEY_HEAD = 121,
    ERR_FIND_SPR = 122,
    ERR_UNSUPPORTED = 4096,
};

// Entry points; 16-bit results (CryptoInit's is 32-bit).
using InitFn = int32_t (*)(const char* secretDir, const char* baseDir);
using DoneFn = int16_t (*)();
using SignMemExFn = int16_t (*)(uint8_t* data, int32_t* length, const char* signerId);
using CheckMemSignFn = int16_t (*)(const uint8_t* block, int32_t length, int32_t* count,
                                   SignCheck** results);
using GetMemSignInfoFn = int16_t (*)(const uint8_t* block, int32_t length, Signer** list,
                                     int32_t* count);
using CheckMemSeparateExFn = int16_t (*)(const uint8_t* data, int32_t length,
                                         const uint8_t* signature, int32_t signatureLength,
                                         const uint8_t* const* keys, int32_t keyCount,
                                         int32_t* count, SignCheck** results);
using DelMemSignFn = int16_t (*)(uint8_t* block, int32_t* length, int32_t flag);
using SignMemSeparateExFn = int16_t (*)(const uint8_t* data, int32_t length,
                                        int32_t* signatureLength, char* signer, uint8_t* signature);
using CheckMemSeparateFn = int16_t (*)(const uint8_t* data, int32_t length, int32_t signatureLength,
                                       int32_t* count, SignCheck** results,
                                       const uint8_t* signature);
using EnCryptMemExFn = int16_t (*)(const uint8_t* data, int32_t* length, uint8_t* out,
                                   const char* senderId, const uint8_t* const* keys,
                                   int32_t recipientCount, int32_t zero);
using EnCryptFileExFn = int16_t (*)(const char* in, const char* out, const char* senderId,
                                    const uint8_t* const* keys, int32_t recipientCount,
                                    int32_t zero);
using DeCryptFileExFn = int16_t (*)(const char* in, const char* out, const char* ownId,
                                    const uint8_t* senderKey);
using DeCryptMemExFn = int16_t (*)(uint8_t* block, int32_t* length, const char* ownId,
                                   const uint8_t* senderKey);
using GetCryptKeysFFn = int16_t (*)(const char* file, int32_t* count, uint16_t** numbers,
                                    char* series);
using GetCryptKeysMFn = int16_t (*)(const uint8_t* block, int32_t length, int32_t* count,
                                    uint16_t** numbers, char* series);
using GetFileSenderIDFn = int16_t (*)(const char* file, char* senderId);
using GetMemSenderIDFn = int16_t (*)(const uint8_t* block, int32_t length, char* senderId);
using GetFileSignInfoFn = int16_t (*)(const char* file, Signer** list, int32_t* count);
using CheckFileSignExFn = int16_t (*)(const char* file, const uint8_t* const* keys,
                                      int32_t keyCount, int32_t* count, SignCheck** results);
using DelSignFn = int16_t (*)(const char* file, int32_t flag);
using ExtractKeyFn = int16_t (*)(const char* baseDir, const char* keyId, uint8_t* openKey);
using GetAliasFn = int16_t (*)(const char* baseDir, const char* keyId, char* alias);
using FreeMemoryFn = int16_t (*)(void* block);
using GetKeyIDFn = int16_t (*)(const char* device, char* keyId, int32_t kind);
using InitKeyFn = int16_t (*)(const char* device, const char* keyId);
using ResetKeyExFn = int16_t (*)(const char* keyId, int32_t flag);
using GetDrvInfoFn = int16_t (*)(Slot* slots, int32_t* count);
using SprListFn = int16_t (*)(const char* baseDir, const char* series, char** list, int32_t* count,
                              int32_t kind);
using AddOpenKeyFn = int16_t (*)(const char* folder, const uint8_t* record, char* text,
                                 int32_t kind);
using SignSprFn = int16_t (*)(const char* device, const char* series, const char* ownId,
                              int32_t kind);
using GenKeysFn = int16_t (*)(const char* device, int32_t mode, const char* keyNumber,
                              uint8_t* signaturePublic, uint8_t* encryptionPublic,
                              const char* attributes, const char* algorithm, int32_t zero);
using VerbaKeySetFn = int16_t (*)(const char* device, int32_t zero, int32_t* mode,
                                  const char* hdPath, const char* keyNumber);

// Registers "wbotho.dll" and its key-generation build "data\wbotho_gk.dll" (safe to call
// again).
void registerStandIn();

// The fingerprint shown before a public key is trusted: GOST R 34.11-2012 (256) of the
// record's public key, as 16 groups of 4 hexadecimal digits.
std::string keyFingerprint(std::string_view record304);
// True when a key record's check bytes match its content.
bool recordIntact(std::string_view record304);
// Unloads every slot (tests start from an empty driver).
void resetDriver();

} // namespace tq::verba
