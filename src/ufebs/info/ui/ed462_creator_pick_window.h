// Ed462CreatorPickWindow: "Составители" - the compiler choices of the settings file (post and
// full name); "Выбрать", Enter, a double click or the row's menu "Выбрать" take the selected one.
#pragma once

#include "platform/ui/window.h"

#include <string>
#include <utility>
#include <vector>

class QTableWidget;

namespace tq {

class Ed462CreatorPickWindow : public kit::Window {
    Q_OBJECT
public:
    Ed462CreatorPickWindow(const std::vector<std::pair<std::string, std::string>>& choices,
                           QWidget* parent = nullptr);
    // Takes the row (0-based) and closes with 1; a row out of range does nothing.
    void pick(int row);
    // The row taken, -1 when none.
    int chosen() const { return chosen_; }
    QTableWidget* list() const { return list_; }

private:
    QTableWidget* list_ = nullptr;
    int chosen_ = -1;
};

} // namespace tq
