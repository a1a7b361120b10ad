// HeldMessages: notices raised while a day's lock is held, shown once it is let go.
//
// A day load takes cUFEBC::ownerLock() for its whole run, and parts of it (the linking of
// the day's lists) tell the operator what they could not find. A message box asked from a
// worker waits for the GUI thread, which may itself wait for that lock: so an operation
// opens a hold before it takes the lock, the parts below say what they have to say through
// say(), and the notices are shown in their order when the outermost hold of the thread ends
// (after the lock, taken later, was released). Without an open hold a notice shows at once.
// Only notices go this way: a question needs its answer while the work runs.
#pragma once

#include <string_view>

namespace tq {

class HeldMessages {
public:
    HeldMessages();
    ~HeldMessages();
    HeldMessages(const HeldMessages&) = delete;
    HeldMessages& operator=(const HeldMessages&) = delete;

    // An information notice (as message(caption, text) shows it), held while a hold is open.
    static void say(std::string_view caption, std::string_view text);
};

} // namespace tq
