#include "ufebs/incoming/ui/in_files_window.h"

#include "platform/ui/qt_text.h"
#include "ufebs/incoming/in_files_batch.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace tq {

InFilesWindow::InFilesWindow(InFilesBatch& batch, QWidget* parent)
    : kit::Window("", parent), batch_(batch) {
    moveOnWithEnter();
    batch_.begin();
    line1_ = text(batch_.line1());
    line2_ = text(batch_.line2());
    progress_ = new QProgressBar(host());
    progress_->setRange(0, static_cast<int>(batch_.total()));
    progress_->setValue(0);
    add(progress_);
    endRows();
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
    timer_.start(kTickMs);
    resize(520, 120);
}

void InFilesWindow::done(int r) {
    timer_.stop();
    kit::Window::done(r);
}

void InFilesWindow::tick() {
    timer_.stop();
    if (!batch_.step()) {
        closeWith(1);
        return;
    }
    line2_->setText(qs(batch_.line2()));
    progress_->setValue(static_cast<int>(batch_.done()));
    if (isVisible())
        timer_.start(kTickMs);
}

} // namespace tq
