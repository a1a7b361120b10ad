// The exchange's statistics service for the rate tests: a CA and a server certificate for
// 127.0.0.1 made with openssl, the HTTPS peer serving a folder of portion files, its request log,
// and the settings file that points the rate window at it.
#pragma once

#include "net/peer_process.h"
#include "support/test_env.h"

#include <memory>
#include <string>
#include <vector>

namespace tq::test {

// A CSV portion as the service writes it, one line per trade {number, time, price} on `day`
// (yyyy-mm-dd).
struct PortionTrade {
    long long no;
    std::string time;
    std::string price;
};
std::string portionCsv(const std::string& day, const std::vector<PortionTrade>& trades);

class RatesPeer {
public:
    // Serves `files` (a folder of this object) at https://127.0.0.1:<port>/usd/trades.csv and
    // /eur/trades.csv; `redirects` as the peer takes them (PATH=URL), `endless` the names
    // (NAME=yyyy-mm-dd) for which every request after a trade number brings ten new trades.
    explicit RatesPeer(const std::vector<std::string>& redirects = {},
                       const std::vector<std::string>& endless = {});
    // A CA that never signed the peer's certificate.
    std::string otherCa();
    std::string url(const std::string& path) const;
    // The settings file: section MOEX pointed at the peer, the folders under the temp folder.
    std::string writeIni(const std::string& extra = {});
    std::vector<std::string> requests() const;
    void serve(const std::string& name, const std::string& body);

    TempDir dir;
    std::string files, ca, ini, root, out;
    int port = 0;

private:
    std::unique_ptr<PeerProcess> peer_;
};

} // namespace tq::test
