/*
 * Runs one easy handle through its own multi handle instead of curl_easy_perform. The abandon
 * switch is checked before each step, and each wait lasts at most kPollMs.
 */
#include "platform/curl/curl_perform.h"

#include <memory>

#include "platform/transfer_abandon.h"

namespace zorvane::platform {
namespace {

// How long one wait for socket activity may last before the abandon switch is looked at.
constexpr int kPollMs = 20;

struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

// Returns the result of the first finished-transfer message; with none, CURLE_FAILED_INIT reports
// an end with no known result.
CURLcode ResultOf(CURLM* multi) {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg == CURLMSG_DONE) {
            return message->data.result;
        }
    }
    return CURLE_FAILED_INIT;
}

}  // namespace

CURLcode PerformTransfer(CURL* easy) {
    if (TransfersAbandoned()) {
        return CURLE_ABORTED_BY_CALLBACK;
    }
    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!multi || curl_multi_add_handle(multi.get(), easy) != CURLM_OK) {
        return CURLE_OUT_OF_MEMORY;
    }
    // Starts at 1 so the loop runs at least once; a break leaves running above zero and keeps the
    // code set at that break.
    int running = 1;
    CURLcode code = CURLE_OK;
    while (running > 0) {
        if (TransfersAbandoned()) {
            code = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
        if (running > 0 && curl_multi_poll(multi.get(), nullptr, 0, kPollMs, nullptr) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
    }
    if (running == 0) {
        code = ResultOf(multi.get());
    }
    // The easy handle is detached before the multi handle is freed, so the caller can still read
    // its info and free it.
    curl_multi_remove_handle(multi.get(), easy);
    return code;
}

}  // namespace zorvane::platform
