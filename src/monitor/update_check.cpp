/*
 * Finds the published version by converting the UTF-8 note to code page 936 first, because the
 * bracket markers are bytes in that code page, and then taking the text between them; also builds
 * the contact link.
 */
#include "monitor/update_check.h"

#include "text/code_pages.h"
#include "text/text_markers.h"

namespace zorvane {
namespace {

// "【" and "】" in code page 936.
constexpr const char* kOpenBracket = "\xA1\xBE";
constexpr const char* kCloseBracket = "\xA1\xBF";

}  // namespace

std::string PublishedVersion(const std::string& noteText) {
    return TextBetween(Utf8ToAnsi(noteText), kOpenBracket, kCloseBracket);
}

std::string ContactLink(const std::string& contactUin) {
    return "tencent://AddContact/?fromId=50&fromSubId=1&subcmd=all&uin=" + contactUin;
}

}  // namespace zorvane
