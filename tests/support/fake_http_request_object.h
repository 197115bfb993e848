#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/http_request_object.h"
#include "text/bytes.h"

namespace zorvane::fakes {

// What the fake answers once Send has been called.
struct ScriptedHttpResponse {
    Bytes body;
    std::string headers;
    long status = 0;
    std::string statusText;
};

// Records every call with its arguments, in order, as text such as
// "SetRequestHeader(Accept, */*)". An empty header name is recorded and refused.
class FakeHttpRequestObject : public platform::HttpRequestObject {
  public:
    FakeHttpRequestObject(std::shared_ptr<std::vector<std::string>> calls,
                          ScriptedHttpResponse response, std::shared_ptr<int> comCountAtRelease);
    ~FakeHttpRequestObject() override;

    bool SetTimeouts(int resolveMs, int connectMs, int sendMs, int receiveMs) override;
    bool SetProxy(int setting, const std::string& proxy) override;
    bool Open(const std::string& verb, const std::string& url, bool async) override;
    bool SetOption(int option, int value) override;
    bool SetRequestHeader(const std::string& name, const std::string& value) override;
    bool Send(const std::string& body) override;
    bool Send(const ByteArray& body) override;
    ByteArray ResponseBody() override;
    std::string GetAllResponseHeaders() override;
    long Status() override;
    std::string StatusText() override;

  private:
    void Record(std::string call) { calls_->push_back(std::move(call)); }

    std::shared_ptr<std::vector<std::string>> calls_;
    ScriptedHttpResponse response_;
    std::shared_ptr<int> comCountAtRelease_;
    bool sent_ = false;
};

// Hands out fakes that share one call log; can be told to fail.
class FakeHttpRequestFactory {
  public:
    ScriptedHttpResponse response;
    bool failCreation = false;
    int creations = 0;
    int comCountAtCreation = -1;
    std::shared_ptr<int> comCountAtRelease = std::make_shared<int>(-1);
    std::shared_ptr<std::vector<std::string>> calls = std::make_shared<std::vector<std::string>>();

    platform::HttpRequestRef Create();
    // Refers to this factory, which must outlive it.
    platform::HttpRequestFactory Factory();
};

}  // namespace zorvane::fakes
