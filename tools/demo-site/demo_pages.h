#pragma once

#include <string>
#include <vector>

#include "demo-site/tip_catalog.h"

// The demo site's pages: UTF-8 HTML with CR LF line ends, in the markup of the tips site.
namespace zorvane::demo {

// One entry line per tip; a page past the last one has no entries.
std::string ListPageHtml(int page, const std::vector<Tip>& tips);

// The article between the detail markers.
std::string DetailPageHtml(const Tip& tip);

// For an unknown tip ID: the same frame without the detail markers.
std::string MissingTipHtml();

// The version note: its first 【…】 pair holds the version text.
std::string NotePageHtml(const std::string& version);

std::string HomePageHtml();
std::string NotFoundHtml();

}  // namespace zorvane::demo
