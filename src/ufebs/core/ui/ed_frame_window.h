// EdFrameWindow: the view window of an ED in the message frame (ed_frame.h). It shows the
// model's tabs and groups read-only and owns the parts every type shares: "Файл:", the
// "SigValue" button with the code, the status line of the protection-code test, the accept
// button of the mode and "Выход".
#pragma once

#include "platform/ui/window.h"
#include "ufebs/core/ed_frame.h"

class QLabel;
class QPushButton;
class QTabWidget;

namespace tq {

class EdFrameWindow : public kit::Window {
    Q_OBJECT
public:
    explicit EdFrameWindow(const EdFrameModel& m, QWidget* parent = nullptr);
    QPushButton* acceptButton() const { return accept_; }
    QPushButton* fileButton() const { return file_; }
    QLabel* statusLine() const { return status_; }
    QTabWidget* tabWidget() const { return tabs_; }
    // The button of the window with that text (nullptr when there is none).
    QPushButton* findButton(std::string_view text) const;
    void accept() override;

private:
    const EdFrameModel& m_;
    QPushButton* accept_ = nullptr;
    QPushButton* file_ = nullptr;
    QLabel* status_ = nullptr;
    QTabWidget* tabs_ = nullptr;
};

} // namespace tq
