// "Проверка WinInet": the values of a test run of the WinInet-style test client (agent,
// server, port, user and password - masked -, request), "Run", the trace of the run, and the
// selected trace line in full under the list.
#pragma once

#include "net/bindings/wininet.h"
#include "platform/ui/kit.h"

class QPlainTextEdit;

namespace tq {

// The window's inputs.
struct gWinInetForm {
    cstring<64> AGENT, SERVER;
    int32_t PORT = 80;
    cstring<64> USER, PASS;
    cstring<255> REQUEST;
};
TQ_RECORD(gWinInetForm, TQ_FIELD(AGENT).name("Agent"), TQ_FIELD(SERVER).name("ServerName"),
          TQ_FIELD(PORT).name("ServerPort"), TQ_FIELD(USER).name("UserName"),
          TQ_FIELD(PASS).name("UserPassword"), TQ_FIELD(REQUEST).name("Request"))

class SvkWinInetWindow : public kit::Window {
    Q_OBJECT
public:
    // The starting server, user and password come from the test's settings.
    SvkWinInetWindow(cWinInet& inet, const gWinInetParam& start, QWidget* parent = nullptr);
    ~SvkWinInetWindow() override;

    void runClicked();
    void refreshTrace();
    void showLine(std::size_t pos);
    QString lineText() const;
    const Queue<gWinInetTrace>& shownTrace() const { return shown_; }

private:
    cWinInet& inet_;
    gWinInetForm v_;
    Queue<gWinInetTrace> shown_;
    kit::ListView* list_ = nullptr;
    QPlainTextEdit* line_ = nullptr;
};

} // namespace tq
