#pragma once

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "demo-site/hostile_scripts.h"

namespace zorvane::test_support {

// What a reader hands back for a hostile answer.
enum class Result {
    kFails,         // empty bytes; the request object also reports status 0 and no headers
    kWholeBody,     // exactly the body that was served
    kCutAtCap,      // the body's first bytes, as many as the reader keeps
    kPrefix,        // the body's first bytes as far as they came, maybe none
    kRedirectBody,  // the redirect's own answer: it was not followed
};

// A server's behaviour: the script it runs and the body it means to send.
struct Served {
    demo::hostile::Script script;
    demo::hostile::SharedBytes body;
};

struct HostileCase {
    std::string name;
    std::function<Served()> serve;  // built when the case runs: some answers are large
    Result urlReader;
    Result webRequest;
    Result requestObject;
    std::size_t minRows = 0;  // rows the list gets from it
    std::size_t maxRows = 0;
    std::string detail = {};                 // the detail file it gives, code page 936
    std::vector<std::string> rowTexts = {};  // when given: the rows' texts, code page 936
};

// Every behaviour of the hostile servers with what each reader must make of it.
const std::vector<HostileCase>& HostileCases();

inline void PrintTo(const HostileCase& c, std::ostream* out) {
    *out << c.name;
}

}  // namespace zorvane::test_support
