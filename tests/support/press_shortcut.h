// Triggers a window's shortcut as its key would, for the window tests; a window without that
// shortcut fails the test.
#pragma once

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

#include <gtest/gtest.h>

namespace tq::test {

inline void pressShortcut(QWidget& w, const QKeySequence& k) {
    for (QShortcut* s : w.findChildren<QShortcut*>())
        if (s->key() == k) {
            emit s->activated();
            return;
        }
    ADD_FAILURE() << "no shortcut " << k.toString().toStdString();
}

} // namespace tq::test
