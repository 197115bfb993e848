#pragma once

#include <curl/curl.h>

#include <array>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zorvane::platform {

// curl's global set-up, once per process, before the first handle is made.
void EnsureCurlInitialised();

// Appends a piece of a response body, up to cap bytes in all; returns what a write callback
// returns: the piece's length, or 0 to stop the transfer once the cap would be passed (what
// fits of that piece is kept).
std::size_t AppendBody(std::vector<unsigned char>& body, const char* data, std::size_t length,
                       std::size_t cap);

// The verb and, when sendsBody, the body (sent even when empty). GET and POST go as curl's
// own methods; any other verb, and a GET that carries a body, is sent under its own name.
void SetVerbAndBody(CURL* easy, const std::string& verb, const char* body, std::size_t size,
                    bool sendsBody);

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
