#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "monitor/settings.h"

namespace zorvane {

// The keys of the settings files, which are also the names of the command-line options.
inline constexpr std::string_view kTipsSiteKey = "tips-site";
inline constexpr std::string_view kVersionNoteUrlKey = "version-note-url";
inline constexpr std::string_view kMakerSiteKey = "maker-site";
inline constexpr std::string_view kContactUinKey = "contact-uin";
inline constexpr std::string_view kTimeSourceKey = "time-source";
inline constexpr std::string_view kNotifyKey = "notify";
inline constexpr std::string_view kAlertKeywordsKey = "alert-keywords";

bool IsSettingKey(std::string_view key);

// Sets the key's field from its text (UTF-8). When the value is not valid, the field is left
// as it was and the result says what is wrong, in a few words that follow "key: ".
std::optional<std::string> ApplySetting(Settings& settings, std::string_view key,
                                        std::string_view value);

// A value as it may be shown on one line: quoted, bytes below 0x20, 0x7F and backslash
// and quote written as escapes, and cut after a few dozen bytes.
std::string QuotedValue(std::string_view value);

// Whether the bytes are well-formed UTF-8.
bool IsUtf8(std::string_view text);

}  // namespace zorvane
