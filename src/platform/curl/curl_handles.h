#pragma once

#include <curl/curl.h>

#include <array>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>

namespace zorvane::platform {

// curl's global set-up, once per process, before the first handle is made.
void EnsureCurlInitialised();

struct CurlEasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
using CurlEasy = std::unique_ptr<CURL, CurlEasyDeleter>;

// A header list for CURLOPT_HTTPHEADER or CURLOPT_PROXYHEADER, freed with the object.
class CurlHeaderList {
  public:
    CurlHeaderList() = default;
    ~CurlHeaderList();
    CurlHeaderList(const CurlHeaderList&) = delete;
    CurlHeaderList& operator=(const CurlHeaderList&) = delete;

    // A line curl cannot store is left out; the list keeps what it had.
    void Add(const std::string& line);
    curl_slist* Get() const { return list_; }

  private:
    curl_slist* list_ = nullptr;
};

// A share handle for the given kinds of data, with a lock for each kind so that transfers on
// different threads may use it at once.
class CurlShare {
  public:
    explicit CurlShare(std::initializer_list<curl_lock_data> kinds);
    ~CurlShare();
    CurlShare(const CurlShare&) = delete;
    CurlShare& operator=(const CurlShare&) = delete;

    CURLSH* Get() const { return share_; }

  private:
    static std::mutex& MutexFor(void* self, curl_lock_data data);
    static void Lock(CURL*, curl_lock_data data, curl_lock_access, void* self);
    static void Unlock(CURL*, curl_lock_data data, void* self);

    CURLSH* share_ = nullptr;
    std::array<std::mutex, CURL_LOCK_DATA_LAST> locks_;
};

}  // namespace zorvane::platform
