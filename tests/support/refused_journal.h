// A journal table that refuses every record while a test holds it: the table's file moves
// aside and a folder takes its name, so that every open of it fails as on a broken disk.
// The file comes back when the object goes (or on restore()).
//
//   { test::RefusedJournal refused(exd->journal(), "px_EXDSent"); ... the sending fails ... }
#pragma once

#include "exchange/core/exd_journal.h"
#include "platform/fs.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace tq::test {

class RefusedJournal {
public:
    RefusedJournal(ExdJournal& journal, std::string_view table)
        : journal_(journal),
          file_(fs::toPosix(journal.mJournalFolder() + std::string(table) + ".sqlite")) {
        journal_.mCloseFiles();
        for (const char* tail : {"", "-wal", "-shm"})
            if (std::filesystem::exists(file_ + tail))
                std::filesystem::rename(file_ + tail, file_ + tail + ".aside");
        std::filesystem::create_directory(file_);
    }
    ~RefusedJournal() { restore(); }
    RefusedJournal(const RefusedJournal&) = delete;
    RefusedJournal& operator=(const RefusedJournal&) = delete;

    void restore() {
        if (restored_)
            return;
        restored_ = true;
        journal_.mCloseFiles();
        std::filesystem::remove_all(file_);
        for (const char* tail : {"", "-wal", "-shm"})
            if (std::filesystem::exists(file_ + tail + ".aside"))
                std::filesystem::rename(file_ + tail + ".aside", file_ + tail);
        journal_.mOpenFiles();
    }

private:
    ExdJournal& journal_;
    std::string file_;
    bool restored_ = false;
};

} // namespace tq::test
