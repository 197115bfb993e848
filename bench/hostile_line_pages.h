#pragma once

#include <cstddef>
#include <string>

// List pages built to make the list pattern work hard: many entry openings on one line, each a
// place where a match could start and none of which finishes.
namespace zorvane::bench {

// One line of about `size` bytes of repeated entry openings and nothing else.
std::string OpeningsLine(std::size_t size);

// `openings` entry openings on one line, then `entries` real entries, one per line.
std::string OpeningsThenEntries(std::size_t openings, std::size_t entries);

}  // namespace zorvane::bench
