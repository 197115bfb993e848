#include "platform/icu/chinese_decode_table.h"

#include <unicode/ucnv.h>

#include <memory>

#include "platform/code_page_converter.h"
#include "platform/icu/icu_code_page_name.h"
#include "platform/icu/utf16_units.h"

namespace zorvane::platform {
namespace {

// The first piece of input the converter could not read, and how many units came before it.
struct FirstError {
    const UChar* outputStart = nullptr;
    bool seen = false;
    int32_t length = 0;
    ptrdiff_t unitsBefore = 0;
};

void RecordFirstError(const void* context, UConverterToUnicodeArgs* args, const char*,
                      int32_t length, UConverterCallbackReason reason, UErrorCode* error) {
    if (reason != UCNV_UNASSIGNED && reason != UCNV_ILLEGAL && reason != UCNV_IRREGULAR) {
        return;
    }
    auto* first = static_cast<FirstError*>(const_cast<void*>(context));
    if (!first->seen) {
        *first = {first->outputStart, true, length, args->target - first->outputStart};
    }
    *error = U_ZERO_ERROR;
}

class ByteReader {
  public:
    ByteReader() {
        UErrorCode error = U_ZERO_ERROR;
        converter_.reset(ucnv_open(IcuCodePageName(kChineseCodePage).c_str(), &error));
        ucnv_setFallback(converter_.get(), true);
        ucnv_setToUCallBack(converter_.get(), RecordFirstError, &first_, nullptr, nullptr, &error);
    }

    // The entry for the character that starts the input (one or two bytes).
    ChineseDecodeTable::Entry Read(const char* bytes, size_t length) {
        UChar units[8];
        first_ = {units};
        UChar* target = units;
        const char* source = bytes;
        UErrorCode error = U_ZERO_ERROR;
        ucnv_resetToUnicode(converter_.get());
        ucnv_toUnicode(converter_.get(), &target, units + 8, &source, bytes + length, nullptr, true,
                       &error);
        if (first_.seen && first_.unitsBefore == 0) {
            // One U+FFFD for each byte handed over; any byte after them is read again.
            auto used = static_cast<std::uint8_t>(first_.length);
            return {kReplacementCharacter, used, used};
        }
        // A character: all its bytes were used and gave one unit.
        return {units[0], static_cast<std::uint8_t>(length), 1};
    }

    // True when the byte on its own is only the start of a character.
    bool IsLeadByte(unsigned char byte) {
        char single = static_cast<char>(byte);
        UErrorCode error = U_ZERO_ERROR;
        ucnv_resetToUnicode(converter_.get());
        UChar unit;
        first_ = {&unit};
        UChar* target = &unit;
        const char* source = &single;
        ucnv_toUnicode(converter_.get(), &target, &unit + 1, &source, &single + 1, nullptr, false,
                       &error);
        // Not flushing: a lead byte waits for its second byte, giving neither unit nor error.
        return target == &unit && !first_.seen && U_SUCCESS(error);
    }

  private:
    std::unique_ptr<UConverter, decltype(&ucnv_close)> converter_{nullptr, &ucnv_close};
    FirstError first_;
};

}  // namespace

const ChineseDecodeTable& ChineseDecodeTable::Get() {
    static const ChineseDecodeTable table;
    return table;
}

ChineseDecodeTable::ChineseDecodeTable() {
    ByteReader reader;
    for (unsigned first = 0; first < 0x100; ++first) {
        const char single = static_cast<char>(first);
        last_[first] = reader.Read(&single, 1);
        const bool lead = reader.IsLeadByte(static_cast<unsigned char>(first));
        for (unsigned second = 0; second < 0x100; ++second) {
            const char pair[2] = {single, static_cast<char>(second)};
            pairs_[first << 8 | second] = lead ? reader.Read(pair, 2) : last_[first];
        }
    }
}

}  // namespace zorvane::platform
