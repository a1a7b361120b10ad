// The row styles of the form run's module tabs.
#pragma once

#include "platform/ui/list_view.h"

#include <QColor>

namespace tq {

// A list of files to send styled by state: 1 an error (red), 2 blue, 3 ready (green), 4 grey,
// 5 black and bold.
inline void defineRunStateStyles(kit::ListView& list) {
    kit::CellStyle error, blue, ready, grey, bold;
    error.fg = QColor(255, 0, 0);
    blue.fg = QColor(0, 0, 255);
    ready.fg = QColor(0, 128, 0);
    grey.fg = QColor(128, 128, 128);
    bold.fg = QColor(0, 0, 0);
    bold.bold = true;
    list.defineStyle(1, error)
        .defineStyle(2, blue)
        .defineStyle(3, ready)
        .defineStyle(4, grey)
        .defineStyle(5, bold);
}

} // namespace tq
