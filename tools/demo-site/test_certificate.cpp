/*
 * Builds a throwaway self-signed server certificate in memory and returns it with its key as PEM
 * text. MakeSelfSignedCertificate generates the key, fills in the identity, adds extensions and
 * signs last, since the signature must cover everything else. Check turns any failing OpenSSL step
 * into std::runtime_error, and the unique_ptr aliases free the key, certificate and BIOs on every
 * path, thrown or not.
 */
#include "demo-site/test_certificate.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

namespace zorvane::demo {
namespace {

// Turns an OpenSSL free function, passed as a template value, into a unique_ptr deleter, so each
// pointer type gets its own without storing a function pointer.
template <auto Free>
struct Deleter {
    template <typename T>
    void operator()(T* p) const {
        Free(p);
    }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Deleter<X509_free>>;
using BioPtr = std::unique_ptr<BIO, Deleter<BIO_free>>;

void Check(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(std::string("test certificate: ") + what);
    }
}

void AddExtension(X509* cert, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // Issuer and subject are both the certificate itself; the "hash" subject key identifier reads
    // its public key, so the key must be set before that extension is added.
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    Check(ext != nullptr, "extension");
    // Location -1 appends; the local extension is freed whether or not adding worked.
    const int added = X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
    Check(added == 1, "add extension");
}

bool LooksLikeIpv4(const std::string& name) {
    return !name.empty() && name.find_first_not_of("0123456789.") == std::string::npos;
}

std::string AltNames(const std::string& commonName) {
    std::string names = "IP:127.0.0.1,DNS:localhost";
    if (commonName != "127.0.0.1" && commonName != "localhost" && !commonName.empty()) {
        names += (LooksLikeIpv4(commonName) ? ",IP:" : ",DNS:") + commonName;
    }
    return names;
}

void SetIdentity(X509* cert, const std::string& commonName) {
    // Version value 2 means X.509 v3, which extensions need.
    Check(X509_set_version(cert, 2) == 1, "version");
    unsigned char serial[8];
    // Eight random bytes give a 64-bit serial, so two certificates made in a row almost surely
    // differ in serial.
    Check(RAND_bytes(serial, sizeof serial) == 1, "serial");
    serial[0] &= 0x7F;  // keep the serial positive
    BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
    Check(bn != nullptr, "serial");
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert));
    BN_free(bn);
    // Both adjustments are offsets in seconds from the current time.
    X509_gmtime_adj(X509_getm_notBefore(cert), -24L * 3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 365L * 24 * 3600);
    X509_NAME* name = X509_get_subject_name(cert);
    const auto* cn = reinterpret_cast<const unsigned char*>(commonName.c_str());
    Check(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, cn, -1, -1, 0) == 1, "name");
    // The issuer name is the subject name just built, as a self-signed certificate needs.
    Check(X509_set_issuer_name(cert, name) == 1, "issuer");
}

std::string ReadAll(BIO* bio) {
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    // The memory BIO's buffer has no terminator, so the length matters; the string copies it
    // before the BIO is freed.
    return std::string(data, static_cast<size_t>(size));
}

}  // namespace

TestCertificate MakeSelfSignedCertificate(const std::string& commonName) {
    KeyPtr key(EVP_EC_gen("P-256"));
    Check(key != nullptr, "key");
    CertPtr cert(X509_new());
    Check(cert != nullptr, "certificate");
    SetIdentity(cert.get(), commonName);
    Check(X509_set_pubkey(cert.get(), key.get()) == 1, "public key");
    // CA:TRUE lets strict verifiers take the certificate as its own trust anchor.
    AddExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
    // keyCertSign goes with CA:TRUE; digitalSignature is the use an ECDSA key needs to sign in a
    // TLS handshake.
    AddExtension(cert.get(), NID_key_usage, "critical,digitalSignature,keyCertSign");
    AddExtension(cert.get(), NID_ext_key_usage, "serverAuth");
    AddExtension(cert.get(), NID_subject_key_identifier, "hash");
    AddExtension(cert.get(), NID_subject_alt_name, AltNames(commonName));
    // Signing comes after all extensions, since any later change would invalidate the signature.
    Check(X509_sign(cert.get(), key.get(), EVP_sha256()) > 0, "sign");

    BioPtr certBio(BIO_new(BIO_s_mem()));
    BioPtr keyBio(BIO_new(BIO_s_mem()));
    Check(certBio && keyBio, "memory");
    Check(PEM_write_bio_X509(certBio.get(), cert.get()) == 1, "write certificate");
    // The key is written unencrypted: no cipher and no passphrase.
    Check(PEM_write_bio_PrivateKey(keyBio.get(), key.get(), nullptr, nullptr, 0, nullptr,
                                   nullptr) == 1,
          "write key");
    return {ReadAll(certBio.get()), ReadAll(keyBio.get())};
}

}  // namespace zorvane::demo
