/*
 * Parses an HTTP date in one of three textual forms into a CalendarRecord. ParseAny reads the
 * weekday name and the text after it to pick the form, then hands the same Reader to one
 * form-specific routine. Reader matches words case-insensitively and consumes text only when a
 * whole word or number matches. Results are built in a local record and copied out only when the
 * whole text parses.
 */
#include "platform/http_date_parser.h"

#include <array>
#include <optional>

namespace zorvane::platform {
namespace {

constexpr std::array<std::string_view, 7> kShortDays = {"Sun", "Mon", "Tue", "Wed",
                                                        "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 7> kLongDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Lowercases only ASCII A to Z; every other byte, including non-ASCII, is compared unchanged.
char FoldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

// Reads the text left to right; every Take consumes only on success.
class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool AtEnd() const { return text_.empty(); }

    // A partial match leaves the text as it was, so callers can try several alternatives in turn.
    bool Take(std::string_view word) {
        if (text_.size() < word.size()) {
            return false;
        }
        for (size_t i = 0; i < word.size(); ++i) {
            if (FoldAscii(text_[i]) != FoldAscii(word[i])) {
                return false;
            }
        }
        text_.remove_prefix(word.size());
        return true;
    }

    void SkipSpaces() {
        while (!text_.empty() && text_.front() == ' ') {
            text_.remove_prefix(1);
        }
    }

    // Between minDigits and maxDigits decimal digits.
    std::optional<int> Number(size_t minDigits, size_t maxDigits) {
        size_t n = 0;
        int value = 0;
        // Stops after maxDigits, so with (1, 2) the text "123" yields 12 and leaves "3" for the
        // next step. At most four digits are read, so value cannot overflow.
        while (n < maxDigits && n < text_.size() && text_[n] >= '0' && text_[n] <= '9') {
            value = value * 10 + (text_[n] - '0');
            ++n;
        }
        if (n < minDigits) {
            return std::nullopt;
        }
        text_.remove_prefix(n);
        return value;
    }

    template <size_t N>
    std::optional<int> OneOf(const std::array<std::string_view, N>& words) {
        for (size_t i = 0; i < N; ++i) {
            if (Take(words[i])) {
                return static_cast<int>(i);
            }
        }
        return std::nullopt;
    }

    // Checks only two digits per field, so "99:99:99" is accepted. The record is written only
    // after all three fields parse.
    bool Time(CalendarRecord& r) {
        auto h = Number(2, 2);
        if (!h || !Take(":")) {
            return false;
        }
        auto m = Number(2, 2);
        if (!m || !Take(":")) {
            return false;
        }
        auto s = Number(2, 2);
        if (!s) {
            return false;
        }
        r.hour = static_cast<std::uint16_t>(*h);
        r.minute = static_cast<std::uint16_t>(*m);
        r.second = static_cast<std::uint16_t>(*s);
        return true;
    }

  private:
    std::string_view text_;
};

// Trailing spaces are allowed, but any other text after the date makes the parse fail.
bool Finish(Reader& in) {
    in.SkipSpaces();
    return in.AtEnd();
}

// "01 Jun 2019 03:47:42 GMT", after "Sat, ".
bool ParseRfc1123Rest(Reader& in, CalendarRecord& r) {
    auto day = in.Number(1, 2);
    if (!day || !in.Take(" ")) {
        return false;
    }
    auto month = in.OneOf(kMonths);
    if (!month || !in.Take(" ")) {
        return false;
    }
    auto year = in.Number(4, 4);
    if (!year || !in.Take(" ") || !in.Time(r) || !in.Take(" GMT") || !Finish(in)) {
        return false;
    }
    r.day = static_cast<std::uint16_t>(*day);
    // kMonths is zero-based, so "Jun" at index 5 becomes month 6.
    r.month = static_cast<std::uint16_t>(*month + 1);
    r.year = static_cast<std::uint16_t>(*year);
    return true;
}

// "01-Jun-19 03:47:42 GMT", after "Saturday, ".
bool ParseRfc850Rest(Reader& in, CalendarRecord& r) {
    auto day = in.Number(2, 2);
    if (!day || !in.Take("-")) {
        return false;
    }
    auto month = in.OneOf(kMonths);
    if (!month || !in.Take("-")) {
        return false;
    }
    auto year = in.Number(2, 2);
    if (!year || !in.Take(" ") || !in.Time(r) || !in.Take(" GMT") || !Finish(in)) {
        return false;
    }
    r.day = static_cast<std::uint16_t>(*day);
    r.month = static_cast<std::uint16_t>(*month + 1);
    // "19" becomes 2019 and "50" becomes 1950.
    r.year = static_cast<std::uint16_t>(*year < 50 ? 2000 + *year : 1900 + *year);
    return true;
}

// "Jun  1 03:47:42 2019", after "Sat ".
bool ParseAsctimeRest(Reader& in, CalendarRecord& r) {
    auto month = in.OneOf(kMonths);
    if (!month || !in.Take(" ")) {
        return false;
    }
    // The result is ignored, so "Jun  1", "Jun 1" and "Jun 12" are all accepted.
    in.Take(" ");  // a one-digit day is padded with a space
    auto day = in.Number(1, 2);
    if (!day || !in.Take(" ") || !in.Time(r) || !in.Take(" ")) {
        return false;
    }
    auto year = in.Number(4, 4);
    if (!year || !Finish(in)) {
        return false;
    }
    r.day = static_cast<std::uint16_t>(*day);
    r.month = static_cast<std::uint16_t>(*month + 1);
    r.year = static_cast<std::uint16_t>(*year);
    return true;
}

bool ParseAny(std::string_view text, CalendarRecord& r) {
    Reader in(text);
    in.SkipSpaces();
    // Long names first: "Sunday" also starts with "Sun".
    if (auto weekday = in.OneOf(kLongDays)) {
        r.dayOfWeek = static_cast<std::uint16_t>(*weekday);
        return in.Take(", ") && ParseRfc850Rest(in, r);
    }
    auto weekday = in.OneOf(kShortDays);
    if (!weekday) {
        return false;
    }
    r.dayOfWeek = static_cast<std::uint16_t>(*weekday);
    // A comma selects RFC 1123; a single space selects asctime.
    if (in.Take(", ")) {
        return ParseRfc1123Rest(in, r);
    }
    return in.Take(" ") && ParseAsctimeRest(in, r);
}

}  // namespace

bool ParseHttpDateRecord(std::string_view text, CalendarRecord& record) {
    // dayOfWeek and the time fields may already be set when a later step fails, so parsing into a
    // local keeps the caller's record untouched.
    CalendarRecord parsed;
    if (!ParseAny(text, parsed)) {
        return false;
    }
    record = parsed;
    return true;
}

}  // namespace zorvane::platform
