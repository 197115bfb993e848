#pragma once

// This platform has no component object library. What remains of it is the pairing: every
// initialisation is matched by one uninitialisation on every way out. The count is kept per
// thread so that tests can check the balance.
namespace zorvane::platform {

void ComInitialize();
void ComUninitialize();
int ComInitializationCount();

// Initialises on construction and uninitialises on destruction. A copy initialises again,
// so copies of an owner keep the count balanced whichever is destroyed first.
class ComScope {
  public:
    ComScope() { ComInitialize(); }
    ComScope(const ComScope&) { ComInitialize(); }
    ComScope& operator=(const ComScope&) { return *this; }
    ~ComScope() { ComUninitialize(); }
};

}  // namespace zorvane::platform
