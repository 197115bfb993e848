/*
 * Implements the scripted HTTP request fake and the factory that hands it out. Each method appends
 * one text line to a log shared by the factory and every fake it creates, so a test reads a single
 * ordered log across all requests. Responses stay empty until one of the Send overloads has run.
 * The factory and the destructor record the COM initialization count, so a test can see whether
 * COM was up when a request was created and when it was released.
 */
#include "support/fake_http_request_object.h"

#include "platform/com_library.h"

namespace zorvane::fakes {

FakeHttpRequestObject::FakeHttpRequestObject(std::shared_ptr<std::vector<std::string>> calls,
                                             ScriptedHttpResponse response,
                                             std::shared_ptr<int> comCountAtRelease)
    : calls_(std::move(calls)),
      response_(std::move(response)),
      comCountAtRelease_(std::move(comCountAtRelease)) {}

// Runs when the last reference to the request goes, so the shared slot shows the COM count at
// release; the factory keeps the slot, so it can be read after the fake is gone.
FakeHttpRequestObject::~FakeHttpRequestObject() {
    *comCountAtRelease_ = platform::ComInitializationCount();
}

bool FakeHttpRequestObject::SetTimeouts(int resolveMs, int connectMs, int sendMs, int receiveMs) {
    Record("SetTimeouts(" + std::to_string(resolveMs) + ", " + std::to_string(connectMs) + ", " +
           std::to_string(sendMs) + ", " + std::to_string(receiveMs) + ")");
    return true;
}

bool FakeHttpRequestObject::SetProxy(int setting, const std::string& proxy) {
    Record("SetProxy(" + std::to_string(setting) + ", " + proxy + ")");
    return true;
}

bool FakeHttpRequestObject::Open(const std::string& verb, const std::string& url, bool async) {
    Record("Open(" + verb + ", " + url + ", " + (async ? "true" : "false") + ")");
    return true;
}

bool FakeHttpRequestObject::SetOption(int option, int value) {
    Record("SetOption(" + std::to_string(option) + ", " + std::to_string(value) + ")");
    return true;
}

bool FakeHttpRequestObject::SetRequestHeader(const std::string& name, const std::string& value) {
    Record("SetRequestHeader(" + name + ", " + value + ")");
    return !name.empty();
}

bool FakeHttpRequestObject::Send(const std::string& body) {
    Record("Send(text: " + body + ")");
    sent_ = true;
    return true;
}

bool FakeHttpRequestObject::Send(const ByteArray& body) {
    // The byte body is logged as text, so bytes and a string with the same content differ only in
    // the prefix.
    Record("Send(bytes: " + std::string(body.begin(), body.end()) + ")");
    sent_ = true;
    return true;
}

FakeHttpRequestObject::ByteArray FakeHttpRequestObject::ResponseBody() {
    Record("ResponseBody");
    // Before Send, each response accessor answers empty or 0, so code that reads a response
    // without sending sees nothing scripted.
    return sent_ ? response_.body : ByteArray();
}

std::string FakeHttpRequestObject::GetAllResponseHeaders() {
    Record("GetAllResponseHeaders");
    return sent_ ? response_.headers : std::string();
}

long FakeHttpRequestObject::Status() {
    Record("Status");
    return sent_ ? response_.status : 0;
}

std::string FakeHttpRequestObject::StatusText() {
    Record("StatusText");
    return sent_ ? response_.statusText : std::string();
}

platform::HttpRequestRef FakeHttpRequestFactory::Create() {
    // Counted before the failure check, so a failed creation is still counted and recorded.
    comCountAtCreation = platform::ComInitializationCount();
    ++creations;
    if (failCreation) {
        return nullptr;
    }
    // Each fake copies the response as it is now, so later changes to the factory's response
    // affect only fakes created afterwards.
    return std::make_shared<FakeHttpRequestObject>(calls, response, comCountAtRelease);
}

platform::HttpRequestFactory FakeHttpRequestFactory::Factory() {
    // The lambda holds only this, so calling it after the factory is destroyed is undefined.
    return [this] { return Create(); };
}

}  // namespace zorvane::fakes
