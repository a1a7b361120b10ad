// The fixed-pitch font of the windows that show code and decoded texts.
#pragma once

#include <QFont>

namespace tq {

inline QFont monospaceFont() {
    QFont f(QStringLiteral("Courier New"));
    // Courier New is rarely installed here: any fixed-pitch face keeps the columns.
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    return f;
}

} // namespace tq
