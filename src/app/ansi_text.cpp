#include "app/ansi_text.h"

#include "text/code_pages.h"

namespace zorvane {

QString AnsiToQString(std::string_view text) {
    Bytes wide = TextToWide(text, 936, true);
    QString result;
    result.reserve(static_cast<qsizetype>(wide.size() / 2));
    for (size_t i = 0; i + 1 < wide.size(); i += 2) {
        char16_t unit = static_cast<char16_t>(wide[i] | (wide[i + 1] << 8));
        if (unit == 0) {
            break;
        }
        result.append(QChar(unit));
    }
    return result;
}

std::string QStringToAnsi(const QString& text) {
    Bytes wide;
    wide.reserve(static_cast<size_t>(text.size()) * 2 + 2);
    for (QChar c : text) {
        wide.push_back(static_cast<unsigned char>(c.unicode() & 0xFF));
        wide.push_back(static_cast<unsigned char>(c.unicode() >> 8));
    }
    wide.push_back(0);
    wide.push_back(0);
    return WideToText(wide, 936, true);
}

}  // namespace zorvane
