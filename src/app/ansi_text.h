#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace zorvane {

// The program keeps its texts in code page 936; the toolkit wants UTF-16.
QString AnsiToQString(std::string_view text);
std::string QStringToAnsi(const QString& text);

}  // namespace zorvane
