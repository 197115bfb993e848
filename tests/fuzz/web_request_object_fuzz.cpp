#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_fields.h"
#include "net/inet/cookies.h"
#include "net/inet/headers.h"
#include "net/inet/method_index.h"
#include "net/object/base64.h"
#include "net/object/header_name.h"
#include "net/object/web_request_object.h"
#include "platform/com_library.h"
#include "request_texts.h"
#include "support/fake_http_request_object.h"
#include "text/text_search.h"

// WebRequestObject's planning against the recording request object, every argument fuzzed.
// Input: flag bytes for a failing creation, a supplied request object, noRedirect,
// mergeCookies, completeHeaders, normalizeHeaderNames and whether receivedCookies,
// responseHeaders and statusCode are supplied; four bytes each of method, timeoutSeconds and
// proxyAuthMode; the optional sendCookies and extraHeaders (a flag byte, then a text);
// postText, postBytes, proxy, proxyUser, proxyPassword, response body, response headers and
// status text; four bytes of status; then the URL. Texts end at a zero byte.
namespace {

using namespace zorvane;
using fakes::FakeHttpRequestFactory;

struct Case {
    bool failCreation, supplyObject, wantReceived, wantResponse, wantStatus;
    WebRequestObjectArgs args;
    std::optional<std::string> sendCookies, extraHeaders;
    std::string url;
};

std::string Header(const std::string& name, const std::string& value) {
    return "SetRequestHeader(" + name + ", " + value + ")";
}

// The header calls that the final header text asks for.
std::vector<std::string> HeaderCalls(const std::string& headers) {
    if (!ContainsText(headers, "\r\n")) {
        return {Header(HeaderName(headers), HeaderValue(headers))};
    }
    std::vector<std::string> calls;
    for (const std::string& piece : SplitText(headers, "\r\n")) {
        bool keepAlive = HeaderName(piece) == "Connection" && HeaderValue(piece) == "keep-alive";
        if (!piece.empty() && !keepAlive) {
            calls.push_back(Header(HeaderName(piece), HeaderValue(piece)));
        }
    }
    return calls;
}

struct ExpectedCalls {
    std::vector<std::string> before;  // up to the cookie header
    std::vector<std::string> after;   // from Send on
};

ExpectedCalls Plan(const Case& c, const std::string& cookiesSent) {
    const WebRequestObjectArgs& a = c.args;
    ExpectedCalls calls;
    if (a.timeoutSeconds != -1) {
        long long ms = a.timeoutSeconds >= 1 ? a.timeoutSeconds * 1000LL : 15000;
        std::string limit = std::to_string(std::min<long long>(ms, INT_MAX));
        calls.before.push_back("SetTimeouts(" + limit + ", " + limit + ", " + limit + ", " + limit +
                               ")");
    }
    if (!a.proxy.empty()) {
        calls.before.push_back("SetProxy(2, " + a.proxy + ")");
    }
    calls.before.push_back("Open(" + MethodVerb(a.method) + ", " + c.url + ", false)");
    if (a.noRedirect) {
        calls.before.push_back("SetOption(6, 0)");
    }
    calls.before.push_back("SetOption(4, 13056)");
    if (!a.proxy.empty() && !a.proxyUser.empty() && a.proxyAuthMode == 1) {
        Bytes credentials = TextToBytes(a.proxyUser + ":" + a.proxyPassword);
        calls.before.push_back(Header("Proxy-Authorization", "Basic " + Base64Encode(credentials)));
    }
    if (c.sendCookies) {
        calls.before.push_back(Header("Cookie", cookiesSent));
    }
    calls.after.push_back(
        a.postBytes.empty()
            ? "Send(text: " + a.postText + ")"
            : "Send(bytes: " + std::string(a.postBytes.begin(), a.postBytes.end()) + ")");
    for (const char* read : {"ResponseBody", "GetAllResponseHeaders", "Status", "StatusText"}) {
        calls.after.push_back(read);
    }
    return calls;
}

// The fixed calls in their order around the header lines; the header lines themselves are
// known only when the caller sees the final header text.
void CheckCalls(const std::vector<std::string>& calls, const ExpectedCalls& plan,
                const std::optional<std::string>& headers) {
    size_t fixed = plan.before.size() + plan.after.size();
    FUZZ_CHECK(calls.size() >= fixed);
    FUZZ_CHECK(std::equal(plan.before.begin(), plan.before.end(), calls.begin()));
    FUZZ_CHECK(std::equal(plan.after.begin(), plan.after.end(), calls.end() - plan.after.size()));
    std::vector<std::string> lines(calls.begin() + plan.before.size(),
                                   calls.end() - plan.after.size());
    for (const std::string& line : lines) {
        FUZZ_CHECK(line.starts_with("SetRequestHeader("));
    }
    if (headers) {
        FUZZ_CHECK(lines == HeaderCalls(*headers));
    }
}

// The cookie text as sent: every "Cookie:" label taken out, letter case ignored.
std::string CookiesSent(const std::string& cookies) {
    if (cookies.empty() || !ContainsText(cookies, "Cookie:", true)) {
        return cookies;
    }
    return ReplaceText(cookies, "Cookie:", "", true);
}

void CheckDefaults(const Case& c, const std::string& headers) {
    if (!c.args.completeHeaders) {
        return;
    }
    for (const char* name : {"Accept:", "Referer:", "Accept-Language:", "User-Agent:"}) {
        FUZZ_CHECK(ContainsText(headers, name, true));
    }
    if (ClampMethodIndex(c.args.method) == 1) {
        FUZZ_CHECK(ContainsText(headers, "Content-Type:", true));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzFields fields(data, size);
    Case c;
    c.failCreation = fields.Flag();
    c.supplyObject = fields.Flag();
    fuzz::ReadRequestSwitches(fields, c);
    c.wantStatus = fields.Flag();
    c.args.method = fields.Int();
    c.args.timeoutSeconds = fields.Int();
    c.args.proxyAuthMode = fields.Int();
    fuzz::ReadTextsToSend(fields, c);
    c.args.postText = fields.Text();
    c.args.postBytes = TextToBytes(fields.Text());
    c.args.proxy = fields.Text();
    c.args.proxyUser = fields.Text();
    c.args.proxyPassword = fields.Text();

    FakeHttpRequestFactory factory;
    factory.failCreation = c.failCreation;
    factory.response.body = TextToBytes(fields.Text());
    factory.response.headers = fields.Text();
    factory.response.statusText = fields.Text();
    factory.response.status = fields.Int();
    c.url = fields.Rest();

    FakeHttpRequestFactory owner;  // the caller's own object, made before the call
    owner.response = factory.response;
    if (c.supplyObject) {
        c.args.requestObject = owner.Create();
    }
    std::vector<std::string>& calls = c.supplyObject ? *owner.calls : *factory.calls;

    fuzz::RequestTexts texts(c);
    texts.HandTo(c);
    int status = -12345;
    c.args.statusCode = c.wantStatus ? &status : nullptr;

    int comBefore = platform::ComInitializationCount();
    Bytes body = WebRequestObject(factory.Factory(), c.url, c.args);
    FUZZ_CHECK(platform::ComInitializationCount() == comBefore);
    FUZZ_CHECK(factory.creations == (c.supplyObject ? 0 : 1));

    if (c.failCreation && !c.supplyObject) {
        FUZZ_CHECK(body.empty() && calls.empty());
        FUZZ_CHECK(texts.Untouched(c) && status == -12345);
        return 0;
    }
    if (!c.supplyObject) {
        // The object was released inside the call, before its initialisation was undone.
        FUZZ_CHECK(*factory.comCountAtRelease == comBefore + 1);
    }

    std::string cookiesSent = CookiesSent(c.sendCookies.value_or(""));
    if (c.extraHeaders) {
        CheckDefaults(c, texts.extraHeaders);
    }
    CheckCalls(calls, Plan(c, cookiesSent),
               c.extraHeaders ? std::optional<std::string>(texts.extraHeaders) : std::nullopt);
    FUZZ_CHECK(body == factory.response.body);
    FUZZ_CHECK(!c.wantStatus || status == static_cast<int>(factory.response.status));
    FUZZ_CHECK(!c.wantResponse || texts.response == factory.response.headers);

    std::string merged = cookiesSent;
    std::string expectedReceived = CollectReceivedCookies(factory.response.headers);
    if (c.args.mergeCookies && c.sendCookies) {
        expectedReceived = MergeCookies(merged, expectedReceived);
    }
    FUZZ_CHECK(!c.wantReceived || texts.received == expectedReceived);
    FUZZ_CHECK(!c.sendCookies || texts.sendCookies == (c.args.mergeCookies ? merged : cookiesSent));
    return 0;
}
