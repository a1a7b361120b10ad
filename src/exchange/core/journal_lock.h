// cEXD::JournalLock: the one journal lock, held for the whole of a journal operation.
// Recursive (an operation may call another); message boxes asked meanwhile are shown when
// the outermost holder lets go.
#pragma once

#include "exchange/core/exd.h"

namespace tq {

class cEXD::JournalLock {
public:
    explicit JournalLock(cEXD& e);
    ~JournalLock();
    JournalLock(const JournalLock&) = delete;
    JournalLock& operator=(const JournalLock&) = delete;

private:
    cEXD& e_;
};

} // namespace tq
