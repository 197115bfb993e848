/*
 * Converts between the program's code page 936 texts and QString through UTF-16.
 */
#include "app/ansi_text.h"

#include "text/code_pages.h"

namespace zorvane {

QString AnsiToQString(std::string_view text) {
    return QString::fromStdU16String(TextToUtf16(text));
}

std::string QStringToAnsi(const QString& text) {
    return Utf16ToText(text.toStdU16String());
}

}  // namespace zorvane
