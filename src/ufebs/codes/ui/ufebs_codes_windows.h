// The windows of the UFEBS code tables: "Создание запроса".
#pragma once

namespace tq {

// Binds the windows of the code tables (once, at start-up).
void setupUfebsCodesWindows();

} // namespace tq
