/*
 * Wraps one accepted socket as a byte stream that is either plain or TLS, with TlsContext holding
 * the server certificate and key that each TLS stream is made from. A stream made with a context
 * must run Handshake before ReadSome or WriteAll. Every OpenSSL call is followed by clearing the
 * error queue, so no error is left for the next call on the thread. Close sends the TLS close
 * alert when the handshake finished, then half-closes and drains.
 */
#include "demo-site/socket_stream.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>

namespace zorvane::demo {
namespace {

constexpr size_t kReadChunk = 16 * 1024;
constexpr auto kLingerTime = std::chrono::milliseconds(500);

BIO* MemoryBio(const std::string& text) {
    // The BIO reads the string's memory in place, so the text must outlive it; LoadPem frees each
    // BIO before returning.
    return BIO_new_mem_buf(text.data(), static_cast<int>(text.size()));
}

void LoadPem(SSL_CTX* ctx, const std::string& certificatePem, const std::string& keyPem) {
    BIO* certBio = MemoryBio(certificatePem);
    // A null BIO skips parsing, and the free functions below accept null, so any step can fail and
    // still reach the single check.
    X509* cert = certBio ? PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr) : nullptr;
    BIO_free(certBio);
    BIO* keyBio = MemoryBio(keyPem);
    EVP_PKEY* key = keyBio ? PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr) : nullptr;
    BIO_free(keyBio);
    // check_private_key catches a key that does not match the certificate; the local cert and key
    // are freed whether or not loading worked.
    const bool ok = cert && key && SSL_CTX_use_certificate(ctx, cert) == 1 &&
                    SSL_CTX_use_PrivateKey(ctx, key) == 1 && SSL_CTX_check_private_key(ctx) == 1;
    X509_free(cert);
    EVP_PKEY_free(key);
    if (!ok) {
        // Clears the queued OpenSSL errors so they do not surface in an unrelated later call on
        // this thread.
        ERR_clear_error();
        throw std::runtime_error("HttpServer: certificate or key does not load");
    }
}

}  // namespace

TlsContext::TlsContext(const std::string& certificatePem, const std::string& privateKeyPem)
    : ctx_(SSL_CTX_new(TLS_server_method())) {
    if (ctx_ == nullptr) {
        throw std::runtime_error("HttpServer: no TLS context");
    }
    try {
        LoadPem(ctx_, certificatePem, privateKeyPem);
    } catch (...) {
        SSL_CTX_free(ctx_);
        throw;
    }
}

TlsContext::~TlsContext() {
    SSL_CTX_free(ctx_);
}

SocketStream::SocketStream(int fd, const TlsContext* tls) : fd_(fd) {
    if (tls != nullptr) {
        ssl_ = SSL_new(tls->get());
    }
}

SocketStream::~SocketStream() {
    SSL_free(ssl_);
}

bool SocketStream::Handshake() {
    if (ssl_ == nullptr) {
        return true;
    }
    // The socket is attached only here; a plain stream has nothing to negotiate.
    const bool ok = SSL_set_fd(ssl_, fd_) == 1 && SSL_accept(ssl_) == 1;
    ERR_clear_error();
    return ok;
}

bool SocketStream::ReadSome(std::string& buffer) {
    char chunk[kReadChunk];
    long got = 0;
    if (ssl_ != nullptr) {
        // SSL_read returns 0 or less both at a close alert and on errors, and both end the stream;
        // only the plain path retries on EINTR.
        got = SSL_read(ssl_, chunk, sizeof chunk);
        ERR_clear_error();
    } else {
        do {
            got = recv(fd_, chunk, sizeof chunk, 0);
        } while (got < 0 && errno == EINTR);
    }
    if (got <= 0) {
        return false;
    }
    buffer.append(chunk, static_cast<size_t>(got));
    return true;
}

bool SocketStream::WriteAll(std::string_view data) {
    while (!data.empty()) {
        long sent = 0;
        if (ssl_ != nullptr) {
            // Both paths advance by the count written and stop at the first error or zero.
            sent = SSL_write(ssl_, data.data(), static_cast<int>(data.size()));
            ERR_clear_error();
        } else {
            sent = send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
            if (sent < 0 && errno == EINTR) {
                continue;
            }
        }
        if (sent <= 0) {
            return false;
        }
        data.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
}

void SocketStream::Close() {
    // A close alert is only possible once the handshake finished; one SSL_shutdown call sends ours
    // without waiting for the peer's.
    if (ssl_ != nullptr && SSL_is_init_finished(ssl_)) {
        SSL_shutdown(ssl_);
        ERR_clear_error();
    }
    // SHUT_WR sends FIN but still lets us read; the loop then reads and drops input until the peer
    // closes, nothing arrives, or 500 ms have passed in all.
    shutdown(fd_, SHUT_WR);
    const auto deadline = std::chrono::steady_clock::now() + kLingerTime;
    char sink[kReadChunk];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{fd_, POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0 ||
            recv(fd_, sink, sizeof sink, 0) <= 0) {
            return;
        }
    }
}

}  // namespace zorvane::demo
