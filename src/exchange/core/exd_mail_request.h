// The mail-address registration request: what the window collects, and the five regulations
// it is built for.
#pragma once

#include <cstdint>
#include <string>

namespace tq {

struct tqMailRequest {
    int32_t REGN = 0;
    std::string SZBANK; // up to 63
    std::string SZFIO;  // up to 63
    std::string SZTEL;  // up to 63
    std::string SZTASK; // up to 63
    std::string SZTEXT; // up to 254
};

// One regulation's request: kinds 1 to 5.
struct tqMailRequestKind {
    int32_t kind = 0;
    const char* tab = "";
    const char* task = "";
    const char* archive = "";
    int32_t signKind = 4;
    const char* text = "";
};

} // namespace tq
