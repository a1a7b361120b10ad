// Runs a step on a modal window once it is up: the code under test opens the window with
// run(), which blocks, so the step runs from the event loop; the window is closed afterwards
// when the step left it open.
//
//   tq::test::whenModal<EditWindow>([](EditWindow* w) { ... w->ok(); });
//   list.edit();   // opens EditWindow modal
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>

namespace tq::test {

template <class W> void whenModal(std::function<void(W*)> step) {
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
        if (!w || !w->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        step(w);
        if (w->isVisible())
            w->reject();
    });
    timer->start();
}

} // namespace tq::test
