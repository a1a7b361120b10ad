// A TCP listener on 127.0.0.1 for the tests of clients that connect to a server.
#pragma once

namespace tq::test {

// Listens on 127.0.0.1 at a port the system chose and closes when it goes; `fd()` is -1 when
// the socket could not be opened.
class LoopbackListener {
public:
    LoopbackListener();
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;
    int fd() const { return fd_; }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

} // namespace tq::test
