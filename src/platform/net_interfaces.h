// The machine's IPv4 addresses, as the interface table lists them.
#pragma once

#include <cstdint>
#include <vector>

namespace tq::netif {

// Every IPv4 address of every interface that is up, in the system's order, each as its
// network-order value; the loopback and 0.0.0.0 included (callers skip what they do not want).
std::vector<uint32_t> ipv4Addresses();

} // namespace tq::netif
