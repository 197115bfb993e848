#pragma once

#include <QFont>

namespace zorvane {

// The layout is fixed in pixels, so the font is fixed too: a CJK face at a size whose
// texts fit their rectangles.
QFont ProgramFont();

}  // namespace zorvane
