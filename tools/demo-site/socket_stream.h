#pragma once

#include <openssl/ssl.h>

#include <memory>
#include <string>
#include <string_view>

// One accepted connection's byte stream, plain or TLS. It does not own the socket.
namespace zorvane::demo {

// Server-side TLS settings made from PEM texts. Throws std::runtime_error when they do not
// load or do not belong together.
class TlsContext {
  public:
    TlsContext(const std::string& certificatePem, const std::string& privateKeyPem);
    ~TlsContext();
    TlsContext(const TlsContext&) = delete;
    TlsContext& operator=(const TlsContext&) = delete;
    SSL_CTX* get() const { return ctx_; }

  private:
    SSL_CTX* ctx_ = nullptr;
};

class SocketStream {
  public:
    SocketStream(int fd, const TlsContext* tls);  // tls null: plain
    ~SocketStream();
    SocketStream(const SocketStream&) = delete;
    SocketStream& operator=(const SocketStream&) = delete;

    bool Handshake();  // always true for plain streams
    // Appends what arrives next; false at the end of the stream or on an error.
    bool ReadSome(std::string& buffer);
    bool WriteAll(std::string_view data);
    // Ends our direction politely and waits briefly for the peer to finish, so that unread
    // input does not turn the close into a reset that loses the last response.
    void Close();

  private:
    int fd_;
    SSL* ssl_ = nullptr;
};

}  // namespace zorvane::demo
