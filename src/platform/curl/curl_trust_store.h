#pragma once

#include <curl/curl.h>

#include <string>

namespace zorvane::platform {

// A PEM certificate trusted in addition to the system's roots, for the whole process (empty:
// only the system's).
void SetExtraTrustedCertificate(std::string pem);

// Gives the transfer the system's roots plus the extra certificate, when there is one;
// otherwise leaves curl's own choice alone. Verification itself is not touched.
void UseTrustedCertificates(CURL* easy);

}  // namespace zorvane::platform
