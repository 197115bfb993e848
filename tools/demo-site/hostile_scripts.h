#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "demo-site/scripted_server.h"

// Answers of broken and hostile servers, as scripts for a ScriptedServer. Large answers are
// shared, never copied, so that serving one costs the server no memory of its own.
namespace zorvane::demo::hostile {

using Script = ScriptedServer::Script;
using SharedBytes = std::shared_ptr<const std::string>;

SharedBytes Share(std::string bytes);

// "HTTP/1.1 <status line rest>" with the header lines, "Connection: close" and a
// Content-Length unless the lines already name a length or an encoding.
std::string Head(std::string_view status, const std::vector<std::string>& headerLines,
                 std::size_t contentLength);

// A 200 answer with the body, as bytes.
std::string OkAnswer(std::string_view body, const std::vector<std::string>& headerLines = {});

// Sends the bytes as they are and closes: well-formed and malformed answers alike.
Script SendBytes(SharedBytes bytes);

// Sends the bytes, then breaks the connection off with a reset.
Script SendThenReset(SharedBytes bytes);

// Accepts the request and never answers.
Script StaySilent();

// The head at once, then the body `piece` bytes at a time with `pause` after each.
Script Drip(SharedBytes head, SharedBytes body, std::size_t piece, std::chrono::milliseconds pause);

// A status line, then header lines without end, as fast as the client takes them.
Script EndlessHeaders();

// A 200 head without a length, then body bytes without end.
Script EndlessBody();

// A 302 to `location` with a small body of its own.
Script Redirect(std::string location);

}  // namespace zorvane::demo::hostile
