#include "net/mail/tls_channel.h"

#include <arpa/inet.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

namespace tq {

TlsChannel::~TlsChannel() {
    reset();
}

void TlsChannel::reset() {
    if (ssl_)
        SSL_free(ssl_); // frees both memory BIOs
    if (ctx_)
        SSL_CTX_free(ctx_);
    ssl_ = nullptr;
    ctx_ = nullptr;
    established_ = false;
    peerClosed_ = false;
    error_.clear();
}

void TlsChannel::setError(const char* what) {
    error_ = what;
    unsigned long e = ERR_get_error();
    if (e) {
        char buf[256];
        ERR_error_string_n(e, buf, sizeof buf);
        error_ += ": ";
        error_ += buf;
    }
    if (ssl_) {
        long v = SSL_get_verify_result(ssl_);
        if (v != X509_V_OK) {
            error_ += ": ";
            error_ += X509_verify_cert_error_string(v);
        }
    }
    ERR_clear_error();
}

bool TlsChannel::start(const std::string& host) {
    reset();
    ctx_ = SSL_CTX_new(TLS_client_method());
    if (!ctx_) {
        setError("TLS context");
        return false;
    }
    SSL_CTX_set_min_proto_version(ctx_, TLS1_2_VERSION);
    SSL_CTX_set_verify(ctx_, SSL_VERIFY_PEER, nullptr);
    if (SSL_CTX_set_default_verify_paths(ctx_) != 1) {
        setError("TLS trusted roots");
        return false;
    }
    ssl_ = SSL_new(ctx_);
    BIO* rbio = BIO_new(BIO_s_mem());
    BIO* wbio = BIO_new(BIO_s_mem());
    if (!ssl_ || !rbio || !wbio) {
        BIO_free(rbio);
        BIO_free(wbio);
        setError("TLS session");
        return false;
    }
    SSL_set_bio(ssl_, rbio, wbio);
    in_addr a{};
    X509_VERIFY_PARAM* param = SSL_get0_param(ssl_);
    if (inet_pton(AF_INET, host.c_str(), &a) == 1) {
        if (X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str()) != 1) {
            setError("TLS peer address");
            return false;
        }
    } else {
        X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
        if (SSL_set1_host(ssl_, host.c_str()) != 1 ||
            SSL_set_tlsext_host_name(ssl_, host.c_str()) != 1) {
            setError("TLS peer name");
            return false;
        }
    }
    SSL_set_connect_state(ssl_);
    return true;
}

void TlsChannel::feed(const char* data, std::size_t n) {
    if (ssl_ && n)
        BIO_write(SSL_get_rbio(ssl_), data, static_cast<int>(n));
}

int TlsChannel::handshake() {
    if (!ssl_)
        return -1;
    if (established_)
        return 1;
    int rc = SSL_do_handshake(ssl_);
    if (rc == 1) {
        established_ = true;
        return 1;
    }
    int e = SSL_get_error(ssl_, rc);
    if (e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE)
        return 0;
    setError("TLS handshake");
    return -1;
}

bool TlsChannel::write(std::string_view plain) {
    if (!ssl_ || !established_)
        return false;
    while (!plain.empty()) {
        int n = SSL_write(ssl_, plain.data(),
                          static_cast<int>(std::min<std::size_t>(plain.size(), 16384)));
        if (n <= 0) {
            setError("TLS write");
            return false;
        }
        plain.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool TlsChannel::read(std::string& out) {
    if (!ssl_ || !established_)
        return false;
    char buf[4096];
    for (;;) {
        int n = SSL_read(ssl_, buf, sizeof buf);
        if (n > 0) {
            out.append(buf, static_cast<std::size_t>(n));
            continue;
        }
        int e = SSL_get_error(ssl_, n);
        if (e == SSL_ERROR_WANT_READ)
            return true;
        peerClosed_ = e == SSL_ERROR_ZERO_RETURN;
        setError(peerClosed_ ? "TLS closed by the peer" : "TLS read");
        return false;
    }
}

std::string TlsChannel::takeOutput() {
    std::string out;
    if (!ssl_)
        return out;
    BIO* w = SSL_get_wbio(ssl_);
    char buf[4096];
    int n;
    while ((n = BIO_read(w, buf, sizeof buf)) > 0)
        out.append(buf, static_cast<std::size_t>(n));
    return out;
}

} // namespace tq
