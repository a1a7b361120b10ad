// cMIB: the list of the machine's IPv4 addresses for the choice of the local interface of a
// transport-server connection. The interface table is read from the system's own list.
#pragma once

#include <string>
#include <vector>

namespace tq {

class cMIB {
public:
    int mInit() {
        INIT = 1;
        return 0;
    }
    int mFree() { return 0; }
    // "Any" first, then every address but 127.0.0.1 and 0.0.0.0 as dotted text, in the
    // table's order (duplicates kept). Returns 0.
    int mGetInterfaces(std::vector<std::string>& out);
    // The same from a given table of addresses (network order).
    static void mFillInterfaces(const std::vector<uint32_t>& addresses,
                                std::vector<std::string>& out);

    unsigned char INIT = 0;
};

} // namespace tq
