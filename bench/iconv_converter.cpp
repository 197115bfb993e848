/*
 * Keeps one iconv descriptor for repeated whole-string conversions. Convert resets the descriptor
 * and fills a buffer that grows as needed. On an unconvertible or cut-off character, it writes one
 * replacement and skips that character whole. CharacterLength sizes the skip by reading UTF-8 lead
 * bytes or UTF-16LE surrogate pairs, depending on the source. The constructor throws if the
 * descriptor cannot be opened.
 */
#include "iconv_converter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace zorvane::bench {
namespace {

const iconv_t kInvalid = reinterpret_cast<iconv_t>(-1);

// A lead of 0xE4 gives 3. Stray continuation bytes, 0xC0, 0xC1 and leads above 0xF4 count as 1, so
// one bad byte is skipped.
size_t Utf8SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    return lead >= 0xC2 && lead <= 0xDF ? 2 : 1;
}

}  // namespace

// fromUtf8 needs the exact name "UTF-8"; toUtf16 accepts any name that starts with "UTF-16".
IconvConverter::IconvConverter(const char* to, const char* from)
    : cd(iconv_open(to, from)),
      fromUtf8(std::strcmp(from, "UTF-8") == 0),
      toUtf16(std::strncmp(to, "UTF-16", 6) == 0) {
    if (cd == kInvalid) {
        throw std::runtime_error(std::string("iconv_open failed: ") + from + " -> " + to);
    }
}

IconvConverter::~IconvConverter() {
    iconv_close(cd);
}

// The bytes of the character at `in` that iconv could not take, so it can be skipped whole:
// a cut-off sequence at the end is skipped to the end.
size_t IconvConverter::CharacterLength(const char* in, size_t left) const {
    size_t length = 2;
    if (fromUtf8) {
        length = Utf8SequenceLength(static_cast<unsigned char>(in[0]));
    } else if (left >= 4) {
        unsigned high = static_cast<unsigned char>(in[1]);
        unsigned low = static_cast<unsigned char>(in[3]);
        length = high >= 0xD8 && high <= 0xDB && low >= 0xDC && low <= 0xDF ? 4 : 2;
    }
    // The clamp makes a cut-off final sequence consume exactly what is left, so the loop ends.
    return std::min(length, left);
}

void IconvConverter::AppendReplacement(std::string& out, size_t& used) const {
    const char* replacement = toUtf16 ? "\xFD\xFF" : "?";
    size_t length = toUtf16 ? 2 : 1;
    // The buffer grows here because iconv may have stopped with less room left than the
    // replacement needs.
    if (out.size() < used + length) {
        out.resize(used + length);
    }
    std::memcpy(out.data() + used, replacement, length);
    used += length;
}

std::string IconvConverter::Convert(std::string_view in, size_t reserve) {
    // Null arguments return the descriptor to its initial state, so a previous call's failure does
    // not carry over.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // With at least 16 bytes, doubling always grows the buffer, even when `reserve` is 0.
    std::string out(std::max<size_t>(reserve, 16), '\0');
    size_t used = 0;
    char* source = const_cast<char*>(in.data());
    size_t left = in.size();
    while (left > 0) {
        char* target = out.data() + used;
        size_t room = out.size() - used;
        size_t result = iconv(cd, &source, &left, &target, &room);
        // iconv advances `target` even when it fails partway, so `used` is recomputed after every
        // call.
        used = static_cast<size_t>(target - out.data());
        if (result != static_cast<size_t>(-1)) {
            continue;
        }
        if (errno == E2BIG) {
            // Output was full: doubling, for example from 16 to 32 bytes, lets the next pass
            // continue where it stopped.
            out.resize(out.size() * 2);
            continue;
        }
        size_t skip = CharacterLength(source, left);
        AppendReplacement(out, used);
        source += skip;
        left -= skip;
    }
    // Drops the unused tail of the buffer.
    out.resize(used);
    return out;
}

}  // namespace zorvane::bench
