/*
 * Owners and helpers for curl handles: a once-only global set-up, body appending under a cap, verb
 * selection, a header list freed with its owner, and a share handle whose lock callbacks find
 * their mutexes through the user-data pointer.
 */
#include "platform/curl/curl_handles.h"

#include <algorithm>

namespace zorvane::platform {

void EnsureCurlInitialised() {
    static std::once_flag once;
    // std::call_once makes concurrent first callers wait until the single curl_global_init call
    // has returned.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::size_t AppendBody(std::vector<unsigned char>& body, const char* data, std::size_t length,
                       std::size_t cap) {
    // The room left is cap minus what is already kept, clamped at zero. For cap 10, 8 bytes held
    // and a 5-byte piece, 2 bytes are kept and 0 is returned, which curl treats as a write error.
    std::size_t taken = std::min(cap - std::min(cap, body.size()), length);
    body.insert(body.end(), data, data + taken);
    return taken == length ? length : 0;
}

void SetVerbAndBody(CURL* easy, const std::string& verb, const char* body, std::size_t size,
                    bool sendsBody) {
    if (sendsBody) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(size));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, size > 0 ? body : "");
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    if (verb != "POST" && (verb != "GET" || sendsBody)) {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, verb.c_str());
    }
}

CurlHeaderList::~CurlHeaderList() {
    curl_slist_free_all(list_);
}

void CurlHeaderList::Add(const std::string& line) {
    if (curl_slist* grown = curl_slist_append(list_, line.c_str())) {
        list_ = grown;
    }
}

CurlShare::CurlShare(std::initializer_list<curl_lock_data> kinds) {
    EnsureCurlInitialised();
    share_ = curl_share_init();
    curl_share_setopt(share_, CURLSHOPT_LOCKFUNC, &Lock);
    curl_share_setopt(share_, CURLSHOPT_UNLOCKFUNC, &Unlock);
    curl_share_setopt(share_, CURLSHOPT_USERDATA, this);
    for (curl_lock_data kind : kinds) {
        curl_share_setopt(share_, CURLSHOPT_SHARE, kind);
    }
}

CurlShare::~CurlShare() {
    curl_share_cleanup(share_);
}

std::mutex& CurlShare::MutexFor(void* self, curl_lock_data data) {
    auto& locks = static_cast<CurlShare*>(self)->locks_;
    // The modulo keeps the index inside the array even for a lock kind at or past
    // CURL_LOCK_DATA_LAST.
    return locks[static_cast<size_t>(data) % locks.size()];
}

void CurlShare::Lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
    MutexFor(self, data).lock();
}

void CurlShare::Unlock(CURL*, curl_lock_data data, void* self) {
    MutexFor(self, data).unlock();
}

}  // namespace zorvane::platform
