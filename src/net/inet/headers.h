#pragma once

#include <string>
#include <string_view>

// Request header text: lines "Name: value" separated by CR LF.
namespace zorvane {

// The text after the first ":" of the whole text, trimmed of spaces; empty without ":".
std::string HeaderValue(std::string_view text);

// Every header name capitalised at its start and after each "-"; lines without ":" dropped;
// the remaining lines joined by CR LF with none after the last.
std::string NormalizeHeaderNames(std::string_view text);

// The text with its first byte upper-cased when it is one of a to z.
std::string CapitalizeFirst(std::string_view text);

}  // namespace zorvane
