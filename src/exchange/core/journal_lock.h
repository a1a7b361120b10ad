// ExdJournal::JournalLock: the one journal lock, held for the whole of a journal operation.
// Recursive (an operation may call another); message boxes asked meanwhile are shown when
// the outermost holder lets go.
#pragma once

#include "exchange/core/exd_journal.h"

namespace tq {

class ExdJournal::JournalLock {
public:
    explicit JournalLock(ExdJournal& j);
    ~JournalLock();
    JournalLock(const JournalLock&) = delete;
    JournalLock& operator=(const JournalLock&) = delete;

private:
    ExdJournal& j_;
};

} // namespace tq
