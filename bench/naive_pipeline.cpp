#include "naive_pipeline.h"

#include <regex>

#include "iconv_converter.h"
#include "list_pattern.h"

namespace zorvane::bench {

std::string NaivePipeline::ToCodePage(std::string_view utf8) {
    std::string wide = IconvConverter("UTF-16LE", "UTF-8").Convert(utf8, utf8.size() * 2);
    return IconvConverter("CP936", "UTF-16LE").Convert(wide, wide.size());
}

// The ECMAScript dot stops at a carriage return as well as at a line feed, so the third
// group lacks the line's CR; a row's text, cut before "</a>", is the same.
std::vector<PageRow> NaivePipeline::Search(const std::string& subject) {
    const std::regex pattern(kListPattern, std::regex::ECMAScript | std::regex::icase);
    std::vector<PageRow> rows;
    for (std::sregex_iterator it(subject.begin(), subject.end(), pattern), end; it != end; ++it) {
        const std::smatch& match = *it;
        std::string rest = match[3].str();
        size_t cut = rest.find(kTextEnd);
        rows.push_back({match[1].str(), match[2].str(),
                        cut == std::string::npos ? std::string() : rest.substr(0, cut)});
    }
    return rows;
}

std::vector<PageRow> NaivePipeline::Rows(std::string_view body) {
    return Search(ToCodePage(body.substr(0, body.find('\0'))));
}

}  // namespace zorvane::bench
