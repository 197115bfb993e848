#pragma once

#include <curl/curl.h>

namespace zorvane::platform {

// Runs one transfer to its end, as curl_easy_perform does, but gives it up within a few tens
// of milliseconds once transfers are abandoned (CURLE_ABORTED_BY_CALLBACK), so that a closing
// program need not wait for a slow server.
CURLcode PerformTransfer(CURL* easy);

}  // namespace zorvane::platform
