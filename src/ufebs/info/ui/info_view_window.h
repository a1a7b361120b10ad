// InfoViewWindow: the view of an information message in its four modes, built from the model
// its type fills: the fields, the lists and trees, the answer group (hidden in the send mode),
// the type's buttons, "Файл:", "SigValue", the protection-code line and the accept button
// ("Принять", or "В МЦИ" when the message is sent).
#pragma once

#include "platform/ui/window.h"
#include "ufebs/info/cash_windows.h"

#include <vector>

class QLabel;
class QTableWidget;
class QTreeWidget;
class QPushButton;
class QTabWidget;

namespace tq {

class InfoViewWindow : public kit::Window {
    Q_OBJECT
public:
    InfoViewWindow(InfoViewModel& m, QWidget* parent = nullptr);
    QTableWidget* fields() const { return fields_; }
    QTableWidget* answer() const { return answer_; }
    const std::vector<QTreeWidget*>& lists() const { return lists_; }
    QLabel* status() const { return status_; }
    QPushButton* acceptButton() const { return accept_; }
    QTabWidget* tabs() const { return tabs_; } // nullptr when the model has no pages
    // The accept button's action (asks first when the protection code is not verified).
    void accept();

private:
    InfoViewModel& m_;
    QTableWidget* fields_ = nullptr;
    QTableWidget* answer_ = nullptr;
    std::vector<QTreeWidget*> lists_;
    QLabel* status_ = nullptr;
    QPushButton* accept_ = nullptr;
    QTabWidget* tabs_ = nullptr;
};

} // namespace tq
