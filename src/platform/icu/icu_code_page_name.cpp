#include "platform/icu/icu_code_page_name.h"

#include "platform/code_page_converter.h"

namespace zorvane::platform {

std::string IcuCodePageName(int codePage) {
    if (codePage == kAnsiCodePage || codePage == kChineseCodePage) {
        // The 2000 edition has the euro sign at 80 and the user-defined areas, as the
        // platform's table does.
        return "windows-936-2000";
    }
    return codePage > 0 ? "windows-" + std::to_string(codePage) : std::string();
}

}  // namespace zorvane::platform
