#pragma once

#include <optional>
#include <string>

#include "fuzz_fields.h"

// What both request routines' fuzz targets share: the switches and texts cut from the input
// in the same order, and the texts the routine reads and writes through its pointers.
namespace zorvane::fuzz {

// noRedirect, mergeCookies, completeHeaders, normalizeHeaderNames, then whether received
// cookies and response headers are asked for: a flag byte each.
template <typename Case>
void ReadRequestSwitches(FuzzFields& fields, Case& c) {
    c.args.noRedirect = fields.Flag();
    c.args.mergeCookies = fields.Flag();
    c.args.completeHeaders = fields.Flag();
    c.args.normalizeHeaderNames = fields.Flag();
    c.wantReceived = fields.Flag();
    c.wantResponse = fields.Flag();
}

// The optional cookies and extra headers to send: a flag byte, then a text, each.
template <typename Case>
void ReadTextsToSend(FuzzFields& fields, Case& c) {
    c.sendCookies = fields.OptionalText();
    c.extraHeaders = fields.OptionalText();
}

// The routine's in-out texts. Each is handed over only where the case supplies or asks for
// it; the ones it only writes start as "untouched", so that a write shows.
class RequestTexts {
  public:
    template <typename Case>
    explicit RequestTexts(const Case& c)
        : sendCookies(c.sendCookies.value_or("")), extraHeaders(c.extraHeaders.value_or("")) {}

    template <typename Case>
    void HandTo(Case& c) {
        c.args.sendCookies = c.sendCookies ? &sendCookies : nullptr;
        c.args.extraHeaders = c.extraHeaders ? &extraHeaders : nullptr;
        c.args.receivedCookies = c.wantReceived ? &received : nullptr;
        c.args.responseHeaders = c.wantResponse ? &response : nullptr;
    }

    // Every text as it was before the call.
    template <typename Case>
    bool Untouched(const Case& c) const {
        return received == "untouched" && response == "untouched" &&
               sendCookies == c.sendCookies.value_or("") &&
               extraHeaders == c.extraHeaders.value_or("");
    }

    std::string sendCookies, extraHeaders;
    std::string received = "untouched";
    std::string response = "untouched";
};

}  // namespace zorvane::fuzz
