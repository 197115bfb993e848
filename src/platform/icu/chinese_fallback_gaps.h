#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

// Characters for which ICU's code page 936 has a fallback that the platform's table lacks:
// the halfwidth arrows and the halfwidth white circle (U+FFE9 to U+FFEC, U+FFEE), which ICU
// writes as the control bytes 1B 18 1A 19 09. The platform's best-fit table ends at U+FFE5
// and writes the default character for them, and so does this program: a control byte in a
// tip's text would be read as something else entirely.
namespace zorvane::platform {

inline constexpr std::array<char16_t, 5> kChineseFallbackGaps = {u'\uFFE9', u'\uFFEA', u'\uFFEB',
                                                                 u'\uFFEC', u'\uFFEE'};

// A range test rather than a look-up: the converter runs it over every unit it is given.
constexpr bool IsChineseFallbackGap(char16_t unit) {
    return unit >= u'\uFFE9' && unit <= u'\uFFEE' && unit != u'\uFFED';
}

// The units with every gap character replaced by `replacement`, or empty when there is none
// (the usual case: no copy is made).
inline std::u16string WithoutChineseFallbackGaps(std::u16string_view units, char16_t replacement) {
    auto gap = std::find_if(units.begin(), units.end(), IsChineseFallbackGap);
    if (gap == units.end()) {
        return {};
    }
    std::u16string copy(units);
    std::replace_if(copy.begin() + (gap - units.begin()), copy.end(), IsChineseFallbackGap,
                    replacement);
    return copy;
}

}  // namespace zorvane::platform
