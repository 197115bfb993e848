/*
 * Builds raw answers and connection scripts for a ScriptedServer. Head and OkAnswer assemble
 * response text, Share wraps finished bytes in a shared pointer that each script lambda captures,
 * and the scripts drive a RawConnection to send, reset, stay silent, drip or stream without end.
 * The endless scripts loop on Send until it returns false and reuse one of two filler blocks built
 * once.
 */
#include "demo-site/hostile_scripts.h"

#include <algorithm>
#include <cctype>

namespace zorvane::demo::hostile {
namespace {

// Lower-cases the part before the first colon (the whole line when there is none), so
// "content-length: 5" and "Transfer-Encoding: chunked" both match.
bool NamesLengthOrEncoding(const std::string& line) {
    std::string name = line.substr(0, line.find(':'));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name == "content-length" || name == "transfer-encoding";
}

// What endless answers send over and over: 64 KiB a time keeps the system calls few.
const std::string& FillerHeaderLines() {
    // Each line is "X-Filler-<n>: " plus 40 'h' and CR LF, added until the text holds at least 64
    // KiB, so the last line may pass the mark.
    static const std::string lines = [] {
        std::string text;
        for (int i = 0; text.size() < 64 * 1024; ++i) {
            text += "X-Filler-" + std::to_string(i) + ": " + std::string(40, 'h') + "\r\n";
        }
        return text;
    }();
    return lines;
}

const std::string& FillerBody() {
    static const std::string body(64 * 1024, 'x');
    return body;
}

}  // namespace

SharedBytes Share(std::string bytes) {
    return std::make_shared<const std::string>(std::move(bytes));
}

std::string Head(std::string_view status, const std::vector<std::string>& headerLines,
                 std::size_t contentLength) {
    std::string head = "HTTP/1.1 " + std::string(status) + "\r\n";
    for (const std::string& line : headerLines) {
        head += line + "\r\n";
    }
    // A caller's own length or encoding line is never joined by a second, computed one.
    if (std::none_of(headerLines.begin(), headerLines.end(), NamesLengthOrEncoding)) {
        head += "Content-Length: " + std::to_string(contentLength) + "\r\n";
    }
    return head + "Connection: close\r\n\r\n";
}

std::string OkAnswer(std::string_view body, const std::vector<std::string>& headerLines) {
    return Head("200 OK", headerLines, body.size()) + std::string(body);
}

Script SendBytes(SharedBytes bytes) {
    // The lambda holds its own copy of the shared pointer, so the bytes live as long as the
    // script.
    return [bytes](const RecordedRequest&, RawConnection& connection) { connection.Send(*bytes); };
}

Script SendThenReset(SharedBytes bytes) {
    return [bytes](const RecordedRequest&, RawConnection& connection) {
        // A moment for the bytes to reach the client before the reset overtakes them.
        if (connection.Send(*bytes)) {
            connection.Pause(std::chrono::milliseconds(100));
        }
        connection.Reset();
    };
}

Script StaySilent() {
    return [](const RecordedRequest&, RawConnection& connection) { connection.HoldSilently(); };
}

Script Drip(SharedBytes head, SharedBytes body, std::size_t piece,
            std::chrono::milliseconds pause) {
    return [=](const RecordedRequest&, RawConnection& connection) {
        if (connection.Send(*head)) {
            connection.SendSlowly(*body, piece, pause);
        }
    };
}

Script EndlessHeaders() {
    return [](const RecordedRequest&, RawConnection& connection) {
        // No blank line ever follows, so the head never ends; the loop stops only when Send
        // returns false.
        if (!connection.Send("HTTP/1.1 200 OK\r\n")) {
            return;
        }
        while (connection.Send(FillerHeaderLines())) {
        }
    };
}

Script EndlessBody() {
    return [](const RecordedRequest&, RawConnection& connection) {
        if (!connection.Send("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n"
                             "Connection: close\r\n\r\n")) {
            return;
        }
        while (connection.Send(FillerBody())) {
        }
    };
}

Script Redirect(std::string location) {
    // 13 is the length of "redirect body", the text appended after the head.
    auto answer = Share(Head("302 Found", {"Location: " + location}, 13) + "redirect body");
    return SendBytes(answer);
}

}  // namespace zorvane::demo::hostile
