// SvkTestServer: "СВК сервер" of the workplace's exchange tab starts the transport-server
// client's test HTTP server; the window stops it when it closes. The client lives in a library
// the workplace does not depend on: the program hands over how to reach it once.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tq {

class cUFEBC;

class SvkTestServer {
public:
    // The client's test entry (cISVK.mTest) with a number: a port starts the test server on it,
    // kStop stops it. 0, or the step that failed: kNoClient, kNoInit, kNoPort.
    using Runner = std::function<int(cUFEBC&, int32_t number)>;
    static void setRunner(Runner runner);

    static constexpr int32_t kPort = 1028;
    static constexpr int32_t kStop = 99999;

    static constexpr int kNoClient = -1; // no transport-server client
    static constexpr int kNoInit = -2;   // the client did not initialise
    static constexpr int kNoPort = -3;   // the server could not listen on its port

    // Starts (kPort) or stops (kStop) the test server: 0, the runner's failure code, or
    // UFEBS_NOT_AVAILABLE when no runner is bound.
    static int mTest(cUFEBC& u, int32_t number);
    // What the operator is told when the start failed with `code`.
    static std::string failureText(int code, int32_t number = kPort);
};

} // namespace tq
