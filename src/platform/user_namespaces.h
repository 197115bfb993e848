#pragma once

namespace zorvane::platform {

// True when this user may create the user, process-id and network namespaces that the
// browser engine's sandbox is built from. Probed in a short-lived child process, since a
// process that already runs threads may not enter a new user namespace itself.
bool CanCreateUserNamespaces();

}  // namespace zorvane::platform
