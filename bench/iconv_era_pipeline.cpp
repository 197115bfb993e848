#include "iconv_era_pipeline.h"

#include <iconv.h>

#include <bit>
#include <cerrno>
#include <cstring>

#include "list_pattern.h"
#include "platform/code_page_converter.h"
#include "platform/regex_engine.h"
#include "text/bytes.h"
#include "text/text_markers.h"

// The program's pipeline as it stood before the fast paths, on the code-page engine of that
// time: glibc iconv, a descriptor opened for every conversion, Utf8ToAnsi in its two steps
// plus the pass that sized the wide text, the list pattern compiled for every analysis and
// every cell converted back on its own.
namespace zorvane::bench {
namespace {

constexpr const char* kWideEncoding =
    std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

std::string EncodingName(int codePage) {
    if (codePage == platform::kAnsiCodePage || codePage == platform::kChineseCodePage) {
        return "CP936";
    }
    if (codePage == platform::kUtf8CodePage) {
        return "UTF-8";
    }
    return codePage > 0 ? "CP" + std::to_string(codePage) : std::string();
}

class Converter {
  public:
    Converter(const std::string& to, const std::string& from)
        : cd_(to.empty() || from.empty() ? kInvalid : iconv_open(to.c_str(), from.c_str())) {}
    ~Converter() {
        if (cd_ != kInvalid) {
            iconv_close(cd_);
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool IsOpen() const { return cd_ != kInvalid; }

    // Converts as much of [in, in + inLeft) as it can, appending to out. Returns 0 when all
    // input was used, or the errno (EILSEQ, EINVAL) of the piece it stopped at.
    int Convert(const char*& in, size_t& inLeft, std::string& out) {
        char buffer[4096];
        while (inLeft > 0) {
            char* source = const_cast<char*>(in);
            char* target = buffer;
            size_t room = sizeof buffer;
            size_t result = iconv(cd_, &source, &inLeft, &target, &room);
            int error = result == static_cast<size_t>(-1) ? errno : 0;
            out.append(buffer, static_cast<size_t>(target - buffer));
            in = source;
            if (error != 0 && error != E2BIG) {
                return error;
            }
        }
        return 0;
    }

  private:
    static inline const iconv_t kInvalid = reinterpret_cast<iconv_t>(-1);
    iconv_t cd_;
};

void AppendUnit(std::string& out, char16_t unit) {
    char bytes[2];
    std::memcpy(bytes, &unit, 2);
    out.append(bytes, 2);
}

std::u16string UnitsFromBytes(const std::string& bytes) {
    std::u16string units(bytes.size() / 2, u'\0');
    std::memcpy(units.data(), bytes.data(), units.size() * 2);
    return units;
}

bool IsHighSurrogate(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLowSurrogate(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

// Units in the character at the start of the remaining input (a pair counts two).
size_t CharacterUnits(const char* in, size_t inLeft) {
    char16_t first;
    char16_t second;
    std::memcpy(&first, in, 2);
    if (!IsHighSurrogate(first) || inLeft < 4) {
        return 1;
    }
    std::memcpy(&second, in + 2, 2);
    return IsLowSurrogate(second) ? 2 : 1;
}

std::u16string IconvMultiByteToUtf16(std::string_view bytes, int codePage) {
    Converter converter(kWideEncoding, EncodingName(codePage));
    if (!converter.IsOpen()) {
        return {};
    }
    std::string wide;
    wide.reserve(bytes.size() * 2);
    const char* in = bytes.data();
    size_t inLeft = bytes.size();
    while (converter.Convert(in, inLeft, wide) != 0) {
        // A byte that starts no character: mark it and go on with the next byte.
        AppendUnit(wide, u'\uFFFD');
        ++in;
        --inLeft;
    }
    return UnitsFromBytes(wide);
}

std::string IconvUtf16ToMultiByte(std::u16string_view units, int codePage) {
    const bool toUtf8 = EncodingName(codePage) == "UTF-8";
    Converter converter(EncodingName(codePage), kWideEncoding);
    if (!converter.IsOpen()) {
        return {};
    }
    std::string text;
    text.reserve(units.size() * 2);
    const char* in = reinterpret_cast<const char*>(units.data());
    size_t inLeft = units.size() * 2;
    while (converter.Convert(in, inLeft, text) != 0) {
        // Only a character the code page lacks, or an unpaired surrogate, stops iconv: put
        // the default character in its place so nothing after it is lost.
        size_t skip = CharacterUnits(in, inLeft) * 2;
        text.append(toUtf8 ? "\xEF\xBF\xBD" : "?");
        in += skip;
        inLeft -= skip;
    }
    return text;
}

}  // namespace

std::string IconvEraUtf8ToAnsi(const std::string& text) {
    std::string_view input(text.data(), std::min(text.size(), text.find('\0')));
    // The wide text's size came from reading the text in the ANSI code page first.
    volatile size_t ansiUnits = IconvMultiByteToUtf16(input, platform::kAnsiCodePage).size() + 1;
    (void)ansiUnits;
    std::u16string units = IconvMultiByteToUtf16(input, platform::kUtf8CodePage);
    std::string converted = IconvUtf16ToMultiByte(units, platform::kChineseCodePage);
    return converted.substr(0, converted.find('\0'));
}

std::vector<PageRow> IconvEraRows(const PageBody& body) {
    std::u16string subject =
        IconvMultiByteToUtf16(IconvEraUtf8ToAnsi(BytesToText(body)), platform::kChineseCodePage);
    platform::RegexEngine engine(IconvMultiByteToUtf16(kListPattern, platform::kChineseCodePage),
                                 platform::RegexSettings{});
    // That pipeline copied every group out of the subject before converting it.
    auto cell = [](std::u16string_view units) {
        return IconvUtf16ToMultiByte(std::u16string(units), platform::kChineseCodePage);
    };
    std::vector<PageRow> rows;
    for (const platform::RegexMatch& match : engine.Execute(subject)) {
        rows.push_back({cell(match.submatches[0].In(subject)),
                        cell(match.submatches[1].In(subject)),
                        TextLeftOf(cell(match.submatches[2].In(subject)), kTextEnd)});
    }
    return rows;
}

}  // namespace zorvane::bench
