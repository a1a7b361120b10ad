// The window that the single-sheet export shows first when asked (mode 0): the operator
// chooses the file, writes the workbook, opens or prints it. The window library registers
// itself here; without it the export writes at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace tq {

// Runs the window on the calling thread until it closes; `write` writes the workbook into
// the file named in the buffer (0 success). Returns the last write's result (0 when none).
using WorkbookDialog = int32_t (*)(char* fileName, std::size_t fileNameSize,
                                   const std::function<int32_t()>& write);
void setWorkbookDialog(WorkbookDialog dialog);

} // namespace tq
