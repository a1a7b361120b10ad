// AES-256 in XTS mode over whole 16-byte blocks, by the processor's vector AES instructions
// (VAES with AVX2: two blocks an instruction, eight in flight). The same cipher as OpenSSL's
// EVP_aes_256_xts with a 64-byte key: the first half encrypts the data, the second the tweak,
// and the tweak is multiplied by x in GF(2^128) from block to block (IEEE 1619). Units whose
// size is no multiple of 16 (ciphertext stealing) are not handled here.
#pragma once

#include <cstddef>

namespace tq::isam {

// The round keys of a 64-byte key, as the blocks use them. Plain bytes, so that the holder
// (a file of the encrypting layer, in memory SQLite gives it) can keep and wipe them in place.
struct AesXtsKeys {
    unsigned char data[15][16];    // the data key's rounds, encrypting
    unsigned char dataDec[15][16]; // the same, decrypting (the inverse rounds)
    unsigned char tweak[15][16];   // the tweak key's rounds, encrypting
};

// Whether this processor has the instructions. Without them nothing else here may be called.
bool aesXtsAvailable();
// The round keys of `key` (64 bytes).
void aesXtsKeys(const unsigned char* key, AesXtsKeys& keys);
// `n` bytes (a multiple of 16, at least 16) of one unit, whose tweak is `iv`, from `in` to `out`
// (the same place or apart), encrypted or decrypted.
void aesXts(const AesXtsKeys& keys, bool encrypt, const unsigned char* iv, const unsigned char* in,
            unsigned char* out, std::size_t n);

} // namespace tq::isam
