// Driving modal windows from a test: a window's exec() blocks the code that opened it, so the
// steps inside it run from the event loop once the window is up.
#pragma once

#include "platform/ui/qt_text.h"
#include "support/test_env.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace tq::test {

// Serves events until `done` holds; false when it never did within `ms`.
inline bool until(const std::function<bool()>& done, int ms = 20000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Runs `step` on the first modal window of type W that is open from now on. A window that
// does not come up within the time fails the test. A case that expects no such window deletes
// the watch it gets back before it ends, so the watch does not catch the next case's window.
template <class W> QPointer<QTimer> whenOpen(std::function<void(W*)> step, int timeoutMs = 10000) {
    auto* timer = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, step, clock, timeoutMs] {
        auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
        if (w && w->isVisible()) {
            timer->stop();
            timer->deleteLater();
            step(w);
            // A step that stopped early (a failed assertion) must not leave the window
            // waiting for an operator.
            if (w->isVisible())
                w->reject();
            return;
        }
        if (clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no " << W::staticMetaObject.className() << " came up";
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                d->reject();
        }
    });
    timer->start();
    return timer;
}

// The push button of a window by its text (CP1251).
inline QPushButton* buttonOf(QWidget* w, std::string_view text) {
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->text() == qs(text))
            return b;
    ADD_FAILURE() << "no button " << qs(text).toStdString();
    return nullptr;
}

// Saves a picture of the window under the build folder for review.
inline void screenshot(QWidget* w, const std::string& name) {
    QString dir = QString::fromStdString(tq::test::binaryDir() + "/screenshots");
    QDir().mkpath(dir);
    EXPECT_TRUE(w->grab().save(dir + u'/' + QString::fromStdString(name) + u".png"_qs));
}

} // namespace tq::test
