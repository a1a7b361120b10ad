// A peer server the test starts and stops itself: a program whose first line on standard
// output names its port; stopped by closing its standard input, then by its process id.
#pragma once

#include <string>
#include <vector>

namespace tq::test {

class PeerProcess {
public:
    explicit PeerProcess(const std::vector<std::string>& argv);
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    // The port from the first line holding "READY <port>" or "port <port>"; 0 when none
    // came within the time.
    int port(int timeoutMs = 10000);

private:
    int pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    int port_ = 0;
};

} // namespace tq::test
