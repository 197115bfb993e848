#include "app/program_font.h"

namespace zorvane {

// A CJK face with half-width Latin letters, digits and spaces, like the classic Chinese
// system fonts the fixed layout was drawn for: "第    页" then leaves room for the page
// number, and at 11 px the clock's longest text fits its 153 px label.
QFont ProgramFont() {
    QFont font(QStringLiteral("Noto Sans Mono CJK SC"));
    font.setPixelSize(11);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

}  // namespace zorvane
