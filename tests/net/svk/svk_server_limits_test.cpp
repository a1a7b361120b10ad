// The test transport server and http-get against peers that misbehave: a connection that gets
// no thread, silent and dripping peers (cut at their deadline; silent ones also give their
// places to new clients while the port is full), a long-lived connection, a replayed answer, guessed
// passwords, an HTTP/1.0 body that ends at the close and a server that drips its reply. The
// peers are Python sockets on 127.0.0.1 (tests/net/peers/server_limits_probe.py); each case
// sets short limits of its own so that the whole table runs in seconds.
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace tq {
namespace {

TEST(SvkServerLimits, MisbehavingPeersNeitherStopNorHoldTheServerOrTheClient) {
    const std::string probe = test::sourceDir() + "/tests/net/peers/server_limits_probe.py";
    for (const char* c : {"thread-limit", "slow-peers", "idle-peers", "connection-deadline", "replay", "throttle",
                          "long-credentials", "no-password", "throttle-per-client", "reconnecting-slow-peers",
                          "refused-upload-body", "http10-body", "http-drip"}) {
        auto r = test::run({"/usr/bin/python3", probe, test::tqtoolPath(), c});
        EXPECT_EQ(r.exitCode, 0) << c << "\n" << r.err;
    }
}

} // namespace
} // namespace tq
