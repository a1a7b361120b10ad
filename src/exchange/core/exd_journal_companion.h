// Files a module keeps in the journal folder beside the journal's own (the e-mail queue's
// two files): the journal opens and closes them with its files, and the journal export
// window's buttons for them export through it. A module's handler offers it; the journal
// finds it with exd.modules().handler<ExdJournalCompanion>().
#pragma once

#include <string_view>

namespace tq {

class ExdJournalCompanion {
public:
    virtual ~ExdJournalCompanion() = default;
    // After the journal opened its files (the companion opens its own) ...
    virtual void mJournalOpened() = 0;
    // ... and after it closed them (the companion closes its own).
    virtual void mJournalClosed() = 0;
    // Exports the companion's file of that name ("EXD_eMailList") as text: the result,
    // EXD_NOT_AVAILABLE when the name is not one of its files.
    virtual int mExportFile2Txt(std::string_view name) = 0;
};

} // namespace tq
