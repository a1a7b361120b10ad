// InFilesWindow: the batch over the received files - two lines of text and a progress bar; one
// file per tick of its timer, so that it repaints between files. Closing it (Esc, the close
// box) stops the batch.
#pragma once

#include "platform/ui/window.h"

#include <QTimer>

class QLabel;
class QProgressBar;

namespace tq {

class InFilesBatch;

class InFilesWindow : public kit::Window {
    Q_OBJECT
public:
    // The timer's period: 10 hundredths of a second.
    static constexpr int kTickMs = 100;

    InFilesWindow(InFilesBatch& batch, QWidget* parent = nullptr);
    QProgressBar* progress() const { return progress_; }
    QLabel* line2() const { return line2_; }
    QTimer& timer() { return timer_; }
    // One tick: the timer stops while the row is worked through and starts again after it.
    void tick();
    void done(int r) override;

private:
    InFilesBatch& batch_;
    QLabel* line1_;
    QLabel* line2_;
    QProgressBar* progress_;
    QTimer timer_;
};

} // namespace tq
