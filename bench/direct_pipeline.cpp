/*
 * Turns a UTF-8 list page into rows in three steps. It converts the page to code page 936 with one
 * iconv descriptor that stays open, widens each byte to one 16-bit unit, and runs the list pattern
 * over those units. The constructor opens the converter, compiles and JIT-compiles the pattern,
 * and allocates match data sized for it. The destructor frees the match data before the code.
 * Every Search call writes into that one match-data block. Because widening is one unit per byte,
 * match offsets index the converted text directly.
 */
#include "direct_pipeline.h"

// This must come before pcre2.h so that the unsuffixed PCRE2 names pick the 16-bit library, which
// the header's forward-declared _16 types match.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <stdexcept>

#include "list_pattern.h"

namespace zorvane::bench {
namespace {

pcre2_code* CompileListPattern() {
    // The 16-bit library needs a 16-bit pattern; the pattern is ASCII, so each byte becomes one
    // unit.
    std::u16string pattern = DirectPipeline::Widen(kListPattern);
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code =
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                      PCRE2_CASELESS | PCRE2_MULTILINE | PCRE2_NEVER_UTF | PCRE2_NEVER_UCP, &error,
                      &offset, nullptr);
    // A failure to compile or to JIT-compile throws, so Search can call pcre2_jit_match, which
    // needs JIT code.
    if (!code || pcre2_jit_compile(code, PCRE2_JIT_COMPLETE) != 0) {
        throw std::runtime_error("the list pattern does not compile with the JIT");
    }
    return code;
}

// The ovector holds begin/end pairs, so group 2 is at [4] and [5]. Offsets 40 and 48 give
// text.substr(40, 8). An unset group gives an empty string.
std::string Group(std::string_view text, const PCRE2_SIZE* ovector, int group) {
    PCRE2_SIZE begin = ovector[2 * group];
    PCRE2_SIZE end = ovector[2 * group + 1];
    return begin == PCRE2_UNSET ? std::string() : std::string(text.substr(begin, end - begin));
}

// "<" is never the second byte of a character, so a plain search finds the first "</a>".
std::string TextBeforeEnd(std::string rest) {
    // With no "</a>" the cell is empty, not the whole rest of the line.
    size_t cut = rest.find(kTextEnd);
    if (cut == std::string::npos) {
        return {};
    }
    rest.resize(cut);
    return rest;
}

}  // namespace

DirectPipeline::DirectPipeline()
    : converter("CP936", "UTF-8"),
      code(CompileListPattern()),
      matchData(pcre2_match_data_create_from_pattern(code, nullptr)) {}

DirectPipeline::~DirectPipeline() {
    pcre2_match_data_free(matchData);
    pcre2_code_free(code);
}

std::string DirectPipeline::ToCodePage(std::string_view utf8) {
    // The input size is only the first guess; Convert doubles its buffer if it runs short.
    return converter.Convert(utf8, utf8.size());
}

std::u16string DirectPipeline::Widen(std::string_view text) {
    std::u16string units(text.size(), u'\0');
    for (size_t i = 0; i < text.size(); ++i) {
        units[i] = static_cast<unsigned char>(text[i]);
    }
    return units;
}

std::vector<PageRow> DirectPipeline::Search(std::u16string_view units,
                                            std::string_view text) const {
    std::vector<PageRow> rows;
    auto subject = reinterpret_cast<PCRE2_SPTR>(units.data());
    // The pointer is taken once; each match rewrites the same array.
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(matchData);
    PCRE2_SIZE start = 0;
    // Every match holds at least the pattern's literal text, so the search always moves on.
    while (pcre2_jit_match(code, subject, units.size(), start, 0, matchData, nullptr) > 0) {
        rows.push_back({Group(text, ovector, 1), Group(text, ovector, 2),
                        TextBeforeEnd(Group(text, ovector, 3))});
        // The next search resumes where this match ended, so matches never overlap.
        start = ovector[1];
    }
    return rows;
}

std::vector<PageRow> DirectPipeline::Rows(std::string_view body) {
    // The body is cut at its first NUL; with no NUL, npos keeps it whole.
    std::string text = ToCodePage(body.substr(0, body.find('\0')));
    return Search(Widen(text), text);
}

}  // namespace zorvane::bench
