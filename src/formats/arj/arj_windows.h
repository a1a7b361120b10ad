// The two ARJ windows as the headless object sees them. The window library binds its
// implementation at start-up (ArjWindows::bind); without one (headless runs, tests of the
// core) the view operations do their work and show nothing.
#pragma once

#include "formats/arj/arj_list.h"
#include "platform/bound_windows.h"
#include "platform/queue.h"

#include <string>
#include <string_view>

namespace tq {

class cUnArj;

class ArjWindows : public BoundWindows<ArjWindows> {
public:
    virtual ~ArjWindows() = default;
    // The list window over an archive's headers; fileName is empty when the list came without
    // a file (members cannot be viewed then). Returns when the window closes.
    virtual int listWindow(cUnArj& arj, Queue<qArjList>& list, std::string_view fileName) = 0;
    // The member window over an unpacked member; returns when it closes, with 0 or the
    // result of a failed call of the external viewer (cUnArj::mARJ_ExternalView).
    virtual int memberWindow(cUnArj& arj, const qArjList& entry, const std::string& block) = 0;
};

} // namespace tq
