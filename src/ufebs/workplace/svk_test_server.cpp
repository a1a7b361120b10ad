#include "ufebs/workplace/svk_test_server.h"

#include "platform/not_available.h"

#include <mutex>

namespace tq {

namespace {
std::mutex gSvkTestServerLock;
SvkTestServer::Runner gRunner;
} // namespace

void SvkTestServer::setRunner(Runner runner) {
    std::lock_guard g(gSvkTestServerLock);
    gRunner = std::move(runner);
}

int SvkTestServer::mTest(cUFEBC& u, int32_t number) {
    Runner r;
    {
        std::lock_guard g(gSvkTestServerLock);
        r = gRunner;
    }
    if (!r || r(u, number) != 0)
        return kNotAvailable;
    return 0;
}

} // namespace tq
