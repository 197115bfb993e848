#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "iconv_converter.h"
#include "page_row.h"

struct pcre2_real_code_16;
struct pcre2_real_match_data_16;

// A lean way to turn a page into rows, for comparison: one kept iconv descriptor converting
// UTF-8 to code page 936 in one step, and the list pattern compiled once with the PCRE2 JIT,
// run over the code page 936 bytes widened to 16-bit units.
//
// Widening instead of decoding is exact for this pattern: it is pure ASCII, a match starts at
// "<", and no byte below 0x40 ("<", "\"", "/", ":", "-", digits) is ever the second byte of a
// two-byte character, so no match starts or ends inside one; the dot takes any unit but a line
// feed either way. Offsets into the units are offsets into the text, so cells are cut from
// the text directly.
namespace zorvane::bench {

class DirectPipeline {
  public:
    DirectPipeline();
    ~DirectPipeline();
    DirectPipeline(const DirectPipeline&) = delete;
    DirectPipeline& operator=(const DirectPipeline&) = delete;

    std::string ToCodePage(std::string_view utf8);
    static std::u16string Widen(std::string_view text);
    // `units` is Widen(text).
    std::vector<PageRow> Search(std::u16string_view units, std::string_view text) const;
    std::vector<PageRow> Rows(std::string_view body);

  private:
    IconvConverter converter;
    pcre2_real_code_16* code;
    pcre2_real_match_data_16* matchData;
};

}  // namespace zorvane::bench
