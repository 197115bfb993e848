// zorvane-demo-site [--port N] [--faults SECONDS] [--delay PATH=MS]...: serves the demo tips
// site on 127.0.0.1 until SIGINT or SIGTERM. With --faults, for soak runs, the site switches
// faults on and off every SECONDS seconds (see fault_cycle.h) and its newest tip changes ten
// times as often; each change of phase is written to standard output with the requests
// counted so far. Each --delay holds the answers under PATH for MS milliseconds, as a site
// far away would (see path_delays.h).
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include "demo-site/demo_site.h"
#include "demo-site/fault_cycle.h"
#include "demo-site/http_server.h"
#include "demo-site/path_delays.h"
#include "demo-site/scripted_server.h"

namespace {

constexpr uint16_t kDefaultPort = 8765;
constexpr int kFastClockFactor = 10;

struct Arguments {
    uint16_t port = kDefaultPort;
    std::optional<int> faultSeconds;
    zorvane::demo::PathDelays delays;
};

std::optional<unsigned long> ParseNumber(const char* text, unsigned long max) {
    const std::string s = text;
    if (s.empty() || s.size() > 5 || s.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const unsigned long value = std::stoul(s);
    return value <= max ? std::optional<unsigned long>(value) : std::nullopt;
}

std::optional<Arguments> ParseArguments(int argc, char** argv) {
    Arguments arguments;
    for (int i = 1; i < argc; i += 2) {
        if (std::strcmp(argv[i], "--delay") == 0) {
            if (i + 1 >= argc || !arguments.delays.Add(argv[i + 1])) {
                return std::nullopt;
            }
            continue;
        }
        const auto value = i + 1 < argc ? ParseNumber(argv[i + 1], 65535) : std::nullopt;
        if (!value) {
            return std::nullopt;
        }
        if (std::strcmp(argv[i], "--port") == 0) {
            arguments.port = static_cast<uint16_t>(*value);
        } else if (std::strcmp(argv[i], "--faults") == 0 && *value > 0) {
            arguments.faultSeconds = static_cast<int>(*value);
        } else {
            return std::nullopt;
        }
    }
    return arguments;
}

// Site time that runs ten times as fast from now on, so that new tips come every few seconds.
zorvane::demo::DemoSite::Clock FastClock() {
    const auto start = std::chrono::system_clock::now();
    return
        [start] { return start + (std::chrono::system_clock::now() - start) * kFastClockFactor; };
}

// Holds each request for its path's delay, then answers as handler does.
template <typename Handler>
auto Delayed(Handler handler, const zorvane::demo::PathDelays& delays) {
    return [handler = std::move(handler), &delays](const zorvane::demo::RecordedRequest& request,
                                                   auto&... connection) {
        std::this_thread::sleep_for(delays.For(request.target));
        return handler(request, connection...);
    };
}

// Waits for a stop signal; with a fault cycle, writes each change of phase meanwhile.
void WaitForStop(const sigset_t& stopSignals, const zorvane::demo::FaultCycle* faults) {
    std::string phase;
    const timespec tick{0, 200'000'000};
    for (;;) {
        if (faults != nullptr) {
            const std::string now = faults->PhaseName(std::chrono::steady_clock::now());
            if (now != phase) {
                phase = now;
                std::cout << "phase: " << phase
                          << " (requests so far: " << faults->ListPageRequests() << " list pages, "
                          << faults->OtherRequests() << " others)" << std::endl;
            }
        }
        if (sigtimedwait(&stopSignals, nullptr, &tick) > 0) {
            return;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Arguments> arguments = ParseArguments(argc, argv);
    if (!arguments) {
        std::cerr
            << "usage: zorvane-demo-site [--port N] [--faults SECONDS] [--delay PATH=MS]...\n";
        return 2;
    }
    // Block the stop signals before any thread starts, so only the wait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    try {
        if (arguments->faultSeconds) {
            zorvane::demo::FaultCycle faults(zorvane::demo::DemoSite(FastClock()),
                                             std::chrono::seconds(*arguments->faultSeconds));
            zorvane::demo::ScriptedServer server(Delayed(std::cref(faults), arguments->delays),
                                                 arguments->port);
            std::cout << "demo site with faults listening on " << server.BaseUrl() << std::endl;
            WaitForStop(stopSignals, &faults);
            return 0;
        }
        zorvane::demo::ServerOptions options;
        options.port = arguments->port;
        zorvane::demo::HttpServer server(Delayed(zorvane::demo::DemoSite(), arguments->delays),
                                         options);
        std::cout << "demo site listening on " << server.BaseUrl() << std::endl;
        WaitForStop(stopSignals, nullptr);
    } catch (const std::exception& error) {
        std::cerr << "zorvane-demo-site: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
