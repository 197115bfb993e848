/*
 * Builds the table of hostile server behaviours and what each reader and handler must make of
 * them. A case holds a factory rather than bytes, so answers of several MiB are made only when
 * their test runs. The helpers here wrap demo::hostile scripts into Served pairs: the script the
 * server runs and the body a correct reader could get. The three Result columns apply to the URL
 * reader, WebRequest and WebRequestObject in that order. Row counts, detail fragments and row
 * texts are used by the handler tests. HostileCases builds the vector once and every parameterised
 * suite reads that same instance.
 */
#include <limits>
#include <random>

#include "hostile/hostile_case.h"
#include "hostile/hostile_pages.h"
#include "platform/body_cap.h"

namespace zorvane::test_support {
namespace {

namespace hostile = demo::hostile;
using hostile::Share;
using R = Result;

// These aliases keep the cap-sized cases short; each case is sized just under or just over one of
// these caps.
constexpr std::size_t kPageCap = platform::kPageBodyCap;
constexpr std::size_t kRequestCap = platform::kRequestBodyCap;
constexpr std::size_t kDetailCap = platform::kDetailBodyCap;
// Used as maxRows to mean no upper bound: EXPECT_LE(rows, kAny) holds for any row count.
constexpr std::size_t kAny = std::numeric_limits<std::size_t>::max();

// A well-formed 200 answer with the body and extra header lines.
std::function<Served()> Ok(std::function<std::string()> body,
                           std::vector<std::string> headers = {}) {
    // body() runs each time the Served is made, not when the case is declared. The shared body is
    // handed to both the answer and the check, so both see the same bytes.
    return [=] {
        auto shared = Share(body());
        return Served{hostile::SendBytes(Share(hostile::OkAnswer(*shared, headers))), shared};
    };
}

// Bytes sent as they are, malformed answers above all; no body is meant. Large ones are made
// only when their case runs.
std::function<Served()> RawMade(std::function<std::string()> make) {
    // The recorded body is empty. A kWholeBody expectation on such a case, e.g. StatusLineOnly,
    // therefore means the reader must return no bytes.
    return [=] { return Served{hostile::SendBytes(Share(make())), Share("")}; };
}

std::function<Served()> Raw(std::string bytes) {
    // A fixed string goes through RawMade so small and large raw answers take the same path.
    return RawMade([=] { return bytes; });
}

// A head announcing `announced` body bytes, then `sent` of them and a reset.
std::function<Served()> ResetAfter(std::size_t announced, std::size_t sent) {
    // For example, ResetAfter(200000, 100000) announces 200000 bytes, sends 100000 'r' bytes and
    // resets. The recorded body is only what was sent, so a kPrefix reader is checked against
    // bytes that could arrive.
    return [=] {
        auto body = Share(std::string(sent, 'r'));
        std::string head = hostile::Head("200 OK", {}, announced);
        return Served{hostile::SendThenReset(Share(head + *body)), body};
    };
}

// A chunked answer whose chunks are given raw; the body is what a reader may decode of it.
std::function<Served()> Chunked(std::string chunks, std::string decodable) {
    return [=] {
        // decodable is what a correct chunk decoder gets before the malformed part. In
        // ChunkSizeNotHex, the 4-byte chunk "abcd" decodes, then "zz" is not a hex size.
        std::string head = hostile::Head("200 OK", {"Transfer-Encoding: chunked"}, 0);
        return Served{hostile::SendBytes(Share(head + chunks)), Share(decodable)};
    };
}

std::function<Served()> Script(std::function<hostile::Script()> script) {
    // Scripted behaviours send no body of their own, so their recorded body is empty.
    return [=] { return Served{script(), Share("")}; };
}

std::function<Served()> RedirectTo(std::string location) {
    // Every redirect case shares this builder; only the target passed to hostile::Redirect
    // differs.
    return Script([=] { return hostile::Redirect(location); });
}

std::function<Served()> Dripping() {
    return [] {
        // A 1000-byte body whose head announces all 1000 bytes, so a reader can only end it by a
        // time limit.
        auto body = Share(std::string(1000, 'd'));
        auto head = Share(hostile::Head("200 OK", {}, body->size()));
        return Served{hostile::Drip(head, body, 2, std::chrono::seconds(1)), body};
    };
}

std::string RandomGarbage(std::size_t size) {
    // A fixed seed makes the garbage the same on every run, so a failing case reproduces.
    std::mt19937 random(936);
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        // Each generator output keeps only its low byte.
        c = static_cast<char>(random());
    }
    return bytes;
}

// The article that makes a one-entry list and detail page exactly `size` bytes long.
std::string ArticleForPageOfSize(std::size_t size) {
    // The size must be at least the size of the one-entry page with an empty article. The
    // difference is filled with 'a'. For example, if that empty page is 300 bytes and size is
    // 1000, the article is 700 bytes.
    return std::string(size - ListAndDetailPage({"one"}, "").size(), 'a');
}

std::string DetailPageOfSize(std::size_t size) {
    return ListAndDetailPage({"one"}, ArticleForPageOfSize(size));
}

std::string OneEntryPage() {
    return ListAndDetailPage({"one"}, "article");
}

std::vector<HostileCase> MakeCases() {
    // 2 << 20 gives a 2 MiB header value. A reader that accepted the line would then find a valid
    // Content-Length of 2 and the body "ok".
    const auto longHeaderLine = [] {
        return "HTTP/1.1 200 OK\r\nX-Long: " + std::string(2 << 20, 'a') +
               "\r\nContent-Length: 2\r\n\r\nok";
    };
    // 1 << 20 gives a 1 MiB reason phrase, with no header lines and no body after it.
    const auto longStatusLine = [] {
        return "HTTP/1.1 200 " + std::string(1 << 20, 'k') + "\r\n\r\n";
    };
    // Field order: name, serve, the three reader Results, then minRows, maxRows, detail and
    // rowTexts. Fields left out default to 0 rows, an empty detail and no row texts.
    return {
        {"HugeHeaderBlock", Script(hostile::EndlessHeaders), R::kFails, R::kFails, R::kFails},
        {"HeaderLineOf2MiB", RawMade(longHeaderLine), R::kFails, R::kFails, R::kFails},
        {"BodyJustUnderThePageCap", Ok([] { return ListPageOfSize(kPageCap, "deal"); }),
         R::kWholeBody, R::kCutAtCap, R::kFails, 1, kAny},
        {"BodyOverThePageCap", Ok([] { return std::string(kPageCap + 1, 'b'); }), R::kFails,
         R::kCutAtCap, R::kFails},
        // The detail page has a cap of its own, below the list page's.
        {"DetailPageAtTheDetailCap", Ok([] { return DetailPageOfSize(kDetailCap); }), R::kWholeBody,
         R::kWholeBody, R::kWholeBody, 1, 1, "\n" + ArticleForPageOfSize(kDetailCap) + "\r\n"},
        {"DetailPageOverTheDetailCap", Ok([] { return DetailPageOfSize(kDetailCap + 1); }),
         R::kWholeBody, R::kWholeBody, R::kWholeBody, 1, 1, ""},
        {"BodyJustUnderTheRequestCap", Ok([] { return ListPageOfSize(kRequestCap, "deal"); }),
         R::kWholeBody, R::kWholeBody, R::kWholeBody, 1, kAny},
        {"BodyOverTheRequestCap", Ok([] { return std::string(kRequestCap + 1, 'b'); }),
         R::kWholeBody, R::kCutAtCap, R::kFails},
        {"EndlessBodyWithoutLength", Script(hostile::EndlessBody), R::kFails, R::kCutAtCap,
         R::kFails},
        {"DrippingBody", Dripping(), R::kFails, R::kPrefix, R::kFails},
        {"Silent", Script(hostile::StaySilent), R::kFails, R::kFails, R::kFails},
        {"ResetMidBody", ResetAfter(200000, 100000), R::kFails, R::kPrefix, R::kFails},
        {"ClosedWithoutAnswer", Raw(""), R::kFails, R::kFails, R::kFails},
        {"ResetWithoutAnswer", Script([] { return hostile::SendThenReset(Share("")); }), R::kFails,
         R::kFails, R::kFails},
        {"GarbageInsteadOfAnswer", RawMade([] { return RandomGarbage(4096); }), R::kFails,
         R::kFails, R::kFails},
        {"StatusLineNotHttp", Raw("HELLO 200 OK\r\nContent-Length: 2\r\n\r\nok"), R::kFails,
         R::kFails, R::kFails},
        {"StatusCodeNotANumber", Raw("HTTP/1.1 abc OK\r\nContent-Length: 2\r\n\r\nok"), R::kFails,
         R::kFails, R::kFails},
        // Read as a 200 answer without header lines and with an empty body.
        {"StatusLineOnly", Raw("HTTP/1.1 200 OK\r\n"), R::kWholeBody, R::kWholeBody, R::kWholeBody},
        {"StatusLineOf1MiB", RawMade(longStatusLine), R::kFails, R::kFails, R::kFails},
        {"ChunkSizeNotHex", Chunked("4\r\nabcd\r\nzz\r\nabc\r\n0\r\n\r\n", "abcd"), R::kFails,
         R::kPrefix, R::kFails},
        {"ChunkSizeOverflowing", Chunked("FFFFFFFFFFFFFFFFFFFFFFFF\r\nabc\r\n0\r\n\r\n", ""),
         R::kFails, R::kPrefix, R::kFails},
        {"ChunkCutShort", Chunked("ffff\r\nabc", "abc"), R::kFails, R::kPrefix, R::kFails},
        {"RedirectLoop", RedirectTo("/loop"), R::kFails, R::kRedirectBody, R::kFails},
        {"RedirectToFile", RedirectTo("file:///etc/passwd"), R::kFails, R::kRedirectBody,
         R::kFails},
        {"RedirectToFtp", RedirectTo("ftp://127.0.0.1/x"), R::kFails, R::kRedirectBody, R::kFails},
        {"RedirectToGopher", RedirectTo("gopher://127.0.0.1/x"), R::kFails, R::kRedirectBody,
         R::kFails},
        {"RedirectToDict", RedirectTo("dict://127.0.0.1/d:x"), R::kFails, R::kRedirectBody,
         R::kFails},
        {"InvalidUtf8",
         Ok([] {
             // The expected row and detail texts below are in code page 936, with '?' wherever a
             // byte sequence did not convert.
             return ListAndDetailPage({"bad\xff\xfe end", "half \xe4\xb8", "\xc0\xaf overlong"},
                                      "a\x80"
                                      "b \xe4\xb8\xad");
         }),
         R::kWholeBody,
         R::kWholeBody,
         R::kWholeBody,
         3,
         3,
         "\na?b \xd6\xd0\r\n",
         {"bad?? end", "half ??", "?? overlong"}},
        {"CharactersCodePage936Lacks",
         Ok([] {
             return ListAndDetailPage(
                 {"emoji \xf0\x9f\x98\x80", "thai \xe0\xb8\x81", "euro \xe2\x82\xac"},
                 "\xf0\x9f\x98\x80\xf0\x9f\x98\x80");
         }),
         R::kWholeBody,
         R::kWholeBody,
         R::kWholeBody,
         3,
         3,
         "\n??\r\n",
         // The euro sign is the single byte 80, which the character-stepping search takes
         // for a lead byte: the "</a>" right after it is not found and the text is empty.
         {"emoji ?", "thai ?", ""}},
        {"GzipBomb",
         Ok([] { return GzipOfZeros(std::size_t{256} << 20); },
            {"Content-Encoding: gzip", "Content-Type: text/html"}),
         R::kWholeBody, R::kWholeBody, R::kWholeBody},
        {"ThousandsOfCookies", Ok(OneEntryPage, CookieFlood(3000)), R::kWholeBody, R::kWholeBody,
         R::kWholeBody, 1, 1, "\narticle\r\n"},
        {"GarbageDateHeader", Ok(OneEntryPage, {"Date: \xff\xfe garbage \x01"}), R::kWholeBody,
         R::kWholeBody, R::kWholeBody, 1, 1, "\narticle\r\n"},
        {"DateOutOfEveryRange", Ok(OneEntryPage, {"Date: Sat, 99 Foo 99999 99:99:99 GMT"}),
         R::kWholeBody, R::kWholeBody, R::kWholeBody, 1, 1, "\narticle\r\n"},
        {"BacktrackingListPage", Ok([] { return BacktrackingListPage(kPageCap - 100); }),
         R::kWholeBody, R::kCutAtCap, R::kFails},
        {"HundredThousandEntries", Ok([] { return ListPageWithEntries(100000); }), R::kWholeBody,
         R::kCutAtCap, R::kFails, 1, 100000},
    };
}

}  // namespace

const std::vector<HostileCase>& HostileCases() {
    // A function-local static is built once on first use, and its initialisation is thread-safe.
    // Every instantiation reads the same vector, while each case's serve factory still runs anew
    // for every test.
    static const std::vector<HostileCase> cases = MakeCases();
    return cases;
}

}  // namespace zorvane::test_support
