#include "platform/curl/curl_handles.h"

namespace zorvane::platform {

void EnsureCurlInitialised() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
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
    return locks[static_cast<size_t>(data) % locks.size()];
}

void CurlShare::Lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
    MutexFor(self, data).lock();
}

void CurlShare::Unlock(CURL*, curl_lock_data data, void* self) {
    MutexFor(self, data).unlock();
}

}  // namespace zorvane::platform
