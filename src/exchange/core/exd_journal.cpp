// The journal object: construction, the journal lock and the messages deferred under it.
#include "exchange/core/exd_journal.h"

#include "exchange/core/journal_lock.h"
#include "platform/isam/isam_file.h"
#include "platform/ui_port.h"

namespace tq {

ExdJournal::ExdJournal(cEXD& exd) : exd_(exd) {}

ExdJournal::~ExdJournal() = default;

// ---- Journal lock and deferred messages -------------------------------------------------

namespace {
thread_local int tlsJournalDepth = 0;
}

ExdJournal::JournalLock::JournalLock(ExdJournal& j) : j_(j) {
    j_.journalMutex_.lock();
    ++tlsJournalDepth;
}

ExdJournal::JournalLock::~JournalLock() {
    std::vector<std::pair<std::string, std::string>> shown;
    if (--tlsJournalDepth == 0) {
        // End open walks so that no read stays pinned on a file between operations.
        for (auto& f : j_.files_)
            if (f)
                f->release();
        shown.swap(j_.pending_);
    }
    j_.journalMutex_.unlock();
    for (auto& [caption, text] : shown)
        message(caption, text, Icon::Error);
}

void ExdJournal::say(std::string_view caption, std::string_view text) {
    if (tlsJournalDepth > 0)
        pending_.emplace_back(std::string(caption), std::string(text));
    else
        message(caption, text, Icon::Error);
}

} // namespace tq
