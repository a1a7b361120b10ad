// TlsChannel: the client side of TLS over a connection whose bytes the owner moves itself
// (the socket layer is non-blocking and event-driven): received bytes go in with feed(),
// bytes for the peer come out of takeOutput(). The peer's certificate is verified against
// the system's trusted roots (or SSL_CERT_FILE) and the host name or address connected to.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

typedef struct ssl_st SSL;
typedef struct ssl_ctx_st SSL_CTX;

namespace tq {

class TlsChannel {
public:
    TlsChannel() = default;
    ~TlsChannel();
    TlsChannel(const TlsChannel&) = delete;
    TlsChannel& operator=(const TlsChannel&) = delete;

    // Starts a handshake with `host` (a name or a dotted address); false when it cannot.
    bool start(const std::string& host);
    bool active() const { return ssl_ != nullptr; }
    bool established() const { return established_; }
    void reset();

    // Bytes received from the peer.
    void feed(const char* data, std::size_t n);
    // Moves the handshake on: 1 done, 0 more bytes needed, -1 failed (error()).
    int handshake();
    // Encrypts `plain` for the peer (after the handshake); false on failure.
    bool write(std::string_view plain);
    // Appends what could be decrypted; false when the channel failed or the peer closed it.
    bool read(std::string& out);
    // Bytes waiting to go to the peer.
    std::string takeOutput();
    const std::string& error() const { return error_; }
    // The peer ended TLS in order (close_notify): what came before it stands.
    bool peerClosed() const { return peerClosed_; }

private:
    void setError(const char* what);

    SSL_CTX* ctx_ = nullptr;
    SSL* ssl_ = nullptr;
    bool established_ = false;
    bool peerClosed_ = false;
    std::string error_;
};

} // namespace tq
