/*
 * Tests the demo tips site in two ways. Ask calls the DemoSite handler directly, without a socket,
 * on a fixed clock; one test also runs it behind HttpServer. The helpers parse list bodies the way
 * the program does: Entries applies the site pattern to each CRLF-ended line. The tests check the
 * markup and CRLF line ends, unique IDs, page ranges and 404s, a newest tip that moves once a
 * minute, and the markers around a detail article. They also check the version note, the Date
 * header taken from the injected clock, HEAD and 405 handling, and the HttpDate formatter.
 */
#include "demo-site/demo_site.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "demo-site/http_date.h"
#include "demo-site/tip_catalog.h"
#include "raw_client.h"

namespace zorvane::demo {
namespace {

using namespace std::chrono_literals;
using TimePoint = std::chrono::system_clock::time_point;

// 2026-12-01 03:47:42 UTC, 11:47:42 in Beijing.
const TimePoint kNow = TimePoint(std::chrono::seconds(1796096862));

// The list pattern of the tips site, as the program uses it.
const std::regex kListPattern(
    R"re(<a href="/rpt/(\d+)" class="list-group-item"><span class="badge.+">(\d+:\d+:\d+|\d+-\d+-\d+)</span>(.+))re");

// The detail page must hold this line exactly once. Its trailing "\r" means the article fragment
// begins with the "\n" that ends the line.
const std::string kLeftMarker = "<div class=\"alert alert-info\" role=\"alert\">\r";
const std::string kRightMarker = " <div class=\"col-md-6 artleft\">\r";

// A response split at the blank line. The head keeps the CRLF of its last header, so searches for
// "\r\nName: value\r\n" also match the last header.
struct Response {
    std::string head, body;
};

// Builds the request by hand, including a request line made of the three parts, and calls the site
// as a plain function.
Response Ask(const DemoSite& site, const std::string& target, const std::string& method = "GET",
             const std::string& version = "HTTP/1.1") {
    RecordedRequest request;
    request.method = method;
    request.target = target;
    request.version = version;
    request.requestLine = method + " " + target + " " + version;
    const std::string raw = site(request);
    const size_t end = raw.find("\r\n\r\n");
    return {raw.substr(0, end + 2), raw.substr(end + 4)};
}

struct Entry {
    std::string id, stamp, text;
};

// The entries as the program reads them: one match per line, text cut before "</a>".
std::vector<Entry> Entries(const std::string& body) {
    std::vector<Entry> entries;
    size_t start = 0;
    // Only lines ending in CRLF are examined, so text after the last CRLF is never matched.
    for (size_t end; (end = body.find("\r\n", start)) != std::string::npos; start = end + 2) {
        const std::string line = body.substr(start, end - start);
        std::smatch m;
        if (std::regex_search(line, m, kListPattern)) {
            const std::string third = m[3];
            // The third group runs to the end of the line. It is cut at "</a>", and when there is
            // no "</a>" the whole rest of the line is kept.
            entries.push_back({m[1], m[2], third.substr(0, third.find("</a>"))});
        }
    }
    return entries;
}

// True only if every '\n' follows a '\r' and the body ends in CRLF, so an empty body fails.
bool AllLinesEndInCrLf(const std::string& body) {
    for (size_t i = body.find('\n'); i != std::string::npos; i = body.find('\n', i + 1)) {
        if (i == 0 || body[i - 1] != '\r') {
            return false;
        }
    }
    return body.ends_with("\r\n");
}

std::string ListPath(int page) {
    return page == 1 ? "/rptlist" : "/rptlist/" + std::to_string(page);
}

// Expects "HH:MM:SS". For example, "11:47:42" gives 11*3600 + 47*60 + 42 = 42462.
int SecondsOfDay(const std::string& hhmmss) {
    return std::stoi(hhmmss.substr(0, 2)) * 3600 + std::stoi(hhmmss.substr(3, 2)) * 60 +
           std::stoi(hhmmss.substr(6, 2));
}

TEST(DemoSiteTest, ListPagesHoldEntriesInTheSiteMarkup) {
    const DemoSite site([] { return kNow; });
    const std::regex time(R"(\d\d:\d\d:\d\d)"), date(R"(\d{4}-\d\d-\d\d)");
    std::set<std::string> ids;
    // Page 99 is used below as a page past the last, so it must stay beyond kLastListPage.
    static_assert(kLastListPage < 99);
    for (int page = 1; page <= kLastListPage; ++page) {
        SCOPED_TRACE(page);
        const Response r = Ask(site, ListPath(page));
        EXPECT_TRUE(r.head.starts_with("HTTP/1.1 200 OK\r\n"));
        EXPECT_NE(r.head.find("\r\nContent-Type: text/html; charset=utf-8\r\n"), std::string::npos);
        EXPECT_TRUE(AllLinesEndInCrLf(r.body));
        const std::vector<Entry> entries = Entries(r.body);
        ASSERT_EQ(entries.size(), static_cast<size_t>(kTipsPerPage));
        for (const Entry& e : entries) {
            // IDs must be unique across all list pages, not just within one page.
            EXPECT_TRUE(ids.insert(e.id).second) << "duplicate ID " << e.id;
            EXPECT_FALSE(e.text.empty());
            // Today's tips show a time, the archive pages a date.
            EXPECT_TRUE(std::regex_match(e.stamp, page <= kLivePages ? time : date)) << e.stamp;
        }
    }
}

TEST(DemoSiteTest, NewestTipIsShownInBeijingTime) {
    const DemoSite site([] { return kNow; });
    const Entry newest = Entries(Ask(site, "/rptlist").body).at(0);
    // The stamp is compared with the Beijing time of kNow, so the newest tip is between 0 and 119
    // seconds old on that clock.
    const int age = SecondsOfDay("11:47:42") - SecondsOfDay(newest.stamp);
    EXPECT_GE(age, 0);
    EXPECT_LT(age, 120);
}

TEST(DemoSiteTest, PagesPastTheLastAreEmptyAndBadPageNumbersAreNotFound) {
    const DemoSite site([] { return kNow; });
    // Numeric pages past the last, even very large ones, are still 200 but list nothing.
    for (const char* path : {"/rptlist/13", "/rptlist/99", "/rptlist/100000"}) {
        SCOPED_TRACE(path);
        const Response r = Ask(site, path);
        EXPECT_TRUE(r.head.starts_with("HTTP/1.1 200 OK\r\n"));
        EXPECT_TRUE(Entries(r.body).empty());
    }
    // An empty number, zero, non-digits, trailing junk and a number too long to parse are all 404.
    for (const char* path : {"/rptlist/", "/rptlist/0", "/rptlist/abc", "/rptlist/2x",
                             "/rptlist/99999999999999999999"}) {
        SCOPED_TRACE(path);
        const Response r = Ask(site, path);
        EXPECT_TRUE(r.head.starts_with("HTTP/1.1 404 Not Found\r\n"));
        EXPECT_TRUE(Entries(r.body).empty());
    }
    // The query string is ignored when choosing the page.
    EXPECT_EQ(Entries(Ask(site, "/rptlist/1?x=1").body).size(), static_cast<size_t>(kTipsPerPage));
}

TEST(DemoSiteTest, NewestTipChangesAboutEveryMinuteAndMovesDown) {
    TimePoint now = kNow;
    // The clock lambda reads now by reference, so each later assignment moves the site's time.
    const DemoSite site([&] { return now; });
    std::vector<Entry> before = Entries(Ask(site, "/rptlist").body);
    int changes = 0;
    // 600 steps of one second. About one change a minute gives 9 to 11, depending on where kNow
    // falls in the minute.
    for (int second = 1; second <= 600; ++second) {
        now = kNow + std::chrono::seconds(second);
        const std::vector<Entry> after = Entries(Ask(site, "/rptlist").body);
        if (after[0].id == before[0].id) {
            EXPECT_EQ(after[0].text, before[0].text);
            continue;
        }
        ++changes;
        // On each change the ID grows by one, and the old newest row moves to row 2 with its ID,
        // text and stamp unchanged.
        EXPECT_EQ(std::stoll(after[0].id), std::stoll(before[0].id) + 1);
        EXPECT_NE(after[0].text, before[0].text);
        EXPECT_EQ(after[1].id, before[0].id);
        EXPECT_EQ(after[1].text, before[0].text);
        EXPECT_EQ(after[1].stamp, before[0].stamp);
        before = after;
    }
    EXPECT_GE(changes, 9);
    EXPECT_LE(changes, 11);
}

TEST(DemoSiteTest, DetailPageHoldsTheMarkersAroundTheArticle) {
    const DemoSite site([] { return kNow; });
    // Checks a tip on the first page and one on the last page, both at row 5.
    for (int page : {1, kLastListPage}) {
        const Entry tip = Entries(Ask(site, ListPath(page)).body).at(5);
        SCOPED_TRACE(tip.id);
        const Response r = Ask(site, "/rpt/" + tip.id);
        EXPECT_TRUE(r.head.starts_with("HTTP/1.1 200 OK\r\n"));
        EXPECT_TRUE(AllLinesEndInCrLf(r.body));
        const size_t left = r.body.find(kLeftMarker);
        ASSERT_NE(left, std::string::npos);
        EXPECT_EQ(r.body.find(kLeftMarker, left + 1), std::string::npos);
        EXPECT_EQ(r.body[left - 1], '\n');  // the marker is a whole line
        const size_t right = r.body.find(kRightMarker, left);
        ASSERT_NE(right, std::string::npos);
        // The right marker must also begin a line.
        EXPECT_EQ(r.body.substr(right - 2, 2), "\r\n");
        const std::string fragment =
            r.body.substr(left + kLeftMarker.size(), right - left - kLeftMarker.size());
        // The article opens with the list text as its heading, followed by at least one paragraph.
        EXPECT_TRUE(fragment.starts_with("\n<h4>" + tip.text + "</h4>\r\n"));
        EXPECT_NE(fragment.find("<p>"), std::string::npos);
    }
}

TEST(DemoSiteTest, UnknownTipGivesAPageWithoutMarkers) {
    TimePoint now = kNow;
    const DemoSite site([&] { return now; });
    // Two minutes ahead the site publishes a newer ID. Going back to kNow makes that ID not yet
    // exist.
    now += 2min;
    const std::string future = Entries(Ask(site, "/rptlist").body).at(0).id;
    now = kNow;
    for (const std::string& path :
         {std::string("/rpt/"), std::string("/rpt/0"), std::string("/rpt/abc"), "/rpt/" + future,
          std::string("/rpt/999999999999999999999"), std::string("/rpt")}) {
        SCOPED_TRACE(path);
        const Response r = Ask(site, path);
        EXPECT_TRUE(r.head.starts_with("HTTP/1.1 404 Not Found\r\n"));
        EXPECT_EQ(r.body.find(kLeftMarker), std::string::npos);
        EXPECT_EQ(r.body.find(kRightMarker), std::string::npos);
    }
}

// The 3 added to open and taken from the length is the UTF-8 size of the opening bracket. The
// function returns "" when there is no bracketed text, and sets *end to the position of the
// closing bracket.
std::string FirstBracketed(const std::string& text, size_t* end = nullptr) {
    const size_t open = text.find("【");
    const size_t close = text.find("】", open);
    if (open == std::string::npos || close == std::string::npos) {
        return "";
    }
    if (end != nullptr) {
        *end = close;
    }
    return text.substr(open + 3, close - open - 3);
}

TEST(DemoSiteTest, NotePageStartsWithTheVersionInBrackets) {
    const Response r = Ask(DemoSite(), "/note");
    EXPECT_TRUE(r.head.starts_with("HTTP/1.1 200 OK\r\n"));
    size_t end = 0;
    EXPECT_EQ(FirstBracketed(r.body, &end), "版本:1.2");
    // Searching from the first closing bracket finds the next bracketed text.
    const std::string second = FirstBracketed(r.body.substr(end));
    EXPECT_FALSE(second.empty());
    EXPECT_NE(second, "版本:1.2");

    // The second constructor argument replaces the version text on the note.
    const DemoSite newer(std::chrono::system_clock::now, "版本:1.3");
    EXPECT_EQ(FirstBracketed(Ask(newer, "/note").body), "版本:1.3");
}

TEST(DemoSiteTest, EveryAnswerCarriesTheDateOfItsClock) {
    // 999 ms past the second still gives the same second in the header, so the Date header drops
    // milliseconds rather than rounding.
    const DemoSite site([] { return kNow + 999ms; });
    // Covers 200, 404 and 405 answers, each for GET, HEAD and POST.
    for (const char* path : {"/", "/rptlist", "/rpt/1", "/note", "/nothing"}) {
        for (const char* method : {"GET", "HEAD", "POST"}) {
            SCOPED_TRACE(std::string(method) + " " + path);
            const std::string head = Ask(site, path, method).head;
            EXPECT_NE(head.find("\r\nDate: Tue, 01 Dec 2026 03:47:42 GMT\r\n"), std::string::npos);
        }
    }
}

TEST(DemoSiteTest, DateHeaderUsesTheRealClockByDefault) {
    const auto before = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    const std::string head = Ask(DemoSite(), "/").head;
    const auto after = std::chrono::system_clock::now();
    std::set<std::string> expected;
    // Any second between the floored start and the end is accepted, because the call may cross a
    // second boundary.
    for (auto t = before; t <= after; t += 1s) {
        expected.insert("Date: " + HttpDate(t));
    }
    const size_t at = head.find("Date: ");
    ASSERT_NE(at, std::string::npos);
    EXPECT_TRUE(expected.count(head.substr(at, head.find("\r\n", at) - at))) << head;
}

TEST(HttpDateTest, FormatsRfc1123InGmt) {
    const std::pair<long long, const char*> cases[] = {
        {0, "Thu, 01 Jan 1970 00:00:00 GMT"},
        {1559360862, "Sat, 01 Jun 2019 03:47:42 GMT"},
        {1709251199, "Thu, 29 Feb 2024 23:59:59 GMT"},
        {-1, "Wed, 31 Dec 1969 23:59:59 GMT"},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(HttpDate(TimePoint(std::chrono::seconds(seconds))), text);
    }
    // Negative times round down to the earlier second, so -1 ms formats the same as -1 s.
    EXPECT_EQ(HttpDate(TimePoint(std::chrono::milliseconds(-1))), "Wed, 31 Dec 1969 23:59:59 GMT");
}

TEST(DemoSiteTest, HeadAnswersLikeGetWithoutBody) {
    const DemoSite site([] { return kNow; });
    for (const char* path :
         {"/", "/rptlist", "/rptlist/3", "/rptlist/50", "/rpt/", "/note", "/nothing"}) {
        SCOPED_TRACE(path);
        const Response get = Ask(site, path);
        const Response head = Ask(site, path, "HEAD");
        // HEAD must match GET header for header, including a Content-Length that gives the GET
        // body size.
        EXPECT_EQ(head.head, get.head);
        EXPECT_EQ(head.body, "");
        EXPECT_NE(get.head.find("\r\nContent-Length: " + std::to_string(get.body.size()) + "\r\n"),
                  std::string::npos);
    }
}

TEST(DemoSiteTest, OtherMethodsAreNotAllowed) {
    const Response r = Ask(DemoSite(), "/rptlist", "POST");
    EXPECT_TRUE(r.head.starts_with("HTTP/1.1 405 Method Not Allowed\r\n"));
    EXPECT_NE(r.head.find("\r\nAllow: GET, HEAD\r\n"), std::string::npos);
}

TEST(DemoSiteTest, ServesOverHttpAsTheProgramAsksForPages) {
    // Here the site runs behind a real server, so the request travels over a socket.
    HttpServer server(DemoSite([] { return kNow; }));
    test_support::RawClient client(server.Port());
    client.Send(
        "GET /rptlist/2 HTTP/1.0\r\nAccept: */*\r\n"
        "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)\r\n\r\n");
    const std::string response = client.ReadToEnd();  // HTTP/1.0: the server closes
    EXPECT_NE(response.find("\r\nConnection: close\r\n"), std::string::npos);
    // Entries is applied to the whole response, but head lines do not match the list pattern.
    EXPECT_EQ(Entries(response).size(), static_cast<size_t>(kTipsPerPage));
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].target, "/rptlist/2");
}

}  // namespace
}  // namespace zorvane::demo
