#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "demo-site/http_server.h"

// The local stand-in for the tips site and the program's other endpoints. A DemoSite is a
// request handler: HttpServer server(DemoSite()); serves it on 127.0.0.1.
//   /                 home page (also the clock's time source)
//   /rptlist          list page 1; /rptlist/N for N = 2..kLastListPage, empty beyond
//   /rpt/ID           a tip's detail page with the article markers
//   /note             version note whose first 【…】 holds the version text
// GET and HEAD work on every path; every answer carries a Date header from the clock.
namespace zorvane::demo {

inline constexpr const char* kNoteVersion = "版本:1.2";

class DemoSite {
  public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    explicit DemoSite(Clock clock = std::chrono::system_clock::now,
                      std::string noteVersion = kNoteVersion);

    std::string operator()(const RecordedRequest& request) const;

  private:
    struct Page {
        int status;
        const char* reason;
        std::string html;
    };
    Page Route(const std::string& path, std::chrono::system_clock::time_point now) const;

    Clock clock_;
    std::string noteVersion_;
};

}  // namespace zorvane::demo
