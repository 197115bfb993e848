// zorvane-demo-site [--port N]: serves the demo tips site on 127.0.0.1 until SIGINT or
// SIGTERM.
#include <signal.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <optional>
#include <string>

#include "demo-site/demo_site.h"
#include "demo-site/http_server.h"

namespace {

constexpr uint16_t kDefaultPort = 8765;

std::optional<uint16_t> ParsePort(const char* text) {
    const std::string s = text;
    if (s.empty() || s.size() > 5 || s.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const unsigned long value = std::stoul(s);
    return value <= 65535 ? std::optional<uint16_t>(static_cast<uint16_t>(value)) : std::nullopt;
}

std::optional<uint16_t> PortFromArguments(int argc, char** argv) {
    if (argc == 1) {
        return kDefaultPort;
    }
    if (argc == 3 && std::strcmp(argv[1], "--port") == 0) {
        return ParsePort(argv[2]);
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<uint16_t> port = PortFromArguments(argc, argv);
    if (!port) {
        std::cerr << "usage: zorvane-demo-site [--port N]\n";
        return 2;
    }
    // Block the stop signals before any thread starts, so only sigwait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    try {
        zorvane::demo::ServerOptions options;
        options.port = *port;
        zorvane::demo::HttpServer server(zorvane::demo::DemoSite(), options);
        std::cout << "demo site listening on " << server.BaseUrl() << std::endl;
        int received = 0;
        sigwait(&stopSignals, &received);
    } catch (const std::exception& error) {
        std::cerr << "zorvane-demo-site: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
