// The ARJ windows bound to the archive object: the program calls bindArjWindows() once at
// start-up; from then on cUnArj's view operations open the list and member windows.
#pragma once

#include "formats/arj/arj_windows.h"

namespace tq {

class ArjWindowsQt : public ArjWindows {
public:
    // Both run modal on the GUI thread (a worker that asks waits for them).
    int listWindow(cUnArj& arj, Queue<qArjList>& list, std::string_view fileName) override;
    int memberWindow(cUnArj& arj, const qArjList& entry, const std::string& block) override;
};

void bindArjWindows();

} // namespace tq
