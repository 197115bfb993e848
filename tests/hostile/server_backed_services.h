#pragma once

#include <string>

#include "app/fake_app_services.h"
#include "endpoints.h"
#include "platform/url_reader.h"

namespace zorvane::test_support {

// Fake services whose URL reader is the real one, aimed at a test server: the program's
// endpoints are fixed at build time, so the server stands in for the tips site's host and
// every path is read from it.
class ServerBackedServices : public FakeAppServices {
  public:
    std::string site;  // "http://127.0.0.1:PORT"
    platform::UrlReaderLimits limits;

    Bytes ReadUrl(const std::string& url) override { return Read(url, limits); }
    Bytes ReadDetailPage(const std::string& url) override {
        platform::UrlReaderLimits detailLimits = limits;
        detailLimits.maxBodyBytes = platform::kDetailBodyCap;
        return Read(url, detailLimits);
    }

  private:
    Bytes Read(const std::string& url, const platform::UrlReaderLimits& readLimits) {
        readUrls.push_back(url);
        const std::string tipsSite = endpoints::kTipsSite;
        std::string path = url.rfind(tipsSite, 0) == 0 ? url.substr(tipsSite.size()) : url;
        return platform::ReadUrl(site + path, readLimits);
    }
};

}  // namespace zorvane::test_support
