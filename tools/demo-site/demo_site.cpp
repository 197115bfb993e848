/*
 * Serves demo pages for recorded HTTP requests. operator() reads the clock once and answers any
 * method other than GET or HEAD with 405. Otherwise it reduces the target to a path, lets Route
 * pick a page, and builds the headers around it. Route maps /, /note, /rptlist, /rptlist/N and
 * /rpt/ID to pages and everything else to 404. The tip lookups get the same instant as the Date
 * header. HEAD gets the same status and headers as GET, Content-Length included, with an empty
 * body.
 */
#include "demo-site/demo_site.h"

#include <optional>
#include <string_view>

#include "demo-site/demo_pages.h"
#include "demo-site/http_date.h"
#include "demo-site/tip_catalog.h"

namespace zorvane::demo {
namespace {

// Up to 18 digits, so that the value always fits; anything else is no number.
std::optional<long long> ParseNumber(std::string_view digits) {
    // A sign, space or other non-digit makes it no number, so std::stoll only sees plain digits.
    // Leading zeros are accepted, so "007" is 7.
    if (digits.empty() || digits.size() > 18 ||
        digits.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    return std::stoll(std::string(digits));
}

// The path of an origin-form or absolute-form target, without query or fragment.
std::string PathOf(std::string_view target) {
    for (std::string_view scheme : {"http://", "https://"}) {
        if (target.starts_with(scheme)) {
            const size_t slash = target.find('/', scheme.size());
            target = slash == std::string_view::npos ? "/" : target.substr(slash);
        }
    }
    return std::string(target.substr(0, target.find_first_of("?#")));
}

}  // namespace

DemoSite::DemoSite(Clock clock, std::string noteVersion)
    : clock_(std::move(clock)), noteVersion_(std::move(noteVersion)) {}

DemoSite::Page DemoSite::Route(const std::string& path,
                               std::chrono::system_clock::time_point now) const {
    const std::string_view p = path;
    if (p == "/") {
        return {200, "OK", HomePageHtml()};
    }
    if (p == "/note") {
        return {200, "OK", NotePageHtml(noteVersion_)};
    }
    if (p == "/rptlist" || p.starts_with("/rptlist/")) {
        // "/rptlist/" is 9 bytes, so substr(9) is the page text. "/rptlist/" alone, "/rptlist/x"
        // and "/rptlist/0" all end in 404.
        const auto page = p == "/rptlist" ? std::optional<long long>(1) : ParseNumber(p.substr(9));
        if (!page || *page < 1) {
            return {404, "Not Found", NotFoundHtml()};
        }
        // Pages past the last one exist but are empty, as on the real site.
        const int number = *page > kLastListPage ? kLastListPage + 1 : static_cast<int>(*page);
        return {200, "OK", ListPageHtml(number, TipsOnListPage(number, now))};
    }
    if (p.starts_with("/rpt/")) {
        // "/rpt/" is 5 bytes. A malformed ID and an unknown one both get the missing-tip page with
        // 404.
        const auto id = ParseNumber(p.substr(5));
        const auto tip = id ? FindTip(*id, now) : std::nullopt;
        return tip ? Page{200, "OK", DetailPageHtml(*tip)}
                   : Page{404, "Not Found", MissingTipHtml()};
    }
    return {404, "Not Found", NotFoundHtml()};
}

std::string DemoSite::operator()(const RecordedRequest& request) const {
    // now is read once, so the Date header and the tips on the page come from the same instant.
    const auto now = clock_();
    std::vector<std::string> headers = {"Date: " + HttpDate(now), "Server: zorvane-demo-site"};
    if (request.method != "GET" && request.method != "HEAD") {
        headers.push_back("Allow: GET, HEAD");
        headers.push_back("Content-Type: text/plain; charset=utf-8");
        return MakeResponse(405, "Method Not Allowed", headers, "method not allowed\n");
    }
    const Page page = Route(PathOf(request.target), now);
    headers.push_back("Content-Type: text/html; charset=utf-8");
    headers.push_back("Cache-Control: no-cache");
    // Any version text other than "HTTP/1.1" is told the connection will close.
    if (request.version != "HTTP/1.1") {
        headers.push_back("Connection: close");
    }
    // Content-Length is the page size for HEAD too, though its body is sent empty.
    headers.push_back("Content-Length: " + std::to_string(page.html.size()));
    const bool head = request.method == "HEAD";
    return MakeResponse(page.status, page.reason, headers, head ? "" : page.html);
}

}  // namespace zorvane::demo
