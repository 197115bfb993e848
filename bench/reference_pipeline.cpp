/*
 * Rebuilds the program's page-to-rows path as a baseline. The page bytes become text, are
 * converted to UTF-16 as kAnsiCodePage text and back out in the Chinese code page, and are then
 * widened again for the regex engine. The list pattern is compiled anew on every call. The first
 * three submatches of each match, narrowed back to the Chinese code page, become one row, with the
 * third cut at kTextEnd.
 */
#include "reference_pipeline.h"

#include "list_pattern.h"
#include "platform/code_page_converter.h"
#include "platform/regex_engine.h"
#include "text/bytes.h"
#include "text/code_pages.h"
#include "text/text_markers.h"

namespace zorvane::bench {
namespace {

std::u16string ToUnits(const std::string& text) {
    // A failed conversion gives an empty string rather than an error, so bad input shows up as an
    // empty subject or empty cells.
    return platform::MultiByteToUtf16(text, platform::kChineseCodePage).value_or(u"");
}

std::string ToText(std::u16string_view units) {
    return platform::Utf16ToMultiByte(std::u16string(units), platform::kChineseCodePage)
        .value_or("");
}

}  // namespace

std::string ReferenceUtf8ToAnsi(const std::string& text) {
    return WideToText(TextToWide(text, platform::kAnsiCodePage, false), platform::kChineseCodePage,
                      true);
}

std::vector<PageRow> ReferenceRows(const PageBody& body) {
    std::u16string subject = ToUnits(ReferenceUtf8ToAnsi(BytesToText(body)));
    platform::RegexEngine engine(ToUnits(kListPattern), platform::RegexSettings{});
    std::vector<PageRow> rows;
    for (const platform::RegexMatch& match : engine.Execute(subject)) {
        rows.push_back({ToText(match.submatches[0].In(subject)),
                        ToText(match.submatches[1].In(subject)),
                        TextLeftOf(ToText(match.submatches[2].In(subject)), kTextEnd)});
    }
    return rows;
}

}  // namespace zorvane::bench
