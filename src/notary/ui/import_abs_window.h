// The window "Импорт из АБС": the open pledge contracts of the core banking system as FormUZ1
// notifications, the closed ones as FormUP1 notifications, checked and written (those marked)
// into the folder of notifications to sign, and the log of the check.
#pragma once

#include "notary/notarius.h"
#include "platform/ui/kit.h"

class QLabel;

namespace tq {

class ImportAbsWindow : public kit::Window {
public:
    explicit ImportAbsWindow(cNotarius& n, QWidget* parent = nullptr);
    ~ImportAbsWindow() override;

    // Opens the window modal; false (no window) when the notary object cannot be initialised
    // or the folder of notifications to sign is not set.
    static bool run(cNotarius& n, QWidget* parent = nullptr);

    void refillOpen();
    void refillClosed();
    // F5: the current row's notification written, when it is marked.
    void importOpenRow(std::size_t row);
    void importClosedRow(std::size_t row);
    // "Импорт": the window closes and every marked notification of the tab is written.
    void importOpen();
    void importClosed();

    Queue<tqABSContract>& openRows() { return open_; }
    Queue<tqABSContractClosed>& closedRows() { return closed_; }
    Queue<tqABSLog>& log() { return log_; }
    int openCount() const { return openCount_; }

private:
    // The popup "Импорт текущей записи\tF5" and the key F5 of a list.
    void importKeys(kit::ListView* view, void (ImportAbsWindow::*fn)(std::size_t));
    // Writes the row's notification when it is marked, else says why not.
    void importRow(std::string_view mark, std::string_view reason, const gNotary& doc);
    void showCounts();

    cNotarius& n_;
    Queue<tqABSContract> open_;
    Queue<tqABSContractClosed> closed_;
    Queue<tqABSLog> log_;
    int openCount_ = 0, closedCount_ = 0;
    kit::ListView *openView_ = nullptr, *closedView_ = nullptr, *logView_ = nullptr;
    QLabel *openCountText_ = nullptr, *closedCountText_ = nullptr;
};

} // namespace tq
