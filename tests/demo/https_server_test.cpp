/*
 * Checks HttpServer's TLS mode with certificates from MakeSelfSignedCertificate. FetchOverTls is a
 * strict OpenSSL client: it trusts one PEM certificate and requires it to match the IP 127.0.0.1.
 * The tests check that a request round-trips and that the recorded raw request is the decrypted
 * plaintext. They also check that a client trusting another certificate gets nothing and that the
 * server records no request, and that a key not matching its certificate makes the constructor
 * throw.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "demo-site/http_server.h"

namespace zorvane::demo {
namespace {

// A verifying OpenSSL client that trusts only the given certificate: one request, read to
// the end. Returns "" when any step fails, including verification.
std::string FetchOverTls(uint16_t port, const std::string& trustedPem, const std::string& request) {
    SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
    BIO* bio = BIO_new_mem_buf(trustedPem.data(), static_cast<int>(trustedPem.size()));
    X509* trusted = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    // The store holds only this certificate, so verification succeeds only against the certificate
    // the caller passed in.
    X509_STORE_add_cert(SSL_CTX_get_cert_store(ctx), trusted);
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
    SSL* ssl = SSL_new(ctx);
    X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), "127.0.0.1");

    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string received;
    // Each step runs only if the one before it succeeded; a failed connect, handshake or
    // verification leaves received empty.
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        SSL_set_fd(ssl, fd) == 1 && SSL_connect(ssl) == 1 &&
        SSL_get_verify_result(ssl) == X509_V_OK &&
        SSL_write(ssl, request.data(), static_cast<int>(request.size())) > 0) {
        char chunk[4096];
        int got;
        // Reading stops when SSL_read returns zero or less, which happens once the server closes
        // after its HTTP/1.0 answer.
        while ((got = SSL_read(ssl, chunk, sizeof chunk)) > 0) {
            received.append(chunk, static_cast<size_t>(got));
        }
    }
    // The SSL object, socket, certificate, memory BIO and context are all released whether or not
    // the fetch worked.
    SSL_free(ssl);
    close(fd);
    X509_free(trusted);
    BIO_free(bio);
    SSL_CTX_free(ctx);
    return received;
}

TEST(HttpsServerTest, RoundTripWithSelfSignedCertificate) {
    const TestCertificate cert = MakeSelfSignedCertificate();
    HttpServer server(
        [](const RecordedRequest& r) { return MakeResponse(200, "OK", {}, "secure " + r.target); },
        ServerOptions{.certificatePem = cert.certificatePem, .privateKeyPem = cert.privateKeyPem});
    EXPECT_EQ(server.BaseUrl(), "https://127.0.0.1:" + std::to_string(server.Port()));

    const std::string response =
        FetchOverTls(server.Port(), cert.certificatePem, "GET /note HTTP/1.0\r\n\r\n");
    // Content-Length 12 is the size of "secure /note".
    EXPECT_EQ(response, "HTTP/1.1 200 OK\r\nContent-Length: 12\r\n\r\nsecure /note");
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].raw, "GET /note HTTP/1.0\r\n\r\n");
}

TEST(HttpsServerTest, ClientTrustingAnotherCertificateFailsVerification) {
    const TestCertificate served = MakeSelfSignedCertificate();
    const TestCertificate other = MakeSelfSignedCertificate();
    HttpServer server([](const RecordedRequest&) { return MakeResponse(200, "OK", {}, "x"); },
                      ServerOptions{.certificatePem = served.certificatePem,
                                    .privateKeyPem = served.privateKeyPem});
    // An empty result means the handshake or verification failed.
    EXPECT_EQ(FetchOverTls(server.Port(), other.certificatePem, "GET / HTTP/1.0\r\n\r\n"), "");
    // No request gets through to the handler when the client rejects the certificate.
    EXPECT_TRUE(server.Requests().empty());
}

TEST(HttpsServerTest, MismatchedKeyIsRejectedAtStart) {
    const TestCertificate a = MakeSelfSignedCertificate();
    const TestCertificate b = MakeSelfSignedCertificate();
    // A key from another pair fails when the server starts, not at the first connection.
    EXPECT_THROW(HttpServer([](const RecordedRequest&) { return std::string(); },
                            ServerOptions{.certificatePem = a.certificatePem,
                                          .privateKeyPem = b.privateKeyPem}),
                 std::runtime_error);
}

}  // namespace
}  // namespace zorvane::demo
