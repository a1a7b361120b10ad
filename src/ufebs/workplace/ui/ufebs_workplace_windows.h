#pragma once

namespace tq {

// Binds the workplace's windows (the main window, "Прохождение документа").
void setupUfebsWorkplaceWindows();

} // namespace tq
