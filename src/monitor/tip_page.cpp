#include "monitor/tip_page.h"

#include <utility>

#include "text/code_pages.h"
#include "text/regex_object.h"
#include "text/text_markers.h"

namespace zorvane {
namespace {

constexpr const char* kListPattern =
    "<a href=\"/rpt/(\\d+)\" class=\"list-group-item\"><span class=\"badge.+\">"
    "(\\d+:\\d+:\\d+|\\d+-\\d+-\\d+)</span>(.+)";

// The page's text in the form the list pattern reads; the body is freed at once, so that a
// large page is not held twice over while the list pattern's matches are collected.
std::u16string ConvertAndRelease(Bytes& body) {
    std::u16string units = PageUnits(body);
    Bytes().swap(body);
    return units;
}

// The tip's text is what the third group holds before its "</a>".
std::string TipText(const RegexObject& regex, int match) {
    return TextLeftOf(regex.SubmatchText(match, 3, nullptr, false), "</a>");
}

struct TipPageAnalysis {
    std::vector<TipRow> rows;
    bool cutOff = false;
};

TipPageAnalysis AnalyseTipPageFully(Bytes& body) {
    RegexObject regex;
    regex.CreateOnUnits(kListPattern, ConvertAndRelease(body));
    TipPageAnalysis analysis;
    analysis.cutOff = regex.WasCutOff();
    int count = regex.MatchCount();
    analysis.rows.reserve(static_cast<size_t>(count));
    for (int i = 1; i <= count; ++i) {
        analysis.rows.push_back({regex.SubmatchText(i, 1, nullptr, false),
                                 regex.SubmatchText(i, 2, nullptr, false), TipText(regex, i)});
    }
    return analysis;
}

}  // namespace

std::string TipListUrl(const std::string& tipsSite, const std::string& pageCaption) {
    std::string url = tipsSite;
    if (pageCaption == "1") {
        return url + "/rptlist";
    }
    return url + "/rptlist/" + pageCaption;
}

std::string TipDetailUrl(const std::string& tipsSite, const std::string& id) {
    return tipsSite + "/rpt/" + id;
}

std::vector<TipRow> AnalyseTipPage(Bytes body) {
    return AnalyseTipPageFully(body).rows;
}

std::optional<std::vector<TipRow>> TryAnalyseTipPage(Bytes body) {
    if (body.empty()) {
        return std::nullopt;
    }
    TipPageAnalysis analysis = AnalyseTipPageFully(body);
    if (analysis.cutOff) {
        return std::nullopt;
    }
    return std::move(analysis.rows);
}

std::string NewestTipText(Bytes body) {
    RegexObject regex;
    regex.CreateOnUnits(kListPattern, ConvertAndRelease(body));
    return regex.WasCutOff() ? std::string() : TipText(regex, 1);
}

}  // namespace zorvane
