#pragma once

#include "platform/http_request_object.h"

namespace zorvane::platform {

// kShared keeps connections alive in one process-wide cache, so that a new request object
// reuses the connection an earlier one left open: a once-a-second request to the same host
// costs one round trip. kFresh opens and closes a connection for every request; it exists
// to measure and test the difference.
enum class ConnectionReuse { kShared, kFresh };

// The real request object over libcurl. It never uses a proxy from the environment and adds
// no header of its own beyond Host and, with a body, Content-Length. A limit left unset
// keeps the object's own: no resolve limit, 60 s connect, 30 s send and receive. One whole
// exchange ends after the sum of the phase limits.
HttpRequestRef CreateCurlHttpRequestObject(ConnectionReuse reuse = ConnectionReuse::kShared);

HttpRequestFactory CurlHttpRequestFactory(ConnectionReuse reuse = ConnectionReuse::kShared);

}  // namespace zorvane::platform
