/*
 * Answers raw connections with a rotating set of failures. The time since construction, cut into
 * equal phases, picks one of the fourteen kPhases entries, and each request gets the fault of the
 * phase it arrives in. Normal answers come from the wrapped DemoSite with Connection: close added.
 * The faulty ones reuse its page body where they need content. /note is answered normally in every
 * phase, and list-page requests are counted apart from all others.
 */
#include "demo-site/fault_cycle.h"

#include <algorithm>
#include <array>
#include <thread>

#include "demo-site/hostile_scripts.h"

namespace zorvane::demo {
namespace {

// Just under the program's page cap of 8 MiB.
constexpr std::size_t kHugePageBytes = (std::size_t{8} << 20) - 4096;

// How long a slow phase holds each answer: far longer than a tick, well within the limits.
constexpr auto kSlowAnswer = std::chrono::seconds(3);

enum class Fault {
    kNone,
    kSilence,
    kResetMidBody,
    kGarbage,
    kHugePage,
    kEndlessBody,
    kDrip,
    kSlow
};

struct Phase {
    const char* name;
    Fault fault;
};

// Normal answers between every two faults, so that the program gets to recover in between.
constexpr std::array<Phase, 14> kPhases = {{
    {"normal", Fault::kNone},
    {"silence", Fault::kSilence},
    {"normal", Fault::kNone},
    {"reset mid-body", Fault::kResetMidBody},
    {"normal", Fault::kNone},
    {"garbage", Fault::kGarbage},
    {"normal", Fault::kNone},
    {"huge page", Fault::kHugePage},
    {"normal", Fault::kNone},
    {"endless body", Fault::kEndlessBody},
    {"normal", Fault::kNone},
    {"dripping body", Fault::kDrip},
    {"normal", Fault::kNone},
    {"slow answers", Fault::kSlow},
}};

// Adds the header right after the status line unless a Connection header already appears, which
// DemoSite adds for versions other than HTTP/1.1. Text without any CR LF is returned unchanged.
std::string WithConnectionClose(std::string answer) {
    const std::size_t lineEnd = answer.find("\r\n");
    if (lineEnd != std::string::npos && answer.find("\r\nConnection:") == std::string::npos) {
        answer.insert(lineEnd + 2, "Connection: close\r\n");
    }
    return answer;
}

// Everything after the first blank line; an answer without one gives empty text.
std::string BodyOf(const std::string& answer) {
    const std::size_t end = answer.find("\r\n\r\n");
    return end == std::string::npos ? std::string() : answer.substr(end + 4);
}

}  // namespace

FaultCycle::FaultCycle(DemoSite site, std::chrono::milliseconds phase)
    : site_(std::move(site)), phase_(phase), start_(std::chrono::steady_clock::now()) {}

// Whole phases elapsed, wrapped by 14. With 10-second phases, 15 s after start falls in phase 1
// (silence), and 145 s wraps to phase 0 (normal).
std::size_t FaultCycle::PhaseAt(std::chrono::steady_clock::time_point when) const {
    return static_cast<std::size_t>((when - start_) / phase_) % kPhases.size();
}

std::string FaultCycle::PhaseName(std::chrono::steady_clock::time_point when) const {
    return kPhases[PhaseAt(when)].name;
}

std::string FaultCycle::NormalAnswer(const RecordedRequest& request) const {
    return WithConnectionClose(site_(request));
}

void FaultCycle::operator()(const RecordedRequest& request, RawConnection& connection) const {
    // Matched by prefix, so /rptlist and /rptlist/N both count as list-page requests.
    ++(request.target.starts_with("/rptlist") ? listPageRequests_ : otherRequests_);
    const Fault fault = request.target == "/note"
                            ? Fault::kNone
                            : kPhases[PhaseAt(std::chrono::steady_clock::now())].fault;
    namespace hostile = demo::hostile;
    switch (fault) {
        case Fault::kNone:
            connection.Send(NormalAnswer(request));
            return;
        case Fault::kSilence:
            connection.HoldSilently();
            return;
        case Fault::kResetMidBody: {
            const std::string answer = NormalAnswer(request);
            // Half the bytes of a normal answer are sent before the reset, so the cut can fall in
            // the head or the body.
            connection.Send(answer.substr(0, answer.size() / 2));
            connection.Reset();
            return;
        }
        case Fault::kGarbage:
            connection.Send("\x16\x03\x01 garbage \xff\xfe\x00 not an answer\r\n\r\n");
            return;
        case Fault::kHugePage: {
            std::string page = BodyOf(site_(request));
            // The page body is padded with spaces to exactly kHugePageBytes. std::min makes the
            // padding 0 for a longer body, so the subtraction cannot wrap.
            page.append(kHugePageBytes - std::min(page.size(), kHugePageBytes), ' ');
            connection.Send(hostile::OkAnswer(page, {"Content-Type: text/html; charset=utf-8"}));
            return;
        }
        case Fault::kEndlessBody:
            hostile::EndlessBody()(request, connection);
            return;
        case Fault::kSlow:
            // The sleep holds this handler for three seconds before an ordinary answer.
            std::this_thread::sleep_for(kSlowAnswer);
            connection.Send(NormalAnswer(request));
            return;
        case Fault::kDrip: {
            const std::string body = BodyOf(site_(request));
            // The head announces the whole body's length before the slow send, so the client is
            // told to wait for every byte.
            connection.Send(hostile::Head("200 OK", {}, body.size()));
            connection.SendSlowly(body, 2, std::chrono::seconds(1));
            return;
        }
    }
}

}  // namespace zorvane::demo
