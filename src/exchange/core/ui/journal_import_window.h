// "Просмотр базы": a journal loaded from a text dump, a tab per table and one of settings.
// "Сохранить" says what will be replaced and asks before anything is written; the journal
// files are then replaced whole (the old ones kept as ".bak") and the known settings written.
#pragma once

#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_journal_dump.h"
#include "platform/ui/kit.h"

namespace tq {

class cEXD;

class JournalImportWindow : public kit::Window {
    Q_OBJECT
public:
    JournalImportWindow(cEXD& exd, const ExdJournalDump& dump, QWidget* parent = nullptr);
    // Asks, then writes; true when the journal was replaced (the window then closes).
    bool save();
    QTabWidget* sheet() const { return sheet_; }

private:
    cEXD& exd_;
    ExdJournalDump dump_;
    QTabWidget* sheet_ = nullptr;
};

// cEXD.mImportDB: the dump is chosen in a file dialog (`proposed` is the name offered), read
// and shown. Returns 0.
int journalImportWindow(cEXD& exd, std::string_view proposed, QWidget* parent = nullptr);

} // namespace tq
