#pragma once

#include <cstddef>

// How much of a response body each reader keeps; a larger body is refused (a failed read).
// Each cap sits far above what the reader is used for and keeps what a broken or hostile
// server can make the program hold, and convert, small.
namespace zorvane::platform {

// The plain URL reader, which reads the list and detail pages: real ones are about 100 KB,
// and a page is held about four times over while it is converted and searched.
inline constexpr std::size_t kPageBodyCap = std::size_t{8} << 20;

// The same reader for a tip's detail page, whose article the browser engine lays out: its
// processes hold well over a hundred bytes for each byte of a large fragment.
inline constexpr std::size_t kDetailBodyCap = std::size_t{2} << 20;

// The two general request routines, which the program uses for the version note page and
// the clock's HEAD answer: both are a few kilobytes at most.
inline constexpr std::size_t kRequestBodyCap = std::size_t{4} << 20;

}  // namespace zorvane::platform
