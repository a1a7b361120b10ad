// The window that the single-sheet export shows first when asked (mode 0), as the export sees
// it: the operator chooses the file, writes the workbook, opens or prints it. The window
// library binds its implementation at start-up (XlsWindows::bind); without one the export
// writes at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/bound_windows.h"

namespace tq {

class XlsWindows : public BoundWindows<XlsWindows> {
public:
    virtual ~XlsWindows() = default;
    // Runs the window until it closes; `write` writes the workbook into the file named in the
    // buffer (0 success). Returns the last write's result (0 when none).
    virtual int32_t exportWindow(char* fileName, std::size_t fileNameSize,
                                 const std::function<int32_t()>& write) = 0;
};

} // namespace tq
