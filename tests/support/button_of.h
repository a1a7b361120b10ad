// The button of a window that shows a given text (CP1251), for the window tests; null when
// the window has none.
#pragma once

#include "platform/ui/qt_text.h"

#include <QAbstractButton>
#include <QWidget>

#include <string_view>

namespace tq::test {

inline QAbstractButton* buttonOf(QWidget& w, std::string_view text) {
    for (QAbstractButton* b : w.findChildren<QAbstractButton*>())
        if (fromQs(b->text()) == text)
            return b;
    return nullptr;
}

} // namespace tq::test
