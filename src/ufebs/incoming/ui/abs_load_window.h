// AbsLoadWindow: the core-system load: date, session, the command line and "Запуск".
#pragma once

#include "platform/ui/window.h"

class QLabel;
class QLineEdit;

namespace tq {

class AbsLoad;

class AbsLoadWindow : public kit::Window {
    Q_OBJECT
public:
    explicit AbsLoadWindow(AbsLoad& l, QWidget* parent = nullptr);
    QLineEdit* dateEdit() const { return date_; }
    QLineEdit* sessionEdit() const { return session_; }
    QLabel* command() const { return command_; }
    // The date and session taken from their controls, the line rebuilt.
    void take();
    // "Запуск": the window stays open.
    void start();

private:
    AbsLoad& l_;
    QLineEdit *date_, *session_;
    QLabel* command_;
};

} // namespace tq
