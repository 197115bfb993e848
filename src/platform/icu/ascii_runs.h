#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Copying runs of ASCII sixteen bytes or units at a time (eight without SSE2), for the direct
// conversions: page text is mostly markup, and ASCII is the same in every form they use.
// Each copy stores a whole block and then advances only past its ASCII part, so the output
// needs room for as many bytes or units as are left in the input.
namespace zorvane::platform {

// Number of whole bytes before the lowest set byte of a nonzero mask, in memory order.
inline size_t BytesBeforeMark(std::uint64_t mask) {
    if constexpr (std::endian::native == std::endian::little) {
        return static_cast<size_t>(std::countr_zero(mask)) / 8;
    } else {
        return static_cast<size_t>(std::countl_zero(mask)) / 8;
    }
}

// Copies bytes below 0x80 from in[i] on to out[k] on, advancing both, and stops at the first
// other byte or at n.
inline void CopyAsciiBytes(const unsigned char* in, size_t n, size_t& i, char* out, size_t& k) {
#if defined(__SSE2__)
    while (i + 16 <= n) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), block);
        const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(block));
        const size_t run = high == 0 ? 16 : static_cast<size_t>(std::countr_zero(high));
        i += run;
        k += run;
        if (run < 16) {
            return;
        }
    }
#endif
    while (i + 8 <= n) {
        std::uint64_t word;
        std::memcpy(&word, in + i, 8);
        std::memcpy(out + k, &word, 8);
        const std::uint64_t high = word & 0x8080808080808080;
        const size_t run = high == 0 ? 8 : BytesBeforeMark(high);
        i += run;
        k += run;
        if (run < 8) {
            return;
        }
    }
    while (i < n && in[i] < 0x80) {
        out[k++] = static_cast<char>(in[i++]);
    }
}

// The same, widening each byte to a UTF-16 unit.
inline void WidenAsciiBytes(const unsigned char* in, size_t n, size_t& i, char16_t* out,
                            size_t& k) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    while (i + 16 <= n) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_unpacklo_epi8(block, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k + 8), _mm_unpackhi_epi8(block, zero));
        const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(block));
        const size_t run = high == 0 ? 16 : static_cast<size_t>(std::countr_zero(high));
        i += run;
        k += run;
        if (run < 16) {
            return;
        }
    }
#endif
    while (i < n && in[i] < 0x80) {
        out[k++] = in[i++];
    }
}

// Copies units from 1 to 0x7F from in[i] on to out[k] on as bytes, advancing both, and stops
// at the first other unit (a zero unit included) or at n.
inline void NarrowAsciiUnits(const char16_t* in, size_t n, size_t& i, char* out, size_t& k) {
#if defined(__SSE2__)
    const __m128i one = _mm_set1_epi16(1);
    const __m128i top = _mm_set1_epi16(0x7E);
    while (i + 16 <= n) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 8));
        // unit - 1 (wrapping) is at most 0x7E exactly for the units 1 to 0x7F.
        const __m128i over = _mm_or_si128(_mm_subs_epu16(_mm_sub_epi16(low, one), top),
                                          _mm_subs_epu16(_mm_sub_epi16(high, one), top));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(over, _mm_setzero_si128())) != 0xFFFF) {
            break;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_packus_epi16(low, high));
        i += 16;
        k += 16;
    }
#endif
    while (i < n && static_cast<char16_t>(in[i] - 1) < 0x7F) {
        out[k++] = static_cast<char>(in[i++]);
    }
}

}  // namespace zorvane::platform
