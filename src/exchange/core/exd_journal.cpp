// The journal object: construction, the journal lock and the messages deferred under it.
#include "exchange/core/exd_journal.h"

#include "exchange/core/journal_lock.h"
#include "platform/isam/isam_file.h"
#include "platform/ui_port.h"

#include <algorithm>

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
    std::vector<Pending> shown;
    if (--tlsJournalDepth == 0) {
        // End open walks so that no read stays pinned on a file between operations.
        for (auto& f : j_.files_)
            if (f)
                f->release();
        shown.swap(j_.pending_);
    }
    j_.journalMutex_.unlock();
    for (const Pending& p : shown)
        message(p.caption, p.text, p.icon);
}

void ExdJournal::say(std::string_view what, std::string_view text, Icon icon) {
    // A box names in Russian what failed. A caller that names only its operation (a routine
    // or file name) gets the journal's caption, its operation and text after "Подробности:".
    const bool russian = std::any_of(what.begin(), what.end(),
                                     [](char c) { return static_cast<unsigned char>(c) >= 0xC0; });
    const std::string caption = russian ? std::string(what) : "Ошибка журнала обмена";
    const std::string shown =
        russian ? std::string(text)
                : "Действие с журналом обмена не выполнено.||Подробности: " + std::string(what) +
                      "|" + std::string(text);
    if (tlsJournalDepth > 0)
        pending_.push_back({caption, shown, icon});
    else
        message(caption, shown, icon);
}

} // namespace tq
