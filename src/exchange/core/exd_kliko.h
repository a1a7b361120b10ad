// ExdKliko: the services of the Bank of Russia reports module over the reporting program's
// (Kliko) report files that the exchange object forwards to (cEXD::mPS_VBK_KFB). A module
// handler offers it beside its own interface; without one the forwarder answers "not
// available".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

struct tqFiles;
template <class T> class Queue;

class ExdKliko {
public:
    virtual ~ExdKliko() = default;
    // The currency-control report of a folder (its path ends with "\"): lists the report's
    // archive volumes into `files`, sorted by name; writes the KFB report file when absent and
    // checks its keys. True with the KFB file's name and its DTMF; false (shown to the operator)
    // when the KFB file could not be written.
    virtual bool mPS_VBK_KFB(std::string_view folder, int32_t date, std::string& dtmf,
                             Queue<tqFiles>& files, std::string& reportName) = 0;
};

} // namespace tq
