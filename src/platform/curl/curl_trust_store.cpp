#include "platform/curl/curl_trust_store.h"

#include <fstream>
#include <mutex>
#include <sstream>

namespace zorvane::platform {
namespace {

std::mutex& ExtraCertificateMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& ExtraCertificate() {
    static std::string pem;
    return pem;
}

std::string ReadWholeFile(const char* path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The system's roots plus the extra certificate, or nothing when there is none.
std::string TrustedCertificatesBlob(CURL* easy) {
    std::lock_guard lock(ExtraCertificateMutex());
    if (ExtraCertificate().empty()) {
        return {};
    }
    char* bundle = nullptr;
    curl_easy_getinfo(easy, CURLINFO_CAINFO, &bundle);
    std::string blob = bundle ? ReadWholeFile(bundle) : std::string();
    return blob + "\n" + ExtraCertificate() + "\n";
}

}  // namespace

void SetExtraTrustedCertificate(std::string pem) {
    std::lock_guard lock(ExtraCertificateMutex());
    ExtraCertificate() = std::move(pem);
}

void UseTrustedCertificates(CURL* easy) {
    std::string trusted = TrustedCertificatesBlob(easy);
    if (!trusted.empty()) {
        // The blob is copied, so it need not outlive this call.
        curl_blob blob{trusted.data(), trusted.size(), CURL_BLOB_COPY};
        curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
    }
}

}  // namespace zorvane::platform
