// The journal's side of one sending: the group file and the sent records of the reports that
// go out in one transport file.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace tq {

class ExdJournal;

// The records are written (each commit on the disk) before the transport file is placed where
// the transport takes it: a file that stands there always has its records, and a sending cut
// short between the two leaves records that the next sending of the same reports finds again
// instead of doubling them. When the file cannot be placed, undo() takes back what this
// sending added and changed.
class ExdSentBatch {
public:
    explicit ExdSentBatch(ExdJournal& journal) : j_(journal) {}
    ExdSentBatch(const ExdSentBatch&) = delete;
    ExdSentBatch& operator=(const ExdSentBatch&) = delete;

    // The group file of the name and kind for the date's month: the one journaled already, or
    // a new one. 0 when the journal refused it.
    int32_t groupFile(std::string_view name, int32_t date, int32_t type,
                      std::string_view reserve = {});
    // A report's sent record: the one journaled already (it stays as it is) or a new one. 0
    // when the journal refused it.
    int32_t sent(int32_t idList, int32_t ctrlSum, int32_t idGF, std::string_view signBy,
                 std::string_view DTMF, std::string_view DTMO, std::string_view RNKO,
                 std::string_view OKUD);
    // A sent record found otherwise put under `idGF`; false when the journal refused it.
    bool regroup(int32_t id, int32_t idGF);
    // The sent records and group file this sending added go again (a record with its
    // receipts), and the records it found get their group file back.
    void undo();

private:
    ExdJournal& j_;
    std::vector<int32_t> addedSent_, addedGF_;
    std::vector<std::pair<int32_t, int32_t>> movedSent_; // the record, its group file before
};

} // namespace tq
