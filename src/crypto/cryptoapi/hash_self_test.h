// HashSelfTest: what the hash self-test window ("cCrypt32.mTest") does. The operator hashes a
// file with GOST R 34.11-94 or the fixed test text with SHA-256 through the provider of type
// 80 and compares the digest with the sample by eye.
#pragma once

#include <string>

namespace tq {

class cCrypt32;

class HashSelfTest {
public:
    explicit HashSelfTest(cCrypt32& c) : c(c) {}

    // The fixed test text of "SHA256", and the GOST R 34.11-94 digest (Base64) of a file that
    // holds just that text: the sample the window shows.
    static constexpr const char* kTestText = "1234567890";
    static constexpr const char* kSample = "gDYDeYxRzy7xW8GpHDweiQcmGMJ8FqeL6bbgzbTdq3Q=";
    static constexpr const char* kDigestFile = "xml\\TestHask.bin";

    // "Выполнить": reads the file, hashes it, writes the raw digest to kDigestFile and shows
    // it in Base64. False when the file or the hash failed (after its message).
    bool run();
    // "SHA256": the test text's digest, shown, put on the clipboard and reported.
    bool sha256();
    // "ГИС-ГМП" (0), the XML button (1), "Пример" (2): the file in the owner's XML viewer,
    // when the owner gave one.
    void viewXml(int which);

    cCrypt32& c;
    std::string fileName = "xml\\smev3.xml";
    std::string data;             // "Данные"
    std::string sample = kSample; // "HASh пример"
    std::string computed;         // "HASh расчитанный"
};

} // namespace tq
