#include "net/bindings/mib.h"

#include "platform/net_interfaces.h"

#include <cstring>

namespace tq {

void cMIB::mFillInterfaces(const std::vector<uint32_t>& addresses, std::vector<std::string>& out) {
    out.clear();
    out.emplace_back("Any");
    for (uint32_t a : addresses) {
        unsigned char b[4];
        std::memcpy(b, &a, 4);
        bool loop = b[0] == 127 && b[1] == 0 && b[2] == 0 && b[3] == 1;
        bool zero = a == 0;
        if (loop || zero)
            continue;
        out.push_back(std::to_string(b[0]) + "." + std::to_string(b[1]) + "." +
                      std::to_string(b[2]) + "." + std::to_string(b[3]));
    }
}

int cMIB::mGetInterfaces(std::vector<std::string>& out) {
    mInit();
    mFillInterfaces(netif::ipv4Addresses(), out);
    mFree();
    return 0;
}

} // namespace tq
