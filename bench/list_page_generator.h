#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A deterministic list page of the tips site for measuring: UTF-8, CR LF line ends, entry
// lines in the markup that the list pattern matches, surrounded by the scripts and hidden
// previews a real list page carries, so that about 11 % of the bytes are non-ASCII.
namespace zorvane::bench {

inline constexpr std::size_t kSmallPage = 10 * 1024;
inline constexpr std::size_t kMediumPage = 100 * 1024;
inline constexpr std::size_t kLargePage = 1024 * 1024;

// A page of exactly `size` bytes (at least 2 KB); the same size always gives the same page.
std::string ListPage(std::size_t size);

// The number of entry lines on the page that ListPage(size) gives.
std::size_t EntryCount(std::string_view page);

// The share of bytes of 0x80 and above.
double NonAsciiShare(std::string_view text);

}  // namespace zorvane::bench
