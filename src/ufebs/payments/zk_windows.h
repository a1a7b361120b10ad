// ZkWindows: the protection-code window the builder opens, bound by the payments' ui library.
#pragma once

#include <string_view>

#include "platform/bound_windows.h"

namespace tq {

class cUFEBC_ZK;

class ZkWindows : public BoundWindows<ZkWindows> {
public:
    virtual ~ZkWindows() = default;
    // "mCheck_ZK": the code beside the normalised text it protects, with its verification and
    // its signature data; returns when the window closes (0).
    virtual int checkZK(cUFEBC_ZK& zk, std::string_view text, std::string_view code) = 0;
};

} // namespace tq
