// SvkTestServer: "СВК сервер" of the workplace's exchange tab starts the transport-server
// client's test HTTP server; the window stops it when it closes. The client lives in a library
// the workplace does not depend on: the program hands over how to reach it once.
#pragma once

#include <cstdint>
#include <functional>

namespace tq {

class cUFEBC;

class SvkTestServer {
public:
    // The client's test entry (cISVK.mTest) with a number: a port starts the test server on it,
    // kStop stops it. 0, or -1 without a client.
    using Runner = std::function<int(cUFEBC&, int32_t number)>;
    static void setRunner(Runner runner);

    static constexpr int32_t kPort = 1028;
    static constexpr int32_t kStop = 99999;

    // Starts (kPort) or stops (kStop) the test server: 0, or UFEBS_NOT_AVAILABLE when no client
    // is there to ask.
    static int mTest(cUFEBC& u, int32_t number);
};

} // namespace tq
