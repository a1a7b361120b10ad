// InfoFormWindow: a creation form of a request ("Создание ED801" ...): shown values, edits,
// drop-down lists and check boxes bound to texts, with "Создать" and "Отказ".
#pragma once

#include "platform/ui/window.h"
#include "ufebs/info/cash_windows.h"

#include <functional>
#include <vector>

namespace tq {

class InfoFormWindow : public kit::Window {
    Q_OBJECT
public:
    InfoFormWindow(InfoFormModel& m, QWidget* parent = nullptr);
    // Takes every field back into its text and closes with 1.
    void create();

private:
    InfoFormModel& m_;
    std::vector<std::function<void()>> store_;
};

} // namespace tq
