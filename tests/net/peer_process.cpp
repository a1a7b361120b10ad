#include "peer_process.h"

#include <chrono>
#include <csignal>
#include <poll.h>
#include <regex>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tq::test {

PeerProcess::PeerProcess(const std::vector<std::string>& argv) {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0)
        return;
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::close(in[1]);
        ::close(out[0]);
        std::vector<char*> args;
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    in_ = in[1];
    out_ = out[0];
}

PeerProcess::~PeerProcess() {
    if (in_ >= 0)
        ::close(in_);
    if (pid_ > 0) {
        for (int i = 0; i < 50; ++i) {
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (i == 20)
                ::kill(pid_, SIGTERM);
        }
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    if (out_ >= 0)
        ::close(out_);
}

int PeerProcess::port(int timeoutMs) {
    if (port_ || out_ < 0)
        return port_;
    std::string text;
    auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    static const std::regex re(R"((READY|port) (\d+))");
    while (std::chrono::steady_clock::now() < due) {
        pollfd p{out_, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        char buf[256];
        ssize_t n = ::read(out_, buf, sizeof buf);
        if (n <= 0)
            break;
        text.append(buf, static_cast<std::size_t>(n));
        std::smatch m;
        if (std::regex_search(text, m, re)) {
            port_ = std::stoi(m[2]);
            break;
        }
    }
    return port_;
}

} // namespace tq::test
