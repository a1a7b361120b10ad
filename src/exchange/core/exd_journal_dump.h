// ExdJournalDump: a whole journal read from a text dump (a section per table and a section of
// settings, rows in fixed columns), as the journal import window shows it before anything is
// written. The dump comes from outside: lines are cut to their width, rows to their columns,
// and the number of rows is capped.
#pragma once

#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_lists.h"
#include "exchange/core/journal_records.h"
#include "platform/queue.h"

#include <string>
#include <string_view>
#include <vector>

namespace tq {

// A settings row of the dump.
struct tqSetupRow {
    cstring<31> szCode;
    cstring<256> szMeaning;
};
TQ_RECORD(tqSetupRow, TQ_FIELD(szCode), TQ_FIELD(szMeaning))

class ExdJournalDump {
public:
    // More rows than this make the dump refused as a whole.
    static constexpr std::size_t kMaxRows = 1'000'000;
    static constexpr std::size_t kLineWidth = 2048;

    Queue<ZN_EXDList> forms;
    Queue<ZN_EXDStep> steps;
    Queue<ZN_EXDSent> sent;
    Queue<ZN_EXDGF> groups;
    Queue<tqKvtText> receipts; // text cut to 256 characters
    Queue<ZN_EXD_AF> fields;
    Queue<tqSetupRow> setup;

    // Parses the dump's text (CR LF lines): true, or false when it holds too many rows (the
    // lists are then empty).
    bool parse(std::string_view text);
    void clear();
    std::size_t rows() const;
};

} // namespace tq
