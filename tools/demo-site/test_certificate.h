#pragma once

#include <string>

namespace zorvane::demo {

struct TestCertificate {
    std::string certificatePem, privateKeyPem;
};

// A fresh self-signed certificate and key (EC P-256), valid from a day ago for a year, with
// subjectAltName IP:127.0.0.1 and DNS:localhost. Trust it by giving the certificate PEM to
// the client as its only CA. Throws std::runtime_error when OpenSSL fails.
TestCertificate MakeSelfSignedCertificate(const std::string& commonName = "127.0.0.1");

}  // namespace zorvane::demo
