// "База УФЭБС ED2**": a tab per ED2xx type the loaded day holds, with its count and its list;
// Enter or a double click opens the row's message.
#pragma once

#include "platform/ui/window.h"
#include "ufebs/service/ed2xx_list.h"

class QTabWidget;
class QTableWidget;

namespace tq {

class cUFEBC;

class Ed2xxListWindow : public kit::Window {
    Q_OBJECT
public:
    explicit Ed2xxListWindow(cUFEBC& u, QWidget* parent = nullptr);
    QTabWidget* tabWidget() const { return tabs_; }
    // The list of a tab by its type ("ED211"), nullptr when the tab is hidden.
    QTableWidget* listOf(const std::string& type) const;
    // Opens the current row of the list of a type.
    int openCurrent(const std::string& type);

private:
    cUFEBC& u_;
    std::vector<Ed2xxTab> model_;
    QTabWidget* tabs_ = nullptr;
    std::vector<QTableWidget*> lists_;
};

} // namespace tq
